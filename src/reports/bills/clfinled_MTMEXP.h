#pragma once
// One client's derivative bill opened modally from the client ledger: the trade lines, totals,
// charges and net amount on screen, with the bill's text export and Dos Print.

#include <QDialog>
#include <memory>

namespace Ui {
class clfinled_MTMEXP;
}
class QAction;

class clfinled_MTMEXP : public QDialog {
    Q_OBJECT
public:
    explicit clfinled_MTMEXP(QWidget* parent = nullptr);
    ~clfinled_MTMEXP() override;

    // Set by the ledger before load().
    QString v_client;
    QString v_BillNo;
    QString v_billdate;  // dd-mm-yyyy
    QString exchange;    // the ledger's exchange box

    static void showBill(QWidget* parent, const QString& client, const QString& billNo, const QString& billDate,
                         const QString& exchange);

    // Fills the window from the public members.
    void load();
    void ShowClientBill();
    void Export_Click();
    void DosPrint_Click();

private:
    void exportText();
    QString billType_;
    QAction* printItem_ = nullptr;
    std::unique_ptr<Ui::clfinled_MTMEXP> ui_;
};
