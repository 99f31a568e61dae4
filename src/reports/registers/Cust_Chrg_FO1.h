#pragma once
// "Custodian Charges Report" of one client: the client's custodian trades between two dates with
// turnover, brokerage, its service tax, STT and their totals, in a grid.

#include <QWidget>
#include <memory>

namespace Ui {
class Cust_Chrg_FO1;
}

class Cust_Chrg_FO1 : public QWidget {
    Q_OBJECT
public:
    explicit Cust_Chrg_FO1(QWidget* parent = nullptr);
    ~Cust_Chrg_FO1() override;

    void Show();

private:
    // Leaving the client code: its name, or "Invalid Client Code"; false then.
    bool checkClient();
    std::unique_ptr<Ui::Cust_Chrg_FO1> ui_;
};
