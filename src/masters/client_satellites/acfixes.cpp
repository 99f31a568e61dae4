/*
 * Shows the account defaults in combo boxes and check boxes and saves them once the
 * administrator's password has been accepted. load locks the Save button, adds missing columns,
 * reads the row and fills the controls; save collects the same controls into a new AccountFix. The
 * enabled state of Command1 is itself the lock: the password handler opens it and save checks it.
 */
#include "masters/client_satellites/acfixes.h"

#include <QComboBox>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/client_satellites/account_fixes.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/admin_unlock.h"
#include "ui_acfixes.h"

using namespace satellites;

namespace {

// Shows the stored text as the chosen entry; a value outside the list is shown as an entry of its
// own for this opening, so that a save writes it back unchanged.
void showStored(QComboBox* box, const QString& stored) {
    // The match is exact and minds case, so a stored "y" in a "YN" list is added as a third entry
    // at index 2.
    int at = box->findText(stored);
    if (at < 0) {
        box->addItem(stored);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

}  // namespace

acfixes::acfixes(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::acfixes>()) {
    ui_->setupUi(this);
    ui::keyCapitals(ui_->Text1);
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command2);
    // Once unlocked, Save stays enabled for this opening.
    const auto locked = [this] { return !ui_->Command1->isEnabled(); };
    security::onAdminPassword(ui_->Text1, {.locked = locked}, [this](bool unlocked) {
        if (unlocked) ui_->Command1->setEnabled(true);
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &acfixes::save);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    load();
}

acfixes::~acfixes() = default;

void acfixes::open(QWidget* parent) { kit::open<acfixes>(parent); }

void acfixes::openModal(QWidget* parent) {
    // A window that is already open is not opened a second time as a modal one.
    if (kit::findOpen(staticMetaObject))
        kit::open<acfixes>(parent);
    else
        kit::open<acfixes>(parent, kit::modal);
}

void acfixes::load() {
    ui_->Command1->setEnabled(false);
    ui_->Text1->clear();
    kit::runAction(this, [this] {
        ensureAccountFixColumns();
        const AccountFix fix = readAccountFix();
        for (const FixFlag& f : fixFlags()) {
            // The box is found by its object name, so each control name in fixFlags must match a
            // combo box of the form; otherwise the pointer is null.
            auto* box = findChild<QComboBox*>(QLatin1String(f.control));
            // Clearing also drops an entry that showStored added during an earlier load.
            box->clear();
            for (const QChar c : QLatin1String(f.items)) box->addItem(QString(c));
            showStored(box, fix.flags.value(QLatin1String(f.column)));
        }
        ui_->Check1->setChecked(activeAt(fix.activeFlag, 0));
        ui_->Check2->setChecked(activeAt(fix.activeFlag, 1));
        ui_->Check3->setChecked(activeAt(fix.activeFlag, 2));
    });
    ui_->Text1->setFocus();
}

void acfixes::save() {
    // save is public and can be called without the button, so it tests the lock itself.
    if (!ui_->Command1->isEnabled()) return;
    kit::runAction(this, [this] {
        AccountFix fix;
        for (const FixFlag& f : fixFlags())
            fix.flags.insert(QLatin1String(f.column), findChild<QComboBox*>(QLatin1String(f.control))->currentText());
        fix.activeFlag = activeFlagOf(ui_->Check1->isChecked(), ui_->Check2->isChecked(), ui_->Check3->isChecked());
        saveAccountFix(fix);
        // Inside the action, so a refusal thrown by saveAccountFix skips the message.
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Account Fixes Modified Successfully!"));
    });
}
