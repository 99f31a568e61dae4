// Qirto: PRAVEL for another firm, printing each trade's brokerage per unit (BROKROUND) where
// PRAVEL prints its amount; the net total still deducts the amounts.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

Qirto::Qirto() : StampDutyNote(olderTradeList(QStringLiteral("Qirto"), "BROKROUND")) {}

}  // namespace notes::contfo
