#include "exports/outside/deposit_file.h"

#include "common/text/number_forms.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {
const char* const kClients = "c.GROUPCODE = 'Sundry Debtors/Creditors'";

// Add-back rule: (a) the balance, (b) the margin transfers of the previous day, (c) with
// "Exclude Margin" the margin debits of the last margin day, per key; then (d) with "Cash Margin
// Include" the balance of the margin account each account names, keyed by that account's code.
const char* const kAddBack =
    "WITH bal AS (SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS B FROM %PARTYTRN WHERE WDATE <= ? GROUP BY PARTY_CD), "
    "trf AS (SELECT PARTY_CD, sum(coalesce(DEBIT, 0)) AS B FROM %PARTYTRN WHERE WDATE = ? AND NARR = 'Trf. To Margin A/c' GROUP BY PARTY_CD), "
    "mrg AS (SELECT PARTY_CD, sum(coalesce(DEBIT, 0) - coalesce(CREDIT, 0)) AS B FROM %PARTYTRN "
    " WHERE CAST(? AS boolean) AND BILLNO = 'F&OMarg' AND VALUE_DATE = ? AND coalesce(DEBIT, 0) <> 0 GROUP BY PARTY_CD), "
    "main AS (SELECT CASE WHEN CAST(? AS boolean) THEN c.SHORTNM ELSE c.PAR_CODE END AS K, "
    " sum(coalesce(bal.B, 0) + coalesce(trf.B, 0) + coalesce(mrg.B, 0)) AS A FROM %PARTYMST c "
    " LEFT JOIN bal ON bal.PARTY_CD = c.PAR_CODE LEFT JOIN trf ON trf.PARTY_CD = c.PAR_CODE LEFT JOIN mrg ON mrg.PARTY_CD = c.PAR_CODE "
    " WHERE %CLIENTS GROUP BY 1 HAVING sum(coalesce(bal.B, 0) + coalesce(trf.B, 0) + coalesce(mrg.B, 0)) <> 0), "
    "cash AS (SELECT c.PAR_CODE AS K, sum(bal.B) AS A FROM %PARTYMST c JOIN bal ON bal.PARTY_CD = c.MARGINACCOUNT "
    " WHERE CAST(? AS boolean) GROUP BY c.PAR_CODE HAVING sum(bal.B) <> 0) "
    "SELECT coalesce(main.K, cash.K), coalesce(main.A, 0) + coalesce(cash.A, 0) FROM main FULL JOIN cash ON cash.K = main.K "
    "ORDER BY 1";

// Exclusion rule: the balance, with "Exclude Margin" without the margin entries and transfers.
const char* const kExclusion =
    "SELECT CASE WHEN CAST(? AS boolean) THEN c.SHORTNM ELSE c.PAR_CODE END, sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0)) "
    "FROM %PARTYMST c JOIN %PARTYTRN t ON t.PARTY_CD = c.PAR_CODE AND t.WDATE <= ? "
    " AND NOT (CAST(? AS boolean) AND (coalesce(t.SCRIPCD, '') IN ('F&OMAR', 'F&OMT') OR coalesce(t.NARR, '') = 'Trf. To Margin A/c')) "
    "WHERE %CLIENTS GROUP BY 1 HAVING sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0)) <> 0 ORDER BY 1";

QString statement(const char* form, const QString& owner) {
    QString sql = QLatin1String(form);
    sql.replace(QLatin1String("%CLIENTS"), QLatin1String(kClients));
    for (const char* t : {"PARTYTRN", "PARTYMST"}) sql.replace(QLatin1Char('%') + QLatin1String(t), db::qualified(owner, QLatin1String(t)));
    return sql;
}
}  // namespace

bool depositExclusionRule(const QString& companyName) { return companyName.startsWith(QLatin1String("MERIDO")); }

qint64 writeDepositFile(const QSqlDatabase& db, const QString& owner, const DepositRequest& r, const QString& path,
                        const std::function<void(qint64)>& progress) {
    // The last margin day: the latest value date of the margin entries up to the date, else the date.
    const QVariant last = db::scalar(
        db, QStringLiteral("SELECT max(VALUE_DATE) FROM %1 WHERE BILLNO = 'F&OMarg' AND VALUE_DATE <= ?").arg(db::qualified(owner, "PARTYTRN")),
        {r.asOn});
    const QDate lastMargin = last.isNull() ? r.asOn : last.toDate();
    db::Query q(db);
    q.streamRows();
    if (r.exclusionRule)
        q.exec(statement(kExclusion, owner), {r.shortName, r.asOn, r.excludeMargin});
    else
        q.exec(statement(kAddBack, owner), {r.asOn, r.previous, r.excludeMargin, lastMargin, r.shortName, r.cashMargin});
    files::LineFile out(path + QStringLiteral(".txt"), files::LineFile::Encoding::Utf16, files::Access::Group);
    qint64 rows = 0;
    while (q.next()) {
        if (!q.text(0).isEmpty()) out.line(q.text(0) + QLatin1Char(',') + common::plainNumber(q.dec(1)));
        ++rows;
        if (progress) progress(rows);
    }
    out.commit();
    return rows;
}

}  // namespace outside
