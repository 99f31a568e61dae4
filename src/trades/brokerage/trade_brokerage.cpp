#include "trades/brokerage/trade_brokerage.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <stdexcept>
#include <utility>

#include "common/db_helpers.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"
#include "trades/brokerage/trade_summary.h"

namespace brokerage {

namespace {

// The values of a trade pricing statement; an empty filter narrows nothing.
struct Scope {
    QDate day;
    QString exchange, instrumentType, client, strikeFlag, symbol, clearingMember, exchangeStrikePrem;
    bool clearingMemberPays = false;
};

// The day's rows come in as keys (client, instrument type, symbol, contract): the slab, the
// client's settings and the lot sizes are looked up once per key with joins over small sets, and
// the UPDATE joins each row to its key, so the day is read once to find the keys and once to write.
const char* const kKeyColumns =
    "x.CLIENTCODE AS client, coalesce(x.INSTRUMENT_TYPE, '') AS itype, coalesce(x.SYMBOL, '') AS symbol,\n"
    "         coalesce(x.SECURITYNAME, '') AS cont, x.SECURITYNAME IS NULL AS nocont";
const char* const kKeyJoin =
    "x.CLIENTCODE = kk.client AND coalesce(x.INSTRUMENT_TYPE, '') = kk.itype AND coalesce(x.SYMBOL, '') = kk.symbol\n"
    "  AND coalesce(x.SECURITYNAME, '') = kk.cont AND (x.SECURITYNAME IS NULL) = kk.nocont";

// One client with the strike flag its caller gave.
const char* const kOneClient =
    "WITH k AS (\n"
    "  SELECT {KEY} FROM {T} x\n"
    "  WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}{ITYPE} AND x.CLIENTCODE = CAST(:client AS varchar)\n"
    "  GROUP BY 1, 2, 3, 4, 5),\n"
    "sel AS (SELECT CAST(:client AS varchar) AS client, CAST(:strike AS varchar) AS strikeflag),\n";

// The clients of an import's untransferred rows, each with its own strike flag.
const char* const kImportClients =
    "WITH sel AS (\n"
    "  SELECT DISTINCT ON (p.PAR_CODE) p.PAR_CODE AS client,\n"
    "         coalesce(nullif(trim(p.BROK_STRIKEPREM), ''), (SELECT nullif(trim(a.BROK_STRIKEPREM), '') FROM {PARA} a LIMIT 1), 'N') AS strikeflag\n"
    "  FROM {PARTYMST} p WHERE p.PAR_CODE IN (SELECT y.CLIENTCODE FROM {T} y WHERE y.IMP_FLAG IS NULL) ORDER BY p.PAR_CODE),\n"
    "k AS (\n"
    "  SELECT {KEY} FROM {T} x\n"
    "  WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}{ITYPE} AND x.CLIENTCODE IN (SELECT client FROM sel)\n"
    "  GROUP BY 1, 2, 3, 4, 5),\n";

// The normal recalculation's clients of the day: a key is pending when it has an unposted row still
// to be charged within the narrowing.
const char* const kNormalKeys =
    "WITH k AS (\n"
    "  SELECT {KEY}, bool_or(x.POSTINGFLAG IS NULL AND x.BROKRECAL IS NULL{CLIENT}{SYMBOL}{CM}) AS pending\n"
    "  FROM {T} x WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}{ITYPE}\n"
    "  GROUP BY 1, 2, 3, 4, 5),\n";
// The clients with a pending key and a client row on the exchange, less those under a lot or
// order scheme that day (as pairs of client and strike flag).
const char* const kNormalClients =
    "sel AS (\n"
    "  SELECT DISTINCT k.client, coalesce(nullif(trim(f.BROK_STRIKEPREM), ''), nullif(CAST(:pstrike AS varchar), ''), 'N') AS strikeflag\n"
    "  FROM k JOIN {PARTYMST_FIXES} f ON f.PAR_CODE = k.client AND coalesce(f.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "  WHERE k.pending{SELECTABLE}\n"
    "  EXCEPT\n"
    "  SELECT c.client, coalesce(nullif(trim(m.BROK_STRIKEPREM), ''), nullif(CAST(:pstrike AS varchar), ''), 'N')\n"
    "  FROM (SELECT DISTINCT k.client FROM k WHERE k.pending{SELECTABLE}) c\n"
    "  JOIN {PARTYMST} m ON m.PAR_CODE = c.client\n"
    "  JOIN {SCHEMEMST} sc ON sc.CLIENTCD = c.client\n"
    "  WHERE {SCHEMECOVERS}),\n";

// Per key of the selected clients: its slab (levels 1-6, within a level the slab stored last),
// the client's settings and the contract's lot sizes.
const char* const kKeyPricing =
    "kd AS (SELECT DISTINCT k.client, k.itype, k.symbol FROM k JOIN sel ON sel.client = k.client),\n"
    "sl AS (\n"
    "  SELECT s.ROWID AS rid, s.SLB_CLIENTCD AS sc, s.SLB_CONTRACT AS scon, s.SLB_SYMBOL AS ssym, coalesce(s.FIXEDBROK, 0) AS fixedbrok,\n"
    "         coalesce(s.FIXMIN, 0) AS fixmin, coalesce(s.BROKTYPE, 'Value') AS broktype\n"
    "  FROM {FOBROKSLAB} s WHERE s.SLB_BROKTYPE = 'NN' AND coalesce(s.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "    AND s.SLBFROM <= CAST(:day AS date) AND s.SLBTO >= CAST(:day AS date)),\n"
    "ks AS (\n"
    "  SELECT DISTINCT ON (client, itype, symbol) client, itype, symbol, fixedbrok, fixmin, broktype FROM (\n"
    "    SELECT kd.client, kd.itype, kd.symbol, sl.rid, sl.fixedbrok, sl.fixmin, sl.broktype, CASE\n"
    "        WHEN sl.scon = kd.itype AND sl.ssym = kd.symbol THEN 1\n"
    "        WHEN sl.scon = 'All Type' AND sl.ssym = kd.symbol THEN 2\n"
    "        WHEN sl.scon = kd.itype AND coalesce(sl.ssym, '') = '' THEN 3\n"
    "        WHEN sl.scon = 'All Type' THEN 4 END AS lvl\n"
    "    FROM kd JOIN sl ON sl.sc = kd.client\n"
    "    UNION ALL\n"
    "    SELECT kd.client, kd.itype, kd.symbol, sl.rid, sl.fixedbrok, sl.fixmin, sl.broktype, CASE\n"
    "        WHEN sl.scon = kd.itype AND coalesce(sl.ssym, '') = '' THEN 5\n"
    "        WHEN sl.scon = 'All Type' THEN 6 END\n"
    "    FROM kd JOIN sl ON sl.sc = 'ZZZZZZ' AND kd.client <> 'ZZZZZZ') c\n"
    "  WHERE lvl IS NOT NULL ORDER BY client, itype, symbol, lvl, rid DESC),\n"
    "cl AS (\n"
    "  SELECT c.client, f.flag, f.dec FROM (SELECT DISTINCT client FROM sel) c\n"
    "  LEFT JOIN LATERAL (SELECT coalesce(nullif(f.FOBROKFLAG, ''), 'C') AS flag, coalesce(f.BROKUPTODEC, 2) AS dec\n"
    "                     FROM {PARTYMST_FIXES} f WHERE f.PAR_CODE = c.client AND coalesce(f.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "                     LIMIT 1) f ON true),\n"
    "ct AS (\n"
    "  SELECT c.cont, l.found, l.lot, g.glot FROM (SELECT DISTINCT k.cont FROM k JOIN sel ON sel.client = k.client WHERE NOT k.nocont) c\n"
    "  LEFT JOIN LATERAL (SELECT true AS found, coalesce(trunc(k.LOTSIZE), 1) AS lot FROM {CONTRACTS} k\n"
    "                     WHERE k.CONTNAME = c.cont AND coalesce(k.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "                     ORDER BY k.ROWID LIMIT 1) l ON true\n"
    "  LEFT JOIN LATERAL (SELECT coalesce(k.LOTSIZE, 0) AS glot FROM {CONTRACTS} k\n"
    "                     WHERE k.CONTNAME = c.cont ORDER BY k.ROWID LIMIT 1) g ON true),\n"
    "kp AS (\n"
    "  SELECT k.client, k.itype, k.symbol, k.cont, k.nocont, sel.strikeflag, ks.fixedbrok IS NOT NULL AS found, ks.fixedbrok,\n"
    "         ks.fixmin, ks.broktype, ct.found AS cfound, ct.lot, ct.glot, cl.flag, cl.dec,\n"
    "         cl.flag IS NOT NULL AND CAST(:netrnd AS varchar) IS NOT NULL AS has\n"
    "  FROM k JOIN sel ON sel.client = k.client JOIN cl ON cl.client = k.client\n"
    "  LEFT JOIN ks ON ks.client = k.client AND ks.itype = k.itype AND ks.symbol = k.symbol\n"
    "  LEFT JOIN ct ON ct.cont = k.cont AND NOT k.nocont)";

