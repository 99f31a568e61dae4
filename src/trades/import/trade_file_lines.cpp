/*
 * Checks the lines of trade files before they are staged, and finds out whether lines may repeat.
 * A line checker takes the split fields of one line, runs the tests its layout shares with others,
 * then its own, and throws a TradeLineError naming line, field and reason at the first failure.
 * Some checkers also carry state from line to line: the trades seen so far, and whether a user id
 * occurred, which finish() judges after the last line. PossibleRepeats works apart from them,
 * hashing the parts of each line and following whether the lines ascend.
 */
#include "trades/import/trade_file_lines.h"

#include <QDate>
#include <QHash>
#include <QHashFunctions>
#include <algorithm>
#include <cmath>

#include "common/text/date_text.h"
#include "masters/contracts/imports/text_lines.h"
#include "platform/loader/line_scan.h"

namespace trades {

// Feeds the number to both tests: its value goes into the line's hash, and a part into the order
// comparison. Different spellings of one value, such as 100 and 1e2, must hash alike, so the value
// is hashed and not the text.
void PossibleRepeats::addNumber(QStringView text) {
    const QStringView t = text.trimmed();
    double value = 0;
    Part part;
    if (allDigits(t) && t.size() <= 15) {
        // Exact in a double, as toDouble() reads it, without its locale's way.
        for (QChar c : t) value = value * 10 + (c.unicode() - u'0');
        // Fifteen digits stay below 2^53, so the double holds the number exactly and equal doubles
        // prove equal numbers.
        part = {Part::Number, value, true, {}};
    } else if (!t.isEmpty()) {
        bool ok = false;
        value = t.toDouble(&ok);
        // Text that cannot be read as a number could equal anything, so the answer of maybe()
        // becomes yes for good.
        if (!ok || value != value) unsure_ = true;
        // Correctly rounded, a larger number never reads as a smaller double.
        part = ok && std::isfinite(value) ? Part{Part::Number, value, false, {}} : Part{Part::Unknown, 0, false, {}};
        // Equal numbers give equal doubles; the sign is dropped (a side read one way or the other
        // then still collides), and -0 is 0.
        value = std::abs(value) + 0.0;
    }
    // The empty flag keeps a missing number apart from a 0, as both have the value 0.
    line_ = qHashMulti(line_, t.isEmpty(), value);
    addPart(std::move(part));
}

void PossibleRepeats::addText(QStringView text) {
    // The hash ignores outer blanks while the order part keeps them. Lines differing only in
    // blanks then count as possible repeats, which errs towards the closer look.
    line_ = qHashMulti(line_, text.trimmed());
    Part part;
    if (!text.isEmpty()) {
        // Below the surrogates, UTF-16 units sort as the UTF-8 bytes the server compares.
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0xD800; });
        part = plain ? Part{Part::Text, 0, false, text.toString()} : Part{Part::Unknown, 0, false, {}};
    }
    addPart(std::move(part));
}

void PossibleRepeats::addPart(Part p) {
    // Once the order is broken it cannot come back, so parts are no longer collected.
    if (ordered_) current_.push_back(std::move(p));
}

