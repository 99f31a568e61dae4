#pragma once
// "Report Message": the footer text of each report type, which the ledger reports print at the
// foot of each account.

#include <QWidget>
#include <memory>

namespace Ui {
class ReportMsg;
}

class ReportMsg : public QWidget {
    Q_OBJECT
public:
    explicit ReportMsg(QWidget* parent = nullptr);
    ~ReportMsg() override;
    // Modal: returns when the window is closed.
    static void open(QWidget* parent);

    void Combo1_Click();    // shows the stored footer of the chosen type
    void Command1_Click();  // Save

private:
    std::unique_ptr<Ui::ReportMsg> ui_;
};
