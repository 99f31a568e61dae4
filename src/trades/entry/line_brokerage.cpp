/*
 * Prices the brokerage of one trade line. The best matching slab gives a percentage of the base
 * price with a minimum per unit; that is rounded, multiplied by the quantity, capped for options,
 * and signed by the client's flag. The work goes into a copy of the line that replaces the
 * original in the last step.
 */
#include "trades/entry/line_brokerage.h"

#include "common/refusal.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"

namespace trades::entry {

namespace {

using db::Decimal;

Decimal number(const QString& text) { return db::decimalFromText(cellNumber(text)); }
QString text(const Decimal& d) { return db::decimalToText(d); }

// The four look-ups in their order of precedence; the first with a row decides.
const char* kSlabSql =
    "SELECT FIXEDBROK, FIXMIN FROM ("
    " SELECT coalesce(FIXEDBROK, 0) AS FIXEDBROK, coalesce(FIXMIN, 0) AS FIXMIN,"
    "  CASE WHEN SLB_CLIENTCD = ? AND SLB_CONTRACT = 'All Type' AND SLB_SYMBOL = ? THEN 1"
    "       WHEN SLB_CLIENTCD = ? AND SLB_CONTRACT = ? THEN 2"
    "       WHEN SLB_CLIENTCD = ? AND SLB_CONTRACT = 'All Type' THEN 3"
    "       WHEN SLB_CLIENTCD = 'ZZZZZZ' AND SLB_CONTRACT = 'All Type' THEN 4 END AS RANK"
    " FROM %1 WHERE SLBFROM <= ? AND SLBTO >= ? AND coalesce(EXCHANGE, 'NFO') = ?"
    "  AND SLB_BROKTYPE = 'NN' AND coalesce(BROKTYPE, 'Value') = 'Value') s "
    "WHERE RANK IS NOT NULL ORDER BY RANK LIMIT 1";

}  // namespace

// A client without a row gives an empty string, a row with a null flag "N", so a caller can tell
// the two apart.
QString strikePremiumFlag(const QSqlDatabase& db, const QString& owner, const QString& clientCode) {
    db::Query q(db, QStringLiteral("SELECT coalesce(BROK_STRIKEPREM, 'N') FROM %1 WHERE PAR_CODE = ? LIMIT 1")
                        .arg(db::qualified(owner, QStringLiteral("PARTYMST"))),
                {clientCode});
    return q.next() ? q.text(0) : QString();
}

void calcLineBrokerage(const QSqlDatabase& db, const QString& owner, const LineBrokerageInput& in, TradeLine& line) {
    const QString contract = line.at(ContractCol).trimmed().toUpper();
    const QString instrument = contract.left(6);
    // Drops the 6 leading and 9 trailing characters: a contract of 20 characters leaves the 5
    // after the instrument, one of 15 or fewer an empty symbol.
    const QString symbol = contract.mid(6, qMax(0, int(contract.size()) - 15));
    const Decimal strike = number(line.at(StrikeCol));
    const Decimal qty = number(line.at(QtyCol));
    const Decimal absQty = qty < 0 ? Decimal(-qty) : qty;
    const Decimal price = number(line.at(PriceCol));
    // A blank exchange becomes NFO, as the slab query reads a null one.
    const QString exchange = in.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : in.exchange.trimmed().toUpper();

    // Without a client row the brokerage and net price cells stay untouched; only the slab mark
    // and the rounded rate can change.
    bool hasClient = false;
    QString flag = QStringLiteral("C");
    int decimals = 2;
    {
        // An empty flag counts as none: "C".
        db::Query q(db, QStringLiteral("SELECT coalesce(nullif(FOBROKFLAG, ''), 'C'), coalesce(BROKUPTODEC, 2) FROM %1 WHERE PAR_CODE = ? LIMIT 1")
                            .arg(db::qualified(owner, QStringLiteral("PARTYMST"))),
                    {in.clientCode});
        if (q.next()) {
            hasClient = true;
            flag = q.text(0);
            // Never fewer than two decimals: a stored 0 becomes 2, a stored 4 stays 4.
            decimals = qMax<int>(2, int(q.integer(1)));
        }
    }

    const Decimal base = in.strikeFlag == QLatin1String("Y") ? Decimal(price + strike) : price;
    Decimal perUnit = 0;
    bool slabFound = false;
    {
        db::Query q(db, QString::fromLatin1(kSlabSql).arg(db::qualified(owner, QStringLiteral("FOBROKSLAB"))),
                    {in.clientCode, symbol, in.clientCode, instrument, in.clientCode, in.tradeDate, in.tradeDate, exchange});
        if (q.next()) {
            slabFound = true;
            // The slab's first figure is a percentage: 0.05 on a base of 200 gives 0.10 per unit,
            // which a minimum of 0.25 lifts to 0.25.
            perUnit = q.dec(0) * base / 100;
            if (perUnit < q.dec(1)) perUnit = q.dec(1);
        }
    }
    // Rounded per unit, before the quantity comes in: 0.126 at two decimals is 0.13, so 100 units
    // cost 13, not 12.60.
    const Decimal rounded = db::roundHalfAway(perUnit, decimals);

    // Everything is worked out before a cell changes, so a refused line stays as it was.
    TradeLine out = line;
    // Without a slab this cell keeps its old value, while the rate below is written as zero.
    if (slabFound) out.at(BrokRecalCol) = QStringLiteral("Y");
    out.at(BrokRoundCol) = text(rounded);
    if (hasClient && flag == QLatin1String("N")) {
        out.at(BrokCol) = QStringLiteral("0");
        out.at(NetPriceCol) = text(price);
    } else if (hasClient) {
        Decimal total = absQty * rounded;
        // The test for a quantity above zero also protects the division by the signed quantity
        // further down.
        if (contract.startsWith(QLatin1String("OPT")) && absQty > 0) {
            // The cap date of the NFO parameter row; the session's loaded parameters stay untouched.
            const QVariant capFrom = db::scalar(db, QStringLiteral("SELECT PREM_STRIKE_APPDATE FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = 'NFO' "
                                                                   "ORDER BY PREM_STRIKE_APPDATE NULLS LAST LIMIT 1")
                                                        .arg(db::qualified(owner, QStringLiteral("PARA"))));
            // The cap holds from this date on, the day itself included; a null date means no cap.
            if (capFrom.isValid() && !capFrom.isNull() && in.tradeDate >= capFrom.toDate()) {
                const Decimal lot = db::decimalFromText(
                    db::scalar(db, QStringLiteral("SELECT coalesce(max(LOTSIZE), 0) FROM %1 WHERE CONTNAME = ?")
                                       .arg(db::qualified(owner, QStringLiteral("CONTRACTS"))),
                               {contract})
                        .toString());
                // The lot size is a divisor below, so a contract with none is refused here.
                if (lot <= 0)
                    throw common::Refusal(QStringLiteral("Validate"),
                                          QStringLiteral("No lot size for the contract %1: the brokerage cannot be capped.").arg(contract));
                // The cap is the larger of 2.5% of the premium and 100 per lot. At price 10,
                // quantity 1000 and lot 500 these are 250 and 200, so a total of 300 is cut to
                // 250, with 300 kept in the old brokerage cell.
                const Decimal byPremium = price * Decimal(2.5) / 100 * absQty;
                const Decimal byLot = absQty / lot * 100;
                const Decimal cap = byPremium > byLot ? byPremium : byLot;
                if (total > cap) {
                    out.at(BrokOldCol) = text(total);
                    total = cap;
                    // Per unit of the signed quantity: negative on a sold line.
                    out.at(BrokRoundCol) = text(total / qty);
                }
            }
        }
        if (flag == QLatin1String("P") || flag == QLatin1String("C")) {
            // "P" stores the brokerage negative, "C" positive; another flag leaves both cells as
            // they were.
            out.at(BrokCol) = text(flag == QLatin1String("P") ? Decimal(-total) : total);
            // At price 100 and a rate of 0.13 a purchase nets 100.13 and a sale 99.87.
            out.at(NetPriceCol) = text(qty < 0 ? Decimal(price - rounded) : Decimal(price + rounded));
        }
    }
    line = out;
}

}  // namespace trades::entry
