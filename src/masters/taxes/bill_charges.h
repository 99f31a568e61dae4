#pragma once
// The charges of a client bill: gross amount, brokerage and turnover, service tax on the
// brokerage, exchange transaction charges, STT, stamp duty by rate or by the tax master, and the
// levies TAX1 to TAX3. Each is one set-based query over the day's trades; the day-wide form gives
// every client of the date at once, the per-client form one client. Each amount carries the bill's
// sign (negative for a client whose broker flag is "P"). They only read.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "masters/taxes/tax_parameters.h"

namespace taxes {

// The inputs of one bill (or of one bill type for every client of the day).
struct BillInput {
    QDate billDate;                                   // trade date the bill covers (BDATE)
    QString billType = QStringLiteral("FDLY");        // FDLY, FEXP, OPTDLY, OPEXP, OPTEXAS
    QDate postingDate;                                // BILLDATE
    QString prefix = QStringLiteral("FUT");           // instrument-type prefix of the trades
    QString tradeTable = QStringLiteral("SLBTRNMAST");
    QString billTable = QStringLiteral("FOBILL");
    Decimal serviceTaxRate;                           // percent valid on the bill date
    bool expiryDay = false;
    QString sttRound = QStringLiteral("N");           // "Y" rounds the bill STT to the rupee
    QString stampFromTaxMaster = QStringLiteral("N"); // "Y": CalcTaxMasterStamp, else by rate
    QString loadTable;                                // the relation the bills are loaded into; empty: the bill table
};

struct BillContext {
    Schema schema;
    BillInput in;
    TaxParameters params;
    // The day's trade sums filled once for every statement of a day-wide bill run (empty: each
    // statement groups the trade table itself).
    QString daySumsTable = {};
};

// Further columns for the day's sums table to group on and sums for it to take, for a caller that
// groups the day again from the same table: keys are trade-table columns or "expression AS name"
// (those the table groups on anyway are left out), sums "aggregate AS name", with the values their
// placeholders bind, in order.
struct DaySumsExtra {
    QStringList keys;
    QStringList sums;
    QVariantList args = {};
};

// Fills a temporary table with the sums of the bill's trade table for its date and exchange, read
// by the charge statements of a context naming it; returns its name. It lives until dropped.
QString fillDaySums(const Schema& s, const BillInput& in, const QString& exchange, const DaySumsExtra& extra = {});
void dropDaySums(const Schema& s, const QString& table);

// Amounts by client code.
using ClientAmounts = QHash<QString, Decimal>;

struct Brokerage {
    Decimal brokerage;
    Decimal turnover;
};

// A levy with what TAX3 records for the bill's control columns.
struct Levy {
    Decimal amount;
    QString clientFlag = QStringLiteral("N");  // the client's levy flag ("N" without a switch row)
    QString sepFlags = QStringLiteral("000");  // SEP_TAX3 of the rate row applied
};

enum class LevyKind { Tax1, Tax2, Tax3, Stamp };

// Day-wide forms: `only` empty means every client of the day. The contra client (the exchange's
// clearing-member code) is levied on every other client's turnover.
ClientAmounts grossByClient(const BillContext& c, const QString& only = {});
QHash<QString, Brokerage> brokerageByClient(const BillContext& c, const QString& only = {});
ClientAmounts serviceTaxByClient(const BillContext& c, const QString& only = {});
ClientAmounts trnxTaxByClient(const BillContext& c, const QString& only = {});
ClientAmounts sttByClient(const BillContext& c, const QString& only = {});
ClientAmounts stampByRateByClient(const BillContext& c, const QString& only = {});
// contraCode: the client whose levy is on every other client's trades (empty: none).
QHash<QString, Levy> leviesByClient(const BillContext& c, LevyKind kind, const QString& only, const QString& contraCode);

// Per-client forms (0 when nothing matches).
Decimal CalcBillGross(const BillContext& c, const QString& client);
Brokerage CalcBillBrokerage(const BillContext& c, const QString& client);
Decimal CalcBillServiceTax(const BillContext& c, const QString& client);
Decimal CalcBillTrnxTax(const BillContext& c, const QString& client);
Decimal CalcBillStt(const BillContext& c, const QString& client);
Decimal CalcBillStampByRate(const BillContext& c, const QString& client);
Levy CalcBillTax1(const BillContext& c, const QString& client, const QString& contraFlag);
Levy CalcBillTax2(const BillContext& c, const QString& client, const QString& contraFlag);
Levy CalcBillTax3(const BillContext& c, const QString& client, const QString& contraFlag);
Decimal CalcTaxMasterStamp(const BillContext& c, const QString& client, const QString& contraFlag);

// The clients of the day that a bill type bills (rows counted in its gross amount).
QStringList billedClients(const BillContext& c);

}  // namespace taxes
