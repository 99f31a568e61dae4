#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>

#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace report {

int Definition::width() const {
    int w = 0;
    for (const Column& c : columns) w += c.width + 1;
    return w > 0 ? w - 1 : 0;
}

int Data::indexOf(const QString& field) const {
    const QString f = field.toUpper();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].toUpper() == f) return i;
    return -1;
}

Data fromQuery(db::Query& q) {
    Data d;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) d.fields << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        row.reserve(d.fields.size());
        for (int i = 0; i < d.fields.size(); ++i) row << (q.isNull(i) ? QVariant() : q.value(i));
        d.rows << row;
    }
    return d;
}

Data query(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    db::Query q(db, sql, args);
    return fromQuery(q);
}

namespace {

bool isDatePattern(const QString& f) {
    return !f.isEmpty() && !f.contains(QLatin1Char('0')) && !f.contains(QLatin1Char('#')) &&
           (f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('y')));
}

bool isNumberPattern(const QString& f) { return f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#')); }

db::Decimal toDecimal(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return db::Decimal(0);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return db::decimalFromDouble(v.toDouble());
    return db::decimalFromText(v.toString());
}

QString groupThousands(QStringView digits) {
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// A format read once: a number pattern's places and thousands separators, or the date pattern.
struct CellFormat {
    QString pattern;
    bool number = false;
    int places = 0;
    bool grouped = false;
    bool dayMonthYear = false;  // a date shows as dd-MM-yyyy
    bool datePattern = false;   // text is read as a date
    explicit CellFormat(const QString& format = {})
        : pattern(format), number(isNumberPattern(format)), datePattern(isDatePattern(format)) {
        const qsizetype dot = format.indexOf(QLatin1Char('.'));
        places = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
        grouped = format.contains(QLatin1Char(','));
        dayMonthYear = format.isEmpty() || format == QLatin1String("dd-MM-yyyy");
    }
};

QString formatNumber(const db::Decimal& d, const CellFormat& f) {
    // (places 0 through the plain form: the fixed form prints every digit then)
    QString t = f.places == 0 ? db::decimalToText(db::roundHalfAway(d, 0)) : db::decimalToText(d, f.places);
    if (f.grouped) {
        const bool neg = t.startsWith(QLatin1Char('-'));
        if (neg) t.remove(0, 1);
        const qsizetype p = t.indexOf(QLatin1Char('.'));
        t = groupThousands(p < 0 ? QStringView(t) : QStringView(t).left(p)) + (p < 0 ? QString() : t.mid(p));
        if (neg) t.prepend(QLatin1Char('-'));
    }
    return t;
}

// Numbers as the server sends them ("-12.50", "7", ".5") are rounded and summed on their digits;
// anything else (exponents, blanks, very long numbers, doubles) goes through db::Decimal.
template <typename Ch>
struct PlainDigits {
    bool negative = false;
    std::basic_string_view<Ch> whole, fraction;
};
// Those of a string (the server's text of a number is read as it came, as PlainDigits<char>).
using PlainDecimal = PlainDigits<char16_t>;

std::u16string_view viewOf(QStringView s) { return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())}; }

template <typename Ch>
bool isAsciiDigit(Ch c) { return c >= Ch('0') && c <= Ch('9'); }

template <typename Ch>
bool readPlain(std::basic_string_view<Ch> s, PlainDigits<Ch>& d) {
    size_t i = 0;
    d.negative = false;
    if (i < s.size() && (s[i] == Ch('-') || s[i] == Ch('+'))) d.negative = s[i++] == Ch('-');
    const size_t w = i;
    while (i < s.size() && isAsciiDigit(s[i])) ++i;
    d.whole = s.substr(w, i - w);
    d.fraction = {};
    if (i < s.size() && s[i] == Ch('.')) {
        const size_t f = ++i;
        while (i < s.size() && isAsciiDigit(s[i])) ++i;
        d.fraction = s.substr(f, i - f);
    }
    const size_t digits = d.whole.size() + d.fraction.size();
    return i == s.size() && digits > 0 && digits <= 30;  // well inside db::Decimal's exact digits
}

// A cell's text while a line is laid out: no allocation for the usual short cell.
class CellText {
public:
    CellText() = default;
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;
    qsizetype size() const { return size_; }
    const char16_t* data() const { return data_; }
    char16_t& operator[](qsizetype i) { return data_[i]; }
    char16_t operator[](qsizetype i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void resize(qsizetype n) {
        reserve(n);
        size_ = n;
    }
    void append(char16_t c) {
        reserve(size_ + 1);
        data_[size_++] = c;
    }
    void append(const char16_t* s, qsizetype n) {
        reserve(size_ + n);
        std::copy_n(s, n, data_ + size_);
        size_ += n;
    }
    void fill(char16_t c, qsizetype n) {
        reserve(size_ + n);
        std::fill_n(data_ + size_, n, c);
        size_ += n;
    }
    QStringView view() const { return QStringView(data_, size_); }

private:
    void reserve(qsizetype n) {
        if (n > capacity_) grow(n);
    }
    void grow(qsizetype n) {
        capacity_ = std::max(n, 2 * capacity_);
        auto grown = std::make_unique<char16_t[]>(static_cast<size_t>(capacity_));
        std::copy_n(data_, size_, grown.get());
        heap_ = std::move(grown);
        data_ = heap_.get();
    }
    static constexpr qsizetype kLocal = 128;
    char16_t local_[kLocal];
    std::unique_ptr<char16_t[]> heap_;
    char16_t* data_ = local_;
    qsizetype size_ = 0, capacity_ = kLocal;
};

void append(CellText& out, QStringView s) { out.append(s.utf16(), s.size()); }
// ASCII or Latin-1 characters, widened.
template <typename Ch>
void append(CellText& out, std::basic_string_view<Ch> s) {
    const qsizetype at = out.size();
    out.resize(at + static_cast<qsizetype>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) out[at + static_cast<qsizetype>(i)] = static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(s[i]));
}

// As formatNumber gives it: rounded half away from zero to the places, no sign on zero.
template <typename Ch>
void formatPlain(const PlainDigits<Ch>& d, const CellFormat& f, CellText& out) {
    CellText digits;  // a leading 0 for the carry, the whole digits, the places
    digits.append(u'0');
    append(digits, d.whole);
    append(digits, d.fraction.substr(0, static_cast<size_t>(f.places)));
    for (qsizetype i = static_cast<qsizetype>(d.fraction.size()); i < f.places; ++i) digits.append(u'0');
    if (static_cast<qsizetype>(d.fraction.size()) > f.places && d.fraction[static_cast<size_t>(f.places)] >= Ch('5')) {
        qsizetype i = digits.size() - 1;
        while (digits[i] == u'9') digits[i--] = u'0';
        ++digits[i];
    }
    const qsizetype wholeEnd = digits.size() - f.places;
    qsizetype start = 0;
    while (start < wholeEnd - 1 && digits[start] == u'0') ++start;
    bool zero = true;
    for (qsizetype i = start; i < digits.size() && zero; ++i) zero = digits[i] == u'0';
    if (d.negative && !zero) out.append(u'-');
    for (qsizetype i = start; i < wholeEnd; ++i) {
        if (f.grouped && i > start && (wholeEnd - i) % 3 == 0) out.append(u',');
        out.append(digits[i]);
    }
    if (f.places > 0) {
        out.append(u'.');
        out.append(digits.data() + wholeEnd, f.places);
    }
}

