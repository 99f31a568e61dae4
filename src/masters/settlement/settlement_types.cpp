/*
 * Reads and writes settlement type rows, each found by station code and type letter together. One
 * column list serves both the selects and the insert, and rows are read back by position, so the
 * list, read() and the bound values must keep the same order. Saving tries an update first and
 * inserts only when no row matched.
 */
#include "masters/settlement/settlement_types.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace settlement {

namespace {

const common::Session& s() { return common::session(); }
QString table() { return s().table(QStringLiteral("SETTLETYPE")); }
// Reordering this list means reordering read() and the insert in SaveSettType, which binds
// station, type, description, the three gaps and the flag in this sequence.
const QString kColumns = QStringLiteral("STATION, SETTTYPE, SETTDES, TOGAP, PAYINGAP, PAYOUTGAP, DELVBROKAPPLIED");

SettType read(const db::Query& q) {
    // Anything but exactly "Y" reads as not applied, an empty column included.
    return {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6) == QLatin1String("Y")};
}

}  // namespace

QString ParameterStationCode() {
    const QString code =
        db::scalar(s().Con1, QStringLiteral("SELECT STATIONCODE FROM %1 LIMIT 1").arg(s().table(QStringLiteral("PARA"))))
            .toString();
    return code.isEmpty() ? QStringLiteral("N") : code;
}

std::optional<SettType> FindSettType(const QString& station, const QString& type) {
    db::Query q(s().Con1, QStringLiteral("SELECT %1 FROM %2 WHERE STATION = ? AND SETTTYPE = ? LIMIT 1").arg(kColumns, table()),
                {station, type});
    if (!q.next()) return std::nullopt;
    return read(q);
}

QList<SettType> ListSettTypes(const QString& station) {
    db::Query q(s().Con1, QStringLiteral("SELECT %1 FROM %2 WHERE STATION = ?").arg(kColumns, table()), {station});
    QList<SettType> out;
    while (q.next()) out.append(read(q));
    return out;
}

void SaveSettType(const SettType& r) {
    // The gaps come checked by the window (plain numbers or empty).
    const QVariantList values{r.description, r.toGap, r.payinGap, r.payoutGap,
                              r.brokerageApplied ? QStringLiteral("Y") : QStringLiteral("N")};
    // The gap is bound as text; the inner cast fixes the parameter as varchar before the outer one
    // makes it a number.
    const auto num = QStringLiteral("CAST(CAST(? AS varchar) AS numeric)");
    db::Transaction tx(s().Con1);
    // The values bind in SET order and the key follows them for the WHERE; the insert below puts
    // the key first.
    const int n = db::execute(s().Con1,
                              QStringLiteral("UPDATE %1 SET SETTDES = ?, TOGAP = %2, PAYINGAP = %2, PAYOUTGAP = %2, "
                                             "DELVBROKAPPLIED = ? WHERE STATION = ? AND SETTTYPE = ?")
                                  .arg(table(), num),
                              values + QVariantList{r.station, r.type});
    if (n == 0)
        db::execute(s().Con1,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, %3, %3, %3, ?)").arg(table(), kColumns, num),
                    QVariantList{r.station, r.type} + values);
    tx.commit();
}

int DeleteSettType(const QString& station, const QString& type) {
    return db::execute(s().Con1, QStringLiteral("DELETE FROM %1 WHERE STATION = ? AND SETTTYPE = ?").arg(table()),
                       {station, type});
}

}  // namespace settlement
