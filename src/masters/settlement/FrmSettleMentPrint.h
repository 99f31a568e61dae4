#pragma once
// "Settlemnet Schedule Printing": the schedule of a station for a date range, viewed, printed as
// text or exported.

#include <QDialog>
#include <memory>

#include "masters/settlement/schedule_print.h"

namespace Ui {
class FrmSettleMentPrint;
}

class FrmSettleMentPrint : public QDialog {
    Q_OBJECT
public:
    explicit FrmSettleMentPrint(QWidget* parent = nullptr);
    ~FrmSettleMentPrint() override;

    // Each returns false when the checks refused the report.
    bool View();
    bool DosPrint();
    bool Export();

    // The report the fields ask for; throws kit::Refusal when a check refuses it.
    common::ReportRequest request();
    // False keeps View from opening the viewer (tests).
    static inline bool showViewer = true;

private:
    void fillTypes();
    // Shows the report in the viewer (modal) unless the tests keep it closed.
    void view(const common::ReportRequest& r);
    bool textOut(bool print);

    std::unique_ptr<Ui::FrmSettleMentPrint> ui_;
};
