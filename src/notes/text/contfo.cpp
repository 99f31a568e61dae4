/*
 * Turns the controls of a window into one filter and makes contract notes from it on screen, on
 * the printer or as an export. The constructor connects the signals and then fills the lists. View
 * and DosPrint ask planNote for a layout, number the contracts with Gen_Cont when that is ticked,
 * and then run the layout into report.txt or fall back to the generic note; Export goes straight
 * to the generic note. The order of refusal, numbering and output matters, because numbering is
 * not taken back by a later step.
 */
#include "notes/text/contfo.h"

#include <QDir>
#include <QStyle>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/text/FrmContView.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/dispatch.h"
#include "notes/text/generic_note.h"
#include "notes/text/layouts.h"
#include "platform/files/text_files.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "schema/installer/ddl.h"
#include "ui_contfo.h"

namespace {
const QString kCaption = QStringLiteral("Contract Note(F&O)");
// These names are looked up among the registered openers at run time, so they must match the
// registered spelling exactly.
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kScripHelp = QStringLiteral("frmscriphelp");
const QString kOpenFile = QStringLiteral("OpenAndExporeFile");

common::Session& ses() { return common::session(); }

// runLayout passes this path to the layout run and View opens the same path afterwards, so both
// have to take it from here.
QString reportPath() { return QDir(files::programFolder()).filePath(QStringLiteral("report.txt")); }

// The contact columns of the contract rows, through the schema helpers (nothing is sent when they
// are there already, as the installer's steps make them).
void upgradeContractTable() {
    schema::Ddl ddl(ses().Con1, ses().user);
    const QString table = QStringLiteral("FOPARTYCONT");
    for (const auto& [column, type] : {std::pair{"CONT_ADD1", "varchar(150)"}, {"CONT_ADD2", "varchar(150)"}, {"CONT_ADD3", "varchar(150)"},
                                       {"CONT_ADD4", "varchar(150)"}, {"CONT_CITY", "varchar(50)"}, {"CONT_PIN", "varchar(6)"},
                                       {"CONT_STATE", "varchar(30)"}})
        ddl.ensureColumn(table, QLatin1String(column), QLatin1String(type));
    ddl.ensureColumnAtLeast(table, QStringLiteral("CONT_PHNOS"), QStringLiteral("varchar(80)"));
    ddl.ensureColumn(table, QStringLiteral("CONT_MOBILENOS"), QStringLiteral("varchar(20)"));
    ddl.ensureColumn(table, QStringLiteral("CONT_EMAILNO"), QStringLiteral("varchar(150)"));
}
}  // namespace

contfo::contfo(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::contfo>()) {
    ui_->setupUi(this);
    // Closing the window deletes the object, so a pointer obtained from open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    wire();
    load();
}

contfo::~contfo() = default;

contfo* contfo::open(QWidget* parent) { return kit::open<contfo>(parent, kit::modeless); }

report::Viewer* contfo::crv() const { return ui_->crv; }

void contfo::load() {
    const QString today = common::GetServerDateText();
    ui_->Text1->setText(today);
    ui_->Text4->setText(today);
    common::FillBranchCombo(ui_->Combo1);
    common::FillSubBranchCombo(ui_->Combo5);
    common::FillGroupClientCombo(ui_->Combo2);
    // Index -1 selects nothing, so filter() passes empty texts for branch, sub-branch and group
    // until the user picks one. The lists with fixed entries are not cleared this way.
    for (QComboBox* c : {ui_->Combo1, ui_->Combo5, ui_->Combo2}) c->setCurrentIndex(-1);
    ui_->Combo3->addItems({QStringLiteral("E"), QStringLiteral("M")});
    ui_->Combo4->addItems({QStringLiteral("All"), QStringLiteral("Normal"), QStringLiteral("Digital")});
    ui_->Combo7->addItems({QStringLiteral("N"), QStringLiteral("O")});
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo6);
    // Added whether or not the list was filled above, so there is at least one entry and the
    // fallback to index 0 always has something to select.
    ui_->Combo6->addItem(QStringLiteral("NFO"));
    // The toolbar's exchange when the list has it, else the list's first entry.
    const int at = ui_->Combo6->findText(ses().exchange);
    ui_->Combo6->setCurrentIndex(at >= 0 ? at : 0);
    // Runs each time the window opens, before the user can start an action that reads or writes
    // the contract rows.
    upgradeContractTable();
}

