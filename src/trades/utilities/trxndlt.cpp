/*
 * Deletes trades by exchange, date, contract and client in two passes: the matching rows are
 * counted and confirmed, then deleted. Both passes get the same TradeDeletion, so the question and
 * the deletion rest on the same choices.
 */
#include "trades/utilities/trxndlt.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/windows/conthelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/utilities/maintenance.h"
#include "trades/utilities/utility_window.h"
#include "ui_trxndlt.h"

using namespace trades::utilities;

trxndlt::trxndlt(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::trxndlt>()) {
    ui_->setupUi(this);
    setUpUtilityWindow(this, ui_->Combo1, ui_->cmdDelete, ui_->cmdExit);
    ui::typeCapitals(ui_->Text2);
    ui::typeCapitals(ui_->Text3);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &trxndlt::Delete);
    // The contracts expiring on or after the trade date.
    const auto pickContract = [this] {
        // Cancelling the pick leaves the contract box as it was.
        if (const auto c = conthelp::pick(this, ui_->Text1->date())) ui_->Text2->setText(c->contract);
    };
    connect(ui_->cmdCont, &QPushButton::clicked, this, pickContract);
    kit::onKey(this, QKeySequence(Qt::Key_F3), pickContract);
}

// Defined here because the header only declares Ui::trxndlt, and unique_ptr needs the complete
// type to delete it.
trxndlt::~trxndlt() = default;

trxndlt* trxndlt::open(QWidget* parent) { return kit::open<trxndlt>(parent, kit::mdiChild); }

void trxndlt::Delete() {
    if (!ui_->Text1->check()) return;
    const common::Session& s = common::session();
    const TradeDeletion d{{ui_->Combo1->currentText(), ui_->Text1->date(), s.LoginUserId}, ui_->Text2->text(), ui_->Text3->text()};
    qint64 rows = 0;
    // The order matters: a failed count ends the run before the question, and a count of zero
    // makes confirmRows() return false, so nothing is deleted without a Yes.
    if (!kit::runAction(this, [&] { rows = tradesToDelete(s.Con1, s.user, d); }) || !confirmRows(this, rows, QStringLiteral("Trades")))
        return;
    qint64 deleted = 0;
    if (kit::runAction(this, [&] { deleted = deleteTrades(s.Con1, s.user, d); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Transactions Successfully Deleted\n%1 rows deleted.").arg(deleted));
}
