/*
 * Defines the columns, groups and subtotals of two printed bill layouts, and prepares the rows
 * they print. billRows() sorts the statement's lines and appends text columns for the client, the
 * bill heading, the charges and the net amount. billGroups() refers to those columns by name, so a
 * layout built here needs rows that have passed through billRows(), and a renamed column must
 * change in both places.
 */
#include "reports/bills/bill_layouts.h"

#include <QDate>
#include <algorithm>

#include "common/exchange_params.h"
#include "platform/db/decimal.h"

namespace bills {

namespace {

using report::Align;
using report::Column;

QString dateOf(const QVariant& v) { return report::formatValue(v, QStringLiteral("dd-MM-yyyy")); }
// A null counts as 0.00, so the callers that parse the result or test its sign get a number.
QString amount(const QVariant& v) { return report::formatValue(v.isNull() ? QVariant(0) : v, QStringLiteral("0.00")); }

// The bill's net amount as the client's ledger holds it: a debit when the client pays (a negative
// net amount), a credit when the client receives. Empty without the column.
QString netLine(const QVariant& net) {
    // Only an invalid variant means that there is no column; a null value inside an existing
    // column goes on and prints as 0.00.
    if (!net.isValid()) return QString();
    const QString value = amount(net);
    const db::Decimal n = db::decimalFromText(value);
    if (n == 0) return QStringLiteral("Net Amount 0.00");
    // The sign is dropped because Dr and Cr express it: -1250.50 gives "Net Amount 1250.50 Dr" and
    // 1250.50 gives "Net Amount 1250.50 Cr".
    return QStringLiteral("Net Amount %1 %2").arg(n < 0 ? value.mid(1) : value, n < 0 ? QStringLiteral("Dr") : QStringLiteral("Cr"));
}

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
    // Names the column that billRows() appends, so the net amount is printed at the end of the
    // bill.
    bill.trailer = {QStringLiteral("{BILL_NET}")};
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
    // Index 1 is the bill level in the list from billGroups(); a group inserted before it would
    // move the subtotals to another level.
    d.groups[1].subtotals = billSubtotals;
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

// Each subtotal name must match a column of the layout, here the buy and sale values. Clients
// follow one another without a page break.
report::Definition OPTEXAS_RP(const QString& exchange) {
    return billDefinition(exchange, {Column{"TRADESTATUS", "St", 2, Align::Left, {}},
                           Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                           Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                           Column{"DIFF", "Brokerage", 10, Align::Right, "0.00"},
                           Column{"PVALUE", "Buy Value", 14, Align::Right, "0.00"},
                           Column{"SVALUE", "Sale Value", 14, Align::Right, "0.00"}},
                          {"PVALUE", "SVALUE"}, false);
}

// Unlike the layout above, it starts a new page after each client, and its subtotals are the two
// turnovers.
report::Definition OPTEXAS_RP_NEW(const QString& exchange) {
    return billDefinition(exchange, {Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                           Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                           Column{"NETPRICE", "Net Rate", 11, Align::Right, "0.0000"},
                           Column{"BUY_TURN", "Buy Turnover", 14, Align::Right, "0.00"},
                           Column{"SALE_TURN", "Sale Turnover", 14, Align::Right, "0.00"}},
                          {"BUY_TURN", "SALE_TURN"}, true);
}

report::Data billRows(const report::Data& lines) {
    // Looks up a column that must be there. A missing one throws before any row is copied or
    // sorted, and the message names it.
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
    // Optional columns: the ledger's bill view and older site statements do not all carry them.
    auto maybe = [&lines](const char* field) { return static_cast<int>(lines.indexOf(QLatin1String(field))); };
    const int net = maybe("NETAMT");
    // Every charge the bill carries: the usual six always, the levies and GST when charged. A
    // levy is named by its narration in the tax detail when it has one.
    struct Charge {
        const char* label;
        int field;
        int narration;  // -1: the label as it stands
        bool always;    // printed at 0 too
        const char* prefix = "";
    };
    // The order here is the order of printing. The two TAX3 entries share one narration: with
    // "Cess" as narration and 12.50 in STAX_TAX3, the second prints "Service Tax on Cess 12.50".
    const QList<Charge> charges{{"Brokerage", at("BROK"), -1, true},
                                {"Trn Charges", at("NSETAX"), -1, true},
                                {"Stamp Duty", at("STAMP"), -1, true},
                                {"STT", at("STTAMT"), -1, true},
                                {"TAX1", maybe("TAX1"), maybe("TAX1_NARR"), false},
                                {"TAX2", maybe("TAX2"), maybe("TAX2_NARR"), false},
                                {"TAX3", maybe("TAX3"), maybe("TAX3_NARR"), false},
                                {"Service Tax", at("STAX"), -1, true},
                                {"TAX3", maybe("STAX_TAX3"), maybe("TAX3_NARR"), false, "Service Tax on "},
                                {"Min Brokerage", at("TOTMINBROK"), -1, true},
                                {"CGST", maybe("CGST"), -1, false},
                                {"SGST", maybe("SGST"), -1, false},
                                {"IGST", maybe("IGST"), -1, false},
                                {"UTT", maybe("UTT"), -1, false}};

    report::Data out;
    out.fields = lines.fields;
    // Added at the end, so the positions found above stay valid, and in the order in which the
    // loop below appends the values.
    out.fields << QStringLiteral("BILL_CLIENT") << QStringLiteral("BILL_HEAD") << QStringLiteral("BILL_CHARGES")
               << QStringLiteral("BILL_NET");
    out.rows = lines.rows;
    // The lists compare item by item as text, so dates and strikes are reshaped to sort properly:
    // 05-03-2024 becomes 20240305, and strikes are padded with zeros so that 950.00 comes before
    // 1000.00. Negative quantities follow the others within a contract.
    auto key = [&](const QVariantList& r) {
        return QStringList{r.value(code).toString(),     r.value(billNo).toString(),
                           r.value(slno).toString(),     r.value(contract).toString(),
                           dateOf(r.value(tradeDate)).mid(6) + dateOf(r.value(tradeDate)).mid(3, 2) +
                               dateOf(r.value(tradeDate)).left(2),
                           r.value(option).toString(),   amount(r.value(strike)).rightJustified(20, QLatin1Char('0')),
                           amount(r.value(qty)).startsWith(QLatin1Char('-')) ? QStringLiteral("1") : QStringLiteral("0")};
    };
    // Brings the lines of a client, and within it of a bill, next to each other, which the group
    // levels rely on. Being stable, the sort keeps lines with equal keys in the order of the
    // statement.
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
        for (const Charge& c : charges) {
            if (c.field < 0) continue;
            const QString value = amount(r.value(c.field));
            // An optional charge at zero is dropped, while the usual six print even as 0.00.
            if (!c.always && db::decimalFromText(value) == 0) continue;
            QString label = c.narration < 0 ? QString() : r.value(c.narration).toString().trimmed();
            // An empty narration falls back to the fixed label, so a charge is never printed
            // without a name.
            if (label.isEmpty()) label = QLatin1String(c.label);
            parts << QStringLiteral("%1%2 %3").arg(QLatin1String(c.prefix), label, value);
        }
        // The four values must match the four field names added above, in number and order.
        // Without a NETAMT column an invalid variant is passed, and the net line stays empty.
        r << client << head << parts.join(QStringLiteral("  ")) << netLine(net < 0 ? QVariant() : r.value(net));
    }
    return out;
}

}  // namespace bills
