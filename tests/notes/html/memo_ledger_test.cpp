// The confirmation memo of a posted SLB or BSLB day against the client's ledger: its debit or
// credit amount is the client's bill entry, each charge it prints is the charge posted for the
// client, and the cheque asked for is what the ledger debits.
#include <gtest/gtest.h>

#include "notes/html/slb_memo_data.h"
#include "notes/html/slb_memo_layout.h"
#include "platform/db/decimal.h"
#include "posting/bills/bill_posting_fixture.h"

namespace {

using billtest::kDay;
using db::Decimal;

class MemoAgainstLedger : public billtest::BillPostingSuite {
protected:
    // The suite's day on the exchange: SLB as set up, or BSLB, the BSE's SLB segment, whose trades,
    // contract, closing price, client settings and parameter rows are then kept under BSLB.
    void dayOn(const QString& exchange) {
        if (exchange != billtest::kSlb) {
            for (const char* table : {"SLBTRNMAST", "CONTRACTS", "FODAILYPRICE", "PARTYMST_FIXES"})
                sql("UPDATE " + t(table) + " SET EXCHANGE = ?", {exchange});
            for (const char* table : {"PARA_FIXES", "PARAMETERS_FIXES"}) {
                sql("DELETE FROM " + t(table) + " WHERE EXCHANGE = ?", {exchange});
                sql(QStringLiteral("INSERT INTO %1 SELECT (jsonb_populate_record(NULL::%1, to_jsonb(s) || "
                                   "jsonb_build_object('exchange', CAST(? AS text)))).* FROM %1 s WHERE EXCHANGE = 'SLB'")
                        .arg(t(table)),
                    {exchange});
            }
        }
        // The levies post to their own accounts; the first one is charged on every bill.
        for (const char* type : {"TAX1", "TAX2", "TAX3", "TOTMINBROK", "STAMPDUTY"})
            sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, CONTROLAC) VALUES (?, ?, ?)",
                {exchange, QString::fromLatin1(type), "AC_" + QString::fromLatin1(type).left(5)});
        sql("INSERT INTO " + t("TAXMASTER") + " (CLIENTCD, EXCHANGE, TAXTYPE, DATEFROM, DATETO, FUTPER, TAXPER) "
                                              "VALUES ('ZZZZZZ', ?, 'TAX1', DATE '2026-01-01', DATE '2026-12-31', 0.06, 0.06)",
            {exchange});
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FO_TAX1 = 'Y'");
        // C1 falls short of a minimum brokerage of 50: the bill adds the top-up and its tax.
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FOTOTMINBROK = 'Y' WHERE PAR_CODE = 'C1'");
        sql("INSERT INTO " + t("TAXMASTER") + " (CLIENTCD, EXCHANGE, TAXTYPE, DATEFROM, DATETO, TAXPER) "
                                              "VALUES ('ZZZZZZ', ?, 'TOTMINBROK', DATE '2026-01-01', DATE '2026-12-31', 50)",
            {exchange});
    }

    static Decimal amount(const QString& sql, const QVariantList& args) {
        return db::decimalFromText(value(sql, args).toString());
    }
    // Credits less debits of the client's bill entry of the day on the exchange.
    static Decimal ledgerNet(const QString& client, const QString& exchange) {
        return amount("SELECT coalesce(sum(CREDIT - DEBIT), 0)::text FROM " + t("PARTYTRN") +
                          " WHERE PARTY_CD = ? AND TR_DATE = ? AND TRN_TYPE = 'F' AND TRN_FLAG = 'S' AND SEGMENT = ?",
                      {client, kDay, exchange});
    }
    // What the ledger took from the client for one bill column: the entries on that charge's
    // accounts that name the client.
    static Decimal ledgerCharge(const QString& client, const QString& column) {
        static const QMap<QString, QString> accounts = {{"TAX1", "AC_TAX1"}, {"TAX2", "AC_TAX2"},     {"STAMP", "STAMP"},
                                                        {"CGST", "CGST-%"},  {"SGST", "SGST-%"},      {"IGST", "IGST-%"},
                                                        {"UTT", "UTT-%"}};
        return amount("SELECT coalesce(sum(CREDIT - DEBIT), 0)::text FROM " + t("PARTYTRN") +
                          " WHERE ETAX_CLIENT = ? AND TR_DATE = ? AND PARTY_CD LIKE ?",
                      {client, kDay, accounts.value(column)});
    }
};

// The NSE's SLB and the BSE's BSLB alike: each day is posted and memoed under its own exchange.
TEST_F(MemoAgainstLedger, TheMemoOfEachClientAddsUpToItsPostedBill) {
    for (const QString& exchange : {billtest::kSlb, QStringLiteral("BSLB")}) {
        SCOPED_TRACE(exchange.toStdString());
        SetUp();
        dayOn(exchange);
        bills::PostingRequest r = request();
        r.exchange = exchange;
        const bills::DayResult posted = post(r);
        ASSERT_EQ(posted.kind, bills::DayResult::Posted) << (posted.refusal ? posted.refusal->text().toStdString() : "");
        ASSERT_NE(value("SELECT TOTMINBROK FROM " + t("FOBILL") + " WHERE CLIENTID = 'C1' AND EXCHANGE = ?", {exchange}).toString(),
                  QString());
        for (const char* code : {"C1", "C2"}) {
            SCOPED_TRACE(code);
            const QString client = QString::fromLatin1(code);
            const notes::SlbMemoData data = notes::loadSlbMemo(db(), owner(), {client, kDay, exchange, QString(), false});
            ASSERT_FALSE(data.trades.isEmpty());
            const notes::SlbMemoFigures f = notes::slbMemoFigures(data, notes::SlbMemoLayout());
            const Decimal net = ledgerNet(client, exchange);
            EXPECT_NE(net, 0);
            EXPECT_EQ(db::decimalToText(f.finalAmount), db::decimalToText(net));
            EXPECT_EQ(db::decimalToText(f.cheque), db::decimalToText(net < 0 ? -net : Decimal(0)));
            ASSERT_EQ(f.charges.first().column, "TAX1");
            EXPECT_NE(f.charges.first().amount, 0) << "the processing charge is billed and posted";
            for (const notes::MemoCharge& c : f.charges)
                EXPECT_EQ(db::decimalToText(c.amount), db::decimalToText(ledgerCharge(client, c.column))) << c.caption.toStdString();
        }
    }
}

}  // namespace
