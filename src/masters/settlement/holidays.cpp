/*
 * Reads and writes the holiday, series and reverse settlement tables on the session's connection.
 * Savers look for an existing row and write inside one transaction, and leaving before the commit
 * keeps nothing. Holidays saved singly carry the exchange SLB while those from a file carry NULL,
 * and that mark decides which rows SaveHoliday and DeleteHoliday see. CheckHolidayFile only
 * parses; its rows are then given to ApplyHolidays.
 */
#include "masters/settlement/holidays.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"

namespace settlement {

namespace {

const common::Session& s() { return common::session(); }
// A table name cannot be a bound parameter, so the session's form of it is put into the SQL text;
// the values themselves are bound.
QString t(const char* table) { return s().table(QString::fromLatin1(table)); }
const QString kSlb = QStringLiteral("SLB");

}  // namespace

// The optional, not the text, tells whether the date is a holiday, since a row may have no reason.
// The query sets no order, so with several rows on the date the server decides whose reason comes
// back.
std::optional<QString> HolidayReason(const QDate& date) {
    db::Query q(s().Con1, QStringLiteral("SELECT REASON FROM %1 WHERE HDATE = ? LIMIT 1").arg(t("HOLIDAY")), {date});
    if (!q.next()) return std::nullopt;
    return q.text(0);
}

HolidaySave SaveHoliday(const QDate& date, const QString& reason) {
    db::Transaction tx(s().Con1);
    // A date imported from a file has a NULL exchange, which "=" never matches, so it can still be
    // given an SLB row of its own.
    if (db::exists(s().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE HDATE = ? AND EXCHANGE = ?").arg(t("HOLIDAY")),
                   {date, kSlb}))
        return HolidaySave::AlreadyExists;
    db::execute(s().Con1, QStringLiteral("INSERT INTO %1 (HDATE, REASON, EXCHANGE) VALUES (?, ?, ?)").arg(t("HOLIDAY")),
                {date, reason, kSlb});
    tx.commit();
    return HolidaySave::Added;
}

// Rows imported from a file have a NULL exchange and are therefore left in place, even when date
// and reason agree.
int DeleteHoliday(const QDate& date, const QString& reason) {
    return db::execute(s().Con1,
                       QStringLiteral("DELETE FROM %1 WHERE HDATE = ? AND EXCHANGE = ? AND coalesce(REASON, '') = coalesce(?, '')")
                           .arg(t("HOLIDAY")),
                       {date, kSlb, reason});
}

QList<HolidayRow> ListHolidays() {
    db::Query q(s().Con1, QStringLiteral("SELECT HDATE, REASON, EXCHANGE FROM %1").arg(t("HOLIDAY")));
    QList<HolidayRow> out;
    while (q.next()) out.append({q.date(0), q.text(1), q.text(2)});
    return out;
}

HolidayFileCheck CheckHolidayFile(const QStringList& lines) {
    HolidayFileCheck out;
    // value(0) gives an empty text for a file without lines, which then fails the header test.
    const QStringList header = lines.value(0).split(QLatin1Char(','));
    // Both header fields are compared exactly, including case and blanks; further fields are
    // ignored.
    out.validHeader = header.size() >= 2 && header.at(0) == QLatin1String("ORLEND") &&
                      header.at(1) == QLatin1String("NSE HOLIDAY FILE");
    // A wrong header leaves the error empty, so the caller has to test validHeader as well as
    // error.
    if (!out.validHeader) return out;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(','));
        HolidayRow row;
        // The count is tested first because f.at(1) is read below and needs a second field.
        if (f.size() < 2 || !common::readDateText(f.at(0), &row.date)) {
            out.rows.clear();
            out.error = QStringLiteral("Line %1 is not a date and a reason:\n%2").arg(i + 1).arg(line);
            return out;
        }
        row.reason = f.at(1);
        out.rows.append(row);
    }
    return out;
}

void ApplyHolidays(const QList<HolidayRow>& rows) {
    db::Transaction tx(s().Con1);
    for (const HolidayRow& r : rows) {
        // Deletes the date's rows of every exchange, SLB ones included. When a date occurs twice
        // in the list, the second pass removes the row the first one inserted, so the last reason
        // stays.
        db::execute(s().Con1, QStringLiteral("DELETE FROM %1 WHERE HDATE = ?").arg(t("HOLIDAY")), {r.date});
        db::execute(s().Con1, QStringLiteral("INSERT INTO %1 (HDATE, REASON, EXCHANGE) VALUES (?, ?, NULL)").arg(t("HOLIDAY")),
                    {r.date, r.reason});
    }
    tx.commit();
}

std::optional<SeriesRow> FindSeries(const QString& series) {
    db::Query q(s().Con1, QStringLiteral("SELECT SERIES, NEARMNTH, FARMNTH, EXP FROM %1 WHERE SERIES = ? LIMIT 1").arg(t("SERIES")),
                {series});
    if (!q.next()) return std::nullopt;
    return SeriesRow{q.text(0), q.text(1), q.text(2), q.date(3)};
}

