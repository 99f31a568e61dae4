// Modified trades ("12") replace their first versions ("11") in the staging table and in the
// trade book, in one run and across runs; a posted first version stops the run.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "import_fixture.h"
#include "trades/import/transfer.h"
#include "trades/import/validation.h"

namespace {

using namespace importtest;

// The tests check what the trade book holds after a run, where one trade is booked as two legs of
// opposite quantity. With transferAtOnce set, a single validate call both cleans the staging table
// and books the rows.
class ModifiedTrades : public ImportSuite {
protected:
    void SetUp() override {
        ImportSuite::SetUp();
        transferAtOnce();
    }
    // Gives one text per leg, such as 5/12/-90 for trade 5, status 12 and quantity -90. The fixed
    // order lets the tests compare whole lists.
    QStringList book(const char* table) {
        return column(QStringLiteral("SELECT concat(TRADENO, '/', TRADESTATUS, '/', TRN_QTY) FROM %1 ORDER BY TRADENO, TRADESTATUS, TRN_QTY").arg(t(table)));
    }
    // Two calls give the same trade number and the same default order and user ids, which makes
    // them versions of one trade. The client code is already set, so no mapping is needed before
    // the transfer.
    Trade version(const char* status, int qty) {
        Trade r;
        r.tradeNo = 5;
        r.clientCode = QStringLiteral("A1");
        r.status = QString::fromLatin1(status);
        r.qty = qty;
        return r;
    }
    // Takes the context by value, so nothing a run writes into it reaches the caller. What one run
    // knows of an earlier one has to come from the tables.
    void validate(trades::ImportContext c, const QString& s) {
        inTransaction([&] { trades::DoValidate(c, s); });
    }
};

TEST_F(ModifiedTrades, InOneRunOnlyTheModifiedVersionIsBooked) {
    const QString s = staging();
    stage(s, version("11", 100));
    stage(s, version("12", 90));
    validate(context(), s);
    // The first version is gone from the staging table, not just skipped: a single row is left,
    // and it is marked as transferred.
    EXPECT_EQ(column("SELECT concat(TRADESTATUS, '/', IMP_FLAG) FROM " + t(s)), QStringList({"12/Y"}));
    EXPECT_EQ(book("SLBTRNMAST"), QStringList({"5/12/-90", "5/12/90"}));
}

TEST_F(ModifiedTrades, AcrossRunsNoFirstVersionStaysBesideItsModification) {
    const QString s = staging();
    stage(s, version("11", 100));
    validate(context(), s);
    EXPECT_EQ(book("SLBTRNMAST"), QStringList({"5/11/-100", "5/11/100"}));
    // The second file of the day brings the modification.
    stage(s, version("12", 90));
    // The first version was booked by the earlier run, so its legs have to be taken out of both
    // books here, not merely kept from being added.
    validate(context(), s);
    EXPECT_EQ(book("SLBTRNMAST"), QStringList({"5/12/-90", "5/12/90"}));
    EXPECT_EQ(book("SLBCTRNMAST"), QStringList({"5/12/-90", "5/12/90"}));
    // The reverse trade generate path: the removal follows every transfer too.
    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = '12'");
    // A cleared flag makes the staged modification wait again, so the transfer below can book it a
    // second time.
    sql("UPDATE " + t(s) + " SET IMP_FLAG = NULL");
    trades::ImportContext c = context();
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRADENO, ORDERNO, USERID, TRADESTATUS, TRN_QTY, TRADE_DATE, EXCHANGE) VALUES (5, 100, 'U1', '11', 100, ?, 'SLB')", {kDay});
    // Called without DoValidate, so the removal of the hand-inserted first version must come from
    // the transfer itself. That row uses order 100 and user U1 to share its key with the staged
    // trade.
    inTransaction([&] { trades::TransferSlbTrades(c, s); });
    EXPECT_EQ(book("SLBTRNMAST"), QStringList({"5/12/-90", "5/12/90"}));
}

