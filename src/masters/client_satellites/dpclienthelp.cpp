/*
 * Shows the participant list in a grid, takes one click on a row as the choice and hands the row's
 * first two cells back as id and name.
 */
#include "masters/client_satellites/dpclienthelp.h"

#include "common/window/grid.h"
#include "masters/client_satellites/client_lists.h"
#include "ui_dpclienthelp.h"

dpclienthelp::dpclienthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::dpclienthelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {1500, 3000});
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

dpclienthelp::~dpclienthelp() = default;

QVariant dpclienthelp::pick(QWidget* parent, const QVariantMap&) {
    dpclienthelp p(parent);
    // A closed list and a chosen row without an id both give an invalid QVariant, so the caller
    // has one test for "nothing picked".
    if (!p.pickNow() || p.V_Code.isEmpty()) return {};
    return QVariantMap{{QStringLiteral("V_Code"), p.V_Code}, {QStringLiteral("v_name"), p.v_name}};
}

void dpclienthelp::showEvent(QShowEvent* e) {
    kit::PickDialog::showEvent(e);
    // "&Exit" comes first: Enter at once closes the list.
    ui_->Command1->setFocus();
}

kit::PickList dpclienthelp::list(const QString* search) { return satellites::participantList(search); }

void dpclienthelp::take(int row) {
    V_Code = kit::cell(grid(), row, 0);
    v_name = kit::cell(grid(), row, 1);
}
