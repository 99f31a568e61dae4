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
    // The key's texts tested here once, rather than on each of its rows.
    "kp AS (\n"
    "  SELECT k.client, k.itype, k.symbol, k.cont, k.nocont, sel.strikeflag = 'Y' AS isstrike, ks.fixedbrok IS NOT NULL AS found,\n"
    "         ks.fixedbrok, ks.fixmin, ks.broktype = 'Value' AS isvalue, ct.found AS cfound, ct.lot, ct.glot, cl.flag = 'N' AS isn,\n"
    "         cl.flag = 'C' AS isc, cl.flag = 'P' AS isp, CASE WHEN NOT k.nocont THEN k.cont LIKE 'OPT%' END AS isopt, cl.dec,\n"
    "         cl.flag IS NOT NULL AND CAST(:netrnd AS varchar) IS NOT NULL AS has\n"
    "  FROM k JOIN sel ON sel.client = k.client JOIN cl ON cl.client = k.client\n"
    "  LEFT JOIN ks ON ks.client = k.client AND ks.itype = k.itype AND ks.symbol = k.symbol\n"
    "  LEFT JOIN ct ON ct.cont = k.cont AND NOT k.nocont)";

// The priced values of row x of key kk (brokround, brokrecal, brokold, brok, net), step by step;
// {CUR_BROK} and {CUR_RECAL} are the row's brokerage and mark before pricing, over the last step c.
// Each step is fenced so that it is computed once per row; what a step only tests or passes on is
// written where it is used ({UNITMIN}, {LOTMIN}, {OVER}, {UNITUP}), and what depends on the key
// alone is read from kk. A caller adds columns of the row to the first step ({ROWSTATE}), of the
// second ({ROWFLAGS}) and to the values ({ROWFLAGSOUT}). The settings of the run ({RNDUP}, the cap)
// stand where they are used, so that the planner drops the branches they rule out, and the
// round-up with them.
const char* const kRowPricing =
    "SELECT CASE WHEN {OVER} THEN abs(c.cap / c.q) ELSE c.br END AS brokround,\n"
    "       CASE WHEN kk.found THEN 'Y' ELSE {CUR_RECAL} END AS brokrecal,\n"
    "       CASE WHEN {OVER} THEN c.amt0 ELSE x.TRN_BROKOLD END AS brokold,\n"
    "       CASE WHEN NOT kk.has THEN {CUR_BROK}\n"
    "            WHEN kk.isn THEN 0\n"
    "            WHEN c.lotmin THEN CASE WHEN kk.isc THEN abs(round(c.q * c.rr, 2)) WHEN kk.isp THEN -abs(round(c.q * c.rr, 2))\n"
    "                               ELSE {CUR_BROK} END\n"
    "            WHEN kk.isc THEN CASE WHEN {OVER} THEN c.cap ELSE c.amt0 END\n"
    "            WHEN kk.isp THEN -CASE WHEN {OVER} THEN c.cap ELSE c.amt0 END\n"
    "            ELSE {CUR_BROK} END AS brok,\n"
    "       CASE WHEN NOT kk.has THEN x.NETPRICE\n"
    "            WHEN kk.isn THEN c.tp\n"
    "            WHEN NOT (kk.isc OR kk.isp) THEN x.NETPRICE\n"
    "            WHEN c.lotmin THEN c.tp\n"
    "            WHEN {RNDUP} THEN {o}.round_half_even(CASE WHEN c.pos THEN c.tp + c.u ELSE c.tp - c.u END, 4)\n"
    "            WHEN c.pos THEN c.tp + c.br ELSE c.tp - c.br END AS net{ROWFLAGSOUT}\n"
    // The rate rounded, the amount before the option cap, and the cap where it applies.
    "FROM (\n"
    " SELECT b.*, round(b.rr, b.d) AS br, {UNITUP} AS u, kk.isp = (b.q < 0) AS pos,\n"
    "        CASE WHEN {RNDUP} THEN {o}.round_half_even(abs(b.q) * {UNITUP}, 2) ELSE round(abs(b.q) * round(b.rr, b.d), 2) END AS amt0,\n"
    "        CASE WHEN CAST(:capon AS boolean) AND kk.has AND NOT kk.isn AND NOT b.lotmin AND kk.isopt\n"
    "             THEN greatest(round(abs(b.q) * b.tp * 2.5 / 100, 2), round(abs(b.q) / kk.glot * 100, 2)) END AS cap FROM (\n"
    // Rate per unit and which minimum applied.
    "  SELECT a.q, a.tp{ROWFLAGS}, {LOTMIN} AS lotmin,\n"
    "         CASE WHEN NOT kk.found THEN 0 WHEN {UNITMIN} THEN kk.fixmin WHEN {LOTMIN} THEN kk.fixmin / kk.lot ELSE a.base END AS rr,\n"
    "         CAST(CASE WHEN {UNITMIN} OR {LOTMIN} THEN 9 WHEN kk.dec > 2 THEN kk.dec ELSE 2 END AS integer) AS d FROM (\n"
    "   SELECT x.TRN_QTY AS q, x.TRADEPRICE AS tp,\n"
    "          CASE WHEN kk.isstrike THEN (x.TRADEPRICE + x.STRIKEPRICE) * kk.fixedbrok / 100\n"
    "               ELSE x.TRADEPRICE * kk.fixedbrok / 100 END AS base{ROWSTATE}\n"
    "   OFFSET 0) a OFFSET 0) b OFFSET 0) c";
