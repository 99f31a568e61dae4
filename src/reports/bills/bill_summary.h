#pragma once
// The bill summary: the client bills of an exchange over a range of bill dates added up per
// client, per branch or per bill date and client, for the summary grid and its report.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// The summary builders the program hands over at start-up: per client (STT flag "Y"/"N",
// turnover flag "1"/"0") and per date or branch (date-wise flag, STT flag).
struct SummaryBuilders {
    std::function<common::SqlStatement(const SummaryFilters&, const QString& stt, const QString& turnover)> clientWise;
    std::function<common::SqlStatement(const SummaryFilters&, const QString& dateWise, const QString& stt)> dateWise;
};
void setSummaryBuilders(const SummaryBuilders& builders);

// The statement of the choice. Throws std::logic_error when no builders were set.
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
