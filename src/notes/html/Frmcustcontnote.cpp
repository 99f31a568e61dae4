#include "notes/html/Frmcustcontnote.h"

#include <QApplication>
#include <QDir>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/html/slb_memo_run.h"
#include "notes/html/root_folder_picker.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Frmcustcontnote.h"

namespace {

QSqlDatabase con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

}  // namespace

Frmcustcontnote::Frmcustcontnote(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Frmcustcontnote>()) {
    ui_->setupUi(this);
    connect(ui_->Command1, &QPushButton::clicked, this, &Frmcustcontnote::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        if (!running_) kit::closeWindow(this);
    });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text2);
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { Combo2_Click(); }); });
    connect(ui_->Option1, &QRadioButton::clicked, this, &Frmcustcontnote::scopeChosen);
    connect(ui_->Option2, &QRadioButton::clicked, this, &Frmcustcontnote::scopeChosen);
    connect(ui_->Text2, &QLineEdit::textChanged, ui_->Text3, &QLineEdit::setText);

    // The root folder is picked by drive and folder, or typed.
    notes::bindRootFolderPicker(ui_->Drive1, ui_->Dir1, ui_->Text4);

    kit::guarded(this, [this] { load(); });
    ui_->DTPDate->setFocus();
}

Frmcustcontnote::~Frmcustcontnote() = default;

void Frmcustcontnote::open(QWidget* parent) { kit::open<Frmcustcontnote>(parent); }

void Frmcustcontnote::load() {
    const common::Session& s = common::session();
    const QVariant folders = db::scalar(con(), QStringLiteral("SELECT FOLDERS FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = 'NFO' LIMIT 1")
                                                   .arg(table("PARA")));
    if (!folders.isNull()) ui_->Text4->setText(folders.toString());
    ui_->Combo1->addItem(QString());
    db::Query branches(con(), QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY 1").arg(table("BRANCHMST")));
    while (branches.next()) ui_->Combo1->addItem(branches.text(0));
    ui_->Combo1->setCurrentIndex(0);
    if (s.CompanyName.startsWith(QLatin1String("PRAVQ"))) ui_->Check6->setChecked(true);
    const QVariant logo = db::scalar(con(), QStringLiteral("SELECT COMP_LOGO_URL FROM %1 ORDER BY CASE WHEN coalesce(EXCHANGE, "
                                                           "'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                                                .arg(table("PARAMETERS")));
    logoUrl_ = logo.isNull() ? QString() : logo.toString();
    ui_->Combo2->addItem(QStringLiteral("NFO"));
    const QString bse = common::GetBseFoExchange();
    if (!bse.isEmpty()) ui_->Combo2->addItem(bse);
    ui_->Combo2->setCurrentText(s.exchange);
    Combo2_Click();
    ui_->DTPDate->setToday();
    ui_->DTPto->setToday();
    scopeChosen();
}

void Frmcustcontnote::Combo2_Click() {
    const QString last = notes::lastContractNote(ui_->Combo2->currentText());
    if (!last.isEmpty()) ui_->Label14->setText(last);
}

void Frmcustcontnote::scopeChosen() {
    ui_->Text2->clear();
    ui_->Text3->clear();
    const bool all = ui_->Option2->isChecked();
    for (QLineEdit* box : {ui_->Text2, ui_->Text3}) {
        box->setEnabled(!all);
        box->setStyleSheet(all ? QString() : QStringLiteral("background-color: rgb(192, 255, 192);"));
    }
}

void Frmcustcontnote::openSendMail() { kit::openByName(QStringLiteral("frmsendmail"), this); }

void Frmcustcontnote::openContPara() { kit::openByName(QStringLiteral("ContPARA"), this); }

void Frmcustcontnote::showSettlementStart() {
    const QVariant from = db::scalar(con(), QStringLiteral("SELECT PERIODFROM FROM %1 WHERE SETTNO = ? LIMIT 1").arg(table("SETTFILE")),
                                     {ui_->Text2->text().trimmed()});
    if (!from.isNull()) ui_->Label11->setText(from.toDate().toString(QStringLiteral("dd-MM-yyyy")));
}

notes::CustNoteOptions Frmcustcontnote::options() const {
    notes::CustNoteOptions o;
    o.exchange = ui_->Combo2->currentText();
    o.root = ui_->Text4->text();
    o.allClients = ui_->Option2->isChecked();
    o.client = ui_->Text2->text();
    o.branch = ui_->Combo1->currentText();
    o.perClientFolder = ui_->Option4->isChecked();
    o.note.custodian = ui_->Check5->isChecked();
    o.note.showLogo = ui_->Check6->isChecked();
    o.note.logoUrl = logoUrl_;
    o.note.taxBreakup = ui_->Check4->isChecked();
    o.note.tranxInOther = ui_->Check10->isChecked();
    o.note.includeBfCf = ui_->Check3->isChecked();
    o.note.financialBalance = ui_->Check2->isChecked();
    o.note.removeBylaws = ui_->Check1->isChecked();
    o.note.companyName = common::session().CompanyName;
    return o;
}

void Frmcustcontnote::showTally() {
    ui_->Label9->setText(QString::number(tally_.generated));
    ui_->Label10->setText(QString::number(tally_.rejected));
}

void Frmcustcontnote::setRunning(bool running) {
    running_ = running;
    ui_->Command1->setEnabled(!running);
    ui_->Command2->setEnabled(!running);
}

void Frmcustcontnote::Command1_Click() {
    if (running_) return;
    setRunning(true);
    bool finished = false;
    kit::runAction(this, [&] {
        try {
            notes::ValidateSelection(options());
        } catch (common::Refusal& r) {
            // The client box takes the focus after a refused code, the folder box after a folder.
            throw common::Refusal(r.title(), r.text(), r.icon(), r.title() == QLatin1String("Error") ? ui_->Text4 : ui_->Text2);
        }
        notes::CustRunHooks hooks;
        hooks.dayStarted = [this](int clients) {
            ui_->PBAR->setVisible(true);
            ui_->PBAR->setMaximum(clients);
            ui_->PBAR->setValue(0);
            ui_->Label8->setText(QStringLiteral("0"));
        };
        hooks.clientDone = [this](int done, int clients) {
            ui_->PBAR->setValue(done);
            ui_->Label8->setText(notes::percentText(done, clients));
            QApplication::processEvents();
        };
        hooks.dayEnded = [this] { ui_->PBAR->setVisible(false); };
        hooks.counted = [this](const notes::CustNoteTally& t) {
            tally_ = t;
            showTally();
        };
        notes::generateContractNotes(options(), ui_->DTPDate->date(), ui_->DTPto->date(), outputFolder_, tally_, hooks);
        finished = true;
    });
    setRunning(false);
    if (!finished) return;
    ui::message(this, QString(), QStringLiteral("Contract Note Generated."), ui::Icon::None);
    ui_->Label8->clear();
    ui_->Label9->clear();
    ui_->Label10->clear();
}
