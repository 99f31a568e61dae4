#pragma once
// The one way the program talks to the database server: a connection per session,
// statements with bound values only, scoped transactions, the data dictionary and COPY.
// Bound values are not pasted into the SQL the program writes, but Qt's PostgreSQL driver sends
// them inside the statement text (EXECUTE name ('value', ...)), which other sessions read in
// pg_stat_activity and the server may log: a statement that carries a password hash or a sealed
// secret goes through executeSecret, whose values travel as protocol parameters.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QByteArrayView>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/db/decimal.h"

struct pg_result;  // libpq's result

namespace db {

// A failed statement: the server's SQLSTATE and message, and the SQL text as the program wrote it
// (with its placeholders, never the bound values, which may be secrets).
class DbError : public std::runtime_error {
public:
    DbError(QString sqlState, QString serverText, QString sql);
    const QString& sqlState() const { return sqlState_; }
    const QString& serverText() const { return serverText_; }
    const QString& sql() const { return sql_; }
    // Class 08, or no server reachable at all.
    bool isConnectionFailure() const;

    // The statement failed because the connection it ran on was gone (its server process ended,
    // the network cut): the server has rolled back the transaction that was open on it. Lost at
    // a COMMIT, the server may have committed before the connection went.
    enum class Lost { No, OutsideTransaction, Transaction, AtCommit };
    Lost lost() const { return lost_; }
    bool connectionLost() const { return lost_ != Lost::No; }
    void setLost(Lost lost) { lost_ = lost; }

private:
    QString sqlState_, serverText_, sql_;
    Lost lost_ = Lost::No;
};

// How a connection finds that its other end vanished without a word (network lost, power cut),
// on both ends of every TCP connection of the program and of the outside programs it runs (a Unix
// socket has none and needs none). Once the connection has been quiet for kKeepaliveIdle seconds,
// the quiet end is probed every kKeepaliveInterval seconds and given up after kKeepaliveCount
// probes go unanswered: 20 + 10 x 4 = 60 seconds (kVanishedWithin). Four probes 10 s apart, so a
// probe or two lost, or a network that drops out for half a minute, ends nothing; 20 s of quiet
// before the first, so a working session sends next to none.
inline constexpr int kKeepaliveIdle = 20;
inline constexpr int kKeepaliveInterval = 10;
inline constexpr int kKeepaliveCount = 4;
inline constexpr int kVanishedWithin = kKeepaliveIdle + kKeepaliveInterval * kKeepaliveCount;
// The server's tcp_user_timeout, in milliseconds; 0 leaves it to the system. On Linux it also ends
// a connection whose reader keeps its window closed for longer, though it answers every probe (a
// slow reader, a streamed export whose file write stalls): it would cut live sessions, so it stays
// off. A workstation that vanishes while the server is sending it a result is found when the
// server's retransmissions go unanswered for the system's limit (net.ipv4.tcp_retries2: 15, about
// 15 minutes); while the session is quiet or its statement runs, the keepalives find it.
inline constexpr int kTcpUserTimeoutMs = 0;
// While a statement runs, the server looks this often (seconds) whether the workstation is still
// there (client_connection_check_interval), and ends the statement once it is not.
inline constexpr int kClientCheckInterval = 2;

// The keepalive numbers for a bound of `within` seconds: idle + interval x count = within, in the
// proportions above (kVanishedWithin gives the constants themselves); for tests, a shorter bound.
struct Keepalives {
    int idle, interval, count;
};
Keepalives keepalivesWithin(int within = kVanishedWithin);

// Where to reach the server. Empty fields are left to libpq's environment (PGHOST, PGPORT, ...)
// and service file, as every PostgreSQL client does.
struct ConnectParams {
    QString service;   // libpq service name (dblist.dbl field 2)
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;  // never logged
    QString timeZone = QStringLiteral("Asia/Kolkata");
    // Within about this many seconds of a quiet workstation vanishing without a word, the server
    // ends its session, undoing its transaction and freeing its locks; and the workstation gives
    // up a server that vanished (keepalivesWithin). A workstation that merely stops taking a
    // result for a while is never cut off (kTcpUserTimeoutMs).
    int vanishedWithin = kVanishedWithin;
};

// Opens a QPSQL connection under the given Qt connection name. Numeric columns arrive as exact
// text (high precision); the server's TimeZone is the installation's; the server ends a statement
// of the connection within seconds once the program is gone, and the session of a workstation
// that vanished within params.vanishedWithin; the server's notices below warnings stay out of the
// program's output. Throws DbError on failure:
// the server's SQLSTATE when it refused the connection (28P01, 28000, 3D000, ...), else
// kConnectionFailure. The connection keeps no copy of the password once open.
QSqlDatabase openConnection(const QString& connectionName, const ConnectParams& params);
// Closes the connection and forgets the name.
void closeConnection(const QString& connectionName);
// Where the session's connection goes: its service (for the rest of its settings, TLS among them)
// and the server, database, login and password that libpq used for it, to open another connection
// of the same session. Read on the session connection's own thread.
ConnectParams connectedParams(const QSqlDatabase& session);

// Binds an operator's or file's value: an empty text goes to the server as NULL.
QVariant bindValue(const QVariant& v);

// A statement on a connection. exec() throws DbError; reads turn NULL into an empty text / zero.
// One that goes while its transaction has failed is freed at the server once the transaction has
// been rolled back (the server refuses to free it before).
class Query {
public:
    explicit Query(const QSqlDatabase& db);
    Query(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
    Query(Query&& other) noexcept;
    Query& operator=(Query&&) = delete;
    ~Query();

    Query& exec(const QString& sql, const QVariantList& args = {});
    // Rows come one at a time as the server sends them, not the whole result at exec(): for
    // reading a large result once, front to back, with no other statement on the connection
    // meanwhile. Set before exec(); next() then throws DbError when the rows stop on an error.
    void streamRows();
    bool next() { return q_.next() || (streaming_ && failedRead()); }
    int rowsAffected() const { return q_.numRowsAffected(); }
    int size() const { return q_.size(); }

    QVariant value(int col) const { return q_.value(col); }
    QVariant value(const QString& col) const { return q_.value(col); }
    bool isNull(int col) const { return q_.isNull(col); }
    bool isNull(const QString& col) const { return q_.isNull(col); }
    // NULL reads as an empty text.
    QString text(int col) const;
    QString text(const QString& col) const;
    Decimal dec(int col) const;
    Decimal dec(const QString& col) const;
    qint64 integer(int col) const;
    qint64 integer(const QString& col) const;
    double number(int col) const;
    double number(const QString& col) const;
    QDate date(int col) const;
    QDate date(const QString& col) const;

    QSqlQuery& raw() { return q_; }

private:
    bool failedRead() const;
    DbError failure() const;
    QSqlQuery q_;
    QString lastSql_;
    bool streaming_ = false;
    bool inTransaction_ = false;  // a transaction was open when the statement was sent
    bool movedFrom_ = false;
};

// Runs a statement that returns nothing of interest; returns the rows it touched.
int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
// First column of the first row, or an invalid QVariant when no row came back.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
// True when the statement returns at least one row.
bool exists(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
// Runs a statement whose bound values must not show outside this session (password hashes,
// sealed secrets): through libpq with real parameters, so pg_stat_activity and the statement
// text the server logs show only the placeholders (a server set to log statements logs their
// parameters too unless log_parameter_max_length is 0). Same "?" placeholders and NULL rule as
// Query; returns the rows it touched (or returned). Throws DbError.
int executeSecret(const QSqlDatabase& db, const QString& sql, const QVariantList& args);
// The form of a role's password that the server keeps (SCRAM-SHA-256, salted), made by libpq on
// this side, as psql's \password does: the ALTER ROLE ... PASSWORD that sets it carries nothing
// with which a reader of the statement could log in. Throws DbError when libpq cannot make it.
QString passwordVerifier(const QSqlDatabase& db, const QString& role, const QString& password);

// The columns a query would return, as the server describes it without running it (parsed and
// analysed only, so nothing in the text is executed): name, type oid and type modifier. Throws
// DbError as the query itself would on a parse error or a missing table.
struct ResultColumn {
    QString name;
    unsigned int type = 0;
    int typmod = -1;
};
std::vector<ResultColumn> describeQuery(const QSqlDatabase& db, const QString& sql);

// BEGIN on construction; ROLLBACK on destruction unless commit() was called.
// On a connection that is already in a transaction (a routine called inside a run, such as the
// lot-size entry a trade import opens), it is a savepoint of that transaction instead: commit()
// releases it and rollback() undoes its own work only, so nothing it does commits or ends the
// run's transaction. A transaction that has failed refuses a savepoint (the server's 25P02).
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    // True when this is a savepoint inside a transaction opened before it: statements that must
    // open a transaction (SET TRANSACTION ...) belong to the outer one.
    bool nested() const { return !savepoint_.isEmpty(); }

private:
    QSqlDatabase db_;
    QString savepoint_;
    bool open_ = false;
};

// True when a transaction block is open on the connection (or has failed and awaits its rollback).
bool inTransaction(const QSqlDatabase& db);

// Server settings (work_mem, jit, planner switches) for the caller's transaction, from here until
// this goes: the values they had are then put back, so the transaction's later statements plan as
// before. Must live inside a transaction.
class LocalSettings {
public:
    LocalSettings(const QSqlDatabase& db, const QList<std::pair<QString, QString>>& settings);
    ~LocalSettings();
    LocalSettings(const LocalSettings&) = delete;
    LocalSettings& operator=(const LocalSettings&) = delete;

