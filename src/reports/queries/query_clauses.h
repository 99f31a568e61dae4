#pragma once
// What every report statement shares: owner-prefixed tables, dd-mm-yyyy dates, the client
// filters, the picked clients, the print flags, the exchange and settlement-letter rules, the
// own clearing member, the contract name and the names that may come from arguments.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

#include "common/accounting.h"

namespace reports {

using common::SqlStatement;

// Appends text and its bound values to a statement.
class Sql {
public:
    Sql& add(const QString& text, const QVariantList& values = {});
    // " AND <condition>" with its values.
    Sql& where(const QString& condition, const QVariantList& values = {});
    // " AND column = ?" when the value is not empty.
    Sql& equalIfGiven(const QString& column, const QString& value);
    // " AND column BETWEEN ? AND ?" when the first code is not empty; the last is bound as it
    // stands, so an empty last code selects nobody.
    Sql& rangeIfGiven(const QString& column, const QString& first, const QString& last);
    // " AND column IN (...)" over the filled slots of the session's picked clients, if any.
    Sql& pickedClients(const QString& column);
    // " AND" the print flag at the position passes (a missing flag text passes every position).
    Sql& printFlag(const QString& printTagsColumn, int position);
    // The same with the position read from a column; a missing position passes.
    Sql& printFlag(const QString& printTagsColumn, const QString& positionColumn);
    // The own clearing member left out (FOCMID of PARA), when not included.
    Sql& ownMemberUnless(bool include, const QString& clientColumn);
    SqlStatement statement() const { return s_; }
    const QString& text() const { return s_.sql; }

private:
    SqlStatement s_;
};

// owner.NAME
QString tab(const char* name);
QString tab(const QString& name);
// A bound dd-mm-yyyy date.
inline constexpr const char* kDate = "to_date(?, 'dd-mm-yyyy')";
// An exchange column with a missing value read as NFO.
QString exchangeOf(const QString& column);
// The default turnover-tax rate of the exchange a report shows, as the bills charge it: FONSETAX
// of the exchange's parameter row. NFO and "All" read `companyRow` (an alias of the PARA row the
// statement joins); another exchange its PARA_FIXES row, as a sub-query that binds the exchange
// (NULL when the exchange has no row).
SqlStatement defaultTurnoverTaxRate(const QString& exchange, const QString& companyRow);
// The same for a statement the workers of a parallel plan read whole, which holds no sub-query
// with a LIMIT: the exchange's PARA_FIXES row joined as `alias` (firstRowOf; no join for NFO and
// "All") and the rate as a column.
struct JoinedRate {
    SqlStatement join;  // " LEFT JOIN ... ON true", to follow the company row's join
    QString rate;
};
JoinedRate joinedTurnoverTaxRate(const QString& exchange, const QString& companyRow, const QString& alias);
// The given columns of the first row of a table (where the condition holds, if given) as a
// sub-query to join, none when there is none: the row "SELECT ... LIMIT 1" reads, without the LIMIT
// that keeps a statement from the workers of a parallel plan. Each column is read once, as the
// sub-query's own; a whole row taken apart would be taken apart again for every row joined to it.
QString firstRowOf(const QString& table, const QStringList& columns, const QString& condition = {});
// The planner settings of a report whose time goes to numeric sums over every trade, which the
// parallel workers share: a third worker beside the two the server plans by default.
QList<std::pair<QString, QString>> parallelSumSettings();
// Whether a trade table fixes the scales of its amounts: SLBTRNMAST and FOCTRNMAST (quantity
// numeric(9), price and brokerage numeric(14,4), strike and lots numeric(14,2)); the summary
// table's price and brokerage have none.
bool fixesAmountScales(const QString& table);
// The exchange's settlement letter compared with the first character of a SETTNO column (a
// missing SETTNO reads "F"); binds the letter, so an exchange without one matches nothing.
QString letterCondition(const QString& settnoColumn);
QString exchangeLetter(const QString& exchange);
// The settlement letter of an exchange column (missing read as NFO), as GetExchangeLetter gives it.
QString letterOfExchange(const QString& exchangeColumn);
// Futures (SLB trades are stored as futures) and options by instrument type.
QString isFuture(const QString& typeColumn);
QString isOption(const QString& typeColumn);
// Instrument type, symbol and expiry as DDMONYYYY in English capitals, joined.
QString contractName(const QString& alias);
// A column read as 0 when missing.
QString zero(const QString& column);

// A select list: names and expressions in the order of the result, with the values bound in them.
struct Column {
    QString name;
    QString expr;
    QVariantList args = {};
};
// "expr AS name, ..." (names quoted when they are not plain lower-case words) and their values.
Sql& selectList(Sql& sql, const QList<Column>& columns);
// The narrations of the tax master for the exchange (FO stands for NFO), in the order asked;
// empty where there is none. One read.
QStringList levyNarrations(const QString& exchange, const QStringList& taxTypes);

// Names that come from arguments, checked before any SQL is built (std::invalid_argument).
// A trade table: SLBTRNMAST, SLBTRNMAST_SUMM, FOCTRNMAST in any case, or FO + ddmmyyyy of a
// valid date whose table exists. Returns the upper-cased name.
QString checkedTradeTable(const QString& name);
// A sort column of the trade register: branchind, par_name or clnt (any case), lower-cased.
QString checkedSortColumn(const QString& name);

}  // namespace reports
