#include "trades/entry/edit_rights.h"

#include "platform/db/db.h"

namespace trades::entry {

EditRights editRights(const QSqlDatabase& db, const QString& owner, const QString& menuName, const QString& user, bool administrator) {
    if (administrator) return {true, true};
    db::Query q(db, QStringLiteral("SELECT SECTYPE FROM %1 WHERE MNUNAME = ? AND upper(USERID) = upper(?) LIMIT 1")
                        .arg(db::qualified(owner, QStringLiteral("FOMNUFILENEW"))),
                {menuName, user});
    if (!q.next()) return {};
    const QString flags = q.text(0);
    return {flags.mid(2, 1) != QLatin1String("0") || flags.mid(3, 1) != QLatin1String("0"), flags.mid(4, 1) != QLatin1String("0")};
}

}  // namespace trades::entry
