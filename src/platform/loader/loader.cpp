#include "platform/loader/loader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <limits>

#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace loader {

namespace {

QString quoted(const QString& s) { return QLatin1Char('\'') + QString(s).replace("'", "''") + QLatin1Char('\''); }
QString unquoted(const QString& s) { return QString(s).replace("''", "'"); }

}  // namespace

QStringList controlText(const Control& c) {
    QStringList out;
    out << QStringLiteral(" options (rows=%1,silent=feedback) ").arg(c.rowsPerCommit);
    out << QStringLiteral(" Load Data");
    out << QStringLiteral(" INFILE ") + quoted(c.dataFile);
    out << QStringLiteral("INTO TABLE ") + c.table + QStringLiteral(" TRUNCATE");
    if (c.when.isSet())
        out << QStringLiteral(" WHEN (%1:%2)<>%3 ")
                   .arg(c.when.start, 2, 10, QLatin1Char('0'))
                   .arg(c.when.end, 2, 10, QLatin1Char('0'))
                   .arg(quoted(c.when.text));
    out << QStringLiteral("FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'");
    out << QStringLiteral("TRAILING NULLCOLS");
    for (int i = 0; i < c.fields.size(); ++i) {
        const Field& f = c.fields[i];
        QString line = (i == 0 ? QStringLiteral(" (") : QStringLiteral(" ")) + f.column;
        if (f.trimmed) line += QStringLiteral(" \"trim(:%1)\"").arg(f.column);
        line += i + 1 < c.fields.size() ? QStringLiteral(",") : QStringLiteral(")");
        out << line;
    }
    return out;
}

