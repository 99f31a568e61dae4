#pragma once
// The custodian contract note of one client and trade date: the trades of FOCTRNMAST with their
// numbers (FOCPARTYCONT), charges, client, station and STT, laid out by the report engine
// (built in as CONTFO_CUST_RP, replaced by CONTFO_CUST_RP_FO.rpt), and the positions grid.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "common/output/report_output.h"
#include "notes/text/contract_note_queries.h"

namespace notes {

// The report statement of the date (and client; empty: every client).
SqlStatement Get_Query(const QString& owner, const QDate& date, const QString& client);
report::Definition custodianDefinition();
common::ReportRequest custodianRequest(const QString& owner, const QDate& date, const QString& client);
// The grid's ten columns per statement row: code, name, symbol, expiry, strike, option type, net
// quantity, market rate, value (net quantity times rate, rounded half away from zero to 2 places)
// and brokerage; a row without charges shows an empty rate and value.
QList<QStringList> custodianGridRows(const QSqlDatabase& db, const SqlStatement& statement);

}  // namespace notes
