#pragma once
// The report engine: a report definition (titles, columns, groups with subtotals, totals, page
// header and footer, lines per page) fed with the rows of a query, rendered to fixed-width text,
// PDF, a printer, the preview and Excel. Every renderer works from the same laid-out lines, so
// each output shows the same rows.

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/db/decimal.h"
#include "platform/files/text_files.h"

class QPainter;
class QPagedPaintDevice;

namespace db {
class Query;
class CopyRows;
class KeptRows;
}

namespace report {

struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Align { Left, Right, Center };

// Every member has a default, so that an initializer may name only the members it sets.
struct Column {
    QString field{};    // name of the row's field (upper-cased compare)
    QString heading{};  // may hold "\n" for a two-line heading
    int width = 10;     // characters
    Align align = Align::Left;
    // "" (as it stands), a number pattern ("0", "0.00", "#,##0.00") or a date pattern ("dd-MM-yyyy").
    QString format{};
    // The column shows the sum of its field over the rows so far, from the first row of the
    // innermost group (of the report when it has no groups): a running balance.
    bool running = false;
};

// Header and trailer texts of a group are filled from the group's first row: {value} is the
// group's value, {FIELD} the value of any field of the row (as its column formats it, when it is
// one); a brace that names no field stays as it is.
struct Group {
    QString field;                // rows change group when this field's value changes
    QString header = "{value}";   // the lines ("\n" between them) printed before the group; "" for none
    QString footer = "Total {value}";  // label of the subtotal line
    QStringList subtotals;        // fields summed in the group's footer; empty: no footer line
    bool pageBreakAfter = false;  // each group starts on a new page
    // Lines after the group's subtotal. A value holding line breaks gives several lines, and a
    // line wider than the report is wrapped at its blanks.
    QStringList trailer = {};
};

struct Definition {
    QStringList titleLines;   // centred, first page only
    QStringList pageHeader;   // every page; "{page}" gives the page number
    QStringList pageFooter;   // every page, after its body
    QList<Column> columns;
    QList<Group> groups;      // outermost first
    QStringList totals;       // fields summed in the closing total line
    QString totalLabel = "Grand Total";
    int linesPerPage = 60;
    int charsPerInch = 10;    // 0: no pitch control code (plain text)
    bool landscape = false;   // PDF and printer pages
    QSizeF paperMm;           // a user paper size in millimetres; empty: A4
    // Drawn at its own size at the top of every page of the PDF, printer and preview, above the
    // text; the text files have none. Null: no picture.
    QImage headerPicture;

