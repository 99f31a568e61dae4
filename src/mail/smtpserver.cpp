/*
 * Shows the stored SMTP settings in four boxes and writes them back on request. The constructor
 * sets the limits and the wiring, then runs load() once; Command1_Click passes the four texts to
 * saveSmtpServer. The stored password never enters the form: load() leaves its box empty and shows
 * only a hint in its place. The window deletes itself on close, so a pointer to it must not be
 * kept beyond that.
 */
#include "mail/smtpserver.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "mail/mail_settings.h"
#include "platform/ui/messages.h"
#include "ui_smtpserver.h"

using namespace mailing;

smtpserver::smtpserver(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::smtpserver>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Text1->setMaxLength(40);
    ui_->Text2->setMaxLength(40);
    ui_->Text3->setMaxLength(30);
    ui_->Text4->setMaxLength(40);
    ui_->Text3->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4}) kit::selectAllOnFocus(box);
    // The certificate mail id arrives in small letters as it is typed.
    connect(ui_->Text4, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is kept and put back: typing B between
        // a and c gives "abc" with the cursor still after the b. setText does not emit textEdited,
        // so the handler does not call itself.
        const int at = ui_->Text4->cursorPosition();
        ui_->Text4->setText(text.toLower());
        ui_->Text4->setCursorPosition(at);
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &smtpserver::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    kit::guarded(this, [this] { load(); });
}

smtpserver::~smtpserver() = default;

void smtpserver::open(QWidget* parent) { kit::open<smtpserver>(parent, kit::modeless); }

void smtpserver::load() {
    const SmtpServerRead r = readSmtpServer();
    // Without a stored row the boxes keep the form's own contents and no notes are shown.
    if (!r.found) return;
    ui_->Text1->setText(r.values.server);
    ui_->Text2->setText(r.values.userId);
    // The stored password stays out of its box; an empty box keeps it.
    ui_->Text3->clear();
    ui_->Text3->setPlaceholderText(storedPasswordHint(r.password));
    ui_->Text4->setText(r.values.certMailId);
    if (!r.notes.isEmpty()) ui::message(this, QStringLiteral("Validate"), r.notes.join(QLatin1Char('\n')), ui::Icon::Warning);
}

void smtpserver::Command1_Click() {
    kit::runAction(this, [this] {
        // The order is server, user id, password, certificate mail id; all four are strings, so a
        // swap would still compile. A false result throws, which skips the success message.
        if (!saveSmtpServer({ui_->Text1->text(), ui_->Text2->text(), ui_->Text3->text(), ui_->Text4->text()}))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("PARA has no row: nothing was stored"), ui::Icon::Warning);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("SMTP Server Detail Successfully Updated"), ui::Icon::Information);
    });
}
