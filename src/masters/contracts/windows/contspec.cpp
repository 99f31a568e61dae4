#include "masters/contracts/windows/contspec.h"

#include <QStyle>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/inshelp.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_contspec.h"

using namespace contracts;

QPointer<contspec> contspec::open_;

contspec::contspec(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::contspec>()) {
    ui_->setupUi(this);
    pictureButton(ui_->cmdInsHelp, QStyle::SP_FileDialogContentsView);
    pictureButton(ui_->cmdRefresh, QStyle::SP_BrowserReload);
    pictureButton(ui_->cmdExit, QStyle::SP_DialogCloseButton);
    pictureButton(ui_->cmdDelete, QStyle::SP_TrashIcon);
    pictureButton(ui_->cmdSave, QStyle::SP_DialogSaveButton);
    for (QLineEdit* box : {ui_->txtSymbol, ui_->txtExpiry, ui_->txtContName, ui_->txtBCode, ui_->txtRCode})
        ui::typeCapitals(box);
    ui::enableEnterMovesNext(this);
    settlement::onFocusOut(ui_->txtExpiry, [this] { ExpiryLeft(); });
    connect(ui_->cmdInsHelp, &QPushButton::clicked, this, &contspec::InstrumentHelp);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &contspec::Save);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &contspec::Delete);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &contspec::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    settlement::guarded(this, [this] { ui_->cboIndexType->addItems(instrumentTypes()); });
}

contspec::~contspec() = default;

contspec* contspec::open(QWidget* parent) { return settlement::openModeless(open_, parent); }

void contspec::getcontdata(const QString& symbol, const QString& expiry) {
    const ContractCodes c = getContractCodes(ui_->cboIndexType->currentText(), symbol, common::ToDbDate(expiry));
    if (!c.found) return;
    ui_->txtBCode->setText(c.bcode);
    ui_->txtRCode->setText(c.rcode);
}

void contspec::InstrumentHelp() {
    settlement::guarded(this, [this] {
        conttype = ui_->cboIndexType->currentText();
        inshelp& picker = inshelp::instance();
        picker.conttype = conttype;
        picker.exec();
        ui_->txtSymbol->setText(picker.V_symbol);
        ui_->txtExpiry->setText(picker.v_expdate);
        getcontdata(picker.V_symbol, picker.v_expdate);
        ui_->txtContName->setText(specContractName(ui_->cboIndexType->currentText(), ui_->txtSymbol->text(),
                                                   common::ToDbDate(ui_->txtExpiry->text())));
    });
}

void contspec::ExpiryLeft() {
    common::CheckDateBox(ui_->txtExpiry);
    if (ui_->txtSymbol->text().isEmpty() || ui_->txtExpiry->text().isEmpty()) return;
    settlement::guarded(this, [this] { getcontdata(ui_->txtSymbol->text(), ui_->txtExpiry->text()); });
}

void contspec::Save() {
    settlement::guarded(this, [this] {
        const int changed = saveContractCodes(ui_->cboIndexType->currentText(), ui_->txtSymbol->text(),
                                              common::ToDbDate(ui_->txtExpiry->text()), ui_->txtBCode->text(),
                                              ui_->txtRCode->text());
        if (changed == 0) {
            // Nothing matched: say so and keep the boxes for correction.
            ui::message(this, QStringLiteral("Message"),
                        QStringLiteral("No contract found for this Index Type, Underlying Symbol and Expiry Date."),
                        ui::Icon::Information);
            return;
        }
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Contract Details Successfully Saved"),
                    ui::Icon::Information);
        Refresh();
    });
}

void contspec::Delete() {
    if (ui_->txtSymbol->text().isEmpty() || ui_->txtExpiry->text().isEmpty()) return;
    settlement::guarded(this, [this] {
        deleteContracts(ui_->txtSymbol->text(), common::ToDbDate(ui_->txtExpiry->text()));
        Refresh();
    });
}

void contspec::Refresh() {
    for (QLineEdit* box : {ui_->txtSymbol, ui_->txtExpiry, ui_->txtContName, ui_->txtBCode, ui_->txtRCode}) box->clear();
}
