// One posted SLB day: what a client's documents show adds up to the bill posted to the client's
// ledger, charge by charge and to the paisa.
//
// The documents: the bill print in both layouts, the posting checks, the SLB confirmation memo,
// the net position (as on the day and over the day as a range) and the turnover report.

#include <QHash>

#include "day_fixture.h"
#include "notes/html/slb_memo_data.h"
#include "notes/html/slb_memo_layout.h"
#include "platform/report/report.h"
#include "posting/bills/bill_post_check.h"
#include "reports/bills/bill_layouts.h"
#include "reports/bills/bill_statements.h"
#include "reports/positions/net_position.h"
#include "reports/registers/turnover_queries.h"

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

// A report's figures summed per client: field name to amount, by client code.
using ClientFigures = QHash<QString, QHash<QString, db::Decimal>>;

class DayConsistency : public DaySuite {
protected:
    // What the ledger took from the client for one bill column, on that charge's accounts.
    static db::Decimal ledgerChargeOf(const QString& client, const QString& column) {
        static const QHash<QString, QString> accounts = {{"STAX", "STAX"}, {"NSETAX", "NSETAX"}, {"STAMP", "STAMP"},
                                                         {"STTAMT", "STT"}, {"CGST", "CGST-"},   {"SGST", "SGST-"},
                                                         {"IGST", "IGST-"}, {"UTT", "UTT-"}};
        QString account = accounts.value(column);
        if (account.isEmpty()) {
            // The configurable levies post to their Tax Detail account; without one nothing is posted.
            account = value("SELECT CONTROLAC FROM " + t("TAX_DETAIL") + " WHERE EXCHANGE = ? AND TAXTYPE = ?", {kSlb, column})
                          .toString();
            if (account.isEmpty()) return 0;
        }
        return ledgerCharge(client, account);
    }
    // A report's figures summed per client (with its number of rows under "rows").
    static ClientFigures perClient(const common::SqlStatement& s, const char* clientField, const QStringList& fields) {
        const report::Data d = report::query(db(), s.sql, s.args);
        const int client = static_cast<int>(d.indexOf(QLatin1String(clientField)));
        ClientFigures out;
        for (const QVariantList& row : d.rows) {
            QHash<QString, db::Decimal>& figures = out[row.value(client).toString()];
            figures[QStringLiteral("rows")] += 1;
            for (const QString& f : fields) {
                const int at = static_cast<int>(d.indexOf(f));
                if (at < 0) throw std::runtime_error("the report has no field " + f.toStdString());
                figures[f] += dec(row.value(at).toString());
            }
        }
        return out;
    }
    static QString dayText() { return kDay.toString(QStringLiteral("dd-MM-yyyy")); }
};

TEST_F(DayConsistency, TheDayIsPostedWithEveryChargeItsSettingsGive) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted) << (posted_.refusal ? posted_.refusal->text().toStdString() : "")
                                                      << shown_.join(" / ").toStdString();
    EXPECT_TRUE(posted_.uncharged.isEmpty()) << posted_.uncharged.join("\n").toStdString();
    // Posted on the day after, by the interval Parameters holds for SLB.
    EXPECT_EQ(request().postingDate, kPostingDate);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOBILL") + " WHERE BILLDATE IS DISTINCT FROM ?", {kPostingDate}).toInt(), 0);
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
        // Each charged stamp duty shows its client's "StampDuty Applied" of the exchange.
        EXPECT_NE(dec(row.value(13)), 0);
        EXPECT_EQ(row.value(14), "Y") << "STAMP Y/N";
        db::Decimal net = dec(row.value(18));  // gross amount
        for (int c : {4, 5, 7, 9, 11, 13, 15, 19, 20, 21, 22, 23, 24}) net -= dec(row.value(c));
        EXPECT_EQ(paise(net), row.value(17));
        EXPECT_EQ(paise(-dec(row.value(17))), paise(ledgerNet(row.value(1))));
    }
}

TEST_F(DayConsistency, EachConfirmationMemoEndsOnTheLedgerAmountChargeByCharge) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted);
    for (const QString& c : kClients) {
        SCOPED_TRACE(c.toStdString());
        const notes::SlbMemoData data = notes::loadSlbMemo(db(), owner(), {c, kDay, kSlb, QString(), false});
        ASSERT_FALSE(data.trades.isEmpty());
        const notes::SlbMemoFigures f = notes::slbMemoFigures(data, notes::SlbMemoLayout{});
        const db::Decimal owed = ledgerNet(c);
        EXPECT_EQ(paise(f.finalAmount), paise(-owed)) << "debit (-) or credit (+)";
        EXPECT_EQ(paise(f.cheque), paise(owed > 0 ? owed : db::Decimal(0)));
        EXPECT_EQ(paise(f.brokerageTotal), paise(bill(c, "BROK")));
        db::Decimal taxes = 0;
        for (const notes::MemoCharge& m : f.charges) {
            EXPECT_EQ(paise(m.amount), paise(ledgerChargeOf(c, m.column))) << m.caption.toStdString();
            taxes += ledgerChargeOf(c, m.column);
        }
        EXPECT_EQ(paise(f.totalTax), paise(taxes));
    }
}

