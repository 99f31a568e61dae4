#pragma once
// Transfer of staged trades into the trade book: for every waiting staged trade a client leg (the
// staged row) and an exchange leg (the firm's side: quantity negated, side flipped, booked to the
// exchange account), each with its own serial from SYSDBSEQUENCE drawn in the order of the staged
// lines (client legs first), brokerage 0 on both (the brokerage engine prices them later). Only
// rows copied are marked "Y"; the others stay waiting and are reported in a note. Runs inside the
// caller's transaction under the day lock; the caller holds the staging table's StagingLock.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "trades/import/import_context.h"

namespace trades {

struct TransferResult {
    qint64 copied = 0;         // staged trades transferred (each as two legs per target table)
    qint64 waiting = 0;        // staged trades left waiting
    QStringList waitingIds;    // their first client ids
};

// Refuses (common::Refusal) booking the context's day with the exchange legs on its broker code
// while the exchange's clearing-member code is empty or another code (common::clearingMemberFault).
// The transfers test it first; a run that will transfer tests it before it asks or reads anything.
void refuseUnlessClearingMember(const ImportContext& ctx);

// SLBTRNMAST and its custodian copy SLBCTRNMAST (installation variants: reverse codes, custodian
// split, broker codes by client id). Puts the count of staged rows into the imported-count box.
TransferResult TransferSlbTrades(ImportContext& ctx, const QString& stagingTable);
// FOTRNMAST for the firm's member id, FOCTRNMAST for other members' trades.
TransferResult TransferFoTrades(ImportContext& ctx, const QString& stagingTable);

// Whether the staging table may hold a modified trade ("12"): not when a reader staged a fresh
// stage from lines without one (ImportContext::stagedUnmodified).
bool stagingMayHoldModified(const ImportContext& ctx);

// The rows of the staging table (alias `alias`) that wait for the transfer.
QString waitingRows(const ImportContext& ctx, const QString& alias = QStringLiteral("s"));
// What a reader writes into IMP_FLAG of a row it stages with the member id `tmId` (an SQL expression
// over the row; what it binds goes to `values`): where the run's own staging table lets it
// (freshStage) and the run goes on to transfer the day (`transferFollows`) into the trade book of
// the firm's member id, the transfer's mark of such a row already; else NULL.
QString markOnStaging(const ImportContext& ctx, bool transferFollows, const QString& tmId, QVariantList& values);
// A run that does not transfer after all takes back the marks written on staging: IMP_FLAG is then
// what it would be had nothing been marked before the transfer. Ends freshStage.
void settleStagedMarks(ImportContext& ctx, const QString& stagingTable);

// What a staging table holds: rows waiting for the transfer, rows marked transferred, and among
// these the rows of the context's day whose client leg is in no trade book (SLBTRNMAST,
// SLBCTRNMAST, FOTRNMAST, FOCTRNMAST: same day, trade and order number and side). Such a row is
// a fault: its trade is booked nowhere and no transfer takes it again.
struct StagedDay {
    qint64 waiting = 0;
    qint64 transferred = 0;
    qint64 stranded = 0;
    QStringList strandedTrades;  // the first few trade numbers
};
StagedDay stagedDay(const ImportContext& ctx, const QString& stagingTable);
// What stagedDay found, in a sentence or two for the operator.
QString stagedDayText(const StagedDay& rows, const QString& stagingTable);

// The contracts of the exchange without a lot size (0 or none) that rows waiting for the transfer trade.
QStringList waitingContractsWithoutLotSize(const ImportContext& ctx, const QString& stagingTable);

// Client ids of the rows a transfer would take that lack a client code or (memberIdToo) a member id.
QStringList blankCodeIds(const ImportContext& ctx, const QString& stagingTable, bool memberIdToo = true);

// Deletes from the trade book tables the "11" legs of the context's date and exchange whose
// modified version ("12", same trade key) is in the same table. A posted leg among them refuses
// the run (Refusal naming the trades) before anything is deleted. Returns the rows deleted. The
// trade key and the removal follow the installation's variants, or `variants` when given.
int removeSupersededLegs(const ImportContext& ctx, const QStringList& bookTables, const Variants* variants = nullptr);

// The trade key columns of the installation ("TRADENO, ORDERNO, USERID", or without the user id).
QString tradeKey(const Variants& v);
// The trade key as one text, null-safe column by column (equal keys, equal texts), for hashing.
QString tradeKeyText(const Variants& v);

}  // namespace trades
