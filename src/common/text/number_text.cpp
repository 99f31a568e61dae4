/*
 * Parses typed number text and writes numbers without surplus zeros. The parsing is done once, in
 * scan: leadingNumber ignores whatever follows the number, readNumber accepts only blanks there,
 * and the other readers build on these two. checkedNumber adds the limits of a column and throws a
 * Refusal, which its caller has to let through to the code that shows it.
 */
#include "common/text/number_text.h"

#include <limits>

#include "common/refusal.h"

namespace common {

namespace {

// QChar::isDigit would also accept the digits of other scripts, so the range is compared directly.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Scans the number starting at `i`; returns the index after it, or `i` when there is none.
// `plain` gets the number in plain form.
qsizetype scan(const QString& t, qsizetype i, QString* plain) {
    const qsizetype start = i;
    QString sign;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        if (t.at(i) == QLatin1Char('-')) sign = QStringLiteral("-");
        ++i;
    }
    const qsizetype intStart = i;
    while (i < t.size() && isDigit(t.at(i))) ++i;
    QString whole = t.mid(intStart, i - intStart);
    QString frac;
    qsizetype end = i;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < t.size() && isDigit(t.at(j))) ++j;
        frac = t.mid(i + 1, j - i - 1);
        // The point belongs to the number only with a digit on at least one side: "7." ends after
        // the point, while "." alone is no number.
        if (!whole.isEmpty() || !frac.isEmpty()) end = j;
    }
    // Returning the start, not the place after the sign, lets callers see that a lone "-" is no
    // number.
    if (whole.isEmpty() && frac.isEmpty()) return start;
    if (plain) {
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
        // The plain form needs a digit before the point, so ".5" becomes "0.5".
        if (whole.isEmpty()) whole = QStringLiteral("0");
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        QString n = whole;
        if (!frac.isEmpty()) n += QLatin1Char('.') + frac;
        // "-0.00" has lost its fraction by now and is written "0"; "-0.5" keeps its sign.
        if (n == QLatin1String("0")) sign.clear();
        *plain = sign + n;
    }
    return end;
}

// The digits before the point of a plain decimal text ("0.5" has none).
int wholeDigits(const QString& plain) {
    QString whole = plain.section(QLatin1Char('.'), 0, 0);
    if (whole.startsWith(QLatin1Char('-'))) whole.remove(0, 1);
    // Zero digits for 0.99 lets it fit a numeric(2,2) column, which has no room before the point.
    return whole == QLatin1String("0") ? 0 : int(whole.size());
}

qsizetype skipBlanks(const QString& t, qsizetype i) {
    while (i < t.size() && t.at(i).isSpace()) ++i;
    return i;
}

}  // namespace

QString leadingNumber(const QString& t) {
    QString n;
    const qsizetype i = skipBlanks(t, 0);
    // An unmoved index means no number was found, and n is then still empty.
    return scan(t, i, &n) == i ? QStringLiteral("0") : n;
}

bool readNumber(const QString& t, QString* out) {
    QString n;
    const qsizetype i = skipBlanks(t, 0);
    const qsizetype end = scan(t, i, &n);
    // In "1 2" the scan ends after the 1 and the blanks end at the 2, short of the text's end, so
    // it is refused. An empty text fails the first test.
    if (end == i || skipBlanks(t, end) != t.size()) return false;
    if (out) *out = n;
    return true;
}

int leadingWholeNumber(const QString& t) {
    const QString n = leadingNumber(t);
    // The fraction is cut, not rounded: "-3.7" gives -3.
    const QString whole = n.section(QLatin1Char('.'), 0, 0);
    bool ok = false;
    const qlonglong v = whole.toLongLong(&ok);
    // The text is only digits with perhaps a minus, so the conversion can fail only by overflow,
    // and the sign tells which limit applies.
    if (!ok) return whole.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

QString withoutLeadingZero(const QString& numberText) {
    if (numberText.startsWith(QLatin1String("0."))) return numberText.mid(1);
    // Dropping the first two characters removes the sign along with the zero, so the sign is put
    // back.
    if (numberText.startsWith(QLatin1String("-0."))) return QLatin1Char('-') + numberText.mid(2);
    return numberText;
}

QString defaultNumberText(const db::Decimal& v) {
    // decimalToText drops trailing zeros and never writes "-0".
    return withoutLeadingZero(db::decimalToText(v));
}

QString defaultNumberText(const QString& numericText) {
    const QString t = numericText.trimmed();
    // Without this test an empty value would not stay empty but go through the decimal conversion.
    if (t.isEmpty()) return {};
    return defaultNumberText(db::decimalFromText(t));
}

// The limit is tested on the rounded value, but the number is returned as typed. For numeric(4,2),
// 99.994 rounds to 99.99 and comes back as 99.994, while 99.999 has three whole digits after
// rounding, more than 4 - 2, and is refused.
QString checkedNumber(const QString& text, const QString& label, int precision, int scale, QWidget* focus) {
    if (text.trimmed().isEmpty()) return {};
    QString n;
    if (!readNumber(text, &n))
        throw Refusal(QStringLiteral("Validate"), QStringLiteral("%1 is no number: %2").arg(label, text.trimmed()),
                      ui::Icon::Information, focus);
    // The server rounds to the scale first: 99.999 in numeric(4,2) is 100.00.
    if (wholeDigits(db::decimalToText(db::roundHalfAway(db::decimalFromText(n), scale))) > precision - scale)
        throw Refusal(QStringLiteral("Validate"),
                      QStringLiteral("%1 holds at most %2 digits before the point").arg(label).arg(precision - scale),
                      ui::Icon::Information, focus);
    return n;
}

QString shownNumber(const QString& stored) {
    QString n;
    // A text that is no plain number, such as "1e3", is shown unchanged.
    return readNumber(stored, &n) ? n : stored;
}

}  // namespace common
