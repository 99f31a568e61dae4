/*
 * Computes the charges of a day's derivative bills per client: gross, brokerage, service tax,
 * exchange charge, STT, stamp duty and TAX1 to TAX3. The ...ByClient functions check the bill
 * type, join a day filter with the bill type's row filter, and run grouped SQL over the day's
 * trades, or over the STT statement table. A filled sums table is read in place of the trades once
 * its name is in the context. The levies alone combine settings and turnovers in C++. The Calc
 * functions at the end ask for one client and return a default value when it has no entry.
 */
#include "masters/taxes/bill_charges.h"

#include <stdexcept>

#include "platform/db/db.h"

namespace taxes {

namespace {

// A null status is read as empty text. Without this, a test such as "<> 'CL'" would give null for
// trades with no status and drop them from the sums.
const QString kS = QStringLiteral("coalesce(t.TRADESTATUS, '')");
// Built from kS when the program starts, so it has to stay below it in this file.
const QString kExAs = kS + QStringLiteral(" IN ('EX', 'AS')");
const QString kNotExAs = kS + QStringLiteral(" NOT IN ('EX', 'AS')");
// The statements read the day's trades summed by client and by every column they filter on (see
// daySums): the quantity times the price or strike is summed per row, so a rate constant within a
// group multiplies the group's sum exactly as it would each row.
const QString kPrice = QStringLiteral("t.QTY_PRICE");
// This column and QTY_PRICE exist in the grouped sums, not in the trade table, so statements using
// them must read from trades().
const QString kStrike = QStringLiteral("t.QTY_STRIKE");

// Rates travel as text and are cast with ?::numeric in the SQL, which keeps their exact decimal
// digits.
QString decText(const Decimal& d) { return db::decimalToText(d); }
// A missing rate is bound as SQL NULL, so coalesce(client rate, NULL) stays null and the row adds
// nothing to the sum.
QVariant decOrNull(const std::optional<Decimal>& d) { return d ? QVariant(decText(*d)) : QVariant(); }

// Any type not listed here is handled as an option bill by the callers.
bool isFuturesBill(const QString& type) { return type == QLatin1String("FDLY") || type == QLatin1String("FEXP"); }

// Has to run before billTypeRows, whose last branch takes any type it does not know for OPTEXAS
// and would pick the wrong rows without an error.
void checkBillType(const QString& type) {
    for (const char* t : {"FDLY", "FEXP", "OPTDLY", "OPEXP", "OPTEXAS"})
        if (type == QLatin1String(t)) return;
    throw std::invalid_argument("not a bill type: " + type.toStdString());
}

// The routines differ in which rows of a bill type they count.
enum class Rows { Gross, Brokerage, ServiceTax, Trnx, StampRate, Tax1Stamp, Tax23 };

// Returns conditions that start with " AND ", or an empty string when every row counts, as for the
// gross of an FDLY bill outside an expiry day. The text holds no placeholders, so adding it does
// not shift the bound arguments. onExp matters just for the TAX1, stamp, TAX2 and TAX3 rows of
// FEXP and OPEXP.
QString billTypeRows(Rows r, const BillContext& c, const QString& onExp = QStringLiteral("N")) {
    const QString& type = c.in.billType;
    const QString expiring = QStringLiteral("t.EXPIRYDATE = t.TRADE_DATE");
    const QString notExpiring = QStringLiteral("t.EXPIRYDATE <> t.TRADE_DATE");
    QStringList w;
    if (type == QLatin1String("FDLY")) {
        // The levies leave out contracts expiring today whatever expiryDay says; the other charges
        // do so just when expiryDay is set.
        if (r == Rows::Tax1Stamp || r == Rows::Tax23) {
            w << notExpiring << kS + QStringLiteral(" <> 'CL'");
        } else {
            if (r == Rows::Trnx) w << kS + QStringLiteral(" <> 'CL'");
            if (c.in.expiryDay) w << notExpiring;
        }
    } else if (type == QLatin1String("FEXP")) {
        w << expiring;
        // With the setting at "N" the CL rows carry no exchange charge; any other value keeps
        // them.
        if (r == Rows::Trnx && c.params.turnTaxOnExp == QLatin1String("N")) w << kS + QStringLiteral(" <> 'CL'");
        if (r == Rows::StampRate && c.params.stampOnExp == QLatin1String("N"))
            w << kS + QStringLiteral(" NOT IN ('EX', 'AS', 'CL')");
        // With onExp "Y" a CL row counts if its book type passes; with any other value no CL row
        // counts. Book type '01' passes both tests, '02' passes just the TAX1 and stamp test, and
        // a null book type passes neither.
        if (r == Rows::Tax1Stamp || r == Rows::Tax23) {
            const QString book = r == Rows::Tax1Stamp ? QStringLiteral("t.BOOKTYPE IS NOT NULL AND t.BOOKTYPE <> 'RL'")
                                                      : QStringLiteral("t.BOOKTYPE = '01'");
            w << (onExp == QLatin1String("Y") ? QStringLiteral("(%1 <> 'CL' OR (%2))").arg(kS, book)
                                              : kS + QStringLiteral(" <> 'CL'"));
        }
    } else if (type == QLatin1String("OPTDLY")) {
        // EX and AS rows belong to the OPEXP and OPTEXAS bills, so they are left out here to avoid
        // charging them twice. The levies leave out CL rows as well.
        w << (r == Rows::Tax1Stamp || r == Rows::Tax23 ? kS + QStringLiteral(" NOT IN ('EX', 'AS', 'CL')") : kNotExAs);
    } else if (type == QLatin1String("OPEXP")) {
        w << expiring << kExAs;
        // PRICED is null for a trade without a price, so such rows drop out together with those
        // priced zero. Brokerage still counts both.
        if (r != Rows::Brokerage) w << QStringLiteral("t.PRICED");
        // Combined with the EX/AS condition above, this leaves no row, which is how "N" switches
        // the stamp off for this bill type. The onExp test below works the same way for the
        // levies.
        if (r == Rows::StampRate && c.params.stampOnExp == QLatin1String("N"))
            w << kS + QStringLiteral(" NOT IN ('EX', 'AS', 'CL')");
        if ((r == Rows::Tax1Stamp || r == Rows::Tax23) && onExp != QLatin1String("Y")) w << kNotExAs;
    } else {  // OPTEXAS
        // Takes the exercised and assigned rows of contracts that expire on another day; those
        // expiring today are in OPEXP.
        w << kExAs << notExpiring;
    }
    return w.isEmpty() ? QString() : QStringLiteral(" AND ") + w.join(QStringLiteral(" AND "));
}

// The day's rows of the bill's exchange; the client filter when one client is asked for.
struct Where {
    // Each ? in sql has its value at the same position in args. Placeholders placed earlier in a
    // statement, such as rates in the SELECT list, need their values put in front of args.
    QString sql;
    QVariantList args;
};
// An empty "only" means all clients. Gross, service tax and the client list keep the BF and CF
// rows; brokerage, exchange charge, stamp and levies ask for them to be left out.
Where dayRows(const BillContext& c, const QString& prefix, const QString& only, bool excludeBfCf) {
    Where w;
    // A trade with an empty exchange counts as NFO, so it is found when the context asks for NFO
    // and for no other exchange.
    w.sql = QStringLiteral(" WHERE t.TRADE_DATE = ? AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ? "
                           "AND t.CLIENTCODE IS NOT NULL AND starts_with(t.INSTRUMENT_TYPE, ?)");
    w.args = {c.in.billDate, c.params.exchange, prefix};
    if (!only.isEmpty()) {
        w.sql += QStringLiteral(" AND t.CLIENTCODE = ?");
        w.args << only;
    }
    if (excludeBfCf) w.sql += QStringLiteral(" AND ") + kS + QStringLiteral(" NOT IN ('BF', 'CF')");
    return w;
}

// The client's settings row of the trade's exchange.
QString settingsJoin(const Schema& s) {
    // Clients without a settings row stay in the result with null settings, unless the caller adds
    // a condition on f. Two settings rows for the same client and exchange would double that
    // client's sums.
    return QStringLiteral(" LEFT JOIN %1 f ON f.PAR_CODE = t.CLIENTCODE AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = "
                          "coalesce(nullif(t.EXCHANGE, ''), 'NFO')")
        .arg(s.table(QStringLiteral("PARTYMST_FIXES")));
}

// The day's trades grouped by everything the charge statements filter or choose a rate on, with
// the row count and the sums they take, and by the extra keys with the extra sums. Prices and
// strikes are summed, never grouped on.
QString daySums(const QString& table, const QString& where, const DaySumsExtra& extra = {}) {
    // A column that a statement over trades() filters on must be listed here or come in through
    // the extra keys; otherwise it is missing from the grouped result.
    const QStringList own{QStringLiteral("TRADE_DATE"), QStringLiteral("EXCHANGE"), QStringLiteral("CLIENTCODE"),
                          QStringLiteral("INSTRUMENT_TYPE"), QStringLiteral("TRADESTATUS"), QStringLiteral("EXPIRYDATE"),
                          QStringLiteral("BOOKTYPE"), QStringLiteral("SLBSETTNO"), QStringLiteral("APFLAG")};
    QStringList keys, groups;
    for (const QString& k : own) keys << QStringLiteral("t.") + k;
    groups = keys;
    // Grouping on the test instead of the price gives at most three groups: true, false and null.
    // It lets later statements leave out unpriced trades after the prices themselves have been
    // summed away.
    keys << QStringLiteral("t.TRADEPRICE <> 0 AS PRICED");
    groups << QStringLiteral("t.TRADEPRICE <> 0");
    for (const QString& k : extra.keys) {
        // An extra key naming one of the fixed columns would put the same column name in the
        // result twice, which CREATE TABLE AS rejects.
        if (own.contains(k, Qt::CaseInsensitive)) continue;
        keys << k;
        // GROUP BY takes the expression without its alias, so everything from " AS " on is cut
        // off.
        groups << k.section(QStringLiteral(" AS "), 0, 0);
    }
    // SIGNED_VALUE keeps the sign of the quantity while QTY_PRICE uses its absolute value.
    // Quantities of 50 at 100 and -50 at 110 give a signed value of -500 but a QTY_PRICE of 10500.
    QStringList sums{QStringLiteral("count(*) AS TRADES"), QStringLiteral("sum(t.TRN_QTY * t.TRADEPRICE) AS SIGNED_VALUE"),
                     QStringLiteral("sum(coalesce(t.TRN_BROK, 0)) AS BROK"), QStringLiteral("sum(abs(coalesce(t.TRN_BROK, 0))) AS ABS_BROK"),
                     QStringLiteral("sum(abs(t.TRN_QTY) * coalesce(t.TRADEPRICE, 0)) AS QTY_PRICE"),
                     QStringLiteral("sum(abs(t.TRN_QTY) * coalesce(t.STRIKEPRICE, 0)) AS QTY_STRIKE")};
    sums += extra.sums;
    return QStringLiteral("SELECT %1, %2 FROM %3 t%4 GROUP BY %5")
        .arg(keys.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), table, where, groups.join(QStringLiteral(", ")));
}

// The sums of the day's trades: the table filled for a whole day, else the grouping itself, which
// the day and client filters of the statement narrow before it groups.
QString trades(const BillContext& c) {
    // Both forms are named t, so the statements need not know which one they read.
    if (!c.daySumsTable.isEmpty()) return c.daySumsTable + QStringLiteral(" t");
    return QStringLiteral("(") + daySums(c.schema.table(tradeTable(c.in.tradeTable)), QString()) + QStringLiteral(") t");
}

// Positive for "C", negated for "P", nothing for any other flag.
Decimal signed_(const Decimal& amount, const QString& flag) {
    if (flag == QLatin1String("C")) return amount;
    if (flag == QLatin1String("P")) return -amount;
    return 0;
}

}  // namespace

