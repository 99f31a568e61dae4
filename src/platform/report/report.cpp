#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlField>
#include <QSqlRecord>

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

QString groupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString formatNumber(const db::Decimal& d, const QString& format) {
    const int dot = format.indexOf(QLatin1Char('.'));
    const int places = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
    // (places 0 through the plain form: the fixed form prints every digit then)
    QString t = places == 0 ? db::decimalToText(db::roundHalfAway(d, 0)) : db::decimalToText(d, places);
    if (format.contains(QLatin1Char(','))) {
        const bool neg = t.startsWith(QLatin1Char('-'));
        if (neg) t.remove(0, 1);
        const int p = t.indexOf(QLatin1Char('.'));
        t = groupThousands(p < 0 ? t : t.left(p)) + (p < 0 ? QString() : t.mid(p));
        if (neg) t.prepend(QLatin1Char('-'));
    }
    return t;
}

QString fit(const QString& text, int width, Align align, bool number) {
    if (text.size() > width) return number ? QString(width, QLatin1Char('#')) : text.left(width);
    switch (align) {
        case Align::Right: return text.rightJustified(width);
        case Align::Center: {
            const int left = (width - text.size()) / 2;
            return (QString(left, QLatin1Char(' ')) + text).leftJustified(width);
        }
        case Align::Left: break;
    }
    return text.leftJustified(width);
}

QString joinCells(const Definition& def, const QStringList& cells) {
    QString line;
    for (int i = 0; i < def.columns.size(); ++i) {
        const Column& c = def.columns[i];
        if (i) line += QLatin1Char(' ');
        line += fit(cells.value(i), c.width, c.align, isNumberPattern(c.format));
    }
    return line;
}

int fieldIndex(const Data& data, const QString& field) {
    const int i = data.indexOf(field);
    if (i < 0) throw ReportError("the report's rows have no field " + field.toStdString());
    return i;
}