void contfo::wire() {
    kit::enterMovesNext(this);
    // Wraps a member function as a slot that goes through kit::runAction. The pointer f is
    // captured by value because the slot is called long after wire() has returned.
    auto run = [this](void (contfo::*f)()) { return [this, f] { kit::runAction(this, [this, f] { (this->*f)(); }); }; };
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        // View refuses an empty from-date before anything else.
        if (ui_->Text1->text().isEmpty()) {
            ui::message(this, kCaption, QStringLiteral("Enter Trade Date"), ui::Icon::Critical);
            ui_->Text1->setFocus();
            return;
        }
        kit::runAction(this, [this] { View(); });
    });
    connect(ui_->Command3, &QPushButton::clicked, this, run(&contfo::DosPrint));
    connect(ui_->Command4, &QPushButton::clicked, this, run(&contfo::Export));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);

    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    // Without a registered client list the button is disabled from the start, so a click never
    // asks for an opener that is not there.
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] { kit::guarded(this, [this] { pickClient(); }); });
    // F2 on the Exit button shows the scrip list.
    kit::onKey(this, Qt::Key_F2, [this] {
        if (ui_->Command5->hasFocus() && kit::hasOpener(kScripHelp)) kit::guarded(this, [this] { kit::openByName(kScripHelp, this, {{QStringLiteral("modeless"), true}}); });
    });

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    // The menu items click the buttons instead of calling the methods, so the F11 key passes the
    // same from-date check as the button, and a disabled button stays without effect from the menu
    // too.
    kit::addItem(this, options, QStringLiteral("mnuView"), QStringLiteral("View"), Qt::Key_F11, [this] { ui_->Command2->click(); });
    kit::addItem(this, options, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), Qt::Key_F12, [this] { ui_->Command3->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), Qt::Key_F7, [this] { ui_->Command4->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { ui_->Command5->click(); });
    kit::addBarItem(this, QStringLiteral("mnuContView"), QStringLiteral("Contract View"), [this] {
        kit::guarded(this, [this] { FrmContView::showFor(this, filter()); });
    });

    // The date boxes: a date typed without dashes is rewritten; the from-date follows into "To".
    kit::onFocusOut(ui_->Text1, [this] {
        // The box is rewritten first so that the "To" box receives the rewritten text. A date that
        // cannot be read leaves "To" as it is, while a readable one replaces it every time this
        // box loses focus, even if "To" was set by hand before.
        common::setdateformat(ui_->Text1);
        if (common::readDateText(ui_->Text1->text())) ui_->Text4->setText(ui_->Text1->text());
    });
    kit::onFocusOut(ui_->Text4, [this] { common::setdateformat(ui_->Text4); });
    // textEdited fires for typing but not for setText, so the correction does not call itself.
    // setText moves the cursor to the end, hence the saved position: typing b between A and C
    // gives ABC with the cursor still after the B.
    connect(ui_->Text2, &QLineEdit::textEdited, ui_->Text2, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int at = ui_->Text2->cursorPosition();
            ui_->Text2->setText(t.toUpper());
            ui_->Text2->setCursorPosition(at);
        }
    });
    kit::onFocusOut(ui_->Text2, [this] { kit::guarded(this, [this] { leaveClientFrom(); }); });
}

// Leaving the box with a known code copies it into the upper limit, so the range becomes that one
// client until Text3 is changed. An empty box passes without a message and leaves Text3 alone; an
// unknown code brings the focus back.
void contfo::leaveClientFrom() {
    const QString code = ui_->Text2->text();
    if (code.isEmpty()) return;
    if (common::PartyExists(code)) {
        ui_->Text3->setText(code);
        return;
    }
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
    ui_->Text2->setFocus();
}

// Closing the list without a choice gives an empty code and changes nothing. Both boxes are set
// here because setText alone does not run the focus-out step that copies the code.
void contfo::pickClient() {
    const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    if (code.isEmpty()) return;
    ui_->Text2->setText(code);
    ui_->Text3->setText(code);
}

