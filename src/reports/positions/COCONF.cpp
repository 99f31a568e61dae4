/*
 * Lets the user choose trades by date, client, contract and layout options, then shows, exports,
 * prints or mails them as a confirmation report. The constructor wires the controls and then loads
 * the start values. View, Export, DosPrint and EMail each call filter(), which reads the controls
 * afresh and passes one ConfirmationFilter to the functions in positions. filter() also renews
 * tradeTable_, so that member follows the transfer boxes and the from date as of the last call.
 */
#include "reports/positions/COCONF.h"

#include <QStyle>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "masters/contracts/windows/conthelp.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/db/db.h"
#include "ui_COCONF.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kScripHelp = QStringLiteral("frmscriphelp");

// textEdited is emitted for the user's typing and not for setText, so the handler doesn't call
// itself. setText moves the cursor to the end, hence the saved position: without it, a letter
// typed in the middle of a code would throw the cursor to the end.
void upperAsTyped(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (t == t.toUpper()) return;
        const int at = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(at);
    });
}
}  // namespace

COCONF::COCONF(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::COCONF>()) {
    ui_->setupUi(this);
    // The window deletes itself when closed, so a pointer obtained from open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    wire();
    load();
}

// Defined here, where ui_COCONF.h is included, because the unique_ptr needs the complete Ui type
// to delete it. The header only declares that type.
COCONF::~COCONF() = default;

COCONF* COCONF::open(QWidget* parent) { return kit::open<COCONF>(parent, kit::modeless); }

void COCONF::load() {
    common::FillBranchCombo(ui_->Combo2);
    const QString today = common::GetServerDateText();
    ui_->Text4->setText(today);
    ui_->Text6->setText(today);
    // A first value, so that tradeTable() matches the boxes before filter() has run.
    tradeTable_ = positions::confirmationTable(ui_->Check5->isChecked(), ui_->Check6->isChecked(), today);
    const common::Session& s = common::session();
    db::Query types(s.Con1, QStringLiteral("SELECT INSTRUMENT_TYPE FROM %1").arg(s.table(QStringLiteral("INSTRUMENTS"))));
    while (types.next()) ui_->Combo1->addItem(types.text(0));
    // Index -1 selects nothing, so filter() reads empty text for the instrument type and the
    // branch until the user picks one. Adding items to an empty combo can select the first, so
    // this has to follow the filling.
    ui_->Combo1->setCurrentIndex(-1);
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Combo3->addItems({QString(), QStringLiteral("CE"), QStringLiteral("PE"), QStringLiteral("CA"), QStringLiteral("PA")});
    // Without a BSE exchange the list holds NFO alone.
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo4);
    ui_->Combo4->addItem(QStringLiteral("NFO"));
    // Starts on the session's exchange if it is listed. Otherwise count() - 1 picks the last item,
    // which is the NFO just added, so NFO must stay the last one added.
    const int toolbar = ui_->Combo4->findText(s.exchange);
    ui_->Combo4->setCurrentIndex(toolbar >= 0 ? toolbar : ui_->Combo4->count() - 1);
}