// The priced values of row x of key kk (brokround, brokrecal, brokold, brok, net), step by step;
// {CUR_BROK} and {CUR_RECAL} are the row's brokerage and mark before pricing. Each step is fenced
// so that it is computed once per row. The settings of the run ({RNDUP}, the cap) stand where they
// are used, so that the planner drops the branches they rule out, and the round-up with them.
const char* const kRowPricing =
    "SELECT CASE WHEN f.over THEN abs(f.cap / f.q) ELSE f.br END AS brokround,\n"
    "       CASE WHEN f.found THEN 'Y' ELSE f.cur_recal END AS brokrecal,\n"
    "       CASE WHEN f.over THEN f.amt0 ELSE f.cur_old END AS brokold,\n"
    "       CASE WHEN NOT f.has THEN f.cur_brok\n"
    "            WHEN f.flag = 'N' THEN 0\n"
    "            WHEN f.lotmin THEN CASE f.flag WHEN 'C' THEN abs(round(f.q * f.rr, 2)) WHEN 'P' THEN -abs(round(f.q * f.rr, 2))\n"
    "                                           ELSE f.cur_brok END\n"
    "            WHEN f.flag = 'C' THEN CASE WHEN f.over THEN f.cap ELSE f.amt0 END\n"
    "            WHEN f.flag = 'P' THEN -CASE WHEN f.over THEN f.cap ELSE f.amt0 END\n"
    "            ELSE f.cur_brok END AS brok,\n"
    "       CASE WHEN NOT f.has THEN f.cur_net\n"
    "            WHEN f.flag = 'N' THEN f.tp\n"
    "            WHEN f.flag NOT IN ('C', 'P') THEN f.cur_net\n"
    "            WHEN f.lotmin THEN f.tp\n"
    "            WHEN {RNDUP} THEN {o}.round_half_even(CASE WHEN f.pos THEN f.tp + f.u ELSE f.tp - f.u END, 4)\n"
    "            WHEN f.pos THEN f.tp + f.br ELSE f.tp - f.br END AS net\n"
    // The amount before the option cap, and the cap where it applies.
    "FROM (SELECT g.*, coalesce(g.amt0 > g.cap, false) AS over FROM (\n"
    " SELECT e.*, CASE WHEN {RNDUP} THEN {o}.round_half_even(abs(e.q) * e.u, 2) ELSE round(abs(e.q) * e.br, 2) END AS amt0,\n"
    "        CASE WHEN CAST(:capon AS boolean) AND e.has AND e.flag <> 'N' AND NOT e.lotmin AND e.cont LIKE 'OPT%'\n"
    "             THEN greatest(round(abs(e.q) * e.tp * 2.5 / 100, 2), round(abs(e.q) / e.glot * 100, 2)) END AS cap FROM (\n"
    "  SELECT c.*, round(c.rr, c.d) AS br, CASE WHEN c.rr = trunc(c.rr, 2) THEN c.rr ELSE trunc(c.rr, 2) + 0.01 END AS u,\n"
    "         (c.flag = 'P') = (c.q < 0) AS pos FROM (\n"
    // Rate per unit and which minimum applied.
    "   SELECT b.*, CASE WHEN NOT b.found THEN 0 WHEN b.unitmin THEN b.fixmin WHEN b.lotmin THEN b.fixmin / b.lot\n"
    "                    ELSE b.base END AS rr,\n"
    "          CAST(CASE WHEN b.unitmin OR b.lotmin THEN 9 WHEN b.dec > 2 THEN b.dec ELSE 2 END AS integer) AS d FROM (\n"
    "    SELECT a.*, coalesce(a.found AND a.broktype = 'Value' AND a.base < a.fixmin, false) AS unitmin,\n"
    "           coalesce(CASE WHEN a.found AND a.broktype <> 'Value' THEN a.base < a.fixmin / a.lot END, false) AS lotmin FROM (\n"
    "     SELECT x.TRN_QTY AS q, x.TRADEPRICE AS tp, x.SECURITYNAME AS cont, kk.glot, kk.lot, kk.found, kk.fixmin, kk.broktype,\n"
    "            kk.flag, kk.dec, kk.has,\n"
    "            CASE WHEN kk.strikeflag = 'Y' THEN (x.TRADEPRICE + x.STRIKEPRICE) * kk.fixedbrok / 100\n"
    "                 ELSE x.TRADEPRICE * kk.fixedbrok / 100 END AS base,\n"
    "            {CUR_BROK} AS cur_brok, x.NETPRICE AS cur_net, {CUR_RECAL} AS cur_recal, x.TRN_BROKOLD AS cur_old\n"
    "     OFFSET 0) a OFFSET 0) b OFFSET 0) c OFFSET 0) e OFFSET 0) g OFFSET 0) f";

