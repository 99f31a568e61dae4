#include "trades/utilities/maintenance.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <QStringList>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "common/window/openers.h"

namespace trades::utilities {

namespace {

common::Refusal refusal(const QString& text, ui::Icon icon = ui::Icon::Information) { return common::Refusal(QStringLiteral("Validate"), text, icon); }

QString exchangeOf(const QString& exchange) {
    const QString x = exchange.trimmed().toUpper();
    return x.isEmpty() ? QStringLiteral("NFO") : x;
}

void refuseLocked(const DayOfExchange& d) {
    if (!d.day.isValid()) throw refusal(QStringLiteral("Invalid Date"));
    if (common::IsDateLocked(d.day, d.userId, exchangeOf(d.exchange))) throw refusal(common::kDateLockedText, ui::Icon::Critical);
}

// ---- symbol close ----

// Arguments every statement of the close binds: day, exchange, the close's letter, own source.
const char* const kCloseArgs =
    "WITH a AS (SELECT CAST(? AS date) AS D, CAST(? AS varchar) AS X, CAST(? AS varchar) AS L, CAST(? AS varchar) AS SRC) ";
QVariantList closeArgs(const DayOfExchange& d) {
    const QString x = exchangeOf(d.exchange);
    return {d.day, x, x.left(1), kSymbolCloseSource};
}

// The rows a position nets: its contract expires on the day (bound), futures or SLB, which its
// grouping keys tell once for all its rows; of those, each trade of the day or before, not brought
// or carried forward, and not this run's own closing rows.
const char* const kNettedPosition =
    "t.EXPIRYDATE = CAST(? AS date) AND (t.INSTRUMENT_TYPE LIKE 'FUT%' OR t.INSTRUMENT_TYPE LIKE 'SLB%')";
const char* const kNettedTrade =
    "t.TRADE_DATE <= a.D AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF') AND t.ROWSOURCE IS DISTINCT FROM a.SRC";

// A position's net. TRN_QTY is numeric(9) (the installer makes it so), so its integer is exact; a
// sum of integers is summed and handed between the processes of a parallel plan in a machine word,
// a sum of numerics digit by digit.
const char* const kNet = "sum(CAST(t.TRN_QTY AS integer))";

// Each symbol's close of the day (the least when more than one) and the number of closes found.
QString closesSql(const QString& owner) {
    return QStringLiteral(
               ", px AS (SELECT p.SYMBOL, min(p.CLOSPRICE) AS CLOSE, count(*) AS N FROM a, %1 p WHERE p.WDATE = a.D "
               "AND coalesce(nullif(p.EXCHANGE, ''), 'N') = a.L GROUP BY p.SYMBOL) ")
        .arg(db::qualified(owner, QStringLiteral("FOSYMBOLCLOSPRICE")));
}

// The rows the close groups (alias t, the arguments a): the day's rows of the exchange and the
// rows of its contracts expiring on the day.
const char* const kGroupedRow = "coalesce(t.EXCHANGE, 'NFO') = a.X AND ((t.EXPIRYDATE = a.D AND t.TRADE_DATE <= a.D) OR t.TRADE_DATE = a.D)";

// Those rows in one pass over the book, by position: the net of the rows the close nets (null when
// none), whether any trade of the day is posted, whether this run's rows of the day are there, and
// how many rows the position has. The count, the checks, the replacement and the close read this
// table, not the book. A table made from a query may read in parallel, where an INSERT never does.
// Bound by closeArgs, then the day.
const QString kCloseGroups = QStringLiteral("pg_temp.symbol_close_groups");
QString closeGroupsSql(const QString& owner) {
    return QStringLiteral(
               "CREATE TEMP TABLE symbol_close_groups AS %1SELECT t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, "
               "t.OPTIONTYPE, t.SECURITYNAME, CASE WHEN %2 THEN %3 FILTER (WHERE %4) END AS NET, "
               "coalesce(bool_or(t.TRADE_DATE = a.D AND t.POSTINGFLAG IS NOT NULL), false) AS POSTED, "
               "coalesce(bool_or(t.TRADE_DATE = a.D AND t.ROWSOURCE = a.SRC), false) AS OWN, count(*) AS READ_ROWS "
               "FROM a, %5 t WHERE %6 GROUP BY 1, 2, 3, 4, 5, 6, 7")
        .arg(QLatin1String(kCloseArgs), QLatin1String(kNettedPosition), QLatin1String(kNet), QLatin1String(kNettedTrade),
             db::qualified(owner, QStringLiteral("SLBTRNMAST")), QLatin1String(kGroupedRow));
}

// What the groups were read from (the company, day and exchange, the rows read, and a horizon
// that every transaction whose rows the read saw had ended before: the oldest one running as the
// read began) and what the close asks of them: the open positions, whether a trade of the day is
// posted, whether this run's rows of the day are there, and the symbols of the open positions.
// The count of the open positions leaves the groups in the session, so that the close that
// follows the operator's answer writes from them while the book is as the count read it, rather
// than grouping the day a second time.
const QString kCloseRead = QStringLiteral("pg_temp.symbol_close_read");
QString closeReadSql() {
    return QStringLiteral(
               "CREATE TEMP TABLE symbol_close_read AS SELECT CAST(? AS varchar) AS OWNER, CAST(? AS date) AS D, CAST(? AS varchar) AS X, "
               "CAST(? AS bigint) AS HORIZON, CAST(coalesce(sum(s.READ_ROWS), 0) AS bigint) AS READ_ROWS, "
               "CAST(coalesce(sum(s.OPEN), 0) AS bigint) AS OPEN, coalesce(bool_or(s.POSTED), false) AS POSTED, "
               "coalesce(bool_or(s.OWN), false) AS OWN, array_agg(s.SYMBOL) FILTER (WHERE s.OPEN > 0) AS SYMBOLS "
               "FROM (SELECT SYMBOL, sum(READ_ROWS) AS READ_ROWS, count(*) FILTER (WHERE NET <> 0) AS OPEN, bool_or(POSTED) AS POSTED, "
               "bool_or(OWN) AS OWN FROM %1 GROUP BY SYMBOL) s")
        .arg(kCloseGroups);
}

struct CloseRead {
    qint64 rows = 0;
    quint32 horizon = 0;
    qint64 open = 0;
    bool posted = false;
    bool own = false;
};
// kCloseRead as it stands for the day, if it does.
std::optional<CloseRead> closeRead(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d) {
    if (!db::scalar(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {kCloseRead}).toBool()) return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT READ_ROWS, HORIZON, OPEN, POSTED, OWN FROM %1 WHERE OWNER = ? AND D = ? AND X = ?").arg(kCloseRead),
                {owner, d.day, exchangeOf(d.exchange)});
    if (!q.next()) return std::nullopt;
    return CloseRead{q.integer(0), static_cast<quint32>(q.integer(1)), q.integer(2), q.value(3).toBool(), q.value(4).toBool()};
}

// Both reads of the day scan the book in more processes than the server plans by default: the
// close is one run of the day, and the scan and the hashing of the rows are most of its time.
// Compiling either statement would cost more than it saves.
const QList<std::pair<QString, QString>> kDayScan{{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("4")},
                                                  {QStringLiteral("jit"), QStringLiteral("off")}};
// The day's rows are many and their positions few beside them: the positions are hashed in memory
// rather than the day sorted on all the keys.
const QList<std::pair<QString, QString>> kHashedPositions =
    kDayScan + QList<std::pair<QString, QString>>{{QStringLiteral("work_mem"), QStringLiteral("256MB")}, {QStringLiteral("enable_sort"), QStringLiteral("off")}};

// Groups the day into kCloseGroups (for the rest of the session) and notes what it read.
CloseRead groupDay(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d) {
    db::execute(db, QStringLiteral("DROP TABLE IF EXISTS ") + kCloseGroups);
    db::execute(db, QStringLiteral("DROP TABLE IF EXISTS ") + kCloseRead);
    // Taken before the grouping's own snapshot, whose horizon can only be later; as a row's xmin
    // gives it, in 32 bits.
    const QVariant horizon = db::scalar(db, QStringLiteral("SELECT CAST(CAST(pg_snapshot_xmin(pg_current_snapshot()) AS text) AS bigint) % 4294967296"));
    {
        const db::LocalSettings hashed(db, kHashedPositions);
        db::execute(db, db::withLiterals(db, closeGroupsSql(owner), closeArgs(d) << d.day));
    }
    db::execute(db, db::withLiterals(db, closeReadSql(), {owner, d.day, exchangeOf(d.exchange), horizon}));
    return *closeRead(db, owner, d);
}

// True when kCloseGroups still holds the day as the book has it: the same number of the rows it
// groups, each written by a transaction that had ended before the read began. A row changed or
// added since carries a later transaction; a row deleted leaves one fewer. Where the horizon
// cannot tell (a transaction running elsewhere as the read began), the day is grouped again.
// Transaction numbers wrap at 32 bits: one precedes the horizon when it lies less than half the
// circle behind it, as the server orders them; those from the horizon on to half the circle ahead
// count as written since the read (a row frozen with a number older than that reads as new, and
// the day is grouped again). A row's number is compared in the four bytes xidsend gives, most
// significant first, which order as the numbers do: a text form of each row's number added about
// half to the scan's time.
bool groupsHold(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d, const CloseRead& read) {
    const quint32 from = read.horizon;
    const quint32 to = from + 0x80000000u;
    // Half the circle from the horizon on, as one range of the numbers or, past the last, two.
    const QString since = from < to ? QStringLiteral("xidsend(t.xmin) >= xidsend(CAST(? AS xid)) AND xidsend(t.xmin) < xidsend(CAST(? AS xid))")
                                    : QStringLiteral("(xidsend(t.xmin) >= xidsend(CAST(? AS xid)) OR xidsend(t.xmin) < xidsend(CAST(? AS xid)))");
    // The planner, not knowing how few rows a day of a long book has, would compile the count.
    const db::LocalSettings scan(db, kDayScan);
    return db::scalar(db,
                      QLatin1String(kCloseArgs) + QStringLiteral("SELECT count(*) = CAST(? AS bigint) AND count(*) FILTER (WHERE %3) = 0 FROM a, %1 t WHERE %2")
                                                      .arg(db::qualified(owner, QStringLiteral("SLBTRNMAST")), QLatin1String(kGroupedRow), since),
                      closeArgs(d) + QVariantList{read.rows, QString::number(from), QString::number(to)})
        .toBool();
}

void refusePosted(const QSqlDatabase& db, const QString& table, const QString& where, const QVariantList& args) {
    if (db::exists(db, QStringLiteral("SELECT 1 FROM %1 t WHERE %2 AND t.POSTINGFLAG IS NOT NULL LIMIT 1").arg(table, where), args))
        throw refusal(kPostedText);
}

// ---- trade deletion ----

QStringList tradeBooks(const QSqlDatabase& db, const QString& owner) {
    QStringList out;
    for (const char* t : {"SLBTRNMAST", "SLBCTRNMAST", "FOTRNMAST", "FOCTRNMAST"})
        if (db::tableExists(db, owner, QLatin1String(t))) out << QLatin1String(t);
    return out;
}

// The rows of one book the deletion takes (alias t), bound by deletionArgs: the imported or typed
// trades of the day, of the contract when one is chosen; with a client, that client's trades and
// the other legs of the same trades.
QString deletionWhere(const QSqlDatabase& db, const QString& owner, const QString& book) {
    const QString own = db::columnExists(db, owner, book, QStringLiteral("ROWSOURCE")) ? QStringLiteral(" AND %1.ROWSOURCE IS NULL") : QString();
    const QString base = QStringLiteral("%1.TRADE_DATE = ? AND coalesce(%1.EXCHANGE, 'NFO') = ? AND %1.TRADESTATUS IN ('11', '12')") + own +
                         QStringLiteral(" AND (coalesce(CAST(? AS varchar), '') = '' OR %1.SECURITYNAME = ?)");
    return base.arg(QStringLiteral("t")) +
           QStringLiteral(" AND (coalesce(CAST(? AS varchar), '') = '' OR EXISTS (SELECT 1 FROM %1 c WHERE c.CLIENTCODE = ? AND c.TRADENO = t.TRADENO "
                          "AND c.ORDERNO IS NOT DISTINCT FROM t.ORDERNO AND c.SECURITYNAME = t.SECURITYNAME AND %2))")
               .arg(db::qualified(owner, book), base.arg(QStringLiteral("c")));
}
QVariantList deletionArgs(const TradeDeletion& d) {
    const QString x = exchangeOf(d.day.exchange);
    const QString contract = d.contract.trimmed().toUpper();
    const QString client = d.client.trimmed().toUpper();
    const QVariantList base{d.day.day, x, contract, contract};
    return base + QVariantList{client, client} + base;
}

// ---- contract notes ----

QString contractNotes(const ContractDeletion& d) { return d.custodialOnly ? QStringLiteral("FOCPARTYCONT") : QStringLiteral("FOPARTYCONT"); }
QString contractWhere(const ContractDeletion& d) {
    return d.custodialOnly ? QStringLiteral("PDATE >= ?") : QStringLiteral("PDATE >= ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?");
}
QVariantList contractArgs(const ContractDeletion& d) {
    return d.custodialOnly ? QVariantList{d.from} : QVariantList{d.from, exchangeOf(d.exchange)};
}

}  // namespace

