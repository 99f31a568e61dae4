#pragma once
// The day summary: per client, what the bills of a range of dates put on the client's ledger
// account, bill type by bill type, the stamp duty, their net and the ledger balance at the end of
// the range; and the CSV of one day's bills with the client's margin and mark-to-market.

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/accounting.h"
#include "platform/db/decimal.h"
#include "platform/report/report.h"

namespace bills {

struct DaySummaryFilters {
    QDate from;
    QDate to;
    QString exchange;
    QString branch;  // empty: all
    QString group;
    QString client;
};

// One row per client whose bill and stamp amounts in the range do not add up to 0 (15 columns:
// FDATE, TDATE, BRANCHIND, BNAME, GROUPCLIENT, PARTY_CD, PAR_NAME, FUTDLY, FUTEXP, OPTDLY, OPTEXP,
// OPTEXAS, STAMP, FINBAL, NET). A client whose branch has no master row keeps its row.
common::SqlStatement daySummaryStatement(const DaySummaryFilters& f);

// The report layout, 60 lines a page at 12 characters per inch.
report::Definition FODAYSUMMRP();

// The lines of DaySumm.csv for the bills of one day, the clearing member's own bills left out:
// client, date (DD-MON-RR), bill no, pay/recv, transaction cost, margin, mtm, margin + mtm.
QStringList daySummaryCsvLines(const QDate& day);

}  // namespace bills
