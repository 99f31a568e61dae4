#pragma once
// "Trade Checking (Symbol Detail)": every trade of one symbol and day.

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui {
class TradeCheckingSymbolDetail;
}

class TradeCheckingSymbolDetail : public QWidget {
    Q_OBJECT
public:
    TradeCheckingSymbolDetail(const QString& v_exch, const QDate& tdate, const QString& V_symbol, QWidget* parent = nullptr);
    ~TradeCheckingSymbolDetail() override;

    void ShowTrades(const QString& exchange, const QDate& tradeDate, const QString& symbol);

private:
    std::unique_ptr<Ui::TradeCheckingSymbolDetail> ui_;
};
