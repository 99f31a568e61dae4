#pragma once
// "Client Financial Ledger": one account's ledger over a period with its opening balance, the
// entries by kind and order under a running balance, the totals, the MTM and margin accounts'
// balances and the last margin; printed through the site's script or written to Excel.

#include <QWidget>
#include <memory>

#include "reports/ledgers/client_ledger.h"

namespace Ui {
class ClFinLed_New;
}
class QLineEdit;

class ClFinLed_New : public QWidget {
    Q_OBJECT
public:
    explicit ClFinLed_New(QWidget* parent = nullptr);
    ~ClFinLed_New() override;
    static ClFinLed_New* open(QWidget* parent);

    // The selection code of the Selection list (kept in SelectionFlag).
    void SetFlag();
    // Builds the ledger from the boxes (the client checked and the dates read first by Show).
    void ShowFin();
    // What the boxes hold; dates as the boxes read.
    ledgers::ClientLedgerChoice choice() const;

    void Command2_Click();  // Show
    void Command3_Click();  // Refresh
    void Command4_Click();  // Print
    void exportToExcel();

    QString SelectionFlag;
    QString VoucherListFlag;
    QString PenaltyFlag;
    QString ExclMtmFlag;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void wire();
    bool checkClient();
    void pickClient();
    void orderChosen();
    void emptyGrid(int columns);
    void fitColumns();
    void fillGrid(const ledgers::ClientLedger& l);

    std::unique_ptr<Ui::ClFinLed_New> ui_;
};
