/*
 * Builds an ageing report request from the boxes of a window and sends it to the viewer, the print
 * script or a text file. Menu items and buttons lead to the same slots, and View, DosPrint and
 * Export all get their request from ShowSTTRep, so the date check and the filled ranges are the
 * same for the three. ShowSTTRep reads the boxes through filter(). The range boxes are for
 * display: they are derived from the as-on date and filter() does not read them.
 */
#include "reports/accounts/AgeDCListFrm2.h"

#include <QTimer>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_AgeDCListFrm2.h"

namespace {

// The help windows are looked up by these names at run time, so this code needs none of their
// headers; a name without an opener leaves its button disabled.
const QString kBranchHelp = QStringLiteral("branchhelp");
const QString kSubBranchHelp = QStringLiteral("subbranchhelp");

}  // namespace

AgeDCListFrm2::AgeDCListFrm2(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AgeDCListFrm2>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* option = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, option, QStringLiteral("m_branchhelp"), QStringLiteral("Branch Help"), QKeySequence(Qt::Key_F5), [this] { branchHelp(); });
    kit::addItem(this, option, QStringLiteral("m_subBrHelp"), QStringLiteral("Sub Branch Help"), QKeySequence(Qt::Key_F6),
                 [this] { subBranchHelp(); });
    kit::addItem(this, option, QStringLiteral("m_view"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("m_print"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("m_export"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    kit::addItem(this, option, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &AgeDCListFrm2::View);
    connect(ui_->Command2, &QPushButton::clicked, this, &AgeDCListFrm2::DosPrint);
    connect(ui_->Command3, &QPushButton::clicked, this, &AgeDCListFrm2::Export);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command5, &QPushButton::clicked, this, &AgeDCListFrm2::branchHelp);
    connect(ui_->Command6, &QPushButton::clicked, this, &AgeDCListFrm2::subBranchHelp);
    ui_->Command5->setEnabled(kit::hasOpener(kBranchHelp));
    ui_->Command6->setEnabled(kit::hasOpener(kSubBranchHelp));
    // clicked is not emitted by setChecked, so ticking the box from code would not load the
    // settlements.
    connect(ui_->Check3, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked) {
            kit::guarded(this, [this] { GetRateSettno(); });
        } else {
            // Emptied so that filter() does not pass on settlements left over from an earlier
            // tick.
            ui_->Text20->clear();
            ui_->Text21->clear();
        }
    });
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text17, ui_->Text18, ui_->Text19, ui_->Text20, ui_->Text21}) kit::selectAllOnFocus(box);
    for (QLineEdit* box : {ui_->Text17, ui_->Text18, ui_->Text20, ui_->Text21}) ui::typeCapitals(box);
    // Checked after the focus has moved, so the box can take it back.
    kit::onFocusOut(ui_->Text1, [this] {
        // With this as the context object, the call is dropped when the window is destroyed before
        // the timer fires, which closing it can cause.
        QTimer::singleShot(0, this, [this] {
            if (!ui_->Text1->hasFocus()) Text1_LostFocus();
        });
    });
    // Setting the text does not fill the range boxes; that happens when the focus leaves the box
    // or a report is built.
    ui_->Text1->setText(common::dateText(common::session().FinYearTo));
}

// Defined here because the header only declares Ui::AgeDCListFrm2, and unique_ptr needs the
// complete type to delete it.
AgeDCListFrm2::~AgeDCListFrm2() = default;

AgeDCListFrm2* AgeDCListFrm2::open(QWidget* parent) { return kit::open<AgeDCListFrm2>(parent, kit::mdiChild); }

void AgeDCListFrm2::fillRanges(const QDate& asOn) {
    const reports::AgeRanges r = reports::ageRanges(asOn);
    QLineEdit* const lower[] = {ui_->Text2, ui_->Text4, ui_->Text6, ui_->Text8, ui_->Text10, ui_->Text12, ui_->Text14};
    QLineEdit* const upper[] = {ui_->Text3, ui_->Text5, ui_->Text7, ui_->Text9, ui_->Text11, ui_->Text13, ui_->Text15, ui_->Text16};
    // There are eight upper ends but seven lower ones: at k = 7 only Text16 is written, and
    // lower[7] would read past the array.
    for (int k = 0; k < 8; ++k) {
        if (k < 7) lower[k]->setText(common::dateText(r.lower[k]));
        upper[k]->setText(common::dateText(r.upper[k]));
    }
}