// Returns the table name, which the caller has to place in daySumsTable for trades() to use it.
// The table holds one day and one exchange, so a context with another date or exchange would find
// no rows in it. It is visible to this database session alone.
QString fillDaySums(const Schema& s, const BillInput& in, const QString& exchange, const DaySumsExtra& extra) {
    // The pg_temp prefix makes the drop and the analyze hit the session's temporary table and not
    // a permanent table of the same name.
    const QString table = QStringLiteral("pg_temp.bill_day_sums");
    // A table left from an earlier call would make the CREATE below fail.
    dropDaySums(s, table);
    const QString trades = s.table(tradeTable(in.tradeTable));
    // The exchange test in this form lets the planner see how many trades the day has. The table
    // is made from the query, which an INSERT never reads in parallel; such a statement takes no
    // bound values, so the server writes them in as quoted literals. The planner, multiplying the
    // keys' distinct counts, expects far more groups than a day has and would sort the day or
    // group it in one process: with the memory for the groups, no sorting and no cost for the
    // groups the workers hand over, they are hashed in parallel. Compiling the statement costs
    // more than it saves. The settings hold for this statement only (within the caller's
    // transaction).
    const QString exchangeCode = exchangeOrNfo(exchange);
    {
        const db::LocalSettings hashed(s.db, {{"work_mem", "256MB"}, {"enable_sort", "off"}, {"parallel_tuple_cost", "0"}, {"jit", "off"}});
        const QString make = QStringLiteral("CREATE TEMP TABLE bill_day_sums AS %1")
                                 .arg(daySums(trades, QStringLiteral(" WHERE t.TRADE_DATE = ? AND (t.EXCHANGE = ? OR (? = 'NFO' AND "
                                                                     "nullif(t.EXCHANGE, '') IS NULL))"),
                                              extra));
        // The extra arguments come first because the extra keys and sums stand before the WHERE
        // clause. The exchange is given twice: once for the comparison, once for the test that
        // lets empty exchanges count as NFO.
        db::execute(s.db, db::withLiterals(s.db, make, extra.args + QVariantList{in.billDate, exchangeCode, exchangeCode}));
    }
    // A few rows per client: the statements over them join and group by hash once the planner knows.
    db::execute(s.db, QStringLiteral("ANALYZE %1").arg(table));
    return table;
}

