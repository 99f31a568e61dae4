/*
 * Gives clients their contract numbers by inserting rows whose serials the database counts on from
 * the highest one stored. The three runs share one pattern: check the date, open a transaction,
 * take the lock, read the base serial, insert, refresh the planner's statistics, commit. The lock
 * has to come before the read, or two runs could start from the same maximum. Two of the runs
 * split their serials at a start date; the SQL that picks the side and the values bound to it come
 * from two helpers that must stay in step.
 */
#include "notes/text/contract_numbering.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/db/db.h"

namespace notes {

namespace {

// A table name cannot be a bound parameter, so owner and table go into the statement text.
QString t(const QString& owner, const char* table) { return owner + QLatin1Char('.') + QLatin1String(table); }

// max() over no rows gives NULL, which becomes 0 here; as row_number() starts at 1, an empty
// series begins with serial 1.
qint64 highest(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    const QVariant v = db::scalar(db, sql, args);
    return v.isNull() ? 0 : v.toLongLong();
}

// Dates before the start date form one series, dates from it on another; no start date, one.
struct Series {
    // Null when there is no start date; `after` then stays 0 and is bound but never picked.
    QVariant start;
    qint64 before = 0;  // the highest serial of the series before the start (or the only one)
    qint64 after = 0;
};

// Highest serials of the side before and after the start date; `scope` narrows the rows.
Series readSeries(const QSqlDatabase& db, const QString& table, const QVariant& start, const QString& scope,
                  const QVariantList& scopeArgs) {
    Series s;
    s.start = start;
    const QString where = scope.isEmpty() ? QString() : QStringLiteral(" AND ") + scope;
    if (start.isNull()) {
        // "WHERE true" gives the optional " AND ..." of the scope something to attach to.
        s.before = highest(db, QStringLiteral("SELECT max(CONTSLNO) FROM %1 WHERE true%2").arg(table, where), scopeArgs);
        return s;
    }
    // The start date's placeholder stands before those of the scope, so it is bound first. A row
    // dated on the start date itself belongs to the later side; the < and >= here must agree with
    // the test in serialSql.
    s.before = highest(db, QStringLiteral("SELECT max(CONTSLNO) FROM %1 WHERE PDATE < ?%2").arg(table, where),
                       QVariantList{start} + scopeArgs);
    s.after = highest(db, QStringLiteral("SELECT max(CONTSLNO) FROM %1 WHERE PDATE >= ?%2").arg(table, where),
                      QVariantList{start} + scopeArgs);
    return s;
}

// The serial of a row from its rank in its side: "<side base> + row_number() OVER (PARTITION BY side ...)".
// dateColumn names the row's date; the args are bound in this order: start, start, before, after, start.
QString serialSql(const QString& dateColumn, const QString& orderBy) {
    // The CASE picks the base and the PARTITION BY restarts the count on each side. With a start
    // of 1 April, `before` 57 and `after` 3, two rows of 31 March get 58 and 59 and the first row
    // of 1 April gets 4. Without a start date the IS NOT NULL test is false for each row, so they
    // form one partition that counts on from `before`.
    return QStringLiteral("(CASE WHEN CAST(? AS date) IS NOT NULL AND %1 >= ? THEN CAST(? AS bigint) ELSE CAST(? AS bigint) END + "
                          "row_number() OVER (PARTITION BY (CAST(? AS date) IS NOT NULL AND %1 >= CAST(? AS date)) ORDER BY %2))")
        .arg(dateColumn, orderBy);
}
// Six values for the six placeholders in text order: the start twice for the CASE test, `after`
// for THEN, `before` for ELSE, the start twice for the partition test. Swapping the middle two
// would continue each side from the other's serials.
QVariantList serialArgs(const Series& s) { return {s.start, s.start, s.after, s.before, s.start, s.start}; }

bool matchesPattern(const QString& name, const QString& stem) { return name.startsWith(stem, Qt::CaseSensitive); }

}  // namespace

// Gen_Cont builds the same form inside its INSERT, and Gen_ContCustodian does so with a literal
// prefix, so a change of the form has to be made in all three places.
QString contractNumber(const QString& exchange, qint64 serial) {
    return exchange.left(1) + QStringLiteral("SE/FO") + QString::number(serial);
}

QVariant numberingStartDate(const QSqlDatabase& db, const QString& owner, const QString& exchange) {
    db::Query q(db);
    if (exchange == QLatin1String("NFO"))
        q.exec(QStringLiteral("SELECT FOCONTINITDATE FROM %1 LIMIT 1").arg(t(owner, "PARA")));
    else
        q.exec(QStringLiteral("SELECT FOCONTINITDATE FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1").arg(t(owner, "PARA_FIXES")),
               {exchange});
    if (!q.next())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The exchange %1 has no parameters: contracts cannot be numbered.").arg(exchange));
    // An empty date is a valid answer, unlike a missing row. The null keeps the date type, and
    // callers test it with isNull() to choose between one series and two.
    return q.isNull(0) ? QVariant(QMetaType::fromType<QDate>()) : QVariant(q.date(0));
}

namespace {
// The notes are read right after numbering, before the server's own statistics run could see the
// new rows: planned on a table it still takes for empty, the note statement's joins run for
// minutes instead of seconds.
void refreshStatistics(const QSqlDatabase& db, const QString& table, int rowsAdded) {
    // Runs before the commit, in the transaction that inserted the rows, so it can count them
    // although other sessions cannot see them yet.
    if (rowsAdded > 0) db::execute(db, QStringLiteral("ANALYZE %1").arg(table));
}
}  // namespace

int Gen_Cont(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, const QString& companyName) {
    const QString exchange = filter.exchangeCode();
    const QVariant from = filter.from();
    if (from.isNull()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Enter Trade Date"));
    const QString book = t(owner, filter.custodialOnly ? "FOCTRNMAST" : "SLBTRNMAST");
    const QString contracts = t(owner, "FOPARTYCONT");

    db::Transaction tx(db);
    common::lockNumbering(db, owner, QStringLiteral("FOPARTYCONT"));
    const QVariant start = numberingStartDate(db, owner, exchange);
    // Without a start date every exchange and date share one series.
    const Series series = start.isNull() ? readSeries(db, contracts, start, {}, {})
                                         : readSeries(db, contracts, start, QStringLiteral("coalesce(EXCHANGE, 'NFO') = ?"), {exchange});

    // Conditions and `args` grow together: each placeholder added must have its value appended in
    // the same order. The status tests wrap the column in coalesce because NULL NOT IN (...) is
    // NULL and would drop trades without a status.
    QString where = filter.dateRange ? QStringLiteral("t.TRADE_DATE >= ?") : QStringLiteral("t.TRADE_DATE = ?");
    QVariantList args{from};
    where += QStringLiteral(" AND p.FOCONTGEN = 'Y' AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF')");
    if (filter.excludeExAs) where += QStringLiteral(" AND coalesce(t.TRADESTATUS, ' ') NOT IN ('EX', 'AS', 'CL')");
    if (!filter.branch.isEmpty()) {
        where += QStringLiteral(" AND p.BRANCHIND = ?");
        args << filter.branch;
    }
    if (!filter.group.isEmpty()) {
        where += QStringLiteral(" AND p.GROUPCLIENT = ?");
        args << filter.group;
    }
    if (!filter.clientFrom.isEmpty()) {
        where += QStringLiteral(" AND t.CLIENTCODE = ?");
        args << filter.clientFrom;
    }
    where += QStringLiteral(" AND coalesce(t.EXCHANGE, 'NFO') = ? AND NOT EXISTS (SELECT 1 FROM %1 f WHERE f.PARTY_CD = t.CLIENTCODE "
                            "AND f.PDATE = t.TRADE_DATE AND coalesce(f.EXCHANGE, 'NFO') = ?)")
                 .arg(contracts);
    // Bound twice: once for the trade's exchange, once for that of an existing number. The NOT
    // EXISTS lets the run be repeated, as client-days already numbered are passed over.
    args << exchange << exchange;

    const bool byCode = matchesPattern(companyName, QStringLiteral("TALVO")) || matchesPattern(companyName, QStringLiteral("BRUNAD"));
    // These expressions land in the ORDER BY of row_number(), so they may use only the aliases d
    // and p of the inner select. nullif turns empty text into NULL so that it sorts last, and
    // PAR_CODE settles ties between equal names.
    const QString order = byCode ? QStringLiteral("d.TRADE_DATE, p.PAR_CODE")
                                 : QStringLiteral("d.TRADE_DATE, nullif(p.BRANCHIND, '') NULLS LAST, nullif(p.GROUPCLIENT, '') NULLS LAST, "
                                                  "nullif(p.PAR_NAME, '') NULLS LAST, p.PAR_CODE");
    // The DISTINCT reduces a client's trades to one row per day before anything is counted, so
    // five trades of one day take one serial. PARTYMST is joined again outside it for the sort and
    // address columns. The serial is worked out in the subquery n so that CONTNO and CONTSLNO
    // share one value.
    const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE, CONT_ADD1, CONT_ADD2, CONT_ADD3, CONT_ADD4, CONT_CITY, "
            "CONT_PIN, CONT_STATE, CONT_PHNOS, CONT_MOBILENOS, CONT_EMAILNO) "
            "SELECT n.PAR_CODE, n.TRADE_DATE, concat(CAST(? AS text), n.SERIAL), n.SERIAL, ?, n.A1, n.A2, n.A3, n.A4, n.CITY, n.PINCODE, "
            "n.STATE, n.PHNOS, n.MOBILENOS, n.EMAILNO FROM ("
            "  SELECT p.PAR_CODE, d.TRADE_DATE, %4 AS SERIAL, replace(p.PAR_ADD1, '''', '') AS A1, replace(p.PAR_ADD2, '''', '') AS A2, "
            "  replace(p.PAR_ADD3, '''', '') AS A3, replace(p.PAR_ADD4, '''', '') AS A4, replace(p.CITY, '''', '') AS CITY, p.PINCODE, "
            "  p.STATE, p.PHNOS, p.MOBILENOS, p.EMAILNO "
            "  FROM (SELECT DISTINCT t.CLIENTCODE, t.TRADE_DATE FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE WHERE %5) d "
            "  JOIN %3 p ON p.PAR_CODE = d.CLIENTCODE) n")
            .arg(contracts, book, t(owner, "PARTYMST"), serialSql(QStringLiteral("d.TRADE_DATE"), order), where);
    // The values follow the order of the placeholders in the finished text: number prefix,
    // exchange, the six of the serial, then the conditions. For NFO, serial 58 is stored as
    // "NSE/FO58".
    const int rows = db::execute(db, sql, QVariantList{exchange.left(1) + QStringLiteral("SE/FO"), exchange} + serialArgs(series) + args);
    refreshStatistics(db, contracts, rows);
    tx.commit();
    return rows;
}

int contgenNumber(const QSqlDatabase& db, const QString& owner, const ContgenRequest& request) {
    if (!request.date.isValid()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Enter Trade Date"));
    const QString contracts = t(owner, "FOPARTYCONT");
    db::Transaction tx(db);
    common::lockNumbering(db, owner, QStringLiteral("FOPARTYCONT"));
    // The base is the highest serial of this date alone, whatever the exchange, with no start date
    // involved: after serial 12 the next trade gets 13, and a day without rows begins at 1.
    const qint64 base = highest(db, QStringLiteral("SELECT max(CONTSLNO) FROM %1 WHERE PDATE = ?").arg(contracts), {request.date});
    // An empty or NULL PRINTTAGS counts as 'Y', so a client is left out only when CONTGEN is not
    // 'Y' and PRINTTAGS begins with something else.
    QString where = QStringLiteral("t.TRADE_DATE = ? AND (p.CONTGEN = 'Y' OR left(coalesce(nullif(p.PRINTTAGS, ''), 'Y'), 1) = 'Y')");
    QVariantList args{request.date};
    if (!request.branch.isEmpty()) {
        where += QStringLiteral(" AND p.BRANCHIND = ?");
        args << request.branch;
    }
    if (!request.clientFrom.isEmpty()) {
        where += QStringLiteral(" AND t.CLIENTCODE BETWEEN ? AND ?");
        // Both ends of the range are included; clientTo is read only when clientFrom is set.
        args << request.clientFrom << request.clientTo;
    }
    where += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 f WHERE f.PARTY_CD = t.CLIENTCODE AND f.PDATE = t.TRADE_DATE)").arg(contracts);
    // The NOT EXISTS sees the table as it was before this INSERT, so all of a client's selected
    // trades are numbered in one run; once the client has a row for the day, a later run passes
    // over that client. The value ignores the side: a sale of 50 at 10 gives 500.
    const QString sql = QStringLiteral(
                            "INSERT INTO %1 (PARTY_CD, PDATE, CONTVALUE, CONTNO, CONTSLNO) "
                            "SELECT n.CLIENTCODE, n.TRADE_DATE, n.VAL, CAST(n.SERIAL AS text), n.SERIAL FROM ("
                            "  SELECT t.CLIENTCODE, t.TRADE_DATE, t.TRADEPRICE * abs(t.TRN_QTY) AS VAL, "
                            "  CAST(? AS bigint) + row_number() OVER (ORDER BY t.CLIENTCODE, t.TRADENO, t.ROWID) AS SERIAL "
                            "  FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE WHERE %4) n")
                            .arg(contracts, t(owner, "SLBTRNMAST"), t(owner, "PARTYMST"), where);
    const int rows = db::execute(db, sql, QVariantList{base} + args);
    refreshStatistics(db, contracts, rows);
    tx.commit();
    return rows;
}

int Gen_ContCustodian(const QSqlDatabase& db, const QString& owner, const QDate& date, const QString& client) {
    if (!date.isValid()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing!"));
    const QString numbers = t(owner, "FOCPARTYCONT");
    db::Transaction tx(db);
    common::lockNumbering(db, owner, QStringLiteral("FOCPARTYCONT"));
    const QVariant start = numberingStartDate(db, owner, QStringLiteral("NFO"));
    // No scope is given, so the rows of this table form one series on each side of the NFO start
    // date.
    const Series series = readSeries(db, numbers, start, {}, {});
    // Zero quantities have to be left out here, because BSFLAG below calls everything not above
    // zero a SELL.
    QString where = QStringLiteral("t.TRADE_DATE = ? AND p.FOCONTGEN = 'Y' AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF') "
                                   "AND t.TRN_QTY <> 0");
    QVariantList args{date};
    if (!client.isEmpty()) {
        where += QStringLiteral(" AND t.CLIENTCODE = ?");
        args << client;
    }
    // The GROUP BY merges trades into one row per client, date, contract, strike, option type and
    // side, and bool_or keeps a side with at least one trade that is not 'CL'. Existing numbers
    // are compared with IS NOT DISTINCT FROM because two NULL strikes must count as equal; with a
    // plain = a contract without a strike would be numbered again by each run.
    const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (PARTY_CD, PDATE, CONTNO, CONTSLNO, CONTNAME, STRIKEPRICE, OPTIONTYPE, BSFLAG) "
            "SELECT n.CLIENTCODE, n.TRADE_DATE, concat('NSE/FO', n.SERIAL), n.SERIAL, n.SECURITYNAME, n.STRIKEPRICE, n.OPTIONTYPE, n.BSFLAG "
            "FROM (SELECT k.*, %4 AS SERIAL FROM ("
            "  SELECT t.CLIENTCODE, t.TRADE_DATE, t.SECURITYNAME, t.STRIKEPRICE, t.OPTIONTYPE, "
            "  CASE WHEN t.TRN_QTY > 0 THEN 'BUY' ELSE 'SELL' END AS BSFLAG "
            "  FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE WHERE %5 "
            "  GROUP BY 1, 2, 3, 4, 5, 6 HAVING bool_or(coalesce(t.TRADESTATUS, ' ') <> 'CL')) k "
            "  WHERE NOT EXISTS (SELECT 1 FROM %1 f WHERE f.PARTY_CD = k.CLIENTCODE AND f.PDATE = k.TRADE_DATE "
            "  AND f.CONTNAME IS NOT DISTINCT FROM k.SECURITYNAME AND f.STRIKEPRICE IS NOT DISTINCT FROM k.STRIKEPRICE "
            "  AND f.OPTIONTYPE IS NOT DISTINCT FROM k.OPTIONTYPE AND f.BSFLAG = k.BSFLAG)) n")
            .arg(numbers, t(owner, "FOCTRNMAST"), t(owner, "PARTYMST"),
                 serialSql(QStringLiteral("k.TRADE_DATE"),
                           QStringLiteral("k.TRADE_DATE, k.CLIENTCODE, k.SECURITYNAME, k.STRIKEPRICE, k.OPTIONTYPE, k.BSFLAG")),
                 where);
    // The serial expression stands before the conditions in the text, so its six values come
    // first; the prefix is a literal and takes none.
    const int rows = db::execute(db, sql, serialArgs(series) + args);
    refreshStatistics(db, numbers, rows);
    tx.commit();
    return rows;
}

}  // namespace notes
