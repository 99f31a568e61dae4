/*
 * Carries the price grid in both directions. showSecurityRates() lists the stored prices, or the
 * scrip master when there are none, and saveSecurityRates() makes the grid's rows the whole
 * content of the table. A price whose row is missing from the saved grid is therefore gone
 * afterwards.
 */
#include "holdings/collateral/security_rates.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }
}  // namespace

QList<QStringList> showSecurityRates(bool removeClosingPrice) {
    const QString prices = table("SECURITYVALUEPRICE");
    if (removeClosingPrice) db::execute(con(), QStringLiteral("DELETE FROM %1").arg(prices));
    // Tested after the optional delete, so clearing the prices leads straight to the list of the
    // scrip master at "0".
    const bool empty = !db::exists(con(), QStringLiteral("SELECT 1 FROM %1").arg(prices));
    db::Query q(con(), empty ? QStringLiteral("SELECT SH_CODE, SH_NAME, '0' FROM %1 ORDER BY SH_CODE").arg(table("SHAREMST"))
                             : QStringLiteral("SELECT p.SCRIPCD, s.SH_NAME, p.CLOSPRICE FROM %1 p JOIN %2 s ON s.SH_CODE = p.SCRIPCD "
                                              "ORDER BY p.SCRIPCD, p.ROWID")
                                   .arg(prices, table("SHAREMST")));
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.text(0), q.text(1), q.text(2)};
    return rows;
}

int saveSecurityRates(const QList<RateRow>& rows) {
    QList<QVariantList> taken;
    for (int i = 0; i < rows.size(); ++i) {
        const QString code = rows.at(i).code.trimmed();
        if (code.isEmpty()) continue;
        QString rate;
        // Rows without a code are skipped but still counted: with row 1 blank and a bad rate in
        // row 2, the message says row 2.
        if (!common::readNumber(rows.at(i).rate, &rate))
            throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Row %1: the closing rate of %2 is not a number").arg(i + 1).arg(code),
                                  ui::Icon::Information);
        taken << QVariantList{code, rate};
    }
    // Each rate has been read by now, so a refusal above leaves the stored prices untouched.
    db::Transaction tx(con());
    const QString prices = table("SECURITYVALUEPRICE");
    db::execute(con(), QStringLiteral("DELETE FROM %1").arg(prices));
    for (const QVariantList& row : taken)
        db::execute(con(), QStringLiteral("INSERT INTO %1 (SCRIPCD, CLOSPRICE) VALUES (?, ?::numeric)").arg(prices), row);
    tx.commit();
    return static_cast<int>(taken.size());
}

}  // namespace collateral
