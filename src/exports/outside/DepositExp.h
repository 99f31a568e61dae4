#pragma once
// "Deposit File Export": each client's money balance as on a date, corrected for the margin
// entries and transfers.

#include <QWidget>
#include <memory>

namespace Ui {
class DepositExp;
}

class DepositExp : public QWidget {
    Q_OBJECT
public:
    explicit DepositExp(QWidget* parent = nullptr);
    ~DepositExp() override;
    static DepositExp* open(QWidget* parent);

    // "E&xport (F9)" (and the menu's "Export", F7).
    void Export();

private:
    std::unique_ptr<Ui::DepositExp> ui_;
};
