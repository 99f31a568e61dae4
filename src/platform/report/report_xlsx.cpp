// Excel output through libxlsxwriter.

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include "platform/files/text_files.h"
#include "platform/report/report.h"

namespace report {

namespace {

// "General" writes a number as Excel shows any number: without a fixed count of decimals.
bool isNumberFormat(const QString& f) {
    // A date pattern such as "dd-MM-yyyy" holds neither character and the empty format holds
    // nothing, so neither counts as a number format.
    return f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#')) || f == QLatin1String("General");
}

// Excel spells the month of a date pattern in lower case after a day.
QString excelDateFormat(QString f) { return f.isEmpty() ? QStringLiteral("dd-mm-yyyy") : f.replace(QLatin1Char('M'), QLatin1Char('m')); }

// The variant's type decides, not its text: a string that reads like a date still gives the
// invalid QDate, which callers take as "not a date".
QDate asDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return {};
}

// Shares one library format among all cells with the same number format, weight and alignment,
// instead of adding one per cell. The workbook owns the formats and frees them on closing, so no
// pointer from here may be used after workbook_close.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(const QString& numFormat, bool bold, Align align) {
        // For example "0.00", bold and Right give the key "0.00|11".
        const QString key = numFormat + QLatin1Char('|') + QString::number(bold) + QString::number(int(align));
        if (lxw_format* f = cache_.value(key)) return f;
        lxw_format* f = workbook_add_format(wb_);
        if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
        if (bold) format_set_bold(f);
        if (align == Align::Right) format_set_align(f, LXW_ALIGN_RIGHT);
        if (align == Align::Center) format_set_align(f, LXW_ALIGN_CENTER);
        cache_.insert(key, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    QHash<QString, lxw_format*> cache_;
};

void check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw ReportError(std::string("Excel file: ") + lxw_strerror(e));
}

void writeWorkbook(const QString& path, const QList<QList<Cell>>& rows, const QList<int>& columnWidths, const QString& sheetName);

}  // namespace

void writeSheet(const QString& path, const QList<QList<Cell>>& rows, const QList<int>& columnWidths,
                const QString& sheetName) {
    // The library creates its file with the usual mode and under its final name: it writes into a
    // private scratch folder, and the bytes go in place as every file of client data does (0600,
    // under a temporary name, renamed once whole).
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw ReportError("cannot make a private folder for the Excel file " + path.toStdString());
    const QString built = scratch.filePath(QStringLiteral("sheet.xlsx"));
    // The library writes the file when the workbook is closed inside this call, so the read back
    // has to come after it. If anything throws before commit(), the file at path is not replaced,
    // and scratch removes its folder on the way out.
    writeWorkbook(built, rows, columnWidths, sheetName);
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) throw ReportError("cannot read back the Excel file " + path.toStdString());
    files::AtomicFile out(path);
    out.write(in.readAll());
    out.commit();
}

