#pragma once
// The collateral valuation reports (their statements with bound values and their layouts) and the
// pledge charges posting into the client ledger. Widget-free.

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/output/report_output.h"

namespace collateral {

// The security valuation report: deposit movements of a date range, one row per account and scrip.
struct ValRequest {
    QDate from, to;
    bool clientBasis = true;  // "Client": scrips without a price row are left out
    QString client, scrip, groupClient;
    QString scripVar, clientVar;  // typed percentages; empty gives 0
};
// RPTCLNTSCRIPVALUE (client basis) or rptscripclntval (scrip basis) with their rows.
common::ReportRequest showval(const ValRequest& r);

// The stock valuation report.
enum class StockKind { ClientScrip, ScripSummarized, ScripClient, ClientSummarized };
enum class StockSign { Positive, Negative, Both };
struct StockValRequest {
    bool asOn = true;
    QDate asOnDate, from, to, closRateDate;
    QString fromText, toText, closRateText;  // as typed, for FDate, TDate and ClosDate
    bool useSettRates = true;
    QString clientFrom, clientTo, scrip, branch, group;
    StockKind kind = StockKind::ClientScrip;
    StockSign sign = StockSign::Both;
    bool show100LessVar = false, excludeElm = false, memVarZero = false, includeFinBal = false;
};
// stkval, StkVal_Scrip, stkval_scrpsm or stkval_clientsm with their rows.
common::ReportRequest showstockval(const StockValRequest& r);
// The layout file that may replace the kind's built-in layout.
QString stockLayoutName(StockKind kind);

// The pledge charges of one day.
struct PledgeRequest {
    QDate from, to;             // must be equal: the posting date
    QString rate, mini, maxi;   // "%", "Mini", "Max" as typed
    QString controlCode;
    bool useSettRates = true;
    QDate closRateDate;
    QString userId;             // for the data lock
};
struct PledgeResult {
    int pairs = 0;
    QStringList unpriced;       // "client scrip" of the movements not charged for want of a price
};
// Checks every input, then in one transaction under the day lock replaces the date's own pledge
// entries by one pair per client and scrip whose demat quantity moved. Throws common::Refusal for
// a refused input, a locked date or a busy day (nothing changed).
PledgeResult postPledgeCharges(const PledgeRequest& r);
// Removes the date's own pledge entries under the same checks; returns the rows removed.
int deletePledgeCharges(const QDate& from, const QDate& to, const QString& userId);

}  // namespace collateral
