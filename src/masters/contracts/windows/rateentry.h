#pragma once
// "Closing Rate Entry": typed closing rates of the contracts of one index and exchange for a
// trade date. Update writes under the filter of the last Show and refuses once the date, index
// or exchange changed since.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "masters/contracts/windows/closing_rates.h"

namespace Ui {
class rateentry;
}

class rateentry : public QDialog {
    Q_OBJECT
public:
    explicit rateentry(QWidget* parent = nullptr);
    ~rateentry() override;

    static rateentry* open(QWidget* parent);

    void Show();
    void Update();
    void SymbolHelp();

    Ui::rateentry* form() const { return ui_.get(); }

private:
    // The filter the controls give now; empty after the message when no index is chosen.
    std::optional<contracts::RateFilter> currentFilter();
    void showRows(const QList<contracts::RateRow>& rows);
    QList<contracts::RateRow> gridRows() const;

    std::unique_ptr<Ui::rateentry> ui_;
    std::optional<contracts::RateFilter> shown_;
    static QPointer<rateentry> open_;
};
