#pragma once
// The company/year list's connection attempt: the credential sets tried in turn from the attempt
// counter on, each set the server refuses moving the counter to the next one.

#include "app/connection.h"

namespace app {

// Opens the session connection for the row with the set the counter names (1 for the first);
// a set the server refuses raises the counter and the next set is tried at once. False when no
// set is left (the counter then past the last set). Any other failure throws with the counter
// unchanged, so the next choice tries the same set again.
bool connectWithCredentialSets(const DbListRow& row, int& attempt);

}  // namespace app
