// The combined ledger's other segments: a currency and a BSE derivatives database of the test
// cluster reached as connection services, their entries merged in order under one running
// balance, their opening terms, the depository balance and an unreachable service refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryFile>

#include "common/lookups.h"
#include "common/refusal.h"
#include "ledger_fixture.h"
#include "platform/ui/messages.h"
#include "reports/ledgers/ClFinLed_New_Cap.h"
#include "reports/ledgers/client_ledger.h"
#include "reports/ledgers/combined_ledger.h"

namespace {

using namespace ledgertest;
using ledgers::CombinedLedgerChoice;
using ledgers::OtherSegment;
using ledgers::Segment;

// Runs the combined ledger against real second and third databases, reached by service name as the
// program reaches its other segments. The suite creates the databases and a service file once;
// SetUp then refills the registry, the local ledger and the linked ledgers before each test. Tests
// go from buildCombinedLedger and depositoryBalance up to the window that uses them. The registry
// table DBMAST decides which segments have a link, so tests alter its rows to produce a missing or
// unreachable one.
class CombinedSegments : public LedgerSuite {
protected:
    // The base suite must be set up first, because its connection creates the extra databases.
    // Dropping them beforehand clears what an interrupted run may have left, since CREATE DATABASE
    // fails on an existing name.
    static void SetUpTestSuite() {
        LedgerSuite::SetUpTestSuite();
        for (const char* suffix : {"_cur", "_bfo"}) {
            db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
            db::execute(db(), "CREATE DATABASE " + databaseName() + suffix + " TEMPLATE " +
                                  db::quoteIdent(testsupport::templateDatabase()));
        }
        services_ = new QTemporaryFile;
        // The file must be open before its name is used, as QTemporaryFile settles the name on
        // opening. BAD_LINK points at a database that is not created here, which makes it a known
        // service that cannot be connected to.
        services_->open();
        // The depository ledger is kept in the currency database's ledger table here.
        services_->write(QString("[CUR_LINK]\ndbname=%1_cur\n[BFO_LINK]\ndbname=%1_bfo\n[DP_LINK]\ndbname=%1_cur\n"
                                 "[BAD_LINK]\ndbname=%1_none\n")
                             .arg(databaseName())
                             .toUtf8());
        // The PostgreSQL client library reads this file itself when it connects, so the text has
        // to leave Qt's buffer first, and the variable has to be set before the first linked
        // connection opens.
        services_->flush();
        qputenv("PGSERVICEFILE", services_->fileName().toUtf8());
    }
    // The order matters: PostgreSQL refuses to drop a database that still has sessions, so the
    // linked connections close first. The base teardown comes last because the drops run over its
    // connection.
    static void TearDownTestSuite() {
        for (const char* link : {"link:CUR_LINK", "link:BFO_LINK", "link:DP_LINK"}) db::closeConnection(link);
        for (const char* suffix : {"_cur", "_bfo"}) db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
        delete services_;
        LedgerSuite::TearDownTestSuite();
    }
    // The linked databases live as long as the suite, so their rows are deleted before each test.
    // DP_LINK needs no delete of its own because it shares the currency database. The commodity
    // row has no link on purpose: a registered segment may have none.
    void SetUp() override {
        LedgerSuite::SetUp();
        sql("DELETE FROM " + owner() + ".DBMAST");
        sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, LINKNAME, SEP_DB) VALUES ('NCUR', 'CUR_LINK', 'Y'), ('COM', NULL, 'Y'), "
            "('BSEFO', 'BFO_LINK', 'Y'), ('DP', 'DP_LINK', 'Y')");
        for (const char* link : {"CUR_LINK", "BFO_LINK"})
            for (const char* table : {"PARTYTRN", "PARTYMST"}) db::execute(common::LinkConnection(link), "DELETE FROM " + t(table));
        combinedFixture();
        // This must follow combinedFixture, which supplies the row for CC. The account number 1201
        // is what joins the client to the depository entries.
        sql("UPDATE " + t("PARTYMST") + " SET DPACCOUNTNO = '1201' WHERE PAR_CODE = 'CC'");
        const QSqlDatabase cur = common::LinkConnection("CUR_LINK");
        // The currency entries test one rule each: cur1 is shown, CUR2 has no narration and is
        // dropped, and the opening row inside the period is dropped too. Before the period, 11 - 4
        // = 7 goes into the opening. The two DPX entries serve the depository balance: 500 - 800 =
        // -300.
        ledgerRows({{QDate(2026, 12, 1), "CUR1", nullptr, "50", "F", nullptr, nullptr, nullptr, nullptr, "cur1", "CC"},
                    {QDate(2026, 12, 3), "CUR2", "9", nullptr, "F", nullptr, nullptr, nullptr, nullptr, nullptr, "CC"},
                    {QDate(2026, 12, 2), nullptr, nullptr, "3", nullptr, nullptr, nullptr, nullptr, nullptr, "Op.Balance", "CC"},
                    {QDate(2026, 11, 5), "CUR0", nullptr, "11", "F", nullptr, nullptr, nullptr, nullptr, "cur0", "CC"},
                    {QDate(2026, 11, 6), "CDSMarg", "4", nullptr, "F", nullptr, nullptr, "CDSMAR", nullptr, "curm", "CC"},
                    {QDate(2026, 11, 7), "DP1", nullptr, "500", nullptr, nullptr, nullptr, nullptr, nullptr, "dp", "DPX"},
                    {QDate(2026, 11, 8), "DP2", "800", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "dp", "DPX"}},
                   cur);
        // Depository entries are found by CLIENTID and not by party code, so the DPX rows count
        // for CC although their party differs.
        db::execute(cur, "UPDATE " + t("PARTYTRN") + " SET CLIENTID = '1201' WHERE PARTY_CD = 'DPX'");
        db::execute(common::LinkConnection("BFO_LINK"),
                    "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, OP_BAL) VALUES ('CC', 'Client CC', 100)");
    }
    // Both reachable segments are switched on by default; tests for other combinations replace or
    // extend the list.
    static CombinedLedgerChoice choice(const QString& selection = QStringLiteral("All")) {
        CombinedLedgerChoice c;
        c.client = QStringLiteral("CC");
        c.from = kFrom;
        c.to = kTo;
        c.selection = selection;
        c.others = {OtherSegment{Segment::Currency, "CUR_LINK"}, OtherSegment{Segment::BseFo, "BFO_LINK"}};
        return c;
    }
    static QString dec2(const db::Decimal& d) { return db::decimalToText(d, 2); }
    static QString letters(const ledgers::CombinedLedger& l) {
        QStringList s;
        for (const auto& r : l.rows) s << r.narration;
        return s.join(' ');
    }
    static inline QTemporaryFile* services_ = nullptr;
};

