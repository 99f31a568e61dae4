#pragma once
// "Daily Trade Check List": the trades of a date range, from the trade book or the staging table
// of the From date, to the report viewer, the site's print script or report.txt. No menu opens it.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"

namespace Ui {
class DailyTradeCheckList;
}

class DailyTradeCheckList : public QWidget {
    Q_OBJECT
public:
    explicit DailyTradeCheckList(QWidget* parent = nullptr);
    ~DailyTradeCheckList() override;

    static DailyTradeCheckList* open(QWidget* parent);

    // The report of the current filters: TrdChk, or TrdChk_new with the contract-note numbers.
    common::ReportRequest showTRD() const;
    common::ReportRequest showTRD_new() const;
    // The ticked report as paginated text into report.txt.
    void TRDexp();

    void View();
    void DosPrint();
    void Export();

private:
    common::ReportRequest ticked() const;
    void clientHelp();
    void symbolHelp();
    void clientLeft();

    std::unique_ptr<Ui::DailyTradeCheckList> ui_;
};
