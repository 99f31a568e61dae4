#pragma once
// The bill summary: the client bills of an exchange over a range of bill dates added up per
// client, per branch or per bill date and client, for the summary grid and its report.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/accounting.h"
#include "platform/report/report.h"

namespace bills {

struct SummaryFilters {
    QString dateFrom;
    QString dateTo;
    QString branch;
    QString client;
    QString billType;  // "FDLY", "FEXP", "OPTDLY", "OPEXP"; empty for all
    QString group;
    QString exchange;
};

enum class SummaryGrouping { ClientWise, BranchWise, DateWise };

struct SummaryChoice {
    SummaryFilters filters;
    SummaryGrouping grouping = SummaryGrouping::ClientWise;
    bool separateStt = false;
    bool turnover = false;  // client-wise only
};

// The statement of the choice: the per-client summary, or the one per date or branch.
common::SqlStatement summaryStatement(const SummaryChoice& choice);

// The 19 grid columns of the summary rows: Date, Client Code, Client Name, Mobile No, Bill No,
// then the amounts (two decimals).
QStringList summaryHeadings();
QList<QStringList> summaryGridRows(const report::Data& rows);
// The totals row: "Total" in column 2, the sums of columns 6 to 19 rounded to two decimals.
QStringList summaryTotals(const QList<QStringList>& gridRows);

// The heading of the first levy column: the exchange's "TAX1" narration ("FO" for "NFO").
QString tax1Heading(const QString& exchange);

// The report layouts: the standard one and the alternative of the "KEZ" installations.
report::Definition fobillsumm();
report::Definition fobillsumm_KEZ();
// The layout of this installation (by company prefix) and its site layout file name.
report::Definition summaryLayout(const QString& companyPrefix, QString* layoutFile);

}  // namespace bills
