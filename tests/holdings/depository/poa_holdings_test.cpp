// Holdings under power of attorney: two depository databases of the test cluster reached as
// connection services, their rows valued in the company database, the total and the workbook.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryFile>
#include <algorithm>

#include "common/lookups.h"
#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/DPPOA_detail.h"
#include "holdings/depository/poa_holdings.h"
#include "output/xlsx_reader.h"
#include "platform/ui/messages.h"

namespace {

using depository::PoaInputs;

// Rows come from two separate depository databases while parties, scrips and rates sit in the
// company database. The two extra databases are created once for the suite, and SetUp refills
// their contents before each test.
class PoaHoldings : public collateraltest::CollateralSuite {
protected:
    static void SetUpTestSuite() {
        CollateralSuite::SetUpTestSuite();
        // Dropping first clears what an interrupted run may have left, since CREATE DATABASE fails
        // on an existing name. Copying the template gives both databases their tables.
        for (const char* suffix : {"_dp", "_dpc"}) {
            db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
            db::execute(db(), "CREATE DATABASE " + databaseName() + suffix + " TEMPLATE " + db::quoteIdent(testsupport::templateDatabase()));
        }
        // Kept for the whole suite: a QTemporaryFile removes its file when destroyed, and the
        // connections look up their service in it by name.
        services_ = new QTemporaryFile;
        services_->open();
        // BAD_LINK is a valid service entry that names a database never created here, so the
        // failure comes from connecting and not from an unknown service.
        services_->write(QString("[DP_LINK]\ndbname=%1_dp\n[DPC_LINK]\ndbname=%1_dpc\n[BAD_LINK]\ndbname=%1_none\n").arg(databaseName()).toUtf8());
        // PostgreSQL's client library opens the file by path, so the buffered text must be on disk
        // before the first connection is made.
        services_->flush();
        qputenv("PGSERVICEFILE", services_->fileName().toUtf8());
    }
    static void TearDownTestSuite() {
        // PostgreSQL refuses to drop a database that still has sessions, so both links are closed
        // before the drops.
        for (const char* link : {"link:DP_LINK", "link:DPC_LINK"}) db::closeConnection(link);
        for (const char* suffix : {"_dp", "_dpc"}) db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
        delete services_;
        CollateralSuite::TearDownTestSuite();
    }
    void SetUp() override {
        CollateralSuite::SetUp();
        for (const char* table : {"RATEFILE", "CLGRATE"}) sql("DELETE FROM " + t(table));
        party("P1", "12010900", "1201090000000001");
        sql("UPDATE " + t("PARTYMST") + " SET POAFLAG = 'Y'");
        scrip("100", "AAA", "AAA", "EQ", "INE0A");
        scrip("200", "BBB", "BBB", "EQ", "INE0B");
        scrip("300", "CCC", "CCC", "EQ", "INE0C");
        // Scrip 200 has a rate for N0 only, so under N1 it has neither closing rate, percentage
        // nor illiquid flag. It must still stay in the list when illiquid scrips are left out,
        // which a plain comparison with a NULL flag would not do.
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO, CLOS, RATE_VAR, ILIQUID) VALUES "
            "('100', 'N1', 250.5, 22.5, 'N'), ('300', 'N1', 10, 50, 'Y'), ('200', 'N0', 99, 10, NULL)");
        // Scrip 100 has both kinds of rate, so the result shows which one wins; scrip 200 depends
        // on this one alone.
        sql("INSERT INTO " + t("CLGRATE") + " (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('100', 'B1', 240), ('200', 'B1', 40)");
        depository("DP_LINK", "12010900",
                   {{"1201090000000001", "INE0A", "1000"}, {"1201090000000001", "INE0B", "10"}, {"1201090000000001", "INE0C", "100"},
                    {"1201090000000001", "INE0Z", "5"}, {"1201090000000002", "INE0A", "77"}});
        // Two rows of one ISIN, which must be added to 500 and then to the 1,000 of the first
        // database.
        depository("DPC_LINK", "12010900", {{"1201090000000001", "INE0A", "300"}, {"1201090000000001", "INE0A", "200"}});
    }
    // Replaces the participant and the holdings of one linked database, so a test can call it
    // again to override what SetUp stored. It shares its name with the namespace, but a name
    // before "::" is never looked up as a function, so depository::poaHoldings still resolves
    // inside the class.
    static void depository(const char* link, const QString& participant, const QList<QStringList>& holdings) {
        const QSqlDatabase dp = common::LinkConnection(link);
        // Runs before each test on the same database, hence IF NOT EXISTS.
        db::execute(dp, "ALTER TABLE " + t("PARA") + " ADD COLUMN IF NOT EXISTS MAINDPID varchar(8)");
        db::execute(dp, "DELETE FROM " + t("PARA"));
        db::execute(dp, "INSERT INTO " + t("PARA") + " (MAINDPID) VALUES (?)", {participant});
        db::execute(dp, "DELETE FROM " + t("HOLDINGMST"));
        for (const QStringList& h : holdings)
            db::execute(dp, "INSERT INTO " + t("HOLDINGMST") + " (CLIENTID, ISINCODE, HOLDING, HOLDINGDATE) VALUES (?, ?, ?, current_date)",
                        {h[0], h[1], h[2]});
    }
    static PoaInputs inputs() { return PoaInputs{"P1", "DP_LINK", "DPC_LINK", "N1", "B1", false}; }
    static QStringList listed(const PoaInputs& in) {
        QStringList out;
        for (const auto& r : depository::poaHoldings(in))
            out << QString("%1 %2 %3 %4 %5").arg(r.code, r.isin, db::decimalToText(r.rate), db::decimalToText(r.holding),
                                                 r.value ? db::decimalToText(*r.value, 2) : QString("-"));
        // Sorted as text, so the expected lists do not depend on the order in which the databases
        // return their rows.
        std::sort(out.begin(), out.end());
        return out;
    }
    static inline QTemporaryFile* services_ = nullptr;
};

