/*
 * Lists, adds, changes and deletes rows of FOBRANCHFILE, and keeps two rows from sharing a key.
 * Input passes through cleaned first, so the checks, the key comparison and the stored values all
 * see the same trimmed text. Adding and changing then run check, open a transaction, lock the
 * table, run refuseRepeat and write; the lock has to come before refuseRepeat for its answer to
 * hold until the commit. Deleting only needs the key. Refusals are thrown, so a refused call never
 * reaches its commit.
 */
#include "trades/utilities/branch_ids.h"

#include "common/refusal.h"
#include "platform/db/db.h"

namespace trades::utilities {

namespace {

// Builds the refusal without throwing it; callers write the throw themselves.
common::Refusal refusal(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); }

// Gives the exchange in the form the SQL compares: " nfo " becomes "NFO", and a blank one also
// becomes "NFO", matching the coalesce(nullif(...)) used on the column.
QString exchangeOf(const QString& exchange) {
    const QString x = exchange.trimmed().toUpper();
    return x.isEmpty() ? QStringLiteral("NFO") : x;
}

// Codes are upper-cased, while branch code, CTCL ID, prefix and remarks keep their case and are
// only trimmed. Two prefixes that differ in case are therefore different keys.
BranchRow cleaned(const BranchRow& r) {
    BranchRow c;
    c.recordType = r.recordType.trimmed().toUpper();
    c.exchange = exchangeOf(r.exchange);
    c.branchCode = r.branchCode.trimmed();
    c.clientId = r.clientId.trimmed().toUpper();
    c.proClient = r.proClient.trimmed().toUpper();
    c.brokerCode = r.brokerCode.trimmed().toUpper();
    c.ctclId = r.ctclId.trimmed();
    c.prefix = r.prefix.trimmed();
    c.station = r.station.trimmed().toUpper();
    c.remarks = r.remarks.trimmed();
    return c;
}

// The row's key as a condition on alias f, bound by keyValues.
const QString kKey = QStringLiteral(
    "coalesce(f.RECORDTYPE, '') = coalesce(CAST(? AS varchar), '') AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ? AND f.BRANCHCODE = ? "
    "AND coalesce(f.PREFIX, '') = coalesce(CAST(? AS varchar), '') AND coalesce(f.CTCLID, '') = coalesce(CAST(? AS varchar), '')");
// The order must follow the placeholders of kKey, where prefix comes before CTCL ID, the reverse
// of their order in values.
QVariantList keyValues(const BranchRow& r) {
    return {r.recordType, r.exchange, r.branchCode, r.prefix, r.ctclId};
}

// Expects a cleaned row: the widths are measured on trimmed text and the codes are looked up in
// upper case. It runs before the transaction opens, so the client master lookups do not hold the
// table lock.
void check(const QSqlDatabase& db, const QString& owner, const BranchRow& r) {
    if (r.branchCode.isEmpty()) throw refusal(QStringLiteral("Branch Id is Missing!"));
    const struct {
        const QString& value;
        int width;
        const char* caption;
    } widths[] = {{r.branchCode, 15, "Branch Id"}, {r.clientId, 10, "Client Code"}, {r.proClient, 10, "Pro Client"},
                  {r.brokerCode, 10, "Broker Code"}, {r.ctclId, 16, "CTCL ID"}, {r.prefix, 20, "Prefix"},
                  {r.station, 1, "Station"}, {r.remarks, 10, "Remarks"}};
    for (const auto& w : widths)
        if (w.value.size() > w.width)
            throw refusal(QStringLiteral("\"%1\" takes at most %2 characters.").arg(QLatin1String(w.caption)).arg(w.width));
    // The three codes are optional: an empty one is skipped, and one that is filled in must exist
    // as PAR_CODE in PARTYMST.
    for (const QString* code : {&r.clientId, &r.proClient, &r.brokerCode})
        if (!code->isEmpty() &&
            !db::exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(db::qualified(owner, QStringLiteral("PARTYMST"))), {*code}))
            throw refusal(QStringLiteral("Invalid Client Code\n%1 is not in the client master.").arg(*code));
}

// Must run under the table lock, otherwise another workstation could add the key between this
// query and the write. A null was means a new row, where any row with the key refuses it.
void refuseRepeat(const QSqlDatabase& db, const QString& owner, const BranchRow& r, const BranchRow* was) {
    QString sql = QStringLiteral("SELECT 1 FROM %1 f WHERE %2").arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE")), kKey);
    QVariantList args = keyValues(r);
    // A changed row must not collide with itself. If only the remarks change, old and new key are
    // equal, so the query asks for key K and not key K and finds nothing. If the new key belongs
    // to another row, that row still matches and the change is refused.
    if (was) {
        sql += QStringLiteral(" AND NOT (") + kKey + QLatin1Char(')');
        args << keyValues(*was);
    }
    if (db::exists(db, sql, args))
        throw refusal(QStringLiteral("Record Already Exist!\nAnother row of this type and exchange has the same Branch Id, Prefix and CTCL ID."));
}

