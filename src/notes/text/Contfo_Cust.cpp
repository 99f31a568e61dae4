/*
 * Runs the window that gives one client's custodian charges for a trade date as a report, a text
 * export, a print or a grid. View, Export and DosPrint first pass checked(), then call
 * Gen_ContCustodian before they request the report for the same user, day and client. Show takes a
 * shorter way: it fills the grid from the rows of Get_Query, without checked() or
 * Gen_ContCustodian. The two text boxes are the only input, and they are validated as the focus
 * leaves them.
 */
#include "notes/text/Contfo_Cust.h"

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/window/report_view.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/custodian.h"
#include "platform/ui/messages.h"
#include "ui_Contfo_Cust.h"

namespace {
// The same name tests for the opener and opens it, so the button is enabled only for a window that
// can be opened.
const QString kClientHelp = QStringLiteral("clienthelp");
common::Session& ses() { return common::session(); }
}  // namespace

Contfo_Cust::Contfo_Cust(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Contfo_Cust>()) {
    ui_->setupUi(this);
    // Qt deletes the window once it is closed, so a pointer kept from open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The trade date starts as the server's day, which the workstation's clock does not affect.
    ui_->Text2->setText(common::GetServerDateText());
    kit::GridSpec spec;
    spec.headers = {"Code", "Name", "Symbol", "Expiry Date", "Strike Price", "Option Type", "Qty", "Mkt Rate", "Value", "Brok"};
    spec.minRows = 10;
    spec.readOnly = true;
    kit::fillGrid(ui_->Grid1, {}, spec);

    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) {
        // textEdited fires for typing but not for setText, so putting the capitals back does not
        // call this handler again.
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            if (t != t.toUpper()) box->setText(t.toUpper());
        });
        kit::selectAllOnFocus(box);
    }
    kit::onFocusOut(ui_->Text1, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text1->text();
            // An empty box may be left, so the user can move about freely; checked() asks for the
            // code when an action needs it.
            if (code.isEmpty() || common::PartyExists(code)) return;
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client"), ui::Icon::Information);
            ui_->Text1->setFocus();
        });
    });
    kit::onFocusOut(ui_->Text2, [this] {
        QString text = ui_->Text2->text();
        if (text.isEmpty()) return;
        // The box gets the date back in the form NormalizeDateText leaves in the local text.
        if (common::NormalizeDateText(text)) {
            ui_->Text2->setText(text);
            return;
        }
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
        ui_->Text2->setFocus();
    });

    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
            // Closing the help without a choice gives an empty code, and the one already typed
            // stays.
            if (!code.isEmpty()) ui_->Text1->setText(code);
        });
    });
    // Turns a member function into a slot that goes through kit::runAction. The returned lambda
    // holds f by value because it outlives this call.
    auto run = [this](void (Contfo_Cust::*f)()) { return [this, f] { kit::runAction(this, [this, f] { (this->*f)(); }); }; };
    connect(ui_->Command2, &QPushButton::clicked, this, run(&Contfo_Cust::View));
    connect(ui_->Command3, &QPushButton::clicked, this, run(&Contfo_Cust::DosPrint));
    connect(ui_->Command4, &QPushButton::clicked, this, run(&Contfo_Cust::Export));
    connect(ui_->Command6, &QPushButton::clicked, this, run(&Contfo_Cust::Show));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
    kit::keyClicks(this, Qt::Key_F11, ui_->Command2);
    kit::keyClicks(this, Qt::Key_F12, ui_->Command3);
    kit::keyClicks(this, Qt::Key_F7, ui_->Command4);
    kit::keyClicks(this, Qt::Key_F3, ui_->Command1);
    // The Show button names F8: the key runs it too.
    kit::keyClicks(this, Qt::Key_F8, ui_->Command6);
}

// Defined here because the unique_ptr can only delete a complete Ui::Contfo_Cust, which
// ui_Contfo_Cust.h supplies.
Contfo_Cust::~Contfo_Cust() = default;

Contfo_Cust* Contfo_Cust::open(QWidget* parent) { return kit::open<Contfo_Cust>(parent, kit::modeless); }

// Tests only that both boxes are filled, the date first, and puts the focus on the first empty
// one.
bool Contfo_Cust::checked() {
    if (ui_->Text2->text().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing!"), ui::Icon::Information);
        ui_->Text2->setFocus();
        return false;
    }
    if (ui_->Text1->text().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Client Code is missing"), ui::Icon::Information);
        ui_->Text1->setFocus();
        return false;
    }
    return true;
}

void Contfo_Cust::View() {
    if (!checked()) return;
    const QDate day = notes::boundDate(ui_->Text2->text()).toDate();
    // Comes before the report is requested, with the same user, day and client; the two calls must
    // stay in step.
    notes::Gen_ContCustodian(ses().Con1, ses().user, day, ui_->Text1->text());
    kit::ShowReport(notes::custodianRequest(ses().user, day, ui_->Text1->text()), QStringLiteral("Custodian Charges Report(F&O) "),
                       true, this);
}

// Does no checking of its own: Export and DosPrint call checked() first, and a new caller has to
// do the same.
void Contfo_Cust::STTExport() {
    const QDate day = notes::boundDate(ui_->Text2->text()).toDate();
    notes::Gen_ContCustodian(ses().Con1, ses().user, day, ui_->Text1->text());
    common::ExportReport(notes::custodianRequest(ses().user, day, ui_->Text1->text()), common::ExportFormat::PaginatedText, 42, 15,
                         false);
}

void Contfo_Cust::Export() {
    if (!checked()) return;
    STTExport();
    // Reached only when STTExport returns, so an exception there skips the message.
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Custodian Charges Report Exported Successfully"), ui::Icon::Information);
}

void Contfo_Cust::DosPrint() {
    if (!checked()) return;
    STTExport();
    // The script is given no file name, so the export has to be finished before it starts.
    common::StartPrintScript(QStringLiteral("printcont"));
}

void Contfo_Cust::Show() {
    const QVariant day = notes::boundDate(ui_->Text2->text());
    kit::GridSpec spec;
    spec.minRows = 10;
    spec.readOnly = true;
    QList<QStringList> rows;
    // Without a usable date the rows stay empty and the grid is still refilled, which clears the
    // result shown before. An empty client code is passed on to Get_Query as it is.
    if (!day.isNull()) rows = notes::custodianGridRows(ses().Con1, notes::Get_Query(ses().user, day.toDate(), ui_->Text1->text()));
    kit::fillGrid(ui_->Grid1, rows, spec);
}
