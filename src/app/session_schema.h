#pragma once
// The add-if-missing schema steps that the start of a session runs on the session connection,
// each after asking the data dictionary, so a schema that has everything is left untouched.

#include <QString>

namespace app {

// The seventeen steps run right after connecting. Throws db::DbError at the first failing step.
void runConnectSchemaSteps();

// The login window's table and column steps (rights tables, USERFILE login columns, the
// one-time conversion of old clear-text passwords). Throws db::DbError.
void runLoginSchemaSteps();

// Widens USERFILE.MACHINEIP to hold host name and address, only when the catalog shows it narrower.
void widenMachineIpColumn();

}  // namespace app
