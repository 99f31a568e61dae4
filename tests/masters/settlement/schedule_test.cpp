/*
 * Covers the settlement schedule from the proposal of dates to saving, listing and deleting,
 * together with the settlement types that steer it. ProposeDates counts the pay-in date from the
 * start of the period by the gap of the station's type, and ProposeFromPeriodTo counts again when
 * the end of the period has passed pay-in. CheckSaveDateOrder judges the dates of a settlement,
 * and what is proposed must pass it. TradeTableUsing names the trade table that carries a
 * settlement number, or gives an empty string.
 */
#include <gtest/gtest.h>

#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/settlement_types.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;

class Schedule : public CalendarSuite {
protected:
    // The period is a single day and the four later dates all fall two calendar days after it, so
    // equal neighbours are the normal case here.
    static Settlement row(const QString& no, const QDate& from, const QString& exch = {}) {
        return {no, from, from, from.addDays(2), from.addDays(2), from.addDays(2), from.addDays(2), exch};
    }
};

TEST_F(Schedule, ProposesPayinFromThePayinGapInWorkingDays) {
    const QDate fri(2019, 11, 1);
    // The seeded NSE SLB normal type has a gap of 2: Friday gives Tuesday.
    ProposedDates p = ProposeDates("S", "NORMAL", fri);
    EXPECT_EQ(p.to, fri);
    ASSERT_TRUE(p.payin);
    // The weekend does not count: Monday the 4th is the first working day and Tuesday the 5th the
    // second.
    EXPECT_EQ(*p.payin, QDate(2019, 11, 5));

    // An empty gap counts as 2; a holiday is stepped over.
    sql("UPDATE " + t("SETTLETYPE") + " SET PAYINGAP = NULL WHERE STATION = 'S' AND SETTTYPE = 'Q'");
    holiday(QDate(2019, 11, 4));
    p = ProposeDates("S", "AUCTION", fri);
    ASSERT_TRUE(p.payin);
    // With Monday the 4th a holiday, the two working days are Tuesday the 5th and Wednesday the
    // 6th.
    EXPECT_EQ(*p.payin, QDate(2019, 11, 6));

    // A description the station does not have: only "To" follows.
    p = ProposeDates("L", "NORMAL", fri);
    EXPECT_EQ(p.to, fri);
    EXPECT_FALSE(p.payin);
}

TEST_F(Schedule, AToPastThePayinDateProposesTheDatesFromToAsTheSaveAccepts) {
    const QDate fri(2019, 11, 1), tue(2019, 11, 5), nextFri(2019, 11, 8), nextTue(2019, 11, 12);
    // As the proposal from "Period From" left them: pay-in Tuesday for a Friday.
    const auto dates = [&](const QDate& to, const QDate& payin, const QDate& delvOut) {
        return Settlement{"SL1234", fri, to, payin, payin, payin, delvOut, {}};
    };
    // An empty proposed value means that nothing may be proposed. In the first case To is Friday
    // 08-11, past pay-in on 05-11, so two working days are counted from To and give Tuesday 12-11.
    // A delivery-out of 20-11 is later than that and stays. Pay-in on the same day as To is still
    // in order, so it brings no proposal.
    const struct {
        const char* what;
        QString description;
        Settlement typed;
        std::optional<Settlement> proposed;
    } cases[] = {
        {"a week's period", "NORMAL", dates(nextFri, tue, tue),
         Settlement{"SL1234", fri, nextFri, nextTue, nextTue, nextTue, nextTue, {}}},
        {"a later delivery typed stays", "NORMAL", dates(nextFri, tue, QDate(2019, 11, 20)),
         Settlement{"SL1234", fri, nextFri, nextTue, nextTue, nextTue, QDate(2019, 11, 20), {}}},
        {"pay-in on To", "NORMAL", dates(tue, tue, tue), std::nullopt},
        {"To before From", "NORMAL", dates(fri.addDays(-1), fri, fri), std::nullopt},
        {"no pay-in date", "NORMAL", dates(nextFri, {}, {}), std::nullopt},
        {"a type the station lacks", "NO SUCH TYPE", dates(nextFri, tue, tue), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = ProposeFromPeriodTo("S", c.description, c.typed);
        ASSERT_EQ(p.has_value(), c.proposed.has_value());
        if (!p) continue;
        // The first pair names its type and the other braces take it from there, so the four dates
        // can be compared in one loop.
        for (const auto& [got, want] : {std::pair{p->payinDate, c.proposed->payinDate}, {p->payoutDate, c.proposed->payoutDate},
                                        {p->delvInDate, c.proposed->delvInDate}, {p->delvOutDate, c.proposed->delvOutDate}})
            EXPECT_EQ(got, want);
        // A proposal that the save check refused would leave the user with dates that cannot be
        // stored.
        EXPECT_FALSE(CheckSaveDateOrder(*p));
    }
}

TEST_F(Schedule, SaveInsertsThenReplacesEveryRowOfTheNumber) {
    EXPECT_EQ(SaveSettlement(row("SL1234", QDate(2019, 11, 1), "2019234")), SaveResult::Inserted);
    auto found = FindSettlement("SL1234");
    ASSERT_TRUE(found);
    // 03-11-2019 is a Sunday: the save stores the dates as given, and working days matter to the
    // proposal alone.
    EXPECT_EQ(found->payinDate, QDate(2019, 11, 3));
    EXPECT_EQ(found->nseSettNo, "2019234");

    // A second row of the same number (the table has no key) is updated with the first.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO) VALUES ('SL1234')");
    // The first row holds the number 2019234 and a delivery-out date. Both are empty now and must
    // be written as null, not left at their old values.
    Settlement changed = row("SL1234", QDate(2019, 11, 8));
    changed.delvOutDate = QDate();
    EXPECT_EQ(SaveSettlement(changed), SaveResult::Updated);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SETTFILE") + " WHERE PERIODFROM = '2019-11-08' AND DELVOUTDATE IS NULL "
                    "AND NSESETTNO IS NULL").toInt(),
              2);
}

