#pragma once
// What the users and rights windows share: the menu bar of a plain window, Esc pressing the
// window's exit button, and one boundary where an action's refusal or error is shown.

#include <QKeySequence>
#include <QString>
#include <exception>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace security {

// The window's menu bar (made on first use, above the window's layout).
QMenuBar* menuBarOf(QWidget* window);
QMenu* addMenu(QWidget* window, const QString& objectName, const QString& caption);
// An item whose shortcut acts while the focus is anywhere in the window.
QAction* addItem(QWidget* window, QMenu* menu, const QString& objectName, const QString& caption,
                 const QKeySequence& shortcut, std::function<void()> act);
QAction* addBarItem(QWidget* window, const QString& objectName, const QString& caption, std::function<void()> act);

// Esc anywhere in the window clicks the button.
void escapeClicks(QWidget* window, QAbstractButton* button);

// Closes the window, and the frame around it when it sits in the main window's work area.
void closeWindow(QWidget* window);

// Runs a user action: a Refusal shows its box, any other error the common error display.
// True when the action ran to its end.
bool runAction(QWidget* parent, const std::function<void()>& action);

}  // namespace security
