/*
 * Shows F&O brokerage slabs either in a grid or as a report, with the option buttons deciding
 * which way View goes. Both ways take their rows from the same filter(), made of the kind code,
 * the branch and the client text. DosPrint and Export share textOut, which runs the report view
 * first and writes the text only after that has succeeded. The kind code lives in a label that
 * showKindCode has to keep in step with the chosen description.
 */
#include "masters/brokerage/FrmFoBrok.h"

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "masters/brokerage/client_pick.h"
#include "platform/ui/messages.h"
#include "ui_FrmFoBrok.h"

using namespace brokerage;

FrmFoBrok::FrmFoBrok(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmFoBrok>()) {
    ui_->setupUi(this);
    QMenu* option = kit::addMenu(this, QStringLiteral("mnuOption"), QStringLiteral("Option"));
    QAction* clientHelp = kit::addItem(this, option, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"),
                                       QKeySequence(Qt::Key_F3), [this] { ui_->cmdClientHelp->click(); });
    QAction* branchHelp = kit::addItem(this, option, QStringLiteral("mnuBranchHelp"), QStringLiteral("Branch Help"), {},
                                       [this] { ui_->cmdBranchHelp->click(); });
    kit::addItem(this, option, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12),
                 [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    kit::addItem(this, option, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdView, &QPushButton::clicked, this, [this] { View(); });
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, [this] { DosPrint(); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);

    pickButton(ui_->cmdClientHelp, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->txtClient->setText(p.code);
        ui_->txtName->setText(p.name);
    });
    pickButton(ui_->cmdBranchHelp, QStringLiteral("BRHELP"), [this](const Picked& p) { ui_->txtBranch->setText(p.code); });
    // The menu items click these buttons, so they take over their enabled state; this is done
    // once, after pickButton has set the buttons up.
    clientHelp->setEnabled(ui_->cmdClientHelp->isEnabled());
    branchHelp->setEnabled(ui_->cmdBranchHelp->isEnabled());

    connect(ui_->cboKind, &QComboBox::activated, this, &FrmFoBrok::showKindCode);
    // activated reports only a pick from the list; leaving the box covers a text that changed in
    // another way.
    kit::onFocusOut(ui_->cboKind, [this] { showKindCode(); });
    // In the grid view the grid follows each keystroke.
    connect(ui_->txtClient, &QLineEdit::textChanged, this, [this] {
        if (!reportView()) View();
    });
    kit::onFocusOut(ui_->txtClient, [this] {
        kit::guarded(this, [this] { ui_->txtName->setText(common::GetPartyName(ui_->txtClient->text())); });
    });
    // Printing and exporting work from the report alone, so their buttons follow its option
    // button. The menu items are not switched here; textOut turns them away in the grid view.
    connect(ui_->optReport, &QRadioButton::toggled, this, [this](bool report) {
        ui_->cmdDosPrint->setEnabled(report);
        ui_->cmdExport->setEnabled(report);
    });
    ui_->optGrid->setChecked(true);
    kit::guarded(this, [this] {
        ui_->cboKind->addItems(brokKindDescriptions());
        ui_->cboKind->setCurrentText(QString());
    });
}

FrmFoBrok::~FrmFoBrok() = default;

void FrmFoBrok::open(QWidget* parent) { kit::open<FrmFoBrok>(parent, kit::modal); }

bool FrmFoBrok::reportView() const { return ui_->optReport->isChecked(); }

// The label is more than display: filter() reads the kind code from it, so a kind whose code was
// not looked up would not take part in the selection.
void FrmFoBrok::showKindCode() {
    kit::guarded(this, [this] { ui_->lblKind->setText(brokKindCode(ui_->cboKind->currentText())); });
}

SlabReportFilter FrmFoBrok::filter() const { return {ui_->lblKind->text(), ui_->txtBranch->text(), ui_->txtClient->text()}; }

// The grid branch runs as an action and refills the grid. The report branch builds a request and
// either opens the viewer or, with showViewer false, only prepares the report, so the same path
// can run without a window.
bool FrmFoBrok::View() {
    if (!reportView()) {
        return kit::runAction(this, [this] {
            kit::GridSpec spec;
            spec.headers = kSlabReportHeaders;
            spec.minRows = 1;
            spec.readOnly = true;
            kit::fillGrid(ui_->grdSlabs, slabReportRows(filter()), spec);
        });
    }
    // No hourglass while the operator reads the report in the viewer.
    return kit::guarded(this, [this] {
        const common::ReportRequest r = slabReportRequest(filter());
        if (showViewer) kit::ShowReport(r, QStringLiteral("Client Brokerage Slab Report"), true, this);
        else common::PrepareReport(r);
    });
}

// The text is written after the viewer has been closed; nothing happens in the grid view.
bool FrmFoBrok::textOut(bool print) {
    // F12 and F7 reach this in the grid view too, where it returns false without a message. In the
    // report view View() goes first, and a failure there stops the text output.
    if (!reportView() || !View()) return false;
    return kit::runAction(this, [&] {
        // The request is built again from the boxes, not handed over from View, which returns only
        // success or failure.
        const common::ReportRequest r = slabReportRequest(filter());
        if (print) common::DosPrint(r, 60, 12, false);
        else common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, false);
    });
}

bool FrmFoBrok::DosPrint() { return textOut(true); }

bool FrmFoBrok::Export() {
    // A false result covers both the grid view and a failed run, so the success message appears
    // only after the text was written.
    if (!textOut(false)) return false;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully!"));
    return true;
}
