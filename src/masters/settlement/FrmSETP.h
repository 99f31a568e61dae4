#pragma once
// "Settlement Master Import": loads the NSE or BSE SLB settlement calendar file into the schedule.

#include <QDialog>
#include <memory>

namespace Ui {
class FrmSETP;
}

class FrmSETP : public QDialog {
    Q_OBJECT
public:
    explicit FrmSETP(QWidget* parent = nullptr);
    ~FrmSETP() override;

    // Import(F9): the exchange's import of the chosen option.
    void Import();
    void NSE_Import();
    void BSE_SETT_IMPORT();

    Ui::FrmSETP* form() const { return ui_.get(); }

private:
    void run(bool nse);

    std::unique_ptr<Ui::FrmSETP> ui_;
};
