#pragma once
// "Password Change ": the logged-in user gives their own user id a new password, after typing
// the current one.

#include <QWidget>
#include <memory>

namespace Ui {
class FrmPasswordChange;
}

class FrmPasswordChange : public QWidget {
    Q_OBJECT
public:
    explicit FrmPasswordChange(QWidget* parent = nullptr);
    ~FrmPasswordChange() override;

    // Shows the window beside the main window (modeless), or brings the open one to the front.
    static void open(QWidget* parent);

    // "Save(F9)".
    void Command1_Click();

private:
    std::unique_ptr<Ui::FrmPasswordChange> ui_;
};
