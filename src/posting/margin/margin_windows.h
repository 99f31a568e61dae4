#pragma once
// What the margin windows share: capitals typed into code boxes, the exchange lists, the
// questions of a posting run, the installation options read from the company name, and the
// Options menu with Proceed (F9) and Exit (Esc).

#include <QString>

#include "posting/margin/margin_common.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace posting::margin {

// Letters typed into the box become capitals.
void capitalsTyped(QLineEdit* box);
// The exchange list (the parameter exchanges when the BSE derivatives switch is on, then `extra`)
// showing `shown`, which joins the list when it is not there.
void exchangeList(QComboBox* box, const QString& extra, const QString& shown);
// The run's questions: the final one without icon, the others with the question icon.
Ask windowQuestions(QWidget* parent);
// True when the company name matches the wildcard pattern (case-sensitive, "*" for any text).
bool companyIs(const QString& pattern);
// The Options menu (Proceed F9, Exit), Esc on the exit button, Enter moving on.
void postingKeys(QWidget* window, const QString& menuCaption, QAbstractButton* proceed, QAbstractButton* exit);

}  // namespace posting::margin