// The pricing statement of the calculator: the selected clients' rows of the day.
const char* const kPricing =
    "\nUPDATE {T} x SET (BROKROUND, BROKRECAL, TRN_BROKOLD, TRN_BROK, NETPRICE) =\n"
    "  (SELECT p.brokround, p.brokrecal, p.brokold, p.brok, p.net FROM ({ROWPRICING}) p)\n"
    "FROM kp kk WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH} AND {OPEN}{ITYPE} AND {KEYJOIN}";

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

// The narrowing of a pricing statement; only the narrowing asked for goes into it, so the planner
// sees the day as it is.
QString narrowedText(QString text, const Scope& s) {
    text.replace(QStringLiteral("{ROWPRICING}"), QLatin1String(kRowPricing));
    text.replace(QStringLiteral("{RNDUP}"), QStringLiteral("coalesce(CAST(:netrnd AS varchar), 'N') <> 'N'"));
    text.replace(QStringLiteral("{SCHEMECOVERS}"), schemeCovers(QStringLiteral("CAST(:scheme1 AS varchar), CAST(:scheme2 AS varchar)"),
                                                                QStringLiteral("CAST(:day AS date)")));
    text.replace(QStringLiteral("{CUR_BROK}"), QStringLiteral("x.TRN_BROK"));
    text.replace(QStringLiteral("{CUR_RECAL}"), QStringLiteral("x.BROKRECAL"));
    text.replace(QStringLiteral("{KEYJOIN}"), QLatin1String(kKeyJoin));
    text.replace(QStringLiteral("{KEY}"), QLatin1String(kKeyColumns));
    text.replace(QStringLiteral("{OPEN}"), openStatus(QStringLiteral("x")));
    text.replace(QStringLiteral("{ITYPE}"), s.instrumentType.isEmpty() ? QString() : QStringLiteral(" AND x.INSTRUMENT_TYPE = CAST(:itype AS varchar)"));
    text.replace(QStringLiteral("{CLIENT}"), s.client.isEmpty() ? QString() : QStringLiteral(" AND x.CLIENTCODE = CAST(:client AS varchar)"));
    text.replace(QStringLiteral("{SYMBOL}"), s.symbol.isEmpty() ? QString() : QStringLiteral(" AND x.SYMBOL = CAST(:symbol AS varchar)"));
    text.replace(QStringLiteral("{CM}"), s.clearingMemberPays || s.clearingMember.isEmpty()
                                             ? QString()
                                             : QStringLiteral(" AND x.CLIENTCODE <> CAST(:cmid AS varchar)"));
    // Written so that the column's statistics estimate it (an expression over it has none).
    text.replace(QStringLiteral("{XEXCH}"),
                 QStringLiteral("(x.EXCHANGE = CAST(:exch AS varchar) OR (x.EXCHANGE IS NULL AND CAST(:exch AS varchar) = 'NFO'))"));
    return text;
}

