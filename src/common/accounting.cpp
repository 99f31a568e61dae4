/*
 * Numbers the day's vouchers from a counter table, writes opening balances and opening charges to
 * the party ledger, and sums that ledger into balances. A balance is credit less debit throughout,
 * so a negative one is a debit balance. Statements run on the session's Con1, except a number
 * drawn on a connection the caller passes. Posted amounts stay decimals and are bound as text. The
 * charge posting settles its accounts before it draws numbers, then writes voucher and ledger
 * together, while the balance list is only assembled here and left to the caller to run.
 */
#include "common/accounting.h"

#include <stdexcept>
#include <tuple>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace common {

namespace {

QSqlDatabase con() { return session().Con1; }
QString table(const char* name) { return session().table(QLatin1String(name)); }
QString amountText(const db::Decimal& d) { return db::decimalToText(d); }

const QString kOpBalance = QStringLiteral("Op.Balance");

}  // namespace

QString GetNextBillNo(const QString& kind, const QDate& day) { return GetNextBillNo(kind, day, con()); }

// The counter row stays locked until the transaction on this connection ends, so other
// workstations drawing the same day and kind wait that long. A rollback takes the draw back with
// it.
QString GetNextBillNo(const QString& kind, const QDate& day, const QSqlDatabase& connection) {
    if (kind.isEmpty() || !day.isValid()) throw std::invalid_argument("A bill number needs a kind and a day");
    // The day's first number: "CUST" runs 900001, 900002 and so on, any other kind 1, 2, 3. A
    // counter row whose LASTNO is null also starts here, through the coalesce.
    const qint64 first = kind == QLatin1String("CUST") ? 900001 : 1;
    // One statement under the lock of the (day, kind) row: the first caller creates the row, every
    // other workstation waits for it and continues from the number it left.
    const QVariant n = db::scalar(
        connection,
        QStringLiteral("INSERT INTO %1 AS b (BILLDATE, BILLTYPE, LASTNO) VALUES (?, ?, ?) "
                       "ON CONFLICT (BILLDATE, BILLTYPE) DO UPDATE SET LASTNO = coalesce(b.LASTNO + 1, EXCLUDED.LASTNO) "
                       "RETURNING LASTNO")
            .arg(table("BILLNOFILE")),
        {day, kind, first});
    return QString::number(n.toLongLong());
}

// Updates first and inserts only when no opening row was there, so saving again replaces the
// amount instead of adding a second row. The update leaves the dates and control number of an
// existing row alone.
bool SaveOpeningBalance(const QString& partyCode, const db::Decimal& a) {
    // The sign picks the side and both columns are written: -250 gives debit 250 and credit 0, 100
    // gives debit 0 and credit 100, and zero clears both.
    const QString debit = amountText(a < 0 ? db::Decimal(-a) : db::Decimal(0));
    const QString credit = amountText(a > 0 ? a : db::Decimal(0));
    const QString trn = table("PARTYTRN");
    if (db::execute(con(),
                    QStringLiteral("UPDATE %1 SET DEBIT = ?, CREDIT = ? WHERE PARTY_CD = ? AND NARR = ? AND TRN_TYPE = 'O'")
                        .arg(trn),
                    {debit, credit, partyCode, kOpBalance}) > 0)
        return true;
    // An "Op.Balance" row of another kind is not an opening balance: leave it, and say so.
    if (db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE PARTY_CD = ? AND NARR = ?").arg(trn), {partyCode, kOpBalance}))
        return false;
    const QDate from = session().FinYearFrom;
    if (!from.isValid()) throw std::runtime_error("The financial year of the session is not set");
    // Dated the day before the financial year: a year from 1 April 2026 puts the row on 31 March
    // 2026, ahead of the year's own entries.
    const QDate day = from.addDays(-1);
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, TRN_TYPE, CONTROLNO) "
                               "VALUES (?, ?, ?, ?, ?, ?, 'O', ?)")
                    .arg(trn),
                {partyCode, day, day, kOpBalance, debit, credit, NextSequenceNo()});
    return true;
}

