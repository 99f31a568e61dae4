#pragma once
// "Closing Rate Entry": typed closing rates of the contracts of one index and exchange for a
// trade date. Update writes under the filter of the last Show and refuses once the date, index,
// symbol or exchange changed since.

#include <QWidget>
#include <memory>
#include <optional>

#include "masters/contracts/windows/closing_rates.h"

namespace Ui {
class rateentry;
}

class rateentry : public QWidget {
    Q_OBJECT
public:
    explicit rateentry(QWidget* parent = nullptr);
    ~rateentry() override;

    static rateentry* open(QWidget* parent);

    void Show();
    void Update();
    void SymbolHelp();

protected:
    // Without an exchange list the window lists and replaces the rates of every exchange.
    enum class Exchanges { One, Every };
    rateentry(QWidget* parent, Exchanges exchanges);

private:
    // The filter the controls give now; refused when no index is chosen.
    contracts::RateFilter currentFilter() const;
    // Show's work: the filter's rows into the grid.
    void list();
    void showRows(const QList<contracts::RateRow>& rows);
    QList<contracts::RateRow> gridRows() const;

    std::unique_ptr<Ui::rateentry> ui_;
    std::optional<contracts::RateFilter> shown_;
};
