/*
 * Builds the statement behind the custodian note and turns it into either a report request or rows
 * of grid text. Get_Query is the shared source: custodianRequest pairs its result with the
 * built-in layout, while custodianGridRows runs a statement handed in by the caller. Both refer to
 * its columns by name, so renaming an alias in the SQL means changing the layout and the grid too.
 * The numbers must have been generated beforehand, since trades without one do not come out of the
 * join.
 */
#include "notes/text/custodian.h"

#include "common/text/date_text.h"
#include "common/text/number_forms.h"
#include "platform/db/db.h"

namespace notes {

SqlStatement Get_Query(const QString& owner, const QDate& date, const QString& client) {
    QString where = QStringLiteral("t.TRADE_DATE = ? AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL')");
    // An invalid date is bound as a typed NULL; the comparison with it is never true, so the
    // statement returns no rows instead of failing.
    QVariantList args{date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>())};
    if (!client.isEmpty()) {
        where += QStringLiteral(" AND t.CLIENTCODE = ?");
        args << client;
    }
    // FOCPARTYCONT is joined inner, the charges left, so a trade without charges keeps its row
    // with NULLs. STAXREGNO and PANNO come from one-row subqueries joined ON true, which neither
    // multiply rows nor drop them when the table is empty. STT is summed before its join for the
    // same reason. TRN_QTY is a grouping key, so trades merge only at equal signed quantity: two
    // sales of 50 alike in the other keys read "100   Sale". CONTRACT for symbol ABC, expiring in
    // March 2025, type FUTIDX, is "ABC25MARFUT".
    const QString sql = QStringLiteral(
        "SELECT t.TRADE_DATE, t.CLIENTCODE, p.SHORTNM, p.PAR_NAME, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, t.OPTIONTYPE, t.STRIKEPRICE, "
        "CASE WHEN sum(t.TRN_QTY) > 0 THEN concat(trim_scale(sum(t.TRN_QTY)), '   Buy') "
        "  ELSE concat(trim_scale(abs(sum(t.TRN_QTY))), '   Sale') END AS QTY, "
        "sum(CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END) AS BUYQTY, "
        "sum(CASE WHEN t.TRN_QTY < 0 THEN abs(t.TRN_QTY) ELSE 0 END) AS SALEQTY, abs(sum(t.TRN_QTY * t.TRADEPRICE)) AS VALUE, "
        "min(t.TRADE_TIME) AS TRADE_TIME, min(t.TRADENO) AS TRADENO, min(right(CAST(t.ORDERNO AS text), 8)) AS ORDERNO, "
        "min(t.ORDER_TIME) AS ORDER_TIME, c.DEBIT AS BROK_STAX, c.BROK, c.STAX, n.CONTSLNO, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, "
        "p.PAR_ADD4, p.ITAXNO, p.CITY, p.STATE, p.PINCODE, st.STAXREGNO, pa.PANNO, "
        "CASE WHEN sum(t.TRN_QTY) > 0 THEN 0 ELSE round(coalesce(s.TOTALSTT, 0)) END AS TOTALSTT, "
        "to_char(t.EXPIRYDATE, 'MMYYYY') AS SETTNO, "
        "concat(t.SYMBOL, upper(to_char(t.EXPIRYDATE, 'YYMON')), left(t.INSTRUMENT_TYPE, 3)) AS CONTRACT, c.MKTRATE, p.MAPIN "
        "FROM %1.FOCTRNMAST t "
        "JOIN %1.FOCPARTYCONT n ON n.PDATE = t.TRADE_DATE AND n.PARTY_CD = t.CLIENTCODE AND n.CONTNAME = t.SECURITYNAME "
        "  AND n.OPTIONTYPE IS NOT DISTINCT FROM t.OPTIONTYPE AND n.STRIKEPRICE IS NOT DISTINCT FROM t.STRIKEPRICE "
        "  AND n.BSFLAG = CASE WHEN t.TRN_QTY > 0 THEN 'BUY' ELSE 'SELL' END "
        "LEFT JOIN %1.CUST_FOCHARGES c ON c.TRADE_DATE = t.TRADE_DATE AND c.CLIENTCD = t.CLIENTCODE "
        "  AND c.BSFLAG = CASE WHEN t.TRN_QTY > 0 THEN 'BUY' ELSE 'SELL' END AND c.CONTNAME = t.SECURITYNAME "
        "  AND c.OPTIONTYPE IS NOT DISTINCT FROM t.OPTIONTYPE AND c.STRIKEPRICE IS NOT DISTINCT FROM t.STRIKEPRICE "
        "JOIN %1.PARTYMST p ON p.PAR_CODE = t.CLIENTCODE "
        "LEFT JOIN (SELECT STAXREGNO FROM %1.STNMAST WHERE STN_CODE = 'N' LIMIT 1) st ON true "
        "LEFT JOIN (SELECT PANNO FROM %1.PARA LIMIT 1) pa ON true "
        "LEFT JOIN (SELECT STTDATE, CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTION_TYPE, sum(TOTALSTT) AS TOTALSTT "
        "  FROM %1.STTFILEFOC GROUP BY 1, 2, 3, 4, 5, 6) s ON s.STTDATE = t.TRADE_DATE AND s.CLIENTCODE = t.CLIENTCODE "
        "  AND s.SYMBOL = t.SYMBOL AND s.EXPIRYDATE = t.EXPIRYDATE AND s.STRIKEPRICE = t.STRIKEPRICE AND s.OPTION_TYPE = t.OPTIONTYPE "
        "WHERE %2 "
        "GROUP BY t.CLIENTCODE, t.TRADE_DATE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, t.OPTIONTYPE, t.STRIKEPRICE, n.CONTSLNO, "
        "  t.TRN_QTY, left(t.INSTRUMENT_TYPE, 3), p.SHORTNM, p.PAR_NAME, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, p.ITAXNO, "
        "  p.CITY, p.STATE, p.PINCODE, p.MAPIN, c.DEBIT, c.BROK, c.STAX, c.MKTRATE, st.STAXREGNO, pa.PANNO, s.TOTALSTT "
        "ORDER BY t.SECURITYNAME, t.STRIKEPRICE, t.OPTIONTYPE, t.CLIENTCODE, n.CONTSLNO, t.TRN_QTY").arg(owner, where);
    // All placeholders stand in the conditions, so `args` needs nothing beyond what was collected
    // with them.
    return {sql, args};
}

