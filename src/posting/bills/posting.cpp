/*
 * Drives the posting of bills from a window: the controls are gathered into a PostingRequest, the
 * posting functions run it, and questions() supplies the callbacks through which a run reports
 * progress and asks the user. Command4 posts one day or a range, depending on whether the two date
 * boxes hold the same text. running_ blocks a second run, and closing, while one is active.
 * Post_Range must be set before request() is called because it is copied into the request, and
 * closing_ silences the focus-out checks while the window goes away.
 */
#include "posting/bills/posting.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/brokerage/brokcheck.h"
#include "masters/contracts/windows/ContRateUpd.h"
#include "masters/taxes/DETAIL.h"
#include "params/Posting_Para.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/bills/brok_ac_post.h"
#include "posting/bills/frmbillpostcheck.h"
#include "posting/bills/lot_brokerage.h"
#include "schema/installer/ddl.h"
#include "ui_posting.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kNewSttDate = QStringLiteral("01-06-2013");

// The missing-postings grid: one empty row after the rows.
kit::GridSpec gridSpec() {
    kit::GridSpec g;
    g.headers = {QStringLiteral("Trade Date"), QStringLiteral("Client Code")};
    g.widthsTwips = {1500, 1500};
    g.minRows = 1;
    g.readOnly = true;
    return g;
}
}  // namespace

