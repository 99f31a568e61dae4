/*
 * Checks the day load for derivatives notes against rows seeded in a real database, in the normal
 * and the custodian form. A test seeds one of the fixture's examples, adds the odd row that makes
 * its case, and reads the day through load(), which fetches the firm's data first and passes it
 * on. Results are mostly compared as whole columns, so the number and order of rows count as much
 * as the values. The trade stream is held to the same result: what it hands out for a client must
 * equal that client's part of the day load.
 */
#include <gtest/gtest.h>

#include "fo_note_fixture.h"
#include "notes/html/fo_note_data.h"
#include "notes/html/fo_note_profiles.h"
#include "notes/html/html_numbers.h"

namespace {

using fotest::kDay;
using notes::FoDayRequest;

class FoNoteData : public fotest::FoSuite {
protected:
    // Both calls take the same day and profile, so the firm's data in the result belongs to the
    // day asked for. In the request, the flags after the exchange choose the custodian form and
    // the forward legs; an empty client loads the whole day.
    static notes::FoNoteDay load(const FoDayRequest& r) {
        const notes::FoInstallation in = notes::loadFoInstallation(db(), owner(), notes::nseCustodianProfile(), r.day);
        return notes::loadFoNoteDay(db(), owner(), notes::nseCustodianProfile(), r, in);
    }
    // A null cell becomes an empty string. Comparing the list also checks row count and order.
    static QStringList column(const QList<notes::Row>& rows, const char* name) {
        QStringList out;
        for (const notes::Row& r : rows) out << r.value(QLatin1String(name)).toString();
        return out;
    }
    // A numeric column in plain text, whatever scale the database gives it.
    static QStringList numbers(const QList<notes::Row>& rows, const char* name) {
        QStringList out;
        for (const notes::Row& r : rows) out << notes::plainNumber(notes::numberOf(r.value(QLatin1String(name))));
        return out;
    }
};

TEST_F(FoNoteData, TheDayIsSplitPerClientAndOneClientReadsTheSameRows) {
    normalExample();
    const notes::FoNoteDay day = load({kDay, "NFO", false, false, {}});
    ASSERT_EQ(day.clients.keys(), (QList<QString>{"C1", "C2"}));
    const notes::FoClientDay& c1 = day.clients["C1"];
    // By security, futures by name alone, options with strike and type.
    EXPECT_EQ(column(c1.trades, "SECNAME"), (QStringList{"NIFTY", "NIFTY", "RELIANCE-1000-CE", "RELIANCE-1000-CE"}));
    EXPECT_EQ(column(c1.trades, "CONTNO"), QStringList(4, "NF000101"));
    // Within a security the legs come in trade number order: 1001 bought and 1002 sold NIFTY, 1003
    // sold and 1004 bought the call.
    EXPECT_EQ(column(c1.trades, "BUYSALE"), (QStringList{"BUY", "SELL", "SELL", "BUY"}));
    EXPECT_EQ(c1.party.value("PAR_NAME").toString(), "Shah & Sons");
    EXPECT_EQ(c1.party.value("BR_ADD1").toString(), "12 Dalal Street");  // no branch: HO
    EXPECT_EQ(day.clients["C2"].party.value("BR_ADD1").toString(), "3 FC Road");
    EXPECT_TRUE(c1.hasBills);
    EXPECT_FALSE(day.clients["C2"].hasBills);
    // The 1.8 sits on the STAX account and reaches C1 through ETAX_CLIENT.
    EXPECT_EQ(c1.staxLedger, db::decimalFromText("1.8"));
    EXPECT_EQ(notes::numberOf(c1.ownStamp), db::Decimal(1));
    // The net bill entries of the note's segment only.
    EXPECT_EQ(c1.ledgerNet, db::decimalFromText("-120.5"));
    EXPECT_EQ(c1.sttDay, db::decimalFromText("4.5"));
    // Seeded as RELIANCE, then NIFTY, so this order comes from the load.
    EXPECT_EQ(column(c1.sttRows, "SYMBOL"), (QStringList{"NIFTY", "RELIANCE"}));
    // The 10.30 per cent stored in PARA comes back as a fraction.
    EXPECT_EQ(day.installation.serviceTaxRate, db::decimalFromText("0.103"));
    EXPECT_EQ(day.installation.levyNarration.value("TAX1").toString(), "Clearing Fee");
    // The seeded bill has a TAX2 amount, but no narration exists for it, which shows as null.
    EXPECT_TRUE(day.installation.levyNarration.value("TAX2").isNull());

    const notes::FoNoteDay one = load({kDay, "NFO", false, false, "C1"});
    ASSERT_EQ(one.clients.keys(), QList<QString>{"C1"});
    EXPECT_EQ(one.clients["C1"].trades, c1.trades);
    EXPECT_EQ(one.clients["C1"].party, c1.party);
    EXPECT_EQ(one.clients["C1"].sttRows, c1.sttRows);
}

TEST_F(FoNoteData, TheStreamHandsOutEachListedClientsRowsOfTheWholeDayLoad) {
    normalExample();
    const FoDayRequest r{kDay, "NFO", false, false, {}};
    const notes::FoNoteDay day = load(r);
    // C0 has no trades; C2 is not listed, so its rows are passed over.
    notes::FoTradeStream stream(db(), owner(), r, {"C0", "C1", "C3"});
    // An empty answer must not use up the next client's rows: C1 still gets its four below.
    EXPECT_TRUE(stream.take("C0").isEmpty());
    EXPECT_EQ(stream.take("C1"), day.clients["C1"].trades);
    EXPECT_TRUE(stream.take("C3").isEmpty());

    notes::FoTradeStream again(db(), owner(), r, {"C1", "C2"});
    EXPECT_EQ(again.take("C2"), day.clients["C2"].trades);  // C1 not asked
    EXPECT_THROW(again.take("C1"), std::logic_error);        // asked out of the list's order

    // Two orders that differ: C2's rows arrive after C2 was asked.
    notes::FoTradeStream crossed(db(), owner(), r, {"C2", "C1"});
    // Rows come C1 first while this list puts C1 last. C2 therefore comes back empty and the
    // mismatch shows as an exception on the next call, so the list has to follow the order of the
    // rows.
    EXPECT_TRUE(crossed.take("C2").isEmpty());
    EXPECT_THROW(crossed.take("C1"), std::runtime_error);
}

TEST_F(FoNoteData, TwoNumberRowsOfADayListEachTradeOnceUnderTheLowestSerial) {
    normalExample();
    // C1 now has serials 99 and 101. A plain join would give eight rows for its four trades.
    number("FOPARTYCONT", "C1", "NF000099", 99);
    const notes::FoNoteDay day = load({kDay, "NFO", false, false, {}});
    EXPECT_EQ(column(day.clients["C1"].trades, "CONTNO"), QStringList(4, "NF000099"));
    // The memo window's trade statement alike.
    const notes::FoNoteDay memo = load({kDay, "NFO", false, false, {}, true});
    EXPECT_EQ(column(memo.clients["C1"].trades, "CONTNO"), QStringList(4, "NF000099"));
}

TEST_F(FoNoteData, BroughtAndCarriedForwardLegsFollowTheOption) {
    normalExample();
    trade("C1", "NIFTY", "FUTIDX", {}, "FX", 20, "12", "0", 1010, "BF");
    // This BFO leg has the ordinary status 11 and must stay out whatever the option says, because
    // the request is for NFO.
    trade("C1", "BANKNIFTY", "FUTIDX", {}, "FX", 20, "12", "0", 1011, "11", "BFO");
    EXPECT_EQ(load({kDay, "NFO", false, false, {}}).clients["C1"].trades.size(), 4);
    const QList<notes::Row> with = load({kDay, "NFO", false, true, {}}).clients["C1"].trades;
    ASSERT_EQ(with.size(), 5);
    // trade() stores 10:01:02 as the time of a leg, so BF in this column is put there by the load.
    EXPECT_TRUE(column(with, "TRADE_TIME").contains("BF"));
}

TEST_F(FoNoteData, CustodianChargesAndSttCountOncePerContractAndSide) {
    custodianExample();
    // A second lot of the call at another price makes a second row of the same contract and side.
    custTrade("C3", "INFY", "OPTSTK", "3000", "CE", -10, "41", 2004);
    const notes::FoNoteDay day = load({kDay, "NFO", true, false, {}});
    const QList<notes::Row> rows = day.clients["C3"].trades;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(column(rows, "OPTIONTYPE"), (QStringList{"CE", "CE", "PE"}));
    // The lots of -50 and -50 at price 40 merge into -100; the -10 at 41 keeps its own row.
    EXPECT_EQ(numbers(rows, "TRN_QTY"), (QStringList{"-100", "-10", "25"}));
    EXPECT_EQ(column(rows, "CONTNO"), (QStringList{"CN0007", "CN0007", "CN0008"}));
    // The two charge rows of the call are summed and ride on its first row only.
    EXPECT_EQ(numbers(rows, "TRN_BROK"), (QStringList{"10", "0", "3"}));
    EXPECT_EQ(numbers(rows, "TOTALSTT"), (QStringList{"3", "0", "0"}));
    EXPECT_EQ(notes::numberOf(rows[0].value("TRADEPRICE")), db::Decimal(40));
    // 100 x 40: the total is positive although the quantity is -100.
    EXPECT_EQ(notes::numberOf(rows[0].value("TOTAL")), db::Decimal(4000));
    const notes::FoClientDay& c = day.clients["C3"];
    // 8 + 2 for the call and 3 for the put.
    EXPECT_EQ(notes::numberOf(c.custDay.brok), db::Decimal(13));
    // The call and the put share name and strike, so the key also needs type and side. A key that
    // is not found would give default charges and fail the checks below.
    const notes::FoCharges call = c.custByContract.value(notes::custodianKey(rows[0].value("SECNAME"), "CE", rows[0].value("STRIKEPRICE"), "SELL"));
    EXPECT_EQ(notes::numberOf(call.brok), db::Decimal(10));
    EXPECT_EQ(notes::numberOf(call.stax), db::decimalFromText("1.03"));
    EXPECT_EQ(c.custStt30.value(rows[0].value("SECNAME").toString()), db::decimalFromText("2.5"));
    // STTFILEFO holds a total of 3 for the same client, which must not turn up here.
    EXPECT_EQ(c.custSttDay, db::decimalFromText("2.5"));
}

TEST_F(FoNoteData, CustodianTradesWithoutANumberOrOfClosingStatusStayOut) {
    custodianExample();
    custTrade("C3", "TCS", "OPTSTK", "2000", "CE", 10, "5", 2005);  // no number row
    // Trade 2003 is the put. With it closed and TCS unnumbered, only the two call lots remain,
    // merged into one row.
    sql("UPDATE " + t("FOCTRNMAST") + " SET TRADESTATUS = 'CL' WHERE TRADENO = 2003");
    const QList<notes::Row> rows = load({kDay, "NFO", true, false, {}}).clients["C3"].trades;
    EXPECT_EQ(column(rows, "OPTIONTYPE"), QStringList{"CE"});
}

}  // namespace
