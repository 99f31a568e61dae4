/*
 * Fills the pick dialog from groupClientList, takes a click on a row as the choice and returns the
 * row's first two cells as code and name.
 */
#include "masters/client_satellites/groupclntmsthelp.h"

#include "common/window/grid.h"
#include "masters/client_satellites/client_lists.h"
#include "ui_groupclntmsthelp.h"

groupclntmsthelp::groupclntmsthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::groupclntmsthelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->Grid, ui_->Command1, {1000, 2500});
    connect(ui_->Grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

groupclntmsthelp::~groupclntmsthelp() = default;

QVariant groupclntmsthelp::pick(QWidget* parent, const QVariantMap&) {
    groupclntmsthelp p(parent);
    // A clicked row with an empty code counts as no choice, the same as closing the window, so the
    // caller never gets a map without a code.
    if (!p.pickNow() || p.v_groupcd.isEmpty()) return {};
    return QVariantMap{{QStringLiteral("v_groupcd"), p.v_groupcd}, {QStringLiteral("v_groupnm"), p.v_groupnm}};
}

kit::PickList groupclntmsthelp::list(const QString* search) { return satellites::groupClientList(search); }

void groupclntmsthelp::take(int row) {
    v_groupcd = kit::cell(grid(), row, 0);
    v_groupnm = kit::cell(grid(), row, 1);
}
