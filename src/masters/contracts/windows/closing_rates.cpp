/*
 * Reads and writes closing prices for three uses: rates by index, underlying closes by symbol, and
 * traded contracts that lack a price. The show functions return stored rows if there are any and
 * otherwise offer unpriced candidates. The save functions first turn the typed texts into complete
 * value lists, which can throw, and only then open a transaction. The zero-rate functions touch no
 * table; they find the rows a caller may want confirmed before it saves.
 */
#include "masters/contracts/windows/closing_rates.h"

#include <stdexcept>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "masters/contracts/rules/contract_rules.h"
#include "masters/contracts/windows/picker_queries.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString t(const char* table) { return common::session().table(QString::fromLatin1(table)); }

// The typed number of a cell; a text that is not one stops the save before anything is written.
QString numberText(const QString& cell, const QString& what) {
    QString n;
    if (!common::readNumber(cell, &n))
        throw std::invalid_argument(QStringLiteral("%1 is not a number: \"%2\"").arg(what, cell).toStdString());
    return n;
}

// Compares the text readNumber gives back, not the typed text. A text that is not a number counts
// as not zero here; it is numberText that rejects it during a save.
bool isZero(const QString& cell) {
    QString n;
    return common::readNumber(cell, &n) && n == QLatin1String("0");
}

QString rowLabel(const QString& symbol, const QDate& expiry) {
    return symbol.trimmed() + QLatin1Char(' ') + expiryDisplay(expiry);
}

// WHERE of a rate entry filter, with its values appended to args.
QString filterWhere(const RateFilter& f, QVariantList& args) {
    // Values are appended in the order of the question marks, so every condition added here must
    // push its value at the same point. Start with an empty list for each statement: calling this
    // twice on one list would bind too many values.
    QString where = QStringLiteral(" WHERE WDATE = ? AND CONTNAME LIKE ? ESCAPE '\\'");
    args << f.date << likePrefix(f.index);
    // No exchange means no condition at all, while a given one also takes the rows without an
    // exchange when it is NFO.
    if (f.exchange) {
        where += QLatin1String(" AND coalesce(EXCHANGE, 'NFO') = ?");
        args << *f.exchange;
    }
    // substr from position 7 skips the six characters of an index such as FUTSTK, so the prefix is
    // compared with the symbol that follows.
    if (!f.symbol.trimmed().isEmpty()) {
        where += QLatin1String(" AND substr(CONTNAME, 7) LIKE ? ESCAPE '\\'");
        args << likePrefix(f.symbol);
    }
    return where;
}

// Called before any SQL is built, so an invalid date neither deletes nor lists anything.
void requireDate(const QDate& d) {
    if (!d.isValid()) throw std::invalid_argument("Invalid Date");
}

}  // namespace

QString expiryDisplay(const QDate& d) {
    if (!d.isValid()) return {};
    const QString e = expiryText(d);  // 25MAR2021
    // Traced for 25MAR2021: "25", then "M" with "ar", then "2021", giving 25-Mar-2021. Cutting the
    // fixed-width text avoids month names that depend on the locale.
    return e.left(2) + QLatin1Char('-') + e.mid(2, 1) + e.mid(3, 2).toLower() + QLatin1Char('-') + e.right(4);
}

