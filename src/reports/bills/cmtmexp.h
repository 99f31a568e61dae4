#pragma once
// "Future Expiry Bills": the futures expiry bills of an expiry date.

#include <memory>

#include "reports/bills/bill_window.h"

namespace Ui {
class cmtmexp;
}

class cmtmexp : public bills::BillWindow {
    Q_OBJECT
public:
    explicit cmtmexp(QWidget* parent = nullptr);
    ~cmtmexp() override;

    static cmtmexp* open(QWidget* parent);

private:
    std::unique_ptr<Ui::cmtmexp> ui_;
};
