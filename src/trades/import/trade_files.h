#pragma once
// The exchange's trade files as the trade import reads them: the loader's control files of the
// SLB trade file (imp.sql) and the TR01/TR02 file, the one place where a trade file goes through
// the bulk loader, and the first line that says whose day a file is.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/loader/loader.h"
#include "trades/import/import_context.h"

namespace trades {

struct TradeLineError;

// The control file of the SLB trade file, line by line: the file of `dataFile` into
// owner.trfoslb, 25 fields.
QStringList sqlfile(const QString& dataFile, const QString& owner);
// The same for the TR01/TR02 file: its 44 fields into owner.tr01_fo.
QStringList tr01ControlText(const QString& dataFile, const QString& owner);

// Loads the file that the control lines name into a table of the session like the control's own
// table (same name, same columns), inside the caller's transaction and dropped with it: nothing
// is committed and nothing is shared with another workstation. The control file is written as
// "imp.sql" into the program folder while the load runs and the log stays there as "imp.log".
// Refuses "import Aborted" when a line does not fit, with the line, the field (`fieldName` names
// the control's fields, from 1) and the line's beginning; throws the loader's error when the load
// stops. `options` may check each line first; with its record column, the table has that column
// too (bigint), holding each line's number in the file. Returns the session table, qualified
// ("pg_temp.TRFOSLB").
// `stem` names the control file and its log ("imp1" writes "imp1.sql" and "imp1.log").
QString loadIntoSessionTable(const ImportContext& ctx, const QStringList& controlLines, const loader::Options& options = {},
                             const std::function<QString(int)>& fieldName = {}, const QString& stem = QStringLiteral("imp"));

// Loader options that check every line with the layout's line check (SlbLineCheck, BseLineCheck)
// before it is loaded; the check's TradeLineError passes through the load.
template <class LineCheck>
loader::Options checkedBy(LineCheck& lines) {
    loader::Options o;
    o.onRecord = [&lines](qint64 record, QList<QStringView>& fields) {
        lines.check(record, fields);
        return QString();
    };
    return o;
}

// The refusal of a trade-file line (title "Validate"): its line, field and reason, and the line's
// beginning as the file holds it (read again from `path`).
[[noreturn]] void refuseTradeLine(const TradeLineError& e, const QString& path);

// The fields of the file's first line: cut at the commas as they stand, or, `quoted`, as the
// loader reads them (enclosing double quotes dropped). Throws std::runtime_error when the file
// cannot be read or is empty.
QStringList firstLineFields(const QString& path, bool quoted);

// The date of a file's field ("16 DEC 2026", "16-Dec-2026": characters 1 to 11). Refuses
// "File Doesn't belong to given date" (title "Message") when it is another day than the trade
// date; throws TradeLineError when the line lacks the field or it holds no date.
void checkFileDate(const QStringList& firstLine, int field, const QDate& tradeDate);

}  // namespace trades
