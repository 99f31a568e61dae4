#include "masters/taxes/TaxDetail.h"

#include <QMenu>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/taxes/tax_masters.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_TaxDetail.h"

using namespace taxes;

TaxDetail::TaxDetail(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TaxDetail>()) {
    ui_->setupUi(this);
    ui_->cboExchange->addItems(kTaxExchanges);
    ui_->cboTaxType->addItems({"TAX1", "TAX2", "TAX3", "ADDMARGIN", "STAMPDUTY", "TOTMINBROK", "TRXNTAX", "STT"});
    for (QComboBox* c : {ui_->cboRoundOff, ui_->cboOnExpiry, ui_->cboGst}) c->addItems({"Y", "N"});
    for (QLineEdit* e : {ui_->txtNarration, ui_->txtControlAc, ui_->txtStaxControlAc}) {
        e->setMaxLength(15);
        ui::typeCapitals(e);
    }
    kit::enterMovesNext(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), Qt::Key_F3,
                 [this] { ui_->cmdF3->click(); });
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), Qt::Key_F9, [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), Qt::Key_F2, [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { close(); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &TaxDetail::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &TaxDetail::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    kit::escapeClicks(this, ui_->cmdExit);
    ui_->cmdF3->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    connect(ui_->cmdF3, &QToolButton::clicked, this, [this] {
        const QVariant code = kit::openByName(QStringLiteral("clienthelp"), this);
        if (code.isValid()) ui_->txtControlAc->setText(kit::pickedField(code, QStringLiteral("Client")));
    });
    connect(ui_->cboTaxType, &QComboBox::activated, this, [this] { taxTypeChosen(); });
    kit::onFocusOut(ui_->txtControlAc, [this] { checkControlAccount(); });
    Refresh();
}

TaxDetail::~TaxDetail() = default;

void TaxDetail::open(QWidget* parent) { kit::open<TaxDetail>(parent, kit::modal); }

void TaxDetail::Refresh() {
    ui_->cboExchange->setCurrentText(QStringLiteral("FO"));
    ui_->cboTaxType->setCurrentText(QStringLiteral("TAX1"));
    taxTypeChosen();
}

void TaxDetail::taxTypeChosen() {
    kit::guarded(this, [this] {
        const taxes::TaxDetailRow d = findTaxDetail(Schema::ofSession(), ui_->cboExchange->currentText(), ui_->cboTaxType->currentText())
                                 .value_or(taxes::TaxDetailRow{});
        ui_->txtNarration->setText(d.narration);
        ui_->txtControlAc->setText(d.controlAc);
        ui_->txtStaxControlAc->setText(d.staxControlAc);
        ui_->cboRoundOff->setCurrentText(d.roundOff);
        ui_->cboOnExpiry->setCurrentText(d.onExp);
        ui_->cboGst->setCurrentText(d.gst);
    });
}

void TaxDetail::checkControlAccount() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtControlAc->text().trimmed();
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Code"), ui::Icon::Information, ui_->txtControlAc);
    });
}

void TaxDetail::Save() {
    if (!kit::runAction(this, [this] {
            const auto refuse = [](const QString& text, QWidget* focus) {
                throw kit::Refusal(QStringLiteral("Validate"), text, ui::Icon::Information, focus);
            };
            if (ui_->txtNarration->text().trimmed().isEmpty()) refuse(QStringLiteral("Narration is Missing"), ui_->txtNarration);
            const QString account = ui_->txtControlAc->text().trimmed();
            if (account.isEmpty()) refuse(QStringLiteral("Control A/c is Missing"), ui_->txtControlAc);
            if (!common::PartyExists(account)) refuse(QStringLiteral("Invalid Code"), ui_->txtControlAc);
            taxes::TaxDetailRow d;
            d.exchange = ui_->cboExchange->currentText();
            d.taxType = ui_->cboTaxType->currentText();
            d.narration = ui_->txtNarration->text().trimmed();
            d.controlAc = account;
            d.staxControlAc = ui_->txtStaxControlAc->text().trimmed();
            d.roundOff = ui_->cboRoundOff->currentText();
            d.onExp = ui_->cboOnExpiry->currentText();
            d.gst = ui_->cboGst->currentText();
            saveTaxDetail(Schema::ofSession(), d);
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Tax Detail Saved Successfully"));
    Refresh();
}