// Does nothing when the table is absent, so it can also be called before the first fill.
void dropDaySums(const Schema& s, const QString& table) { db::execute(s.db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)); }

// Looks at futures rows whatever prefix the context holds and uses the same row filter as the
// gross, so the clients listed are those for whom grossByClient returns an entry.
QStringList billedClients(const BillContext& c) {
    checkBillType(c.in.billType);
    const Where w = dayRows(c, QStringLiteral("FUT"), {}, false);
    db::Query q(c.schema.db,
                QStringLiteral("SELECT DISTINCT t.CLIENTCODE FROM %1%2%3 ORDER BY 1")
                    .arg(trades(c), w.sql, billTypeRows(Rows::Gross, c)),
                w.args);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// The signed value is negated, so sales count for the client and purchases against. Quantities of
// 50 at 100 and -50 at 110 sum to -500 and give a gross of 500. Clients without matching rows have
// no entry.
ClientAmounts grossByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    const Where w = dayRows(c, QStringLiteral("FUT"), only, false);
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, sum(0 - t.SIGNED_VALUE) FROM %1%2%3 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(Rows::Gross, c)),
                w.args);
    ClientAmounts out;
    while (q.next()) out.insert(q.text(0), q.dec(1));
    return out;
}

// Returns the brokerage with the turnover it relates to. EX and AS rows are valued at the strike,
// other rows at the price: a quantity of 100 with strike 200 and price 5 adds 20000 when exercised
// and 500 otherwise.
QHash<QString, Brokerage> brokerageByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    QHash<QString, Brokerage> out;
    // An empty result here means no brokerage for this bill type; callers reading it by client get
    // the default value.
    if (c.in.billType == QLatin1String("OPTEXAS") && c.params.brokOnIntExAs == QLatin1String("N")) return out;
    const Where w = dayRows(c, c.in.prefix, only, true);
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, sum(t.BROK), sum(CASE WHEN %4 THEN t.QTY_STRIKE ELSE t.QTY_PRICE END) "
                               "FROM %1%2%3 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(Rows::Brokerage, c), kExAs),
                w.args);
    while (q.next()) out.insert(q.text(0), Brokerage{q.dec(1), q.dec(2)});
    return out;
}

// A client without a settings row, or with an empty FOSTAX, is charged. An absolute brokerage of
// 1234.56 at 18 percent gives 222.2208, rounded to 222.22. The rate's placeholder is in the SELECT
// list, so its value goes before the filter's.
ClientAmounts serviceTaxByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    const Where w = dayRows(c, QStringLiteral("FUT"), only, false);
    // Charged on the absolute brokerage of every row, rounded once.
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, round(sum(CASE WHEN coalesce(nullif(f.FOSTAX, ''), 'Y') = 'Y' "
                               "THEN t.ABS_BROK ELSE 0 END) * ?::numeric / 100, 2), "
                               "max(coalesce(nullif(f.FOBROKFLAG, ''), 'C')) FROM %1%4%2%3 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(Rows::ServiceTax, c), settingsJoin(c.schema)),
                QVariantList{decText(c.in.serviceTaxRate)} + w.args);
    // An empty FOBROKFLAG reads as "C" in this statement and gives a positive amount; a flag other
    // than "C" or "P" makes the tax zero.
    ClientAmounts out;
    while (q.next()) out.insert(q.text(0), signed_(q.dec(1), q.text(2)));
    return out;
}

