#pragma once
// The exchange's 24-field trade file and its CTCL trade file through the bulk loader: the control
// files of their load tables (imp.sql for TRFO, imp_fo.sql for TRFO_CTON), the file loaded into a
// table of the session with the load table's columns, its trades already staged and its status
// "16" lines removed in one statement, the rest staged in the day's "FO" table by one insert
// under the lists of FOBRANCHFILE, then the validation; all in the trade import's run frame.

#include <QString>
#include <QStringList>

#include "trades/import/alt_trade_import.h"

namespace trades {

// imp_fo.sql: the CTCL trade file `dataFile` into owner.trfo_cton, 27 fields.
QStringList SqlFile_FoTrade(const QString& dataFile, const QString& owner);
// imp.sql: the exchange's 24-field trade file into owner.TRFO.
QStringList trfoControlText(const QString& dataFile, const QString& owner);

// The 24-field trade file through TRFO: new contracts, then the core validation; the imported
// count is the staged rows still waiting for the transfer.
TradeImportResult ConnectToNSE_New(ImportContext& ctx, const AltImportFields& fields);
// The CTCL trade file through TRFO_CTON (the "C" list of CTCL ids besides the "A" and "V" lists):
// the CTCL validation, then new contracts.
TradeImportResult FOImport_New(ImportContext& ctx, const AltImportFields& fields);

}  // namespace trades
