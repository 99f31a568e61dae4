/*
 * Copies a client's PARTYMST row into PARTYMST_LOG, with the column list read from the database
 * catalogue at each call, so a column present in both tables is logged without a change here. The
 * copy takes the row as it stands at that moment: call it after an update to log the new values,
 * but before a delete, since a missing row inserts nothing.
 */
#include "masters/client_satellites/client_log.h"

#include <QStringList>

#include "common/session.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

// The columns of PARTYMST that the log also has, less those the log fills itself.
QStringList sharedColumns() {
    const auto& s = common::session();
    QStringList out;
    db::Query q(s.Con1,
                QStringLiteral("SELECT upper(m.column_name) FROM information_schema.columns m "
                               "JOIN information_schema.columns l ON l.table_schema = m.table_schema "
                               "AND l.table_name = 'partymst_log' AND l.column_name = m.column_name "
                               "WHERE m.table_schema = lower(?) AND m.table_name = 'partymst' ORDER BY m.ordinal_position"),
                {s.user});
    // The INSERT names these columns itself; leaving them in the shared list would name them twice
    // and make the statement fail.
    static const QStringList own{"STATUS", "CHNGDATE", "CHNGTIME", "LOGIN_USERID", "MACHINEIP"};
    while (q.next())
        if (!own.contains(q.text(0))) out << q.text(0);
    return out;
}

}  // namespace

void logClientRow(const QString& code, const QString& status) {
    const auto& s = common::session();
    const QString columns = sharedColumns().join(QStringLiteral(", "));
    // The same list serves the INSERT and the SELECT, which keeps each value under its own column.
    db::execute(s.Con1,
                QStringLiteral("INSERT INTO %1 (%2, STATUS, CHNGDATE, CHNGTIME, LOGIN_USERID, MACHINEIP) "
                               "SELECT %2, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ? FROM %3 WHERE PAR_CODE = ?")
                    .arg(s.table(QStringLiteral("PARTYMST_LOG")), columns, s.table(QStringLiteral("PARTYMST"))),
                {status, s.LoginUserId, s.MachineIp.isEmpty() ? QVariant() : QVariant(s.MachineIp), code});
}

}  // namespace satellites
