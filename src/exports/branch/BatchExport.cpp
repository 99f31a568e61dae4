/*
 * Gathers the operator's choices for a batch of branch text reports and runs them. Controls are
 * looked up by object name through two tables, so the names there must match the form. The
 * constructor fills in the defaults; Export checks the dates, has textRun turn the controls into a
 * TextRun and passes that to runBranchTextFiles. Failures are handled by the action wrapper, and
 * the closing message appears only after a run that reached its end.
 */
#include "exports/branch/BatchExport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "ui_BatchExport.h"

using namespace exports::branch;

namespace {

// The check box and the date boxes of each report, in the run's order.
struct Row {
    TextReport report;
    const char* check;
    const char* date;
    // Null for a report with a single date; only the Financial row has a second box.
    const char* dateTo;
};
// The control numbers follow no pattern (Confirmation pairs Check1 with Text2), so each pairing is
// spelled out and cannot be worked out from the row's position.
const Row kRows[] = {
    {TextReport::Financial, "Check5", "Text5", "Text13"},  {TextReport::DebtorCreditor, "Check6", "Text6", nullptr},
    {TextReport::Confirmation, "Check1", "Text2", nullptr}, {TextReport::DailyMtm, "Check3", "Text3", nullptr},
    {TextReport::FutureExpiry, "Check7", "Text4", nullptr}, {TextReport::OptionPremium, "Check8", "Text10", nullptr},
    {TextReport::OptionExpiry, "Check9", "Text11", nullptr}, {TextReport::BillSummary, "Check10", "Text12", nullptr},
    {TextReport::Portfolio, "Check11", "Text14", nullptr},  {TextReport::NetPosition, "Check4", "Text7", nullptr},
};

// Every date box, top to bottom; the daily MTM box (Text3) is checked only at Export.
const char* const kDateBoxes[] = {"Text5", "Text13", "Text6", "Text2", "Text3", "Text4", "Text10", "Text11", "Text12", "Text14", "Text7"};

}  // namespace

BatchExport::BatchExport(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::BatchExport>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    // The menu items click the buttons instead of calling the actions, so menu, shortcut and
    // button share one path, and a disabled button disables its shortcut's effect too.
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 [this] { ui_->Command1->click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { ui_->Command2->click(); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::selectAllOnFocus(ui_->Text1);
    for (const char* name : kDateBoxes) {
        // Text3 gets neither the selection on focus nor the check on leaving.
        if (QLatin1String(name) == QLatin1String("Text3")) continue;
        kit::selectAllOnFocus(box(name));
        kit::checkDateOnLeave(box(name));
    }
    for (const Row& r : kRows) findChild<QCheckBox*>(QLatin1String(r.check))->setChecked(true);
    ui_->Check2->setChecked(true);
    ui_->Check12->setChecked(false);

    const common::Session& s = common::session();
    // The Financial report starts with the whole financial year as its range, and Text6 with the
    // year's last day.
    ui_->Text5->setText(common::dateText(s.FinYearFrom));
    ui_->Text13->setText(common::dateText(s.FinYearTo));
    ui_->Text6->setText(common::dateText(s.FinYearTo));
    // A failure in here is handled by guarded and the constructor carries on, so the window still
    // opens; the steps after the failing one are skipped.
    kit::guarded(this, [this] {
        // Read once, so the boxes filled from it show the same day even when midnight passes
        // meanwhile.
        const QString today = common::GetServerDateText();
        for (QLineEdit* b : {ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text10, ui_->Text11, ui_->Text12, ui_->Text14}) b->setText(today);
        QString exchange;
        common::LoadExchangeParameters(exchange);
        common::FillBranchCombo(ui_->Combo1);
    });
    // Added outside the guarded block, so the entry is there even when loading the branches
    // failed. Adding to an empty combo box selects the new item, so the selection is cleared
    // afterwards and the operator starts without a branch.
    ui_->Combo1->addItem(QStringLiteral("All"));
    ui_->Combo1->setCurrentIndex(-1);
    ui_->Combo1->setEditText(QString());
}

BatchExport::~BatchExport() = default;

BatchExport* BatchExport::open(QWidget* parent) { return kit::open<BatchExport>(parent, kit::modeless); }

// Gives nullptr for a name the form does not have; callers use the result directly, so pass only
// names that exist on it.
QLineEdit* BatchExport::box(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

TextRun BatchExport::textRun(const QString& runDate) const {
    TextRun run;
    run.exportFolder = ui_->Text1->text();
    run.branch = ui_->Combo1->currentText().trimmed();
    // BranchFolder is the fallback when neither of the other two options is checked.
    run.layout = ui_->Option3->isChecked()   ? FolderLayout::ClientWise
                 : ui_->Option2->isChecked() ? FolderLayout::DateFolder
                                             : FolderLayout::BranchFolder;
    run.runDate = runDate;
    for (const Row& r : kRows) {
        // The dates are copied for unticked reports as well, so ticked is what tells whether a
        // report was chosen.
        ReportChoice& c = run[r.report];
        c.ticked = findChild<QCheckBox*>(QLatin1String(r.check))->isChecked();
        c.date = box(r.date)->text();
        if (r.dateTo) c.dateTo = box(r.dateTo)->text();
    }
    run.ignoreBfCf = ui_->Check2->isChecked();
    run.includeBfCf = ui_->Check12->isChecked();
    return run;
}

bool BatchExport::Export() {
    // Every date box is checked before anything is made, the daily MTM box too.
    for (const char* name : kDateBoxes)
        if (!common::CheckDateBox(box(name))) return false;
    // Declared outside the action so that the skipped codes are still at hand for the message
    // below.
    TextRunResult result;
    const bool done = kit::runAction(this, [&] {
        // The server's date is fetched inside the action, so a failure there is handled like one
        // from the run itself.
        TextRun run = textRun(common::GetServerDateText());
        // The run holds the window's thread, so the label is repainted at once and pending events
        // are processed at each step. User input is held back, which keeps a click from starting a
        // second export in the middle of this one.
        run.progress = [this](const QString& step) {
            ui_->Label17->setText(step);
            ui_->Label17->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // The refusal is recognised by its exact text, so a change of wording where it is thrown
        // would lose the focus change. It is thrown again with the same title, text and icon, plus
        // the box; other refusals pass through unchanged.
        try {
            result = runBranchTextFiles(run);
        } catch (const common::Refusal& r) {
            // The missing folder takes the focus back to its box.
            if (r.text() == QLatin1String("Specified Path Does not Exist!"))
                throw common::Refusal(r.title(), r.text(), r.icon(), ui_->Text1);
            throw;
        }
    });
    // Cleared before the outcome is looked at, so a failed run leaves no old step on display.
    ui_->Label17->clear();
    if (!done) return false;
    QString text = QStringLiteral("Batch Export Completed Successfully");
    // Skipped codes do not make the run fail: with "A/B" and "C/D" skipped, the message ends in
    // "A/B, C/D" and the result is still true.
    if (!result.skipped.isEmpty())
        text += QStringLiteral("\n\nNot written, the code is no file name: ") + result.skipped.join(QStringLiteral(", "));
    ui::message(this, QStringLiteral("Message"), text, ui::Icon::Information);
    return true;
}
