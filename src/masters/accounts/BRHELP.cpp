/*
 * Offers the branches in a modal picker. The base dialog asks list() for the rows and hands the
 * chosen row to take(), whose result pick() returns as a map.
 */
#include "masters/accounts/BRHELP.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "ui_BRHELP.h"

BRHELP::BRHELP(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::BRHELP>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->Grid1, ui_->Command1, {300, 3500, 3000, 800});
    // Only the selection column picks with a click.
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) choose(row);
    });
}

BRHELP::~BRHELP() = default;

std::optional<QVariantMap> BRHELP::pick(QWidget* parent, const QVariantMap&) {
    BRHELP w(parent);
    // Without a choice the caller gets nullopt, not a map with an empty code.
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("v_brcode"), w.v_brcode}};
}

kit::PickList BRHELP::list(const QString* search) {
    return accounts::branchCodeList(search);
}

void BRHELP::take(int row) {
    // Column 0 is only the place to click; the code stands in column 1.
    v_brcode = kit::cell(grid(), row, 1);
}
