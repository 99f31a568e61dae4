#include "reports/ledgers/Dialog1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QStyle>

#include "common/lookups.h"
#include "common/output/client_run_progress.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Dialog1.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kMultiClientHelp = QStringLiteral("ClientHelpNew");
const QString kBranchHelp = QStringLiteral("branchhelp");
const QString kSubBranchHelp = QStringLiteral("subbranchhelp");
const QString kScripHelp = QStringLiteral("frmscriphelp");
const QString kClientGroup = QStringLiteral("Sundry Debtors/Creditors");

void validate(QWidget* parent, const QString& text, QWidget* focus) {
    ui::message(parent, QStringLiteral("Validate"), text, ui::Icon::Information);
    focus->setFocus();
}
}  // namespace

Dialog1::Dialog1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Dialog1>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    for (const ledgers::ReportType& t : ledgers::reportTypes()) ui_->Combo2->addItem(QLatin1String(t.caption));
    ui_->Combo2->setCurrentIndex(-1);
    for (QCheckBox* box : {ui_->Check2, ui_->Check1, ui_->Check3, ui_->Check4}) box->setChecked(true);
    wire();
    kit::guarded(this, [this] { load(); });
}

Dialog1::~Dialog1() = default;

Dialog1* Dialog1::open(QWidget* parent) { return kit::open<Dialog1>(parent, kit::modeless); }

void Dialog1::load() {
    const common::Session& s = common::session();
    ui_->DTP1->setDate(s.FinYearFrom);
    ui_->DTP2->setDate(s.FinYearTo);
    ui_->Combo3->addItems(ledgers::mainGroups());
    ui_->Combo3->setCurrentIndex(-1);
    ui_->Text3->setText(ledgers::defaultExportPath());
    // Such a user reports client accounts only.
    if (s.ContraEnable == QLatin1String("N")) {
        ui_->Combo3->setCurrentText(kClientGroup);
        ui_->Combo3->setEnabled(false);
    }
}

void Dialog1::wire() {
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text5, ui_->Text6, ui_->Text7}) ui::typeCapitals(box);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text5, ui_->Text6, ui_->Text7}) kit::selectAllOnFocus(box);
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { leaveClient(); }); });
    connect(ui_->Text6, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) ui_->Text7->clear();
    });
    kit::onFocusOut(ui_->Combo3, [this] { kit::guarded(this, [this] { fillSubGroups(); }); });

    connect(ui_->OKButton, &QPushButton::clicked, this, &Dialog1::OKButton_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &Dialog1::Command2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &Dialog1::Command1_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &Dialog1::Command3_Click);
    connect(ui_->CancelButton, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->CancelButton);
    wirePickers();

    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("Options"));
    // F3 (the client list) and F2 (the scrip list) act where the client box, the export path
    // box, View and Export have the focus; elsewhere they do nothing.
    kit::addItem(this, options, QStringLiteral("m_chelp"), QStringLiteral("Client Help"), Qt::Key_F3,
                 [this] { showReference(kClientHelp); });
    kit::onKey(this, QKeySequence(Qt::Key_F2), [this] { showReference(kScripHelp); });
    kit::addItem(this, options, QStringLiteral("m_view"), QStringLiteral("View"), Qt::Key_F11, [this] { ui_->OKButton->click(); });
    kit::addItem(this, options, QStringLiteral("m_print"), QStringLiteral("Dos Print"), Qt::Key_F12,
                 [this] { ui_->Command2->click(); });
    kit::addItem(this, options, QStringLiteral("m_export"), QStringLiteral("Export"), Qt::Key_F7, [this] { ui_->Command1->click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { ui_->CancelButton->click(); });
}

