#include "reports/bills/bill_layouts.h"

#include <QDate>
#include <algorithm>

#include "common/exchange_params.h"

namespace bills {

namespace {

using report::Align;
using report::Column;

QString dateOf(const QVariant& v) { return report::formatValue(v, QStringLiteral("dd-MM-yyyy")); }
QString amount(const QVariant& v) { return report::formatValue(v.isNull() ? QVariant(0) : v, QStringLiteral("0.00")); }

// The group levels both layouts share: the client with its address, then the bill with its date
// and charges.
QList<report::Group> billGroups(bool pagePerClient) {
    report::Group client;
    client.field = QStringLiteral("BILL_CLIENT");
    client.footer = QString();
    client.pageBreakAfter = pagePerClient;
    report::Group bill;
    bill.field = QStringLiteral("BILL_HEAD");
    bill.footer = QStringLiteral("Bill Total");
    report::Group charges;
    charges.field = QStringLiteral("BILL_CHARGES");
    charges.footer = QString();
    return {client, bill, charges};
}

}  // namespace

// A bill layout: the contract columns, then the layout's own; the bill's subtotals; 60 lines a
// page at 15 characters per inch.
report::Definition billDefinition(const QString& exchange, const QList<Column>& own, const QStringList& billSubtotals,
                                  bool pagePerClient) {
    report::Definition d;
    d.pageHeader = QStringList{QStringLiteral("Bill of the %1 segment").arg(common::SegmentName(exchange)),
                               QStringLiteral("Page {page}")};
    d.columns = {
        Column{"CONTRACT", "Contract", 24, Align::Left, {}},
        Column{"OPTIONTYPE", "Opt", 3, Align::Left, {}},
        Column{"STRIKEPRICE", "Strike", 10, Align::Right, "0.00"},
        Column{"TRADE_DATE", "Trade Date", 10, Align::Left, "dd-MM-yyyy"},
    };
    d.columns += own;
    d.groups = billGroups(pagePerClient);
    d.groups[1].subtotals = billSubtotals;
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

report::Definition OPTEXAS_RP(const QString& exchange) {
    return billDefinition(exchange, {Column{"TRADESTATUS", "St", 2, Align::Left, {}},
                           Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                           Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                           Column{"DIFF", "Brokerage", 10, Align::Right, "0.00"},
                           Column{"PVALUE", "Buy Value", 14, Align::Right, "0.00"},
                           Column{"SVALUE", "Sale Value", 14, Align::Right, "0.00"}},
                          {"PVALUE", "SVALUE"}, false);
}

report::Definition OPTEXAS_RP_NEW(const QString& exchange) {
    return billDefinition(exchange, {Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                           Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                           Column{"NETPRICE", "Net Rate", 11, Align::Right, "0.0000"},
                           Column{"BUY_TURN", "Buy Turnover", 14, Align::Right, "0.00"},
                           Column{"SALE_TURN", "Sale Turnover", 14, Align::Right, "0.00"}},
                          {"BUY_TURN", "SALE_TURN"}, true);
}

report::Data billRows(const report::Data& lines) {
    auto at = [&lines](const char* field) {
        const int i = lines.indexOf(QLatin1String(field));
        if (i < 0) throw report::ReportError(std::string("the bill lines have no column ") + field);
        return i;
    };
    const int code = at("PAR_CODE"), name = at("PAR_NAME"), billNo = at("BILLNO"), slno = at("SLNO"),
              contract = at("CONTRACT"), tradeDate = at("TRADE_DATE"), option = at("OPTIONTYPE"),
              strike = at("STRIKEPRICE"), qty = at("TRN_QTY"), bdate = at("BDATE"), billDate = at("BILLDATE");
    const int company = at("COMPANY");
    const QList<int> address{at("PAR_ADD1"), at("PAR_ADD2"), at("PAR_ADD3"), at("PAR_ADD4")};
    struct Charge {
        const char* label;
        int field;
    };
    const QList<Charge> charges{{"Brokerage", at("BROK")},  {"Trn Charges", at("NSETAX")},
                                {"Stamp Duty", at("STAMP")}, {"STT", at("STTAMT")},
                                {"Service Tax", at("STAX")}, {"Min Brokerage", at("TOTMINBROK")}};

    report::Data out;
    out.fields = lines.fields;
    out.fields << QStringLiteral("BILL_CLIENT") << QStringLiteral("BILL_HEAD") << QStringLiteral("BILL_CHARGES");
    out.rows = lines.rows;
    auto key = [&](const QVariantList& r) {
        return QStringList{r.value(code).toString(),     r.value(billNo).toString(),
                           r.value(slno).toString(),     r.value(contract).toString(),
                           dateOf(r.value(tradeDate)).mid(6) + dateOf(r.value(tradeDate)).mid(3, 2) +
                               dateOf(r.value(tradeDate)).left(2),
                           r.value(option).toString(),   amount(r.value(strike)).rightJustified(20, QLatin1Char('0')),
                           amount(r.value(qty)).startsWith(QLatin1Char('-')) ? QStringLiteral("1") : QStringLiteral("0")};
    };
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [&](const QVariantList& a, const QVariantList& b) { return key(a) < key(b); });
    for (QVariantList& r : out.rows) {
        QStringList where;
        for (int i : address)
            if (!r.value(i).toString().trimmed().isEmpty()) where << r.value(i).toString().trimmed();
        QString client = r.value(code).toString() + QStringLiteral("  ") + r.value(name).toString();
        if (!where.isEmpty()) client += QStringLiteral(", ") + where.join(QStringLiteral(", "));
        const QString head = QStringLiteral("%1  Bill No %2  Bill Date %3  Trade Date %4")
                                 .arg(r.value(company).toString(), r.value(billNo).toString(),
                                      dateOf(r.value(billDate)), dateOf(r.value(bdate)));
        QStringList parts;
        for (const Charge& c : charges) parts << QStringLiteral("%1 %2").arg(QLatin1String(c.label), amount(r.value(c.field)));
        r << client << head << parts.join(QStringLiteral("  "));
    }
    return out;
}

}  // namespace bills