namespace bills {

posting::posting(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::posting>()) {
    ui_->setupUi(this);
    ui_->Text8->setText(kNewSttDate);
    ui_->Option2->setVisible(false);
    ui_->Check7->setVisible(false);
    ui_->Command1->setVisible(false);
    ui_->Check3->setEnabled(false);
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    // These steps share one guarded call, so an exception in the schema update also skips the
    // exchange list and the posting date.
    kit::guarded(this, [this] {
        const QDate today = kit::today();
        ui_->Text1->setText(common::dateText(today));
        ui_->Text2->setText(common::dateText(today));
        addSchemaColumns();
        if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo1);
        // SLB is added if absent, so the fallback below finds an entry when the session's exchange
        // is not listed.
        if (ui_->Combo1->findText(QStringLiteral("SLB")) < 0) ui_->Combo1->addItem(QStringLiteral("SLB"));
        const int shown = ui_->Combo1->findText(common::session().exchange);
        ui_->Combo1->setCurrentIndex(shown >= 0 ? shown : ui_->Combo1->findText(QStringLiteral("SLB")));
        // The interval is the shown exchange's, as Parameters holds it for that exchange.
        ui_->Text3->setText(common::dateText(postingDateOf(today, false, ui_->Combo1->currentText())));
    });

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    QAction* help = kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"),
                                 QKeySequence(Qt::Key_F3), [this] { ui_->Command3->click(); });
    help->setEnabled(kit::hasOpener(kClientHelp));
    ui_->Command3->setEnabled(kit::hasOpener(kClientHelp));
    // The menu items click the buttons instead of calling the handlers. click() does nothing on a
    // disabled button, so F9 is ignored while running() has Command4 disabled.
    kit::addItem(this, options, QStringLiteral("mnuProceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9),
                 [this] { ui_->Command4->click(); });
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8),
                 [this] { ui_->Command5->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { ui_->Command2->click(); });
    kit::addBarItem(this, QStringLiteral("mnuParameters"), QStringLiteral("Parameters"), [this] { Posting_Para::open(this); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command2);

    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text6, ui_->Text7}) kit::selectAllOnFocus(box);
    // Focus also leaves a box when the window closes; closing_ keeps the date check from running
    // then.
    kit::onFocusOut(ui_->Text1, [this] {
        if (!closing_) Text1_LostFocus();
    });
    for (QLineEdit* box : {ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text8})
        kit::onFocusOut(box, [this, box] {
            if (!closing_) common::CheckDateBox(box);
        });
    // These two boxes bound the search for missing postings. Valid text is rewritten in its normal
    // form; invalid text brings the focus back to the box after the message.
    for (QLineEdit* box : {ui_->Text6, ui_->Text7})
        kit::onFocusOut(box, [this, box] {
            if (closing_) return;
            QString text = box->text();
            if (common::NormalizeDateText(text)) {
                box->setText(text);
                return;
            }
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
            box->setFocus();
        });
    connect(ui_->Text5, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is restored for a user typing in
        // the middle of the code. setText does not emit textEdited, so there is no recursion.
        const int at = ui_->Text5->cursorPosition();
        ui_->Text5->setText(text.toUpper());
        ui_->Text5->setCursorPosition(at);
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] {
        if (!kit::hasOpener(kClientHelp)) return;
        ui_->Text5->setText(kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client")));
    });
    // The posting date follows the interval of the exchange picked.
    connect(ui_->Combo1, &QComboBox::activated, this, [this] {
        const QDate day = common::dateOf(ui_->Text1->text());
        if (day.isValid())
            kit::guarded(this, [&] { ui_->Text3->setText(common::dateText(postingDateOf(day, true, ui_->Combo1->currentText()))); });
    });
    connect(ui_->Option1, &QRadioButton::clicked, this, [this] { setBillType(kDaily); });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] { setBillType(kExpiry); });
    connect(ui_->Command1, &QPushButton::clicked, this, &posting::Command1_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &posting::Command4_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, &posting::Command5_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

posting::~posting() {
    // clearFocus can trigger the focus-out handlers, so closing_ is set first. The focus is
    // dropped here, while ui_ still exists, because ui_ is destroyed before QWidget deletes the
    // child boxes.
    closing_ = true;
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void posting::closeEvent(QCloseEvent* e) {
    // A run in progress keeps the window (and its connection) until it ends.
    if (running_) {
        e->ignore();
        return;
    }
    closing_ = true;
    QWidget::closeEvent(e);
}

posting* posting::open(QWidget* parent) { return kit::open<posting>(parent, kit::mdiChild); }

// The columns and the summary table the posting needs, for a schema the installer has not
// brought up to date yet.
void posting::addSchemaColumns() {
    const common::Session& s = common::session();
    schema::Ddl ddl(s.Con1, s.user);
    ddl.ensureColumn(QStringLiteral("PARA"), QStringLiteral("TURNTAXONEXP"), QStringLiteral("varchar(1)"), QStringLiteral("'Y'"));
    ddl.ensureColumn(QStringLiteral("PARA"), QStringLiteral("DIFFSTAXCONTROL_FO"), QStringLiteral("varchar(1)"), QStringLiteral("'N'"));
    ddl.ensureColumn(QStringLiteral("PARA_FIXES"), QStringLiteral("DIFFSTAXCONTROL_FO"), QStringLiteral("varchar(1)"), QStringLiteral("'N'"));
    ddl.copyTableOnce(QStringLiteral("SLBTRNMAST_SUMM"), QStringLiteral("SELECT * FROM {o}.SLBTRNMAST"), false);
    ddl.ensureColumn(QStringLiteral("SLBTRNMAST_SUMM"), QStringLiteral("REV_SETTNO"), QStringLiteral("varchar(10)"));
}

void posting::setBillType(const QString& type) {
    BillType = type;
    if (type == kExpiry) {
        ui_->Label1->setText(QStringLiteral("Expiry Date"));
        // Equal dates make Command4 take the single-day path, so choosing expiry starts from one
        // date.
        ui_->Text2->setText(ui_->Text1->text());
        ui_->Check3->setEnabled(true);
        ui_->Check3->setChecked(true);
    } else {
        ui_->Label1->setText(QStringLiteral("Trade Date "));
        ui_->Label2->setVisible(true);
        ui_->Check3->setChecked(false);
        ui_->Check3->setEnabled(false);
    }
}

// Leaving the trade date resets what is derived from it, and Text2 as well, so the end of a range
// has to be entered afterwards.
void posting::Text1_LostFocus() {
    if (!common::CheckDateBox(ui_->Text1)) return;
    const QDate day = common::dateOf(ui_->Text1->text());
    if (!day.isValid()) return;
    kit::guarded(this, [&] {
        ui_->Text2->setText(ui_->Text1->text());
        ui_->Text3->setText(common::dateText(postingDateOf(day, true, ui_->Combo1->currentText())));
        ui_->Text4->setText(common::dateText(carryForwardOf(day)));
        QString exchange = ui_->Combo1->currentText();
        common::LoadExchangeParameters(exchange);
        const common::ExchangeParameters& p = common::exchangeParameters();
        // The effective date itself counts: with 1 June as the start, 31 May leaves the box off
        // and 1 June ticks it. request() reads the box and not the parameter, so a change made by
        // the user before posting is what applies.
        ui_->Check4->setChecked(p.SttOnBill && day >= p.SttOnBillEffDate);
    });
}

PostingRequest posting::request() const {
    PostingRequest r;
    r.exchange = ui_->Combo1->currentText();
    r.day = common::ToDbDate(ui_->Text1->text());
    r.postingDate = common::ToDbDate(ui_->Text3->text());
    r.carryForward = common::dateOf(ui_->Text4->text());
    // Upper case is applied again here because a code picked through the client help is put in
    // with setText, which bypasses the textEdited handler.
    r.client = ui_->Text5->text().trimmed().toUpper();
    r.billType = BillType;
    r.deleteOnly = ui_->Check1->isChecked();
    r.custodian = ui_->Check2->isChecked();
    r.sttCalculation = ui_->Check4->isChecked();
    r.ignoreBrokerageCheck = ui_->Check5->isChecked();
    r.checkPositions = ui_->Check6->isChecked();
    r.newSttDate = common::ToDbDate(ui_->Text8->text());
    r.inRange = Post_Range;
    return r;
}

PostingQuestions posting::questions() {
    PostingQuestions q;
    q.caption = [this](const QString& text) {
        ui_->Label3->setText(text);
        // Lets the label repaint during a long run. User input is held back, so no click or key
        // can start another action halfway through the posting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    q.expiryWarning = [this](const QString& text) {
        ui_->Check7->setChecked(true);
        ui::message(this, QStringLiteral("Warning"), text, ui::Icon::Warning);
    };
    q.repost = [this] {
        return ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Bill already Posted,Do You want to RePost"));
    };
    q.closingRates = [this](const QDate& day, const QString& exchange) {
        // The rates window is one shared instance: date and exchange must be set before ShowList,
        // and V_Continue is read as the answer once the modal call returns.
        ContRateUpd& w = ContRateUpd::instance();
        w.tdate = common::dateText(day);
        w.setExchange(exchange);
        w.ShowList();
        kit::showKeptModal(&w, this);
        return w.V_Continue;
    };
    q.zeroRates = [this] {
        return ui::message(this, QStringLiteral("Validate"), QStringLiteral("Zero Rates Found for this Date ! Do U Want to Proceed"),
                           ui::Icon::None, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    q.brokerageCheck = [this](const QList<QStringList>& rows) { return brokcheck::show(this, rows); };
    // Reads the boxes when asked, not when the run began. In a range the callback in
    // Command4_Click moves Text1 along, so the date passed is the day last reported.
    q.taxDetail = [this] {
        return DETAIL::ask(this, ui_->Text1->text(), ui_->Combo1->currentText(), ui_->Text5->text().trimmed().toUpper());
    };
    return q;
}

void posting::running(bool on) {
    running_ = on;
    ui_->Command4->setEnabled(!on);
    ui_->Command1->setEnabled(!on);
}

void posting::showDayResult(const DayResult& r) {
    ui_->Check7->setChecked(r.expiryDay);
    if (r.refusal) r.refusal->show(this);
    if (r.brokerageAccountMissing)
        ui::message(this, QStringLiteral("Validate"), ::posting::kBrokAccountMissing, ui::Icon::Information);
    // With Post_Range set the function ends after the refusal and account messages; the
    // cancellation and success boxes, the tax notes and the check window are for a single day.
    if (Post_Range) return;
    if (r.kind == DayResult::Cancelled)
        ui::message(this, QStringLiteral("Information"), QStringLiteral("Posting Cancelled Successfully"), ui::Icon::Information);
    if (r.kind != DayResult::Posted) return;
    ui::message(this, QString(), QStringLiteral("Bills Posted Successfully"), ui::Icon::None);
    showUncharged(r.uncharged);
    frmbillpostcheck::open(this, ui_->Combo1->currentText(), common::dateOf(ui_->Text1->text()));
}

void posting::Command1_Click() {
    if (running_) return;
    running(true);
    DayResult result;
    // When ran is false the result may still hold its defaults, so it is not shown. The label and
    // the running mark are reset in either case, before any result message appears.
    const bool ran = kit::runAction(this, [&] { result = postDay(request(), questions()); });
    ui_->Label3->clear();
    running(false);
    if (ran) showDayResult(result);
}

void posting::Command4_Click() {
    if (running_) return;
    running(true);
    // Post_Range is assigned on both paths because request() copies it and an earlier run may have
    // left the other value.
    if (ui_->Text1->text() == ui_->Text2->text()) {
        Post_Range = false;
        DayResult result;
        const bool ran = kit::runAction(this, [&] { result = postSingleDay(request(), questions()); });
        ui_->Label3->clear();
        running(false);
        if (ran) showDayResult(result);
        return;
    }
    Post_Range = true;
    RangeResult result;
    const bool ran = kit::runAction(this, [&] {
        // Both ends are read before the run because the callback overwrites Text2 with each day it
        // reports. If a range from the 3rd to the 5th reports the 5th last, both boxes then show
        // the 5th, and another Proceed posts that single day.
        const QDate first = common::ToDbDate(ui_->Text1->text());
        const QDate last = common::ToDbDate(ui_->Text2->text());
        PostingRequest r = request();
        result = postRange(r, first, last, questions(), [this](const PostingRequest& day) {
            ui_->Text1->setText(common::dateText(day.day));
            ui_->Text2->setText(ui_->Text1->text());
            ui_->Text3->setText(common::dateText(day.postingDate));
            ui_->Text4->setText(common::dateText(day.carryForward));
            ui_->Check4->setChecked(day.sttCalculation);
        });
    });
    ui_->Label3->clear();
    running(false);
    if (!ran) return;
    if (result.stop) result.stop->show(this);
    ui::message(this, QStringLiteral("Message"), result.message, ui::Icon::Information);
    showUncharged(result.uncharged);
}

void posting::showUncharged(const QStringList& notes) {
    if (!notes.isEmpty()) ui::message(this, QStringLiteral("Taxes Not Charged"), notes.join(QStringLiteral("\n\n")), ui::Icon::Warning);
}

void posting::brokcal(const QString& client, const QString& tradeDate) {
    const common::Session& s = common::session();
    const QDate day = common::ToDbDate(tradeDate);
    ui_->Label3->setText(client);
    // The function called below needs an open transaction, in which it takes the day lock. Its
    // leading colons are required because inside this class the plain name posting means the
    // class, not the namespace.
    db::Transaction tx(s.Con1);
    ::posting::brokcal(s.Con1, client, day, ui_->Combo1->currentText());
    tx.commit();
}

void posting::Command5_Click() {
    kit::runAction(this, [this] {
        // Emptied first, so that a failing query does not leave the rows of an earlier search on
        // view.
        kit::fillGrid(ui_->Grid1, {}, gridSpec());
        const QList<QStringList> rows = missingPostings(common::dateOf(ui_->Text6->text()), common::dateOf(ui_->Text7->text()),
                                                                ui_->Combo1->currentText());
        kit::fillGrid(ui_->Grid1, rows, gridSpec());
    });
}

}  // namespace bills
