#include "exports/outside/ft_position_file.h"

#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "posting/files/ft_position_line.h"

namespace outside {

namespace {
// Every source gives the same columns: client, dealer, instrument type, symbol, expiry, strike,
// option type, net quantity, the long and the short value (NULL when the contract has no price).
const char* const kPositions =
    "SELECT CASE WHEN CAST(? AS boolean) THEN p.SHORTNM ELSE p.PAR_CODE END, p.OPERATOR, s.INSTRUMENT_TYPE, s.SYMBOL, "
    " s.EXPIRY_DATE, s.STRIKE_PRICE, nullif(s.OPTIONTYPE, 'FF'), %NET, "
    " CASE WHEN %NET > 0 THEN %NET * d.CLOSPRICE ELSE 0 END, CASE WHEN %NET < 0 THEN -%NET * d.CLOSPRICE ELSE 0 END "
    "FROM %POSITION s JOIN %PARTYMST p ON p.PAR_CODE = s.CLIENTCD "
    "LEFT JOIN %FODAILYPRICE d ON d.WDATE = s.PDATE AND d.CONTNAME = s.CONTNAME AND left(d.CONTNAME, 6) = s.INSTRUMENT_TYPE "
    " AND coalesce(nullif(d.OPTIONTYPE, ''), 'FF') = coalesce(nullif(s.OPTIONTYPE, ''), 'FF') "
    " AND coalesce(d.STRIKEPRICE, 0) = coalesce(s.STRIKE_PRICE, 0) "
    "WHERE s.PDATE = ? "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, d.CLOSPRICE "
    "ORDER BY 1, 3, 4, 5, 6, 7";

// The open trades of the date in the NFO book, the clearing member's own left out.
const char* const kTrades =
    "FROM %SLBTRNMAST t JOIN %PARTYMST p ON p.PAR_CODE = t.CLIENTCODE "
    "LEFT JOIN %BRANCHMST b ON b.CODE = p.BRANCHIND "
    "LEFT JOIN %FODAILYPRICE d ON d.WDATE = ? AND d.CONTNAME = t.SECURITYNAME "
    " AND coalesce(d.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) "
    " AND coalesce(nullif(d.OPTIONTYPE, ''), 'FX') = coalesce(nullif(t.OPTIONTYPE, ''), 'FX') "
    " AND coalesce(nullif(d.EXCHANGE, ''), 'NFO') = coalesce(nullif(t.EXCHANGE, ''), 'NFO') "
    "WHERE t.EXPIRYDATE >= ? AND t.TRADE_DATE <= ? AND coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF') "
    " AND t.CLIENTCODE IS DISTINCT FROM (SELECT FOCMID FROM %PARA LIMIT 1) "
    " AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = 'NFO' ";

// SLB contracts (stored as futures) are valued at their price; the others carry 1 on their side.
const char* const kOdin =
    "SELECT CASE WHEN CAST(? AS boolean) THEN p.SHORTNM ELSE p.PAR_CODE END, "
    " coalesce(nullif(p.OPERATOR, ''), nullif(b.CTCLBRANCHCODE, ''), 'TEST'), t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, "
    " t.STRIKEPRICE, nullif(t.OPTIONTYPE, 'FF'), sum(t.TRN_QTY), "
    " CASE WHEN sum(t.TRN_QTY) <= 0 THEN 0 WHEN left(t.INSTRUMENT_TYPE, 3) IN ('FUT', 'SLB') THEN sum(t.TRN_QTY) * d.CLOSPRICE ELSE 1 END, "
    " CASE WHEN sum(t.TRN_QTY) >= 0 THEN 0 WHEN left(t.INSTRUMENT_TYPE, 3) IN ('FUT', 'SLB') THEN -sum(t.TRN_QTY) * d.CLOSPRICE ELSE 1 END "
    "%TRADES"
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, d.CLOSPRICE HAVING sum(t.TRN_QTY) <> 0 "
    "ORDER BY 1, 3, 4, 5, 6, 7";

const char* const kUserIds =
    "SELECT t.USERID, t.USERID, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, nullif(t.OPTIONTYPE, 'FF'), "
    " sum(t.TRN_QTY), "
    " CASE WHEN sum(t.TRN_QTY) > 0 THEN sum(t.TRN_QTY * d.CLOSPRICE) ELSE 0 END, "
    " CASE WHEN sum(t.TRN_QTY) < 0 THEN -sum(t.TRN_QTY * d.CLOSPRICE) ELSE 0 END "
    "%TRADES"
    "GROUP BY t.USERID, t.INSTRUMENT_TYPE, t.SYMBOL, t.SECURITYNAME, t.EXPIRYDATE, t.OPTIONTYPE, t.STRIKEPRICE, d.CLOSPRICE "
    "HAVING sum(t.TRN_QTY) <> 0 "
    "ORDER BY 1, 3, 4, 5, 6, 7";

QString statement(const char* form, const QString& owner) {
    QString sql = QLatin1String(form);
    sql.replace(QLatin1String("%TRADES"), QLatin1String(kTrades));
    sql.replace(QLatin1String("%NET"),
                QLatin1String("sum(coalesce(s.BFLONGQTY, 0) + coalesce(s.BOPEN_QTY, 0) - coalesce(s.BFSHORTQTY, 0) - coalesce(s.SOPEN_QTY, 0))"));
    for (const char* t : {"POSITION", "PARTYMST", "FODAILYPRICE", "SLBTRNMAST", "BRANCHMST", "PARA"})
        sql.replace(QLatin1Char('%') + QLatin1String(t), db::qualified(owner, QLatin1String(t)));
    return sql;
}
}  // namespace

QString ftDefaultPath(const QDate& date) {
    return defaultFile(QStringLiteral("Position_") + date.toString(QStringLiteral("dd-MM-yyyy")));
}

qint64 writeFtExport(const QSqlDatabase& db, const QString& owner, const FtRequest& r, const QString& path,
                     const std::function<void(qint64)>& progress) {
    db::Query q(db);
    q.streamRows();
    switch (r.source) {
    case FtSource::Positions: q.exec(statement(kPositions, owner), {r.shortName, r.date}); break;
    case FtSource::Odin: q.exec(statement(kOdin, owner), {r.shortName, r.closingDate, r.date, r.date}); break;
    case FtSource::UserIds: q.exec(statement(kUserIds, owner), {r.date, r.date, r.date}); break;
    }
    const auto number = [&q](int column) { return common::defaultNumberText(q.text(column)); };
    files::LineFile out(path, files::LineFile::Encoding::Ansi, files::Access::Group);
    while (q.next()) {
        const db::Decimal net = q.dec(7);
        posting::FtPositionLine l;
        if (r.source == FtSource::UserIds) {
            l.lead.clear();
            l.branch = q.text(0);
        }
        l.client = q.text(0);
        l.dealer = q.text(1);
        l.instrument = q.text(2);
        l.symbol = q.text(3);
        l.expiry = r.source == FtSource::Odin ? common::dayMonYearText(q.date(4)) : common::defaultDateText(q.date(4));
        l.strike = number(5);
        l.optionType = q.text(6);
        l.longQty = net > 0 ? common::defaultNumberText(net) : QStringLiteral("0");
        l.longValue = number(8);
        l.shortQty = net < 0 ? common::defaultNumberText(-net) : QStringLiteral("0");
        l.shortValue = number(9);
        out.line(l.text());
        if (progress) progress(out.lines());
    }
    out.commit();
    return out.lines();
}

}  // namespace outside
