/*
 * Loads a whole text file, cuts it into lines and serves them one by one to the importers, with
 * checks on the fields they take from them. Every check ends in refuse(), which never returns, so
 * a caller may use a value as soon as its check is past. The same place looks up the column list
 * of a table in the installer's steps.
 */
#include "holdings/depository/depository_files.h"

#include <stdexcept>

#include "common/refusal.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/decimal.h"
#include "platform/files/file_lines.h"
#include "platform/files/text_files.h"
#include "schema/installer/steps.h"

namespace depository {

QString installerColumns(const QString& table) {
    for (const schema::StepRecord& r : schema::stepTable())
        if (r.kind == 'T' && r.name == table) return r.text;
    throw std::logic_error("no installer step creates " + table.toStdString());
}

namespace {
QByteArray readFile(const QString& path) {
    if (path.trimmed().isEmpty()) throw files::FileError("No file name given");
    return files::readBytes(path);
}
}  // namespace

// Members are built in the order the class declares them, so bytes_ is filled before cutLines()
// looks at it.
LineReader::LineReader(const QString& path) : path_(path), bytes_(readFile(path)), lines_(files::cutLines(bytes_)) {}

bool LineReader::next() {
    if (++at_ >= count()) return false;
    text_ = line(at_);
    return true;
}

QString LineReader::line(qsizetype i) const {
    const QByteArrayView b = bytes(i);
    // fromRawData() copies nothing: the view points into bytes_, which outlives the decoding.
    return files::fromWindows1252(QByteArray::fromRawData(b.data(), b.size()));
}

void LineReader::refuse(const QString& why) const {
    // A handler set by an importer is expected to throw its own refusal; if it returns, the
    // standard one follows.
    if (onRefuse) onRefuse(number(), why);
    throw common::Refusal(QStringLiteral("Error"), QStringLiteral("%1, line %2: %3").arg(path_).arg(number()).arg(why),
                          ui::Icon::Critical);
}

void LineReader::need(const QStringList& fields, int n) const {
    if (fields.size() < n) refuse(QStringLiteral("%1 fields where %2 are needed").arg(fields.size()).arg(n));
}

void LineReader::fit(const QString& value, int width, const char* what) const {
    if (value.size() > width)
        refuse(QStringLiteral("%1 \"%2\" longer than %3 characters").arg(QLatin1String(what), value).arg(width));
}

QDate LineReader::date(const QString& text, const char* what) {
    // isValid() matters before the first date: the remembered text is then empty too and would
    // match an empty input.
    if (text == lastDateText_ && lastDate_.isValid()) return lastDate_;
    QDate d;
    if (!common::readDateText(text, &d)) refuse(QStringLiteral("%1 \"%2\" is not a date").arg(QLatin1String(what), text));
    lastDateText_ = text;
    lastDate_ = d;
    return d;
}

QString LineReader::quantity(const QString& text, int intDigits, const char* what) const {
    QString number;
    if (!common::readNumber(text, &number)) refuse(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), text));
    return amount(number, intDigits, what);
}

QString LineReader::amount(const QString& number, int intDigits, const char* what) const {
    // Most quantities are short: only a number near the limit is measured exactly.
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const qsizetype whole = (point < 0 ? number.size() : point) - (number.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (whole < intDigits) return number;
    const db::Decimal v = boost::multiprecision::abs(db::roundHalfAway(db::decimalFromText(number), 3));
    // Measured after rounding: with 9 digits, 999999999.9996 becomes 1000000000 and is refused,
    // while 999999999.9994 passes. Leading zeros lengthen the text without failing here. The
    // number is returned unrounded.
    if (v >= boost::multiprecision::pow(db::Decimal(10), intDigits))
        refuse(QStringLiteral("%1 %2 is too large").arg(QLatin1String(what), number));
    return number;
}

}  // namespace depository
