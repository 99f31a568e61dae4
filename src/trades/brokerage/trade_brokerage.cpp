#include "trades/brokerage/trade_brokerage.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <stdexcept>
#include <utility>

#include "common/db_helpers.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

// The values of a trade pricing statement; an empty filter narrows nothing.
struct Scope {
    QDate day;
    QString exchange, instrumentType, client, strikeFlag, symbol, clearingMember, exchangeStrikePrem;
    bool clearingMemberPays = false;
};

// One client with the strike flag its caller gave.
const char* const kOneClient =
    "WITH sel AS (SELECT CAST(:client AS varchar) AS client, CAST(:strike AS varchar) AS strikeflag),\n";

// The normal recalculation's clients of the day.
const char* const kNormalClients =
    "WITH sel AS (\n"
    "  SELECT DISTINCT x.CLIENTCODE AS client,\n"
    "         coalesce(nullif(trim(f.BROK_STRIKEPREM), ''), nullif(CAST(:pstrike AS varchar), ''), 'N') AS strikeflag\n"
    "  FROM {T} x\n"
    "  JOIN {PARTYMST_FIXES} f ON f.PAR_CODE = x.CLIENTCODE AND coalesce(f.EXCHANGE, 'NFO') = coalesce(x.EXCHANGE, 'NFO')\n"
    "  WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND x.POSTINGFLAG IS NULL\n"
    "    AND x.BROKRECAL IS NULL AND {OPEN}{ITYPE}{CLIENT}{SYMBOL}{CM}\n"
    "  EXCEPT\n"
    "  SELECT x.CLIENTCODE, coalesce(nullif(trim(m.BROK_STRIKEPREM), ''), nullif(CAST(:pstrike AS varchar), ''), 'N')\n"
    "  FROM {T} x\n"
    "  JOIN {PARTYMST} m ON m.PAR_CODE = x.CLIENTCODE\n"
    "  JOIN {SCHEMEMST} sc ON sc.CLIENTCD = x.CLIENTCODE\n"
    "  WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}\n"
    "    AND sc.SCHEME IN (CAST(:scheme1 AS varchar), CAST(:scheme2 AS varchar))\n"
    "    AND sc.DATEFR <= x.TRADE_DATE AND sc.DATETO >= x.TRADE_DATE\n"
    "    AND coalesce(CASE WHEN sc.SCHEME = 'BFOLOT' THEN m.INTERNET_INTRODATE_BSEFO ELSE m.INTERNET_INTRODATE_FO END,\n"
    "                 DATE '2050-12-31') <= x.TRADE_DATE),\n";

// The rows, their slab (levels 1-6), the client's settings and the contract's lot sizes.
const char* const kRows =
    "r AS (\n"
    "  SELECT x.ctid AS rid, x.CLIENTCODE AS client, coalesce(x.INSTRUMENT_TYPE, '') AS itype, coalesce(x.SYMBOL, '') AS symbol,\n"
    "         x.SECURITYNAME AS cont, x.TRN_QTY AS q, x.TRADEPRICE AS tp,\n"
    "         x.TRADEPRICE + CASE WHEN sel.strikeflag = 'Y' THEN x.STRIKEPRICE ELSE 0 END AS price\n"
    "  FROM {T} x JOIN sel ON sel.client = x.CLIENTCODE\n"
    "  WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}{ITYPE}),\n"
    "ct AS (\n"
    "  SELECT c.cont, l.found, l.lot, g.glot FROM (SELECT DISTINCT cont FROM r) c\n"
    "  LEFT JOIN LATERAL (SELECT true AS found, coalesce(trunc(k.LOTSIZE), 1) AS lot FROM {CONTRACTS} k\n"
    "                     WHERE k.CONTNAME = c.cont AND coalesce(k.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "                     ORDER BY k.ROWID LIMIT 1) l ON true\n"
    "  LEFT JOIN LATERAL (SELECT coalesce(k.LOTSIZE, 0) AS glot FROM {CONTRACTS} k\n"
    "                     WHERE k.CONTNAME = c.cont ORDER BY k.ROWID LIMIT 1) g ON true),\n";
