/*
 * Moves a day's staged trades into the trade book inside one transaction that the operator's
 * answer closes. Cheap checks on the broker code, the date lock and the staging table come first,
 * then the staging lock, and only then the transaction and the day lock. The counts and refusals
 * that follow are read under those locks, so what they report is what the transfer finds. A
 * refusal leaves by exception before the commit is reached.
 */
#include "trades/import/reverse_trade.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "trades/import/staging.h"
#include "trades/import/transfer.h"

namespace trades {

namespace {
common::Refusal refusal(const QString& text, ui::Icon icon = ui::Icon::Information) {
    return common::Refusal(QStringLiteral("Validate"), text, icon);
}
}  // namespace

ReverseOutcome ReverseTradeGenerate(ImportContext& ctx, bool useridWise) {
    // The cleaned code is written back to the context, so later steps see it too: " ab1 " becomes
    // "AB1", and PAR_CODE must match that exactly.
    ctx.brokerCode = ctx.brokerCode.trimmed().toUpper();
    if (ctx.brokerCode.isEmpty()) throw refusal(QStringLiteral("Broker Code is Missing!"));
    if (!db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(ctx.table(QStringLiteral("PARTYMST"))), {ctx.brokerCode}))
        throw refusal(QStringLiteral("Client Does not Exist!"));
    if (common::IsDateLocked(ctx.tradeDate, common::session().LoginUserId, ctx.exchangeCode()))
        throw refusal(common::kDateLockedText, ui::Icon::Critical);
    const QString stagingTable = stagingTableName(ctx.exchangeCode(), ctx.tradeDate);
    if (!db::tableExists(ctx.db, ctx.owner, stagingTable)) throw refusal(QStringLiteral("No Trade Imported for this date"));
    refuseUnlessClearingMember(ctx);

    // Declared before the transaction, so it is destroyed after it: the table stays locked until
    // the transaction object is gone.
    const StagingLock staging(ctx.db, ctx.owner, stagingTable);
    // A table that trade entry made, or an older one, gets what the transfer reads (its rows' lines).
    prepareStagingTable(ctx.db, ctx.owner, stagingTable);
    db::Transaction tx(ctx.db);
    common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
    // A run that would book nothing says what it found instead of a success.
    const StagedDay found = stagedDay(ctx, stagingTable);
    if (found.waiting == 0)
        throw common::Refusal(QStringLiteral("Message"),
                              QStringLiteral("No trade of %1 waits for the transfer. %2")
                                  .arg(ctx.tradeDate.toString(QStringLiteral("dd-MM-yyyy")), stagedDayText(found, stagingTable)),
                              found.stranded > 0 ? ui::Icon::Warning : ui::Icon::Information);
    // Stranded rows beside waiting ones do not stop the run; they become a note for afterwards.
    if (found.stranded > 0) ctx.note(QStringLiteral("Message"), stagedDayText(found, stagingTable));
    const QStringList blank = blankCodeIds(ctx, stagingTable);
    if (!blank.isEmpty())
        throw refusal(QStringLiteral("Blank Client Codes or MemberID Exist!,Transfer is Cancelled\nClient ids: %1").arg(firstOf(blank)));
    // Trades are booked only for contracts with a lot size, as the import books them.
    const QStringList noLotSize = waitingContractsWithoutLotSize(ctx, stagingTable);
    if (!noLotSize.isEmpty())
        throw refusal(QStringLiteral("Lot Size not Defined for the Contracts %1. Enter them in \"Lot Size Entry\" and transfer again; "
                                     "nothing was transferred.")
                          .arg(firstOf(noLotSize)));
    if (useridWise)
        TransferFoTrades(ctx, stagingTable);
    else
        TransferSlbTrades(ctx, stagingTable);
    // The question is put while the transaction is still open, so the locks are held as long as
    // the box stands. An answer other than Ok undoes the transfer.
    if (ctx.ask(QStringLiteral("Confirm"), QStringLiteral("Trade Transferred Successfully"), QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        tx.commit();
        return ReverseOutcome::Committed;
    }
    tx.rollback();
    // The notes describe work that was just rolled back.
    ctx.notes.clear();
    return ReverseOutcome::Cancelled;
}

}  // namespace trades
