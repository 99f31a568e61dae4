#pragma once
// The steps the trade-file readers share once their lines are in a table of the session: the
// test that a trade is not staged yet, the terminal and client lists of FOBRANCHFILE, and the
// hand-over of the staged rows to new contracts and validation.

#include <QString>
#include <QVariantList>

#include "trades/import/import_context.h"

namespace trades {

// The columns a reader writes into the day's staging table, in the order of its select.
extern const QString kStagedColumns;

// The planner settings of the statement that stages a day's lines with their client keys joined:
// by hashing, in the lines' order, uncompiled. Blind to how few keys there are, the planner would
// sort the lines on disk to merge them, and its cost of the hashing would have the statement
// compiled for longer than it runs.
extern const QList<std::pair<QString, QString>> kKeysHashed;

// The planner settings of a statement that gathers the distinct client keys (or other texts) of a
// day's lines: by hashing instead of sorting, uncompiled. A sort left in the plan would count as
// costly enough to compile.
extern const QList<std::pair<QString, QString>> kKeysGathered;

// The contract name of a staged trade, as an SQL expression over the reader's own: instrument
// type, symbol and the expiry date (an SQL date) as DDMONYYYY in English capitals, the name
// contracts::contractName gives the contract and price imports. However the file writes its month,
// the day's trades meet their contract master row and closing price.
QString contractNameSql(const QString& instrumentType, const QString& symbol, const QString& expiryDate);

// Already staged: same trade number, order number, signed quantity and status (a modification
// with the quantity unchanged is a new row: it replaces its first version in the validation).
// `more` adds members of the key ("AND s.TRADE_TIME = r.TRADE_TIME").
QString notStaged(const QString& stage, const QString& tradeNo, const QString& orderNo, const QString& qty, const QString& status,
                  const QString& more = {});

// Which lists of FOBRANCHFILE a reader tests, and how.
struct ListTests {
    bool aList = true;            // "A" rows: the terminals (user ids) admitted
    bool vList = true;            // "V" rows: the client ids admitted
    bool zerosStripped = true;    // an "A" row's leading zeros are ignored
    bool userIdRequired = true;   // an empty user id is never staged
};
// The condition on a line's user id (or branch id) and client id: each list restricts only when
// it has rows for the context's exchange (empty read as NFO). Bind terminalValues after it.
QString terminalFilter(const ImportContext& ctx, const QString& userId, const QString& clientId, const ListTests& lists = {});
QVariantList terminalValues(const ImportContext& ctx, const ListTests& lists = {});
// The same for the lists of another exchange than the context's (empty read as NFO).
QVariantList terminalValues(const QString& exchange, const ListTests& lists);

// New contracts, then validation (and the immediate transfer), over the staging table.
void finishReader(ImportContext& ctx, const QString& stagingTable);

}  // namespace trades
