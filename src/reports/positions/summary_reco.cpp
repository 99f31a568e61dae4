/*
 * One query takes the trade book's keys and subtracts the summary table's with EXCEPT; both sides
 * come from the same SELECT text, so they can't drift apart in columns or formats.
 */
#include "reports/positions/summary_reco.h"

#include "platform/db/db.h"

namespace positions {

QList<QStringList> missingSummaryKeys(const QSqlDatabase& db, const QString& owner) {
    const QString keys = QStringLiteral(
        "SELECT to_char(TRADE_DATE, 'dd-mm-yyyy') AS TDATE, CLIENTCODE AS CODE, TRADESTATUS AS STATUS, SYMBOL, "
        "to_char(EXPIRYDATE, 'dd-mm-yyyy') AS EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, "
        "coalesce(nullif(EXCHANGE, ''), 'NFO') AS EXCH FROM %1");
    // EXCEPT works on sets: a key shared by several missing trades comes back once, and NULL
    // matches NULL.
    db::Query q(db, keys.arg(db::qualified(owner, QStringLiteral("SLBTRNMAST"))) + QStringLiteral(" EXCEPT ") +
                        keys.arg(db::qualified(owner, QStringLiteral("SLBTRNMAST_SUMM"))));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 8; ++c) row << q.text(c);
        rows << row;
    }
    return rows;
}

}  // namespace positions
