/*
 * Fills the two STT statement tables with SQL that reads the trade tables, from contract rows up
 * to the day's total. Both builders keep one order: load the parameters, delete the statement of
 * the date and exchange, insert the contract rows, then add totals computed from those rows. The
 * helpers hand over pieces of SQL together with lists of bound values, so placeholders and values
 * must stay in step. In those pieces t is the trade and f the client's settings row. No
 * transaction is opened here, so a failure between two steps is undone only by the caller's
 * rollback.
 */
#include "masters/taxes/stt_statement.h"

#include "common/refusal.h"
#include "platform/db/db.h"

namespace taxes {

namespace {

const QString kFutures = QStringLiteral("(t.INSTRUMENT_TYPE LIKE 'FUT%' OR t.INSTRUMENT_TYPE LIKE 'SLB%')");
// The two families need not cover every instrument type. A row in neither gets 0 in both
// STT_FUTURES and STT_OPTION, while its TOTALSTT takes the options rate through the ELSE in
// insertSells.
const QString kOptions = QStringLiteral("t.INSTRUMENT_TYPE LIKE 'OPT%'");
// Both inserts of record type 30 match their SELECT list to these names by position, so a change
// of order here must be made in both lists.
const QString kColumns = QStringLiteral(
    "RECORDTYPE, STTDATE, ORGCLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTION_TYPE, SELL_QTY, "
    "SELL_VALUE, FUTURES_SELL, OPTION_SELL, STT_FUTURES, STT_OPTION, TOTALSTT, CLIENTCODE, TYPE, EXCHANGE");
// The key of a contract row. INSTRUMENT_TYPE has to stay in it, because insertSells tests that
// column outside an aggregate to pick the rate of TOTALSTT.
const QString kContract =
    QStringLiteral("t.TRADE_DATE, t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, t.OPTIONTYPE");

// Rates are bound as text and cast with ?::numeric, which keeps the multiplication in exact
// decimals.
QString dec(const Decimal& d) { return db::decimalToText(d); }

// The excluded client codes that are given.
QString excluding(const QString& column, const QString& a, const QString& b, QVariantList& args) {
    // Each code adds one condition and one value, so the text must come after all placeholders
    // whose values are already in args. With both codes blank the text is empty and args stays as
    // it was.
    QString sql;
    for (const QString& code : {a, b}) {
        if (code.trimmed().isEmpty()) continue;
        sql += QStringLiteral(" AND %1 <> ?").arg(column);
        args << code.trimmed();
    }
    return sql;
}

TaxParameters statementParameters(const Schema& s, const QString& exchange, const QString& companyName) {
    TaxParameters p = loadTaxParameters(s, exchange, companyName);
    // Checked before a builder deletes anything, so a refusal leaves the existing statement in
    // place.
    if (!p.optSttChangeDate.isValid())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The option STT change date is not set for the exchange %1.").arg(p.exchange),
                              ui::Icon::Warning);
    return p;
}

// Record type 30 from the trades chosen by `where` (args bound after the rates): one row per
// client and contract, STT per row rounded half away from zero. `negate` stores the futures and
// option STT negative (the buys of "P" clients).
void insertSells(const Schema& s, const QString& stt, const QString& from, const QString& where, const QVariantList& whereArgs,
                 const SttRates& r, const QDate& date, const TaxParameters& p, bool negate) {
    // Up to and including the change date an option is valued on strike plus trade price,
    // afterwards on the trade price alone. For 50 units at 10 with strike 100 that is 50 * 110 =
    // 5500, then 50 * 10 = 500. A null strike counts as 0.
    const QString value = QStringLiteral("abs(t.TRN_QTY) * (t.TRADEPRICE + CASE WHEN ?::date > ?::date THEN 0 "
                                         "ELSE coalesce(t.STRIKEPRICE, 0) END)");
    // The value expression holds two placeholders, so this pair is bound once for each of its five
    // uses in the statement.
    QVariantList valueArgs{date, p.optSttChangeDate};
    // The sign reaches only STT_FUTURES and STT_OPTION. TOTALSTT is turned later, by the UPDATE in
    // BuildSttFile.
    const QString sign = negate ? QStringLiteral("0 - ") : QString();
    // Rounding follows the sum, not the single trade: two sells of 2450 at 0.01 % give 4900 * 0.01
    // / 100 = 0.49, where rounding each first would give 0.25 + 0.25 = 0.50.
    const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (%2) SELECT '30', t.TRADE_DATE, t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, "
            "t.STRIKEPRICE, t.OPTIONTYPE, sum(abs(t.TRN_QTY)), sum(%3), "
            "sum(CASE WHEN %4 THEN abs(t.TRN_QTY) * t.TRADEPRICE ELSE 0 END), sum(CASE WHEN %5 THEN %3 ELSE 0 END), "
            "%8round(sum(CASE WHEN %4 THEN %3 ELSE 0 END) * ?::numeric / 100, 2), "
            "%8round(sum(CASE WHEN %5 THEN %3 ELSE 0 END) * ?::numeric / 100, 2), "
            "round(sum(%3) * CASE WHEN %4 THEN ?::numeric ELSE ?::numeric END / 100, 2), t.CLIENTCODE, 'M', ? "
            "FROM %6 %7 GROUP BY %9")
            .arg(stt, kColumns, value, kFutures, kOptions, from, where, sign, kContract);
    QVariantList args;
    // Same order as the placeholders: sell value, option value, futures STT with its rate, option
    // STT with its rate, total with both rates, exchange, and last the values of the WHERE text.
    args << valueArgs << valueArgs << valueArgs << dec(r.futures) << valueArgs << dec(r.options) << valueArgs
         << dec(r.futures) << dec(r.options) << p.exchange << whereArgs;
    db::execute(s.db, sql, args);
}

