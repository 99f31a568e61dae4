#pragma once
// The register reports' statements: trade details, introducer commission, custodian charges (per
// day and per client), the register of transactions and the actual-basis net position. Each
// builder reads only its filter and returns one statement with its bound values.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "common/accounting.h"

namespace reports {

using common::SqlStatement;

// The normal trades of an exchange and period, one row per trade, 17 columns: ORDER_TIME,
// TRADE_TIME, TRADE_DATE, ORDERNO, TRADENO, CONTNO, PAR_CODE, PAR_NAME, SECURITYNAME, PURQTY,
// SALEQTY, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, VALUE, SERIES_ID. The grid and the text
// exports read the same rows.
struct TradeDetailFilter {
    QString exchange = QStringLiteral("NFO");
    QDate dateFrom, dateTo;
};
SqlStatement TradeDetailQuery(const TradeDetailFilter& f);
// PERIODFROM, PERIODTO of the settlement number typed into the exchange box.
SqlStatement SettlementPeriodQuery(const QString& settNo);

// The introducer commission per client over a period.
struct IntroducerFilter {
    QDate dateFrom, dateTo;
    QString introducer;              // "Introducer Cd"
    bool ignoreUndefined = true;     // "Ignore Undefined Introducer Codes"
    bool secondOnly = false;         // "Intro II basis Only"
};
// DFR, DTO, EXCH, TDATE, SHR, BRANCH, BNAME, INTRO, INAME, INTPER, INTRO2, CODE, NAME, BROKJ, BROKD,
// TOTBROK, TOT_SHR, TOT_INTRO, PAIDBROK, EARNBROK, CREDIT_BROK, INTRO2BROK, NTAX, OTHCHRG, TURNJ,
// TURN, TURND, NTAX_DUMMY, OTHCHRG_DUMMY, SLBVSSHR, TOC, CL_SLAB, PAIDBROK1, PAIDBROK2.
SqlStatement IntroducerCommissionQuery(const IntroducerFilter& f);
// The contracts of the selected trades whose lot size is 0 (the commission divides by it).
SqlStatement ZeroLotContractsQuery(const IntroducerFilter& f);

// The custodian charges of a trade date: trade_date, clientcode, par_name, brok, symbol,
// expirydate, instrument_type, option_type, strikeprice, totalstt.
struct CustChargeFilter {
    QDate tradeDate;
    QString group, client;
};
SqlStatement ShowSTTRepQuery(const CustChargeFilter& f);

// One client's custodian trades: trade_date, symbol, expirydate, strikeprice, optiontype, bsind,
// trn_qty, tradeprice, Turnover, Brok, STT, then STAX (the service tax of the brokerage at the
// rate of the trade date).
struct CustClientFilter {
    QDate dateFrom, dateTo;
    QString client;
};
SqlStatement CustClientChargesQuery(const CustClientFilter& f);

// The register of transactions: fdate, tdate, TRADE_DATE, CLIENTNAME, QTY, MKTRATE, NETRATE,
// SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, VALUE, USERID, TRADE_TIME.
struct TrxnRegFilter {
    QString exchange = QStringLiteral("NFO");
    QString fromText, toText;  // as typed (dd-mm-yyyy), shown by the report
    QDate dateFrom, dateTo;
    QString client, scrip;
};
SqlStatement ShowDayBookQuery(const TrxnRegFilter& f);

// The actual-basis net position as on a date: per client and contract of the trades up to the
// date in contracts not expired before it, at the trade prices: EXCHANGE, ASON, CLIENTCODE,
// PAR_NAME, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BUYQTY,
// BUYVALUE, SALEQTY, SALEVALUE, NETQTY, BUYRATE, SALERATE.
struct ActualNetPositionFilter {
    QString exchange = QStringLiteral("NFO");
    QDate asOn;
    QString clientFrom, clientTo;
};
SqlStatement ActualNetPositionQuery(const ActualNetPositionFilter& f);

}  // namespace reports
