/*
 * Tests how the settings of an exchange are loaded from the company's parameter tables and read
 * singly. LoadExchangeParameters fills one record shared by the whole program, reached through
 * exchangeParameters(), and the load tests compare it with an expected record as lists of text.
 * NFO has its values in PARA and PARAMETERS; the other exchanges have a row each in PARA_FIXES and
 * PARAMETERS_FIXES. The suite fills these rows once. Tests that change them open a transaction and
 * never commit it, so the next test finds the rows as they were.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "common/exchange_params.h"
#include "common_fixture.h"

namespace {

using common::ExchangeParameters;

// Every value as "name=value", so a failure shows which one is wrong.
QStringList describe(const ExchangeParameters& p) {
    // An invalid date is written as "unset", so a missing date stands out in the failure text.
    const auto d = [](const QDate& x) { return x.isValid() ? x.toString("yyyy-MM-dd") : QString("unset"); };
    // The load tests compare nothing but these lists, so a field added to ExchangeParameters goes
    // unchecked until it is added here.
    return {"PremStrikeAppDate=" + p.PremStrikeAppDate, "StaxCode=" + p.StaxCode, "NseTaxCode=" + p.NseTaxCode,
            "StampDutyControl=" + p.StampDutyControl, "OptionTaxEffDate=" + d(p.OptionTaxEffDate),
            "OptionTaxPer=" + db::decimalToText(p.OptionTaxPer), "SttOnBillEffDate=" + d(p.SttOnBillEffDate),
            "SttOnBill=" + QString::number(p.SttOnBill), "StampOnBillEffDate=" + d(p.StampOnBillEffDate),
            "StampOnBill=" + QString::number(p.StampOnBill), "SttControlAccount=" + p.SttControlAccount,
            "TurnTaxOnExp=" + p.TurnTaxOnExp, "MinBrokBill=" + p.MinBrokBill, "MinStampBill=" + p.MinStampBill,
            "ActiveApply=" + p.ActiveApply, "InclServTax3=" + p.InclServTax3, "MemberFlag=" + p.MemberFlag,
            "SttPayEnableFo=" + p.SttPayEnableFo, "StampOnExp=" + p.StampOnExp};
}

// What an exchange whose parameter columns are all empty loads.
ExchangeParameters emptyRowValues() {
    // Fields not set below keep their value in a new ExchangeParameters. The flags do not share
    // one default: an empty MINBROKBILL loads as Y, an empty MINSTAMPBILL as N.
    ExchangeParameters p;
    p.PremStrikeAppDate = "01-06-2007";
    p.TurnTaxOnExp = "Y";
    p.MinBrokBill = "Y";
    p.MinStampBill = "N";
    p.ActiveApply = "N";
    p.InclServTax3 = "Y";
    p.MemberFlag = "Y";
    p.SttPayEnableFo = "N";
    p.StampOnExp = "Y";
    return p;
}

// Gives three exchanges clearly different rows: NFO full, SLB empty and BFO with codes of its own.
// A value read from the wrong table or row then shows up as a wrong code.
class ExchangeParams : public commontest::CompanySuite {
protected:
    static void SetUpTestSuite() {
        CompanySuite::SetUpTestSuite();
        // NFO: every column filled, none at its default.
        sql("UPDATE " + t("PARA") +
            " SET PREM_STRIKE_APPDATE = DATE '2010-01-15', STAXCD = 'NFOST', NSETAXCD = 'NFONT', "
            "STAMPDUTYCONTROL = 'NFOSD', OPTION_TAX_EFFDATE = DATE '2011-02-01', OPTION_TAX_PER = 0.125, "
            "FOSTTONBILLEFFECTDATE = DATE '2012-03-01', FOSTAMPONBILLEFFECTDATE = DATE '2013-04-01', "
            "FOSTTCONTROLACCOUNT = 'NFOSTT', TURNTAXONEXP = 'N', MINBROKBILL = 'N', MINSTAMPBILL = 'Y', "
            "ACTIVEAPPLY = 'Y', INCL_SERV_TAX3 = 'N', MEMBER = 'N', FOCMID = 'CM01', FOCLGBANK = 'BANK1', "
            "NSETRDID = 'TM01', SECMARGINCONTROLFO = 'SECM', MTMDAYS = 5, FOLDERS_FO = '/data/fo'");
        sql("UPDATE " + t("PARAMETERS") + " SET STTPAYENABLEFO = 'Y', STAMPONEXP = 'N'");
        // SLB: its parameter columns empty, as a new exchange row is.
        sql("UPDATE " + t("PARA_FIXES") +
            " SET PREM_STRIKE_APPDATE = NULL, STAXCD = NULL, NSETAXCD = '', STAMPDUTYCONTROL = NULL, "
            "OPTION_TAX_EFFDATE = NULL, OPTION_TAX_PER = NULL, FOSTTONBILLEFFECTDATE = NULL, "
            "FOSTAMPONBILLEFFECTDATE = NULL, FOSTTCONTROLACCOUNT = NULL, TURNTAXONEXP = NULL, MINBROKBILL = '', "
            "MINSTAMPBILL = NULL, ACTIVEAPPLY = NULL, INCL_SERV_TAX3 = NULL, MEMBER = NULL WHERE EXCHANGE = 'SLB'");
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET STTPAYENABLEFO = NULL, STAMPONEXP = NULL WHERE EXCHANGE = 'SLB'");
        // These codes differ from those in PARA. The clearing bank is not set here, so a reader
        // that fell back to PARA would return BANK1 for BFO.
        sql("UPDATE " + t("PARA_FIXES") + " SET STAXCD = 'BFOST', FOCMID = 'CM02', NSETRDID = 'BTM9' WHERE EXCHANGE = 'BFO'");
    }
    // The record outlives a test, so it is put back to its defaults to keep one test's load out of
    // the next.
    void SetUp() override { common::exchangeParameters() = ExchangeParameters{}; }
};

TEST_F(ExchangeParams, NfoLoadTakesEveryColumnAndAnEmptyExchangeIsNfo) {
    // The argument is passed by reference: an empty exchange is taken as NFO and the name is
    // written back to the caller's variable.
    QString exchange;
    common::LoadExchangeParameters(exchange);
    EXPECT_EQ(exchange, "NFO");
    ExchangeParameters want;
    // This date is held as dd-MM-yyyy text, while the tax and bill dates below stay QDate.
    want.PremStrikeAppDate = "15-01-2010";
    want.StaxCode = "NFOST";
    want.NseTaxCode = "NFONT";
    want.StampDutyControl = "NFOSD";
    want.OptionTaxEffDate = QDate(2011, 2, 1);
    want.OptionTaxPer = db::decimalFromText("0.125");
    want.SttOnBillEffDate = QDate(2012, 3, 1);
    // The set-up fills no column for this flag; it is expected to be true because the effect date
    // beside it is filled. StampOnBill follows its own date in the same way.
    want.SttOnBill = true;
    want.StampOnBillEffDate = QDate(2013, 4, 1);
    want.StampOnBill = true;
    want.SttControlAccount = "NFOSTT";
    want.TurnTaxOnExp = "N";
    want.MinBrokBill = "N";
    want.MinStampBill = "Y";
    want.ActiveApply = "Y";
    want.InclServTax3 = "N";
    want.MemberFlag = "N";
    want.SttPayEnableFo = "Y";
    want.StampOnExp = "N";
    EXPECT_EQ(describe(common::exchangeParameters()), describe(want));
}

// NFO is loaded first with no column at its default, so anything the second load fails to
// overwrite shows in the comparison. SLB's empty columns are partly NULL and partly empty strings,
// and both must give the default: MINBROKBILL is '' and loads as Y.
TEST_F(ExchangeParams, SlbAfterNfoKeepsNoNfoValueInAColumnSlbLeavesEmpty) {
    QString nfo = "NFO";
    common::LoadExchangeParameters(nfo);
    QString slb = "SLB";
    common::LoadExchangeParameters(slb);
    EXPECT_EQ(describe(common::exchangeParameters()), describe(emptyRowValues()));
}

TEST_F(ExchangeParams, AnExchangeWithoutARowFailsAndLeavesNoEarlierValue) {
    QString nfo = "NFO";
    common::LoadExchangeParameters(nfo);
    QString mcx = "XYZ";
    // The failed load must also clear the record. A caller that catches the error would otherwise
    // go on with NFO's taxes and accounts for another exchange.
    EXPECT_THROW(common::LoadExchangeParameters(mcx), db::DbError);
    EXPECT_EQ(describe(common::exchangeParameters()), describe(ExchangeParameters{}));
}

TEST_F(ExchangeParams, ExchangeLetters) {
    // SLB and BSLB share the letter T, so a letter does not lead back to one exchange. An exchange
    // without a letter, and a name in small letters, gives an empty text.
    const std::pair<const char*, const char*> cases[] = {{"BFO", "X"}, {"NFO", "F"},  {"MFO", "Y"}, {"SLB", "T"},
                                                         {"BSLB", "T"}, {"DEBT", ""}, {"", ""},     {"nfo", ""}};
    for (const auto& [exchange, letter] : cases) EXPECT_EQ(common::GetExchangeLetter(exchange), letter) << exchange;
}

TEST_F(ExchangeParams, ExchangeListHoldsTheSlbExchangesOfParaFixesOnlyInTheSetUpOrder) {
    QComboBox combo;
    // The fill must clear the list first; the expected items do not include this one.
    combo.addItem("stale");
    // The changes below are not committed. The fill sees them because it works on the same
    // connection.
    db::Transaction tx(db());
    // A saved row is written anew at the table's end; the list's first item must stay SLB.
    sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'CM03' WHERE EXCHANGE = 'SLB'");
    common::FillExchangeCombo(&combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items, QStringList({"SLB", "BSLB", "DEBT"}));

    // A deleted row must drop out of the list, which shows that the names come from the table and
    // are not fixed in the code.
    sql("DELETE FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'BSLB'");
    common::FillExchangeCombo(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_FALSE(combo.findText("BSLB") >= 0);
}

TEST_F(ExchangeParams, BseFoExchangeFollowsTheFlag) {
    db::Transaction tx(db());
    // An empty flag counts as N, and both give an empty exchange name.
    const std::pair<QVariant, const char*> cases[] = {{QString("Y"), "BFO"}, {QString("N"), ""}, {QVariant(), ""}};
    for (const auto& [flag, result] : cases) {
        sql("UPDATE " + t("PARA") + " SET BSEFO = ?", {flag});
        EXPECT_EQ(common::GetBseFoExchange(), result);
    }
}

TEST_F(ExchangeParams, ColumnReaders) {
    QString empty;
    EXPECT_EQ(common::GetClearingMemberId(empty), "CM01");
    EXPECT_EQ(empty, "NFO");
    QString bfo = "BFO";
    EXPECT_EQ(common::GetClearingMemberId(bfo), "CM02");
    // The column is empty in BFO's row and comes back as an empty text, not as an error and not as
    // the bank in PARA.
    EXPECT_EQ(common::GetClearingBank(bfo), "");
    EXPECT_EQ(common::GetTradingMemberId(bfo), "BTM9");
    QString nfo = "NFO";
    EXPECT_EQ(common::GetSecMarginControl(nfo), "SECM");
    QString none = "XYZ";
    // An exchange without a row is an error, unlike an empty column.
    EXPECT_THROW(common::GetClearingMemberId(none), db::DbError);

    EXPECT_EQ(common::GetMtmDays(), 5);
    EXPECT_EQ(common::GetStampDutyControl(), "NFOSD");
    EXPECT_EQ(common::GetFoFolder(), "/data/fo");
    EXPECT_EQ(common::GetBseTradingMemberId(), "BTM9");
    EXPECT_EQ(common::GetNseTradingMemberId(), "TM01");
    EXPECT_TRUE(common::IsOwnClearingMemberId("CM01"));
    EXPECT_FALSE(common::IsOwnClearingMemberId("CM02"));  // BFO's id is in PARA_FIXES
    // An empty id must not pass as the company's own.
    EXPECT_FALSE(common::IsOwnClearingMemberId(""));
}

TEST_F(ExchangeParams, ReadersOfAnEmptyParaTable) {
    db::Transaction tx(db());
    sql("DELETE FROM " + t("PARA"));
    // Without a row in PARA most readers fall back to zero or an empty text, but
    // GetStampDutyControl throws, so its callers must be ready for the exception.
    EXPECT_EQ(common::GetMtmDays(), 0);
    EXPECT_EQ(common::GetFoFolder(), "");
    EXPECT_EQ(common::GetNseTradingMemberId(), "");
    EXPECT_EQ(common::GetServiceTaxRate("01-04-2024", db()), db::Decimal(0));
    EXPECT_THROW(common::GetStampDutyControl(), db::DbError);
}

TEST_F(ExchangeParams, ReportSwitches) {
    db::Transaction tx(db());
    EXPECT_FALSE(common::IsTrnxTaxInOtherCharges());
    EXPECT_FALSE(common::IsStampDutyInTax2());
    // Y in HIDE turns a switch on. The row is picked by its COLUMNLIST text, and the other switch
    // must stay off.
    sql("UPDATE " + t("INSP_PARA") + " SET HIDE = 'Y' WHERE COLUMNLIST = 'Include Trnx Tax In Other Charges'");
    EXPECT_TRUE(common::IsTrnxTaxInOtherCharges());
    EXPECT_FALSE(common::IsStampDutyInTax2());
}

TEST_F(ExchangeParams, ServiceTaxRateChangesOnTheForceDate) {
    db::Transaction tx(db());
    // Days before the force date take STAXPER8, the date itself and later days take STAXPER, each
    // divided by 100: 10.3 gives 0.103 and 12.36 gives 0.1236. In the rounding check below, 1.545
    // lies exactly halfway and half-to-even keeps the even 4, giving 1.54.
    sql("UPDATE " + t("PARA") + " SET STAXFORCEDATE = DATE '2012-04-01', STAXPER = 12.36, STAXPER8 = 10.3");
    const auto rate = [](const char* day) { return db::decimalToText(common::GetServiceTaxRate(day, db())); };
    EXPECT_EQ(rate("31-03-2012"), "0.103");
    EXPECT_EQ(rate("01-04-2012"), "0.1236");
    EXPECT_EQ(rate("02-04-2012"), "0.1236");
    // Exact, so a tax on brokerage rounds its half paisa as the decimal says: 12.5 x 12.36 % is 1.545.
    EXPECT_EQ(db::decimalToText(db::roundHalfEven(db::decimalFromText("12.5") * common::GetServiceTaxRate("02-04-2012", db()), 2)),
              "1.54");
    // Without a force date STAXPER holds for earlier days too.
    sql("UPDATE " + t("PARA") + " SET STAXFORCEDATE = NULL");
    EXPECT_EQ(rate("31-03-2012"), "0.1236");
}

TEST_F(ExchangeParams, DateLockCountsTheUsersUnlockDays) {
    db::Transaction tx(db());
    sql("INSERT INTO " + t("USERFILE") + " (USERID, FOUNLOCKDAYS) VALUES ('CLERK', 3), ('CLERK0', NULL)");
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
    // No lock date means that nothing is locked, however old the day.
    EXPECT_FALSE(common::IsDateLocked(QDate(2000, 1, 1), "clerk"));

    // A day is locked up to and including the lock date less the user's unlock days. For CLERK
    // that is 31 March less 3, so 28 March is locked and 29 March is open. CLERK0's empty count
    // works as 0, so 31 March itself is locked. User names match in any case.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-03-31'");
    struct Case {
        const char* user;
        QDate day;
        bool locked;
    } cases[] = {
        {"CLERK0", QDate(2024, 3, 31), true}, {"CLERK0", QDate(2024, 4, 1), false}, {"clerk0", QDate(2023, 1, 1), true},
        {"CLERK", QDate(2024, 3, 28), true},  {"Clerk", QDate(2024, 3, 29), false}, {"CLERK", QDate(2024, 3, 31), false},
    };
    for (const Case& c : cases) EXPECT_EQ(common::IsDateLocked(c.day, c.user), c.locked) << c.user << " " << c.day.toString().toStdString();
    // Once a lock date is set, a user without a row in USERFILE is an error and gets neither
    // answer.
    EXPECT_THROW(common::IsDateLocked(QDate(2024, 3, 1), "NOBODY"), db::DbError);
}

}  // namespace