    // Width of a laid-out line: the columns with one blank between them.
    int width() const;
};

// Whether laying out rows reads the field (upper-cased compare): a column's or a group's, or one
// a group's header or trailer names.
bool readsField(const Definition& def, const QString& field);

// The rows of a report: field names and one list of values per row.
struct Data {
    QStringList fields;
    QList<QVariantList> rows;
    int indexOf(const QString& field) const;  // -1 when absent
};

// Reads a query to its end.
Data fromQuery(db::Query& q);
// Runs a statement (bound values only) and reads its rows.
Data query(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

// One laid-out line of a report.
struct Line {
    enum Kind { Title, PageHeader, Heading, Rule, GroupHeader, Detail, Subtotal, Total, PageFooter, Blank, GroupTrailer } kind = Detail;
    QString text;             // the fixed-width text
    QStringList cells;        // per column (Detail, Subtotal, Total, Heading): the formatted texts
    QList<QVariant> values;   // per column: the raw value (sums as decimal text)
    QString label;            // Subtotal, Total: the label before the sums
    bool pageBreakAfter = false;
};

// The body lines (group headers, details, subtotals, totals), without page furniture. Throws
// ReportError when a column or group names a field the data does not have.
QList<Line> layoutBody(const Definition& def, const Data& data);
// The body cut into pages of at most linesPerPage lines, each with its titles, headings and footer.
QList<QList<Line>> paginate(const Definition& def, const QList<Line>& body);
// Pages as text lines.
QList<QStringList> renderText(const Definition& def, const Data& data);

// The pitch control code (ESC/P) for a number of characters per inch; empty for 0.
QString pitchCode(int charsPerInch);
// The one text writer: lines in the system's code page (Windows-1252), CR LF line ends, written
// out in chunks as they come; the file appears whole at commit() (replacing the previous one) or,
// when the writer goes without commit, not at all. Every fixed-width output writes through it.
class TextFile {
public:
    // The pitch code of charsPerInch goes first (none for 0). With writeBehind, a file of more
    // than one chunk is encoded and written on a thread of its own while the next chunks are made.
    explicit TextFile(const QString& path, int charsPerInch = 0, bool writeBehind = false);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void line(QStringView l);
    // Characters without a line end (a printer's control code).
    void text(QStringView t);
    void blank(int n = 1);
    // A line holding only a form feed.
    void endPage() { line(QStringLiteral("\f")); }
    // Lines written so far.
    qint64 lines() const { return lines_; }
    // Throws files::FileError when the file cannot be written.
    void commit();

private:
    static constexpr qsizetype kChunk = 1 << 18;
    class Behind;
    void flush(bool last = false);

    files::AtomicFile file_;
    QString text_;
    qint64 lines_ = 0;
    bool writeBehind_ = false;
    std::unique_ptr<Behind> behind_;  // with writeBehind, a file of more than one chunk: its writer
};

// Paginated text in the system's code page, CR LF line ends: the pitch code first, then each page
// followed by a line holding only a form feed. Used for report.txt and the hand-written text reports.
void writeTextPages(const QString& path, const QList<QStringList>& pages, int charsPerInch);
// renderText + writeTextPages.
void renderTextFile(const Definition& def, const Data& data, const QString& path);
// The same for the rows of a query that has run, laid out and written as they are read, so that
// a large report is never held whole.
void queryTextFile(const Definition& def, db::Query& q, const QString& path);
// The same for the rows of a COPY, read on a thread of their own while the rows before them are
// laid out, and the file written behind (the COPY is not to be touched until this returns).
// With `joined`, a table keyed by its first column, each row is joined with the table's rows
// whose key is the row's field of that column's name, and takes the table's other columns in
// place of its fields of the same names, or as fields after its own: a row without one is left
// out, a key listed twice gives the row twice.
// With `filled`, the rows' field of that name, where NULL, takes the difference of two numeric
// fields of theirs, as the server would write it; a field the rows lack is added, and filled so.
struct FilledDifference {
    QString field, plus, minus;
};
void copyTextFile(const Definition& def, db::CopyRows& rows, const QString& path, const db::KeptRows* joined = nullptr,
                  const std::optional<FilledDifference>& filled = std::nullopt);

// Draws the text pages on a paged device (PDF writer, printer): one device page per text page,
// in a fixed-pitch font sized so the widest line and the page's lines fit.
// The page size and orientation come from the definition.
void paintPages(QPagedPaintDevice* device, const QList<QStringList>& pages, const Definition& def);
// Returns the number of pages written. The file replaces the target whole (through a temporary
// file beside it) or not at all; throws files::FileError when it cannot be written.
int renderPdf(const Definition& def, const Data& data, const QString& path);
// To the printer of that device name (empty: the program's current printer). Throws ReportError
// when the printer does not exist.
void print(const Definition& def, const Data& data, const QString& printerName);
// The program's current printer, the one direct printing uses (empty: the system's default).
QString currentPrinter();
void setCurrentPrinter(const QString& deviceName);

// Excel workbook: titles, heading row, group headers, details (numbers as numbers), subtotals, totals.
void renderXlsx(const Definition& def, const Data& data, const QString& path);

// One cell of a sheet. A value with a number format ("General" among them) is written as a number, a date as a date,
// anything else as text; span > 1 merges the cell over the next columns.
struct Cell {
    QVariant value;
    QString format;  // as Column::format
    bool bold = false;
    Align align = Align::Left;
    int span = 1;
};
// The one Excel writer: a workbook of one sheet with these rows and column widths (characters),
// the sheet named as given (empty: the writer's default). Throws ReportError when the file cannot
// be written.
void writeSheet(const QString& path, const QList<QList<Cell>>& rows, const QList<int>& columnWidths,
                const QString& sheetName = {});

// A layout file (JSON) that replaces a built-in layout; its format is in docs/running-a-site.md,
// "Report layout files".
// Throws ReportError on a file that cannot be read or is not a valid layout.
Definition loadLayoutFile(const QString& path);

// Formats a value as a column's format gives (numbers rounded half away from zero).
QString formatValue(const QVariant& v, const QString& format);

}  // namespace report