QString statement(const QString& table, const Scope& s, const QString& selection, const char* tail) {
    QString text = narrowedText(selection + QLatin1String(kKeyPricing) + QLatin1String(tail), s);
    text.replace(QStringLiteral("{SELECTABLE}"), QString());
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

void price(const QString& tableName, const Scope& s, const QString& selection) {
    const QString table = tradeTable(tableName);
    const QVariantMap v = values(s);
    // A traded contract missing from the contract master has no lot size: refused before any row
    // is written.
    const auto missing = named(statement(table, s, selection,
                                         "\nSELECT k.cont FROM k JOIN sel ON sel.client = k.client\n"
                                         "LEFT JOIN ct ON ct.cont = k.cont AND NOT k.nocont WHERE ct.found IS NULL LIMIT 1"),
                               v);
    const QVariant name = db::scalar(con(), missing.first, missing.second);
    if (name.isValid())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No contract %1 in the contract master").arg(name.toString()),
                          missing.first);
    const auto pricing = named(statement(table, s, selection, kPricing), v);
    db::execute(con(), pricing.first, pricing.second);
}

Scope scopeOf(const NormalSelection& n) {
    Scope s;
    s.day = n.day;
    s.exchange = exchangeOf(n.exchange);
    s.instrumentType = n.instrumentType;
    s.client = n.client;
    s.symbol = n.symbol;
    s.clearingMember = n.clearingMember;
    s.clearingMemberPays = n.clearingMemberPays;
    s.exchangeStrikePrem = n.exchangeStrikePrem;
    return s;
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
    price(table, s, QLatin1String(kOneClient));
}

