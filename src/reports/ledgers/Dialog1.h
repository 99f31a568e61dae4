#pragma once
// "Financial Ledger": the ledger of one account, or of the accounts of a branch, a group, a client
// group or the multi-client list (every account when none is given) for a period, viewed, printed
// through the site's script, exported as one file per client or mailed per client.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/ledgers/financial_ledger.h"

namespace Ui {
class Dialog1;
}

class Dialog1 : public QWidget {
    Q_OBJECT
public:
    explicit Dialog1(QWidget* parent = nullptr);
    ~Dialog1() override;
    static Dialog1* open(QWidget* parent);

    // What the boxes hold.
    ledgers::LedgerSelection selection() const;
    // The report of the boxes.
    common::ReportRequest showfinancial() const;

    void OKButton_Click();  // View
    void Command2_Click();  // Dos Print
    void Command1_Click();  // Export
    void Command3_Click();  // Email

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void wire();
    void wirePickers();
    void leaveClient();
    void fillSubGroups();
    void pickMultiClient();
    void clearSelection();
    void showReference(const QString& opener);

    std::unique_ptr<Ui::Dialog1> ui_;
};
