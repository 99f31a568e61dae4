#pragma once
// The parameters of one exchange as the bill charges, posting, brokerage and reports read them,
// the exchange list of the windows, single-column readers of the parameter tables, the service-tax
// rate of a date and the data-lock test.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "platform/db/decimal.h"

class QComboBox;

namespace common {

// The values LoadExchangeParameters fills for the exchange in hand.
struct ExchangeParameters {
    QString PremStrikeAppDate;   // "dd-MM-yyyy"
    QString StaxCode;
    QString NseTaxCode;
    QString StampDutyControl;
    QDate OptionTaxEffDate;
    db::Decimal OptionTaxPer = 0;
    QDate SttOnBillEffDate;
    bool SttOnBill = false;
    QDate StampOnBillEffDate;
    bool StampOnBill = false;
    QString SttControlAccount;
    QString TurnTaxOnExp;
    QString MinBrokBill;
    QString MinStampBill;
    QString ActiveApply;
    QString InclServTax3;
    QString MemberFlag;
    QString SttPayEnableFo;
    QString StampOnExp;
};

// The program-wide values; empty, false, zero and unset until the first load.
ExchangeParameters& exchangeParameters();

// Loads the exchange's rows (an empty exchange means NFO and is set so in the caller's text).
// Every value is reset first, so nothing of an exchange loaded before survives. Throws
// db::DbError when the exchange has no parameter row.
void LoadExchangeParameters(QString& exchange);

// "BFO" when PARA.BSEFO is "Y", else empty.
QString GetBseFoExchange();
// Empties the list and adds SLB, DEBT and BSLB as far as PARA_FIXES holds them.
void FillExchangeCombo(QComboBox* combo);
// "X" BFO, "F" NFO, "Y" MFO, "T" SLB and BSLB, empty for anything else.
QString GetExchangeLetter(const QString& exchange);
// The segment of an exchange as report headings name it: "F&O" for the derivatives codes (NFO,
// BFO, MFO; empty is NFO), "SLB" for SLB and BSLB, any other code as it stands ("DEBT").
QString SegmentName(const QString& exchange);

// Columns of the exchange's PARA/PARA_FIXES row (empty exchange set to NFO); throw when no row.
QString GetClearingMemberId(QString& exchange);
QString GetClearingBank(QString& exchange);
QString GetTradingMemberId(QString& exchange);
QString GetSecMarginControl(QString& exchange);
// MTMDAYS ("Posting Interval(0/1)") of the exchange's row, the one the Parameters window edits
// for that exchange; 0 when it is null or the exchange has no row.
int GetMtmDays(const QString& exchange);
// Columns of the first PARA row.
int GetMtmDays();
QString GetStampDutyControl();
QString GetFoFolder();
QString GetBseTradingMemberId();
QString GetNseTradingMemberId();
bool IsOwnClearingMemberId(const QString& id);
bool IsTrnxTaxInOtherCharges();
bool IsStampDutyInTax2();

// The box of "Masters › Parameters" that holds the exchange's clearing-member code, as refusals
// name it: "Clg. Member Code(NSE)" (tab "Parameter Group2") of the exchange in that window.
QString clearingMemberBox(const QString& exchange);
// Why a run may not book a day of the exchange with the exchange legs on `brokerCode` (`booking`),
// or price one (not `booking`): the exchange's clearing-member code `clearingMember` is empty, or,
// when booking, is another code. The brokerage recalculation leaves out the clearing member's own
// trades by that code alone, so exchange legs on any other account would be charged brokerage as a
// client's. Empty when the run may go on.
QString clearingMemberFault(const QString& exchange, const QString& clearingMember, const QString& brokerCode, bool booking);

// The service-tax rate as an exact fraction for a "dd-mm-yyyy" date, on the given connection (0
// when PARA has no row).
db::Decimal GetServiceTaxRate(const QString& date, const QSqlDatabase& con);

// True when changes dated on that day are locked for the user: on or before the lock date of the
// exchange the data belong to (PARA for NFO, an empty exchange meaning NFO; the exchange's
// PARA_FIXES row otherwise) less the user's unlock days.
bool IsDateLocked(const QDate& date, const QString& userId, const QString& exchange = QString());
// The refusal callers show when IsDateLocked is true.
inline const QString kDateLockedText = QStringLiteral("Data is Locked for this date! Contact ADMIN to Release Lock ");

}  // namespace common
