#pragma once
// "Secuiry Parameters": the company's data lock date, and the switch and days with which bill
// posting moves the NFO lock date forward; below them, the latest wrong administrator's
// passwords of every workstation.

#include <QDialog>
#include <memory>

namespace Ui {
class FrmSecurityPara;
}

class FrmSecurityPara : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityPara(QWidget* parent = nullptr);
    ~FrmSecurityPara() override;

    // Shows the window modally, or refuses when the logged-in user is not the administrator.
    static void open(QWidget* parent);

    // "Save(F9)".
    void CmdSave_Click();

private:
    // Rewrites the date box; shows "Invalid Date" and takes the focus back when it is no date.
    bool checkDate();

    std::unique_ptr<Ui::FrmSecurityPara> ui_;
    bool checking_ = false;
};
