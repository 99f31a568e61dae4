/*
 * Turns the lines of a calendar file into schedule records and writes them to SETTFILE.
 * CheckCalendarFile parses without touching the database and returns either records or an error.
 * ApplyCalendar checks nothing again, so the error has to be looked at first. The settlement
 * number from CalendarSettNo is the key that ties a line to its row.
 */
#include "masters/settlement/calendar_import.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"

namespace settlement {

CalendarCheck CheckCalendarFile(const QStringList& lines, CalendarExchange exchange, const QDate& startDate) {
    CalendarCheck out;
    static const char* const kFieldNames[] = {"period from", "period to", "pay-in date", "pay-out date"};
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int lineNo = i + 1;
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(','));
        // An NSE line starting "Q,2019123" gives SQ9123. The field count is tested only further
        // down, so value(1) is used because it gives an empty text on a short line where at(1)
        // would be out of range.
        const QString settNo = CalendarSettNo(exchange, f.at(0), f.value(1));
        if (settNo.isEmpty()) continue;
        // Drops the records collected so far, so an error never comes with a partial list.
        auto fail = [&](const QString& why) {
            out.records.clear();
            out.error = QStringLiteral("Line %1: %2\n%3").arg(lineNo).arg(why, line);
            return out;
        };
        if (f.size() < 6) return fail(QStringLiteral("the line has %1 fields, 6 are needed").arg(f.size()));
        QDate dates[4];
        for (int d = 0; d < 4; ++d)
            if (!common::readDateText(f.at(2 + d), &dates[d]))
                return fail(QStringLiteral("the %1 \"%2\" is not a date").arg(QString::fromLatin1(kFieldNames[d]), f.at(2 + d)));
        if (!startDate.isValid()) return fail(QStringLiteral("the start date is not a date"));
        // A period starting on the start date itself is kept.
        if (dates[0] < startDate) continue;
        out.records.append({lineNo, settNo, f.at(1), dates[0], dates[1], dates[2], dates[3]});
    }
    return out;
}

CalendarImportResult ApplyCalendar(const QList<CalendarRecord>& records) {
    const auto& s = common::session();
    const QString table = s.table(QStringLiteral("SETTFILE"));
    CalendarImportResult result;
    db::Transaction tx(s.Con1);
    for (const CalendarRecord& r : records) {
        // SETTNO stands last so that one list of values fits both the UPDATE and the INSERT.
        const QVariantList values{r.nseSettNo, r.periodFrom, r.periodTo, r.payinDate, r.payoutDate, r.settNo};
        const int n = db::execute(s.Con1,
                                  QStringLiteral("UPDATE %1 SET NSESETTNO = ?, PERIODFROM = ?, PERIODTO = ?, PAYINDATE = ?, "
                                                 "PAYOUTDATE = ? WHERE SETTNO = ?")
                                      .arg(table),
                                  values);
        // Two records with the same new number count as one insert and one update.
        if (n > 0) {
            ++result.updated;
            continue;
        }
        db::execute(s.Con1,
                    QStringLiteral("INSERT INTO %1 (NSESETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, SETTNO) "
                                   "VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    values);
        ++result.inserted;
    }
    tx.commit();
    return result;
}

}  // namespace settlement
