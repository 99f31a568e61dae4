#pragma once
// Same-day trades: a client's buys and sells of one contract on one day matched in serial order
// (the matched quantity flagged "SD", the rest "NN", a straddling trade cut in two), and the
// same-day brokerage of the matched legs from the client's "SD" slabs.

#include <QDate>
#include <QString>
#include <QList>
#include <QVariantList>
#include <utility>

namespace brokerage {

// The matching of a day's groups in one pass: per group the running totals of each side in serial
// order (TRN_SLNO), the smaller side and the larger side's earliest rows up to its total "SD", the
// crossing row cut to what it matches and its rest inserted as a new row ("NN", priced "Y", a
// serial from SYSDBSEQUENCE) in the same statement, so no quantity is lost. A group is one
// client's rows of a contract, option type and strike whose status is neither "BF" nor "CF";
// posted rows count.
struct SameDayScope {
    QDate day;
    QString exchange;  // empty: NFO
    // The flag a row starts from: the slab run clears its unposted rows' flags (posted rows keep
    // theirs, the rest of the larger side becomes "NN" where empty); the scheme run resets every
    // row of the client's day to "NN".
    enum class Start { ClearUnposted, ResetToNormal } start = Start::ClearUnposted;
    // Narrowing: SQL conditions on the trade row x with their bound values, in order; ctes are
    // common table expressions put before the statement's own (their values come first).
    QString ctes;
    QVariantList cteArgs;
    QString rows;
    QVariantList rowArgs;
    // The scheme run prices its lot rows in the same statement, so each row is written once: joins
    // of row x to the ctes (every client of the joins is read, the matching only where `matched`
    // holds; the others keep their flag and quantity), columns carried per row (name, expression),
    // a row is priced where carried column `priced` holds, with `amount` over the carried columns
    // of m, {QTY} and {FLAG} (the row's quantity and flag after the matching). A cut row's rest is
    // priced as its row with its own quantity and "NN".
    QString joins;
    QString matched = QStringLiteral("true");
    QList<std::pair<QString, QString>> carried;
    QString amount;  // empty: nothing priced
};
// A row that another session writes meanwhile is missed by the write: then nothing of the
// matching stays and db::DbError 40001 is thrown.
void matchSameDay(const SameDayScope& scope);

// Flags one group of SLBTRNMAST (the day's matching narrowed to it) (trade date "dd-mm-yyyy", client, contract, option type, strike)
// on the exchange. The flags of the group's unposted rows are cleared first, so a second matching
// gives the same flags; posted rows keep theirs unless the matching rewrites them.
void setBFlag(const QString& tradeDate, const QString& client, const QString& securityName, const QString& optionType,
              const QString& strikePrice, const QString& exchange);

// Prices the "SD" rows of one contract of a client's day from the client's same-day slabs;
// strikeFlag adds the strike price; an empty exchange becomes "NFO" in the caller's text.
void CalcSameDayBrokerage(const QString& table, const QString& client, const QString& contract, const QString& tradeDate,
                          bool strikeFlag, QString& exchange);

}  // namespace brokerage
