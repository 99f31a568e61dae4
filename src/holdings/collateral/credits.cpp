/*
 * Works on the depository transactions in FONSDLTRX whose CREDITFLAG is blank, from code mapping
 * up to the ledger. mapCredits fills blank client and scrip codes from the master tables;
 * listCredits, checkCredits and saveCredits serve the correction of what is left. transferCredits
 * then takes the rows that have both codes, writes two SECURITYDEPOSIT rows for each and sets the
 * flag to Y, which puts them out of reach of later mapping, edits, deletes and transfers here.
 * That flag is the state the functions share.
 */
#include "holdings/collateral/credits.h"

#include "common/day_lock.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }
// Every statement that embeds this must give FONSDLTRX the alias f, even a plain DELETE. A null
// flag and an empty one both count as waiting.
const QString kWaiting = QStringLiteral("coalesce(f.CREDITFLAG, '') = ''");

// One attempt to fill a blank code column. The texts go into the SQL as they stand, so they must
// be constants, and match and keys must use the aliases f and s that mapCredits gives.
struct MapStep {
    const char* label;
    const char* target;   // column of FONSDLTRX
    const char* source;   // table
    const char* code;     // its code column
    const char* match;    // join of s to f
    const char* keys;     // what names an ambiguous transaction
};
// The order is the precedence, because a step fills only what is still blank: a client found
// through SUBCLIENTFO is not looked for in SUBCLIENT or PARTYMST, and an ISIN held by both an EQ
// and a BE scrip gets the EQ code. Moving a row changes which code wins.
const MapStep kSteps[] = {
    {"DUPLICATE : DP DETAIL-SUBCLIENT", "CLIENTCODE", "SUBCLIENTFO", "CLIENTCD", "s.DPCODE = f.DPID AND s.DPACNO = f.DPCLIENTID",
     "concat(f.DPID, ' ', f.DPCLIENTID)"},
    {"DUPLICATE : DP DETAIL-SUBCLIENT", "CLIENTCODE", "SUBCLIENT", "CLIENTCD", "s.DPCODE = f.DPID AND s.DPACNO = f.DPCLIENTID",
     "concat(f.DPID, ' ', f.DPCLIENTID)"},
    {"DUPLICATE : DP DETAIL-CLIENT MASTER", "CLIENTCODE", "PARTYMST", "PAR_CODE",
     "s.DPCODE = f.DPID AND s.DPACCOUNTNO = f.DPCLIENTID", "concat(f.DPID, ' ', f.DPCLIENTID)"},
    {"DUPLICATE : ISINCODE-SCRIP MASTER(EQ)", "SCRIPCODE", "SHAREMST", "SH_CODE", "s.ISINCODE = f.ISIN AND s.SH_SERIES = 'EQ'", "f.ISIN"},
    {"DUPLICATE : ISINCODE-SCRIP MASTER(BE)", "SCRIPCODE", "SHAREMST", "SH_CODE", "s.ISINCODE = f.ISIN AND s.SH_SERIES = 'BE'", "f.ISIN"},
    {"DUPLICATE : ISINCODE-SCRIP MASTER(BLANK SERIES)", "SCRIPCODE", "SHAREMST", "SH_CODE",
     "s.ISINCODE = f.ISIN AND coalesce(s.SH_SERIES, '') = ''", "f.ISIN"},
};
}  // namespace

