/*
 * Picks a client's bank account in a modal dialog. pick() stores the incoming client, prepare()
 * puts it in Text2, and list() filters on the search and Text2 together. take() keeps the chosen
 * row for pick() to return.
 */
#include "masters/accounts/BankAcHelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/accounts/pick_lists.h"
#include "common/window/openers.h"
#include "ui_BankAcHelp.h"

BankAcHelp::BankAcHelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::BankAcHelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->Grid1, ui_->Command1, {1500, 2000, 1000, 2500});
    ui_->Text1->setValidator(nullptr);
    // The button works only when an opener named clienthelp is registered.
    ui_->Command2->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    // The chosen client narrows the list from the next change of the account number on.
    connect(ui_->Command2, &QToolButton::clicked, this, [this] {
        const QVariant out = kit::openByName(QStringLiteral("clienthelp"), this);
        // Any answer that is not a map leaves the client in Text2 as it was.
        if (out.typeId() == QMetaType::QVariantMap) ui_->Text2->setText(out.toMap().value(QStringLiteral("Client")).toString());
    });
    // A click on a row picks it.
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

BankAcHelp::~BankAcHelp() = default;

std::optional<QVariantMap> BankAcHelp::pick(QWidget* parent, const QVariantMap& inputs) {
    BankAcHelp w(parent);
    // Set before pickNow(), because prepare() reads it to fill the box.
    w.Client = inputs.value(QStringLiteral("Client")).toString();
    if (!w.pickNow()) return std::nullopt;
    return QVariantMap{{QStringLiteral("v_BkAcno"), w.v_BkAcno}, {QStringLiteral("V_BkClient"), w.V_BkClient}};
}

kit::PickList BankAcHelp::list(const QString* search) {
    // A null search stands for an empty account number, so only the client narrows the list.
    return accounts::bankAccounts(search ? *search : QString(), ui_->Text2->text());
}

void BankAcHelp::take(int row) {
    v_BkAcno = kit::cell(grid(), row, 0);
    V_BkClient = kit::cell(grid(), row, 2);
}

void BankAcHelp::prepare() {
    ui_->Text2->setText(Client);
}