// The opening is 910 + 7 + 100 = 1017, and the net adds cur1's 50 to the local movements: 1017 +
// 618.50 - 200.75 = 1434.75. A BSE selection narrows the local part to 225 but still takes 7 and
// 100 from the linked databases, giving 332. Clearing the margins lifts the local part to 940 and
// the currency part to 11, so 1051.
TEST_F(CombinedSegments, OtherSegmentsMergeInOrderWithTheirOpenings) {
    EXPECT_EQ(ledgers::segmentLinks().currency, "CUR_LINK");
    EXPECT_EQ(ledgers::segmentLinks().commodity, "") << "a registry row without link";
    EXPECT_EQ(ledgers::segmentLinks().bseFo, "BFO_LINK");
    struct Case {
        const char* name;
        std::function<void(CombinedLedgerChoice&)> set;
        const char* opening;
        const char* rows;
        const char* net;
    } cases[] = {
        // Local 910; currency 11 - 4 before the period; BSE derivatives' stored opening 100.
        // The currency entry without narration and its opening row stay out; on a tie the
        // company's entry comes first.
        {"all entries", [](CombinedLedgerChoice&) {}, "1017.00", "a cur1 b c d e g h i j k", "1434.75"},
        {"show margin clear: the currency margin leaves the general opening",
         [](CombinedLedgerChoice& c) { c.showMargin = false; }, "1051.00", "a cur1 b e g h i j k", "1523.75"},
        {"a segment selection counts the other databases in full, their entries unselected",
         [](CombinedLedgerChoice& c) { c.selection = "BSEONLY"; }, "332.00", "cur1 h j", "372.50"},
        {"the settlement narrows every database", [](CombinedLedgerChoice& c) { c.settlement = "F"; }, "1017.00", "cur1 b c",
         "926.75"},
        {"narration order in bytes, nulls last",
         [](CombinedLedgerChoice& c) { c.orderBy = "Narration"; }, "1017.00", "a b c cur1 d e g h i j k", "1434.75"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CombinedLedgerChoice c = choice();
        k.set(c);
        const ledgers::CombinedLedger l = ledgers::buildCombinedLedger(c);
        EXPECT_EQ(dec2(l.opening), k.opening);
        EXPECT_EQ(letters(l), k.rows);
        EXPECT_EQ(dec2(l.netBalance), k.net);
    }
    // The other database's entry names no local row: nothing opens, no user, nothing to delete.
    const ledgers::CombinedLedger l = ledgers::buildCombinedLedger(choice());
    // Row 1 is cur1, merged after the local entry of the same date. Its key starts with the link
    // name, so a lookup cannot mistake it for the local row that happens to have the same number.
    const QString remote = l.rows[1].key;
    EXPECT_TRUE(remote.startsWith("CUR_LINK:")) << remote.toStdString();
    EXPECT_EQ(ledgers::drillEntry(remote).kind, ledgers::DrillKind::None);
    EXPECT_EQ(ledgers::entryUser(remote), "");
    EXPECT_FALSE(ledgers::interestPosting(remote).has_value());

    // A client the BSE derivatives database lacks adds nothing there.
    db::execute(common::LinkConnection("BFO_LINK"), "DELETE FROM " + t("PARTYMST"));
    // The stored opening of 100 goes with the deleted master row, leaving 910 + 7 = 917.
    EXPECT_EQ(dec2(ledgers::buildCombinedLedger(choice()).opening), "917.00");
}

// The balance tells two situations apart: a registered depository with no account number or no
// link gives 0.00, while a missing registry row gives no value at all.
TEST_F(CombinedSegments, DepositoryBalanceAndAnUnreachableService) {
    EXPECT_EQ(ledgers::depositoryBalance("CC").value_or("<none>"), "-300.00");
    sql("UPDATE " + t("PARTYMST") + " SET DPACCOUNTNO = NULL WHERE PAR_CODE = 'CC'");
    EXPECT_EQ(ledgers::depositoryBalance("CC").value_or("<none>"), "0.00");
    sql("UPDATE " + owner() + ".DBMAST SET LINKNAME = NULL WHERE EXCHANGE = 'DP'");
    EXPECT_EQ(ledgers::depositoryBalance("CC").value_or("<none>"), "0.00");
    sql("DELETE FROM " + owner() + ".DBMAST WHERE EXCHANGE = 'DP'");
    EXPECT_FALSE(ledgers::depositoryBalance("CC").has_value());

    CombinedLedgerChoice c = choice();
    c.others << OtherSegment{Segment::Commodity, "BAD_LINK"};
    // The ledger must be refused as a whole and name the failing service. A partial result would
    // look complete while lacking a segment, so returning normally counts as a failure.
    try {
        ledgers::buildCombinedLedger(c);
        ADD_FAILURE() << "an unreachable service was read";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains("BAD_LINK")) << r.text().toStdString();
    }
}