// Compares two lines part by part: -1, 0 or 1 for the order, and 2 where it cannot be told.
// Callers test for "above 0", so an undecided pair counts as out of order.
int PossibleRepeats::compare(const std::vector<Part>& a, const std::vector<Part>& b) {
    if (a.size() != b.size()) return 2;
    for (size_t i = 0; i < a.size(); ++i) {
        const Part& x = a[i];
        const Part& y = b[i];
        if (x.kind == Part::Unknown || y.kind == Part::Unknown) return 2;
        if (x.kind != y.kind) {
            // A null sorts after any value, as PostgreSQL sorts ascending by default.
            if (x.kind == Part::Null) return 1;
            if (y.kind == Part::Null) return -1;
            return 2;
        }
        if (x.kind == Part::Null) continue;
        if (x.kind == Part::Number) {
            if (x.number != y.number) return x.number < y.number ? -1 : 1;
            // Equal doubles prove nothing for inexact numbers: 9007199254740992 and
            // 9007199254740993 read as the same double.
            if (!x.exact || !y.exact) return 2;
            continue;
        }
        const int c = x.text.compare(y.text, Qt::CaseSensitive);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

// Closes the line begun by the add calls: stores its hash and compares it with the line before.
// Equal neighbours still count as ordered.
void PossibleRepeats::endLine() {
    keys_.push_back(line_);
    line_ = 0;
    if (ordered_) {
        if (anyLine_ && compare(last_, current_) > 0) ordered_ = false;
        if (!anyLine_) first_ = current_;
        last_ = std::move(current_);
    }
    // A vector that was moved from has unspecified content, so it is cleared before the next
    // line's parts go in.
    current_.clear();
    anyLine_ = true;
}

// Adds the findings of another run of lines, which must be the lines that follow this object's
// own, because the seam is tested in that direction.
void PossibleRepeats::take(const PossibleRepeats& other) {
    unsure_ = unsure_ || other.unsure_;
    keys_.insert(keys_.end(), other.keys_.begin(), other.keys_.end());
    if (!other.anyLine_) return;
    // Two ascending stretches make one when the last line of the first is not above the first line
    // of the second; the inner lines need no second look.
    ordered_ = ordered_ && other.ordered_ && (!anyLine_ || compare(last_, other.first_) <= 0);
    if (ordered_) {
        if (!anyLine_) first_ = other.first_;
        last_ = other.last_;
    }
    anyLine_ = true;
}

// False means no two lines are equal; true only means they may be, since different lines can share
// a hash. Sorting brings equal hashes side by side and is harmless, as nothing reads keys_ by
// line.
bool PossibleRepeats::maybe() {
    if (unsure_) return true;
    std::sort(keys_.begin(), keys_.end());
    return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
}

namespace {

constexpr int kExcerpt = 200;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What an exchange symbol is written with: letters, digits and & - _ . (M&M, BAJAJ-AUTO).
bool symbolCharacters(QStringView v) {
    // Only the ASCII letters pass. Empty text passes as well, so the caller tests for that first.
    for (QChar c : v) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '&' || u == '-' || u == '_' ||
                        u == '.';
        if (!ok) return false;
    }
    return true;
}

struct Number {
    bool ok = false;
    bool negative = false;
    // Text that is no number keeps this default, so ok must be read before it.
    bool zero = true;
};

Number numberOf(QStringView text) {
    Number n;
    const QStringView t = text.trimmed();
    loader::scan::Number shape;
    const char16_t* p = reinterpret_cast<const char16_t*>(t.utf16());
    n.ok = loader::scan::scanNumber(p, p + t.size(), shape);
    if (!n.ok) return n;
    n.negative = t.startsWith(QLatin1Char('-'));
    // Whether the number is zero is read from its digits, stopping at the exponent: 0.00e5 is
    // zero, 0.05 is not.
    for (QChar c : t) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) n.zero = false;
    }
    return n;
}

// Hashes the fields untrimmed together with their count, so a difference in blanks alone already
// makes other values.
size_t valuesOf(const QList<QStringView>& fields) {
    size_t h = 0;
    for (const QStringView f : fields) h = qHashMulti(h, f, fields.size());
    return h;
}

// The checks both layouts share, by position in the layout.
struct Layout {
    // Positions count from 1, as in the messages. The tables below fill these members by order,
    // and count must equal the length of names.
    int tradeNo, status, symbol, expiry, side, quantity, tradeDate, orderNo;
    const char* const* names;
    int count;
};

const char* const kSlbNames[] = {"trade number", "trade status", "symbol", "series", "expiry date", "unused", "unused", "unused",
                                 "market", "user id", "unused", "side", "quantity", "price", "unused", "client id",
                                 "member id", "unused", "unused", "unused", "trade date", "unused", "order number", "unused",
                                 "order date"};
