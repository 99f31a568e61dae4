#pragma once
// The closing-price imports of the window "Bhav Copy From NSE": one routine per file type and
// exchange. Each checks the file name and date, then reads the file once, checking each line as
// it streams the rows into the database; only after the last line does it replace the day's
// prices, deleting and inserting in one transaction, so a refused, empty or failed file leaves
// the day's prices as they were. Each shows its own messages and returns the number it counted,
// or -1 when nothing was imported.

#include <QString>
#include <QStringList>

#include "masters/contracts/imports/import_support.h"

namespace contracts {

// The file types of the window, in the order of its list.
enum class PriceFileType { CnFo, CnCash, Ps03, MdFo, MdCash, Csv, SlbmBc };
const QStringList& priceFileTypeCaptions();
PriceFileType priceFileTypeOf(const QString& caption);

// The window's fields that the imports read. An option the window shows disabled is false.
struct PriceImportRequest {
    QString tradeDate;  // "dd-mm-yyyy"
    QString fileName;
    QString exchange;
    bool expiryDayBse = false;   // "Price Import On Expiry Day(BSEFO)"
    bool expiryRate2 = false;    // "Expiry Rate II"
    bool expiryRateMfo = false;  // "Expiry Rate For MFO"
    PriceFileType fileType = PriceFileType::CnFo;
    bool usingLoader = true;      // "Using Loader"
    bool deleteForTheDay = false; // "Delete For The Day"
    bool ltpRates = false;        // "Import For LTP Rates"
};

// The window's Import action without the window: the deletion of the day's prices, or the
// import that the exchange, the file type, the loader option and the options choose. Shows its
// messages; returns the number counted (deleted), or -1 when nothing was imported.
qint64 runClosingPriceImport(const ImportContext& ctx, const PriceImportRequest& r);

// NSE F&O contract file: bulk loader / line by line.
qint64 CnMktImport_New(const ImportContext& ctx, const PriceImportRequest& r);
qint64 cnmktimport(const ImportContext& ctx, const PriceImportRequest& r);
// NSE F&O market-data file: bulk loader / line by line.
qint64 mdmktimport_New(const ImportContext& ctx, const PriceImportRequest& r);
qint64 mdmktimport(const ImportContext& ctx, const PriceImportRequest& r);
// NSE F&O bhavcopy CSV.
qint64 CSVFile_Import(const ImportContext& ctx, const PriceImportRequest& r);
// Cash-market closes: CN file (the chosen exchange's letter) and MD file (letter N).
qint64 cncashimport(const ImportContext& ctx, const PriceImportRequest& r);
qint64 mdcashimport(const ImportContext& ctx, const PriceImportRequest& r);
// SLB settlement prices of the PS03 position file.
qint64 ps03import(const ImportContext& ctx, const PriceImportRequest& r);
// Market-watch snapshots into FODAILYPRICE_NEW.
qint64 RateImport_New(const ImportContext& ctx, const QString& tradeDate, const QString& fileName);
// BSE derivatives bhavcopy, in its three modes.
qint64 CSVFile_Import_bse(const ImportContext& ctx, const PriceImportRequest& r);
// The underlying closes of the day from the day's futures that expire on it; false when the
// operator kept the existing closes or there was nothing to write.
bool ImportClosingRatesFromDailyPrice(const ImportContext& ctx, const QString& tradeDate, const QString& exchange);
// MCX bhavcopy: files named MS... are the second layout.
qint64 CSVFile_Import_mcx(const ImportContext& ctx, const PriceImportRequest& r);
qint64 CSVFile_Import_mcx_New(const ImportContext& ctx, const PriceImportRequest& r);

// "Delete For The Day": the rows of the day that the file type and exchange import; returns how
// many were deleted. ltp: "Import For LTP Rates" is ticked (the market-watch prices go).
int deleteForTheDay(const ImportContext& ctx, PriceFileType type, const PriceImportRequest& r, bool ltp);

// The default name of the NSE contract file of a trade date ("dd-mm-yyyy") in a folder:
// folder, the platform's separator, F_CN01_ddmmyyyy.Csv.
QString defaultContractFileName(const QString& folder, const QString& tradeDate);

}  // namespace contracts
