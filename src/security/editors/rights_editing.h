#pragma once
// Editing the users' rights rows: the three-flag strings of FOMNUFILE (menu tree, one row at a
// time) and the five-flag strings of FOMNUFILENEW (one main menu's rows as a grid, and actions on
// one menu item for every user). Rows are only changed, never added or removed: a user's rows
// come from the login. Every change is the administrator's, runs in one transaction and is
// refused when it changes no row. The administrator's rows of "&Security" and of the menu that
// holds it are never left locked, so the administrator cannot be locked out of this editor.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace security {

enum class RightsScheme { ThreeFlags, FiveFlags };

// FOMNUFILE or FOMNUFILENEW with the owner in front.
QString rightsTable(RightsScheme scheme);

// Refusal text when a save changes no row.
inline const QString kNoRightsRow = QStringLiteral("No Security Row Found for this User!");

// Copies every rights string of one user onto the other user's rows of the same menu names
// (both compared upper-cased). The five-flag copy leaves out the row of "&Security". Refuses
// empty user ids ("Both userid's are Mandatory!") and a copy that changes nothing.
int CopyRights(RightsScheme scheme, const QString& fromUser, const QString& toUser);

// --- three flags ---

// The distinct users of FOMNUFILE.
QStringList RightsUsers3();

struct MenuBranch {
    QString id;     // one letter
    QString name;   // as stored, "&" included
    QStringList items;
};
// The main menus (one-letter ids) with their items (ids of the letter and two more characters).
std::vector<MenuBranch> MenuTree3();

// A stored menu caption as the menu shows it: an access-key "&" is dropped, "&&" shows one "&".
QString shownCaption(const QString& stored);

// The rights string of the user's row of that menu; nullopt when there is no row or it is null.
std::optional<QString> ReadRights3(const QString& user, const QString& menuName);

// Writes the three flags ("Edit/ Del/ Add", "View/ Print", "Full Lock") into the user's row.
void WriteRights3(const QString& user, const QString& menuName, bool editDel, bool viewPrint, bool fullLock);

// --- five flags ---

// "A-Masters": the main menus' ids and names without "&".
QStringList MainMenus5();

struct RightsRow {
    QString menuId;
    QString menuName;  // without "&"
    QString flags;     // five characters of "0"/"1"
    QString menuType;  // "1" main menu, "0" item
};

// The user's rows of the main menu (id text up to the first "-" of the list entry).
std::vector<RightsRow> LoadRights5(const QString& user, const QString& mainMenuId);

// Writes the rows back for that user, found by id and type.
void SaveRights5(const QString& user, const std::vector<RightsRow>& rows);

// Sets the "Full Lock" flag of the menu item for every user.
void LockForAllUsers(const QString& menuId, const QString& menuType);
// Gives every user the same five flags on the menu item.
void SaveForAllUsers(const QString& menuId, const QString& menuType, const QString& flags);

// Five characters, "1" where the box is ticked.
QString flagsText(const std::vector<bool>& ticks);
// The box of a position: ticked exactly when the character is "1".
bool flagAt(const QString& flags, int position);

}  // namespace security
