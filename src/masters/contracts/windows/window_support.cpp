#include "masters/contracts/windows/window_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "common/exchange_params.h"
#include "platform/ui/messages.h"

namespace contracts {

namespace {

class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}(\\.\\d{0,2})?")), line));
        return editor;
    }
};


}  // namespace

int twips(int t) { return t / 15; }

void fillPickGrid(QTableWidget* grid, const PickList& list, std::initializer_list<int> widthsTwips) {
    grid->clear();
    grid->setColumnCount(list.headers.size());
    grid->setHorizontalHeaderLabels(list.headers);
    grid->setRowCount(list.rows.size());
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < list.rows.at(r).size(); ++c) {
            auto* item = new QTableWidgetItem(list.rows.at(r).at(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
    int c = 0;
    for (int w : widthsTwips) {
        if (w > 0 && c < grid->columnCount()) grid->setColumnWidth(c, twips(w));
        ++c;
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
}

void clearSearch(QLineEdit* box) {
    const QSignalBlocker quiet(box);
    box->clear();
}

void numericColumn(QTableWidget* grid, int column) { grid->setItemDelegateForColumn(column, new NumberDelegate(grid)); }

void lockColumns(QTableWidget* grid, std::initializer_list<int> columns) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c : columns) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item) grid->setItem(r, c, item = new QTableWidgetItem);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void pictureButton(QAbstractButton* b, int standardPixmap) {
    b->setIcon(QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
}

bool confirmZeroRates(QWidget* parent, const QStringList& zeroRated) {
    if (zeroRated.isEmpty()) return true;
    return ui::askYesNo(parent, QStringLiteral("Confirm"),
                        QStringLiteral("A closing rate of 0 is about to be stored for:\n%1\n\nStore these rates of 0?")
                            .arg(zeroRated.join(QLatin1Char('\n'))));
}

void fillExchanges(QComboBox* box, const QString& extra) {
    box->clear();
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(box);
    box->addItem(extra);
}

}  // namespace contracts
