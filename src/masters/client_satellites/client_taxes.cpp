/*
 * Lists clients with five tax and duty flags, checks edited flags and writes back the changed
 * ones. Flags 0 and 2 live in the client's STAXFILE rows for stations N and B, while flags 1, 3
 * and 4 are columns of PARTYMST. The same index means the same flag in the query, the messages and
 * the updates, so the order must change everywhere together. The save needs the rows as listed
 * beside the edited ones to tell what changed.
 */
#include "masters/client_satellites/client_taxes.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

namespace satellites {

namespace {
const common::Session& ses() { return common::session(); }
QString tbl(const char* name) { return ses().table(QLatin1String(name)); }
}  // namespace

QList<TaxRow> listTaxClients(const TaxFilter& f) {
    QString where = QStringLiteral(
        "P.GROUPCODE LIKE 'Sundry%' AND P.PAR_NAME NOT LIKE 'SM-%' AND P.PAR_NAME NOT LIKE 'DM-%' "
        "AND NOT EXISTS (SELECT 1 FROM %1 S WHERE S.ACCODE = P.PAR_CODE) "
        "AND NOT EXISTS (SELECT 1 FROM %2 A WHERE A.FOCMID = P.PAR_CODE)")
                        .arg(tbl("STNMAST"), tbl("PARA"));
    QVariantList args;
    if (!f.dateFrom.isEmpty()) {
        where += QStringLiteral(" AND P.INTRODATE >= to_date(?, 'dd-mm-yyyy') AND P.INTRODATE <= to_date(?, 'dd-mm-yyyy')");
        args << f.dateFrom << f.dateTo;
    }
    // Both sides are in upper case, so case does not matter: a search for ab binds AB% and finds
    // names or codes that start with AB.
    if (!f.search.isEmpty()) {
        where += QStringLiteral(" AND upper(%1) LIKE ?").arg(f.searchByCode ? QStringLiteral("P.PAR_CODE") : QStringLiteral("P.PAR_NAME"));
        args << f.search.toUpper() + QLatin1Char('%');
    }
    // A null branch counts as HO in both directions: excluding HO also leaves out the clients
    // whose branch is null.
    if (!f.branch.isEmpty()) {
        where += QStringLiteral(" AND coalesce(P.BRANCHIND, 'HO') %1 ?").arg(f.excludeBranch ? QStringLiteral("<>") : QStringLiteral("="));
        args << f.branch;
    }
    // Used four times: with NSETAX it fetches the flag of a station, and with the constant 1 it
    // serves the EXISTS tests. Those tests tell a missing row from a row whose flag is null.
    const QString station = QStringLiteral("(SELECT %3 FROM %1 X WHERE X.CLIENTCD = P.PAR_CODE AND X.STATION = '%2' LIMIT 1)");
    const QString sql =
        QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, %1, coalesce(P.STAMPAPPLY, 'N'), %2, "
                       "coalesce(P.FONSETAX, (SELECT FOTURNTAX FROM %3 LIMIT 1)), coalesce(P.STAMPDUTYAPPLIED, 'N'), "
                       "EXISTS %4, EXISTS %5 FROM %6 P WHERE %7 ORDER BY %8")
            .arg(station.arg(tbl("STAXFILE"), "N", "NSETAX"), station.arg(tbl("STAXFILE"), "B", "NSETAX"), tbl("ACCOUNTFIX"),
                 station.arg(tbl("STAXFILE"), "N", "1"), station.arg(tbl("STAXFILE"), "B", "1"), tbl("PARTYMST"), where,
                 f.orderByName ? QStringLiteral("P.PAR_NAME, P.PAR_CODE") : QStringLiteral("P.PAR_CODE"));
    db::Query q(ses().Con1, sql, args);
    QList<TaxRow> rows;
    while (q.next()) {
        TaxRow r;
        r.code = q.text(0);
        r.name = q.text(1);
        // Columns 2 to 6 are the flags in index order. Flag 3 falls back to FOTURNTAX of
        // ACCOUNTFIX when the client's own value is null, so a listed value need not be stored
        // with the client.
        for (int i = 0; i < 5; ++i) r.flags[i] = q.text(2 + i);
        r.hasNse = q.value(7).toBool();
        r.hasBse = q.value(8).toBool();
        rows << r;
    }
    return rows;
}

// Stops at the first fault and returns its row and flag index, so the caller can point to the
// cell.
std::optional<TaxFault> checkTaxRows(const QList<TaxRow>& rows) {
    static const char* const messages[5] = {"Invalid Value for NSE Trxn Tax Flag", "Invalid Value for Capital Stampduty Flag",
                                            "Invalid Value for BSE Trxn Tax", "Invalid Value for FO Trxn Tax Flag",
                                            "Invalid Value for FO stampduty Flag"};
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).code.isEmpty()) continue;
        for (int i = 0; i < 5; ++i) {
            const QString& v = rows.at(r).flags[i];
            if (rows.at(r).stored(i) && v != QLatin1String("Y") && v != QLatin1String("N"))
                return TaxFault{r, i, QLatin1String(messages[i])};
        }
    }
    return std::nullopt;
}

// The rights test and the check of all edited rows come before the transaction opens. An invalid
// stored flag in a row nobody touched therefore also refuses the save.
void saveTaxRows(const QList<TaxRow>& listed, const QList<TaxRow>& edited) {
    clients::requireRelatedChange(clients::RelatedChange::Client);
    if (const auto fault = checkTaxRows(edited)) throw common::Refusal(QStringLiteral("Validate"), fault->message);
    const QSqlDatabase& con = ses().Con1;
    db::Transaction tx(con);
    const QString station = QStringLiteral("UPDATE %1 SET NSETAX = ? WHERE CLIENTCD = ? AND STATION = ?").arg(tbl("STAXFILE"));
    // The loop ends with the shorter list, and row r of one is compared with row r of the other.
    // Neither list may be sorted or have rows removed on its own between listing and saving.
    for (int r = 0; r < edited.size() && r < listed.size(); ++r) {
        const TaxRow& was = listed.at(r);
        const TaxRow& now = edited.at(r);
        if (now.code.isEmpty()) continue;
        // The station flags are only updated, never inserted; without a station row there is
        // nothing to write to.
        if (now.hasNse && now.flags[0] != was.flags[0]) db::execute(con, station, {now.flags[0], now.code, "N"});
        if (now.hasBse && now.flags[2] != was.flags[2]) db::execute(con, station, {now.flags[2], now.code, "B"});
        // One changed flag writes all three. If only flag 1 was edited, a value of flag 3 that
        // came from the ACCOUNTFIX default is now stored with the client.
        if (now.flags[1] != was.flags[1] || now.flags[3] != was.flags[3] || now.flags[4] != was.flags[4])
            db::execute(con,
                        QStringLiteral("UPDATE %1 SET FONSETAX = ?, STAMPAPPLY = ?, STAMPDUTYAPPLIED = ? WHERE PAR_CODE = ?").arg(tbl("PARTYMST")),
                        {now.flags[3], now.flags[1], now.flags[4], now.code});
    }
    tx.commit();
}

}  // namespace satellites
