/*
 * Collects the choices for a clientwise net position report and shows, exports, prints or mails
 * the result. filter() turns the controls into a NetPositionFilter, and each output first passes
 * checkClosingRates, which throws when the price date has doubled rates. The handlers in wireTies
 * keep boxes that exclude each other consistent and keep tradeTable_ in step, while the leave
 * handlers check dates and codes and copy them to the related boxes. The picked clients are held
 * in the shared session, so the window clears them when it goes.
 */
#include "reports/positions/conetpos.h"

#include <QCloseEvent>
#include <QStyle>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/mail_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "masters/contracts/windows/conthelp.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/positions/client_mail.h"
#include "ui_conetpos.h"

#include <QDir>

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kMultiClientHelp = QStringLiteral("ClientHelpNew");
const QString kSummaryReconciliation = QStringLiteral("FOTRNMAST_SUMM_RECO");

// Only shows the message and puts the cursor back. It doesn't throw, so the calling handler has to
// return by itself if the rest of its work must not happen.
void validate(QWidget* parent, const QString& text, QWidget* focus) {
    ui::message(parent, QStringLiteral("Validate"), text, ui::Icon::Information);
    focus->setFocus();
}
}  // namespace

conetpos::conetpos(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::conetpos>()) {
    ui_->setupUi(this);
    // The window is deleted after closing, so the pointer from open() is good only while the
    // window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(883, 600);
    wire();
    load();
}

// Covers a window destroyed without a close event, for instance along with its parent. The ui_
// member still exists while the destructor body runs.
conetpos::~conetpos() { clearSelection(); }

conetpos* conetpos::open(QWidget* parent) { return kit::open<conetpos>(parent, kit::modeless); }

void conetpos::load() {
    common::FillBranchCombo(ui_->Combo2);
    const QString today = common::GetServerDateText();
    ui_->Text1->setText(today);
    ui_->Text2->setText(today);
    ui_->Text3->setText(today);
    ui_->Text5->clear();
    // These three states match what the Option6 handler in wireTies sets for an as-on report. They
    // are set directly because toggled is emitted only when the option changes. Keep the two
    // places in step.
    ui_->Text2->setEnabled(false);
    ui_->Check5->setEnabled(false);
    ui_->Check6->setEnabled(false);
    tradeTable_ = positions::tradeTableOf(ui_->Check7->isChecked(), ui_->Check25->isChecked());
    const common::Session& s = common::session();
    db::Query groups(s.Con1, QStringLiteral("SELECT DISTINCT GROUPID FROM %1 WHERE GROUPID IS NOT NULL").arg(s.table("ACGROUP")));
    while (groups.next()) ui_->Combo1->addItem(groups.text(0));
    // An aggregate returns one row even when the table is empty. The value is then null and
    // becomes an invalid QDate.
    db::Query margin(s.Con1, QStringLiteral("SELECT max(WDATE) FROM %1").arg(s.table("FOMARGIN")));
    ui_->Text14->setText(margin.next() ? common::dateText(margin.value(0).toDate()) : QString());
    // The named exchanges are listed only when a BSE exchange is set up, while NFO and All are
    // added in either case. SLB is preselected if it is in the list, otherwise the first entry.
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo4);
    ui_->Combo4->addItem(QStringLiteral("NFO"));
    ui_->Combo4->addItem(QStringLiteral("All"));
    const int slb = ui_->Combo4->findText(QStringLiteral("SLB"));
    ui_->Combo4->setCurrentIndex(slb >= 0 ? slb : 0);
}

