#pragma once
// Contract numbering: a number per client, trade date and exchange (the contract-note window's
// run), the older per-trade numbering of one day, and the custodian numbers per contract and side.
// Each run is one transaction under the numbering lock of its table, one set-based INSERT whose
// serials continue the highest of their series read under the lock: a failed run leaves no row
// and skips no number, and two workstations never hand out one number twice.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "notes/text/contract_note_filter.h"

namespace notes {

// The first letter of the exchange, "SE/FO" and the serial: NSE/FO57, SSE/FO57, BSE/FO57.
QString contractNumber(const QString& exchange, qint64 serial);

// The numbering start date of the exchange: FOCONTINITDATE of PARA for NFO, of the exchange's
// PARA_FIXES row otherwise (null when empty). An exchange without its parameter row is refused.
QVariant numberingStartDate(const QSqlDatabase& db, const QString& owner, const QString& exchange);

// Numbers every client-day of the filter's exchange without a number (Gen_Cont): the from-date
// alone, or every trade date from it on with "Date Range"; each date continues the series of its
// side of the start date. The clients go by trade date, branch, group and name (empty last);
// installations named "TALVO*" or "BRUNAD*" by trade date and client code. Returns the rows written.
int Gen_Cont(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, const QString& companyName);

// The older numbering of one trade date: a row per trade of the clients that take contract notes
// and have no number of the date yet, in the day's own series (contgen's "Gen./&View").
struct ContgenRequest {
    QDate date;
    QString branch;
    QString clientFrom;  // empty: every client
    QString clientTo;
};
int contgenNumber(const QSqlDatabase& db, const QString& owner, const ContgenRequest& request);

// The custodian numbers of one trade date (and client): one per client, contract, option type,
// strike and side without a number yet; a side made of closing trades alone gets none. Returns the
// rows written.
int Gen_ContCustodian(const QSqlDatabase& db, const QString& owner, const QDate& date, const QString& client);

}  // namespace notes
