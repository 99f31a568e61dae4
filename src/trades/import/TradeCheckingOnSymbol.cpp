/*
 * Fills its grid on construction and opens the symbol's full trade list on a click in the first
 * column, using the helpers of TradeChecking for labels and rows.
 */
#include "trades/import/TradeCheckingOnSymbol.h"

#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "trades/import/TradeChecking.h"
#include "trades/import/TradeCheckingSymbolDetail.h"
#include "ui_TradeCheckingOnSymbol.h"

TradeCheckingOnSymbol::TradeCheckingOnSymbol(const QString& v_exch, const QDate& tdate, const QString& V_symbol, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TradeCheckingOnSymbol>()) {
    ui_->setupUi(this);
    showCheckSubject(this, v_exch, tdate, V_symbol);
    // The row is left unnamed because the detail window needs just the exchange, day and symbol,
    // and these are captured by value to outlive the constructor's parameters.
    connect(ui_->grdTrades, &QTableWidget::cellClicked, this, [this, v_exch, tdate, V_symbol](int, int column) {
        // Every trade of the symbol and day, whichever trade number was clicked.
        if (column == 0)
            kit::openNew<TradeCheckingSymbolDetail>(this, [&] { return new TradeCheckingSymbolDetail(v_exch, tdate, V_symbol); }, kit::modal);
    });
    ShowTrades(v_exch, tdate, V_symbol);
}

TradeCheckingOnSymbol::~TradeCheckingOnSymbol() = default;

void TradeCheckingOnSymbol::ShowTrades(const QString& exchange, const QDate& tradeDate, const QString& symbol) {
    kit::guarded(this, [&] { showCheckRows(ui_->grdTrades, trades::netValueTrades(common::session().user, exchange, tradeDate, symbol)); });
}
