#pragma once
// Keyboard and menu wiring of a window: its menu bar and items with function keys, Esc, reactions
// to entering and leaving a control, and Enter pressing the focused button in every window.

#include <QKeySequence>
#include <QString>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kit {

// Installed once for the program, for every window: Enter (and keypad Enter) on a focused push or
// tool button presses it; Enter in an entry grid moves down; Esc with a drop-down list open closes
// the list only.
void installKeyboard();

// Enter in an entry control of the window moves the focus to the next control, as Tab does.
void enterMovesNext(QWidget* window);

// Enter in the grid, or in its cell being edited, takes the cell and moves to the same column of
// the next row (while the grid can be edited). The grid filler marks every editable grid it fills.
void enterMovesDown(QAbstractItemView* grid);

// The window's menu bar (made on first use, above the window's layout).
QMenuBar* menuBarOf(QWidget* window);
QMenu* addMenu(QWidget* window, const QString& objectName, const QString& caption);
// An item whose shortcut acts while the focus is anywhere in the window.
QAction* addItem(QWidget* window, QMenu* menu, const QString& objectName, const QString& caption,
                 const QKeySequence& shortcut, std::function<void()> act);
QAction* addBarItem(QWidget* window, const QString& objectName, const QString& caption, std::function<void()> act);

// A key anywhere in the window runs the function.
void onKey(QWidget* window, const QKeySequence& key, std::function<void()> act);
// Esc anywhere in the window clicks the button.
void escapeClicks(QWidget* window, QAbstractButton* button);
// A function key (or any key) clicks the button.
void keyClicks(QWidget* window, const QKeySequence& key, QAbstractButton* button);

// Calls the function when the widget loses (or gets) the keyboard focus.
void onFocusOut(QWidget* w, std::function<void()> f);
void onFocusIn(QWidget* w, std::function<void()> f);

// Selects the whole text of a line edit whenever it takes the focus.
void selectAllOnFocus(QWidget* lineEdit);

// Puts the focus into the named control of the window, bringing its tab to the front.
void focusControl(QWidget* window, const QString& objectName);

// A button without caption: a picture of the standard set.
void pictureButton(QAbstractButton* b, int standardPixmap);

}  // namespace kit