// The checks that can refuse come before the first number is drawn, so a branch without a fee, an
// amount or a credit account uses up no voucher number.
void PostAccountOpeningCharges(const QString& clientCode, const QString& branchCode, const QString& /*dateText*/) {
    db::Query b(con(),
                QStringLiteral("SELECT BRACOPENCHARGEYN, BRACOPENCHARGE, STAMPPAPERCODE FROM %1 WHERE CODE = ? LIMIT 1")
                    .arg(table("BRANCHMST")),
                {branchCode});
    if (!b.next())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No branch %1 in the branch master").arg(branchCode),
                          QString());
    if (b.text(0) != QLatin1String("Y")) return;
    if (b.text(1).isEmpty())
        throw db::DbError(QStringLiteral("22004"),
                          QStringLiteral("Branch %1 charges an account opening fee without an amount").arg(branchCode),
                          QString());
    const QString charge = amountText(b.dec(1));

    // A parameter row with a null or empty EXCHANGE counts as NFO. Having no such row is allowed:
    // the narration then falls back to the fixed text.
    db::Query p(con(),
                QStringLiteral("SELECT ACOPENCHARGECODE, ACOPEN_NARR FROM %1 "
                               "WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO' LIMIT 1")
                    .arg(table("PARAMETERS")));
    const bool hasParams = p.next();
    const QString narr = hasParams && !p.text(1).isEmpty() ? p.text(1) : QStringLiteral("A/C OPENING CHARGES");
    // The branch's own account goes first, then the one in the parameters.
    const QString creditAccount = !b.text(2).isEmpty() ? b.text(2) : hasParams ? p.text(0) : QString();
    // A ledger line without an account would be money nobody holds.
    if (creditAccount.isEmpty())
        throw db::DbError(QStringLiteral("22004"),
                          QStringLiteral("No account to credit the account opening charges of branch %1").arg(branchCode),
                          QString());

    const QDate day = GetServerDate();
    // The seventh JV of 5 April becomes JV7-0504. The counter restarts each day, so the day and
    // month keep the numbers of different days apart within a year.
    const QString vouNo =
        QStringLiteral("JV") + GetNextBillNo(QStringLiteral("JV"), day) + QLatin1Char('-') + day.toString(QStringLiteral("ddMM"));
    // One control number is shared by all four rows and ties the voucher to its ledger entries.
    const qint64 controlNo = NextSequenceNo();
    const QString userId = session().LoginUserId.toUpper();

    // Voucher and ledger pairs in one statement: all four rows or none, client line first.
    const QString zero = QStringLiteral("0");
    // The values must follow the placeholders exactly: two voucher rows of eight, then two ledger
    // rows of ten. The control number comes before the user id in the voucher rows and after it in
    // the ledger rows.
    QVariantList args;
    for (const auto& [account, debit, credit] : {std::tuple{clientCode, charge, zero}, std::tuple{creditAccount, zero, charge}})
        args << day << vouNo << account << narr << debit << credit << controlNo << userId;
    for (const auto& [account, debit, credit] : {std::tuple{clientCode, charge, zero}, std::tuple{creditAccount, zero, charge}})
        args << account << day << day << narr << debit << credit << vouNo << vouNo << userId << controlNo;
    db::execute(con(),
                QStringLiteral("WITH v AS (INSERT INTO %1 (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, DEBIT, CREDIT, CONTROLNO, "
                               "SETTNO, ENTRYDATE, USERID) VALUES "
                               "('JV', ?, ?, ?, ?, ?, ?, ?, NULL, localtimestamp(0), ?), "
                               "('JV', ?, ?, ?, ?, ?, ?, ?, NULL, localtimestamp(0), ?)) "
                               "INSERT INTO %2 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SBILLNO, TRN_TYPE, "
                               "TRN_FLAG, SETTNO, POSTED, USERID, CONTROLNO) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, 'V', 'V', NULL, 'Y', ?, ?), "
                               "(?, ?, ?, ?, ?, ?, ?, ?, 'V', 'V', NULL, 'Y', ?, ?)")
                    .arg(table("VOUFILE"), table("PARTYTRN")),
                args);
}

