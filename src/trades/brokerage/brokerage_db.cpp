/*
 * Gives the brokerage code its table names, exchange settings and shared SQL conditions. Names are
 * qualified with the session's user as schema, either directly or through the {NAME} marks that
 * sqlText expands. Wrong input and missing rows are raised as db::DbError with an SQLSTATE code,
 * so they reach the caller like an error of the database itself.
 */
#include "trades/brokerage/brokerage_db.h"

#include <QRegularExpression>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"

namespace brokerage {

QSqlDatabase con() { return common::session().Con1; }

QString tbl(const char* name) { return db::qualified(common::session().user, QLatin1String(name)); }

// For names known only at run time: the table must exist before its name is put into a statement.
// The code 42P01 is PostgreSQL's own for an undefined table.
QString tradeTable(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    if (!db::tableExists(con(), common::session().user, upper))
        throw db::DbError(QStringLiteral("42P01"), QStringLiteral("The table %1 does not exist").arg(name), QString());
    return db::qualified(common::session().user, upper);
}

QString sqlText(QString text) {
    static const QRegularExpression name(QStringLiteral("\\{([A-Z_]+)\\}"));
    text.replace(QStringLiteral("{o}"), db::quoteIdent(common::session().user));
    QRegularExpressionMatch m;
    // Each round replaces the first mark and searches the new text again, because the old
    // positions no longer fit. Only capitals and underscores form a mark, so {o} needs its own
    // replacement above, and a mark with a digit would stay as it is.
    while ((m = name.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), db::qualified(common::session().user, m.captured(1)));
    return text;
}

QString exchangeOf(const QString& exchange) {
    const QString e = exchange.trimmed();
    return e.isEmpty() ? QStringLiteral("NFO") : e;
}

QDate dayOf(const QString& text) {
    const QDate d = common::dateOf(text);
    if (!d.isValid())
        throw db::DbError(QStringLiteral("22007"), QStringLiteral("invalid date: %1").arg(text), QString());
    return d;
}

// NFO reads PARA and PARAMETERS, other exchanges the _FIXES tables. The mark is put in by arg
// before sqlText expands it, so that order must stay. A missing first row is an error; a missing
// second row gives "N" and "Y" with hasParameters left for the caller to test.
ExchangeValues exchangeValues(const QString& exchange) {
    const QString ex = exchangeOf(exchange);
    const bool nfo = ex == QLatin1String("NFO");
    ExchangeValues v;
    const QString paraSql =
        sqlText(QStringLiteral("SELECT BROK_STRIKEPREM, FOCMID FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
                    .arg(nfo ? QStringLiteral("{PARA}") : QStringLiteral("{PARA_FIXES}")));
    db::Query p(con(), paraSql, {ex});
    if (!p.next())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No parameter row for the exchange %1").arg(ex), paraSql);
    v.strikePrem = p.text(0);
    v.clearingMember = p.text(1);
    db::Query q(con(),
                sqlText(QStringLiteral("SELECT FO_NETRATERND, BROKONINTEXAS FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
                            .arg(nfo ? QStringLiteral("{PARAMETERS}") : QStringLiteral("{PARAMETERS_FIXES}"))),
                {ex});
    if (q.next()) {
        v.hasParameters = true;
        v.netRateRound = q.text(0).isEmpty() ? QStringLiteral("N") : q.text(0);
        v.brokOnIntExAs = q.text(1).isEmpty() ? QStringLiteral("Y") : q.text(1);
    } else {
        v.netRateRound = QStringLiteral("N");
        v.brokOnIntExAs = QStringLiteral("Y");
    }
    return v;
}

namespace {
bool onOrAfterStrikeDate(const QDate& day) {
    // No date means the rule does not apply. The start date itself counts: from 01-04-2020 on,
    // that same day already gives true.
    const QString from = common::exchangeParameters().PremStrikeAppDate;
    return !from.isEmpty() && day >= common::dateOf(from);
}
}  // namespace

bool memberCapApplies(QString exchange, const QDate& day) {
    // Must come first, since the flag and the start date below are read from the shared parameters
    // of the exchange loaded last.
    common::LoadExchangeParameters(exchange);
    return common::exchangeParameters().MemberFlag == QLatin1String("Y") && onOrAfterStrikeDate(day);
}

bool strikeDateCapApplies(QString exchange, const QDate& day) {
    common::LoadExchangeParameters(exchange);
    return onOrAfterStrikeDate(day);
}

QString openStatus(const QString& alias) {
    return alias + QStringLiteral(".TRADESTATUS NOT IN ('BF', 'CF', 'CL', 'EX', 'AS')");
}

// The surrounding query has to supply the aliases sc and m. A client without an introduction date
// is given 31 December 2050, so earlier days are not covered. Both arguments go in with one arg
// call, which keeps a percent sign in the first from being taken for a place mark.
QString schemeCovers(const QString& schemes, const QString& day) {
    return QStringLiteral("sc.SCHEME IN (%1) AND sc.DATEFR <= %2 AND sc.DATETO >= %2\n"
                          "    AND coalesce(CASE WHEN sc.SCHEME = 'BFOLOT' THEN m.INTERNET_INTRODATE_BSEFO ELSE m.INTERNET_INTRODATE_FO END,\n"
                          "                 DATE '2050-12-31') <= %2")
        .arg(schemes, day);
}

// Compares the rows read with the rows written: 100 read and 97 written reports 3 of 100. Callers
// must call it before they commit, or the promise that nothing was saved would not hold.
void requireAllWritten(qint64 read, qint64 written, const QString& sql) {
    if (written >= read) return;
    throw db::DbError(QStringLiteral("40001"),
                      QStringLiteral("Trades were changed by another user while their brokerage was written: %1 of %2 could not "
                                     "be written. Nothing was saved; run it again.")
                          .arg(read - written)
                          .arg(read),
                      sql);
}

}  // namespace brokerage
