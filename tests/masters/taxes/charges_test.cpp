// The charge routines of a client bill on the fixture's day, over bill types and broker flags.

#include <functional>

#include "masters/taxes/bill_charges.h"
#include "taxes_fixture.h"

namespace taxestest {
namespace {

using taxes::Decimal;

class Charges : public TaxesSuite {};

// Rounds to two decimals, halves away from zero, as a bill stores amounts. Needed where a routine
// returns more decimals than the expected value has.
Decimal stored(const Decimal& d) { return db::roundHalfAway(d, 2); }

TEST_F(Charges, GrossBrokerageAndTurnoverFollowTheBillType) {
    // D004 buys 10 at 49 and sells 10 at 51, so its gross is 510 - 490 = 20. Being BF and CF rows,
    // they add no brokerage and no turnover.
    client("D004");
    trade({"D004", 10, 49.00, "BF"});
    trade({"D004", -10, 51.00, "CF"});
    // Closes B002 at 90 instead of 100. Its sale of 1000 less two closing rows of 450 gives 100,
    // and the turnover is 1000 + 900 = 1900. At the old price the gross would be 0, the same as
    // for a bill that takes no rows.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRADEPRICE = 90 WHERE CLIENTCODE = 'B002' AND TRADESTATUS = 'CL'");
    const struct {
        const char* name;
        const char* client;
        const char* type;
        bool expiryDay;
        const char* prefix;
        double gross, brokerage, turnover;
    } cases[] = {
        {"sale and buy with BF/CF netting out", "A001", "FDLY", false, "FUT", 2920.00, 90.00, 7080.00},
        {"only BF and CF rows", "D004", "FDLY", false, "FUT", 20.00, 0, 0},
        {"daily bill takes an expiring contract on an ordinary day", "B002", "FDLY", false, "FUT", 100.00, 0, 1900.00},
        {"daily bill leaves it out on the expiry day", "B002", "FDLY", true, "FUT", 0, 0, 0},
        {"expiry bill takes it with its CL rows", "B002", "FEXP", true, "FUT", 100.00, 0, 1900.00},
        {"expiry bill has nothing of later contracts", "A001", "FEXP", true, "FUT", 0, 0, 0},
        {"exercise and assignment at the strike price", "C003", "OPEXP", true, "OPT", 0, 0, 25000.00},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message, since the cases share the same check lines.
        SCOPED_TRACE(c.name);
        taxes::BillContext ctx = context(c.type, c.expiryDay);
        ctx.in.prefix = c.prefix;
        EXPECT_EQ(num(taxes::CalcBillGross(ctx, c.client)), c.gross);
        const taxes::Brokerage b = taxes::CalcBillBrokerage(ctx, c.client);
        EXPECT_EQ(num(b.brokerage), c.brokerage);
        EXPECT_EQ(num(b.turnover), c.turnover);
    }
    // No brokerage or turnover on exercise bills when the exchange says so.
    sql("UPDATE " + t("PARAMETERS") + " SET BROKONINTEXAS = 'N'");
    // Moves the expiry of the exercise and assignment rows to kLater. The OPTEXAS bill is then
    // worked out twice over the same rows, so the switch alone makes the turnover 0 or 25000.
    sql("UPDATE " + t("SLBTRNMAST") + " SET EXPIRYDATE = ? WHERE CLIENTCODE = 'C003' AND TRADESTATUS IN ('EX', 'AS')", {kLater});
    taxes::BillContext ctx = context("OPTEXAS");
    ctx.in.prefix = "OPT";
    EXPECT_EQ(num(taxes::CalcBillBrokerage(ctx, "C003").turnover), 0);
    sql("UPDATE " + t("PARAMETERS") + " SET BROKONINTEXAS = 'Y'");
    // Built again after the switch is changed, so the context cannot carry anything over from the
    // earlier setting.
    ctx = context("OPTEXAS");
    ctx.in.prefix = "OPT";
    EXPECT_EQ(num(taxes::CalcBillBrokerage(ctx, "C003").turnover), 25000.00);
}

// The tax is taken on amounts without their sign: 27.00 is 18 % of 150, while the brokerage test
// above gives A001 a net 90. The P flag only turns the sign of the result.
TEST_F(Charges, ServiceTaxOnTheAbsoluteBrokerageBySwitchAndFlag) {
    client("E005");
    // Brokerage of 1000.05 at 12.36 % is 123.60618, which becomes 123.61.
    trade({"E005", 1, 100.00, "11", kLater, "FUTSTK", 0, 1000.05});
    const struct {
        const char* name;
        const char* client;
        const char* column;
        QVariant value;
        double rate;
        double expected;
    } cases[] = {
        {"charged client", "A001", "FOBROKFLAG", "C", 18, 27.00},
        {"returned to a P client", "A001", "FOBROKFLAG", "P", 18, -27.00},
        {"empty flag counts as C", "A001", "FOBROKFLAG", QVariant(), 18, 27.00},
        {"service tax switched off", "A001", "FOSTAX", "N", 18, 0},
        {"empty switch counts as Y", "A001", "FOSTAX", QVariant(), 18, 27.00},
        {"rounded once, half away from zero", "E005", "FOSTAX", "Y", 12.36, 123.61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both columns back for all clients, because a case changes one of them and the next
        // must not inherit it.
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FOBROKFLAG = 'C', FOSTAX = 'Y'");
        setting(c.client, c.column, c.value);
        taxes::BillContext ctx = context();
        ctx.in.serviceTaxRate = db::decimalFromDouble(c.rate);
        EXPECT_EQ(num(taxes::CalcBillServiceTax(ctx, c.client)), c.expected);
    }
}

TEST_F(Charges, ServiceTaxRateChangesOnTheForceDate) {
    // The new rate applies from the force date itself: 15 on the day before, 18 on the day. An
    // empty exchange gets the same rate.
    EXPECT_EQ(num(taxes::GetExchangeServiceTaxRate("31-05-2026", "NFO")), 15);
    EXPECT_EQ(num(taxes::GetExchangeServiceTaxRate("01-06-2026", "")), 18);
    EXPECT_EQ(num(taxes::GetExchangeServiceTaxRate("16-12-2026", "NFO")), 18);
}

// A001 has a turnover of 7080. At 0.00002 that is 0.1416, stored as 0.14; at 0.00003 it is 0.2124,
// stored as 0.21. With separate rates the result 0.11 lies between all active (0.21) and all
// passive (0.07). An empty flag charges nothing here, although service tax reads it as C.
TEST_F(Charges, TransactionChargesByRateSideAndFlag) {
    const struct {
        const char* name;
        std::function<void()> setUp;
        double expected;  // as the bill stores it
    } cases[] = {
        {"client's own rate", [] { setting("A001", "TURNTAXPERFO", 0.00002); }, 0.14},
        {"exchange rate when the client has none",
         [] { sql("UPDATE " + t("PARA") + " SET FONSETAX = 0.00003"); }, 0.21},
        {"active and passive rates win over the client's",
         [] {
             setting("A001", "TURNTAXPERFO", 0.00002);
             sql("UPDATE " + t("PARA") + " SET ACTIVEAPPLY = 'Y', ACTIVETRNXTAX = 0.00003, PASSIVETRNXTAX = 0.00001");
         },
         0.11},
        {"P client gets it back",
         [] {
             setting("A001", "TURNTAXPERFO", 0.00002);
             setting("A001", "FOBROKFLAG", "P");
         },
         -0.14},
        {"empty flag charges nothing",
         [] {
             setting("A001", "TURNTAXPERFO", 0.00002);
             setting("A001", "FOBROKFLAG", QVariant());
         },
         0},
        {"charges switched off for the client",
         [] {
             setting("A001", "TURNTAXPERFO", 0.00002);
             setting("A001", "FONSETAX", "N");
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from fresh fixture data. The second case needs A001 without a rate of
        // its own, which the first case has just set.
        SetUp();
        c.setUp();
        EXPECT_EQ(num(stored(taxes::CalcBillTrnxTax(context(), "A001"))), c.expected);
    }
}

TEST_F(Charges, TransactionChargesOfExpiryBillsAndClosingRows) {
    setting("B002", "TURNTAXPERFO", 0.001);
    // 1000 of the sale; each CL row adds 500 when counted.
    EXPECT_EQ(num(taxes::CalcBillTrnxTax(context("FDLY"), "B002")), 1.0);
    // On the expiry bill both closing rows count: 1000 + 500 + 500 at 0.001 is 2.0. The daily bill
    // above charges the sale alone, and so does the expiry bill once TURNTAXONEXP is N.
    EXPECT_EQ(num(taxes::CalcBillTrnxTax(context("FEXP", true), "B002")), 2.0);
    sql("UPDATE " + t("PARA") + " SET TURNTAXONEXP = 'N'");
    EXPECT_EQ(num(taxes::CalcBillTrnxTax(context("FEXP", true), "B002")), 1.0);
}

// Stamp on 10000 at 0.623 % is 62.30, cut to 50 by a branch maximum of 50; a maximum of 0 means no
// limit. At 0.12125 % it is 12.125, which goes to the even 12.12, where rounding away from zero
// would give 12.13.
TEST_F(Charges, StampDutyByRateRoundedCappedAndSigned) {
    client("F006");
    trade({"F006", 100, 100.00});  // turnover 10000
    client("E005");
    // Just above a round million, so the default rate gives a little over a whole amount and the
    // result 21 shows the rounding up.
    trade({"E005", 1, 1000001.00});
    // The maximum is stored with the branch, so a branch row has to exist before the cases update
    // it.
    sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME) VALUES ('HO', 'Head Office')");
    const struct {
        const char* name;
        const char* client;
        QVariant clientRate;
        QVariant round;
        double max;
        const char* flag;
        double expected;
    } cases[] = {
        {"rounded up at the default rate", "E005", QVariant(), "Y", 0, "C", 21},
        {"capped at the branch maximum", "F006", 0.623, "N", 50, "C", 50},
        {"under the maximum, to even paise", "F006", 0.12125, "N", 50, "C", 12.12},
        {"no maximum, no rounding", "F006", 0.623, "N", 0, "C", 62.3},
        {"an empty rounding switch still charges", "F006", 0.623, QVariant(), 0, "C", 62.3},
        {"returned to a P client", "F006", 0.623, "N", 0, "P", -62.3},
    };
    // The effective date is the bill day itself, which already counts.
    sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty QVariant stores null, and the default rate is used. All the columns a case
        // varies are written in each pass, so nothing is left over from the one before.
        setting(c.client, "FOSTAMPDUTYPER", c.clientRate);
        setting(c.client, "FOBROKFLAG", c.flag);
        sql("UPDATE " + t("PARA") + " SET FOSTAMPDUTYROUND = ?", {c.round});
        sql("UPDATE " + t("BRANCHMST") + " SET FOSTAMPMAX = ?", {c.max});
        EXPECT_EQ(num(taxes::CalcBillStampByRate(context(), c.client)), c.expected);
    }
    // Before the stamp-on-bill date nothing is charged.
    sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay.addDays(1)});
    EXPECT_EQ(num(taxes::CalcBillStampByRate(context(), "F006")), 0);
}

// A turnover of 10000 at 0.1201 % is 12.01 and rounds up to 13, while 0.12 % gives exactly 12 and
// stays. For a P client the sign is turned after rounding: -13, where rounding -12.01 up would
// give -12.
TEST_F(Charges, LeviesBySwitchRateRoundingAndContra) {
    client("F006");
    trade({"F006", 100, 100.00});  // turnover 10000
    client("M999");
    const struct {
        const char* name;
        taxes::LevyKind kind;
        const char* client;
        const char* contra;
        const char* roundOff;
        double rate;
        const char* flag;
        QVariant levyFlag;
        double expected;
    } cases[] = {
        {"rounded up", taxes::LevyKind::Tax1, "F006", "N", "Y", 0.1201, "C", "Y", 13},
        {"whole amount stays", taxes::LevyKind::Tax1, "F006", "N", "Y", 0.12, "C", "Y", 12},
        {"rounded, then negated", taxes::LevyKind::Tax1, "F006", "N", "Y", 0.1201, "P", "Y", -13},
        {"not rounded", taxes::LevyKind::Tax2, "F006", "N", "N", 0.1201, "C", "Y", 12.01},
        {"any flag but N applies", taxes::LevyKind::Tax2, "F006", "N", "N", 0.1201, "C", "X", 12.01},
        {"levy switched off", taxes::LevyKind::Tax3, "F006", "N", "N", 0.1201, "C", "N", 0},
        {"empty levy flag counts as N", taxes::LevyKind::Tax3, "F006", "N", "N", 0.1201, "C", QVariant(), 0},
        {"contra bill on every other client", taxes::LevyKind::Tax1, "M999", "Y", "N", 1, "C", "Y", 170.80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tax tables are emptied first, since a rate row left by the previous case could be
        // picked for this one.
        sql("DELETE FROM " + t("TAX_DETAIL"));
        sql("DELETE FROM " + t("TAXMASTER"));
        const QString type = c.kind == taxes::LevyKind::Tax1 ? "TAX1" : c.kind == taxes::LevyKind::Tax2 ? "TAX2" : "TAX3";
        taxDetail(type, c.roundOff);
        rate({type, "ZZZZZZ", c.rate});
        setting(c.client, "FOBROKFLAG", c.flag);
        setting(c.client, "FO_" + type, c.levyFlag);
        // The last argument names the contra client, or is empty for an ordinary bill. M999 has no
        // trades of its own, so its 170.80 at 1 % comes from 17080 of turnover by the others.
        const taxes::Levy l = taxes::leviesByClient(context(), c.kind, c.client, c.contra == QLatin1String("Y") ? c.client : "")
                                  .value(c.client);
        EXPECT_EQ(num(l.amount), c.expected);
    }
}

// TAX1 leaves out RL and counts 1000 + 500 + 500, giving 20 at 1 %. TAX2 takes only 01 and counts
// 1000 + 500, giving 15. Without the flag just the sale counts, giving 10.
TEST_F(Charges, ExpiryLeviesCountClosingRowsByBookType) {
    // B002 on its expiry day: the sale (1000) and CL rows of book types 01, RL and NT (500 each).
    trade({"B002", 5, 100.00, "CL", kDay, "FUTSTK", 0, {}, "FX", "0", "NT"});
    const struct {
        const char* name;
        const char* type;
        const char* onExp;
        double expected;
    } cases[] = {
        {"TAX1 keeps CL rows not of book type RL", "TAX1", "Y", 20},
        {"TAX2 keeps CL rows of book type 01", "TAX2", "Y", 15},
        {"no CL row without the on-expiry flag", "TAX1", "N", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM " + t("TAX_DETAIL"));
        sql("DELETE FROM " + t("TAXMASTER"));
        taxDetail(c.type, "N", c.onExp);
        rate({c.type, "ZZZZZZ", 1});
        // The levy has to be switched on for the client, because an empty flag counts as N.
        setting("B002", QString("FO_") + c.type, "Y");
        const auto kind = QString(c.type) == "TAX1" ? taxes::LevyKind::Tax1 : taxes::LevyKind::Tax2;
        EXPECT_EQ(num(taxes::leviesByClient(context("FEXP", true), kind, "B002", "").value("B002").amount), c.expected);
    }
}

// The limits apply to the day, not to one bill. With 30 already on the futures bill, 2 % of the
// premium adds 20; the day's 50 is raised to 100, so this bill takes 70. At 60 % the day's 630 is
// cut to 500, leaving 470. At 10 % the day's 130 is within the limits and the 100 stands.
TEST_F(Charges, TaxMasterStampWithinItsLimits) {
    client("F006");
    trade({"F006", 100, 100.00});  // futures turnover 10000
    client("G007");
    trade({"G007", -100, 10.00, "11", kLater, "OPTSTK", 200, {}, "CE"});  // premium 1000
    const struct {
        const char* name;
        const char* client;
        const char* billType;
        Rate rate;
        const char* minStampBill;
        bool optionTrade;
        double futuresStamp;
        double expected;
    } cases[] = {
        {"futures rate raised to the minimum", "F006", "FDLY", {"STAMPDUTY", "ZZZZZZ", {}, 0.4, {}, 100, {}}, "N", false, 0, 100},
        {"futures rate not raised beside option trades", "F006", "FDLY", {"STAMPDUTY", "ZZZZZZ", {}, 0.4, {}, 100, {}}, "N", true, 0, 40},
        {"common rate raised either way", "F006", "FDLY", {"STAMPDUTY", "ZZZZZZ", 0.4, {}, {}, 100, {}}, "N", true, 0, 100},
        {"capped at the maximum", "F006", "FDLY", {"STAMPDUTY", "ZZZZZZ", 6.2, {}, {}, {}, 500}, "N", false, 0, 500},
        {"day raised to the minimum", "G007", "OPTDLY", {"STAMPDUTY", "ZZZZZZ", {}, {}, 2, 100, 500, "P"}, "Y", true, 30, 70},
        {"day capped at the maximum", "G007", "OPTDLY", {"STAMPDUTY", "ZZZZZZ", {}, {}, 60, 100, 500, "P"}, "Y", true, 30, 470},
        {"day within the limits", "G007", "OPTDLY", {"STAMPDUTY", "ZZZZZZ", {}, {}, 10, 100, 500, "P"}, "Y", true, 30, 100},
        {"rounded up before the limits", "F006", "FDLY", {"STAMPDUTY", "ZZZZZZ", 0.4, {}, {}, 100.50, {}, "SP", "000", "CLIENT", "Y"}, "N", false, 0, 100.50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM " + t("TAX_DETAIL"));
        sql("DELETE FROM " + t("TAXMASTER"));
        sql("DELETE FROM " + t("FOBILL"));
        // Removes the option trade an earlier case gave F006, because its presence decides whether
        // the futures minimum applies.
        sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'F006' AND INSTRUMENT_TYPE = 'OPTIDX'");
        // The first two cases share a rate of 0.4 %, or 40 on 10000. Alone it is raised to 100;
        // beside an option trade it stays 40. In the last case rounding comes before the limits,
        // so the minimum 100.50 is not rounded to 101.
        taxDetail("STAMPDUTY");
        rate(c.rate);
        sql("UPDATE " + t("PARA") + " SET MINSTAMPBILL = ?", {c.minStampBill});
        if (c.optionTrade && QString(c.client) == "F006") trade({"F006", -1, 1.00, "11", kLater, "OPTIDX", 100, {}, "CE"});
        // Stands for a futures bill already made that day, whose stamp counts towards the daily
        // limits.
        if (c.futuresStamp != 0)
            sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAMP) VALUES (?, ?, 'FDLY/X', 'NFO', ?)",
                {kDay, c.client, c.futuresStamp});
        taxes::BillContext ctx = context(c.billType);
        if (QString(c.billType) == "OPTDLY") ctx.in.prefix = "OPT";
        EXPECT_EQ(num(taxes::CalcTaxMasterStamp(ctx, c.client, "N")), c.expected);
    }
}

// Rows are added from the weakest level to the strongest and none is removed, so each new result
// shows that its level wins over those before: common, branch, state, client.
TEST_F(Charges, TaxMasterStampRowOfClientStateBranchOrCommon) {
    client("F006");
    trade({"F006", 100, 100.00});  // turnover 10000: 1 % gives 100
    // Gives the client the state and branch that the later rows are keyed by; without them those
    // rows would not match.
    sql("UPDATE " + t("PARTYMST") + " SET STATECODE = 'MH', BRANCHIND = 'PUNE' WHERE PAR_CODE = 'F006'");
    taxDetail("STAMPDUTY");
    rate({"STAMPDUTY", "ZZZZZZ", 1});
    EXPECT_EQ(num(taxes::CalcTaxMasterStamp(context(), "F006", "N")), 100);
    rate({"STAMPDUTY", "PUNE", 2, {}, {}, {}, {}, "SP", "000", "BRANCH"});
    EXPECT_EQ(num(taxes::CalcTaxMasterStamp(context(), "F006", "N")), 200);
    rate({"STAMPDUTY", "MH", 3, {}, {}, {}, {}, "SP", "000", "STATE"});
    EXPECT_EQ(num(taxes::CalcTaxMasterStamp(context(), "F006", "N")), 300);
    rate({"STAMPDUTY", "F006", 4});
    EXPECT_EQ(num(taxes::CalcTaxMasterStamp(context(), "F006", "N")), 400);
    // Of two rows of one level the one inserted last wins.
    rate({"STAMPDUTY", "F006", 5});
    EXPECT_EQ(num(taxes::CalcTaxMasterStamp(context(), "F006", "N")), 500);
}

}  // namespace
}  // namespace taxestest