// With removeFirst the stored rows of the filter are gone before the first query, so the result
// comes from the contract master and the rates start out empty.
QList<RateRow> showRates(const RateFilter& f, bool removeFirst) {
    requireDate(f.date);
    if (removeFirst) {
        QVariantList args;
        db::execute(con(), QStringLiteral("DELETE FROM %1").arg(t("FODAILYPRICE")) + filterWhere(f, args), args);
    }
    QList<RateRow> rows;
    QVariantList args;
    db::Query stored(con(),
                     QStringLiteral("SELECT CONTNAME, EXPIRYDATE, CLOSPRICE, OPTIONTYPE, coalesce(STRIKEPRICE, 0), "
                                    "EXCHANGE FROM %1")
                             .arg(t("FODAILYPRICE")) +
                         filterWhere(f, args) + QLatin1String(" ORDER BY CONTNAME, EXCHANGE, OPTIONTYPE, STRIKEPRICE"),
                     args);
    while (stored.next()) {
        const ContractParts parts = splitContractName(stored.text(0));
        // A row stored without an expiry takes it from the contract name instead.
        const QDate expiry = stored.isNull(1) ? readFileDate(parts.expiry) : stored.date(1);
        rows << RateRow{parts.symbol, expiry, stored.text(2), stored.text(3), stored.text(4), stored.text(5)};
    }
    // One stored row is enough to end here: contracts of the same filter that have no rate are
    // then not added to the list.
    if (!rows.isEmpty()) return rows;

    // A contract expiring on the date itself is still listed: for 28 January, an expiry of 28
    // January is in and 27 January is out.
    QString sql = QStringLiteral("SELECT SYMBOL, EXPIRYDATE, EXCHANGE FROM %1 WHERE EXPIRYDATE >= ? AND INSTRUMENT_TYPE = ?")
                      .arg(t("CONTRACTS"));
    QVariantList cargs{f.date, f.index};
    if (f.exchange) {
        sql += QLatin1String(" AND coalesce(EXCHANGE, 'NFO') = ?");
        cargs << *f.exchange;
    }
    if (!f.symbol.trimmed().isEmpty()) {
        sql += QLatin1String(" AND SYMBOL LIKE ? ESCAPE '\\'");
        cargs << likePrefix(f.symbol);
    }
    // Only a listing for one exchange presets FX; across exchanges the type stays empty, and
    // updateRates writes back whatever the row holds.
    const QString type = f.exchange ? QStringLiteral("FX") : QString();
    db::Query contracts(con(), sql + QLatin1String(" ORDER BY SYMBOL, EXPIRYDATE, EXCHANGE"), cargs);
    while (contracts.next())
        rows << RateRow{contracts.text(0), contracts.date(1), QString(), type, QStringLiteral("0"), contracts.text(2)};
    return rows;
}

