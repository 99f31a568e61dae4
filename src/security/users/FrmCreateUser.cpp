/*
 * Edits one user at a time, and the company's data lock date beside it. Leaving the login name
 * loads that user into the boxes or resets them for a new one; saving gathers the boxes into a
 * UserEdit and hands it to the security layer, which reports whether the user was created or
 * updated. The lock date has its own button and is not part of a user's save. The user's own lock
 * date is only displayed, worked out again from the boxes after each step that may alter it.
 * Database work runs inside the kit's action wrappers.
 */
#include "security/users/FrmCreateUser.h"

#include <QMenu>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/data_lock.h"
#include "security/users/user_rules.h"
#include "ui_FrmCreateUser.h"

namespace {
// These names are the keys of the opener table and must match the registered ones exactly. The
// constructor asks for them once, so a picker registered after the window is built leaves its
// button disabled.
const QString kGroupPicker = QStringLiteral("grouphelp");
const QString kVoucherHeads = QStringLiteral("GroupHelpNew");
const QString kOpeningBalanceHeads = QStringLiteral("GroupHelp_Opbal");
const QString kClientMasterSecurity = QStringLiteral("Clntsec");
}  // namespace

FrmCreateUser::FrmCreateUser(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmCreateUser>()) {
    ui_->setupUi(this);
    ui_->CmbMultiLogin->addItems({QStringLiteral("Y"), QStringLiteral("N")});

    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                 [this] { CmdSave_Click(); });
    kit::addItem(this, options, QStringLiteral("m_delete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                 [this] { CmdDelete_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    kit::addBarItem(this, QStringLiteral("m_clntsec"), QStringLiteral("Client Master Sec"), [this] {
        openPicker(kClientMasterSecurity);
    })->setEnabled(kit::hasOpener(kClientMasterSecurity));

    connect(ui_->CmdSave, &QPushButton::clicked, this, &FrmCreateUser::CmdSave_Click);
    connect(ui_->CmdDelete, &QPushButton::clicked, this, &FrmCreateUser::CmdDelete_Click);
    connect(ui_->CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->CmdChange, &QPushButton::clicked, this, &FrmCreateUser::CmdChange_Click);
    connect(ui_->CmdGroupHelp, &QPushButton::clicked, this, &FrmCreateUser::chooseGroup);
    connect(ui_->CmdVouHeads, &QPushButton::clicked, this, [this] { openPicker(kVoucherHeads); });
    connect(ui_->CmdOpBalHeads, &QPushButton::clicked, this, [this] { openPicker(kOpeningBalanceHeads); });
    ui_->CmdGroupHelp->setEnabled(kit::hasOpener(kGroupPicker));
    ui_->CmdVouHeads->setEnabled(kit::hasOpener(kVoucherHeads));
    ui_->CmdOpBalHeads->setEnabled(kit::hasOpener(kOpeningBalanceHeads));

    connect(ui_->TxtLogonName, &QLineEdit::editingFinished, this, &FrmCreateUser::pickUser);
    connect(ui_->TxtUnlockDays, &QLineEdit::editingFinished, this, &FrmCreateUser::showUserLockDate);
    connect(ui_->TxtLockDate, &QLineEdit::editingFinished, this, &FrmCreateUser::showUserLockDate);
    // Passwords are stored in capitals, as the login box types them.
    ui::typeCapitals(ui_->TxtPassword);
    // FOUNLOCKDAYS and UNLOCKVOU numeric(3), each the number its box begins with.
    kit::numberBox(ui_->TxtUnlockDays, QStringLiteral("Unlock Days (For Data Lock)"), 3, 0, kit::NumberRead::Leading);
    kit::numberBox(ui_->TxtVouUnlockDays, QStringLiteral("Unlock Days (Voucher Entry/Edit)"), 3, 0, kit::NumberRead::Leading);
    kit::enterMovesNext(this);

    ui_->CmbMultiLogin->setCurrentText(QStringLiteral("N"));
    // Filling the box from code does not emit editingFinished, so the user's lock date is not
    // worked out until a login name, unlock days or lock date is entered.
    kit::runAction(this, [this] { ui_->TxtLockDate->setDate(security::CompanyLockDate()); });
    // Room for every caption and box whatever the font.
    resize(size().expandedTo(sizeHint()));
}

FrmCreateUser::~FrmCreateUser() = default;

void FrmCreateUser::open(QWidget* parent) { kit::open<FrmCreateUser>(parent, {kit::Host::Modal, true}); }

// The unlock days go back to "0" rather than blank, so the lock date worked out next starts from a
// number. Setting text here emits no editingFinished, so nothing is looked up again.
void FrmCreateUser::ref() {
    ui_->TxtUserName->clear();
    ui_->TxtIpAddress->clear();
    ui_->TxtPassword->clear();
    ui_->TxtVouUnlockDays->clear();
    ui_->TxtGroup->clear();
    ui_->TxtUserLockDate->clear();
    ui_->CmbMultiLogin->setCurrentText(QStringLiteral("N"));
    ui_->ChkAllGroups->setChecked(false);
    ui_->TxtUnlockDays->setText(QStringLiteral("0"));
}

