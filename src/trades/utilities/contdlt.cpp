/*
 * Runs the deletion of contract notes from the window's exchange, date and custodial box. Delete
 * counts the matching rows first, has the operator confirm that number, and only then deletes.
 */
#include "trades/utilities/contdlt.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/utilities/maintenance.h"
#include "trades/utilities/utility_window.h"
#include "ui_contdlt.h"

using namespace trades::utilities;

contdlt::contdlt(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::contdlt>()) {
    ui_->setupUi(this);
    ui_->lblText1->setBuddy(ui_->Text1);  // "&&" reads as one ampersand
    setUpUtilityWindow(this, ui_->Combo1, ui_->cmdDelete, ui_->cmdExit);
    // The button leads to the same public Delete that other code can call.
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &contdlt::Delete);
    // Custodial contract notes are deleted whatever their exchange.
    connect(ui_->Check1, &QCheckBox::toggled, ui_->Combo1, &QWidget::setDisabled);
}

contdlt::~contdlt() = default;

contdlt* contdlt::open(QWidget* parent) { return kit::open<contdlt>(parent, kit::mdiChild); }

void contdlt::Delete() {
    if (!ui_->Text1->check()) return;
    const common::Session& s = common::session();
    // Built once and given to both the count and the deletion, so what is deleted follows the
    // choices the operator confirmed, even if the boxes change in between.
    const ContractDeletion d{ui_->Combo1->currentText(), ui_->Text1->date(), ui_->Check1->isChecked(), s.LoginUserId};
    qint64 rows = 0;
    // The order of the two tests matters: rows is filled inside the action, so the question is
    // asked only after the count has succeeded.
    if (!kit::runAction(this, [&] { rows = contractsToDelete(s.Con1, s.user, d); }) || !confirmRows(this, rows, QStringLiteral("Contracts")))
        return;
    if (kit::runAction(this, [&] { deleteContracts(s.Con1, s.user, d); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Contracts Successfully Deleted"));
}
