#pragma once
// The taxes a day's bills left out for want of a setting: a client marked for a tax whose bill
// carries none of it because a parameter, a rate or a state code is missing, or a bill that
// carries service tax and GST on the same brokerage. Each note names the clients and the setting
// to fill in; the posting shows them after its run instead of passing them over in silence.

#include <QStringList>

#include "masters/taxes/tax_parameters.h"
#include "posting/bills/posting_run.h"

namespace bills {

// Read inside the run, after its bills are complete (GST applied). `serviceTaxRate` is the rate on
// brokerage the bills were made with.
QStringList unchargedTaxes(const PostingRun& run, const taxes::TaxParameters& p, const taxes::Decimal& serviceTaxRate);

}  // namespace bills