// dd-MM-yyyy, as QDate writes it, without parsing the pattern each time.
void formatDayMonthYear(const QDate& d, CellText& out) {
    const auto two = [&](int n) {
        out.append(char16_t(u'0' + n / 10));
        out.append(char16_t(u'0' + n % 10));
    };
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);  // one calendar conversion, not three
    two(day);
    out.append(u'-');
    two(month);
    out.append(u'-');
    two(year / 100);
    two(year % 100);
}

bool isPlainType(const QVariant& v) { return v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

// The value's text as toString() gives it; a string is read where it is held, anything else is
// converted into `kept`.
QStringView textOf(const QVariant& v, QString& kept) {
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    kept = v.toString();
    return kept;
}

QString formatCellText(const QVariant& v, const CellFormat& f) {
    if (f.number) {
        try {
            return formatNumber(toDecimal(v), f);
        } catch (const std::invalid_argument&) {
            return v.toString();
        }
    }
    const QString pattern = f.pattern.isEmpty() ? QStringLiteral("dd-MM-yyyy") : f.pattern;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(pattern);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(pattern);
    if (isDatePattern(f.pattern)) {
        const QString t = v.toString();
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd-MM-yyyy"));
        return d.isValid() ? d.toString(f.pattern) : t;
    }
    return v.toString();
}

// The value as the format shows it, into out. Plain numbers and days in the usual pattern take
// the short ways; formatCellText does the rest.
void formatCell(const QVariant& v, const CellFormat& f, CellText& out) {
    out.clear();
    if (!v.isValid() || v.isNull()) return;
    if (f.number && isPlainType(v)) {
        QString kept;
        PlainDecimal p;
        if (f.places <= 20 && readPlain(viewOf(textOf(v, kept)), p)) return formatPlain(p, f, out);
    }
    if (v.typeId() == QMetaType::QDate && f.dayMonthYear) {
        const QDate d = v.toDate();
        if (d.year() >= 1000 && d.year() <= 9999) return formatDayMonthYear(d, out);
    }
    // A string under a pattern that is neither a number's nor a date's shows as it stands.
    if (v.typeId() == QMetaType::QString && !f.number && !f.datePattern)
        return append(out, *static_cast<const QString*>(v.constData()));
    append(out, formatCellText(v, f));
}

QString formatCell(const QVariant& v, const CellFormat& f) {
    CellText t;
    formatCell(v, f, t);
    return QString(reinterpret_cast<const QChar*>(t.data()), t.size());
}

// The text fitted to the width: cut (a number too wide shows as #), or padded as aligned.
void appendFit(CellText& line, QStringView text, int width, Align align, bool number) {
    if (text.size() > width) {
        if (number) line.fill(u'#', width);
        else line.append(reinterpret_cast<const char16_t*>(text.utf16()), width);
        return;
    }
    const qsizetype pad = width - text.size();
    const qsizetype left = align == Align::Right ? pad : align == Align::Center ? pad / 2 : 0;
    line.fill(u' ', left);
    line.append(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    line.fill(u' ', pad - left);
}

QString fit(const QString& text, int width, Align align, bool number) {
    CellText out;
    appendFit(out, text, width, align, number);
    return out.view().toString();
}

QString joinCells(const Definition& def, const QStringList& cells) {
    CellText line;
    for (int i = 0; i < def.columns.size(); ++i) {
        const Column& c = def.columns[i];
        if (i) line.append(u' ');
        appendFit(line, cells.value(i), c.width, c.align, isNumberPattern(c.format));
    }
    return line.view().toString();
}

int fieldIndex(const QStringList& fields, const QString& field) {
    const QString f = field.toUpper();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].toUpper() == f) return i;
    throw ReportError("the report's rows have no field " + field.toStdString());
}

// One value to be summed: a plain number as a count of 10^-scale units, else as a db::Decimal.
struct Addend {
    bool plain = true;
    __int128 units = 0;
    int scale = 0;
    db::Decimal other;  // read only when not plain
    // Nothing to add. The decimal, costly to make, is left as it is.
    void reset() {
        plain = true;
        units = 0;
        scale = 0;
    }
};

