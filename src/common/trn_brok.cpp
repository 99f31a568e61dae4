/*
 * Sets the switch-off flag through set_config, whose last argument, true, ends it with the
 * transaction.
 */
#include "common/trn_brok.h"

#include "platform/db/db.h"

namespace common {

void switchOffTrnBrok(const QSqlDatabase& db) {
    db::scalar(db, QStringLiteral("SELECT set_config(?, 'Y', true)"), {kTrnBrokOffSetting});
}

}  // namespace common
