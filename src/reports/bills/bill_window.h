#pragma once
// The bill windows of one bill type (daily MTM, futures expiry, option premium, option expiry):
// one trade date, a client range, branch and sub-branch, View, Export, Dos Print and a per-client
// mail run. Each window has its own form; its BillWindowSpec names that form's controls and texts.

#include <QString>
#include <QWidget>
#include <functional>

#include "reports/bills/bill_statements.h"

class QLineEdit;

namespace bills {

struct BillWindowSpec {
    const char* windowName;      // also the name of the file removed on closing
    const char* billType;
    const char* viewerCaption;
    // Control names of the window's form.
    const char* exchange;
    const char* tradeDate;       // a date box, or a list of expiry dates
    const char* clientFirst;
    const char* clientLast;
    const char* branch;
    const char* subBranch;
    const char* formatOne;       // the "Format-I" option; nullptr: always "Default"
    const char* view;
    const char* dosPrint;
    const char* exportButton;
    const char* mail;            // nullptr: no mail run
    const char* exit;
    const char* clientHelp;      // picture button of the client help
    bool clientHelpOpens;        // false: the button and its menu item do nothing
    bool escapeCloses;
    bool needsTradeDate;         // View, Export, Dos Print need a trade date
    bool formatOneNeedsClient;   // Export and Dos Print with "Format-I" need a first client
    bool lastClientMessage;      // an unknown last client shows the message (else the focus only)
    QString exportMessage;
    QString exportTitle;
    bool printScriptArgument;    // Dos Print passes <branch name><window name>.TXT
    bool scripHelpKey;           // F2 opens the scrip help (modeless)
    // Mail run.
    QString mailFilePrefix;
    std::function<QString(const QString& date, const QString& client)> mailSubject;
    QString mailBody;            // empty: the file goes with the subject only
    QString mailSuccess;
};

class BillWindow : public QWidget {
    Q_OBJECT
public:
    BillWindow(const BillWindowSpec& spec, QWidget* parent);
    ~BillWindow() override;

    BillFilters filters() const;
    void View_Click();
    void DosPrint_Click();
    void Export_Click();
    void Mail_Click();

protected:
    // Called by the window after its form is set up.
    void wire();

private:
    QString tradeDate() const;
    bool formatOne() const;
    common::ReportRequest request() const;
    bool tradeDateGiven();
    template <class T>
    T* control(const char* name) const;
    BillWindowSpec spec_;
};

// The expiry dates of the contracts, latest first, as dd-mm-yyyy; and the one to show: the
// earliest of the month of `today`, empty when that month has none.
QStringList expiryDates();
QString expiryOfMonth(const QStringList& dates, const QDate& today);

}  // namespace bills
