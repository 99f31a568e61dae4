#include "trades/brokerage/capital_orders.h"

#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

void chargeCapitalOrders(const CapitalOrderRequest& r) {
    if (!r.from.isValid() || !r.to.isValid()) return;
    // The rows of the range (both reads of the day: the orders' counts and the write).
    QString rows = QStringLiteral("x.TRN_DATE BETWEEN CAST(? AS date) AND CAST(? AS date) AND coalesce(x.TRN_ORDNO, '') <> ''");
    QVariantList rowArgs{r.from, r.to};
    if (!r.client.isEmpty()) {
        rows += QStringLiteral(" AND x.TRN_CLIENTCD = CAST(? AS varchar)");
        rowArgs << r.client;
    }
    db::Transaction tx(con());
    // One writer of the book at a time, and the statement's snapshot taken only once the others
    // have committed: a run that met another's uncommitted rows would recheck them against
    // carriers read before they moved and write 0 on every row of the order.
    db::execute(con(), QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tbl("TRNMAST")));
    // The orders meet their clients' rates and their rows by hashing (the planner, multiplying the
    // keys' selectivities, would otherwise expect a handful of rows and loop over them).
    db::LocalSettings::untilTransactionEnds(
        con(), {{"work_mem", "160MB"}, {"enable_nestloop", "off"}, {"enable_mergejoin", "off"}, {"jit", "off"}});
    // A run of one day (the usual one) leaves the day out of the orders' keys: every row and rate
    // is of that day, and each key less is hashed and compared once per row of the day.
    const bool oneDay = r.from == r.to;
    const auto byDay = [oneDay](const char* key) { return oneDay ? QString() : QString::fromLatin1(key); };
    // Per order its rows and the row that carries its charge: the first of the rows a run may
    // write (empty or marked by an earlier run), else its first row. The rates are per day of the
    // range and client on the scheme, computed once (rather than joined to every order in turn),
    // so the orders are read once; the orders meet them before the day's rows meet the orders (the
    // fence keeps the planner, which expects a handful of joined rows, from hashing the whole day
    // to meet the rates after). The day's keys are compared as expressions, which hide their
    // columns' statistics: the planner, which has none for the orders, would otherwise hash the
    // whole day and write its rows in the orders' order, all over the table; so the orders are
    // hashed and the rows written in the order they lie.
    const QString text =
        QStringLiteral(
            "WITH d AS (SELECT CAST(? AS date) + g AS day FROM generate_series(0, CAST(? AS date) - CAST(? AS date)) g),\n"
            // The latest rate row of each client (and of the common code) per day.
            "rates AS (SELECT DISTINCT ON (f.CLIENTCD, d.day) d.day, f.CLIENTCD AS client, f.FIXAMT AS amt\n"
            "          FROM {FIXBROKMAST} f JOIN d ON f.DATEFR <= d.day AND f.DATETO >= d.day\n"
            "          WHERE f.BROKTYPE = 'OB' ORDER BY f.CLIENTCD, d.day, f.DATEFR DESC),\n"
            "sc AS MATERIALIZED (\n"
            "  SELECT oc.day, oc.client, CASE WHEN own.client IS NOT NULL THEN own.amt ELSE com.amt END AS amt\n"
            "  FROM (SELECT DISTINCT d.day, s.CLIENTCD AS client FROM d JOIN {SCHEMEMST} s\n"
            "        ON s.SCHEME = 'OB' AND s.DATEFR <= d.day AND s.DATETO >= d.day) oc\n"
            "  LEFT JOIN rates own ON own.client = oc.client AND own.day = oc.day\n"
            "  LEFT JOIN rates com ON com.client = 'ZZZZZZ' AND com.day = oc.day),\n"
            "o AS (\n"
            "  SELECT ") +
        byDay("x.TRN_DATE AS day, ") +
        QStringLiteral(
            "x.TRN_CLIENTCD AS client, x.TRN_ORDNO AS ordno, count(*) AS n,\n"
            "         coalesce(min(x.ctid) FILTER (WHERE %2), min(x.ctid)) AS first\n"
            "  FROM {TRNMAST} x WHERE %1 GROUP BY ") +
        byDay("x.TRN_DATE, ") +
        QStringLiteral(
            "x.TRN_CLIENTCD, x.TRN_ORDNO)\n"
            "UPDATE {TRNMAST} x SET TRN_BROK = CASE WHEN x.ctid = ob.first THEN ob.b ELSE 0 END, BROKRECAL = 'Y'\n"
            "FROM (SELECT o.client, o.ordno, o.first, coalesce(sc.amt, 0) * o.n AS b") +
        byDay(", o.day") +
        QStringLiteral(
            "\n"
            "      FROM o JOIN sc ON sc.client = o.client") +
        byDay(" AND sc.day = o.day") +
        QStringLiteral(
            " OFFSET 0) ob\n"
            "WHERE %1 AND CAST(x.TRN_CLIENTCD AS text) || '' = ob.client AND CAST(x.TRN_ORDNO AS text) || '' = ob.ordno") +
        byDay(" AND x.TRN_DATE + 0 = ob.day") +
        QStringLiteral(
            "\n"
            "  AND (%2 OR x.ctid = ob.first)");
    db::execute(con(), sqlText(text.arg(rows, QStringLiteral("x.TRN_BROK IS NULL OR coalesce(x.BROKRECAL = 'Y', false)"))),
                QVariantList{r.from, r.to, r.from} + rowArgs + rowArgs);
    tx.commit();
}

}  // namespace brokerage
