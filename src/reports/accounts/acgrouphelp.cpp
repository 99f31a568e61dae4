/*
 * Shows the account-group codes in a modal picker, where list supplies the rows, take copies the
 * first cell of the chosen row into group, and pick hands that value back once the dialog is done.
 */
#include "reports/accounts/acgrouphelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "reports/accounts/account_groups_list.h"
#include "ui_acgrouphelp.h"

acgrouphelp::acgrouphelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::acgrouphelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {1000});
    // Codes are matched as typed.
    ui_->Text1->setValidator(nullptr);
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

acgrouphelp::~acgrouphelp() = default;

std::optional<QVariantMap> acgrouphelp::pick(QWidget* parent, const QVariantMap&) {
    acgrouphelp w(parent);
    // An empty code counts as no pick, so a returned map holds a non-empty group.
    if (!w.pickNow() || w.group.isEmpty()) return std::nullopt;
    return QVariantMap{{QStringLiteral("group"), w.group}};
}

kit::PickList acgrouphelp::list(const QString* search) { return reports::accountGroupList(search ? *search : QString()); }

void acgrouphelp::take(int row) { group = kit::cell(grid(), row, 0); }
