/*
 * Runs the bill summary window, where the chosen dates, filters, bill type and grouping become one
 * SummaryChoice. Show_Click() queries with it and fills a grid and a separate one-row totals grid,
 * while viewing, exporting and printing go through request(). Both paths read the controls anew,
 * so a report follows what is selected now and not what the grid last showed. The two grids share
 * the same 19 columns and must be changed together.
 */
#include "reports/bills/fosumm.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/report/viewer.h"
#include "reports/bills/bill_runs.h"
#include "reports/bills/output_menu.h"
#include "ui_fosumm.h"

namespace {
constexpr int kGridRows = 19;
}

fosumm::fosumm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::fosumm>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    // Without a registered client help window the button stays disabled.
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    // Branch and group lists get a blank first entry, so that choice() can pass an empty filter.
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text3->setToday();
        ui_->Combo2->addItem(QString());
        common::FillBranchCombo(ui_->Combo2);
        ui_->Combo3->addItem(QString());
        common::FillGroupClientCombo(ui_->Combo3);
        kit::fillExchanges(ui_->Combo4, QStringLiteral("NFO"));
    });
    // The exchange list must be filled before the session's exchange can be selected in it.
    kit::showCode(ui_->Combo4, common::session().exchange);
    kit::GridSpec grid;
    grid.headers = bills::summaryHeadings();
    grid.minRows = kGridRows;
    grid.readOnly = true;
    // Columns 5 to 18 hold the amounts; Show_Click() repeats this range.
    for (int c = 5; c < 19; ++c) grid.numericColumns << c;
    kit::fillGrid(ui_->Grid1, {}, grid);
    grid.minRows = 0;
    // One row of 19 empty cells stands in for the totals until the first query, and the minimum of
    // 0 rows keeps padding out of this grid.
    kit::fillGrid(ui_->GRID2, {QStringList(19)}, grid);
    // Column 0 is shown only for the date-wise grouping, so it starts hidden in both grids.
    ui_->Grid1->setColumnHidden(0, true);
    ui_->GRID2->setColumnHidden(0, true);

    // The casts give the list a single element type, which the loop needs because the date boxes
    // have a derived class.
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text3), ui_->Text2})
        kit::selectAllOnFocus(box);
    // Leaving the first date copies it to the second, so a one-day range needs one entry. Text
    // that is no valid date leaves the second box as it was.
    kit::onFocusOut(ui_->Text1, [this] {
        const QString text = common::rewriteDateText(ui_->Text1->text());
        if (common::dateOf(text).isValid()) ui_->Text3->setText(text);
    });
    // The code is put in upper case before the lookup; an empty box is accepted and passes no
    // client.
    kit::onFocusOut(ui_->Text2, [this] {
        ui_->Text2->setText(ui_->Text2->text().toUpper());
        kit::guarded(this, [this] {
            if (!ui_->Text2->text().isEmpty() && !common::PartyExists(ui_->Text2->text()))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"),
                                   ui::Icon::Information, ui_->Text2);
        });
    });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command4);

    // Shared by the button and the F3 item. The menu item is not disabled along with the button,
    // hence the second check.
    auto clientHelp = [this] {
        if (!kit::hasOpener(QStringLiteral("clienthelp"))) return;
        kit::guarded(this, [this] { ui_->Text2->setText(kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client"))); });
    };
    connect(ui_->Command6, &QPushButton::clicked, this, clientHelp);
    connect(ui_->Command5, &QPushButton::clicked, this, &fosumm::Show_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &fosumm::View_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &fosumm::Export_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &fosumm::DosPrint_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    QAction* full = kit::addItem(this, options, QStringLiteral("mnuFullScreen"), QStringLiteral("Full Screen"),
                                 QKeySequence(Qt::CTRL | Qt::Key_F), {});
    full->setCheckable(true);
    connect(full, &QAction::toggled, this, [this](bool on) { on ? showMaximized() : showNormal(); });
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8),
                 [this] { Show_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3),
                 clientHelp);
    bills::addOutputItems(
        this, options, [this] { View_Click(); }, [this] { DosPrint_Click(); }, [this] { Export_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
}

// Closing the window also removes the file kept under its name.
fosumm::~fosumm() { bills::removeWindowFile(QStringLiteral("fosumm")); }

fosumm* fosumm::open(QWidget* parent) { return kit::open<fosumm>(parent, kit::modeless); }

// Takes the controls as they stand, without checking dates or client. When none of the four type
// buttons is checked the bill type is empty, and client-wise is the grouping when neither of the
// other two is chosen.
bills::SummaryChoice fosumm::choice() const {
    bills::SummaryChoice c;
    c.filters.dateFrom = ui_->Text1->text();
    c.filters.dateTo = ui_->Text3->text();
    c.filters.branch = ui_->Combo2->currentText();
    c.filters.client = ui_->Text2->text();
    c.filters.group = ui_->Combo3->currentText();
    c.filters.exchange = ui_->Combo4->currentText();
    c.filters.billType = ui_->Option1->isChecked()   ? QStringLiteral("FDLY")
                         : ui_->Option3->isChecked() ? QStringLiteral("FEXP")
                         : ui_->Option2->isChecked() ? QStringLiteral("OPTDLY")
                         : ui_->Option4->isChecked() ? QStringLiteral("OPEXP")
                                                     : QString();
    c.grouping = ui_->Option7->isChecked()   ? bills::SummaryGrouping::BranchWise
                 : ui_->Option8->isChecked() ? bills::SummaryGrouping::DateWise
                                             : bills::SummaryGrouping::ClientWise;
    c.separateStt = ui_->Check1->isChecked();
    c.turnover = ui_->Check2->isChecked();
    return c;
}

// The choice is read once, so the heading, the query and the hidden column agree with each other.
void fosumm::Show_Click() {
    kit::runAction(this, [this] {
        const bills::SummaryChoice c = choice();
        QStringList headings = bills::summaryHeadings();
        // Heading 12 depends on the chosen exchange, so the list needs at least 13 entries.
        headings[12] = bills::tax1Heading(c.filters.exchange);
        const common::SqlStatement s = bills::summaryStatement(c);
        const QList<QStringList> rows =
            bills::summaryGridRows(report::query(common::session().Con1, s.sql, s.args));
        kit::GridSpec grid;
        grid.headers = headings;
        grid.minRows = kGridRows;
        grid.readOnly = true;
        for (int col = 5; col < 19; ++col) grid.numericColumns << col;
        // Sorting is off during the fill, because a sorted Qt table may move rows while their
        // cells are still being set.
        ui_->Grid1->setSortingEnabled(false);
        kit::fillGrid(ui_->Grid1, rows, grid);
        ui_->Grid1->setSortingEnabled(true);
        grid.minRows = 0;
        // The totals come from the rows just shown, not from a second query.
        kit::fillGrid(ui_->GRID2, {bills::summaryTotals(rows)}, grid);
        const bool dated = c.grouping == bills::SummaryGrouping::DateWise;
        ui_->Grid1->setColumnHidden(0, !dated);
        ui_->GRID2->setColumnHidden(0, !dated);
    });
}

// The layout call also writes the report file name into the request through the pointer.
common::ReportRequest fosumm::request() const {
    const common::SqlStatement s = bills::summaryStatement(choice());
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = bills::summaryLayout(common::session().CompanyPrefix, &r.reportFile);
    r.pickPrinter = true;
    r.paperFirst = 3500;
    r.paperSecond = 3300;
    return r;
}

QString fosumm::exportText() const {
    return common::ExportReport(request(), common::ExportFormat::PaginatedText, 60, 14, false);
}

void fosumm::View_Click() {
    kit::runAction(this, [this] { kit::ShowReport(request(), QStringLiteral("FO Bill Summary"), true, this); });
}

// The path is filled by the action and used afterwards, so the message appears only when the
// action reports success.
void fosumm::Export_Click() {
    QString path;
    const bool done = kit::runAction(this, [this, &path] { path = exportText(); });
    if (done)
        ui::message(this, QString(), QStringLiteral("F&O Bill Summary Exported to ") + QDir::toNativeSeparators(path),
                    ui::Icon::None);
}

// The export comes first within the same action; if it throws, the print script is not started.
void fosumm::DosPrint_Click() {
    kit::runAction(this, [this] {
        exportText();
        common::StartPrintScript(QStringLiteral("print"));
    });
}
