#pragma once
// The BSE SLB trade import: the exchange's trade file through the loader into TRBSESLB, the day's
// staging table filled from it (terminal filters, the BSE settlement of the trade date, the return
// settlement of each expiry), new contracts, validation, the transfer into the trade book and, when
// asked, the day's brokerage: one transaction under the day lock, committed whole or not at all.

#include <QString>
#include <QStringList>

#include "trades/import/import_context.h"
#include "trades/import/transfer.h"

namespace trades {

struct BseImportFields {
    QString tradeDate;   // dd-mm-yyyy
    QString exchange;
    QString fileName;
    QString brokerCode;  // FOCMID of the exchange
    QString memberId;    // NSETRDID of the exchange
    QString proAccount;  // FOPROCODE of the exchange
    bool brokerage = false;   // "Calculate Brokerage"
    bool userIdWise = false;  // "User ID Wise Transfer": TransferFoTrades, else TransferSlbTrades
};

struct BseImportResult {
    QString stagingTable;
    qint64 staged = 0;        // lines of the file staged now
    TransferResult transfer;
    QStringList noBrokerage;  // clients the brokerage run left without brokerage
    StagedDay found;          // what the staging table holds, when the run staged and booked nothing
};

// The window's box at the end of a run: "Trade Imported Successfully" with the counts, or, for a
// run that staged nothing new and booked nothing, what it found instead.
QString bseImportMessage(const BseImportResult& r);

// The control file of the BSE SLB trade file: its 21 fields into owner.trbseslb.
QStringList bseControlText(const QString& dataFile, const QString& owner);

// The import's settings of an exchange: FOCMID and NSETRDID of its PARA_FIXES row (PARA for
// NFO), FOPROCODE and FOBROKONIMP of its PARAMETERS_FIXES row (PARAMETERS for NFO).
struct BseImportSettings {
    QString brokerCode, memberId, proAccount;
    bool brokerageOnImport = false;
};
BseImportSettings bseImportSettings(const ImportContext& ctx, const QString& exchange);

// The opener of the brokerage engine's day run (input exchange and tradeDate; answer the clients
// left without brokerage), reached by name as the layers stand.
inline const QString kDayBrokerage = QStringLiteral("DayBrokerage");

// The run. Refusals (fields, a locked or busy date, a missing settlement, a bad line: "import
// Aborted") are thrown as common::Refusal and leave nothing; a database error rolls back and is
// thrown.
BseImportResult runBseTradeImport(ImportContext& ctx, const BseImportFields& fields);

}  // namespace trades
