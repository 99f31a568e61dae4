#pragma once
// "Combined Bills(F&O)": every derivatives bill of a range of trade dates on one exchange in one
// report, viewed, exported, printed or mailed to each client.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/bills/combined_bill.h"

namespace Ui {
class Combills_FO;
}

class Combills_FO : public QWidget {
    Q_OBJECT
public:
    explicit Combills_FO(QWidget* parent = nullptr);
    ~Combills_FO() override;

    static Combills_FO* open(QWidget* parent);

    bills::CombinedFilters filters() const;
    void View_Click();
    void DosPrint_Click();
    void Export_Click();
    void Mail_Click();

private:
    // The report of the window's filters, laid out with the exchange's levy captions.
    common::PreparedReport prepare() const;
    // False (after "Invalid Branch") when the branch box names no branch.
    bool branchKnown();
    std::unique_ptr<Ui::Combills_FO> ui_;
};
