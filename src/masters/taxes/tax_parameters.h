#pragma once
// The values of one exchange's parameter rows that the bill charges, the STT statements and GST
// read, passed to each routine instead of living in the session; the tables the routines may
// name; the company-name variants of the charges; the service-tax rate of a date.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace taxes {

using db::Decimal;

// Where the routines run: the connection and the schema owner of the company.
struct Schema {
    QSqlDatabase db;
    QString owner;
    QString table(const QString& name) const { return owner + QLatin1Char('.') + name; }
    // The session's connection and owner.
    static Schema ofSession();
};

// An empty exchange is NFO.
QString exchangeOrNfo(const QString& exchange);
// The tax masters keep NFO under "FO".
QString taxTableExchange(const QString& exchange);

// The tables a caller may name; anything else is refused (std::invalid_argument).
QString tradeTable(const QString& name);      // SLBTRNMAST, FOCTRNMAST, FOTRNMAST
QString billTable(const QString& name);       // FOBILL, FOCBILL
QString statementTableFor(const QString& tradeTable);  // SLBTRNMAST: STTFILEFO, else STTFILEFOC

// Company-name variants: one pattern each, matched case-sensitively ("*" at the end: a prefix,
// otherwise the whole name).
enum class Variant {
    MinimumTrnxCharge,   // a transaction charge of 0 or less becomes 0.01
    MinimumStt,          // a bill STT of exactly 0 becomes 0.01
    OpexpStrikePremium,  // TAX1 of OPEXP bills on strike price plus premium
    ContraOwnTrades,     // TAX1 of the contra futures bills on its own trades
    NonZeroPriceLevies,  // TAX2 and TAX3 count only trades with a price
    AverageRateStt,      // custodian STT on the quantity times the average rate
};
bool hasVariant(const QString& companyName, Variant v);

struct TaxParameters {
    QString exchange;
    QString companyName;
    // PARA / PARA_FIXES
    QDate sttOnBillEffDate;
    QDate stampOnBillEffDate;
    QString inclServTax3 = QStringLiteral("Y");
    QString turnTaxOnExp = QStringLiteral("Y");
    QString activeApply = QStringLiteral("N");
    QString minStampBill = QStringLiteral("N");
    QString stampDutyRound = QStringLiteral("N");  // FOSTAMPDUTYROUND, null counting "N"
    Decimal optionTaxPer;
    QDate optionTaxEffDate;
    std::optional<Decimal> exchangeTrnxRate;  // FONSETAX
    Decimal activeTrnxRate, passiveTrnxRate;
    std::optional<Decimal> turnTaxFutIdx, turnTaxFutStk, turnTaxOptIdx, turnTaxOptStk;
    QString clearingMemberId;  // FOCMID
    // PARAMETERS / PARAMETERS_FIXES
    QString nseTaxOnIntExAs = QStringLiteral("Y");
    QString brokOnIntExAs = QStringLiteral("Y");
    QString stampOnIntExAs = QStringLiteral("Y");
    QString stampInTaxMaster = QStringLiteral("N");
    QString sttRound = QStringLiteral("N");
    QString sttPayEnable = QStringLiteral("N");
    QString stampOnExp = QStringLiteral("Y");
    QDate optSttChangeDate;

    bool sttOnBillOn(const QDate& d) const { return sttOnBillEffDate.isValid() && d >= sttOnBillEffDate; }
    bool stampOnBill() const { return stampOnBillEffDate.isValid(); }
};

// Reads the exchange's rows (PARA/PARAMETERS for NFO, the _FIXES rows otherwise). Throws
// db::DbError when the exchange has no parameter row.
TaxParameters loadTaxParameters(const Schema& s, const QString& exchange, const QString& companyName);

// The service-tax rate in percent on a "dd-mm-yyyy" date: STAXPER8 before STAXFORCEDATE, STAXPER
// on and after it; 0 when the exchange has no parameter row.
Decimal GetExchangeServiceTaxRateOn(const QString& date, const QSqlDatabase& con, const QString& exchange);
Decimal GetExchangeServiceTaxRate(const QString& date, const QString& exchange);

// Half to even at the places given (the capped stamp duty).
Decimal roundHalfEven(const Decimal& d, int places);

}  // namespace taxes
