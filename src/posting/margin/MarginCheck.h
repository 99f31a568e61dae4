#pragma once
// "Margin Check": the balance the margin postings left on an exchange's margin control account,
// trade date by trade date.

#include <QWidget>
#include <memory>

namespace Ui {
class MarginCheck;
}

class MarginCheck : public QWidget {
    Q_OBJECT
public:
    explicit MarginCheck(QWidget* parent = nullptr);
    ~MarginCheck() override;
    // Modal, from the menu of "Margin Posting".
    static void open(QWidget* parent);

private:
    void show();
    std::unique_ptr<Ui::MarginCheck> ui_;
    QString control_;
};
