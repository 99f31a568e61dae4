#pragma once
// "Agewise Debtor/Creditor List": client balances as on a date with their age, in three formats,
// to the report viewer, the site's print script or report.txt. No menu opens it.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/accounts/ageing.h"

namespace Ui {
class AgeDCListFrm2;
}

class AgeDCListFrm2 : public QWidget {
    Q_OBJECT
public:
    explicit AgeDCListFrm2(QWidget* parent = nullptr);
    ~AgeDCListFrm2() override;

    static AgeDCListFrm2* open(QWidget* parent);

    // Leaving the as-on date box: checks it and fills the range boxes.
    void Text1_LostFocus();
    // Fills the NSE and BSE closing-rate settlement boxes.
    void GetRateSettno();
    // The report of the chosen format from the boxes (refused with "Invalid Date" when the as-on
    // date is not a date); the range boxes are filled from the as-on date first.
    common::ReportRequest ShowSTTRep();
    // ShowSTTRep as paginated text into report.txt.
    void STTExport();
    // The boxes as they stand (the as-on date read as typed).
    reports::AgeingFilter filter() const;
    // The statement of the last report built.
    const QString& statementText() const { return statement_; }

    void View();
    void DosPrint();
    void Export();

private:
    void fillRanges(const QDate& asOn);
    void branchHelp();
    void subBranchHelp();

    std::unique_ptr<Ui::AgeDCListFrm2> ui_;
    QString statement_;
};
