/*
 * Reads and replaces the main groups ticked for one user, in the table that HeadsTable selects.
 * Both functions compare the logon name in capitals, so its case does not matter.
 */
#include "masters/accounts/user_groups.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace accounts {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString tableOf(HeadsTable t) {
    return common::session().table(t == HeadsTable::Voucher ? QStringLiteral("VOUUSERFILE") : QStringLiteral("OPBALUSERFILE"));
}

}  // namespace

QList<UserGroup> userGroups(HeadsTable table, const QString& logonName) {
    QList<UserGroup> out;
    // The first argument fills %1 (GROUPMAST) and the second %2 (the user table), although %2
    // stands first in the text. EXISTS gives one row per group even when the user has duplicate
    // rows.
    db::Query q(con(),
                QStringLiteral("SELECT CAST(g.GROUPCD AS text), g.GROUPDES, EXISTS (SELECT 1 FROM %2 u WHERE upper(u.USERID) = ? "
                               "AND u.GROUPCODE = CAST(g.GROUPCD AS text)) FROM %1 g WHERE g.SUBGROUP IS NULL")
                    .arg(common::session().table(QStringLiteral("GROUPMAST")), tableOf(table)),
                {logonName.toUpper()});
    while (q.next()) out.append({q.text(0), q.text(1), q.value(2).toBool()});
    return out;
}

void saveUserGroups(HeadsTable table, const QString& logonName, const QList<UserGroup>& rows) {
    const QString user = logonName.toUpper();
    if (user.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Please Specify the Logon Name"), ui::Icon::Warning);
    if (user.size() > 10)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Logon Name can have at most 10 characters"),
                              ui::Icon::Warning);
    // The delete and the inserts share one transaction: an insert that throws never reaches
    // commit(). With no row ticked only the delete remains, and the user ends up with no groups.
    db::Transaction t(con());
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE upper(USERID) = ?").arg(tableOf(table)), {user});
    for (const UserGroup& r : rows)
        if (r.ticked && !r.code.isEmpty())
            db::execute(con(), QStringLiteral("INSERT INTO %1 (USERID, GROUPCODE, GROUPDES) VALUES (?, ?, ?)").arg(tableOf(table)),
                        {user, r.code, r.description});
    t.commit();
}

}  // namespace accounts
