/*
 * Rewrites typed digits into dashed dates, reads day-first text into a QDate and writes dates with
 * English month names whatever the locale. The rewrite only moves characters and checks nothing,
 * so its result still has to pass readDateText, on which dateOf also rests.
 */
#include "common/text/date_text.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

namespace common {

QString rewriteDateText(const QString& text) {
    if (text.isEmpty()) return text;
    // A dash here marks a text already rewritten, so a second pass changes nothing.
    if (text.size() >= 3 && text.at(2) == QLatin1Char('-')) return text;
    // "171226" and "17122026" both become 17-12-2026.
    QString out = text.mid(0, 2) + QLatin1Char('-') + text.mid(2, 2) + QLatin1Char('-');
    if (text.size() == 6) out += QLatin1String("20");
    out += text.mid(4);
    return out;
}

void setdateformat(QLineEdit* box) {
    const QString text = box->text();
    const QString rewritten = rewriteDateText(text);
    // Setting the text moves the caret and drops the selection, so an unchanged text is not set
    // again.
    if (rewritten != text) box->setText(rewritten);
}

bool readDateText(const QString& text, QDate* out) {
    static const QRegularExpression sep(QStringLiteral("[-/. ]+"));
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QStringList parts = text.trimmed().split(sep, Qt::SkipEmptyParts);
    if (parts.size() != 3) return false;
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].toInt(&okD);
    int m = parts[1].toInt(&okM);
    if (!okM) {
        // Only the first three letters count: "December" is read as DEC, while "De" matches
        // nothing.
        const QString mm = parts[1].left(3).toUpper();
        for (int i = 0; i < 12; ++i)
            if (parts[1].size() >= 3 && mm == QLatin1String(months[i])) {
                m = i + 1;
                okM = true;
            }
    }
    int y = parts[2].toInt(&okY);
    // Two or four digits of year: a one-digit year is more likely a date typed short than 2002.
    if (!okD || !okM || !okY || (parts[2].size() != 2 && parts[2].size() != 4)) return false;
    // 29 becomes 2029 and 30 becomes 1930.
    if (parts[2].size() == 2) y += y < 30 ? 2000 : 1900;
    const QDate date(y, m, d);
    // Two-digit years are widened by now, so the year test catches four-character ones such as
    // "0026", which QDate would accept.
    if (!date.isValid() || y < 100) return false;
    if (out) *out = date;
    return true;
}

namespace {
QString monthName(const QDate& d) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // An invalid date has month 0 and would index before the table, so callers test validity
    // first.
    return QLatin1String(months[d.month() - 1]);
}
}  // namespace

QString defaultDateText(const QDate& d) {
    if (!d.isValid()) return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(monthName(d)).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString dayMonYearText(const QDate& d) {
    if (!d.isValid()) return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(monthName(d)).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QDate dateOf(const QString& text) {
    QDate d;
    if (text.trimmed().isEmpty() || !readDateText(text, &d)) return {};
    return d;
}

}  // namespace common
