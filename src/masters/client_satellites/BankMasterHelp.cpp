/*
 * Runs a modal search list of banks and hands the chosen row back as a map of three texts. The
 * picker base asks list() for the rows and take() to copy the chosen one into the V_ members,
 * which pick() reads once the dialog has ended.
 */
#include "masters/client_satellites/BankMasterHelp.h"

#include <QStyledItemDelegate>

#include "common/window/grid.h"
#include "masters/client_satellites/client_lists.h"
#include "masters/client_satellites/pick_rows.h"
#include "ui_BankMasterHelp.h"

namespace {

// The code column in bold blue.
class CodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the item first, so the bold font and blue text set
        // afterwards win over the item's own.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, Qt::blue);
    }
};

}  // namespace

BankMasterHelp::BankMasterHelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::BankMasterHelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->Grid1, ui_->Command1, {1200, 2400, 2040});
    // The search is taken as typed: MICR numbers and names keep their case.
    ui_->Text1->setValidator(nullptr);
    // A view doesn't take ownership of its delegate; the grid as parent is what deletes it.
    ui_->Grid1->setItemDelegateForColumn(0, new CodeDelegate(ui_->Grid1));
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) choose(row);
    });
}

BankMasterHelp::~BankMasterHelp() = default;

QVariant BankMasterHelp::pick(QWidget* parent, const QVariantMap&) {
    BankMasterHelp p(parent);
    // A cancelled dialog and a row whose three texts are all empty give the same invalid QVariant,
    // so the caller has a single "nothing picked" case.
    if (!p.pickNow() || (p.V_BANKCODE.isEmpty() && p.V_BANKNAME.isEmpty() && p.V_MICR.isEmpty())) return {};
    return QVariantMap{{QStringLiteral("V_BANKCODE"), p.V_BANKCODE},
                       {QStringLiteral("V_BANKNAME"), p.V_BANKNAME},
                       {QStringLiteral("V_MICR"), p.V_MICR}};
}

kit::PickList BankMasterHelp::list(const QString* search) {
    // Option2 is read on each call, so a reload follows the button's current state.
    return satellites::padded(satellites::bankList(search, ui_->Option2->isChecked()), 0);
}

void BankMasterHelp::take(int row) {
    V_BANKCODE = kit::cell(grid(), row, 0);
    V_BANKNAME = kit::cell(grid(), row, 1);
    V_MICR = kit::cell(grid(), row, 2);
}