void mapCredits() {
    const QString trx = table("FONSDLTRX");
    for (const MapStep& st : kSteps) {
        // Reaches only transactions whose target is still blank, so one mapped by an earlier step
        // cannot be reported as ambiguous by a later one.
        const QString from = QStringLiteral("%1 f JOIN %2 s ON %3 WHERE %4 AND coalesce(f.%5, '') = ''")
                                 .arg(trx, table(st.source), QLatin1String(st.match), kWaiting, QLatin1String(st.target));
        QStringList ambiguous;
        // The join gives one row per matching source row, so a group of more than one is a
        // transaction with several candidates. An ISIN with two EQ scrips is refused, even if both
        // hold the same code. DISTINCT names a key once although many transactions share it.
        db::Query q(con(), QStringLiteral("SELECT DISTINCT %1 FROM %2 GROUP BY f.ROWID, f.DPID, f.DPCLIENTID, f.ISIN "
                                          "HAVING count(*) > 1 ORDER BY 1")
                               .arg(QLatin1String(st.keys), from));
        while (q.next()) ambiguous << q.text(0);
        // Must come before the UPDATE: with two joined source rows PostgreSQL would use one of
        // them without saying which.
        if (!ambiguous.isEmpty())
            throw common::Refusal(QStringLiteral("Error"), QString::fromLatin1(st.label) + QLatin1Char(' ') + ambiguous.join(QStringLiteral(", ")),
                                  ui::Icon::Critical);
        db::execute(con(), QStringLiteral("UPDATE %1 f SET %2 = s.%3 FROM %4 s WHERE %5 AND %6 AND coalesce(f.%2, '') = ''")
                               .arg(trx, QLatin1String(st.target), QLatin1String(st.code), table(st.source),
                                    QLatin1String(st.match), kWaiting));
    }
    // Runs after the steps because it selects by the group of SCRIPCODE, which they may just have
    // filled.
    renumberBoSettlements({QStringLiteral("T"), QStringLiteral("Z")});
}

// Keeps four characters after the prefix: BR1234 becomes BO1234. A renumbered row no longer begins
// with BR, so a second run leaves it alone. The groups travel as one value, T and Z as "T,Z", so a
// group code must not contain a comma.
int renumberBoSettlements(const QStringList& groups) {
    return db::execute(con(), QStringLiteral("UPDATE %1 f SET SETTNO = 'BO' || substr(f.SETTNO, 3, 4) WHERE %2 AND f.SETTNO LIKE 'BR%' "
                                             "AND f.SCRIPCODE IN (SELECT SH_CODE FROM %3 WHERE GROUPCD = ANY(string_to_array(?, ',')))")
                                  .arg(table("FONSDLTRX"), kWaiting, table("SHAREMST")),
                       {groups.join(QLatin1Char(','))});
}

// Both joins are LEFT so that transactions still without a client or scrip code are listed too. A
// null quantity fails the test against 0 just as 0 itself does.
QList<QStringList> listCredits(const CreditFilter& flt) {
    QString sql = QStringLiteral("SELECT f.ISIN, s.SH_NAME, f.DPID, f.DPCLIENTID, f.SETTNO, round(%1)::text, f.SCRIPCODE, f.CLIENTCODE, "
                                 "p.PAR_NAME, f.ROWID FROM %2 f LEFT JOIN %3 s ON s.SH_CODE = f.SCRIPCODE "
                                 "LEFT JOIN %4 p ON p.PAR_CODE = f.CLIENTCODE WHERE %5 AND f.WDATE IS NOT NULL AND %1 <> 0")
                      .arg(QLatin1String(flt.credits ? "f.CREDIT" : "f.DEBIT"), table("FONSDLTRX"), table("SHAREMST"),
                           table("PARTYMST"), kWaiting);
    // Values are appended in the order in which their placeholders join the text; the two must
    // stay in step.
    QVariantList args;
    if (!flt.settNo.isEmpty()) {
        sql += QStringLiteral(" AND f.SETTNO = ?");
        args << flt.settNo;
    }
    if (flt.from.isValid()) {
        sql += QStringLiteral(" AND f.WDATE BETWEEN ? AND ?");
        // Without a valid end date the range is the single day flt.from.
        args << flt.from << (flt.to.isValid() ? flt.to : flt.from);
    }
    // Only these fixed column names get into the SQL. A kind that is not in the list, such as
    // None, adds no condition.
    static const QList<std::pair<QString, QString>> searched{{"ClientId", "f.DPCLIENTID"},
                                                            {"Scripcd", "f.SCRIPCODE"},
                                                            {"Partycd", "f.CLIENTCODE"},
                                                            {"ISINCode", "s.ISINCODE"}};
    for (const auto& [kind, column] : searched)
        if (flt.searchKind == kind) {
            sql += QStringLiteral(" AND %1 = ?").arg(column);
            args << flt.searchValue;
        }
    sql += QStringLiteral(" ORDER BY f.ROWID");
    QList<QStringList> out;
    db::Query q(con(), sql, args);
    while (q.next()) {
        QStringList r;
        // Ten columns as in the SELECT. Their order fixes the grid positions that checkCredits
        // reports, so a new column belongs at the end.
        for (int c = 0; c < 10; ++c) r << q.text(c);
        out << r;
    }
    return out;
}

