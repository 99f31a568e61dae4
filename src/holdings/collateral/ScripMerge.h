#pragma once
// "Scrip Merging": folds the From scrip into the To scrip in one transaction that the operator
// commits at the end. Off the menus (the main window's command shows it).

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class ScripMerge;
}

class ScripMerge : public QDialog {
    Q_OBJECT
public:
    explicit ScripMerge(QWidget* parent = nullptr);
    ~ScripMerge() override;
    static ScripMerge* open(QWidget* parent);

    void Proceed();

private:
    bool checkCode(QLineEdit* code, QLineEdit* name);
    void help(QLineEdit* code, QLineEdit* name);
    std::unique_ptr<Ui::ScripMerge> ui_;
};