qint64 openSymbolPositions(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d) {
    // A day not given groups nothing the count could read back.
    if (!d.day.isValid()) throw refusal(QStringLiteral("Invalid Date"));
    db::Transaction tx(db);
    const qint64 open = groupDay(db, owner, d).open;
    tx.commit();
    return open;
}

qint64 closeSymbolPositions(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d) {
    refuseLocked(d);
    const QString x = exchangeOf(d.exchange);
    const QString book = db::qualified(owner, QStringLiteral("SLBTRNMAST"));
    db::Transaction tx(db);
    common::lockDay(db, owner, x, d.day);
    std::optional<CloseRead> read = closeRead(db, owner, d);
    if (!read || !groupsHold(db, owner, d, *read)) read = groupDay(db, owner, d);
    if (read->posted) throw refusal(kPostedText);
    // A re-run replaces its own rows of the day; the first close of a day has none to look for.
    if (read->own)
        db::execute(db, QStringLiteral("DELETE FROM %1 WHERE ROWSOURCE = ? AND TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = ?").arg(book),
                    {kSymbolCloseSource, d.day, x});
    const QString head = QLatin1String(kCloseArgs) + closesSql(owner);
    db::Query missing(db, head + QStringLiteral("SELECT s.SYMBOL, coalesce(px.N, 0) FROM %1 r CROSS JOIN LATERAL unnest(r.SYMBOLS) AS s(SYMBOL) "
                                                "LEFT JOIN px ON px.SYMBOL = s.SYMBOL WHERE coalesce(px.N, 0) <> 1 ORDER BY 1")
                                     .arg(kCloseRead),
                      closeArgs(d));
    QStringList none, twice;
    while (missing.next()) (missing.integer(1) == 0 ? none : twice) << missing.text(0);
    if (!none.isEmpty())
        throw refusal(QStringLiteral("Closing Rates Not Found For given Date!\nNo close of %1 on %2.").arg(none.join(QStringLiteral(", ")), d.day.toString(QStringLiteral("dd-MM-yyyy"))));
    if (!twice.isEmpty())
        throw refusal(QStringLiteral("More than one close of %1 on %2! Remove them with \"Duplicate Data Delete\".")
                          .arg(twice.join(QStringLiteral(", ")), d.day.toString(QStringLiteral("dd-MM-yyyy"))));
    const qint64 written = db::execute(
        db, head + QStringLiteral(", pos AS (SELECT * FROM %3 WHERE NET <> 0) "
                                  "INSERT INTO %1 (TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
                                  "CLIENTCODE, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, TRN_QTY, BUYSELLIND, TRADEPRICE, NETPRICE, TRN_SLNO, TRN_BROK, EXCHANGE, "
                                  "ROWSOURCE) SELECT a.D, 'CL', pos.INSTRUMENT_TYPE, pos.SYMBOL, pos.EXPIRYDATE, pos.STRIKEPRICE, pos.OPTIONTYPE, "
                                  "pos.SECURITYNAME, pos.CLIENTCODE, 'RL', 'RL', '01', -pos.NET, CASE WHEN pos.NET < 0 THEN '1' ELSE '2' END, px.CLOSE, "
                                  "px.CLOSE, nextval('%2'), 0, a.X, a.SRC FROM a, pos JOIN px ON px.SYMBOL = pos.SYMBOL")
                        .arg(book, db::qualified(owner, QStringLiteral("SYSDBSEQUENCE")), kCloseGroups),
        closeArgs(d));
    db::execute(db, QStringLiteral("DROP TABLE ") + kCloseGroups);
    db::execute(db, QStringLiteral("DROP TABLE ") + kCloseRead);
    tx.commit();
    return written;
}

