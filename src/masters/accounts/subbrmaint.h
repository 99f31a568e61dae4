#pragma once
// "Sub Branch Detail": adds, changes and deletes the sub-branches of a branch.

#include <QDialog>
#include <memory>

namespace Ui {
class subbrmaint;
}

class subbrmaint : public QDialog {
    Q_OBJECT
public:
    explicit subbrmaint(QWidget* parent = nullptr);
    ~subbrmaint() override;
    // Off the menus: the opener table shows it.
    static subbrmaint* open(QWidget* parent);

    void showbrdata();
    void ref();
    void Save();
    void Delete();
    void Refresh();
    void chooseBranch();
    void chooseSubBranch();

private:
    std::unique_ptr<Ui::subbrmaint> ui_;
};
