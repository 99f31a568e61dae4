#include "common/window/grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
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

}  // namespace kit
