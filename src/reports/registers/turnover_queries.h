#pragma once
// The turnover and brokerage statements of the "Turnover Brokerage Report" window: the report
// (per client, date or trade type), its main grid, the expiry and client grids, the custodian
// trade grid and the date/client/symbol grid of one installation. Each builder reads only the
// filter it is given and returns one statement with its bound values.

#include <QDate>
#include <QString>

#include "common/accounting.h"

namespace reports {

using common::SqlStatement;

struct TurnoverFilter {
    enum class ReportType { Clientwise, BranchwiseDetail, BranchwiseSummary, GroupwiseDetail, GroupwiseSummary,
                            BranchGroupSummary, SubBranchSummary };
    enum class Basis { Premium, StrikePrice, StrikePricePremium, ExchangeBasis };
    enum class Unit { Normal, Lakh, Crore };
    enum class GridOption { None, ExpiryDate, ClientSymbol, ClientInstrument, ClientDate };

    // "Exchange", "Index" ("All": every type), "Date From", "Date To".
    QString exchange = QStringLiteral("NFO");
    QString index = QStringLiteral("All");
    QDate dateFrom, dateTo;
    // "Branch", "Sub Branch", "Group", "Client " (from, to), "User ID", "Client Group", "RM Code".
    QString branch, subBranch, group, clientFrom, clientTo, userId, clientGroup, rmCode;
    ReportType reportType = ReportType::Clientwise;
    Basis basis = Basis::ExchangeBasis;
    Unit unit = Unit::Normal;
    GridOption gridOption = GridOption::None;
    bool includeCl = true;            // "Include CL Transactions"
    bool includeExchCode = false;     // "Include Exch. Code"
    bool withoutBrokerage = false;    // "Without Brokerage Only"
    bool dateWise = false;            // "Date Wise Report"
    bool includeExAs = true;          // "Include EX/AS Trades"
    bool originalClientCode = false;  // "Original Client Code Basis"
    bool custodianTrades = false;     // "Custodian Trades" (kept hidden by the window)
    bool tradeTypeBreakUp = false;    // "Trade Type BreakUp"
    bool consolidated = false;        // "Consolidated"
    bool includeCustodian = false;    // "Include Custodian Trades"
    bool onlyCustodian = false;       // "Only Custodian Trades"
    bool excludePrice0 = false;       // "Exclude For Price 0 "
    bool excludeAdjustmentCl = true;  // "Exclude Adjustment Trades In CL "
    bool summaryTable = false;        // "Summary Table"
};

// 1, 100000 or 10000000.
qint64 unitDivisor(TurnoverFilter::Unit unit);
// The trade table the report and the main grid read: FOCTRNMAST, SLBTRNMAST_SUMM or SLBTRNMAST.
QString turnoverSourceTable(const TurnoverFilter& f);

// The report's rows (layout TRBrokFO): FDATE, TDATE, TRADE_DATE, CLIENT, NAME, BRANCH, GRP,
// SUBBRANCH, TradeType, FUT_BUYTURN, FUT_SALETURN, FUT_TURN, OPT_BUYTURN, OPT_SALETURN, OPT_TURN,
// BROK (consolidated: SUBBRANCH before GRP), the turnover in the chosen unit.
SqlStatement showfoturnbrokQuery(const TurnoverFilter& f);
// The custodian members, appended to the others (" union all ..."), with their bound values.
SqlStatement foturnbrok_CUST(const TurnoverFilter& f, bool forGrid);
// The main grid's rows: the report's columns undivided, then FUT_LOT and OPT_LOT.
SqlStatement foturnbrokQuery(const TurnoverFilter& f);
// The grid of the first ticked grid option: KEY1, KEY2, KEY3 (expiry date and two empty texts, or
// client, name and symbol / instrument type / trade date), the six turnover sums, BROK, FUT_LOT,
// OPT_LOT, undivided.
SqlStatement foturnbrok_expiryQuery(const TurnoverFilter& f);
// The custodian trades and their posted charges per trade date and client: TRADE_DATE, CLIENT,
// NAME, TRADES, TURNOVER, BUYTURN, SALETURN, BROK, TRXNTAX, FSTAMP, FSTTZ, GST, TOTALEXP.
SqlStatement foturn_custQuery(const TurnoverFilter& f);
// The date/client/symbol grid of the "ZAVRO" installations: TRADE_DATE, CLIENTCODE, PAR_NAME,
// SYMBOL, SECURITYNAME, STATUS, EXCHANGE, BRCODE, DEALING_STATECD, BUYTURN, SELLTURN, TOTALTURN,
// BUYEXPTURN, SELLEXPTURN, ordered by date and client. "All" as exchange: every exchange.
SqlStatement Get_Query(const TurnoverFilter& f);

}  // namespace reports
