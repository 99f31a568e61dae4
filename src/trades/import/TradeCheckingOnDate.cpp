/*
 * Shows one day's unbalanced symbols and opens the window of the symbol clicked, with the labels,
 * the Exit button and the grid filling taken from TradeChecking.
 */
#include "trades/import/TradeCheckingOnDate.h"

#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "trades/import/TradeChecking.h"
#include "trades/import/TradeCheckingOnSymbol.h"
#include "ui_TradeCheckingOnDate.h"

TradeCheckingOnDate::TradeCheckingOnDate(const QString& v_exch, const QDate& tdate, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TradeCheckingOnDate>()) {
    ui_->setupUi(this);
    showCheckSubject(this, v_exch, tdate);
    // Exchange and day are captured by value, since the constructor's reference parameters may be
    // gone by the time of a click.
    connect(ui_->grdTrades, &QTableWidget::cellClicked, this, [this, v_exch, tdate](int row, int column) {
        if (column != 0) return;
        // Column 2 holds the symbol; the expiry of the clicked group is not handed on.
        const QString symbol = kit::cell(ui_->grdTrades, row, 2);
        kit::openNew<TradeCheckingOnSymbol>(this, [&] { return new TradeCheckingOnSymbol(v_exch, tdate, symbol); }, kit::modal);
    });
    ShowTrades(v_exch, tdate);
}

TradeCheckingOnDate::~TradeCheckingOnDate() = default;

void TradeCheckingOnDate::ShowTrades(const QString& exchange, const QDate& tradeDate) {
    kit::guarded(this, [&] { showCheckRows(ui_->grdTrades, trades::netValueSymbols(common::session().user, exchange, tradeDate)); });
}
