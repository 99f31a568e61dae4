#pragma once
// The maintenance runs on the trade books: the close of a day's expiring SLB positions at the
// symbol's close, the deletion of a day's imported or typed trades, and the deletion of contract
// notes from a date on. Each counts first (for the operator's question), then runs in one
// transaction, whole or not at all; the runs on a day's trades hold the day lock and refuse a
// locked date and posted trades.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace trades::utilities {

// What the symbol close writes as its rows' ROWSOURCE.
inline const QString kSymbolCloseSource = QStringLiteral("FOCLOSE");
// The brokerage engine's rebuild of a day's trade summary (inputs tradeDate and exchange), reached
// by name as the layers stand.
inline const QString kTradeSummaryRebuild = QStringLiteral("TradeSummaryRebuild");
inline const QString kPostedText = QStringLiteral("Trades Posted for this Date! Posting to be cancelled for Editing!");

struct DayOfExchange {
    QString exchange;  // empty reads as NFO
    QDate day;
    QString userId;    // for the data lock
};

// The SLB positions of the exchange open on the expiry date (every row of the contract netted,
// other runs' closing rows included, this run's own left out): how many the close would write.
// The day's grouping stays in the session for the close that follows.
qint64 openSymbolPositions(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d);
// Replaces this run's closing rows of the day: each open position closed at its symbol's close of
// the day (FOSYMBOLCLOSPRICE, the exchange's letter), status "CL". Refuses a locked or busy day,
// posted trades of the day, and a symbol without its close ("Closing Rates Not Found For given
// Date!") or with two. Writes from the count's grouping when the book is as the count read it,
// else groups the day itself. Returns the rows written.
qint64 closeSymbolPositions(const QSqlDatabase& db, const QString& owner, const DayOfExchange& d);

struct TradeDeletion {
    DayOfExchange day;
    QString contract;  // empty: every contract
    QString client;    // empty: every client
};
// The trades ("11", "12") that the deletion would remove from the trade books: imported or typed
// ones only (no ROWSOURCE), with their exchange legs when one client is chosen.
qint64 tradesToDelete(const QSqlDatabase& db, const QString& owner, const TradeDeletion& d);
// Deletes them from SLBTRNMAST, SLBCTRNMAST, FOTRNMAST and FOCTRNMAST and rebuilds the day's
// SLBTRNMAST_SUMM of the exchange. Refuses a locked or busy day and posted trades among them.
qint64 deleteTrades(const QSqlDatabase& db, const QString& owner, const TradeDeletion& d);

struct ContractDeletion {
    QString exchange;  // empty reads as NFO
    QDate from;        // "On && After Date"
    bool custodialOnly = false;
    QString userId;    // for the data lock
};
// FOPARTYCONT rows of the exchange with PDATE on or after the date, or, custodial only, every
// FOCPARTYCONT row on or after it.
qint64 contractsToDelete(const QSqlDatabase& db, const QString& owner, const ContractDeletion& d);
// Deletes them in one transaction under the numbering lock of their table, as the runs that draw
// contract numbers hold it, so no run numbers from a series that is being cut. Refuses a date the
// data lock covers (for the custodial notes, on any exchange among the rows) and a busy series.
qint64 deleteContracts(const QSqlDatabase& db, const QString& owner, const ContractDeletion& d);

// The symbol change: the trades of an exchange under one symbol moved to another, SYMBOL and the
// symbol inside SECURITYNAME rewritten in the trade books and the trade summary; the contract
// master and the prices keep their names.
struct SymbolChange {
    QString exchange;  // empty reads as NFO
    QString from;
    QString to;
    QString userId;    // for the data lock
};
// The rows the change would rewrite.
qint64 symbolRowsToChange(const QSqlDatabase& db, const QString& owner, const SymbolChange& c);
// Refuses a locked or busy trade date among the rows and posted trades. Returns the rows changed.
qint64 changeSymbol(const QSqlDatabase& db, const QString& owner, const SymbolChange& c);

// The expiry change: a symbol's contracts of one expiry and exchange moved to another expiry in
// CONTRACTS, FODAILYPRICE, the trade books and the trade summary (EXPIRYDATE and the name's last
// nine characters); SLB trades take the reverse settlement ("SR") that starts on the new expiry.
struct ExpiryChange {
    QString exchange;  // empty reads as NFO
    QString symbol;
    QDate from;
    QDate to;
    QString userId;    // for the data lock
};
qint64 expiryRowsToChange(const QSqlDatabase& db, const QString& owner, const ExpiryChange& c);
// Refuses a new expiry the symbol's contracts or prices already have, a missing reverse
// settlement, a locked or busy trade date and posted trades. Returns the rows changed.
qint64 changeExpiry(const QSqlDatabase& db, const QString& owner, const ExpiryChange& c);

}  // namespace trades::utilities
