#pragma once
// "Database Master": the registry row of one segment code shown and written. Opened modally from
// the client master.

#include <QDialog>
#include <memory>

namespace Ui {
class DBMASTER;
}

class DBMASTER : public QDialog {
    Q_OBJECT
public:
    explicit DBMASTER(QWidget* parent = nullptr);
    ~DBMASTER() override;

    static void open(QWidget* parent);

    void Combo1_Click();    // loads the chosen code's row
    void Command1_Click();  // Proceed

private:
    std::unique_ptr<Ui::DBMASTER> ui_;
};
