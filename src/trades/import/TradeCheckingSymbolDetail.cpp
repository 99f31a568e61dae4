/*
 * Ends the drill-down: the grid is filled from symbolTrades on construction and, unlike the levels
 * above, has no click handler.
 */
#include "trades/import/TradeCheckingSymbolDetail.h"

#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "trades/import/TradeChecking.h"

#include "ui_TradeCheckingSymbolDetail.h"

TradeCheckingSymbolDetail::TradeCheckingSymbolDetail(const QString& v_exch, const QDate& tdate, const QString& V_symbol, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TradeCheckingSymbolDetail>()) {
    ui_->setupUi(this);
    showCheckSubject(this, v_exch, tdate, V_symbol);

    ShowTrades(v_exch, tdate, V_symbol);
}

TradeCheckingSymbolDetail::~TradeCheckingSymbolDetail() = default;

void TradeCheckingSymbolDetail::ShowTrades(const QString& exchange, const QDate& tradeDate, const QString& symbol) {
    // symbolTrades takes the place of the net-value queries used above, so trades that balance are
    // listed too.
    kit::guarded(this, [&] { showCheckRows(ui_->grdTrades, trades::symbolTrades(common::session().user, exchange, tradeDate, symbol)); });
}
