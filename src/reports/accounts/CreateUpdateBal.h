#pragma once
// "Create/Update Balance": writes every ledger account's opening-balance entry from the client
// master in one run. No menu opens it.

#include <QWidget>
#include <memory>

namespace Ui {
class CreateUpdateBal;
}

class CreateUpdateBal : public QWidget {
    Q_OBJECT
public:
    explicit CreateUpdateBal(QWidget* parent = nullptr);
    ~CreateUpdateBal() override;

    static CreateUpdateBal* open(QWidget* parent);

    // "Start".
    void Command1_Click();

private:
    std::unique_ptr<Ui::CreateUpdateBal> ui_;
};
