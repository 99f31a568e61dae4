#pragma once
// "Confirmation Memo": writes the SLB confirmation memos of a range of days as HTML files in
// dated folders, and mails one day's memos to the clients.

#include <QDate>
#include <QDialog>
#include <memory>

#include "notes/html/fo_memo_run.h"
#include "notes/html/slb_memo_run.h"

namespace Ui {
class FrmFoContractNoteHtml;
}

class FrmFoContractNoteHtml : public QDialog {
    Q_OBJECT
public:
    explicit FrmFoContractNoteHtml(QWidget* parent = nullptr);
    ~FrmFoContractNoteHtml() override;

    static void open(QWidget* parent);

    // True when a "Generate HTML" run may start.
    bool checkInput();
    void Command1_Click();  // "Generate HTML"
    void Command7_Click();  // "Email"

    // The options of the window's NSE and MCX derivatives contract notes, as its controls stand.
    notes::FoMemoNoteOptions foNoteOptions() const;

    // The dated folder the last run or memo used.
    const QString& outputFolder() const { return outputFolder_; }

private:
    void load();
    void DTPDate_LostFocus();
    void Text1_LostFocus();
    void Combo2_Click();
    void scopeChosen();
    void showTally();
    notes::MemoOptions options() const;
    // Both run buttons are off while a run goes.
    void setRunning(bool running);

    std::unique_ptr<Ui::FrmFoContractNoteHtml> ui_;
    QString outputFolder_;
    QString logoSource_;
    notes::MemoTally tally_;
};