qint64 tradesToDelete(const QSqlDatabase& db, const QString& owner, const TradeDeletion& d) {
    qint64 n = 0;
    for (const QString& book : tradeBooks(db, owner))
        n += db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 t WHERE %2").arg(db::qualified(owner, book), deletionWhere(db, owner, book)),
                        deletionArgs(d))
                 .toLongLong();
    return n;
}

qint64 deleteTrades(const QSqlDatabase& db, const QString& owner, const TradeDeletion& d) {
    refuseLocked(d.day);
    if (!kit::hasOpener(kTradeSummaryRebuild)) throw refusal(QStringLiteral("The trade summary cannot be rebuilt: the brokerage engine is not available."));
    const QString x = exchangeOf(d.day.exchange);
    const QStringList books = tradeBooks(db, owner);
    db::Transaction tx(db);
    common::lockDay(db, owner, x, d.day.day);
    for (const QString& book : books) refusePosted(db, db::qualified(owner, book), deletionWhere(db, owner, book), deletionArgs(d));
    qint64 n = 0;
    for (const QString& book : books)
        n += db::execute(db, QStringLiteral("DELETE FROM %1 t WHERE %2").arg(db::qualified(owner, book), deletionWhere(db, owner, book)), deletionArgs(d));
    kit::openByName(kTradeSummaryRebuild, nullptr, {{QStringLiteral("tradeDate"), d.day.day}, {QStringLiteral("exchange"), x}});
    tx.commit();
    return n;
}