void AgeDCListFrm2::Text1_LostFocus() {
    // An empty box passes without a check. On both early exits the range boxes keep the dates they
    // had.
    if (ui_->Text1->text().isEmpty() || !common::CheckDateBox(ui_->Text1)) return;
    fillRanges(common::dateOf(ui_->Text1->text()));
}

void AgeDCListFrm2::GetRateSettno() {
    // Cleared before the lookup, so that if it throws the boxes are empty instead of showing
    // earlier settlements.
    ui_->Text20->clear();
    ui_->Text21->clear();
    const reports::RateSettlements s = reports::latestRateSettlements();
    ui_->Text20->setText(s.nse);
    ui_->Text21->setText(s.bse);
}

reports::AgeingFilter AgeDCListFrm2::filter() const {
    reports::AgeingFilter f;
    // The typed date is only read here, the box stays as it is. Text that is no date has to be
    // caught by the caller, as ShowSTTRep does with isValid().
    f.asOn = common::dateOf(common::rewriteDateText(ui_->Text1->text()));
    f.format = ui_->Option5->isChecked() ? reports::AgeFormat::II
               : ui_->Option7->isChecked() ? reports::AgeFormat::III
                                           : reports::AgeFormat::I;
    f.debtors = !ui_->Option2->isChecked();
    f.orderByClient = ui_->Option3->isChecked();
    f.branch = ui_->Text17->text().trimmed();
    f.subBranch = ui_->Text18->text().trimmed();
    f.filterValue = ui_->Text19->text().trimmed();
    f.excludeMargin = ui_->Check2->isChecked();
    f.holdingValue = ui_->Check3->isChecked();
    f.nseSettlement = ui_->Text20->text().trimmed();
    f.bseSettlement = ui_->Text21->text().trimmed();
    return f;
}

common::ReportRequest AgeDCListFrm2::ShowSTTRep() {
    reports::AgeingFilter f = filter();
    // Thrown before any box is changed, so a refused run leaves the date and the ranges as they
    // were.
    if (!f.asOn.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->Text1);
    ui_->Text1->setText(common::dateText(f.asOn));
    fillRanges(f.asOn);
    // filter() leaves the branch name unset; it has to be filled in before ageingReport takes the
    // filter.
    f.branchName = reports::branchName(f.branch);
    const reports::AgeingReport rep = reports::ageingReport(f);
    // Reached only once the report is built, so after a refusal statementText() still gives the
    // statement of the run before.
    statement_ = rep.statement.sql;
    common::ReportRequest r;
    r.sql = rep.statement.sql;
    r.args = rep.statement.args;
    r.layout = rep.layout;
    r.settings = rep.settings;
    r.reportFile = rep.layoutFile;
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    return r;
}

void AgeDCListFrm2::STTExport() { common::ExportReport(ShowSTTRep(), common::ExportFormat::PaginatedText, 60, 15, false); }

void AgeDCListFrm2::View() {
    kit::runAction(this, [this] { kit::ShowReport(ShowSTTRep(), QStringLiteral("Ageing Debtor/Creditor List "), true, this); });
}

void AgeDCListFrm2::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(ShowSTTRep(), 60, 15, false); });
}

void AgeDCListFrm2::Export() {
    if (kit::runAction(this, [this] { STTExport(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}

void AgeDCListFrm2::branchHelp() {
    // F5 and the menu item get here even when the button is disabled, so the button's state, set
    // once in the constructor, is tested again.
    if (!ui_->Command5->isEnabled()) return;
    const QString chosen = kit::pickedField(kit::openByName(kBranchHelp, this), QStringLiteral("branch"));
    // With nothing picked the box keeps its text.
    if (!chosen.isEmpty()) ui_->Text17->setText(chosen);
}

void AgeDCListFrm2::subBranchHelp() {
    if (!ui_->Command6->isEnabled()) return;
    // The branch box's current text goes along as an argument, so a branch has to be entered
    // before this help is opened for it to count.
    const QString chosen = kit::pickedField(kit::openByName(kSubBranchHelp, this, {{QStringLiteral("branch"), ui_->Text17->text()}}),
                                            QStringLiteral("SUBbranch"));
    if (!chosen.isEmpty()) ui_->Text18->setText(chosen);
}