void FrmCreateUser::pickUser() {
    kit::guarded(this, [this] {
        const auto user = security::FindUser(ui_->TxtLogonName->text());
        if (!user) {
            // An unknown name is no error: it stays in its box while the details of the user shown
            // before are dropped, and a save then works under the new name.
            ref();
        } else {
            ui_->TxtUserName->setText(user->userName);
            // Clearing also drops a password typed while another user was shown, which a save
            // would otherwise give to this one.
            ui_->TxtPassword->clear();
            ui_->TxtIpAddress->setText(user->machineIp);
            // Any stored value other than "Y" shows as "N", and the next save writes what is
            // shown.
            ui_->CmbMultiLogin->setCurrentText(user->multiLogin == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                      : QStringLiteral("N"));
            ui_->TxtVouUnlockDays->setText(user->voucherUnlockDays);
            ui_->TxtUnlockDays->setText(user->unlockDays);
            ui_->ChkAllGroups->setChecked(user->allGroups);
            ui_->TxtGroup->setText(user->group);
        }
    });
    // Needed on both paths: ref has emptied this date, and a found user brings other unlock days.
    showUserLockDate();
}

void FrmCreateUser::showUserLockDate() {
    // Works from the date in the box, saved or not: 31 March with 10 unlock days shows 21 March.
    ui_->TxtUserLockDate->setText(
        common::dateText(security::UserLockDate(ui_->TxtLockDate->date(), ui_->TxtUnlockDays->text())));
}

void FrmCreateUser::CmdSave_Click() {
    security::UserEdit u;
    u.loginName = ui_->TxtLogonName->text();
    u.userName = ui_->TxtUserName->text();
    u.password = ui_->TxtPassword->text();
    u.multiLogin = ui_->CmbMultiLogin->currentText();
    u.machineIp = ui_->TxtIpAddress->text();
    u.group = ui_->TxtGroup->text();
    u.allGroups = ui_->ChkAllGroups->isChecked();
    // Once the save has begun the user fields are reset, after it and after its refusal.
    bool reset = false;
    kit::runAction(this, [&] {
        // A refusal here or in the two number reads leaves reset false, so everything typed stays.
        // Once reset is true, even a refusal by SaveUser empties the fields, the typed password
        // included.
        security::requireAdministrator();
        // A number its column cannot hold is refused before the fields are reset, to be corrected.
        u.unlockDays = kit::numberValue(ui_->TxtUnlockDays);
        u.voucherUnlockDays = kit::numberValue(ui_->TxtVouUnlockDays);
        reset = true;
        if (security::SaveUser(u) == security::SaveOutcome::Created)
            ui::message(this, QString(), QStringLiteral("User Created Successfully."), ui::Icon::None);
        else
            ui::message(this, QStringLiteral("Message"), QStringLiteral("User Detail Updated Successfully"),
                        ui::Icon::Information);
    });
    if (reset) ref();
}

void FrmCreateUser::CmdDelete_Click() {
    if (!ui::askYesNo(this, QString(), QStringLiteral("Are you sure to delete this user?"))) return;
    // A failed delete returns here with the boxes untouched, so the user is still on screen.
    if (!kit::runAction(this, [this] { security::DeleteUser(ui_->TxtLogonName->text()); })) return;
    // ref alone would leave the deleted login name standing. It has to run after this call,
    // because it puts back the "0" unlock days that clearing blanks.
    common::ClearTextBoxes(this);
    ui::message(this, QString(), QStringLiteral("User deleted."), ui::Icon::None);
    ref();
}

void FrmCreateUser::CmdChange_Click() {
    // A date that fails its check stops here. An empty box means removing the lock, which is why
    // it is asked about before the save.
    if (!ui_->TxtLockDate->check()) return;
    const QDate date = ui_->TxtLockDate->date();
    if (ui_->TxtLockDate->text().isEmpty() &&
        !ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to remove Data Lock Date")))
        return;
    if (kit::runAction(this, [&] { security::SetCompanyLockDate(date); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Data Lock Date Changed Successfully"),
                    ui::Icon::Information);
    // Runs after a failed save too, since it depends on the box and not on the stored date.
    showUserLockDate();
}

QVariant FrmCreateUser::openPicker(const QString& name) {
    // The login name is passed as it stands in the box at the click, even when no such user has
    // been saved.
    return kit::openByName(name, this, {{QStringLiteral("TxtLogonName"), ui_->TxtLogonName->text()}});
}

void FrmCreateUser::chooseGroup() {
    // The picker hands back a sub-group, but the box holds its main group. A picker closed without
    // a choice gives an empty map and so an empty text; when no main group comes back, the box
    // keeps its present group.
    const QString sub = openPicker(kGroupPicker).toMap().value(QStringLiteral("GroupCd")).toString();
    kit::runAction(this, [&] {
        const QString main = security::MainGroupOf(sub);
        if (!main.isEmpty()) ui_->TxtGroup->setText(main);
    });
}