// Builds two SQL expressions, the value charged and the rate, from the exchange's settings and the
// client's, then sums their product per client. The order of rateArgs has to follow the order of
// the placeholders in the rate text.
ClientAmounts trnxTaxByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    const TaxParameters& p = c.params;
    ClientAmounts out;
    const QString& type = c.in.billType;
    if (type == QLatin1String("OPTEXAS") && p.nseTaxOnIntExAs == QLatin1String("N")) return out;
    if (type == QLatin1String("OPEXP") && p.turnTaxOnExp == QLatin1String("N")) return out;
    const bool futures = isFuturesBill(type);
    const bool activeApply = p.activeApply == QLatin1String("Y");
    // The first placeholder is the passive rate, used for APFLAG '1'; any other flag, null
    // included, takes the active rate. Both rateArgs lists that go with this text keep that order.
    const QString activeRate = QStringLiteral("(CASE WHEN t.APFLAG = '1' THEN ?::numeric ELSE ?::numeric END)");
    QString value, rate;
    QVariantList rateArgs;
    // All four rates must be present. If one is missing, even one this bill type does not use, BFO
    // falls through to the general rules below.
    if (p.exchange == QLatin1String("BFO") && p.turnTaxFutIdx && p.turnTaxFutStk && p.turnTaxOptIdx && p.turnTaxOptStk) {
        // Rates by instrument type, on the price or premium.
        value = kPrice;
        rate = futures ? QStringLiteral("(CASE WHEN t.INSTRUMENT_TYPE = 'FUTIDX' THEN ?::numeric ELSE ?::numeric END)")
                       : QStringLiteral("(CASE WHEN t.INSTRUMENT_TYPE = 'OPTIDX' THEN ?::numeric ELSE ?::numeric END)");
        rateArgs = futures ? QVariantList{decText(*p.turnTaxFutIdx), decText(*p.turnTaxFutStk)}
                           : QVariantList{decText(*p.turnTaxOptIdx), decText(*p.turnTaxOptStk)};
    } else if (futures) {
        // Futures are charged on strike plus price, so a row whose strike is zero or null is
        // charged on the price alone.
        value = QStringLiteral("(%1 + %2)").arg(kStrike, kPrice);
        if (activeApply) {
            rate = activeRate;
            rateArgs = {decText(p.passiveTrnxRate), decText(p.activeTrnxRate)};
        } else {
            // The client's own rate wins, even when it is zero; the exchange rate fills in when
            // the client's is null.
            rate = QStringLiteral("coalesce(f.TURNTAXPERFO, ?::numeric)");
            rateArgs = {decOrNull(p.exchangeTrnxRate)};
        }
    } else {
        // Options: the exchange's option-tax settings choose the value and the default rate; the
        // client's value basis overrides them; active/passive rates override the rate.
        QString defaultRate;
        QVariantList defaultArgs;
        // Both a nonzero rate and a reached effective date are needed to charge on the premium
        // alone. A bill dated before that day falls to the next branch, which uses strike plus
        // price and the older rate.
        if (p.optionTaxPer != 0 && p.optionTaxEffDate.isValid() && c.in.billDate >= p.optionTaxEffDate) {
            value = kPrice;
            defaultRate = QStringLiteral("coalesce(f.OPTION_TAX_PER, ?::numeric)");
            defaultArgs = {decText(p.optionTaxPer)};
        } else if (p.optionTaxPer != 0 || p.optionTaxEffDate.isValid()) {
            value = QStringLiteral("(%1 + %2)").arg(kStrike, kPrice);
            defaultRate = QStringLiteral("coalesce(f.TURNTAXPERFO, ?::numeric)");
            defaultArgs = {decOrNull(p.exchangeTrnxRate)};
        } else {
            // With neither setting made, the value is the strike alone and there is no exchange
            // rate to fall back on, so the client's rate must supply it.
            value = kStrike;
            defaultRate = QStringLiteral("f.TURNTAXPERFO");
        }
        // A value basis of blanks counts as not set, so the exchange's choice stands.
        const QString basis = QStringLiteral("nullif(trim(f.TURNTAXST), '')");
        // For a strike value of 20000 and a price value of 500, basis "P" charges on 500 and any
        // other non-blank basis on 20500. With no basis the value chosen above is kept.
        value = QStringLiteral("(CASE WHEN %1 IS NULL THEN %2 WHEN %1 = 'P' THEN %3 ELSE %4 + %3 END)")
                    .arg(basis, value, kPrice, kStrike);
        // Active and passive rates replace just the rate; the value still follows the client's
        // basis.
        if (activeApply) {
            rate = activeRate;
            rateArgs = {decText(p.passiveTrnxRate), decText(p.activeTrnxRate)};
        } else {
            rate = QStringLiteral("(CASE WHEN %1 IS NULL THEN %2 ELSE coalesce(f.OPTION_TAX_PER, f.TURNTAXPERFO, %3) END)")
                       .arg(basis, defaultRate, defaultRate);
            // The default rate's text appears twice in the CASE above, and its placeholder with
            // it, so its arguments are bound twice. When the default has no placeholder, both
            // lists are empty.
            rateArgs = defaultArgs + defaultArgs;
        }
    }
    // In the statement below, the condition on FONSETAX removes clients without a settings row,
    // although the join itself would keep them.
    const Where w = dayRows(c, c.in.prefix, only, true);
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, sum(%4 * %5), max(coalesce(nullif(f.FOBROKFLAG, ''), 'N')) "
                               "FROM %1%6%2 AND f.FONSETAX = 'Y'%3 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(Rows::Trnx, c), value, rate, settingsJoin(c.schema)),
                rateArgs + w.args);
    const bool minimum = hasVariant(p.companyName, Variant::MinimumTrnxCharge);
    while (q.next()) {
        Decimal sum = q.dec(1);
        // The minimum is applied before the sign, so a client flagged "P" gets -0.01. It reaches
        // clients with at least one counted row; others have no entry at all.
        if (minimum && sum <= 0) sum = Decimal("0.01");
        // An empty FOBROKFLAG was read as "N" here, unlike in the service tax, so signed_ turns
        // the charge into zero.
        out.insert(q.text(0), signed_(sum, q.text(2)));
    }
    return out;
}

