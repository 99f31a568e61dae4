#pragma once
// "Settlement Master Import": loads the NSE or BSE SLB settlement calendar file into the schedule.

#include <memory>

#include "common/window/import_window.h"
#include "masters/settlement/settlement_number.h"

namespace Ui {
class FrmSETP;
}

class FrmSETP : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit FrmSETP(QWidget* parent = nullptr);
    ~FrmSETP() override;

protected:
    // The exchange's import of the chosen option.
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    void NSE_Import();
    void BSE_SETT_IMPORT();
    void run(settlement::CalendarExchange exchange);

    std::unique_ptr<Ui::FrmSETP> ui_;
};