    // The same for the rest of the caller's transaction: its end puts the values back.
    static void untilTransactionEnds(const QSqlDatabase& db, const QList<std::pair<QString, QString>>& settings);

private:
    QSqlDatabase db_;
    QList<std::pair<QString, QString>> before_;
};

// A grouping read in slices of whole keys (clients), the slices joined by UNION ALL: each slice is
// grouped whole by one process of a parallel plan, so no process hands partial groups to the
// leader to finish. sliceOf is the filter of slice i of n on the key's text; sliceSettings plans
// one process per slice and no parallel scan within one, which would run the slices one after the
// other, each split among the workers again.
QString sliceOf(const QString& key, int slices, int slice);
QList<std::pair<QString, QString>> sliceSettings(int slices);

// The statement with each "?" replaced by its value as a literal quoted by the server, for the
// statements that take no bound values (CREATE TABLE ... AS). A "?" must stand only for a value.
QString withLiterals(const QSqlDatabase& db, const QString& sql, const QVariantList& args);
// One text as such a literal (withLiterals of "?" alone).
QString literal(const QSqlDatabase& db, const QString& text);

// Data dictionary. Names are compared upper-cased against the caller's text, exactly, as the
// dictionary of the original server held them in upper case: a lower-case argument finds nothing.
bool tableExists(const QSqlDatabase& db, const QString& owner, const QString& table);
bool columnExists(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column);
// The most characters each limited text column of the table takes, by upper-case column name (a
// column without a limit is left out), so that a value too long is refused naming its field
// instead of being left to the server's error.
QHash<QString, int> textColumnWidths(const QSqlDatabase& db, const QString& owner, const QString& table);
bool triggerExists(const QSqlDatabase& db, const QString& owner, const QString& trigger);
bool indexExists(const QSqlDatabase& db, const QString& owner, const QString& index);
bool sequenceExists(const QSqlDatabase& db, const QString& owner, const QString& sequence);
bool schemaExists(const QSqlDatabase& db, const QString& owner);
// "Y" or "N", or "C" when the column does not exist.
QString columnNullable(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column);
// The column's type as the catalog formats it ("character varying(10)", "numeric(14,2)"), or empty.
QString columnType(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column);

// An identifier that came from data (a table name in a parameter row): checked to be a plain
// name and quoted. Throws std::invalid_argument on anything else.
QString quoteIdent(const QString& name);
// owner.TABLE as the server stores it (unquoted names fold to lower case).
QString qualified(const QString& owner, const QString& table);

// Bulk load through COPY ... FROM STDIN (text format). Each row is a list of fields; an empty
// field loads as NULL. Returns the number of rows loaded. Throws DbError on failure.
qint64 copyIn(const QSqlDatabase& db, const QString& table, const QStringList& columns,
              const std::function<bool(QStringList& row)>& nextRow);

// The same with rows already in COPY text form: fill appends whole rows (fields as
// appendCopyField writes them, tab separated, each row ended by a newline) to the buffer it is
// given, about kCopyChunk bytes a call, and returns false once it has appended its last. A second
// thread sends each filled buffer while fill makes the next. Returns the rows loaded. Throws
// DbError on failure, an exception of fill's included (the COPY is then cancelled).
qint64 copyInText(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const std::function<bool(QByteArray& rows)>& fill);
inline constexpr qsizetype kCopyChunk = 1 << 20;
// One field in COPY text form: backslash, tab, newline and carriage return escaped, UTF-8; an
// empty field is NULL.
void appendCopyField(QByteArray& out, QStringView field);
// One row in COPY text form: its fields as appendCopyField writes them, tab separated, ended by a
// newline.
void appendCopyRow(QByteArray& out, const QStringList& fields);

// A large result read once, front to back, through COPY (SELECT ...) TO STDOUT: the server may
// plan it with parallel workers (a cursor never is) and a row costs no result of its own. The
// values go into the statement as literals quoted by the server (withLiterals). Reads by column
// place follow Query's NULL rules, and value() gives the type Query gives. While the rows are
// read the connection runs no other statement. next() throws DbError when the rows stop on an
// error; the connection is usable afterwards, and also after rows left unread (outside a
// transaction the statement is cancelled, inside one the rest is read and dropped so the
// transaction stays good).
class KeptRows;

class CopyRows {
public:
    CopyRows(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});
    // The rows of several statements run at once through COPY, each in a session of its own and
    // read on a thread of its own, all on the snapshot of `db`'s transaction, which exports it: a
    // session is another connection like `db`'s (connectedParams), working as its role with its
    // search path, in a read-only REPEATABLE READ transaction under `settings`, closed when its
    // rows end or this goes. Each statement's rows come in their order, merged by `place`: the next
    // row is the one of least place among the statements' next rows (the earlier statement's on a
    // tie), so each statement's rows must come in order of their place. The statements give the
    // same columns. Throws DbError before any row when a session cannot be opened or take the
    // snapshot, or a statement cannot start; a later failure comes from next().
    using RowPlace = std::function<qint64(const KeptRows& rows, int row)>;
    CopyRows(const QSqlDatabase& db, const std::vector<std::pair<QString, QVariantList>>& statements,
             const QList<std::pair<QString, QString>>& settings, RowPlace place);
    ~CopyRows();
    CopyRows(const CopyRows&) = delete;
    CopyRows& operator=(const CopyRows&) = delete;