void Dialog1::wirePickers() {
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command8, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command9, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command4, QStyle::SP_FileDialogDetailedView);
    ui_->Command6->setEnabled(kit::hasOpener(kClientHelp));
    ui_->Command8->setEnabled(kit::hasOpener(kBranchHelp));
    ui_->Command9->setEnabled(kit::hasOpener(kSubBranchHelp));
    ui_->Command4->setEnabled(kit::hasOpener(kMultiClientHelp));
    connect(ui_->Command6, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            ui_->Text1->setText(kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client")));
            ui_->Text2->setText(ui_->Text1->text());
        });
    });
    connect(ui_->Command8, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant picked = kit::openByName(kBranchHelp, this);
            if (picked.isValid()) ui_->Text6->setText(picked.toMap().value(QStringLiteral("branch")).toString());
        });
    });
    connect(ui_->Command9, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant picked = kit::openByName(kSubBranchHelp, this, {{QStringLiteral("branch"), ui_->Text6->text()}});
            if (picked.isValid()) ui_->Text7->setText(picked.toMap().value(QStringLiteral("SUBbranch")).toString());
        });
    });
    connect(ui_->Command4, &QToolButton::clicked, this, [this] { kit::guarded(this, [this] { pickMultiClient(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { clearSelection(); });
}

void Dialog1::showReference(const QString& opener) {
    const QWidget* at = focusWidget();
    if (at != ui_->Text1 && at != ui_->Text3 && at != ui_->OKButton && at != ui_->Command1) return;
    // For reference only: the list is shown beside the window and nothing is read back.
    if (kit::hasOpener(opener))
        kit::guarded(this, [this, &opener] { kit::openByName(opener, this, {{QStringLiteral("modeless"), true}}); });
}

// The box beside the client only shows the code accepted here (no action reads it), so that it
// never shows a client that the ledger is not limited to.
void Dialog1::leaveClient() {
    const QString code = ui_->Text1->text().trimmed();
    if (!code.isEmpty() && !common::PartyExists(code)) return validate(this, QStringLiteral("Invalid Client!"), ui_->Text1);
    ui_->Text2->setText(code);
}

void Dialog1::fillSubGroups() {
    ui_->Combo4->clear();
    ui_->Combo4->addItems(ledgers::subGroups(ui_->Combo3->currentText()));
    ui_->Combo4->setCurrentIndex(-1);
}

void Dialog1::pickMultiClient() {
    kit::openByName(kMultiClientHelp, this);
    kit::showPickedClients(ui_->Combo1);
}

void Dialog1::clearSelection() {
    common::session().SelectedParties = {};
    if (ui_) ui_->Combo1->clear();
}

void Dialog1::closeEvent(QCloseEvent* e) {
    // Left in place, the list would narrow every later report without showing it.
    clearSelection();
    QWidget::closeEvent(e);
}

ledgers::LedgerSelection Dialog1::selection() const {
    ledgers::LedgerSelection s;
    s.from = ui_->DTP1->date();
    s.to = ui_->DTP2->date();
    s.client = ui_->Text1->text().trimmed();
    s.branch = ui_->Text6->text().trimmed();
    s.subBranch = ui_->Text7->text().trimmed();
    s.groupClient = ui_->Text5->text().trimmed();
    s.group = ui_->Combo3->currentText();
    s.subGroup = ui_->Combo4->currentText();
    s.reportType = ui_->Combo2->currentText();
    s.activeOnly = ui_->Check2->isChecked();
    s.pageBreak = ui_->Check1->isChecked();
    s.showMargin = ui_->Check3->isChecked();
    s.ignoreOpening = ui_->Check6->isChecked();
    return s;
}

common::ReportRequest Dialog1::showfinancial() const { return ledgers::ledgerRequest(selection()); }

void Dialog1::OKButton_Click() {
    kit::runAction(this, [this] { kit::ShowReport(showfinancial(), QStringLiteral("Financial Ledger Report "), false, this); });
}

void Dialog1::Command2_Click() {
    kit::runAction(this, [this] {
        ledgers::writeLedgerText(selection());
        common::StartPrintScript(QStringLiteral("print"));
    });
}

void Dialog1::Command1_Click() {
    const QString path = ui_->Text3->text().trimmed();
    if (path.isEmpty()) return validate(this, QStringLiteral("Export Path is Missing!"), ui_->Text3);
    if (!QFileInfo(path).isDir()) return validate(this, QStringLiteral("Specified Path Does not Exist!"), ui_->Text3);
    QString report;
    const bool done = kit::runAction(this, [&] {
        const ledgers::LedgerSelection s = selection();
        const common::PreparedReport ledger = common::PrepareReport(ledgers::ledgerRequest(s));
        common::ClientRunProgress progress(this, QStringLiteral("Export"));
        report = ledgers::exportReport(
            ledgers::exportLedgers(ledger, s.to, {path, ui_->Check4->isChecked(), ui_->Check5->isChecked()}, &progress));
    });
    if (done) ui::message(this, QStringLiteral("Message"), report, ui::Icon::Information);
}

void Dialog1::Command3_Click() {
    QString report;
    const bool done = kit::runAction(this, [&] {
        ledgers::LedgerSelection s = selection();
        s.showMargin = true;  // a mailed ledger always shows the margin entries
        const common::PreparedReport ledger = common::PrepareReport(ledgers::ledgerRequest(s));
        common::ClientRunProgress progress(this, QStringLiteral("Email"));
        report = ledgers::mailReport(ledgers::mailLedgers(ledger, s.to, &progress));
    });
    if (done) ui::message(this, QStringLiteral("Validate"), report, ui::Icon::Information);
}
