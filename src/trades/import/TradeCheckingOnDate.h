#pragma once
// "Trade Checking On Date": the symbol and expiry groups of one day whose value does not net to
// zero; a click in the first column opens the symbol's trade numbers.

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui {
class TradeCheckingOnDate;
}

class TradeCheckingOnDate : public QWidget {
    Q_OBJECT
public:
    TradeCheckingOnDate(const QString& v_exch, const QDate& tdate, QWidget* parent = nullptr);
    ~TradeCheckingOnDate() override;

    void ShowTrades(const QString& exchange, const QDate& tradeDate);

private:
    std::unique_ptr<Ui::TradeCheckingOnDate> ui_;
};