// Sums tax already worked out in the statement table instead of applying a rate to trades, so that
// table has to be filled for the day first. A client with no settings row for the exchange does
// carry the tax, because the exclusion needs a row to match.
ClientAmounts sttByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    const QString& type = c.in.billType;
    // SLB trades are stored as FUTSTK: both prefixes take the futures column.
    const bool futuresColumn = c.in.prefix.startsWith(QLatin1String("FUT")) || c.in.prefix.startsWith(QLatin1String("SLB"));
    QString rows;
    // The daily futures bill takes rows not expiring on the STT date and FEXP those that are, so
    // no row lands on both. OPEXP and OPTEXAS split the record type '40' rows in the same way.
    if (type == QLatin1String("FDLY")) rows = QStringLiteral("s.RECORDTYPE = '30' AND s.STTDATE <> s.EXPIRYDATE");
    else if (type == QLatin1String("OPTDLY")) rows = QStringLiteral("s.RECORDTYPE = '30'");
    else if (type == QLatin1String("FEXP")) rows = QStringLiteral("s.RECORDTYPE = '30' AND s.STTDATE = s.EXPIRYDATE");
    else if (type == QLatin1String("OPEXP"))
        rows = QStringLiteral("s.RECORDTYPE = '40' AND s.STTDATE = s.EXPIRYDATE AND s.INSTRUMENT_TYPE LIKE 'OPT%'");
    else rows = QStringLiteral("s.RECORDTYPE = '40' AND s.STTDATE <> s.EXPIRYDATE AND s.INSTRUMENT_TYPE LIKE 'OPT%'");
    // The exchange is bound twice, for the statement rows and for the settings subquery. The
    // client's placeholder comes last in the text, so its value is appended last.
    QVariantList args{c.in.billDate, c.params.exchange, c.params.exchange};
    QString client;
    if (!only.isEmpty()) {
        client = QStringLiteral(" AND s.CLIENTCODE = ?");
        args << only;
    }
    // A client whose settings row says FOSTT "N" (or leaves it empty) carries no STT on the bill.
    db::Query q(c.schema.db,
                QStringLiteral("SELECT s.CLIENTCODE, sum(s.%1) FROM %2 s WHERE s.STTDATE = ? "
                               "AND coalesce(nullif(s.EXCHANGE, ''), 'NFO') = ? AND %3 AND NOT EXISTS (SELECT 1 FROM %4 f "
                               "WHERE f.PAR_CODE = s.CLIENTCODE AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ? "
                               "AND coalesce(nullif(f.FOSTT, ''), 'N') = 'N')%5 GROUP BY s.CLIENTCODE")
                    .arg(futuresColumn ? QStringLiteral("STT_FUTURES") : QStringLiteral("STT_OPTION"),
                         c.schema.table(statementTableFor(c.in.tradeTable)), rows,
                         c.schema.table(QStringLiteral("PARTYMST_FIXES")), client),
                args);
    const bool minimum = hasVariant(c.params.companyName, Variant::MinimumStt);
    ClientAmounts out;
    while (q.next()) {
        // A null sum means the chosen column is empty in all of the client's rows. Leaving the
        // client out keeps the minimum below from turning that into 0.01.
        if (q.isNull(1)) continue;
        Decimal sum = q.dec(1);
        // Rounding comes before the minimum: 0.30 becomes 0 and then, where the minimum applies,
        // 0.01. In the other order such a client would end with no charge.
        if (c.in.sttRound == QLatin1String("Y")) sum = db::roundHalfAway(sum, 0);
        if (minimum && sum == 0) sum = Decimal("0.01");
        out.insert(q.text(0), sum);
    }
    return out;
}

// Stamp from a percentage held on the client or its branch, as opposed to the tax-master stamp of
// leviesByClient. It needs a settings row with STAMPDUTYAPPLIED "Y"; a client with no branch, or
// missing from PARTYMST, uses branch "HO".
ClientAmounts stampByRateByClient(const BillContext& c, const QString& only) {
    checkBillType(c.in.billType);
    const TaxParameters& p = c.params;
    ClientAmounts out;
    // Without a valid effective date this stamp is off altogether.
    if (!p.stampOnBillEffDate.isValid() || c.in.billDate < p.stampOnBillEffDate) return out;
    if (c.in.billType == QLatin1String("OPTEXAS") && p.stampOnIntExAs == QLatin1String("N")) return out;
    const Where w = dayRows(c, c.in.prefix, only, true);
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, sum(%4 + %5), max(f.FOSTAMPDUTYPER), max(b.BRSTAMPDUTYPER), "
                               "max(coalesce(b.FOSTAMPMAX, 0)), max(coalesce(nullif(f.FOBROKFLAG, ''), 'N')) "
                               "FROM %1 JOIN %6 f ON f.PAR_CODE = t.CLIENTCODE AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') "
                               "= coalesce(nullif(t.EXCHANGE, ''), 'NFO') LEFT JOIN %7 p ON p.PAR_CODE = t.CLIENTCODE "
                               "LEFT JOIN %8 b ON b.CODE = coalesce(nullif(p.BRANCHIND, ''), 'HO')"
                               "%2 AND f.STAMPDUTYAPPLIED = 'Y'%3 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(Rows::StampRate, c), kPrice, kStrike,
                         c.schema.table(QStringLiteral("PARTYMST_FIXES")), c.schema.table(QStringLiteral("PARTYMST")),
                         c.schema.table(QStringLiteral("BRANCHMST"))),
                w.args);
    while (q.next()) {
        const Decimal turnover = q.dec(1);
        // The client's rate comes first, then the branch's, then 0.002 percent. A stored zero
        // counts as a rate and stops the search. A turnover of 1000000 at 0.002 gives a stamp of
        // 20.
        const Decimal rate = !q.isNull(2) ? q.dec(2) : !q.isNull(3) ? q.dec(3) : Decimal("0.002");
        Decimal stamp = turnover * rate / 100;
        if (p.stampDutyRound == QLatin1String("Y")) stamp = db::ceilDec(stamp);
        const Decimal max = q.dec(4);
        // Zero means no maximum, and the amount then keeps its decimals unless it was rounded up
        // above. Otherwise the stamp is capped or rounded to two places, with ties going to the
        // even digit: 20.125 becomes 20.12.
        if (max != 0) stamp = stamp > max ? max : roundHalfEven(stamp, 2);
        // The sign goes on last, since the maximum is compared with a positive amount. Flags other
        // than "P" leave it positive.
        out.insert(q.text(0), q.text(5) == QLatin1String("P") ? -stamp : stamp);
    }
    return out;
}