    bool next();
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // As the server names the column (unquoted names in lower case), as Query's record has it.
    QString columnName(int col) const { return columns_.at(col).name; }

    bool isNull(int col) const { return fields_.at(col).data == nullptr; }
    // The field's UTF-8 text as the server wrote it, escapes undone; null for NULL. Valid until next().
    QByteArrayView field(int col) const { return {fields_.at(col).data, fields_.at(col).size}; }
    QVariant value(int col) const;
    QString text(int col) const;
    Decimal dec(int col) const;
    qint64 integer(int col) const;
    double number(int col) const;
    QDate date(int col) const;

    // Appends the current row to `rows`, which must be this statement's (keptRows()).
    void keep(KeptRows& rows) const;
    // An empty store for this statement's rows.
    KeptRows keptRows() const;
    // A numeric column after the statement's own, which the server does not send: NULL in every
    // row, for the reader to fill in its kept rows (KeptRows::setLast).
    void addNumericColumn(const QString& name);

private:
    struct Column {
        QString name;
        unsigned int type = 0;  // the server's type oid
    };
    struct Field {
        const char* data = nullptr;
        qsizetype size = 0;
    };
    void split(char* line, qsizetype size);
    void finish();
    void abandon();
    [[noreturn]] void fail(const QString& state, const QString& text);
    [[noreturn]] void failWith(pg_result* res);
    struct Part;
    bool nextMerged();

