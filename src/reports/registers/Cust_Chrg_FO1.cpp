/*
 * Lists one client's custodian trades for a date range in a read-only grid. Show reads the boxes,
 * runs the query on the session's connection, has custClientGrid turn the result into rows and
 * passes them to setRows, which the constructor also uses for the opening state. checkClient
 * serves both the client box and Show, and it fills the name box whose text goes into the grid
 * rows.
 */
#include "reports/registers/Cust_Chrg_FO1.h"

#include <QTableWidget>

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/field_check.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/widgets.h"
#include "reports/registers/register_boxes.h"
#include "reports/registers/register_outputs.h"
#include "reports/registers/register_queries.h"
#include "ui_Cust_Chrg_FO1.h"

namespace {

// Thirteen headings, in the same order as kWidths and the cells of a GridRow. Columns are matched
// by position alone, so adding or moving one means changing these together with the literal 13 in
// the loops.
const QStringList kHeaders{"Trade Date", "Symbol", "Expiry Date", "Stk Price", "Opt Type", "Buy/Sell", "Qty",
                           "Trade Price", "Turnover", "Brok", "STAX", "STT", "Total"};
// Widths in the grid's character units.
const double kWidths[] = {9, 10, 9, 9, 7.12, 6.75, 7, 7.12, 10.5, 9, 7, 8.12, 9.12};

// Replaces the whole content of the grid. Emphasis goes by position: the first and last rows are
// bold and the last is blue, so a change in what custClientGrid puts there moves the styling. A
// single row counts as both, and an empty list leaves no rows.
void setRows(QTableWidget* grid, const QList<reports::GridRow>& rows) {
    grid->clearContents();
    grid->setRowCount(rows.size());
    const QFont normal = grid->font();
    QFont bold = normal;
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 13; ++c) {
            auto* item = new QTableWidgetItem(rows[r].value(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Columns 3 and 6 to 12 are right-aligned; option type (4) and buy/sell (5) stay at
            // the default alignment.
            if ((c == 3 || c >= 6) && c != 4 && c != 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r == 0 || r == rows.size() - 1) item->setFont(bold);
            if (r == rows.size() - 1) item->setForeground(Qt::blue);
            // The grid takes ownership of the item and deletes it when the contents are next
            // cleared, so nothing is freed here.
            grid->setItem(r, c, item);
        }
}

}  // namespace

Cust_Chrg_FO1::Cust_Chrg_FO1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Cust_Chrg_FO1>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Grid1->setColumnCount(13);
    ui_->Grid1->setHorizontalHeaderLabels(kHeaders);
    const int charWidth = ui_->Grid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The product is cut to whole pixels before 8 more are added: with a digit 7 pixels wide, 7.12
    // gives 49.84, then 49, then 57.
    for (int c = 0; c < 13; ++c) ui_->Grid1->setColumnWidth(c, int(kWidths[c] * charWidth) + 8);
    setRows(ui_->Grid1, reports::custClientGrid({}, {}, {}));
    connect(ui_->Command1, &QPushButton::clicked, this, &Cust_Chrg_FO1::Show);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3}) ui::typeCapitals(box);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3}) kit::selectAllOnFocus(box);
    reports::checkDateBoxOnLeave(ui_->Text1);
    reports::checkDateBoxOnLeave(ui_->Text2);
    kit::checkOnLeave(ui_->Text3, [this] { return checkClient(); }, {ui_->Command2});
    kit::guarded(this, [this] {
        ui_->Text1->setText(common::dateText(common::GetServerDate()));
        // Copied from the first box instead of asking the server again, so both ends of the range
        // start on the same day.
        ui_->Text2->setText(ui_->Text1->text());
    });
}

Cust_Chrg_FO1::~Cust_Chrg_FO1() = default;

// An empty code is accepted here, so the box can be left blank, while Show refuses it. A known
// code also puts the party's name into Text4.
bool Cust_Chrg_FO1::checkClient() {
    const QString code = ui_->Text3->text();
    if (code.isEmpty()) {
        ui_->Text4->clear();
        return true;
    }
    if (common::PartyExists(code)) {
        ui_->Text4->setText(common::GetPartyName(code));
        return true;
    }
    ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code"), ui::Icon::Information);
    return false;
}

void Cust_Chrg_FO1::Show() {
    kit::runAction(this, [this] {
        if (ui_->Text3->text().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Client Code is Missing"), ui::Icon::Information, ui_->Text3);
        if (!checkClient()) ui_->Text3->setFocus();
        const reports::CustClientFilter f{reports::dateForQuery(ui_->Text1), reports::dateForQuery(ui_->Text2), ui_->Text3->text()};
        // An empty date box lists nothing.
        report::Data d;
        if (f.dateFrom.isValid() && f.dateTo.isValid()) {
            const reports::SqlStatement s = reports::CustClientChargesQuery(f);
            d = report::query(common::session().Con1, s.sql, s.args);
        }
        // Runs for an empty result too, so rows from an earlier search do not stay under new
        // dates.
        setRows(ui_->Grid1, reports::custClientGrid(d, ui_->Text3->text(), ui_->Text4->text()));
    });
}
