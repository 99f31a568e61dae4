/*
 * Works out the margin of one client and symbol in a temp table that belongs to the database
 * session. makeSpanWorkRows has to run first on the same connection, since spanRows and
 * calculateSpan read that copy and not SPAN_NEW. calculateSpan loads the SLB legs and then the
 * other legs in expiry order, lets offsetLegs net them in memory, writes the four result columns
 * back and sums them in SQL. Running it again overwrites the earlier results.
 */
#include "reports/margin/span_margin.h"

#include <cmath>

#include "common/refusal.h"
#include "platform/db/db.h"

namespace reports::margin {

namespace {
const QString kWork = QStringLiteral("span_new_calc");

// The margin of a quantity at a price: the full rate, or a third of it for an offset quantity.
double marginOf(double price, double percent, double qty, bool spread) { return price * (percent * qty) / (spread ? 300.0 : 100.0); }
}  // namespace

// The pairs are taken in list order and the charge falls on the later leg, so the caller must pass
// the legs sorted by expiry. Spread figures are added to what the legs already hold, so they must
// start at zero.
void offsetLegs(QList<SpanLeg>& legs, double percent, const PriceOf& price, bool pooled) {
    // The open quantities are netted in this copy, and the qty of the legs stays as it was read.
    QList<qint64> q;
    for (const SpanLeg& l : legs) q << l.qty;
    for (int a = 0; a < q.size(); ++a)
        for (int b = a + 1; b < q.size(); ++b) {
            // Only two open legs of opposite sign offset each other. Once q[a] is used up, this
            // test also skips the rest of its inner loop.
            if (q[a] == 0 || q[b] == 0 || (q[a] > 0) == (q[b] > 0)) continue;
            const qint64 s = std::min(std::llabs(q[a]), std::llabs(q[b]));
            // With +100 and -40, s is 40: the first leg keeps +60, the second closes, and 40 is
            // charged as spread on the second. Equal sizes take the else branch, where subtracting
            // s brings q[a] to zero as well.
            if (std::llabs(q[a]) < std::llabs(q[b])) {
                q[b] += q[b] > 0 ? -s : s;
                q[a] = 0;
            } else {
                q[a] += q[a] > 0 ? -s : s;
                q[b] = 0;
            }
            // At price 200 and 15 percent, an offset quantity of 30 costs 200 * (15 * 30) / 300 =
            // 300, against 900 at the full rate.
            if (const auto p = price(legs[b].expiry)) {
                legs[b].spread += double(s);
                legs[b].spreadMargin += marginOf(*p, percent, double(s), true);
            }
        }
    if (!pooled) {
        for (int a = 0; a < q.size(); ++a)
            if (q[a] != 0)
                if (const auto p = price(legs[a].expiry)) {
                    // The open quantity keeps its sign here, while the margin is taken on its
                    // absolute value.
                    legs[a].nonSpread = double(q[a]);
                    legs[a].nonSpreadMargin = marginOf(*p, percent, double(std::llabs(q[a])), false);
                }
        return;
    }
    // After the pairing all open legs have the same sign, so the sum of absolute values is the
    // size of the net position. With +60 and +20 left, the last open leg carries 80, at its own
    // price and without a sign.
    qint64 n = 0;
    int last = -1;
    for (int a = 0; a < q.size(); ++a)
        if (q[a] != 0) {
            n += std::llabs(q[a]);
            last = a;
        }
    if (last >= 0)
        if (const auto p = price(legs[last].expiry)) {
            legs[last].nonSpread = double(n);
            legs[last].nonSpreadMargin = marginOf(*p, percent, double(n), false);
        }
}

void makeSpanWorkRows(const QSqlDatabase& db, const QString& owner) {
    // The temp table outlives the call within a session, so a second run has to drop the old one.
    // The pg_temp prefix keeps the drop away from a permanent table of the same name.
    db::execute(db, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(kWork));
    db::execute(db, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM %2").arg(kWork, db::qualified(owner, QStringLiteral("SPAN_NEW"))));
}

QList<QStringList> spanRows(const QSqlDatabase& db, const QString& client, const QString& symbol) {
    db::Query q(db,
                QStringLiteral("SELECT CLIENTCODE, SYMBOL, to_char(WDATE, 'DD-MM-YYYY'), QTY, SPREAD, SPREAD_MAR, NON_SPREAD, NONSPREAD_MAR, "
                               "INSTRUMENT_TYPE FROM %1 WHERE CLIENTCODE = ? AND SYMBOL = ? "
                               "ORDER BY CASE WHEN INSTRUMENT_TYPE = 'SLB' THEN 0 ELSE 1 END, WDATE")
                    .arg(kWork),
                {client, symbol});
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 9; ++c) row << q.text(c);
        out << row;
    }
    return out;
}