void conetpos::wire() {
    wireBoxes();
    wireTies();
    // Wraps a member function as a click handler that runs through kit::runAction. The returned
    // lambda holds its own copy of f, since the connection outlives this function.
    auto run = [this](void (conetpos::*f)()) { return [this, f] { kit::runAction(this, [this, f] { (this->*f)(); }); }; };
    connect(ui_->Command1, &QPushButton::clicked, this, run(&conetpos::View));
    connect(ui_->Command2, &QPushButton::clicked, this, run(&conetpos::DosPrint));
    connect(ui_->Command3, &QPushButton::clicked, this, run(&conetpos::Export));
    connect(ui_->Command7, &QPushButton::clicked, this, run(&conetpos::EMail));
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command4);

    // Pickers.
    ui_->Command5->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
            if (code.isEmpty()) return;
            // A pick fills both ends of the client range, so the report covers that one client
            // until the to box is changed. Leaving the picker without a code changes neither box.
            ui_->Text6->setText(code);
            ui_->Text4->setText(code);
        });
    });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            // The from date goes to the picker, so it should be filled in before a contract is
            // picked.
            if (const auto c = conthelp::pick(this, common::dateOf(ui_->Text1->text()))) ui_->Text7->setText(c->contract);
        });
    });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            if (const auto c = symbolhelp::pick(this)) ui_->Text11->setText(c->symbol);
        });
    });
    kit::pictureButton(ui_->Command10, QStyle::SP_FileDialogDetailedView);
    ui_->Command10->setEnabled(kit::hasOpener(kMultiClientHelp));
    connect(ui_->Command10, &QToolButton::clicked, this, [this] { kit::guarded(this, [this] { pickMultiClient(); }); });
    connect(ui_->Command9, &QPushButton::clicked, this, [this] { clearSelection(); });

    // The entries click the buttons, so the keyboard and the mouse share one path and a disabled
    // button also blocks its shortcut.
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), Qt::Key_F3,
                 [this] { ui_->Command5->click(); });
    kit::addItem(this, options, QStringLiteral("mnuContractHelp"), QStringLiteral("Contract Help"), Qt::Key_F4,
                 [this] { ui_->Command6->click(); });
    kit::addItem(this, options, QStringLiteral("mnuSymbolHelp"), QStringLiteral("Symbol Help"), Qt::Key_F5,
                 [this] { ui_->Command8->click(); });
    kit::addItem(this, options, QStringLiteral("mnuView"), QStringLiteral("View"), Qt::Key_F11, [this] { ui_->Command1->click(); });
    kit::addItem(this, options, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), Qt::Key_F12,
                 [this] { ui_->Command2->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), Qt::Key_F7, [this] { ui_->Command3->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { ui_->Command4->click(); });
    QAction* reco = kit::addBarItem(this, QStringLiteral("m_fosummreco"), QStringLiteral("Fotrnmast_Summ_Reco"), [this] {
        kit::guarded(this, [this] { kit::openByName(kSummaryReconciliation, this); });
    });
    // The reconciliation window is reached by name only, so its bar item is disabled when no
    // opener is registered.
    reco->setEnabled(kit::hasOpener(kSummaryReconciliation));
}

void conetpos::wireBoxes() {
    kit::enterMovesNext(this);
    // Codes and dates are capitals; these boxes select their text when entered.
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text6, ui_->Text4, ui_->Text5, ui_->Text7, ui_->Text8,
                           ui_->Text9}) {
        // setText doesn't emit textEdited, so there is no recursion. It does move the cursor to
        // the end, which is why the position is put back for edits in the middle of the text.
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            if (t != t.toUpper()) {
                const int at = box->cursorPosition();
                box->setText(t.toUpper());
                box->setCursorPosition(at);
            }
        });
        if (box != ui_->Text2) kit::selectAllOnFocus(box);
    }
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { leaveDateFrom(); }); });
    kit::onFocusOut(ui_->Text2, [this] { kit::guarded(this, [this] { leaveDateTo(); }); });
    kit::checkDateOnLeave(ui_->Text3);
    kit::checkDateOnLeave(ui_->Text5);
    kit::onFocusOut(ui_->Text6, [this] { kit::guarded(this, [this] { leaveClientFrom(); }); });
    kit::onFocusOut(ui_->Text4, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text4->text().trimmed();
            if (!code.isEmpty() && !common::PartyExists(code)) validate(this, QStringLiteral("Invalid Client Code!"), ui_->Text4);
        });
    });
}

