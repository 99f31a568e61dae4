#pragma once
// "F&O Bills Printing": views, exports, prints, mails and files per client the derivatives bills
// of a range of dates, one bill type or all of them, in the "Default" or "Format-I" layout.

#include <QWidget>
#include <memory>

#include "reports/bills/bill_statements.h"

namespace Ui {
class FO_BILLS_FRM;
}

class FO_BILLS_FRM : public QWidget {
    Q_OBJECT
public:
    explicit FO_BILLS_FRM(QWidget* parent = nullptr);
    ~FO_BILLS_FRM() override;

    static FO_BILLS_FRM* open(QWidget* parent);

    // The bill code of the chosen option ("FDLY" ... "ALL").
    QString billType() const;
    bills::BillFilters filters() const;

    void View_Click();
    void DosPrint_Click();
    void Export_Click();
    void Mail_Click();
    void FolderExport_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    common::ReportRequest request() const;
    void showPicked();
    void refresh();
    std::unique_ptr<Ui::FO_BILLS_FRM> ui_;
};
