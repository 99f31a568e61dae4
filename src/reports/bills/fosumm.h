#pragma once
// "Bill Summary": the client bills of an exchange over a range of bill dates added up per client,
// branch or bill date, in a grid with its totals row, or as a report viewed, exported or printed.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/bills/bill_summary.h"

namespace Ui {
class fosumm;
}

class fosumm : public QWidget {
    Q_OBJECT
public:
    explicit fosumm(QWidget* parent = nullptr);
    ~fosumm() override;

    static fosumm* open(QWidget* parent);

    bills::SummaryChoice choice() const;
    void Show_Click();
    void View_Click();
    void Export_Click();
    void DosPrint_Click();

private:
    common::ReportRequest request() const;
    QString exportText() const;
    std::unique_ptr<Ui::fosumm> ui_;
};
