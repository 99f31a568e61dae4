#pragma once
// "Trade Details FO": the normal trades of an exchange and period, one line per trade, in a grid,
// and as TradeDetailReport.xls (the grid), .csv and .txt (a fresh run of the query).

#include <QWidget>
#include <memory>

#include "reports/registers/register_queries.h"

namespace Ui {
class Trade_Detail_FO;
}

class Trade_Detail_FO : public QWidget {
    Q_OBJECT
public:
    explicit Trade_Detail_FO(QWidget* parent = nullptr);
    ~Trade_Detail_FO() override;
    static Trade_Detail_FO* open(QWidget* parent);

    // The boxes as they stand; refused ("Invalid Date") when a date box holds text that is no date.
    reports::TradeDetailFilter filter() const;
    void Show();
    void ExportExcel();
    void ExportCsv();
    void ExportText();

private:
    void exportText(const QString& fileName);
    void lookUpSettlement();
    std::unique_ptr<Ui::Trade_Detail_FO> ui_;
};
