#pragma once
// The trades a trade edit window lists: the unposted trades of one date and exchange in the
// window's table that its filters select, in the order it asks for, each with its row key and
// the row version read with it (the save refuses a row changed since).

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "trades/entry/trade_lines.h"

namespace trades::entry {

struct ListingFilter {
    Book book = Book::AfterTransfer;
    QString table;              // without the owner: SLBTRNMAST, FOCTRNMAST or the staging table
    QString exchange;
    QDate tradeDate;
    QString contract;           // "Contract"
    QString instrumentType;     // "Index"
    bool nullClients = false;   // "Show Null Client Codes"
    bool cmAccount = false;     // "Show CM A/c Transactions"
    QString client;             // "Client"
    bool exAs = false;          // "EX/AS Trades" (after transfer)
    enum class Side { All, Buy, Sale } side = Side::All;
    QString userId;             // "User ID"
    QString tradePrice;         // "Trade Price"
    QString searchField = QStringLiteral("None");
    QString searchValue;
    QString ctclId;             // "CTCL ID"
    QString symbol;             // "Symbol" (after transfer)
    QString callPut = QStringLiteral("ALL");
    QString orderBy = QStringLiteral("Symbol-Time");
    bool closeOut = false;      // only the close-out trades (SLB settlement number "SC...")
};

struct Statement {
    QString sql;
    QVariantList args;
};

// The listing statement; every typed value is bound.
Statement listingStatement(const QString& owner, const ListingFilter& f);

// Runs it: one line per trade with the client's name, the row key in column 16 and its version.
QVector<TradeLine> listTrades(const QSqlDatabase& db, const QString& owner, const ListingFilter& f);

// True when the day's staging table holds a posted row of the date (false when there is no table).
bool stagingDayPosted(const QSqlDatabase& db, const QString& owner, const QString& table, const QDate& day);

// Gives a staging table made by the import the row key the edit addresses rows by.
void ensureRowKey(const QSqlDatabase& db, const QString& owner, const QString& table);
// Makes the day's staging table when the day has none, so trades can be entered before any import.
void ensureStagingDay(const QSqlDatabase& db, const QString& owner, const QString& table);

}  // namespace trades::entry