void COCONF::wire() {
    wireBoxes();
    wireTransferBoxes();
    // Makes a click handler from a member function, so the four actions go through kit::runAction
    // in the same way. The inner lambda copies f because it lives on in the connection after
    // wire() has returned.
    auto run = [this](void (COCONF::*f)()) { return [this, f] { kit::runAction(this, [this, f] { (this->*f)(); }); }; };
    connect(ui_->Command4, &QPushButton::clicked, this, run(&COCONF::View));
    connect(ui_->Command5, &QPushButton::clicked, this, run(&COCONF::DosPrint));
    connect(ui_->Command6, &QPushButton::clicked, this, run(&COCONF::Export));
    connect(ui_->Command2, &QPushButton::clicked, this, run(&COCONF::EMail));
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command8);

    // Pickers.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui_->Command7), static_cast<QAbstractButton*>(ui_->Command3),
                               static_cast<QAbstractButton*>(ui_->Command1)})
        kit::pictureButton(b, QStyle::SP_FileDialogDetailedView);
    // The picker window is found by name at run time. If no opener is registered for it, the
    // button is disabled, which also stops the F3 menu item that clicks it.
    ui_->Command7->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command7, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            ui_->Text2->setText(kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client")));
        });
    });
    connect(ui_->Command3, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            if (const auto c = symbolhelp::pick(this, ui_->Combo1->currentText())) ui_->Text1->setText(c->symbol);
        });
    });
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            // The from date is handed to the contract picker. A pick without a contract leaves the
            // box as it was.
            const auto c = conthelp::pick(this, common::dateOf(ui_->Text4->text()));
            if (c && !c->contract.isEmpty()) ui_->Text3->setText(c->contract);
        });
    });
    // F2 is bound only when the scrip window is registered, since there is no button here that
    // could be disabled instead.
    if (kit::hasOpener(kScripHelp))
        kit::onKey(this, Qt::Key_F2, [this] { kit::guarded(this, [this] { kit::openByName(kScripHelp, this, {{QStringLiteral("modeless"), true}}); }); });

    // The menu items click the buttons and don't call the actions themselves. A shortcut therefore
    // takes the same path as the mouse and does nothing while its button is disabled.
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), Qt::Key_F3,
                 [this] { ui_->Command7->click(); });
    kit::addItem(this, options, QStringLiteral("mnuContractHelp"), QStringLiteral("Contract Help"), Qt::Key_F4,
                 [this] { ui_->Command1->click(); });
    kit::addItem(this, options, QStringLiteral("mnuView"), QStringLiteral("View"), Qt::Key_F11, [this] { ui_->Command4->click(); });
    kit::addItem(this, options, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), Qt::Key_F12,
                 [this] { ui_->Command5->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), Qt::Key_F7, [this] { ui_->Command6->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { ui_->Command8->click(); });
}

void COCONF::wireBoxes() {
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text4, ui_->Text6, ui_->Text2, ui_->Text5, ui_->Text1, ui_->Text7, ui_->Text3}) upperAsTyped(box);
    for (QLineEdit* box : {ui_->Text4, ui_->Text2, ui_->Text1, ui_->Text3, ui_->Text5, ui_->Text7}) kit::selectAllOnFocus(box);
    for (QLineEdit* box : {ui_->Text4, ui_->Text6, ui_->Text7}) kit::checkDateOnLeave(box);
    // Each time the to date is entered, a readable from date replaces its text. A range is
    // therefore typed from left to right: going back into this box resets it to the from date. An
    // unreadable from date leaves it alone.
    kit::onFocusIn(ui_->Text6, [this] {
        if (common::readDateText(ui_->Text4->text().trimmed())) ui_->Text6->setText(ui_->Text4->text().trimmed());
    });
    // leaveClient reports an unknown code by throwing, so it has to run inside kit::guarded.
    kit::onFocusOut(ui_->Text2, [this] { kit::guarded(this, [this] { leaveClient(); }); });
    // The print-tag choice is the program's, shared with the bill windows: the last click decides.
    connect(ui_->Check16, &QCheckBox::clicked, this, [](bool on) { common::session().ConsiderPrintTag = on; });
}

// Both rules hang on clicked, which setChecked doesn't emit, so one box setting the other starts
// no loop. Clicking Check5 gives Check4 the opposite state. Ticking Check4 clears Check5, and
// unticking it ticks Check5 unless Check7 is on, in which case both Check4 and Check5 end up off.
void COCONF::wireTransferBoxes() {
    connect(ui_->Check5, &QCheckBox::clicked, this, [this](bool on) { ui_->Check4->setChecked(!on); });
    connect(ui_->Check4, &QCheckBox::clicked, this,
            [this](bool on) { ui_->Check5->setChecked(!(on || ui_->Check7->isChecked())); });
}

// An empty box is accepted and leaves the client filter empty. Otherwise the trimmed capitals are
// written back before the check, so the box shows the code that was looked up. The refusal carries
// Text2 as the control it concerns.
void COCONF::leaveClient() {
    const QString code = ui_->Text2->text().trimmed().toUpper();
    if (code.isEmpty()) return;
    ui_->Text2->setText(code);
    if (!common::PartyExists(code))
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text2);
}