// 10^n for the 0 to 18 places of a plain addend.
__int128 pow10(int n) {
    static const std::array<__int128, 19> powers = [] {
        std::array<__int128, 19> p{1};
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers[n];
}

// A plain number of at most 18 digits each side of the point as units; false for a longer one.
template <typename Ch>
bool unitsOf(const PlainDigits<Ch>& p, Addend& a) {
    if (p.whole.size() > 18 || p.fraction.size() > 18) return false;
    a.reset();
    for (Ch c : p.whole) a.units = a.units * 10 + (c - Ch('0'));
    for (Ch c : p.fraction) a.units = a.units * 10 + (c - Ch('0'));
    if (p.negative) a.units = -a.units;
    a.scale = static_cast<int>(p.fraction.size());
    return true;
}

// The value as an addend. With a number format `f`, the value's cell goes into `cell` from the
// same reading of its text where formatCell would take that way too; false when it did not.
bool readAddend(const QVariant& v, Addend& a, const CellFormat* f, CellText& cell) {
    a.reset();
    if (!v.isValid() || v.isNull()) return false;
    if (isPlainType(v)) {
        QString kept;
        PlainDecimal p;
        if (readPlain(viewOf(textOf(v, kept)), p)) {
            const bool formatted = f && f->number && f->places <= 20;
            if (formatted) {
                cell.clear();
                formatPlain(p, *f, cell);
            }
            if (unitsOf(p, a)) return formatted;
            a.plain = false;
            a.other = toDecimal(v);
            return formatted;
        }
    }
    a.plain = false;
    a.other = toDecimal(v);
    return false;
}

// What the values of a COPY's column are, as its first value not NULL shows: strings whose
// text, when ASCII, is the server's text as it stands (text types and numbers), dates of the ISO
// text, or other values.
enum class TextForm { Unknown, String, Date, Other };

// A field of a COPY's row read from the server's text where the layout takes it as it stands,
// without making its value: its addend into `a` when asked, its cell under `f` when given, each
// as readAddend and formatCell give them from the value. False where the value must be made.
bool keptCell(const db::KeptRows& rows, int row, int col, TextForm& form, const CellFormat* f, Addend* a, CellText& cell) {
    if (rows.isNull(row, col)) {
        if (a) a->reset();
        cell.clear();
        return true;
    }
    if (form == TextForm::Unknown) {
        const int type = rows.value(row, col).typeId();
        form = type == QMetaType::QString ? TextForm::String : type == QMetaType::QDate ? TextForm::Date : TextForm::Other;
    }
    const QByteArrayView bytes = rows.field(row, col);
    const std::string_view text(bytes.data(), static_cast<size_t>(bytes.size()));
    switch (form) {
        case TextForm::String: {
            if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return false;
            PlainDigits<char> p;
            const bool plain = (a || (f && f->number)) && readPlain(text, p);
            if (a && !(plain && unitsOf(p, *a))) return false;
            if (!f) return true;
            cell.clear();
            if (f->number && plain && f->places <= 20) formatPlain(p, *f, cell);
            else if (!f->number && !f->datePattern) append(cell, text);
            else return false;
            return true;
        }
        case TextForm::Date: {
            // yyyy-MM-dd of the years 1000 to 9999
            if (a || !f || !f->dayMonthYear || text.size() != 10 || text[4] != '-' || text[7] != '-' || text[0] == '0') return false;
            for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
                if (!isAsciiDigit(text[i])) return false;
            const auto number = [&](size_t from, size_t n) {
                int v = 0;
                for (size_t i = from; i < from + n; ++i) v = v * 10 + (text[i] - '0');
                return v;
            };
            if (!QDate::isValid(number(0, 4), number(5, 2), number(8, 2))) return false;
            cell.clear();
            append(cell, text.substr(8, 2));
            cell.append(u'-');
            append(cell, text.substr(5, 2));
            cell.append(u'-');
            append(cell, text.substr(0, 4));
            return true;
        }
        case TextForm::Unknown:
        case TextForm::Other: break;
    }
    return false;
}

// The plain text of units / 10^scale, as db::decimalToText writes a decimal, appended to out.
template <typename Text>
void appendUnitsText(__int128 units, int scale, Text& out) {
    const bool negative = units < 0;
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
    char buf[64];
    int n = 0;
    const auto digits = [&](auto x) {
        while (x > 0 || n <= scale) {
            buf[n++] = static_cast<char>('0' + static_cast<int>(x % 10));
            x /= 10;
        }
    };
    // (the usual sum fits 64 bits, whose division is the cheaper)
    if (u <= std::numeric_limits<quint64>::max()) digits(static_cast<quint64>(u));
    else digits(u);
    int low = 0;  // trailing zeros of the fraction
    while (low < scale && buf[low] == '0') ++low;
    if (negative) out.append(u'-');
    for (int i = n - 1; i >= scale; --i) out.append(char16_t(buf[i]));
    if (low < scale) out.append(u'.');
    for (int i = scale - 1; i >= low; --i) out.append(char16_t(buf[i]));
}

QString unitsText(__int128 units, int scale) {
    QString out;
    appendUnitsText(units, scale, out);
    return out;
}

// An exact running sum. Plain numbers add up in 128 bits; what would not fit moves to a decimal.
class Sum {
public:
    void add(const Addend& a) {
        if (!a.plain) {
            other_ += a.other;
            spilled_ = true;
            return;
        }
        if (a.scale > scale_) {
            if (magnitude() > kLimit / pow10(a.scale - scale_)) spill();
            units_ *= pow10(a.scale - scale_);
            scale_ = a.scale;
        }
        units_ += a.units * pow10(scale_ - a.scale);
        if (magnitude() > kLimit) spill();
    }
    QString text() const {
        if (!spilled_ || other_ == 0) return unitsText(units_, scale_);
        return db::decimalToText(other_ + db::decimalFromText(unitsText(units_, scale_)));
    }
    // The same text into out without a string of its own; false (out untouched) for a sum that
    // went past 128 bits, whose text only text() gives.
    bool textInto(CellText& out) const {
        if (spilled_ && other_ != 0) return false;
        out.clear();
        appendUnitsText(units_, scale_, out);
        return true;
    }

private:
    static constexpr __int128 kLimit = static_cast<__int128>(10'000'000'000'000'000'000ULL) * 1'000'000'000'000'000'000LL;
    __int128 magnitude() const { return units_ < 0 ? -units_ : units_; }
    void spill() {
        other_ += db::decimalFromText(unitsText(units_, scale_));
        spilled_ = true;
        units_ = 0;
    }
    __int128 units_ = 0;
    int scale_ = 0;
    db::Decimal other_ = 0;
    bool spilled_ = false;  // other_ was added to: only then is it compared, which costs
};

// The sums of one level (a group or the grand total), by column.
struct Sums {
    QList<int> columns;  // indexes into def.columns
    QList<Sum> sum;      // one per entry of columns; a column named twice uses its first
    void reset() { sum = QList<Sum>(columns.size()); }
    void add(int column, const Addend& a) {
        const qsizetype first = columns.indexOf(column);
        if (first < 0) return;
        for (int c : std::as_const(columns))
            if (c == column) sum[first].add(a);  // named twice, summed twice
    }
};

QList<int> sumColumns(const Definition& def, const QStringList& fields) {
    QList<int> out;
    for (const QString& f : fields) {
        int found = -1;
        for (int i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].field.toUpper() == f.toUpper()) found = i;
        if (found < 0) throw ReportError("a sum names " + f.toStdString() + ", which is not a column of the report");
        out << found;
    }
    return out;
}

// A subtotal or total line: the sums under their columns, the label in the blank columns before
// the first sum.
Line sumLine(const Definition& def, const QList<CellFormat>& formats, Line::Kind kind, const QString& label, const Sums& s) {
    Line l;
    l.kind = kind;
    for (int i = 0; i < def.columns.size(); ++i) {
        const qsizetype k = s.columns.indexOf(i);
        if (k >= 0) {
            const QString v = s.sum[k].text();
            l.cells << formatCell(v, formats[i]);
            l.values << QVariant(v);
        } else {
            l.cells << QString();
            l.values << QVariant();
        }
    }
    l.text = joinCells(def, l.cells);
    // The label takes the blanks before the first sum's digits, one blank kept.
    int room = 0;
    while (room < l.text.size() && l.text[room] == QLatin1Char(' ')) ++room;
    room = room >= l.text.size() ? static_cast<int>(l.text.size()) : std::max(room - 1, 0);
    const QString lab = label.left(room);
    l.text.replace(0, lab.size(), lab);
    l.label = label;
    return l;
}

QString fillValue(const QString& tmpl, const QString& value) {
    QString t = tmpl;
    return t.replace(QStringLiteral("{value}"), value);
}

// A group's header or trailer with its placeholders found once: literal pieces and, between
// them, the group's value or a field of the row.
struct RowText {
    static constexpr int kGroupValue = -1;
    QStringList pieces;         // one more than fieldAt holds
    QList<int> fieldAt;         // kGroupValue or a field index
    QList<CellFormat> formats;  // per slot
};

// The format of a field: its column's when it is one.
CellFormat fieldFormat(const Definition& def, const QString& field) {
    for (const Column& c : def.columns)
        if (c.field.toUpper() == field.toUpper()) return CellFormat(c.format);
    return CellFormat();
}

