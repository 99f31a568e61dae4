/*
 * Runs the client merge against a company database and reads the tables back to see what moved.
 * The fixture gives client OLD one row in June 2024 and one in January 2023 per dated table, and
 * request() builds a merge of OLD into NEW, complete or by date range. checkMerge returns a fault
 * with the box it belongs to, mergeCounts foretells the rows, and runMerge writes or throws. Tests
 * of a refusal take state() before the call and compare it afterwards, so a partly done merge
 * shows up as a changed string.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "masters/client_satellites/ClientMerg.h"
#include "masters/client_satellites/client_merge.h"
#include "platform/ui/messages.h"
#include "support/admin_password.h"
#include "utilities_fixture.h"

namespace satellitestest {
namespace {

using namespace satellites;

// Each of the six tables: code column, old-code column, date column.
struct Moved {
    const char* table;
    const char* code;
    // Receives the code a row had before the move; the seeded rows leave it unset, so a filled one
    // proves that the merge wrote it.
    const char* oldCode;
    // Null for a table without a date: its rows are seeded undated and move whatever the date
    // range is.
    const char* date;
};
// The order matters: state() lists the tables in this order and the expected strings are written
// to match.
const Moved kMoved[] = {{"PARTYTRN", "PARTY_CD", "PARTYCD_OLD", "WDATE"},         {"VOUFILE", "CLIENTCODE", "CLIENTCODE_OLD", "VOUDATE"},
                        {"SECURITYDEPOSIT", "CLIENTCD", "CLIENTCD_OLD", "TRXDATE"}, {"SLBTRNMAST", "CLIENTCODE", "CLIENTCODE_OLD", "TRADE_DATE"},
                        {"FOBILL", "CLIENTID", "CLIENTID_OLD", "BDATE"},          {"BANKDETAILS", "CLIENTCODE", "CLIENTCODE_OLD", nullptr}};

class Merge : public UtilitiesSuite {
protected:
    void SetUp() override {
        UtilitiesSuite::SetUp();
        for (const Moved& m : kMoved) sql("DELETE FROM " + t(m.table));
        // A row left here under OLD would make checkMerge refuse to delete the old code. The list
        // may name tables this database lacks, and a DELETE on one of those would fail, hence the
        // test on information_schema.
        for (const CodeColumn& c : otherClientCodeColumns())
            if (db::exists(db(), "SELECT 1 FROM information_schema.tables WHERE table_schema = lower(?) AND table_name = lower(?)",
                           {owner(), c.table}))
                sql("DELETE FROM " + t(c.table));
        account("OLD", "Old Client");
        account("NEW", "New Client");
        // One row inside (June) and one outside (2023) both ranges in every table; bank rows have no date.
        for (const Moved& m : kMoved)
            for (const char* day : {"2024-06-10", "2023-01-05"}) {
                if (m.date) sql(QString("INSERT INTO %1 (%2, %3) VALUES ('OLD', '%4')").arg(t(m.table), m.code, m.date, day));
                else sql(QString("INSERT INTO %1 (%2) VALUES ('OLD')").arg(t(m.table), m.code));
            }
        // An entry of another account that refers to the old client.
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, WDATE) VALUES ('STAX', 'OLD', '2024-06-11')");
    }
    // The dates are filled in for a complete merge too, so a test can switch dateRange later
    // without setting them. deleteOld is left as MergeRequest has it.
    static MergeRequest request(bool range = false) {
        MergeRequest r;
        r.from = "OLD";
        r.to = "NEW";
        r.dateRange = range;
        // Day-month-year text. The range takes in the seeded 2024-06-10 and leaves out 2023-01-05,
        // so each dated table has one row on either side.
        r.trnFrom = r.finFrom = "01-04-2024";
        r.trnTo = r.finTo = "31-03-2025";
        return r;
    }
    // Per table: rows with the old code / rows moved with the old code kept.
    static QString state() {
        QStringList out;
        // For example, "VOUFILE 1/1" is one row left on OLD and one moved. A row moved without its
        // old code falls in neither count, so the sum drops below 2. The STAX entry is not counted
        // here, as its PARTY_CD is another account.
        for (const Moved& m : kMoved)
            out << QString("%1 %2/%3").arg(m.table)
                       .arg(count(t(m.table) + " WHERE " + m.code + " = 'OLD'"))
                       .arg(count(t(m.table) + " WHERE " + m.code + " = 'NEW' AND " + m.oldCode + " = 'OLD'"));
        return out.join(", ");
    }
};

TEST_F(Merge, CompleteMergeMovesEveryRowAndKeepsTheOldCode) {
    runMerge(request());
    EXPECT_EQ(state(), "PARTYTRN 0/2, VOUFILE 0/2, SECURITYDEPOSIT 0/2, SLBTRNMAST 0/2, FOBILL 0/2, BANKDETAILS 0/2");
    // In another account's entry only the reference changes: PARTY_CD stays STAX, ETAX_CLIENT
    // becomes NEW, and PARTYCD_OLD records the code that was replaced.
    EXPECT_EQ(text("SELECT ETAX_CLIENT || '/' || PARTYCD_OLD FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'STAX'"), "NEW/OLD");
    // Without deleteOld the master row of the old client outlives the merge.
    EXPECT_EQ(count(t("PARTYMST") + " WHERE PAR_CODE = 'OLD'"), 1);
}

TEST_F(Merge, DateRangeLeavesTheRowsOutsideAndMovesTheBankRows) {
    // Counted before the merge, while the rows still carry OLD.
    const auto counts = mergeCounts(request(true));
    QStringList shown;
    for (const auto& c : counts) shown << QString("%1:%2").arg(c.table).arg(c.rows);
    // PARTYTRN comes twice, once for the entries of OLD itself and once for those naming it in
    // ETAX_CLIENT. BANKDETAILS shows 2 because its undated rows ignore the range.
    EXPECT_EQ(shown.join(" "), "PARTYTRN:1 PARTYTRN:1 VOUFILE:1 SECURITYDEPOSIT:1 SLBTRNMAST:1 FOBILL:1 BANKDETAILS:2");
    runMerge(request(true));
    EXPECT_EQ(state(), "PARTYTRN 1/1, VOUFILE 1/1, SECURITYDEPOSIT 1/1, SLBTRNMAST 1/1, FOBILL 1/1, BANKDETAILS 0/2");
}

TEST_F(Merge, TheChecksRefuseBeforeAnythingChanges) {
    // Each case spoils one part of a valid request and names the box expected with the message.
    // Crossed dates point at the From box: trnFrom 01-05-2025 lies after trnTo 31-03-2025. A
    // missing date points at the To box, even when both financial dates are empty.
    const struct {
        const char* what;
        std::function<void(MergeRequest&)> change;
        const char* message;
        MergeBox box;
    } cases[] = {
        {"unknown old code", [](MergeRequest& r) { r.from = "NONE"; }, "Invalid Client Code!", MergeBox::From},
        {"unknown new code", [](MergeRequest& r) { r.to = "NONE"; }, "Invalid Client Code!", MergeBox::To},
        {"equal codes", [](MergeRequest& r) { r.to = "OLD"; }, "Client From and Client To must differ!", MergeBox::To},
        {"no trade date", [](MergeRequest& r) { r.trnTo.clear(); }, "Transaction Date is Missing!", MergeBox::TrnTo},
        {"trade dates crossed", [](MergeRequest& r) { r.trnFrom = "01-05-2025"; }, "Invalid Transaction Date Range!", MergeBox::TrnFrom},
        {"no financial dates", [](MergeRequest& r) { r.finFrom.clear(), r.finTo.clear(); }, "Transaction Date is Missing!", MergeBox::FinTo},
        {"financial dates crossed", [](MergeRequest& r) { r.finTo = "01-01-2024"; }, "Invalid Financial Date Range!", MergeBox::FinFrom},
    };
    for (const auto& c : cases) {
        // A fresh request by date range for each case, so that changes do not add up and the date
        // boxes are read at all.
        MergeRequest r = request(true);
        c.change(r);
        const auto fault = checkMerge(r);
        // Stops the test here on an empty result, since the next lines dereference it.
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->message, c.message) << c.what;
        EXPECT_EQ(fault->box, c.box) << c.what;
    }
    // Complete merging reads no date box.
    MergeRequest complete = request();
    complete.trnFrom = "junk";
    EXPECT_FALSE(checkMerge(complete).has_value());
}

TEST_F(Merge, DeletingTheOldCodeIsRefusedWhileAnyRowWouldKeepIt) {
    // The range leaves the 2023 rows on OLD, so deleting the master row would orphan them; the
    // fault lists each such table with its count.
    MergeRequest r = request(true);
    r.deleteOld = true;
    auto fault = checkMerge(r);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->box, MergeBox::DeleteOld);
    EXPECT_TRUE(fault->message.contains("SLBTRNMAST: 1")) << fault->message.toStdString();
    EXPECT_TRUE(fault->message.contains("PARTYTRN: 1")) << fault->message.toStdString();

    // Complete, yet one derivatives trade still carries the old code.
    r.dateRange = false;
    // FOCTRNMAST is not among the tables the merge moves, so even a complete merge would leave
    // this row on the old code.
    sql("INSERT INTO " + t("FOCTRNMAST") + " (CLIENTCODE) VALUES ('OLD')");
    fault = checkMerge(r);
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->message.contains("FOCTRNMAST: 1")) << fault->message.toStdString();

    // With that row gone nothing would keep OLD, and the same request passes and runs.
    sql("DELETE FROM " + t("FOCTRNMAST"));
    EXPECT_FALSE(checkMerge(r).has_value());
    runMerge(r);
    EXPECT_EQ(count(t("PARTYMST") + " WHERE PAR_CODE = 'OLD'"), 0);
    // The deleted master row is logged: code, name and status run together. In SQL a null part
    // would make the whole text null, so this also shows that the three are filled.
    EXPECT_EQ(text("SELECT PAR_CODE || PAR_NAME || STATUS FROM " + t("PARTYMST_LOG")), "OLDOld ClientDELETED");
}

// Every client has its station and exchange rows: they go with the deleted master row to the new
// code, which keeps its own for a station or exchange it has.
TEST_F(Merge, DeletingTheOldCodeTakesItsStationAndExchangeRows) {
    // OLD and NEW share station N with different BROKERAGE values, so the result tells whose row
    // was kept; station B belongs to OLD alone.
    sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, BROKERAGE) VALUES ('OLD', 'N', 'C'), ('OLD', 'B', 'C'), ('NEW', 'N', 'P')");
    // A null EXCHANGE stands for NFO. The first row of OLD therefore collides with NEW's NFO row,
    // while BFO is free to move.
    sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, FOBROKFLAG) VALUES ('OLD', NULL, 'C'), ('OLD', 'BFO', 'C'), "
        "('NEW', 'NFO', 'P')");
    const QString stations = "SELECT string_agg(concat_ws(' ', CLIENTCD, STATION, BROKERAGE), ', ' ORDER BY CLIENTCD, STATION) FROM " + t("STAXFILE");
    // concat_ws skips nulls, so without coalesce a null exchange would vanish from the text
    // instead of showing as NFO.
    const QString exchanges = "SELECT string_agg(concat_ws(' ', PAR_CODE, coalesce(EXCHANGE, 'NFO'), FOBROKFLAG), ', ' ORDER BY PAR_CODE, coalesce(EXCHANGE, 'NFO')) FROM " +
                              t("PARTYMST_FIXES");
    // Kept with the master row: the old code stays a client.
    runMerge(request());
    EXPECT_EQ(text(stations), "NEW N P, OLD B C, OLD N C");
    MergeRequest r = request();
    r.deleteOld = true;
    // The station and exchange rows still carry OLD here, yet they must not count as rows that
    // keep the code, because the deletion takes them along.
    const auto fault = checkMerge(r);
    EXPECT_FALSE(fault.has_value()) << fault->message.toStdString();
    runMerge(r);
    // B moved with its C; for N the row of NEW stayed with its P and OLD's was dropped.
    EXPECT_EQ(text(stations), "NEW B C, NEW N P");
    EXPECT_EQ(text(exchanges), "NEW BFO C, NEW NFO P");
    EXPECT_EQ(count(t("PARTYMST") + " WHERE PAR_CODE = 'OLD'"), 0);
}

// The merge rewrites the trades and bills of their days: it holds each day as the day's runs do,
// and leaves a day the data lock covers as it is.
TEST_F(Merge, TheDaysOfTheMovedTradesAndBillsAreHeldAndTheirDataLockKept) {
    // Gives the first line of the refusal, or an empty string when the merge ran. Later lines hold
    // details that these comparisons leave out.
    const auto refusal = [](const MergeRequest& r) {
        try {
            runMerge(r);
        } catch (const common::Refusal& e) {
            return e.text().section('\n', 0, 0);
        }
        return QString();
    };
    QString before = state();
    // The day has to be held by another database session, as a second workstation would hold it.
    QSqlDatabase other = secondConnection("merge2");
    {
        // The inner block ends this transaction before its connection is closed below.
        db::Transaction busy(other);
        common::lockDay(other, owner(), "NFO", QDate(2023, 1, 5));
        // A complete merge reaches the trade of 05-01-2023 and so needs the day that is held.
        EXPECT_EQ(refusal(request()), "Another workstation is working on the NFO trades of 05-01-2023. Try later.");
        EXPECT_EQ(state(), before);
        // The date range leaves that day alone.
        EXPECT_EQ(refusal(request(true)), "");
    }
    db::closeConnection("merge2");
    // Taken again, because the merge by date range has just moved the June rows.
    before = state();
    // Makes sure rows of 2023 are still waiting; with nothing left to move, the unchanged state
    // below would prove nothing.
    EXPECT_NE(before, "PARTYTRN 0/2, VOUFILE 0/2, SECURITYDEPOSIT 0/2, SLBTRNMAST 0/2, FOBILL 0/2, BANKDETAILS 0/2");
    // The lock date equals the day of the remaining rows, which shows that the lock includes its
    // own date.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = '2023-01-05'");
    EXPECT_EQ(refusal(request()), common::kDateLockedText);
    EXPECT_EQ(state(), before);
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
}

// Every dated row the merge would rewrite is tested against the data lock, not only the trades
// and bills: a locked day with nothing but one ledger entry, voucher or deposit of the old client
// refuses the whole merge, complete or by date range.
TEST_F(Merge, ALockedDayOfAnyRewrittenRowRefusesTheMerge) {
    // where picks the row to put on a locked day, and rewrites is the wording the refusal uses for
    // that kind of row.
    const struct {
        const char* table;
        const char* date;
        const char* where;
        const char* rewrites;
    } cases[] = {
        {"PARTYTRN", "WDATE", "PARTY_CD = 'OLD'", "NFO ledger entries"},
        {"PARTYTRN", "WDATE", "PARTY_CD = 'STAX'", "NFO ledger entries"},  // another account's entry naming the client
        {"VOUFILE", "VOUDATE", "CLIENTCODE = 'OLD'", "vouchers"},
        {"SECURITYDEPOSIT", "TRXDATE", "CLIENTCD = 'OLD'", "deposits"},
    };
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = '2023-12-31'");
    // PARTYCD_OLD is null until a merge fills it, and coalesce keeps that null from blanking the
    // whole text: untouched reads "OLD/".
    const QString etax = "SELECT ETAX_CLIENT || '/' || coalesce(PARTYCD_OLD, '') FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'STAX'";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.where);
        // Only this row lies in the locked period.
        for (const Moved& m : kMoved)
            if (m.date) sql(QString("UPDATE %1 SET %2 = '2024-06-10'").arg(t(m.table), m.date));
        // OLD has two rows in each of these tables; the lowest ctid, the physical row address,
        // narrows the update to one.
        sql(QString("UPDATE %1 SET %2 = '2023-06-01' WHERE ctid = (SELECT min(ctid) FROM %1 WHERE %3)").arg(t(c.table), c.date, c.where));
        const QString before = state();
        for (const bool range : {false, true}) {
            MergeRequest r = request(range);
            // Moved back a year so that 01-06-2023 falls inside the financial range; otherwise the
            // merge by range would skip the row and have nothing to refuse.
            r.finFrom = "01-04-2023";
            try {
                runMerge(r);
                ADD_FAILURE() << "the merge ran";
            } catch (const common::Refusal& e) {
                EXPECT_EQ(e.text(), common::kDateLockedText + "\nThe merge rewrites the " + c.rewrites + " of 01-06-2023.");
            }
            EXPECT_EQ(state(), before);
            // state() does not see the STAX entry, so its reference is checked on its own.
            EXPECT_EQ(text(etax), "OLD/");
        }
    }
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
}

TEST_F(Merge, AFailureAtTheBillStepLeavesEveryTableAsItWas) {
    const QString before = state();
    // The update of FOBILL fails on the missing column after earlier tables were already
    // rewritten, so the whole merge has to roll back.
    sql("ALTER TABLE " + t("FOBILL") + " RENAME COLUMN CLIENTID_OLD TO CLIENTID_OLD_X");
    try {
        runMerge(request());
        ADD_FAILURE() << "the merge ran";
    } catch (const MergeError& e) {
        EXPECT_EQ(e.step(), 13);
        EXPECT_TRUE(e.message().endsWith(": Line No-> 13")) << e.message().toStdString();
    }
    // Comes before state(), which reads CLIENTID_OLD itself. The expectations above do not leave
    // the test, so a mismatch there still gets the name restored.
    sql("ALTER TABLE " + t("FOBILL") + " RENAME COLUMN CLIENTID_OLD_X TO CLIENTID_OLD");
    EXPECT_EQ(state(), before);
}

TEST_F(Merge, TheOtherClientCodeTablesAreTheCatalogs) {
    // Every table of the company that holds a client code under one of the names the system
    // gives it, less the six the merge moves, the master, its pending rows and the log tables.
    QSet<QString> catalog, listed;
    db::Query q(db(),
                "SELECT upper(table_name), upper(column_name) FROM information_schema.columns WHERE table_schema = lower(?) "
                "AND upper(column_name) IN ('CLIENTCD', 'CLIENTCODE', 'CLIENTID', 'PAR_CODE', 'PARTY_CD', 'PARTY_CODE', "
                "'ETAX_CLIENT', 'CLIENTTO', 'CLIENT_CODE', 'CLIENT_ID', 'PARTYCODE')",
                {owner()});
    // Seven keys for six tables, as PARTYTRN holds a client code in two columns.
    const QSet<QString> moved{"PARTYTRN.PARTY_CD", "PARTYTRN.ETAX_CLIENT", "VOUFILE.CLIENTCODE", "SECURITYDEPOSIT.CLIENTCD",
                              "SLBTRNMAST.CLIENTCODE", "FOBILL.CLIENTID", "BANKDETAILS.CLIENTCODE"};
    while (q.next()) {
        const QString table = q.text(0), key = table + "." + q.text(1);
        // Master, pending and log tables are skipped whole, the moved ones by column: another
        // client code column in a moved table would still have to be listed.
        if (table == "PARTYMST" || table == "PARTYMST_PENDING" || table.endsWith("_LOG") || moved.contains(key)) continue;
        catalog << key;
    }
    for (const CodeColumn& c : otherClientCodeColumns()) listed << QString("%1.%2").arg(c.table, c.column);
    QStringList a = catalog.values(), b = listed.values();
    // A QSet has no fixed order, so both lists are sorted before they are compared.
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
}

TEST_F(Merge, WindowAsksWithTheCountsAndNoKeepsEverything) {
    ui::Recorder rec;
    ClientMerg w;
    w.findChild<QLineEdit*>("Text1")->setText("OLD");
    w.findChild<QLineEdit*>("Text3")->setText("NEW");
    w.proceed();  // locked: nothing
    EXPECT_TRUE(rec.shown().empty());
    testsupport::PasswordClock clock;
    w.findChild<QLineEdit*>("Text10")->setText("admin");
    // Typing the password alone does not open the button; the Return key below does.
    EXPECT_FALSE(w.findChild<QPushButton*>("Command3")->isEnabled()) << "checked on Enter";
    QTest::keyClick(w.findChild<QLineEdit*>("Text10"), Qt::Key_Return);  // typed letters count as capitals
    ASSERT_TRUE(w.findChild<QPushButton*>("Command3")->isEnabled()) << rec.texts().join('|').toStdString();
    testsupport::enterPassword(w.findChild<QLineEdit*>("Text10"), "adminx");  // a later mismatch keeps it open
    EXPECT_TRUE(w.findChild<QPushButton*>("Command3")->isEnabled());
    rec.clear();
    const QString before = state();
    rec.answer(QMessageBox::No);
    w.proceed();
    // The question and then the notice of cancelling.
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_TRUE(rec.texts().at(0).startsWith("Are You to Start Client Merging?"));
    // Both days are counted, so the window starts out with a complete merge.
    EXPECT_TRUE(rec.texts().at(0).contains("SLBTRNMAST: 2"));
    EXPECT_EQ(rec.texts().at(1), "Client Merging is cancelled");
    EXPECT_EQ(state(), before);
    rec.clear();
    rec.answer(QMessageBox::Yes);
    w.proceed();
    EXPECT_EQ(rec.texts().last(), "Client Merging Completed Successfully");
    EXPECT_EQ(count(t("SLBTRNMAST") + " WHERE CLIENTCODE = 'NEW'"), 2);
}

}  // namespace
}  // namespace satellitestest
