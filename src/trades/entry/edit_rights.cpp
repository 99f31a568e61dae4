/*
 * Reads one rights row by menu name and user, ignoring the case of the user only, and turns its
 * flags into the two edit rights; an administrator gets both without a query.
 */
#include "trades/entry/edit_rights.h"

#include "common/rights_flags.h"
#include "platform/db/db.h"

namespace trades::entry {

EditRights editRights(const QSqlDatabase& db, const QString& owner, const QString& menuName, const QString& user, bool administrator) {
    if (administrator) return {true, true};
    db::Query q(db, QStringLiteral("SELECT SECTYPE FROM %1 WHERE MNUNAME = ? AND upper(USERID) = upper(?) LIMIT 1")
                        .arg(db::qualified(owner, QStringLiteral("FOMNUFILENEW"))),
                {menuName, user});
    if (!q.next()) return {};
    const QString flags = q.text(0);
    // Either of flags 3 and 4 is enough to save.
    return {common::rightsFlagGrants(flags, 3) || common::rightsFlagGrants(flags, 4), common::rightsFlagGrants(flags, 5)};
}

}  // namespace trades::entry