const char* const kDerivNames[] = {"trade number", "trade status", "symbol", "instrument type", "expiry date", "strike price",
                                   "option type", "unused", "unused", "unused", "user id", "unused", "side", "quantity",
                                   "price", "unused", "client id", "member id", "unused", "trade date", "unused",
                                   "order number", "unused", "order date"};

// The BSE SLB trade file (docs/running-a-site.md, "The BSE SLB trade file").
const char* const kBseNames[] = {"trade number", "trade status", "symbol", "scrip code", "expiry date", "user id", "side",
                                 "quantity", "price", "client id", "member id", "trade date", "order number", "order date",
                                 "CTCL id", "unused", "unused", "unused", "unused", "unused", "unused"};

const Layout kSlb{1, 2, 3, 5, 12, 13, 21, 23, kSlbNames, 25};
const Layout kBse{1, 2, 3, 5, 7, 8, 12, 13, kBseNames, 21};
// In the derivatives layout the trade date is the order date-time's date (field 24).
const Layout kDeriv{1, 2, 3, 5, 13, 14, 24, 22, kDerivNames, 24};
constexpr int kSlbUserId = 10;
constexpr int kDerivUserId = 11;

QString nameOf(const Layout& l, int field) {
    return field >= 1 && field <= l.count ? QString::fromLatin1(l.names[field - 1]) : QStringLiteral("unused");
}

// It does not return, so the checks below go on without an else, knowing the condition holds.
[[noreturn]] void refuse(const Layout& l, qint64 line, int field, const QString& reason) {
    throw TradeLineError(line, field, nameOf(l, field), reason);
}

// A field beyond the end of the line reads as empty, so optional fields need no length test. Where
// missing and empty must differ, the caller compares the field count.
QStringView at(const QList<QStringView>& f, int field) { return field <= f.size() ? f[field - 1].trimmed() : QStringView(); }

// Returns the trade number. A valid `tradeDate` is the day every line must be of: the run maps and
// transfers that day's trades only.
qint64 checkShared(const Layout& l, qint64 line, const QList<QStringView>& f, int needed, const QDate& tradeDate = {}) {
    // Looks through the unused fields too, and before the count, so a damaged line is reported for
    // its control character and not for a missing field.
    for (int i = 0; i < f.size(); ++i)
        if (contracts::hasControl(f[i])) refuse(l, line, i + 1, QStringLiteral("it holds a control character"));
    // The number needed differs by layout: the SLB check asks for fields up to the trade date, so
    // its order number may be absent, while the derivatives check asks for all 24.
    if (f.size() < needed) refuse(l, line, needed, QStringLiteral("missing: the line has %1 fields").arg(f.size()));

    const QStringView tradeNo = at(f, l.tradeNo);
    // Sixteen digits fit a 64-bit integer, so the conversion at the end cannot overflow.
    if (!allDigits(tradeNo) || tradeNo.size() > 16) refuse(l, line, l.tradeNo, QStringLiteral("%1 is not a trade number").arg(shownValue(tradeNo)));
    const QStringView symbol = at(f, l.symbol);
    if (symbol.isEmpty()) refuse(l, line, l.symbol, QStringLiteral("it is empty"));
    if (!symbolCharacters(symbol))
        refuse(l, line, l.symbol, QStringLiteral("%1 holds a character that no exchange symbol has").arg(shownValue(symbol)));
    const QStringView expiry = at(f, l.expiry);
    if (!tradeFileDate(expiry).isValid()) refuse(l, line, l.expiry, QStringLiteral("%1 is not a date").arg(shownValue(expiry)));
    const QStringView day = at(f, l.tradeDate);
    // Eleven characters hold the date of "05 Mar 2024 10:15:30"; the parser refuses text after the
    // year, so the time has to be cut off.
    const QDate date = tradeFileDate(day.left(11));
    if (!date.isValid()) refuse(l, line, l.tradeDate, QStringLiteral("%1 does not begin with a date").arg(shownValue(day)));
    if (tradeDate.isValid() && date != tradeDate)
        refuse(l, line, l.tradeDate,
               QStringLiteral("%1 is of another day than the trade date %2").arg(shownValue(day), tradeDate.toString(QStringLiteral("dd-MM-yyyy"))));
    const QStringView orderNo = at(f, l.orderNo);
    // An empty order number passes. Up to twenty digits are allowed because it is not converted to
    // an integer here.
    if (!orderNo.isEmpty() && (!allDigits(orderNo) || orderNo.size() > 20))
        refuse(l, line, l.orderNo, QStringLiteral("%1 is not an order number").arg(shownValue(orderNo)));
    return tradeNo.toLongLong();
}

