#pragma once
// "Day Book": the trades of a date and exchange to the report viewer, the site's print script or
// report.txt. No menu opens it.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/accounts/day_book.h"

class QAction;

namespace Ui {
class DayBookfrm;
}

class DayBookfrm : public QWidget {
    Q_OBJECT
public:
    explicit DayBookfrm(QWidget* parent = nullptr);
    ~DayBookfrm() override;

    static DayBookfrm* open(QWidget* parent);

    // The boxes as they stand.
    reports::DayBookFilter filter() const;
    // The statement and the layout of the boxes (refused when the date is not one).
    common::ReportRequest ShowDayBook() const;
    // ShowDayBook as paginated text into report.txt.
    void DayBookExp();

    void View();
    void DosPrint();
    void Export();
    void ContractHelp();

private:
    std::unique_ptr<Ui::DayBookfrm> ui_;
    QAction* full_ = nullptr;
};
