/*
 * Lets the operator pick one ledger account and hands its code and name back to the caller. The
 * control states become an AccountFilter, which accountList turns into the rows shown, and the
 * chosen row is copied into Client and v_name for pick to return.
 */
#include "masters/client_satellites/clienthelp.h"


#include "common/window/grid.h"
#include "masters/client_satellites/account_filters.h"
#include "masters/client_satellites/client_lists.h"
#include "ui_clienthelp.h"

clienthelp::clienthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::clienthelp>()) {
    ui_->setupUi(this);
    ui_->Combo1->addItems(satellites::searchOnChoices());
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {1000, 2800, 800, 1000, 2500, 2100});
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
    // A new Search On choice applies from the next change; these refresh at once.
    connect(ui_->Combo2, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    // The clicked signal comes from the operator's click; a setChecked from code does not emit it.
    connect(ui_->Option1, &QRadioButton::clicked, this, [this] { refresh(); });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] { refresh(); });
}

clienthelp::~clienthelp() = default;

QVariant clienthelp::pick(QWidget* parent, const QVariantMap&) {
    clienthelp p(parent);
    // A row with a blank code counts as no pick, just like a cancelled window.
    if (!p.pickNow() || p.Client.isEmpty()) return {};
    return QVariantMap{{QStringLiteral("Client"), p.Client}, {QStringLiteral("v_name"), p.v_name}};
}

void clienthelp::prepare() {
    // Clearing both first keeps an earlier pick from being returned when this one is cancelled.
    Client.clear();
    v_name.clear();
    satellites::resetAccountFilters(ui_->Combo1, ui_->Combo2, ui_->Option1);
    ui_->Text1->setFocus();
}

kit::PickList clienthelp::list(const QString* search) {
    const satellites::AccountFilter f = satellites::accountFilterOf(ui_->Combo1, search, ui_->Combo2, ui_->Option1);
    kit::PickList l = satellites::accountList(f);
    // Shows the number of rows listed, which stops at the list's limit even if more accounts
    // match.
    ui_->Label4->setText(QString::number(l.rows.size()));
    return l;
}

void clienthelp::take(int row) {
    // Columns 0 and 1 must stay code and name in the rows accountList delivers.
    Client = kit::cell(grid(), row, 0);
    v_name = kit::cell(grid(), row, 1);
}
