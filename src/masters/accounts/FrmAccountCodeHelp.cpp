/*
 * Picks any account by name, in a sort order the user can change. Typing and a new sort entry both
 * end in MAKEQRY, which reads the two controls directly, so the rows always match what the window
 * shows. take() stores the chosen row and pick() returns it.
 */
#include "masters/accounts/FrmAccountCodeHelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "ui_FrmAccountCodeHelp.h"

FrmAccountCodeHelp::FrmAccountCodeHelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::FrmAccountCodeHelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->TxtSearch, ui_->Grid1, nullptr, {2000, 700, 700, 2000, 1000, 1000});
    // The search is taken as typed.
    ui_->TxtSearch->setValidator(nullptr);
    ui_->CmbShortOn->addItems(accounts::accountCodeSortEntries());
    // activated fires only for a choice by the user, so the preset made in prepare() causes no
    // extra refresh.
    connect(ui_->CmbShortOn, &QComboBox::activated, this, [this] { FillGrid(); });
    // A click on a row picks it.
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

FrmAccountCodeHelp::~FrmAccountCodeHelp() = default;

std::optional<QVariantMap> FrmAccountCodeHelp::pick(QWidget* parent, const QVariantMap&) {
    FrmAccountCodeHelp w(parent);
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("clientid"), w.clientid}, {QStringLiteral("clientname"), w.clientname}};
}

kit::PickList FrmAccountCodeHelp::list(const QString* search) {
    // MAKEQRY reads the search box itself, so the argument is not needed.
    Q_UNUSED(search);
    return MAKEQRY();
}

void FrmAccountCodeHelp::take(int row) {
    // In this grid the name comes first: column 0 is the name and column 1 the code.
    clientid = kit::cell(grid(), row, 1);
    clientname = kit::cell(grid(), row, 0);
}

void FrmAccountCodeHelp::prepare() {
    ui_->CmbShortOn->setCurrentText(QStringLiteral("Code Wise"));
}

kit::PickList FrmAccountCodeHelp::MAKEQRY() const {
    return accounts::accountCodeList(ui_->TxtSearch->text(), ui_->CmbShortOn->currentText());
}
