#pragma once
// "Bill Posting ( MTM+Expiry )": the day's parameters of a bill posting, the dates worked out as
// the trade date is typed, the posting of one day or of a range of price days, and the days and
// clients whose trades are not yet posted.

#include <QDate>
#include <QWidget>
#include <memory>

#include "posting/bills/bill_posting.h"

namespace Ui {
class posting;
}

namespace bills {

// In the bill posting's namespace: the position files keep a namespace of the name "posting".
class posting : public QWidget {
    Q_OBJECT
public:
    explicit posting(QWidget* parent = nullptr);
    ~posting() override;

    static posting* open(QWidget* parent);

    // True while "Proceed(F9)" posts a range of days.
    bool Post_Range = false;

    // The posting of the day in the boxes (its messages and the checks window after it).
    void Command1_Click();
    // One day when the two trade dates agree, else every price day between them.
    void Command4_Click();
    // The days and clients with unposted trades between "Date From" and "To Date".
    void Command5_Click();
    // The dates that follow from a typed trade date.
    void Text1_LostFocus();
    // Lot brokerage on the client's closing rows of the day ("dd-mm-yyyy") and the shown exchange,
    // in a transaction of its own; no button runs it.
    void brokcal(const QString& client, const QString& tradeDate);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PostingRequest request() const;
    PostingQuestions questions();
    void setBillType(const QString& type);
    void addSchemaColumns();
    void showDayResult(const DayResult& r);
    // The taxes the posting left out for want of a setting, after its closing message.
    void showUncharged(const QStringList& notes);
    void running(bool on);

    std::unique_ptr<Ui::posting> ui_;
    QString BillType = kDaily;
    bool running_ = false;
    bool closing_ = false;
};

}  // namespace bills
