#pragma once
// "Bill Log Details": one client's bill as it stood before its latest cancellation ("OLD" rows from
// the bill log) beside the bill now in place ("NEW" rows), for a capital-market settlement or an
// F&O bill date, bill type and exchange. Opened modally by the bill posting checks.

#include <QWidget>
#include <memory>

#include "posting/bills/bill_post_check.h"

namespace Ui {
class FRMBILLLOG;
}

class FRMBILLLOG : public QWidget {
    Q_OBJECT
public:
    explicit FRMBILLLOG(const posting::BillLogScope& scope, QWidget* parent = nullptr);
    ~FRMBILLLOG() override;

    // Shows the client's bill log modally.
    static void show(QWidget* parent, const posting::BillLogScope& scope);

private:
    void settlementLeft();

    std::unique_ptr<Ui::FRMBILLLOG> ui_;
};
