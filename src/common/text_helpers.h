#pragma once
// One behaviour for the entry fields of every window: typed dates, selection on focus, clearing
// a window for a new entry, blank filling for fixed-width files, name joining, PIN and PAN tests.

#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace common {

// From a date box's focus-out: rewrites typed digits to dd-mm-yyyy; a text that is not a date
// shows "Invalid Date", selects the text and gives the focus back to the box (false then).
bool CheckDateBox(QLineEdit* box);
// Rewrites the caller's text; true (and NormalizedDate set to the text) when it is empty or a
// date; false and nothing shown otherwise.
bool NormalizeDateText(QString& text);
void SelectAllText(QLineEdit* box);
// Empties the entry controls of a window for a new entry ("HO" into the box named branchIND,
// check boxes off, the last option button of each group on).
void ClearFormControls(QWidget* window);
// Empties every text box of the window.
void ClearTextBoxes(QWidget* window);

// Blanks in front (behind for PadRight) up to width + 1 characters; a longer text is unchanged.
QString PadLeftLong(qint32 number, int width);
QString PadLeftDouble(double number, int width);
// Also stores the result back into the caller's text.
QString PadRight(QString& text, int width);

QString JoinNameParts(const QString& first, const QString& middle, const QString& last);
// A null QVariant is the absent value.
bool IsValidPinCode(const QVariant& value);
bool IsValidPanNo(const QVariant& value);

}  // namespace common
