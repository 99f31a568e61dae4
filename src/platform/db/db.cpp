/*
 * Opens and closes PostgreSQL sessions through Qt's QPSQL driver and runs statements,
 * transactions, temporary settings and bulk COPY loads and reads on them. pgHandle takes the libpq
 * connection out of a Qt one, so both layers act on the same session and see the same transaction
 * state. Failures of the server leave as DbError, marked by noteLostConnection when the session is
 * gone. A COPY occupies its connection from start to end, so no other statement can run there
 * meanwhile. Statements dropped inside a failed transaction wait in keptStatements until commit,
 * rollback or closeConnection calls freeKept.
 */
#include "platform/db/db.h"
#include "platform/db/statement_count.h"
#include "platform/process/dump.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace db {

// The base class is initialised first, so what() gets its UTF-8 copy of the server's text before
// the text is moved into the member.
DbError::DbError(QString sqlState, QString serverText, QString sql)
    : std::runtime_error(serverText.toStdString()),
      sqlState_(std::move(sqlState)),
      serverText_(std::move(serverText)),
      sql_(std::move(sql)) {}

// SQLSTATE class 08 holds the connection exceptions: 08006 counts, 28P01 (a refused password) does
// not, and neither does an empty state.
bool DbError::isConnectionFailure() const { return sqlState_.startsWith(QLatin1String("08")); }

