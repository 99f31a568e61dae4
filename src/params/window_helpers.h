#pragma once
// What the parameter windows share: code lists, the end of a save, and focus on a refused field.

#include <QString>
#include <QStringList>

#include "params/small_params.h"

class QComboBox;
class QWidget;

namespace params {

// Shows the stored code; a code the list does not offer is added, so it is shown and kept as
// stored; an empty code leaves nothing chosen.
void showCode(QComboBox* combo, const QString& code);
// A pick-only list of the codes.
void fillCodes(QComboBox* combo, const QStringList& codes);

// The box after a save: the window's success text, or that no field had changed.
void reportSave(QWidget* window, Saved saved, const QString& title, const QString& successText);

// Puts the focus into the named control of the window, bringing its tab to the front.
void focusControl(QWidget* window, const QString& objectName);

// Selects the whole text of a line edit whenever it takes the focus.
void selectAllOnFocus(QWidget* lineEdit);

}  // namespace params
