/*
 * Loads a comma-separated Windows-1252 file into a database table by COPY, steered by a control
 * file, and logs the run. parseControl() and controlText() read and write that control file;
 * load() checks it against the table's columns, truncates the table, then has LineReader find the
 * lines and RowMaker turn them into rows inside the callback of db::copyInText(). RowMaker and
 * load() share one Result for the counts, the first reject and the error. Values the raw bytes can
 * settle never become a QString; the rest pass through convert(). A hook's exception or a lost
 * connection leaves load() only after the log step has run.
 */
#include "platform/loader/loader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/loader/line_scan.h"

namespace loader {

namespace {

// An apostrophe inside the text is doubled, so O'Neil becomes 'O''Neil'; unquoted() undoes the
// doubling on text from which the regular expressions have already taken the outer quotes.
QString quoted(const QString& s) { return QLatin1Char('\'') + QString(s).replace("'", "''") + QLatin1Char('\''); }
QString unquoted(const QString& s) { return QString(s).replace("''", "'"); }

}  // namespace

// The lines are built in the shapes parseControl() matches, so a change of wording here needs the
// same change in its expressions. The leading and trailing blanks do not matter to it, since it
// trims each line first.
QStringList controlText(const Control& c) {
    QStringList out;
    out << QStringLiteral(" options (rows=%1,silent=feedback) ").arg(c.rowsPerCommit);
    out << QStringLiteral(" Load Data");
    out << QStringLiteral(" INFILE ") + quoted(c.dataFile);
    out << QStringLiteral("INTO TABLE ") + c.table + QStringLiteral(" TRUNCATE");
    // The positions are padded to two digits: start 1, end 4 and the text NAME give WHEN
    // (01:04)<>'NAME'.
    if (c.when.isSet())
        out << QStringLiteral(" WHEN (%1:%2)<>%3 ")
                   .arg(c.when.start, 2, 10, QLatin1Char('0'))
                   .arg(c.when.end, 2, 10, QLatin1Char('0'))
                   .arg(quoted(c.when.text));
    out << QStringLiteral("FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'");
    out << QStringLiteral("TRAILING NULLCOLS");
    for (int i = 0; i < c.fields.size(); ++i) {
        const Field& f = c.fields[i];
        // The first field opens the parenthesis and the last one closes it, so a single field
        // carries both.
        QString line = (i == 0 ? QStringLiteral(" (") : QStringLiteral(" ")) + f.column;
        // Filler is tested before trimmed because parseControl() sets both flags for a filler; in
        // the other order a filler would be written out as a trim column.
        if (f.filler)
            line += QStringLiteral(" FILLER");
        else if (f.trimmed)
            line += QStringLiteral(" \"trim(:%1)\"").arg(f.column);
        line += i + 1 < c.fields.size() ? QStringLiteral(",") : QStringLiteral(")");
        out << line;
    }
    return out;
}

// Reads the clauses by trying each expression in turn on the trimmed line, until a line that opens
// a parenthesis switches to the field list, from which there is no way back. Blank lines are
// skipped anywhere; a line that fits nothing throws LoaderError.
Control parseControl(const QStringList& lines) {
    static const QRegularExpression options(R"(^options\s*\(\s*rows\s*=\s*(\d+))", QRegularExpression::CaseInsensitiveOption);
    // The text between the quotes may hold an apostrophe only as a doubled pair, so the closing
    // quote cannot be mistaken for one inside the path.
    static const QRegularExpression infile(R"(^infile\s+'((?:[^']|'')*)'\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(R"(^into\s+table\s+([A-Za-z0-9_$#.]+)(\s+truncate)?\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression when(R"(^when\s*\(\s*(\d+)\s*:\s*(\d+)\s*\)\s*<>\s*'((?:[^']|'')*)'\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the column, group 2 is set for FILLER, group 3 for the trim expression, and group
    // 5 is the comma or closing parenthesis, if either is there. FILLER and trim exclude each
    // other.
    static const QRegularExpression field(
        R"re(^\(?\s*([A-Za-z_][A-Za-z0-9_$#]*)(?:(\s+FILLER)|(\s+"trim\(:([A-Za-z0-9_$#]+)\)"))?\s*([,)]?)\s*$)re",
        QRegularExpression::CaseInsensitiveOption);
    Control c;
    // inFields says that the field list has begun, closed that its closing parenthesis was met; a
    // file that ends with closed still false is refused below.
    bool inFields = false, closed = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QString l = lines[n].trimmed();
        if (l.isEmpty()) continue;
        QRegularExpressionMatch m;
        auto bad = [&] { return LoaderError(QStringLiteral("control file line %1 not understood: %2").arg(n + 1).arg(l).toStdString()); };
        if (inFields) {
            // The field list closed on a line of its own.
            if (!closed && l == QLatin1String(")")) {
                closed = true;
                continue;
            }
            // After the closing parenthesis only blank lines may follow, so any further text is an
            // error even if it looks like a field.
            if (closed || !(m = field.match(l)).hasMatch()) throw bad();
            const bool filler = m.capturedLength(2) > 0;
            // A filler also counts as trimmed, which decides what a record hook sees of it:
            // RowMaker trims both kinds before it calls the hook.
            c.fields << Field{m.captured(1), filler || m.capturedLength(3) > 0, filler};
            closed = m.captured(5) == ")";
        } else if ((m = options.match(l)).hasMatch()) {
            c.rowsPerCommit = m.captured(1).toInt();
        } else if (l.compare("Load Data", Qt::CaseInsensitive) == 0 || l.compare("TRAILING NULLCOLS", Qt::CaseInsensitive) == 0 ||
                   l.startsWith("FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'", Qt::CaseInsensitive)) {
        } else if ((m = infile.match(l)).hasMatch()) {
            c.dataFile = unquoted(m.captured(1));
        } else if ((m = into.match(l)).hasMatch()) {
            c.table = m.captured(1);
        } else if ((m = when.match(l)).hasMatch()) {
            c.when = When{m.captured(1).toInt(), m.captured(2).toInt(), unquoted(m.captured(3))};
        } else if (l.startsWith(QLatin1Char('('))) {
            inFields = true;
            // The opening line may already name a column, as in "(CODE,". Stepping back lets the
            // field branch read it, whose expression allows the parenthesis; a line that could not
            // be a field is refused at once.
            --n;  // read this line again as the first field
            if (!field.match(l).hasMatch()) throw bad();
        } else {
            throw bad();
        }
    }
    // The WHEN clause and the row count may be absent. The closing parenthesis is required, so a
    // control file cut off within its field list is not taken for one with fewer columns.
    if (c.dataFile.isEmpty() || c.table.isEmpty() || c.fields.isEmpty() || !closed)
        throw LoaderError("the control file lacks its data file, table or field list");
    if (c.when.isSet() && c.when.end < c.when.start) throw LoaderError("the WHEN clause's positions are reversed");
    return c;
}

// Uses the same scanner as the byte reader, over the UTF-16 of the string. There is always at
// least one field: an empty line gives one empty value, and "a,b," gives three, the last of them
// empty.
QStringList splitLine(const QString& line) {
    QStringList out;
    const char16_t* p = reinterpret_cast<const char16_t*>(line.utf16());
    const char16_t* const end = p + line.size();
    scan::Field<char16_t> f;
    while (true) {
        const char16_t* const next = scan::nextField(p, end, f);
        // Copies the field out of the line, so the result does not depend on the caller's string
        // staying alive.
        QString value(reinterpret_cast<const QChar*>(f.begin), f.end - f.begin);
        if (f.doubledQuotes) value.replace(QLatin1String("\"\""), QLatin1String("\""));
        out << value;
        // nextField() returns the comma or the end. A comma as the very last character is not the
        // end, so the loop runs once more and adds the empty field after it.
        if (next == end) break;
        p = next + 1;
    }
    return out;
}

namespace {

// Groups the column types by how their values are checked. Other covers every type columnInfo()
// does not name; its values go to the database unchecked.
enum class Kind { Text, Numeric, Integer, Float, Date, Timestamp, Other };

// What the checks need to know of a column. In load() the list of these runs parallel to the
// control's fields, with a default one in each filler's place to keep the indexes equal.
struct ColumnInfo {
    Kind kind = Kind::Other;
    int length = 0;      // text: maximum characters (0: no limit)
    int precision = 0;   // numeric: 0 when not limited
    int scale = 0;
    qint64 min = 0, max = 0;  // integer types
    bool notNull = false;
};

// Keyed by the column name in upper case, so the lookups must upper-case their names too. An empty
// result means that no such table was found, which load() reports as a missing table.
QHash<QString, ColumnInfo> columnInfo(const QSqlDatabase& db, const QString& owner, const QString& table) {
    db::Query q(db,
                "SELECT upper(column_name), data_type, coalesce(character_maximum_length, 0), "
                "coalesce(numeric_precision, 0), coalesce(numeric_scale, 0), is_nullable "
                "FROM information_schema.columns WHERE table_schema = lower(?) AND table_name = lower(?)",
                {owner, table});
    QHash<QString, ColumnInfo> out;
    while (q.next()) {
        ColumnInfo c;
        const QString t = q.text(1);
        c.notNull = q.text(5) == "NO";
        if (t == "character varying" || t == "character" || t == "text") {
            c.kind = Kind::Text;
            c.length = static_cast<int>(q.integer(2));
        } else if (t == "numeric") {
            c.kind = Kind::Numeric;
            c.precision = static_cast<int>(q.integer(3));
            c.scale = static_cast<int>(q.integer(4));
        } else if (t == "smallint" || t == "integer" || t == "bigint") {
            c.kind = Kind::Integer;
            c.max = t == "smallint" ? 32767 : t == "integer" ? 2147483647LL : std::numeric_limits<qint64>::max();
            // Two's complement has one more negative value than positive: smallint runs from
            // -32768 to 32767. Written from max, this also gives the lowest bigint without
            // overflow.
            c.min = -c.max - 1;
        } else if (t == "double precision" || t == "real") {
            c.kind = Kind::Float;
        } else if (t == "date") {
            c.kind = Kind::Date;
        } else if (t.startsWith("timestamp")) {
            c.kind = Kind::Timestamp;
        }
        out.insert(q.text(0), c);
    }
    return out;
}

// Tries the formats in order and takes the first that gives a real date; with none, the result is
// an invalid QDate. Day comes before month, so 03-04-2024 is the 3rd of April. The C locale keeps
// the month names English whatever the machine's settings.
QDate parseDate(const QString& t) {
    static const char* formats[] = {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "ddMMMyyyy", "yyyyMMdd"};
    for (const char* f : formats) {
        const QDate d = QLocale::c().toDate(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// The errors as the log gives them.
QString nullValue() { return QStringLiteral("a null value for a column that must have one"); }
// RowMaker's byte checks and convert() share these makers of error texts, so a value is reported
// in the same words whichever way it was checked.
QString tooLarge(qsizetype actual, int maximum) {
    return QStringLiteral("value too large for column (actual: %1, maximum: %2)").arg(actual).arg(maximum);
}
QString invalidNumber(const QString& v) { return QStringLiteral("invalid number \"%1\"").arg(v); }
QString tooPrecise(const QString& v) { return QStringLiteral("value larger than specified precision allowed for this column \"%1\"").arg(v); }

// The value as COPY takes it, or an error text for the log.
bool convert(const ColumnInfo& c, QString& v, QString& error) {
    // An empty value is a null. It is refused for a NOT NULL column and otherwise left empty for
    // the caller to write, before any type check could call it a bad number or date.
    if (v.isEmpty()) {
        if (c.notNull) {
            error = nullValue();
            return false;
        }
        return true;
    }
    switch (c.kind) {
        case Kind::Text:
            if (c.length > 0 && v.size() > c.length) {
                error = tooLarge(v.size(), c.length);
                return false;
            }
            return true;
        case Kind::Numeric: {
            // The blanks are ignored for the check, but the error text quotes the value as it
            // came.
            const QString t = v.trimmed();
            scan::Number n;
            const char16_t* digits = reinterpret_cast<const char16_t*>(t.utf16());
            if (!scan::scanNumber(digits, digits + t.size(), n)) {
                error = invalidNumber(v);
                return false;
            }
            int intDigits = n.intDigits;
            const bool exp = n.exponent;
            v = t;
            // Without a declared precision there is nothing to round or limit, so the trimmed text
            // goes on as it is, exponent included.
            if (c.precision == 0) return true;
            // With more decimals than the scale, or with an exponent, the digits before the point
            // cannot be counted from the text alone. For 99.995 in numeric(4,2), rounding gives
            // 100, three whole digits where 4 - 2 = 2 are allowed, so it is rejected; 99.994
            // rounds to 99.99 and passes.
            if (exp || n.fracDigits > c.scale) {
                // Rounding to the column's scale may add a digit (99.995 in numeric(4,2)).
                QString r = db::decimalToText(db::roundHalfAway(db::decimalFromText(t), c.scale));
                if (r.startsWith(QLatin1Char('-'))) r.remove(0, 1);
                const int dot = r.indexOf(QLatin1Char('.'));
                // Sign and leading zeros are taken off, so that 0.5 counts as no whole digits, as
                // scanNumber() counts it, and fits a numeric(2,2).
                QString whole = dot < 0 ? r : r.left(dot);
                while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
                intDigits = static_cast<int>(whole.size());
                // Only a number with an exponent is replaced by its decimal text. One that merely
                // has too many decimals is sent unrounded; the rounding above serves the check
                // alone.
                if (exp) v = db::decimalToText(db::decimalFromText(t));
            }
            if (intDigits > c.precision - c.scale) {
                error = tooPrecise(v);
                return false;
            }
            return true;
        }
        case Kind::Integer: {
            bool ok = false;
            const qint64 n = v.trimmed().toLongLong(&ok);
            // toLongLong() already fails outside 64 bits; the column's own bounds catch the rest,
            // such as 40000 for a smallint.
            if (!ok || n < c.min || n > c.max) {
                error = invalidNumber(v);
                return false;
            }
            // Written back from the number, so that "+007" is sent as 7.
            v = QString::number(n);
            return true;
        }
        case Kind::Float: {
            bool ok = false;
            // The conversion only tests the text. What is sent is the text itself, so no digits
            // are lost by printing a double.
            v.trimmed().toDouble(&ok);
            if (!ok) {
                error = invalidNumber(v);
                return false;
            }
            v = v.trimmed();
            return true;
        }
        case Kind::Date: {
            const QDate d = parseDate(v.trimmed());
            if (!d.isValid()) {
                error = QStringLiteral("invalid date \"%1\"").arg(v);
                return false;
            }
            // Whichever format matched, the date is sent as yyyy-MM-dd, where day and month cannot
            // be confused.
            v = d.toString(Qt::ISODate);
            return true;
        }
        case Kind::Timestamp: {
            const QString t = v.trimmed();
            // ISO form first, then day-first with a time, then a plain date in one of
            // parseDate()'s formats, which is taken as midnight.
            QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime(parseDate(t), QTime(0, 0));
            if (!dt.date().isValid()) {
                error = QStringLiteral("invalid date \"%1\"").arg(v);
                return false;
            }
            v = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return true;
        }
        case Kind::Other: return true;
    }
    return true;
}

// Right-aligns the count in ten places so the totals in the log line up. Only exactly 1 takes the
// singular; 0 takes the plural.
QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n, 10).arg(QString::fromLatin1(n == 1 ? one : many));
}

// Limits the rejects listed in the log, not those counted: Result.rejected goes on past it.
constexpr int kListedRejects = 100;

// The data file in large blocks through one reused buffer; lines are found where they lie.
class LineReader {
public:
    // Starts with a buffer of 1 MiB. The file is held by reference and must stay open as long as
    // the reader is used.
    LineReader(QFile& in, const QString& path) : in_(in), path_(path), buf_(1 << 20) {}

    // The next line without its end (the LF and any CRs before it); false at the end of the file.
    bool next(const char*& begin, const char*& end) {
        // Looks for a line end in what is buffered and refills until there is one. The pointers
        // handed out lead into the buffer and hold only until the next call, which may move or
        // reallocate it.
        while (true) {
            const char* from = buf_.data() + pos_;
            const char* stop = buf_.data() + filled_;
            const char* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(stop - from)));
            // At the end of the file a last line without LF still counts. A file that does end
            // with LF gives no extra empty line, because from then equals stop.
            if (lf || (atEnd_ && from < stop)) {
                begin = from;
                end = lf ? lf : stop;
                pos_ = (lf ? lf + 1 : stop) - buf_.data();
                while (end > begin && end[-1] == '\r') --end;
                return true;
            }
            if (atEnd_) return false;
            refill();
        }
    }

private:
    // The unfinished line moves to the front and the rest fills from the file; a line longer
    // than the buffer doubles it.
    void refill() {
        const qsizetype keep = filled_ - pos_;
        // memmove, since the kept part and its new place may overlap.
        std::memmove(buf_.data(), buf_.data() + pos_, static_cast<size_t>(keep));
        pos_ = 0;
        filled_ = keep;
        // The buffer is full only when the unfinished line started at its front and fills it
        // whole, so there is no room to read into: 1 MiB becomes 2 MiB, and so on. Without this
        // the read would ask for 0 bytes and look like the end of the file.
        if (filled_ == static_cast<qsizetype>(buf_.size())) buf_.resize(buf_.size() * 2);
        const qint64 n = in_.read(buf_.data() + filled_, static_cast<qint64>(buf_.size()) - filled_);
        // Thrown inside the COPY callback, so load() catches it and logs the load as stopped.
        if (n < 0) throw LoaderError(QStringLiteral("unable to read the data file %1: %2").arg(path_, in_.errorString()).toStdString());
        if (n == 0) atEnd_ = true;
        filled_ += n;
    }

    QFile& in_;
    QString path_;
    std::vector<char> buf_;
    qsizetype pos_ = 0, filled_ = 0;
    bool atEnd_ = false;
};

// COPY text of Windows-1252 bytes: the escapes, and bytes from 0x80 as UTF-8 (at most three
// bytes each).
class CopyText {
public:
    CopyText() {
        // Marks the bytes that cannot be copied as they stand. The quote is among them only
        // because it may be the first of a doubled pair; it has no escape of its own.
        for (int b = 0; b < 256; ++b) special_[b] = b >= 0x80 || b == '\\' || b == '\t' || b == '\n' || b == '\r' || b == '"';
        for (int b = 0x80; b < 0x100; ++b) {
            // Each upper byte is converted once here, through the same table as the rest of the
            // program: 0xE9 becomes the two bytes C3 A9, 0x80 the three bytes E2 82 AC.
            const QByteArray u = files::fromWindows1252(QByteArray(1, static_cast<char>(b))).toUtf8();
            high_[b - 0x80].size = static_cast<quint8>(u.size());
            std::memcpy(high_[b - 0x80].bytes, u.constData(), static_cast<size_t>(u.size()));
        }
    }

    // Writes the field at w and returns the end of what it wrote.
    char* write(char* w, const scan::Field<char>& f) const {
        // The caller must have three bytes of room for each byte of the field, which covers the
        // longest result, and the field must already be trimmed if its column asks for it.
        for (const char* p = f.begin; p < f.end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (!special_[c]) {
                *w++ = static_cast<char>(c);
                continue;
            }
            switch (c) {
                case '\\': w = put(w, '\\'); break;
                case '\t': w = put(w, 't'); break;
                case '\n': w = put(w, 'n'); break;
                case '\r': w = put(w, 'r'); break;
                case '"':
                    *w++ = '"';
                    // With doubledQuotes set, every quote in the field is one of a pair, so the
                    // second can be skipped unseen. In an unquoted field such as 5" pipe the flag
                    // is false and the quote stands alone.
                    if (f.doubledQuotes) ++p;  // the pair stands for one
                    break;
                default:
                    // Always copies three bytes, a fixed size being quicker than a variable one,
                    // and moves on by the real size; the next character overwrites the surplus.
                    // This is why even a two-byte character needs three bytes of room.
                    std::memcpy(w, high_[c - 0x80].bytes, 3);
                    w += high_[c - 0x80].size;
            }
        }
        return w;
    }

private:
    static char* put(char* w, char escaped) {
        w[0] = '\\';
        w[1] = escaped;
        return w + 2;
    }

    bool special_[256];
    struct {
        char bytes[3] = {};
        quint8 size = 0;
    } high_[128];
};

// The field's text, each doubled quote read as one.
QString fieldText(const scan::Field<char>& f) {
    // For the values that take the slower way through convert(); the fast way writes from the
    // bytes without this copy.
    QByteArray bytes(f.begin, f.end - f.begin);
    if (f.doubledQuotes) bytes.replace("\"\"", "\"");
    return files::fromWindows1252(bytes);
}

// Room for n more bytes at out[w]; where they go.
char* room(QByteArray& out, qsizetype w, qsizetype n) {
    // Only ever grows the array, so out may be longer than what has been written: w, not
    // out.size(), marks the end of the rows. The returned pointer holds until the array next
    // grows.
    if (out.size() < w + n) out.resize(w + n);
    return out.data() + w;
}

// Lines into COPY rows. Text widths and numbers that need no rounding are checked on the bytes
// where they lie; every other value goes through convert() as text. The checks and messages are
// the same either way. With a record hook, each kept record is also read as UTF-16 for the hook;
// a field the hook leaves as it was still goes the byte way.
class RowMaker {
public:
    // Keeps references to the control, the column list, the options, the result and the reject
    // list, all of which must outlive it.
    RowMaker(const Control& c, const QList<ColumnInfo>& infos, const Options& options, Result& r, QStringList& rejects)
        : c_(c), infos_(infos), options_(options), r_(r), rejects_(rejects), fields_(c.fields.size()), original_(c.fields.size()) {
        whenText_ = files::toWindows1252(c.when.text);
        // A character outside the code page turns into "?" on the way to bytes and would then
        // match a real question mark in the file. If the text does not survive the round trip, no
        // line can equal it and no line is discarded.
        whenCanMatch_ = files::fromWindows1252(whenText_) == c.when.text;
        for (int b = 0; b < 256; ++b) utf16_[b] = static_cast<char16_t>(b);
        for (int b = 0x80; b < 0x100; ++b) utf16_[b] = files::fromWindows1252(QByteArray(1, static_cast<char>(b))).at(0).unicode();
    }

    // Appends the line's row at out[w] (w moves past it), or counts the line as discarded,
    // blank or rejected.
    void line(const char* begin, const char* end, QByteArray& out, qsizetype& w) {
        // Counted before any test, so the record number is the line's place in the file, with
        // headings, blank lines and rejects included.
        ++r_.read;
        if (c_.when.isSet() && failsWhen(begin, end)) {
            ++r_.discarded;
            return;
        }
        // Only a line made of nothing but blanks is dropped here. A line such as ",,," goes on as
        // a record whose fields are all null, and is rejected if one of its columns is NOT NULL.
        if (std::all_of(begin, end, [](char ch) { return scan::isBlank(static_cast<unsigned char>(ch)); })) {
            ++r_.allNull;
            return;
        }
        const int present = split(begin, end);
        // The hook sees neither discarded nor blank lines. An empty answer keeps the record; any
        // other text is the reason for its rejection.
        if (options_.onRecord) {
            const QString reason = callHook(begin, end, present);
            if (!reason.isEmpty()) {
                reject(-1, reason, begin, end);
                return;
            }
        }
        // Marks where to go back to: a reject in a later field must take the earlier fields of the
        // same row with it, or the next row would be joined to a fragment.
        const qsizetype rowStart = w;
        // Room for the row as its bytes may grow (three UTF-8 bytes each, a null or a separator
        // a field), so that the fields of the byte way need no more.
        room(out, w, 3 * (end - begin) + 3 * static_cast<qsizetype>(fields_.size()) + 1);
        bool first = true;
        QString error;
        for (int i = 0; i < infos_.size(); ++i) {
            const Field& spec = c_.fields[i];
            if (spec.filler) continue;
            // The separator goes before every written field but the first, and fillers are passed
            // over above, so a filler at either end leaves no stray tab.
            if (!first) *room(out, w++, 1) = '\t';
            first = false;
            const bool ok = rewritten(i, present) ? textField(infos_[i], i < views_.size() ? views_[i] : QStringView(), out, w, error)
                                                  : field(infos_[i], spec.trimmed, fields_[i], out, w, error);
            if (!ok) {
                // Taken back before reject(), which may throw. The bytes already written stay in
                // the array beyond w and are overwritten by the next row.
                w = rowStart;
                reject(i, error, begin, end);
                return;
            }
        }
        if (!options_.recordColumn.isEmpty()) {
            // One tab and up to 20 characters of number; a positive 64-bit count has at most 19
            // digits. load() adds this column to the list last, so it has to come last in the row
            // too.
            char* at = room(out, w, 21);
            *at = '\t';
            w = std::to_chars(at + 1, at + 21, r_.read).ptr - out.data();
        }
        *room(out, w++, 1) = '\n';
    }

    // The exception the hook threw, if it ended the load.
    std::exception_ptr hookFailure() const { return hookFailure_; }
    // True once a reject ended the load under stopAtFirstReject; load() uses it to tell that
    // ending from a failure.
    bool stoppedAtReject() const { return stopped_; }

private:
    // Carries no detail of its own: the hook's real exception waits in hookFailure_, and this type
    // only unwinds the COPY in a form that load()'s handler for std::exception catches.
    struct HookFailed : std::runtime_error {
        HookFailed() : std::runtime_error("the record hook ended the load") {}
    };
    struct StopAtReject : std::runtime_error {
        StopAtReject() : std::runtime_error("the load stopped at its first rejected record") {}
    };

    // The WHEN clause's characters equal its text: the heading to skip.
    bool failsWhen(const char* begin, const char* end) const {
        const qsizetype length = end - begin;
        // Positions count from 1 and include the end: (01:04) compares the 4 bytes from offset 0.
        // A character is one byte in this code page, so byte and character positions agree. A line
        // too short for the range gives fewer bytes than the text has and does not match, so it is
        // kept.
        const qsizetype pos = std::min<qsizetype>(c_.when.start - 1, length);
        qsizetype n = c_.when.end - c_.when.start + 1;
        if (n < 0 || n > length - pos) n = length - pos;  // as QString::mid() cuts
        return whenCanMatch_ && n == whenText_.size() && std::memcmp(begin + pos, whenText_.constData(), static_cast<size_t>(n)) == 0;
    }

    // The control's fields of the line into fields_; missing ones at the end are null. Returns
    // how many the line holds.
    int split(const char* begin, const char* end) {
        const char* p = begin;
        int present = 0;
        bool more = true;
        for (scan::Field<char>& f : fields_) {
            // Preset as empty, which field() writes as null; this is how trailing columns that a
            // short line lacks are filled. Fields beyond the control's list are never looked at.
            f = scan::Field<char>{end, end};
            if (!more) continue;
            const char* next = scan::nextField(p, end, f);
            ++present;
            // A comma at the end of the line still promises one more, empty field: "a," holds two.
            more = next != end;
            p = next + (more ? 1 : 0);
        }
        return present;
    }

    // The fields as UTF-16 text, into one buffer the size of the line, and the hook's verdict.
    QString callHook(const char* begin, const char* end, int present) {
        // Sized once before any view is made, since growing it later would leave the earlier views
        // pointing at freed memory. One unit per byte of the line is enough, as a byte becomes one
        // UTF-16 unit and the fields do not overlap.
        if (text_.size() < static_cast<size_t>(end - begin)) text_.resize(static_cast<size_t>(end - begin));
        char16_t* t = text_.data();
        views_.resize(present);
        for (int i = 0; i < present; ++i) {
            scan::Field<char> f = fields_[i];
            if (c_.fields[i].trimmed || c_.fields[i].filler) scan::trim(f.begin, f.end);
            char16_t* const from = t;
            if (!f.doubledQuotes) {
                for (const char* p = f.begin; p < f.end; ++p) *t++ = utf16_[static_cast<unsigned char>(*p)];
            } else {
                for (const char* p = f.begin; p < f.end; ++p) {
                    *t++ = utf16_[static_cast<unsigned char>(*p)];
                    if (*p == '"') ++p;  // the pair stands for one
                }
            }
            // The same view is kept twice, one for the hook to change and one to compare with
            // afterwards.
            views_[i] = original_[i] = QStringView(from, t - from);
        }
        try {
            return options_.onRecord(r_.read, views_);
        } catch (...) {
            // Kept as an exception_ptr so that load() can log first and then throw the very object
            // the hook threw, of whatever type.
            hookFailure_ = std::current_exception();
            throw HookFailed();  // cancels the COPY
        }
    }

    // The hook gave field i a text of its own (or took it away).
    bool rewritten(int i, int present) const {
        if (!options_.onRecord) return false;
        // The hook shortened the list. A field the line did hold counts as rewritten and becomes
        // null; one it never held is null already and can go the byte way.
        if (i >= views_.size()) return i < present;
        // The hook supplied a field that the line lacked, so there is no original to compare with.
        if (i >= present) return true;
        // Compares address and length, not the characters. A view cut shorter within the same text
        // counts as rewritten, and so does an equal text stored elsewhere, which costs time but
        // gives the same value.
        return views_[i].data() != original_[i].data() || views_[i].size() != original_[i].size();
    }

    bool textField(const ColumnInfo& col, QStringView text, QByteArray& out, qsizetype& w, QString& error) const {
        // appendCopyField() adds at the end of the array, so the slack left by room() must be cut
        // off first, or it would stand in the middle of the row. The text is taken as the hook
        // gave it, without the column's trim.
        out.resize(w);
        if ((col.kind == Kind::Text || col.kind == Kind::Other) && !text.isEmpty()) {
            // As convert() checks a text, without a copy of it.
            if (col.kind == Kind::Text && col.length > 0 && text.size() > col.length) {
                error = tooLarge(text.size(), col.length);
                return false;
            }
            db::appendCopyField(out, text);
        } else {
            QString v = text.toString();
            if (!convert(col, v, error)) return false;
            db::appendCopyField(out, v);
        }
        w = out.size();
        return true;
    }

    bool field(const ColumnInfo& col, bool trimmed, scan::Field<char> f, QByteArray& out, qsizetype& w, QString& error) const {
        // f is a copy, so the trim leaves fields_ as it was. A field of blanks alone becomes null
        // in a trimmed column and stays a text of blanks in an untrimmed text column.
        if (trimmed) scan::trim(f.begin, f.end);
        // Counts a doubled quote once, so the width is that of the stored text and not of the raw
        // bytes.
        const qsizetype length = f.length();
        if (length == 0) {
            if (col.notNull) {
                error = nullValue();
                return false;
            }
            char* at = room(out, w, 2);
            // Backslash and N is the null of COPY's text format. Real data cannot be mistaken for
            // it, because CopyText doubles every backslash.
            at[0] = '\\';
            at[1] = 'N';
            w += 2;
            return true;
        }
        switch (col.kind) {
            case Kind::Text:
                if (col.length > 0 && length > col.length) {
                    error = tooLarge(length, col.length);
                    return false;
                }
                [[fallthrough]];
            case Kind::Other: {
                char* at = room(out, w, 3 * (f.end - f.begin));
                w += copyText_.write(at, f) - at;
                return true;
            }
            case Kind::Numeric: {
                const char* b = f.begin;
                const char* e = f.end;
                scan::trim(b, e);
                scan::Number n;
                // Leaving the switch hands the value to convert(), which repeats the check on the
                // text and rejects it with the usual message.
                if (f.doubledQuotes || !scan::scanNumber(b, e, n)) break;  // convert() words the error
                if (col.precision > 0 && (n.exponent || n.fracDigits > col.scale)) break;  // rounds
                // 12345.6 in numeric(6,2) has five whole digits where 6 - 2 = 4 are allowed.
                // Numbers that need rounding have left above, so the digits can be counted as they
                // stand.
                if (col.precision > 0 && n.intDigits > col.precision - col.scale) {
                    error = tooPrecise(QString::fromLatin1(b, e - b));
                    return false;
                }
                // Copied without escapes: scanNumber() has accepted only digits, a sign and a
                // point, and an exponent where the precision is unlimited.
                std::memcpy(room(out, w, e - b), b, static_cast<size_t>(e - b));
                w += e - b;
                return true;
            }
            default: break;
        }
        // Integers, floats, dates and timestamps always come this way, and numerics that must be
        // rounded or are malformed.
        QString v = fieldText(f);
        if (!convert(col, v, error)) return false;
        out.resize(w);
        db::appendCopyField(out, v);
        w = out.size();
        return true;
    }

    // column: the field whose value did not fit, or -1 for a record the hook rejected.
    void reject(int column, const QString& error, const char* begin, const char* end) {
        ++r_.rejected;
        const QString heading = column < 0 ? QStringLiteral("Record %1: Rejected - Error on table %2.").arg(r_.read).arg(c_.table)
                                           : QStringLiteral("Record %1: Rejected - Error on table %2, column %3.")
                                                 .arg(r_.read)
                                                 .arg(c_.table, c_.fields[column].column);
        // The first reject is kept whole, with the raw line as text, so the caller has it without
        // reading the log.
        if (r_.rejected == 1) r_.firstReject = {r_.read, files::fromWindows1252(QByteArray(begin, end - begin)), heading, error, column};
        // Each reject takes two lines, its heading and its error, hence twice the limit: the list
        // stops at 200 lines, or 100 records.
        if (rejects_.size() < 2 * kListedRejects) rejects_ << heading << error;
        if (options_.stopAtFirstReject) {
            stopped_ = true;
            throw StopAtReject();  // cancels the COPY
        }
    }

    const Control& c_;
    const QList<ColumnInfo>& infos_;  // by field of the control; fillers have none
    const Options& options_;
    Result& r_;
    QStringList& rejects_;
    QByteArray whenText_;
    bool whenCanMatch_ = false;
    const CopyText copyText_;
    std::vector<scan::Field<char>> fields_;
    // The hook's view of the record: its text, the fields it was given and what it made of them.
    char16_t utf16_[256];
    std::vector<char16_t> text_;
    std::vector<QStringView> original_;
    QList<QStringView> views_;
    std::exception_ptr hookFailure_;
    bool stopped_ = false;
};

}  // namespace

namespace {
// A lost connection is no fault of the file: it goes to the caller as the database error it is,
// so the operator learns what became of the run, not a load error.
void rethrowLostConnection(const std::exception& e) {
    // Does nothing for any other exception, so the caller goes on after it and returns the failure
    // in the Result.
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e); dbe && dbe->connectionLost()) throw *dbe;
}
}  // namespace

Result load(const QSqlDatabase& db, const Control& c, const QString& controlPath, const QString& logPath, const Options& options) {
    Result r;
    QStringList log;
    log << QStringLiteral("Velmora loader run of %1").arg(QDateTime::currentDateTime().toString("dd-MM-yyyy HH:mm:ss"));
    log << QString();
    log << QStringLiteral("Control File:   %1").arg(QFileInfo(controlPath).absoluteFilePath());
    log << QStringLiteral("Data File:      %1").arg(c.dataFile);
    // Only printed: load() hands over all rows in a single call of db::copyInText(), whatever this
    // number says.
    log << QStringLiteral("Rows per commit: %1").arg(c.rowsPerCommit);
    log << QString();
    log << QStringLiteral("Table %1, loaded %2.").arg(c.table, c.when.isSet() ? QStringLiteral("when %1:%2 != '%3'").arg(c.when.start).arg(c.when.end).arg(c.when.text)
                                                                       : QStringLiteral("from every logical record"));
    log << QStringLiteral("Insert option in effect for this table: TRUNCATE");
    log << QStringLiteral("TRAILING NULLCOLS option in effect");
    if (options.stopAtFirstReject) log << QStringLiteral("The load stops at the first rejected record.");
    log << QString();
    log << QStringLiteral("   Column Name                  Position   Len  Term Encl Datatype");
    for (const Field& f : c.fields)
        log << QStringLiteral("%1 NEXT     *   ,  O(\") CHARACTER%2")
                   .arg(f.column.leftJustified(40))
                   .arg(f.filler    ? QStringLiteral("  (FILLER FIELD)")
                        : f.trimmed ? QStringLiteral("  SQL string: \"trim(:%1)\"").arg(f.column)
                                    : QString());
    log << QString();

    // Ends every path through load(): adds the totals or the reason for stopping, writes the log
    // and returns the Result. What is logged is r as it stands, so its error must be set before
    // the call.
    auto finish = [&](bool summary) {
        if (summary) {
            log << QString();
            log << QStringLiteral("Table %1:").arg(c.table);
            log << plural(r.loaded, "Row successfully loaded.", "Rows successfully loaded.");
            log << plural(r.rejected, "Row not loaded due to data errors.", "Rows not loaded due to data errors.");
            log << plural(r.discarded, "Row not loaded because all WHEN clauses were failed.", "Rows not loaded because all WHEN clauses were failed.");
            log << plural(r.allNull, "Row not loaded because all fields were null.", "Rows not loaded because all fields were null.");
            log << QString();
            log << QStringLiteral("Total logical records skipped:   %1").arg(0, 10);
            log << QStringLiteral("Total logical records read:      %1").arg(r.read, 10);
            log << QStringLiteral("Total logical records rejected:  %1").arg(r.rejected, 10);
            log << QStringLiteral("Total logical records discarded: %1").arg(r.discarded + r.allNull, 10);
        } else {
            log << QStringLiteral("Load stopped: %1").arg(r.error);
        }
        log << QString();
        log << QStringLiteral("Run ended on %1").arg(QDateTime::currentDateTime().toString("dd-MM-yyyy HH:mm:ss"));
        try {
            files::writeAnsiLines(logPath, log);
        } catch (const files::FileError& e) {
            // A run whose log could not be written does not count as completed, even when its rows
            // went in; this error then replaces an earlier one.
            r.completed = false;
            r.error = QString::fromUtf8(e.what());
        }
        return r;
    };

    // OWNER.TABLE is split at its first point. Without one, indexOf() gives -1, the owner stays
    // empty and mid(0) takes the whole name.
    const int dot = c.table.indexOf(QLatin1Char('.'));
    const QString owner = dot < 0 ? QString() : c.table.left(dot);
    const QString table = c.table.mid(dot + 1);
    QStringList columns;
    QList<ColumnInfo> infos;
    try {
        const QHash<QString, ColumnInfo> all = columnInfo(db, owner, table);
        if (all.isEmpty()) {
            r.error = QStringLiteral("table %1 does not exist").arg(c.table);
            return finish(false);
        }
        for (const Field& f : c.fields) {
            if (f.filler) {
                // Holds the filler's place, because RowMaker uses one index for both the control's
                // fields and this list.
                infos << ColumnInfo{};
                continue;
            }
            if (!all.contains(f.column.toUpper())) {
                r.error = QStringLiteral("column %1 does not exist in table %2").arg(f.column, c.table);
                return finish(false);
            }
            columns << f.column;
            // columns leaves out the fillers while infos keeps them; both follow the order of the
            // control's fields, which is the order in which RowMaker writes the values.
            infos << all.value(f.column.toUpper());
        }
        if (columns.isEmpty()) {
            r.error = QStringLiteral("every field of the control file is a filler");
            return finish(false);
        }
        if (!options.recordColumn.isEmpty()) {
            if (!all.contains(options.recordColumn.toUpper())) {
                r.error = QStringLiteral("column %1 does not exist in table %2").arg(options.recordColumn, c.table);
                return finish(false);
            }
            columns << options.recordColumn;
        }
        // Comes after every check of the table and column names, so a control file that does not
        // fit the table leaves its rows alone.
        db::execute(db, QStringLiteral("TRUNCATE TABLE %1").arg(db::qualified(owner, table)));
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
        // The log is written before the exception may leave, since the caller then gets no Result
        // to read the reason from.
        finish(false);
        rethrowLostConnection(e);
        return r;
    }

    QFile in(c.dataFile);
    // Unbuffered, because LineReader reads in large blocks into a buffer of its own and a second
    // one in QFile would only copy the bytes twice.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        r.error = QStringLiteral("unable to open the data file %1: %2").arg(c.dataFile, in.errorString());
        return finish(false);
    }

    QStringList rejects;
    RowMaker rows(c, infos, options, r, rejects);
    std::exception_ptr lost;
    try {
        LineReader lines(in, c.dataFile);
        r.loaded = db::copyInText(db, c.table, columns, [&](QByteArray& out) {
            // Appends rows after what out already holds until it reaches the chunk size or the
            // file ends. The last call returns false and may still have put rows into out.
            qsizetype w = out.size();
            const char *begin, *end;
            bool more = true;
            while (w < db::kCopyChunk && (more = lines.next(begin, end))) rows.line(begin, end, out, w);
            // Cuts off the slack that room() left beyond the last row; otherwise those bytes would
            // be sent as data.
            out.resize(w);
            return more;
        });
        r.completed = true;
    } catch (const std::exception& e) {
        // A COPY that fails keeps none of its rows, whatever had been sent by then.
        r.loaded = 0;
        // Stopping at the first reject is an ending the caller asked for, so it counts as
        // completed, sets no error text and gets the totals in the log.
        r.completed = rows.stoppedAtReject();
        if (!r.completed) r.error = QString::fromUtf8(e.what());
        // Saved instead of thrown here, so that the rejects found so far and the reason still
        // reach the log.
        if (const auto* dbe = dynamic_cast<const db::DbError*>(&e); dbe && dbe->connectionLost()) lost = std::current_exception();
    }
    log << rejects;
    // With 250 rejects, 100 are listed and this line speaks of the other 150.
    if (r.rejected > kListedRejects) log << QStringLiteral("(%1 further rejected records not listed)").arg(r.rejected - kListedRejects);
    if (rows.stoppedAtReject()) log << QStringLiteral("Load stopped at record %1, the first rejected: nothing was loaded.").arg(r.read);
    if (const std::exception_ptr failure = rows.hookFailure()) {
        r.error = QStringLiteral("the record hook ended the load at record %1").arg(r.read);
        try {
            // Thrown once here only to read its message. An exception not derived from
            // std::exception has none, and the error then ends at the record number.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            r.error += QStringLiteral(": ") + QString::fromUtf8(e.what());
        } catch (...) {
        }
        finish(false);
        // Throws the hook's own exception, so the caller can catch it by the type the hook used.
        std::rethrow_exception(failure);
    }
    if (lost) {
        finish(false);
        std::rethrow_exception(lost);
    }
    return finish(r.completed);
}

// Finds the first line of the log with the totals' wording that load() writes and reads the number
// after it. The result is -1 when the log cannot be read, has no such line, as after a stopped
// load, or has no number there; 0 therefore really means that nothing was rejected.
qint64 rejectedFromLog(const QString& logPath) {
    QStringList lines;
    try {
        lines = files::readAnsiLines(logPath);
    } catch (const files::FileError&) {
        return -1;
    }
    static const QString key = QStringLiteral("Total logical records rejected:");
    for (const QString& l : lines) {
        const int at = l.indexOf(key);
        if (at < 0) continue;
        bool ok = false;
        // The count is padded to ten places in the log, so it has to be trimmed before it is read.
        const qint64 n = l.mid(at + key.size()).trimmed().toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

}  // namespace loader
