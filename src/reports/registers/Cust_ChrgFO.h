#pragma once
// "Custodian Charges Report": the charges debited to custodian clients per contract on a trade
// date, with the contract's STT, to the report viewer, the site's print script or report.txt.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/registers/register_queries.h"

namespace Ui {
class Cust_ChrgFO;
}

class Cust_ChrgFO : public QWidget {
    Q_OBJECT
public:
    explicit Cust_ChrgFO(QWidget* parent = nullptr);
    ~Cust_ChrgFO() override;
    // The custodian charges command: this window, or the client-wise grid at the installations
    // whose company name begins "BRAKO".
    static QWidget* open(QWidget* parent);

    // The statement and layout of the fields; refused when the trade date is missing or no date.
    common::ReportRequest ShowSTTRep() const;
    // ShowSTTRep as paginated text into report.txt.
    void STTExport();

    void View();
    void DosPrint();
    void Export();

private:
    std::unique_ptr<Ui::Cust_ChrgFO> ui_;
};
