#pragma once
// "Bill Posting Checks": the bills a posting has just produced, F&O bills of a date and exchange or
// the capital-market bills of a settlement, with a service-tax test on three charges (a failing
// test a red bold "X"), or each client's difference from the copy its latest cancellation left in
// the bill log; a click on a client code there opens the bill log details.

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui {
class frmbillpostcheck;
}

class frmbillpostcheck : public QWidget {
    Q_OBJECT
public:
    explicit frmbillpostcheck(QWidget* parent = nullptr);
    ~frmbillpostcheck() override;

    // The posting's last step: the F&O check grid of the exchange and bill date, shown modally.
    static void open(QWidget* parent, const QString& exchange, const QDate& billDate);

    // Sets the exchange, "F&O" and the date, and shows the check grid (what open shows).
    void showBills(const QString& exchange, const QDate& billDate);

    // "Show".
    void Command1_Click();

private:
    void segmentChanged();
    // Capital-market bills have no service-tax test on brokerage and none of the F&O charges.
    void hideCapitalColumns(bool capital);
    void settlementLeft();
    void fillGrid();
    void fillDiffGrid();
    void codeClicked(int row, int column);

    std::unique_ptr<Ui::frmbillpostcheck> ui_;
};
