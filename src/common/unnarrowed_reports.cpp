/*
 * Saves two session filters, clears them, and writes the saved values back on destruction,
 * overwriting changes made meanwhile. Nested scopes must therefore end in reverse order.
 */
#include "common/unnarrowed_reports.h"

#include "common/session.h"

namespace common {

UnnarrowedReports::UnnarrowedReports() : printTags_(session().ConsiderPrintTag), picked_(session().SelectedParties) {
    session().ConsiderPrintTag = false;
    session().SelectedParties = {};
}

UnnarrowedReports::~UnnarrowedReports() {
    session().ConsiderPrintTag = printTags_;
    session().SelectedParties = picked_;
}

}  // namespace common
