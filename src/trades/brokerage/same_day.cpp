#include "trades/brokerage/same_day.h"

#include "common/db_helpers.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

// Per row of the scope: the side totals of its group and the running total of its side in serial
// order; then its flag, its cut quantity and the rest to insert. The windows read straight into
// m (r is not stored on its own), and they add whole quantities as bigint, which is exact for
// TRN_QTY (numeric(9)) and cheaper than numeric additions. The writes fetch m's rows by their
// tuple ids in one scan, in the order they lie, and meet m by hashing, without a second read of
// the day; the cut rows are written apart, as only they hand back what their rests copy. The
// statement hands back how many rows it was to write and how many it wrote.
const char* const kMatch =
    "r AS (\n"
    "  SELECT x.ctid AS tid, coalesce(x.TRN_QTY, 0) AS q, x.SECURITYNAME IS NOT NULL AS grouped, {START} AS base,\n"
    "         x.BROKFLAG AS cur, {MATCHED} AS inmatch{CARRY},\n"
    "         sum(greatest(CAST(x.TRN_QTY AS bigint), 0)) OVER w AS bought, sum(greatest(-CAST(x.TRN_QTY AS bigint), 0)) OVER w AS sold,\n"
    "         sum(greatest(CAST(x.TRN_QTY AS bigint), 0)) OVER (w ORDER BY x.TRN_SLNO, x.ROWID ROWS UNBOUNDED PRECEDING) AS runbuy,\n"
    "         sum(greatest(-CAST(x.TRN_QTY AS bigint), 0)) OVER (w ORDER BY x.TRN_SLNO, x.ROWID ROWS UNBOUNDED PRECEDING) AS runsell\n"
    "  FROM {SLBTRNMAST} x{JOINS}\n"
    "  WHERE x.TRADE_DATE = CAST(? AS date) AND coalesce(x.EXCHANGE, 'NFO') = CAST(? AS varchar) AND x.TRADESTATUS NOT IN ('BF', 'CF')\n"
    "    {ROWS}\n"
    "  WINDOW w AS (PARTITION BY x.CLIENTCODE, x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE)),\n"
    "s AS (\n"
    "  SELECT r.*, CASE WHEN r.q > 0 THEN r.sold ELSE r.bought END AS other, CASE WHEN r.q > 0 THEN r.runbuy ELSE r.runsell END AS run,\n"
    "         r.grouped AND r.bought <> r.sold AND r.bought <> 0 AND r.sold <> 0 AND r.q <> 0 AS matching,\n"
    "         (r.q > 0) = (r.bought > r.sold) AS larger FROM r),\n"
    "m AS MATERIALIZED (\n"
    "  SELECT s.tid, s.cur, CASE WHEN NOT s.inmatch THEN s.cur\n"
    "                     WHEN s.grouped AND s.bought = s.sold THEN 'SD'\n"
    "                     WHEN NOT s.matching THEN s.base\n"
    "                     WHEN NOT s.larger OR s.run - abs(s.q) < s.other THEN 'SD'\n"
    "                     ELSE coalesce(s.base, 'NN') END AS flag,\n"
    "         CASE WHEN s.inmatch AND s.matching AND s.larger AND s.run - abs(s.q) < s.other AND s.run > s.other\n"
    "              THEN sign(s.q) * (s.run - s.other) END AS rest{MCARRY}\n"
    "  FROM s),\n"
    "w AS (\n"
    "  UPDATE {SLBTRNMAST} x SET BROKFLAG = m.flag{SETS}\n"
    "  FROM m WHERE x.ctid = m.tid AND x.ctid = ANY (ARRAY(SELECT m.tid FROM m WHERE m.rest IS NULL))\n"
    "    AND m.rest IS NULL AND (x.BROKFLAG IS DISTINCT FROM m.flag{WRITTEN})\n"
    "  RETURNING 1),\n"
    "u AS (\n"
    "  UPDATE {SLBTRNMAST} x SET BROKFLAG = m.flag, TRN_QTY = x.TRN_QTY - m.rest{CUTSETS}\n"
    "  FROM m WHERE x.ctid = m.tid AND x.ctid = ANY (ARRAY(SELECT m.tid FROM m WHERE m.rest IS NOT NULL)) AND m.rest IS NOT NULL\n"
    "  RETURNING m.rest, {RETURNED}, {RESTBROK} AS restbrok),\n"
    "i AS (\n"
    "  INSERT INTO {SLBTRNMAST} ({COPIED}, TRN_BROK, TRN_QTY, TRN_SLNO, BROKFLAG, BROKRECAL)\n"
    "  SELECT {COPIED}, u.restbrok, u.rest, nextval('{SYSDBSEQUENCE}'), 'NN', 'Y' FROM u\n"
    "  RETURNING 1)\n"
    "SELECT (SELECT count(*) FROM m WHERE m.rest IS NOT NULL OR m.cur IS DISTINCT FROM m.flag{DUE}),\n"
    "       (SELECT count(*) FROM w) + (SELECT count(*) FROM i)";

