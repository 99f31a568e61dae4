#pragma once
// The trade import run of the "Trade Import" window: the checks of the window's fields, the day's
// staging table held and prepared, one transaction for the reader that the file type selects
// (the SLB trade file through the bulk loader, the derivatives trade file line by line, the
// TR01/TR02 file), the new contracts and the validation (with the immediate transfer when the
// exchange asks for it), the operator's OK or Cancel, and the clients to look at afterwards.

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/db.h"
#include "trades/import/import_context.h"

namespace trades {

enum class TradeFileType { Tr01, Tr02, FtpFile };

// The window's fields as the run reads them.
struct TradeImportFields {
    QString tradeDate;       // "Trade Date", dd-mm-yyyy
    QString exchange;        // "Exchange"
    QString normalSettNo;    // "Normal Sett. No."
    QString auctionSettNo;   // "Auction Sett. No."
    ImportBasis basis = ImportBasis::ShortName;
    TradeFileType fileType = TradeFileType::FtpFile;
    bool speedy = true;      // "Using Speedy Import"
    QString fileName;
    QString proAccount;      // "Pro Sauda A/c Code"
    QString brokerCode;
    QString memberId;
};

// One row of "Disabled Clients And Blank Client Codes".
struct ProblemClient {
    QString clientCode;
    QString name;
    QString orgClientId;
    QString status;  // "Disabled" or "Blank"
};

struct TradeImportResult {
    bool committed = false;    // false: the operator cancelled
    QString stagingTable;
    qint64 imported = -1;      // what "Imported" shows; -1 leaves it
    qint64 rejected = -1;      // what "Rejected" shows; -1 leaves it
    std::vector<ProblemClient> problems;
};

struct ReaderCounts {
    qint64 imported = -1;
    qint64 rejected = -1;
    qint64 staged = -1;  // trades this run staged; -1 when the reader does not say
};

// The frame of an import run over a day's staging table, whatever reads the file: the table's
// StagingLock; one transaction under the day lock (ctx's exchange and trade date); `check` (the
// file's date) before anything is made; the day's first run making the table inside that
// transaction, its indexes built at the end; the reader; "Trade Imported Successfully" OK or
// Cancel ("Trade Import is Cancelled!" after Cancel); then the table's problem clients. A run that
// staged nothing new and booked nothing says so, and what the table holds, in place of the
// question's "Trade Imported Successfully".
TradeImportResult runImportFrame(ImportContext& ctx, const QString& stagingTable, const std::function<void()>& check,
                                 const std::function<ReaderCounts(const QString&)>& reader);

// The run's last question, "Trade Imported Successfully" (OK or Cancel), with a line that says
// what each button does: commits the run's transaction on OK, else rolls it back and drops the
// run's notes. The notes meant for the question (trades left waiting) are said in it, after its
// first line, and are not shown again. True when committed.
inline const QString kImportedQuestion =
    QStringLiteral("Trade Imported Successfully\nOK keeps the imported trades; Cancel undoes this whole import.");
bool commitOnConfirm(ImportContext& ctx, db::Transaction& tx, const QString& firstLine = QStringLiteral("Trade Imported Successfully"));
// The first line of the question of a run that staged nothing new and booked nothing.
inline const QString kNothingNew = QStringLiteral("No new trade was imported from the file.");
// "Trade Import is Cancelled!", after a Cancel.
void showCancelled(const ImportContext& ctx);

// The run. Refusals (the field checks, a locked date, the reader's own) are thrown as
// common::Refusal before anything is kept; an error rolls everything back and is thrown. ctx
// brings the connection, owner, company, the status caption and the parent of the boxes; the run
// fills the rest from the fields. Notes for after the run are left in ctx.notes. The boxes take
// the focus after the refusals about them.
TradeImportResult runTradeImport(ImportContext& ctx, const TradeImportFields& fields, QWidget* brokerBox = nullptr,
                                 QWidget* fileBox = nullptr);

// The readers, inside the caller's transaction, the staging table prepared and held: each stages
// the file's new trades, adds their contracts and validates the table. ctx carries the trade date
// and exchange the reader stages under. Refusals are thrown before anything is staged.
ReaderCounts FOimportFTP_New(ImportContext& ctx, const TradeImportFields& fields, const QString& stagingTable);
ReaderCounts FOimportFTP(ImportContext& ctx, const TradeImportFields& fields, const QString& stagingTable);
ReaderCounts TR01_New(ImportContext& ctx, const TradeImportFields& fields, const QString& stagingTable);

// The staging table a run of these fields writes: named by the window's exchange for the SLB
// trade file, "FO" for the derivatives and TR01/TR02 files (their trades are NFO trades).
QString stagingTableFor(const TradeImportFields& fields, const QDate& tradeDate);
// The exchange whose rows the reader stages and validates.
QString readerExchange(const TradeImportFields& fields);

// The clients of a staging table to look at: disabled clients, then client ids without a code.
std::vector<ProblemClient> problemClients(const ImportContext& ctx, const QString& stagingTable);

// What the window shows on opening and on leaving the trade date.
struct ReverseSettlement {
    QString settNo;
    QString periodFrom;  // dd-mm-yyyy, empty when none
};
// The SETTFILE settlement beginning with the prefix ("SL", "SQ") whose period holds the date.
QString settlementOf(const ImportContext& ctx, const QString& prefix, const QDate& day);
// The "SR" settlements from the date on, by number.
std::vector<ReverseSettlement> reverseSettlementsFrom(const ImportContext& ctx, const QDate& day);
// FOPROCODE of the exchange's PARAMETERS_FIXES row; empty when none.
QString proAccountOf(const ImportContext& ctx, const QString& exchange);
// NSETRDID of the PARA row; empty when none.
QString memberIdOf(const ImportContext& ctx);
// The exchange-file folder's file of the day: <folder>/<ddmmyyyy>_<NSE trading member id>.txt.
QString defaultTradeFile(const QDate& day);
// The columns the window adds when they are missing (PARAMETERS, SLBTRNMAST).
void ensureImportColumns(const ImportContext& ctx);

}  // namespace trades