namespace {

// These texts are matched against TAXTYPE in both TAX_DETAIL and TAXMASTER, so they must equal the
// stored values.
const char* levyType(LevyKind k) {
    switch (k) {
    case LevyKind::Tax1: return "TAX1";
    case LevyKind::Tax2: return "TAX2";
    case LevyKind::Tax3: return "TAX3";
    case LevyKind::Stamp: return "STAMPDUTY";
    }
    return "";
}

// The name is pasted into the SQL as a column and cannot be bound as a value, so it has to come
// from this fixed list.
const char* levyFlagColumn(LevyKind k) {
    switch (k) {
    case LevyKind::Tax1: return "FO_TAX1";
    case LevyKind::Tax2: return "FO_TAX2";
    case LevyKind::Tax3: return "FO_TAX3";
    case LevyKind::Stamp: return "STAMPDUTYAPPLIED";
    }
    return "";
}

// The switch row and the resolved tax-master row of a client.
struct LevySetting {
    QString flag, brokFlag, onExp, detailRoundOff;
    // Tells a client with no matching tax-master row from one whose row exists but has empty
    // rates.
    bool rateRow = false;
    // Empty and zero differ for the rates: a futPer or optPer of zero is used as it is, while an
    // empty one falls back to taxPer. For the two limits, empty and zero both mean no limit.
    std::optional<Decimal> futPer, optPer, taxPer, maxTax, minTax;
    QString spFlag, masterRoundOff, sepTax3;
};

// Turnover components of a client's levy rows.
struct Turnover {
    // Counts trades, not groups. The stamp uses it to tell a client without trades from one whose
    // values sum to zero.
    qint64 rows = 0;
    // price and strike cover all rows; strikeExAs is the part of strike from EX and AS rows, and
    // priceOther the part of price from the remaining rows.
    Decimal price, strike, strikeExAs, priceOther;
    Turnover& operator+=(const Turnover& o) {
        rows += o.rows;
        price += o.price;
        strike += o.strike;
        strikeExAs += o.strikeExAs;
        priceOther += o.priceOther;
        return *this;
    }
    // Used to take the contra client's own turnover out of the total of all clients.
    Turnover operator-(const Turnover& o) const {
        Turnover r = *this;
        r.rows -= o.rows;
        r.price -= o.price;
        r.strike -= o.strike;
        r.strikeExAs -= o.strikeExAs;
        r.priceOther -= o.priceOther;
        return r;
    }
};

std::optional<Decimal> optDec(const db::Query& q, int col) {
    if (q.isNull(col)) return std::nullopt;
    return q.dec(col);
}

// Returns one entry per client with its switch, sign flag and the single tax-master row in force
// on the bill date. The TAX_DETAIL join is an inner one: without a row for the exchange and tax
// type the result is empty and no levy is charged.
QHash<QString, LevySetting> levySettings(const BillContext& c, LevyKind kind, const QString& only) {
    const Schema& s = c.schema;
    const bool stamp = kind == LevyKind::Stamp;
    // TAX1 to TAX3: the client's own row over the common "ZZZZZZ" row; stamp duty: client, state,
    // branch, common, by code type. The row inserted last wins within a level.
    const QString ct = QStringLiteral("coalesce(nullif(x.CODETYPE, ''), 'CLIENT')");
    // The levels decide which rows may match and the order below ranks them, so a level added to
    // one has to be added to the other.
    const QString levels =
        stamp ? QStringLiteral("((x.CLIENTCD = f.PAR_CODE AND %1 = 'CLIENT') "
                               "OR (p.PAR_CODE IS NOT NULL AND x.CLIENTCD = coalesce(nullif(p.STATECODE, ''), 'DEF') AND %1 = 'STATE') "
                               "OR (p.PAR_CODE IS NOT NULL AND x.CLIENTCD = coalesce(nullif(p.BRANCHIND, ''), 'HO') AND %1 = 'BRANCH') "
                               "OR (x.CLIENTCD = 'ZZZZZZ' AND %1 = 'CLIENT'))")
                    .arg(ct)
              : QStringLiteral("x.CLIENTCD IN (f.PAR_CODE, 'ZZZZZZ')");
    const QString order =
        stamp ? QStringLiteral("CASE WHEN x.CLIENTCD = f.PAR_CODE AND %1 = 'CLIENT' THEN 1 WHEN %1 = 'STATE' THEN 2 "
                               "WHEN %1 = 'BRANCH' THEN 3 ELSE 4 END")
                    .arg(ct)
              : QStringLiteral("CASE WHEN x.CLIENTCD = f.PAR_CODE THEN 1 ELSE 2 END");
    // The order follows the statement text: the TAX_DETAIL join, the tax-master subquery with its
    // date, then the outer exchange filter. The tax tables use the code from taxTableExchange,
    // while PARTYMST_FIXES is matched on the exchange as given.
    QVariantList args{taxTableExchange(c.params.exchange), QString::fromLatin1(levyType(kind)),
                      taxTableExchange(c.params.exchange), QString::fromLatin1(levyType(kind)), c.in.billDate,
                      c.params.exchange};
    QString clients;
    if (!only.isEmpty()) {
        clients = QStringLiteral(" AND f.PAR_CODE = ?");
        args << only;
    } else {
        // A whole-day run is limited to clients who traded on the day. A single client is looked
        // up even without trades and so may get an entry with a zero levy.
        clients = QStringLiteral(" AND f.PAR_CODE IN (SELECT t.CLIENTCODE FROM %1 WHERE t.TRADE_DATE = ? "
                                 "AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ?)")
                      .arg(trades(c));
        args << c.in.billDate << c.params.exchange;
    }
    db::Query q(
        s.db,
        QStringLiteral("SELECT f.PAR_CODE, coalesce(nullif(f.%1, ''), 'N'), coalesce(nullif(f.FOBROKFLAG, ''), 'C'), "
                       "coalesce(nullif(d.ONEXP, ''), 'N'), coalesce(nullif(d.ROUNDOFF, ''), 'N'), m.FOUND, m.FUTPER, "
                       "m.OPTPER, m.TAXPER, m.SPFLAG, m.MAX_TAX, m.MIN_TAX, m.ROUNDOFF, m.SEP_TAX3 "
                       "FROM %2 f JOIN %3 d ON d.EXCHANGE = ? AND d.TAXTYPE = ? LEFT JOIN %4 p ON p.PAR_CODE = f.PAR_CODE "
                       "LEFT JOIN LATERAL (SELECT 1 AS FOUND, x.FUTPER, x.OPTPER, x.TAXPER, x.SPFLAG, x.MAX_TAX, x.MIN_TAX, "
                       "x.ROUNDOFF, x.SEP_TAX3 FROM %5 x WHERE x.EXCHANGE = ? AND x.TAXTYPE = ? AND ? BETWEEN x.DATEFROM "
                       "AND x.DATETO AND %6 ORDER BY %7, x.ROWKEY DESC LIMIT 1) m ON true "
                       "WHERE coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ?%8")
            .arg(QLatin1String(levyFlagColumn(kind)), s.table(QStringLiteral("PARTYMST_FIXES")),
                 s.table(QStringLiteral("TAX_DETAIL")), s.table(QStringLiteral("PARTYMST")),
                 s.table(QStringLiteral("TAXMASTER")), levels, order, clients),
        args);
    QHash<QString, LevySetting> out;
    while (q.next()) {
        // A client with several settings rows or TAX_DETAIL matches would come back more than
        // once; the first row is kept.
        if (out.contains(q.text(0))) continue;
        LevySetting l;
        l.flag = q.text(1);
        l.brokFlag = q.text(2);
        l.onExp = q.text(3);
        l.detailRoundOff = q.text(4);
        l.rateRow = !q.isNull(5);
        l.futPer = optDec(q, 6);
        l.optPer = optDec(q, 7);
        l.taxPer = optDec(q, 8);
        l.spFlag = q.text(9);
        l.maxTax = optDec(q, 10);
        l.minTax = optDec(q, 11);
        l.masterRoundOff = q.text(12);
        l.sepTax3 = q.text(13);
        out.insert(q.text(0), l);
    }
    return out;
}

// onExp comes from the settings, so levySettings has to run first. An empty "only" reads the
// turnover of all clients, which the contra client needs.
QHash<QString, Turnover> levyTurnovers(const BillContext& c, LevyKind kind, const QString& onExp, const QString& only) {
    const Rows rows = kind == LevyKind::Tax2 || kind == LevyKind::Tax3 ? Rows::Tax23 : Rows::Tax1Stamp;
    const Where w = dayRows(c, c.in.prefix, only, true);
    QString extra;
    // Both forms drop numbers starting with "SC". They differ on null: a futures row without a
    // number is read as "SL" and kept, an option row without one is dropped.
    if (kind == LevyKind::Tax1)
        extra = isFuturesBill(c.in.billType)
                    ? QStringLiteral(" AND left(coalesce(t.SLBSETTNO, 'SL'), 2) <> 'SC'")
                    : QStringLiteral(" AND t.SLBSETTNO IS NOT NULL AND left(t.SLBSETTNO, 2) <> 'SC'");
    if ((kind == LevyKind::Tax2 || kind == LevyKind::Tax3) && hasVariant(c.params.companyName, Variant::NonZeroPriceLevies))
        extra += QStringLiteral(" AND t.PRICED");
    db::Query q(c.schema.db,
                QStringLiteral("SELECT t.CLIENTCODE, sum(t.TRADES)::bigint, sum(%5), sum(%6), "
                               "sum(CASE WHEN %7 THEN %6 ELSE 0 END), sum(CASE WHEN %7 THEN 0 ELSE %5 END) "
                               "FROM %1%2%3%4 GROUP BY t.CLIENTCODE")
                    .arg(trades(c), w.sql, billTypeRows(rows, c, onExp), extra, kPrice, kStrike, kExAs),
                w.args);
    // Turnover is filled by position, so the selected columns and the struct's fields have to stay
    // in the same order.
    QHash<QString, Turnover> out;
    while (q.next()) out.insert(q.text(0), Turnover{q.integer(1), q.dec(2), q.dec(3), q.dec(4), q.dec(5)});
    return out;
}

// The base of the levy by bill type and the rate row's option basis.
Decimal levyBase(LevyKind kind, const BillContext& c, const QString& spFlag, const Turnover& t) {
    // Futures need no option basis, and two option cases are settled before spFlag is looked at,
    // so an empty basis raises an error just where it is needed.
    const QString& type = c.in.billType;
    if (isFuturesBill(type)) return t.price + t.strike;
    const bool tax23 = kind == LevyKind::Tax2 || kind == LevyKind::Tax3;
    if (tax23 && type != QLatin1String("OPTDLY")) return t.strike;
    if (kind == LevyKind::Tax1 && type == QLatin1String("OPEXP") &&
        hasVariant(c.params.companyName, Variant::OpexpStrikePremium))
        return t.strike + t.price;
    // An OPEXP bill counts just EX and AS rows, so priceOther is zero there and both "P" and "SP"
    // bring the stamp to the strike value. For quantity 100, strike 200 and price 5, "P" gives
    // 20000 on that bill but 500 on OPTDLY.
    const bool stampOpexp = kind == LevyKind::Stamp && type == QLatin1String("OPEXP");
    if (spFlag == QLatin1String("P")) return stampOpexp ? t.strikeExAs + t.priceOther : t.price;
    if (spFlag == QLatin1String("S")) return t.strike;
    if (spFlag == QLatin1String("SP")) return stampOpexp ? t.strike + t.priceOther : t.strike + t.price;
    // The exception leaves leviesByClient as well, so one client with a bad basis stops the levy
    // for the whole run.
    throw std::invalid_argument("option basis of the rate row is not P, S or SP: " + spFlag.toStdString());
}

struct Limits {
    // Zero stands for no limit on that side.
    Decimal min, max;
    void raise(Decimal& s) const {
        if (min != 0 && s < min) s = min;
    }
    void cap(Decimal& s) const {
        if (max != 0 && s > max) s = max;
    }
};

}  // namespace