const char* const kPricing =
    "ks AS (\n"
    "  SELECT k.client, k.itype, k.symbol, s.fixedbrok, s.fixmin, s.broktype\n"
    "  FROM (SELECT DISTINCT client, itype, symbol FROM r) k\n"
    "  LEFT JOIN LATERAL (\n"
    "    SELECT coalesce(s.FIXEDBROK, 0) AS fixedbrok, coalesce(s.FIXMIN, 0) AS fixmin,\n"
    "           coalesce(s.BROKTYPE, 'Value') AS broktype, v.lvl\n"
    "    FROM {FOBROKSLAB} s\n"
    "    CROSS JOIN LATERAL (SELECT CASE\n"
    "        WHEN s.SLB_CLIENTCD = k.client THEN CASE\n"
    "          WHEN s.SLB_CONTRACT = k.itype AND s.SLB_SYMBOL = k.symbol THEN 1\n"
    "          WHEN s.SLB_CONTRACT = 'All Type' AND s.SLB_SYMBOL = k.symbol THEN 2\n"
    "          WHEN s.SLB_CONTRACT = k.itype AND coalesce(s.SLB_SYMBOL, '') = '' THEN 3\n"
    "          WHEN s.SLB_CONTRACT = 'All Type' THEN 4 END\n"
    "        ELSE CASE\n"
    "          WHEN s.SLB_CONTRACT = k.itype AND coalesce(s.SLB_SYMBOL, '') = '' THEN 5\n"
    "          WHEN s.SLB_CONTRACT = 'All Type' THEN 6 END\n"
    "        END AS lvl) v\n"
    "    WHERE s.SLB_CLIENTCD IN (k.client, 'ZZZZZZ') AND s.SLB_BROKTYPE = 'NN' AND coalesce(s.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "      AND s.SLBFROM <= CAST(:day AS date) AND s.SLBTO >= CAST(:day AS date) AND v.lvl IS NOT NULL\n"
    "    ORDER BY v.lvl, s.ROWID DESC LIMIT 1) s ON true),\n"
    "cl AS (\n"
    "  SELECT c.client, f.flag, f.dec FROM (SELECT DISTINCT client FROM r) c\n"
    "  LEFT JOIN LATERAL (SELECT coalesce(nullif(f.FOBROKFLAG, ''), 'C') AS flag, coalesce(f.BROKUPTODEC, 2) AS dec\n"
    "                     FROM {PARTYMST_FIXES} f WHERE f.PAR_CODE = c.client AND coalesce(f.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "                     LIMIT 1) f ON true),\n"
    // Rate per unit and which minimum applied.
    "a AS (\n"
    "  SELECT r.rid, r.q, r.tp, r.cont, ct.glot, ct.lot, ks.fixedbrok IS NOT NULL AS found, ks.fixmin, ks.broktype,\n"
    "         cl.flag, cl.dec, cl.flag IS NOT NULL AND CAST(:netrnd AS varchar) IS NOT NULL AS has,\n"
    "         coalesce(CAST(:netrnd AS varchar), 'N') <> 'N' AS rndup, CAST(:capon AS boolean) AS capon,\n"
    "         r.price * ks.fixedbrok / 100 AS base\n"
    "  FROM r JOIN ct ON ct.cont = r.cont\n"
    "  JOIN ks ON ks.client = r.client AND ks.itype = r.itype AND ks.symbol = r.symbol\n"
    "  JOIN cl ON cl.client = r.client),\n"
    "b AS (\n"
    "  SELECT a.*, coalesce(a.found AND a.broktype = 'Value' AND a.base < a.fixmin, false) AS unitmin,\n"
    "         coalesce(CASE WHEN a.found AND a.broktype <> 'Value' THEN a.base < a.fixmin / a.lot END, false) AS lotmin\n"
    "  FROM a),\n"
    "c AS (\n"
    "  SELECT b.*, CASE WHEN NOT b.found THEN 0 WHEN b.unitmin THEN b.fixmin WHEN b.lotmin THEN b.fixmin / b.lot\n"
    "                   ELSE b.base END AS rr,\n"
    "         CAST(CASE WHEN b.unitmin OR b.lotmin THEN 9 WHEN b.dec > 2 THEN b.dec ELSE 2 END AS integer) AS d\n"
    "  FROM b),\n"
    "e AS (\n"
    "  SELECT c.*, round(c.rr, c.d) AS br,\n"
    "         CASE WHEN c.rr = trunc(c.rr, 2) THEN c.rr ELSE trunc(c.rr, 2) + 0.01 END AS u,\n"
    "         CASE WHEN (c.flag = 'P') = (c.q < 0) THEN 1 ELSE -1 END AS sgn\n"
    "  FROM c),\n"
    // The amount before the option cap, and the cap where it applies.
    "g AS (\n"
    "  SELECT e.*, CASE WHEN e.rndup THEN {o}.round_half_even(abs(e.q) * e.u, 2) ELSE round(abs(e.q) * e.br, 2) END AS amt0,\n"
    "         CASE WHEN e.capon AND e.has AND e.flag <> 'N' AND NOT e.lotmin AND e.cont LIKE 'OPT%'\n"
    "              THEN greatest(round(abs(e.q) * e.tp * 2.5 / 100, 2), round(abs(e.q) / e.glot * 100, 2)) END AS cap\n"
    "  FROM e),\n"
    "f AS (SELECT g.*, coalesce(g.amt0 > g.cap, false) AS over FROM g)\n"
    "UPDATE {T} t SET\n"
    "  BROKROUND = CASE WHEN f.over THEN abs(f.cap / f.q) ELSE f.br END,\n"
    "  BROKRECAL = CASE WHEN f.found THEN 'Y' ELSE t.BROKRECAL END,\n"
    "  TRN_BROKOLD = CASE WHEN f.over THEN f.amt0 ELSE t.TRN_BROKOLD END,\n"
    "  TRN_BROK = CASE WHEN NOT f.has THEN t.TRN_BROK\n"
    "                  WHEN f.flag = 'N' THEN 0\n"
    "                  WHEN f.lotmin THEN CASE f.flag WHEN 'C' THEN abs(round(f.q * f.rr, 2)) WHEN 'P' THEN -abs(round(f.q * f.rr, 2))\n"
    "                                                 ELSE t.TRN_BROK END\n"
    "                  WHEN f.flag = 'C' THEN CASE WHEN f.over THEN f.cap ELSE f.amt0 END\n"
    "                  WHEN f.flag = 'P' THEN -CASE WHEN f.over THEN f.cap ELSE f.amt0 END\n"
    "                  ELSE t.TRN_BROK END,\n"
    "  NETPRICE = CASE WHEN NOT f.has THEN t.NETPRICE\n"
    "                  WHEN f.flag = 'N' THEN f.tp\n"
    "                  WHEN f.flag NOT IN ('C', 'P') THEN t.NETPRICE\n"
    "                  WHEN f.lotmin THEN f.tp\n"
    "                  WHEN f.rndup THEN {o}.round_half_even(f.tp + f.sgn * f.u, 4)\n"
    "                  ELSE f.tp + f.sgn * f.br END\n"
    "FROM f WHERE t.ctid = f.rid";