// The order must match the column lists of both the INSERT and the UPDATE, since the values are
// bound by position.
QVariantList values(const BranchRow& r) {
    return {r.recordType, r.exchange, r.branchCode, r.clientId, r.proClient, r.brokerCode, r.ctclId, r.prefix, r.station, r.remarks};
}

}  // namespace

// The order is part of the contract: cruser::recordType takes the entry at the index of the
// checked option button. A new type needs a button at the same position. The first entry has the
// empty type, which the SQL treats the same as a null RECORDTYPE.
const QList<BranchRecordType>& branchRecordTypes() {
    static const QList<BranchRecordType> types = {
        {QStringLiteral("Branch Id"), QString()},
        {QStringLiteral("Valid Branch/TM"), QStringLiteral("A")},
        {QStringLiteral("Prefix In ClientCode"), QStringLiteral("P")},
        {QStringLiteral("Valid Code"), QStringLiteral("V")},
        {QStringLiteral("Valid Code For MG13 Import"), QStringLiteral("M")},
        {QStringLiteral("Valid CTCL ID"), QStringLiteral("C")},
    };
    return types;
}

// The selected columns follow the member order of BranchRow, because each row is filled by
// position. RECORDTYPE and EXCHANGE come back normalised, so a row stored without an exchange is
// returned as NFO and can be handed straight to a change or delete.
QList<BranchRow> branchRows(const QSqlDatabase& db, const QString& owner, const QString& recordType, const QString& exchange) {
    db::Query q(db, QStringLiteral("SELECT coalesce(RECORDTYPE, ''), coalesce(nullif(EXCHANGE, ''), 'NFO'), BRANCHCODE, CLIENTID, PROCLIENT, BROKERCODE, "
                                   "CTCLID, PREFIX, STATION, REMARKS FROM %1 WHERE coalesce(RECORDTYPE, '') = coalesce(CAST(? AS varchar), '') "
                                   "AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ? ORDER BY BRANCHCODE, PREFIX, CTCLID")
                        .arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE"))),
                {recordType.trimmed().toUpper(), exchangeOf(exchange)});
    QList<BranchRow> out;
    while (q.next())
        out << BranchRow{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8), q.text(9)};
    return out;
}

void addBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& given) {
    const BranchRow r = cleaned(given);
    check(db, owner, r);
    db::Transaction tx(db);
    // Two workstations adding one key: the second waits here and then finds the first's row.
    db::execute(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE"))));
    // The lock mode conflicts with itself and with the lock that ordinary writes take, so no other
    // session can insert this key before the commit. Plain reads carry on.
    refuseRepeat(db, owner, r, nullptr);
    db::execute(db, QStringLiteral("INSERT INTO %1 (RECORDTYPE, EXCHANGE, BRANCHCODE, CLIENTID, PROCLIENT, BROKERCODE, CTCLID, PREFIX, STATION, REMARKS) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE"))),
                values(r));
    tx.commit();
}

// The old row is cleaned as well, so its key values have the same form as those bound for the new
// one.
void changeBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& before, const BranchRow& given) {
    const BranchRow was = cleaned(before);
    const BranchRow r = cleaned(given);
    check(db, owner, r);
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE"))));
    refuseRepeat(db, owner, r, &was);
    // The ten new values are bound first, then the five of the old key, in the order the
    // placeholders appear in SET and WHERE.
    const int n = db::execute(db, QStringLiteral("UPDATE %1 f SET RECORDTYPE = ?, EXCHANGE = ?, BRANCHCODE = ?, CLIENTID = ?, PROCLIENT = ?, BROKERCODE = ?, "
                                                 "CTCLID = ?, PREFIX = ?, STATION = ?, REMARKS = ? WHERE %2")
                                      .arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE")), kKey),
                              values(r) + keyValues(was));
    // Zero rows means the old key is gone, even though the new one was free. Throwing here skips
    // the commit.
    if (n == 0) throw refusal(QStringLiteral("Record Not Found!\nThe row was changed or deleted meanwhile; list the rows again."));
    tx.commit();
}

// Only the five key fields choose the row; the other fields of the given row are ignored. A single
// statement finds and removes it, so there is no earlier lookup that could go stale.
void deleteBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& given) {
    const BranchRow r = cleaned(given);
    const int n = db::execute(db, QStringLiteral("DELETE FROM %1 f WHERE %2").arg(db::qualified(owner, QStringLiteral("FOBRANCHFILE")), kKey), keyValues(r));
    if (n == 0) throw refusal(QStringLiteral("Record Not Found!\nThe row was changed or deleted meanwhile; list the rows again."));
}

}  // namespace trades::utilities
