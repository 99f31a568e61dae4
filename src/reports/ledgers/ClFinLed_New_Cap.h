#pragma once
// "Client Financial Ledger" over every segment: one account's ledger over a period across the
// NSE cash, BSE cash and F&O entries of the company, with the entries of the currency, commodity
// and BSE derivatives databases added on request; settlement, quantity and rate per entry, a
// narration search and the depository balance.

#include <QWidget>
#include <memory>

#include "reports/ledgers/combined_ledger.h"

namespace Ui {
class ClFinLed_New_Cap;
}
class QLineEdit;
class QMenu;
class QMouseEvent;

class ClFinLed_New_Cap : public QWidget {
    Q_OBJECT
public:
    explicit ClFinLed_New_Cap(QWidget* parent = nullptr);
    ~ClFinLed_New_Cap() override;
    static ClFinLed_New_Cap* open(QWidget* parent);

    // The selection code of the Selection list (kept in SelectionFlag).
    void SetFlag();
    // Builds the ledger from the boxes (the client and the dates checked first by Show).
    void ShowFin();
    ledgers::CombinedLedgerChoice choice() const;

    void Command2_Click();  // Show
    void Command3_Click();  // Refresh
    void Command4_Click();  // Print
    void Command6_Click();  // Email
    void Command7_Click();  // DP Bal->
    void exportToExcel();
    // Removes the interest posting of the row a mouse button was last released on (the
    // administrator's, after a question), then shows the ledger again.
    void Del_IntPost();

    QString CurrencyLink;
    QString CommodityLink;
    QString BseFoLink;
    QString SelectionFlag;
    QString IntPostRowId;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void wire();
    bool checkClient();
    bool checkDate(QLineEdit* box);
    void pickClient();
    void orderChosen();
    void emptyGrid();
    void fillGrid(const ledgers::CombinedLedger& l);
    void showModifier(int row);
    void buttonReleased(QMouseEvent* e);
    // Show's checks of the client and the dates; false when one refused.
    bool checkedChoice();

    std::unique_ptr<Ui::ClFinLed_New_Cap> ui_;
    QMenu* intDel_ = nullptr;
};
