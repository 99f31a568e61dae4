#pragma once
// The contract-note statements: each builder takes the window's values and returns one SELECT
// with its bound values (dates, client codes, STT type, exchange, stamp-duty account, service-tax
// rate), which the caller runs. The column names and their order are what every layout reads.
//
// A trade joins only the contract row of its own exchange (empty as NFO); several rows of one
// client, day and exchange count as one note under the lowest serial; the day's ledger, STT and
// bill amounts are summed per client, day and exchange before they are joined, so no trade row
// repeats.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "common/accounting.h"
#include "notes/text/contract_note_filter.h"

namespace notes {

using common::SqlStatement;

// The contracts a run walks: one row per numbered client, day and exchange of the date range (and
// branch, and client range when the first client box is filled), with PARTY_CD, PAR_NAME,
// PAR_ADD1 to PAR_ADD4, PDATE, CONTNO, ITAXNO, the extra PARTYMST columns asked for, RUN_EXCH and
// RUN_KEY; ordered by CONTNO as text, then date, client and exchange. `byContractType`: a
// contract type other than "All" keeps the clients of that type (none recorded counts as Normal).
// `byGroup`: a group keeps the clients listed under it in ACGROUP, a sub-branch those of that
// sub-branch.
SqlStatement contractListStatement(const QString& owner, const ContractNoteFilter& filter, const QStringList& extraColumns = {},
                                   bool byContractType = false, bool byGroup = false);
// The ORDER BY of a statement joined to that list under the alias l.
QString contractListOrder(const QString& alias = QStringLiteral("l"));
// A contract's RUN_KEY, of its client, day and exchange (the exchange already NFO when empty).
QString runKey(const QString& client, const QString& day, const QString& exchange);
// Joins a run's trades t with the keys of its contract list (l.RUN_KEY), each with its place in the
// list (l.RUN_ORD) by `order` over the list's alias r. The keys come once, as one array the server
// makes before the scan: nothing the parallel workers run holds the list's own window functions,
// so they join, project and sort the day's trades between them.
QString runKeysJoin(const QString& list, const QString& order);

// How a trade statement is narrowed for a run: matched with the run's contract list on the
// contract's client, day and exchange (RUN_KEY), with RUN_KEY as its last column, in the list's
// order.
struct RunScope {
    SqlStatement list;
    // The trade's own columns the layout reads (BuildContractNoteQuery); the rows carry only these.
    // Empty: all of them.
    QStringList tradeColumns{};
    // Set by the builder: the values its rows share with their contract, one row per contract of
    // the list with RUN_KEY, under the names the rows would carry them by. The rows leave them out,
    // so the day's trades do not carry each contract's names and sums; empty when there are none.
    mutable SqlStatement contractValues{};
};

// The generic note's trades (option trades, and SLB/futures trades of numbered client-days),
// ordered by TRADENO; 43 columns from PAR_CODE to ITAXNO.
SqlStatement BuildContractNoteQuery(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                    const RunScope* run = nullptr);
// Every trade of the date and client range, buy and sell by BUYSELLIND, with the STT of the
// window's statement type; 21 columns from ORDERNO to TRN_BROK.
SqlStatement BuildTradeListQuery(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                 const RunScope* run = nullptr);
// The same for the window's exchange only (the STT row of the trade's exchange); under a run, for
// each contract's own exchange.
SqlStatement BuildTradeListQueryByExchange(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                           const RunScope* run = nullptr);
// The list without STT, buy and sell by the sign of the quantity; 18 columns.
SqlStatement BuildTradeListQueryNoStt(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                      const RunScope* run = nullptr);

// The contract-note list of FrmContView: PARTY_CD, PAR_NAME, TR_DATE, CONTNO.
SqlStatement contractViewStatement(const QString& owner, const ContractNoteFilter& filter);

}  // namespace notes
