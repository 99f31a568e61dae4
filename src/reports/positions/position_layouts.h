#pragma once
// The built-in layouts of the net position and trade confirmation reports, bound to the columns
// of their statements by name.

#include "platform/report/report.h"

namespace positions {

// Net position as on a date: plain and with the average rate; over a date range: plain and with
// the average rate; per symbol (either selection: the range's rows have no turnover tax). The
// caller gives the title lines.
report::Definition COMNETPOS();
report::Definition COMNETPOS_AVG();
report::Definition ComNetPos_DT();
report::Definition ComNetPos_DT_Avg();
report::Definition COMNETPOS_SYMBOL(bool range);
// The client's levies of a date range, once under its rows: service tax, transaction charges,
// stamp duty, STT and the configurable levies that have a narration (tax1, TAX2, TAX3 in order).
void clientLevies(report::Definition& d, const QStringList& narrations);

// What stands under a client's trades of a day on the client-wise confirmation: the charges of
// the day's bill with its STT, the STT alone (an exchange without bills), or nothing.
enum class DayLine { Charges, Stt, None };

// Trade confirmation: client-wise, with the client's line of each day under its trades of the day,
// and by symbol and date. A page break after each client (symbol) when asked. The rows come in the
// order of the groups (confirmationRequest).
report::Definition COCONFIRM(bool pageBreak, DayLine day = DayLine::Charges);
report::Definition COCONFIRM_Sym(bool pageBreak);

}  // namespace positions
