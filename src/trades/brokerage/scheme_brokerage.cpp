#include "trades/brokerage/scheme_brokerage.h"

#include "common/day_lock.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/trn_brok.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"
#include "trades/brokerage/same_day.h"

namespace brokerage {

namespace {

// What narrows a day's statements: one client, one order.
struct Narrow {
    QString client;
    QString orderKey;
    bool oneOrder = false;
};
Narrow forClient(const QString& client) {
    Narrow n;
    n.client = client;
    return n;
}

// The trade x counts for a scheme pass: neither brought nor carried forward, priced, not posted.
const char* const kCounted =
    "x.TRADESTATUS NOT IN ('BF', 'CF') AND x.TRADEPRICE <> 0 AND x.POSTINGFLAG IS NULL";

QString clientFilter(const Narrow& n, QVariantList& args, const QString& column = QStringLiteral("x.CLIENTCODE")) {
    if (n.client.isEmpty()) return {};
    args << n.client;
    return QStringLiteral(" AND %1 = CAST(? AS varchar)").arg(column);
}

// The clients of the master on the scheme p.scheme (cte sx, column client), narrowed; the day's
// trades are read only for these.
QString schemeClients(const Narrow& n, QVariantList& args) {
    return QStringLiteral("sx AS (SELECT DISTINCT sc.CLIENTCD AS client FROM {SCHEMEMST} sc CROSS JOIN p WHERE sc.SCHEME = p.scheme%1)")
        .arg(clientFilter(n, args, QStringLiteral("sc.CLIENTCD")));
}

// The clients of cte `from` (column client) on the scheme p.scheme on p.day.
QString onScheme(const QString& from) {
    return QStringLiteral("SELECT %1.client FROM %1 CROSS JOIN p WHERE EXISTS (\n"
                          "  SELECT 1 FROM {SCHEMEMST} sc JOIN {PARTYMST} m ON m.PAR_CODE = sc.CLIENTCD\n"
                          "  WHERE sc.CLIENTCD = %1.client AND %2)")
        .arg(from, schemeCovers(QStringLiteral("p.scheme"), QStringLiteral("p.day")));
}

// The rate row of p.rtype per client of cl: the client's own row before the common one, the latest
// first day first. rated: either exists; sd: the own row's same-day amount alone. Computed once
// each, so that the common row is not looked up again for every trade.
const char* const kRates =
    "own AS (SELECT DISTINCT ON (f.CLIENTCD) f.CLIENTCD AS client, f.FIXAMT AS amt, f.FIXAMTSD AS sd, f.FIXPER AS per, f.CATG AS catg\n"
    "        FROM {FIXBROKMAST} f CROSS JOIN p WHERE f.BROKTYPE = p.rtype AND f.DATEFR <= p.day AND f.DATETO >= p.day\n"
    "        ORDER BY f.CLIENTCD, f.DATEFR DESC),\n"
    "com AS MATERIALIZED (SELECT true AS present, own.amt, own.per, own.catg FROM own WHERE own.client = 'ZZZZZZ'),\n"
    "rt AS MATERIALIZED (\n"
    "  SELECT cl.client, o.client IS NOT NULL OR c.present IS NOT NULL AS rated, o.sd,\n"
    "         CASE WHEN o.client IS NOT NULL THEN o.amt ELSE c.amt END AS amt,\n"
    "         CASE WHEN o.client IS NOT NULL THEN o.per ELSE c.per END AS per,\n"
    "         CASE WHEN o.client IS NOT NULL THEN o.catg ELSE c.catg END AS catg\n"
    "  FROM cl LEFT JOIN own o ON o.client = cl.client LEFT JOIN com c ON true)";

// The trade x is of the day and exchange, written so that the columns' statistics estimate it.
QString dayTrades(const QDate& day, const QString& exchange, QVariantList& args) {
    args << day << exchange << exchange;
    return QStringLiteral("x.TRADE_DATE = CAST(? AS date) AND (x.EXCHANGE = CAST(? AS varchar) OR (x.EXCHANGE IS NULL AND CAST(? AS varchar) = 'NFO'))");
}

const char* const kDayValues =
    "p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS exch, CAST(? AS varchar) AS scheme, CAST(? AS varchar) AS rtype)";

// The lot clients with their rates (ctes p, sx, cl, rt).
QString lotClients(const QDate& day, const QString& exchange, const SchemeKinds& k, const Narrow& n, QVariantList& args) {
    args << day << exchange << k.lotScheme << k.lotRate;
    return QLatin1String(kDayValues) + QStringLiteral(",\n") + schemeClients(n, args) +
           QStringLiteral(",\ncl AS (%1),\n").arg(onScheme(QStringLiteral("sx"))) + QLatin1String(kRates);
}

// A lot client's day is matched only when it has a counted trade that day (row x among the rows
// of its day).
const char* const kLive =
    "coalesce(bool_or(x.TRADEPRICE <> 0 AND x.POSTINGFLAG IS NULL) OVER (PARTITION BY x.CLIENTCODE), false)";

// The matching of the day's lot clients whose own row has a same-day amount: their day reset to
// "NN", then matched.
SameDayScope lotMatching(const QDate& day, const QString& exchange, const SchemeKinds& k, const Narrow& n) {
    SameDayScope s;
    s.day = day;
    s.exchange = exchange;
    s.start = SameDayScope::Start::ResetToNormal;
    s.ctes = lotClients(day, exchange, k, n, s.cteArgs);
    s.matched = QLatin1String(kLive);
    return s;
}

void matchLotClients(const QDate& day, const QString& exchange, const SchemeKinds& k, const Narrow& n) {
    SameDayScope s = lotMatching(day, exchange, k, n);
    s.rows = QStringLiteral("AND x.CLIENTCODE IN (SELECT rt.client FROM rt WHERE rt.sd IS NOT NULL)");
    matchSameDay(s);
}

// The lot pass of a day, with the matching in the same statement: per lot of each trade the
// amount, the same-day amount on "SD" rows when the own row has one. A client without a rate row,
// or a contract of lot size 0, stays unmarked.
void lotDay(const QDate& day, const QString& exchange, const SchemeKinds& k, const Narrow& n) {
    SameDayScope s = lotMatching(day, exchange, k, n);
    s.ctes += QStringLiteral(",\nlt AS (SELECT DISTINCT ON (k.CONTNAME) k.CONTNAME AS cont, coalesce(k.LOTSIZE, 1) AS lot\n"
                             "       FROM {CONTRACTS} k CROSS JOIN p WHERE coalesce(k.EXCHANGE, 'NFO') = p.exch ORDER BY k.CONTNAME, k.ROWID)");
    s.joins = QStringLiteral(" JOIN rt ON rt.client = x.CLIENTCODE AND rt.rated LEFT JOIN lt ON lt.cont = x.SECURITYNAME");
    s.matched = QStringLiteral("rt.sd IS NOT NULL AND ") + s.matched;
    s.carried = {{QStringLiteral("priced"), QStringLiteral("coalesce(lt.lot <> 0 AND x.TRADEPRICE <> 0 AND x.POSTINGFLAG IS NULL, false)")},
                 {QStringLiteral("lot"), QStringLiteral("lt.lot")},
                 {QStringLiteral("sd"), QStringLiteral("rt.sd")},
                 {QStringLiteral("amt"), QStringLiteral("rt.amt")}};
    s.amount = QStringLiteral("abs({QTY}) / m.lot * CASE WHEN {FLAG} = 'SD' AND m.sd IS NOT NULL THEN m.sd ELSE coalesce(m.amt, 0) END");
    matchSameDay(s);
}

// The clients on the scheme (bound first) on the day (bound three times after), narrowed: a plain
// query, no common table expression, so that parallel workers may read it.
QString coveredClients(const Narrow& n, QVariantList& args, const QString& scheme, const QDate& day) {
    args << scheme << day << day << day;
    return QStringLiteral("SELECT sc.CLIENTCD FROM {SCHEMEMST} sc JOIN {PARTYMST} m ON m.PAR_CODE = sc.CLIENTCD WHERE %1%2")
        .arg(schemeCovers(QStringLiteral("CAST(? AS varchar)"), QStringLiteral("CAST(? AS date)")),
             clientFilter(n, args, QStringLiteral("sc.CLIENTCD")));
}

// The order pass of a day: per order of a rated order client its brokerage on its lowest serial,
// 0 on its other trades. Without an order key (an order number of fewer than 9 characters) a trade
// is not charged. The orders are grouped first into a table of the session, in slices of whole
// clients read side by side by parallel workers (a data-modifying statement never has them), and
// priced from their clients' rates, each order with the row ids of its counted rows and the
// versions read of them; the write then meets those rows by row id in order, so it reads neither
// the day again nor a hash of the orders. A trade without a key is in no order, so it is never
// written. A row that another session changes between the read and the write is not the version
// read: the write misses it, and a write short of what the orders hold fails the pass.
void orderDay(const QDate& day, const QString& exchange, const SchemeKinds& k, const Narrow& n) {
    constexpr int kSlices = 4;
    const QString counted = QStringLiteral("x.POSTINGFLAG IS NULL AND x.TRADEPRICE <> 0");
    const QString keyed = QStringLiteral("length(CAST(x.ORDERNO AS text)) >= 9");
    const auto dayRows = [&](QVariantList& args) {
        QString rows = dayTrades(day, exchange, args) + QStringLiteral(" AND x.TRADESTATUS NOT IN ('BF', 'CF')");
        if (n.oneOrder) {
            rows += QStringLiteral(" AND substr(CAST(x.ORDERNO AS text), 9, 50) = CAST(? AS varchar)");
            args << n.orderKey;
        }
        return rows;
    };
    db::Transaction tx(con());
    QVariantList args{day, exchange, k.orderScheme, k.orderRate};
    const QString clients = schemeClients(n, args);
    // The first open row: the lowest serial, then the lowest row id (arrays order a missing
    // serial last, as the serial order does).
    QString slices;
    for (int slice = 0; slice < kSlices; ++slice) {
        const QString rows = dayRows(args);
        const QString covered = coveredClients(n, args, k.orderScheme, day);
        slices += QStringLiteral("%1SELECT x.CLIENTCODE AS client, substr(CAST(x.ORDERNO AS text), 9, 50) AS okey,\n"
                                 "         sum(abs(x.TRN_QTY) * (coalesce(x.TRADEPRICE, 0) + coalesce(x.STRIKEPRICE, 0))) AS v,\n"
                                 "         min(ARRAY[x.TRN_SLNO, x.ROWID]) FILTER (WHERE %3) AS first,\n"
                                 "         array_agg(x.ROWID) FILTER (WHERE %3) AS rids, array_agg(x.xmin) FILTER (WHERE %3) AS versions\n"
                                 "  FROM {SLBTRNMAST} x\n"
                                 "  WHERE %2 AND %6 AND x.CLIENTCODE IN (%4)\n"
                                 "    AND %5\n"
                                 "  GROUP BY 1, 2 HAVING bool_or(%3)\n")
                      .arg(slice ? QStringLiteral("UNION ALL ") : QString(), rows, counted, covered,
                           db::sliceOf(QStringLiteral("x.CLIENTCODE"), kSlices, slice), keyed);
    }
    const QString orders =
        QStringLiteral("CREATE TEMP TABLE scheme_orders AS WITH %1,\n"
                       "%2,\n"
                       "cl AS (%3),\n"
                       "%4\n"
                       "SELECT o.client, o.okey, o.first[2] AS first, o.rids, o.versions, CASE\n"
                       "    WHEN coalesce(z.pct, 0) = 0 THEN coalesce(rt.amt, 0)\n"
                       "    WHEN z.catg = 'Lower' THEN CASE WHEN rt.amt < z.pct THEN rt.amt ELSE z.pct END\n"
                       "    WHEN z.catg = 'Higher' THEN CASE WHEN rt.amt IS NULL OR rt.amt < z.pct THEN z.pct ELSE rt.amt END\n"
                       "    ELSE 0 END AS b\n"
                       "FROM (%5) o JOIN rt ON rt.client = o.client AND rt.rated\n"
                       "CROSS JOIN LATERAL (SELECT round(rt.per * o.v / 100, 2) AS pct, coalesce(rt.catg, 'Lower') AS catg) z")
            .arg(QLatin1String(kDayValues), clients, onScheme(QStringLiteral("sx")), QLatin1String(kRates), slices);
    db::execute(con(), QStringLiteral("DROP TABLE IF EXISTS pg_temp.scheme_orders"));
    {
        const db::LocalSettings parallel(con(), db::sliceSettings(kSlices));
        db::execute(con(), db::withLiterals(con(), sqlText(orders), args));
    }
    const qint64 kept =
        db::scalar(con(), QStringLiteral("SELECT coalesce(sum(cardinality(o.rids)), 0) FROM pg_temp.scheme_orders o")).toLongLong();
    qint64 written = 0;
    QString write;
    {
        // The rows are met by their ids one by one; the planner, expecting many more ids than the
        // orders' rows hold, would hash the day instead.
        const db::LocalSettings looped(con(), {{QStringLiteral("enable_nestloop"), QStringLiteral("on")},
                                               {QStringLiteral("enable_hashjoin"), QStringLiteral("off")}});
        QVariantList rowArgs;
        const QString rows = dayRows(rowArgs);
        write = sqlText(QStringLiteral("UPDATE {SLBTRNMAST} x SET TRN_BROK = CASE WHEN x.ROWID = o.first THEN o.b ELSE 0 END, BROKRECAL = 'Y'\n"
                                       "FROM (SELECT u.rid, u.version, o.first, o.b FROM pg_temp.scheme_orders o\n"
                                       "      CROSS JOIN LATERAL unnest(o.rids, o.versions) AS u(rid, version) ORDER BY 1) o\n"
                                       "WHERE x.ROWID = o.rid AND x.xmin = o.version AND %1 AND %2")
                            .arg(rows, counted));
        written = db::execute(con(), write, rowArgs);
    }
    requireAllWritten(kept, written, write);
    db::execute(con(), QStringLiteral("DROP TABLE pg_temp.scheme_orders"));
    tx.commit();
}

// Refusals of the lot pass, checked once over the range: contracts of the lot clients' trades
// missing from the contract master (or expired by their day), and contracts of the exchange
// expiring after From, or traded, without a lot size.
QList<SchemeNotice> lotChecks(const SchemeRunRequest& r, const QString& exchange, const SchemeKinds& k) {
    // The range, exchange and scheme are bound in the trades' filter itself, so that the planner
    // estimates the day's rows from the columns' statistics and reads them in one pass.
    QVariantList args{r.from, r.to, exchange, r.from, r.to, exchange};
    const QString client = clientFilter(forClient(r.client), args);
    args << k.lotScheme;
    const QString covers = schemeCovers(QStringLiteral("CAST(? AS varchar)"), QStringLiteral("x.TRADE_DATE"));
    QList<SchemeNotice> notices;
    // The day's contracts are few: hashed, not the day's rows sorted.
    const auto read = [&] {
        db::Query q(con(),
                    sqlText(QStringLiteral(
                                "WITH p AS (SELECT CAST(? AS date) AS dfrom, CAST(? AS date) AS dto, CAST(? AS varchar) AS exch),\n"
                                "lk AS (SELECT DISTINCT x.TRADE_DATE AS day, x.SECURITYNAME AS cont\n"
                                "       FROM {SLBTRNMAST} x\n"
                                "       WHERE x.TRADE_DATE BETWEEN CAST(? AS date) AND CAST(? AS date) AND coalesce(x.EXCHANGE, 'NFO') = CAST(? AS varchar)\n"
                                "         AND %1%2 AND EXISTS (\n"
                                "       SELECT 1 FROM {SCHEMEMST} sc JOIN {PARTYMST} m ON m.PAR_CODE = sc.CLIENTCD\n"
                                "       WHERE sc.CLIENTCD = x.CLIENTCODE AND %3))\n"
                                "SELECT EXISTS (SELECT 1 FROM lk CROSS JOIN p WHERE lk.cont IS NULL OR NOT EXISTS (\n"
                                "         SELECT 1 FROM {CONTRACTS} k WHERE k.CONTNAME = lk.cont AND coalesce(k.EXCHANGE, 'NFO') = p.exch\n"
                                "           AND k.EXPIRYDATE >= lk.day)),\n"
                                "       EXISTS (SELECT 1 FROM {CONTRACTS} k CROSS JOIN p WHERE coalesce(k.EXCHANGE, 'NFO') = p.exch\n"
                                "         AND coalesce(k.LOTSIZE, 0) = 0 AND (k.EXPIRYDATE > p.dfrom OR k.CONTNAME IN (SELECT lk.cont FROM lk)))")
                                .arg(QLatin1String(kCounted), client, covers)),
                    args);
        q.next();
        if (q.value(0).toBool())
            notices = {{QStringLiteral("Validate"), QStringLiteral("Contracts Missing in Contracts Master! Import Contract Master")}};
        else if (q.value(1).toBool())
            notices = {{QStringLiteral("Confirm"), QStringLiteral("Lot Size not Defined for Some Contracts!")}};
    };
    common::readReport(con(), read, {{QStringLiteral("enable_sort"), QStringLiteral("off")}});
    return notices;
}

// Clients of the range with priced trades still unmarked, but the clearing member's own; none when
// the company names no clearing member. The member is tested once, before the range is read (a
// one-time filter), so a company without one reads no trades.
QList<QStringList> closingList(const SchemeRunRequest& r, const QString& exchange) {
    db::Query q(con(),
                sqlText(QStringLiteral("WITH p AS (SELECT FOCMID AS cm FROM {PARA} LIMIT 1)\n"
                                       "SELECT DISTINCT x.CLIENTCODE FROM {SLBTRNMAST} x\n"
                                       "WHERE (SELECT coalesce(p.cm, '') <> '' FROM p)\n"
                                       "  AND x.TRADE_DATE BETWEEN ? AND ? AND coalesce(x.EXCHANGE, 'NFO') = ?\n"
                                       "  AND x.TRADESTATUS NOT IN ('BF', 'CF', 'CL') AND x.TRADEPRICE <> 0 AND x.BROKRECAL IS NULL\n"
                                       "  AND x.CLIENTCODE IS DISTINCT FROM (SELECT p.cm FROM p) ORDER BY 1")),
                {r.from, r.to, exchange});
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.text(0), QStringLiteral("Brokerage Not Defined")};
    return rows;
}

}  // namespace

