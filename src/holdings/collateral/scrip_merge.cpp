/*
 * Runs the merge as two deletes followed by one update for each pair in mergedTables(), so a table
 * added to that list joins the merge without further code. The answer is asked for last, while the
 * changes are made but not yet committed.
 */
#include "holdings/collateral/scrip_merge.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace collateral {

const QList<std::pair<QString, QString>>& mergedTables() {
    static const QList<std::pair<QString, QString>> tables{
        {"TRNMAST", "TRN_SCRIP"}, {"DEMATLGR", "SCRIPCD"}, {"STOCKTRN", "SCRIPCD"},   {"BILLFILE", "SCRIPCD"},
        {"DIFFFILE", "SCRIPCD"},  {"PARTYTRN", "SCRIPCD"}, {"RATEFILE", "RATE_CODE"}, {"CLGRATE", "CLG_SCRIPCD"},
        {"SCRIPSUM", "SCRIPCD"},  {"BENPAYIN", "SCRIPCD"}, {"PAYOUT", "SCRIPCD"},     {"SECURITYDEPOSIT", "SCRIPCD"},
    };
    return tables;
}

bool mergeScrips(const QString& from, const QString& to, const std::function<bool()>& commit) {
    const common::Session& s = common::session();
    db::Transaction tx(s.Con1);
    db::execute(s.Con1, QStringLiteral("DELETE FROM %1 WHERE SH_CODE = ?").arg(s.table("SHAREMST")), {from});
    db::execute(s.Con1, QStringLiteral("DELETE FROM %1 WHERE SCRIPCD = ?").arg(s.table("NODFILE")), {from});
    // The column marker %2 is filled in both places, so the bound values are the new code and then
    // the old one.
    for (const auto& [table, column] : mergedTables())
        db::execute(s.Con1, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(s.table(table), column), {to, from});
    if (!commit()) return false;
    tx.commit();
    return true;
}

}  // namespace collateral
