#pragma once
// "Secuiry Parameters": the company's data lock date, and the switch and days with which bill
// posting moves the NFO lock date forward.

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

    // "Save(F9)".
    void CmdSave_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Rewrites the date box; shows "Invalid Date" and takes the focus back when it is no date.
    bool checkDate();

    std::unique_ptr<Ui::FrmSecurityPara> ui_;
    bool checking_ = false;
};