// Drives the form by its control names. Ticking Check4 adds the currency segment alone, so the
// opening is 910 + 7 = 917, without the 100 of the BSE derivatives.
TEST_F(CombinedSegments, WindowAddsTickedSegmentsAndShowsTheDepositoryBalance) {
    // The financial year is set before the window is created, and the figures expected below are
    // those of this same period.
    sql("UPDATE " + t("PARA") + " SET FINYRFROM = ?, FINYRTO = ?", {kFrom, kTo});
    ui::Recorder boxes;
    ClFinLed_New_Cap w;
    EXPECT_EQ(w.CurrencyLink, "CUR_LINK");
    EXPECT_EQ(w.BseFoLink, "BFO_LINK");
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(name); };
    auto grid = w.findChild<QTableWidget*>("Grid1");
    box("Text1")->setText("CC");
    w.findChild<QCheckBox*>("Check4")->setChecked(true);
    w.findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(box("Text6")->text(), "917.00");
    EXPECT_EQ(grid->item(1, 1)->text(), "cur1");
    // The balance after cur1 includes the local entry before it: 917 + 500 + 50 = 1467.00.
    EXPECT_EQ(grid->item(1, 9)->text(), "1467.00");

    w.findChild<QPushButton*>("Command7")->click();
    EXPECT_EQ(box("Text14")->text(), "-300.00");

    // An unreachable service ends Show with its name; the grid stays as it was.
    sql("UPDATE " + owner() + ".DBMAST SET LINKNAME = 'BAD_LINK' WHERE EXCHANGE = 'COM'");
    // A second window is needed because link names are already held by a window once it is
    // constructed; the first one would not show the registry change.
    ClFinLed_New_Cap again;
    again.findChild<QLineEdit*>("Text1")->setText("CC");
    again.findChild<QCheckBox*>("Check6")->setChecked(true);
    again.findChild<QPushButton*>("Command2")->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains("BAD_LINK"));
    // The opening box and the grid are both still empty, so the refusal came before anything was
    // written to the form.
    EXPECT_EQ(again.findChild<QLineEdit*>("Text6")->text(), "");
    EXPECT_EQ(again.findChild<QTableWidget*>("Grid1")->item(0, 1), nullptr);
}

}  // namespace
