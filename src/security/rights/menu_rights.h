#pragma once
// The users' rights on the main window's menu items: the rows that a login adds for the items a
// user has no row for (FOMNUFILE with three flags, FOMNUFILENEW with five), the enabling of the
// items by the rights of the user whose rights apply, and the head-office items that a branch
// installation hides. The menu captions, access-key "&" included, are the keys of the rows.

#include <QString>
#include <vector>

class QAction;
class QWidget;

namespace security {

// One menu item of the window in menu-bar order, with the id its rights row gets.
struct MenuEntry {
    QAction* action = nullptr;
    QString caption;  // as the menu holds it, "&" marks included
    QString id;       // "A" for a top menu, "A01" ... for an item
    bool topMenu = false;
};

// Every menu item of the window (its menu bar), each top menu followed by its items, depth first,
// hidden and disabled items included. A top menu whose caption has no letter of its own is walked
// as an item of the menu before it.
std::vector<MenuEntry> walkMenus(QWidget* window);

// Adds the login user's missing rows, five-flag scheme (FOMNUFILENEW). Database errors go to the caller.
void BuildMenuFileNew(QWidget* window);
// The same for the three-flag scheme (FOMNUFILE).
void BuildMenuFile(QWidget* window);
// Enables or disables every menu item by the rights of the user whose rights apply.
void ApplyMenuRights(QWidget* window);
// Hides the head-office items and the eighth toolbar button. The installation type is not used.
void HideMenusForBranch(QWidget* window, const QString& softType);

// True when a rights string leaves its item open: its full-lock flag (the first of five, the last
// of three) is "0" and every flag is "0" or "1". Any other text locks, as a missing row does.
bool itemOpen(const QString& rights, bool fiveFlags);

// What a login does to the menus: the walk of the scheme in force, the rights of the user whose
// rights apply, and in a branch installation (any type but "MAIN") the head-office items hidden
// on top of those rights.
void applyLoginRights(QWidget* window, const QString& softType);

// The user whose rights apply: GroupSecurity when set, else LoginUserId; upper-cased.
QString rightsUser();

// Button n (1 to 10) of the window's toolbar Toolbar1, or nullptr.
QAction* toolbarButton(QWidget* window, int n);

}  // namespace security
