/*
 * Turns a QTableWidget into a trade entry sheet where the lock, the choices and the row version of
 * a line are stored on the table's own items. Cursor moves arrive in cellChanged, which asks
 * onLeaveCell first and then reports to onLeaveRow, while eventFilter turns Enter into a move and
 * hands function keys to onKey. Callers number columns from 1 and the table from 0, so the methods
 * here shift by one. line and setLine carry a row to and from a TradeLine.
 */
#include "trades/entry/trade_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace trades::entry {

namespace {

constexpr int kChoicesRole = Qt::UserRole + 1;
// Set on the Row Id item only, by setLine, and read back by line.
constexpr int kVersionRole = Qt::UserRole + 2;

// Editors: a list for cells with choices, capitals for the others.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A cell with a non-empty choice list gets a drop-down that takes no free text; any other cell
    // gets Qt's standard editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QStringList choices = index.data(kChoicesRole).toStringList();
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->addItems(choices);
            return combo;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
                // setText puts the cursor at the end, so without restoring it a letter typed in
                // the middle would send the next one to the end. textEdited fires for typing only,
                // so the setText here does not call this handler again.
                const int pos = edit->cursorPosition();
                edit->setText(t.toUpper());
                edit->setCursorPosition(pos);
            });
        return w;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentText(index.data().toString());
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) model->setData(index, combo->currentText());
        else QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

// The table is also the parent, so the grid is destroyed with it. The columns are created before
// any is hidden, and hidden columns still hold text that line reads and a save can use.
TradeGrid::TradeGrid(QTableWidget* table, Book book) : QObject(table), table_(table), book_(book) {
    table_->setColumnCount(columnCount(book));
    table_->setHorizontalHeaderLabels(headings(book));
    table_->setItemDelegate(new CellDelegate(table_));
    table_->setColumnHidden(RowIdCol - 1, true);
    if (book == Book::AfterTransfer)
        for (int c : {BrokRecalCol, BrokRoundCol, BrokOldCol}) table_->setColumnHidden(c - 1, true);
    table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) { cellChanged(row, col, previousRow, previousCol); });
}

// The previous row or column is -1 when no cell was current, and then there is nothing to leave.
// onLeaveCell gets a column counted from 1, but both callbacks get the row counted from 0.
void TradeGrid::cellChanged(int row, int col, int previousRow, int previousCol) {
    if (moving_ || previousRow < 0 || previousCol < 0) return;
    if (onLeaveCell && !onLeaveCell(previousRow, previousCol + 1)) {
        // Moving back raises currentCellChanged again before setCurrentCell returns; the flag
        // stops that signal from asking onLeaveCell about the cell the cursor was just sent to.
        moving_ = true;
        table_->setCurrentCell(previousRow, previousCol);
        moving_ = false;
        return;
    }
    // The row just left may no longer exist if rows were removed, hence the check against
    // rowCount.
    if (row != previousRow && onLeaveRow && previousRow < table_->rowCount()) onLeaveRow(previousRow);
    (void)col;
}

bool TradeGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does.
            int row = table_->currentRow(), col = table_->currentColumn() + 1;
            while (col < table_->columnCount() && table_->isColumnHidden(col)) ++col;
            // Past the last column the cursor wraps to the first cell of the next row. Hidden
            // columns are skipped: after transfer, Enter in Order Time (index 14) passes 15 to 18
            // and lands on Org. Code (index 19).
            if (col >= table_->columnCount()) {
                col = 0;
                ++row;
            }
            // The move goes through setCurrentCell, so the leave checks run as for a mouse click.
            // At the end of the last row the cursor stays and the key is still consumed.
            if (row < table_->rowCount()) table_->setCurrentCell(row, col);
            return true;
        }
        // F8 and F9 are let through because the window uses them for Show/Add and Save.
        if (onKey && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12 && key->key() != Qt::Key_F8 && key->key() != Qt::Key_F9) {
            onKey(key->key());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Dropping the rows discards their items, and with them old versions, locks and choices, so the
// fresh lines count as unlisted.
void TradeGrid::reset(int rows) {
    table_->clearContents();
    table_->setRowCount(0);
    for (int i = 0; i < rows; ++i) addRow();
}

int TradeGrid::rowCount() const { return table_->rowCount(); }

void TradeGrid::addRow() {
    const int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 1; c <= table_->columnCount(); ++c) table_->setItem(row, c - 1, new QTableWidgetItem);
    setLocked(row, TradeTypeCol, true);
    setLocked(row, StatusCol, true);
}

void TradeGrid::removeRow(int row) { table_->removeRow(row); }

QString TradeGrid::text(int row, int col) const {
    const QTableWidgetItem* item = table_->item(row, col - 1);
    return item ? item->text() : QString();
}

void TradeGrid::setText(int row, int col, const QString& text) {
    QTableWidgetItem* item = table_->item(row, col - 1);
    if (!item) table_->setItem(row, col - 1, item = new QTableWidgetItem);
    item->setText(text);
}

void TradeGrid::setLocked(int row, int col, bool lock) {
    QTableWidgetItem* item = table_->item(row, col - 1);
    if (!item) table_->setItem(row, col - 1, item = new QTableWidgetItem);
    // Only the editable flag changes, so a locked cell can still be selected and passed through.
    item->setFlags(lock ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
}

bool TradeGrid::locked(int row, int col) const {
    const QTableWidgetItem* item = table_->item(row, col - 1);
    return item && !(item->flags() & Qt::ItemIsEditable);
}

void TradeGrid::setChoices(int row, int col, const QStringList& list) {
    QTableWidgetItem* item = table_->item(row, col - 1);
    if (!item) table_->setItem(row, col - 1, item = new QTableWidgetItem);
    item->setData(kChoicesRole, list);
}

QStringList TradeGrid::choices(int row, int col) const {
    const QTableWidgetItem* item = table_->item(row, col - 1);
    return item ? item->data(kChoicesRole).toStringList() : QStringList();
}

TradeLine TradeGrid::line(int row) const {
    TradeLine l(book_);
    for (int c = 1; c <= table_->columnCount(); ++c) l.at(c) = text(row, c);
    if (const QTableWidgetItem* item = table_->item(row, RowIdCol - 1)) l.version = item->data(kVersionRole).toString();
    return l;
}

// setText runs first for each column and creates missing items, so the Row Id item exists when the
// version is stored on it. The line must have at least as many cells as the grid has columns.
void TradeGrid::setLine(int row, const TradeLine& l) {
    for (int c = 1; c <= table_->columnCount(); ++c) setText(row, c, l.at(c));
    table_->item(row, RowIdCol - 1)->setData(kVersionRole, l.version);
}

// Blank rows are kept, so an index in the result equals the grid row.
QVector<TradeLine> TradeGrid::lines() const {
    QVector<TradeLine> out;
    for (int r = 0; r < table_->rowCount(); ++r) out << line(r);
    return out;
}

int TradeGrid::currentRow() const { return table_->currentRow(); }
int TradeGrid::currentCol() const { return table_->currentColumn() + 1; }

// With moving_ set, a move made by the program runs neither the cell check nor the row callback.
void TradeGrid::setCurrent(int row, int col) {
    moving_ = true;
    table_->setCurrentCell(row, col - 1);
    moving_ = false;
}

}  // namespace trades::entry
