/*
 * Reads, saves, deletes and lists rows of SHAREMST over the session's Con1 connection, with each
 * value bound and only table and column names put into the SQL text. saveScrip() chooses between
 * update and insert by the number of rows its update touched, so a caller needs no readScrip()
 * beforehand. None of the functions opens a transaction of its own.
 */
#include "holdings/collateral/scrip_master.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }
}  // namespace

std::optional<Scrip> readScrip(const QString& code) {
    // The format keeps at least one digit before the point and exactly two after it, so 12.5 reads
    // "12.50" and 0.5 reads "0.50".
    db::Query q(con(), QStringLiteral("SELECT SH_NAME, SH_SYMBOL, SH_SERIES, ISINCODE, to_char(coalesce(VARIANCE, 0), 'FM9999999999990.00') "
                                      "FROM %1 WHERE SH_CODE = ?")
                           .arg(table("SHAREMST")),
                {code});
    if (!q.next()) return std::nullopt;
    return Scrip{code, q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
}

db::Decimal varianceOf(const QString& text) { return db::decimalFromText(common::leadingNumber(text)); }

SaveOutcome saveScrip(const Scrip& s) {
    if (s.code.isEmpty() || s.symbol.isEmpty()) return SaveOutcome::Nothing;
    // The code comes last because SH_CODE is the last placeholder of both statements below, which
    // lets the UPDATE and the INSERT share one list.
    const QVariantList values{db::bindValue(s.name), db::bindValue(s.symbol), db::bindValue(s.series),
                              db::bindValue(s.isin), db::decimalToText(varianceOf(s.variance)), s.code};
    const int updated = db::execute(con(), QStringLiteral("UPDATE %1 SET SH_NAME = ?, SH_SYMBOL = ?, SH_SERIES = ?, ISINCODE = ?, "
                                                          "VARIANCE = ?::numeric WHERE SH_CODE = ?")
                                               .arg(table("SHAREMST")),
                                    values);
    if (updated > 0) return SaveOutcome::Updated;
    db::execute(con(), QStringLiteral("INSERT INTO %1 (SH_NAME, SH_SYMBOL, SH_SERIES, ISINCODE, VARIANCE, SH_CODE) "
                                      "VALUES (?, ?, ?, ?, ?::numeric, ?)")
                           .arg(table("SHAREMST")),
                values);
    return SaveOutcome::Inserted;
}

int deleteScrip(const QString& code) {
    if (code.isEmpty()) return 0;
    return db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE SH_CODE = ?").arg(table("SHAREMST")), {code});
}

kit::PickList scripList(const QString* search, ScripSearch by) {
    QString sql = QStringLiteral("SELECT SH_NAME, SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE, SH_NODFROM, SH_NODTO, SH_SETTNO FROM %1")
                      .arg(table("SHAREMST"));
    QVariantList args;
    if (search) {
        // A placeholder cannot stand for a column name, so the column is picked from these fixed
        // names and only the search text is bound.
        const char* column = by == ScripSearch::Name ? "SH_NAME" : by == ScripSearch::Isin ? "ISINCODE" : "SH_SYMBOL";
        // An empty or null search text is a prefix of everything and keeps each row whose searched
        // column has a value. A null column makes starts_with() null, which drops the row.
        sql += QStringLiteral(" WHERE SH_CODE IS NOT NULL AND starts_with(%1, coalesce(?::text, ''))").arg(QLatin1String(column));
        args << *search;
    }
    sql += QStringLiteral(" ORDER BY SH_NAME");
    kit::PickList l;
    l.headers = {QStringLiteral("Scrip Name"), QStringLiteral("Scrip Code"), QStringLiteral("Symbol"),
                 QStringLiteral("Series"), QStringLiteral("ISINCODE"), QStringLiteral("NODFROM"), QStringLiteral("NODTO"),
                 QStringLiteral("SETTNO")};
    db::Query q(con(), sql, args);
    while (q.next())
        l.rows << QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4),
                              common::dateText(q.date(5)), common::dateText(q.date(6)), q.text(7)};
    return l;
}

}  // namespace collateral
