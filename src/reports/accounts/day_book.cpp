/*
 * Builds the SQL statement and the printed layout of the day book from one filter; neither
 * function runs the query. The statement splits the signed trade quantity into bought and sold
 * columns, and the layout finds its columns and totals by the aliases of the select list, so an
 * alias has to be renamed in both. Exchange and date are the same for every row, so the layout
 * prints them in the title instead of in columns.
 */
#include "reports/accounts/day_book.h"

namespace reports {

namespace {

// The exchange codes whose trades make the BSE day book.
const QString kBseTrades = QStringLiteral("('BFO', 'BSLB')");

report::Column col(const char* field, const char* heading, int width, report::Align align = report::Align::Left,
                   const char* format = "") {
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, align, QString::fromLatin1(format)};
}

}  // namespace

SqlStatement DayBookQuery(const DayBookFilter& f) {
    Sql s;
    // A TRN_QTY of -50 at a price of 12.5 gives SALEQTY 50 and SALEVALUE 625 with both buy columns
    // 0. The bound values follow the order of the question marks: the exchange label first, then
    // the date. The inner join leaves out a trade whose client code is not in PARTYMST.
    s.add(QStringLiteral("SELECT CAST(? AS varchar) AS EXCHANGE, t.TRADE_DATE AS TRADEDATE, t.CLIENTCODE, p.PAR_NAME, "
                         "t.SECURITYNAME, CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END AS BUYQTY, "
                         "CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY * t.TRADEPRICE ELSE 0 END AS BUYVALUE, "
                         "t.TRADEPRICE AS MKTRATE, t.TRN_BROK, CASE WHEN t.TRN_QTY < 0 THEN -t.TRN_QTY ELSE 0 END AS SALEQTY, "
                         "CASE WHEN t.TRN_QTY < 0 THEN -t.TRN_QTY * t.TRADEPRICE ELSE 0 END AS SALEVALUE, t.TRADESTATUS "
                         "FROM %1 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE WHERE t.TRADE_DATE = ?")
              .arg(tab("SLBTRNMAST"), tab("PARTYMST")),
          {f.exchange, f.date});
    // IS DISTINCT FROM keeps the trades with a null status, which a plain <> would drop.
    s.where(QStringLiteral("t.TRADESTATUS IS DISTINCT FROM 'CL'"));
    if (!f.includeBfCf) s.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')"));
    // Any exchange text other than "BSE" takes the second branch, where the coalesce also keeps
    // trades without an exchange code.
    s.where(f.exchange == QLatin1String("BSE") ? QStringLiteral("t.EXCHANGE IN ") + kBseTrades
                                               : QStringLiteral("coalesce(t.EXCHANGE, '') NOT IN ") + kBseTrades);
    s.equalIfGiven(QStringLiteral("t.SECURITYNAME"), f.contract);
    s.ownMemberUnless(f.includeExchangeCode, QStringLiteral("t.CLIENTCODE"));
    s.add(QStringLiteral(" ORDER BY t.TRN_SLNO"));
    return s.statement();
}

report::Definition DayBookRp(const DayBookFilter& f) {
    report::Definition d;
    d.titleLines = {QStringLiteral("DAY BOOK"),
                    QStringLiteral("Exchange : %1   Date : %2").arg(f.exchange, f.date.toString(QStringLiteral("dd-MM-yyyy")))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("CLIENTCODE", "Client", 10),
                 col("PAR_NAME", "Name", 20),
                 col("SECURITYNAME", "Contract", 26),
                 col("BUYQTY", "Buy Qty", 9, report::Align::Right, "0"),
                 col("BUYVALUE", "Buy Value", 14, report::Align::Right, "0.00"),
                 col("MKTRATE", "Rate", 11, report::Align::Right, "0.00"),
                 col("SALEQTY", "Sale Qty", 9, report::Align::Right, "0"),
                 col("SALEVALUE", "Sale Value", 14, report::Align::Right, "0.00"),
                 col("TRN_BROK", "Brokerage", 10, report::Align::Right, "0.00"),
                 col("TRADESTATUS", "St", 3)};
    // The rate is left out, since a sum of prices has no meaning.
    d.totals = {QStringLiteral("BUYQTY"), QStringLiteral("BUYVALUE"), QStringLiteral("SALEQTY"), QStringLiteral("SALEVALUE"),
                QStringLiteral("TRN_BROK")};
    d.linesPerPage = 60;
    d.charsPerInch = 14;
    return d;
}

}  // namespace reports