int CalcImportBrokerage(const QString& table, const QDate& day, const QString& exchange) {
    if (exchange.trimmed().isEmpty()) return 0;
    Scope s;
    s.day = day;
    s.exchange = exchange.trimmed();
    price(table, s, QLatin1String(kImportClients));
    return db::scalar(con(), sqlText(QStringLiteral("SELECT count(DISTINCT p.PAR_CODE) FROM {PARTYMST} p WHERE p.PAR_CODE IN "
                                                    "(SELECT y.CLIENTCODE FROM %1 y WHERE y.IMP_FLAG IS NULL)")
                                         .arg(tradeTable(table))))
        .toInt();
}

void priceNormalDay(const QString& table, const NormalSelection& n) {
    const Scope s = scopeOf(n);
    price(table, s, QLatin1String(kNormalKeys) + QLatin1String(kNormalClients));
}

namespace {

// The keys of the whole day (the contracts check and the brokerage check look at every client);
// a key is in scope when it is of the selected client, pending when it has an unposted open row
// within the narrowing, which the reset leaves waiting for brokerage.
// They are made into a table of the session first, with its statistics: the planner, seeing how
// few and how distinct the keys are, hashes them and writes the day's rows in the order they lie,
// instead of hashing the day and writing its rows in the keys' order, a page read and written for
// nearly every row once the day outgrows the server's buffers.
const char* const kDayKeyRows =
    "  SELECT {KEY}, coalesce({INSCOPE}, false) AS inscope,\n"
    "         bool_or(x.POSTINGFLAG IS NULL AND {OPEN}{ITYPE}{SYMBOL}{CM}) AS pending,\n"
    "         bool_or({OPEN}) AS anyopen,\n"
    "         bool_or({OPEN} AND x.BROKRECAL IS NULL AND x.TRADEPRICE <> 0) AS unpriced\n"
    "  FROM {T} x WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH}\n"
    "  GROUP BY 1, 2, 3, 4, 5";
const char* const kDayKeys =
    "WITH k AS (SELECT * FROM pg_temp.recalc_day_keys),\n"
    // Clients whose valid normal slabs charge nothing, unless a slab of a named contract does.
    "zc AS (\n"
    "  SELECT s.SLB_CLIENTCD AS client FROM {FOBROKSLAB} s\n"
    "  WHERE CAST(:zeroon AS boolean) AND s.SLB_BROKTYPE = 'NN' AND coalesce(s.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "    AND s.SLBFROM <= CAST(:day AS date) AND s.SLBTO >= CAST(:day AS date)\n"
    "  GROUP BY 1 HAVING bool_or({ZERO}) AND NOT coalesce(bool_or(s.SLB_CONTRACT <> 'All Type' AND NOT ({ZERO})), false)),\n";

// Every key in scope with its lot count, its zeroing and its pricing, made into a table of the
// session as the keys are.
const char* const kDayPricedKeys =
    ",\n"
    "lt AS (SELECT DISTINCT ON (CONTNAME) CONTNAME AS cont, coalesce(LOTSIZE, 1) AS lot FROM {CONTRACTS}\n"
    "       WHERE coalesce(EXCHANGE, 'NFO') = CAST(:exch AS varchar) ORDER BY CONTNAME, ROWID),\n"
    "kk AS (\n"
    "  SELECT k.client, k.itype, k.symbol, k.cont, k.nocont, lt.lot AS folot, lt.cont IS NOT NULL AS lotfound,\n"
    "         zc.client IS NOT NULL AS zero, kp.client IS NOT NULL AS priced, kp.strikeflag, kp.found, kp.fixedbrok, kp.fixmin,\n"
    "         kp.broktype, kp.lot, kp.glot, kp.flag, kp.dec, kp.has\n"
    "  FROM k LEFT JOIN kp ON kp.client = k.client AND kp.itype = k.itype AND kp.symbol = k.symbol AND kp.cont = k.cont\n"
    "                         AND kp.nocont = k.nocont\n"
    "  LEFT JOIN lt ON lt.cont = k.cont AND NOT k.nocont\n"
    "  LEFT JOIN zc ON zc.client = k.client\n"
    "  WHERE k.inscope)\n"
    "SELECT * FROM kk";
// The contracts check and the day's write.
const char* const kDayRun =
    "WITH k AS (SELECT * FROM pg_temp.recalc_day_keys),\n"
    "chk AS (\n"
    "  SELECT EXISTS (SELECT 1 FROM k WHERE k.anyopen AND (k.nocont OR NOT EXISTS (\n"
    "    SELECT 1 FROM {CONTRACTS} c WHERE c.CONTNAME = k.cont AND coalesce(c.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "      AND c.EXPIRYDATE >= CAST(:day AS date)))) AS missing),\n"
    // Each row of the day written once: its lots; the reset of the unposted open rows; the zeroing
    // of clients without brokerage; the pricing of the selected clients' rows.
    "u AS (\n"
    "  UPDATE {T} x SET (FO_UNIT, BROKFLAG, BROKRECAL, TRN_BROK, NETPRICE, BROKROUND, TRN_BROKOLD) = (SELECT\n"
    "      CASE WHEN kk.lotfound THEN x.TRN_QTY / kk.folot END,\n"
    "      CASE WHEN r.rs THEN 'NN' ELSE x.BROKFLAG END,\n"
    "      CASE WHEN r.pr THEN p.brokrecal WHEN r.zr THEN 'Y' WHEN r.rs THEN NULL ELSE x.BROKRECAL END,\n"
    "      CASE WHEN r.pr THEN p.brok WHEN r.zr OR r.rs THEN 0 ELSE x.TRN_BROK END,\n"
    "      CASE WHEN r.pr THEN p.net WHEN r.zr THEN x.TRADEPRICE ELSE x.NETPRICE END,\n"
    "      CASE WHEN r.pr THEN p.brokround WHEN r.zr THEN 0 ELSE x.BROKROUND END,\n"
    "      CASE WHEN r.pr THEN p.brokold ELSE x.TRN_BROKOLD END\n"
    "    FROM (SELECT coalesce(x.POSTINGFLAG IS NULL AND {OPEN}{ITYPE}{SYMBOL}, false) AS rs,\n"
    "                 coalesce(kk.zero AND x.POSTINGFLAG IS NULL AND {OPEN}{ITYPE}, false) AS zr,\n"
    "                 coalesce(kk.priced AND {OPEN}{ITYPE}, false) AS pr OFFSET 0) r,\n"
    "         LATERAL ({ROWPRICING}) p)\n"
    "  FROM pg_temp.recalc_day_kk kk WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH}{CLIENT} AND {KEYJOIN} AND NOT (SELECT missing FROM chk)\n"
    "  RETURNING x.TRADE_DATE, x.EXCHANGE, x.CLIENTCODE, x.TRADESTATUS, x.INSTRUMENT_TYPE, x.SYMBOL, x.EXPIRYDATE, x.STRIKEPRICE,\n"
    "            x.OPTIONTYPE, x.SECURITYNAME, x.USERID, x.ORGCLIENTID, x.BOOKTYPE, x.BOOKTYPENAME, x.TRN_CTCLID, x.FO_UNIT,\n"
    "            x.TRN_QTY, x.TRADEPRICE, x.NETPRICE, x.TRN_BROK, x.BROKRECAL),\n"
    "ins AS ({SUMMARY})\n"
    // The clients of the day still without brokerage, but the clearing member.
    "SELECT chk.missing, c.hit, c.client FROM chk LEFT JOIN (\n"
    "  SELECT true AS hit, client FROM (\n"
    "    SELECT u.CLIENTCODE AS client FROM u WHERE {UOPEN} AND u.BROKRECAL IS NULL AND u.TRADEPRICE <> 0\n"
    "    UNION SELECT k.client FROM k WHERE NOT k.inscope AND k.unpriced) w\n"
    "  WHERE coalesce(CAST(:cmid AS varchar), '') = '' OR client IS DISTINCT FROM CAST(:cmid AS varchar)) c ON true\n"
    "ORDER BY c.client";

