#pragma once
// The generic contract note of the brokers without a layout of their own: the rows of the
// contract-note query laid out by the report engine (a group per contract with its trades and
// sums), built in as `focont` and replaced by focont.rpt of the program folder when present;
// shown in the window's viewer or exported as paginated text to report.txt.

#include <QSqlDatabase>
#include <QString>

#include "common/output/report_output.h"
#include "notes/text/contract_note_filter.h"

namespace notes {

report::Definition focontDefinition();
// The report of the window's filter.
common::ReportRequest genericNoteRequest(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter);
// Lines of a text page: CONTLINE of PARAMETERS, 35 when empty. A missing PARAMETERS row is refused.
int contractLines(const QSqlDatabase& db, const QString& owner);
// The generic note as paginated text (CONTLINE lines, 12 characters an inch) in report.txt of the
// program folder; returns the path.
QString contfo_export(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter);

}  // namespace notes
