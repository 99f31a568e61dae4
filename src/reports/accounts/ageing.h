#pragma once
// The age-wise debtor/creditor list: the eight range dates of an as-on date, the three formats'
// statements (each reads the period's ledger entries once and assigns them to their ranges), the
// closing-rate settlements that value the holdings, and the layouts AgeDCListRP2 and AgeingRP2.

#include <QDate>
#include <QString>
#include <array>

#include "platform/report/report.h"
#include "reports/queries/query_clauses.h"

namespace reports {

// Range k (0 = Range1, nearest the as-on date) runs from lower[k] to upper[k], both included;
// Range8 has no lower date (invalid).
struct AgeRanges {
    std::array<QDate, 8> lower;
    std::array<QDate, 8> upper;
};
// Range1 D-2..D, Range2 D-5..D-3, Range3 D-8..D-6, Range4 D-24..D-9, Range5 D-40..D-25,
// Range6 D-71..D-41, Range7 D-162..D-72, Range8 up to D-163.
AgeRanges ageRanges(const QDate& asOn);

enum class AgeFormat { I, II, III };

struct AgeingFilter {
    QDate asOn;
    AgeFormat format = AgeFormat::I;
    bool debtors = true;           // "&Debtors"; false: "&Creditors"
    bool orderByClient = false;    // "Client"; false: "Balance"
    QString branch;                // empty: every branch
    QString subBranch;
    QString branchName;            // printed on every row; empty when none
    QString filterValue;           // as typed; empty: no filter
    bool excludeMargin = true;     // Format-III only (the others always leave margin entries out)
    bool holdingValue = false;     // Format-III only
    QString nseSettlement;         // closing-rate settlements of the holding value
    QString bseSettlement;
};

// Format-I: brcode, brname, mobilenos, asondate, party_cd, name, Clos_Bal, Range1..Range8.
SqlStatement AgeingFormatI(const AgeingFilter& f);
// Format-II (debit balances only, whatever the Selection): ASONDATE, PARTY_CD, RNG30, RNG60,
// RNG90, RNG180, RNG360, ABOVE, DY, BAL.
SqlStatement AgeingFormatII(const AgeingFilter& f);
// Format-III: as Format-I (no mobilenos for Creditors) plus holdval; its ranges sum only the
// days whose net movement has the list's sign.
SqlStatement Get_Query_F3(const AgeingFilter& f);
// The statement of the filter's format.
SqlStatement AgeingQuery(const AgeingFilter& f);

// The branch's name in BRANCHMST; empty when none.
QString branchName(const QString& branch);

// The latest NSE ("NN...") settlement with rows in RATEFILE and the latest BSE ("BR...") one with
// rows in CLGRATE, by PERIODFROM (a settlement without one never wins); empty when none.
struct RateSettlements {
    QString nse;
    QString bse;
};
RateSettlements latestRateSettlements();

// The layouts: AgeDCListRP2 (Formats I and III) and AgeingRP2 (Format II).
report::Definition AgeDCListRP2(const AgeingFilter& f);
report::Definition AgeingRP2(const AgeingFilter& f);
// The report of the filter's format; a layout file of the same name may replace the built-in one.
struct AgeingReport {
    SqlStatement statement;
    report::Definition layout;
    QString layoutFile;
    // Planner settings the statement needs while it runs (common::ReportRequest::settings).
    QList<std::pair<QString, QString>> settings;
};
AgeingReport ageingReport(const AgeingFilter& f);

}  // namespace reports
