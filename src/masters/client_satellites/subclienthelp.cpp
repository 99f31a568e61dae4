/*
 * Shows the depository accounts of one main client and returns two codes from the row clicked; no
 * search box is bound, so the list depends on Client alone.
 */
#include "masters/client_satellites/subclienthelp.h"

#include "common/window/grid.h"
#include "masters/client_satellites/client_lists.h"
#include "ui_subclienthelp.h"

subclienthelp::subclienthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::subclienthelp>()) {
    ui_->setupUi(this);
    bindPicker(nullptr, ui_->grid, ui_->Command1, {1500, 1500, 1500});
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

subclienthelp::~subclienthelp() = default;

QVariant subclienthelp::pick(QWidget* parent, const QVariantMap& inputs) {
    subclienthelp p(parent);
    // list() reads Client, so it has to be set before pickNow() runs the dialog.
    p.Client = inputs.value(QStringLiteral("Client")).toString();
    // One of the two values is enough for a pick; only a row with both cells empty counts as
    // nothing.
    if (!p.pickNow() || (p.v_ISIN.isEmpty() && p.V_Code.isEmpty())) return {};
    return QVariantMap{{QStringLiteral("v_ISIN"), p.v_ISIN}, {QStringLiteral("V_Code"), p.V_Code}};
}

void subclienthelp::prepare() { ui_->grid->setFocus(); }

kit::PickList subclienthelp::list(const QString*) { return satellites::subClientList(Client); }

void subclienthelp::take(int row) {
    v_ISIN = kit::cell(grid(), row, 0);
    V_Code = kit::cell(grid(), row, 1);
}