report::Definition custodianDefinition() {
    using report::Align;
    report::Definition d;
    d.titleLines = {QStringLiteral("CUSTODIAN CONTRACT NOTE (F&O)")};
    // The first entry of each column has to be a column name of Get_Query. QTY arrives as finished
    // text with its side, so it carries no number format.
    d.columns = {
        {"CONTSLNO", "Contract", 9, Align::Right, "0"},
        {"ORDERNO", "Order No", 10, Align::Left, {}},
        {"TRADENO", "Trade No", 12, Align::Right, {}},
        {"TRADE_TIME", "Time", 9, Align::Left, {}},
        {"SECURITYNAME", "Security", 30, Align::Left, {}},
        {"QTY", "Quantity", 16, Align::Right, {}},
        {"VALUE", "Value", 14, Align::Right, "0.00"},
        {"BROK", "Brokerage", 11, Align::Right, "0.00"},
        {"STAX", "Service Tax", 11, Align::Right, "0.00"},
        {"TOTALSTT", "STT", 9, Align::Right, "0"},
    };
    report::Group client;
    client.field = QStringLiteral("CLIENTCODE");
    client.header = QStringLiteral("Client {value}");
    client.subtotals = {"VALUE", "BROK", "STAX", "TOTALSTT"};
    d.groups = {client};
    d.linesPerPage = 42;
    d.charsPerInch = 15;
    d.landscape = true;
    return d;
}

common::ReportRequest custodianRequest(const QString& owner, const QDate& date, const QString& client) {
    // Statement and values are taken from one call, so the placeholders and their values cannot
    // drift apart when a client is added.
    const SqlStatement q = Get_Query(owner, date, client);
    common::ReportRequest r;
    r.sql = q.sql;
    r.args = q.args;
    r.layout = custodianDefinition();
    r.reportFile = QStringLiteral("CONTFO_CUST_RP_FO.rpt");
    return r;
}

// Reads the columns by name, so the statement has to be one with Get_Query's columns. A statement
// without rows gives an empty list.
QList<QStringList> custodianGridRows(const QSqlDatabase& db, const SqlStatement& statement) {
    QList<QStringList> rows;
    db::Query q(db, statement.sql, statement.args);
    while (q.next()) {
        // A row's trades share one sign, so one of the two sums is 0 and the difference restores
        // the sign: a sale of 100 gives 0 - 100 = -100.
        const db::Decimal net = q.dec("BUYQTY") - q.dec("SALEQTY");
        // NULL when the left join found no charges or the rate itself is empty; rate and value
        // then stay blank, where a 0 would read as a real price.
        const bool rated = !q.isNull("MKTRATE");
        // The order of the entries is the order of the grid's columns. The value is rounded before
        // it is formatted: -3 at 0.115 is -0.345 and becomes -0.35. The last column shows
        // BROK_STAX, which is the DEBIT of the charges row, not BROK.
        rows << QStringList{q.text("CLIENTCODE"),
                            q.text("PAR_NAME"),
                            q.text("SYMBOL"),
                            common::dateText(q.date("EXPIRYDATE")),
                            q.isNull("STRIKEPRICE") ? QString() : common::plainNumber(q.dec("STRIKEPRICE")),
                            q.text("OPTIONTYPE"),
                            common::plainNumber(net),
                            rated ? common::plainNumber(q.dec("MKTRATE")) : QString(),
                            rated ? common::fixedTwo(db::roundHalfAway(net * q.dec("MKTRATE"), 2)) : QString(),
                            q.isNull("BROK_STAX") ? QString() : common::fixedTwo(q.dec("BROK_STAX"))};
    }
    return rows;
}

}  // namespace notes