// The minimum per unit or per lot applied, over step a; the cap exceeded and the rate rounded up
// to the paisa, over steps c and b.
const char* const kUnitMinimum = "coalesce(kk.found AND kk.isvalue AND a.base < kk.fixmin, false)";
const char* const kLotMinimum = "coalesce(CASE WHEN kk.found AND NOT kk.isvalue THEN a.base < kk.fixmin / kk.lot END, false)";
const char* const kOverCap = "coalesce(c.amt0 > c.cap, false)";
const char* const kUnitUp = "CASE WHEN b.rr = trunc(b.rr, 2) THEN b.rr ELSE trunc(b.rr, 2) + 0.01 END";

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
    text.replace(QStringLiteral("{UNITMIN}"), QLatin1String(kUnitMinimum));
    text.replace(QStringLiteral("{LOTMIN}"), QLatin1String(kLotMinimum));
    text.replace(QStringLiteral("{OVER}"), QLatin1String(kOverCap));
    text.replace(QStringLiteral("{UNITUP}"), QLatin1String(kUnitUp));
    for (const char* part : {"{ROWSTATE}", "{ROWFLAGS}", "{ROWFLAGSOUT}"}) text.replace(QLatin1String(part), QString());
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
    "         zc.client IS NOT NULL AS zero, kp.client IS NOT NULL AS priced, kp.isstrike, kp.found, kp.fixedbrok, kp.fixmin,\n"
    "         kp.isvalue, kp.lot, kp.glot, kp.isn, kp.isc, kp.isp, kp.isopt, kp.dec, kp.has\n"
    "  FROM k LEFT JOIN kp ON kp.client = k.client AND kp.itype = k.itype AND kp.symbol = k.symbol AND kp.cont = k.cont\n"
    "                         AND kp.nocont = k.nocont\n"
    "  LEFT JOIN lt ON lt.cont = k.cont AND NOT k.nocont\n"
    "  LEFT JOIN zc ON zc.client = k.client\n"
    "  WHERE k.inscope)\n"
    "SELECT * FROM kk";
// The contracts check: an open trade whose contract is missing from the contract master or expired.
const char* const kDayCheck =
    "SELECT EXISTS (SELECT 1 FROM pg_temp.recalc_day_keys k WHERE k.anyopen AND (k.nocont OR NOT EXISTS (\n"
    "  SELECT 1 FROM {CONTRACTS} c WHERE c.CONTNAME = k.cont AND coalesce(c.EXCHANGE, 'NFO') = CAST(:exch AS varchar)\n"
    "    AND c.EXPIRYDATE >= CAST(:day AS date))))";
