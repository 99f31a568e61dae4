#pragma once
// One client code merged into another: the ledger entries, vouchers, deposits, trades, bills and
// bank accounts of the old code moved to the new one (each row keeping the old code in a column of
// its own), completely or within two date ranges, optionally with the old code's master row
// deleted, all in one transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace satellites {

struct MergeRequest {
    QString from, to;  // old and new code
    bool dateRange = false;       // "Date Range", else "Complete Merging"
    QString trnFrom, trnTo;       // transaction range (trades, bills), dd-mm-yyyy
    QString finFrom, finTo;       // financial range (ledger, vouchers, deposits)
    bool deleteOld = false;       // "Delete Previous Client Code from Master"
};

// The box a refused merge puts the focus into.
enum class MergeBox { From, To, TrnFrom, TrnTo, FinFrom, FinTo, DeleteOld };

struct MergeFault {
    QString message;
    MergeBox box;
};

// The tests before any question: both codes exist and differ, then (with a date range) the
// dates. A date the server cannot read arrives as db::DbError.
std::optional<MergeFault> checkMerge(const MergeRequest& r);

struct TableCount {
    QString table;
    int rows = 0;
};

// The rows each step will move, in step order (PARTYTRN twice: the entry's account and the client
// an entry refers to).
QList<TableCount> mergeCounts(const MergeRequest& r);

// The rows that would still carry the old code after the moves: rows outside the date ranges of
// the six tables, and the rows of every other table with a client code but the master row's own
// station and exchange rows, which go with it. Only tables with rows.
QList<TableCount> rowsLeftBehind(const MergeRequest& r);

// Every other table and column that holds a client code (besides the six the merge moves, the
// client master, its log tables and the pending clients).
struct CodeColumn {
    const char* table;
    const char* column;
};
const QList<CodeColumn>& otherClientCodeColumns();

// A failure inside the merge's transaction, with the number of the step that was running.
class MergeError : public std::runtime_error {
public:
    MergeError(const QString& text, int step);
    int step() const { return step_; }
    QString message() const;  // "<error>: Line No-> <step>"
private:
    int step_;
};

// Runs the steps in one transaction and commits. Throws MergeError (everything rolled back).
// The delete (step 16) runs only with deleteOld and writes the old code's log row "DELETED"; the
// old code's station and exchange rows (STAXFILE, PARTYMST_FIXES) go to the new code with it,
// except where the new code has its own. A dated row the data lock covers (a ledger entry, voucher,
// deposit, trade or bill of a locked day) is refused (common::Refusal) before anything changes, and
// so is a busy day: the days whose trades and bills move are held under the day lock.
void runMerge(const MergeRequest& r);

}  // namespace satellites
