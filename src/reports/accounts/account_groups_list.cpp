/*
 * Reads the distinct group codes for a picker and writes the opening-balance entries of the ledger
 * accounts in bulk. The bulk run takes its lock inside the transaction, updates the entries that
 * exist, inserts the missing ones and then collects the accounts it passed over, all before the
 * commit. The update has to come before the insert, or the rows just added would be updated and
 * counted a second time.
 */
#include "reports/accounts/account_groups_list.h"

#include "common/day_lock.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace reports {

namespace {

QString table(const char* name) { return common::session().table(QLatin1String(name)); }

}  // namespace

kit::PickList accountGroupList(const QString& search) {
    kit::PickList l{{QStringLiteral("Group")}, {}};
    QString sql = QStringLiteral("SELECT DISTINCT GROUPID FROM %1 WHERE GROUPID IS NOT NULL").arg(table("ACGROUP"));
    QVariantList args;
    // An empty text would bind as null and match nothing: it lists every code.
    if (!search.isEmpty()) {
        sql += QStringLiteral(" AND starts_with(GROUPID, ?)");
        args << search;
    }
    db::Query q(common::session().Con1, sql + QStringLiteral(" ORDER BY GROUPID"), args);
    while (q.next()) l.rows << QStringList{q.text(0)};
    return l;
}

OpeningBalanceRun CreateOpeningBalances() {
    const auto& s = common::session();
    if (!s.FinYearFrom.isValid()) throw std::runtime_error("The financial year of the session is not set");
    // Entries are dated the day before the financial year starts: a year from 1 April gives 31
    // March.
    const QDate day = s.FinYearFrom.addDays(-1);
    const QString trn = table("PARTYTRN"), mst = table("PARTYMST");
    const QString balance = QStringLiteral("coalesce(m.OP_BAL, 0)");
    // The sign of OP_BAL picks the side: -250 gives DEBIT 250 and CREDIT 0, 250 gives DEBIT 0 and
    // CREDIT 250, and null gives 0 on both.
    const QString debit = QStringLiteral("CASE WHEN %1 < 0 THEN -%1 ELSE 0 END").arg(balance);
    const QString credit = QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(balance);
    const QString opBalance = QStringLiteral("'Op.Balance'");

    OpeningBalanceRun run;
    db::Transaction tx(s.Con1);
    // Two workstations running it at once would both add the missing entries.
    common::lockDay(s.Con1, s.user, QString(), day, QStringLiteral("OPBAL"));
    // Only the amounts are set; an existing entry keeps its dates and control number.
    run.written = db::execute(s.Con1,
                              QStringLiteral("UPDATE %1 t SET DEBIT = %3, CREDIT = %4 FROM %2 m "
                                             "WHERE t.PARTY_CD = m.PAR_CODE AND t.NARR = %5 AND t.TRN_TYPE = 'O'")
                                  .arg(trn, mst, debit, credit, opBalance));
    // The NOT EXISTS test ignores TRN_TYPE on purpose of the skip rule: an account whose
    // "Op.Balance" row has another type gets no second row and turns up in the skipped list below.
    run.written += db::execute(
        s.Con1,
        QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, TRN_TYPE, CONTROLNO) "
                       "SELECT m.PAR_CODE, ?, ?, %5, %3, %4, 'O', nextval(?::regclass) FROM %2 m "
                       "WHERE m.PAR_CODE IS NOT NULL AND NOT EXISTS "
                       "(SELECT 1 FROM %1 t WHERE t.PARTY_CD = m.PAR_CODE AND t.NARR = %5) ORDER BY m.PAR_CODE")
            .arg(trn, mst, debit, credit, opBalance),
        {day, day, table("SYSDBSEQUENCE")});
    db::Query skipped(s.Con1,
                      QStringLiteral("SELECT DISTINCT t.PARTY_CD FROM %1 t JOIN %2 m ON m.PAR_CODE = t.PARTY_CD "
                                     "WHERE t.NARR = %3 AND NOT EXISTS (SELECT 1 FROM %1 o WHERE o.PARTY_CD = t.PARTY_CD "
                                     "AND o.NARR = %3 AND o.TRN_TYPE = 'O') ORDER BY 1")
                          .arg(trn, mst, opBalance));
    while (skipped.next()) run.skipped << skipped.text(0);
    run.lastAccount = db::scalar(s.Con1, QStringLiteral("SELECT max(PAR_CODE) FROM %1").arg(mst)).toString();
    tx.commit();
    return run;
}

}  // namespace reports
