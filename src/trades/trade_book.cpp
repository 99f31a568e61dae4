/*
 * Switches a PostgreSQL setting to 'Y' until the current transaction ends.
 */
#include "trades/trade_book.h"

#include "platform/db/db.h"

namespace trades {

void switchOffTrnBrok(const QSqlDatabase& db) {
    db::scalar(db, QStringLiteral("SELECT set_config(?, 'Y', true)"), {kTrnBrokOffSetting});
}

}  // namespace trades
