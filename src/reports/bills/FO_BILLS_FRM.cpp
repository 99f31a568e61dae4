/*
 * Prepares derivatives bills from the window's filters and views, exports, prints, mails or files
 * them per client. The handlers go through request(), which joins filters() with the layout
 * choices, and hand the prepared bill to the chosen output. Two settings travel outside the
 * filters, in the shared session: the picked clients and the print tag flag. They outlast a single
 * call, so the handlers set the flag before the request is built, and the window clears the picked
 * clients when it goes away.
 */
#include "reports/bills/FO_BILLS_FRM.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/files/text_files.h"
#include "reports/bills/bill_runs.h"
#include "common/output/client_run_progress.h"
#include "reports/bills/output_menu.h"
#include "ui_FO_BILLS_FRM.h"

namespace {

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");

// Refuses an unknown client code and keeps the focus in its box.
void checkClient(QLineEdit* box) {
    // An empty box passes, since both ends of the client range are optional.
    if (!box->text().isEmpty() && !common::PartyExists(box->text()))
        throw kit::Refusal(kValidate, QStringLiteral("Invalid Client Code!"), ui::Icon::Information, box);
}

}  // namespace

FO_BILLS_FRM::FO_BILLS_FRM(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FO_BILLS_FRM>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command7, QStyle::SP_FileDialogListView);
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    ui_->Command7->setEnabled(kit::hasOpener(QStringLiteral("ClientHelpNew")));
    ui_->Command1->setToolTip(QStringLiteral("View(Ctrl+S)"));
    ui_->Command5->setToolTip(QStringLiteral("View(Ctrl+S)"));
    ui_->Command2->setToolTip(QStringLiteral("Dos Print(Ctrl+P)"));
    ui_->Command3->setToolTip(QStringLiteral("Export(Ctrl+X)"));
    ui_->Command4->setToolTip(QStringLiteral("Exit(Ctrl+E)"));
    // The blank first entries let branch, group and sub-branch stay unchosen, in which case
    // currentText() is empty.
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Combo2->addItem(QString());
        common::FillBranchCombo(ui_->Combo2);
        ui_->Combo3->addItem(QString());
        common::FillGroupClientCombo(ui_->Combo3);
        ui_->Combo5->addItem(QString());
        common::FillSubBranchCombo(ui_->Combo5);
        kit::fillExchanges(ui_->Combo4, QStringLiteral("NFO"));
    });
    kit::showCode(ui_->Combo4, common::session().exchange);
    // The starting root for the folder export; FolderExport_Click reads whatever the box holds by
    // then.
    ui_->Text5->setText(files::programFolder());

    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text4), ui_->Text2, ui_->Text3})
        kit::selectAllOnFocus(box);
    kit::onFocusOut(ui_->Text1, [this] {
        // The box rewrites its own text after this; the copy takes the rewritten form.
        const QString text = common::rewriteDateText(ui_->Text1->text());
        // Leaving the first date overwrites the last one, so a range has to be entered from first
        // to last. A text that is no valid date leaves the last date alone.
        if (common::dateOf(text).isValid()) ui_->Text4->setText(text);
    });
    kit::onFocusOut(ui_->Text2, [this] {
        ui_->Text2->setText(ui_->Text2->text().toUpper());
        kit::guarded(this, [this] {
            // Must come before the copy: an unknown code throws here and so never reaches the
            // last-client box.
            checkClient(ui_->Text2);
            // A known first code becomes the last code too, so entering "AB12" alone asks for just
            // that client. A wider range needs the last code entered afterwards.
            if (!ui_->Text2->text().isEmpty()) ui_->Text3->setText(ui_->Text2->text());
        });
    });
    kit::onFocusOut(ui_->Text3, [this] {
        ui_->Text3->setText(ui_->Text3->text().toUpper());
        kit::guarded(this, [this] { checkClient(ui_->Text3); });
    });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command4);
    // The keys the buttons' captions name.
    kit::keyClicks(this, QKeySequence(Qt::Key_F11), ui_->Command1);
    kit::keyClicks(this, QKeySequence(Qt::Key_F12), ui_->Command2);
    kit::keyClicks(this, QKeySequence(Qt::Key_F7), ui_->Command3);

    // The flag is written straight to the session, where it outlives this window. The clicked
    // signal comes from the user only, not from setChecked(), so code that changes the box must
    // set the flag itself, as Mail_Click does.
    connect(ui_->Check2, &QCheckBox::clicked, this, [](bool on) { common::session().ConsiderPrintTag = on; });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            // One pick fills both ends of the range, so the report covers that one client.
            const QString code = kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client"));
            ui_->Text2->setText(code);
            ui_->Text3->setText(code);
        });
    });
    connect(ui_->Command7, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            // The result of the call is not used: this help leaves its choice in the session's
            // SelectedParties, and showPicked() reads it from there.
            kit::openByName(QStringLiteral("ClientHelpNew"), this);
            showPicked();
        });
    });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { refresh(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &FO_BILLS_FRM::View_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &FO_BILLS_FRM::DosPrint_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &FO_BILLS_FRM::Export_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, &FO_BILLS_FRM::Mail_Click);
    connect(ui_->Command9, &QPushButton::clicked, this, &FO_BILLS_FRM::FolderExport_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

// Repeats the clearing done in closeEvent, because a window deleted along with its parent receives
// no close event.
FO_BILLS_FRM::~FO_BILLS_FRM() { common::session().SelectedParties = {}; }

FO_BILLS_FRM* FO_BILLS_FRM::open(QWidget* parent) { return kit::open<FO_BILLS_FRM>(parent, kit::modeless); }

void FO_BILLS_FRM::closeEvent(QCloseEvent* e) {
    // The picked clients belong to this window: no later report inherits them.
    common::session().SelectedParties = {};
    QWidget::closeEvent(e);
}

void FO_BILLS_FRM::showPicked() {
    // Emptied first, so that picking again replaces the shown clients instead of adding to them.
    ui_->Combo1->clear();
    const auto& picked = common::session().SelectedParties;
    // Reads fifteen slots by index, so SelectedParties must hold at least that many; slots without
    // a client show as blank entries.
    for (int i = 0; i < 15; ++i) ui_->Combo1->addItem(picked[i]);
}

// Clears the session and the list together, as the list is only a copy of what the session holds.
void FO_BILLS_FRM::refresh() {
    common::session().SelectedParties = {};
    ui_->Combo1->clear();
}

// Tests the options in turn, and with none of them checked the answer is "ALL". Option2 is not
// among them: it is handed to the layout by request().
QString FO_BILLS_FRM::billType() const {
    if (ui_->Option3->isChecked()) return QStringLiteral("FDLY");
    if (ui_->Option4->isChecked()) return QStringLiteral("OPTDLY");
    if (ui_->Option5->isChecked()) return QStringLiteral("FEXP");
    if (ui_->Option6->isChecked()) return QStringLiteral("OPEXP");
    if (ui_->Option7->isChecked()) return QStringLiteral("OPTEXAS");
    return QStringLiteral("ALL");
}

bills::BillFilters FO_BILLS_FRM::filters() const {
    bills::BillFilters f;
    f.billType = billType();
    f.dateFrom = ui_->Text1->text();
    f.dateTo = ui_->Text4->text();
    f.branch = ui_->Combo2->currentText();
    f.clientFrom = ui_->Text2->text();
    f.clientTo = ui_->Text3->text();
    // Check1 decides which trade book the bills are read from: foctrnmast when ticked, SLBTRNMAST
    // otherwise.
    f.tradeBook = ui_->Check1->isChecked() ? QStringLiteral("foctrnmast") : QStringLiteral("SLBTRNMAST");
    f.exchange = ui_->Combo4->currentText();
    f.subBranch = ui_->Combo5->currentText();
    return f;
}

// Neither the picked clients nor the print tag flag is passed here. Both stay in the session, so
// they have to be right before this is called.
common::ReportRequest FO_BILLS_FRM::request() const {
    return bills::billRequest(filters(), ui_->Check5->isChecked(), ui_->Option2->isChecked());
}

void FO_BILLS_FRM::View_Click() {
    kit::runAction(this, [this] {
        bills::viewPrepared(this, bills::prepareBill(request()), QStringLiteral("Daily MTM Bills "));
    });
}

void FO_BILLS_FRM::DosPrint_Click() {
    const bool printTags = bills::dosPrintAppliesPrintTags();
    // Set ahead of the action, because the request is built inside it.
    if (printTags) common::session().ConsiderPrintTag = true;
    kit::runAction(this, [this] {
        // The print script prints report.txt, so Dos Print writes it whatever the PDF box says.
        bills::exportBill(bills::prepareBill(request()), common::FileKind::Text);
        common::StartPrintScript(QStringLiteral("print"));
    });
    // The result of the action is not looked at, so the flag is cleared after a failed or refused
    // print as well.
    if (printTags) common::session().ConsiderPrintTag = false;
}

void FO_BILLS_FRM::Export_Click() {
    const bool done = kit::runAction(this, [this] {
        bills::exportBill(bills::prepareBill(request()),
                          ui_->Check6->isChecked() ? common::FileKind::Pdf : common::FileKind::Text);
    });
    if (done) ui::message(this, QString(), QStringLiteral("Mtm Bills Successfully Exported"), ui::Icon::None);
}

void FO_BILLS_FRM::Mail_Click() {
    // Mailed bills never filter on print tags.
    ui_->Check2->setChecked(false);
    // Unticking the box from code does not fire its clicked handler, so the session flag is
    // cleared separately.
    common::session().ConsiderPrintTag = false;
    QString report;
    const bool done = kit::runAction(this, [this, &report] {
        const bills::BillFilters f = filters();
        // For 01-03-2024 to 05-03-2024 and client AB12 the full sentence reads "Daily MTM Bill of
        // F&O Segment 01-03-2024 to 05-03-2024-AB12". Check3 decides whether it becomes the
        // subject or the body under a fixed subject.
        const QString text = QStringLiteral("Daily MTM Bill of F&O Segment %1 to %2-").arg(f.dateFrom, f.dateTo);
        bills::BillMail mail;
        mail.filePrefix = QStringLiteral("DailyBill_");
        mail.kind = ui_->Check6->isChecked() ? common::FileKind::Pdf : common::FileKind::Text;
        if (ui_->Check3->isChecked()) {
            mail.subject = [text](const QString& client) { return text + client; };
        } else {
            mail.subject = [](const QString&) { return QStringLiteral("Daily MTM Bill"); };
            mail.body = [text](const QString& client) { return text + client; };
        }
        // Prepared once for the whole run, and before the progress display exists, so a refusal
        // here comes up without one.
        const common::PreparedReport bill = bills::prepareBill(request());
        common::ClientRunProgress progress(this, QStringLiteral("E-Mail"));
        report = common::mailRunReport(bills::mailBills(bill, mail, &progress),
                                      QStringLiteral("MTM Bills Emailed to Clients Successfully"));
    });
    if (done) ui::message(this, kMessage, report, ui::Icon::Information);
}

void FO_BILLS_FRM::FolderExport_Click() {
    // The root is checked before any bill is prepared; if it fails, the focus goes back to the box
    // to be corrected.
    if (!common::CheckExportRoot(this, ui_->Text5->text())) {
        ui_->Text5->setFocus();
        return;
    }
    const bool done = kit::runAction(this, [this] {
        const common::PreparedReport bill = bills::prepareBill(request());
        common::ClientRunProgress progress(this, QStringLiteral("Export"));
        bills::exportBillsToDatedFolders(bill, ui_->Text5->text(), ui_->Check4->isChecked(), &progress);
    });
    if (done)
        ui::message(this, kMessage, QStringLiteral("Bills Exported to Folder Successfully"), ui::Icon::Information);
}