// Client totals (record type 20) and the day's total (record type 10, whole rupees).
void insertTotals(const Schema& s, const QString& stt, const QDate& date, const QString& exchange, bool roundClients) {
    // A blank or null exchange in a stored row counts as NFO, here as in deleteStatement, so both
    // see the same rows.
    const QString day = QStringLiteral("STTDATE = ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?");
    // Type 20 must be written before type 10, which sums it. Rounding the clients can therefore
    // change the day's total: two clients of 10.40 give 10 + 10 = 20 when rounded, but 20.80 and
    // so 21 when not. A day without contract rows gets no totals.
    db::execute(s.db,
                QStringLiteral("INSERT INTO %1 (RECORDTYPE, STTDATE, ORGCLIENTCODE, CLIENTCODE, TOTALSTT, TYPE, EXCHANGE) "
                               "SELECT '20', STTDATE, ORGCLIENTCODE, CLIENTCODE, %2, 'M', ? FROM %1 WHERE %3 "
                               "AND RECORDTYPE IN ('30', '40') GROUP BY STTDATE, ORGCLIENTCODE, CLIENTCODE")
                    .arg(stt, roundClients ? QStringLiteral("round(sum(TOTALSTT), 0)") : QStringLiteral("sum(TOTALSTT)"), day),
                {exchange, date, exchange});
    db::execute(s.db,
                QStringLiteral("INSERT INTO %1 (RECORDTYPE, STTDATE, TOTALSTT, TYPE, EXCHANGE) "
                               "SELECT '10', STTDATE, round(sum(TOTALSTT), 0), 'M', ? FROM %1 WHERE %2 "
                               "AND RECORDTYPE = '20' GROUP BY STTDATE")
                    .arg(stt, day),
                {exchange, date, exchange});
}

void deleteStatement(const Schema& s, const QString& stt, const QDate& date, const QString& exchange) {
    // Covers every record type of the day, so a rebuild does not add its rows to those of an
    // earlier build.
    db::execute(s.db,
                QStringLiteral("DELETE FROM %1 WHERE STTDATE = ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?").arg(stt),
                {date, exchange});
}

QString settingsOfTrade(const Schema& s) {
    // The LEFT JOIN keeps trades of clients without a settings row; the defaults in the WHERE text
    // then apply to them. A second settings row for the same client and exchange would count each
    // trade twice.
    return QStringLiteral("LEFT JOIN %1 f ON f.PAR_CODE = t.CLIENTCODE AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = "
                          "coalesce(nullif(t.EXCHANGE, ''), 'NFO')")
        .arg(s.table(QStringLiteral("PARTYMST_FIXES")));
}

// The trades of the day's sells (or buys) that carry STT.
QString tradedRows(const QString& side) {
    // The side is the comparison operator itself, "<" for sells and ">" for buys. The text needs
    // the aliases t and f and binds the date, then the exchange. A blank FOSTT counts as 'Y', so
    // only an explicit 'N' leaves a client out.
    return QStringLiteral("WHERE t.TRADE_DATE = ? AND t.TRN_QTY %1 0 AND coalesce(t.TRADESTATUS, '') NOT IN "
                          "('BF', 'CF', 'CL', 'EX', 'AS') AND t.TRADEPRICE <> 0 AND coalesce(nullif(f.FOSTT, ''), 'Y') <> 'N' "
                          "AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ? AND t.CLIENTCODE IS NOT NULL")
        .arg(side);
}

