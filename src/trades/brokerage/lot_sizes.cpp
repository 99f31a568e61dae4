/*
 * Finds the contracts of one exchange that have no lot size and writes back the sizes typed for
 * them. Both directions treat a NULL and a 0 LOTSIZE alike as missing and an empty EXCHANGE column
 * as NFO, so a row listed by the query can also be met by the update.
 */
#include "trades/brokerage/lot_sizes.h"

#include "common/refusal.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

// CONTRACTS may hold several rows of one name, so they are grouped and the smallest type, symbol
// and expiry stand for the group. The nearest expiry comes first, then the name. An invalid from
// is bound as NULL, which switches the expiry condition off.
QList<LotSizeRow> contractsWithoutLotSize(const QString& exchange, const QDate& from) {
    db::Query q(con(),
                sqlText(QStringLiteral("SELECT CONTNAME, min(INSTRUMENT_TYPE), min(SYMBOL), min(EXPIRYDATE) FROM {CONTRACTS}\n"
                                       "WHERE coalesce(EXCHANGE, 'NFO') = ? AND coalesce(LOTSIZE, 0) = 0\n"
                                       "  AND (CAST(? AS date) IS NULL OR EXPIRYDATE >= CAST(? AS date))\n"
                                       "GROUP BY CONTNAME ORDER BY 4, 1")),
                {exchangeOf(exchange), from.isValid() ? QVariant(from) : QVariant(), from.isValid() ? QVariant(from) : QVariant()});
    QList<LotSizeRow> rows;
    while (q.next()) rows << LotSizeRow{q.text(0), q.text(1), q.text(2), common::dateText(q.date(3)), QString()};
    return rows;
}

void saveLotSizes(const QString& exchange, const QList<LotSizeRow>& rows) {
    // The whole list is parsed before the transaction opens, so a bad entry in the last row
    // refuses while nothing has been written. "50" passes; "50.5", "0" and "-5" refuse, and a
    // blank is skipped.
    QList<std::pair<QString, qint64>> typed;
    for (const LotSizeRow& r : rows) {
        const QString text = r.lotSize.trimmed();
        if (text.isEmpty()) continue;
        bool whole = false;
        const qint64 lot = text.toLongLong(&whole);
        if (!whole || lot <= 0)
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("The Lot Size of %1 must be a whole number above 0.").arg(r.contract));
        typed.append({r.contract, lot});
    }
    // A save of nothing would say "Successfully Saved" while the contracts still hold back their trades.
    if (typed.isEmpty() && !rows.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("No Lot Size was typed: type each contract's lot size in the \"Lot Size\" column."));
    db::Transaction tx(con());
    // The LOTSIZE condition leaves a size that is already there alone. If the list names a
    // contract twice, the first entry therefore stays.
    for (const auto& [contract, lot] : typed)
        db::execute(con(),
                    sqlText(QStringLiteral("UPDATE {CONTRACTS} SET LOTSIZE = ? WHERE CONTNAME = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                                           "AND coalesce(LOTSIZE, 0) = 0")),
                    {lot, contract, exchangeOf(exchange)});
    tx.commit();
}

}  // namespace brokerage
