/*
 * Collects a date range, an exchange, a client and a branch, and turns them into one report of
 * combined derivatives bills. The constructor fills the boxes and wires the buttons. Viewing,
 * exporting and printing first check the branch, and these three and mailing then call prepare(),
 * which reads the boxes afresh through filters(), so a report follows what the window shows at
 * that moment. The work runs inside kit::runAction, whose result decides whether exporting and
 * mailing show their closing message.
 */
#include "reports/bills/Combills_FO.h"

#include <QPushButton>
#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "reports/bills/bill_runs.h"
#include "reports/bills/bill_statements.h"
#include "common/output/client_run_progress.h"
#include "reports/bills/output_menu.h"
#include "ui_Combills_FO.h"

Combills_FO::Combills_FO(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Combills_FO>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text3->setToday();
        kit::fillExchanges(ui_->Combo4, QStringLiteral("NFO"));
    });
    // The exchange can only be selected once the list is filled, so this follows the block above.
    kit::showCode(ui_->Combo4, common::session().exchange);
    // The casts give the braced list one element type; the date boxes are of a class derived from
    // QLineEdit, and the list would not compile with mixed pointer types.
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text3), ui_->Text2})
        kit::selectAllOnFocus(box);
    // The code is put in upper case before the lookup, so "ab12" is checked and later filtered as
    // "AB12". An empty box passes, as the client is optional.
    kit::onFocusOut(ui_->Text2, [this] {
        ui_->Text2->setText(ui_->Text2->text().toUpper());
        kit::guarded(this, [this] {
            if (!ui_->Text2->text().isEmpty() && !common::PartyExists(ui_->Text2->text()))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"),
                                   ui::Icon::Information, ui_->Text2);
        });
    });
    // Leaving the branch box only changes its case; whether the branch exists is checked by
    // branchKnown() when a report is asked for.
    kit::onFocusOut(ui_->Text4, [this] { ui_->Text4->setText(ui_->Text4->text().toUpper()); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command4);
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] { ui_->Text2->setText(kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client"))); });
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &Combills_FO::View_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &Combills_FO::DosPrint_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &Combills_FO::Export_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, &Combills_FO::Mail_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
Combills_FO::~Combills_FO() = default;

Combills_FO* Combills_FO::open(QWidget* parent) { return kit::open<Combills_FO>(parent, kit::modeless); }

// The dates are passed on as the text in the boxes, without being parsed here.
bills::CombinedFilters Combills_FO::filters() const {
    bills::CombinedFilters f;
    f.dateFrom = ui_->Text1->text();
    f.dateTo = ui_->Text3->text();
    f.exchange = ui_->Combo4->currentText();
    f.client = ui_->Text2->text();
    f.branch = ui_->Text4->text();
    return f;
}

// The exchange box is read twice, for the captions and within filters(), and both must name the
// same exchange, or the levies would be labelled for another one.
common::PreparedReport Combills_FO::prepare() const {
    const bills::LevyCaptions captions = bills::levyCaptions(ui_->Combo4->currentText());
    const common::SqlStatement s = bills::combinedBillStatement(filters());
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = bills::CombinedBillFO(ui_->Check1->isChecked());
    r.reportFile = QStringLiteral("CombinedBillFO.json");
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    // The lambda holds captions by reference, so it may run only while prepare() is still on the
    // stack; to keep it longer, capture by value.
    return bills::prepareArranged(r, [&captions](const report::Data& d) { return bills::combinedRows(d, captions); });
}

bool Combills_FO::branchKnown() {
    const QString branch = ui_->Text4->text();
    bool known = true;
    kit::guarded(this, [&] {
        if (!branch.isEmpty() && !common::BranchExists(branch)) {
            // Set before the throw, because the throw leaves the lambda at once and this variable
            // is what carries the answer to the caller.
            known = false;
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Branch"), ui::Icon::Information,
                               ui_->Text4);
        }
    });
    return known;
}

void Combills_FO::View_Click() {
    if (!branchKnown()) return;
    kit::runAction(this, [this] {
        bills::viewPrepared(this, prepare(), QStringLiteral("Combined Bills (F&&O) "));
    });
}

void Combills_FO::Export_Click() {
    if (!branchKnown()) return;
    if (kit::runAction(this, [this] { bills::exportBill(prepare(), common::FileKind::Text); }))
        ui::message(this, QString(), QStringLiteral("Mtm Bills Successfully Exported"), ui::Icon::None);
}

void Combills_FO::DosPrint_Click() {
    if (!branchKnown()) return;
    kit::runAction(this, [this] {
        // The file is written before the script starts, as the script prints what the export
        // leaves on disk. If prepare() or the export throws, the script is not started.
        bills::exportBill(prepare(), common::FileKind::Text);
        common::StartPrintScript(QStringLiteral("print"));
    });
}

void Combills_FO::Mail_Click() {
    // Declared outside the action so that the text is still there for the message after it.
    QString report;
    const bool done = kit::runAction(this, [this, &report] {
        bills::BillMail mail;
        mail.filePrefix = QStringLiteral("Combills_");
        mail.subject = [](const QString& client) {
            return QStringLiteral("Combined Bills(F&O)") + client + QLatin1Char('-') + client;
        };
        // Lives only inside the action, so the progress display is destroyed before the closing
        // message appears.
        common::ClientRunProgress progress(this, QStringLiteral("Email"));
        report = common::mailRunReport(bills::mailBills(prepare(), mail, &progress),
                                      QStringLiteral("Combined Bills(F&O) Emailed to Clients Successfully"));
    });
    if (done) ui::message(this, QStringLiteral("Message"), report, ui::Icon::Information);
}
