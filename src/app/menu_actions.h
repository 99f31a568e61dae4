#pragma once
// What each menu item and toolbar button of the main window does, in one table keyed by the
// item's object name (toolbar button n: "Toolbar1_<n>"). A button without a row of its own does
// what its menu item does; an item without a row opens a window not built yet and does nothing.
// Each subsystem adds the rows of its windows here.

#include <QHash>
#include <QString>
#include <functional>

class Main;

namespace app {

using MenuAction = std::function<void(Main&)>;

const QHash<QString, MenuAction>& menuActions();

inline constexpr int kToolbarButtons = 10;
// The menu item whose window toolbar button n (1 to 10) opens and whose right governs it; empty
// for buttons 4 and 5, which have none. Button 7 has a row of its own in the table above (it
// always opens the head-office net position), but the item's right governs it.
QString toolbarMenuItem(int n);

// Registers the windows that lower subsystems open by name (the kit's opener table); called once
// at start-up.
void registerOpeners();

}  // namespace app