// The columns a cut row's rest copies.
const char* const kCopied =
    "TRADE_DATE, TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, MKT_TYPE, "
    "USERID, BRANCHID, BUYSELLIND, TRADEPRICE, NETPRICE, CLIENTCODE, OPENCLOSFLAG, TRADE_TIME, ORDERNO, POSTINGFLAG, "
    "ORGCLIENTID, TMID, BROKROUND, EXCHANGE";

}  // namespace

void matchSameDay(const SameDayScope& scope) {
    QString text = QLatin1String(kMatch);
    text.replace(QStringLiteral("{START}"), scope.start == SameDayScope::Start::ResetToNormal
                                                ? QStringLiteral("CAST('NN' AS varchar)")
                                                : QStringLiteral("CASE WHEN x.POSTINGFLAG IS NULL THEN NULL ELSE x.BROKFLAG END"));
    text.replace(QStringLiteral("{ROWS}"), scope.rows);
    text.replace(QStringLiteral("{JOINS}"), scope.joins);
    text.replace(QStringLiteral("{MATCHED}"), scope.matched);
    QString carry, mcarry;
    for (const auto& [name, expression] : scope.carried) {
        carry += QStringLiteral(", ") + expression + QStringLiteral(" AS ") + name;
        mcarry += QStringLiteral(", s.") + name;
    }
    text.replace(QStringLiteral("{CARRY}"), carry);
    text.replace(QStringLiteral("{MCARRY}"), mcarry);
    if (scope.amount.isEmpty()) {
        text.replace(QStringLiteral("{RESTBROK}"), QStringLiteral("x.TRN_BROK"));
        text.replace(QStringLiteral("{SETS}"), QString());
        text.replace(QStringLiteral("{CUTSETS}"), QString());
        text.replace(QStringLiteral("{WRITTEN}"), QString());
        text.replace(QStringLiteral("{DUE}"), QString());
    } else {
        auto amount = [&](const QString& qty, const QString& flag) {
            return QString(scope.amount).replace(QStringLiteral("{QTY}"), qty).replace(QStringLiteral("{FLAG}"), flag);
        };
        text.replace(QStringLiteral("{RESTBROK}"),
                     QStringLiteral("CASE WHEN m.priced THEN %1 ELSE x.TRN_BROK END").arg(amount(QStringLiteral("m.rest"), QStringLiteral("'NN'"))));
        const auto sets = [&](const QString& qty) {
            return QStringLiteral(",\n  TRN_BROK = CASE WHEN m.priced THEN %1 ELSE x.TRN_BROK END,\n"
                                  "  BROKRECAL = CASE WHEN m.priced THEN 'Y' ELSE x.BROKRECAL END")
                .arg(amount(qty, QStringLiteral("m.flag")));
        };
        text.replace(QStringLiteral("{SETS}"), sets(QStringLiteral("x.TRN_QTY")));
        text.replace(QStringLiteral("{CUTSETS}"), sets(QStringLiteral("(x.TRN_QTY - m.rest)")));
        text.replace(QStringLiteral("{WRITTEN}"), QStringLiteral(" OR m.priced"));
        text.replace(QStringLiteral("{DUE}"), QStringLiteral(" OR m.priced"));
    }
    // The cut rows hand back what their rests copy (the copied columns are not written), so the
    // rests need no second read of the day; the other rows are written apart and hand back nothing.
    QString returned;
    for (const QString& column : QString::fromLatin1(kCopied).split(QStringLiteral(", ")))
        returned += QStringLiteral("%1x.%2").arg(returned.isEmpty() ? QString() : QStringLiteral(", "), column);
    text.replace(QStringLiteral("{RETURNED}"), returned);
    text.replace(QStringLiteral("{COPIED}"), QLatin1String(kCopied));
    text = (scope.ctes.isEmpty() ? QStringLiteral("WITH ") : QStringLiteral("WITH ") + scope.ctes + QStringLiteral(",\n")) + text;
    // Within the one statement a row's tuple id stays its own, but a row that another session
    // writes before the statement comes to it is missed: a write short of what the matching was to
    // write fails, and the caller's run is undone.
    const QString sql = sqlText(text);
    db::Transaction tx(con());
    db::Query q(con(), sql, scope.cteArgs + QVariantList{scope.day, exchangeOf(scope.exchange)} + scope.rowArgs);
    q.next();
    requireAllWritten(q.integer(0), q.integer(1), sql);
    tx.commit();
}