SchemeKinds schemeKindsOf(const QString& exchange) {
    const QString e = exchangeOf(exchange);
    if (e == QLatin1String("NFO")) return {QStringLiteral("LOT"), QStringLiteral("LOT"), QStringLiteral("NFOOB"), QStringLiteral("NFOOB")};
    if (e == QLatin1String("BFO"))
        return {QStringLiteral("BFOLOT"), QStringLiteral("BFOLOT"), QStringLiteral("BFOOB"), QStringLiteral("BFOOB")};
    return {QStringLiteral("BFOLOT"), QStringLiteral("LOT"), QStringLiteral("BFOOB"), QStringLiteral("NFOOB")};
}

SchemeRunResult runSchemeBrokerage(const SchemeRunRequest& r, const SchemeRunHooks& hooks) {
    SchemeRunResult result;
    if (!r.from.isValid() || !r.to.isValid()) return result;
    const QString exchange = exchangeOf(r.exchange);
    const SchemeKinds kinds = schemeKindsOf(exchange);
    const Narrow narrow = forClient(r.client);
    result.refused = lotChecks(r, exchange, kinds);
    for (QDate day = r.from; day <= r.to; day = day.addDays(1)) {
        const QString dayText = common::dateText(day);
        if (hooks.day) hooks.day(dayText);
        db::Transaction tx(con());
        common::lockDay(con(), common::session().user, exchange, day);
        try {
            common::switchOffTrnBrok(con());
            // The day's rows meet their clients, orders and rates by hashing (the planner, multiplying
            // the filters' selectivities, would otherwise expect a handful of rows and loop).
            db::LocalSettings::untilTransactionEnds(
                con(), {{"work_mem", "160MB"}, {"enable_nestloop", "off"}, {"enable_mergejoin", "off"}, {"jit", "off"}});
            if (result.refused.isEmpty()) lotDay(day, exchange, kinds, narrow);
            orderDay(day, exchange, kinds, narrow);
            tx.commit();
        } catch (const db::DbError& e) {
            if (e.connectionLost()) throw;
            db::DbError named(e.sqlState(), dayText + QStringLiteral(": ") + e.serverText(), e.sql());
            throw named;
        }
    }
    result.checkRows = closingList(r, exchange);
    return result;
}

void SAMEDAYLOT(const QString& client, const QString& tradeDate, const QString& exchange) {
    matchLotClients(dayOf(tradeDate), exchangeOf(exchange), schemeKindsOf(exchange), forClient(client));
}

void brokcal(const QString& client, const QString& tradeDate, const QString& exchange) {
    lotDay(dayOf(tradeDate), exchangeOf(exchange), schemeKindsOf(exchange), forClient(client));
}

void BROKCAL_OB(const QString& client, const QString& tradeDate, const QString& orderKey, const QString& exchange) {
    Narrow n = forClient(client);
    n.orderKey = orderKey;
    n.oneOrder = true;
    orderDay(dayOf(tradeDate), exchangeOf(exchange), schemeKindsOf(exchange), n);
}

}  // namespace brokerage