bool SaveSeries(const SeriesRow& r) {
    db::Transaction tx(s().Con1);
    // The update doubles as the test for existence: no row changed means the series is new and is
    // inserted below.
    const int n = db::execute(s().Con1,
                              QStringLiteral("UPDATE %1 SET NEARMNTH = ?, FARMNTH = ?, EXP = ? WHERE SERIES = ?").arg(t("SERIES")),
                              {r.nearMonth, r.farMonth, r.expiry, r.series});
    if (n == 0)
        db::execute(s().Con1, QStringLiteral("INSERT INTO %1 (SERIES, NEARMNTH, FARMNTH, EXP) VALUES (?, ?, ?, ?)").arg(t("SERIES")),
                    {r.series, r.nearMonth, r.farMonth, r.expiry});
    tx.commit();
    return n == 0;
}

QList<SeriesRow> ListSeries() {
    db::Query q(s().Con1, QStringLiteral("SELECT SERIES, NEARMNTH, FARMNTH, EXP FROM %1 ORDER BY NEARMNTH").arg(t("SERIES")));
    QList<SeriesRow> out;
    while (q.next()) out.append({q.text(0), q.text(1), q.text(2), q.date(3)});
    return out;
}

// A type can have one row for each of several expiries, and the query sets no order among them, so
// the server decides which one is returned.
std::optional<RevSettRow> FindRevSettByType(const QString& type) {
    db::Query q(s().Con1, QStringLiteral("SELECT TYPE, EXPDATE, NSESETTNO FROM %1 WHERE TYPE = ? LIMIT 1").arg(t("REV_SETTNO")),
                {type});
    if (!q.next()) return std::nullopt;
    return RevSettRow{q.text(0), q.date(1), q.text(2)};
}

// Suppose type A with one expiry holds 2019123. Saving 2019124 for the same pair rewrites the
// number in that row, unless 2019124 already stands in a row, which is refused. Saving 2019123
// with another expiry moves its row to that expiry, provided no other number holds the new pair. A
// number and a pair that are both unknown give a new row.
bool SaveRevSett(const RevSettRow& r) {
    // Characters 4 to 7 of the number name its settlement in the schedule ("SR" and those four
    // digits), where the trade import looks for it.
    const QString number = r.nseSettNo.trimmed();
    // The length test also protects the loop, which reads up to index 6 and runs only while digits
    // is true.
    bool digits = number.size() >= 7 && number.size() <= 8;
    // For 2019123 the indexes 3 to 6 hold 9, 1, 2 and 3. QChar::isDigit also accepts the digits of
    // other scripts, so the second test keeps to ASCII.
    for (int i = 3; digits && i < 7; ++i) digits = number[i].isDigit() && number[i].unicode() < 0x80;
    if (!digits)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The reverse settlement number %1 has no settlement in it: it has 7 or 8 characters, of which the "
                                             "4th to the 7th are the digits of its settlement (2019123 belongs to SR9123). Nothing was saved.")
                                  .arg(number),
                              ui::Icon::Information);
    db::Transaction tx(s().Con1);
    // One row per series type and expiry: the trade import finds the number by them.
    db::Query other(s().Con1, QStringLiteral("SELECT NSESETTNO FROM %1 WHERE TYPE = ? AND EXPDATE = ? AND NSESETTNO IS DISTINCT FROM ? LIMIT 1")
                                  .arg(t("REV_SETTNO")),
                    {r.type, r.expiry, number});
    // Looks for the number under any type and expiry. Both look-ups come before the first write,
    // so a refusal has nothing to undo.
    const bool numberKnown =
        db::exists(s().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE NSESETTNO = ?").arg(t("REV_SETTNO")), {number});
    // A row here means the pair holds a different number. IS DISTINCT FROM counts a NULL number as
    // different too, which "<>" would not.
    if (other.next()) {
        if (numberKnown)
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("The type %1 with the expiry %2 already has the reverse settlement number %3. Nothing was saved.")
                                      .arg(r.type, common::dateText(r.expiry), other.text(0)),
                                  ui::Icon::Information);
        // A corrected number replaces the one the type and expiry had.
        db::execute(s().Con1, QStringLiteral("UPDATE %1 SET NSESETTNO = ? WHERE TYPE = ? AND EXPDATE = ?").arg(t("REV_SETTNO")),
                    {number, r.type, r.expiry});
        tx.commit();
        return false;
    }
    // No other number holds the pair at this point, so the row of this number can take it. Saving
    // an unchanged row again also ends here and returns false.
    const int n = db::execute(s().Con1, QStringLiteral("UPDATE %1 SET TYPE = ?, EXPDATE = ? WHERE NSESETTNO = ?").arg(t("REV_SETTNO")),
                              {r.type, r.expiry, number});
    if (n == 0)
        db::execute(s().Con1, QStringLiteral("INSERT INTO %1 (TYPE, EXPDATE, NSESETTNO) VALUES (?, ?, ?)").arg(t("REV_SETTNO")),
                    {r.type, r.expiry, number});
    tx.commit();
    return n == 0;
}

QList<RevSettRow> ListRevSett() {
    db::Query q(s().Con1, QStringLiteral("SELECT TYPE, EXPDATE, NSESETTNO FROM %1").arg(t("REV_SETTNO")));
    QList<RevSettRow> out;
    while (q.next()) out.append({q.text(0), q.date(1), q.text(2)});
    return out;
}

}  // namespace settlement