namespace {

PGconn* pgHandle(const QSqlDriver* driver);
PGconn* pgHandle(const QSqlDatabase& db);

// A command still in progress (PQTRANS_ACTIVE) counts as open here, unlike in inTransaction, and a
// null connection gives false. Callers ask before they send a statement: once the connection is
// lost, libpq answers PQTRANS_UNKNOWN and the question can no longer be settled.
bool transactionOpen(PGconn* conn) {
    const PGTransactionStatusType st = conn ? PQtransactionStatus(conn) : PQTRANS_UNKNOWN;
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

// The failed state lasts from the first error in a transaction block until ROLLBACK or ROLLBACK TO
// SAVEPOINT.
bool transactionFailed(PGconn* conn) { return conn && PQtransactionStatus(conn) == PQTRANS_INERROR; }

// Statements that went while their transaction had failed: the server frees none of them ("current
// transaction is aborted") before the transaction is rolled back, so they wait for that here.
std::mutex keptLock;
// Keyed by the raw handle and guarded by keptLock. An entry has to go before its connection is
// closed, since a later connection may get the same address.
std::unordered_map<PGconn*, std::vector<QSqlQuery>> keptStatements;

// Frees the connection's statements that wait, once its transaction is no longer failed (or the
// connection closes: `closing`).
void freeKept(PGconn* conn, bool closing = false) {
    // While the transaction is still failed the statements stay, unless the connection is closing
    // and there is no later chance.
    if (!conn || (!closing && transactionFailed(conn))) return;
    // Declared before the lock, so it is destroyed after the lock is released: destroying the
    // queries can send a DEALLOCATE each, and other threads should not wait for keptLock during
    // that traffic.
    std::vector<QSqlQuery> gone;
    const std::lock_guard lock(keptLock);
    const auto it = keptStatements.find(conn);
    if (it == keptStatements.end()) return;
    gone = std::move(it->second);
    keptStatements.erase(it);
}

// A failure on a connection that is gone now: the server ended the session and rolled back what
// was open in it.
void noteLostConnection(DbError& e, PGconn* conn, bool inTransaction) {
    // The connection's status separates a lost session from an ordinary SQL error, which leaves
    // the connection good and the error unmarked. inTransaction must be the state from before the
    // statement.
    if (conn && PQstatus(conn) == CONNECTION_BAD)
        e.setLost(inTransaction ? DbError::Lost::Transaction : DbError::Lost::OutsideTransaction);
}

DbError errorOf(const QSqlError& e, const QString& sql) {
    QString state = e.nativeErrorCode();
    // Qt reports a failed open without a SQLSTATE: the server could not be reached.
    if (state.isEmpty() && e.type() == QSqlError::ConnectionError) state = kConnectionFailure;
    // The server's own words come first; the driver's text stands in only when the server said
    // nothing, as when it was not reached.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    return DbError(state, text, sql);
}

// Qt reports a failed open without the server's SQLSTATE. One more attempt through libpq, with
// only the SQLSTATE in its error text, recovers it (28P01 a refused password, 3D000 an unknown
// database) whatever language the server speaks. Empty when the failure had none (no server
// reached, an unknown service).
QString openFailureState(const ConnectParams& p) {
    // Owns the UTF-8 bytes that the pointer arrays below refer to, so it has to outlive the
    // connect call.
    std::vector<std::pair<const char*, QByteArray>> fields = {
        {"service", p.service.toUtf8()},   {"host", p.host.toUtf8()},
        {"port", p.port > 0 ? QByteArray::number(p.port) : QByteArray()},
        {"dbname", p.database.toUtf8()},   {"user", p.user.toUtf8()},
        {"password", p.password.toUtf8()}, {"connect_timeout", QByteArrayLiteral("10")},
    };
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : fields) {
        // An unset parameter is left out rather than passed empty, so the service entry, the
        // environment or libpq's default can supply it.
        if (value.isEmpty()) continue;
        keys.push_back(key);
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Starts the connection without blocking; the last argument 0 keeps a database name from being
    // read as a whole connection string.
    PGconn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn) return QString();
    // Set before the polling starts, because the error text is composed when the failure arrives.
    PQsetErrorVerbosity(conn, PQERRORS_SQLSTATE);
    // libpq asks that a freshly started connection be treated as if the last poll had said to wait
    // for writing.
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        // The socket is asked for in each round: libpq may open another one when it moves on to
        // the next address or host.
        pollfd pfd {PQsocket(conn), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // connect_timeout has no effect on a connection polled by hand, so this wait bounds each
        // step at 10 s. A timeout leaves the loop with whatever error text there is, often none,
        // and the result is then empty.
        if (pfd.fd < 0 || ::poll(&pfd, 1, 10000) <= 0) break;
        st = PQconnectPoll(conn);
    }
    // Copied before PQfinish, which frees the message along with the connection.
    const QString text = QString::fromUtf8(PQerrorMessage(conn));
    PQfinish(conn);
    // "... failed: FATAL:  28P01": the last host tried gives the answer.
    static const QRegularExpression re(QStringLiteral(":\\s+((?=[A-Z]*[0-9])[0-9A-Z]{5})\\s*$"),
                                       QRegularExpression::MultilineOption);
    // The pattern wants a digit among the five characters, so a word such as FATAL after a colon
    // is not taken for a state. With several matches the loop keeps the last.
    QString state;
    for (auto it = re.globalMatch(text); it.hasNext();) state = it.next().captured(1);
    return state;
}

// Quotes a value for a libpq connection string. Backslashes are doubled first; the other way
// round, the backslash put before a quote would itself be doubled. For example it's becomes
// 'it\'s'.
QString escapeConnValue(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

}  // namespace

Keepalives keepalivesWithin(int within) {
    // Probes 4 x 10 s after 20 s of quiet make 60 s; a shorter bound keeps the count and the
    // interval's share of it (6 s: 2 + 1 x 4).
    const int bound = std::max(within, kKeepaliveCount + 1);
    // Integer division scales the interval with the bound: 30 s gives 30 x 10 / 60 = 5. Small
    // bounds would give 0, which the server takes as "use the system's default", hence the floor
    // of 1.
    const int interval = std::max(1, bound * kKeepaliveInterval / kVanishedWithin);
    // The idle time takes what the probes leave, so the three add up to the bound: 30 s gives 10 +
    // 4 x 5. The smallest bound, 5 s, still leaves 5 - 4 x 1 = 1.
    return {bound - kKeepaliveCount * interval, interval, kKeepaliveCount};
}

// Returns an open, configured session. When the open itself fails the name is unregistered again
// before the throw; when a later setting fails the name stays registered, and the caller ends it
// with closeConnection, as Part::run does.
QSqlDatabase openConnection(const QString& connectionName, const ConnectParams& p) {
    // A name already in use goes through closeConnection, so that its failed transaction and its
    // waiting statements are dealt with before the name is taken again.
    if (QSqlDatabase::contains(connectionName)) closeConnection(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // Only what was given is set; the rest is left to the service entry, the environment or
    // libpq's defaults.
    if (!p.host.isEmpty()) db.setHostName(p.host);
    if (p.port > 0) db.setPort(p.port);
    if (!p.database.isEmpty()) db.setDatabaseName(p.database);
    if (!p.user.isEmpty()) db.setUserName(p.user);
    if (!p.password.isEmpty()) db.setPassword(p.password);
    const Keepalives alive = keepalivesWithin(p.vanishedWithin);
    QStringList opts;
    if (!p.service.isEmpty()) opts << QStringLiteral("service=") + escapeConnValue(p.service);
    opts << QStringLiteral("connect_timeout=10") << QStringLiteral("keepalives=1")
         << QStringLiteral("keepalives_idle=%1").arg(alive.idle) << QStringLiteral("keepalives_interval=%1").arg(alive.interval)
         << QStringLiteral("keepalives_count=%1").arg(alive.count);
    db.setConnectOptions(opts.join(QLatin1Char(';')));
    // Makes the driver hand over NUMERIC values as text instead of rounding them through a double;
    // Query::dec depends on it.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        DbError err = errorOf(db.lastError(), QString());
        // Qt wants no QSqdatabase copy left when a connection is removed, so the local one is
        // emptied first; the error was read before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        // Keeps Qt's message and replaces only the state. With 28P01 found, the error no longer
        // counts as a connection failure; with nothing found, the state from errorOf stands.
        if (const QString state = openFailureState(p); !state.isEmpty()) err = DbError(state, err.serverText(), QString());
        throw err;
    }
    // Qt would keep the password beside the open connection for its whole life; nothing opens
    // it again, so it goes now.
    db.setPassword(QString());
    // The third argument, false, makes the setting last for the session rather than for one
    // transaction.
    if (!p.timeZone.isEmpty()) execute(db, QStringLiteral("SELECT pg_catalog.set_config('TimeZone', ?, false)"), {p.timeZone});
    // The server probes a workstation that has gone quiet and ends the session when no answer
    // comes (by default it would wait two hours): a vanished workstation's transaction is undone
    // and its locks go with it. A workstation that is slow to take a result is not cut off
    // (kTcpUserTimeoutMs). A run that waits on an operator's question keeps its own bound.
    // The notices below warnings ("table ... does not exist, skipping") are the program's own
    // expected outcomes, not news for the operator's terminal.
    execute(db, QStringLiteral("SELECT pg_catalog.set_config('tcp_keepalives_idle', ?, false), "
                               "pg_catalog.set_config('tcp_keepalives_interval', ?, false), "
                               "pg_catalog.set_config('tcp_keepalives_count', ?, false), "
                               "pg_catalog.set_config('tcp_user_timeout', ?, false), "
                               "pg_catalog.set_config('client_min_messages', 'warning', false)"),
            {QString::number(alive.idle), QString::number(alive.interval), QString::number(alive.count),
             QString::number(kTcpUserTimeoutMs)});
    // The server looks for the workstation every few seconds while a statement runs, and ends the
    // session once it is gone (the program killed, the machine off): else the statement of a dead
    // workstation runs to its end, holding its run's locks meanwhile. A server on a platform that
    // cannot watch its clients refuses the setting (22023): the connection goes on without it.
    try {
        // A statement of its own: a refusal fails the whole statement, and joined to the settings
        // above it would take them down too.
        execute(db, QStringLiteral("SELECT pg_catalog.set_config('client_connection_check_interval', ?, false)"),
                {QStringLiteral("%1s").arg(kClientCheckInterval)});
    } catch (const DbError& e) {
        // Anything but the refused setting, such as a connection lost meanwhile, is a real failure
        // of the open.
        if (e.sqlState() != QLatin1String("22023")) throw;
    }
    return db;
}

void closeConnection(const QString& connectionName) {
    {
        // The inner block ends this copy's life before removeDatabase is called. The argument
        // false keeps Qt from opening a closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        PGconn* conn = pgHandle(db);
        // The server refuses to free statements in a failed transaction, so that transaction is
        // ended before the waiting ones are let go.
        if (transactionFailed(conn)) {
            try {
                execute(db, QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
                // The session ends with the connection all the same.
            }
        }
        // Runs even if the ROLLBACK failed, and before close(), while the driver still has the
        // connection the statements belong to.
        freeKept(conn, true);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// Gives parameters that open a second session like this one. They are read from libpq, which knows
// what was really used after service entries and defaults were applied, and which still has the
// password that openConnection removed from Qt's side. The other members of ConnectParams keep
// their defaults.
ConnectParams connectedParams(const QSqlDatabase& session) {
    PGconn* c = pgHandle(session);
    if (!c || PQstatus(c) != CONNECTION_OK)
        throw DbError(kConnectionFailure, QStringLiteral("The session has no open connection."), QString());
    ConnectParams p;
    p.service = dump::targetOf(session).service;
    p.host = QString::fromUtf8(PQhost(c));
    // libpq gives the port as text; an empty one becomes 0, which openConnection takes as not
    // given.
    p.port = QByteArray(PQport(c)).toInt();
    p.database = QString::fromUtf8(PQdb(c));
    p.user = QString::fromUtf8(PQuser(c));
    p.password = QString::fromUtf8(PQpass(c));
    return p;
}

// Decides what counts as SQL NULL for a parameter: an invalid variant, an empty string and an
// invalid date. The null keeps a type, text or date. A string of one blank and the number 0 go
// through as they are.
QVariant bindValue(const QVariant& v) {
    if (!v.isValid()) return QVariant(QMetaType(QMetaType::QString));
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    if (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) return QVariant(QMetaType(QMetaType::QDate));
    return v;
}

Query::Query(const QSqlDatabase& db) : q_(db) { q_.setNumericalPrecisionPolicy(QSql::HighPrecision); }

Query::Query(const QSqlDatabase& db, const QString& sql, const QVariantList& args) : Query(db) { exec(sql, args); }

// The source is marked because its q_ has been emptied: its destructor must not ask that query for
// a driver.
Query::Query(Query&& other) noexcept
    : q_(std::move(other.q_)), lastSql_(std::move(other.lastSql_)), streaming_(other.streaming_), inTransaction_(other.inTransaction_) {
    other.movedFrom_ = true;
}

// In a failed transaction the query is parked under its connection instead of being destroyed,
// since the server would refuse the DEALLOCATE. In other cases q_ is destroyed in the normal way
// right after this body.
Query::~Query() {
    if (movedFrom_) return;
    PGconn* conn = pgHandle(q_.driver());
    if (!transactionFailed(conn)) return;
    const std::lock_guard lock(keptLock);
    keptStatements[conn].push_back(std::move(q_));
}

namespace {
// Atomic because the threads of a merged CopyRows run statements too. Query::exec and the
// single-statement CopyRows raise it, before they know whether the statement succeeds.
std::atomic<qint64> statementCount{0};
}  // namespace

qint64 statementsRun() { return statementCount.load(); }

// Runs a statement and returns the query itself, so that calls can be chained; a failure in
// preparing or running leaves as DbError.
Query& Query::exec(const QString& sql, const QVariantList& args) {
    lastSql_ = sql;
    ++statementCount;
    // Taken before the statement goes, because failure() needs to know whether a transaction was
    // open when the connection broke.
    inTransaction_ = transactionOpen(pgHandle(q_.driver()));
    bool ok;
    // Without arguments the text is sent unprepared, so a "?" in it is not read as a placeholder.
    // With arguments each "?" takes the next value in order, passed through bindValue.
    if (args.isEmpty()) {
        ok = q_.exec(sql);
    } else {
        // The server parses the statement here, so a syntax error or an unknown table already
        // shows at this step; binding is skipped then.
        ok = q_.prepare(sql);
        if (ok) {
            for (const QVariant& a : args) q_.addBindValue(bindValue(a));
            ok = q_.exec();
        }
    }
    if (!ok) throw failure();
    return *this;
}

// Builds the error from the query's last error and the text of its last statement, with the
// transaction state saved by exec.
DbError Query::failure() const {
    DbError e = errorOf(q_.lastError(), lastSql_);
    noteLostConnection(e, pgHandle(q_.driver()), inTransaction_);
    return e;
}

// Has to be called before exec: the driver looks at forward-only when it sends the statement. Rows
// then arrive while they are being read, so an error can come after the first rows, and failedRead
// tells that from a normal end.
void Query::streamRows() {
    q_.setForwardOnly(true);
    streaming_ = true;
}

// Returns false or throws, so a reader that got no row can return this result directly as its "no
// more rows".
bool Query::failedRead() const {
    if (q_.lastError().isValid()) throw failure();
    return false;
}

// NULL comes back as a null QString, the counterpart of bindValue, which stores an empty string as
// NULL.
QString Query::text(int col) const { return q_.isNull(col) ? QString() : q_.value(col).toString(); }
QString Query::text(const QString& col) const { return q_.isNull(col) ? QString() : q_.value(col).toString(); }
// Goes by way of text: a NUMERIC arrives as text under the high-precision policy, so 0.10 is not
// passed through a double.
Decimal Query::dec(int col) const { return decimalFromText(text(col)); }
Decimal Query::dec(const QString& col) const { return decimalFromText(text(col)); }
// NULL reads as 0 here and in number(); a caller who must tell them apart has to look at the value
// itself.
qint64 Query::integer(int col) const { return q_.value(col).toLongLong(); }
qint64 Query::integer(const QString& col) const { return q_.value(col).toLongLong(); }
double Query::number(int col) const { return q_.value(col).toDouble(); }
double Query::number(const QString& col) const { return q_.value(col).toDouble(); }
QDate Query::date(int col) const { return q_.isNull(col) ? QDate() : q_.value(col).toDate(); }
QDate Query::date(const QString& col) const { return q_.isNull(col) ? QDate() : q_.value(col).toDate(); }

int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    Query q(db, sql, args);
    return q.rowsAffected();
}

// No row gives an invalid variant, while a row holding NULL gives a valid variant that is null.
// columnNullable uses the difference to recognise a missing column.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    Query q(db, sql, args);
    return q.next() ? q.value(0) : QVariant();
}

bool exists(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    Query q(db, sql, args);
    return q.next();
}

namespace {

PGconn* pgHandle(const QSqlDatabase& db);

// The server numbers its parameters $1, $2, ...; a "?" inside quotes is text, not a placeholder.
QByteArray numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    // Holds the quote character that is open, null outside quotes. In a = '?' AND b = ? only the
    // second mark becomes $1. A doubled quote, as in 'it''s', closes and reopens at once, so the
    // state comes out right; the other kind of quote inside is plain text.
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (quote.isNull() && c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
            quote = c;
        else if (c == quote)
            quote = QChar();
        out += c;
    }
    return out.toUtf8();
}

// A parameter as text for the server to read; a null array is SQL NULL (as bindValue has it).
QByteArray parameterText(const QVariant& value) {
    // bindValue decides about NULL first, so an empty string and an invalid date are sent as NULL
    // here too.
    const QVariant v = bindValue(value);
    if (v.isNull()) return QByteArray();
    switch (v.typeId()) {
        // The ISO form is read the same way under every DateStyle of the session.
        case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
        case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        default: return v.toString().toUtf8();
    }
}

// The failed result as a DbError (the result is freed).
[[noreturn]] void throwFailed(PGconn* conn, PGresult* res, const QString& sql, bool inTransaction) {
    // res may be null when libpq could not even make a result. The field is then null too, and the
    // text is taken from the connection instead.
    QString state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    if (state.isEmpty() && PQstatus(conn) == CONNECTION_BAD) state = kConnectionFailure;
    DbError err(state, QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed(), sql);
    noteLostConnection(err, conn, inTransaction);
    // Only after the state and the text are copied, as both point into the result.
    PQclear(res);
    throw err;
}

}  // namespace

// Sends the values apart from the statement's text, as protocol parameters. Qt's driver would
// write them into the text of an EXECUTE statement, where a log of statements shows them. The
// DbError gets sql with its "?" marks, not the values.
int executeSecret(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection"), sql);
    const bool inTransaction = transactionOpen(conn);
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    // Room for all values at once: texts then does not reallocate while values points into its
    // elements.
    texts.reserve(args.size());
    for (const QVariant& a : args) {
        texts.push_back(parameterText(a));
        // A null pointer is how libpq is told SQL NULL; an empty but non-null array would be an
        // empty string.
        values.push_back(texts.back().isNull() ? nullptr : texts.back().constData());
    }
    // No parameter types are given, so the server infers them from the context; values and results
    // travel as text.
    PGresult* res = PQexecParams(conn, numberedPlaceholders(sql).constData(), static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throwFailed(conn, res, sql, inTransaction);
    // The count is an empty string for commands that affect no rows, such as ALTER ROLE, which
    // gives 0.
    const int rows = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    return rows;
}

// Computes the SCRAM verifier on this side; the password itself is not sent. Because the algorithm
// is named, libpq has no need to ask the server for its password_encryption setting.
QString passwordVerifier(const QSqlDatabase& db, const QString& role, const QString& password) {
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection"), QString());
    char* made = PQencryptPasswordConn(conn, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!made) throw DbError(QString(), QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QString());
    const QString verifier = QString::fromLatin1(made);
    // libpq allocated the string, so libpq frees it, after the copy above was made.
    PQfreemem(made);
    return verifier;
}

// Has the server parse and describe the statement without running it. A statement that returns no
// rows gives an empty list.
std::vector<ResultColumn> describeQuery(const QSqlDatabase& db, const QString& sql) {
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection"), sql);
    const bool inTransaction = transactionOpen(conn);
    // On failure throwFailed frees the result and throws, so the lines after a check can rely on a
    // good result.
    const auto check = [&](PGresult* res) {
        if (PQresultStatus(res) != PGRES_COMMAND_OK) throwFailed(conn, res, sql, inTransaction);
    };
    // The unnamed statement: the driver names its own, so this one disturbs none of them.
    PGresult* res = PQprepare(conn, "", sql.toUtf8().constData(), 0, nullptr);
    check(res);
    PQclear(res);
    res = PQdescribePrepared(conn, "");
    check(res);
    std::vector<ResultColumn> out;
    // The last value is the type's modifier as the server stores it (length, precision and scale
    // packed together), or -1 when the type has none.
    for (int c = 0; c < PQnfields(res); ++c) out.push_back({QString::fromUtf8(PQfname(res, c)), PQftype(res, c), PQfmod(res, c)});
    PQclear(res);
    return out;
}

// Starts a real transaction, or a savepoint when one is already open, so that functions with their
// own Transaction can call each other. In a transaction that has already failed, the server
// refuses the SAVEPOINT and the constructor throws.
Transaction::Transaction(const QSqlDatabase& db) : db_(db) {
    if (inTransaction(db_)) {
        // Each savepoint has its own name, so a nested scope releases or undoes only its own.
        static std::atomic<quint64> serial{0};
        // The counter is shared by all sessions and threads of the process, so scopes get
        // velmora_sp_1, velmora_sp_2 and so on without a clash.
        savepoint_ = QStringLiteral("velmora_sp_%1").arg(++serial);
        execute(db_, QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        execute(db_, QStringLiteral("BEGIN"));
    }
    open_ = true;
}

// A scope left without commit, by return or by exception, is undone here. Nothing may escape: an
// exception thrown while another unwinds the stack would end the program.
Transaction::~Transaction() {
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // A lost connection has rolled back already.
        }
    }
}

void Transaction::commit() {
    if (!open_) return;
    // Cleared before the statement is sent: a failed COMMIT has ended the transaction, so the
    // destructor must not try a ROLLBACK after it.
    open_ = false;
    if (nested()) {
        // Merges the savepoint's work into the outer transaction; nothing is permanent until the
        // outermost scope commits.
        execute(db_, QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
        return;
    }
    try {
        execute(db_, QStringLiteral("COMMIT"));
    } catch (DbError& e) {
        // The query marked the loss as inside a transaction, meaning undone. At COMMIT that is not
        // known: the server may have committed before the link broke, so the mark is replaced.
        if (e.connectionLost()) e.setLost(DbError::Lost::AtCommit);
        throw;
    }
    // The transaction is over, so statements that waited for its end can be freed.
    freeKept(pgHandle(db_));
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    if (nested()) {
        // The outer transaction may have ended meanwhile (a lost connection): nothing to undo then.
        if (!inTransaction(db_)) return;
        // Going back to a savepoint also lifts the failed state, but leaves the savepoint in
        // place; the RELEASE then removes it. After both, the outer transaction can go on.
        execute(db_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
        execute(db_, QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    } else {
        execute(db_, QStringLiteral("ROLLBACK"));
    }
    // Also after a nested rollback: the failed state is gone by then, and the server accepts the
    // DEALLOCATE again.
    freeKept(pgHandle(db_));
}

// True in a failed transaction as well, since that still needs its rollback. Unlike
// transactionOpen it throws when there is no connection, and a command in progress does not count.
bool inTransaction(const QSqlDatabase& db) {
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection"), QString());
    const PGTransactionStatusType st = PQtransactionStatus(conn);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR;
}

// Saves each setting's present value and then changes it for the current transaction only (the
// argument true). Needs an open transaction: outside one the change would end with its own
// statement.
LocalSettings::LocalSettings(const QSqlDatabase& db, const QList<std::pair<QString, QString>>& settings) : db_(db) {
    for (const auto& [name, value] : settings) {
        before_.append({name, scalar(db_, QStringLiteral("SELECT pg_catalog.current_setting(?)"), {name}).toString()});
        execute(db_, QStringLiteral("SELECT pg_catalog.set_config(?, ?, true)"), {name, value});
    }
}

// Saves nothing and restores nothing: the settings fall away when the transaction ends.
void LocalSettings::untilTransactionEnds(const QSqlDatabase& db, const QList<std::pair<QString, QString>>& settings) {
    for (const auto& [name, value] : settings) execute(db, QStringLiteral("SELECT pg_catalog.set_config(?, ?, true)"), {name, value});
}

// Restores the saved values, again only for the transaction, so code later in the same transaction
// runs with what it had before.
LocalSettings::~LocalSettings() {
    try {
        for (const auto& [name, value] : before_) execute(db_, QStringLiteral("SELECT pg_catalog.set_config(?, ?, true)"), {name, value});
    } catch (...) {
        // An aborted transaction: its rollback puts the settings back.
    }
}

// A condition that splits rows into disjoint slices numbered 0 to slices - 1. The remainder takes
// the sign of the hash, so abs comes after it: hash -7 with 4 slices gives -3, then slice 3.
// Taking abs of the hash first would overflow for the smallest integer. The key is put in as an
// SQL expression, not as a value, and a NULL key is in no slice.
QString sliceOf(const QString& key, int slices, int slice) {
    return QStringLiteral("abs(hashtext(%1) % %2) = %3").arg(key, QString::number(slices), QString::number(slice));
}

// Four slices allow 3 workers, which with the leading process make four. The second setting keeps
// the planner from giving parallel workers to scans of tables under 8 GB on account of their size.
QList<std::pair<QString, QString>> sliceSettings(int slices) {
    return {{QStringLiteral("max_parallel_workers_per_gather"), QString::number(slices - 1)},
            {QStringLiteral("min_parallel_table_scan_size"), QStringLiteral("8GB")}};
}

// Lets the server write the values into the statement, for commands such as COPY that take no
// parameters. Each "?" becomes a %s of format(), filled with the quoted value: b = ? with O'Neil
// gives b = 'O''Neil', and a null or empty value gives NULL. Every "?" in the text counts as a
// placeholder, inside quotes too, so there must be one argument for each.
QString withLiterals(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    if (args.isEmpty()) return sql;
    QString pattern = sql;
    // Percent signs are doubled first, so LIKE 'x%' survives format(); done after the other
    // replacement, this would also double the new %s.
    pattern.replace(QLatin1Char('%'), QStringLiteral("%%")).replace(QLatin1Char('?'), QStringLiteral("%s"));
    const QString literal = QStringLiteral(", quote_nullable(CAST(? AS text))");
    return scalar(db, QStringLiteral("SELECT format(?%1)").arg(literal.repeated(args.size())), QVariantList{pattern} + args)
        .toString();
}

// The server's quoting of one text. An empty text comes back as the word NULL without quotes,
// since bindValue makes it null.
QString literal(const QSqlDatabase& db, const QString& text) { return withLiterals(db, QStringLiteral("?"), {text}); }

// Counts ordinary, partitioned and foreign tables, not views. Only the catalog's side is put in
// upper case, so owner and table must be passed in upper case: "orders" would not match ORDERS.
// The other lookups that compare with upper() ask the same.
bool tableExists(const QSqlDatabase& db, const QString& owner, const QString& table) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE c.relkind IN ('r','p','f') AND upper(c.relname) = ? AND upper(n.nspname) = ?"),
                  {table, owner});
}

// columnNullable answers "C" for a column it cannot find; unlike tableExists, it looks at views as
// well.
bool columnExists(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column) {
    return columnNullable(db, owner, table, column) != QLatin1String("C");
}

// Maps the upper-case column name to its declared length. Columns without a limit, such as type
// text, are left out, so a missing key means no limit or no such column. Here both sides are
// folded by the query, so the case of the arguments does not matter.
QHash<QString, int> textColumnWidths(const QSqlDatabase& db, const QString& owner, const QString& table) {
    Query q(db,
            QStringLiteral("SELECT upper(column_name), character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = lower(?) AND table_name = lower(?) AND character_maximum_length IS NOT NULL"),
            {owner, table});
    QHash<QString, int> out;
    while (q.next()) out.insert(q.text(0), static_cast<int>(q.integer(1)));
    return out;
}

// "N" for a NOT NULL column, "Y" for one that takes NULL, "C" when the table or view has no such
// column. Dropped columns stay in the catalog and are filtered out, as are system columns, whose
// numbers are below 1.
QString columnNullable(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column) {
    const QVariant v = scalar(db,
                              QStringLiteral("SELECT CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END "
                                             "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                             "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r','p','f','v') "
                                             "AND upper(c.relname) = ? AND upper(n.nspname) = ? AND upper(a.attname) = ?"),
                              {table, owner, column});
    return v.isValid() ? v.toString() : QStringLiteral("C");
}

// Gives the type as SQL writes it, with its modifier, for example numeric(10,2); empty when there
// is no such column.
QString columnType(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column) {
    return scalar(db,
                  QStringLiteral("SELECT pg_catalog.format_type(a.atttypid, a.atttypmod) "
                                 "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE a.attnum > 0 AND NOT a.attisdropped "
                                 "AND upper(c.relname) = ? AND upper(n.nspname) = ? AND upper(a.attname) = ?"),
                  {table, owner, column})
        .toString();
}

// The triggers the server makes itself for foreign keys (tgisinternal) are not counted. A trigger
// name is unique only per table, so one on any table of the schema is enough.
bool triggerExists(const QSqlDatabase& db, const QString& owner, const QString& trigger) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE NOT t.tgisinternal AND upper(t.tgname) = ? AND upper(n.nspname) = ?"),
                  {trigger, owner});
}

