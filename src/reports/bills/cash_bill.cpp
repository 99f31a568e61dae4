/*
 * Turns the rows of one client's settlement bill into the texts of a screen and into a printable
 * report request. Both start from cashBillStatement, so the screen and the printed bill read the
 * same rows. cashBillView takes rows the caller has already fetched, while cashBillRequest hands
 * over the statement unexecuted together with the Combills layout. Amounts are added up as
 * decimals and become text only at the end.
 */
#include "reports/bills/cash_bill.h"

#include "platform/db/decimal.h"
#include "reports/queries/report_queries.h"

namespace bills {

namespace {

QString money(const db::Decimal& d) { return report::formatValue(db::decimalToText(d), QStringLiteral("0.00")); }

// A null or empty value counts as 0, so a gap in a row neither stops the sums nor leaves a box
// blank.
db::Decimal number(const QVariant& v) {
    return db::decimalFromText(v.isNull() || v.toString().isEmpty() ? QStringLiteral("0") : v.toString());
}

}  // namespace

// The same client goes in twice, which narrows the range to that one client.
common::SqlStatement cashBillStatement(const QString& settlement, const QString& client) {
    return reports::GetCashCombinedBillQuery(settlement, {}, {}, {}, client, client, {}, {}, true, {}, {});
}

// Columns are looked up before any row is read, so a missing one throws even for an empty bill.
// With no rows, last stays empty, its value() calls give null, and all the totals and charges come
// out as zero.
CashBillView cashBillView(const report::Data& rows) {
    auto at = [&rows](const char* field) {
        const int i = rows.indexOf(QLatin1String(field));
        if (i < 0) throw report::ReportError(std::string("the bill has no column ") + field);
        return i;
    };
    const int scrip = at("TRN_SCRIP"), name = at("SH_NAME"), purMkt = at("PUR_MKT"), saleMkt = at("SALE_MKT"),
              purNet = at("PUR_NET"), saleNet = at("SALE_NET"), purQty = at("PURQTY"), purValue = at("PURVALUE"),
              saleQty = at("SALEQTY"), saleValue = at("SALEVALUE");
    // The order must match boxes below, because the two arrays are paired by index.
    const int charges[] = {at("DBROK"), at("STAX_BROK"), at("NSETAX"), at("STAX_NSETAX"),
                           at("STAMPDUTY"), at("STAX_STAMP"), at("BALANCE")};
    CashBillView v;
    db::Decimal sale = number(0), buy = number(0);
    QVariantList last;
    for (const QVariantList& r : rows.rows) {
        // With a purchase rate of 0 and a sale rate of 250.50 the line shows 250.50; a line with
        // both rates shows the purchase rate.
        auto rate = [&r](int purchase, int sold) { return number(r.value(purchase)) != 0 ? r.value(purchase) : r.value(sold); };
        v.lines << QStringList{QString(),
                               r.value(scrip).toString(),
                               r.value(name).toString(),
                               rate(purMkt, saleMkt).toString(),
                               rate(purNet, saleNet).toString(),
                               r.value(purQty).toString(),
                               r.value(purValue).toString(),
                               r.value(saleQty).toString(),
                               r.value(saleValue).toString()};
        buy += number(r.value(purValue));
        sale += number(r.value(saleValue));
        last = r;
    }
    v.saleTotal = money(sale);
    v.buyTotal = money(buy);
    // Sales of 1500 and purchases of 1000 give 500.00; the result is negative when purchases are
    // larger.
    v.netValue = money(sale - buy);
    QString* boxes[] = {&v.brokerage, &v.staxBrokerage, &v.trxnTax, &v.staxTrxnTax, &v.stampDuty, &v.staxStamp, &v.netAmount};
    for (int i = 0; i < 7; ++i) *boxes[i] = money(number(last.value(charges[i])));
    return v;
}

report::Definition Combills() {
    using report::Align;
    using report::Column;
    report::Definition d;
    d.pageHeader = QStringList{QStringLiteral("Bill"), QStringLiteral("Page {page}")};
    d.columns = {Column{"TRN_SCRIP", "Scrip", 10, Align::Left, {}},   Column{"SH_NAME", "Scrip Name", 24, Align::Left, {}},
                 Column{"FLAG", "D/J", 3, Align::Left, {}},           Column{"PURQTY", "Buy Qty", 9, Align::Right, "0"},
                 Column{"PUR_NET", "Buy Rate", 11, Align::Right, "0.00"}, Column{"PURVALUE", "Buy Value", 13, Align::Right, "0.00"},
                 Column{"SALEQTY", "Sale Qty", 9, Align::Right, "0"}, Column{"SALE_NET", "Sale Rate", 11, Align::Right, "0.00"},
                 Column{"SALEVALUE", "Sale Value", 13, Align::Right, "0.00"}};
    report::Group bill;
    bill.field = QStringLiteral("BILLNO");
    bill.header = QStringLiteral("Bill No {value}");
    bill.footer = QStringLiteral("Total");
    // Only the two value columns are totalled per bill, not quantities or rates.
    bill.subtotals = QStringList{"PURVALUE", "SALEVALUE"};
    d.groups = {bill};
    // clfinled_combills passes the same 60 and 12 when it exports, so change them together.
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    return d;
}

}  // namespace bills

namespace bills {

common::ReportRequest cashBillRequest(const QString& settlement, const QString& client) {
    const common::SqlStatement s = cashBillStatement(settlement, client);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = Combills();
    r.reportFile = QStringLiteral("Combills.json");
    return r;
}

}  // namespace bills