int creditGridRows(int transactions) { return transactions == 0 ? 15 : transactions + 1; }

// A blank code passes, so a transaction can be saved half mapped; transferCredits leaves it out
// until both codes are there. Within one edit the client is checked before the scrip.
std::optional<CreditRefusal> checkCredits(const QList<CreditEdit>& edits) {
    for (int i = 0; i < edits.size(); ++i) {
        const CreditEdit& e = edits.at(i);
        if (!e.clientCode.isEmpty() && !common::PartyExists(e.clientCode)) return CreditRefusal{i, 7, QStringLiteral("Invalid Client Code!")};
        if (!e.scripCode.isEmpty() && !common::ScripExists(e.scripCode, {})) return CreditRefusal{i, 6, QStringLiteral("Invalid Scrip Code!")};
    }
    return std::nullopt;
}

QStringList saveCredits(const QList<CreditEdit>& edits) {
    QStringList skipped;
    db::Transaction tx(con());
    for (const CreditEdit& e : edits) {
        const int n = db::execute(con(), QStringLiteral("UPDATE %1 f SET SETTNO = ?, CLIENTCODE = ?, SCRIPCODE = ? WHERE f.ROWID = ?::bigint AND %2")
                                              .arg(table("FONSDLTRX"), kWaiting),
                                  {e.settNo, e.clientCode, e.scripCode, e.rowId});
        // No row changed means the key no longer names a waiting transaction: it was flagged or
        // deleted since the list was read. The other edits still go through.
        if (n == 0) skipped << e.rowId;
    }
    tx.commit();
    return skipped;
}

// The waiting test keeps a transaction already carried into the ledger from being deleted. The
// call then changes nothing and does not report it.
void deleteCredit(const QString& rowId) {
    db::execute(con(), QStringLiteral("DELETE FROM %1 f WHERE f.ROWID = ?::bigint AND %2").arg(table("FONSDLTRX"), kWaiting), {rowId});
}

// Both end dates are included. A transaction without WDATE is never between them and stays.
int deleteWaitingCredits(const QDate& from, const QDate& to) {
    return db::execute(con(), QStringLiteral("DELETE FROM %1 f WHERE %2 AND f.WDATE BETWEEN ? AND ?").arg(table("FONSDLTRX"), kWaiting),
                       {from, to});
}

QDate creditDate(const QString& rowId) {
    return db::scalar(con(), QStringLiteral("SELECT WDATE FROM %1 WHERE ROWID = ?::bigint").arg(table("FONSDLTRX")), {rowId}).toDate();
}

// strpos minds case, so "BEN" does not match. An account held by two rows is returned twice.
QStringList beneficiaryAccounts() {
    QStringList out;
    db::Query q(con(), QStringLiteral("SELECT DPACNO FROM %1 WHERE coalesce(DPACNO, '') <> '' AND strpos(ACCOUNT_TYPE, 'Ben') > 0")
                           .arg(table("SUBCLIENTFO")));
    while (q.next()) out << q.text(0);
    return out;
}

// Nothing means that no row has the account; a returned text, even an empty one, means that a row
// exists.
std::optional<QString> accountClient(const QString& account) {
    db::Query q(con(), QStringLiteral("SELECT CLIENTCD FROM %1 WHERE DPACNO = ? LIMIT 1").arg(table("SUBCLIENTFO")), {account});
    if (!q.next()) return std::nullopt;
    return q.text(0);
}

