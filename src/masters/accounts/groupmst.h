#pragma once
// "Account Group": the tree of main groups and sub-groups; adds both, deletes sub-groups.

#include <QDialog>
#include <memory>

namespace Ui {
class groupmst;
}

class groupmst : public QDialog {
    Q_OBJECT
public:
    explicit groupmst(QWidget* parent = nullptr);
    ~groupmst() override;
    // From the main menu (modeless) and from the account head windows (modal).
    static groupmst* open(QWidget* parent);
    static void openModal(QWidget* parent);

    void showgroup();
    void addsub();
    void delgroup();

private:
    std::unique_ptr<Ui::groupmst> ui_;
};
