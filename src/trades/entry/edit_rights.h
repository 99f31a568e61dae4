#pragma once
// What the user's rights row of a trade edit menu item allows: save and update need the add or
// the edit flag, removal the delete flag. Without a row nothing is allowed but to list, the
// administrator excepted.

#include <QSqlDatabase>
#include <QString>

namespace trades::entry {

struct EditRights {
    bool save = false;    // Save, its menu item and Update
    bool remove = false;  // Delete
};

// `user` is whose rights apply (the group when set, else the login user).
EditRights editRights(const QSqlDatabase& db, const QString& owner, const QString& menuName, const QString& user, bool administrator);

}  // namespace trades::entry