// Pass the filter the rows were listed with. The delete takes everything the filter matches and
// the inserts put back only what rows holds, so a listed rate that was emptied disappears from the
// table. With a symbol prefix, prices of other symbols stay.
void updateRates(const RateFilter& f, const QList<RateRow>& rows) {
    requireDate(f.date);
    QList<QVariantList> inserts;
    for (const RateRow& r : rows) {
        // Blank grid rows and rates nobody typed are skipped before parsing, so they cannot stop
        // the save as bad numbers.
        if (r.rate.trimmed().isEmpty() || r.symbol.trimmed().isEmpty()) continue;
        const QString label = rowLabel(r.symbol, r.expiry);
        // The values follow the column order of the INSERT below, which differs from the one in
        // saveMissingRates.
        inserts << QVariantList{f.date,
                                contractName(f.index, r.symbol.trimmed(), r.expiry).toUpper(),
                                numberText(r.rate, QStringLiteral("Closing rate of ") + label),
                                r.expiry,
                                f.exchange ? *f.exchange : r.exchange,
                                r.strike.trimmed().isEmpty()
                                    ? QStringLiteral("0")
                                    : numberText(r.strike, QStringLiteral("Strike price of ") + label),
                                r.optionType};
    }
    // Opened after all the rows are parsed. The delete and the inserts are committed together, so
    // the old prices are not lost without the new ones.
    db::Transaction tx(con());
    QVariantList args;
    db::execute(con(), QStringLiteral("DELETE FROM %1").arg(t("FODAILYPRICE")) + filterWhere(f, args), args);
    const QString insert = QStringLiteral("INSERT INTO %1 (WDATE, CONTNAME, CLOSPRICE, EXPIRYDATE, EXCHANGE, STRIKEPRICE, "
                                          "OPTIONTYPE) VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(t("FODAILYPRICE"));
    for (const QVariantList& values : inserts) db::execute(con(), insert, values);
    tx.commit();
}

QStringList zeroRatedFutures(const QString& index, const QList<RateRow>& rows) {
    QStringList found;
    // The index is the same for all the rows, so one test settles it: for an option index the
    // answer is empty whatever the rates are.
    if (!isFutureLike(index)) return found;
    for (const RateRow& r : rows)
        if (isZero(r.rate)) found << index + QLatin1Char(' ') + rowLabel(r.symbol, r.expiry);
    return found;
}

QString zeroRatesQuestion(const QStringList& zeroRated) {
    return QStringLiteral("A closing rate of 0 is about to be stored for:\n%1\n\nStore these rates of 0?")
        .arg(zeroRated.join(QLatin1Char('\n')));
}

QList<SymbolRate> showSymbolRates(const QDate& date, const QString& exchange, bool removeFirst) {
    requireDate(date);
    // Rows of this table are keyed by the exchange's letter, not its code, and a row without one
    // counts as N. updateSymbolRates uses the same rule, so it replaces exactly what is listed
    // here.
    const QString letter = exchangeLetter(exchange);
    const QString where = QStringLiteral(" WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ?");
    if (removeFirst) db::execute(con(), QStringLiteral("DELETE FROM %1").arg(t("FOSYMBOLCLOSPRICE")) + where, {date, letter});
    QList<SymbolRate> rows;
    db::Query stored(con(), QStringLiteral("SELECT SYMBOL, CLOSPRICE FROM %1").arg(t("FOSYMBOLCLOSPRICE")) + where +
                                QLatin1String(" ORDER BY ROWID"),
                     {date, letter});
    while (stored.next()) rows << SymbolRate{stored.text(0), stored.text(1)};
    if (!rows.isEmpty()) return rows;
    // The fallback looks at neither date nor exchange: it offers every symbol in the contract
    // master, expired contracts included.
    db::Query symbols(con(), QStringLiteral("SELECT DISTINCT SYMBOL FROM %1 WHERE SYMBOL IS NOT NULL ORDER BY 1")
                                 .arg(t("CONTRACTS")));
    while (symbols.next()) rows << SymbolRate{symbols.text(0), QString()};
    return rows;
}

// Works like updateRates, but the delete covers the whole date and letter. The caller must
// therefore pass all the listed rows, not just the changed ones: a stored symbol left out of rows
// is removed.
void updateSymbolRates(const QDate& date, const QString& exchange, const QList<SymbolRate>& rows) {
    requireDate(date);
    QList<QPair<QString, QString>> inserts;
    for (const SymbolRate& r : rows) {
        if (r.rate.trimmed().isEmpty() || r.symbol.trimmed().isEmpty()) continue;
        inserts << qMakePair(r.symbol.trimmed(), numberText(r.rate, QStringLiteral("Rate of ") + r.symbol.trimmed()));
    }
    const QString letter = exchangeLetter(exchange);
    db::Transaction tx(con());
    db::execute(con(),
                QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ?").arg(t("FOSYMBOLCLOSPRICE")),
                {date, letter});
    for (const auto& [symbol, rate] : inserts)
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES (?, ?, ?, ?)")
                        .arg(t("FOSYMBOLCLOSPRICE")),
                    {date, symbol, rate, letter});
    tx.commit();
}

// No index or strike is involved here, so every typed 0 counts.
QStringList zeroRatedSymbols(const QList<SymbolRate>& rows) {
    QStringList found;
    for (const SymbolRate& r : rows)
        if (isZero(r.rate)) found << r.symbol.trimmed();
    return found;
}

