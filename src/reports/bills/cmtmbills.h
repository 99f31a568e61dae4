#pragma once
// "Daily MTM Bills": the futures daily mark-to-market bills of a trade date.

#include <memory>

#include "reports/bills/bill_window.h"

namespace Ui {
class cmtmbills;
}

class cmtmbills : public bills::BillWindow {
    Q_OBJECT
public:
    explicit cmtmbills(QWidget* parent = nullptr);
    ~cmtmbills() override;

    static cmtmbills* open(QWidget* parent);

private:
    std::unique_ptr<Ui::cmtmbills> ui_;
};
