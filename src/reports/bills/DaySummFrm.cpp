/*
 * Gathers the filters of a day summary and sends the resulting report to a viewer, a text file or
 * the print script, or writes one day's lines to a CSV file. The report outputs share request(),
 * which reads the boxes each time it is called, and the two that write text share exportText().
 * The CSV goes its own way: it uses the first date alone and ignores the last date, exchange,
 * branch, group and client. Buttons and menu items lead to the same handlers.
 */
#include "reports/bills/DaySummFrm.h"

#include <QDir>
#include <QPushButton>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/files/text_files.h"
#include "reports/bills/output_menu.h"
#include "ui_DaySummFrm.h"

DaySummFrm::DaySummFrm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::DaySummFrm>()) {
    ui_->setupUi(this);
    // Ten characters hold a full date such as 05-03-2024.
    ui_->Text1->setMaxLength(10);
    ui_->Text4->setMaxLength(10);
    ui_->Text3->setReadOnly(true);
    ui_->Command5->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        // Copied from the first box instead of being set on its own, so both ends of the range
        // start as the same day in the same form.
        ui_->Text4->setText(ui_->Text1->text());
        // The blank entry goes in ahead of the branches, so the box can stand for no chosen
        // branch; request() then passes an empty text. The group box below works the same way.
        ui_->Combo1->addItem(QString());
        common::FillBranchCombo(ui_->Combo1);
        kit::fillExchanges(ui_->Combo5, QStringLiteral("NFO"));
        ui_->Combo2->addItem(QString());
        common::FillGroupClientCombo(ui_->Combo2);
    });
    kit::showCode(ui_->Combo5, common::session().exchange);
    // An editable box returns its typed text from currentText(), so request() may pass on a branch
    // or group that is not in the list.
    ui_->Combo1->setEditable(true);
    ui_->Combo2->setEditable(true);
    kit::selectAllOnFocus(ui_->Text1);
    kit::selectAllOnFocus(ui_->Text4);
    kit::onFocusOut(ui_->Text2, [this] {
        ui_->Text2->setText(ui_->Text2->text().toUpper());
        kit::guarded(this, [this] {
            const QString code = ui_->Text2->text();
            if (code.isEmpty()) return;
            if (!common::PartyExists(code))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"),
                                   ui::Icon::Information, ui_->Text2);
            // Reached only for a known code, since the refusal above leaves the lambda first.
            ui_->Text3->setText(common::GetPartyName(code));
        });
    });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command4);

    // Shared by the button and the F3 menu item. The button is disabled when there is no client
    // help, but the menu item is not, so the opener is tested again here.
    auto clientHelp = [this] {
        if (!kit::hasOpener(QStringLiteral("clienthelp"))) return;
        kit::guarded(this, [this] {
            ui_->Text2->setText(kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client")));
            // Setting the text from code does not count as leaving the box, so the name is looked
            // up here as well as in the focus-out handler.
            if (!ui_->Text2->text().isEmpty()) ui_->Text3->setText(common::GetPartyName(ui_->Text2->text()));
        });
    };
    connect(ui_->Command5, &QPushButton::clicked, this, clientHelp);
    connect(ui_->Command1, &QPushButton::clicked, this, &DaySummFrm::View_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &DaySummFrm::DosPrint_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &DaySummFrm::Export_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3),
                 clientHelp);
    bills::addOutputItems(
        this, options, [this] { View_Click(); }, [this] { DosPrint_Click(); }, [this] { Export_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuCsvExport"), QStringLiteral("Csv Export"), [this] { CsvExport_Click(); });
}

DaySummFrm::~DaySummFrm() = default;

DaySummFrm* DaySummFrm::open(QWidget* parent) { return kit::open<DaySummFrm>(parent, kit::modeless); }

// Builds a new request from the boxes on each call and keeps nothing between calls. The dates are
// parsed to QDate here, while the other filters travel as text.
common::ReportRequest DaySummFrm::request() const {
    bills::DaySummaryFilters f;
    f.from = common::dateOf(ui_->Text1->text());
    f.to = common::dateOf(ui_->Text4->text());
    f.exchange = ui_->Combo5->currentText();
    f.branch = ui_->Combo1->currentText();
    f.group = ui_->Combo2->currentText();
    f.client = ui_->Text2->text();
    const common::SqlStatement s = bills::daySummaryStatement(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = bills::FODAYSUMMRP();
    r.reportFile = QStringLiteral("FODAYSUMMRP.json");
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    return r;
}

// Gives Export and Dos Print the same file. It catches nothing, so a failure reaches the caller's
// action and stops what follows, such as the print script.
void DaySummFrm::exportText() { common::ExportReport(request(), common::ExportFormat::PaginatedText, 60, 12, false); }

void DaySummFrm::View_Click() {
    kit::runAction(this, [this] { kit::ShowReport(request(), QStringLiteral("F&O Day Summary"), true, this); });
}

void DaySummFrm::DosPrint_Click() {
    kit::runAction(this, [this] {
        exportText();
        common::StartPrintScript(QStringLiteral("print"));
    });
}

void DaySummFrm::Export_Click() {
    if (kit::runAction(this, [this] { exportText(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}

void DaySummFrm::CsvExport_Click() {
    // Filled inside the action and shown after it; it stays empty when the action is refused, and
    // then no message uses it.
    QString path;
    const bool done = kit::runAction(this, [this, &path] {
        // A missing date gets its own refusal, which names the box; without this test it would be
        // reported below as a day without data.
        if (ui_->Text1->text().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing"), ui::Icon::Information,
                               ui_->Text1);
        const QDate day = common::dateOf(ui_->Text1->text());
        // A text that gives no valid date yields an empty list and so ends in the same refusal as
        // a day without bills, without running the query.
        const QStringList lines = day.isValid() ? bills::daySummaryCsvLines(day) : QStringList();
        if (lines.isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("No Data Found to Export for This Date"),
                               ui::Icon::Information);
        // Comes after both refusals, so an earlier DaySumm.csv is left as it was when there is
        // nothing to export.
        path = files::programFile(QStringLiteral("DaySumm.csv"));
        files::writeAnsiLines(path, lines);
    });
    if (done)
        ui::message(this, QStringLiteral("Message"),
                    QStringLiteral("Details Successfully Exported to : ") + QDir::toNativeSeparators(path),
                    ui::Icon::Information);
}