void setBFlag(const QString& tradeDate, const QString& client, const QString& securityName, const QString& optionType,
              const QString& strikePrice, const QString& exchange) {
    SameDayScope s;
    s.day = dayOf(tradeDate);
    s.exchange = exchange;
    s.rows = QStringLiteral("AND x.CLIENTCODE = ? AND x.SECURITYNAME = ? AND x.OPTIONTYPE IS NOT DISTINCT FROM CAST(? AS varchar)\n"
                            "    AND x.STRIKEPRICE IS NOT DISTINCT FROM CAST(? AS numeric)");
    s.rowArgs = {client, securityName, optionType, strikePrice.trimmed().isEmpty() ? QVariant() : QVariant(strikePrice)};
    matchSameDay(s);
}

void CalcSameDayBrokerage(const QString& tableName, const QString& client, const QString& contract, const QString& tradeDate,
                          bool strikeFlag, QString& exchange) {
    if (exchange.isEmpty()) exchange = QStringLiteral("NFO");
    const QString table = tradeTable(tableName);
    const QDate day = dayOf(tradeDate);
    const bool cap = strikeDateCapApplies(exchange, day);
    // The rows are read locked and written by key: a row that another session was writing is read
    // as that session left it, and met by its key rather than by the place its write moved it from.
    QString sql = QStringLiteral(
        "WITH p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS exch, CAST(? AS varchar) AS client,\n"
        "    CAST(? AS varchar) AS cont, CAST(? AS boolean) AS addstrike, CAST(? AS boolean) AS capon),\n"
        "st AS (SELECT true AS has, f.FOBROKFLAG AS flag, f.BROKUPTODEC AS dec FROM {PARTYMST_FIXES} f CROSS JOIN p\n"
        "       WHERE f.PAR_CODE = p.client AND coalesce(f.EXCHANGE, 'NFO') = p.exch LIMIT 1),\n"
        "lot AS (SELECT (SELECT coalesce(k.LOTSIZE, 1) FROM {CONTRACTS} k WHERE k.CONTNAME = p.cont AND coalesce(k.EXCHANGE, 'NFO') = p.exch\n"
        "                ORDER BY k.ROWID LIMIT 1) AS l,\n"
        "               (SELECT coalesce(k.LOTSIZE, 0) FROM {CONTRACTS} k WHERE k.CONTNAME = p.cont ORDER BY k.ROWID LIMIT 1) AS gl FROM p),\n"
        "r AS (\n"
        "  SELECT x.ROWID AS rid, x.TRN_QTY AS q, x.TRADEPRICE AS tp, coalesce(x.INSTRUMENT_TYPE, '') AS itype,\n"
        "         x.TRADEPRICE + CASE WHEN p.addstrike THEN x.STRIKEPRICE ELSE 0 END AS price\n"
        "  FROM {T} x CROSS JOIN p\n"
        "  WHERE x.CLIENTCODE = p.client AND x.TRADE_DATE = p.day AND x.BROKFLAG = 'SD' AND x.TRADESTATUS NOT IN ('BF', 'CF')\n"
        "    AND x.SECURITYNAME = p.cont AND coalesce(x.EXCHANGE, 'NFO') = p.exch\n"
        "  FOR UPDATE OF x),\n"
        "a AS (\n"
        "  SELECT r.*, lot.l, lot.gl, coalesce(st.has, false) AS has, st.flag, st.dec, s.found,\n"
        "         CASE WHEN r.q > 0 THEN s.buy ELSE s.sell END AS k, s.fixmin, s.broktype, p.capon\n"
        "  FROM r CROSS JOIN p CROSS JOIN lot LEFT JOIN st ON true\n"
        "  LEFT JOIN LATERAL (\n"
        "    SELECT true AS found, coalesce(s.FIXEDBROK, 0) AS buy, coalesce(s.FIXEDBROKSALE, 0) AS sell,\n"
        "           coalesce(s.FIXMIN, 0) AS fixmin, coalesce(s.BROKTYPE, 'Value') AS broktype\n"
        "    FROM {FOBROKSLAB} s\n"
        "    WHERE s.SLB_CLIENTCD = p.client AND s.SLBFROM <= p.day AND s.SLBTO >= p.day AND s.SLB_BROKTYPE = 'SD'\n"
        "      AND coalesce(s.EXCHANGE, 'NFO') = p.exch AND s.SLB_CONTRACT IN (r.itype, 'All Type')\n"
        "    ORDER BY s.SLB_CONTRACT = r.itype DESC, s.ROWID DESC LIMIT 1) s ON true),\n"
        "b AS (\n"
        "  SELECT a.*, a.price * a.k / 100 AS c FROM a),\n"
        "c AS (\n"
        "  SELECT b.*, coalesce(CASE WHEN NOT coalesce(b.found, false) THEN false WHEN b.broktype = 'Value' THEN b.k <> 0 AND b.c < b.fixmin\n"
        "                            ELSE b.c < b.fixmin / b.l END, false) AS minimum\n"
        "  FROM b),\n"
        "d AS (\n"
        "  SELECT c.*, CASE WHEN NOT coalesce(c.found, false) THEN 0 WHEN NOT c.minimum THEN c.c\n"
        "                   WHEN c.broktype = 'Value' THEN c.fixmin ELSE c.fixmin / c.l END AS rate,\n"
        "         CAST(CASE WHEN c.minimum THEN 9 WHEN c.has AND c.dec > 2 THEN c.dec ELSE 2 END AS integer) AS places,\n"
        "         CASE WHEN (c.flag = 'P') = (c.q < 0) THEN 1 ELSE -1 END AS sgn\n"
        "  FROM c),\n"
        "e AS (\n"
        "  SELECT d.*, round(d.rate, d.places) AS rr, round(round(d.rate, d.places) * abs(d.q), 2) AS b0,\n"
        "         CASE WHEN d.capon AND d.has AND coalesce(d.flag, '') <> 'N' AND p.cont LIKE 'OPT%'\n"
        "              THEN greatest(round(abs(d.q) * d.tp * 2.5 / 100, 2), round(abs(d.q) / d.gl * 100, 2)) END AS cap\n"
        "  FROM d CROSS JOIN p),\n"
        "f AS (SELECT e.*, coalesce(e.b0 > e.cap, false) AS over, CASE WHEN e.b0 > e.cap THEN e.cap ELSE e.b0 END AS amt FROM e),\n"
        "w AS (UPDATE {T} t SET\n"
        "  BROKROUND = CASE WHEN f.has AND coalesce(f.flag, '') <> 'N' AND f.over THEN abs(f.amt / f.q)\n"
        "                   WHEN f.minimum THEN f.rate ELSE {o}.round_half_even(f.rate, f.places) END,\n"
        "  TRN_BROKOLD = CASE WHEN f.has AND coalesce(f.flag, '') <> 'N' AND f.over THEN f.b0 ELSE t.TRN_BROKOLD END,\n"
        "  TRN_BROK = CASE WHEN NOT f.has THEN t.TRN_BROK WHEN f.flag = 'N' THEN 0 WHEN f.flag = 'C' THEN f.amt\n"
        "                  WHEN f.flag = 'P' THEN -f.amt ELSE t.TRN_BROK END,\n"
        "  NETPRICE = CASE WHEN NOT f.has THEN t.NETPRICE WHEN f.flag = 'N' THEN f.tp\n"
        "                  WHEN f.flag IN ('C', 'P') THEN f.tp + f.sgn * f.rr ELSE t.NETPRICE END\n"
        "FROM f WHERE t.ROWID = f.rid RETURNING 1)\n"
        "SELECT (SELECT count(*) FROM r), (SELECT count(*) FROM w)");
    sql.replace(QStringLiteral("{T}"), table);
    sql = sqlText(sql);
    db::Transaction tx(con());
    db::Query q(con(), sql, {day, exchange, client, contract, strikeFlag, cap});
    q.next();
    requireAllWritten(q.integer(0), q.integer(1), sql);
    tx.commit();
}

}  // namespace brokerage
