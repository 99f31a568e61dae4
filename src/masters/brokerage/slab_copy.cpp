/*
 * Copies a client's slabs on one exchange to another client with a single INSERT from SELECT, then
 * logs them by reading the target's rows back. The refusals come first, then the right to add, and
 * both inserts share one transaction.
 */
#include "masters/brokerage/slab_copy.h"

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "platform/db/db.h"

namespace brokerage {

int copySlabs(const QString& fromClient, const QString& toClient, const QString& exchange) {
    const common::Session& s = common::session();
    const QString from = fromClient.trimmed().toUpper(), to = toClient.trimmed().toUpper();
    const auto refuse = [](const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); };
    if (from.isEmpty() || to.isEmpty()) throw refuse(QStringLiteral("Client Code is Missing!"));
    if (!common::PartyExists(from) || !common::PartyExists(to)) throw refuse(QStringLiteral("Invalid Client Code!"));
    const QString slabs = s.table(QStringLiteral("FOBROKSLAB"));
    // One condition serves the checks, the copy and the log, so they agree on the rows. A row
    // whose EXCHANGE is NULL matches "NFO" but not "BFO".
    const QString onExchange = QStringLiteral("SLB_CLIENTCD = ? AND coalesce(EXCHANGE, 'NFO') = ?");
    // The target must have no slabs and the source some, so naming the same client twice fails one
    // of the two checks.
    if (db::exists(s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(slabs, onExchange), {to, exchange}))
        throw refuse(QStringLiteral("Brokerage Already Defined for :") + to);
    if (!db::exists(s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(slabs, onExchange), {from, exchange}))
        throw refuse(QStringLiteral("Brokerage is Not Defined for: ") + from);
    requireRight(Right::Add);

    // Both inserts use this list for reading and writing, which keeps the columns in step.
    // SLB_CLIENTCD is left out because the target's code replaces it.
    const QString columns = QStringLiteral(
        "SLBFROM, SLBTO, SLB_CONTRACT, SLB_BROKTYPE, FIXEDBROK, FIXMIN, OPTIONEXPIRY, FUTMIN, LOTMIN, FIXEDBROKSALE, "
        "BROKTYPE, EXCHANGE, SLB_SYMBOL, SLB_SIDEFLAG");
    db::Transaction tx(s.Con1);
    const int n = db::execute(s.Con1,
                              QStringLiteral("INSERT INTO %1 (SLB_CLIENTCD, %2) SELECT ?, %2 FROM %1 WHERE %3 ORDER BY ROWID")
                                  .arg(slabs, columns, onExchange),
                              {to, from, exchange});
    // Must follow the copy, whose rows it selects under the target's code.
    db::execute(s.Con1,
                QStringLiteral("INSERT INTO %1 (SLB_CLIENTCD, %2, STATUS, LOGIN_USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                               "SELECT SLB_CLIENTCD, %2, 'ADD', ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ? "
                               "FROM %3 WHERE %4")
                    .arg(s.table(QStringLiteral("FOBROKSLAB_LOG")), columns, slabs, onExchange),
                {s.LoginUserId.toUpper(), s.MachineIp, to, exchange});
    tx.commit();
    return n;
}

}  // namespace brokerage
