#pragma once
// "Combined Bills": one client's capital-market delivery bill of a settlement, opened modally
// from the client ledger, with its text export and Dos Print.

#include <QDialog>
#include <memory>

namespace Ui {
class clfinled_combills;
}

class clfinled_combills : public QDialog {
    Q_OBJECT
public:
    explicit clfinled_combills(QWidget* parent = nullptr);
    ~clfinled_combills() override;

    // Set by the ledger before the window is shown.
    QString v_client;
    QString v_BillNo;
    QString V_SettNo;
    QString v_billdate;  // dd-mm-yyyy
    QString exchange;    // the ledger's exchange box

    // Shows the bill of these values modally.
    static void showBill(QWidget* parent, const QString& client, const QString& billNo, const QString& settNo,
                         const QString& billDate, const QString& exchange);

    // Fills the boxes and the grid from the public members.
    void load();
    void Export_Click();
    void DosPrint_Click();

private:
    void exportText();
    std::unique_ptr<Ui::clfinled_combills> ui_;
};
