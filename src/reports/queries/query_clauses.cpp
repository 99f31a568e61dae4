/*
 * Assembles report SQL from text fragments, keeping the value of each placeholder in step with the
 * text. An Sql object only grows by appending, and its filters all pass through where and add. The
 * free functions return expressions, sub-queries or joins to splice in; where such a fragment
 * holds a ?, its value must be bound at that spot. Picked clients, table names and the connection
 * come from the current session. Tables and columns enter as plain text, not as bound values,
 * which is why the two checks at the end accept only known names.
 */
#include "reports/queries/query_clauses.h"

#include <QDate>
#include <QRegularExpression>
#include <stdexcept>

#include "common/exchange_params.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace reports {

// Values are matched to the ? marks by position, so text and values must be added in the same
// order.
Sql& Sql::add(const QString& text, const QVariantList& values) {
    s_.sql += text;
    s_.args += values;
    return *this;
}

// The text so far must already hold a WHERE or ON condition to extend. A condition with an outer
// OR needs its own parentheses, or the AND binds to its first half only.
Sql& Sql::where(const QString& condition, const QVariantList& values) {
    return add(QStringLiteral(" AND ") + condition, values);
}

Sql& Sql::equalIfGiven(const QString& column, const QString& value) {
    if (!value.isEmpty()) where(column + QStringLiteral(" = ?"), {value});
    return *this;
}

Sql& Sql::rangeIfGiven(const QString& column, const QString& first, const QString& last) {
    if (!first.isEmpty()) where(column + QStringLiteral(" BETWEEN ? AND ?"), {first, last});
    return *this;
}

Sql& Sql::pickedClients(const QString& column) {
    QStringList marks;
    QVariantList codes;
    // Empty slots are skipped: A, empty, B gives IN (?, ?) with A and B bound. With no filled slot
    // no condition is added and every client stays.
    for (const QString& code : common::session().SelectedParties)
        if (!code.isEmpty()) {
            marks << QStringLiteral("?");
            codes << code;
        }
    if (!marks.isEmpty()) where(QStringLiteral("%1 IN (%2)").arg(column, marks.join(QLatin1String(", "))), codes);
    return *this;
}

// Positions count from 1. With the text YYN, position 3 reads N and position 4 reads an empty
// string, so both leave the row out. The ten letters stand in for a NULL or empty text.
Sql& Sql::printFlag(const QString& printTagsColumn, int position) {
    return where(QStringLiteral("substr(coalesce(nullif(%1, ''), 'YYYYYYYYYY'), %2, 1) = 'Y'").arg(printTagsColumn).arg(position));
}

// The NULL test is needed because substr with a NULL position gives NULL, which a WHERE does not
// accept as true.
Sql& Sql::printFlag(const QString& printTagsColumn, const QString& positionColumn) {
    return where(QStringLiteral("(%2 IS NULL OR substr(coalesce(nullif(%1, ''), 'YYYYYYYYYY'), %2, 1) = 'Y')")
                     .arg(printTagsColumn, positionColumn));
}

Sql& Sql::ownMemberUnless(bool include, const QString& clientColumn) {
    // IS DISTINCT FROM compares NULL as a value: if PARA has no row, rows with a client code still
    // pass, where <> would drop them all.
    if (!include)
        where(QStringLiteral("%1 IS DISTINCT FROM (SELECT FOCMID FROM %2 LIMIT 1)").arg(clientColumn, tab("PARA")));
    return *this;
}

QString tab(const char* name) { return common::session().table(QLatin1String(name)); }
QString tab(const QString& name) { return common::session().table(name); }

QString exchangeOf(const QString& column) { return QStringLiteral("coalesce(nullif(%1, ''), 'NFO')").arg(column); }

namespace {
bool rateOfCompanyRow(const QString& exchange) {
    return exchange.isEmpty() || exchange == QLatin1String("NFO") || exchange == QLatin1String("All");
}
// Holds one ?, so whoever splices this in must bind the exchange with it.
QString exchangeFixes() { return exchangeOf(QStringLiteral("EXCHANGE")) + QStringLiteral(" = ?"); }
}  // namespace

SqlStatement defaultTurnoverTaxRate(const QString& exchange, const QString& companyRow) {
    if (rateOfCompanyRow(exchange)) return {companyRow + QStringLiteral(".FONSETAX"), {}};
    return {QStringLiteral("(SELECT FONSETAX FROM %1 WHERE %2 LIMIT 1)").arg(tab("PARA_FIXES"), exchangeFixes()), {exchange}};
}

// The join's value belongs where the join text goes, ahead of any WHERE values. LEFT JOIN ON true
// keeps the statement's rows when the exchange has no parameter row; the rate is then NULL.
JoinedRate joinedTurnoverTaxRate(const QString& exchange, const QString& companyRow, const QString& alias) {
    if (rateOfCompanyRow(exchange)) return {{}, companyRow + QStringLiteral(".FONSETAX")};
    const QString row = firstRowOf(tab("PARA_FIXES"), {QStringLiteral("FONSETAX")}, exchangeFixes());
    return {{QStringLiteral(" LEFT JOIN %1 %2 ON true").arg(row, alias), {exchange}}, alias + QStringLiteral(".FONSETAX")};
}