// Each call reads the controls anew, so an action takes one copy and hands it to the numbering and
// the output alike; both then work on the same range. Client, branch, sub-branch and group are
// trimmed, so a box holding only blanks counts as empty, while the dates and fixed choices pass as
// they stand.
notes::ContractNoteFilter contfo::filter() const {
    notes::ContractNoteFilter f;
    f.dateFrom = ui_->Text1->text();
    f.dateTo = ui_->Text4->text();
    f.clientFrom = ui_->Text2->text().trimmed();
    f.clientTo = ui_->Text3->text().trimmed();
    f.branch = ui_->Combo1->currentText().trimmed();
    f.group = ui_->Combo2->currentText().trimmed();
    f.subBranch = ui_->Combo5->currentText().trimmed();
    f.contractType = ui_->Combo4->currentText();
    f.exchange = ui_->Combo6->currentText();
    f.sttType = ui_->Combo3->currentText();
    f.variant = ui_->Combo7->currentText();
    f.generate = ui_->Check1->isChecked();
    f.dateRange = ui_->Check2->isChecked();
    f.excludeExAs = ui_->Check3->isChecked();
    f.custodialOnly = ui_->Check4->isChecked();
    f.includeBfCf = ui_->Check5->isChecked();
    f.withoutTaxes = ui_->Check6->isChecked();
    return f;
}

// An empty name passes, since it stands for the generic note. The exception leaves the calling
// action at once, which is why the callers run this before Gen_Cont: a refused layout then leaves
// the contract numbers untouched.
void contfo::refuseUnbuilt(const QString& layout) const {
    if (layout.isEmpty() || notes::findLayout(layout)) return;
    throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("The contract note layout %1 is not built yet.").arg(layout),
                       ui::Icon::Information);
}

// The layout must be one that findLayout knows, because its result is dereferenced without a test;
// View and DosPrint make sure of that through refuseUnbuilt and their check for an empty name.
notes::RunOutcome contfo::runLayout(const QString& layout, const notes::ContractNoteFilter& f) {
    notes::TextRunHooks hooks;
    hooks.written = [this] { ui::message(this, QStringLiteral("Message"), QStringLiteral("Contract Notes  Genrated"), ui::Icon::Information); };
    hooks.startScript = [](const QString& script) { common::StartPrintScript(script); };
    return notes::runTextLayout(*notes::findLayout(layout), ses().Con1, ses().user, f, reportPath(), hooks);
}

void contfo::showcontfo(const notes::ContractNoteFilter& f) {
    const common::PreparedReport p = common::PrepareReport(notes::genericNoteRequest(ses().Con1, ses().user, f));
    ui_->crv->setReportSource(p.def, p.data);
    ui_->crv->viewReport();
}

void contfo::View() {
    const notes::ContractNoteFilter f = filter();
    const notes::NotePlan plan = notes::planNote(notes::NoteAction::View, ses().CompanyName, ses().CompanyPrefix, f.variant);
    refuseUnbuilt(plan.layout);
    // Numbering is finished before the question is asked, so answering No only skips the viewing
    // and keeps the new contract numbers.
    if (f.generate) {
        notes::Gen_Cont(ses().Con1, ses().user, f, ses().CompanyName);
        if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Contract Note Generated Successfully. Want to View? ")))
            return;
    }
    if (plan.layout.isEmpty()) {
        showcontfo(f);
        return;
    }
    runLayout(plan.layout, f);
    // Has to follow the run, because the file it opens is the one the layout has just been told to
    // write.
    if (plan.notepad) kit::openByName(kOpenFile, this, {{QStringLiteral("path"), reportPath()}});
}

void contfo::DosPrint() {
    const notes::ContractNoteFilter f = filter();
    const notes::NotePlan plan = notes::planNote(notes::NoteAction::DosPrint, ses().CompanyName, ses().CompanyPrefix, f.variant);
    refuseUnbuilt(plan.layout);
    if (f.generate) notes::Gen_Cont(ses().Con1, ses().user, f, ses().CompanyName);
    // Stays false on the generic path, so printcont is started below after contfo_export; a layout
    // that reports printStarted keeps it from running a second time.
    bool printed = false;
    if (plan.layout.isEmpty()) notes::contfo_export(ses().Con1, ses().user, f);
    else printed = runLayout(plan.layout, f).printStarted;
    // One print per action: the script runs here only when the layout started none.
    if (!printed) common::StartPrintScript(QStringLiteral("printcont"));
}

// No plan is asked for here, so neither the company nor the variant picks a layout: the generic
// note is written in every case, after the numbering when that is ticked.
void contfo::Export() {
    const notes::ContractNoteFilter f = filter();
    if (f.generate) notes::Gen_Cont(ses().Con1, ses().user, f, ses().CompanyName);
    notes::contfo_export(ses().Con1, ses().user, f);
    ui::message(this, ui::programTitle(), QStringLiteral("F&O Contract Note Exported"), ui::Icon::None);
}
