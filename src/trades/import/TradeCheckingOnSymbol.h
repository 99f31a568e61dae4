#pragma once
// "Trade Checking on Symbol": the trade-number groups of one symbol and day whose value does not
// net to zero; a click in the first column opens every trade of the symbol and day.

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui {
class TradeCheckingOnSymbol;
}

class TradeCheckingOnSymbol : public QWidget {
    Q_OBJECT
public:
    TradeCheckingOnSymbol(const QString& v_exch, const QDate& tdate, const QString& V_symbol, QWidget* parent = nullptr);
    ~TradeCheckingOnSymbol() override;

    void ShowTrades(const QString& exchange, const QDate& tradeDate, const QString& symbol);

private:
    std::unique_ptr<Ui::TradeCheckingOnSymbol> ui_;
};
