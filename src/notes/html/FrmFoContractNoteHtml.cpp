#include "notes/html/FrmFoContractNoteHtml.h"

#include <QApplication>
#include <QDir>
#include <QMenu>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/html/cust_note_run.h"
#include "notes/html/root_folder_picker.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "schema/installer/ddl.h"
#include "ui_FrmFoContractNoteHtml.h"

namespace {

const QString kContPara = QStringLiteral("ContPARA");

QSqlDatabase con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

QString settlementHolding(const QDate& day, const char* pattern) {
    return db::scalar(con(),
                      QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE ? AND ? BETWEEN PERIODFROM AND PERIODTO "
                                     "ORDER BY SETTNO LIMIT 1")
                          .arg(table("SETTFILE")),
                      {QString::fromLatin1(pattern), day})
        .toString();
}

}  // namespace

FrmFoContractNoteHtml::FrmFoContractNoteHtml(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmFoContractNoteHtml>()) {
    ui_->setupUi(this);
    QAction* parameter = kit::addBarItem(this, QStringLiteral("mnuparameter"), QStringLiteral("Parameter"),
                                         [this] { kit::openByName(kContPara, this); });
    parameter->setEnabled(kit::hasOpener(kContPara));
    connect(ui_->Command1, &QPushButton::clicked, this, &FrmFoContractNoteHtml::Command1_Click);
    connect(ui_->Command7, &QPushButton::clicked, this, &FrmFoContractNoteHtml::Command7_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text1);
    ui::typeCapitals(ui_->Text2);
    kit::onFocusOut(ui_->DTPDate, [this] { kit::guarded(this, [this] { DTPDate_LostFocus(); }); });
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { Text1_LostFocus(); }); });
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { Combo2_Click(); }); });
    connect(ui_->Option1, &QRadioButton::clicked, this, &FrmFoContractNoteHtml::scopeChosen);
    connect(ui_->Option2, &QRadioButton::clicked, this, &FrmFoContractNoteHtml::scopeChosen);
    connect(ui_->Text2, &QLineEdit::textChanged, ui_->Text3, &QLineEdit::setText);
    connect(ui_->Option5, &QRadioButton::clicked, this, [this] { ui_->Check1->setChecked(true); });
    connect(ui_->Option6, &QRadioButton::clicked, this, [this] { ui_->Check1->setChecked(false); });
    connect(ui_->Check8, &QCheckBox::clicked, this, [this] { ui_->Check1->setChecked(ui_->Check8->isChecked()); });

    // The root folder is picked by drive and folder, or typed.
    notes::bindRootFolderPicker(ui_->Drive1, ui_->Dir1, ui_->Text4);

    kit::guarded(this, [this] { load(); });
    ui_->DTPDate->setFocus();
}

FrmFoContractNoteHtml::~FrmFoContractNoteHtml() = default;

void FrmFoContractNoteHtml::open(QWidget* parent) { kit::open<FrmFoContractNoteHtml>(parent, kit::modal); }

