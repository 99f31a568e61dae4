#pragma once
// What the windows of the files for outside systems share: their wiring of Exit, Esc and the
// export key, the "&Options" menu, upper-case typing, and the message of a finished export.

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace outside {

// Enter moves to the next control; Esc and the exit button close the window; the key presses the
// export button. With a menu caption ("&Options", "Option"), the window gets that menu with the
// export item (the key as its shortcut, or `menuKey` when given) and the exit item.
void wireExportWindow(QWidget* window, QAbstractButton* exportButton, QAbstractButton* exitButton, const QKeySequence& key,
                      const QString& menu = {}, const QString& exportItem = QStringLiteral("Export"),
                      const QString& exitItem = QStringLiteral("Exit"), const QKeySequence& menuKey = {});

// The picture button beside a file box: the save dialog "Save to File" for text files; a chosen
// name replaces the box's text, a cancelled dialog leaves it.
void saveFileButton(QAbstractButton* button, QLineEdit* box);

// The message box of a finished export: title "Message", information icon.
void exported(QWidget* window, const QString& text);

}  // namespace outside
