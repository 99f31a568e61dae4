#include "mail/FrmMailSetting.h"

#include "common/refusal.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "mail/mail_tables.h"
#include "platform/ui/messages.h"
#include "ui_FrmMailSetting.h"

using namespace mailing;

FrmMailSetting::FrmMailSetting(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmMailSetting>()) {
    ui_->setupUi(this);
    // Passwords show as "*".
    for (QLineEdit* box : {ui_->Text3, ui_->Text7}) box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // SMTPPORT and POP3PORT numeric(5).
    kit::numberBox(ui_->Text4, QStringLiteral("SMTP Sending Port"), 5, 0);
    kit::numberBox(ui_->Text8, QStringLiteral("POP3 Receiving Port"), 5, 0);
    connect(ui_->Command1, &QPushButton::clicked, this, &FrmMailSetting::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &FrmMailSetting::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
    kit::enterMovesNext(this);
    kit::guarded(this, [this] { load(); });
}

FrmMailSetting::~FrmMailSetting() = default;

void FrmMailSetting::open(QWidget* parent) { kit::open<FrmMailSetting>(parent, kit::modal); }

void FrmMailSetting::load() {
    ensureSettingsTable();
    const MsgSetupRead r = readMsgSetup();
    if (!r.found) return Command2_Click();
    const MsgSetup& v = r.values;
    ui_->Text1->setText(v.smtpHost);
    ui_->Text2->setText(v.smtpUser);
    ui_->Text3->setText(v.smtpPassword);
    ui_->Text4->setText(v.smtpPort);
    ui_->Text5->setText(v.pop3Host);
    ui_->Text6->setText(v.pop3User);
    ui_->Text7->setText(v.pop3Password);
    ui_->Text8->setText(v.pop3Port);
    // The stored passwords stay out of their boxes; an empty box keeps the stored one.
    ui_->Text3->setPlaceholderText(storedPasswordHint(r.smtpPassword));
    ui_->Text7->setPlaceholderText(storedPasswordHint(r.pop3Password));
    if (!r.notes.isEmpty()) ui::message(this, QStringLiteral("Validate"), r.notes.join(QLatin1Char('\n')), ui::Icon::Warning);
}

MsgSetup FrmMailSetting::values() const {
    return {ui_->Text1->text(), ui_->Text2->text(), ui_->Text3->text(), ui_->Text4->text(),
            ui_->Text5->text(), ui_->Text6->text(), ui_->Text7->text(), ui_->Text8->text()};
}

void FrmMailSetting::Command2_Click() {
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8}) box->clear();
}

void FrmMailSetting::Command1_Click() {
    MsgSetup v = values();
    try {
        if (const auto refusal = checkMsgSetup(v, readMsgSetup())) {
            ui::message(this, QStringLiteral("Validate"), *refusal, ui::Icon::Warning);
            return;
        }
        // A port the column cannot hold is refused by its box's name, not by the server.
        v.smtpPort = kit::numberValue(ui_->Text4);
        v.pop3Port = kit::numberValue(ui_->Text8);
        saveMsgSetup(v);
    } catch (const common::Refusal& r) {
        r.show(this);
        return;
    } catch (const std::exception& e) {
        // The transaction was rolled back: the earlier row stays and the typed values too.
        ui::message(this, QStringLiteral("Error"), QString::fromUtf8(e.what()), ui::Icon::Warning);
        return;
    }
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Mail Server Setting Successfully Saved"), ui::Icon::Information);
}