void FrmFoContractNoteHtml::load() {
    common::Session& s = common::session();
    const QVariant folders = db::scalar(con(), QStringLiteral("SELECT FOLDERS FROM %1 ORDER BY CASE WHEN coalesce(EXCHANGE, "
                                                              "'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                                                   .arg(table("PARA")));
    if (!folders.isNull()) ui_->Text4->setText(folders.toString());
    ui_->Combo1->addItem(QString());
    db::Query branches(con(), QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY 1").arg(table("BRANCHMST")));
    while (branches.next()) ui_->Combo1->addItem(branches.text(0));
    ui_->Combo1->setCurrentIndex(0);

    // Presets by the company name, each test on its own.
    const QString& company = s.CompanyName;
    if (company.startsWith(QLatin1String("GRNX"))) ui_->Check7->setChecked(false);
    if (company.startsWith(QLatin1String("PRAVQ"))) ui_->Check6->setChecked(true);
    if (common::IsTrnxTaxInOtherCharges()) ui_->Check10->setChecked(true);
    if (company.startsWith(QLatin1String("FENRA"))) ui_->Check4->setChecked(true);
    if (company.startsWith(QLatin1String("PELLO"))) ui_->Check7->setChecked(false);
    logoSource_ = notes::memoLogoSource();

    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo2);
    ui_->Combo2->addItem(QStringLiteral("NFO"));
    ui_->Combo2->setCurrentText(s.exchange);
    Combo2_Click();

    ui_->DTPDate->setToday();
    ui_->DTPto->setToday();
    // The installer has these columns already; an older company gets them here.
    schema::Ddl ddl(con(), s.user);
    ddl.ensureColumn(QStringLiteral("PARA"), QStringLiteral("CON_MONTHS"), QStringLiteral("varchar(20)"));
    ddl.ensureColumn(QStringLiteral("DIGITAL_LOGFILE"), QStringLiteral("DOC_DATE"), QStringLiteral("date"));
    if (ui_->Option5->isChecked()) ui_->Check1->setChecked(true);
    ui_->Text1->setText(common::GetLatestSettlementNo(QStringLiteral("NSE")));
    ui_->Text5->setText(common::GetLatestSettlementDate(QStringLiteral("NSE")));
}

void FrmFoContractNoteHtml::DTPDate_LostFocus() {
    if (!ui_->DTPDate->date().isValid()) return;
    ui_->DTPto->setText(ui_->DTPDate->text());
    const QDate day = ui_->DTPDate->date();
    ui_->Text7->setText(settlementHolding(day, "SL%"));
    ui_->Text1->setText(settlementHolding(day, "NN%"));
    Text1_LostFocus();
}

void FrmFoContractNoteHtml::Text1_LostFocus() {
    const QVariant from = db::scalar(con(),
                                     QStringLiteral("SELECT PERIODFROM FROM %1 WHERE SETTNO = ? AND ? BETWEEN PERIODFROM AND "
                                                    "PERIODTO LIMIT 1")
                                         .arg(table("SETTFILE")),
                                     {ui_->Text1->text(), ui_->DTPDate->date()});
    ui_->Text5->setText(from.isNull() ? QString() : from.toDate().toString(QStringLiteral("dd-MM-yyyy")));
}

void FrmFoContractNoteHtml::Combo2_Click() {
    const QString last = notes::lastContractNote(ui_->Combo2->currentText());
    if (!last.isEmpty()) ui_->Label14->setText(last);
}

void FrmFoContractNoteHtml::scopeChosen() {
    ui_->Text2->clear();
    ui_->Text3->clear();
    const bool all = ui_->Option2->isChecked();
    for (QLineEdit* box : {ui_->Text2, ui_->Text3}) {
        box->setEnabled(!all);
        box->setStyleSheet(all ? QString() : QStringLiteral("background-color: rgb(192, 255, 192);"));
    }
}

bool FrmFoContractNoteHtml::checkInput() {
    if (ui_->Option1->isChecked() && !common::PartyExists(ui_->Text2->text().trimmed())) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code."), ui::Icon::Critical);
        ui_->Text2->setFocus();
        return false;
    }
    const QString root = ui_->Text4->text();
    if (!QFileInfo(root).isDir()) {
        if (root.isEmpty() || !QDir().mkdir(root))
            throw kit::Refusal(QStringLiteral("Error"), QStringLiteral("The folder \"%1\" cannot be created.").arg(root),
                               ui::Icon::Critical, ui_->Text4);
        ui_->Text4->setFocus();
    }
    return true;
}

notes::MemoOptions FrmFoContractNoteHtml::options() const {
    notes::MemoOptions o;
    o.exchange = ui_->Combo2->currentText();
    o.rateSettlement = ui_->Text1->text();
    o.root = ui_->Text4->text();
    o.newFormat = ui_->Option5->isChecked();
    o.perClientFolder = ui_->Option4->isChecked();
    o.financialBalance = ui_->Check2->isChecked();
    o.includeBfCf = ui_->Check3->isChecked();
    o.taxBreakup = ui_->Check4->isChecked();
    o.showLogo = ui_->Check6->isChecked();
    o.logoSource = logoSource_;
    o.companyName = common::session().CompanyName;
    return o;
}

notes::FoMemoNoteOptions FrmFoContractNoteHtml::foNoteOptions() const {
    notes::FoMemoNoteOptions o;
    o.exchange = ui_->Combo2->currentText();
    o.settlement = ui_->Text1->text();
    o.root = ui_->Text4->text();
    o.client = ui_->Option1->isChecked() ? ui_->Text2->text() : QString();
    o.perClientFolder = ui_->Option4->isChecked();
    notes::FoNoteOptions& n = o.note;
    n.removeBylaws = ui_->Check1->isChecked();
    n.financialBalance = ui_->Check2->isChecked();
    n.includeBfCf = ui_->Check3->isChecked();
    n.taxBreakup = ui_->Check4->isChecked();
    n.custodian = ui_->Check5->isChecked();
    n.showLogo = ui_->Check6->isChecked();
    n.mergeServiceTax = ui_->Check7->isChecked();
    n.tranxInOther = ui_->Check10->isChecked();
    n.logoUrl = logoSource_;
    n.companyName = common::session().CompanyName;
    return o;
}

void FrmFoContractNoteHtml::showTally() {
    ui_->Label9->setText(QString::number(tally_.generated));
    ui_->Label10->setText(QString::number(tally_.rejected));
}

void FrmFoContractNoteHtml::setRunning(bool running) {
    ui_->Command1->setEnabled(!running);
    ui_->Command7->setEnabled(!running);
}

void FrmFoContractNoteHtml::Command1_Click() {
    if (!ui_->Command1->isEnabled()) return;
    setRunning(true);
    int written = -1;
    const bool ran = kit::runAction(this, [&] {
        if (!checkInput()) return;
        const QString client = ui_->Option1->isChecked() ? ui_->Text2->text() : QString();
        notes::RunHooks hooks;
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
        hooks.counted = [this](const notes::MemoTally& t) {
            tally_ = t;
            showTally();
        };
        written = notes::generateMemos(options(), ui_->DTPDate->date(), ui_->DTPto->date(), client, outputFolder_, tally_, hooks);
    });
    ui_->PBAR->setVisible(false);
    setRunning(false);
    if (!ran || written < 0) return;
    ui::message(this, QString(), written > 0 ? QStringLiteral("Contract Note Generated.") : QStringLiteral("No Contract Note Generated."),
                ui::Icon::None);
    ui_->Label8->clear();
    ui_->Label9->clear();
    ui_->Label10->clear();
}

void FrmFoContractNoteHtml::Command7_Click() {
    if (!ui_->Command7->isEnabled()) return;
    setRunning(true);
    notes::MailCounts counts;
    const bool ran = kit::runAction(this, [&] {
        counts = notes::emailMemos(options(), ui_->DTPDate->date(), ui_->Text2->text(), outputFolder_, tally_,
                                   [this](const QString& code) {
                                       ui_->Text3->setText(code);
                                       showTally();
                                   });
        showTally();
    });
    ui_->Text3->clear();
    setRunning(false);
    if (!ran) return;
    if (counts.failed == 0 && counts.skipped == 0)
        ui::message(this, QStringLiteral("Message"), QStringLiteral("SLB Memo Emailed Successfully"), ui::Icon::Information);
    else
        ui::message(this, QStringLiteral("Message"),
                    QStringLiteral("SLB Memos emailed: %1, failed: %2, not sent: %3").arg(counts.sent).arg(counts.failed).arg(counts.skipped),
                    ui::Icon::Warning);
}