bool indexExists(const QSqlDatabase& db, const QString& owner, const QString& index) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_indexes WHERE upper(indexname) = ? AND upper(schemaname) = ?"),
                  {index, owner});
}

bool sequenceExists(const QSqlDatabase& db, const QString& owner, const QString& sequence) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE c.relkind = 'S' AND upper(c.relname) = ? AND upper(n.nspname) = ?"),
                  {sequence, owner});
}

bool schemaExists(const QSqlDatabase& db, const QString& owner) {
    return exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE upper(nspname) = ?"), {owner});
}

// Accepts a letter or underscore followed by up to 62 more characters, within the server's limit
// of 63 bytes for a name. A dot or a double quote is refused with std::invalid_argument, so a name
// cannot end its own quoting. ORDERS becomes "orders".
QString quoteIdent(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]{0,62}$"));
    if (!re.match(name).hasMatch()) throw std::invalid_argument("not a plain name: " + name.toStdString());
    // Unquoted names fold to lower case on the server; keep that, quoted.
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

// The two parts are quoted one by one, because quoteIdent refuses the dot between them.
QString qualified(const QString& owner, const QString& table) { return quoteIdent(owner) + QLatin1Char('.') + quoteIdent(table); }

namespace {

PGconn* pgHandle(const QSqlDatabase& db) { return pgHandle(db.driver()); }

// Null when there is no driver or when it is not the PostgreSQL one, which callers test before
// using libpq. The handle is borrowed: Qt owns it and closes it.
PGconn* pgHandle(const QSqlDriver* driver) {
    if (!driver) return nullptr;
    QVariant v = driver->handle();
    // Qt names the handle type after libpq's struct tag.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0)) return nullptr;
    // The variant holds the pointer itself, so its data is the address of a PGconn pointer, hence
    // the extra level.
    return *static_cast<PGconn* const*>(v.constData());
}

// Hands filled COPY buffers to the server on a thread of its own, so that making the next rows
// and the server's reading of the last overlap. At most two buffers wait; the sent ones come back
// to be filled again, so the memory stays a few buffers whatever the size of the load.
class CopySender {
public:
    // The connection must already be in COPY FROM STDIN, and it belongs to this thread until
    // finish() has returned.
    explicit CopySender(PGconn* conn) : conn_(conn), thread_([this] { run(); }) {}
    // Destroying a thread that was not joined would end the program, so the wait also happens when
    // an exception skips the explicit finish().
    ~CopySender() { finish(); }
    CopySender(const CopySender&) = delete;
    CopySender& operator=(const CopySender&) = delete;