RowText compileText(const Definition& def, const QString& tmpl, const QStringList& fields) {
    RowText t;
    QString piece;
    qsizetype i = 0;
    while (i < tmpl.size()) {
        const qsizetype close = tmpl[i] == QLatin1Char('{') ? tmpl.indexOf(QLatin1Char('}'), i + 1) : -1;
        if (close > i) {
            const QString name = tmpl.mid(i + 1, close - i - 1);
            int slot = name == QLatin1String("value") ? RowText::kGroupValue : -2;
            for (int f = 0; slot == -2 && f < fields.size(); ++f)
                if (fields[f].toUpper() == name.toUpper()) slot = f;
            if (slot != -2) {
                t.pieces << piece;
                piece.clear();
                t.fieldAt << slot;
                t.formats << (slot == RowText::kGroupValue ? CellFormat() : fieldFormat(def, fields[slot]));
                i = close + 1;
                continue;
            }
        }
        piece += tmpl[i++];
    }
    t.pieces << piece;
    return t;
}

}  // namespace

bool readsField(const Definition& def, const QString& field) {
    const QString f = field.toUpper();
    // A header or trailer reads the field where compileText finds it among the fields.
    const auto names = [&](const QString& text) { return compileText(def, text, {f}).fieldAt.contains(0); };
    for (const Column& c : def.columns)
        if (c.field.toUpper() == f) return true;
    for (const Group& g : def.groups) {
        if (g.field.toUpper() == f || names(g.header)) return true;
        for (const QString& t : g.trailer)
            if (names(t)) return true;
    }
    return false;
}

namespace {

// The lines of a long text: at its line breaks, and at the last blank that keeps a line within
// the width (a word wider than that is cut).
QStringList wrapped(const QString& text, int width) {
    QStringList out;
    for (QString rest : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        while (width > 0 && rest.size() > width) {
            const qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0) {
                out << rest.left(width);
                rest.remove(0, width);
            } else {
                out << rest.left(cut);
                rest.remove(0, cut + 1);
            }
        }
        out << rest;
    }
    return out;
}

// A row's value; none past the row's end.
const QVariant& valueAt(const QVariantList& row, int i) {
    static const QVariant none;
    return i < row.size() ? row.at(i) : none;
}

// Whether two values' texts (toString()) are equal. Strings, integers and dates of one type are
// compared as values: equal values give equal texts, and unequal ones unequal texts (dates of
// years 1 to 9999).
bool sameText(const QVariant& a, const QVariant& b) {
    if (a.metaType() == b.metaType()) {
        switch (a.typeId()) {
            case QMetaType::QString:
                return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
            case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
            case QMetaType::LongLong:
                return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
            case QMetaType::QDate: {
                const QDate x = *static_cast<const QDate*>(a.constData()), y = *static_cast<const QDate*>(b.constData());
                if (x == y) return true;
                const auto usual = [](const QDate& d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; };
                if (usual(x) && usual(y)) return false;
                break;
            }
            default: break;
        }
    }
    return a.toString() == b.toString();
}

// The current row of a COPY as the server's text.
struct KeptRow {
    const db::KeptRows* rows = nullptr;
    int row = 0;
};

// Fields of the rows that the layout reads from the server's text (copyTextFile), making their
// values only where it cannot take the text as it stands: they are not among the row's values.
struct KeptFields {
    std::vector<bool> fields;  // by field
    std::function<KeptRow()> current;
};

// Lays out the body one row at a time: only the open groups and their sums are kept.
class BodyLayout {
public:
    // keepCells: detail lines keep their cells and values (the sheet and the preview need them).
    BodyLayout(const Definition& def, const QStringList& fields, bool keepCells, const KeptFields* kept = nullptr)
        : def_(def), keepCells_(keepCells), kept_(keepCells ? nullptr : kept), forms_(fields.size(), TextForm::Unknown) {
        if (def.columns.isEmpty()) throw ReportError("the report has no columns");
        for (const Column& c : def.columns) {
            colIndex_ << fieldIndex(fields, c.field);
            formats_ << CellFormat(c.format);
        }
        for (const Group& g : def.groups) {
            groupIndex_ << fieldIndex(fields, g.field);
            // The column format of a group's field, when it is also a column.
            CellFormat f;
            for (int i = 0; i < def.columns.size(); ++i)
                if (def.columns[i].field.toUpper() == g.field.toUpper()) {
                    f = formats_[i];
                    break;
                }
            groupFormats_ << f;
            Sums s;
            s.columns = sumColumns(def, g.subtotals);
            groupSums_ << s;
            headers_ << compileText(def, g.header, fields);
            QList<RowText> trailer;
            for (const QString& t : g.trailer) trailer << compileText(def, t, fields);
            trailers_ << trailer;
        }
        trailerLines_ = QList<QStringList>(def.groups.size());
        running_ = QList<Sum>(def.columns.size());
        total_.columns = sumColumns(def, def.totals);
        total_.reset();
        summed_ = QList<bool>(def.columns.size(), false);
        for (const Sums& s : groupSums_)
            for (int c : s.columns) summed_[c] = true;
        for (int c : total_.columns) summed_[c] = true;
    }

    // The data fields the layout reads of every row: the columns and the groups' fields.
    QList<int> fieldsOfEveryRow() const { return colIndex_ + groupIndex_; }
    // Those of the columns only: their values are only shown or summed.
    QList<int> fieldsOfColumnsOnly() const {
        QList<int> out;
        for (int i : colIndex_)
            if (!groupIndex_.contains(i) && !out.contains(i)) out << i;
        return out;
    }
    // The fields it reads only of a row that opens a group: its headers' and trailers' fields.
    QList<int> fieldsOfOpeningRows() const {
        QList<int> read;
        for (const RowText& t : headers_) read += t.fieldAt;
        for (const QList<RowText>& texts : trailers_)
            for (const RowText& t : texts) read += t.fieldAt;
        read.removeAll(RowText::kGroupValue);
        return read;
    }

    // True when the row opens a group (the first row among them), as addRow finds it.
    bool opensGroup(const QVariantList& row) const { return changedLevel(row) < def_.groups.size(); }