// Replaces each ":name" by a placeholder and lists its value in order.
std::pair<QString, QVariantList> named(const QString& text, const QVariantMap& values) {
    static const QRegularExpression token(QStringLiteral("(?<!:):([a-z0-9]+)\\b"));
    QString out;
    QVariantList args;
    qsizetype at = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!values.contains(m.captured(1))) continue;
        out += text.mid(at, m.capturedStart() - at) + QLatin1Char('?');
        args << values.value(m.captured(1));
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return {out, args};
}

QString statement(const QString& table, const Scope& s, const char* selection, const char* tail) {
    QString text = QLatin1String(selection) + QLatin1String(kRows) + QLatin1String(tail);
    text.replace(QStringLiteral("{OPEN}"), openStatus(QStringLiteral("x")));
    // Only the narrowing asked for goes into the statement, so the planner sees the day as it is.
    text.replace(QStringLiteral("{ITYPE}"), s.instrumentType.isEmpty() ? QString() : QStringLiteral(" AND x.INSTRUMENT_TYPE = CAST(:itype AS varchar)"));
    text.replace(QStringLiteral("{CLIENT}"), s.client.isEmpty() ? QString() : QStringLiteral(" AND x.CLIENTCODE = CAST(:client AS varchar)"));
    text.replace(QStringLiteral("{SYMBOL}"), s.symbol.isEmpty() ? QString() : QStringLiteral(" AND x.SYMBOL = CAST(:symbol AS varchar)"));
    text.replace(QStringLiteral("{CM}"), s.clearingMemberPays || s.clearingMember.isEmpty()
                                             ? QString()
                                             : QStringLiteral(" AND x.CLIENTCODE <> CAST(:cmid AS varchar)"));
    // Written so that the column's statistics estimate it (an expression over it has none).
    text.replace(QStringLiteral("{XEXCH}"),
                 QStringLiteral("(x.EXCHANGE = CAST(:exch AS varchar) OR (x.EXCHANGE IS NULL AND CAST(:exch AS varchar) = 'NFO'))"));
    text.replace(QStringLiteral("{T}"), table);
    return sqlText(text);
}

