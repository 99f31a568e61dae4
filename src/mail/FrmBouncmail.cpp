#include "mail/FrmBouncmail.h"

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "mail/bounce_check.h"
#include "mail/mail_tables.h"
#include "platform/ui/messages.h"
#include "ui_FrmBouncmail.h"

using namespace mailing;

FrmBouncmail::FrmBouncmail(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmBouncmail>()) {
    ui_->setupUi(this);
    resize(820, 480);
    ui_->Text3->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    connect(ui_->Command1, &QPushButton::clicked, this, &FrmBouncmail::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { segment_ = bounceSegment(ui_->Combo1->currentText(), segment_); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    kit::guarded(this, [this] { load(); });
}

FrmBouncmail::~FrmBouncmail() = default;

void FrmBouncmail::open(QWidget* parent) { kit::open<FrmBouncmail>(parent, kit::modal); }

void FrmBouncmail::load() {
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo1);
    ui_->Combo1->setCurrentText(common::session().exchange);
    segment_ = bounceSegment(ui_->Combo1->currentText(), segment_);
    showRows({});
    ensureBounceTable();
    if (!GET_POP3()) {
        for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4}) box->clear();
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("POP3 Setting Not Configured"), ui::Icon::Warning);
    }
}

bool FrmBouncmail::GET_POP3() {
    const MsgSetupRead r = readMsgSetup();
    if (!r.found) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("POP3 Setting Not Completed"), ui::Icon::Warning);
        return false;
    }
    ui_->Text1->setText(r.values.pop3Host);
    ui_->Text2->setText(r.values.pop3User);
    // The stored password stays out of its box; an empty box uses it for the stored host and user.
    ui_->Text3->clear();
    ui_->Text3->setPlaceholderText(storedPasswordHint(r.pop3Password));
    ui_->Text4->setText(r.values.pop3Port);
    const QString note = passwordNote(QStringLiteral("The POP3 password"), r.pop3Password);
    if (!note.isEmpty()) ui::message(this, QStringLiteral("Validate"), note, ui::Icon::Warning);
    return true;
}

void FrmBouncmail::showRows(const QList<QStringList>& rows) {
    kit::GridSpec spec;
    spec.headers = {"Date", "Bounce Address", "Mail Address", "Subject", "Bounce Type"};
    spec.widthsTwips = {2600, 3000, 3000, 3600, 6000};
    spec.readOnly = true;
    QList<QStringList> withBlank = rows;
    withBlank << QStringList(5);
    kit::fillGrid(ui_->Grid1, withBlank, spec);
}

void FrmBouncmail::Command1_Click() {
    kit::runAction(this, [this] {
        BounceInput in;
        in.host = ui_->Text1->text();
        in.user = ui_->Text2->text();
        in.password = ui_->Text3->text();
        in.port = ui_->Text4->text();
        in.ssl = ui_->Check1->isChecked();
        in.exchange = ui_->Combo1->currentText();
        in.segment = segment_;
        showRows({});
        const BounceRun run = checkBounces(in);
        QList<QStringList> rows;
        for (const BounceRow& r : run.rows) rows << QStringList{r.dateTime, r.bounceAddress, r.mailAddress, r.subject, r.typeText};
        showRows(rows);
        if (!run.fetchError.isEmpty()) ui::message(this, QString(), run.fetchError, ui::Icon::None);
    });
}

bool FrmBouncmail::email1(QString* error) { return sendTestMail(QStringLiteral("test mail"), QStringLiteral("Your A/c Statements"), error); }

bool FrmBouncmail::SendOutlookMail(QString* error) { return sendTestMail(QStringLiteral("test mails"), QStringLiteral("test mails"), error); }

bool FrmBouncmail::SendTestMails(QString* error) { return SendOutlookMail(error); }