// Record type 40: exercised and assigned options, STT at the fixed 0.125 % of the settlement value.
void insertExercises(const Schema& s, const QString& stt, const QString& where, const QVariantList& whereArgs,
                     const QString& exchange) {
    // Calls add the trade price to the strike and puts subtract it. A call of 50 units with strike
    // 100 and price 5 gives 50 * 105 = 5250, and STT of 5250 * 0.00125 = 6.5625, stored as 6.56.
    const QString settle = QStringLiteral("t.TRN_QTY * (t.STRIKEPRICE + CASE WHEN t.OPTIONTYPE LIKE 'C%' "
                                          "THEN t.TRADEPRICE ELSE 0 - t.TRADEPRICE END)");
    // Signed quantities are summed before abs, so opposite signs within one contract offset each
    // other. There is no settings join here, so the WHERE text can use only the alias t.
    db::execute(s.db,
                QStringLiteral("INSERT INTO %1 (RECORDTYPE, STTDATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, "
                               "OPTION_TYPE, SELL_QTY, OPTION_SELL, STT_FUTURES, STT_OPTION, TOTALSTT, CLIENTCODE, TYPE, "
                               "EXCHANGE) SELECT '40', t.TRADE_DATE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, "
                               "t.OPTIONTYPE, abs(sum(t.TRN_QTY)), abs(sum(%2)), 0, abs(round(sum(%2) * 0.00125, 2)), "
                               "abs(round(sum(%2) * 0.00125, 2)), t.CLIENTCODE, 'M', ? FROM %3 t %4 GROUP BY %5")
                    .arg(stt, settle, s.table(QStringLiteral("SLBTRNMAST")), where, kContract),
                QVariantList{exchange} + whereArgs);
}

}  // namespace

// On futures sells of 1,000,000 the two rates give 100 and 170.
Decimal futuresSttRate(const QDate& tradeDate, const QDate& newSttDate) {
    return tradeDate >= newSttDate ? Decimal("0.01") : Decimal("0.017");
}

void BuildSttFile(const Schema& s, const QDate& date, const SttRates& rates, const QString& excluded1,
                  const QString& excluded2, const QString& tradeTableName, const QString& exchange,
                  const QString& companyName) {
    // From here on p.exchange is used rather than the argument, so the delete, the inserts and the
    // totals agree on one code.
    const TaxParameters p = statementParameters(s, exchange, companyName);
    const QString stt = s.table(QStringLiteral("STTFILEFO"));
    const QString from = s.table(tradeTable(tradeTableName)) + QStringLiteral(" t ") + settingsOfTrade(s);
    deleteStatement(s, stt, date, p.exchange);

    QVariantList args{date, p.exchange};
    // A blank flag, or no settings row, counts as 'C', so these clients are taxed on their sells.
    // Clients flagged 'P' are left to the next step, which takes their buys.
    QString where = tradedRows(QStringLiteral("<")) + QStringLiteral(" AND coalesce(nullif(f.FOBROKFLAG, ''), 'C') = 'C'") +
                    excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
    insertSells(s, stt, from, where, args, rates, date, p, false);

    const bool sttPay = p.sttPayEnable == QLatin1String("Y");
    if (sttPay) {
        args = {date, p.exchange};
        where = tradedRows(QStringLiteral(">")) + QStringLiteral(" AND f.FOBROKFLAG = 'P'") +
                excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
        insertSells(s, stt, from, where, args, rates, date, p, true);
    }

    // Exercises on the expiry day (and, with STT pay, the member's own assignments); then those
    // before expiry. A missing clearing-member code matches no row.
    const QString common = QStringLiteral("t.TRADEPRICE <> 0 AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ?");
    // The order is trade date, expiry date, exchange and clearing member, then the optional second
    // clearing member, then the excluded codes.
    args = {date, date, p.exchange, p.clearingMemberId};
    QString own = sttPay ? QStringLiteral(" OR (t.TRADESTATUS = 'AS' AND t.CLIENTCODE = ?)") : QString();
    if (sttPay) args << p.clearingMemberId;
    where = QStringLiteral("WHERE t.TRADE_DATE = ? AND t.EXPIRYDATE = ? AND %1 AND ((t.TRADESTATUS = 'EX' AND "
                           "t.CLIENTCODE <> ?)%2)")
                .arg(common, own) +
            excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
    insertExercises(s, stt, where, args, p.exchange);

    // Here the trade date must differ from the expiry date, while the step above needs them equal,
    // so no trade is counted by both.
    args = {date, p.exchange, p.clearingMemberId};
    where = QStringLiteral("WHERE t.TRADE_DATE = ? AND t.TRADE_DATE <> t.EXPIRYDATE AND t.TRADESTATUS IN ('EX', 'AS') "
                           "AND %1 AND t.CLIENTCODE <> ?")
                .arg(common) +
            excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
    insertExercises(s, stt, where, args, p.exchange);

    // The STT of "P" clients is returned to them.
    db::execute(s.db,
                QStringLiteral("UPDATE %1 x SET TOTALSTT = 0 - TOTALSTT WHERE STTDATE = ? AND coalesce(nullif(EXCHANGE, ''), "
                               "'NFO') = ? AND EXISTS (SELECT 1 FROM %2 f WHERE f.PAR_CODE = x.CLIENTCODE AND "
                               "coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ? AND f.FOBROKFLAG = 'P')")
                    .arg(stt, s.table(QStringLiteral("PARTYMST_FIXES"))),
                {date, p.exchange, p.exchange});

    // Comes after the sign change, so the client and day totals already hold the negative amounts
    // of "P" clients.
    insertTotals(s, stt, date, p.exchange, p.sttRound == QLatin1String("Y"));
}