QVariantMap values(const Scope& s) {
    const ExchangeValues ex = exchangeValues(s.exchange);
    const bool nfo = s.exchange == QLatin1String("NFO");
    return {{QStringLiteral("day"), s.day},
            {QStringLiteral("exch"), s.exchange},
            {QStringLiteral("itype"), s.instrumentType},
            {QStringLiteral("capon"), memberCapApplies(s.exchange, s.day)},
            {QStringLiteral("netrnd"), ex.hasParameters ? QVariant(ex.netRateRound) : QVariant()},
            {QStringLiteral("client"), s.client},
            {QStringLiteral("strike"), s.strikeFlag},
            {QStringLiteral("symbol"), s.symbol},
            {QStringLiteral("cmid"), s.clearingMember},
            {QStringLiteral("pstrike"), s.exchangeStrikePrem},
            {QStringLiteral("scheme1"), nfo ? QStringLiteral("LOT") : QStringLiteral("BFOLOT")},
            {QStringLiteral("scheme2"), nfo ? QStringLiteral("NFOOB") : QStringLiteral("BFOOB")}};
}

void price(const QString& tableName, const Scope& s, const char* selection) {
    const QString table = tradeTable(tableName);
    const QVariantMap v = values(s);
    // A traded contract missing from the contract master has no lot size: refused before any row
    // is written.
    const auto missing = named(statement(table, s, selection, "z0 AS (SELECT 1) SELECT cont FROM ct WHERE found IS NULL LIMIT 1"), v);
    const QVariant name = db::scalar(con(), missing.first, missing.second);
    if (name.isValid())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No contract %1 in the contract master").arg(name.toString()),
                          missing.first);
    const auto pricing = named(statement(table, s, selection, kPricing), v);
    db::execute(con(), pricing.first, pricing.second);
}

}  // namespace

void CalcTradeBrokerage(const QString& table, const QString& client, const QString& tradeDate, const QString& strikeFlag,
                        const QString& instrumentType, const QString& exchange) {
    if (exchange.trimmed().isEmpty()) return;  // an empty exchange selects no row
    Scope s;
    s.day = dayOf(tradeDate);
    s.exchange = exchange.trimmed();
    s.instrumentType = instrumentType;
    s.client = client;
    s.strikeFlag = strikeFlag;
    price(table, s, kOneClient);
}