qint64 contractsToDelete(const QSqlDatabase& db, const QString& owner, const ContractDeletion& d) {
    if (!db::tableExists(db, owner, contractNotes(d))) return 0;
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(db::qualified(owner, contractNotes(d)), contractWhere(d)), contractArgs(d))
        .toLongLong();
}

qint64 deleteContracts(const QSqlDatabase& db, const QString& owner, const ContractDeletion& d) {
    if (!d.from.isValid()) throw refusal(QStringLiteral("Invalid Date"));
    if (!db::tableExists(db, owner, contractNotes(d))) return 0;
    const QString table = db::qualified(owner, contractNotes(d));
    db::Transaction tx(db);
    common::lockNumbering(db, owner, contractNotes(d));
    QStringList exchanges{exchangeOf(d.exchange)};
    if (d.custodialOnly) {
        exchanges.clear();
        db::Query q(db, QStringLiteral("SELECT DISTINCT coalesce(nullif(EXCHANGE, ''), 'NFO') FROM %1 WHERE %2").arg(table, contractWhere(d)),
                    contractArgs(d));
        while (q.next()) exchanges << q.text(0);
    }
    for (const QString& x : std::as_const(exchanges)) refuseLocked({x, d.from, d.userId});
    const qint64 n = db::execute(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, contractWhere(d)), contractArgs(d));
    tx.commit();
    return n;
}

