/*
 * Picks a ledger account either by name or by group. Both ways go through list(); byGroup_ tells
 * it that the refresh comes from the group box and not from typing.
 */
#include "masters/accounts/Otherachelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "ui_Otherachelp.h"

Otherachelp::Otherachelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::Otherachelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->GRID, nullptr, {1000, 4000, 2500});
    connect(ui_->Combo1, &QComboBox::activated, this, [this] {
        // Set before refresh(), which leads to list() reading it.
        byGroup_ = true;
        refresh();
    });
    // A click on a row picks it.
    connect(ui_->GRID, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

Otherachelp::~Otherachelp() = default;

std::optional<QVariantMap> Otherachelp::pick(QWidget* parent, const QVariantMap&) {
    Otherachelp w(parent);
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("ACCODE"), w.ACCODE}, {QStringLiteral("ACDES"), w.ACDES}};
}

kit::PickList Otherachelp::list(const QString* search) {
    // A group chosen lists its accounts whatever the search holds; typing lists by name.
    if (byGroup_) {
        // The flag holds for one listing: choosing a group lists its accounts, and the next key
        // typed lists by name again.
        byGroup_ = false;
        return accounts::otherAccountsOfGroup(ui_->Combo1->currentText());
    }
    return accounts::otherAccounts(search ? *search : QString());
}

void Otherachelp::take(int row) {
    ACCODE = kit::cell(grid(), row, 0);
    ACDES = kit::cell(grid(), row, 1);
}

void Otherachelp::prepare() {
    ui_->Combo1->clear();
    ui_->Combo1->addItems(accounts::groupDescriptions());
    // Filling an empty combo box selects its first entry; -1 shows that no group is chosen, as the
    // first list goes by name.
    ui_->Combo1->setCurrentIndex(-1);
    byGroup_ = false;
}
