#pragma once
// "Plan Wise Brokerage": per client, the weighted brokerage of every segment against the amount of
// the client's payment plan. Off the menus: the opener table shows it modeless.

#include <QDialog>
#include <memory>

namespace Ui {
class planbrk;
}

class planbrk : public QDialog {
    Q_OBJECT
public:
    explicit planbrk(QWidget* parent = nullptr);
    ~planbrk() override;

    static planbrk* open(QWidget* parent);

    // Lists the rows; true when it ran to its end (a failure keeps the grid as it was).
    bool Show();

private:
    std::unique_ptr<Ui::planbrk> ui_;
};