// A quantity the loader or the reader takes as a number must be above 0: the side gives the
// direction. Text that is no number is left to the caller's own refusal.
void checkQuantity(const Layout& l, qint64 line, QStringView text, bool numberRequired) {
    const Number n = numberOf(text);
    if (!n.ok) {
        if (numberRequired) refuse(l, line, l.quantity, QStringLiteral("%1 is not a number").arg(shownValue(text.trimmed())));
        return;
    }
    // "-0" is not reported as negative; it falls through to the test for 0.
    if (n.negative && !n.zero)
        refuse(l, line, l.quantity, QStringLiteral("%1 is negative: quantities are unsigned, the side gives the direction").arg(text.trimmed()));
    if (n.zero) refuse(l, line, l.quantity, QStringLiteral("the quantity is 0"));
    // The trade book keeps quantities of at most nine digits.
    if (text.trimmed().toDouble() > 999999999)
        refuse(l, line, l.quantity, QStringLiteral("%1 is more than the trade book takes (at most 999999999)").arg(shownValue(text.trimmed())));
}

// Where a field of a layout lands in the staging table: the column, and the part of the field
// that the reader stores there (a date-time's time from its 13th character on, blanks removed or
// not; an option type that the reader stores as "FX").
struct Landing {
    int field;
    const char* column;
    bool time = false;
    bool trimmed = true;
    bool futureAsFx = false;
};

// As the loader hands the SLB fields over, trimmed where its control file says.
const Landing kSlbLandings[] = {{2, "TRADESTATUS", false, false}, {3, "SYMBOL"}, {10, "USERID"}, {12, "BUYSELLIND"}, {16, "ORGCLIENTID"},
                                {17, "TMID"}, {21, "TRADE_TIME", true, false}, {25, "ORDER_TIME", true, false}};
// As the derivatives reader stores them (its member id is cut to five characters).
const Landing kDerivLandings[] = {{2, "TRADESTATUS", false, false}, {3, "SYMBOL"}, {4, "INSTRUMENT_TYPE"}, {7, "OPTIONTYPE", false, true, true},
                                  {11, "USERID"}, {13, "BUYSELLIND", false, false}, {17, "ORGCLIENTID"}, {20, "TRADE_TIME", true},
                                  {24, "ORDER_TIME", true}};

template <size_t N>
std::vector<int> widthsOf(const Landing (&landings)[N], const ColumnWidths& widths) {
    // The widths stand in the order of the landings, which checkWidths relies on when it pairs
    // them by index. A column without a known width gets 0, meaning no check.
    std::vector<int> out;
    for (const Landing& d : landings) out.push_back(widths.value(QString::fromLatin1(d.column), 0));
    return out;
}

