/*
 * Saves and looks up two maps, FOREVERSE_CODE by code and exchange and TMID by member id and
 * exchange. Both saves check their input, normalise it and go through upsert, which tries the
 * update first and inserts only if no row was hit. The returned MapSave tells which happened, and
 * mapSaveMessage turns it into text. Lookups normalise their arguments in the same way, so text
 * typed in lower case or with spaces finds the saved row.
 */
#include "trades/utilities/code_maps.h"

#include <QRegularExpression>

#include "common/refusal.h"
#include "platform/db/db.h"

namespace trades::utilities {

namespace {

// Marked noreturn because it always throws; callers can carry on below it as if the value had
// passed.
[[noreturn]] void refuse(const QString& text) { throw common::Refusal(QStringLiteral("Validate"), text); }

// Text of spaces alone counts as blank. The label becomes the start of the message, as in "Client
// Code is Blank!".
void required(const QString& value, const QString& label) {
    if (value.trimmed().isEmpty()) refuse(label + QStringLiteral(" is Blank!"));
}

// One row per key: the row of the key is updated, or added when there is none.
MapSave upsert(const QSqlDatabase& db, const QString& update, const QString& insert, const QVariantList& updateArgs,
               const QVariantList& insertArgs) {
    // Update and insert share one transaction, and the count of updated rows decides whether the
    // insert runs. The two argument lists are separate because the statements name the same values
    // in a different order.
    db::Transaction tx(db);
    const bool updated = db::execute(db, update, updateArgs) > 0;
    if (!updated) db::execute(db, insert, insertArgs);
    tx.commit();
    return updated ? MapSave::Updated : MapSave::Added;
}

}  // namespace

QString mapSaveMessage(MapSave saved) {
    return saved == MapSave::Added ? QStringLiteral("Successfully Save") : QStringLiteral("Successfully Updated ");
}

MapSave saveReverseCode(const QSqlDatabase& db, const QString& owner, const QString& code, const QString& reverse, const QString& exchange) {
    required(code, QStringLiteral("Client Code"));
    required(reverse, QStringLiteral("Reverse Code"));
    required(exchange, QStringLiteral("Exchange"));
    const QString c = code.trimmed().toUpper(), r = reverse.trimmed().toUpper(), e = exchange.trimmed().toUpper();
    const QString table = db::qualified(owner, QStringLiteral("FOREVERSE_CODE"));
    // The update binds reverse, code, exchange, with the new value ahead of the key; the insert
    // binds code, reverse, exchange. Swapping the first two would store the map backwards.
    return upsert(db, QStringLiteral("UPDATE %1 SET REVERSE = ? WHERE CODE = ? AND EXCHANGE = ?").arg(table),
                  QStringLiteral("INSERT INTO %1 (CODE, REVERSE, EXCHANGE) VALUES (?, ?, ?)").arg(table), {r, c, e}, {c, r, e});
}

// A blank exchange asks for NFO, and a row stored without one is both matched and returned as NFO.
QList<QStringList> reverseCodes(const QSqlDatabase& db, const QString& owner, const QString& exchange) {
    db::Query q(db, QStringLiteral("SELECT CODE, REVERSE, coalesce(nullif(EXCHANGE, ''), 'NFO') FROM %1 "
                                   "WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? ORDER BY CODE")
                        .arg(db::qualified(owner, QStringLiteral("FOREVERSE_CODE"))),
                {exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper()});
    QList<QStringList> out;
    while (q.next()) out << QStringList{q.text(0), q.text(1), q.text(2)};
    return out;
}

QString reverseCodeOf(const QSqlDatabase& db, const QString& owner, const QString& code, const QString& exchange) {
    return db::scalar(db, QStringLiteral("SELECT REVERSE FROM %1 WHERE CODE = ? AND EXCHANGE = ?").arg(db::qualified(owner, QStringLiteral("FOREVERSE_CODE"))),
                      {code.trimmed().toUpper(), exchange.trimmed().toUpper()})
        .toString();
}

bool reverseCodeMapped(const QSqlDatabase& db, const QString& owner, const QString& code) {
    return db::exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE CODE = ?").arg(db::qualified(owner, QStringLiteral("FOREVERSE_CODE"))),
                      {code.trimmed().toUpper()});
}

// Returns the trimmed digits as text and keeps leading zeros: " 00123 " gives "00123", while "12A"
// and a nine-digit number give an empty string.
QString memberIdNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    const QString t = text.trimmed();
    return digits.match(t).hasMatch() ? t : QString();
}

MapSave saveMemberId(const QSqlDatabase& db, const QString& owner, const QString& id, const QString& code, const QString& exchange) {
    // The blank test comes first so that an empty box gets its own message and not the one about
    // eight digits.
    required(id, QStringLiteral("TM ID"));
    const QString number = memberIdNumber(id);
    if (number.isEmpty()) refuse(QStringLiteral("TM ID must be a number of up to eight digits!"));
    required(code, QStringLiteral("Code"));
    required(exchange, QStringLiteral("Exchange"));
    const QString c = code.trimmed().toUpper(), e = exchange.trimmed().toUpper();
    const QString table = db::qualified(owner, QStringLiteral("TMID"));
    // The cast makes the id compare as a number, so "00123" updates the row saved as 123 and does
    // not add a second one.
    return upsert(db, QStringLiteral("UPDATE %1 SET CODE = ? WHERE TMID = CAST(? AS numeric) AND EXCHANGE = ?").arg(table),
                  QStringLiteral("INSERT INTO %1 (TMID, CODE, EXCHANGE) VALUES (CAST(? AS numeric), ?, ?)").arg(table), {c, number, e},
                  {number, c, e});
}

QString memberIdCode(const QSqlDatabase& db, const QString& owner, const QString& id, const QString& exchange) {
    const QString number = memberIdNumber(id);
    // Text that is no valid id gives an empty code without a query, so the cast below only
    // receives digits.
    if (number.isEmpty()) return {};
    return db::scalar(db, QStringLiteral("SELECT CODE FROM %1 WHERE TMID = CAST(? AS numeric) AND EXCHANGE = ?").arg(db::qualified(owner, QStringLiteral("TMID"))),
                      {number, exchange.trimmed().toUpper()})
        .toString();
}

}  // namespace trades::utilities
