#pragma once
// "F&O Day Summary": per client the ledger postings of each bill type over a range of dates, the
// stamp duty, their net and the balance, as a report; and the CSV of one day's bills.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/bills/day_summary.h"

namespace Ui {
class DaySummFrm;
}

class DaySummFrm : public QWidget {
    Q_OBJECT
public:
    explicit DaySummFrm(QWidget* parent = nullptr);
    ~DaySummFrm() override;

    static DaySummFrm* open(QWidget* parent);

    void View_Click();
    void DosPrint_Click();
    void Export_Click();
    void CsvExport_Click();

private:
    common::ReportRequest request() const;
    void exportText();
    std::unique_ptr<Ui::DaySummFrm> ui_;
};
