#pragma once
// "Brokerage Slabs": the slabs of one client or all, on one exchange or all, in a grid.

#include <QDialog>
#include <memory>

namespace Ui {
class FOBrokQuery;
}

class FOBrokQuery : public QDialog {
    Q_OBJECT
public:
    explicit FOBrokQuery(QWidget* parent = nullptr);
    ~FOBrokQuery() override;

    // Modal, already listing every slab (the master window's "Brok View").
    static void openShown(QWidget* parent);
    // Show: fills the grid.
    void Command2_Click();

private:
    std::unique_ptr<Ui::FOBrokQuery> ui_;
};
