/*
 * Computes brokerage per lot in two steps: lotAmount looks up the fixed amount and chargeLots
 * writes the result to the trade rows in one update. brokcal joins them for closing rows and must
 * run inside the caller's transaction.
 */
#include "posting/bills/lot_brokerage.h"

#include <QStringList>

#include "common/day_lock.h"
#include "common/session.h"
#include "common/trn_brok.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace posting {

// The sort puts the client's own row first, then the latest start. With own rows from 1 April and
// 1 June both covering 10 June, the June amount wins, even over a common row that starts later.
db::Decimal lotAmount(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& brokType) {
    db::Query q(db,
                brokerage::sqlText(QStringLiteral(
                    "SELECT FIXAMT FROM {FIXBROKMAST} WHERE CLIENTCD IN (?, 'ZZZZZZ') AND BROKTYPE = ? "
                    "AND DATEFR <= ? AND DATETO >= ? "
                    "ORDER BY CASE WHEN CLIENTCD = 'ZZZZZZ' THEN 1 ELSE 0 END, DATEFR DESC LIMIT 1")),
                {client, brokType, day, day});
    return q.next() ? q.dec(0) : db::Decimal(0);
}

// A quantity of -150 with lot size 50 and amount 20 gives 150 / 50 x 20 = 60; a null lot size
// counts as 1. Without EXISTS, rows whose contract is not listed would get a null TRN_BROK from
// the subquery.
void chargeLots(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& exchange,
                const db::Decimal& amount, const QStringList& statuses, bool withPriceOnly) {
    const QString ex = brokerage::exchangeOf(exchange);
    QStringList marks;
    for (qsizetype i = 0; i < statuses.size(); ++i) marks << QStringLiteral("?");
    // Two contract rows of one name on the exchange fail the statement (more than one row).
    const QString sql = brokerage::sqlText(
        QStringLiteral("UPDATE {SLBTRNMAST} t SET BROKRECAL = 'Y', TRN_BROK = abs(t.TRN_QTY) / "
                       "  (SELECT coalesce(c.LOTSIZE, 1) FROM {CONTRACTS} c WHERE c.CONTNAME = t.SECURITYNAME "
                       "   AND coalesce(c.EXCHANGE, 'NFO') = ?) * ?::numeric "
                       "WHERE t.TRADE_DATE = ? AND t.CLIENTCODE = ? AND coalesce(t.EXCHANGE, 'NFO') = ? "
                       "AND t.TRADESTATUS IN (%1) %2 AND EXISTS (SELECT 1 FROM {CONTRACTS} c WHERE c.CONTNAME = t.SECURITYNAME "
                       "AND coalesce(c.EXCHANGE, 'NFO') = ?)")
            .arg(marks.join(QStringLiteral(", ")),
                 withPriceOnly ? QStringLiteral("AND coalesce(t.TRADEPRICE, 0) <> 0") : QString()));
    // The values must follow the order of the question marks; the statuses sit between the second
    // and third use of the exchange.
    QVariantList args{ex, brokerage::numText(amount), day, client, ex};
    for (const QString& s : statuses) args << s;
    args << ex;
    db::execute(db, sql, args);
}

void brokcal(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& exchange) {
    const QString ex = brokerage::exchangeOf(exchange);
    common::lockDay(db, common::session().user, ex, day);
    common::switchOffTrnBrok(db);
    const QString type = ex == QLatin1String("NFO") ? QStringLiteral("LOT") : QStringLiteral("BFOLOT");
    chargeLots(db, client, day, ex, lotAmount(db, client, day, type), {QStringLiteral("CL")}, true);
}

}  // namespace posting