// Charges one kind of levy. Every client found in the settings gets an entry, with a zero amount
// where nothing is due. The contra client is charged on the turnover of all other clients instead
// of its own, except where the variant below says otherwise.
QHash<QString, Levy> leviesByClient(const BillContext& c, LevyKind kind, const QString& only, const QString& contraCode) {
    checkBillType(c.in.billType);
    const bool stamp = kind == LevyKind::Stamp;
    const QHash<QString, LevySetting> settings = levySettings(c, kind, only);
    QHash<QString, Levy> out;
    if (settings.isEmpty()) return out;
    const QString onExp = settings.cbegin()->onExp;  // one TAX_DETAIL row per exchange and type
    // The contra client's base needs everybody's trades, so the turnover query drops the client
    // filter even when the levy is asked for that client alone.
    const bool contraInSet = !contraCode.isEmpty() && (only.isEmpty() || only == contraCode);
    const QHash<QString, Turnover> turnovers = levyTurnovers(c, kind, onExp, contraInSet ? QString() : only);
    const bool futures = isFuturesBill(c.in.billType);
    const bool contraOwnTrades =
        kind == LevyKind::Tax1 && futures && hasVariant(c.params.companyName, Variant::ContraOwnTrades);

    // Day's futures stamp and option trades of each client, for the tax-master stamp's limits.
    ClientAmounts futuresStamp;
    QSet<QString> withOptions;
    if (stamp) {
        QVariantList args{c.in.billDate, c.params.exchange};
        db::Query f(c.schema.db,
                    QStringLiteral("SELECT CLIENTID, STAMP FROM %1 WHERE BDATE = ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ? "
                                   "AND BILLNO LIKE 'FDLY%'")
                        .arg(c.schema.table(billTable(c.in.billTable))),
                    args);
        // The futures stamp is read from stored FDLY bills, so those have to be saved before the
        // option bills for the shared limits to count it. The first row found for a client is
        // used.
        while (f.next())
            if (!futuresStamp.contains(f.text(0))) futuresStamp.insert(f.text(0), f.dec(1));
        db::Query o(c.schema.db,
                    QStringLiteral("SELECT DISTINCT t.CLIENTCODE FROM %1 WHERE t.TRADE_DATE = ? "
                                   "AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ? AND t.INSTRUMENT_TYPE LIKE 'OPT%'")
                        .arg(trades(c)),
                    args);
        while (o.next()) withOptions.insert(o.text(0));
    }

    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString& client = it.key();
        const LevySetting& l = it.value();
        Levy levy;
        // Set before the early exits, so the client's TAX3 switch is reported even when no tax is
        // charged.
        if (kind == LevyKind::Tax3) levy.clientFlag = l.flag;
        // Any flag other than "N" charges the levy, provided a tax-master row was found.
        if (l.flag == QLatin1String("N") || !l.rateRow) {
            out.insert(client, levy);
            continue;
        }
        Turnover t;
        // With turnovers of 300 and 200 for two clients and 100 for the contra client itself, the
        // total is 600 and the base 500. Clients whose own levy is switched off are still part of
        // that total.
        if (client == contraCode && !contraOwnTrades) {
            for (const Turnover& each : turnovers) t += each;
            t = t - turnovers.value(client);
        } else {
            t = turnovers.value(client);
        }
        // Without this exit the minimum below would charge stamp to a client who had no trades.
        if (stamp && t.rows == 0) {
            out.insert(client, levy);
            continue;
        }
        const std::optional<Decimal>& own = futures ? l.futPer : l.optPer;
        // The rate for futures or for options wins over the common taxPer. The limits below also
        // depend on which was used, so "own" is tested again there.
        const std::optional<Decimal> rate = own ? own : l.taxPer;
        if (!rate) {
            out.insert(client, levy);
            continue;
        }
        // Rates are percentages: a base of 1000000 at 0.01 gives 100.
        Decimal s = levyBase(kind, c, l.spFlag, t) * *rate / 100;
        // Padded with zeros so that three characters can be read: "1" becomes "100" and an empty
        // value "000".
        if (kind == LevyKind::Tax3) levy.sepFlags = (l.sepTax3 + QStringLiteral("000")).left(3);
        if (!stamp) {
            // TAX1 to TAX3 round up by the TAX_DETAIL setting, the stamp by the one in its
            // tax-master row. Rounding comes before the limits, so a limit with decimals stays
            // exact.
            if (l.detailRoundOff == QLatin1String("Y")) s = db::ceilDec(s);
        } else {
            if (l.masterRoundOff == QLatin1String("Y")) s = db::ceilDec(s);
            const Limits lim{l.minTax.value_or(0), l.maxTax.value_or(0)};
            const bool minStampBill = c.params.minStampBill == QLatin1String("Y");
            const bool optionTrades = withOptions.contains(client);
            if (futures && own) {
                lim.cap(s);
                // With option trades on the same day the minimum is not forced on the futures
                // bill. The cap comes first, so a minimum above the maximum would win here, unlike
                // in the branch below.
                if (!optionTrades) lim.raise(s);
            } else if (!minStampBill) {
                lim.raise(s);
                lim.cap(s);
            } else if (!futures) {
                // The day's futures and option stamp together within the limits.
                const Decimal f = futuresStamp.value(client);
                // With a minimum of 50, a futures stamp of 20 and an option stamp of 10, the total
                // of 30 is short, so the option bill carries 30.
                if (lim.min != 0 && f < lim.min && s + f < lim.min) s = lim.min - f;
                // With a maximum of 100, a futures stamp of 80 and an option stamp of 40, the
                // option bill is cut to 20.
                if (lim.max != 0 && s + f > lim.max) s = lim.max - f;
            } else {
                // This is a futures bill charged at the common taxPer rate. As above, the minimum
                // waits if the client also traded options.
                if (!optionTrades) lim.raise(s);
                lim.cap(s);
            }
        }
        // The limits work on positive amounts, so the sign is applied after them.
        levy.amount = l.brokFlag == QLatin1String("P") ? -s : s;
        out.insert(client, levy);
    }
    return out;
}

