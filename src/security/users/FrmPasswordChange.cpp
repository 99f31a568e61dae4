/*
 * Lets the logged-in user replace their own password. The window only collects the three texts;
 * ChangeOwnPassword does the checking and storing, and its result picks the message, the boxes to
 * empty and the one to focus.
 */
#include "security/users/FrmPasswordChange.h"

#include <QMenu>

#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "security/users/password_change.h"
#include "ui_FrmPasswordChange.h"

using security::PasswordChange;

FrmPasswordChange::FrmPasswordChange(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmPasswordChange>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                 [this] { Command1_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &FrmPasswordChange::Command1_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // A plain QWidget, unlike a QDialog, does nothing on Escape by itself, so the key is tied to
    // the exit button.
    kit::escapeClicks(this, ui_->Command3);
}

FrmPasswordChange::~FrmPasswordChange() = default;

void FrmPasswordChange::open(QWidget* parent) { kit::open<FrmPasswordChange>(parent, kit::modeless); }

void FrmPasswordChange::Command1_Click() {
    const QString validate = QStringLiteral("Validate");
    kit::runAction(this, [&] {
        switch (security::ChangeOwnPassword(ui_->OldPass->text(), ui_->NewPass->text(), ui_->ConfPass->text())) {
        case PasswordChange::Blank:
            ui::message(this, validate, QStringLiteral("Password Cannot be Blank"), ui::Icon::Information);
            break;
        case PasswordChange::Length:
            ui::message(this, validate, QStringLiteral("Password Length must be greater than 5 and less than 8"),
                        ui::Icon::Information);
            // The boxes keep their text here, so the new password can be corrected in place.
            ui_->NewPass->setFocus();
            break;
        case PasswordChange::NotSame:
            ui::message(this, QString(), QStringLiteral("Both Password Not Same."), ui::Icon::None);
            // The current password is emptied as well, so all three have to be typed again.
            common::ClearTextBoxes(this);
            break;
        case PasswordChange::WrongCurrent:
            ui::message(this, validate, QStringLiteral("Current Password is Wrong!"), ui::Icon::Information);
            // Only the current password is dropped; the new one and its confirmation stay for the
            // next try.
            ui_->OldPass->clear();
            ui_->OldPass->setFocus();
            break;
        case PasswordChange::NoUser:
            ui::message(this, validate, QStringLiteral("User Not Found!"), ui::Icon::Information);
            break;
        case PasswordChange::Changed:
            ui::message(this, QString(), QStringLiteral("Password Change Successfully."), ui::Icon::None);
            // The window stays open after a change, so emptying the boxes keeps the old and new
            // passwords from remaining in it.
            common::ClearTextBoxes(this);
            ui_->OldPass->setFocus();
            break;
        }
    });
}
