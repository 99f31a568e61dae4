#pragma once
// What the register windows' boxes share: a date box that rewrites typed digits and refuses a
// text that is no date when it is left, the date of a box read for a query, and the client
// picker's code.

#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

namespace reports {

// On leaving the box: typed digits become dd-mm-yyyy; a text that is no date shows "Invalid Date"
// (title "Validate") and takes the focus back. An empty box passes.
void checkDateBoxOnLeave(QLineEdit* box);
// The box's date for a query: refused with "Invalid Date" (title "Validate", focus to the box)
// when the box holds text that is no date; invalid when the box is empty.
QDate dateForQuery(QLineEdit* box);
// The code picked in the named picker ("clienthelp" gives Client, "frmscriphelp" s_code); empty
// when it was left without a pick.
QString pickCode(QWidget* parent, const QString& picker, const QString& field);

}  // namespace reports
