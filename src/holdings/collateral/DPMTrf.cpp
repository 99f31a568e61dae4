/*
 * Moves one beneficiary account's waiting credits to the deposit ledger through
 * collateral::transferCredits. The constructor fills the account list, picking an account proposes
 * its client in Text1, and Proceed checks both fields before the transfer. The button and F9 both
 * run Proceed, so its checks cover either way in.
 */
#include "holdings/collateral/DPMTrf.h"

#include "common/exchange_params.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/credits.h"
#include "platform/ui/messages.h"
#include "ui_DPMTrf.h"

namespace {
const QString kValidate = QStringLiteral("Validate");
}

DPMTrf::DPMTrf(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DPMTrf>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("Options"));
    kit::addItem(this, options, QStringLiteral("mnuProceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [this] { Proceed(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::enterMovesNext(this);
    connect(ui_->Command1, &QPushButton::clicked, this, &DPMTrf::Proceed);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    // activated fires only on the operator's own choice, so filling the list below does not look
    // up a client. An account without a client leaves Text1 as it was.
    connect(ui_->Combo1, &QComboBox::activated, this, [this] {
        kit::guarded(this, [this] {
            if (const auto client = collateral::accountClient(ui_->Combo1->currentText())) ui_->Text1->setText(*client);
        });
    });
    kit::guarded(this, [this] {
        QString exchange;
        common::LoadExchangeParameters(exchange);
        ui_->Combo1->clear();
        ui_->Combo1->addItems(collateral::beneficiaryAccounts());
        // Adding items to an empty combo box selects the first one. Clearing the selection makes
        // the operator choose, and Proceed refuses the empty account until then.
        ui_->Combo1->setCurrentIndex(-1);
    });
}

// Defined here because unique_ptr needs the complete Ui::DPMTrf to delete it, and the header only
// declares that class.
DPMTrf::~DPMTrf() = default;

DPMTrf* DPMTrf::open(QWidget* parent) { return kit::open<DPMTrf>(parent, kit::modeless); }

void DPMTrf::Proceed() {
    const QString account = ui_->Combo1->currentText(), client = ui_->Text1->text().trimmed();
    if (account.isEmpty()) {
        ui::message(this, kValidate, QStringLiteral("Beneficiary ID is missing"), ui::Icon::Information);
        ui_->Combo1->setFocus();
        return;
    }
    if (client.isEmpty()) {
        ui::message(this, kValidate, QStringLiteral("Beneficiary Code is Mandatory!"), ui::Icon::Information);
        ui_->Text1->setFocus();
        return;
    }
    int written = 0;
    // When the action does not succeed, Text2 keeps the count of the previous run.
    if (!kit::runAction(this, [&] { written = collateral::transferCredits(account, client); })) return;
    ui_->Text2->setText(QString::number(written));
    if (written == 0) ui::message(this, kValidate, QStringLiteral("No Data Found for Transfer!"), ui::Icon::Information);
    else ui::message(this, QStringLiteral("Message"), QStringLiteral("Transfer Completed Successfully!"), ui::Icon::Information);
}