    QSqlDatabase db_;
    QString sql_;  // as the caller wrote it, for the error
    bool inTransaction_ = false;
    bool streaming_ = false;
    std::vector<Column> columns_;
    std::vector<Field> fields_;
    size_t sent_ = 0;       // the columns the server sends: those before the added ones
    char* line_ = nullptr;  // the current row as libpq handed it, its escapes undone in place
    // Merged statements: each one's session, its rows read ahead; the one of the current row.
    std::vector<std::unique_ptr<Part>> parts_;
    RowPlace place_;
    int currentPart_ = -1;
};

// Rows of a CopyRows kept past its next(), read later by row and column place with CopyRows's
// values, on any thread (one at a time, or many only reading). All rows' fields go end to end in
// one buffer, so keeping a row costs no allocation of its own.
class KeptRows {
public:
    int size() const { return static_cast<int>(fields_.size() / (types_.empty() ? 1 : types_.size())); }
    int columnCount() const { return static_cast<int>(types_.size()); }
    QString columnName(int col) const { return names_.at(col); }
    bool isNull(int row, int col) const { return at(row, col).size < 0; }
    QVariant value(int row, int col) const;
    // The field's UTF-8 text as the server wrote it, escapes undone; null for NULL.
    QByteArrayView field(int row, int col) const;
    // Gives a field of the last row kept the text of a value the reader works out itself.
    void setLast(int col, QByteArrayView text);

private:
    friend class CopyRows;
    struct Field {
        qsizetype from = 0;
        qsizetype size = -1;  // -1: NULL
    };
    const Field& at(int row, int col) const { return fields_.at(static_cast<size_t>(row) * types_.size() + col); }
    std::vector<unsigned int> types_;
    std::vector<QString> names_;
    QByteArray bytes_;
    std::vector<Field> fields_;
};

// SQLSTATE of the last error on a connection-less failure (server unreachable).
inline const QString kConnectionFailure = QStringLiteral("08001");

}  // namespace db