    // Appends the row's lines to out. A page break after a group goes on out's last line: the
    // caller leaves the last line it was given in out until the next row.
    void addRow(const QVariantList& row, QList<Line>& out) {
        const qsizetype levels = def_.groups.size();
        const qsizetype changed = changedLevel(row);
        if (changed < levels) {
            closeFrom(changed, out);
            running_ = QList<Sum>(def_.columns.size());
            for (qsizetype g = changed; g < levels; ++g) {
                const QVariant& v = valueAt(row, groupIndex_[g]);
                current_ << v;
                groupSums_[g].reset();
                const QString value = formatCell(v, groupFormats_[g]);
                if (!def_.groups[g].header.isEmpty()) {
                    for (const QString& text : fill(headers_[g], row, value).split(QLatin1Char('\n'))) {
                        Line h;
                        h.kind = Line::GroupHeader;
                        h.text = text;
                        out << h;
                    }
                }
                trailerLines_[g].clear();
                for (const RowText& t : trailers_[g]) trailerLines_[g] << wrapped(fill(t, row, value), def_.width());
            }
        }
        Line d;
        d.kind = Line::Detail;
        line_.clear();
        const KeptRow kept = kept_ ? kept_->current() : KeptRow();
        Addend a;  // one for the row's cells: its decimal is costly to make
        for (int i = 0; i < def_.columns.size(); ++i) {
            const Column& c = def_.columns[i];
            const int field = colIndex_.at(i);
            const QVariant* v = &valueAt(row, field);
            std::optional<QVariant> made, runningValue;  // the values made here
            const bool sums = c.running || summed_.at(i);
            const CellFormat& format = formats_.at(i);
            const CellFormat* shown = c.running ? nullptr : &format;  // the cell shows the value
            a.reset();
            bool done = false;  // the addend and the cell are there
            if (kept.rows && kept_->fields[field]) {
                done = keptCell(*kept.rows, kept.row, field, forms_[field], shown, sums ? &a : nullptr, cell_);
                if (!done) {
                    made = kept.rows->value(kept.row, field);
                    v = &*made;
                }
            }
            if (!done) {
                const bool formatted = sums && readAddend(*v, a, shown, cell_);
                if (shown && !formatted) formatCell(*v, *shown, cell_);
            }
            if (summed_.at(i)) addToSums(i, a);
            if (c.running) {
                running_[i].add(a);
                // The usual balance is formatted from its digits; a kept line keeps its value.
                if (keepCells_ || !formatRunning(running_[i], format)) {
                    runningValue = QVariant(running_[i].text());
                    v = &*runningValue;
                    formatCell(*v, format, cell_);
                }
            }
            const QStringView cell = cell_.view();
            if (i) line_.append(u' ');
            appendFit(line_, cell, c.width, c.align, format.number);
            if (keepCells_) {
                d.values << *v;
                d.cells << cell.toString();
            }
        }
        d.text = line_.view().toString();
        out << std::move(d);
    }

    void finish(QList<Line>& out) {
        closeFrom(0, out);
        if (!def_.totals.isEmpty()) out << sumLine(def_, formats_, Line::Total, def_.totalLabel, total_);
    }

private:
    // The outermost group whose value the row changes; the number of groups when it opens none.
    // Groups change when their values' texts differ: values of one usual type are compared as
    // they are, without making their texts.
    qsizetype changedLevel(const QVariantList& row) const {
        for (qsizetype g = 0; g < def_.groups.size(); ++g)
            if (g >= current_.size() || !sameText(current_[g], valueAt(row, groupIndex_[g]))) return g;
        return def_.groups.size();
    }

    QString fill(const RowText& t, const QVariantList& row, const QString& groupValue) const {
        QString out = t.pieces[0];
        for (qsizetype k = 0; k < t.fieldAt.size(); ++k) {
            out += t.fieldAt[k] == RowText::kGroupValue ? groupValue : formatCell(valueAt(row, t.fieldAt[k]), t.formats[k]);
            out += t.pieces[k + 1];
        }
        return out;
    }

    // A running sum into cell_ as formatCell shows its text, without the text as a string; false
    // where formatCell would take another way.
    bool formatRunning(const Sum& sum, const CellFormat& f) {
        if (!f.number || f.places > 20 || !sum.textInto(sumText_)) return false;
        PlainDecimal p;
        if (!readPlain(std::u16string_view(sumText_.data(), static_cast<size_t>(sumText_.size())), p)) return false;
        cell_.clear();
        formatPlain(p, f, cell_);
        return true;
    }

    void addToSums(int column, const Addend& a) {
        for (Sums& s : groupSums_) s.add(column, a);
        total_.add(column, a);
    }

    void closeFrom(qsizetype level, QList<Line>& out) {
        for (qsizetype g = current_.size() - 1; g >= level; --g) {
            const Group& grp = def_.groups[g];
            if (!grp.subtotals.isEmpty())
                out << sumLine(def_, formats_, Line::Subtotal, fillValue(grp.footer, formatCell(current_[g], groupFormats_[g])),
                               groupSums_[g]);
            for (const QString& text : trailerLines_[g]) {
                Line t;
                t.kind = Line::GroupTrailer;
                t.text = text;
                out << t;
            }
            if (grp.pageBreakAfter && !out.isEmpty()) out.last().pageBreakAfter = true;
            current_.removeLast();
        }
    }

    const Definition& def_;
    bool keepCells_;
    const KeptFields* kept_;
    std::vector<TextForm> forms_;  // by field, of those read from the server's text
    QList<int> colIndex_, groupIndex_;
    QList<CellFormat> formats_, groupFormats_;
    QList<Sums> groupSums_;
    QList<RowText> headers_;
    QList<QList<RowText>> trailers_;
    QList<QStringList> trailerLines_;  // per open group: its trailer, filled when it opened
    QList<Sum> running_;               // per column: the running sum within the innermost group
    Sums total_;
    QList<bool> summed_;
    CellText cell_, sumText_, line_;
    QList<QVariant> current_;  // the open groups' values
};

}  // namespace

QString formatValue(const QVariant& v, const QString& format) { return formatCell(v, CellFormat(format)); }

namespace {

Line simpleLine(Line::Kind k, const QString& t) {
    Line l;
    l.kind = k;
    l.text = t;
    return l;
}

// Cuts body lines into pages as they come, each page with its titles, headings and footer, and
// hands each page to the sink once full. A header or footer that counts the pages holds every
// page until the end.
class Pager {
public:
    using Sink = std::function<void(const QList<Line>&)>;

    Pager(const Definition& def, Sink sink) : def_(def), sink_(std::move(sink)) {
        const int w = def.width();
        int headingRows = 1;
        for (const Column& c : def.columns)
            headingRows = std::max(headingRows, static_cast<int>(c.heading.count(QLatin1Char('\n')) + 1));
        for (int r = 0; r < headingRows; ++r) {
            Line h;
            h.kind = Line::Heading;
            for (const Column& c : def.columns) h.cells << c.heading.split(QLatin1Char('\n')).value(r);
            h.text = joinCells(def, h.cells);
            headings_ << h;
        }
        rule_ = simpleLine(Line::Rule, QString(w, QLatin1Char('-')));
        if (!def.pageFooter.isEmpty()) {
            bottom_ << rule_;
            for (const QString& t : def.pageFooter) bottom_ << simpleLine(Line::PageFooter, t);
        }
        for (const QString& t : def.pageHeader + def.pageFooter) holdPages_ = holdPages_ || t.contains(kPages);
    }

    void add(Line l) {
        if (!open_) start();
        page_ << std::move(l);
        if (page_.last().pageBreakAfter || ++used_ == room_) close();
    }

