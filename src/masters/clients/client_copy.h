#pragma once
// A client copied into a segment database (a second connection): its row and its satellite rows
// from column lists, written in one transaction on that connection under a lock on owner and code
// there, so two workstations copying one client open one account and a failure leaves nothing of
// the copy behind. The column sync that brings the segment's client table up to the columns a copy
// writes lives here too.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>

namespace clients {

// Rows of one satellite table for the target: written only when the target has no row whose
// `keyColumn` is `key`.
struct CopiedRows {
    QString table;  // bare table name; the session's owner is put in front
    QString keyColumn;
    QString key;
    QStringList columns;
    QList<QVariantList> rows;  // one value per column, in the columns' order
};

// One client for one target.
struct ClientCopy {
    QString table = QStringLiteral("PARTYMST");  // the target's client table, bare name
    QString code;                                // the code the client gets there
    QStringList columns;                         // the client row: PAR_CODE among them
    QVariantList values;
    QList<CopiedRows> satellites;  // in order, each judged by itself
    // Further rows written inside the same transaction after the satellites; a throw rolls the
    // whole copy back.
    std::function<void(const QSqlDatabase&)> alsoWrite;
};

enum class CopyOutcome { Copied, AlreadyOpen };

// Writes the copy on `target`: AlreadyOpen (nothing written) when its client table has the code.
// An e-mail field that checkClientEmail refuses is refused before anything is written. Throws on
// any failure, the target left as it was.
CopyOutcome copyClient(const QSqlDatabase& target, const ClientCopy& copy);
// The company's run lock (common/day_lock.h) under which a client's row of the table is written,
// here and by the client save.
QString clientLockKey(const QString& table, const QString& code);

// The client row of the session database (every column, names upper-case), empty when none.
QVariantMap sourceClientRow(const QString& code);
// The rows of a session table whose `keyColumn` is `key`, each as a map of every column.
QList<QVariantMap> sourceRows(const QString& table, const QString& keyColumn, const QString& key);

// The columns of the client table on a connection (names upper-case) and their declared types.
QHash<QString, QString> clientColumnTypes(const QSqlDatabase& c);

// The named client-table columns that `target` lacks (as `has` answers), added to its client
// table, each with the type the session database's client table gives it, else with the fallback
// type beside it; a column there is never changed. Each addition stands on its own, outside any
// transaction; the first failure throws and the columns after it are not tried.
using ColumnType = std::pair<QString, QString>;  // column, fallback type ("" none)
void syncClientColumns(const QSqlDatabase& target, const QList<ColumnType>& columns,
                       const std::function<bool(const QString& column)>& has);

}  // namespace clients
