#pragma once
// "Register of Transactions": the trades of a period, client and symbol of one exchange to the
// report viewer, the site's print script or report.txt.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/registers/register_queries.h"

namespace Ui {
class TrxnRegFoFrm;
}

class TrxnRegFoFrm : public QWidget {
    Q_OBJECT
public:
    explicit TrxnRegFoFrm(QWidget* parent = nullptr);
    ~TrxnRegFoFrm() override;
    static TrxnRegFoFrm* open(QWidget* parent);

    // The fields as they stand; refused ("Invalid Date") when a date box holds no date.
    reports::TrxnRegFilter filter() const;
    // The register's statement and layout.
    common::ReportRequest ShowDayBook() const;
    // ShowDayBook as paginated text into report.txt.
    void DayBookExp();

    void View();
    void DosPrint();
    void Export();

private:
    std::unique_ptr<Ui::TrxnRegFoFrm> ui_;
};