    void finish() {
        if (pages_ == 0) start();
        if (open_) close();
        if (!holdPages_) return;
        const QString count = QString::number(pages_);
        for (QList<Line>& page : held_) {
            for (Line& l : page)
                if (l.kind == Line::PageHeader || l.kind == Line::PageFooter) l.text.replace(kPages, count);
            sink_(page);
        }
        held_.clear();
    }

private:
    inline static const QString kPages = QStringLiteral("{pages}");

    void numbered(QList<Line>& lines) const {
        for (Line& l : lines)
            if (l.kind == Line::PageHeader || l.kind == Line::PageFooter)
                l.text.replace(QStringLiteral("{page}"), QString::number(pages_));
    }

    void start() {
        const int w = def_.width();
        page_.clear();
        if (pages_ == 0) {
            for (const QString& t : def_.titleLines)
                page_ << simpleLine(Line::Title, fit(t, std::max(w, static_cast<int>(t.size())), Align::Center, false));
            if (!def_.titleLines.isEmpty()) page_ << simpleLine(Line::Blank, QString());
        }
        for (const QString& t : def_.pageHeader) page_ << simpleLine(Line::PageHeader, t);
        page_ << rule_ << headings_ << rule_;
        room_ = def_.linesPerPage - static_cast<int>(page_.size() + bottom_.size());
        if (room_ < 1) throw ReportError("the page has no room for the report's lines: raise the lines per page");
        ++pages_;
        numbered(page_);
        used_ = 0;
        open_ = true;
    }

    void close() {
        QList<Line> bottom = bottom_;
        numbered(bottom);
        page_ << bottom;
        open_ = false;
        if (holdPages_) held_ << page_;
        else sink_(page_);
        page_.clear();
    }

    const Definition& def_;
    Sink sink_;
    QList<Line> headings_, bottom_, page_;
    Line rule_;
    QList<QList<Line>> held_;
    bool holdPages_ = false, open_ = false;
    int pages_ = 0, used_ = 0, room_ = 0;
};

using RowSource = std::function<const QVariantList*()>;
// Completes the row last given with the fields only a row that opens a group needs.
using RowCompletion = std::function<void()>;

// Lays out the rows the source gives, until it gives none, and hands out the pages as they fill.
void layOut(const Definition& def, const QStringList& fields, bool keepCells, const RowSource& next, const Pager::Sink& sink,
            const RowCompletion& complete = {}, const KeptFields* kept = nullptr) {
    BodyLayout layout(def, fields, keepCells, kept);
    Pager pager(def, sink);
    QList<Line> pending;
    // The last line waits for the next row, which may put a page break after it.
    auto pass = [&](qsizetype keep) {
        const qsizetype n = std::max<qsizetype>(pending.size() - keep, 0);
        for (qsizetype i = 0; i < n; ++i) pager.add(std::move(pending[i]));
        pending.remove(0, n);
    };
    while (const QVariantList* row = next()) {
        if (complete && layout.opensGroup(*row)) complete();
        layout.addRow(*row, pending);
        pass(1);
    }
    layout.finish(pending);
    pass(0);
    pager.finish();
}

RowSource rowsOf(const Data& data) {
    return [&data, i = qsizetype(0)]() mutable { return i < data.rows.size() ? &data.rows[i++] : nullptr; };
}

QStringView withoutTrailingBlanks(QStringView t) {
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

void writeLaidOut(const Definition& def, const QStringList& fields, const RowSource& next, const QString& path,
                  const RowCompletion& complete = {}, bool writeBehind = false, const KeptFields* kept = nullptr) {
    TextFile file(path, def.charsPerInch, writeBehind);
    layOut(
        def, fields, false, next,
        [&](const QList<Line>& page) {
            for (const Line& l : page) file.line(withoutTrailingBlanks(l.text));
            file.endPage();
        },
        complete, kept);
    file.commit();
}

}  // namespace

// A large file's chunks encoded and written on a thread of their own, in order, while the next
// ones are made. A failed write shows at the next chunk handed over or at the end.
class TextFile::Behind {
public:
    explicit Behind(files::AtomicFile& file) : file_(file), thread_([this] { run(); }) {}
    ~Behind() {
        {
            const std::lock_guard lock(mutex_);
            done_ = abandoned_ = !finished_;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    Behind(const Behind&) = delete;
    Behind& operator=(const Behind&) = delete;

    void add(QString chunk) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return chunks_.size() < kAhead || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        chunks_.push_back(std::move(chunk));
        lock.unlock();
        changed_.notify_all();
    }

    // Waits until every chunk is written; throws the write's failure.
    void finish() {
        {
            const std::lock_guard lock(mutex_);
            done_ = finished_ = true;
        }
        changed_.notify_all();
        thread_.join();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    static constexpr size_t kAhead = 4;

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !chunks_.empty() || done_; });
            if (chunks_.empty() || abandoned_) return;
            const QString chunk = std::move(chunks_.front());
            chunks_.pop_front();
            lock.unlock();
            changed_.notify_all();
            try {
                file_.write(files::toWindows1252(chunk));
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                chunks_.clear();
                changed_.notify_all();
                return;
            }
            lock.lock();
        }
    }

    files::AtomicFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QString> chunks_;
    bool done_ = false, finished_ = false, abandoned_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: starts once the rest is ready
};

TextFile::TextFile(const QString& path, int charsPerInch, bool writeBehind)
    : file_(path), text_(pitchCode(charsPerInch)), writeBehind_(writeBehind) {
    text_.reserve(kChunk + 4096);
}

TextFile::~TextFile() = default;

void TextFile::line(QStringView l) {
    text_ += l;
    text_ += QLatin1String("\r\n");
    ++lines_;
    if (text_.size() >= kChunk) flush();
}

void TextFile::text(QStringView t) {
    text_ += t;
    if (text_.size() >= kChunk) flush();
}

void TextFile::blank(int n) {
    for (int i = 0; i < n; ++i) line(QStringView());
}

void TextFile::commit() {
    flush(true);
    if (behind_) behind_->finish();
    file_.commit();
}

void TextFile::flush(bool last) {
    if (!behind_ && (last || !writeBehind_)) {  // a file of one chunk, or not written behind: written here
        file_.write(files::toWindows1252(text_));
        text_.resize(0);
        return;
    }
    if (!behind_) behind_ = std::make_unique<Behind>(file_);
    behind_->add(std::move(text_));
    text_ = QString();
    if (!last) text_.reserve(kChunk + 4096);
}

QList<Line> layoutBody(const Definition& def, const Data& data) {
    QList<Line> out;
    BodyLayout layout(def, data.fields, true);
    for (const QVariantList& row : data.rows) layout.addRow(row, out);
    layout.finish(out);
    return out;
}

QList<QList<Line>> paginate(const Definition& def, const QList<Line>& body) {
    QList<QList<Line>> pages;
    Pager pager(def, [&](const QList<Line>& page) { pages << page; });
    for (const Line& l : body) pager.add(l);
    pager.finish();
    return pages;
}

QList<QStringList> renderText(const Definition& def, const Data& data) {
    QList<QStringList> out;
    layOut(def, data.fields, false, rowsOf(data), [&](const QList<Line>& page) {
        QStringList lines;
        lines.reserve(page.size());
        for (const Line& l : page) lines << withoutTrailingBlanks(l.text).toString();
        out << lines;
    });
    return out;
}