// The order of the connections matters here, since Qt calls the slots of one signal in the order
// they were connected. The box rules use clicked, which only the user triggers, while Option6 uses
// toggled and so also reacts when another radio button turns it off.
void conetpos::wireTies() {
    connect(ui_->Option6, &QRadioButton::toggled, this, [this](bool asOn) {
        // An as-on report has a single date, so the to date is locked, and Check5 and Check6 are
        // cleared and locked. Switching back unlocks them but doesn't restore their ticks. Check2
        // is ticked on every switch in either direction, and Check9 follows the as-on state.
        ui_->Text2->setEnabled(!asOn);
        ui_->Check2->setEnabled(true);
        ui_->Check2->setChecked(true);
        ui_->Check5->setEnabled(!asOn);
        ui_->Check6->setEnabled(!asOn);
        if (asOn) {
            ui_->Check5->setChecked(false);
            ui_->Check6->setChecked(false);
        }
        ui_->Check9->setChecked(asOn);
    });
    auto onClick = [this](QCheckBox* box, std::function<void(bool)> rule) { connect(box, &QCheckBox::clicked, this, rule); };
    onClick(ui_->Check1, [this](bool) {
        // Check1 can't be on together with Check5 or Check6. A tick made while one of those is on
        // is taken back at once, whereas ticking one of them clears Check1.
        if (ui_->Check5->isChecked() || ui_->Check6->isChecked()) ui_->Check1->setChecked(false);
    });
    onClick(ui_->Check5, [this](bool on) {
        if (on) ui_->Check1->setChecked(false);
        else ui_->Check6->setChecked(false);
    });
    onClick(ui_->Check6, [this](bool on) {
        if (on) ui_->Check1->setChecked(false);
    });
    // At most one box of a pair stays on, and both may be off. Unticking one doesn't tick the
    // other.
    auto exclusive = [onClick](QCheckBox* a, QCheckBox* b) {
        onClick(a, [b](bool on) {
            if (on) b->setChecked(false);
        });
        onClick(b, [a](bool on) {
            if (on) a->setChecked(false);
        });
    };
    exclusive(ui_->Check3, ui_->Check4);
    exclusive(ui_->Check15, ui_->Check23);
    // Custodian trades and the summary table exclude each other; the table follows what the boxes show.
    exclusive(ui_->Check7, ui_->Check25);
    // Must be connected after the exclusive rule for the same two boxes. If Check25 is on and
    // Check7 is clicked, the first handler clears Check25 and this one then asks for the table
    // with (true, false). In the other order it would see both boxes ticked.
    for (QCheckBox* box : {ui_->Check7, ui_->Check25})
        onClick(box, [this](bool) { tradeTable_ = positions::tradeTableOf(ui_->Check7->isChecked(), ui_->Check25->isChecked()); });
}

void conetpos::leaveDateFrom() {
    QString text = ui_->Text1->text();
    if (text.isEmpty()) return;
    // Takes the local text and, on success, leaves the normalized date in it, which is then
    // written to the boxes. An invalid date returns before the other boxes are touched.
    if (!common::NormalizeDateText(text)) {
        validate(this, QStringLiteral("Invalid Date"), ui_->Text1);
        return;
    }
    ui_->Text1->setText(text);
    // The to date restarts at the from date whenever this box is left, so a longer range has to be
    // entered afterwards. The price date follows only in the as-on case. For a range it is set
    // when the to date is left.
    ui_->Text2->setText(text);
    if (ui_->Option6->isChecked()) ui_->Text3->setText(text);
}

void conetpos::leaveDateTo() {
    QString text = ui_->Text2->text();
    if (text.isEmpty()) return;
    if (!common::NormalizeDateText(text)) {
        validate(this, QStringLiteral("Invalid Date!"), ui_->Text2);
        return;
    }
    ui_->Text2->setText(text);
    // For a range, closing prices are wanted at its end, so the price date follows the to date. It
    // can still be changed by hand afterwards.
    if (ui_->Option7->isChecked()) ui_->Text3->setText(text);
}

// The member's own clearing id is accepted without looking it up as a party, and it ticks Check13,
// which filter() reads as showExchange. Another valid code leaves Check13 as it was, and an empty
// box clears it without touching the to client.
void conetpos::leaveClientFrom() {
    const QString code = ui_->Text6->text().trimmed();
    if (code.isEmpty()) {
        ui_->Check13->setChecked(false);
        return;
    }
    if (common::IsOwnClearingMemberId(code)) {
        ui_->Check13->setChecked(true);
    } else if (!common::PartyExists(code)) {
        validate(this, QStringLiteral("Invalid Client Code!"), ui_->Text6);
        return;
    }
    // Reached only with an accepted code. It narrows the range to this one client, so a wider
    // range needs the to client typed after the from client.
    ui_->Text4->setText(code);
}

// Combo3 only displays the picked clients. filter() doesn't read it, so a change to the list alone
// doesn't change the report's filter.
void conetpos::pickMultiClient() {
    kit::openByName(kMultiClientHelp, this);
    kit::showPickedClients(ui_->Combo3);
}