// A row gets a value only where a percentage exists. With settlement N9, INE0A falls back to the
// clearing rate of 240 and loses its value, and INE0C, which has no clearing rate, shows 0.
// Without the first link, 500 x 22.5% x 250.5 = 28,181.25 remains.
TEST_F(PoaHoldings, BothDatabasesValuedAtTheSettlementsRates) {
    // INE0A: 1000 x 22.5% x 250.5 from the first database and 500 from the second, the closing
    // rate before the clearing rate; INE0B at its clearing rate without a percentage; the ISIN
    // missing from the scrip master and another account's row stay out.
    const QStringList all{"P1 INE0A 250.5 1500 84543.75", "P1 INE0B 40 10 -", "P1 INE0C 10 100 500.00"};
    struct Case {
        const char* name;
        std::function<void(PoaInputs&)> set;
        QStringList rows;
    } cases[] = {
        {"both links", [](PoaInputs&) {}, all},
        {"illiquid left out", [](PoaInputs& i) { i.leaveOutIlliquid = true; }, {all[0], all[1]}},
        {"one link", [](PoaInputs& i) { i.dpLink.clear(); }, {"P1 INE0A 250.5 500 28181.25"}},
        {"no settlement rates", [](PoaInputs& i) { i.nseSettlement = "N9"; }, {"P1 INE0A 240 1500 -", "P1 INE0B 40 10 -", "P1 INE0C 0 100 -"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Fresh inputs for each case, so one change does not carry over into the next.
        PoaInputs in = inputs();
        k.set(in);
        EXPECT_EQ(listed(in), k.rows);
    }
    // 84,543.75 + 500.00; INE0B has no value and adds nothing.
    EXPECT_EQ(db::decimalToText(depository::poaTotal(depository::poaHoldings(inputs())), 2), "85043.75");
}

TEST_F(PoaHoldings, NoPowerOfAttorneyOrAnotherParticipantGivesNothing) {
    // The account number still matches, but the database now belongs to another participant than
    // the party's 12010900, so its 300 shares must not be counted.
    depository("DPC_LINK", "99999999", {{"1201090000000001", "INE0A", "300"}});
    EXPECT_EQ(listed(inputs()), QStringList({"P1 INE0A 250.5 1000 56362.50", "P1 INE0B 40 10 -", "P1 INE0C 10 100 500.00"}));
    sql("UPDATE " + t("PARTYMST") + " SET POAFLAG = 'N'");
    EXPECT_TRUE(listed(inputs()).isEmpty());
    PoaInputs none = inputs();
    // A blank counts as no link given, just like an empty text.
    none.dpLink = none.dpcLink = " ";
    EXPECT_EQ(refusal([&] { depository::poaHoldings(none); }), "Message|No depository database given");
    PoaInputs bad = inputs();
    bad.dpcLink = "BAD_LINK";
    // Only the beginning is compared, which leaves the rest of the message open.
    EXPECT_TRUE(refusal([&] { depository::poaHoldings(bad); }).startsWith("Message|The depository database BAD_LINK cannot be reached"));
}

TEST_F(PoaHoldings, WindowListsTotalsAndExports) {
    ui::Recorder rec;
    DPPOA_detail w(DPPOA_detail::inputsOf({{"client", "P1"}, {"DP_LINK", "DP_LINK"}, {"DPC_LINK", "DPC_LINK"}, {"nseSettlement", "N1"},
                                            {"bseSettlement", "B1"}, {"leaveOutIlliquid", true}}));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "P1");
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // INE0C is illiquid and left out. INE0B is listed without a value, so the total equals that of
    // INE0A alone.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text3")->text(), "84543.75");
    w.findChild<QPushButton*>("Command2")->click();
    ASSERT_EQ(rec.texts().size(), 1);
    // The path is known only from the message, so it is cut out behind the fixed prefix.
    const QString path = rec.texts().at(0).mid(QString("File Successfully Exported : ").size());
    EXPECT_TRUE(path.endsWith("DPPOA_Detail.xls"));
    const QMap<QString, QString> cells = readXlsxCells(path);
    EXPECT_EQ(cells.value("A1") + " " + cells.value("E1"), "Code Holding Value");
    // The first 26 characters end right after "84543.", so the decimals of the exported value are
    // not compared.
    EXPECT_EQ(QStringList({cells.value("A2"), cells.value("B2"), cells.value("C2"), cells.value("D2"), cells.value("E2")}).join(' ')
                  .toStdString().substr(0, 26), "P1 INE0A 250.5 1500 84543.");

    // A NULL flag must act like 'N': the window then shows a blank row and a total of 0.00 instead
    // of failing.
    sql("UPDATE " + t("PARTYMST") + " SET POAFLAG = NULL");
    DPPOA_detail empty(DPPOA_detail::inputsOf({{"client", "P1"}, {"DP_LINK", "DP_LINK"}}));
    EXPECT_EQ(empty.findChild<QTableWidget*>("Grid1")->rowCount(), 1) << "one blank row";
    EXPECT_EQ(empty.findChild<QLineEdit*>("Text3")->text(), "0.00");
    // With no link at all the refusal is shown as a message and does not escape from the
    // constructor.
    DPPOA_detail nothing(DPPOA_detail::inputsOf({{"client", "P1"}}));
    EXPECT_EQ(rec.texts().last(), "No depository database given");
}

}  // namespace