TEST_F(ModifiedTrades, APostedFirstVersionStopsTheRunNamingTheTrade) {
    const QString s = staging();
    stage(s, version("11", 100));
    validate(context(), s);
    // Posting is what turns the replacement into a refusal; the same two steps without this flag
    // succeed in the test above.
    sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y'");
    stage(s, version("12", 90));
    try {
        validate(context(), s);
        FAIL() << "a posted first version was removed";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("5"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("posted"))) << e.text().toStdString();
    }
    // The refusal leaves both sides as they were: the legs of 100 stay booked, and the
    // modification stays staged with an empty flag, still waiting.
    EXPECT_EQ(book("SLBTRNMAST"), QStringList({"5/11/-100", "5/11/100"}));
    EXPECT_EQ(column("SELECT concat(TRADESTATUS, '/', IMP_FLAG) FROM " + t(s) + " ORDER BY 1"), QStringList({"11/Y", "12/"}));
}

TEST_F(ModifiedTrades, KeysCompareColumnByColumnWithinTheDayAndExchange) {
    struct Case {
        const char* what;
        // The key of the first version, then that of the modification. An invalid QVariant is
        // stored as NULL, and two NULL user ids must count as equal, which a plain SQL equals sign
        // would not give. Keys 1, 23 and 12, 3 both join to 123, so comparing joined text would
        // remove a trade that has no modification.
        QVariant no11, order11, user11, no12, order12, user12;
        QString exchange12, company;
        bool removed;
    } cases[] = {
        {"same key", 7, 70, "U1", 7, 70, "U1", "SLB", "", true},
        {"empty user ids on both", 7, 70, QVariant(), 7, 70, QVariant(), "SLB", "", true},
        {"texts that would join alike", 1, 23, "U1", 12, 3, "U1", "SLB", "", false},
        {"another user id", 7, 70, "U1", 7, 70, "U2", "SLB", "", false},
        {"another user id, installation keyed without it", 7, 70, "U1", 7, 70, "U2", "SLB", "MORVIK Ltd", true},
        {"the modification is of another exchange", 7, 70, "U1", 7, 70, "U1", "NFO", "", false},
        {"installation that keeps every version", 7, 70, "U1", 7, 70, "U1", "SLB", "MRD Shares", false},
    };
    for (const Case& c : cases) {
        // Empties the book between cases; legs left by an earlier one would spoil the count below.
        SetUp();
        const QString insert = "INSERT INTO " + t("SLBTRNMAST") + " (TRADENO, ORDERNO, USERID, TRADESTATUS, TRN_QTY, TRADE_DATE, EXCHANGE, TRADE_TIME) "
                                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, '10:00:00')";
        sql(insert, {c.no11, c.order11, c.user11, "11", 100, kDay, "SLB"});
        sql(insert, {c.no12, c.order12, c.user12, "12", 90, kDay, c.exchange12});
        // A first version of another day is not this run's.
        sql(insert, {c.no11, c.order11, c.user11, "11", 100, kDay.addDays(-1), "SLB"});
        trades::ImportContext ctx = context();
        // The company name selects the rule: the user id may drop out of the key, or the removal
        // may not take place at all.
        ctx.companyName = c.company;
        inTransaction([&] { trades::removeSupersededLegs(ctx, {QStringLiteral("SLBTRNMAST")}); });
        // Two first versions are inserted, one of the day and one of the day before. A match
        // removes the first and leaves 1; otherwise both stay.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = '11'").toInt(), c.removed ? 1 : 2) << c.what;
    }
}

TEST_F(ModifiedTrades, LatestVersionInstallationKeepsOnlyTheLatestStagedTime) {
    const QString s = staging();
    Trade first = version("11", 100);
    first.tradeTime = QStringLiteral("09:00:00");
    stage(s, first);
    Trade later = version("12", 80);
    // Another user id on the latest version: it must still replace the other two, so the user id
    // cannot be part of the key here.
    later.userId = QStringLiteral("U7");
    later.tradeTime = QStringLiteral("11:00:00");
    stage(s, later);
    // Staged last but timed 10:00, before the 11:00 version. Keeping the row that was inserted
    // last would leave 90 instead of the expected 80.
    Trade between = version("12", 90);
    between.tradeTime = QStringLiteral("10:00:00");
    stage(s, between);
    trades::ImportContext c = context();
    c.companyName = QStringLiteral("MORVIK Ltd");
    validate(c, s);
    EXPECT_EQ(column("SELECT concat(TRADESTATUS, '/', TRN_QTY) FROM " + t(s)), QStringList({"12/80"}));
}

}  // namespace