void BuildCustodianSttFile(const Schema& s, const QDate& date, const SttRates& rates, const QString& excluded1,
                           const QString& excluded2, const QString& exchange, const QString& companyName) {
    const TaxParameters p = statementParameters(s, exchange, companyName);
    const QString stt = s.table(QStringLiteral("STTFILEFOC"));
    const QString trades = s.table(QStringLiteral("FOCTRNMAST")) + QStringLiteral(" t ");
    deleteStatement(s, stt, date, p.exchange);

    QVariantList args{date, p.exchange};
    // Both branches write type 30 rows with the same columns; they differ in how the sell value is
    // formed.
    if (!hasVariant(companyName, Variant::AverageRateStt)) {
        const QString where = tradedRows(QStringLiteral("<")) + excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
        insertSells(s, stt, trades + settingsOfTrade(s), where, args, rates, date, p, false);
    } else {
        // STT on the quantity times the 4-decimal average price of each client and contract.
        const QString where = tradedRows(QStringLiteral("<")) + excluding(QStringLiteral("t.CLIENTCODE"), excluded1, excluded2, args);
        const QString fut = QStringLiteral("(a.INSTRUMENT_TYPE LIKE 'FUT%' OR a.INSTRUMENT_TYPE LIKE 'SLB%')");
        const QString opt = QStringLiteral("a.INSTRUMENT_TYPE LIKE 'OPT%'");
        // For sells of 10 at 100 and 20 at 101 the average is 3020 / 30 = 100.6667, and the taxed
        // value 30 * 100.6667 = 3020.0010. The strike price plays no part. The quantity filter
        // keeps the divisor above zero. The inner join compares the exchange exactly, so a client
        // needs a settings row under that very code. The four rates are bound first, then the
        // join's exchange, then the WHERE values.
        db::execute(
            s.db,
            QStringLiteral(
                "INSERT INTO %1 (%2) SELECT '30', a.TRADE_DATE, a.CLIENTCODE, a.INSTRUMENT_TYPE, a.SYMBOL, a.EXPIRYDATE, "
                "a.STRIKEPRICE, a.OPTIONTYPE, a.QTY, a.QTY * a.RATE, CASE WHEN %3 THEN a.QTY * a.RATE ELSE 0 END, "
                "CASE WHEN %4 THEN a.QTY * a.RATE ELSE 0 END, CASE WHEN %3 THEN round(a.QTY * a.RATE * ?::numeric / 100, 2) "
                "ELSE 0 END, CASE WHEN %4 THEN round(a.QTY * a.RATE * ?::numeric / 100, 2) ELSE 0 END, "
                "round(a.QTY * a.RATE * CASE WHEN %3 THEN ?::numeric ELSE ?::numeric END / 100, 2), a.CLIENTCODE, 'M', a.EXCHANGE "
                "FROM (SELECT f.EXCHANGE, %5, sum(abs(t.TRN_QTY)) AS QTY, "
                "round(sum(abs(t.TRN_QTY) * t.TRADEPRICE) / sum(abs(t.TRN_QTY)), 4) AS RATE FROM %6 JOIN %7 f ON "
                "f.PAR_CODE = t.CLIENTCODE AND f.EXCHANGE = ? %8 GROUP BY f.EXCHANGE, %5) a")
                .arg(stt, kColumns, fut, opt, kContract, trades, s.table(QStringLiteral("PARTYMST_FIXES")),
                     where),
            QVariantList{dec(rates.futures), dec(rates.options), dec(rates.futures), dec(rates.options), p.exchange} + args);
    }
    // Client totals stay unrounded while the bill carries STT on this date.
    insertTotals(s, stt, date, p.exchange, !p.sttOnBillOn(date));
}

}  // namespace taxes
