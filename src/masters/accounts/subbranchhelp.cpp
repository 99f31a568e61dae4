/*
 * Runs a search dialog over the sub-branches of one branch. pick() sets the branch before it runs
 * the dialog, list() supplies the rows for that branch and the typed search, and take() keeps
 * column 0 of the chosen row.
 */
#include "masters/accounts/subbranchhelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "ui_subbranchhelp.h"

subbranchhelp::subbranchhelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::subbranchhelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {1000, 3000});
    // The search is taken as typed.
    ui_->Text1->setValidator(nullptr);
    // A click on a row picks it.
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

subbranchhelp::~subbranchhelp() = default;

std::optional<QVariantMap> subbranchhelp::pick(QWidget* parent, const QVariantMap& inputs) {
    subbranchhelp w(parent);
    // list() reads this, so it is set before pickNow(); a missing key gives an empty string.
    w.branch = inputs.value(QStringLiteral("branch")).toString();
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("SUBbranch"), w.SUBbranch}};
}

kit::PickList subbranchhelp::list(const QString* search) {
    return accounts::subBranchList(branch, search);
}

void subbranchhelp::take(int row) {
    SUBbranch = kit::cell(grid(), row, 0);
}
