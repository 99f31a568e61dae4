#pragma once
// The levies rows of the memo window's NSE and MCX notes: which charge shows on which row under
// the window's options and the firm's switches, and what each row takes off the net amount.

#include <QList>
#include <QString>

#include "notes/html/fo_note_layout.h"

namespace notes {

// The rows in the order written. `stamp` is the client's stamp duty of the day by the note's
// source rules, `narration` its label, `stampText` its text where no charge is held with it. Every
// amount the net deducts is shown on a row: charges held for a row that is not written get a row
// of their own where that row would stand.
QList<FoLevyRow> memoLevyRows(const FoNoteInput& data, const FoNoteProfile& profile, const FoNoteOptions& options,
                              const FoTradeTotals& totals, const db::Decimal& stamp, const QString& narration,
                              const QString& stampText);

}  // namespace notes
