/*
 * Loads three columns of a workbook's first sheet into a table, replacing the rows stored under
 * one type. excelimport works in two phases: it first reads and checks every row into memory, then
 * deletes and copies inside a single transaction. A failed check throws through refuse() before
 * the database is touched. Cells become text through cellText, and the workbook handle is released
 * by its owner on every way out.
 */
#include "holdings/depository/sheet_import.h"

#include <QFile>
#include <QStringList>
#include <freexl.h>
#include <memory>
#include <vector>

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "holdings/depository/depository_files.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace depository {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }

[[noreturn]] void refuse(const QString& text) {
    throw common::Refusal(QStringLiteral("Error"), text, ui::Icon::Information);
}

// Owns the freexl handle, so the refusals thrown while the sheet is being read still close the
// workbook.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle) freexl_close(handle);
    }
};

// A cell as text: numbers in their shortest form, an empty cell empty.
QString cellText(const FreeXL_CellValue& c) {
    switch (c.type) {
    case FREEXL_CELL_INT:
        return QString::number(c.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return db::doubleText15(c.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(c.value.text_value);
    // Empty cells end up here, and so does a cell type not listed above.
    default:
        return {};
    }
}

}  // namespace

void ensurePayoutTable() {
    schema::Ddl ddl(con(), common::session().user);
    ddl.ensureTable(QStringLiteral("MF_PAYOUT_TEMP"), installerColumns(QStringLiteral("MF_PAYOUT_TEMP")));
}

int excelimport(const QString& path, const QString& type) {
    {
        // Opening the file here first gives the system's own reason when it cannot be read. The
        // enclosing block closes it again before freexl opens the same path.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) refuse(QStringLiteral("%1: %2").arg(path, f.errorString()));
        // The newer workbook is a zip archive.
        if (f.read(4) == QByteArray("PK\x03\x04", 4)) refuse(QStringLiteral("Only Excel 97-2003 workbooks (.xls) can be read"));
    }
    Workbook book;
    const QByteArray local = QFile::encodeName(path);
    unsigned int sheets = 0;
    if (freexl_open(local.constData(), &book.handle) != FREEXL_OK ||
        freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        refuse(QStringLiteral("%1 is not an Excel 97-2003 workbook").arg(path));
    if (sheets == 0) refuse(QStringLiteral("%1 has no worksheet").arg(path));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK)
        refuse(QStringLiteral("The first worksheet of %1 cannot be read").arg(path));
    // A sheet without rows passes this test. Like one with headings alone, it leads to the type's
    // rows being deleted and 0 being returned.
    if (rows > 0 && columns < 3) refuse(QStringLiteral("The first worksheet has fewer than three columns"));

    std::vector<QStringList> taken;
    // Row 0 holds the headings. The messages add 1 to r so that they name the row number the user
    // sees in the spreadsheet.
    for (unsigned int r = 1; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < 3; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(book.handle, r, c, &v) != FREEXL_OK) refuse(QStringLiteral("Row %1 cannot be read").arg(r + 1));
            cells << cellText(v);
        }
        if (cells.join(QString()).trimmed().isEmpty()) continue;
        if (cells.at(0).size() > 30) refuse(QStringLiteral("Row %1: ISIN \"%2\" longer than 30 characters").arg(r + 1).arg(cells.at(0)));
        if (cells.at(1).size() > 100) refuse(QStringLiteral("Row %1: scrip longer than 100 characters").arg(r + 1));
        // A blank quantity is accepted without a number check and passed on as it is.
        if (!cells.at(2).trimmed().isEmpty()) {
            QString qty;
            if (!common::readNumber(cells.at(2), &qty))
                refuse(QStringLiteral("Row %1: quantity \"%2\" is not a number").arg(r + 1).arg(cells.at(2)));
            // The limit applies to the value rounded to two decimals: 999999999999.99 passes, but
            // 999999999999.995 rounds up to 1000000000000 and is refused. The number stored is the
            // unrounded text from readNumber.
            if (boost::multiprecision::abs(db::roundHalfAway(db::decimalFromText(qty), 2)) >= db::Decimal(1e12))
                refuse(QStringLiteral("Row %1: quantity %2 is too large").arg(r + 1).arg(qty));
            cells[2] = qty;
        }
        // The type goes fourth, matching the column order given to copyIn below.
        cells << type;
        taken.push_back(cells);
    }

    ensurePayoutTable();
    const QString target = common::session().table(QStringLiteral("MF_PAYOUT_TEMP"));
    db::Transaction tx(con());
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE TYPE = ?").arg(target), {type});
    size_t next = 0;
    // The callback hands out one row per call and returns false once the list is used up, which
    // ends the copy. The delete above belongs to the same transaction, so old rows disappear only
    // together with the arrival of the new ones.
    db::copyIn(con(), target, {"ISIN", "SCRIP", "QTY", "TYPE"}, [&](QStringList& row) {
        if (next >= taken.size()) return false;
        row = taken[next++];
        return true;
    });
    tx.commit();
    return static_cast<int>(taken.size());
}

}  // namespace depository
