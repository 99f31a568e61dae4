/*
 * Produces a register of transactions for an exchange and period, with client and scrip taken from
 * their boxes. filter reads and checks the boxes, ShowDayBook turns the filter into a
 * ReportRequest, and the viewer, print and export actions each ask for a fresh one. Nothing is
 * cached between them, so each output follows the boxes as they stand at that click. A bad date
 * surfaces as an exception from filter, which the buttons meet inside kit::runAction.
 */
#include "reports/registers/TrxnRegFoFrm.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "reports/registers/register_outputs.h"
#include "ui_TrxnRegFoFrm.h"

TrxnRegFoFrm::TrxnRegFoFrm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TrxnRegFoFrm>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->Command1, &QPushButton::clicked, this, &TrxnRegFoFrm::View);
    connect(ui_->Command2, &QPushButton::clicked, this, &TrxnRegFoFrm::DosPrint);
    connect(ui_->Command3, &QPushButton::clicked, this, &TrxnRegFoFrm::Export);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command4);
    // The keys the captions name; F12 is Dos Print's (Export's caption names it too).
    kit::keyClicks(this, QKeySequence(Qt::Key_F11), ui_->Command1);
    kit::keyClicks(this, QKeySequence(Qt::Key_F12), ui_->Command2);
    // F3 opens the client picker and F4 the scrip picker.
    kit::keyClicks(this, QKeySequence(Qt::Key_F3), ui_->Command6);
    kit::keyClicks(this, QKeySequence(Qt::Key_F4), ui_->Command5);
    kit::enterMovesNext(this);
    // The pickers hand back their code; left without a pick they empty the box.
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    // Each picker button depends on its own opener being registered, so one can be enabled while
    // the other is not.
    ui_->Command5->setEnabled(kit::hasOpener(QStringLiteral("frmscriphelp")));
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            ui_->Text4->setText(kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client")));
        });
    });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            ui_->Text1->setText(kit::pickedField(kit::openByName(QStringLiteral("frmscriphelp"), this), QStringLiteral("s_code")));
        });
    });
    kit::selectAllOnFocus(ui_->Text1);
    // Text5 follows the exchange with its first character: "NFO" gives "N", and an empty box gives
    // an empty text. The connection is made before the list is filled below, so the initial
    // selection reaches Text5 too.
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { ui_->Text5->setText(t.left(1)); });
    kit::guarded(this, [this] {
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        kit::showCode(ui_->Combo1, common::session().exchange);
        ui_->Text2->setToday();
        // Copies the text just set in Text2, so the period starts out as a single day.
        ui_->Text3->setText(ui_->Text2->text());
    });
}

TrxnRegFoFrm::~TrxnRegFoFrm() = default;

TrxnRegFoFrm* TrxnRegFoFrm::open(QWidget* parent) { return kit::open<TrxnRegFoFrm>(parent, kit::mdiChild); }

reports::TrxnRegFilter TrxnRegFoFrm::filter() const {
    reports::TrxnRegFilter f;
    f.exchange = ui_->Combo1->currentText();
    f.fromText = ui_->Text2->text();
    f.toText = ui_->Text3->text();
    // Checked in order, from date first, and the refusal carries the box at fault. With two bad
    // dates the user hears about Text2 first. The dates are copied into the filter only after both
    // have passed.
    for (kit::DateBox* box : {ui_->Text2, ui_->Text3})
        if (!box->date().isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, box);
    f.dateFrom = ui_->Text2->date();
    f.dateTo = ui_->Text3->date();
    f.client = ui_->Text4->text();
    f.scrip = ui_->Text1->text();
    return f;
}

common::ReportRequest TrxnRegFoFrm::ShowDayBook() const {
    // Read once and used for both statement and layout, so the period given to the layout is the
    // one queried. The layout takes the dates as text, the way the boxes show them.
    const reports::TrxnRegFilter f = filter();
    const reports::SqlStatement s = reports::ShowDayBookQuery(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = reports::TRXNREG_FORP(f.fromText, f.toText);
    r.reportFile = QStringLiteral("TRXNREG_FORP.json");
    r.pickPrinter = true;
    return r;
}

// Adds no error handling: a refusal from ShowDayBook passes straight through, so a caller needs
// its own guard, as Export has with runAction.
void TrxnRegFoFrm::DayBookExp() { common::ExportReport(ShowDayBook(), common::ExportFormat::PaginatedText, 60, 15, true); }

void TrxnRegFoFrm::View() {
    kit::runAction(this, [this] { kit::ShowReport(ShowDayBook(), QStringLiteral("Transaction Register"), true, this); });
}

void TrxnRegFoFrm::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(ShowDayBook(), 60, 15, true); });
}

void TrxnRegFoFrm::Export() {
    // The success message waits for runAction to return true.
    if (kit::runAction(this, [this] { DayBookExp(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}