namespace {

// ---- symbol and expiry changes ----

// The books a rename rewrites: the trade books and the summary built from them.
QStringList renamedBooks(const QSqlDatabase& db, const QString& owner) {
    QStringList out = tradeBooks(db, owner);
    if (db::tableExists(db, owner, QStringLiteral("SLBTRNMAST_SUMM"))) out << QStringLiteral("SLBTRNMAST_SUMM");
    return out;
}

QString upperTrimmed(const QString& s) { return s.trimmed().toUpper(); }

// The trade dates among the rows (alias t) of the books: each must be free of the data lock, and
// the run holds the day lock of each; posted rows are refused.
void lockTradeDays(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QString& userId, const QString& where,
                   const QVariantList& args) {
    QList<QDate> days;
    for (const QString& book : tradeBooks(db, owner)) {
        const QString table = db::qualified(owner, book);
        refusePosted(db, table, where, args);
        db::Query q(db, QStringLiteral("SELECT DISTINCT t.TRADE_DATE FROM %1 t WHERE %2").arg(table, where), args);
        while (q.next())
            if (const QDate d = q.value(0).toDate(); d.isValid() && !days.contains(d)) days << d;
    }
    std::sort(days.begin(), days.end());
    for (const QDate& d : days) {
        refuseLocked({exchange, d, userId});
        common::lockDay(db, owner, exchange, d);
    }
}

qint64 countRows(const QSqlDatabase& db, const QString& owner, const QStringList& tables, const QString& where, const QVariantList& args) {
    qint64 n = 0;
    for (const QString& t : tables)
        n += db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 t WHERE %2").arg(db::qualified(owner, t), where), args).toLongLong();
    return n;
}

const QString kSymbolWhere = QStringLiteral("coalesce(t.EXCHANGE, 'NFO') = ? AND t.SYMBOL = ?");
QVariantList symbolArgs(const SymbolChange& c) { return {exchangeOf(c.exchange), upperTrimmed(c.from)}; }

void checkSymbols(const SymbolChange& c) {
    if (upperTrimmed(c.from).isEmpty() || upperTrimmed(c.to).isEmpty()) throw refusal(QStringLiteral("Enter the Old and the New Symbol!"));
    if (upperTrimmed(c.from) == upperTrimmed(c.to)) throw refusal(QStringLiteral("The New Symbol is the same as the Old one!"));
}

// The last nine characters of a contract name: the expiry as DDMONYYYY, English and upper case.
QString expiryText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("ddMMMyyyy")).toUpper(); }

