#pragma once
// The STT statements of a trade date and exchange: STTFILEFO from the trade book (sells, the
// buys of "P" clients when STT pay is on, exercised and assigned options) and STTFILEFOC from the
// custodian trade book (sells only). Each build replaces the statement of its date and exchange,
// inside the caller's transaction, and reads the parameters of its own exchange.

#include <QDate>
#include <QString>

#include "masters/taxes/tax_parameters.h"

namespace taxes {

struct SttRates {
    Decimal options;  // percent, for every instrument type outside the futures family
    Decimal futures;  // percent, for instrument types beginning "FUT" or "SLB" (SLB trades are FUTSTK)
};

// The futures rate of a trade date: 0.01 on and after the new STT date, else 0.017.
Decimal futuresSttRate(const QDate& tradeDate, const QDate& newSttDate);

void BuildSttFile(const Schema& s, const QDate& date, const SttRates& rates, const QString& excluded1,
                  const QString& excluded2, const QString& tradeTable, const QString& exchange,
                  const QString& companyName);

void BuildCustodianSttFile(const Schema& s, const QDate& date, const SttRates& rates, const QString& excluded1,
                           const QString& excluded2, const QString& exchange, const QString& companyName);

}  // namespace taxes
