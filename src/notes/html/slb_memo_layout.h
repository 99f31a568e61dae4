#pragma once
// The lines of one SLB confirmation memo: letterhead, title block, trade table with its security
// summaries, charges, net amount, terms and delivery instructions.

#include <QList>
#include <QStringList>

#include "notes/html/slb_memo_data.h"

namespace notes {

// What the memo of one SLB exchange is named by and says of its exchange: a client on both
// exchanges gets a file for each, and each names the scheme and clearing its trades settle under,
// the member details of that exchange's station and the firm's registration there.
struct SlbMemoExchange {
    QString filePrefix;     // FOCN_ (SLB), BSLBFOCN_ (BSLB)
    QString schemeHeading;  // the participant line under the firm's name
    QString stationCode;    // the STNMAST row of member codes and delivery instructions: S (SLB), L (BSLB)
    QString stationName;    // how the operator knows that station
    QString sebiColumn;     // the company row's registration: FOSEBIREGNNO (NSE), BFOSEBIREGNO (BSE)
};
// The BSE's for BSLB, the NSE's for SLB (and for a memo read without an exchange).
const SlbMemoExchange& slbMemoExchange(const QString& exchange);

struct SlbMemoLayout {
    QString companyName;        // the session's company name: picks the letterhead variant
    QString logoSource;         // the firm's logo (an address or a file)
    bool showLogo = true;       // "Show Logo"
    bool financialBalance = false;  // "Required financial balance in net total"
    bool includeBfCf = false;       // "Including BF/CF"
    bool taxBreakup = false;        // "STT or Service Tax Breakup"
};

// One charge row of the memo as printed: its caption and the bill's amount, with the bill
// column the amount comes from.
struct MemoCharge {
    QString caption;
    QString column;
    db::Decimal amount = 0;
};

// The memo's figures, which its rows print and a reader holds against the client's ledger.
struct SlbMemoFigures {
    db::Decimal borrowValueAtSbp = 0, borrowFeeTotal = 0, lendValueAtSlp = 0, lendFeeTotal = 0;
    db::Decimal brokerageTotal = 0;  // the trades' processing charges
    QList<MemoCharge> charges;       // the bill's charge rows, in the memo's order
    db::Decimal totalTax = 0;        // "*Total Tax*"
    db::Decimal computedNet = 0;     // the fees less brokerage and every charge of the day's bills
    db::Decimal finalAmount = 0;     // the debit (-) or credit (+) printed: the ledger's or the computed net
    db::Decimal cheque = 0;          // what the client is asked to pay: the debit, else 0
};

SlbMemoFigures slbMemoFigures(const SlbMemoData& data, const SlbMemoLayout& layout);

// The memo of a client with trades (data.trades not empty).
QStringList slbMemoLines(const SlbMemoData& data, const SlbMemoLayout& layout);

}  // namespace notes
