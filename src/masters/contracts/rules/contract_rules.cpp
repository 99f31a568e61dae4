/*
 * Builds and splits contract names, normalises exchange and option codes, parses file dates and
 * looks up prices and lot sizes. The text helpers need no database and use fixed English months
 * and ASCII digits, so the workstation's language has no effect. The look-ups pass their inputs
 * through the same helpers, so a blank exchange or a future's option type is treated alike on the
 * way in and in the SQL. A missing value is stood in for by a default on both sides of a
 * comparison, because NULL never equals NULL in SQL.
 */
#include "masters/contracts/rules/contract_rules.h"

#include <QRegularExpression>

#include "platform/db/db.h"

namespace contracts {

namespace {

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Gives 1 to 12, or 0 for anything but three ASCII letters that form a listed month; callers test
// for 0 before building a date.
int monthNumber(QStringView text) {
    if (text.size() != 3) return 0;
    char up[3];
    for (int i = 0; i < 3; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z') up[i] = static_cast<char>(c - u'a' + 'A');
        else if (c >= u'A' && c <= u'Z') up[i] = static_cast<char>(c);
        else return 0;
    }
    for (int m = 0; m < 12; ++m)
        if (up[0] == kMonths[m][0] && up[1] == kMonths[m][1] && up[2] == kMonths[m][2]) return m + 1;
    return 0;
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Reads digits at pos (at least min, at most max); -1 when there are fewer than min.
int digitsAt(QStringView t, qsizetype& pos, int min, int max) {
    int n = 0, count = 0;
    // Stops after max digits even if more follow; the caller finds the surplus at pos.
    while (pos < t.size() && count < max && isDigit(t[pos])) {
        n = n * 10 + (t[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    return count < min ? -1 : n;
}

int fullYear(const QString& y) {
    const int n = y.toInt();
    return y.size() == 2 ? 2000 + n : n;
}

}  // namespace

// The result has exactly nine characters for a four-digit year (5 March 2021 gives "05MAR2021"),
// which splitContractName counts on. An invalid date gives an empty text, and so a name without
// expiry.
QString expiryText(const QDate& expiry) {
    if (!expiry.isValid()) return {};
    return QStringLiteral("%1%2%3")
        .arg(expiry.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[expiry.month() - 1]))
        .arg(expiry.year(), 4, 10, QLatin1Char('0'));
}

// Nothing is padded here, so splitContractName recovers the parts only when the instrument type
// has six characters.
QString contractName(const QString& instrumentType, const QString& symbol, const QDate& expiry) {
    return instrumentType + symbol + expiryText(expiry);
}

ContractParts splitContractName(const QString& name) {
    ContractParts p;
    p.instrumentType = name.left(6);
    // For "FUTIDXNIFTY25MAR2021", 20 characters long, this takes 20 - 15 = 5 from the seventh on:
    // "NIFTY".
    p.symbol = name.mid(6, name.size() - 15);
    p.expiry = name.size() >= 9 ? name.right(9) : QString();
    return p;
}

QString exchangeCode(const QString& exchange) {
    const QString e = exchange.trimmed();
    return e.isEmpty() ? QStringLiteral("NFO") : e;
}

QString exchangeLetter(const QString& exchange) { return exchangeCode(exchange).left(1); }

// Looks at the prefix only, so a bare instrument type and a full contract name both work; capitals
// are required.
bool isFutureLike(const QString& instrumentTypeOrName) {
    return instrumentTypeOrName.startsWith(QLatin1String("FUT")) || instrumentTypeOrName.startsWith(QLatin1String("SLB"));
}

QString optionTypeForFuture(const QString& fileOptionType) {
    const QString t = fileOptionType.trimmed();
    return t == QLatin1String("FF") || t == QLatin1String("XX") ? QStringLiteral("FX") : t;
}

// Day comes before month, so "03/04/2021" is 3 April. The numeric form needs the same separator
// twice and a four-digit year; "25-03-21" is invalid. In the named form each separator is optional
// by itself.
QDate readFileDate(const QString& text) {
    static const QRegularExpression named(QStringLiteral(R"(^(\d{1,2})[- ]?([A-Za-z]{3})[- ]?(\d{4}|\d{2})$)"));
    static const QRegularExpression numeric(QStringLiteral(R"(^(\d{1,2})([-/.])(\d{1,2})\2(\d{4})$)"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = named.match(t);
    if (m.hasMatch()) {
        const int month = monthNumber(m.captured(2));
        return month ? QDate(fullYear(m.captured(3)), month, m.captured(1).toInt()) : QDate();
    }
    m = numeric.match(t);
    if (m.hasMatch()) return QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    return {};
}

// Walks the text once without trimming or a regular expression. "05MAR21" with no separator and
// two-digit day and year gives day 5, month 3 and year 21, which becomes 2021.
QDate namedDate(QStringView t, QChar separator, int dayDigits, int yearDigits) {
    qsizetype pos = 0;
    const int day = digitsAt(t, pos, dayDigits, 2);
    if (day < 0) return {};
    if (!separator.isNull()) {
        if (pos >= t.size() || t[pos] != separator) return {};
        ++pos;
    }
    const int month = monthNumber(t.mid(pos, 3));
    if (!month) return {};
    // A month was found, so these three characters exist.
    pos += 3;
    if (!separator.isNull()) {
        if (pos >= t.size() || t[pos] != separator) return {};
        ++pos;
    }
    int year = digitsAt(t, pos, yearDigits, yearDigits);
    // Text left over refuses the date: "25MAR2021" read with two year digits would otherwise pass
    // as 2020.
    if (year < 0 || pos != t.size()) return {};
    if (yearDigits == 2) year += 2000;
    return QDate(year, month, day);
}

QDate nearMonth(const QSqlDatabase& db, const QString& owner, const QDate& day) {
    return db::scalar(db, QStringLiteral("SELECT min(EXPIRYDATE) FROM %1.CONTRACTS WHERE EXPIRYDATE >= ?").arg(owner), {day})
        .toDate();
}

// The option type is ignored when the trade's name starts with FUT or SLB, as both sides then
// become 'FX'. This states the matching of closingPrice in SQL, so a change to one belongs in the
// other too, or single and bulk valuations differ.
QString priceJoinCondition(const QString& p, const QString& t, const QString& dateSql) {
    // One arg call fills all places in a single pass, so a percent sign within dateSql is not
    // taken for a place marker. dateSql goes in as an SQL expression, not as a bound value.
    return QStringLiteral(
               "%1.WDATE = %3 AND %1.CONTNAME = %2.SECURITYNAME "
               "AND coalesce(%1.STRIKEPRICE, 0) = coalesce(%2.STRIKEPRICE, 0) "
               "AND CASE WHEN left(%2.SECURITYNAME, 3) IN ('FUT', 'SLB') THEN 'FX' ELSE coalesce(%1.OPTIONTYPE, 'FX') END "
               "  = CASE WHEN left(%2.SECURITYNAME, 3) IN ('FUT', 'SLB') THEN 'FX' ELSE coalesce(%2.OPTIONTYPE, 'FX') END "
               "AND coalesce(%1.EXCHANGE, 'NFO') = coalesce(%2.EXCHANGE, 'NFO')")
        .arg(p, t, dateSql);
}

// For a future the bound flag is true and switches the option type test off. A result of 0 can
// mean no row, an empty price or a stored zero; callers cannot tell these apart.
db::Decimal closingPrice(const QSqlDatabase& db, const QString& owner, const QDate& day, const QString& contractName,
                         const db::Decimal& strike, const QString& optionType, const QString& exchange) {
    const bool future = isFutureLike(contractName);
    db::Query q(db,
                QStringLiteral("SELECT coalesce(CLOSPRICE, 0) FROM %1.FODAILYPRICE WHERE WDATE = ? AND CONTNAME = ? "
                               "AND coalesce(STRIKEPRICE, 0) = ? AND (? OR coalesce(OPTIONTYPE, 'FX') = ?) "
                               "AND coalesce(EXCHANGE, 'NFO') = ? LIMIT 1")
                    .arg(owner),
                {day, contractName, db::decimalToText(strike), future, optionType.isEmpty() ? QStringLiteral("FX") : optionType,
                 exchangeCode(exchange)});
    return q.next() ? q.dec(0) : db::Decimal(0);
}

// Unlike closingPrice, this tells a missing row (false, close left untouched) from a close of zero
// (true). Passing null for close only asks whether the row exists.
bool symbolClose(const QSqlDatabase& db, const QString& owner, const QDate& day, const QString& symbol,
                 const QString& exchange, db::Decimal* close) {
    db::Query q(db,
                QStringLiteral("SELECT coalesce(CLOSPRICE, 0) FROM %1.FOSYMBOLCLOSPRICE WHERE WDATE = ? AND SYMBOL = ? "
                               "AND coalesce(EXCHANGE, 'N') = ? LIMIT 1")
                    .arg(owner),
                {day, symbol, exchangeLetter(exchange)});
    if (!q.next()) return false;
    if (close) *close = q.dec(0);
    return true;
}

// A blank exchange here matches the name on any exchange, although exchangeCode turns it into NFO;
// the bound flag skips that comparison. The fallback serves twice: in SQL for a contract without a
// lot size, and below when no contract is found. A stored 0 is returned as it is.
db::Decimal lotSize(const QSqlDatabase& db, const QString& owner, const QString& contractName, const QString& exchange,
                    int fallback) {
    db::Query q(db,
                QStringLiteral("SELECT coalesce(LOTSIZE, ?) FROM %1.CONTRACTS WHERE CONTNAME = ? "
                               "AND (? OR coalesce(EXCHANGE, 'NFO') = ?) LIMIT 1")
                    .arg(owner),
                {fallback, contractName, exchange.trimmed().isEmpty(), exchangeCode(exchange)});
    return q.next() ? q.dec(0) : db::Decimal(fallback);
}

}  // namespace contracts
