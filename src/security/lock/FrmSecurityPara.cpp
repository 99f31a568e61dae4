/*
 * Shows the stored lock parameters for editing and the recorded wrong passwords in a read-only
 * grid, both loaded by the constructor. The date box is checked by checkDate at two moments: after
 * the focus has left it and again before a save. The two share checking_, which keeps the focus
 * check from starting while checkDate is still at work.
 */
#include "security/lock/FrmSecurityPara.h"

#include <QTimer>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "security/lock/admin_unlock.h"
#include "security/lock/data_lock.h"
#include "ui_FrmSecurityPara.h"

namespace {
const int kDays[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
}

FrmSecurityPara::FrmSecurityPara(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSecurityPara>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->CmbAutoLock, {QStringLiteral("Y"), QStringLiteral("N")});
    QStringList days;
    for (int d : kDays) days << QString::number(d);
    kit::fillCodes(ui_->CmbLockDays, days);
    connect(ui_->CmdSave, &QPushButton::clicked, this, &FrmSecurityPara::CmdSave_Click);
    connect(ui_->CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // F9 saves from any field.
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->CmdSave);
    kit::selectAllOnFocus(ui_->TxtLockDate);
    // Checked once the focus has gone on (not when a message box takes it).
    kit::onFocusOut(ui_->TxtLockDate, [this] {
        // The zero timer puts the check off until the focus change is finished, so hasFocus and
        // isActiveWindow tell the final state. Nothing is checked when the focus has come back or
        // another window is active. With this as its context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!checking_ && !ui_->TxtLockDate->hasFocus() && isActiveWindow()) checkDate();
        });
    });

    kit::runAction(this, [this] {
        const security::SecurityParameters p = security::ReadSecurityParameters();
        // Without the parameter rows the boxes keep the state set up above.
        if (!p.found) return;
        ui_->TxtLockDate->setText(common::dateText(p.lockDate));
        kit::showCode(ui_->CmbAutoLock, p.autoLock);
        // A stored number the list does not offer is shown as it is.
        kit::showCode(ui_->CmbLockDays, QString::number(p.autoLockDays));
    });
    // Who tried the administrator's password, where and when: what every workstation's wait
    // counts.
    kit::runAction(this, [this] {
        kit::fillGrid(ui_->GrdWrongPasswords, security::wrongAdminPasswords(),
                      {.headers = {QStringLiteral("User Id"), QStringLiteral("Machine Name"), QStringLiteral("IP Address"),
                                   QStringLiteral("Time"), QStringLiteral("Right Password At")},
                       .readOnly = true});
    });
}

FrmSecurityPara::~FrmSecurityPara() = default;

void FrmSecurityPara::open(QWidget* parent) { kit::open<FrmSecurityPara>(parent, {kit::Host::Modal, true}); }

bool FrmSecurityPara::checkDate() {
    QString text = ui_->TxtLockDate->text();
    // An empty box passes: it stands for no lock date.
    if (text.isEmpty()) return true;
    // Set before the message and the setFocus, which both move the focus and could otherwise bring
    // up a second check.
    checking_ = true;
    const bool ok = common::NormalizeDateText(text);
    if (ok) {
        // NormalizeDateText has rewritten text in place; the box takes over that form.
        ui_->TxtLockDate->setText(text);
    } else {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
        ui_->TxtLockDate->setFocus();
        ui_->TxtLockDate->selectAll();
    }
    checking_ = false;
    return ok;
}

void FrmSecurityPara::CmdSave_Click() {
    // F9 saves from any field, so the date box may not have been checked yet.
    if (!checkDate()) return;
    kit::runAction(this, [this] {
        security::SecurityParameters p;
        p.lockDate = common::dateOf(ui_->TxtLockDate->text());
        p.autoLock = ui_->CmbAutoLock->currentText();
        // A text that is no number gives 0, which SaveSecurityParameters stores as null and
        // ReadSecurityParameters later reads as 5.
        p.autoLockDays = ui_->CmbLockDays->currentText().toInt();
        // A refusal thrown here skips the success message below.
        security::SaveSecurityParameters(p);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Security Parameters Updated Successfully"),
                    ui::Icon::Information);
    });
}
