#pragma once
// "Brokerage Recalculation": recomputes the brokerage of the unposted trades of a range of trade
// dates and exchange, in the normal or the same-day type, optionally for one client, symbol or
// instrument type; shows each day's step as it goes and the clients still without brokerage.

#include <QWidget>
#include <memory>

#include "trades/brokerage/run_window.h"

namespace Ui {
class brokcal;
}

class brokcal : public QWidget {
    Q_OBJECT
public:
    explicit brokcal(QWidget* parent = nullptr);
    ~brokcal() override;

    static brokcal* open(QWidget* parent);

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::brokcal> ui_;
    brokerage::RunWindowBoxes* boxes_;
    bool running_ = false;
};
