#pragma once
// "Account Transfer from DPM File to Demat Ledger": the mapped, waiting depository transactions
// of one beneficiary account carried into the deposit ledger in one transaction. Off the menus
// (the main window's command shows it).

#include <QDialog>
#include <memory>

namespace Ui {
class DPMTrf;
}

class DPMTrf : public QDialog {
    Q_OBJECT
public:
    explicit DPMTrf(QWidget* parent = nullptr);
    ~DPMTrf() override;
    static DPMTrf* open(QWidget* parent);

    void Proceed();

private:
    std::unique_ptr<Ui::DPMTrf> ui_;
};
