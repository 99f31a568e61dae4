/*
 * Deletes repeated rows from one of three tables and supplies the texts shown for each kind. A
 * DuplicateKind selects a Scope, and deleteDuplicates builds from it one DELETE that compares the
 * table with itself.
 */
#include "trades/utilities/duplicates.h"

#include <QStringList>

#include "platform/db/db.h"

namespace trades::utilities {

namespace {

struct Scope {
    const char* table;
    QStringList key;
    const char* rows;  // the rows considered, on alias %1; ? the date (and the exchange first for contracts)
};

Scope scopeOf(DuplicateKind kind) {
    switch (kind) {
    case DuplicateKind::Contracts: return {"CONTRACTS", {"EXCHANGE", "EXPIRYDATE", "CONTNAME"}, "%1.EXCHANGE = ? AND %1.EXPIRYDATE >= ?"};
    case DuplicateKind::ClosingPrices:
        // WDATE is left out of the key because the filter already pins it to one date on both
        // sides of the comparison.
        return {"FODAILYPRICE", {"EXCHANGE", "EXPIRYDATE", "CONTNAME", "STRIKEPRICE", "OPTIONTYPE"}, "%1.WDATE = ?"};
    case DuplicateKind::ExpiryPrices: return {"FOSYMBOLCLOSPRICE", {"EXCHANGE", "SYMBOL"}, "%1.WDATE = ?"};
    }
    return {};
}

}  // namespace

QString duplicateCaption(DuplicateKind kind) {
    switch (kind) {
    case DuplicateKind::Contracts: return QStringLiteral("Contract");
    case DuplicateKind::ClosingPrices: return QStringLiteral("Clos Price");
    case DuplicateKind::ExpiryPrices: return QStringLiteral("Expiry Price");
    }
    return {};
}

QString duplicateMessage(DuplicateKind kind) {
    switch (kind) {
    case DuplicateKind::Contracts: return QStringLiteral(" Contracts Deleted");
    case DuplicateKind::ClosingPrices: return QStringLiteral(" Daily price Deleted");
    case DuplicateKind::ExpiryPrices: return QStringLiteral(" Expiry Price Deleted");
    }
    return {};
}

int deleteDuplicates(const QSqlDatabase& db, const QString& owner, DuplicateKind kind, const QString& exchange, const QDate& day) {
    const Scope s = scopeOf(kind);
    // An empty (or null) key value matches nothing, so its row stays.
    QStringList same;
    // The cast to text lets a date or number column be compared with ''; testing d is enough,
    // since the equality gives o the same value.
    for (const QString& k : s.key)
        same << QStringLiteral("o.%1 = d.%1 AND nullif(d.%1::text, '') IS NOT NULL").arg(k);
    const QString rows = QString::fromLatin1(s.rows);
    const bool contracts = kind == DuplicateKind::Contracts;
    QVariantList args;
    // The filter stands in the statement twice, for d and then for o, so its values are bound
    // twice.
    if (contracts) args << exchange.trimmed() << day << exchange.trimmed() << day;
    else args << day << day;
    // With equal keys at ROWID 4, 7 and 9, rows 7 and 9 each find a lower one and go.
    return db::execute(db, QStringLiteral("DELETE FROM %1 d WHERE %2 AND EXISTS (SELECT 1 FROM %1 o WHERE %3 AND o.ROWID < d.ROWID AND %4)")
                               .arg(db::qualified(owner, QString::fromLatin1(s.table)), rows.arg(QStringLiteral("d")), rows.arg(QStringLiteral("o")),
                                    same.join(QStringLiteral(" AND "))),
                       args);
}

}  // namespace trades::utilities
