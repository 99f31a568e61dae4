/*
 * Reads comma-separated text files line by line and streams the resulting rows into a database
 * table. LineFile yields the split lines, a RowMaker picks and checks fields with the readers
 * below, and CopyRow writes them in the text format of COPY; copyLines drives this loop. A field
 * that does not fit throws a Refusal naming its line and field, which ends the whole copy. Field
 * views point into the current line, so they hold only until the next one is read.
 */
#include "posting/files/file_frame.h"

#include <QFileInfo>
#include <exception>
#include <optional>

#include "common/day_lock.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "common/text/date_text.h"
#include "masters/contracts/imports/text_lines.h"
#include "platform/files/text_files.h"

namespace posting {

namespace {

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Returns -1 when the text is too short or holds a non-digit. The callers need no check of their
// own, because ymd turns a -1 in any part into an invalid date.
int digits(QStringView t, int from, int count) {
    if (from + count > t.size()) return -1;
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        if (!isDigit(t[i])) return -1;
        v = v * 10 + (t[i].unicode() - '0');
    }
    return v;
}

// Returns 1 to 12 in any letter case, or 0 for an unknown name, which ymd rejects.
int monthOf(QStringView t) {
    if (t.size() != 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (t.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

// A date of four-digit year; invalid when a part is missing.
QDate ymd(int y, int m, int d) { return y >= 1000 && m >= 1 && d >= 1 ? QDate(y, m, d) : QDate(); }

// Takes 28-Mar-2024 (11 characters) or 28Mar2024 (9). The length selects the form, so a day of one
// digit needs its leading zero.
QDate dayMonYear(QStringView t) {
    if (t.size() == 11 && t[2] == QLatin1Char('-') && t[6] == QLatin1Char('-'))
        return ymd(digits(t, 7, 4), monthOf(t.mid(3, 3)), digits(t, 0, 2));
    if (t.size() == 9) return ymd(digits(t, 5, 4), monthOf(t.mid(2, 3)), digits(t, 0, 2));
    return {};
}

// The integer digits of a plain decimal text, leading zeros and sign aside.
int integerDigits(const QString& plain) {
    int i = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int point = plain.indexOf(QLatin1Char('.'));
    const int end = point < 0 ? plain.size() : point;
    while (i < end && plain[i] == QLatin1Char('0')) ++i;
    // -12.5 gives 2 and 0.5 gives 0, since a zero before the point takes up no digit of the
    // column.
    return end - i;
}

// Scans sign, digits, point, digits from p; returns where the number stops (p when none) and
// writes it in plain form: no plus sign, no leading zeros, no trailing fraction zeros, "-0" as "0".
qsizetype scanNumber(QStringView t, qsizetype p, QString* plain) {
    const qsizetype start = p;
    bool minus = false;
    if (p < t.size() && (t[p] == QLatin1Char('+') || t[p] == QLatin1Char('-'))) minus = t[p++] == QLatin1Char('-');
    const qsizetype whole = p;
    while (p < t.size() && isDigit(t[p])) ++p;
    const qsizetype wholeEnd = p;
    qsizetype frac = p, fracEnd = p;
    if (p < t.size() && t[p] == QLatin1Char('.')) {
        frac = p + 1;
        fracEnd = frac;
        while (fracEnd < t.size() && isDigit(t[fracEnd])) ++fracEnd;
        // The point belongs to the number when a digit stands on either side: "12." reads as 12
        // and ".5" as 0.5, while a lone "." is no number.
        if (wholeEnd > whole || fracEnd > frac) p = fracEnd;
        else fracEnd = frac;
    }
    // A sign without digits is not consumed either, and plain is left untouched.
    if (wholeEnd == whole && fracEnd == frac) return start;
    if (plain) {
        qsizetype w = whole;
        while (w < wholeEnd && t[w] == QLatin1Char('0')) ++w;
        qsizetype fe = fracEnd;
        while (fe > frac && t[fe - 1] == QLatin1Char('0')) --fe;
        // -007.50 becomes -7.5. For -0.00 both digit runs shrink to nothing, n is 0 and the sign
        // is dropped.
        QString n = w < wholeEnd ? t.mid(w, wholeEnd - w).toString() : QStringLiteral("0");
        if (fe > frac) n += QLatin1Char('.') + t.mid(frac, fe - frac).toString();
        if (minus && n != QLatin1String("0")) n.prepend(QLatin1Char('-'));
        *plain = n;
    }
    return p;
}

}  // namespace

FileContext sessionContext(std::function<void(qint64)> progress) {
    return FileContext{common::session().Con1, common::session().user, std::move(progress)};
}

// Gives one part more than there are commas, so "a,,b" has three parts, the middle one empty.
// Quotes have no special meaning: a comma inside them splits as well. The parts are views into
// text, which must not change while they are in use.
void FileLine::split() {
    parts_.clear();
    QStringView rest(text);
    while (true) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            parts_.append(rest);
            break;
        }
        parts_.append(rest.left(comma));
        rest = rest.mid(comma + 1);
    }
}

LineFile::LineFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The file %1 cannot be read.").arg(path),
                              ui::Icon::Information);
}