// Each row of the day written once: its lots; the reset of the unposted open rows; the zeroing of
// clients without brokerage; the pricing of the selected clients' rows. The row's flags come with
// its pricing, in its first steps.
const char* const kDayWrite =
    "UPDATE {T} x SET (FO_UNIT, BROKFLAG, BROKRECAL, TRN_BROK, NETPRICE, BROKROUND, TRN_BROKOLD) = (SELECT\n"
    "    CASE WHEN kk.lotfound THEN x.TRN_QTY / kk.folot END,\n"
    "    CASE WHEN p.rs THEN 'NN' ELSE x.BROKFLAG END,\n"
    "    CASE WHEN p.pr THEN p.brokrecal WHEN p.zr THEN 'Y' WHEN p.rs THEN NULL ELSE x.BROKRECAL END,\n"
    "    CASE WHEN p.pr THEN p.brok WHEN p.zr OR p.rs THEN 0 ELSE x.TRN_BROK END,\n"
    "    CASE WHEN p.pr THEN p.net WHEN p.zr THEN x.TRADEPRICE ELSE x.NETPRICE END,\n"
    "    CASE WHEN p.pr THEN p.brokround WHEN p.zr THEN 0 ELSE x.BROKROUND END,\n"
    "    CASE WHEN p.pr THEN p.brokold ELSE x.TRN_BROKOLD END\n"
    "  FROM ({ROWPRICING}) p)\n"
    "FROM pg_temp.recalc_day_kk kk WHERE x.TRADE_DATE = CAST(:day AS date) AND {XEXCH}{CLIENT} AND {KEYJOIN}";
// The row's flags: reset (unposted and open within the narrowing), zeroed, priced.
const char* const kDayRowState = ",\n          x.POSTINGFLAG IS NULL AS unposted, ({OPEN}{ITYPE}) AS isopen";
const char* const kDayRowFlags =
    ", coalesce(a.unposted AND a.isopen{SYMBOL}, false) AS rs,\n"
    "         coalesce(kk.zero AND a.unposted AND a.isopen, false) AS zr, coalesce(kk.priced AND a.isopen, false) AS pr";
// The clients of the day still without brokerage, but the clearing member: of the rows written, from
// the summary's groups (which keep the status); of the others, from their keys.
const char* const kDayUnpriced =
    "SELECT client FROM (\n"
    "  SELECT g.CLIENTCODE AS client FROM pg_temp.trade_summary_groups g WHERE g.unpriced\n"
    "  UNION SELECT k.client FROM pg_temp.recalc_day_keys k WHERE NOT k.inscope AND k.unpriced) w\n"
    "WHERE coalesce(CAST(:cmid AS varchar), '') = '' OR client IS DISTINCT FROM CAST(:cmid AS varchar)\n"
    "ORDER BY client";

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
        text.replace(QStringLiteral("{ROWPRICING}"), QLatin1String(kRowPricing));
        text.replace(QStringLiteral("{ROWSTATE}"), QLatin1String(kDayRowState));
        text.replace(QStringLiteral("{ROWFLAGS}"), QLatin1String(kDayRowFlags));
        text.replace(QStringLiteral("{ROWFLAGSOUT}"), QStringLiteral(", c.rs, c.zr, c.pr"));
        // The reset leaves the pending rows waiting for brokerage: their brokerage and mark as the reset wrote them.
        text.replace(QStringLiteral("{CUR_BROK}"), QStringLiteral("CASE WHEN c.rs THEN 0 ELSE x.TRN_BROK END"));
        text.replace(QStringLiteral("{CUR_RECAL}"), QStringLiteral("CASE WHEN c.rs THEN NULL ELSE x.BROKRECAL END"));
        text = narrowedText(text, s);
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
    NormalDayOutcome out;
    const auto check = dayText(QLatin1String(kDayCheck));
    out.contractsMissing = db::scalar(con(), check.first, check.second).toBool();
    if (!out.contractsMissing) {
        const auto write = dayText(QLatin1String(kDayWrite));
        db::execute(con(), write.first, write.second);
        // The summary of the rows written (those with a client: the others meet no key), with each
        // group's rows still without brokerage.
        insertTradeSummaryGroups(SummaryOf::Recalculation, s.day, s.exchange, s.client, QStringLiteral("x.CLIENTCODE IS NOT NULL"),
                                 QStringLiteral("bool_or(%1 AND x.BROKRECAL IS NULL AND x.TRADEPRICE <> 0) AS unpriced")
                                     .arg(openStatus(QStringLiteral("x"))));
        {
            const auto unpriced = dayText(QLatin1String(kDayUnpriced));
            db::Query q(con(), unpriced.first, unpriced.second);
            while (q.next()) out.unpriced << q.text(0);
        }
        db::execute(con(), QStringLiteral("DROP TABLE pg_temp.trade_summary_groups"));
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