// A table of the session made from `query`, with its statistics.
void sessionTable(const QString& name, const std::pair<QString, QVariantList>& query) {
    db::execute(con(), QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(name));
    db::execute(con(), db::withLiterals(con(), QStringLiteral("CREATE TEMP TABLE %1 AS\n").arg(name) + query.first, query.second));
    db::execute(con(), QStringLiteral("ANALYZE pg_temp.%1").arg(name));
}

}  // namespace

NormalDayOutcome recalculateNormalDay(const NormalSelection& n, bool chargeZeroSlabs) {
    const Scope s = scopeOf(n);
    QVariantMap v = values(s);
    v.insert(QStringLiteral("zeroon"), !chargeZeroSlabs);
    auto dayText = [&](QString text) {
        text.replace(QStringLiteral("{SELECTABLE}"),
                     QStringLiteral(" AND k.inscope AND NOT EXISTS (SELECT 1 FROM zc WHERE zc.client = k.client)"));
        text.replace(QStringLiteral("{INSCOPE}"), s.client.isEmpty() ? QStringLiteral("true") : QStringLiteral("x.CLIENTCODE = CAST(:client AS varchar)"));
        text.replace(QStringLiteral("{ZERO}"), QStringLiteral("coalesce(s.FIXEDBROK, 0) = 0 AND coalesce(s.FIXMIN, 0) = 0 AND coalesce(s.FIXEDBROKSALE, 0) = 0 "
                                                              "AND coalesce(s.FUTMIN, 0) = 0 AND coalesce(s.OPTIONEXPIRY, 0) = 0"));
        text.replace(QStringLiteral("{SUMMARY}"), tradeSummaryInsert(SummaryOf::Recalculation, QStringLiteral("u")));
        text.replace(QStringLiteral("{UOPEN}"), openStatus(QStringLiteral("u")));
        text = narrowedText(text, s);
        // The reset leaves the pending rows waiting for brokerage: their mark as the reset wrote it.
        text.replace(QStringLiteral("x.BROKRECAL AS cur_recal"), QStringLiteral("CASE WHEN r.rs THEN NULL ELSE x.BROKRECAL END AS cur_recal"));
        text.replace(QStringLiteral("x.TRN_BROK AS cur_brok"), QStringLiteral("CASE WHEN r.rs THEN 0 ELSE x.TRN_BROK END AS cur_brok"));
        text.replace(QStringLiteral("{T}"), tbl("SLBTRNMAST"));
        return named(sqlText(text), v);
    };
    {
        // A day has few keys (a client's contracts) but the planner expects many more, and would
        // group the whole day in one process rather than hand each process's keys to the leader:
        // each of four processes groups its share of the day, the leader merges their keys.
        const db::LocalSettings parallel(con(), {{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("3")},
                                                 {QStringLiteral("parallel_tuple_cost"), QStringLiteral("0.01")}});
        sessionTable(QStringLiteral("recalc_day_keys"), dayText(QLatin1String(kDayKeyRows)));
    }
    sessionTable(QStringLiteral("recalc_day_kk"), dayText(QLatin1String(kDayKeys) + QLatin1String(kNormalClients) + QLatin1String(kKeyPricing) +
                                                          QLatin1String(kDayPricedKeys)));
    const auto day = dayText(QLatin1String(kDayRun));
    NormalDayOutcome out;
    {
        db::Query q(con(), day.first, day.second);
        while (q.next()) {
            out.contractsMissing = q.value(0).toBool();
            if (!q.isNull(1)) out.unpriced << q.text(2);
        }
    }
    db::execute(con(), QStringLiteral("DROP TABLE pg_temp.recalc_day_keys, pg_temp.recalc_day_kk"));
    return out;
}

