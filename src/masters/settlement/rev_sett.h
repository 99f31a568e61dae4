#pragma once
// "Reverse Settlement Type Creation": the exchange's reverse settlement number of a series code
// and expiry date, which the SLB trade import reads.

#include <QDialog>
#include <memory>

namespace Ui {
class rev_sett;
}

class rev_sett : public QDialog {
    Q_OBJECT
public:
    explicit rev_sett(QWidget* parent = nullptr);
    ~rev_sett() override;

    // From the main menu: opens the window, or brings the open one to the front.
    static rev_sett* open(QWidget* parent);

    void Save();
    // On leaving "Type": the expiry date and number of the type's first row.
    void ShowType();
    void showList();

private:
    std::unique_ptr<Ui::rev_sett> ui_;
};