// Skips blank lines but counts them, so the number in a refusal matches the line's place in the
// file. Returns false at the end of the file.
bool LineFile::next() {
    while (!file_.atEnd()) {
        bytes_ = file_.readLine();
        ++line_.number;
        while (!bytes_.isEmpty() && (bytes_.endsWith('\n') || bytes_.endsWith('\r'))) bytes_.chop(1);
        line_.text = files::fromWindows1252(bytes_);
        if (line_.isBlank()) continue;
        line_.split();
        return true;
    }
    return false;
}

bool fileExists(const QString& path) { return !path.trimmed().isEmpty() && QFileInfo(path.trimmed()).isFile(); }

QString fileNameOf(const QString& path) { return QFileInfo(path.trimmed()).fileName(); }

// Always throws. Field 0 leaves out the field number and an empty what leaves out the brackets.
// The full stop is added here, so reason comes without one.
void refuseLine(const FileLine& l, int field, const QString& what, const QString& reason) {
    QString where = QStringLiteral("Line %1").arg(l.number);
    if (field > 0) where += QStringLiteral(", field %1").arg(field);
    if (!what.isEmpty()) where += QStringLiteral(" (%1)").arg(what);
    throw common::Refusal(QStringLiteral("Validate"), where + QStringLiteral(": ") + reason + QStringLiteral(". Nothing was imported."),
                          ui::Icon::Warning);
}

// To be called before fields are read by position; additional fields at the end of a line are
// accepted.
void requireFields(const FileLine& l, int count) {
    if (l.size() < count)
        refuseLine(l, 0, QString(), QStringLiteral("%1 fields where the layout needs %2").arg(l.size()).arg(count));
}

namespace {

// A text field as the column takes it: no longer than the column, and without control characters
// (a NUL byte is no text the database stores).
QStringView checkedText(const FileLine& l, int field, QStringView v, int width, const QString& what) {
    if (v.size() > width) refuseLine(l, field, what, QStringLiteral("longer than %1 characters").arg(width));
    if (contracts::hasControl(v)) refuseLine(l, field, what, QStringLiteral("it holds a control character"));
    return v;
}

}  // namespace

// Blanks around the value are kept and count towards the width, unlike in trimmedText.
QStringView rawText(const FileLine& l, int field, int width, const QString& what) { return checkedText(l, field, l.field(field), width, what); }

QStringView trimmedText(const FileLine& l, int field, int width, const QString& what) {
    return checkedText(l, field, l.trimmed(field), width, what);
}

// Leading never fails: "12abc" gives 12 and "abc" gives 0. The other rules want the whole trimmed
// text to be a number, except that PlainOrEmpty turns an empty field into an empty result. On
// false, out is not written.
bool numberText(QStringView text, Num rule, QString* out) {
    const QStringView t = text.trimmed();
    if (rule == Num::PlainOrEmpty && t.isEmpty()) {
        if (out) out->clear();
        return true;
    }
    QString plain;
    const qsizetype end = scanNumber(t, 0, &plain);
    if (rule == Num::Leading) {
        if (out) *out = end == 0 ? QStringLiteral("0") : plain;
        return true;
    }
    if (end == 0 || end != t.size()) return false;
    if (out) *out = plain;
    return true;
}

QString number(const FileLine& l, int field, Num rule, int intDigits, const QString& what) {
    QString n;
    if (!numberText(l.field(field), rule, &n))
        refuseLine(l, field, what,
                   l.trimmed(field).isEmpty() ? QStringLiteral("empty where a number is needed")
                                              : QStringLiteral("\"%1\" is not a number").arg(l.field(field).toString()));
    // Checked here so that an oversized value is refused with its line and field instead of
    // failing in the database. An intDigits of 0 switches the check off.
    if (intDigits > 0 && integerDigits(n) > intDigits)
        refuseLine(l, field, what, QStringLiteral("%1 has more than %2 digits before the point").arg(n).arg(intDigits));
    return n;
}

// Returns an invalid date instead of throwing. 28 March 2024 is 28032024 as DayMonthYear and
// 20240328 as YearMonthDay; a day such as 31 February is invalid because QDate rejects it.
QDate fileDate(QStringView text, DateForm form) {
    const QStringView t = text.trimmed();
    switch (form) {
    case DateForm::DayMonYear:
        return dayMonYear(t);
    case DateForm::DayMonthYear:
        return t.size() == 8 ? ymd(digits(t, 4, 4), digits(t, 2, 2), digits(t, 0, 2)) : QDate();
    case DateForm::YearMonthDay:
        return t.size() == 8 ? ymd(digits(t, 0, 4), digits(t, 4, 2), digits(t, 6, 2)) : QDate();
    case DateForm::DayFirst: {
        const QDate d = dayMonYear(t);
        // The form with a month name is tried first; other spellings go to the common date reader.
        if (d.isValid()) return d;
        QDate typed;
        return common::readDateText(t.toString(), &typed) ? typed : QDate();
    }
    }
    return {};
}

