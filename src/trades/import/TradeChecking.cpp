/*
 * Runs the first level of the reconciliation drill-down and holds the two helpers that the deeper
 * windows share. Show queries the day list for the chosen exchange and dates, and dayClicked reads
 * the day back out of the grid's text to open the next window. showCheckRows fills the grid of
 * each level, and showCheckSubject labels the deeper windows and wires their Exit button. The
 * column order and date format of a query therefore matter to the click that reads its cells.
 */
#include "trades/import/TradeChecking.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "trades/import/TradeCheckingOnDate.h"
#include "ui_TradeChecking.h"

void showCheckRows(QTableWidget* grid, const trades::SqlText& query) {
    const trades::QueryRows r = trades::queryRows(common::session().Con1, query);
    kit::GridSpec spec;
    spec.headers = r.headers;
    // A twip is 1/1440 inch, so the 300 of the click column is about a fifth of an inch.
    spec.widthsTwips = {300, 1400, 1400, 1200, 1200, 1200};
    spec.readOnly = true;
    kit::fillGrid(grid, r.rows, spec);
}

void showCheckSubject(QWidget* window, const QString& exchange, const QDate& day, const QString& symbol) {
    // lblExchange, lblDate and cmdExit are used without a null test, so a form passed in must have
    // them under these names; lblSymbol may be absent.
    window->findChild<QLabel*>(QStringLiteral("lblExchange"))->setText(exchange);
    window->findChild<QLabel*>(QStringLiteral("lblDate"))->setText(QLocale::c().toString(day, QStringLiteral("dd-MMM-yyyy")));
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblSymbol"))) label->setText(symbol);
    auto* exit = window->findChild<QPushButton*>(QStringLiteral("cmdExit"));
    QObject::connect(exit, &QPushButton::clicked, window, [window] { kit::closeWindow(window); });
    kit::escapeClicks(window, exit);
}

TradeChecking::TradeChecking(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TradeChecking>()) {
    ui_->setupUi(this);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &TradeChecking::Show);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->grdTrades, &QTableWidget::cellClicked, this, &TradeChecking::dayClicked);
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    kit::guarded(this, [this] {
        // The exchanges in use, not a fixed list of codes the trade book never holds.
        const QString shown = common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange;
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        kit::showCode(ui_->cboExchange, shown);
        ui_->txtDateFrom->setToday();
        ui_->txtDateTo->setToday();
        // Runs after both boxes show today, so a missing PARA row or a null column leaves today in
        // the box concerned.
        db::Query q(common::session().Con1,
                    QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 WHERE EXCHANGE = ? LIMIT 1").arg(db::qualified(common::session().user, QStringLiteral("PARA"))),
                    {shown});
        if (q.next()) {
            if (!q.isNull(0)) ui_->txtDateFrom->setDate(q.date(0));
            if (!q.isNull(1)) ui_->txtDateTo->setDate(q.date(1));
        }
    });
}

TradeChecking::~TradeChecking() = default;

TradeChecking* TradeChecking::open(QWidget* parent) { return kit::open<TradeChecking>(parent, kit::mdiChild); }

void TradeChecking::Show() {
    kit::runAction(this, [this] {
        if (!ui_->txtDateFrom->check() || !ui_->txtDateTo->check()) return;
        showCheckRows(ui_->grdTrades, trades::netValueDays(common::session().user, ui_->cboExchange->currentText(), ui_->txtDateFrom->date(),
                                                          ui_->txtDateTo->date()));
    });
}

void TradeChecking::dayClicked(int row, int column) {
    if (column != 0) return;
    // The C locale keeps the month names English whatever the system's: 05-Mar-2024 gives 5 March
    // 2024, while text in another form gives an invalid date and the click does nothing.
    const QDate day = QLocale::c().toDate(kit::cell(ui_->grdTrades, row, 1), QStringLiteral("dd-MMM-yyyy"));
    if (!day.isValid()) return;
    const QString exchange = ui_->cboExchange->currentText();
    kit::openNew<TradeCheckingOnDate>(this, [&] { return new TradeCheckingOnDate(exchange, day); }, kit::modal);
}
