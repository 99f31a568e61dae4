/*
 * Moves the brokerage held on a day's trades into the ledger as paired debit and credit rows, in
 * place of what an earlier run wrote. The account code is read from the parameters first, and both
 * the reading overload and the range run stop when it is empty. The day procedure then takes the
 * day lock, deletes and inserts; it leaves the transaction to its caller, while the range run
 * opens and commits one for each calendar day.
 */
#include "posting/bills/brok_ac_post.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "masters/settlement/working_days.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace posting {

namespace {

const QString kBillNo = QStringLiteral("Brok.Trf");

// The installation that keeps the brokerage account in FOBROKACCOUNT.
bool accountInFoColumn() { return common::session().CompanyName.startsWith(QLatin1String("PRAVQ")); }

}  // namespace

QString brokerageAccountCode(const QSqlDatabase& db, const QString& exchange) {
    const QString ex = brokerage::exchangeOf(exchange);
    // "Brokerage A/c Code(Charge)" of the Parameters window is FOBROKACCOUNT and no window writes
    // BROKACCOUNT: an empty BROKACCOUNT takes the account the operator set there.
    const QString column = accountInFoColumn() ? QStringLiteral("FOBROKACCOUNT")
                                               : QStringLiteral("coalesce(nullif(trim(BROKACCOUNT), ''), FOBROKACCOUNT)");
    // Just the column and table names are set into the text, both from literals; the exchange is
    // bound. A parameter row with an empty EXCHANGE counts as NFO, matching the table chosen for
    // that exchange.
    const QString sql = brokerage::sqlText(
        QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
            .arg(column, ex == QLatin1String("NFO") ? QStringLiteral("{PARA}") : QStringLiteral("{PARA_FIXES}")));
    return db::scalar(db, sql, {ex}).toString().trimmed();
}

int postBrokerageDay(const QSqlDatabase& db, const QString& exchange, const QDate& day, const QString& accountCode,
                     bool deleteOnly) {
    const auto& s = common::session();
    const QString ex = brokerage::exchangeOf(exchange);
    const QVariant letter = db::bindValue(common::GetExchangeLetter(ex));
    common::lockDay(db, s.user, ex, day);
    // VALUE_DATE holds the trade day while WDATE holds the posting date, so an earlier transfer is
    // found again even if the posting interval has changed since. SETTNO can be NULL for an
    // exchange without a letter, and a plain = would never match such a row.
    db::execute(db,
                brokerage::sqlText(QStringLiteral("DELETE FROM {PARTYTRN} WHERE VALUE_DATE = ? AND BILLNO = ? AND SCRIPCD = 'F&O' "
                                                  "AND TRN_TYPE = 'V' AND SEGMENT = ? AND SETTNO IS NOT DISTINCT FROM ?")),
                {day, kBillNo, ex, letter});
    // The result counts written rows, so a removal gives 0. A posting gives two per group:
    // brokerage of 80 on FUTIDX and 40 on FUTSTK falls into one group, FUT plus IDX, and becomes a
    // debit of 120 on FUTIDX and a credit of 120 on accountCode.
    if (deleteOnly) return 0;
    // The exchange's own interval, as its bills of the day take it.
    const QDate postingDate = settlement::AddWorkingDays(day, static_cast<qint16>(common::GetMtmDays(ex)));
    // One control number per group, shared by its two legs: the group leg first.
    return db::execute(
        db,
        brokerage::sqlText(QStringLiteral(
            "WITH g AS (SELECT coalesce(substr(INSTRUMENT_TYPE, 1, 3), '') || 'IDX' AS GRP, sum(TRN_BROK) AS AMT "
            "           FROM {SLBTRNMAST} WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
            "           AND TRADESTATUS NOT IN ('BF', 'CF') GROUP BY 1 HAVING coalesce(sum(TRN_BROK), 0) <> 0), "
            "n AS (SELECT GRP, AMT, nextval('{SYSDBSEQUENCE}') AS CTL FROM g ORDER BY GRP) "
            "INSERT INTO {PARTYTRN} (WDATE, PARTY_CD, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, VALUE_DATE, TR_DATE, "
            "  DELVPOST, CONTROLNO, SETTNO, SEGMENT, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
            "SELECT ?, CASE l.LEG WHEN 1 THEN n.GRP ELSE ? END, "
            "  CASE l.LEG WHEN 1 THEN 'Trf. To Brokerage A/C' ELSE 'Brokerage For The Day=' || n.GRP END, "
            "  CASE l.LEG WHEN 1 THEN n.AMT ELSE 0 END, CASE l.LEG WHEN 1 THEN 0 ELSE n.AMT END, ?, 'F&O', 'V', ?, ?, "
            "  'B', n.CTL, ?, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ? "
            "FROM n CROSS JOIN (VALUES (1), (2)) l(LEG) ORDER BY n.CTL, l.LEG")),
        {day, ex, postingDate, accountCode, kBillNo, day, day, letter, ex, db::bindValue(s.LoginUserId.toUpper()),
         db::bindValue(s.MachineIp)});
}

bool postBrokerageDay(const QSqlDatabase& db, const QString& exchange, const QDate& day, bool deleteOnly) {
    const QString account = brokerageAccountCode(db, exchange);
    // A missing account stops a delete-only run too, although the deletion itself does not use the
    // code.
    if (account.isEmpty()) return false;
    postBrokerageDay(db, exchange, day, account, deleteOnly);
    return true;
}

int postBrokerageRange(const QString& exchange, const QDate& from, const QDate& to, bool deleteOnly) {
    const auto& s = common::session();
    const QString ex = brokerage::exchangeOf(exchange);
    const QString account = brokerageAccountCode(s.Con1, ex);
    if (account.isEmpty()) throw common::Refusal(QStringLiteral("Validate"), kBrokAccountMissing);
    // A locked day locks every earlier one: the first day decides for the range.
    if (from <= to && common::IsDateLocked(from, s.LoginUserId, ex))
        throw common::Refusal(QStringLiteral("Validate"), common::kDateLockedText, ui::Icon::Critical);
    int rows = 0;
    // Holidays are run as well: a day without brokerage still loses its earlier transfer and adds
    // 0 to the count. When from is later than to, no day runs and the result is 0.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // Each day commits by itself, so the days before a failing one stay posted.
        db::Transaction tx(s.Con1);
        rows += postBrokerageDay(s.Con1, ex, day, account, deleteOnly);
        tx.commit();
    }
    return rows;
}

QString noBrokerageText(const QString& exchange, const QDate& from, const QDate& to) {
    const QString days = from == to ? common::dateText(from) : common::dateText(from) + QStringLiteral(" to ") + common::dateText(to);
    return QStringLiteral("No trades with brokerage for %1 on %2: nothing was posted.").arg(brokerage::exchangeOf(exchange), days);
}

}  // namespace posting
