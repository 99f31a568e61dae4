/*
 * Posts the day's STT payment read from an exchange file as two balancing ledger rows, and removes
 * them again. prepareSttPosting tests the request and the file and returns the amount without
 * writing; postStt takes that amount and writes the rows in one transaction. The two share no
 * state beyond the arguments and the login session, so the same request has to go to both. Posting
 * and deleting use the same removal, so a day posted again is replaced and not doubled.
 */
#include "posting/bills/stt_bank_posting.h"

#include <QDir>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "trades/brokerage/brokerage_db.h"

namespace posting {

namespace {

// Marks the rows of this posting in the ledger. removeStt finds them by it, so rows written under
// another value would stay behind.
const QString kBillNo = QStringLiteral("FSTT-BANK");

[[noreturn]] void refuse(const QString& text) { throw common::Refusal(QStringLiteral("Validate"), text); }

void refuseLocked(const QDate& day, const QString& exchange) {
    if (common::IsDateLocked(day, common::session().LoginUserId, exchange))
        throw common::Refusal(QStringLiteral("Validate"), common::kDateLockedText, ui::Icon::Critical);
}

// Removes the exchange's posting of the trade date (inside the caller's transaction).
void removeStt(const QSqlDatabase& db, const QString& exchange, const QDate& tradeDate) {
    // SETTNO is compared with IS NOT DISTINCT FROM because a plain = matches no row when both
    // sides are null. VALUE_DATE holds the trade date, so the rows are found whatever posting date
    // they carry.
    db::execute(db,
                brokerage::sqlText(QStringLiteral("DELETE FROM {PARTYTRN} WHERE VALUE_DATE = ? AND TRN_TYPE = 'F' AND BILLNO = ? "
                                                  "AND SEGMENT = ? AND SETTNO IS NOT DISTINCT FROM ?")),
                {tradeDate, kBillNo, exchange, db::bindValue(common::GetExchangeLetter(exchange))});
}

}  // namespace

// Field positions count from 1; prepareSttPosting subtracts 1 before indexing the split line.
SttLayout sttLayout(const QString& exchange) {
    return brokerage::exchangeOf(exchange) == QLatin1String("NFO") ? SttLayout{2, 4} : SttLayout{1, 12};
}

// For a trade date of 5 March 2024 the name ends in "_05032024.Csv".
QString defaultSttFileName(const QDate& tradeDate) {
    return QDir(common::GetFoFolder())
        .filePath(QStringLiteral("F_STT01_") + common::GetBseTradingMemberId() + QLatin1Char('_') +
                  tradeDate.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".Csv"));
}

db::Decimal prepareSttPosting(const SttRequest& r) {
    if (r.fileName.trimmed().isEmpty()) refuse(QStringLiteral("File Name is Missing!"));
    const QString ex = brokerage::exchangeOf(r.exchange);
    refuseLocked(r.tradeDate, ex);
    const auto account = [](const QString& code, const QString& box) {
        if (code.trimmed().isEmpty() || !common::PartyExists(code.trimmed()))
            refuse(QStringLiteral("%1 \"%2\" is not a ledger account. Nothing was posted.").arg(box, code.trimmed()));
    };
    account(r.bankCode, QStringLiteral("Bank Code"));
    account(r.controlAccount, QStringLiteral("STT Control A/c"));
    QString line;
    try {
        // Only the first line counts; an empty file gives an empty string here.
        line = files::readAnsiLines(r.fileName).value(0);
    } catch (const files::FileError& e) {
        throw common::Refusal(QString(), QString::fromStdString(e.what()), ui::Icon::None);
    }
    const QStringList fields = line.split(QLatin1Char(','));
    const SttLayout layout = sttLayout(ex);
    // An empty first line has no date to test; its amount refuses it below.
    if (!line.isEmpty()) {
        QDate fileDate;
        // A line with too few fields yields an empty string, not an out-of-range access. A date
        // that can't be read is refused just like a date of another day.
        if (!common::readDateText(common::rewriteDateText(fields.value(layout.dateField - 1).trimmed()), &fileDate) ||
            fileDate != r.tradeDate)
            refuse(QStringLiteral("File Does not belong to Given Date!"));
    }
    QString amount;
    if (!common::readNumber(fields.value(layout.amountField - 1), &amount))
        refuse(QStringLiteral("Line 1, field %1 is not an amount. Nothing was posted.").arg(layout.amountField));
    return db::decimalFromText(amount);
}

QString sttQuestion(const db::Decimal& amount) {
    return QStringLiteral("Amount: ") + db::decimalToText(amount, 2) + QStringLiteral(" Posted ");
}

// Relies on prepareSttPosting for the tests of accounts, file and date lock; none is repeated
// here.
void postStt(const SttRequest& r, const db::Decimal& amount) {
    const auto& s = common::session();
    const QString ex = brokerage::exchangeOf(r.exchange);
    const QString narration = QStringLiteral("STT FOR THE DAY(") + common::dateText(r.tradeDate) +
                              (ex == QLatin1String("NFO") ? QStringLiteral(")(FO)") : QStringLiteral(")(BFO)"));
    db::Transaction tx(s.Con1);
    common::lockDay(s.Con1, s.user, ex, r.tradeDate);
    // Runs before the insert, which would otherwise be deleted too. For an amount of 1500, leg 1
    // credits the bank 1500 and leg 2 debits the control account 1500. The values bind by
    // position, so the amount comes last, as its placeholder stands in the FROM clause.
    removeStt(s.Con1, ex, r.tradeDate);
    // The bank row, then the control account's row, under one control number.
    db::execute(s.Con1,
                brokerage::sqlText(QStringLiteral(
                    "INSERT INTO {PARTYTRN} (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, CHQNO, SCRIPCD, TRN_TYPE, TR_DATE, VALUE_DATE, "
                    "  POSTED, CONTROLNO, CBILLNO, SBILLNO, USERID, SETTNO, SEGMENT, CHNGDATE, CHNGTIME, MACHINEIP) "
                    "SELECT CASE l.LEG WHEN 1 THEN ? ELSE ? END, ?, ?, CASE l.LEG WHEN 1 THEN 0 ELSE a.AMT END, "
                    "  CASE l.LEG WHEN 1 THEN a.AMT ELSE 0 END, ?, '0', 'F&O', 'F', ?, ?, 'Y', a.CTL, ?, ?, ?, ?, ?, current_date, "
                    "  to_char(localtimestamp, 'HH24:MI:SS'), ? "
                    "FROM (SELECT ?::numeric AS AMT, nextval('{SYSDBSEQUENCE}') AS CTL) a CROSS JOIN (VALUES (1), (2)) l(LEG) "
                    "ORDER BY l.LEG")),
                {r.bankCode.trimmed(), r.controlAccount.trimmed(), r.postingDate, narration, kBillNo, r.tradeDate, r.tradeDate, kBillNo,
                 kBillNo, db::bindValue(s.LoginUserId.toUpper()), db::bindValue(common::GetExchangeLetter(ex)), ex,
                 db::bindValue(s.MachineIp), db::decimalToText(amount)});
    tx.commit();
}

void deleteSttPosting(const QString& exchange, const QDate& tradeDate) {
    const auto& s = common::session();
    const QString ex = brokerage::exchangeOf(exchange);
    // Tested here because no prepareSttPosting precedes a deletion.
    refuseLocked(tradeDate, ex);
    db::Transaction tx(s.Con1);
    common::lockDay(s.Con1, s.user, ex, tradeDate);
    removeStt(s.Con1, ex, tradeDate);
    tx.commit();
}

}  // namespace posting
