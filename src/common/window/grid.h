#pragma once
// One grid filler for every window: rows of texts, headers, widths in twips, read-only and
// numeric columns, a minimum of rows, the last column stretched.

#include <QList>
#include <QSet>
#include <QStringList>

class QTableWidget;

namespace kit {

// Twips (1/1440 inch) of the window layouts in pixels at 96 dots per inch.
constexpr int twips(int t) { return t / 15; }

// Every member has a default, so that an initializer may name only the members it sets.
struct GridSpec {
    QStringList headers{};        // empty: the grid's own
    QList<int> widthsTwips{};     // per column; 0 leaves the column as it is
    int minRows = 0;              // at least this many rows, one more than the data when it has as many (0: exactly the data)
    bool readOnly = false;        // every cell read-only
    QSet<int> lockedColumns{};    // read-only columns of an editable grid
    QSet<int> numericColumns{};   // right-aligned; editing takes numbers with at most two decimals
    bool selectRows = false;      // whole-row selection, the first row current (pick lists)
    bool stretchLast = true;
};

void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, const GridSpec& spec = {});

// The text of a cell; empty when the cell has no item.
QString cell(const QTableWidget* grid, int row, int column);

// Editing the column takes numbers with at most two decimals.
void numericColumn(QTableWidget* grid, int column);
// The columns' cells (made when missing) cannot be edited.
void lockColumns(QTableWidget* grid, const QSet<int>& columns);

// A totals row kept under the grid's columns: it takes their widths, the width of the grid's
// row numbers and the grid's horizontal scrolling, and has no scroll bar of its own.
void followColumns(QTableWidget* totals, QTableWidget* grid);

}  // namespace kit
