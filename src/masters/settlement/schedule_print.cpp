/*
 * Builds the type choices for printing and the request for the printed schedule. PrintTypeEntries
 * joins description and letter with "-" and PrintTypeLetter cuts them apart again, so both must
 * keep the same format. SchedulePrintRequest puts together SQL, arguments and layout, but does not
 * run the query.
 */
#include "masters/settlement/schedule_print.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "masters/settlement/settlement_types.h"

namespace settlement {

QStringList PrintTypeEntries(const QString& station) {
    QStringList out;
    for (const SettType& t : ListSettTypes(station)) {
        const QString entry = t.description + QLatin1Char('-') + t.type;
        // Types with the same description and letter give one entry, at the place of the first.
        if (!out.contains(entry)) out << entry;
    }
    out << QStringLiteral("ALL");
    return out;
}

QString PrintTypeLetter(const QString& typeEntry) {
    if (typeEntry.isEmpty() || typeEntry == QLatin1String("ALL")) return {};
    // "NORMAL-Q" gives "Q". Without a "-" value(1) is empty, which the request treats like ALL.
    return typeEntry.split(QLatin1Char('-')).value(1);
}

namespace {

report::Definition layout(const SchedulePrint& p) {
    report::Definition def;
    def.titleLines = {QStringLiteral("SETTLEMENT SCHEDULE")};
    def.pageHeader = {QStringLiteral("Exchange : %1    Settlement Type : %2").arg(p.stationName, p.typeEntry),
                      QStringLiteral("From %1 to %2").arg(p.dateFrom, p.dateTo), QStringLiteral("Page {page}")};
    const QString d = QStringLiteral("dd-MM-yyyy");
    // The first text of each column is a field name in the SELECT of SchedulePrintRequest, so a
    // field renamed there has to be renamed here.
    def.columns = {
        {QStringLiteral("SETTNO"), QStringLiteral("Sett No."), 8, report::Align::Left, {}},
        {QStringLiteral("NSESETTNO"), QStringLiteral("Exch.\nSett. No."), 15, report::Align::Left, {}},
        {QStringLiteral("PERIODFROM"), QStringLiteral("Period\nFrom"), 10, report::Align::Left, d},
        {QStringLiteral("PERIODTO"), QStringLiteral("Period\nTo"), 10, report::Align::Left, d},
        {QStringLiteral("PAYINDATE"), QStringLiteral("Payin\nDate"), 10, report::Align::Left, d},
        {QStringLiteral("PAYOUTDATE"), QStringLiteral("Payout\nDate"), 10, report::Align::Left, d},
        {QStringLiteral("DELVINDATE"), QStringLiteral("Delivery\nIn Date"), 10, report::Align::Left, d},
        {QStringLiteral("DELVOUTDATE"), QStringLiteral("Delivery\nOut Date"), 10, report::Align::Left, d},
    };
    def.totalLabel.clear();
    return def;
}

}  // namespace

common::ReportRequest SchedulePrintRequest(const SchedulePrint& p) {
    common::ReportRequest r;
    QDate from, to;
    // The query needs real dates, while the headings keep the texts as typed.
    common::readDateText(p.dateFrom, &from);
    common::readDateText(p.dateTo, &to);
    // The first three columns repeat the heading texts on every row; the casts give these bare
    // parameters a type. A period must lie wholly inside the range: for 01-09 to 30-09, one from
    // 28-09 to 02-10 is left out.
    r.sql = QStringLiteral(
                "SELECT CAST(? AS varchar) AS exchange, CAST(? AS varchar) AS sett_type, CAST(? AS varchar) AS dateperiod, "
                "SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, NSESETTNO, DELVINDATE, DELVOUTDATE FROM %1 "
                "WHERE PERIODFROM >= ? AND PERIODTO <= ? AND substr(SETTNO, 1, 1) = ?")
                .arg(common::session().table(QStringLiteral("SETTFILE")));
    // The arguments follow the question marks in order, so the optional type letter can only be
    // added after the station code.
    r.args = {p.stationName, p.typeEntry, QStringLiteral("From %1 to %2").arg(p.dateFrom, p.dateTo), from, to, p.stationCode};
    const QString letter = PrintTypeLetter(p.typeEntry);
    if (!letter.isEmpty()) {
        // The second character of the number is its type letter, Q in SQ9123.
        r.sql += QStringLiteral(" AND substr(SETTNO, 2, 1) = ?");
        r.args << letter;
    }
    // Added last, because ORDER BY has to follow the optional condition.
    r.sql += QStringLiteral(" ORDER BY PERIODFROM, SETTNO");
    r.layout = layout(p);
    return r;
}

}  // namespace settlement