TEST_F(Schedule, ASettlementCarriedByATradeBookIsInUse) {
    SaveSettlement(row("SL1234", QDate(2019, 11, 1)));
    SaveSettlement(row("SR1235", QDate(2019, 11, 1)));
    SaveSettlement(row("NN0001", QDate(2019, 11, 1)));
    EXPECT_EQ(TradeTableUsing("SL1234"), "");

    // One trade row ties up two settlements, its own and its reverse one, so both columns have to
    // be searched.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (SLBSETTNO, REVSETTNO) VALUES ('SL1234', 'SR1235')");
    sql("INSERT INTO " + t("TRNMAST") + " (TRN_SETTNO) VALUES ('NN0001')");
    EXPECT_EQ(TradeTableUsing("SL1234"), "SLBTRNMAST");
    EXPECT_EQ(TradeTableUsing("SR1235"), "SLBTRNMAST");
    EXPECT_EQ(TradeTableUsing("NN0001"), "TRNMAST");

    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO) VALUES ('SL9999')");
    // The result is the number of rows removed, so deleting the same number again gives 0.
    EXPECT_EQ(DeleteSettlement("SL9999"), 1);
    EXPECT_EQ(DeleteSettlement("SL9999"), 0);
}

TEST_F(Schedule, SaveRefusesDatesOutOfOrderButPassesEmptyOnes) {
    const QDate d(2019, 11, 1);
    Settlement s = row("SL1234", d);
    EXPECT_FALSE(CheckSaveDateOrder(s));

    s.payinDate = d.addDays(-1);
    auto problem = CheckSaveDateOrder(s);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "Payin Date Must Be Greater or Equal to Period To date");
    // The message speaks of pay-in, but the focus goes to the To field, the other date of the
    // comparison.
    EXPECT_EQ(problem->focus, DateField::PeriodTo);

    s = row("SL1234", d);
    // Payout is two days after d, so a delivery-in on d comes before it, while pay-in and payout
    // are still in order.
    s.delvInDate = d;
    problem = CheckSaveDateOrder(s);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "Delivery in Date Must Be Greater or Equal to Payout date");

    s = row("SL1234", d);
    // With the four later dates empty there is nothing to compare with the period, so no problem
    // is reported.
    s.payinDate = s.payoutDate = s.delvInDate = s.delvOutDate = QDate();
    EXPECT_FALSE(CheckSaveDateOrder(s));
}

TEST_F(Schedule, QueryListsNewestFirstByPrefix) {
    SaveSettlement(row("SL0001", QDate(2019, 11, 1)));
    SaveSettlement(row("SL0002", QDate(2019, 11, 8)));
    SaveSettlement(row("LA0003", QDate(2019, 11, 15)));
    const auto s = ListSettlements("S");
    ASSERT_EQ(s.size(), 2);
    // SL0002 comes first because its period starts on 08-11-2019, a week after that of SL0001;
    // LA0003 is newer still but lacks the prefix.
    EXPECT_EQ(s[0][0], "SL0002");
    EXPECT_EQ(s[0][1], "08-11-2019");
    EXPECT_EQ(s[1][0], "SL0001");
    EXPECT_EQ(ListSettlements("LA").size(), 1);
    EXPECT_EQ(ListSettlements({}, false).size(), 3);
}

TEST_F(Schedule, TypesAreKeptPerStation) {
    // Both types have the letter Z, so station and letter together identify a row.
    SaveSettType({"L", "Z", "LZ TYPE", "1", "", "3", false});
    SaveSettType({"S", "Z", "SZ TYPE", "1", "2", "3", true});
    auto l = FindSettType("L", "Z");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->description, "LZ TYPE");
    // An empty gap comes back empty and not as 0, so a gap that was not given stays distinct from
    // a gap of no days.
    EXPECT_EQ(l->payinGap, "");
    EXPECT_FALSE(l->brokerageApplied);

    SaveSettType({"L", "Z", "LZ CHANGED", "", "4", "", true});
    EXPECT_EQ(FindSettType("L", "Z")->description, "LZ CHANGED");
    EXPECT_EQ(FindSettType("S", "Z")->description, "SZ TYPE");
    // The letter comes first here and the station second, the reverse of FindSettType; both are
    // strings, so swapped arguments would still compile.
    EXPECT_EQ(TypeDescriptionOfLetter("Z", "L"), "LZ CHANGED");
    EXPECT_EQ(TypeDescriptionOfLetter("Z", "S"), "SZ TYPE");

    EXPECT_EQ(DeleteSettType("L", "Z"), 1);
    EXPECT_FALSE(FindSettType("L", "Z"));
    EXPECT_TRUE(FindSettType("S", "Z"));
    // A gap that is no number is refused by the server, and nothing is written.
    EXPECT_THROW(SaveSettType({"L", "Y", "BAD", "x", "", "", true}), db::DbError);
    EXPECT_FALSE(FindSettType("L", "Y"));
    // SETTLETYPE is not among the tables emptied before each test, so the remaining type is
    // removed by hand.
    DeleteSettType("S", "Z");
}
