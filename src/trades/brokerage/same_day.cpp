#include "trades/brokerage/same_day.h"

#include <QStringList>
#include <vector>

#include "common/db_helpers.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

struct Leg {
    qint64 rowId;
    qint64 qty;  // absolute
};

QString idList(const std::vector<qint64>& ids) {
    QStringList t;
    for (qint64 id : ids) t << QString::number(id);
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

void flagRows(const std::vector<qint64>& ids, const char* flag) {
    if (ids.empty()) return;
    db::execute(con(), sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET BROKFLAG = ? WHERE ROWID = ANY(CAST(? AS bigint[]))")),
                {QString::fromLatin1(flag), idList(ids)});
}

// Walks one side against the other side's total: every row up to the matched quantity "SD", the
// straddling row cut to what it matches and its rest split off, the unflagged rest "NN".
void matchSide(const std::vector<Leg>& side, qint64 otherTotal, int sign, const QString& client, const QString& security) {
    std::vector<qint64> matched, rest;
    qint64 total = 0;
    for (const Leg& leg : side) {
        if (total >= otherTotal) {
            rest.push_back(leg.rowId);
            continue;
        }
        total += leg.qty;
        matched.push_back(leg.rowId);
        if (total > otherTotal) {
            const qint64 over = total - otherTotal;
            db::execute(con(), sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET TRN_QTY = ? WHERE ROWID = ?")),
                        {sign * (leg.qty - over), leg.rowId});
            split(leg.rowId, sign * over, client, security);
        }
    }
    flagRows(matched, "SD");
    if (rest.empty()) return;
    db::execute(con(),
                sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET BROKFLAG = 'NN' WHERE ROWID = ANY(CAST(? AS bigint[])) "
                                       "AND coalesce(BROKFLAG, '') = ''")),
                {idList(rest)});
}

}  // namespace