QString pitchCode(int cpi) {
    switch (cpi) {
        case 0: return QString();
        case 10: return QStringLiteral("\x1bP");
        case 12: return QStringLiteral("\x1bM");
        case 15: return QStringLiteral("\x1bg");
        case 17: return QStringLiteral("\x0f");
        default: break;
    }
    if (cpi < 3) throw ReportError("characters per inch out of range");
    // Any other pitch: the horizontal motion index, in 1/360 inch.
    const int hmi = (360 + cpi / 2) / cpi;
    QString s = QStringLiteral("\x1b" "c");
    s += QChar(hmi & 0xff);
    s += QChar(hmi >> 8);
    return s;
}

void writeTextPages(const QString& path, const QList<QStringList>& pages, int charsPerInch) {
    TextFile file(path, charsPerInch);
    for (const QStringList& page : pages) {
        for (const QString& l : page) file.line(l);
        file.endPage();
    }
    file.commit();
}

void renderTextFile(const Definition& def, const Data& data, const QString& path) {
    writeLaidOut(def, data.fields, rowsOf(data), path);
}

namespace {

// Lays out and writes the rows of a statement read front to back: next(row, fields) moves to the
// next row and puts those of its fields into row (false at the end), value(i) gives the current
// row's field i. NULL comes as a null value: no text, no sum.
using NextRow = std::function<bool(QVariantList& row, const QList<int>& fields)>;
void writeStatementRows(const Definition& def, const QStringList& fields, const NextRow& next, const std::function<QVariant(int)>& value,
                        const QString& path, bool writeBehind = false, const KeptFields* kept = nullptr) {
    // Only the fields the layout reads are fetched: those of headings and trailers only of a row
    // that opens a group (the others keep the last such row's values, which nothing reads).
    const BodyLayout probe(def, fields, false);
    const QList<int> everyRow = probe.fieldsOfEveryRow();
    QList<int> openingRows = probe.fieldsOfOpeningRows();
    // The row has them already, unless they are read from the server's text.
    openingRows.removeIf([&](int i) { return everyRow.contains(i) && !(kept && kept->fields[i]); });
    QVariantList row(fields.size());
    writeLaidOut(
        def, fields, [&]() -> const QVariantList* { return next(row, everyRow) ? &row : nullptr; }, path,
        [&] {
            for (int i : openingRows) row[i] = value(i);
        },
        writeBehind, kept);
}

// The keyed table the rows of a COPY are joined with (copyTextFile): for each field the table's
// column that fills it (-1: none), the table's values, made once, and its rows by key. The
// table's columns the rows lack are added to the fields, after the rows' own.
class JoinedTable {
public:
    JoinedTable(const db::KeptRows& table, QStringList& fields) : width_(table.columnCount()) {
        const QString key = table.columnName(0).toUpper();
        key_ = fields.indexOf(key);
        if (key_ < 0) throw ReportError("the rows have no field " + key.toStdString() + " to join the table by");
        std::vector<std::pair<int, int>> filled;  // field, column
        for (int c = 1; c < width_; ++c) {
            const QString name = table.columnName(c).toUpper();
            int at = fields.indexOf(name);
            if (at < 0) {
                at = static_cast<int>(fields.size());
                fields << name;
            }
            filled.emplace_back(at, c);
        }
        column_.assign(fields.size(), -1);
        for (const auto& [field, col] : filled) column_[field] = col;
        values_.reserve(static_cast<size_t>(table.size()) * width_);
        for (int r = 0; r < table.size(); ++r) {
            for (int c = 0; c < width_; ++c) values_.push_back(table.value(r, c));
            if (!table.isNull(r, 0)) rowsByKey_[table.field(r, 0).toByteArray()].push_back(r);
        }
    }

    // The table's rows joined with the current row of `rows`. The rows mostly come by key: the
    // last key's rows are kept at hand.
    const std::vector<int>& matches(const db::CopyRows& rows) {
        static const std::vector<int> none;
        if (rows.isNull(key_)) return none;
        const QByteArrayView key = rows.field(key_);
        if (!last_ || key != QByteArrayView(lastKey_)) {
            lastKey_ = key.toByteArray();
            const auto found = rowsByKey_.constFind(lastKey_);
            last_ = found == rowsByKey_.cend() ? &none : &found.value();
        }
        return *last_;
    }
    bool fills(int field) const { return column_[field] >= 0; }
    const QVariant& value(int row, int field) const { return values_[static_cast<size_t>(row) * width_ + column_[field]]; }

private:
    int width_;
    int key_ = -1;
    std::vector<int> column_;
    std::vector<QVariant> values_;
    QHash<QByteArray, std::vector<int>> rowsByKey_;
    QByteArray lastKey_;
    const std::vector<int>* last_ = nullptr;
};

// The rows of a COPY read on a thread of their own, in blocks handed over in order, so that the
// server's rows come in while the rows before them are laid out. The fields of every row it is
// given are made values on that thread too; the others are made when asked for, or read from the
// kept rows' text. The COPY is read by that thread only, until this goes.
class CopyFeed {
public:
    // The fields, by place, of a difference the reader fills in (copyTextFile).
    struct Filled {
        int field, plus, minus;
    };
    CopyFeed(db::CopyRows& rows, const QList<int>& everyRow, JoinedTable* joined, std::optional<Filled> filled)
        : rows_(rows), everyRow_(everyRow), joined_(joined), filled_(filled), thread_([this] { read(); }) {}
    ~CopyFeed() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    CopyFeed(const CopyFeed&) = delete;
    CopyFeed& operator=(const CopyFeed&) = delete;

    // Moves to the next row and swaps its fields of every row into row; false at the end. Throws
    // what the reading threw.
    bool next(QVariantList& row) {
        if (++at_ >= current_.rows.size() && !nextBlock()) return false;
        QVariant* values = current_.values.data() + static_cast<size_t>(at_) * everyRow_.size();
        for (qsizetype k = 0; k < everyRow_.size(); ++k) row[everyRow_[k]].swap(values[k]);
        return true;
    }
    // The current row as the server's text.
    KeptRow current() const { return {&current_.rows, at_}; }
    // A field of the current row other than those of every row.
    QVariant value(int col) const {
        if (joined_ && joined_->fills(col)) return joined_->value(current_.joinedRows[at_], col);
        return current_.rows.value(at_, col);
    }

private:
    static constexpr int kBlockRows = 4096;
    static constexpr size_t kBlocksAhead = 8;

    struct Block {
        db::KeptRows rows;
        std::vector<QVariant> values;  // per row, the fields of everyRow_
        std::vector<int> joinedRows;   // per row, its row of the joined table
    };

