/*
 * Runs the branch picker: the base dialog handles search and grid, list() supplies the rows, and
 * take() keeps the code from column 0 of the chosen row for pick() to return.
 */
#include "masters/accounts/branchhelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "ui_branchhelp.h"

branchhelp::branchhelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::branchhelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {1000, 3000, 800, 1100});
    // The search is taken as typed.
    ui_->Text1->setValidator(nullptr);
    // A click on a row picks it.
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

branchhelp::~branchhelp() = default;

std::optional<QVariantMap> branchhelp::pick(QWidget* parent, const QVariantMap&) {
    branchhelp w(parent);
    // Leaving without a choice gives nullopt, so a caller can tell it from a chosen branch.
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("branch"), w.branch}};
}

kit::PickList branchhelp::list(const QString* search) {
    return accounts::branchList(search);
}

void branchhelp::take(int row) {
    branch = kit::cell(grid(), row, 0);
}