namespace {

// The client's expiry rows with their slab (levels 1-4), lot size and settings. The rows are read
// locked and written by key: a row that another session was writing is read as that session left
// it, and met by its key rather than by the place its write moved it from.
const char* const kExpiryRows =
    "WITH p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS exch, coalesce(CAST(? AS varchar), '') AS client,\n"
    "                  CAST(? AS boolean) AS addstrike),\n"
    "r AS (\n"
    "  SELECT x.ROWID AS rid, x.TRN_SLNO AS slno, coalesce(x.INSTRUMENT_TYPE, '') AS itype, coalesce(x.SYMBOL, '') AS symbol,\n"
    "         x.SECURITYNAME AS cont, x.TRN_QTY AS q, x.TRADEPRICE AS tp,\n"
    "         x.TRADEPRICE + CASE WHEN p.addstrike THEN x.STRIKEPRICE ELSE 0 END AS price\n"
    "  FROM {T} x CROSS JOIN p\n"
    "  WHERE x.CLIENTCODE = p.client AND coalesce(x.EXCHANGE, 'NFO') = p.exch AND x.TRADE_DATE = p.day\n"
    "    AND x.TRADE_DATE = x.EXPIRYDATE AND x.TRADESTATUS IN ('CL', 'EX', 'AS') AND x.TRADEPRICE <> 0\n"
    "  FOR UPDATE OF x),\n"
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
    "f AS (SELECT d.*, round(d.rr, d.places) AS rd FROM d),\n"
    "w AS (UPDATE {T} t SET\n"
    "  BROKROUND = {o}.round_half_even(f.rr, f.places),\n"
    "  BROKRECAL = CASE WHEN f.lvl = 2 THEN 'Y' ELSE t.BROKRECAL END,\n"
    "  TRN_BROK = CASE WHEN NOT f.has THEN t.TRN_BROK WHEN f.flag = 'C' THEN abs(f.q) * f.rd\n"
    "                  WHEN f.flag = 'P' THEN 0 - abs(f.q) * f.rd WHEN f.flag = 'N' THEN 0 ELSE t.TRN_BROK END,\n"
    "  NETPRICE = CASE WHEN NOT f.has THEN t.NETPRICE WHEN f.flag = 'N' THEN f.tp\n"
    "                  WHEN f.flag IN ('C', 'P') THEN f.tp + f.sgn * f.rd ELSE t.NETPRICE END\n"
    "FROM f WHERE t.ROWID = f.rid RETURNING 1)\n"
    "SELECT (SELECT count(*) FROM r), (SELECT count(*) FROM w)";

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
    db::Transaction tx(con());
    db::Query fault(con(), text(kExpiryFault), values);
    if (fault.next())
        throw std::runtime_error(
            QStringLiteral("%1 at Client:%2:%3").arg(fault.text(1), client, fault.text(0)).toStdString());
    const QString pricing = text(kExpiryPricing);
    db::Query q(con(), pricing, values);
    q.next();
    requireAllWritten(q.integer(0), q.integer(1), pricing);
    tx.commit();
}

}  // namespace brokerage