Control parseControl(const QStringList& lines) {
    static const QRegularExpression options(R"(^options\s*\(\s*rows\s*=\s*(\d+))", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression infile(R"(^infile\s+'((?:[^']|'')*)'\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(R"(^into\s+table\s+([A-Za-z0-9_$#.]+)(\s+truncate)?\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression when(R"(^when\s*\(\s*(\d+)\s*:\s*(\d+)\s*\)\s*<>\s*'((?:[^']|'')*)'\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression field(R"re(^\(?\s*([A-Za-z_][A-Za-z0-9_$#]*)(\s+"trim\(:([A-Za-z0-9_$#]+)\)")?\s*([,)]?)\s*$)re",
                                          QRegularExpression::CaseInsensitiveOption);
    Control c;
    bool inFields = false, closed = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QString l = lines[n].trimmed();
        if (l.isEmpty()) continue;
        QRegularExpressionMatch m;
        auto bad = [&] { return LoaderError(QStringLiteral("control file line %1 not understood: %2").arg(n + 1).arg(l).toStdString()); };
        if (inFields) {
            if (closed || !(m = field.match(l)).hasMatch()) throw bad();
            c.fields << Field{m.captured(1), m.capturedLength(2) > 0};
            closed = m.captured(4) == ")";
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
            --n;  // read this line again as the first field
            if (!field.match(l).hasMatch()) throw bad();
        } else {
            throw bad();
        }
    }
    if (c.dataFile.isEmpty() || c.table.isEmpty() || c.fields.isEmpty() || !closed)
        throw LoaderError("the control file lacks its data file, table or field list");
    if (c.when.isSet() && c.when.end < c.when.start) throw LoaderError("the WHEN clause's positions are reversed");
    return c;
}

QStringList splitLine(const QString& line) {
    QStringList out;
    const int n = static_cast<int>(line.size());
    int i = 0;
    while (true) {
        int j = i;
        while (j < n && (line[j] == QLatin1Char(' ') || line[j] == QLatin1Char('\t'))) ++j;
        QString value;
        if (j < n && line[j] == QLatin1Char('"')) {
            ++j;
            while (j < n) {
                if (line[j] == QLatin1Char('"')) {
                    if (j + 1 < n && line[j + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += line[j++];
            }
            while (j < n && line[j] != QLatin1Char(',')) ++j;  // blanks after the closing quote
        } else {
            const int comma = line.indexOf(QLatin1Char(','), i);
            j = comma < 0 ? n : comma;
            value = line.mid(i, j - i);
        }
        out << value;
        if (j >= n) break;
        i = j + 1;
    }
    return out;
}

namespace {

enum class Kind { Text, Numeric, Integer, Float, Date, Timestamp, Other };

struct ColumnInfo {
    Kind kind = Kind::Other;
    int length = 0;      // text: maximum characters (0: no limit)
    int precision = 0;   // numeric: 0 when not limited
    int scale = 0;
    qint64 min = 0, max = 0;  // integer types
    bool notNull = false;
};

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

// Digits of a plain decimal text (no exponent): integer digits without leading zeros, and the
// number of fraction digits; false when the text is not such a number.
bool scanNumber(const QString& t, int& intDigits, int& fracDigits, bool& exponent) {
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d*)(?:\.(\d*))?([eE][+-]?\d+)?$)"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0)) return false;
    QString whole = m.captured(1);
    int lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0')) ++lead;
    intDigits = static_cast<int>(whole.size() - lead);
    fracDigits = static_cast<int>(m.capturedLength(2));
    exponent = m.capturedLength(3) > 0;
    return true;
}

QDate parseDate(const QString& t) {
    static const char* formats[] = {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "ddMMMyyyy", "yyyyMMdd"};
    for (const char* f : formats) {
        const QDate d = QLocale::c().toDate(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// The value as COPY takes it, or an error text for the log.
bool convert(const ColumnInfo& c, QString& v, QString& error) {
    if (v.isEmpty()) {
        if (c.notNull) {
            error = QStringLiteral("a null value for a column that must have one");
            return false;
        }
        return true;
    }
    switch (c.kind) {
        case Kind::Text:
            if (c.length > 0 && v.size() > c.length) {
                error = QStringLiteral("value too large for column (actual: %1, maximum: %2)").arg(v.size()).arg(c.length);
                return false;
            }
            return true;
        case Kind::Numeric: {
            const QString t = v.trimmed();
            int intDigits = 0, frac = 0;
            bool exp = false;
            if (!scanNumber(t, intDigits, frac, exp)) {
                error = QStringLiteral("invalid number \"%1\"").arg(v);
                return false;
            }
            v = t;
            if (c.precision == 0) return true;
            if (exp || frac > c.scale) {
                // Rounding to the column's scale may add a digit (99.995 in numeric(4,2)).
                QString r = db::decimalToText(db::roundHalfAway(db::decimalFromText(t), c.scale));
                if (r.startsWith(QLatin1Char('-'))) r.remove(0, 1);
                const int dot = r.indexOf(QLatin1Char('.'));
                QString whole = dot < 0 ? r : r.left(dot);
                while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
                intDigits = static_cast<int>(whole.size());
                if (exp) v = db::decimalToText(db::decimalFromText(t));
            }
            if (intDigits > c.precision - c.scale) {
                error = QStringLiteral("value larger than specified precision allowed for this column \"%1\"").arg(v);
                return false;
            }
            return true;
        }
        case Kind::Integer: {
            bool ok = false;
            const qint64 n = v.trimmed().toLongLong(&ok);
            if (!ok || n < c.min || n > c.max) {
                error = QStringLiteral("invalid number \"%1\"").arg(v);
                return false;
            }
            v = QString::number(n);
            return true;
        }
        case Kind::Float: {
            bool ok = false;
            v.trimmed().toDouble(&ok);
            if (!ok) {
                error = QStringLiteral("invalid number \"%1\"").arg(v);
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
            v = d.toString(Qt::ISODate);
            return true;
        }
        case Kind::Timestamp: {
            const QString t = v.trimmed();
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

QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n, 10).arg(QString::fromLatin1(n == 1 ? one : many));
}

constexpr int kListedRejects = 100;

}  // namespace

Result load(const QSqlDatabase& db, const Control& c, const QString& controlPath, const QString& logPath) {
    Result r;
    QStringList log;
    log << QStringLiteral("Velmora loader run of %1").arg(QDateTime::currentDateTime().toString("dd-MM-yyyy HH:mm:ss"));
    log << QString();
    log << QStringLiteral("Control File:   %1").arg(QFileInfo(controlPath).absoluteFilePath());
    log << QStringLiteral("Data File:      %1").arg(c.dataFile);
    log << QStringLiteral("Rows per commit: %1").arg(c.rowsPerCommit);
    log << QString();
    log << QStringLiteral("Table %1, loaded %2.").arg(c.table, c.when.isSet() ? QStringLiteral("when %1:%2 != '%3'").arg(c.when.start).arg(c.when.end).arg(c.when.text)
                                                                       : QStringLiteral("from every logical record"));
    log << QStringLiteral("Insert option in effect for this table: TRUNCATE");
    log << QStringLiteral("TRAILING NULLCOLS option in effect");
    log << QString();
    log << QStringLiteral("   Column Name                  Position   Len  Term Encl Datatype");
    for (const Field& f : c.fields)
        log << QStringLiteral("%1 NEXT     *   ,  O(\") CHARACTER%2").arg(f.column.leftJustified(40)).arg(f.trimmed ? QStringLiteral("  SQL string: \"trim(:%1)\"").arg(f.column) : QString());
    log << QString();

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
            r.completed = false;
            r.error = QString::fromUtf8(e.what());
        }
        return r;
    };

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
            if (!all.contains(f.column.toUpper())) {
                r.error = QStringLiteral("column %1 does not exist in table %2").arg(f.column, c.table);
                return finish(false);
            }
            columns << f.column;
            infos << all.value(f.column.toUpper());
        }
        db::execute(db, QStringLiteral("TRUNCATE TABLE %1").arg(db::qualified(owner, table)));
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
        return finish(false);
    }

    QFile in(c.dataFile);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("unable to open the data file %1: %2").arg(c.dataFile, in.errorString());
        return finish(false);
    }

    QStringList rejects;
    try {
        r.loaded = db::copyIn(db, c.table, columns, [&](QStringList& row) {
            while (!in.atEnd()) {
                QByteArray bytes = in.readLine();
                while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
                const QString line = files::fromWindows1252(bytes);
                ++r.read;
                if (c.when.isSet() && line.mid(c.when.start - 1, c.when.end - c.when.start + 1) == c.when.text) {
                    ++r.discarded;
                    continue;
                }
                if (line.trimmed().isEmpty()) {
                    ++r.allNull;
                    continue;
                }
                const QStringList values = splitLine(line);
                QString error;
                int bad = -1;
                for (int i = 0; i < c.fields.size() && bad < 0; ++i) {
                    QString v = values.value(i);  // missing fields at the end are null
                    if (c.fields[i].trimmed) v = v.trimmed();
                    if (!convert(infos[i], v, error)) bad = i;
                    row << v;
                }
                if (bad >= 0) {
                    ++r.rejected;
                    if (rejects.size() < 2 * kListedRejects)
                        rejects << QStringLiteral("Record %1: Rejected - Error on table %2, column %3.").arg(r.read).arg(c.table, c.fields[bad].column)
                                << error;
                    row.clear();
                    continue;
                }
                return true;
            }
            return false;
        });
        r.completed = true;
    } catch (const std::exception& e) {
        r.loaded = 0;
        r.error = QString::fromUtf8(e.what());
    }
    log << rejects;
    if (r.rejected > kListedRejects) log << QStringLiteral("(%1 further rejected records not listed)").arg(r.rejected - kListedRejects);
    return finish(r.completed);
}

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
        const qint64 n = l.mid(at + key.size()).trimmed().toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

}  // namespace loader