QString firstRowOf(const QString& table, const QStringList& columns, const QString& condition) {
    // One aggregate reads the rows once, so every column's first element is the same row's.
    QStringList firsts;
    // array_agg keeps NULLs, so a NULL in the first row is returned as NULL and not replaced by a
    // later row's value.
    for (const QString& c : columns) firsts << QStringLiteral("(array_agg(p.%1))[1] AS %1").arg(c);
    // An aggregate without GROUP BY gives one row even over no input; the HAVING removes it.
    return QStringLiteral("(SELECT %1 FROM %2 p%3 HAVING count(*) > 0)")
        .arg(firsts.join(QLatin1String(", ")), table, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
}

QList<std::pair<QString, QString>> parallelSumSettings() {
    return {{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("3")}};
}

// The comparison is case-sensitive and expects the upper-cased name checkedTradeTable returns.
bool fixesAmountScales(const QString& table) {
    return table == QLatin1String("SLBTRNMAST") || table == QLatin1String("FOCTRNMAST");
}

QString letterCondition(const QString& settnoColumn) {
    return QStringLiteral("left(coalesce(nullif(%1, ''), 'F'), 1) = ?").arg(settnoColumn);
}

QString exchangeLetter(const QString& exchange) { return common::GetExchangeLetter(exchange); }

// An exchange not listed gives NULL, which equals no letter. SLB and BSLB share T, so the letter
// alone cannot tell them apart.
QString letterOfExchange(const QString& exchangeColumn) {
    return QStringLiteral("CASE %1 WHEN 'NFO' THEN 'F' WHEN 'BFO' THEN 'X' WHEN 'MFO' THEN 'Y' WHEN 'SLB' THEN 'T' "
                          "WHEN 'BSLB' THEN 'T' END")
        .arg(exchangeOf(exchangeColumn));
}

QString isFuture(const QString& typeColumn) { return QStringLiteral("left(%1, 3) IN ('FUT', 'SLB')").arg(typeColumn); }
QString isOption(const QString& typeColumn) { return QStringLiteral("left(%1, 3) = 'OPT'").arg(typeColumn); }

// concat skips NULLs, so a contract without an expiry is named by its type and symbol alone.
QString contractName(const QString& a) {
    // Without the TM prefix the server writes month names in English whatever lc_time says.
    return QStringLiteral("concat(%1.INSTRUMENT_TYPE, %1.SYMBOL, to_char(%1.EXPIRYDATE, 'DDMONYYYY'))").arg(a);
}

QString zero(const QString& column) { return QStringLiteral("coalesce(%1, 0)").arg(column); }

Sql& selectList(Sql& sql, const QList<Column>& columns) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // Plain names go unquoted (the server folds them, the layouts compare without case);
        // others, like SUM(TRN_QTY), keep their text.
        const QString name = plain.match(c.name).hasMatch() ? c.name : QLatin1Char('"') + c.name + QLatin1Char('"');
        // Each expression's values are added with its text, so placeholders in several columns
        // keep their order.
        sql.add((i ? QStringLiteral(", ") : QString()) + c.expr + QStringLiteral(" AS ") + name, c.args);
    }
    return sql;
}

QStringList levyNarrations(const QString& exchange, const QStringList& taxTypes) {
    const QString key = exchange == QLatin1String("NFO") ? QStringLiteral("FO") : exchange;
    // When a tax type has several rows, the first narration in sort order wins, and a NULL one
    // only if there is no other.
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT DISTINCT ON (TAXTYPE) TAXTYPE, NARRATION FROM %1 WHERE EXCHANGE = ? "
                               "ORDER BY TAXTYPE, NARRATION NULLS LAST")
                    .arg(tab("TAX_DETAIL")),
                {key});
    QStringList out;
    // One empty entry per requested type keeps the result aligned with the request: asked for A
    // and B with only B stored, it returns an empty text, then B's narration.
    for (int i = 0; i < taxTypes.size(); ++i) out << QString();
    while (q.next()) {
        const int at = taxTypes.indexOf(q.text(0));
        if (at >= 0) out[at] = q.text(1);
    }
    return out;
}

QString checkedTradeTable(const QString& name) {
    const QString up = name.trimmed().toUpper();
    if (up == QLatin1String("SLBTRNMAST") || up == QLatin1String("SLBTRNMAST_SUMM") || up == QLatin1String("FOCTRNMAST"))
        return up;
    static const QRegularExpression staged(QStringLiteral("^FO([0-9]{8})$"));
    const auto m = staged.match(up);
    // Eight digits are not enough: FO31022024 fits the pattern but is no date, so it is refused
    // before the database is asked.
    if (m.hasMatch() && QDate::fromString(m.captured(1), QStringLiteral("ddMMyyyy")).isValid() &&
        db::tableExists(common::session().Con1, common::session().user, up))
        return up;
    throw std::invalid_argument(QStringLiteral("Not a trade table: \"%1\"").arg(name).toStdString());
}

QString checkedSortColumn(const QString& name) {
    const QString low = name.trimmed().toLower();
    if (low == QLatin1String("branchind") || low == QLatin1String("par_name") || low == QLatin1String("clnt")) return low;
    throw std::invalid_argument(QStringLiteral("Not a sort column of the trade register: \"%1\"").arg(name).toStdString());
}

}  // namespace reports