    // An empty buffer: one the server has had, or a new one.
    QByteArray take() {
        QByteArray b;
        {
            std::lock_guard lock(m_);
            if (!free_.empty()) {
                b = std::move(free_.back());
                free_.pop_back();
            }
        }
        b.resize(0);  // keeps the allocation
        // A filler stops only after passing kCopyChunk, so a quarter more is reserved for the row
        // that runs over.
        if (b.capacity() < kCopyChunk) b.reserve(kCopyChunk + kCopyChunk / 4);
        return b;
    }
    // Blocks while two buffers wait, which keeps a fast producer in step with the server. After a
    // failure the buffer is dropped without a word; failed() and finish() report it.
    void send(QByteArray b) {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return queue_.size() < 2 || failed_; });
        if (failed_) return;
        queue_.push_back(std::move(b));
        changed_.notify_all();
    }
    bool failed() {
        std::lock_guard lock(m_);
        return failed_;
    }
    // Waits until every queued buffer has gone; false when one could not be sent.
    bool finish() {
        {
            std::lock_guard lock(m_);
            // Set under the lock, so the thread cannot miss the change between testing its
            // condition and going to sleep.
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        return !failed_;
    }

private:
    void run() {
        std::unique_lock lock(m_);
        while (true) {
            changed_.wait(lock, [&] { return !queue_.empty() || done_; });
            // The thread ends only when the queue is empty as well, so buffers queued before
            // finish() are still sent.
            if (queue_.empty()) return;
            QByteArray b = std::move(queue_.front());
            queue_.pop_front();
            // The send can block on the network; without the lock held, the producer can go on
            // taking and queueing buffers.
            lock.unlock();
            const bool sent = PQputCopyData(conn_, b.constData(), static_cast<int>(b.size())) == 1;
            lock.lock();
            if (!sent) {
                // Later buffers would fail too, so the queue is dropped and a producer waiting in
                // send() is woken to see the failure.
                failed_ = true;
                queue_.clear();
                changed_.notify_all();
                return;
            }
            free_.push_back(std::move(b));
            changed_.notify_all();
        }
    }

    PGconn* conn_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<QByteArray> queue_;
    std::vector<QByteArray> free_;
    // Both flags are guarded by m_; finish() reads failed_ without it only because the thread has
    // ended by then.
    bool done_ = false;
    bool failed_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

// The escapes of COPY text format; everything else goes as it stands.
void appendEscaped(QByteArray& out, const QByteArray& utf8) {
    // Works on bytes: in UTF-8 each byte of a multi-byte character is 0x80 or above, so none can
    // be mistaken for a backslash, tab or line end.
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
        // Stretches without a special byte are appended in one piece, then the one special byte is
        // replaced by its two-character escape.
        out.append(run, p - run);
        if (p == end) break;
        switch (*p++) {
            case '\\': out.append("\\\\", 2); break;
            case '\t': out.append("\\t", 2); break;
            case '\n': out.append("\\n", 2); break;
            default: out.append("\\r", 2); break;
        }
    }
}

}  // namespace

