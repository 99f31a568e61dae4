#include "posting/margin/margin_common.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

#include <QStringList>

namespace posting::margin {

QString RunContext::nextControl() const {
    return QStringLiteral("nextval('%1')").arg(db::qualified(owner, QStringLiteral("SYSDBSEQUENCE")));
}

RunContext sessionRun() {
    const common::Session& s = common::session();
    return RunContext{s.Con1, s.user, s.LoginUserId, s.MachineIp};
}

void refuse(const QString& text, QWidget* focus, const QString& title) {
    throw common::Refusal(title, text, ui::Icon::Information, focus);
}

void refuseNothingPosted(const QString& why, QWidget* focus) {
    refuse(QStringLiteral("Nothing was posted: ") + why, focus, QStringLiteral("Message"));
}

QString noMarginRowsNote(const QDate& day, const QDate& rev, bool removed, bool reversed) {
    const QString format = QStringLiteral("dd-MM-yyyy");
    QStringList did;
    if (removed) did << QStringLiteral("the earlier posting of %1 was removed").arg(day.toString(format));
    if (reversed) did << QStringLiteral("the margin entries of %1 were reversed").arg(rev.toString(format));
    if (did.isEmpty()) return {};
    return QStringLiteral("no margin rows for %1; %2").arg(day.toString(format), did.join(QStringLiteral(" and ")));
}

QString completedQuestion(const QString& note) {
    return note.isEmpty() ? kCompletedQuestion : kCompletedQuestion + QStringLiteral(": ") + note + QLatin1Char('.');
}

void requireDate(const QDate& d, const QString& text, QWidget* focus) {
    if (!d.isValid()) refuse(text, focus, QStringLiteral("Message"));
}

QString letterOf(const QString& exchange, QWidget* focus) {
    const QString letter = common::GetExchangeLetter(exchange.trimmed().toUpper());
    if (letter.isEmpty())
        refuse(QStringLiteral("The exchange %1 has no settlement letter: its margins cannot be posted.").arg(exchange), focus);
    return letter;
}

ExchangeRows::ExchangeRows(const QString& e, QWidget* focus)
    : exchange(e.trimmed().toUpper()), letter(letterOf(exchange, focus)),
      sql(QStringLiteral("substr(coalesce(SETTNO, 'F'), 1, 1) = ?")), args{letter} {
    if (letter != QLatin1String("T")) return;
    sql += QStringLiteral(" AND coalesce(SEGMENT, 'SLB') = ?");
    args << exchange;
}

void requireAccount(const RunContext& c, const QString& code, QWidget* focus) {
    if (code.trimmed().isEmpty()) refuse(QStringLiteral("Control A/c is Missing!"), focus, QStringLiteral("Message"));
    if (!db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(c.table(QStringLiteral("PARTYMST"))), {code.trimmed()}))
        refuse(QStringLiteral("Invalid Code!"), focus);
}

QString checkPostingInputs(const RunContext& c, const QDate& margin, const QDate& rev, const QDate& posting, const QString& control,
                           const QString& exchange, QWidget* const boxes[4]) {
    requireDate(margin, QStringLiteral("Margin Date is Missing!"), boxes[0]);
    requireDate(rev, QStringLiteral("Reverse Margin Date is Missing!"), boxes[1]);
    requireDate(posting, QStringLiteral("Posting Date is Missing!"), boxes[2]);
    requireAccount(c, control, boxes[3]);
    return letterOf(exchange);
}

void refuseLocked(const QDate& d, const RunContext& c, const QString& exchange) {
    if (common::IsDateLocked(d, c.userId, exchange)) refuse(common::kDateLockedText);
}

void refuseLockedRows(const RunContext& c, const QString& exchange, const QString& where, const QVariantList& args) {
    db::Query q(c.db, QStringLiteral("SELECT DISTINCT WDATE FROM %1 WHERE %2 AND WDATE IS NOT NULL").arg(c.table(QStringLiteral("PARTYTRN")), where),
                args);
    while (q.next()) refuseLocked(q.date(0), c, exchange);
}

QString pairInsert(const RunContext& c, const QList<LegColumn>& columns, const QString& from, const QString& keep) {
    QStringList names, values;
    for (const LegColumn& col : columns) {
        names << col.name;
        values << (col.second.isNull() || col.second == col.first
                       ? col.first
                       : QStringLiteral("CASE l.LEG WHEN 1 THEN %1 ELSE %2 END").arg(col.first, col.second));
    }
    return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %6 CROSS JOIN (VALUES (1), (2)) l(LEG)%7")
        .arg(c.table(QStringLiteral("PARTYTRN")), names.join(QStringLiteral(", ")), kStampColumns, values.join(QStringLiteral(", ")),
             kStampValues, from, keep.isEmpty() ? QString() : QStringLiteral(" WHERE ") + keep);
}

}  // namespace posting::margin
