#pragma once
// How many statements db::Query has run in this process: a test reads it before and after a run
// to see that the run is set-based (the same count whatever the number of rows).

#include <QtGlobal>

namespace db {

qint64 statementsRun();

}  // namespace db
