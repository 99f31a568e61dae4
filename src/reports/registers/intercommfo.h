#pragma once
// "Introducer Commission Report(F&O)": per client, the brokerage, the introducers' slab brokerage
// and shares and the turnover of a period, in one of three layouts shown in the window's own
// viewer, printed through the site's script or written to report.txt.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/registers/register_queries.h"

namespace Ui {
class intercommfo;
}

class intercommfo : public QWidget {
    Q_OBJECT
public:
    explicit intercommfo(QWidget* parent = nullptr);
    ~intercommfo() override;
    static intercommfo* open(QWidget* parent);

    // The selection; refused when a date box holds text that is no date.
    reports::IntroducerFilter filter() const;
    // 0 "Detail", 1 "Summary1", 2 "Summary2".
    int layoutKind() const;
    // Builds and runs the query and shows the chosen layout in the viewer; false (nothing run)
    // when a date box is empty. Refuses a selection with a contract of lot size 0.
    bool showintcomm();
    // showintcomm, then the report as paginated text into report.txt; false when nothing ran.
    bool intro_export();

    void View();
    void Print();
    void Export();

private:
    std::unique_ptr<Ui::intercommfo> ui_;
    common::PreparedReport reports_[3];
};