// SelectedParties belongs to the session and not to this window, so a selection left behind would
// still be there for whatever reads it next. The session and the list are emptied together so that
// they agree. Calling this twice, on closing and again on destruction, does no harm.
void conetpos::clearSelection() {
    common::session().SelectedParties = {};
    if (ui_) ui_->Combo3->clear();
}

void conetpos::closeEvent(QCloseEvent* e) {
    // Done at once, because deletion on close is deferred until control returns to the event loop,
    // and another window could read the selection before that.
    clearSelection();
    QWidget::closeEvent(e);
}

// Besides reading the controls this can change two of them: for a date range it may fill Text13
// and tick Check20. Call it once per action and pass the result on where several steps must agree.
positions::NetPositionFilter conetpos::filter() {
    positions::NetPositionFilter f;
    // Taken from the member that load() and the clicks on Check7 and Check25 maintain. Code that
    // sets those boxes with setChecked must update tradeTable_ too, since no click is emitted
    // then.
    f.tradeTable = tradeTable_;
    f.asOn = ui_->Option6->isChecked();
    f.dateFrom = ui_->Text1->text().trimmed();
    f.dateTo = ui_->Text2->text().trimmed();
    f.priceDate = ui_->Text3->text().trimmed();
    f.expiry = ui_->Text5->text().trimmed();
    f.marginDate = ui_->Text14->text();
    f.exchange = ui_->Combo4->currentText();
    f.clientFrom = ui_->Text6->text().trimmed();
    f.clientTo = ui_->Text4->text().trimmed();
    f.branch = ui_->Combo2->currentText().trimmed();
    f.subBranch = ui_->Text12->text().trimmed();
    f.group = ui_->Text8->text().trimmed();
    f.accountGroup = ui_->Combo1->currentText().trimmed();
    f.orgClient = ui_->Text10->text().trimmed();
    f.contract = ui_->Text7->text().trimmed();
    f.symbol = ui_->Text11->text().trimmed();
    f.ctclId = ui_->Text15->text().trimmed();
    f.userIds = ui_->Text9->text();
    // An empty family means that neither Option2 nor Option1 is chosen. The option side below
    // works the same way with C, P and empty text.
    f.family = ui_->Option2->isChecked() ? QStringLiteral("SLB") : ui_->Option1->isChecked() ? QStringLiteral("OPT") : QString();
    f.optionSide = ui_->Option5->isChecked() ? QStringLiteral("C") : ui_->Option8->isChecked() ? QStringLiteral("P") : QString();
    f.summaryType = ui_->Option10->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    // Option11 gives S and Option13 gives P. Anything else gives the combined basis SP.
    f.turnoverBasis = ui_->Option11->isChecked() ? QStringLiteral("S") : ui_->Option13->isChecked() ? QStringLiteral("P") : QStringLiteral("SP");
    f.includeBfCf = ui_->Check1->isChecked();
    f.includeClosing = ui_->Check2->isChecked();
    f.openOnly = ui_->Check3->isChecked();
    f.zeroOnly = ui_->Check4->isChecked();
    f.firstBf = ui_->Check5->isChecked();
    f.lastCf = ui_->Check6->isChecked();
    f.optionBf = ui_->Check15->isChecked();
    f.optionBfPreviousClose = ui_->Check23->isChecked();
    f.custodian = ui_->Check7->isChecked();
    f.showBrokerage = ui_->Check8->isChecked();
    f.marketRate = ui_->Check10->isChecked();
    f.symbolWise = ui_->Check11->isChecked();
    f.withTaxes = ui_->Check12->isChecked();
    f.showExchange = ui_->Check13->isChecked();
    f.showFinancialBalance = ui_->Check14->isChecked();
    f.optionNetValue = ui_->Check16->isChecked();
    f.clientBreak = ui_->Check17->isChecked();
    f.showMargin = ui_->Check18->isChecked();
    f.averageFormat = ui_->Check19->isChecked();
    f.financialBalanceWithoutMargin = ui_->Check22->isChecked();
    f.summarize = ui_->Check21->isChecked();
    f.mailPdf = ui_->Check24->isChecked();
    // This block has to stay above the reads of Text13 and Check20 below, or the filter would
    // carry their old values. The previous close is looked up from the from date, and only when
    // the option net value is asked for. An as-on report takes both controls as they stand.
    if (!f.asOn) {
        if (f.optionNetValue) ui_->Text13->setText(positions::previousCloseDate(f.dateFrom, f.exchange));
        if (common::session().CompanyName.startsWith(QLatin1String("DAVOKIRA"))) ui_->Check20->setChecked(true);
    }
    f.previousCloseDate = ui_->Text13->text();
    f.branchReport = ui_->Check20->isChecked();
    return f;
}