    // Keeps the current row in the block, joined with the table's row `joinedRow` (-1: none).
    void take(Block& block, int joinedRow) {
        rows_.keep(block.rows);
        const int last = block.rows.size() - 1;
        const bool fill = filled_ && block.rows.isNull(last, filled_->field) && !block.rows.isNull(last, filled_->plus) &&
                          !block.rows.isNull(last, filled_->minus);
        if (fill) {
            try {
                db::numericDifferenceText(block.rows.field(last, filled_->plus), block.rows.field(last, filled_->minus), difference_);
            } catch (const std::invalid_argument& e) {
                throw ReportError(e.what());
            }
            block.rows.setLast(filled_->field, difference_);
        }
        if (joined_) block.joinedRows.push_back(joinedRow);
        for (int i : everyRow_)
            block.values.push_back(joined_ && joined_->fills(i)  ? joined_->value(joinedRow, i)
                                   : fill && i == filled_->field ? block.rows.value(last, i)
                                                                 : rows_.value(i));
    }

    bool nextBlock() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !blocks_.empty() || done_; });
        // The spent block goes back to be freed where its values were made.
        spent_.push_back(std::move(current_));
        current_ = {};
        if (blocks_.empty()) {
            if (failure_) std::rethrow_exception(failure_);
            return false;
        }
        current_ = std::move(blocks_.front());
        blocks_.pop_front();
        lock.unlock();
        changed_.notify_all();
        at_ = 0;
        return true;
    }

    void read() {
        try {
            bool more = true;
            while (more) {
                std::deque<Block> spent;
                {
                    const std::lock_guard lock(mutex_);
                    spent.swap(spent_);
                }
                spent.clear();
                Block block{rows_.keptRows(), {}, {}};
                block.values.reserve(static_cast<size_t>(kBlockRows) * everyRow_.size());
                for (int n = 0; n < kBlockRows && (more = rows_.next());) {
                    if (!joined_) {
                        take(block, -1);
                        ++n;
                        continue;
                    }
                    for (int joinedRow : joined_->matches(rows_)) {
                        take(block, joinedRow);
                        ++n;
                    }
                }
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return blocks_.size() < kBlocksAhead || stop_; });
                if (stop_) return;
                if (block.rows.size() > 0) blocks_.push_back(std::move(block));
                lock.unlock();
                changed_.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
    }

    db::CopyRows& rows_;
    const QList<int> everyRow_;
    JoinedTable* const joined_;  // its rows' look-up is this thread's; its values are only read
    const std::optional<Filled> filled_;
    QByteArray difference_;  // the reading thread's
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> blocks_, spent_;
    bool stop_ = false, done_ = false;
    std::exception_ptr failure_;
    Block current_;
    int at_ = 0;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace

void queryTextFile(const Definition& def, db::Query& q, const QString& path) {
    QStringList fields;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i).toUpper();
    writeStatementRows(
        def, fields,
        [&](QVariantList& row, const QList<int>& read) {
            if (!q.next()) return false;
            for (int i : read) row[i] = q.value(i);
            return true;
        },
        [&](int i) { return q.value(i); }, path);
}

void copyTextFile(const Definition& def, db::CopyRows& rows, const QString& path, const db::KeptRows* joined,
                  const std::optional<FilledDifference>& filled) {
    QStringList fields;
    for (int i = 0; i < rows.columnCount(); ++i) fields << rows.columnName(i).toUpper();
    std::optional<CopyFeed::Filled> fill;
    if (filled && !fields.contains(filled->field.toUpper())) {
        rows.addNumericColumn(filled->field);
        fields << filled->field.toUpper();
    }
    if (filled)
        fill = CopyFeed::Filled{fieldIndex(fields, filled->field), fieldIndex(fields, filled->plus),
                                fieldIndex(fields, filled->minus)};
    std::optional<JoinedTable> table;
    if (joined) table.emplace(*joined, fields);
    const BodyLayout probe(def, fields, false);  // a layout that does not fit fails before any row is read
    // The columns' fields of the rows' own that only show or sum their values are read from the
    // server's text: the reader makes values only of the others.
    KeptFields kept;
    kept.fields.assign(fields.size(), false);
    for (int i : probe.fieldsOfColumnsOnly())
        if (i < rows.columnCount() && !(table && table->fills(i))) kept.fields[i] = true;
    QList<int> everyRow = probe.fieldsOfEveryRow();
    everyRow.removeIf([&](int i) { return kept.fields[i]; });
    CopyFeed feed(rows, everyRow, table ? &*table : nullptr, fill);
    kept.current = [&] { return feed.current(); };
    writeStatementRows(
        def, fields, [&](QVariantList& row, const QList<int>&) { return feed.next(row); }, [&](int i) { return feed.value(i); }, path,
        true, &kept);
}

namespace {
Align alignFrom(const QString& s) {
    const QString a = s.toLower();
    if (a.isEmpty() || a == "left") return Align::Left;
    if (a == "right") return Align::Right;
    if (a == "center" || a == "centre") return Align::Center;
    throw ReportError("unknown alignment " + s.toStdString());
}

QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray()) out << x.toString();
    return out;
}
}  // namespace

Definition loadLayoutFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw ReportError("cannot read the layout file " + path.toStdString());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (doc.isNull() || !doc.isObject())
        throw ReportError("the layout file " + path.toStdString() + " is not valid: " + err.errorString().toStdString());
    const QJsonObject o = doc.object();
    Definition d;
    d.titleLines = strings(o.value("title"));
    d.pageHeader = strings(o.value("pageHeader"));
    d.pageFooter = strings(o.value("pageFooter"));
    d.totals = strings(o.value("totals"));
    if (o.contains("totalLabel")) d.totalLabel = o.value("totalLabel").toString();
    d.linesPerPage = o.value("linesPerPage").toInt(d.linesPerPage);
    d.charsPerInch = o.value("charsPerInch").toInt(d.charsPerInch);
    d.landscape = o.value("landscape").toBool(false);
    for (const QJsonValue& v : o.value("columns").toArray()) {
        const QJsonObject c = v.toObject();
        Column col;
        col.field = c.value("field").toString();
        col.heading = c.value("heading").toString();
        col.width = c.value("width").toInt(10);
        col.align = alignFrom(c.value("align").toString());
        col.format = c.value("format").toString();
        col.running = c.value("running").toBool(false);
        if (col.field.isEmpty() || col.width < 1) throw ReportError("the layout file " + path.toStdString() + " has a column without field or width");
        d.columns << col;
    }
    if (d.columns.isEmpty()) throw ReportError("the layout file " + path.toStdString() + " has no columns");
    for (const QJsonValue& v : o.value("groups").toArray()) {
        const QJsonObject g = v.toObject();
        Group grp;
        grp.field = g.value("field").toString();
        if (g.contains("header")) grp.header = g.value("header").toString();
        if (g.contains("footer")) grp.footer = g.value("footer").toString();
        grp.subtotals = strings(g.value("subtotals"));
        grp.pageBreakAfter = g.value("pageBreakAfter").toBool(false);
        grp.trailer = strings(g.value("trailer"));
        d.groups << grp;
    }
    return d;
}

}  // namespace report