positions::ConfirmationFilter COCONF::filter() {
    positions::ConfirmationFilter f;
    f.afterTransfer = ui_->Check5->isChecked();
    f.custodian = ui_->Check6->isChecked();
    f.beforeTransferAll = ui_->Check4->isChecked();
    f.beforeTransferPending = ui_->Check7->isChecked();
    f.dateFrom = ui_->Text4->text().trimmed();
    f.dateTo = ui_->Text6->text().trimmed();
    // Worked out again on every call, because the table depends on the from date as well as on the
    // two boxes, and none of their handlers updates it.
    tradeTable_ = positions::confirmationTable(f.afterTransfer, f.custodian, f.dateFrom);
    f.exchange = ui_->Combo4->currentText();
    f.instrumentType = ui_->Combo1->currentText().trimmed();
    f.branch = ui_->Combo2->currentText().trimmed();
    f.client = ui_->Text2->text().trimmed();
    f.group = ui_->Text5->text().trimmed();
    f.symbol = ui_->Text1->text().trimmed();
    f.expiry = ui_->Text7->text().trimmed();
    f.contract = ui_->Text3->text().trimmed();
    f.optionType = ui_->Combo3->currentText();
    f.strikePrice = ui_->Text9->text().trimmed();
    f.userId = ui_->Text8->text().trimmed();
    f.ctclId = ui_->Text10->text().trimmed();
    f.symbolDateWise = ui_->Check19->isChecked();
    // Option1 gives 0, Option2 gives 1 and Option4 gives 3. With none of these chosen the value is
    // 2.
    f.sorting = ui_->Option1->isChecked() ? 0 : ui_->Option2->isChecked() ? 1 : ui_->Option4->isChecked() ? 3 : 2;
    f.pageBreak = ui_->Check2->isChecked();
    f.includeClosing = ui_->Check3->isChecked();
    f.ignoreBfCf = ui_->Check1->isChecked();
    f.ignoreExAs = ui_->Check15->isChecked();
    f.showBrokerage = ui_->Check8->isChecked();
    f.showStt = ui_->Check9->isChecked();
    f.exAsOnly = ui_->Check10->isChecked();
    f.strikeForOptionTurnover = ui_->Check11->isChecked();
    f.showExchangeCode = ui_->Check12->isChecked();
    f.showUserId = ui_->Check13->isChecked();
    f.marketRate = ui_->Check14->isChecked();
    f.mergeSameRate = ui_->Check17->isChecked();
    f.ignoreTradeTime = ui_->Check18->isChecked();
    return f;
}

void COCONF::View() {
    // Has to come before filter(), which reads Check4. If Check4 and Check5 are both off, this
    // ticks Check4 and the report is asked for with beforeTransferAll set. The other three actions
    // take the boxes as they stand.
    ui_->Check4->setChecked(!ui_->Check5->isChecked());
    kit::ShowReport(positions::confirmationRequest(filter()), QStringLiteral("Trade Confirmation"), true, this);
}

void COCONF::Export() {
    // An exception from the export skips the success message below.
    positions::exportConfirmation(filter());
    ui::message(this, QString(), QStringLiteral("Trade Confirmation Successfully Exported"), ui::Icon::None);
}

void COCONF::DosPrint() {
    // The script is started without a file name, so the export has to be finished before it.
    positions::exportConfirmation(filter());
    common::StartPrintScript(QStringLiteral("print"));
}

// One failed mail is enough to turn the closing message into a warning that lists the failures,
// even if other clients got theirs.
void COCONF::EMail() {
    const positions::ClientMailResult result = positions::mailConfirmations(filter());
    ui::message(this, QStringLiteral("Message"),
                positions::mailRunMessage(result, QStringLiteral("Confirmation Report Emailed to Clients Successfully")),
                result.failures.isEmpty() ? ui::Icon::Information : ui::Icon::Warning);
}