// Throws if the price date has more than one closing rate on the chosen exchange, so it belongs
// before any report is built or mailed. The refusal names Text3, the price date box, as the
// control to correct.
void conetpos::checkClosingRates() {
    const QString date = ui_->Text3->text().trimmed();
    if (!positions::doubledClosingRates(date, ui_->Combo4->currentText()).isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Double Closing Rates Exists for : ") + date,
                           ui::Icon::Information, ui_->Text3);
}

// Reads the controls again on every call, so a request kept from earlier doesn't pick up later
// changes in the window.
common::ReportRequest conetpos::NetPosFO() { return positions::netPositionRequest(filter()); }

// Export and DosPrint both come through here, which gives them the same rate check and page
// layout. Check24 chooses PDF, otherwise paginated text is written at 15 characters an inch.
QString conetpos::CONETPOS_EXPORT(const QString& baseName) {
    checkClosingRates();
    const bool pdf = ui_->Check24->isChecked();
    return common::ExportReport(NetPosFO(), pdf ? common::ExportFormat::Pdf : common::ExportFormat::PaginatedText,
                                positions::netPositionLinesPerPage(), 15, true, baseName);
}

void conetpos::View() {
    // The check comes first, so a refusal leaves no report window behind.
    checkClosingRates();
    kit::ShowReport(NetPosFO(), QStringLiteral("Clientwise Net Position"), true, this);
}

void conetpos::Export() {
    CONETPOS_EXPORT();
    // Reached only when the export returned. A refusal for doubled rates leaves the method before
    // this message.
    ui::message(this, QString(), QStringLiteral("File Exported"), ui::Icon::None);
}

void conetpos::DosPrint() {
    // The export must be complete before the script starts, since the script is given no file
    // name.
    CONETPOS_EXPORT();
    common::StartPrintScript(QStringLiteral("print"));
}

void conetpos::EMail() {
    checkClosingRates();
    // One filter serves the request, the title and the file format. Calling filter() again for
    // each could mix settings and repeat its changes to the controls.
    const positions::NetPositionFilter f = filter();
    common::PreparedReport report = common::PrepareReport(positions::netPositionRequest(f));
    // The mail files don't pass through CONETPOS_EXPORT, so the same page length and pitch are set
    // here by hand. Change them in both places.
    report.def.linesPerPage = positions::netPositionLinesPerPage();
    report.def.charsPerInch = 15;
    // An empty report ends here, before addresses are looked up or files written.
    if (report.data.rows.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("No Client Found!"), ui::Icon::Information);
        return;
    }
    const QString title = positions::netPositionTitle(f);
    positions::ClientMailRun run;
    run.clientField = QStringLiteral("CODE");
    run.pdf = f.mailPdf;
    // Both callbacks hold references to locals of this method. That works because mailPerClient
    // uses them before it returns, so they must not be stored for later. A code AB12 that
    // CheckedFileName leaves unchanged gives NetP_AB12.pdf or NetP_AB12.txt in the program folder.
    run.file = [&run](const QString& client) {
        return QDir(files::programFolder())
            .filePath(QStringLiteral("NetP_") + common::CheckedFileName(client) + (run.pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt")));
    };
    run.subject = [&title](const QString& client) { return title + QStringLiteral("-") + client; };
    const positions::ClientMailResult result = positions::mailPerClient(report, run);
    // The report had rows, yet no mail was sent and none was refused, for example because none of
    // its clients has an address. Without this test mailRunMessage would return the success text.
    if (result.mailed.isEmpty() && result.failures.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("No Client Found!"), ui::Icon::Information);
        return;
    }
    // A single refused mail switches the text to the list of failures and the icon to a warning.
    ui::message(this, QStringLiteral("Message"),
                positions::mailRunMessage(result, QStringLiteral("Net Position Report Emailed to Clients Successfully")),
                result.failures.isEmpty() ? ui::Icon::Information : ui::Icon::Warning);
}