double calculateSpan(const QSqlDatabase& db, const QString& owner, const QString& client, const QString& symbol) {
    // A null percent counts as 0, which makes every margin of the symbol 0.
    const double percent =
        db::scalar(db, QStringLiteral("SELECT coalesce(MTMVALPER, 0) FROM %1 WHERE INSTRUMENT = ? LIMIT 1").arg(db::qualified(owner, QStringLiteral("FOMTMPER"))),
                   {symbol})
            .toDouble();
    // MINIFTY is priced from the NIFTY rows. The percent and the work rows still go by its own
    // symbol.
    const QString priced = symbol == QLatin1String("MINIFTY") ? QStringLiteral("NIFTY") : symbol;
    const QString prices = db::qualified(owner, QStringLiteral("REPCAT$_PARAM_FILE"));
    for (const QString& kind : {QStringLiteral("SLB"), QStringLiteral("OPT")}) {
        const bool slb = kind == QLatin1String("SLB");
        QList<SpanLeg> legs;
        db::Query q(db, QStringLiteral("SELECT WDATE, QTY FROM %1 WHERE CLIENTCODE = ? AND SYMBOL = ? AND %2 ORDER BY WDATE")
                            .arg(kWork, slb ? QStringLiteral("INSTRUMENT_TYPE = 'SLB'") : QStringLiteral("INSTRUMENT_TYPE IS DISTINCT FROM 'SLB'")),
                    {client, symbol});
        while (q.next()) {
            bool ok = false;
            const double qty = q.text(1).trimmed().toDouble(&ok);
            // Text that is no number, or a size beyond 32 bits, ends the calculation before a row
            // of this kind is updated.
            if (!ok || std::fabs(qty) > 2147483647.0)
                throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The quantity \"%1\" is not a whole number.").arg(q.text(1)));
            legs << SpanLeg{q.date(0), qint64(std::nearbyint(qty))};
        }
        const PriceOf price = [&](const QDate& expiry) -> std::optional<double> {
            // An SLB leg is priced by its own expiry. Options look for the row without an expiry,
            // so all option legs of the symbol share one price. A zero price is filtered out and
            // counts as no price.
            const QVariant p = db::scalar(
                db, QStringLiteral("SELECT PRICE FROM %1 WHERE INSTRUMENT_TYPE = 'C' AND PRICE <> 0 AND SYMBOL = ? AND INDEXTYPE = ? AND %2 LIMIT 1")
                        .arg(prices, slb ? QStringLiteral("EXPDATE = ?") : QStringLiteral("EXPDATE IS NULL")),
                slb ? QVariantList{priced, kind, expiry} : QVariantList{priced, kind});
            if (!p.isValid() || p.isNull()) return std::nullopt;
            return p.toDouble();
        };
        offsetLegs(legs, percent, price, !slb);
        // Legs whose results are zero are written too, so figures of an earlier calculation don't
        // remain in the rows.
        for (const SpanLeg& l : legs)
            db::execute(db, QStringLiteral("UPDATE %1 SET SPREAD = ?, SPREAD_MAR = ?, NON_SPREAD = ?, NONSPREAD_MAR = ? "
                                           "WHERE CLIENTCODE = ? AND SYMBOL = ? AND INSTRUMENT_TYPE = ? AND WDATE = ?")
                                .arg(kWork),
                            {l.spread, l.spreadMargin, l.nonSpread, l.nonSpreadMargin, client, symbol, kind, l.expiry});
    }
    // The total comes from the stored rows of both kinds, and it is 0 when the client has no rows
    // for the symbol.
    return db::scalar(db, QStringLiteral("SELECT coalesce(sum(coalesce(SPREAD_MAR, 0) + coalesce(NONSPREAD_MAR, 0)), 0) FROM %1 "
                                         "WHERE CLIENTCODE = ? AND SYMBOL = ?")
                              .arg(kWork),
                      {client, symbol})
        .toDouble();
}

}  // namespace reports::margin
