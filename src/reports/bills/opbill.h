#pragma once
// "Option Premium Bills": the option premium bills of a trade date.

#include <memory>

#include "reports/bills/bill_window.h"

namespace Ui {
class opbill;
}

class opbill : public bills::BillWindow {
    Q_OBJECT
public:
    explicit opbill(QWidget* parent = nullptr);
    ~opbill() override;

    static opbill* open(QWidget* parent);

private:
    std::unique_ptr<Ui::opbill> ui_;
};
