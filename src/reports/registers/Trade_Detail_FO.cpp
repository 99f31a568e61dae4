/*
 * Shows an exchange's trades for a period in a grid and writes them to files. filter gathers the
 * boxes into a TradeDetailFilter, which Show and the two text exports each run through
 * TradeDetailQuery. The Excel export does not query: it copies the cells the grid holds, so it
 * depends on an earlier Show. The exchange box can also set the dates, through lookUpSettlement
 * when it loses focus.
 */
#include "reports/registers/Trade_Detail_FO.h"

#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/registers/register_boxes.h"
#include "reports/registers/register_outputs.h"
#include "ui_Trade_Detail_FO.h"

namespace {

// Widths in the grid's units (twips of the original), column 15 at the grid's default.
const QList<int> kWidths{1800, 1800, 1800, 1800, 1800, 1800, 1800, 1800, 1800, 1200, 1200, 1200, 1800, 1800, 0, 1800, 1800};

// One specification serves both the blank grid of the constructor and the filled one of Show, so
// headings, widths and alignment do not change when data arrives.
kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = reports::tradeDetailHeadings();
    spec.widthsTwips = kWidths;
    spec.minRows = 10;
    spec.readOnly = true;
    // Indexes count from 0, so these are the tenth to the sixteenth of the seventeen columns.
    spec.numericColumns = {9, 10, 11, 12, 13, 14, 15};
    spec.stretchLast = false;
    return spec;
}

}  // namespace

Trade_Detail_FO::Trade_Detail_FO(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Trade_Detail_FO>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* option = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, option, QStringLiteral("m_show"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8), [this] { Show(); });
    kit::addItem(this, option, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &Trade_Detail_FO::Show);
    connect(ui_->Command3, &QPushButton::clicked, this, &Trade_Detail_FO::ExportExcel);
    connect(ui_->Command4, &QPushButton::clicked, this, &Trade_Detail_FO::ExportCsv);
    connect(ui_->Command5, &QPushButton::clicked, this, &Trade_Detail_FO::ExportText);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    // A settlement number typed into the exchange box brings its period into the date boxes.
    kit::onFocusOut(ui_->Combo1, [this] { kit::guarded(this, [this] { lookUpSettlement(); }); });
    ui_->Grid1->setColumnCount(17);
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    // The blank grid opens with twelve rows. Show later fills it again from a specification whose
    // minimum is ten.
    ui_->Grid1->setRowCount(12);
    kit::guarded(this, [this] {
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        // Set after the list is filled, so that filling can't replace the session's exchange. Edit
        // text need not be one of the listed entries, which is what lets a settlement number be
        // typed here.
        ui_->Combo1->setEditText(common::session().exchange);
        ui_->Text1->setToday();
        ui_->Text2->setToday();
    });
    ui_->Text1->setFocus();
}

Trade_Detail_FO::~Trade_Detail_FO() = default;

Trade_Detail_FO* Trade_Detail_FO::open(QWidget* parent) { return kit::open<Trade_Detail_FO>(parent, kit::mdiChild); }

// dateForQuery can throw a refusal, so callers need kit::runAction or a try block around this.
reports::TradeDetailFilter Trade_Detail_FO::filter() const {
    reports::TradeDetailFilter f;
    f.exchange = ui_->Combo1->currentText();
    f.dateFrom = reports::dateForQuery(ui_->Text1);
    f.dateTo = reports::dateForQuery(ui_->Text2);
    return f;
}

// Without a matching row the dates stay as the user left them. The two columns are tested
// separately: a row with a start but a null end changes Text1 and leaves Text2 alone.
void Trade_Detail_FO::lookUpSettlement() {
    const reports::SqlStatement s = reports::SettlementPeriodQuery(ui_->Combo1->currentText());
    db::Query q(common::session().Con1, s.sql, s.args);
    if (!q.next()) return;
    if (!q.isNull(0)) ui_->Text1->setDate(q.value(0).toDate());
    if (!q.isNull(1)) ui_->Text2->setDate(q.value(1).toDate());
}

void Trade_Detail_FO::Show() {
    kit::runAction(this, [this] {
        const reports::SqlStatement s = reports::TradeDetailQuery(filter());
        const report::Data d = report::query(common::session().Con1, s.sql, s.args);
        QList<QStringList> rows;
        // Each result row becomes a list of cell texts, and the grid is filled once at the end, so
        // a failing query leaves the earlier rows standing.
        for (int r = 0; r < d.rows.size(); ++r) rows << reports::tradeDetailRow(d, r);
        kit::fillGrid(ui_->Grid1, rows, gridSpec());
    });
}

// Works from the grid, not the boxes: dates changed since the last Show have no effect on this
// file, whereas the CSV and text exports would follow them.
void Trade_Detail_FO::ExportExcel() {
    kit::runAction(this, [this] {
        QList<QList<report::Cell>> sheet;
        QList<report::Cell> heading;
        for (const QString& h : reports::tradeDetailHeadings()) heading << reports::sheetCell(h, true);
        sheet << heading;
        // Goes by the grid's row count, so the blank rows of an unfilled grid are walked as well.
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
            QList<report::Cell> row;
            for (int c = 0; c < 17; ++c) row << reports::sheetCell(kit::cell(ui_->Grid1, r, c));
            sheet << row;
        }
        const QString path = files::programFile(QStringLiteral("TradeDetailReport.xls"));
        // The seventeen widths pair with the sheet's columns by position, so they have to keep
        // step with the headings and with the 17 in the loop above.
        report::writeSheet(path, sheet, {12, 12, 12, 12, 12, 12, 12, 24, 24, 8, 8, 8, 12, 12, 10, 12, 12}, QStringLiteral("TradeDetail"));
        ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(path),
                    ui::Icon::Information);
    });
}

// Shared by the CSV and text exports. The file name is the one thing that differs between them, so
// writeTradeDetailText has nothing but the path to tell the formats apart.
void Trade_Detail_FO::exportText(const QString& fileName) {
    // The exports handle their own errors: the error's text under the program's title.
    try {
        const reports::SqlStatement s = reports::TradeDetailQuery(filter());
        // The query finishes before the writer is called, so a database error leaves a file from
        // an earlier run untouched.
        const report::Data d = report::query(common::session().Con1, s.sql, s.args);
        const QString path = files::programFile(fileName);
        reports::writeTradeDetailText(path, d);
        ui::message(this, {}, QStringLiteral("File ") + QDir::toNativeSeparators(path) + QStringLiteral(" Exported"), ui::Icon::None);
    } catch (const kit::Refusal& r) {
        r.show(this);
    } catch (const std::exception& e) {
        ui::message(this, {}, QString::fromUtf8(e.what()), ui::Icon::None);
    }
}

void Trade_Detail_FO::ExportCsv() { exportText(QStringLiteral("TradeDetailReport.csv")); }

void Trade_Detail_FO::ExportText() { exportText(QStringLiteral("TradeDetailReport.txt")); }