// A value longer than its staging column would stop the run with the server's error.
template <size_t N>
void checkWidths(const Layout& l, qint64 line, const QList<QStringView>& f, const Landing (&landings)[N], const std::vector<int>& widths) {
    for (size_t i = 0; i < N && i < widths.size(); ++i) {
        const Landing& d = landings[i];
        if (widths[i] <= 0 || d.field > f.size()) continue;
        QStringView v = f[d.field - 1];
        // In "05 Mar 2024 10:15:30" the first twelve characters are the date and a blank, leaving
        // "10:15:30", eight characters, to measure. A shorter field has no time and passes.
        if (d.time) v = v.size() > 12 ? v.sliced(12) : QStringView();
        if (d.trimmed) v = v.trimmed();
        // XX and NA pass at any width, because FX is stored in their place.
        if (v.size() <= widths[i] || (d.futureAsFx && (v == QLatin1String("XX") || v == QLatin1String("NA")))) continue;
        refuse(l, line, d.field,
               QStringLiteral("%1%2 has %3 characters; the trade book takes at most %4")
                   .arg(d.time ? QStringLiteral("its time ") : QString(), shownValue(v))
                   .arg(v.size())
                   .arg(widths[i]));
    }
}

}  // namespace

void UserIdLines::seen(qint64 line, bool hasUserId) {
    // Zero stands for "no line yet"; the first line is kept so that the error has a place to point
    // to.
    if (first_ == 0) first_ = line;
    any_ = any_ || hasUserId;
}

void UserIdLines::requireOne(int field, const QString& name) const {
    // One line with a user id is enough, and a file without lines passes as well.
    if (first_ != 0 && !any_)
        throw TradeLineError(first_, field, name,
                             QStringLiteral("it is empty, as on every line of the file: a line is imported only with the user id of its dealer terminal"));
}

// Empty text is not a number, so false. Digits of other scripts are refused too, unlike with
// QChar::isDigit.
bool allDigits(QStringView v) {
    for (QChar c : v)
        if (!isDigit(c)) return false;
    return !v.isEmpty();
}

// The base class is built before the members, so the reason is copied into it before being moved
// away.
TradeLineError::TradeLineError(qint64 l, int f, QString n, QString r)
    : std::runtime_error(r.toStdString()), line(l), field(f), name(std::move(n)), reason(std::move(r)) {}

QString TradeLineError::text() const {
    return contracts::LineError{static_cast<int>(line), QStringLiteral("field %1 (%2)").arg(field).arg(name), reason}.text();
}

QString lineExcerpt(QStringView line) {
    if (line.size() <= kExcerpt) return line.toString();
    return QStringLiteral("%1... (%2 characters)").arg(line.left(kExcerpt).toString()).arg(line.size());
}

// Turns the error into the box the operator sees, with the offending line below the reason.
common::Refusal lineRefusal(const TradeLineError& e, QStringView line) {
    return common::Refusal(QStringLiteral("Validate"), e.text() + QStringLiteral("\n\n") + lineExcerpt(line), ui::Icon::Warning);
}

QString shownValue(QStringView value) {
    constexpr int kShown = 30;
    if (value.size() <= kShown) return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return QStringLiteral("\"%1...\" (%2 characters)").arg(value.left(kShown).toString()).arg(value.size());
}

// Reads day, English month and four-digit year, with or without blanks between: "05 Mar 2024" and
// "5MAR2024" give the same date. An invalid date is returned for other text, so callers test
// isValid().
QDate tradeFileDate(QStringView text) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QStringView t = text.trimmed();
    qsizetype p = 0;
    auto blanks = [&] {
        while (p < t.size() && t[p] == QLatin1Char(' ')) ++p;
    };
    // At most two digits are taken; a third would be read as the start of the month name and fail
    // there.
    int day = 0, digits = 0;
    while (p < t.size() && isDigit(t[p]) && digits < 2) day = day * 10 + (t[p++].unicode() - '0'), ++digits;
    if (digits == 0) return {};
    blanks();
    if (p + 3 > t.size()) return {};
    const QString mon = t.mid(p, 3).toString().toUpper();
    p += 3;
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (mon == QLatin1String(months[i])) month = i + 1;
    if (month == 0) return {};
    blanks();
    const QStringView year = t.mid(p);
    // The year must be the rest of the text, so a time or a two-digit year is refused.
    if (year.size() != 4 || !allDigits(year)) return {};
    // A day the month does not have, such as 31 FEB, gives an invalid QDate here.
    return QDate(year.toInt(), month, day);
}