// An empty field is written as \N, which is NULL, in line with bindValue: a load stores the same
// as an INSERT would.
void appendCopyField(QByteArray& out, QStringView field) {
    if (field.isEmpty()) {
        out.append("\\N", 2);
        return;
    }
    // Plain ASCII, the common case, is copied as it stands.
    const qsizetype at = out.size();
    // Room for one byte per character, filled straight from the UTF-16 text while it stays plain
    // ASCII.
    out.resize(at + field.size());
    char* w = out.data() + at;
    for (const QChar ch : field) {
        const char16_t u = ch.unicode();
        if (u >= 0x80 || u == '\\' || u == '\t' || u == '\n' || u == '\r') {
            // At the first other character the half-written field is cut off and the whole field
            // is done the slow way; "Größe" turns here at its third character.
            out.resize(at);
            appendEscaped(out, field.toUtf8());
            return;
        }
        *w++ = static_cast<char>(u);
    }
}

// Tabs stand between fields and a newline ends the row: the fields 7, empty and x become 7, tab,
// \N, tab, x, newline.
void appendCopyRow(QByteArray& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += '\t';
        appendCopyField(out, fields[i]);
    }
    out += '\n';
}

// Loads rows already in COPY text form. fill appends whole rows to the buffer and returns false
// when there are no more; what it appended in that last call is still sent. Returns the row count
// the server reports. The connection can take no other statement until this returns, so fill must
// not query on it.
qint64 copyInText(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const std::function<bool(QByteArray& rows)>& fill) {
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection for COPY"), QString());
    const bool inTransaction = transactionOpen(conn);
    QStringList cols;
    for (const QString& c : columns) cols << quoteIdent(c);
    const int dot = table.indexOf(QLatin1Char('.'));
    // Split at the first dot, so that each part is quoted alone; a name without a dot is found
    // through the search path.
    const QString target = dot < 0 ? quoteIdent(table) : qualified(table.left(dot), table.mid(dot + 1));
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, cols.join(QStringLiteral(", ")));

    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_IN) {
        DbError err(QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE)),
                    QString::fromUtf8(PQerrorMessage(conn)).trimmed(), sql);
        noteLostConnection(err, conn, inTransaction);
        PQclear(res);
        throw err;
    }
    PQclear(res);

    bool failed = false;
    QString clientError;
    {
        // The inner block ends the sending thread before PQputCopyEnd below uses the same
        // connection.
        CopySender sender(conn);
        try {
            // Stops asking for rows as soon as a send has failed; the reason is read from the
            // results further down.
            for (bool more = true; more && !sender.failed();) {
                QByteArray buf = sender.take();
                more = fill(buf);
                if (!buf.isEmpty()) sender.send(std::move(buf));
            }
        } catch (const std::exception& e) {
            // Kept rather than passed on: the connection is still in the middle of the COPY, which
            // has to be ended before anybody can use it again.
            clientError = QString::fromUtf8(e.what());
        }
        failed = !sender.finish();
    }
    const QByteArray abortMsg = clientError.toUtf8();
    // A message instead of null makes the server fail the COPY, so none of the rows sent so far
    // are kept.
    PQputCopyEnd(conn, clientError.isEmpty() ? nullptr : abortMsg.constData());
    QString state, text;
    qint64 rows = 0;
    // Read until null, else the connection stays busy. The first failure is the one reported.
    while ((res = PQgetResult(conn)) != nullptr) {
        if (PQresultStatus(res) != PGRES_COMMAND_OK && state.isEmpty()) {
            state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
            text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        } else if (PQresultStatus(res) == PGRES_COMMAND_OK) {
            rows = QByteArray(PQcmdTuples(res)).toLongLong();
        }
        PQclear(res);
    }
    // The text is the filler's own error. The state is the server's answer to the abort, normally
    // 57014 (query cancelled), which also stands in when no answer came.
    if (!clientError.isEmpty()) throw DbError(state.isEmpty() ? QStringLiteral("57014") : state, clientError, sql);
    // failed without a state means the data could not be sent and no result explained it; the text
    // then comes from the connection.
    if (!state.isEmpty() || failed) {
        DbError err(state, text.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)) : text, sql);
        noteLostConnection(err, conn, inTransaction);
        throw err;
    }
    return rows;
}

