// One posted SLB day: what a client's documents show adds up to the bill posted to the client's
// ledger, charge by charge and to the paisa.
//
// Further documents of the day hook in as tests on the same suite, each comparing its figures
// with ledgerNet / ledgerCharge / bill:
//   - the SLB confirmation memo: notes::loadSlbMemo (notes/html/slb_memo_data.h) and
//     notes::slbMemoLines (notes/html/slb_memo_layout.h), its final amount and charge lines;
//   - the net position: reports::positions::netPositionRequest / Get_Query_ASON
//     (reports/positions/net_position.h), its brokerage and taxes;
//   - the turnover report: reports::registers::Get_Query / foturnbrokQuery
//     (reports/registers/turnover_queries.h).

#include <QHash>

#include "day_fixture.h"
#include "posting/bills/bill_post_check.h"
#include "reports/bills/bill_layouts.h"
#include "reports/bills/bill_statements.h"

namespace daytest {
namespace {

db::Decimal dec(const QString& text) { return db::decimalFromText(text.isEmpty() ? QStringLiteral("0") : text); }
QString paise(const db::Decimal& d) { return db::decimalToText(d, 2); }

// A bill as its print shows it: the charge lines by label, the bill total (purchases and sales
// with their brokerage) and the net amount as the ledger holds it (debit positive).
struct PrintedBill {
    QHash<QString, db::Decimal> charges;
    db::Decimal total;
    db::Decimal net;
    bool hasNet = false;
};

QHash<QString, PrintedBill> printedBills(bool formatOne) {
    bills::BillFilters f;
    f.billType = QStringLiteral("FDLY");
    f.dateFrom = f.dateTo = kDay.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = kSlb;
    const common::PreparedReport r = bills::prepareBill(bills::billRequest(f, false, formatOne));
    const auto at = [&](const char* field) { return static_cast<int>(r.data.indexOf(QLatin1String(field))); };
    QHash<QString, PrintedBill> out;
    for (const QVariantList& row : r.data.rows) {
        PrintedBill& b = out[row.value(at("PAR_CODE")).toString()];
        b.total += dec(row.value(at("PVALUE")).toString()) + dec(row.value(at("SVALUE")).toString());
        b.charges.clear();
        for (const QString& part : row.value(at("BILL_CHARGES")).toString().split(QStringLiteral("  "), Qt::SkipEmptyParts)) {
            const qsizetype blank = part.lastIndexOf(QLatin1Char(' '));
            b.charges.insert(part.left(blank), dec(part.mid(blank + 1)));
        }
        const QStringList net = row.value(at("BILL_NET")).toString().split(QLatin1Char(' '));
        b.hasNet = net.size() >= 3 && net.value(0) == QLatin1String("Net") && net.value(1) == QLatin1String("Amount");
        b.net = dec(net.value(2));
        if (net.value(3) == QLatin1String("Cr")) b.net = -b.net;
    }
    return out;
}

class DayConsistency : public DaySuite {};

TEST_F(DayConsistency, TheDayIsPostedWithEveryChargeItsSettingsGive) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted) << (posted_.refusal ? posted_.refusal->text().toStdString() : "")
                                                      << shown_.join(" / ").toStdString();
    EXPECT_TRUE(posted_.uncharged.isEmpty()) << posted_.uncharged.join("\n").toStdString();
    for (const QString& c : kClients) {
        SCOPED_TRACE(c.toStdString());
        for (const char* charge : {"BROK", "NSETAX", "STAMP", "CGST", "SGST"}) EXPECT_NE(bill(c, charge), 0) << charge;
        EXPECT_EQ(bill(c, "IGST"), 0);
        EXPECT_EQ(bill(c, "STAX"), 0);  // GST comes from the Service Tax Master alone
    }
}

TEST_F(DayConsistency, EachBillPrintEndsOnTheLedgerAmountChargeByCharge) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted);
    for (bool formatOne : {false, true}) {
        const QHash<QString, PrintedBill> printed = printedBills(formatOne);
        for (const QString& c : kClients) {
            SCOPED_TRACE((c + (formatOne ? " Format-I" : " Default")).toStdString());
            ASSERT_TRUE(printed.contains(c));
            const PrintedBill& b = printed.value(c);
            ASSERT_TRUE(b.hasNet);
            EXPECT_EQ(paise(b.net), paise(ledgerNet(c)));
            EXPECT_EQ(paise(b.charges.value("Brokerage")), paise(bill(c, "BROK")));
            const std::pair<const char*, const char*> posted[] = {
                {"Trn Charges", "NSETAX"}, {"Stamp Duty", "STAMP"}, {"Service Tax", "STAX"}, {"CGST", "CGST-"}, {"SGST", "SGST-"}};
            for (const auto& [label, account] : posted)
                EXPECT_EQ(paise(b.charges.value(label)), paise(ledgerCharge(c, account))) << label;
            // The bill total and every charge but the brokerage it holds add up to the net amount.
            db::Decimal sum = b.total;
            for (auto it = b.charges.cbegin(); it != b.charges.cend(); ++it)
                if (it.key() != QLatin1String("Brokerage")) sum += it.value();
            EXPECT_EQ(paise(sum), paise(b.net));
        }
    }
}

TEST_F(DayConsistency, PostingChecksAddUpToTheNetPostedToTheLedger) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted);
    posting::CheckScope scope;
    scope.exchange = kSlb;
    scope.billDate = kDay;
    const QList<QStringList> rows = posting::checkRows(db(), scope, posting::checkServiceTaxRate(db(), kSlb));
    ASSERT_EQ(rows.size(), kClients.size());
    for (const QStringList& row : rows) {
        SCOPED_TRACE(row.join('|').toStdString());
        db::Decimal net = dec(row.value(18));  // gross amount
        for (int c : {4, 5, 7, 9, 11, 13, 15, 19, 20, 21, 22, 23, 24}) net -= dec(row.value(c));
        EXPECT_EQ(paise(net), row.value(17));
        EXPECT_EQ(paise(-dec(row.value(17))), paise(ledgerNet(row.value(1))));
    }
}

}  // namespace
}  // namespace daytest
