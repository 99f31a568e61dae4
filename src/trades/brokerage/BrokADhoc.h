#pragma once
// "Brokerage Adhoc/Scheme": the order charge of the capital-market trade book for the clients on
// the order scheme, over a range of trade dates, optionally for one client.

#include <QWidget>
#include <memory>

#include "trades/brokerage/run_window.h"

namespace Ui {
class BrokADhoc;
}

class BrokADhoc : public QWidget {
    Q_OBJECT
public:
    explicit BrokADhoc(QWidget* parent = nullptr);
    ~BrokADhoc() override;

    static BrokADhoc* open(QWidget* parent);

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::BrokADhoc> ui_;
    brokerage::RunWindowBoxes* boxes_;
};