void priceNormalDay(const QString& table, const NormalSelection& n) {
    Scope s;
    s.day = n.day;
    s.exchange = exchangeOf(n.exchange);
    s.instrumentType = n.instrumentType;
    s.client = n.client;
    s.symbol = n.symbol;
    s.clearingMember = n.clearingMember;
    s.clearingMemberPays = n.clearingMemberPays;
    s.exchangeStrikePrem = n.exchangeStrikePrem;
    price(table, s, kNormalClients);
}

namespace {

// The client's expiry rows with their slab (levels 1-4), lot size and settings.
const char* const kExpiryRows =
    "WITH p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS exch, coalesce(CAST(? AS varchar), '') AS client,\n"
    "                  CAST(? AS boolean) AS addstrike),\n"
    "r AS (\n"
    "  SELECT x.ctid AS rid, x.TRN_SLNO AS slno, coalesce(x.INSTRUMENT_TYPE, '') AS itype, coalesce(x.SYMBOL, '') AS symbol,\n"
    "         x.SECURITYNAME AS cont, x.TRN_QTY AS q, x.TRADEPRICE AS tp,\n"
    "         x.TRADEPRICE + CASE WHEN p.addstrike THEN x.STRIKEPRICE ELSE 0 END AS price\n"
    "  FROM {T} x CROSS JOIN p\n"
    "  WHERE x.CLIENTCODE = p.client AND coalesce(x.EXCHANGE, 'NFO') = p.exch AND x.TRADE_DATE = p.day\n"
    "    AND x.TRADE_DATE = x.EXPIRYDATE AND x.TRADESTATUS IN ('CL', 'EX', 'AS') AND x.TRADEPRICE <> 0),\n"
    "a AS (\n"
    "  SELECT r.*, l.found, l.lot, s.oe, s.fm, s.bt, s.lvl, coalesce(st.has, false) AS has, st.flag, st.dec\n"
    "  FROM r CROSS JOIN p\n"
    "  LEFT JOIN LATERAL (SELECT true AS found, coalesce(trunc(k.LOTSIZE), 1) AS lot FROM {CONTRACTS} k\n"
    "                     WHERE k.CONTNAME = r.cont AND coalesce(k.EXCHANGE, 'NFO') = p.exch ORDER BY k.ROWID LIMIT 1) l ON true\n"
    "  LEFT JOIN LATERAL (\n"
    "    SELECT s.OPTIONEXPIRY AS oe, s.FIXMIN AS fm, coalesce(s.BROKTYPE, 'Value') AS bt, v.lvl\n"
    "    FROM {FOBROKSLAB} s\n"
    "    CROSS JOIN LATERAL (SELECT CASE\n"
    "        WHEN s.SLB_CLIENTCD = p.client AND s.SLB_CONTRACT = 'All Type' AND s.SLB_SYMBOL = r.symbol THEN 1\n"
    "        WHEN s.SLB_CLIENTCD = p.client AND s.SLB_CONTRACT = r.itype AND coalesce(s.SLB_SYMBOL, '') = '' THEN 2\n"
    "        WHEN s.SLB_CLIENTCD = p.client AND s.SLB_CONTRACT = 'All Type' AND coalesce(s.SLB_SYMBOL, '') = '' THEN 3\n"
    "        WHEN s.SLB_CLIENTCD = 'ZZZZZZ' AND s.SLB_CONTRACT = 'All Type' AND coalesce(s.SLB_SYMBOL, '') = '' THEN 4\n"
    "        END AS lvl) v\n"
    "    WHERE s.SLB_CLIENTCD IN (p.client, 'ZZZZZZ') AND s.SLB_BROKTYPE = 'NN' AND coalesce(s.EXCHANGE, 'NFO') = p.exch\n"
    "      AND s.SLBFROM <= p.day AND s.SLBTO >= p.day AND v.lvl IS NOT NULL\n"
    "    ORDER BY v.lvl, s.ROWID DESC LIMIT 1) s ON true\n"
    "  LEFT JOIN LATERAL (SELECT true AS has, f.FOBROKFLAG AS flag, f.BROKUPTODEC AS dec FROM {PARTYMST_FIXES} f\n"
    "                     WHERE f.PAR_CODE = p.client AND coalesce(f.EXCHANGE, 'NFO') = p.exch LIMIT 1) st ON true),\n";

// The first row that cannot be priced, in serial order.
const char* const kExpiryFault =
    "z0 AS (SELECT 1)\n"
    "SELECT slno, fault FROM (SELECT slno, CASE\n"
    "    WHEN found IS NULL THEN concat('No contract ', cont, ' in the contract master')\n"
    "    WHEN price IS NULL THEN 'The strike price of the trade is empty'\n"
    "    WHEN lvl = 4 AND (oe IS NULL OR fm IS NULL) THEN 'The common slab has no option expiry rate or minimum'\n"
    "    WHEN lvl = 2 AND bt <> 'Value' AND lot = 0 THEN 'division by zero' END AS fault FROM a) f\n"
    "WHERE fault IS NOT NULL ORDER BY slno LIMIT 1";

const char* const kExpiryPricing =
    "b AS (\n"
    "  SELECT a.*, coalesce(a.oe, 0) AS oe0, coalesce(a.fm, 0) AS fm0, a.lvl = 2 AND a.bt <> 'Value' AS perlot,\n"
    "         a.price * coalesce(a.oe, 0) / 100 AS base\n"
    "  FROM a),\n"
    "c AS (\n"
    "  SELECT b.*, coalesce(NOT b.perlot AND b.base < b.fm0, false) AS minimum FROM b),\n"
    "d AS (\n"
    "  SELECT c.*, CASE WHEN c.lvl IS NULL THEN 0 WHEN c.perlot THEN c.oe0 / c.lot WHEN c.minimum THEN c.fm0 ELSE c.base END AS rr,\n"
    "         CAST(CASE WHEN c.minimum OR coalesce(c.perlot, false) THEN 9 WHEN c.dec > 2 THEN c.dec ELSE 2 END AS integer) AS places,\n"
    "         CASE WHEN (c.flag = 'P') = (c.q < 0) THEN 1 ELSE -1 END AS sgn\n"
    "  FROM c),\n"
    "f AS (SELECT d.*, round(d.rr, d.places) AS rd FROM d)\n"
    "UPDATE {T} t SET\n"
    "  BROKROUND = {o}.round_half_even(f.rr, f.places),\n"
    "  BROKRECAL = CASE WHEN f.lvl = 2 THEN 'Y' ELSE t.BROKRECAL END,\n"
    "  TRN_BROK = CASE WHEN NOT f.has THEN t.TRN_BROK WHEN f.flag = 'C' THEN abs(f.q) * f.rd\n"
    "                  WHEN f.flag = 'P' THEN 0 - abs(f.q) * f.rd WHEN f.flag = 'N' THEN 0 ELSE t.TRN_BROK END,\n"
    "  NETPRICE = CASE WHEN NOT f.has THEN t.NETPRICE WHEN f.flag = 'N' THEN f.tp\n"
    "                  WHEN f.flag IN ('C', 'P') THEN f.tp + f.sgn * f.rd ELSE t.NETPRICE END\n"
    "FROM f WHERE t.ctid = f.rid";

}  // namespace

void CalcExpiryBrokerage(const QString& tableName, const QString& client, const QString& day, bool strikeFlag,
                         const QString& zeroPriceFlag, const QString& exchange) {
    Q_UNUSED(zeroPriceFlag);  // rows priced 0 are never selected
    const QString table = tradeTable(tableName);
    const QVariantList values{dayOf(day), exchangeOf(exchange), client, strikeFlag};
    auto text = [&](const char* tail) {
        QString t = QLatin1String(kExpiryRows) + QLatin1String(tail);
        t.replace(QStringLiteral("{T}"), table);
        return sqlText(t);
    };
    db::Query fault(con(), text(kExpiryFault), values);
    if (fault.next())
        throw std::runtime_error(
            QStringLiteral("%1 at Client:%2:%3").arg(fault.text(1), client, fault.text(0)).toStdString());
    db::execute(con(), text(kExpiryPricing), values);
}

}  // namespace brokerage
