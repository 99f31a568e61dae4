#include "exports/outside/tessal_files.h"

#include <QStringList>

#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {
QString number(const db::Query& q, int column) { return common::defaultNumberText(q.text(column)); }

// The codes of one kind of the exclusion grid, joined by the unit separator the statement splits at.
QString codesOf(const QList<Exclusion>& rows, const char* type) {
    QStringList codes;
    for (const Exclusion& e : rows)
        if (e.type == QLatin1String(type) && !e.code.isEmpty()) codes << e.code;
    return codes.join(QChar(0x1f));
}
}  // namespace

QString positionFilePath() { return defaultFile(QStringLiteral("nse.txt")); }

bool closingRatesExist(const QSqlDatabase& db, const QString& owner, const QDate& date) {
    return db::exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? LIMIT 1").arg(db::qualified(owner, "FODAILYPRICE")),
                      {date});
}

qint64 writePositionFile(const QSqlDatabase& db, const QString& owner, const PositionFileRequest& r, const QString& path) {
    // The trades are summed per position first, so the client and price joins, the filters on them
    // and the sort see one row per position instead of one per trade; every trade column read
    // later is a key of that sum, so summing the sums gives the same totals. The order names all
    // the keys so that positions alike in the leading ones always come out the same way. A
    // position without a price row is written with price 0, whatever its exchange.
    const QString org = r.withOrgClientId ? QStringLiteral(", t.ORGCLIENTID") : QString();
    const QString sql =
        QStringLiteral(
            "WITH para AS (SELECT NSETRDID, FOCMID FROM %1 LIMIT 1), "
            "t AS (SELECT CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE%6, "
            " sum(TRN_QTY) AS TRN_QTY FROM %2 "
            " WHERE EXPIRYDATE >= ? AND TRADE_DATE <= ? AND coalesce(TRADESTATUS, '') NOT IN ('BF', 'CF') "
            " AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ? "
            " AND (NOT CAST(? AS boolean) OR ORGCLIENTID = (SELECT NSETRDID FROM para)) "
            " GROUP BY CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE%6) "
            "SELECT coalesce(nullif(p.SHORTNM, ''), t.CLIENTCODE), t.INSTRUMENT_TYPE, t.SYMBOL, t.SECURITYNAME, t.EXPIRYDATE, "
            "t.OPTIONTYPE, t.STRIKEPRICE, coalesce(d.CLOSPRICE, 0), sum(t.TRN_QTY), "
            "CASE WHEN coalesce(p.BRANCHIND, '') = coalesce(CAST(? AS varchar), '') THEN para.NSETRDID ELSE t.CLIENTCODE END%5 "
            "FROM t CROSS JOIN para JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE "
            "LEFT JOIN %4 d ON d.WDATE = ? AND d.CONTNAME = t.SECURITYNAME "
            " AND coalesce(d.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) "
            " AND coalesce(nullif(d.OPTIONTYPE, ''), 'FX') = coalesce(nullif(t.OPTIONTYPE, ''), 'FX') "
            " AND coalesce(nullif(d.EXCHANGE, ''), 'NFO') = ? "
            "WHERE t.CLIENTCODE IS DISTINCT FROM para.FOCMID "
            " AND NOT coalesce(t.CLIENTCODE = ANY (string_to_array(CAST(? AS varchar), ',')), false) "
            " AND NOT coalesce(coalesce(nullif(p.BRANCHIND, ''), 'HO') = ANY (string_to_array(CAST(? AS varchar), chr(31))), false) "
            " AND NOT coalesce(p.GROUPCLIENT = ANY (string_to_array(CAST(? AS varchar), chr(31))), false) "
            " AND NOT coalesce(t.CLIENTCODE = ANY (string_to_array(CAST(? AS varchar), chr(31))), false) "
            "GROUP BY t.CLIENTCODE, p.SHORTNM, t.INSTRUMENT_TYPE, t.SYMBOL, t.SECURITYNAME, t.EXPIRYDATE, t.OPTIONTYPE, "
            " t.STRIKEPRICE, d.CLOSPRICE, 10%5 "
            "HAVING sum(t.TRN_QTY) <> 0 "
            "ORDER BY t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, t.OPTIONTYPE%5, "
            " p.SHORTNM, t.SECURITYNAME, d.CLOSPRICE, 10")
            .arg(db::qualified(owner, "PARA"), db::qualified(owner, "SLBTRNMAST"), db::qualified(owner, "PARTYMST"),
                 db::qualified(owner, "FODAILYPRICE"), org, r.withOrgClientId ? QStringLiteral(", ORGCLIENTID") : QString());
    const QString exchange = r.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : r.exchange.trimmed();
    db::Query q(db);
    q.streamRows();
    q.exec(sql, {r.asOn, r.asOn, exchange, r.onlyPro, r.proBranch.trimmed(), r.closingDate, exchange, r.ignoreClients,
                 codesOf(r.exclusions, "BRANCH"), codesOf(r.exclusions, "GROUPCLIENT"), codesOf(r.exclusions, "CLIENT")});
    files::LineFile out(path, files::LineFile::Encoding::Ansi, files::Access::Group);
    while (q.next()) {
        QStringList f{q.text(0), q.text(1), q.text(2), q.text(3), common::defaultDateText(q.date(4)), q.text(5), number(q, 6),
                      number(q, 7), number(q, 8), q.text(9)};
        if (r.withOrgClientId) f << q.text(10);
        out.line(f.join(QLatin1Char(',')));
    }
    out.commit();
    return out.lines();
}

qint64 writeHoldingFile(const QSqlDatabase& db, const QString& owner, bool shortName, const QString& path,
                        const Progress& progress) {
    const QString sum = QStringLiteral("coalesce(c.DEM_CR, 0) + coalesce(c.DEMBSE_CR, 0) + coalesce(c.DEM_DR, 0) + coalesce(c.DEMBSE_DR, 0)");
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT CASE WHEN CAST(? AS boolean) THEN p.SHORTNM ELSE p.PAR_CODE END, %3 "
                          "FROM %1 c JOIN %2 p ON p.PAR_CODE = c.CODE WHERE %3 <> 0 ORDER BY p.PAR_CODE")
               .arg(db::qualified(owner, "CAPPCR"), db::qualified(owner, "PARTYMST"), sum),
           {shortName});
    files::LineFile out(path, files::LineFile::Encoding::Ansi, files::Access::Group);
    while (q.next()) {
        out.line(q.text(0) + QLatin1Char(',') + number(q, 1));
        if (progress) progress(out.lines());
    }
    out.commit();
    return out.lines();
}

qint64 writeMtmFile(const QSqlDatabase& db, const QString& owner, const QString& path, const Progress& progress) {
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT INSTRUMENT, LOTSIZE, MTMVALPER FROM %1 WHERE coalesce(INSTRUMENT, '') <> '' ORDER BY INSTRUMENT")
               .arg(db::qualified(owner, "FOMTMPER")));
    // No client data, and read by the live position product, which may run as another user.
    files::LineFile out(path, files::LineFile::Encoding::Ansi, files::AtomicFile::Access::Shared);
    while (q.next()) {
        out.line(QStringList{q.text(0), number(q, 1), number(q, 2)}.join(QLatin1Char(',')));
        if (progress) progress(out.lines());
    }
    out.commit();
    return out.lines();
}

}  // namespace outside
