#pragma once
// "Net Position(netposfo.rpt)": the client-wise net position as on a date at the trades' own
// prices (bought, sold, net, average rates), viewed, through report.txt, or as a fixed-width file.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/registers/register_queries.h"

namespace Ui {
class fonetpos;
}

class fonetpos : public QWidget {
    Q_OBJECT
public:
    explicit fonetpos(QWidget* parent = nullptr);
    ~fonetpos() override;
    static fonetpos* open(QWidget* parent);

    reports::ActualNetPositionFilter filter() const;
    common::ReportRequest request() const;
    void View();
    void DosPrint();
    void Export();
    // The fixed-width file NetPosition.txt in the program folder; returns its path.
    QString TextExport();

private:
    std::unique_ptr<Ui::fonetpos> ui_;
};