// With 01-04-2026 to 30-04-2026 everything before 1 May counts, earlier years included. A party
// without entries gives 0.
db::Decimal GetLedgerBalance(const QString& partyCode, const QString& fromDate, const QString& toDate) {
    const QVariant v = db::scalar(
        con(),
        // The entries before the from date and those from it to the to date: those before the later
        // of the from date and the day after the to date, bounded in the index's condition, whose
        // dates are worked out once rather than for every entry of the account's years.
        QStringLiteral("SELECT coalesce(sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)), 0) FROM %1 "
                       "WHERE PARTY_CD = ? AND WDATE < greatest(to_date(?, 'dd-mm-yyyy'), to_date(?, 'dd-mm-yyyy') + 1)")
            .arg(table("PARTYTRN")),
        {partyCode, fromDate, toDate});
    return db::decimalFromText(v.toString());
}

// Placeholders are positional, so each piece of SQL that adds one must append its value at the
// same point.
SqlStatement BuildLedgerBalanceSql(const QString& asOnDate, const QString& groupLevel1, const QString& groupClient,
                                   const QString& branch, const QString& subBranch, const QString& balanceKind,
                                   double minimumBalance, int includeSubAccounts, const QString& rmCode,
                                   const QString& exchange) {
    // Repeated in full because HAVING cannot use the names of the output columns.
    const QString bal = QStringLiteral("sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0))");
    SqlStatement s;
    s.sql = QStringLiteral("SELECT to_date(?, 'dd-mm-yyyy') AS ASON, t.PARTY_CD, m.PAR_NAME, m.BRANCHIND, m.GROUPCLIENT, "
                           "CASE WHEN %1 < 0 THEN -%1 ELSE 0 END AS DEBIT, CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS CREDIT "
                           "FROM %2 t JOIN %3 m ON m.PAR_CODE = t.PARTY_CD "
                           "WHERE t.WDATE < to_date(?, 'dd-mm-yyyy') + 1")
                .arg(bal, table("PARTYTRN"), table("PARTYMST"));
    s.args = {asOnDate, asOnDate};
    const auto condition = [&s](const char* column, const QString& value) {
        // An empty filter means no restriction.
        if (value.isEmpty()) return;
        s.sql += QStringLiteral(" AND m.%1 = ?").arg(QLatin1String(column));
        s.args << value;
    };
    condition("GROUPLEVEL1", groupLevel1);
    condition("GROUPCLIENT", groupClient);
    condition("BRANCHIND", branch);
    condition("SUBBRANCHIND", subBranch);
    condition("RMCODE", rmCode);
    // These conditions drop single entries before the sum, so they change balances as well as the
    // list. The coalesce keeps entries with a null SCRIPCD, which NOT IN would otherwise lose.
    if (includeSubAccounts == 0)
        s.sql += QStringLiteral(" AND m.PAR_NAME NOT LIKE 'SM-%' AND m.PAR_NAME NOT LIKE 'DM-%'"
                                " AND coalesce(t.SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT')");
    QStringList marks;
    // With no party selected the list stays open to all parties.
    for (const QString& code : session().SelectedParties)
        if (!code.isEmpty()) {
            marks << QStringLiteral("?");
            s.args << code;
        }
    if (!marks.isEmpty()) s.sql += QStringLiteral(" AND m.PAR_CODE IN (%1)").arg(marks.join(QLatin1String(", ")));
    // Entries with a null SETTNO, such as the opening charges posted above, count only under
    // "ALL".
    if (exchange != QLatin1String("ALL")) {
        // The posting run marks each bill entry with its exchange's letter.
        s.sql += QStringLiteral(" AND t.SETTNO = ?");
        s.args << GetExchangeLetter(exchange);
    }
    s.sql += QStringLiteral(" GROUP BY t.PARTY_CD, m.PAR_NAME, m.BRANCHIND, m.GROUPCLIENT HAVING %1 <> 0").arg(bal);
    // Any other kind keeps both sides.
    if (balanceKind == QLatin1String("DEBIT")) s.sql += QStringLiteral(" AND %1 < 0").arg(bal);
    else if (balanceKind == QLatin1String("CREDIT")) s.sql += QStringLiteral(" AND %1 > 0").arg(bal);
    // The minimum is exclusive and applies to either side: with 100, a balance of -100 is left out
    // and -100.01 is listed.
    s.sql += QStringLiteral(" AND abs(%1) > ?::numeric ORDER BY t.PARTY_CD").arg(bal);
    s.args << db::doubleText15(minimumBalance);
    return s;
}

}  // namespace common
