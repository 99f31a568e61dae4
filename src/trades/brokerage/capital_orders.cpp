#include "trades/brokerage/capital_orders.h"

#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

void chargeCapitalOrders(const CapitalOrderRequest& r) {
    if (!r.from.isValid() || !r.to.isValid()) return;
    QVariantList args{r.from, r.to};
    QString client;
    if (!r.client.isEmpty()) {
        client = QStringLiteral(" AND x.TRN_CLIENTCD = CAST(? AS varchar)");
        args << r.client;
    }
    db::Transaction tx(con());
    db::execute(
        con(),
        sqlText(QStringLiteral(
                    "WITH t AS MATERIALIZED (\n"
                    "  SELECT x.ctid AS rid, x.TRN_DATE AS day, x.TRN_CLIENTCD AS client, x.TRN_ORDNO AS ordno,\n"
                    "         x.TRN_BROK IS NULL OR coalesce(x.BROKRECAL = 'Y', false) AS ours\n"
                    "  FROM {TRNMAST} x WHERE x.TRN_DATE BETWEEN CAST(? AS date) AND CAST(? AS date)\n"
                    "    AND coalesce(x.TRN_ORDNO, '') <> ''%1),\n"
                    "o AS (SELECT t.day, t.client, t.ordno, count(*) AS n FROM t GROUP BY 1, 2, 3),\n"
                    "oc AS (SELECT DISTINCT o.day, o.client FROM o),\n"
                    "sc AS (\n"
                    "  SELECT oc.day, oc.client, CASE WHEN own.found THEN own.amt ELSE com.amt END AS amt FROM oc\n"
                    "  LEFT JOIN LATERAL (SELECT true AS found, f.FIXAMT AS amt FROM {FIXBROKMAST} f WHERE f.CLIENTCD = oc.client\n"
                    "                     AND f.BROKTYPE = 'OB' AND f.DATEFR <= oc.day AND f.DATETO >= oc.day ORDER BY f.DATEFR DESC LIMIT 1) own ON true\n"
                    "  LEFT JOIN LATERAL (SELECT f.FIXAMT AS amt FROM {FIXBROKMAST} f WHERE f.CLIENTCD = 'ZZZZZZ'\n"
                    "                     AND f.BROKTYPE = 'OB' AND f.DATEFR <= oc.day AND f.DATETO >= oc.day ORDER BY f.DATEFR DESC LIMIT 1) com ON true\n"
                    "  WHERE EXISTS (SELECT 1 FROM {SCHEMEMST} s WHERE s.CLIENTCD = oc.client AND s.SCHEME = 'OB'\n"
                    "                AND s.DATEFR <= oc.day AND s.DATETO >= oc.day)),\n"
                    "ob AS (SELECT o.day, o.client, o.ordno, coalesce(sc.amt, 0) * o.n AS b FROM o JOIN sc ON sc.day = o.day AND sc.client = o.client),\n"
                    "w AS (\n"
                    "  SELECT t.rid, t.ours, ob.b,\n"
                    "         row_number() OVER (PARTITION BY t.day, t.client, t.ordno ORDER BY t.ours DESC, t.rid) AS k\n"
                    "  FROM t JOIN ob ON ob.day = t.day AND ob.client = t.client AND ob.ordno = t.ordno)\n"
                    "UPDATE {TRNMAST} x SET TRN_BROK = CASE WHEN w.k = 1 THEN w.b ELSE 0 END, BROKRECAL = 'Y'\n"
                    "FROM w WHERE x.ctid = w.rid AND (w.ours OR w.k = 1)")
                    .arg(client)),
        args);
    tx.commit();
}

}  // namespace brokerage
