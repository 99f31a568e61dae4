// The SLB margin files of NSE and BSE: record types, the mapping of the file's codes to ledger
// clients in its order, the codes listed, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "files_fixture.h"
#include "posting/files/margin_files.h"

using namespace posting;
using filestest::kDay;

namespace {

// Imports SLB margin files for one day and checks which ledger client each stored row was given.
// SetUp adds a small set of clients whose short names and PANs collide on purpose, and the
// expectations on mapping rest on them. run() imports a file with the usual basis and own-account
// code, mapped() shows the day's rows as type:code=client, and listed() shows the codes reported
// as unmatched. Later tests turn to the file name, which must carry the chosen date before the
// content counts.
class MarginFiles : public filestest::FilesSuite {
protected:
    void SetUp() override {
        // The base step empties PARTYMST, so it has to run before the clients are added.
        FilesSuite::SetUp();
        party("P1", "SHORT1", "PAN1");
        party("P2", "ABCDE1234F");  // a short name that is another client's PAN
        party("P3", "X3", "ABCDE1234F");
        // T1 and T2 share one short name, which leaves the lookup no single client to choose.
        party("T1", "TWINS");
        party("T2", "TWINS");
    }
    MarginOutcome run(MarginFile kind, const QString& path, const QString& basis = "Short", const QString& pro = "PSLBM") {
        MarginRequest r;
        r.kind = kind;
        r.date = kDay;
        r.file = path;
        r.basis = basis;
        r.proCode = pro;
        return importMargins(ctx(), r);
    }
    static QStringList mapped(const char* table) {
        // A dash stands for a missing code or client, so a row without a client still shows up in
        // the list instead of vanishing in a null text.
        db::Query q(db(), QStringLiteral("SELECT RECORD_TYPE, coalesce(ORGCLIENTCODE, '-'), coalesce(CLIENTCD, '-') FROM %1 "
                                         "WHERE MARGIN_DATE = ? ORDER BY RECORD_TYPE, ORGCLIENTCODE, SYMBOL")
                              .arg(t(table)),
                    {kDay});
        QStringList out;
        while (q.next()) out << q.text(0) + ":" + q.text(1) + "=" + q.text(2);
        return out;
    }
    static QStringList listed(const QList<MissingCode>& m) {
        QStringList out;
        for (const MissingCode& c : m) out << c.code + ": " + c.reason;
        return out;
    }
};

TEST_F(MarginFiles, NseRecordsAreStoredByTypeAndMappedShortNameFirstThenPan) {
    const MarginOutcome done = run(MarginFile::Nse, file("S_MG02_MEMB1_16122026.csv"));
    EXPECT_EQ(done.lines, 10);  // the heading is counted, not stored
    EXPECT_EQ(done.rows, 9);
    // Rows without a client are stored all the same. MEMB1 is the station's own member id, so it
    // takes the own-account code PSLBM and not a client, while the rows of types 30 and 40 carry
    // no code at all.
    EXPECT_EQ(mapped("SLB_MG02"), (QStringList{"10:ABCDE1234F=P2", "10:MEMB1=PSLBM", "10:NOBODY=-", "10:SHORT1=P1",
                                               "10:TWINS=-", "20:SHORT1=P1", "20:TWINS=-", "30:-=-", "40:-=-"}));
    // The list has one entry per row, not per code: TWINS comes twice, for its row of type 10 and
    // its row of type 20.
    EXPECT_EQ(listed(done.missing), (QStringList{"NOBODY: no client with this short name or PAN",
                                                 "TWINS: short name of several clients", "TWINS: short name of several clients"}));
    // AND binds tighter than OR here, so the query picks four rows: two of type 10, one of type 20
    // and one of type 30. They show which columns each type fills; type 20, for instance, has a
    // margin total but no series or expiry.
    db::Query q(db(), "SELECT SETT_TYPE, SERIES, EXPIRYDATE, MTM_PL, BUY_QTY, MARGIN_TOTAL FROM " + t("SLB_MG02") +
                          " WHERE ORGCLIENTCODE = 'ABCDE1234F' OR (RECORD_TYPE = '20' AND ORGCLIENTCODE = 'SHORT1') "
                          "OR RECORD_TYPE = '30' OR ORGCLIENTCODE = 'TWINS' AND RECORD_TYPE = '10' ORDER BY RECORD_TYPE, ORGCLIENTCODE");
    QStringList got;
    while (q.next()) got << QStringList{q.text(0), q.text(1), q.date(2).toString(Qt::ISODate), q.text(3), q.text(4), q.text(5)}.join('|');
    EXPECT_EQ(got, (QStringList{"L|EQ|2026-12-28|-10.50|0.00|", "L|EQ|2026-12-28|0.00|1.00|", "L|||0.00||20000.00", "|EQ|2026-12-28|||23000.00"}));
    // The PAN is looked up only where no short name answers: P3's PAN is P2's short name.
    EXPECT_EQ(count("SLB_MG02", "CLIENTCD = 'P3'"), 0);
}

TEST_F(MarginFiles, TheActualBasisKeepsTheFilesCodesAndAnotherProCodeIsUsed) {
    MarginOutcome done = run(MarginFile::Nse, file("S_MG02_MEMB1_16122026.csv"), kActualBasis);
    // 7 of the 9 rows: the five of type 10 and the two of type 20. The rows of types 30 and 40
    // have no code, and in SQL null = null is not true, so they drop out.
    EXPECT_EQ(count("SLB_MG02", "CLIENTCD = ORGCLIENTCODE"), 7);
    EXPECT_EQ(count("SLB_MG02", "ORGCLIENTCODE = 'MEMB1' AND CLIENTCD = 'MEMB1'"), 1);
    // On this basis no client is looked up, so even NOBODY and TWINS are not reported.
    EXPECT_TRUE(done.missing.isEmpty());
    done = run(MarginFile::Nse, file("S_MG02_MEMB1_16122026.csv"), "Short", "OWNPRO");
    EXPECT_EQ(count("SLB_MG02", "ORGCLIENTCODE = 'MEMB1' AND CLIENTCD = 'OWNPRO'"), 1);
    EXPECT_EQ(count("SLB_MG02"), 9);  // the second import replaced the first
}

TEST_F(MarginFiles, SeveralSlbStationsLeaveTheOwnPositionsUnmappedAndListed) {
    // With two rows for station S the own member id is no longer certain, so MEMB1 must not be
    // given the own-account code. The base SetUp removes such extra stations before the next test.
    sql("INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID) VALUES ('S', 'SLBM 2', 'MEMB2')");
    const MarginOutcome done = run(MarginFile::Nse, file("S_MG02_MEMB1_16122026.csv"));
    EXPECT_EQ(count("SLB_MG02", "ORGCLIENTCODE = 'MEMB1' AND coalesce(CLIENTCD, '') = ''"), 1);
    EXPECT_TRUE(listed(done.missing).contains("MEMB1: several SLB station rows (STNMAST S)"));
}

TEST_F(MarginFiles, BseLinesAreMarginsOrPositionsByTheirFieldCountAndOwnTakesTheProCode) {
    const MarginOutcome done = run(MarginFile::Bse, file("SLBS_MARGIN_6789_20261216.csv"));
    // The NSE import does count its heading, so lines means something slightly different for the
    // two kinds.
    EXPECT_EQ(done.lines, 3);  // the heading is neither counted nor stored
    // The type is derived from the number of fields: margins become 20 and positions 30. The code
    // OWN plays the part the member id has in the NSE file.
    EXPECT_EQ(mapped("SLB_BSE02"), (QStringList{"20:SHORT1=P1", "30:OWN=PSLBM", "30:SHORT1=P1"}));
    EXPECT_EQ(value("SELECT TOTALMARGINAMT FROM " + t("SLB_BSE02") + " WHERE RECORD_TYPE = '20'").toString(), "1000.00");
    EXPECT_EQ(value("SELECT NETOPENQTY FROM " + t("SLB_BSE02") + " WHERE ORGCLIENTCODE = 'OWN'").toString(), "-10");
}

TEST_F(MarginFiles, RefusedFilesLeaveTheDatesRowsAsTheyWere) {
    // This import gives the refused ones something to damage; on an empty table the comparison
    // below would prove little.
    run(MarginFile::Nse, file("S_MG02_MEMB1_16122026.csv"));
    const QStringList before = mapped("SLB_MG02");
    struct Case {
        const char* name;
        std::function<QString()> path;
        const char* message;
    };
    const Case cases[] = {
        {"the default name of another kind", [&] { return file("S_MG02_MEMB1_16122026.csv", {}, "C_MG02_MEMB1_16122026.csv"); },
         "File Name is  Missing or Invalid!"},
        {"another day in the name", [&] { return file("S_MG02_MEMB1_16122026.csv", {}, "S_MG02_MEMB1_17122026.csv"); },
         "File Does not Belong to Given Date!"},
        {"a bad total", [&] { return file("S_MG02_MEMB1_16122026.csv", [](QString s) { return s.replace("40,32100", "40,32x00"); }); },
         "Line 10, field 2 (margin amount)"},
        {"a short record", [&] { return file("S_MG02_MEMB1_16122026.csv", [](QString s) { return s + "20,SHORT1\r\n"; }); }, "Line 11: 2 fields"},
        {"a NUL byte", [&] { return file("S_MG02_MEMB1_16122026.csv", [](QString s) { return s.replace("SHORT1,INFY", QString("SHORT1,IN") + QChar(0) + "FY"); }); },
         "Line 2, field 3 (symbol): it holds a control character. Nothing was imported."},
        {"a missing file", [&] { return folder() + "/S_MG02_MEMB1_16122026x.csv"; }, "File Name is  Missing or Invalid!"},
    };
    for (const Case& c : cases) {
        // The copy is made just before its use, because several cases write different text under
        // the same name.
        const QString path = c.path();
        const QString text = refusal([&] { run(MarginFile::Nse, path); });
        EXPECT_TRUE(text.startsWith(c.message)) << c.name << ": " << text.toStdString();
        EXPECT_EQ(mapped("SLB_MG02"), before) << c.name;
    }
    MarginRequest del;
    del.kind = MarginFile::Nse;
    del.date = kDay;
    del.deleteOnly = true;
    // A delete needs neither file nor basis, and rows then counts what was removed: the 9 stored
    // at the start of the test.
    EXPECT_EQ(importMargins(ctx(), del).rows, 9);
    EXPECT_EQ(count("SLB_MG02"), 0);
}

// The date opens the name's field after the member id, whatever the length of the id and whatever
// follows the date (a second download's " (1)").
TEST_F(MarginFiles, TheDateIsTheFieldAfterTheMemberIdForAnyIdAndAnyTail) {
    struct Case {
        MarginFile kind;
        const char* name;
        bool accepted;
    };
    // The whole field after the id must be the date, in the order of its exchange: day first for
    // NSE, year first for BSE. So 161220261 fails for its ninth digit, 1612202 for its missing
    // one, and in 17122026_16122026 the first date decides although the second is right. A date in
    // the place of the id does not help.
    const Case cases[] = {
        {MarginFile::Nse, "S_MG02_MEMB1_16122026.csv", true},
        {MarginFile::Nse, "S_MG02_1234_16122026.csv", true},
        {MarginFile::Nse, "S_MG02_12345678_16122026.csv", true},
        {MarginFile::Nse, "S_MG02_12345678_16122026.CSV", true},
        {MarginFile::Nse, "S_MG02_1234_17122026.csv", false},
        {MarginFile::Nse, "S_MG02_12345678_17122026.csv", false},
        {MarginFile::Nse, "S_MG02_1234_20261216.csv", false},
        {MarginFile::Nse, "S_MG02_1234_1612202.csv", false},
        {MarginFile::Nse, "S_MG02_16122026_1234.csv", false},
        {MarginFile::Nse, "S_MG02_MEMB1_16122026 (1).csv", true},
        {MarginFile::Nse, "S_MG02_MEMB1_16122026_1.csv", true},
        {MarginFile::Nse, "S_MG02_1234_16122026 (2).csv", true},
        {MarginFile::Nse, "S_MG02_12345678_16122026 (1).csv", true},
        {MarginFile::Nse, "S_MG02_MEMB1_17122026 (1).csv", false},
        {MarginFile::Nse, "S_MG02_MEMB1_17122026_16122026.csv", false},
        {MarginFile::Nse, "S_MG02_MEMB1_161220261.csv", false},
        {MarginFile::Bse, "SLBS_MARGIN_6789_20261216.csv", true},
        {MarginFile::Bse, "SLBS_MARGIN_12345_20261216.csv", true},
        {MarginFile::Bse, "SLBS_MARGIN_12_20261216.csv", true},
        {MarginFile::Bse, "SLBS_MARGIN_12345_20261217.csv", false},
        {MarginFile::Bse, "SLBS_MARGIN_12345_16122026.csv", false},
        {MarginFile::Bse, "SLBS_MARGIN_6789_20261216 (1).csv", true},
        {MarginFile::Bse, "SLBS_MARGIN_12345678_20261216_1.csv", true},
        {MarginFile::Bse, "SLBS_MARGIN_6789_20261217 (1).csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is the good fixture of the kind in each case, so the name alone can decide
        // the outcome.
        const char* fixture = c.kind == MarginFile::Nse ? "S_MG02_MEMB1_16122026.csv" : "SLBS_MARGIN_6789_20261216.csv";
        const QString text = refusal([&] { run(c.kind, file(fixture, {}, QLatin1String(c.name))); });
        // An empty text means the import went through. Refused names must all give this one
        // message, not a complaint about a missing file or about the content.
        EXPECT_EQ(text, c.accepted ? QString() : QStringLiteral("File Does not Belong to Given Date!"));
    }

    // The name proposed for the station's member id is accepted, whatever its length.
    sql("UPDATE " + t("PARA") + " SET FOLDERS_FO = ?", {folder()});
    // The ids differ in length within and across the pairs, so a check that cut the date out at a
    // fixed position would fail on some of them.
    const struct {
        const char *nse, *bse;
    } members[] = {{"1234", "12345"}, {"12345678", "123456"}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.nse);
        // The two kinds take the member id from different tables: NSE from station S, BSE from the
        // parameter row of exchange BFO.
        sql("UPDATE " + t("STNMAST") + " SET MEMBERID = ? WHERE STN_CODE = 'S'", {QLatin1String(m.nse)});
        sql("UPDATE " + t("PARA_FIXES") + " SET NSETRDID = ? WHERE EXCHANGE = 'BFO'", {QLatin1String(m.bse)});
        for (const MarginFile kind : {MarginFile::Nse, MarginFile::Bse}) {
            const QString proposed = defaultMarginFile(ctx(), kind, kDay);
            // FOLDERS_FO was pointed at the scratch folder above, so a copy under the proposed
            // name lies exactly where the proposed path leads.
            file(kind == MarginFile::Nse ? "S_MG02_MEMB1_16122026.csv" : "SLBS_MARGIN_6789_20261216.csv", {}, QFileInfo(proposed).fileName());
            EXPECT_EQ(refusal([&] { run(kind, proposed); }), QString()) << proposed.toStdString();
        }
    }
}

TEST_F(MarginFiles, TheDefaultNameIsOneTheChosenImportAccepts) {
    sql("UPDATE " + t("PARA") + " SET FOLDERS_FO = '/data/fo'");
    // The id MEMB1 and the BBFO of the next line come from the base SetUp, which builds the latter
    // as B followed by the exchange code. No file is placed in that folder, so the name is
    // proposed without one being there.
    EXPECT_EQ(defaultMarginFile(ctx(), MarginFile::Nse, kDay), "/data/fo/S_MG02_MEMB1_16122026.csv");
    EXPECT_EQ(defaultMarginFile(ctx(), MarginFile::Bse, kDay), "/data/fo/SLBS_MARGIN_BBFO_20261216.csv");
}

}  // namespace
