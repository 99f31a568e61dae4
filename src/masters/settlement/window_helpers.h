#pragma once
// What the settlement windows share: typed letters in upper case, a call on leaving or entering a
// control, dd-mm-yyyy texts of dates, and grids filled from rows of texts.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace settlement {

// Calls the function when the widget loses (or gets) the keyboard focus.
void onFocusOut(QWidget* w, std::function<void()> f);
void onFocusIn(QWidget* w, std::function<void()> f);

QString dmy(const QDate& d);
// The date of a dd-mm-yyyy text; invalid for an empty or impossible text.
QDate dateOf(const QString& text);

// Fills the grid with the rows; at least minRows grid rows, one more than the data when it has
// minRows or more (0: exactly the data).
void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, int minRows = 0);

// The first empty box shows its message (the program's title, no icon) and takes the focus;
// false then.
struct Required {
    QLineEdit* box;
    const char* message;
};
bool requireFilled(QWidget* parent, std::initializer_list<Required> boxes);

// A modeless window of which one stays open: a second opening brings it to the front with its
// fields as they are; closing it (Exit, Esc) deletes it.
template <class W>
W* openModeless(QPointer<W>& instance, QWidget* parent) {
    if (!instance) {
        instance = new W(parent);
        instance->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(instance.data(), &QDialog::finished, instance.data(), &QObject::deleteLater);
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance.data();
}

// Runs an action of a window: errors end it and go to the common error display.
void guarded(QWidget* parent, const std::function<void()>& action);

}  // namespace settlement