namespace {

// COPY text format's escape for the byte after a backslash.
char unescaped(char c) {
    switch (c) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return c;
    }
}

// -1 for anything that is not a hexadecimal digit, which ends a \x escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of one field in place (the text only shrinks); returns its new end.
char* unescapeField(char* from, const char* end) {
    // The writing end cannot overtake the reading end, as each escape takes at least two bytes and
    // yields one.
    char* w = from;
    for (const char* p = from; p < end;) {
        // A backslash that is the last byte has nothing to escape and is kept as it is.
        if (*p != '\\' || p + 1 == end) {
            *w++ = *p++;
            continue;
        }
        const char c = p[1];
        p += 2;
        if (c >= '0' && c <= '7') {
            // One to three octal digits: \101 gives 1, then 8, then 65, the letter A.
            int v = c - '0';
            for (int n = 0; n < 2 && p < end && *p >= '0' && *p <= '7'; ++n) v = v * 8 + (*p++ - '0');
            *w++ = static_cast<char>(v);
        } else if (c == 'x' && p < end && hexDigit(*p) >= 0) {
            // One or two hexadecimal digits: \x41 gives 4 x 16 + 1 = 65. A \x without a digit
            // falls to the last branch and gives the letter x.
            int v = hexDigit(*p++);
            if (p < end && hexDigit(*p) >= 0) v = v * 16 + hexDigit(*p++);
            *w++ = static_cast<char>(v);
        } else {
            *w++ = unescaped(c);
        }
    }
    return w;
}

// The server's type oids whose values Query hands over as other than text.
enum : unsigned int {
    // The oids of built-in types are fixed in the server, so they need no lookup.
    kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kOidOid = 26, kFloat4Oid = 700, kFloat8Oid = 701,
    kDateOid = 1082, kNumericOid = 1700,
    // Query's own forms of these (QByteArray, QTime, QDateTime) are not made here.
    kByteaOid = 17, kTimeOid = 1083, kTimestampOid = 1114, kTimestampTzOid = 1184, kTimeTzOid = 1266
};

}  // namespace

// Reads a statement's rows through COPY TO STDOUT. COPY takes no parameters, so the values are
// written in first; that needs a query on this connection and must be done before the COPY takes
// it over. Afterwards the session is busy until the last row is read or this object is destroyed.
CopyRows::CopyRows(const QSqlDatabase& db, const QString& sql, const QVariantList& args) : db_(db), sql_(sql) {
    const QString literal = withLiterals(db, sql, args);
    PGconn* conn = pgHandle(db);
    if (!conn) throw DbError(kConnectionFailure, QStringLiteral("No PostgreSQL connection for COPY"), sql);
    inTransaction_ = transactionOpen(conn);
    // The columns' names and types: COPY's text gives neither.
    const QByteArray select = literal.toUtf8();
    // Parsed under the unnamed statement, only to be described; an error in the statement shows
    // here, before any COPY starts.
    PGresult* res = PQprepare(conn, "", select.constData(), 0, nullptr);
    if (PQresultStatus(res) == PGRES_COMMAND_OK) {
        PQclear(res);
        res = PQdescribePrepared(conn, "");
    }
    if (PQresultStatus(res) != PGRES_COMMAND_OK) failWith(res);
    for (int i = 0; i < PQnfields(res); ++i)
        columns_.push_back({QString::fromUtf8(PQfname(res, i)), static_cast<unsigned int>(PQftype(res, i))});
    PQclear(res);
    fields_.resize(columns_.size());
    // The number of columns the server sends. Columns added later stand after them, and reading a
    // row leaves those alone.
    sent_ = columns_.size();

    ++statementCount;
    res = PQexec(conn, QByteArray("COPY (" + select + ") TO STDOUT").constData());
    if (PQresultStatus(res) != PGRES_COPY_OUT) failWith(res);
    PQclear(res);
    // From here on the destructor has rows to clear away. A throw before this point leaves none
    // behind.
    streaming_ = true;
}

// One statement of a merged CopyRows: its session, opened, used and closed on a thread of its own,
// which reads the rows ahead in blocks handed over in order.
struct CopyRows::Part {
    // With 8 blocks waiting a part holds up to 32768 rows ahead, besides the block being filled
    // and the one being merged.
    static constexpr int kBlockRows = 4096;
    static constexpr size_t kBlocksAhead = 8;

    // Guards blocks, the three flags, failure and cancel. columns is written before started is set
    // and read only after waitStart.
    std::mutex m;
    std::condition_variable changed;
    std::deque<KeptRows> blocks;
    // started: the columns are known and rows are coming. done: the thread has finished, with or
    // without a failure. stop: the merging side wants no more rows.
    bool started = false, done = false, stop = false;
    std::exception_ptr failure;
    PGcancel* cancel = nullptr;  // while its statement runs
    std::vector<Column> columns;
    KeptRows current;  // the merging thread's
    // Row number within current: -1 before the first row, and -2 once nextMerged has found the
    // part at its end.
    int at = -1;
    qint64 place = 0;
    std::thread thread;

    // The session's whole life: as `role` with `searchPath`, on the snapshot, the statement read.
    void run(const QString& name, const ConnectParams& where, const QString& role, const QString& searchPath,
             const QString& snapshot, const QList<std::pair<QString, QString>>& settings, const QString& sql,
             const QVariantList& args) {
        try {
            // The inner block closes the session on both ways out, and the outer one stores
            // whatever was thrown, since an exception leaving a thread would end the program.
            try {
                // Lives only in this block, so no copy is left when closeConnection removes the
                // name.
                const QSqlDatabase db = openConnection(name, where);
                read(db, role, searchPath, snapshot, settings, sql, args);
            } catch (...) {
                // Before closing, so that end() finds no cancel object and sends no request for a
                // session that is going away.
                endStatement();
                closeConnection(name);
                throw;
            }
            endStatement();
            closeConnection(name);
        } catch (...) {
            const std::lock_guard lock(m);
            // Stored before done is set: whoever wakes on done can rely on finding it.
            failure = std::current_exception();
        }
        const std::lock_guard lock(m);
        done = true;
        changed.notify_all();
    }

    void endStatement() {
        // Under the lock, so that end() cannot be using the cancel object while it is freed.
        const std::lock_guard lock(m);
        PQfreeCancel(cancel);
        cancel = nullptr;
    }

    void read(const QSqlDatabase& db, const QString& role, const QString& searchPath, const QString& snapshot,
              const QList<std::pair<QString, QString>>& settings, const QString& sql, const QVariantList& args) {
        // Both settings are made for the whole session, which serves this one statement and is
        // closed after it. An empty role means the login user's own rights were in force.
        if (!role.isEmpty()) execute(db, QStringLiteral("SELECT set_config('role', ?, false)"), {role});
        execute(db, QStringLiteral("SELECT set_config('search_path', ?, false)"), {searchPath});
        Transaction tx(db);
        // A snapshot can be imported only at this isolation level or a stricter one, and only
        // before the transaction's first query. The order of these statements is therefore fixed,
        // and the settings, which are set by a SELECT, come after.
        execute(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        // The server's own name of a snapshot: nothing to quote.
        static const QRegularExpression id(QStringLiteral("^[0-9A-F-]+$"));
        // SET TRANSACTION takes no parameters, so the name goes into the text; the pattern admits
        // only digits, the letters A to F and hyphens.
        if (!id.match(snapshot).hasMatch()) throw DbError(QStringLiteral("22023"), QStringLiteral("not a snapshot: ") + snapshot, QString());
        execute(db, QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
        LocalSettings::untilTransactionEnds(db, settings);
        CopyRows rows(db, sql, args);
        {
            const std::lock_guard lock(m);
            columns = rows.columns_;
            started = true;
            cancel = PQgetCancel(pgHandle(db));
            // end() may have come before there was anything to cancel; then the request is made up
            // for here.
            if (stop) cancelStatement();
        }
        changed.notify_all();
        bool more = true;
        while (more) {
            KeptRows block = rows.keptRows();
            for (int n = 0; n < kBlockRows && (more = rows.next()); ++n) rows.keep(block);
            std::unique_lock lock(m);
            // Holds the reading back while the merging side has enough blocks; end() breaks the
            // wait through stop.
            changed.wait(lock, [&] { return blocks.size() < kBlocksAhead || stop; });
            // Leaving destroys rows, which inside a transaction reads the rest of the COPY; the
            // cancel sent by end() cuts that short.
            if (stop) break;
            // With 8192 rows the third block comes out empty. It is not queued, because advance()
            // takes row 0 of a block as present.
            if (block.size() > 0) blocks.push_back(std::move(block));
            lock.unlock();
            changed.notify_all();
        }
    }

    // Under the lock.
    void cancelStatement() {
        // The request travels over a connection of its own, so it can be sent while the part's
        // thread is blocked reading.
        char error[256];
        if (cancel) PQcancel(cancel, error, sizeof error);
    }

    // Waits for the statement to start (or fail).
    void waitStart() {
        // A failure before the start is thrown here. One that comes later waits until advance()
        // has handed out the rows read before it.
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return started || done; });
        if (!started && failure) std::rethrow_exception(failure);
    }

