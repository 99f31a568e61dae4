#pragma once
// "Brok Calc": the brokerage of the lot and order scheme clients over a range of trade dates and
// one exchange, optionally for one client; shows the day in hand, what kept the lot pass from
// writing, and the clients still without brokerage.

#include <QDialog>
#include <memory>

#include "trades/brokerage/run_window.h"

namespace Ui {
class Lotbrokcal;
}

class Lotbrokcal : public QDialog {
    Q_OBJECT
public:
    explicit Lotbrokcal(QWidget* parent = nullptr);
    ~Lotbrokcal() override;

    static void open(QWidget* parent);

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::Lotbrokcal> ui_;
    brokerage::RunWindowBoxes* boxes_;
    bool running_ = false;
};
