/*
 * Builds and runs the SQL that closes and reopens positions. The position queries start with
 * kArgs, whose one-row table a holds the bound inputs, and small helpers supply SQL fragments that
 * refer to it. runAdjustment first calls checkAdjustment, which throws on bad input. Then, in one
 * transaction, it deletes the earlier adjustment rows, inserts the closing rows and derives the
 * reopening rows from those just inserted, so the three steps cannot be reordered.
 */
#include "trades/utilities/adjustment.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"

namespace trades::utilities {

namespace {

[[noreturn]] void refuse(const QString& text) { throw common::Refusal(QStringLiteral("Validate"), text); }

// Blank becomes NFO, and " slb " becomes "SLB", the form slbTest compares with. The SQL applies
// the same NFO default to rows whose exchange is null.
QString exchangeOf(const QString& exchange) {
    return exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
}

// SLB trades are booked as FUTSTK on the SLB exchanges: there every type counts as an SLB type,
// whose positions keep their closing price.
QString slbTest(const QString& alias, const QString& exchange) {
    if (exchange == QLatin1String("SLB") || exchange == QLatin1String("BSLB")) return QStringLiteral("true");
    return alias + QStringLiteral(".INSTRUMENT_TYPE LIKE 'SLB%'");
}

// A factor box: its number, 0 when empty; refused when it holds anything else.
QString factor(const QString& text, const QString& label) {
    if (text.trimmed().isEmpty()) return QStringLiteral("0");
    QString n;
    if (!common::readNumber(text, &n)) refuse(label + QStringLiteral(" is not a number!"));
    return n;
}

// The run's values, bound once: a.EFF, a.EXD, a.SYM, a.EXCH, a.X, a.Y, a.LOTA, a.LOTB.
const char* kArgs =
    "WITH a AS (SELECT CAST(? AS date) AS EFF, CAST(? AS date) AS EXD, CAST(? AS text) AS SYM, CAST(? AS text) AS EXCH, "
    "CAST(? AS numeric) AS X, CAST(? AS numeric) AS Y, CAST(? AS numeric) AS LOTA, CAST(? AS numeric) AS LOTB) ";

// The trades of the open positions in the symbol's contracts that expire after the effective
// date, each beside its closing price of that date.
QString positionTrades(const QString& owner, const QString& exchange) {
    // Needs kArgs in front of it for the alias a. The left join keeps a position whose contract
    // has no price row for the day, and a null strike matches 0. On the SLB exchanges the test is
    // plain true, so the option type plays no part in the price match.
    return QStringLiteral("FROM a CROSS JOIN %1 t LEFT JOIN %2 p ON p.WDATE = a.EFF AND p.CONTNAME = t.SECURITYNAME "
                          "AND coalesce(p.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) AND coalesce(p.EXCHANGE, 'NFO') = coalesce(t.EXCHANGE, 'NFO') "
                          "AND (%3 OR p.OPTIONTYPE = t.OPTIONTYPE) "
                          "WHERE t.TRADE_DATE <= a.EFF "
                          "AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF') AND t.SYMBOL = a.SYM AND coalesce(t.EXCHANGE, 'NFO') = a.EXCH "
                          "AND t.EXPIRYDATE > a.EFF")
        .arg(db::qualified(owner, QStringLiteral("SLBTRNMAST")), db::qualified(owner, QStringLiteral("FODAILYPRICE")),
             slbTest(QStringLiteral("t"), exchange));
}

QVariantList args(const Adjustment& a, const QString& exchange) {
    // Same order as the placeholders in kArgs; checkAdjustment also reads the price factor by its
    // index, 4. The factor calls throw on unreadable text, so building the list is itself a check.
    return {a.effective,
            a.exDate,
            a.symbol,
            exchange,
            factor(a.priceFactor, QStringLiteral("Adjustment Factor of Strike/Clos Price")),
            factor(a.qtyFactor, QStringLiteral("Adjustment Factor of Qty")),
            QString::number(lotSize(a.oldLot)),
            QString::number(lotSize(a.newLot))};
}

// Both inserts of runAdjustment select their values in exactly this order, so a column added here
// needs a value at the same place in each.
const char* kColumns =
    "(TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, CLIENTCODE, BOOKTYPE, "
    "BOOKTYPENAME, MKT_TYPE, TRN_QTY, BUYSELLIND, TRADEPRICE, NETPRICE, TRN_SLNO, TRN_BROK, EXCHANGE, ROWSOURCE)";

// Under Add and Subtract only options move, since a future would otherwise receive a strike of X;
// Multiply and Divide need no such test because a strike of 0 stays 0. A strike of 1000 divided by
// 3 gives 333.33 before fpround.
QString strikeRule(Operation op, const QString& fpround) {
    switch (op) {
    case Operation::Add: return QStringLiteral("CASE WHEN c.INSTRUMENT_TYPE LIKE 'OPT%' THEN c.STRIKEPRICE + a.X ELSE 0 END");
    case Operation::Subtract: return QStringLiteral("CASE WHEN c.INSTRUMENT_TYPE LIKE 'OPT%' THEN c.STRIKEPRICE - a.X ELSE 0 END");
    case Operation::Multiply: return fpround + QStringLiteral("(round(c.STRIKEPRICE * a.X, 2))");
    case Operation::Divide: return fpround + QStringLiteral("(round(c.STRIKEPRICE / a.X, 2))");
    // checkAdjustment has already refused None, so the empty text below does not reach a statement
    // of runAdjustment.
    case Operation::None: break;
    }
    return {};
}

// Used for SLB types only, the reopening insert giving other types a price of 0. Unlike the
// strike, the result is not rounded here.
QString priceRule(Operation op) {
    switch (op) {
    case Operation::Add: return QStringLiteral("c.TRADEPRICE + a.X");
    case Operation::Subtract: return QStringLiteral("c.TRADEPRICE - a.X");
    case Operation::Multiply: return QStringLiteral("c.TRADEPRICE * a.X");
    case Operation::Divide: return QStringLiteral("c.TRADEPRICE / a.X");
    case Operation::None: break;
    }
    return {};
}

// S is the closing quantity (minus the position): under Multiply and Divide the position is
// counted in old lots, a part lot of a bought position as a whole one, and restated in new lots.
QString quantityRule(Operation op) {
    switch (op) {
    case Operation::Add: return QStringLiteral("-c.TRN_QTY + a.Y");
    case Operation::Subtract: return QStringLiteral("-c.TRN_QTY - a.Y");
    case Operation::Multiply:
    // With old lots of 100 and new lots of 50, 250 bought is closed as -250, floor(-2.5) is -3,
    // and 150 is reopened. 250 sold is closed as 250, floor(2.5) is 2, and -100 is reopened. Y
    // plays no part: the two lot sizes carry the ratio.
    case Operation::Divide: return QStringLiteral("-(floor(c.TRN_QTY / a.LOTA) * a.LOTB)");
    case Operation::None: break;
    }
    return {};
}

}  // namespace

Operation operationOf(const QString& caption) {
    const QStringList all = operationCaptions();
    const int i = all.indexOf(caption);
    // Relies on the enum listing the operations in caption order after None: "Divide" is at index
    // 3 and becomes Operation(4).
    return i < 0 ? Operation::None : Operation(i + 1);
}

QStringList operationCaptions() { return {"Add", "Subtract", "Multiply", "Divide"}; }

qint64 lotSize(const QString& text) {
    return qint64(db::roundHalfEven(db::decimalFromText(common::leadingNumber(text)), 0));
}

void checkAdjustment(const QSqlDatabase& db, const QString& owner, const Adjustment& a) {
    const QString exchange = exchangeOf(a.exchange);
    if (!a.effective.isValid()) refuse(QStringLiteral("Invalid Adjustment Effective Date!"));
    if (!a.exDate.isValid()) refuse(QStringLiteral("Invalid Adjustment EX Date!"));
    if (a.exDate <= a.effective) refuse(QStringLiteral("Adjustment EX Date must be after the Adjustment Effective Date!"));
    if (common::IsDateLocked(a.effective, a.userId, exchange) || common::IsDateLocked(a.exDate, a.userId, exchange))
        refuse(common::kDateLockedText);
    if (a.symbol.trimmed().isEmpty()) refuse(QStringLiteral("Select the Instrument Name!"));
    // A cancel needs only the dates, symbol and exchange, so missing operations or unreadable
    // factors do not stop it.
    if (a.cancel) return;
    if (a.priceOp == Operation::None) refuse(QStringLiteral("Select the operation on Strike/Clos Price!"));
    if (a.qtyOp == Operation::None) refuse(QStringLiteral("Select the operation on Qty!"));
    const QVariantList values = args(a, exchange);
    // Called only for the refusal: lotSize reads just the leading number, so text after it would
    // otherwise go unnoticed.
    factor(a.oldLot, QStringLiteral("Old Lot Size"));
    factor(a.newLot, QStringLiteral("New Lot Size"));
    // Tested after rounding: 0.5 rounds to 0 and is refused, because quantityRule divides by this
    // value.
    if ((a.qtyOp == Operation::Multiply || a.qtyOp == Operation::Divide) && lotSize(a.oldLot) <= 0)
        refuse(QStringLiteral("Old Lot Size must be above 0 for Multiply and Divide!"));
    if (a.priceOp == Operation::Divide && db::decimalFromText(values[4].toString()) == 0)
        refuse(QStringLiteral("Adjustment Factor of Strike/Clos Price cannot be 0 for Divide!"));
    // The positions are closed at one closing price per contract.
    const QVariant twice = db::scalar(db, QString::fromLatin1(kArgs) + QStringLiteral("SELECT t.SECURITYNAME ") + positionTrades(owner, exchange) +
                                              QStringLiteral(" GROUP BY t.ROWID, t.SECURITYNAME HAVING count(p.ROWID) > 1 LIMIT 1"),
                                      values);
    // A second price row would join each trade twice: a position of 100 would be closed as 200, or
    // as 100 at each price where an SLB contract has two different ones.
    if (twice.isValid() && !twice.isNull())
        refuse(QStringLiteral("Contract %1 has more than one closing price on %2! Remove them with \"Delete Duplicate Data\".")
                   .arg(twice.toString(), common::dateText(a.effective)));
}

AdjustmentResult runAdjustment(const QSqlDatabase& db, const QString& owner, const Adjustment& a) {
    checkAdjustment(db, owner, a);
    const QString exchange = exchangeOf(a.exchange);
    const QString book = db::qualified(owner, QStringLiteral("SLBTRNMAST"));
    const QString serial = QStringLiteral("nextval('%1')").arg(db::qualified(owner, QStringLiteral("SYSDBSEQUENCE")));
    // On a cancel the factor boxes are not parsed; this list is bound only by the two inserts,
    // which a cancel skips.
    QVariantList values{a.effective, a.exDate, a.symbol, exchange, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    if (!a.cancel) values = args(a, exchange);

    AdjustmentResult r;
    db::Transaction tx(db);
    // Earlier date first: checkAdjustment requires the ex date to be later, so overlapping runs on
    // one exchange take the days they share in the same order and do not deadlock on them.
    common::lockDay(db, owner, exchange, a.effective);
    common::lockDay(db, owner, exchange, a.exDate);
    // Must come before the closing insert. Closing rows left from an earlier run would count among
    // the trades up to the effective date and bring each position to 0, which the HAVING test
    // drops, so a repeated run would close nothing.
    r.removed = db::execute(db, QStringLiteral("DELETE FROM %1 WHERE ROWSOURCE = ? AND TRADE_DATE IN (?, ?) AND BOOKTYPE = 'RL' AND TRADESTATUS = 'CL' "
                                               "AND SYMBOL = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                                    .arg(book),
                            {kAdjustSource, a.effective, a.exDate, a.symbol, exchange});
    if (!a.cancel) {
        // Closing rows: minus each client's open position, at the closing price for SLB types.
        r.closed = db::execute(
            db, QString::fromLatin1(kArgs) +
                    QStringLiteral("INSERT INTO %1 %2 SELECT a.EFF, 'CL', g.INSTRUMENT_TYPE, g.SYMBOL, g.EXPIRYDATE, g.STRIKEPRICE, g.OPTIONTYPE, "
                                   "g.SECURITYNAME, g.CLIENTCODE, 'RL', 'RL', '01', -g.QTY, CASE WHEN -g.QTY > 0 THEN '1' ELSE '2' END, g.PRICE, "
                                   "g.PRICE, %3, 0, a.EXCH, '%4' FROM a, (SELECT t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, "
                                   "t.OPTIONTYPE, t.SECURITYNAME, t.CLIENTCODE, CASE WHEN %5 THEN p.CLOSPRICE ELSE 0 END AS PRICE, "
                                   "sum(t.TRN_QTY) AS QTY %6 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 HAVING sum(t.TRN_QTY) <> 0) g")
                        .arg(book, QString::fromLatin1(kColumns), serial, kAdjustSource, slbTest(QStringLiteral("t"), exchange),
                             positionTrades(owner, exchange)),
            values);
        // Reopening rows on the ex date, restated; each takes the side of its own quantity.
        r.reopened = db::execute(
            db, QString::fromLatin1(kArgs) +
                    QStringLiteral("INSERT INTO %1 %2 SELECT a.EXD, 'CL', c.INSTRUMENT_TYPE, c.SYMBOL, c.EXPIRYDATE, %3, c.OPTIONTYPE, "
                                   "c.SECURITYNAME, c.CLIENTCODE, 'RL', 'RL', '01', q.QTY, CASE WHEN q.QTY > 0 THEN '1' ELSE '2' END, "
                                   "q.PRICE, q.PRICE, %4, 0, a.EXCH, c.ROWSOURCE FROM a, %1 c, LATERAL (SELECT %5 AS QTY, "
                                   "CASE WHEN %6 THEN %7 ELSE 0 END AS PRICE) q WHERE c.ROWSOURCE = '%8' AND c.TRADE_DATE = a.EFF "
                                   "AND c.SYMBOL = a.SYM AND coalesce(c.EXCHANGE, 'NFO') = a.EXCH")
                        .arg(book, QString::fromLatin1(kColumns), strikeRule(a.priceOp, db::qualified(owner, QStringLiteral("fpround"))),
                             serial, quantityRule(a.qtyOp), slbTest(QStringLiteral("c"), exchange), priceRule(a.priceOp), kAdjustSource),
            values);
    }
    // The removal and both inserts take effect together; an exception before this point skips the
    // commit.
    tx.commit();
    return r;
}

}  // namespace trades::utilities