// Callers can rely on a valid date, since an invalid one never gets past the refusal.
QDate date(const FileLine& l, int field, DateForm form, const QString& what) {
    const QDate d = fileDate(l.field(field), form);
    if (!d.isValid())
        refuseLine(l, field, what, QStringLiteral("\"%1\" is not a date").arg(l.field(field).toString()));
    return d;
}

void requireDay(const FileLine& l, int field, DateForm form, const QDate& day, const QString& what) {
    const QDate d = date(l, field, form, what);
    if (d != day)
        refuseLine(l, field, what,
                   QStringLiteral("%1 is not the date of the import, %2")
                       .arg(d.toString(QStringLiteral("dd-MM-yyyy")), day.toString(QStringLiteral("dd-MM-yyyy"))));
}

// Gives 05MAR2024 for 5 March 2024. The date must be valid: month() of an invalid one is 0, which
// would index before the table.
QString monText(const QDate& d) {
    return QStringLiteral("%1%2%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(kMonths[d.month() - 1])).arg(d.year(), 4, 10, QLatin1Char('0'));
}

CopyRow& CopyRow::add(QStringView field) {
    if (!first_) out_ += '\t';
    first_ = false;
    // \N is the null mark of COPY text, so an empty field is stored as null and not as an empty
    // string.
    if (field.isEmpty()) out_ += "\\N";
    else db::appendCopyField(out_, field);
    return *this;
}

CopyRow& CopyRow::add(const QDate& d) { return d.isValid() ? add(d.toString(Qt::ISODate)) : null(); }

// Resets first_ as well, so the next field starts a row without a tab.
void CopyRow::end() {
    out_ += '\n';
    first_ = true;
}

// Returns the rows stored; lines, when given, receives the lines read, including those the maker
// skipped. Committing is left to the caller.
qint64 copyLines(const FileContext& ctx, const QString& table, const QStringList& columns, LineFile& file,
                 const RowMaker& make, qint64* lines) {
    // Holds the maker's refusal while the copy is broken off, so that the caller gets the message
    // about the line and not the database error that follows from it.
    std::optional<common::Refusal> refused;
    qint64 read = 0, stored = 0;
    try {
        db::copyInText(ctx.db, ctx.table(table), columns, [&](QByteArray& out) {
            try {
                // Each call fills one chunk. True asks for another call, false ends the copy; rows
                // already in out at that point still belong to it.
                while (out.size() < db::kCopyChunk) {
                    if (!file.next()) return false;
                    ++read;
                    CopyRow row(out);
                    // The row writes straight into out, so a maker that returns false must not
                    // have added a field; leftover bytes would run into the next row.
                    if (make(file.line(), row)) {
                        row.end();
                        ++stored;
                    }
                    // Progress shows once in 1024 lines: 2500 lines show 1024, 2048 and, after the
                    // copy, 2500.
                    if ((read & 0x3ff) == 0) ctx.show(read);
                }
                return true;
            } catch (const common::Refusal& r) {
                refused = r;
                throw std::runtime_error("import refused");
            }
        });
    } catch (const db::DbError&) {
        // Without a stored refusal the error is the database's own and passes on unchanged.
        if (refused) throw *refused;
        throw;
    }
    ctx.show(read);
    if (lines) *lines = read;
    return stored;
}

void holdImport(const FileContext& ctx, const QString& table, const QString& exchange, const QDate& day) {
    // Table, exchange and day together form the key, so imports of another day or table do not
    // block each other. An empty exchange leaves its place between the bars empty.
    const QString key = QStringLiteral("FILE IMPORT|") + table + QLatin1Char('|') + exchange + QLatin1Char('|') + day.toString(Qt::ISODate);
    if (common::tryLockRun(ctx.db, ctx.owner, key)) {
        common::checkClientDuringRun(ctx.db);
        return;
    }
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("The %1 rows of %2 for %3 are being imported on another workstation. "
                                         "Try again when that import has finished.")
                              .arg(table, exchange.isEmpty() ? QStringLiteral("the day") : exchange,
                                   day.toString(QStringLiteral("dd-MM-yyyy"))),
                          ui::Icon::Warning);
}

void refuseEmpty() {
    throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The file holds nothing to import. Nothing has been changed."),
                          ui::Icon::Warning);
}

void refuse(const QString& text, ui::Icon icon) { throw common::Refusal(QStringLiteral("Validate"), text, icon); }

}  // namespace posting
