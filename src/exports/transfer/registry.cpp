/*
 * Reads and writes a company's DBMAST rows by segment code over the session's Con1 connection.
 * Reading gives a fallback row when the code has none. Writing checks rights and values first,
 * then locks the code, tries an UPDATE and inserts only when that changed nothing. Connection and
 * table name are taken from the session at each call, so nothing about the company is kept here.
 */
#include "exports/transfer/registry.h"

#include <QRegularExpression>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

namespace transfer {

namespace {

QSqlDatabase con() { return common::session().Con1; }
QString registry() { return common::session().table(QStringLiteral("DBMAST")); }
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
const QString kValidate = QStringLiteral("Validate");

}  // namespace

const QStringList& registryCodes() {
    static const QStringList codes{"NSE", "BSE", "FO", "COM", "DP", "NCUR", "BSEFO", "SPOT"};
    return codes;
}

RegistryRow loadRegistryRow(const QString& code) {
    db::Query q(con(), QStringLiteral("SELECT DBNAME, LINKNAME, SEP_DB, DBLINKW FROM %1 WHERE EXCHANGE = ? LIMIT 1").arg(registry()), {code});
    if (!q.next()) return {{}, {}, QStringLiteral("N"), {}};
    return {q.text(0), q.text(1), q.text(2), q.text(3)};
}

// An empty name fails the pattern, which is why saveRegistryRow tests for emptiness first.
// "FO_2024" (7 characters) passes; "FO-24" fails on the hyphen.
bool isServiceName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,8}$"));
    return plain.match(name).hasMatch();
}

void saveRegistryRow(const QString& code, const RegistryRow& row) {
    clients::requireRelatedChange(clients::RelatedChange::Administrator);
    if (code.isEmpty()) throw common::Refusal(kValidate, QStringLiteral("Exchange is Missing!"));
    if (!row.dbName.isEmpty() && !isServiceName(row.dbName))
        throw common::Refusal(kValidate, QStringLiteral("Database Name is the name of a connection service: letters, digits and "
                                                        "\"_\", at most 8. Nothing was saved."));
    db::Transaction tx(con());
    // Must come before the UPDATE: otherwise two sessions saving a code without a row could both
    // count 0 changed rows and both insert.
    common::lockRun(con(), common::session().user, QStringLiteral("DBMAST|") + code);
    // Both statements bind these four values and then the code, so the INSERT has to name EXCHANGE
    // last.
    const QVariantList values{textOrNull(row.dbName), textOrNull(row.linkName), textOrNull(row.sepDb), textOrNull(row.linkWeb)};
    // The first row of the code is changed; a second one is never added.
    const int changed = db::execute(con(),
                                    QStringLiteral("UPDATE %1 SET DBNAME = ?, LINKNAME = ?, SEP_DB = ?, DBLINKW = ? "
                                                   "WHERE ctid = (SELECT ctid FROM %1 WHERE EXCHANGE = ? LIMIT 1)")
                                        .arg(registry()),
                                    values + QVariantList{code});
    if (changed == 0)
        db::execute(con(), QStringLiteral("INSERT INTO %1 (DBNAME, LINKNAME, SEP_DB, DBLINKW, EXCHANGE) VALUES (?, ?, ?, ?, ?)").arg(registry()),
                    values + QVariantList{code});
    tx.commit();
}

}  // namespace transfer