// DISTINCT folds repeated trades of one contract into one row. A price row without a strike covers
// every strike of its contract: a trade at strike 2500 is then not listed, while a price row at
// strike 2400 would leave it in.
QList<MissingRate> contractsWithoutRates(const QDate& date, const QString& exchange) {
    requireDate(date);
    // An empty value on either side agrees, as a many-column NOT IN would have it; a price row of
    // an SLB contract counts as FX whatever option type it holds.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT tr.INSTRUMENT_TYPE, tr.SYMBOL, to_char(tr.EXPIRYDATE, 'DD-MM-YYYY'), tr.OPTIONTYPE, "
        "tr.STRIKEPRICE FROM %1 tr WHERE tr.TRADE_DATE = ? AND coalesce(tr.EXCHANGE, 'NFO') = ? AND NOT EXISTS ("
        "SELECT 1 FROM %2 p WHERE p.WDATE = ? AND coalesce(p.EXCHANGE, 'NFO') = ? "
        "AND (p.CONTNAME IS NULL OR tr.SECURITYNAME IS NULL OR p.CONTNAME = tr.SECURITYNAME) "
        "AND (p.STRIKEPRICE IS NULL OR tr.STRIKEPRICE IS NULL OR p.STRIKEPRICE = tr.STRIKEPRICE) "
        "AND (tr.OPTIONTYPE IS NULL OR (CASE WHEN p.CONTNAME LIKE 'SLB%' THEN 'FX' ELSE p.OPTIONTYPE END) IS NULL "
        "OR (CASE WHEN p.CONTNAME LIKE 'SLB%' THEN 'FX' ELSE p.OPTIONTYPE END) = tr.OPTIONTYPE)) "
        "ORDER BY tr.SYMBOL, 1, 3, 4, 5").arg(t("SLBTRNMAST"), t("FODAILYPRICE"));
    QList<MissingRate> rows;
    // Date and exchange are bound twice, first for the trades and then for the price rows in the
    // subquery.
    db::Query q(con(), sql, {date, exchange, date, exchange});
    while (q.next()) rows << MissingRate{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), QString()};
    return rows;
}

// Nothing is deleted first, since the rows come from a listing of contracts no price covers.
// Passing the same rows again would insert them again, so list anew after each save.
void saveMissingRates(const QDate& date, const QString& exchange, const QList<MissingRate>& rows) {
    requireDate(date);
    QList<QVariantList> inserts;
    for (const MissingRate& r : rows) {
        if (r.rate.trimmed().isEmpty()) continue;
        // Turns the grid's dd-mm-yyyy text back into a date, which both the contract name and the
        // EXPIRYDATE column need.
        const QDate expiry = common::ToDbDate(r.expiry);
        const QString label = r.symbol + QLatin1Char(' ') + r.expiry;
        inserts << QVariantList{date,
                                contractName(r.index, r.symbol, expiry).toUpper(),
                                r.strike.trimmed().isEmpty() ? QStringLiteral("0")
                                                             : numberText(r.strike, QStringLiteral("Strike price of ") + label),
                                numberText(r.rate, QStringLiteral("Closing rate of ") + label),
                                expiry,
                                r.optionType,
                                exchange};
    }
    db::Transaction tx(con());
    for (const QVariantList& values : inserts)
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE, EXCHANGE) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(t("FODAILYPRICE")),
                    values);
    tx.commit();
}

bool mayContinue(const QList<MissingRate>& stillMissing) {
    // An empty list gives true. Strike 2500 alone lets the caller go on, but a single row with
    // strike 0 or a blank strike is enough to stop it.
    for (const MissingRate& r : stillMissing)
        if (r.strike.trimmed().isEmpty() || isZero(r.strike)) return false;
    return true;
}

// An option with strike 2500 and a typed rate of 0 is left out, so it is stored without a
// question. The same 0 on a row without a strike, or under a future-like index, is reported.
QStringList zeroRatedMissing(const QList<MissingRate>& rows) {
    QStringList found;
    for (const MissingRate& r : rows)
        if (isZero(r.rate) && (isFutureLike(r.index) || r.strike.trimmed().isEmpty() || isZero(r.strike)))
            found << r.index + QLatin1Char(' ') + r.symbol + QLatin1Char(' ') + r.expiry;
    return found;
}

}  // namespace contracts
