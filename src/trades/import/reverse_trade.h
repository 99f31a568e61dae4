#pragma once
// The run of "Reverse Trade Generate": transfers the staged trades of one exchange and trade date
// into the trade book when the import did not, in one transaction closed by the operator's answer
// to "Trade Transferred Successfully".

#include "trades/import/import_context.h"

namespace trades {

enum class ReverseOutcome { Committed, Cancelled };

// ctx: the trade date, exchange, broker code and member id of the window, its status caption and
// the parent of its boxes. Refuses (Refusal) a missing or unknown broker code, a locked date, a
// date with no staging table, a staging table or day in use elsewhere, and waiting rows without a
// client code or member id. Notes for after the run are left in ctx.notes.
ReverseOutcome ReverseTradeGenerate(ImportContext& ctx, bool useridWise);

}  // namespace trades