void setBFlag(const QString& tradeDate, const QString& client, const QString& securityName, const QString& optionType,
              const QString& strikePrice, const QString& exchange) {
    const QString group = QStringLiteral(
        "TRADE_DATE = ? AND CLIENTCODE = ? AND SECURITYNAME = ? AND OPTIONTYPE IS NOT DISTINCT FROM CAST(? AS varchar)\n"
        "AND STRIKEPRICE IS NOT DISTINCT FROM CAST(? AS numeric) AND coalesce(EXCHANGE, 'NFO') = ? AND TRADESTATUS NOT IN ('BF', 'CF')");
    const QVariantList args{dayOf(tradeDate), client, securityName, optionType,
                            strikePrice.trimmed().isEmpty() ? QVariant() : QVariant(strikePrice), exchangeOf(exchange)};
    db::execute(con(), sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET BROKFLAG = NULL WHERE POSTINGFLAG IS NULL AND ") + group),
                args);
    std::vector<Leg> buys, sells;
    qint64 bought = 0, sold = 0;
    db::Query q(con(), sqlText(QStringLiteral("SELECT ROWID, TRN_QTY FROM {SLBTRNMAST} WHERE TRN_QTY <> 0 AND ") + group +
                               QStringLiteral(" ORDER BY TRN_SLNO, ROWID")),
                args);
    while (q.next()) {
        const qint64 qty = q.integer(1);
        if (qty > 0) {
            buys.push_back({q.integer(0), qty});
            bought += qty;
        } else {
            sells.push_back({q.integer(0), -qty});
            sold -= qty;
        }
    }
    if (bought == sold) {
        db::execute(con(), sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET BROKFLAG = 'SD' WHERE ") + group), args);
        return;
    }
    if (bought == 0 || sold == 0) return;
    std::vector<qint64> ids;
    if (bought > sold) {
        for (const Leg& l : sells) ids.push_back(l.rowId);
        flagRows(ids, "SD");
        matchSide(buys, sold, 1, client, securityName);
    } else {
        for (const Leg& l : buys) ids.push_back(l.rowId);
        flagRows(ids, "SD");
        matchSide(sells, bought, -1, client, securityName);
    }
}

void split(qint64 rowId, qint64 quantity, const QString& client, const QString& securityName) {
    const qint64 serial = common::NextSequenceNo();
    const QString copied = QStringLiteral(
        "TRADE_DATE, TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, MKT_TYPE, "
        "USERID, BRANCHID, BUYSELLIND, TRADEPRICE, NETPRICE, CLIENTCODE, OPENCLOSFLAG, TRADE_TIME, ORDERNO, POSTINGFLAG, "
        "ORGCLIENTID, TMID, TRN_BROK, BROKROUND, EXCHANGE");
    db::execute(con(),
                sqlText(QStringLiteral("INSERT INTO {SLBTRNMAST} (%1, TRN_QTY, TRN_SLNO, BROKFLAG, BROKRECAL) "
                                       "SELECT %1, ?, ?, 'NN', 'Y' FROM {SLBTRNMAST} WHERE ROWID = ? AND CLIENTCODE = ? AND SECURITYNAME = ?")
                            .arg(copied)),
                {quantity, serial, rowId, client, securityName});
}

void CalcSameDayBrokerage(const QString& tableName, const QString& client, const QString& contract, const QString& tradeDate,
                          bool strikeFlag, QString& exchange) {
    if (exchange.isEmpty()) exchange = QStringLiteral("NFO");
    const QString table = tradeTable(tableName);
    const QDate day = dayOf(tradeDate);
    const bool cap = strikeDateCapApplies(exchange, day);
    QString sql = QStringLiteral(
        "WITH p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS exch, CAST(? AS varchar) AS client,\n"
        "    CAST(? AS varchar) AS cont, CAST(? AS boolean) AS addstrike, CAST(? AS boolean) AS capon),\n"
        "st AS (SELECT true AS has, f.FOBROKFLAG AS flag, f.BROKUPTODEC AS dec FROM {PARTYMST_FIXES} f CROSS JOIN p\n"
        "       WHERE f.PAR_CODE = p.client AND coalesce(f.EXCHANGE, 'NFO') = p.exch LIMIT 1),\n"
        "lot AS (SELECT (SELECT coalesce(k.LOTSIZE, 1) FROM {CONTRACTS} k WHERE k.CONTNAME = p.cont AND coalesce(k.EXCHANGE, 'NFO') = p.exch\n"
        "                ORDER BY k.ROWID LIMIT 1) AS l,\n"
        "               (SELECT coalesce(k.LOTSIZE, 0) FROM {CONTRACTS} k WHERE k.CONTNAME = p.cont ORDER BY k.ROWID LIMIT 1) AS gl FROM p),\n"
        "r AS (\n"
        "  SELECT x.ctid AS rid, x.TRN_QTY AS q, x.TRADEPRICE AS tp, coalesce(x.INSTRUMENT_TYPE, '') AS itype,\n"
        "         x.TRADEPRICE + CASE WHEN p.addstrike THEN x.STRIKEPRICE ELSE 0 END AS price\n"
        "  FROM {T} x CROSS JOIN p\n"
        "  WHERE x.CLIENTCODE = p.client AND x.TRADE_DATE = p.day AND x.BROKFLAG = 'SD' AND x.TRADESTATUS NOT IN ('BF', 'CF')\n"
        "    AND x.SECURITYNAME = p.cont AND coalesce(x.EXCHANGE, 'NFO') = p.exch),\n"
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
        "f AS (SELECT e.*, coalesce(e.b0 > e.cap, false) AS over, CASE WHEN e.b0 > e.cap THEN e.cap ELSE e.b0 END AS amt FROM e)\n"
        "UPDATE {T} t SET\n"
        "  BROKROUND = CASE WHEN f.has AND coalesce(f.flag, '') <> 'N' AND f.over THEN abs(f.amt / f.q)\n"
        "                   WHEN f.minimum THEN f.rate ELSE {o}.round_half_even(f.rate, f.places) END,\n"
        "  TRN_BROKOLD = CASE WHEN f.has AND coalesce(f.flag, '') <> 'N' AND f.over THEN f.b0 ELSE t.TRN_BROKOLD END,\n"
        "  TRN_BROK = CASE WHEN NOT f.has THEN t.TRN_BROK WHEN f.flag = 'N' THEN 0 WHEN f.flag = 'C' THEN f.amt\n"
        "                  WHEN f.flag = 'P' THEN -f.amt ELSE t.TRN_BROK END,\n"
        "  NETPRICE = CASE WHEN NOT f.has THEN t.NETPRICE WHEN f.flag = 'N' THEN f.tp\n"
        "                  WHEN f.flag IN ('C', 'P') THEN f.tp + f.sgn * f.rr ELSE t.NETPRICE END\n"
        "FROM f WHERE t.ctid = f.rid");
    sql.replace(QStringLiteral("{T}"), table);
    db::execute(con(), sqlText(sql), {day, exchange, client, contract, strikeFlag, cap});
}

}  // namespace brokerage
