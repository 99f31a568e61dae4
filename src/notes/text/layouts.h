#pragma once
// The text layouts of the contract-note window, found by name. A layout of a later subsystem
// joins the table in layouts.cpp with its own file beside these.

#include <QString>

#include "notes/text/contract_note_run.h"

namespace notes {

// The layout of that name; nullptr when it is not built.
const TextLayout* findLayout(const QString& name);
// The print step a layout takes at its end: a built layout's own; for one not built yet, the step
// its stationery takes (a continuous print, unless the list in layouts.cpp says otherwise).
PrintStep layoutPrintStep(const QString& name);

// The reference 130-column note.
const TextLayout& brunaLayout();
// The scrip-wise SLB note on 72-line continuous stationery.
const TextLayout& scripWiseLayout();

}  // namespace notes