QString transferLockKey(const QString& account) {
    return QStringLiteral("DPMTrf|%1").arg(account);
}

// The lock is taken before the rows are read, so two workstations cannot both collect the same
// transactions. The chosen rows then go with their control numbers into a temporary table, from
// which both the ledger rows and the flagging are driven.
int transferCredits(const QString& account, const QString& clientCode) {
    if (!common::PartyExists(clientCode))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"));
    db::Transaction tx(con());
    if (!common::tryLockRun(con(), common::session().user, transferLockKey(account)))
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Beneficiary ID %1 is being transferred on another workstation.").arg(account));
    const QString trx = table("FONSDLTRX");
    QStringList ids;
    // FOR UPDATE holds the chosen rows until the transaction ends: an edit or delete of one of
    // them waits and then finds it flagged.
    db::Query q(con(), QStringLiteral("SELECT f.ROWID FROM %1 f WHERE f.CLIENTID = ? AND coalesce(f.CLIENTCODE, '') <> '' "
                                      "AND coalesce(f.SCRIPCODE, '') <> '' AND %2 FOR UPDATE")
                           .arg(trx, kWaiting),
                {account});
    while (q.next()) ids << q.text(0);
    if (ids.isEmpty()) return 0;
    // PostgreSQL's array text, such as {5,9}; the ids are numbers, so none needs quoting.
    const QString idArray = QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}');
    // CREATE TABLE AS takes no bound values: the server quotes them into the text.
    db::execute(con(), db::withLiterals(con(), QStringLiteral("CREATE TEMP TABLE dpm_moves ON COMMIT DROP AS SELECT f.ROWID AS RID, "
                                                              "f.NSDL_REFNO, f.WDATE, f.CLIENTCODE, f.SCRIPCODE, coalesce(f.CREDIT, 0) AS CREDIT, "
                                                              "coalesce(f.DEBIT, 0) AS DEBIT, f.DPID, f.DPCLIENTID, nextval(?::regclass) AS CTRL "
                                                              "FROM %1 f WHERE f.ROWID = ANY(?::bigint[]) ORDER BY f.ROWID")
                                                   .arg(trx),
                                        {table("SYSDBSEQUENCE"), idArray}));
    // The client row takes the quantities as they are, the mirror row swapped.
    db::execute(con(), QStringLiteral("INSERT INTO %1 (REFNO, TRXDATE, CLIENTCD, SCRIPCD, DQTYCREDIT, DQTYDEBIT, PQTYCREDIT, PQTYDEBIT, "
                                      "SEC_DPID, SEC_DPCLIENTID, CONTROLNO) "
                                      "SELECT NSDL_REFNO, WDATE, CASE WHEN m.mirror THEN ? ELSE CLIENTCODE END, SCRIPCODE, "
                                      "CASE WHEN m.mirror THEN DEBIT ELSE CREDIT END, CASE WHEN m.mirror THEN CREDIT ELSE DEBIT END, "
                                      "0, 0, DPID, DPCLIENTID, CTRL FROM dpm_moves CROSS JOIN (VALUES (false), (true)) m(mirror) "
                                      "ORDER BY RID, m.mirror")
                           .arg(table("SECURITYDEPOSIT")),
                {clientCode});
    // By now a credit of 100 for client A, moved under clientCode P, stands as DQTYCREDIT 100 for
    // A and DQTYDEBIT 100 for P. Both rows carry the same CONTROLNO because nextval ran once per
    // row of dpm_moves. Flagging through that table in the same transaction marks just what was
    // written, so nothing is carried twice.
    db::execute(con(), QStringLiteral("UPDATE %1 SET CREDITFLAG = 'Y' WHERE ROWID IN (SELECT RID FROM dpm_moves)").arg(trx));
    tx.commit();
    // Counts transactions; the ledger received twice as many rows.
    return static_cast<int>(ids.size());
}

}  // namespace collateral
