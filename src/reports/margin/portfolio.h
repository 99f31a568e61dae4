#pragma once
// The clientwise portfolio: each client's open positions as on a date from the exposure
// statement, with the margin of its gross-exposure percentage, laid out client by client, and
// mailed one file per client.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "common/accounting.h"
#include "common/output/client_runs.h"
#include "platform/report/report.h"

namespace reports::margin {

// The window's options, in the order the exposure statement takes them.
struct PortfolioOptions {
    QString asOn, priceDate;  // dd-mm-yyyy
    QString branch, clientFrom, clientTo;
    QString family;           // "", "SLB" (futures) or "OPT"
    QString group;
    bool ownMember = false, excludeBranch = false;
    QString contract;
    double strike = 0;
    QString optionType = QStringLiteral("ALL");
    QString rateBasis = QStringLiteral("SP");
    QString exchange = QStringLiteral("NFO");
};

// Builds the exposure statement of the options (the report query of the window layer).
using ExposureStatement = std::function<common::SqlStatement(const PortfolioOptions&)>;

// The layout: one section per client, a new page after each, the positions with their margin.
report::Definition portfolioLayout();
// The exposure statement's rows with CLIENT (code and name) and MARGIN = Exposure x fogemargin /
// 100, in the layout's order (client, then contract).
common::SqlStatement portfolioStatement(const common::SqlStatement& exposure);
// The rows of the statement with MARGIN = Exposure x fogemargin / 100.
report::Data portfolioData(const ExposureStatement& statement, const PortfolioOptions& o);
// Paginated text (60 lines a page, 15 characters an inch) of the rows.
void writePortfolioText(const report::Data& data, const QString& path);

using SendFile = std::function<bool(const QString& address, const QString& file, QString* error)>;

// One statement for the report's clients, split per client: every client with an e-mail address
// gets "Portfolio_<code>.txt" in the program folder, mailed with the subject "Portfolio Report";
// the file of a sent mail is deleted, that of a failed one kept and the failure listed.
common::MailRunResult mailPortfolios(const ExposureStatement& statement, const PortfolioOptions& o, const SendFile& send);

}  // namespace reports::margin
