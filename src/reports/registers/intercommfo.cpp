/*
 * Runs the introducer commission query for the window's dates and choices and shows one of three
 * layouts in the embedded viewer. Printing and exporting build on that: both first run
 * showintcomm, then render the report it has just stored to a text file, and printing goes on to
 * start the site's script. The prepared reports are kept in one slot per layout, and the slot is
 * found from the option buttons each time. The button handlers run the work inside kit::runAction,
 * while the code beneath them signals an unusable selection by returning false or throwing
 * kit::Refusal.
 */
#include "reports/registers/intercommfo.h"

#include <QAction>
#include <QMenuBar>
#include <QStyle>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/files/text_files.h"
#include "platform/report/viewer.h"
#include "reports/queries/query_clauses.h"
#include "reports/registers/register_boxes.h"
#include "reports/registers/register_outputs.h"
#include "ui_intercommfo.h"

intercommfo::intercommfo(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::intercommfo>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Its window is no part of the system.
    QAction* calc = kit::addBarItem(this, QStringLiteral("m_intercom_cal"), QStringLiteral("Introducer Brok. Calculation"), [] {});
    calc->setEnabled(false);
    connect(ui_->Command1, &QPushButton::clicked, this, &intercommfo::View);
    connect(ui_->Command2, &QPushButton::clicked, this, &intercommfo::Print);
    connect(ui_->Command3, &QPushButton::clicked, this, &intercommfo::Export);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    kit::pictureButton(ui_->Command5, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    const bool picker = kit::hasOpener(QStringLiteral("clienthelp"));
    ui_->Command5->setEnabled(picker);
    ui_->Command6->setEnabled(picker);
    // The picked code replaces the box's text as it comes, so leaving the picker without a pick
    // empties the box.
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] { ui_->Text3->setText(reports::pickCode(this, QStringLiteral("clienthelp"), QStringLiteral("Client"))); });
    });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] { ui_->Text4->setText(reports::pickCode(this, QStringLiteral("clienthelp"), QStringLiteral("Client"))); });
    });
    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) kit::onFocusOut(box, [box] { common::setdateformat(box); });
    ui_->Text1->setText(common::dateText(common::session().FinYearFrom));
    ui_->Text2->setText(common::dateText(common::session().FinYearTo));
}

intercommfo::~intercommfo() = default;

intercommfo* intercommfo::open(QWidget* parent) { return kit::open<intercommfo>(parent, kit::mdiChild); }

// Reading the dates can throw, because dateForQuery refuses text that is no date. For an empty box
// it gives an invalid QDate instead, which is why showintcomm tests both boxes for empty text
// before it calls this.
reports::IntroducerFilter intercommfo::filter() const {
    reports::IntroducerFilter f;
    f.dateFrom = reports::dateForQuery(ui_->Text1);
    f.dateTo = reports::dateForQuery(ui_->Text2);
    f.introducer = ui_->Text3->text();
    f.ignoreUndefined = ui_->Check2->isChecked();
    f.secondOnly = ui_->Check6->isChecked();
    return f;
}

// Whatever is neither Option1 nor Option2 counts as 2, so the result is always a valid index into
// reports_ and into the file names of showintcomm.
int intercommfo::layoutKind() const { return ui_->Option1->isChecked() ? 0 : ui_->Option2->isChecked() ? 1 : 2; }

bool intercommfo::showintcomm() {
    if (ui_->Text1->text().isEmpty() || ui_->Text2->text().isEmpty()) return false;
    const reports::IntroducerFilter f = filter();
    // The commission divides by the lot size: such a contract is named before anything runs.
    const reports::SqlStatement zero = reports::ZeroLotContractsQuery(f);
    const report::Data bad = report::query(common::session().Con1, zero.sql, zero.args);
    if (!bad.rows.isEmpty()) {
        QStringList names;
        for (const QVariantList& r : bad.rows) names << r.value(0).toString();
        // All the contracts found go into one message. Throwing here leaves the stored reports and
        // the viewer as they were.
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Lot Size not Defined for Some Contracts!\n") + names.join(QLatin1String(", ")));
    }
    const reports::SqlStatement s = reports::IntroducerCommissionQuery(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.settings = reports::parallelSumSettings();
    const int kind = layoutKind();
    r.layout = reports::intcommLayout(kind, f.dateFrom, f.dateTo);
    // The order must follow layoutKind and intcommLayout: kind 1 takes intcommfo_summ.json and the
    // title ending in "Summary1".
    static const char* const files[] = {"intcommfo.json", "intcommfo_summ.json", "intcomm3_fo.json"};
    r.reportFile = QLatin1String(files[kind]);
    r.pickPrinter = true;
    // Stored in the member, not a local, because intro_export renders the same definition and data
    // afterwards.
    reports_[kind] = common::PrepareReport(r);
    ui_->crv->setReportSource(reports_[kind].def, reports_[kind].data);
    ui_->crv->viewReport();
    ui_->crv->setFocus();
    return true;
}

bool intercommfo::intro_export() {
    if (!showintcomm()) return false;
    // The page length and pitch of the text file are set on a copy, so the definition kept for the
    // viewer does not change.
    report::Definition def = reports_[layoutKind()].def;
    def.linesPerPage = 60;
    def.charsPerInch = 12;
    report::renderTextFile(def, reports_[layoutKind()].data, files::programFile(QStringLiteral("report.txt")));
    return true;
}

void intercommfo::View() {
    kit::runAction(this, [this] { showintcomm(); });
}

void intercommfo::Print() {
    kit::runAction(this, [this] {
        // A false result means that no report was written this time, so the script is not started
        // on an earlier report.txt.
        if (intro_export()) common::StartPrintScript(QStringLiteral("print"));
    });
}

void intercommfo::Export() {
    kit::runAction(this, [this] { intro_export(); });
}
