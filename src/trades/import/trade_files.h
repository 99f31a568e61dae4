#pragma once
// The exchange's trade files as the trade import reads them: the loader's control files of the
// SLB trade file (imp.sql) and the TR01/TR02 file, the one place where a trade file goes through
// the bulk loader, and the first line that says whose day a file is.

#include <QDate>
#include <QString>
#include <QStringList>

#include "trades/import/import_context.h"

namespace trades {

// The control file of the SLB trade file, line by line: the file of `dataFile` into
// owner.trfoslb, 25 fields.
QStringList sqlfile(const QString& dataFile, const QString& owner);
// The same for the TR01/TR02 file: its 44 fields into owner.tr01_fo.
QStringList tr01ControlText(const QString& dataFile, const QString& owner);

// Loads the file that the control lines name into a table of the session like the control's own
// table (same name, same columns), inside the caller's transaction and dropped with it: nothing
// is committed and nothing is shared with another workstation. The control file is written as
// "imp.sql" into the program folder while the load runs and the log stays there as "imp.log".
// Refuses "import Aborted" (with the first rejected line) when any line does not fit; throws the
// loader's error when the load stops. Returns the session table, qualified ("pg_temp.TRFOSLB").
QString loadIntoSessionTable(const ImportContext& ctx, const QStringList& controlLines);

// The fields of the file's first line: cut at the commas as they stand, or, `quoted`, as the
// loader reads them (enclosing double quotes dropped). Throws std::runtime_error when the file
// cannot be read or is empty.
QStringList firstLineFields(const QString& path, bool quoted);

// The date of a file's field ("16 DEC 2026", "16-Dec-2026": characters 1 to 11). Refuses
// "File Doesn't belong to given date" (title "Message") when it is another day than the trade
// date; throws std::runtime_error when the line lacks the field or it holds no date.
void checkFileDate(const QStringList& firstLine, int field, const QDate& tradeDate);

}  // namespace trades
