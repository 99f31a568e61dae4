#pragma once
// The checks of a trade file's lines that the readers make before anything is staged: what a
// line must hold to be booked (a trade number, a symbol an exchange could have, real dates, the
// day of the import, a side, a quantity above 0, no control characters), and a trade that the
// file repeats. A line
// that fails is refused with its line, field and reason, so the operator can mend the file.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "common/refusal.h"

namespace trades {

// A refused line of a trade file. Nothing has been staged when it is thrown.
struct TradeLineError : std::runtime_error {
    TradeLineError(qint64 line, int field, QString name, QString reason);
    qint64 line;
    int field;     // from 1, as the layouts number them
    QString name;  // what the field holds ("quantity")
    QString reason;
    // "Line N, field F (name): reason. Nothing was imported."
    QString text() const;
};

// The line as a refusal shows it: at most its first 200 characters, and its length when longer.
QString lineExcerpt(QStringView line);
// The refusal of the line (title "Validate"): where and why, then the line's beginning.
common::Refusal lineRefusal(const TradeLineError& e, QStringView line);
// Nothing but the ASCII digits, and at least one.
bool allDigits(QStringView v);
// A value quoted in a refusal, cut to a few dozen characters.
QString shownValue(QStringView value);

// The date a trade file writes ("16 DEC 2026", "16Dec2026": day, month abbreviation in any case,
// four-digit year, blanks between them or none); invalid when the text is none.
QDate tradeFileDate(QStringView text);

// Whether two lines of a file may carry the same key as the server compares it (numbers by value,
// texts as written, NULL beside NULL): each line's key is kept as a hash of its parts read
// coarser than the server reads them (numbers as doubles, texts trimmed, empty as none), so that
// keys the server finds equal always collide. A collision, or a number that does not read, only
// says "maybe": the caller then takes its exact way.
class PossibleRepeats {
public:
    void addNumber(QStringView text);
    void addText(QStringView text);
    void endLine();
    // A line whose key the caller cannot read this way.
    void unsure() { unsure_ = true; }
    // The lines of `other` (read apart, on another thread) as if read here.
    void take(const PossibleRepeats& other);
    bool maybe();
    // Whether every line's key is known to sort at or after the key of the line before, as the
    // server sorts them in ascending order: numbers by value, texts by their bytes (the company's
    // C collation), nulls (empty parts) last. The lines are then in the order of their key and
    // their reading.
    bool inKeyOrder() const { return ordered_; }

private:
    // One part of a line's key as the server holds it; Unknown when it cannot be compared here.
    struct Part {
        enum Kind { Null, Number, Text, Unknown } kind = Null;
        double number = 0;
        bool exact = false;  // a number of at most 15 digits, its double its very value
        QString text;
    };
    // -1, 0 or 1 as `a` sorts before, beside or after `b`; 2 when that is not known here.
    static int compare(const std::vector<Part>& a, const std::vector<Part>& b);
    void addPart(Part p);

    size_t line_ = 0;
    bool unsure_ = false;
    std::vector<size_t> keys_;
    bool ordered_ = true;
    bool anyLine_ = false;
    std::vector<Part> current_, first_, last_;
};

// Trades a file holds more than once. A trade is its number, status and direction (a member on
// both sides of one trade has a buy and a sell line with the same number). A later line that
// repeats an earlier one exactly is a repeat to skip; one with other values is refused naming
// both lines.
class RepeatedTrades {
public:
    // `values` identifies what the line books; returns true when the line repeats an earlier one.
    bool seen(qint64 line, qint64 tradeNo, QStringView status, bool buy, size_t values);
    qint64 repeats() const { return repeats_; }

private:
    struct Key {
        qint64 tradeNo;
        quint32 statusAndSide;
        bool operator==(const Key& o) const { return tradeNo == o.tradeNo && statusAndSide == o.statusAndSide; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<qint64>()(k.tradeNo) ^ (size_t(k.statusAndSide) << 1); }
    };
    struct First {
        qint64 line;
        size_t values;
    };
    std::unordered_map<Key, First, KeyHash> first_;
    qint64 repeats_ = 0;
};

// The most characters each text column of the day's staging table takes, by upper-case column
// name, as the readers read them from the table. A column not in it is not checked.
using ColumnWidths = QHash<QString, int>;

// Lines left out for want of a user id. A line without one is not imported; a file none of whose
// lines has one would import nothing, and is refused instead.
class UserIdLines {
public:
    void seen(qint64 line, bool hasUserId);
    // Throws TradeLineError (the first line, `field`, `name`) when lines were read and none had a
    // user id.
    void requireOne(int field, const QString& name) const;

private:
    qint64 first_ = 0;
    bool any_ = false;
};

// The SLB layout's lines as the loader reads them (quotes dropped, blanks trimmed where the
// control file says): called for every line before it is loaded. Each line must be of the trade
// date, and each value the staging table receives must fit its column (`widths`). Throws
// TradeLineError. finish() after the last line.
class SlbLineCheck {
public:
    explicit SlbLineCheck(const QDate& tradeDate, const ColumnWidths& widths = {});
    void check(qint64 line, const QList<QStringView>& fields);
    void finish() const;
    const RepeatedTrades& repeated() const { return repeated_; }

private:
    QDate tradeDate_;
    std::vector<int> widths_;  // by the layout's fields that the staging table receives
    RepeatedTrades repeated_;
    UserIdLines userIds_;
};

// The BSE SLB layout's lines as the loader reads them, each of the trade date. Throws
// TradeLineError.
class BseLineCheck {
public:
    explicit BseLineCheck(const QDate& tradeDate) : tradeDate_(tradeDate) {}
    void check(qint64 line, const QList<QStringView>& fields);
    const RepeatedTrades& repeated() const { return repeated_; }

private:
    QDate tradeDate_;
    RepeatedTrades repeated_;
};

// The TR01/TR02 layout's lines as the loader reads them: each of the trade date (field 2,
// "DD-MON-YYYY"). Throws TradeLineError.
class Tr01LineCheck {
public:
    explicit Tr01LineCheck(const QDate& tradeDate) : tradeDate_(tradeDate) {}
    void check(qint64 line, const QList<QStringView>& fields);

private:
    QDate tradeDate_;
};

// The derivatives layout's lines, cut at every comma as they stand, each of the trade date (its
// order date, field 24, is the date the trade is staged with), each value the staging table
// receives fitting its column (`widths`). Throws TradeLineError. finish() after the last line.
class DerivativesLineCheck {
public:
    explicit DerivativesLineCheck(const QDate& tradeDate, const ColumnWidths& widths = {});
    void check(qint64 line, const QList<QStringView>& fields);
    void finish() const;

private:
    QDate tradeDate_;
    std::vector<int> widths_;
    int nameWidth_ = 0;  // the contract name
    RepeatedTrades repeated_;
    UserIdLines userIds_;
};

// The name of a field of the SLB layout (from 1).
QString slbFieldName(int field);
QString bseFieldName(int field);

}  // namespace trades
