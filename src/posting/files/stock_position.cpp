/*
 * Builds the stock report as one grouped SQL statement with bound values, plus the column layout
 * that prints its result. Two flags steer both halves: a symbol in the request selects the day by
 * day report and outranks the mismatch option, and either of them adds the date to the grouping.
 * The field names in the layout must match the aliases in the SELECT list, so a change to one
 * needs the same change in the other.
 */
#include "posting/files/stock_position.h"

#include "posting/files/file_frame.h"

namespace posting {

// The owner is placed in the text because a schema name cannot be a bound parameter.
common::ReportRequest stockReport(const QString& owner, const StockRequest& r) {
    if (!r.onDate.isValid()) refuse(QStringLiteral("Invalid or Blank Date."));
    const bool bySymbol = !r.symbol.trimmed().isEmpty();
    const bool byDay = bySymbol || r.mismatch;
    // Empty quantities count as 0; a group without debits or credits shows 0.
    const QString sums = QStringLiteral(
        "abs(sum(coalesce(DELVRD, 0))) AS SALE, abs(sum(coalesce(RECVD, 0))) AS BUY, abs(coalesce(sum(DEBIT), 0)) AS BUYVAL, "
        "abs(coalesce(sum(CREDIT), 0)) AS SALEVAL, abs(coalesce(sum(CREDIT), 0)) - abs(coalesce(sum(DEBIT), 0)) AS DIFF");
    QString sql = QStringLiteral("SELECT ") +
                  (bySymbol ? QStringLiteral("WDATE, SYMBOL, ") : r.mismatch ? QStringLiteral("SYMBOL, WDATE, ") : QStringLiteral("SYMBOL, ")) +
                  sums + QStringLiteral(" FROM %1.COSTOCKTRN WHERE WDATE <= ? AND EXCHANGE = ?").arg(owner);
    // Each value must be appended in the order of its question mark: date, exchange, then client
    // and symbol when given.
    QVariantList args{r.onDate, r.exchange.trimmed()};
    if (!r.client.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CLIENTCODE = ?");
        args << r.client.trimmed();
    }
    if (bySymbol) {
        sql += QStringLiteral(" AND SYMBOL = ?");
        args << r.symbol.trimmed();
    }
    sql += byDay ? QStringLiteral(" GROUP BY WDATE, SYMBOL") : QStringLiteral(" GROUP BY SYMBOL");
    // DIFF is size of credit less size of debit: credits of 500 and debits of -700 give 500 - 700
    // = -200, and the group stays. With 500 and -500 it is 0 and the group drops out. The symbol
    // report ignores this option.
    if (r.differenceOnly && !bySymbol) sql += QStringLiteral(" HAVING abs(coalesce(sum(CREDIT), 0)) - abs(coalesce(sum(DEBIT), 0)) <> 0");
    sql += byDay ? (bySymbol ? QStringLiteral(" ORDER BY WDATE") : QStringLiteral(" ORDER BY WDATE, SYMBOL")) : QStringLiteral(" ORDER BY SYMBOL");

    report::Definition def;
    def.titleLines = {bySymbol ? QStringLiteral("STOCK DETAIL OF ") + r.symbol.trimmed()
                               : r.mismatch ? QStringLiteral("STOCK MISMATCH REPORT") : QStringLiteral("STOCK POSITION"),
                      QStringLiteral("As On : ") + r.onDate.toString(QStringLiteral("dd-MM-yyyy")),
                      QStringLiteral("Exchange : ") + (bySymbol ? QStringLiteral("Commodity") : r.exchange.trimmed())};
    def.pageHeader = {QStringLiteral("Page {page}")};
    const report::Column symbol{QStringLiteral("SYMBOL"), QStringLiteral("Symbol"), 20, report::Align::Left, QString()};
    const report::Column day{QStringLiteral("WDATE"), QStringLiteral("Date"), 10, report::Align::Left, QStringLiteral("dd-MM-yyyy")};
    // The columns follow the SELECT list of the same case; the plain position has no WDATE to
    // show.
    if (bySymbol) def.columns = {day, symbol};
    else if (r.mismatch) def.columns = {symbol, day};
    else def.columns = {symbol};
    for (const auto& [field, heading] : {std::pair{"SALE", "Delivered"}, {"BUY", "Received"}, {"BUYVAL", "Debit"},
                                         {"SALEVAL", "Credit"}, {"DIFF", "Difference"}})
        def.columns.append({QLatin1String(field), QLatin1String(heading), 14, report::Align::Right, QStringLiteral("0.00")});
    def.linesPerPage = 60;
    def.charsPerInch = 12;

    common::ReportRequest req;
    req.sql = sql;
    req.args = args;
    req.layout = def;
    return req;
}

}  // namespace posting