    // Ends the statement early: the server cancels it, the rows read ahead go.
    void end() {
        {
            const std::lock_guard lock(m);
            // Set together with the cancel under the lock, so the reading thread either sees stop
            // or has its statement cancelled. On a part that has finished there is nothing to
            // cancel and the join returns soon.
            stop = true;
            cancelStatement();
        }
        changed.notify_all();
        thread.join();
    }

    // The next row, in `current` at `at`; false at the end. Throws what the reading threw.
    bool advance() {
        // Stays within the block while it has rows, without taking the lock: current and at belong
        // to the merging thread.
        if (++at < current.size()) return true;
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return !blocks.empty() || done; });
        // No block after the wait means the thread is done, so this is the end, or the place where
        // its failure comes out.
        if (blocks.empty()) {
            if (failure) std::rethrow_exception(failure);
            return false;
        }
        // Frees the previous block, and with it the bytes that fields_ pointed to for the part's
        // last row.
        current = std::move(blocks.front());
        blocks.pop_front();
        lock.unlock();
        changed.notify_all();
        at = 0;
        return true;
    }
};

// Runs each statement in a session and thread of its own, all on this session's snapshot, and
// merges their rows by place. Each statement must deliver its rows with ascending place, and all
// need the same columns, as the first one's are used. An exported snapshot lasts only as long as
// its transaction, so db should be in one. Changes made there but not committed are not seen by
// the parts.
CopyRows::CopyRows(const QSqlDatabase& db, const std::vector<std::pair<QString, QVariantList>>& statements,
                   const QList<std::pair<QString, QString>>& settings, RowPlace place)
    : db_(db), place_(std::move(place)) {
    if (statements.empty()) throw std::logic_error("no statements to merge");
    const ConnectParams where = connectedParams(db);
    // The role is NULL, read as an empty text, unless SET ROLE is in force; the parts log in as
    // the session user and then take on that role.
    Query q(db, QStringLiteral("SELECT CASE WHEN current_user <> session_user THEN current_user::text END, "
                               "current_setting('search_path'), pg_export_snapshot()"));
    q.next();
    const QString role = q.text(0), searchPath = q.text(1), snapshot = q.text(2);
    static std::atomic<quint64> serial{0};
    // Numbers the merges of the whole process, so that connection names such as snapshot-read-3-0
    // do not clash between threads.
    const quint64 run = ++serial;
    for (size_t i = 0; i < statements.size(); ++i) {
        auto part = std::make_unique<Part>();
        Part* p = part.get();
        const QString name = QStringLiteral("snapshot-read-%1-%2").arg(run).arg(i);
        const QString sql = statements[i].first;
        const QVariantList args = statements[i].second;
        // Everything is captured by value, as the thread outlives this loop's variables. p stays
        // good while parts_ grows, because the Part is on the heap.
        p->thread = std::thread([=] { p->run(name, where, role, searchPath, snapshot, settings, sql, args); });
        parts_.push_back(std::move(part));
    }
    try {
        // Once all have started, each has imported the snapshot, so the caller's transaction may
        // end after this constructor.
        for (const auto& p : parts_) p->waitStart();
    } catch (...) {
        // The threads use the Part objects, so all are stopped and joined before the exception
        // destroys them.
        for (const auto& p : parts_) p->end();
        throw;
    }
    columns_ = parts_.front()->columns;
    fields_.resize(columns_.size());
    sent_ = columns_.size();
}

// With parts standing at places 3 and 5, the first gives the row, and the next call moves only
// that part on. Each call thus reads one new row and compares the places already worked out.
bool CopyRows::nextMerged() {
    // The part of the last row moves on (all of them at the first row); the least place is next.
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        if (currentPart_ >= 0 && static_cast<size_t>(currentPart_) != i) continue;
        if (p.at == -2) continue;
        if (p.advance()) p.place = place_(p.current, p.at);
        else p.at = -2;  // no more rows
    }
    // Chosen anew from all parts that still have rows. The comparison is strict, so at equal
    // places the earlier statement's row comes first.
    currentPart_ = -1;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i]->at != -2 && (currentPart_ < 0 || parts_[i]->place < parts_[currentPart_]->place)) currentPart_ = static_cast<int>(i);
    if (currentPart_ < 0) {
        currentPart_ = static_cast<int>(parts_.size());  // past the end: nothing moves again
        return false;
    }
    const Part& p = *parts_[currentPart_];
    for (size_t c = 0; c < sent_; ++c) {
        const KeptRows::Field& f = p.current.at(p.at, static_cast<int>(c));
        // A negative size marks NULL, which becomes a field without data. The others point into
        // the part's block and hold until the next call.
        fields_[c] = f.size < 0 ? Field{} : Field{p.current.bytes_.constData() + f.from, f.size};
    }
    return true;
}

// The parts' threads are joined first. Then a COPY still running is cleared off the connection, so
// that the session can be used again.
CopyRows::~CopyRows() {
    for (const auto& p : parts_) p->end();
    if (line_) PQfreemem(line_);
    if (!streaming_) return;
    try {
        abandon();
    } catch (...) {
        // A lost connection: the next statement says so.
    }
}

void CopyRows::failWith(PGresult* res) {
    const QString state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    const QString text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    fail(state, text);
}

// Throws in every case. An empty state becomes a connection failure only when the connection is
// really bad, and the connection's text is used when the result had none.
void CopyRows::fail(const QString& state, const QString& text) {
    PGconn* conn = pgHandle(db_);
    QString s = state;
    if (s.isEmpty() && (!conn || PQstatus(conn) == CONNECTION_BAD)) s = kConnectionFailure;
    DbError err(s, text.isEmpty() && conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : text, sql_);
    noteLostConnection(err, conn, inTransaction_);
    throw err;
}

bool CopyRows::next() {
    if (!parts_.empty()) return currentPart_ < static_cast<int>(parts_.size()) && nextMerged();
    // Frees the previous row; the fields pointed into it, so values needed longer must be copied
    // out before the next call, as keep() does.
    if (line_) {
        PQfreemem(line_);
        line_ = nullptr;
    }
    if (!streaming_) return false;
    PGconn* conn = pgHandle(db_);
    // Waits for a whole row and returns its length. Both the end (-1) and an error (-2) go on to
    // finish(), which throws if the rows did not all come.
    const int n = PQgetCopyData(conn, &line_, 0);
    if (n > 0) {
        split(line_, n);
        return true;
    }
    finish();
    return false;
}

// The end of the rows: the statement's own result says whether they all came.
void CopyRows::finish() {
    // Cleared first: should this throw, the destructor must not try to clear the COPY away again.
    streaming_ = false;
    PGconn* conn = pgHandle(db_);
    QString state, text;
    bool failed = false;
    while (PGresult* res = PQgetResult(conn)) {
        if (PQresultStatus(res) != PGRES_COMMAND_OK && !failed) {
            failed = true;
            state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
            text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        }
        PQclear(res);
    }
    if (failed || PQstatus(conn) == CONNECTION_BAD) fail(state, text);
}

