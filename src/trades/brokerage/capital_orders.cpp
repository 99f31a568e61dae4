#include "trades/brokerage/capital_orders.h"

#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

// The orders are grouped in slices of whole clients, one process of a parallel read each, so that
// no process hands a part of an order to another.
constexpr int kOrderSlices = 4;

}  // namespace

void chargeCapitalOrders(const CapitalOrderRequest& r) {
    if (!r.from.isValid() || !r.to.isValid()) return;
    // The rows of the range (both reads of the day: the orders' counts and the write).
    QString rows = QStringLiteral("x.TRN_DATE BETWEEN CAST(? AS date) AND CAST(? AS date) AND coalesce(x.TRN_ORDNO, '') <> ''");
    QVariantList rowArgs{r.from, r.to};
    if (!r.client.isEmpty()) {
        rows += QStringLiteral(" AND x.TRN_CLIENTCD = CAST(? AS varchar)");
        rowArgs << r.client;
    }
    const QString writable = QStringLiteral("x.TRN_BROK IS NULL OR coalesce(x.BROKRECAL = 'Y', false)");
    db::Transaction tx(con());
    // One writer of the book at a time, and the statements' snapshots taken only once the others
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
    // write (empty or marked by an earlier run), else its first row, which is then the first of
    // the others (each row meets one of the two minimums only).
    const QString first = QStringLiteral("coalesce(min(x.ctid) FILTER (WHERE %1), min(x.ctid) FILTER (WHERE NOT (%1)))").arg(writable);
    QString slices;
    QVariantList args{r.from, r.to, r.from};
    for (int slice = 0; slice < kOrderSlices; ++slice) {
        if (slice > 0) slices += QStringLiteral("\nUNION ALL\n");
        slices += QStringLiteral("(SELECT ") + byDay("o.day, ") +
                  QStringLiteral("o.client, o.ordno, o.first, coalesce(sc.amt, 0) * o.n AS b FROM (\n"
                                 "  SELECT ") +
                  byDay("x.TRN_DATE AS day, ") +
                  QStringLiteral("x.TRN_CLIENTCD AS client, x.TRN_ORDNO AS ordno, count(*) AS n, %1 AS first\n"
                                 "  FROM {TRNMAST} x WHERE %2 AND %3 GROUP BY ")
                      .arg(first, rows, db::sliceOf(QStringLiteral("x.TRN_CLIENTCD"), kOrderSlices, slice)) +
                  byDay("x.TRN_DATE, ") + QStringLiteral("x.TRN_CLIENTCD, x.TRN_ORDNO) o JOIN sc ON sc.client = o.client") +
                  byDay(" AND sc.day = o.day") + QStringLiteral(" ORDER BY o.first)");
        args += rowArgs;
    }
    // The orders of the scheme clients with their charges, read in parallel (a statement that
    // writes never is) into a table of the transaction. The rates are per day of the range and
    // client on the scheme; each slice works them out for itself (a table computed once for all
    // would be read by the leader alone) and its orders meet them in one join. Each slice keeps its
    // orders in the order of their carriers (a row's place is its page, then its line): the write
    // meets the day's rows in the order they lie, and so finds the orders it looks up next to the
    // ones it has just met. The slices are gathered as they come: merging them into one order
    // would only cost the leader time, the write meets every slice's orders in step.
    const QString orders =
        QStringLiteral(
            "CREATE TEMP TABLE capital_orders ON COMMIT DROP AS\n"
            "WITH d AS NOT MATERIALIZED (\n"
            "  SELECT CAST(? AS date) + g AS day FROM generate_series(0, CAST(? AS date) - CAST(? AS date)) g),\n"
            // The latest rate row of each client (and of the common code) per day.
            "rates AS NOT MATERIALIZED (\n"
            "  SELECT DISTINCT ON (f.CLIENTCD, d.day) d.day, f.CLIENTCD AS client, f.FIXAMT AS amt\n"
            "  FROM {FIXBROKMAST} f JOIN d ON f.DATEFR <= d.day AND f.DATETO >= d.day\n"
            "  WHERE f.BROKTYPE = 'OB' ORDER BY f.CLIENTCD, d.day, f.DATEFR DESC),\n"
            "sc AS NOT MATERIALIZED (\n"
            "  SELECT oc.day, oc.client, CASE WHEN own.client IS NOT NULL THEN own.amt ELSE com.amt END AS amt\n"
            "  FROM (SELECT DISTINCT d.day, s.CLIENTCD AS client FROM d JOIN {SCHEMEMST} s\n"
            "        ON s.SCHEME = 'OB' AND s.DATEFR <= d.day AND s.DATETO >= d.day) oc\n"
            "  LEFT JOIN rates own ON own.client = oc.client AND own.day = oc.day\n"
            "  LEFT JOIN rates com ON com.client = 'ZZZZZZ' AND com.day = oc.day)\n"
            "SELECT ") +
        byDay("day, ") + QStringLiteral("client, ordno, first, b FROM (\n%1) o").arg(slices);
    {
        // Each slice hashes its groups; its sort is only the carriers' order.
        const db::LocalSettings parallel(con(), db::sliceSettings(kOrderSlices) +
                                                    QList<std::pair<QString, QString>>{{QStringLiteral("enable_sort"), QStringLiteral("off")}});
        db::execute(con(), db::withLiterals(con(), sqlText(orders), args));
    }
    {
        // Its size, so that the write hashes the orders rather than the day's rows; the size is
        // all that plan needs, and the smallest sample gives it.
        const db::LocalSettings sample(con(), {{"default_statistics_target", "1"}});
        db::execute(con(), QStringLiteral("ANALYZE pg_temp.capital_orders"));
    }
    // The day's rows meet the orders in the order they lie, and are written in that order.
    const QString write = QStringLiteral(
                              "UPDATE {TRNMAST} x SET TRN_BROK = CASE WHEN x.ctid = o.first THEN o.b ELSE 0 END, BROKRECAL = 'Y'\n"
                              "FROM pg_temp.capital_orders o\n"
                              "WHERE %1 AND x.TRN_CLIENTCD = o.client AND x.TRN_ORDNO = o.ordno") +
                          byDay(" AND x.TRN_DATE = o.day") + QStringLiteral(" AND (%2 OR x.ctid = o.first)");
    db::execute(con(), sqlText(write.arg(rows, writable)), rowArgs);
    db::execute(con(), QStringLiteral("DROP TABLE pg_temp.capital_orders"));
    tx.commit();
}

}  // namespace brokerage
