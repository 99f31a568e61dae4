#pragma once
// The staging table of a day and exchange: its name, its preparation, and the lock a run holds
// on it while it writes there. Other imports, the transfer and the check lists find the table by
// its name; the day's earlier imports stay in it.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "common/output/sql_loader.h"
#include "common/staging_name.h"

namespace trades {

// The table's name (common/staging_name.h).
using common::stagingTableName;

// The staging line number of a row: the line of the file it was staged from, after the lines of
// the day's earlier imports into the table (empty for rows staged otherwise). The transfer's
// serials follow it.
inline const QString kStageLine = QStringLiteral("STAGE_LINE");

// The staging line number of this import's line `lineNo` (an SQL expression): the lines of the
// day's earlier imports into the table `stage` (qualified) come first.
QString stageLineOf(const QSqlDatabase& db, const QString& stage, const QString& lineNo);

// Makes the table when missing: SLBTRNMAST's columns without its surrogate key and STAGE_LINE, no
// rows, no constraint or trigger (an older table gets STAGE_LINE); drops any constraint an older table carries; the indexes N_idx (trade
// key) and N_idx1 (transfer mark). Schema changes: call it outside the run's transaction, holding
// the StagingLock.
void prepareStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table);

// The first run of a day makes the table inside its own transaction, so no other session sees it
// before the commit: created without indexes, its rows loaded, validated and transferred, and the
// indexes built once at the end (a sort each, not a million index insertions), in that
// transaction. A Cancel leaves no table.
void createLoadingStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table);
void finishLoadingStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table);

// Held by a run that writes a staging table, from before its preparation to its end (final
// question included). A second workstation is refused at once (Refusal, title "Validate").
class StagingLock : public common::StagingLock {
public:
    StagingLock(const QSqlDatabase& db, const QString& owner, const QString& table);
};

}  // namespace trades