// Tells whether the same trade was met before. Number, side and status make the key, so a buy and
// a sell under one number, or statuses 11 and 12, are separate trades.
bool RepeatedTrades::seen(qint64 line, qint64 tradeNo, QStringView status, bool buy, size_t values) {
    quint32 tag = buy ? 1 : 0;
    // Packs the side and up to three status characters into 32 bits: a buy with status 11 gives
    // 0x00013131, a sell 0x00003131.
    for (QChar c : status.left(3)) tag = (tag << 8) | (c.unicode() & 0xFF);
    const auto [it, added] = first_.try_emplace(Key{tradeNo, tag}, First{line, values});
    if (added) return false;
    // The entry keeps the first line's values. Equal values are a plain repeat, counted and
    // reported by true; other values under the same key leave it open which line holds, so the
    // file is refused.
    if (it->second.values != values)
        throw TradeLineError(line, 1, QStringLiteral("trade number"),
                             QStringLiteral("the trade %1 (status %2, %3) is also on line %4 with other values")
                                 .arg(tradeNo)
                                 .arg(status.toString(), buy ? QStringLiteral("buy") : QStringLiteral("sell"))
                                 .arg(it->second.line));
    ++repeats_;
    return true;
}

void SlbLineCheck::check(qint64 line, const QList<QStringView>& f) {
    const qint64 tradeNo = checkShared(kSlb, line, f, kSlb.tradeDate, tradeDate_);
    const QStringView side = at(f, kSlb.side);
    // The length is tested first, so side[0] exists here and in the last statement.
    if (side.size() != 1 || side[0] < QLatin1Char('1') || side[0] > QLatin1Char('4'))
        refuse(kSlb, line, kSlb.side, QStringLiteral("%1 is no side (1 buy, 2 sell, 3 recall, 4 repay)").arg(shownValue(side)));
    // A quantity that is no number is the loader's own refusal.
    checkQuantity(kSlb, line, at(f, kSlb.quantity), false);
    checkWidths(kSlb, line, f, kSlbLandings, widths_);
    userIds_.seen(line, !at(f, kSlbUserId).isEmpty());
    // Recall counts with buy and repay with sell. Coming last, it records only lines that passed
    // the other tests.
    repeated_.seen(line, tradeNo, at(f, kSlb.status), side[0] == QLatin1Char('1') || side[0] == QLatin1Char('3'), valuesOf(f));
}

void DerivativesLineCheck::check(qint64 line, const QList<QStringView>& f) {
    // All 24 fields are required, so the code below may index the line directly.
    const qint64 tradeNo = checkShared(kDeriv, line, f, kDeriv.count, tradeDate_);
    // Strike price and price.
    for (const int field : {6, 15}) {
        const QStringView v = at(f, field);
        if (!numberOf(v).ok) refuse(kDeriv, line, field, QStringLiteral("%1 is not a number").arg(shownValue(v)));
    }
    checkQuantity(kDeriv, line, at(f, kDeriv.quantity), true);
    checkWidths(kDeriv, line, f, kDerivLandings, widths_);
    // The contract name: the instrument type as it stands, the symbol, the expiry's day, month and year.
    const QStringView expiry = f[kDeriv.expiry - 1];
    // The expiry is cut by position: FUTSTK, ABC and "28 Mar 2024" make FUTSTKABC28Mar2024, 18
    // characters. Only the lengths are added up for a good line; the text is built for the message
    // alone.
    const QStringView nameParts[] = {f[3], f[kDeriv.symbol - 1].trimmed(), expiry.left(2), expiry.mid(3, 3), expiry.mid(7, 4)};
    qsizetype nameLength = 0;
    for (const QStringView p : nameParts) nameLength += p.size();
    if (nameWidth_ > 0 && nameLength > nameWidth_) {
        QString name;
        for (const QStringView p : nameParts) name += p;
        refuse(kDeriv, line, kDeriv.symbol,
               QStringLiteral("with the instrument type and expiry it makes the contract name %1; the trade book takes at most %2 characters")
                   .arg(shownValue(name))
                   .arg(nameWidth_));
    }
    userIds_.seen(line, !at(f, kDerivUserId).isEmpty());
    // Field 13 "1" is a buy, anything else a sell.
    repeated_.seen(line, tradeNo, f[kDeriv.status - 1], f[kDeriv.side - 1] == QLatin1String("1"), valuesOf(f));
}

