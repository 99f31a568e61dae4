/*
 * Looks up, changes and deletes contracts by the index type, symbol and expiry in the window's
 * boxes. The codes are fetched by getcontdata, either after Instrument Help or once the expiry box
 * has lost the focus. Save and Delete read the boxes again when pressed, so they act on what is
 * shown at that moment, and both clear the boxes through Refresh when they succeed. Errors are
 * raised inside kit::runAction or kit::guarded, which wrap the database work.
 */
#include "masters/contracts/windows/contspec.h"

#include <QStyle>
#include <QTimer>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/inshelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_contspec.h"

using namespace contracts;

contspec::contspec(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::contspec>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->cmdInsHelp, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->cmdRefresh, QStyle::SP_BrowserReload);
    kit::pictureButton(ui_->cmdExit, QStyle::SP_DialogCloseButton);
    kit::pictureButton(ui_->cmdDelete, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->cmdSave, QStyle::SP_DialogSaveButton);
    for (QLineEdit* box : {ui_->txtSymbol, ui_->txtExpiry, ui_->txtContName, ui_->txtBCode, ui_->txtRCode})
        ui::typeCapitals(box);
    kit::enterMovesNext(this);
    // Read once the focus has moved on, so that a bad date can take it back.
    kit::onFocusOut(ui_->txtExpiry, [this] {
        // A zero delay runs the check from the event loop, after the focus change is complete. If
        // the focus is back in the box by then, the check waits until it leaves again. With this
        // window as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!ui_->txtExpiry->hasFocus()) ExpiryLeft();
        });
    });
    connect(ui_->cmdInsHelp, &QPushButton::clicked, this, &contspec::InstrumentHelp);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &contspec::Save);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &contspec::Delete);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &contspec::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::guarded(this, [this] { kit::fillCodes(ui_->cboIndexType, instrumentTypes()); });
}

contspec::~contspec() = default;

contspec* contspec::open(QWidget* parent) { return kit::open<contspec>(parent, kit::modeless); }

void contspec::getcontdata(const QString& symbol, const QString& expiry) {
    const ContractCodes c = getContractCodes(ui_->cboIndexType->currentText(), symbol, common::ToDbDate(expiry));
    // No match leaves both code boxes as they are, including codes already typed.
    if (!c.found) return;
    ui_->txtBCode->setText(c.bcode);
    ui_->txtRCode->setText(c.rcode);
}

void contspec::InstrumentHelp() {
    kit::runAction(this, [this] {
        conttype = ui_->cboIndexType->currentText();
        inshelp& picker = inshelp::instance();
        // The picker's list is built from its conttype, so the type must be set before pickNow.
        picker.conttype = conttype;
        picker.pickNow();
        // Without a choice the picker's previous choice is taken, as it stands.
        ui_->txtSymbol->setText(picker.V_symbol);
        ui_->txtExpiry->setText(picker.v_expdate);
        getcontdata(picker.V_symbol, picker.v_expdate);
        // The name is built from the boxes, so this has to follow the two setText calls above.
        ui_->txtContName->setText(specContractName(ui_->cboIndexType->currentText(), ui_->txtSymbol->text(),
                                                   common::ToDbDate(ui_->txtExpiry->text())));
    });
}

void contspec::ExpiryLeft() {
    if (!common::CheckDateBox(ui_->txtExpiry)) return;
    // The lookup matches symbol and expiry exactly, so with either one empty nothing is queried.
    if (ui_->txtSymbol->text().isEmpty() || ui_->txtExpiry->text().isEmpty()) return;
    kit::guarded(this, [this] { getcontdata(ui_->txtSymbol->text(), ui_->txtExpiry->text()); });
}

void contspec::Save() {
    const bool saved = kit::runAction(this, [this] {
        // The count covers all exchanges: a contract listed on two of them gives 2, and only 0 is
        // treated as a failure.
        const int changed = saveContractCodes(ui_->cboIndexType->currentText(), ui_->txtSymbol->text(),
                                              common::ToDbDate(ui_->txtExpiry->text()), ui_->txtBCode->text(),
                                              ui_->txtRCode->text());
        // Nothing matched: say so and keep the boxes for correction.
        if (changed == 0)
            throw kit::Refusal(QStringLiteral("Message"),
                               QStringLiteral("No contract found for this Index Type, Underlying Symbol and Expiry Date."));
    });
    // A refused or failed save ends here, so the success message and the clearing of the boxes
    // follow only a real change.
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Contract Details Successfully Saved"),
                ui::Icon::Information);
    Refresh();
}

void contspec::Delete() {
    if (ui_->txtSymbol->text().isEmpty() || ui_->txtExpiry->text().isEmpty()) return;
    kit::runAction(this, [this] {
        deleteContracts(ui_->txtSymbol->text(), common::ToDbDate(ui_->txtExpiry->text()));
        // Inside the action, so an exception from the delete skips it and the boxes keep their
        // text.
        Refresh();
    });
}

void contspec::Refresh() {
    // The index type stays selected for the next contract. Clearing the expiry does not start a
    // lookup, since that hangs on the focus and not on the text.
    for (QLineEdit* box : {ui_->txtSymbol, ui_->txtExpiry, ui_->txtContName, ui_->txtBCode, ui_->txtRCode}) box->clear();
}