// Running sums of one level (a group or the grand total), by column.
struct Sums {
    QList<int> columns;  // indexes into def.columns
    QMap<int, db::Decimal> sum;
    void reset() { sum.clear(); }
    void add(const QList<int>& dataIndex, const QVariantList& row) {
        for (int c : columns) sum[c] = sum.value(c, db::Decimal(0)) + toDecimal(row.value(dataIndex[c]));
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
Line sumLine(const Definition& def, Line::Kind kind, const QString& label, const Sums& s) {
    Line l;
    l.kind = kind;
    for (int i = 0; i < def.columns.size(); ++i) {
        if (s.columns.contains(i)) {
            const db::Decimal v = s.sum.value(i, db::Decimal(0));
            l.cells << formatValue(QString(db::decimalToText(v)), def.columns[i].format);
            l.values << QVariant(db::decimalToText(v));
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

}  // namespace

QString formatValue(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return QString();
    if (isNumberPattern(format)) {
        try {
            return formatNumber(toDecimal(v), format);
        } catch (const std::invalid_argument&) {
            return v.toString();
        }
    }
    const QString pattern = format.isEmpty() ? QStringLiteral("dd-MM-yyyy") : format;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(pattern);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(pattern);
    if (isDatePattern(format)) {
        const QString t = v.toString();
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd-MM-yyyy"));
        return d.isValid() ? d.toString(format) : t;
    }
    return v.toString();
}

QList<Line> layoutBody(const Definition& def, const Data& data) {
    if (def.columns.isEmpty()) throw ReportError("the report has no columns");
    QList<int> colIndex;
    for (const Column& c : def.columns) colIndex << fieldIndex(data, c.field);
    QList<int> groupIndex;
    QList<Sums> groupSums;
    for (const Group& g : def.groups) {
        groupIndex << fieldIndex(data, g.field);
        Sums s;
        s.columns = sumColumns(def, g.subtotals);
        groupSums << s;
    }
    Sums total;
    total.columns = sumColumns(def, def.totals);

    // The column format of a group's field, when it is also a column.
    auto groupText = [&](int level, const QVariant& v) {
        for (const Column& c : def.columns)
            if (c.field.toUpper() == def.groups[level].field.toUpper()) return formatValue(v, c.format);
        return formatValue(v, QString());
    };

    QList<Line> out;
    QStringList current;  // the open groups' values
    QList<QVariant> currentRaw;
    auto closeFrom = [&](int level) {
        for (int g = static_cast<int>(current.size()) - 1; g >= level; --g) {
            const Group& grp = def.groups[g];
            if (!grp.subtotals.isEmpty())
                out << sumLine(def, Line::Subtotal, fillValue(grp.footer, groupText(g, currentRaw[g])), groupSums[g]);
            if (grp.pageBreakAfter && !out.isEmpty()) out.last().pageBreakAfter = true;
            current.removeLast();
            currentRaw.removeLast();
        }
    };

    for (const QVariantList& row : data.rows) {
        int changed = static_cast<int>(def.groups.size());
        for (int g = 0; g < def.groups.size(); ++g) {
            if (g >= current.size() || current[g] != row.value(groupIndex[g]).toString()) {
                changed = g;
                break;
            }
        }
        if (changed < def.groups.size()) {
            closeFrom(changed);
            for (int g = changed; g < def.groups.size(); ++g) {
                const QVariant v = row.value(groupIndex[g]);
                current << v.toString();
                currentRaw << v;
                groupSums[g].reset();
                if (!def.groups[g].header.isEmpty()) {
                    Line h;
                    h.kind = Line::GroupHeader;
                    h.text = fillValue(def.groups[g].header, groupText(g, v));
                    out << h;
                }
            }
        }
        Line d;
        d.kind = Line::Detail;
        for (int i = 0; i < def.columns.size(); ++i) {
            const QVariant v = row.value(colIndex[i]);
            d.values << v;
            d.cells << formatValue(v, def.columns[i].format);
        }
        d.text = joinCells(def, d.cells);
        out << d;
        for (Sums& s : groupSums) s.add(colIndex, row);
        total.add(colIndex, row);
    }
    closeFrom(0);
    if (!def.totals.isEmpty()) out << sumLine(def, Line::Total, def.totalLabel, total);
    return out;
}

QList<QList<Line>> paginate(const Definition& def, const QList<Line>& body) {
    auto simple = [](Line::Kind k, const QString& t) {
        Line l;
        l.kind = k;
        l.text = t;
        return l;
    };
    const int w = def.width();
    QList<Line> headings;
    int headingRows = 1;
    for (const Column& c : def.columns) headingRows = std::max(headingRows, static_cast<int>(c.heading.count(QLatin1Char('\n')) + 1));
    for (int r = 0; r < headingRows; ++r) {
        Line h;
        h.kind = Line::Heading;
        for (const Column& c : def.columns) h.cells << c.heading.split(QLatin1Char('\n')).value(r);
        h.text = joinCells(def, h.cells);
        headings << h;
    }
    const Line rule = simple(Line::Rule, QString(w, QLatin1Char('-')));

    auto furniture = [&](bool first) {
        QList<Line> top;
        if (first) {
            for (const QString& t : def.titleLines) top << simple(Line::Title, fit(t, std::max(w, static_cast<int>(t.size())), Align::Center, false));
            if (!def.titleLines.isEmpty()) top << simple(Line::Blank, QString());
        }
        for (const QString& t : def.pageHeader) top << simple(Line::PageHeader, t);
        top << rule << headings << rule;
        return top;
    };
    QList<Line> bottom;
    if (!def.pageFooter.isEmpty()) {
        bottom << rule;
        for (const QString& t : def.pageFooter) bottom << simple(Line::PageFooter, t);
    }

    QList<QList<Line>> pages;
    int i = 0;
    do {
        QList<Line> page = furniture(pages.isEmpty());
        const int room = def.linesPerPage - static_cast<int>(page.size() + bottom.size());
        if (room < 1) throw ReportError("the page has no room for the report's lines: raise the lines per page");
        int used = 0;
        while (i < body.size() && used < room) {
            page << body[i];
            ++used;
            if (body[i++].pageBreakAfter) break;
        }
        page << bottom;
        pages << page;
    } while (i < body.size());

    const QString count = QString::number(pages.size());
    for (int p = 0; p < pages.size(); ++p)
        for (Line& l : pages[p])
            if (l.kind == Line::PageHeader || l.kind == Line::PageFooter)
                l.text.replace(QStringLiteral("{page}"), QString::number(p + 1)).replace(QStringLiteral("{pages}"), count);
    return pages;
}

QList<QStringList> renderText(const Definition& def, const Data& data) {
    QList<QStringList> out;
    for (const QList<Line>& page : paginate(def, layoutBody(def, data))) {
        QStringList lines;
        for (const Line& l : page) {
            QString t = l.text;
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            lines << t;
        }
        out << lines;
    }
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
    QString text = pitchCode(charsPerInch);
    for (const QStringList& page : pages) {
        for (const QString& l : page) text += l + QLatin1String("\r\n");
        text += QLatin1String("\f\r\n");
    }
    files::writeAnsiText(path, text);
}

void renderTextFile(const Definition& def, const Data& data, const QString& path) {
    writeTextPages(path, renderText(def, data), def.charsPerInch);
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
        d.groups << grp;
    }
    return d;
}

}  // namespace report