const QString kExpiryBookWhere = QStringLiteral("coalesce(t.EXCHANGE, 'NFO') = ? AND t.SYMBOL = ? AND t.EXPIRYDATE = ?");
// CONTRACTS and FODAILYPRICE: by the symbol inside the name (the prices carry no SYMBOL).
const QString kExpiryPriceWhere = QStringLiteral(
    "coalesce(t.EXCHANGE, 'NFO') = ? AND length(t.CONTNAME) > 15 AND substr(t.CONTNAME, 7, length(t.CONTNAME) - 15) = ? AND t.EXPIRYDATE = ?");
QVariantList expiryArgs(const ExpiryChange& c, const QDate& d) { return {exchangeOf(c.exchange), upperTrimmed(c.symbol), d}; }

// The SLB trades of the exchange: they are stored as FUTSTK, so on the SLB exchanges a futures
// type counts as well as an SLB one.
QString slbTrade(const QString& exchange) {
    return common::SegmentName(exchange) == QLatin1String("SLB") ? QStringLiteral("left(t.INSTRUMENT_TYPE, 3) IN ('FUT', 'SLB')")
                                                                 : QStringLiteral("t.INSTRUMENT_TYPE LIKE 'SLB%'");
}

void checkExpiry(const ExpiryChange& c) {
    if (upperTrimmed(c.symbol).isEmpty()) throw refusal(QStringLiteral("Enter the Symbol!"));
    if (!c.from.isValid() || !c.to.isValid()) throw refusal(QStringLiteral("Invalid Date"));
    if (c.from == c.to) throw refusal(QStringLiteral("The New Expiry Date is the same as the Old one!"));
}

}  // namespace

qint64 symbolRowsToChange(const QSqlDatabase& db, const QString& owner, const SymbolChange& c) {
    checkSymbols(c);
    return countRows(db, owner, renamedBooks(db, owner), kSymbolWhere, symbolArgs(c));
}

qint64 changeSymbol(const QSqlDatabase& db, const QString& owner, const SymbolChange& c) {
    checkSymbols(c);
    const QString x = exchangeOf(c.exchange);
    const QString from = upperTrimmed(c.from), to = upperTrimmed(c.to);
    db::Transaction tx(db);
    lockTradeDays(db, owner, x, c.userId, kSymbolWhere, symbolArgs(c));
    qint64 n = 0;
    // Names that carry the old symbol between the type and the expiry take the new one.
    for (const QString& book : renamedBooks(db, owner))
        n += db::execute(db,
                         QStringLiteral("UPDATE %1 t SET SYMBOL = CAST(? AS varchar), SECURITYNAME = CASE WHEN length(t.SECURITYNAME) > 15 "
                                        "AND substr(t.SECURITYNAME, 7, length(t.SECURITYNAME) - 15) = t.SYMBOL THEN left(t.SECURITYNAME, 6) || "
                                        "CAST(? AS varchar) || right(t.SECURITYNAME, 9) ELSE t.SECURITYNAME END WHERE %2")
                             .arg(db::qualified(owner, book), kSymbolWhere),
                         QVariantList{to, to} + QVariantList{x, from});
    tx.commit();
    return n;
}