void CopyRows::abandon() {
    PGconn* conn = pgHandle(db_);
    // A cancelled statement would leave an open transaction failed: there the rest is read.
    if (!inTransaction_) {
        // Outside a transaction the server can be told to stop, which saves reading a long
        // remainder; an error from the cancelled statement is dropped below with its result.
        if (PGcancel* cancel = PQgetCancel(conn)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
    }
    // The connection stays in COPY mode until its data and then its results have been read to the
    // end.
    char* line = nullptr;
    while (PQgetCopyData(conn, &line, 0) > 0) PQfreemem(line);
    streaming_ = false;
    while (PGresult* res = PQgetResult(conn)) PQclear(res);
}

void CopyRows::split(char* line, qsizetype size) {
    // The row comes with its newline, which is not part of the last field.
    char* const end = line + size - (size > 0 && line[size - 1] == '\n' ? 1 : 0);
    char* p = line;
    for (size_t i = 0; i < sent_; ++i) {
        Field& f = fields_[i];
        char* start = p;
        bool escaped = false;
        while (p < end && *p != '\t') {
            // Steps over the byte after a backslash, so that an escaped backslash is taken as a
            // pair, and notes that the field needs unescaping.
            if (*p == '\\') {
                escaped = true;
                if (p + 1 < end) ++p;
            }
            ++p;
        }
        char* const stop = p;
        if (p < end) ++p;  // the tab
        // Tested on the raw bytes: a text that really reads \N arrives with its backslash doubled,
        // three bytes long, and is not taken for NULL.
        if (stop - start == 2 && start[0] == '\\' && start[1] == 'N') {
            f = {};
            continue;
        }
        // Unescaped in place within libpq's buffer, which next() frees later; a field without
        // escapes is not touched.
        f = {start, (escaped ? unescapeField(start, stop) : stop) - start};
        // Never null, even when empty.
        if (f.size == 0) f.data = start;
    }
}

QString CopyRows::text(int col) const {
    const Field& f = fields_.at(col);
    // NULL gives a null string, an empty text an empty one that is not null.
    if (!f.data) return QString();
    // Query gives these as the text of the value it made ("true", "1.5e+10").
    switch (columns_.at(col).type) {
        case kBoolOid:
        case kFloat4Oid:
        case kFloat8Oid: return value(col).toString();
        default: return QString::fromUtf8(f.data, f.size);
    }
}

Decimal CopyRows::dec(int col) const { return decimalFromText(text(col)); }

namespace {

// A COPY field's text read as a number or a date (data not null).
qint64 fieldInteger(const char* data, qsizetype size) { return QByteArray::fromRawData(data, size).toLongLong(); }
double fieldNumber(const char* data, qsizetype size) { return QByteArray::fromRawData(data, size).toDouble(); }
QDate fieldDate(const char* data, qsizetype size) { return QDate::fromString(QLatin1StringView(data, size), Qt::ISODate); }

}  // namespace

// NULL reads as 0, the same as in Query; number() does likewise and date() gives an invalid date.
qint64 CopyRows::integer(int col) const {
    const Field& f = fields_.at(col);
    return f.data ? fieldInteger(f.data, f.size) : 0;
}

double CopyRows::number(int col) const {
    const Field& f = fields_.at(col);
    return f.data ? fieldNumber(f.data, f.size) : 0;
}

QDate CopyRows::date(int col) const {
    const Field& f = fields_.at(col);
    return f.data ? fieldDate(f.data, f.size) : QDate();
}

namespace {

// A COPY field as Query gives its value: data null for NULL.
QVariant copyValue(unsigned int type, const QString& name, const char* data, qsizetype size) {
    // Keeps the types Query would give, so code can read from either. A NULL becomes a null
    // variant of a fitting type, not an invalid one.
    switch (type) {
        case kBoolOid:
            return data ? QVariant(size > 0 && data[0] == 't') : QVariant(QMetaType(QMetaType::Bool));
        case kInt8Oid:  // unsigned unless negative, as Query has it
            if (!data) return QVariant(QMetaType(QMetaType::LongLong));
            // "-5" becomes a signed 64-bit value and "5" an unsigned one.
            return size > 0 && data[0] == '-' ? QVariant(fieldInteger(data, size))
                                              : QVariant(QByteArray::fromRawData(data, size).toULongLong());
        case kInt2Oid:
        case kInt4Oid:
        case kOidOid:
            return data ? QVariant(static_cast<int>(fieldInteger(data, size))) : QVariant(QMetaType(QMetaType::Int));
        case kNumericOid:  // exact text, as the connection's high precision has it
            return data ? QVariant(QString::fromLatin1(data, size)) : QVariant(QMetaType(QMetaType::Double));
        case kFloat4Oid:
        case kFloat8Oid:
            return data ? QVariant(fieldNumber(data, size)) : QVariant(QMetaType(QMetaType::Double));
        case kDateOid:
            return data ? QVariant(fieldDate(data, size)) : QVariant(QMetaType(QMetaType::QDate));
        case kByteaOid:
        case kTimeOid:
        case kTimestampOid:
        case kTimestampTzOid:
        case kTimeTzOid:
            // Thrown for a NULL in such a column too; text() still reads these columns.
            throw std::logic_error("CopyRows reads column " + name.toStdString() + " by its text only");
        default:
            return data ? QVariant(QString::fromUtf8(data, size)) : QVariant(QMetaType(QMetaType::QString));
    }
}

}  // namespace

QVariant CopyRows::value(int col) const {
    const Field& f = fields_.at(col);
    return copyValue(columns_.at(col).type, columns_.at(col).name, f.data, f.size);
}

// An empty store with this reader's columns. Take it after addNumericColumn: keep() adds one entry
// per field, and the number must match the types recorded here.
KeptRows CopyRows::keptRows() const {
    KeptRows rows;
    for (const Column& c : columns_) {
        rows.types_.push_back(c.type);
        rows.names_.push_back(c.name);
    }
    return rows;
}

// Adds a column the statement does not return. It stays NULL in each row read here, and
// KeptRows::setLast can fill it in a kept row.
void CopyRows::addNumericColumn(const QString& name) {
    columns_.push_back({name, kNumericOid});
    fields_.emplace_back();
}

// Copies the current row into the store, where it outlives next(). All bytes go into one buffer.
void CopyRows::keep(KeptRows& rows) const {
    for (const Field& f : fields_) {
        if (!f.data) {
            rows.fields_.push_back({});
            continue;
        }
        // An offset rather than a pointer, since the buffer may move as it grows; it is taken
        // before the append, so it marks where the field begins.
        rows.fields_.push_back({rows.bytes_.size(), f.size});
        rows.bytes_.append(f.data, f.size);
    }
}

QVariant KeptRows::value(int row, int col) const {
    const Field& f = at(row, col);
    return copyValue(types_.at(col), names_.at(col), f.size < 0 ? nullptr : bytes_.constData() + f.from, f.size);
}

// NULL gives a view without data, so callers can tell it from an empty text.
QByteArrayView KeptRows::field(int row, int col) const {
    const Field& f = at(row, col);
    if (f.size < 0) return {};
    // Never null, even when empty.
    return f.size == 0 ? QByteArrayView("", 0) : QByteArrayView(bytes_.constData() + f.from, f.size);
}

// Replaces one field of the row kept last, so there must be one. With 3 rows of 4 columns, column
// 2 is entry 12 - 4 + 2 = 10. The new bytes go to the end of the buffer and the old ones stay
// there unused.
void KeptRows::setLast(int col, QByteArrayView text) {
    fields_.at(fields_.size() - types_.size() + static_cast<size_t>(col)) = {bytes_.size(), text.size()};
    bytes_.append(text);
}

// Builds on copyInText: rows are asked for one at a time until the buffer reaches kCopyChunk. When
// nextRow returns false its row is not used, but the rows already in the buffer are still sent.
qint64 copyIn(const QSqlDatabase& db, const QString& table, const QStringList& columns,
              const std::function<bool(QStringList& row)>& nextRow) {
    QStringList row;
    return copyInText(db, table, columns, [&](QByteArray& buf) {
        while (buf.size() < kCopyChunk) {
            row.clear();
            if (!nextRow(row)) return false;
            appendCopyRow(buf, row);
        }
        return true;
    });
}

}  // namespace db
