#include "security/users/FrmCreateUser.h"

#include <QMenu>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/data_lock.h"
#include "security/users/user_rules.h"
#include "security/users/window_support.h"
#include "ui_FrmCreateUser.h"

FrmCreateUser::Pickers& FrmCreateUser::pickers() {
    static Pickers p;
    return p;
}

FrmCreateUser::FrmCreateUser(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmCreateUser>()) {
    ui_->setupUi(this);
    ui_->CmbMultiLogin->addItems({QStringLiteral("Y"), QStringLiteral("N")});

    QMenu* options = security::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    security::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                      [this] { CmdSave_Click(); });
    security::addItem(this, options, QStringLiteral("m_delete"), QStringLiteral("Delete"),
                      QKeySequence(Qt::CTRL | Qt::Key_D), [this] { CmdDelete_Click(); });
    security::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    QAction* clntsec = security::addBarItem(this, QStringLiteral("m_clntsec"), QStringLiteral("Client Master Sec"), [this] {
        if (pickers().clientMasterSecurity) pickers().clientMasterSecurity(this);
    });
    clntsec->setEnabled(bool(pickers().clientMasterSecurity));

    connect(ui_->CmdSave, &QPushButton::clicked, this, &FrmCreateUser::CmdSave_Click);
    connect(ui_->CmdDelete, &QPushButton::clicked, this, &FrmCreateUser::CmdDelete_Click);
    connect(ui_->CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->CmdChange, &QPushButton::clicked, this, &FrmCreateUser::CmdChange_Click);
    connect(ui_->CmdGroupHelp, &QPushButton::clicked, this, &FrmCreateUser::chooseGroup);
    connect(ui_->CmdVouHeads, &QPushButton::clicked, this, [this] { pickers().voucherHeads(this); });
    connect(ui_->CmdOpBalHeads, &QPushButton::clicked, this, [this] { pickers().openingBalanceHeads(this); });
    ui_->CmdGroupHelp->setEnabled(bool(pickers().chooseGroup));
    ui_->CmdVouHeads->setEnabled(bool(pickers().voucherHeads));
    ui_->CmdOpBalHeads->setEnabled(bool(pickers().openingBalanceHeads));

    connect(ui_->TxtLogonName, &QLineEdit::editingFinished, this, &FrmCreateUser::pickUser);
    connect(ui_->TxtUnlockDays, &QLineEdit::editingFinished, this, &FrmCreateUser::showUserLockDate);
    connect(ui_->TxtLockDate, &QLineEdit::editingFinished, this, &FrmCreateUser::showUserLockDate);
    // Passwords are stored in capitals, as the login box types them.
    connect(ui_->TxtPassword, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = ui_->TxtPassword->cursorPosition();
        ui_->TxtPassword->setText(t.toUpper());
        ui_->TxtPassword->setCursorPosition(pos);
    });
    ui::enableEnterMovesNext(this);

    ui_->CmbMultiLogin->setCurrentText(QStringLiteral("N"));
    security::runAction(this, [this] { ui_->TxtLockDate->setDate(security::CompanyLockDate()); });
}

FrmCreateUser::~FrmCreateUser() = default;

void FrmCreateUser::open(QWidget* parent) {
    if (!security::isAdministrator()) {
        ui::message(parent, QStringLiteral("Validate"), security::kAdministratorOnly, ui::Icon::Information);
        return;
    }
    FrmCreateUser w(parent);
    w.exec();
}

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
    security::runAction(this, [this] {
        const auto user = security::FindUser(ui_->TxtLogonName->text());
        if (!user) {
            ref();
        } else {
            ui_->TxtUserName->setText(user->userName);
            ui_->TxtPassword->clear();
            ui_->TxtIpAddress->setText(user->machineIp);
            ui_->CmbMultiLogin->setCurrentText(user->multiLogin == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                      : QStringLiteral("N"));
            ui_->TxtVouUnlockDays->setText(user->voucherUnlockDays);
            ui_->TxtUnlockDays->setText(user->unlockDays);
            ui_->ChkAllGroups->setChecked(user->allGroups);
            ui_->TxtGroup->setText(user->group);
        }
    });
    showUserLockDate();
}

void FrmCreateUser::showUserLockDate() {
    const QDate lock = ui_->TxtLockDate->date();
    ui_->TxtUserLockDate->setText(
        lock.isValid() ? ui::dateText(lock.addDays(-security::leadingNumber(ui_->TxtUnlockDays->text()))) : QString());
}

void FrmCreateUser::CmdSave_Click() {
    security::UserEdit u;
    u.loginName = ui_->TxtLogonName->text();
    u.userName = ui_->TxtUserName->text();
    u.password = ui_->TxtPassword->text();
    u.multiLogin = ui_->CmbMultiLogin->currentText();
    u.machineIp = ui_->TxtIpAddress->text();
    u.unlockDays = ui_->TxtUnlockDays->text();
    u.voucherUnlockDays = ui_->TxtVouUnlockDays->text();
    u.group = ui_->TxtGroup->text();
    u.allGroups = ui_->ChkAllGroups->isChecked();
    try {
        if (security::SaveUser(u) == security::SaveOutcome::Created)
            ui::message(this, QString(), QStringLiteral("User Created Successfully."), ui::Icon::None);
        else
            ui::message(this, QStringLiteral("Message"), QStringLiteral("User Detail Updated Successfully"),
                        ui::Icon::Information);
        ref();
    } catch (const security::Refusal& r) {
        r.show(this);
        if (r.text() != security::kAdministratorOnly) ref();
    } catch (const std::exception& e) {
        common::ShowDbError(e, this);
    }
}

void FrmCreateUser::CmdDelete_Click() {
    if (!ui::askYesNo(this, QString(), QStringLiteral("Are you sure to delete this user?"))) return;
    const bool done = security::runAction(this, [this] { security::DeleteUser(ui_->TxtLogonName->text()); });
    if (!done) return;
    common::ClearTextBoxes(this);
    ui::message(this, QString(), QStringLiteral("User deleted."), ui::Icon::None);
    ref();
}

void FrmCreateUser::CmdChange_Click() {
    if (!ui_->TxtLockDate->check()) return;
    const QDate date = ui_->TxtLockDate->date();
    if (ui_->TxtLockDate->text().isEmpty() &&
        !ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to remove Data Lock Date")))
        return;
    if (security::runAction(this, [&] { security::SetCompanyLockDate(date); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Data Lock Date Changed Successfully"),
                    ui::Icon::Information);
    showUserLockDate();
}

void FrmCreateUser::chooseGroup() {
    if (!pickers().chooseGroup) return;
    const QString sub = pickers().chooseGroup(this);
    security::runAction(this, [&] {
        const QString main = security::MainGroupOf(sub);
        if (!main.isEmpty()) ui_->TxtGroup->setText(main);
    });
}