// The net position as on the day and over the day as a range: the brokerage is the bill's, the
// turnover tax of the as-on form the transaction charges billed, and every levy the range form
// prints the amount posted on that levy's account.
TEST_F(DayConsistency, NetPositionShowsTheBilledBrokerageAndLevies) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted);
    positions::NetPositionFilter f;
    f.exchange = kSlb;
    f.dateFrom = f.dateTo = f.priceDate = dayText();
    const QStringList asOnFields = {"brok", "stax", "turnper"};
    const common::ReportRequest printed = positions::netPositionRequest(f);  // the "As on Date" report
    const ClientFigures asOnReport = perClient({printed.sql, printed.args}, "CODE", asOnFields);
    const ClientFigures asOn = perClient(positions::Get_Query_ASON(f), "CODE", asOnFields);
    f.asOn = false;
    const QStringList levies = {"stax", "nsetax", "stamp", "stt", "tax1", "TAX2", "TAX3"};
    const ClientFigures range = perClient(positions::Get_Query_Range_New(f), "CODE", QStringList{"brok"} + levies);
    const std::pair<const char*, const char*> rangeColumns[] = {{"stax", "STAX"},  {"nsetax", "NSETAX"}, {"stamp", "STAMP"},
                                                                 {"stt", "STTAMT"}, {"tax1", "TAX1"},     {"TAX2", "TAX2"},
                                                                 {"TAX3", "TAX3"}};
    for (const QString& c : kClients) {
        SCOPED_TRACE(c.toStdString());
        for (const ClientFigures* figures : {&asOnReport, &asOn}) {
            SCOPED_TRACE(figures == &asOn ? "as on, short form" : "as on, report");
            ASSERT_TRUE(figures->contains(c));
            const QHash<QString, db::Decimal>& g = (*figures)[c];
            EXPECT_EQ(paise(g["brok"]), paise(bill(c, "BROK")));
            EXPECT_EQ(paise(g["stax"]), paise(ledgerChargeOf(c, "STAX")));
            EXPECT_EQ(paise(g["turnper"]), paise(ledgerChargeOf(c, "NSETAX"))) << "Turn.Tax";
        }
        ASSERT_TRUE(range.contains(c));
        EXPECT_EQ(paise(range[c]["brok"]), paise(bill(c, "BROK")));
        // The levies are the client's totals, the same on each of its rows.
        const db::Decimal rows = range[c]["rows"];
        for (const auto& [field, column] : rangeColumns)
            EXPECT_EQ(paise(range[c][field]), paise(rows * ledgerChargeOf(c, column))) << field;
    }
}

// The turnover report: per client the bill's brokerage and the values of the day's trades, the
// borrowings bought and the lendings sold.
TEST_F(DayConsistency, TurnoverReportShowsTheBilledBrokerageAndTheTradesValues) {
    ASSERT_EQ(posted_.kind, bills::DayResult::Posted);
    reports::TurnoverFilter f;
    f.exchange = kSlb;
    f.dateFrom = f.dateTo = kDay;
    const ClientFigures r = perClient(reports::showfoturnbrokQuery(f), "CLIENT",
                                      {"FUT_BUYTURN", "FUT_SALETURN", "FUT_TURN", "OPT_BUYTURN", "OPT_SALETURN", "OPT_TURN", "BROK"});
    const struct {
        const char* client;
        const char* buy;
        const char* sale;
    } trades[] = {{"CL1", "0.00", "1250.00"}, {"CL2", "1250.00", "520.00"}};  // the trade file's 100 x 12.50 and 40 x 13.00
    for (const auto& x : trades) {
        SCOPED_TRACE(x.client);
        const QString c = QLatin1String(x.client);
        ASSERT_TRUE(r.contains(c));
        const QHash<QString, db::Decimal>& g = r[c];
        EXPECT_EQ(paise(g["BROK"]), paise(bill(c, "BROK")));
        EXPECT_EQ(paise(g["FUT_BUYTURN"] + g["OPT_BUYTURN"]), QLatin1String(x.buy));
        EXPECT_EQ(paise(g["FUT_SALETURN"] + g["OPT_SALETURN"]), QLatin1String(x.sale));
        EXPECT_EQ(paise(g["FUT_TURN"] + g["OPT_TURN"]), paise(dec(x.buy) + dec(x.sale)));
    }
}

}  // namespace
}  // namespace daytest
