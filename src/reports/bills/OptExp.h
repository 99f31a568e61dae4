#pragma once
// "Option Expiry Bills": the option expiry bills of an expiry date.

#include <memory>

#include "reports/bills/bill_window.h"

namespace Ui {
class OptExp;
}

class OptExp : public bills::BillWindow {
    Q_OBJECT
public:
    explicit OptExp(QWidget* parent = nullptr);
    ~OptExp() override;

    static OptExp* open(QWidget* parent);

private:
    std::unique_ptr<Ui::OptExp> ui_;
};
