#pragma once
// "Trade Checking for Reconciliation": the days of a range whose traded value does not net to
// zero; a click in the first column of a day opens the day's symbols, from there a symbol's trade
// numbers and its trades. No menu opens it.

#include <QWidget>
#include <memory>

#include "trades/import/trade_checks.h"

class QTableWidget;
namespace Ui {
class TradeChecking;
}

// Fills a drill-down grid from its query: a hidden-width first column to click, then the query's.
void showCheckRows(QTableWidget* grid, const trades::SqlText& query);

// The subject labels of a drill-down window (lblExchange, lblDate, lblSymbol when it has one) and
// its Exit picture button, also on Esc.
void showCheckSubject(QWidget* window, const QString& exchange, const QDate& day, const QString& symbol = {});

class TradeChecking : public QWidget {
    Q_OBJECT
public:
    explicit TradeChecking(QWidget* parent = nullptr);
    ~TradeChecking() override;

    static TradeChecking* open(QWidget* parent);

    void Show();

private:
    void dayClicked(int row, int column);
    std::unique_ptr<Ui::TradeChecking> ui_;
};
