#pragma once
// The bill posting of a day: the checks and questions before it, then one transaction under the
// day lock that cancels the day's earlier posting, builds the STT statement, the closing rows and
// the client bills, posts them to the ledger, transfers the brokerage, logs the bills, rebuilds
// the SLB summary with its securities-ledger legs and moves the automatic lock; and the posting
// of a range of price days, one such transaction per day. Inputs are explicit: nothing is read
// from a window.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/refusal.h"

namespace bills {

inline const QString kDaily = QStringLiteral("FDLY");
inline const QString kExpiry = QStringLiteral("FEXP");

struct PostingRequest {
    QString exchange;            // empty: NFO
    QDate day;                   // the trade date billed
    QDate postingDate;           // the ledger date of the bills
    QDate carryForward;          // the next working day (brought-forward rows)
    QString client;              // empty: every client
    QString billType = kDaily;   // kDaily or kExpiry
    bool deleteOnly = false;
    bool custodian = false;      // FOCTRNMAST / FOCBILL
    bool sttCalculation = false;
    bool ignoreBrokerageCheck = false;
    bool checkPositions = true;
    QDate newSttDate{2013, 6, 1};
    bool inRange = false;        // a day of a range: no lock move, messages or checks window of its own
};

// The questions of a run, asked before its transaction; each gives whether the run goes on.
// An unset hook goes on (a message hook shows nothing).
struct PostingQuestions {
    std::function<void(const QString&)> caption;               // the step in hand
    std::function<void(const QString&)> expiryWarning;         // warning, the run goes on
    std::function<bool()> repost;                              // bills of the day exist
    std::function<bool(const QDate&, const QString&)> closingRates;  // contracts without a rate
    std::function<bool()> zeroRates;
    std::function<bool(const QList<QStringList>&)> brokerageCheck;  // (client, reason) rows
    std::function<bool()> taxDetail;                           // clients with charges switched off
};

struct DayResult {
    enum Kind { Posted, Cancelled, Ended, Refused } kind = Ended;
    bool continueRange = true;           // false: a range stops after this day
    bool expiryDay = false;              // the day has trades of contracts expiring on it
    bool brokerageAccountMissing = false;  // posted without its brokerage transfer
    std::optional<common::Refusal> refusal;  // the message of a refused or ended day
    // Taxes the posted bills left out for want of a setting, each naming the clients and the
    // setting; shown after "Bills Posted Successfully".
    QStringList uncharged;
};

// The exchange's lock date moves to the trade date less AUTOLOCKDAYS (5 when empty) when its
// parameters row locks automatically and the date is later than the lock in place.
void moveAutomaticLock(const QString& exchange, const QDate& day);

// One day. Refusals come back in the result; a database error rolls the day back and is thrown.
// A day without trades (of the client, when one is given) ends before any change, saying so.
DayResult postDay(const PostingRequest& request, const PostingQuestions& questions);

// The one-day path of the posting button: refuses a day whose return-leg settlement the calendar
// lacks, then posts the day.
DayResult postSingleDay(const PostingRequest& request, const PostingQuestions& questions);

struct RangeResult {
    QList<QDate> posted;                  // days that ran to their end
    std::optional<common::Refusal> stop;  // the refusal or ended day that stopped the range
    QString message;                      // the closing message
    QStringList uncharged;                // each posted day's notes, after its date
};

// Every price day of the exchange from `first` to `last`, ascending: each with the posting date
// MTMDAYS working days on, the carry-forward date the next working day and its own STT rule. A
// refused day stops the range; a database error rolls that day back and is thrown (the days before
// stay posted). `onDay` is told each day before it runs.
RangeResult postRange(PostingRequest request, const QDate& first, const QDate& last, const PostingQuestions& questions,
                      const std::function<void(const PostingRequest&)>& onDay = {});

// Days and clients of the exchange with unposted trades between the dates (dd-MM-yyyy, code).
QList<QStringList> missingPostings(const QDate& from, const QDate& to, const QString& exchange);

// The posting date and carry-forward date a trade date gives: the posting date is the exchange's
// "Posting Interval(0/1)" working days on (the fixed posting date of 25-10-2019 kept for the typed
// date).
QDate postingDateOf(const QDate& day, bool typed, const QString& exchange);
QDate carryForwardOf(const QDate& day);

}  // namespace bills
