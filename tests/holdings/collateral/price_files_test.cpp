// The valuation price files and the closing file rate import.
#include <gtest/gtest.h>

#include <QDir>

#include "collateral_fixture.h"
#include "common/refusal.h"
#include "holdings/collateral/price_files.h"
#include "platform/files/text_files.h"

namespace {

// Writes small price files to a folder, runs the importers on them and compares the price table,
// the returned counts and the refusals. The importers find a scrip through the seeded masters by
// symbol, and some by series too, so the expected rows depend on the codes set up here. Tests that
// plant a price first use it to show whether an import replaced the table, added to it or left it
// alone.
class PriceFiles : public collateraltest::CollateralSuite {
protected:
    // ALPHA exists in two series, A1 and A2, to show which kinds tell the series apart. C1 has an
    // empty series. N1 stands in NODFILE without a scrip created here, so the price the CP import
    // gives it comes through NODFILE.
    void SetUp() override {
        CollateralSuite::SetUp();
        sql("DELETE FROM " + t("SECURITYVALUEPRICE"));
        sql("DELETE FROM " + t("RATEFILE"));
        scrip("A1", "Alpha EQ", "ALPHA", "EQ", "INE1");
        scrip("A2", "Alpha BE", "ALPHA", "BE", "INE1");
        scrip("B1", "Beta", "BETA", "EQ", "INE2");
        scrip("C1", "Gamma", "GAMMA", "", "INE3");
        sql("INSERT INTO " + t("NODFILE") + " (SCRIPCD, SYMBOL) VALUES ('N1', 'NODE'), ('B1', 'BETA')");
    }
    // ROWID as the second key shows two rows of one scrip in the order they were inserted.
    static QStringList prices() { return rows("SELECT SCRIPCD, CLOSPRICE FROM " + t("SECURITYVALUEPRICE") + " ORDER BY SCRIPCD, ROWID"); }
    static void price(const QString& code, const QString& p) {
        sql("INSERT INTO " + t("SECURITYVALUEPRICE") + " (SCRIPCD, CLOSPRICE) VALUES (?, ?)", {code, p});
    }
};

TEST_F(PriceFiles, EachKindTakesItsRowsWithOrWithoutAHeading) {
    // Symbol, series and price are the second, third and eighth fields. Four of the five lines are
    // not blank, hence the count of 4, although NONE matches no scrip and BETA appears twice.
    const QStringList md{"1,ALPHA,EQ,a,b,c,d,101.5", "1,BETA,BE,a,b,c,d,50", "1,NONE,EQ,a,b,c,d,9", "", "1,BETA,EQ,a,b,c,d,x"};
    const QStringList pd{"N,EQ,ALPHA,a,b,1,2,3,101.5", "N,BE,ALPHA,a,b,1,2,3,99", "B,EQ,BETA,a,b,1,2,3,7", "N,EQ,GAMMA,a,b,1,2,3,5"};
    // The BE line of ALPHA gives A2 no price and is not counted, unlike in the PD kind. The BETA
    // line checks that spaces around the fields are ignored.
    const QStringList cm{"ALPHA,EQ,a,b,c,101.5", "ALPHA,BE,a,b,c,99", "BETA, EQ ,a,b,c, 42"};
    const struct {
        const char* name;
        std::function<int(const QString&)> run;
        QString heading;
        QStringList lines;
        int count;
        QStringList expected;
    } cases[] = {
        // MD counts the lines read; BETA's later EQ line (no number: 0) is the only one of BETA.
        {"md", [](const QString& p) { return collateral::mdcashimport(p, false); }, "SYMBOL,NAME,SERIES,a,b,c,d,CLOSE", md, 4,
         {"A1|101.5000", "B1|0.0000"}},
        // PD: each series its own scrip; market "B" passed over; GAMMA's empty series finds nothing.
        {"pd", [](const QString& p) { return collateral::pdimport(p, false); }, "MKT,SERIES,SYMBOL,a,b,OPEN,HIGH,LOW,CLOSE", pd, 2,
         {"A1|101.5000", "A2|99.0000"}},
        {"cm", [](const QString& p) { return collateral::CM_Import(p, false); }, "SYMBOL,SERIES,a,b,c,CLOSE", cm, 2,
         {"A1|101.5000", "B1|42.0000"}},
    };
    for (const auto& c : cases) {
        for (const bool withHeading : {false, true}) {
            // A leftover price of a scrip that is in none of the files; its absence from the
            // expected rows shows that the import replaces the whole table.
            price("Z9", "1");
            QStringList lines = c.lines;
            if (withHeading) lines.prepend(c.heading);
            const int count = c.run(write(QString(c.name) + ".csv", lines));
            // The MD count includes the heading, so 4 becomes 5 there, while the other two kinds
            // count the rows they take and stay at 2.
            EXPECT_EQ(count, c.count + (withHeading && QString(c.name) == "md" ? 1 : 0)) << c.name;
            EXPECT_EQ(prices(), c.expected) << c.name << withHeading;
        }
    }
}

TEST_F(PriceFiles, DuplicatesKeepTheLaterRowAndCpAddsToTheTable) {
    const QString pd = write("pd.csv", {"N,EQ,ALPHA,a,b,1,2,3,10", "N,EQ,BETA,a,b,1,2,3,20", "N,EQ,ALPHA,a,b,1,2,3,11"});
    // The count is of lines taken, 3, although the two ALPHA lines end as one row priced 11.
    EXPECT_EQ(collateral::pdimport(pd, false), 3);
    EXPECT_EQ(prices(), QStringList({"A1|11.0000", "B1|20.0000"}));
    // The CP file adds NODE and replaces BETA (its row is the newer one).
    const QDate day(2009, 3, 15);
    // The count leaves out MISSING, whose symbol is not in NODFILE. A1 keeps the 11 of the PD
    // import because this kind does not empty the table first.
    EXPECT_EQ(collateral::CPIMPORT(write("cp150309", {"NODE|5.5", "BETA | 21", "MISSING|3"}), day), 2);
    EXPECT_EQ(prices(), QStringList({"A1|11.0000", "B1|21.0000", "N1|5.5000"}));
}

TEST_F(PriceFiles, TheCpNameFollowsTheTradeDate) {
    const QDate day(2009, 3, 15);
    const QString plain = "|Invalid File Name. file name should be CP150309";
    const struct {
        const char* name;
        QString refused;
    } cases[] = {{"CP150309", ""}, {"cp150309", ""}, {"CP150309.txt", plain}, {"CP150309.", plain}, {"CP140309", plain}};
    // The name must be CP followed by day, month and two-digit year, in either case and without an
    // extension; even a bare trailing dot is refused.
    for (const auto& c : cases) {
        const QString path = write(c.name, {"NODE|5"});
        // refusal() gives title and text joined by "|", or "no refusal" when the call went
        // through. The CP refusal has an empty title, which is why its text starts with "|".
        const QString got = refusal([&] { collateral::CPIMPORT(path, day); });
        EXPECT_EQ(got, c.refused.isEmpty() ? QString("no refusal") : c.refused) << c.name;
        // On a file system that ignores case the first two names are the same file, so each is
        // removed before the next is written.
        QFile::remove(path);
    }
}

TEST_F(PriceFiles, ARefusedFileLeavesTheEarlierPrices) {
    price("B1", "7");
    const QString missing = QDir(folder()).filePath("none.csv");
    EXPECT_EQ(refusal([&] { collateral::mdcashimport(missing, false); }), "Validate|Not a Valid File Name");
    // The file name is checked even when the call asks for a deletion.
    EXPECT_EQ(refusal([&] { collateral::pdimport("", true); }), "Error|Not A Valid File Name");
    EXPECT_EQ(refusal([&] { collateral::CM_Import(missing, false); }), "Error|Not A Valid File Name");
    // The last line too short: nothing of the file is taken, the earlier prices stay.
    const QString shortLast = write("short.csv", {"N,EQ,ALPHA,a,b,1,2,3,10", "N,EQ,BETA,a,b,1,2,3"});
    // The first line of the file is good and the second has eight fields, so a row for A1 would
    // appear below if lines were stored as they were read.
    EXPECT_TRUE(refusal([&] { collateral::pdimport(shortLast, false); }).contains("line 2: fewer than 9 fields"));
    // A price the table cannot hold fails in the database: the same.
    EXPECT_ANY_THROW(collateral::CM_Import(write("big.csv", {"ALPHA,EQ,a,b,c,10", "BETA,EQ,a,b,c,99999999999"}), false));
    // B1 keeps its 7 and A1 has no row after both failures, so clearing the old prices and
    // inserting the new ones stand or fall together.
    EXPECT_EQ(prices(), QStringList({"B1|7.0000"}));
}

TEST_F(PriceFiles, DeleteForTheDayEmptiesTheTable) {
    for (const auto& run : std::initializer_list<std::function<void()>>{
             [&] { collateral::mdcashimport(write("md.csv", {"x"}), true); },
             [&] { collateral::pdimport(write("empty.csv", {}), true); },
             [&] { collateral::CM_Import(write("cm.csv", {"x"}), true); }}) {
        // Planted anew for each kind, so that every run has something to delete.
        price("A1", "1");
        run();
        EXPECT_EQ(prices(), QStringList());
    }
    // The MD kind still needs a file with lines.
    price("A1", "1");
    // With no lines the MD import throws before it deletes, and the price just planted survives.
    EXPECT_ANY_THROW(collateral::mdcashimport(write("empty.csv", {}), true));
    EXPECT_EQ(prices(), QStringList({"A1|1.0000"}));
}

// Reuses the scrips and the emptied tables of PriceFiles, and adds the log file and a view of
// RATEFILE, where rates are kept per settlement.
class ClosingRates : public PriceFiles {
protected:
    QString log() const { return QDir(folder()).filePath("Closing.LOG"); }
    static QStringList rates() {
        return rows("SELECT TRN_CODE, RATE_SYMBOL, SERIES, OPRATE, CLOS, RATE_SETTNO FROM " + t("RATEFILE") +
                    " ORDER BY RATE_SETTNO, RATE_SYMBOL, SERIES, TRN_CODE");
    }
};

TEST_F(ClosingRates, EachSettlementKeepsItsRatesAndBadLinesAreLogged) {
    sql("INSERT INTO " + t("RATEFILE") + " (TRN_CODE, RATE_SYMBOL, SERIES, CLOS, RATE_SETTNO) VALUES ('N', 'ALPHA', 'EQ', 1, 'NN001')");
    // The space inside "AL PHA" is dropped. The line with an empty series is passed over without a
    // log entry, the eight-field line is logged, and the blank one is ignored. That leaves ALPHA
    // and BETA, a count of 2.
    const QString first = write("pd1.csv", {"MKT,SERIES,SYMBOL,a,b,OPEN,HIGH,LOW,CLOSE",
                                            "N,EQ,AL PHA,a,b,9,9,9,100",
                                            "N,,BETA,a,b,1,1,1,1",
                                            "N,EQ,BETA,a,b,1,1,1",
                                            "",
                                            "N,EQ,BETA,a,b,2,2,2,20"});
    EXPECT_EQ(collateral::closingRateImport(first, " NN002 ", log()), 2);
    EXPECT_EQ(files::readAnsiLines(log()), QStringList({"4fewer than 9 fields"}));
    // Another import of NN002 replaces its ALPHA; NN001 stays.
    EXPECT_EQ(collateral::closingRateImport(write("pd2.csv", {"h", "N,EQ,ALPHA,a,b,8,8,8,101"}), "NN002", log()), 1);
    // Each import starts the log afresh, so the entry of the first file is gone.
    EXPECT_TRUE(files::readAnsiLines(log()).isEmpty());
    // BETA was not in the second file and keeps its NN002 rate, so an import replaces the rates it
    // brings, not the whole settlement. OPRATE comes from the OPEN field.
    EXPECT_EQ(rates(), QStringList({"N|ALPHA|EQ|<null>|1.0000|NN001", "N|ALPHA|EQ|8.0000|101.0000|NN002", "N|BETA|EQ|2.0000|20.0000|NN002"}));
}

TEST_F(ClosingRates, TheValuationTakesThisImportsRowOfTheScripsSeries) {
    // An older settlement's rate for BETA must not be pushed again.
    sql("INSERT INTO " + t("RATEFILE") + " (TRN_CODE, RATE_SYMBOL, SERIES, CLOS, RATE_SETTNO) VALUES ('N', 'BETA', 'EQ', 77, 'NN001')");
    // The file has no BETA line, so this price must stay at 5; taking rates by symbol without
    // regard to the settlement would turn it into 77.
    price("B1", "5");
    sql("INSERT INTO " + t("SECURITYVALUEPRICE") + " (SCRIPCD) VALUES ('A1')");  // an empty price gets a row beside it
    collateral::closingRateImport(write("pd.csv", {"h", "N,BE,ALPHA,a,b,1,1,1,50", "X,EQ,ALPHA,a,b,1,1,1,61", "N,EQ,ALPHA,a,b,1,1,1,60",
                                                   "N,BE,GAMMA,a,b,1,1,1,30", "N,EQ,GAMMA,a,b,1,1,1,31"}),
                                  "NN002", log());
    // A1 (EQ) takes the EQ row of market N, A2 the BE row, C1 (empty series = EQ) GAMMA's EQ row.
    EXPECT_EQ(prices(), QStringList({"A1|<null>", "A1|60.0000", "A2|50.0000", "B1|5.0000", "C1|31.0000"}));
}

TEST_F(ClosingRates, AMissingFileIsRefused) {
    EXPECT_EQ(refusal([&] { collateral::closingRateImport("", "NN1", log()); }), "Validate|Missing or Invalid File!");
    EXPECT_EQ(refusal([&] { collateral::closingRateImport(QDir(folder()).filePath("x.csv"), "NN1", log()); }),
              "Validate|Missing or Invalid File!");
}

}  // namespace
