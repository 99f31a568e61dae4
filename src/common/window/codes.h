#pragma once
// Code lists of the windows: pick-only lists of codes and the stored code shown as it is.

#include <QString>
#include <QStringList>

class QComboBox;

namespace kit {

// A pick-only list of the codes, nothing chosen.
void fillCodes(QComboBox* combo, const QStringList& codes);
// Shows the stored code; a code the list does not offer is added, so it is shown and kept as
// stored; an empty code leaves nothing chosen.
void showCode(QComboBox* combo, const QString& code);
// The exchange list of the session (the parameter exchanges when the BSE derivatives switch is
// on), then the extra code when given.
void fillExchanges(QComboBox* box, const QString& extra = {});
// After the multi-client pick: each code at positions 0 to 14 of the session's multi-client list
// is written into the list at the same position.
void showPickedClients(QComboBox* combo);

}  // namespace kit