namespace {

void writeWorkbook(const QString& path, const QList<QList<Cell>>& rows, const QList<int>& columnWidths, const QString& sheetName) {
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) throw ReportError("cannot create the Excel file " + path.toStdString());
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());
    Formats formats(wb);
    try {
        // Each column is one character wider than asked: a width of 10 is set as 11.
        for (int c = 0; c < columnWidths.size(); ++c) check(worksheet_set_column(ws, c, c, columnWidths[c] + 1, nullptr));
        for (int r = 0; r < rows.size(); ++r) {
            int col = 0;
            for (const Cell& cell : rows[r]) {
                const QVariant& v = cell.value;
                const QDate date = asDate(v);
                // The span is tested first, so a merged cell is written as text even when it holds
                // a date or a number. A span of 1 must not come here, since the library refuses to
                // merge a single cell.
                if (cell.span > 1) {
                    check(worksheet_merge_range(ws, r, col, r, col + cell.span - 1, v.toString().toUtf8().constData(),
                                                formats.get(QString(), cell.bold, cell.align)));
                } else if (v.isNull() || !v.isValid() || v.toString().isEmpty()) {
                    // nothing to write
                } else if (date.isValid()) {
                    // Only the day is written; the time of a QDateTime is dropped.
                    lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
                    check(worksheet_write_datetime(ws, r, col, &dt, formats.get(excelDateFormat(cell.format), cell.bold, cell.align)));
                } else if (isNumberFormat(cell.format) && !v.toString().trimmed().isEmpty()) {
                    bool ok = false;
                    // The text is parsed in the C locale: "1234.50" becomes the number 1234.5,
                    // while "1,234.50" or a word does not parse and is written as text with the
                    // cell's own alignment. Numbers are set to the right whatever the cell asks.
                    const double d = v.toString().trimmed().toDouble(&ok);
                    if (ok) check(worksheet_write_number(ws, r, col, d, formats.get(cell.format, cell.bold, Align::Right)));
                    else check(worksheet_write_string(ws, r, col, v.toString().toUtf8().constData(), formats.get(QString(), cell.bold, cell.align)));
                } else {
                    check(worksheet_write_string(ws, r, col, v.toString().toUtf8().constData(), formats.get(QString(), cell.bold, cell.align)));
                }
                // The column runs apart from the cell's index in its row: after a cell of span 3
                // at column 0 the next one lands in column 3. A span below 1 still moves on by
                // one.
                col += std::max(cell.span, 1);
            }
        }
    } catch (...) {
        // Closing is also what frees the library's memory. Its result is ignored here so that the
        // first error is the one reported.
        workbook_close(wb);
        throw;
    }
    // Writing happens at the close, so a failure to write the file shows up here rather than in
    // the calls above.
    check(workbook_close(wb));
}

}  // namespace

// Builds the rows from layoutBody() directly, not from the paginated text, so the sheet has one
// heading row and no page headers or footers.
void renderXlsx(const Definition& def, const Data& data, const QString& path) {
    const QList<Line> body = layoutBody(def, data);
    const int n = static_cast<int>(def.columns.size());
    QList<QList<Cell>> rows;
    for (const QString& t : def.titleLines) {
        Cell c;
        c.value = t;
        c.bold = true;
        c.align = Align::Center;
        c.span = n;
        rows << QList<Cell>{c};
    }
    if (!def.titleLines.isEmpty()) rows << QList<Cell>{};
    QList<Cell> heading;
    for (const Column& col : def.columns) {
        Cell c;
        c.value = QString(col.heading).replace(QLatin1Char('\n'), QLatin1Char(' '));
        c.bold = true;
        c.align = col.align;
        heading << c;
    }
    rows << heading;
    for (const Line& l : body) {
        QList<Cell> row;
        if (l.kind == Line::GroupHeader || l.kind == Line::GroupTrailer) {
            Cell c;
            c.value = l.text;
            c.bold = l.kind == Line::GroupHeader;
            row << c;
        } else {
            const bool sums = l.kind == Line::Subtotal || l.kind == Line::Total;
            for (int i = 0; i < n; ++i) {
                Cell c;
                // Numbers and dates keep their raw value so that Excel gets real numbers and
                // dates. A null value, or one past the end of the list, leaves the cell empty.
                c.value = l.values.value(i);
                if (!c.value.isNull() && c.value.isValid() && !isNumberFormat(def.columns[i].format) && !asDate(c.value).isValid())
                    c.value = l.cells.value(i);  // text as the report shows it
                c.format = def.columns[i].format;
                c.align = def.columns[i].align;
                c.bold = sums;
                row << c;
            }
            // The label takes the first column only when no sum stands there; otherwise the sum
            // stays and the label is not written. Under a number format, a label such as "Grand
            // Total" fails to parse in writeWorkbook and so goes out as text.
            if (sums && (row[0].value.isNull() || !row[0].value.isValid())) row[0].value = l.label;
        }
        rows << row;
    }
    QList<int> widths;
    for (const Column& c : def.columns) widths << c.width;
    writeSheet(path, rows, widths);
}

}  // namespace report
