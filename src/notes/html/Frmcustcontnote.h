#pragma once
// "Cust ContractNote": writes the derivatives contract notes of a range of days as HTML files in
// dated folders, for one client (a note per custodian trade row) or for every client holding a
// contract number of the day, on the NSE or BSE layout by the exchange.

#include <QWidget>
#include <memory>

#include "notes/html/cust_note_run.h"

namespace Ui {
class Frmcustcontnote;
}

class Frmcustcontnote : public QWidget {
    Q_OBJECT
public:
    explicit Frmcustcontnote(QWidget* parent = nullptr);
    ~Frmcustcontnote() override;

    static void open(QWidget* parent);

    void Command1_Click();  // "Generate HTML"
    void Combo2_Click();    // the last contract number of the exchange shown

    // Reached by no control: the signing-and-mailing window, the contract-note parameters, and
    // the start date of the settlement typed in Text2 into Label11.
    void openSendMail();
    void openContPara();
    void showSettlementStart();

    // The dated folder the last note used.
    const QString& outputFolder() const { return outputFolder_; }

private:
    void load();
    void scopeChosen();
    void showTally();
    notes::CustNoteOptions options() const;
    // "Generate HTML" and "E&xit" are off while a run goes.
    void setRunning(bool running);

    std::unique_ptr<Ui::Frmcustcontnote> ui_;
    QString outputFolder_;
    QString logoUrl_;
    notes::CustNoteTally tally_;
    bool running_ = false;
};