Decimal CalcBillGross(const BillContext& c, const QString& client) { return grossByClient(c, client).value(client); }
Brokerage CalcBillBrokerage(const BillContext& c, const QString& client) { return brokerageByClient(c, client).value(client); }
Decimal CalcBillServiceTax(const BillContext& c, const QString& client) { return serviceTaxByClient(c, client).value(client); }
Decimal CalcBillTrnxTax(const BillContext& c, const QString& client) { return trnxTaxByClient(c, client).value(client); }
Decimal CalcBillStt(const BillContext& c, const QString& client) { return sttByClient(c, client).value(client); }
Decimal CalcBillStampByRate(const BillContext& c, const QString& client) { return stampByRateByClient(c, client).value(client); }

// With contraFlag "Y" the client is named as its own contra code, so the levy is taken on the
// turnover of all other clients, which means reading the whole day's trades.
static Levy levyOf(const BillContext& c, LevyKind k, const QString& client, const QString& contraFlag) {
    return leviesByClient(c, k, client, contraFlag == QLatin1String("Y") ? client : QString()).value(client);
}
Levy CalcBillTax1(const BillContext& c, const QString& client, const QString& contraFlag) { return levyOf(c, LevyKind::Tax1, client, contraFlag); }
Levy CalcBillTax2(const BillContext& c, const QString& client, const QString& contraFlag) { return levyOf(c, LevyKind::Tax2, client, contraFlag); }
Levy CalcBillTax3(const BillContext& c, const QString& client, const QString& contraFlag) { return levyOf(c, LevyKind::Tax3, client, contraFlag); }
// Returns just the amount, since the flags in Levy are filled for TAX3 alone.
Decimal CalcTaxMasterStamp(const BillContext& c, const QString& client, const QString& contraFlag) {
    return levyOf(c, LevyKind::Stamp, client, contraFlag).amount;
}

}  // namespace taxes