qint64 expiryRowsToChange(const QSqlDatabase& db, const QString& owner, const ExpiryChange& c) {
    checkExpiry(c);
    return countRows(db, owner, {QStringLiteral("CONTRACTS"), QStringLiteral("FODAILYPRICE")}, kExpiryPriceWhere, expiryArgs(c, c.from)) +
           countRows(db, owner, renamedBooks(db, owner), kExpiryBookWhere, expiryArgs(c, c.from));
}

qint64 changeExpiry(const QSqlDatabase& db, const QString& owner, const ExpiryChange& c) {
    checkExpiry(c);
    const QString x = exchangeOf(c.exchange);
    const QString suffix = expiryText(c.to);
    const QStringList prices{QStringLiteral("CONTRACTS"), QStringLiteral("FODAILYPRICE")};
    db::Transaction tx(db);
    // A contract name is unique within its exchange: the new expiry must be free.
    if (countRows(db, owner, prices, kExpiryPriceWhere, expiryArgs(c, c.to)) > 0)
        throw refusal(QStringLiteral("Contracts of %1 expiring on %2 already exist!").arg(upperTrimmed(c.symbol), c.to.toString(QStringLiteral("dd-MM-yyyy"))));
    lockTradeDays(db, owner, x, c.userId, kExpiryBookWhere, expiryArgs(c, c.from));
    QVariant rev;
    const QString slb = slbTrade(x);
    if (countRows(db, owner, tradeBooks(db, owner), kExpiryBookWhere + QStringLiteral(" AND ") + slb, expiryArgs(c, c.from)) > 0) {
        rev = db::scalar(db, QStringLiteral("SELECT NSESETTNO FROM %1 WHERE SETTNO LIKE 'SR%' AND PERIODFROM = ? ORDER BY SETTNO LIMIT 1")
                                 .arg(db::qualified(owner, QStringLiteral("SETTFILE"))),
                         {c.to});
        if (rev.toString().isEmpty())
            throw refusal(QStringLiteral(" Rev SettNo Not Found in Settfile  \nNo \"SR\" settlement starts on %1, the new expiry.")
                              .arg(c.to.toString(QStringLiteral("dd-MM-yyyy"))));
    }
    qint64 n = 0;
    for (const QString& table : prices)
        n += db::execute(db,
                         QStringLiteral("UPDATE %1 t SET EXPIRYDATE = CAST(? AS date), CONTNAME = left(t.CONTNAME, length(t.CONTNAME) - 9) || "
                                        "CAST(? AS varchar) WHERE %2")
                             .arg(db::qualified(owner, table), kExpiryPriceWhere),
                         QVariantList{c.to, suffix} + expiryArgs(c, c.from));
    for (const QString& book : renamedBooks(db, owner)) {
        // SLB trades return in the reverse settlement of the new expiry.
        const bool settles = db::columnExists(db, owner, book, QStringLiteral("REVSETTNO")) && db::columnExists(db, owner, book, QStringLiteral("REVDATE"));
        const QString returns = settles ? QStringLiteral(", REVSETTNO = CASE WHEN %1 THEN CAST(? AS varchar) ELSE t.REVSETTNO END, "
                                                         "REVDATE = CASE WHEN %1 THEN CAST(? AS date) ELSE t.REVDATE END")
                                              .arg(slb)
                                        : QString();
        QVariantList args{c.to, suffix};
        if (settles) args << rev.toString() << c.to;
        n += db::execute(db,
                         QStringLiteral("UPDATE %1 t SET EXPIRYDATE = CAST(? AS date), SECURITYNAME = CASE WHEN length(t.SECURITYNAME) > 9 THEN "
                                        "left(t.SECURITYNAME, length(t.SECURITYNAME) - 9) || CAST(? AS varchar) ELSE t.SECURITYNAME END%3 WHERE %2")
                             .arg(db::qualified(owner, book), kExpiryBookWhere, returns),
                         args + expiryArgs(c, c.from));
    }
    tx.commit();
    return n;
}

}  // namespace trades::utilities
