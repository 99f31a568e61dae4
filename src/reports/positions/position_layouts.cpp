#include "reports/positions/position_layouts.h"

namespace positions {

using report::Align;
using report::Column;
using report::Definition;
using report::Group;

namespace {

Column text(const char* field, const char* heading, int width) { return {field, heading, width, Align::Left, {}}; }
Column number(const char* field, const char* heading, int width, const char* format = "0.00") {
    return {field, heading, width, Align::Right, format};
}
Column date(const char* field, const char* heading) { return {field, heading, 10, Align::Left, "dd-MM-yyyy"}; }

// The contract columns every net position layout starts with.
QList<Column> contractColumns() {
    return {text("INS", "Instr.", 6), text("symbol", "Symbol", 10), date("EXPIRYDATE", "Expiry"),
            text("optiontype", "Opt", 3), number("strikeprice", "Strike", 9)};
}

QList<Column> quantityColumns(bool average) {
    QList<Column> c = {number("purqty", "Buy Qty", 9, "0"), number("pur_value", "Buy Value", 13),
                       number("saleqty", "Sell Qty", 9, "0"), number("sale_value", "Sell Value", 13),
                       number("net_qty", "Net Qty", 9, "0")};
    if (average) c << number("avgrate", "Avg Rate", 10, "0.0000");
    c << number("net_value", "Net Value", 13) << number("close_rate", "Clos.Rate", 10) << number("mtm", "M.T.M.", 13);
    return c;
}

const QStringList kPositionTotals = {"purqty", "pur_value", "saleqty", "sale_value", "net_qty", "net_value", "mtm", "brok"};

Definition netPosition(bool range, bool average) {
    Definition d;
    d.pageHeader = {"Page {page}"};
    d.columns = contractColumns() + quantityColumns(average);
    d.columns << number("brok", "Brokerage", 11);
    // Over a date range the levies are the client's totals of the range, the same on each of its
    // rows: they stand once under the client (clientLevies), not in a column.
    if (!range) d.columns << number("turnper", "Turn.Tax", 10);
    // The turnover tax adds up unrounded, so the client's total is the one the bill charges
    // (each row shows its own share rounded).
    const QStringList totals = range ? kPositionTotals : kPositionTotals + QStringList{QStringLiteral("turnper")};
    Group client{"CODE", "{value}", "Total {value}", totals};
    d.groups = {client};
    d.totals = totals;
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    d.landscape = true;
    return d;
}

// Each line's brokerage is its trade's own, and the groups add those. The charges of the ledger
// and the STT are the client's of a day, the same on each of its rows: they stand once under the
// client's trades of the day (DayLine); the symbol-wise report, grouped by symbol, not by client,
// leaves them out.
Definition confirmation(const QString& groupField, bool pageBreak, DayLine line) {
    Definition d;
    d.titleLines = {"Trade Confirmation"};
    d.pageHeader = {"Page {page}"};
    d.columns = {date("TRADE_DATE", "Date"),        text("CONTRACT", "Contract", 24),   text("TR_ST", "St", 3),
                 number("TRN_QTY", "Qty", 9, "0"),  number("TRADEPRICE", "Price", 11), number("NETPRICE", "Net Rate", 11),
                 number("PVALUE", "Buy Value", 14), number("SVALUE", "Sell Value", 14), number("TBROK", "Brokerage", 11)};
    const QStringList sums = {"PVALUE", "SVALUE", "TBROK"};
    Group g{groupField, "{value}", "Total {value}", sums};
    g.pageBreakAfter = pageBreak;
    d.groups = {g};
    if (line != DayLine::None) {
        Group day{"TRADE_DATE", "", "", {}};
        day.trailer = {line == DayLine::Charges
                           ? "Charges {TRADE_DATE}: Brokerage {BROK} S.Tax {STAX_BROK} | Tran.Chrg {NSETAX} S.Tax {STAX_NSETAX} | "
                             "Stamp Duty {STAMP} S.Tax {STAX_STAMP} | STT {STT}"
                           : "Charges {TRADE_DATE}: STT {STT}"};
        d.groups << day;
    }
    d.totals = sums;
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    d.landscape = true;
    return d;
}

}  // namespace

Definition COMNETPOS() { return netPosition(false, false); }
Definition COMNETPOS_AVG() { return netPosition(false, true); }
Definition ComNetPos_DT() { return netPosition(true, false); }
Definition ComNetPos_DT_Avg() { return netPosition(true, true); }

Definition COMNETPOS_SYMBOL(bool range) {
    Definition d = netPosition(range, false);
    d.columns.removeAt(1);
    d.columns.insert(0, text("CODE", "Client", 10));
    d.groups = {Group{"symbol", "{value}", "Total {value}", d.totals}};
    return d;
}

void clientLevies(Definition& d, const QStringList& narrations) {
    QString line = QStringLiteral("Serv.Tax {stax}   Tran.Chrg {nsetax}   Stamp Duty {stamp}   STT {stt}");
    const QStringList fields = {QStringLiteral("tax1"), QStringLiteral("TAX2"), QStringLiteral("TAX3")};
    for (int i = 0; i < fields.size() && i < narrations.size(); ++i)
        if (!narrations[i].trimmed().isEmpty())
            line += QStringLiteral("   %1 {%2}").arg(narrations[i].trimmed(), fields[i]);
    for (Group& g : d.groups)
        if (g.field == QLatin1String("CODE")) g.trailer = {line};
}

Definition COCONFIRM(bool pageBreak, DayLine day) { return confirmation("CLNT", pageBreak, day); }
Definition COCONFIRM_Sym(bool pageBreak) {
    Definition d = confirmation("SYMBOL", pageBreak, DayLine::None);
    d.columns[1] = text("CLNT", "Client", 12);
    return d;
}

}  // namespace positions
