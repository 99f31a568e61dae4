#pragma once
// The trade book's trigger TRN_BROK: a statement-level trigger with no work of its own. Runs that
// the original switched it off for (brokerage, posting) do so for their own transaction only,
// through a transaction-local setting its WHEN clause reads; nothing alters the trigger at run
// time, which would act on every workstation at once.

#include <QSqlDatabase>
#include <QString>

namespace common {

// The setting the trigger's WHEN clause reads: "Y" switches it off.
inline const QString kTrnBrokOffSetting = QStringLiteral("velmora.trn_brok_off");

// Switches TRN_BROK off for the rest of the caller's transaction (must be inside one).
void switchOffTrnBrok(const QSqlDatabase& db);

}  // namespace common
