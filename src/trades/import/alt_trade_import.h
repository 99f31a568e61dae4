#pragma once
// The trade import of the terminals' and the exchange's other trade-file layouts (trade_layouts.h):
// one reader engine, driven by the layout's description, inside the trade import's run frame. The
// file is cut in the program (Windows-1252), its lines read and checked by the layout and COPYed
// into a table of the session, then staged into the day's "FO" table by one statement (the trades
// not staged yet and not repeated earlier in the file, under the terminal and client lists of the
// window's exchange); new contracts and validation follow under NFO, then, for the layouts that
// have it and when asked, the brokerage of the staged clients.

#include <QString>
#include <optional>

#include "trades/import/import_context.h"
#include "trades/import/trade_import.h"

namespace trades {

// The opener of the brokerage engine's import pricing (inputs table, tradeDate, exchange; answer
// the clients priced), reached by name as the layers stand.
inline const QString kImportBrokerage = QStringLiteral("ImportBrokerage");

struct AltImportFields {
    QString reader;           // the layout: "FOimportTXT", "FOImportVPN", ..., "CUSTOM_IMPORT"
    QString tradeDate;        // "Trade Date", dd-mm-yyyy
    QString exchange;         // "Exchange": the lists of FOBRANCHFILE are read for it
    QString fileName;
    QString proAccount;       // "Pro Sauda A/c Code"
    QString brokerCode;       // "Broker Code"
    QString memberId;         // "Member ID"
    ImportBasis basis = ImportBasis::ShortName;
    std::optional<bool> brokerage;  // "Calculate Brokerage"; unset: the exchange's FOBROKONIMP is "Y"
    bool userIdWise = false;        // "User ID Wise Transfer"
    bool wholePrice = false;        // Focus and NOW: prices as written (else in hundredths)
};

// The checks before a run of these fields (a file named, the trade date read and not locked) and
// the context it runs in (NFO, the window's accounts, member id, basis and transfer switch).
// Returns the trade date; refusals are thrown as common::Refusal.
QDate prepareAltRun(ImportContext& ctx, const AltImportFields& fields);

// The run. Refusals (no file, a bad or locked date, a layout row that cannot serve, a file of
// another day, a line that does not read) are thrown as common::Refusal with nothing kept; a
// database error rolls everything back and is thrown. Throws std::invalid_argument for a reader
// name no layout has.
TradeImportResult runAltTradeImport(ImportContext& ctx, const AltImportFields& fields);

// The exercise and assignment rows of the exchange's PS03 position file, straight into the trade
// book: a trade per accepted line and its counter trade on the broker's side (ROWSOURCE
// 'PS03EXAS', each with its own serial), their client codes by the import basis, new contracts of
// the trade date and the validation of the trade book without transfer, in one transaction under
// the day lock, committed on the operator's OK. Refuses "Trade File Already Imported!" when the
// date has this reader's rows.
TradeImportResult FOimportPS03(ImportContext& ctx, const AltImportFields& fields);

}  // namespace trades
