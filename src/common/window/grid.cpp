#include "common/window/grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "common/window/keys.h"

namespace kit {

namespace {

class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}(\\.\\d{0,2})?")), line));
        return editor;
    }
};

}  // namespace

void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, const GridSpec& spec) {
    grid->clearContents();
    if (!spec.headers.isEmpty()) {
        grid->setColumnCount(spec.headers.size());
        grid->setHorizontalHeaderLabels(spec.headers);
    }
    const int count = spec.minRows > 0 ? (rows.size() >= spec.minRows ? rows.size() + 1 : spec.minRows) : rows.size();
    grid->setRowCount(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            const bool hasText = r < rows.size() && c < rows.at(r).size();
            const bool locked = spec.readOnly || spec.lockedColumns.contains(c);
            if (!hasText && !locked) continue;
            auto* item = new QTableWidgetItem(hasText ? rows.at(r).at(c) : QString());
            if (locked) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (spec.numericColumns.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    for (int c : spec.numericColumns) numericColumn(grid, c);
    for (int c = 0; c < spec.widthsTwips.size() && c < grid->columnCount(); ++c)
        if (spec.widthsTwips.at(c) > 0) grid->setColumnWidth(c, twips(spec.widthsTwips.at(c)));
    grid->horizontalHeader()->setStretchLastSection(spec.stretchLast);
    if (!spec.readOnly) enterMovesDown(grid);
    if (spec.selectRows) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
    }
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void numericColumn(QTableWidget* grid, int column) {
    if (!dynamic_cast<NumberDelegate*>(grid->itemDelegateForColumn(column)))
        grid->setItemDelegateForColumn(column, new NumberDelegate(grid));
}

void lockColumns(QTableWidget* grid, const QSet<int>& columns) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c : columns) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item) grid->setItem(r, c, item = new QTableWidgetItem);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
}

namespace {

// Keeps the totals row's row-number width and vertical scroll bar like the grid's, so that the
// columns of both scroll in viewports of one width: each time the grid's viewport moves or
// changes its size (rows added, the window resized).
class ColumnFollower : public QObject {
public:
    ColumnFollower(QTableWidget* totals, QTableWidget* grid) : QObject(totals), totals_(totals), grid_(grid) {
        grid->viewport()->installEventFilter(this);
    }
    void fit() {
        QHeaderView* rows = totals_->verticalHeader();
        rows->setHidden(grid_->verticalHeader()->isHidden());
        // The viewport starts where the row numbers end; the header's own width follows it later.
        const int width = grid_->viewport()->x() - grid_->frameWidth();
        if (!rows->isHidden() && rows->width() != width) {
            rows->setFixedWidth(width);
            Q_EMIT rows->geometriesChanged();  // the view lays its viewport out again
        }
        totals_->setVerticalScrollBarPolicy(grid_->verticalScrollBar()->isVisibleTo(grid_) ? Qt::ScrollBarAlwaysOn
                                                                                           : Qt::ScrollBarAlwaysOff);
        totals_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == grid_->viewport() && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) fit();
        return false;
    }

private:
    QTableWidget* totals_;
    QTableWidget* grid_;
};

}  // namespace

void followColumns(QTableWidget* totals, QTableWidget* grid) {
    // By pixels: scrolled by columns, a view at its far end lines its last column up with the
    // right edge of its header, which a hidden header of the totals row does not keep.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    totals->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < grid->columnCount(); ++c) totals->setColumnWidth(c, grid->columnWidth(c));
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, totals,
                     [totals](int c, int, int width) { totals->setColumnWidth(c, width); });
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, totals,
                     [totals](int v) { totals->horizontalScrollBar()->setValue(v); });
    (new ColumnFollower(totals, grid))->fit();
}

}  // namespace kit