// The column widths are looked up once here, so checking a line needs no search by name.
SlbLineCheck::SlbLineCheck(const QDate& tradeDate, const ColumnWidths& widths) : tradeDate_(tradeDate), widths_(widthsOf(kSlbLandings, widths)) {}

// The contract name's width is kept apart because that value comes from several fields, not from
// one landing.
DerivativesLineCheck::DerivativesLineCheck(const QDate& tradeDate, const ColumnWidths& widths)
    : tradeDate_(tradeDate), widths_(widthsOf(kDerivLandings, widths)), nameWidth_(widths.value(QStringLiteral("SECURITYNAME"), 0)) {}

// Call it after the last line: until then a user id may still turn up.
void SlbLineCheck::finish() const { userIds_.requireOne(kSlbUserId, nameOf(kSlb, kSlbUserId)); }

void DerivativesLineCheck::finish() const { userIds_.requireOne(kDerivUserId, nameOf(kDeriv, kDerivUserId)); }

QString slbFieldName(int field) { return nameOf(kSlb, field); }

void BseLineCheck::check(qint64 line, const QList<QStringView>& f) {
    // Fields after the order number may be missing from the line.
    const qint64 tradeNo = checkShared(kBse, line, f, kBse.orderNo, tradeDate_);
    const QStringView status = at(f, kBse.status);
    if (status != QLatin1String("11") && status != QLatin1String("12"))
        refuse(kBse, line, kBse.status, QStringLiteral("%1 is no trade status (11 new, 12 modified)").arg(shownValue(status)));
    const QStringView side = at(f, kBse.side);
    if (side != QLatin1String("1") && side != QLatin1String("2"))
        refuse(kBse, line, kBse.side, QStringLiteral("%1 is no side (1 borrow, 2 lend)").arg(shownValue(side)));
    checkQuantity(kBse, line, at(f, kBse.quantity), true);
    const QStringView price = at(f, 9);
    if (!numberOf(price).ok) refuse(kBse, line, 9, QStringLiteral("%1 is not a number").arg(shownValue(price)));
    // Here the buy flag stands for borrow.
    repeated_.seen(line, tradeNo, status, side == QLatin1String("1"), valuesOf(f));
}

QString bseFieldName(int field) { return nameOf(kBse, field); }

void Tr01LineCheck::check(qint64 line, const QList<QStringView>& f) {
    // The trade import maps and transfers the trade date's trades only: a line of another day
    // would be staged and left waiting for good.
    constexpr int kTradeDate = 2;
    const QString name = QStringLiteral("trade date");
    const QStringView day = at(f, kTradeDate);
    // An absent field and an empty one both read as empty above, so the count decides which
    // message is given.
    if (f.size() < kTradeDate) throw TradeLineError(line, kTradeDate, name, QStringLiteral("missing: the line has %1 fields").arg(f.size()));
    QDate date;
    // The date goes through the common date reader, not tradeFileDate, so the forms accepted are
    // that reader's.
    if (!common::readDateText(day.left(11).toString(), &date))
        throw TradeLineError(line, kTradeDate, name, QStringLiteral("%1 is not a date").arg(shownValue(day)));
    if (tradeDate_.isValid() && date != tradeDate_)
        throw TradeLineError(line, kTradeDate, name,
                             QStringLiteral("%1 is of another day than the trade date %2").arg(shownValue(day), tradeDate_.toString(QStringLiteral("dd-MM-yyyy"))));
}

}  // namespace trades
