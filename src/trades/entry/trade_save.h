#pragma once
// Writing the trade grid back: new lines inserted, listed lines rewritten, removed lines deleted,
// all in one transaction after one question; and the replacement of the client code of every
// listed trade. Both refuse a locked date, a client with posted trades of the day, a busy day and
// a row another workstation changed since the listing, before anything is written.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>

#include "trades/entry/trade_lines.h"

namespace trades::entry {

// A listed row: its key and the version read with it.
struct RowRef {
    QString rowId;
    QString version;
};

struct SaveRequest {
    Book book = Book::AfterTransfer;
    QString table;              // the table listed (without the owner)
    QString exchange;
    QDate tradeDate;
    bool custodian = false;     // "Custodian Trades": new lines carry the member id "BANK"
    QString userId;             // whose date lock applies
    QVector<TradeLine> lines;
    QVector<RowRef> removed;
    // Close-out and rollover lines: each line carries the reverse settlement open on its expiry,
    // a new line also the close-out settlement open on the trade date ("SC" and its last four
    // characters) and the file type ROLLOVER.
    bool closeOut = false;
};

struct SaveResult {
    bool saved = false;
    int inserted = 0, updated = 0, deleted = 0;
};

// Line checks on every non-empty line, then `confirm` ("Save These Entries?"); false writes
// nothing. Throws common::Refusal for a refused save, db::DbError for the database's faults; a
// throw writes nothing.
SaveResult saveTrades(const QSqlDatabase& db, const QString& owner, const SaveRequest& req, const std::function<bool()>& confirm);

struct ReplaceRequest {
    QString table;
    QString exchange;
    QDate tradeDate;
    QString userId;
    QString newCode;
    QVector<RowRef> rows;       // the listed rows
};

// Sets CLIENTCODE of the listed rows to the new code in one transaction; returns the rows updated.
int replaceClientCode(const QSqlDatabase& db, const QString& owner, const ReplaceRequest& req);

// The SLB settlements: the close-out ones ("SC...") and the reverse ones ("SR...").
enum class SettlementKind { CloseOut, Reverse };

// The exchange's number (NSESETTNO) of the settlement of that kind that opens on the day. Throws
// common::Refusal when none is open ("Closeout Settlement of Date 05-Jan-2022 is not open.") and
// when two are, naming both.
QString slbSettlementNo(const QSqlDatabase& db, const QString& owner, const QDate& day, SettlementKind kind);

// The codes among `codes` that the client master has (upper-cased).
QSet<QString> knownClients(const QSqlDatabase& db, const QString& owner, const QStringList& codes);

}  // namespace trades::entry
