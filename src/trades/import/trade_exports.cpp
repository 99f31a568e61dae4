/*
 * Turns rows of SLBTRNMAST into two text files. Both exports run one query, format the rows into
 * lines held in memory, and hand the whole list to writeAnsiLines at the end, so an error while
 * reading leaves the target file untouched. They differ on an empty result: the trade export then
 * writes nothing, while the position export still writes its header and trailer. Progress
 * callbacks count formatted lines, before anything is on disk.
 */
#include "trades/import/trade_exports.h"

#include <QDir>
#include <QLocale>
#include <stdexcept>

#include "common/exchange_params.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace trades {

QString defaultTradeExportFile(const QDate& day) {
    return QDir(files::programFolder()).filePath(QStringLiteral("Trade_") + day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

namespace {

// Text already at or over the width is returned whole, not cut: "4711" at width 8 gives
// "00004711".
QString zeroFilled(const QString& digits, int width) { return digits.size() < width ? digits.rightJustified(width, QLatin1Char('0')) : digits; }

}  // namespace

qint64 TradeExportFile(const QSqlDatabase& db, const QString& owner, const TradeExportRequest& r, const std::function<void(qint64)>& records) {
    QString exchange = r.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : r.exchange.trimmed().toUpper();
    const QString clearingMember = common::GetClearingMemberId(exchange).trimmed();
    // Each optional filter binds its value twice, once for the NULL test that switches it off and
    // once for the comparison; the casts give the bare parameters a type. IS DISTINCT FROM keeps
    // rows that have no client code, which a plain <> would drop. The lists are cut at the comma
    // alone, so a blank after it stays part of the code.
    db::Query q(db,
                QStringLiteral("SELECT TRADENO, TRADESTATUS, SYMBOL, INSTRUMENT_TYPE, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, USERID, TRN_QTY, "
                               "TRADEPRICE, CLIENTCODE, ORGCLIENTID, TMID, TRADE_DATE, TRADE_TIME, ORDER_TIME, ORDERNO, TRN_CTCLID FROM %1 "
                               "WHERE TRADE_DATE = ? AND TRADESTATUS NOT IN ('BF', 'CF', 'CL') AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ? "
                               "AND (CAST(? AS varchar) IS NULL OR CLIENTCODE IS DISTINCT FROM CAST(? AS varchar)) "
                               "AND (CAST(? AS varchar) IS NULL OR CLIENTCODE = ANY (string_to_array(CAST(? AS varchar), ','))) "
                               "AND (CAST(? AS varchar) IS NULL OR ORGCLIENTID = CAST(? AS varchar)) "
                               "AND (CAST(? AS varchar) IS NULL OR USERID = ANY (string_to_array(CAST(? AS varchar), ','))) "
                               "ORDER BY TRADENO, TRN_SLNO")
                    .arg(db::qualified(owner, QStringLiteral("SLBTRNMAST"))),
                {r.tradeDate, exchange, clearingMember, clearingMember, r.clientCodes, r.clientCodes, r.orgClientId, r.orgClientId, r.userIds,
                 r.userIds});
    // The C locale keeps month names in English whatever the workstation's language.
    const QLocale c = QLocale::c();
    const QString day = r.tradeDate.toString(QStringLiteral("yyyyMMdd"));
    QStringList lines;
    // Columns are read by their position in the select list, so a column put in the middle shifts
    // the indexes below.
    while (q.next()) {
        const QDate expiry = q.date(4);
        const QDate traded = q.date(13);
        const qint64 qty = q.integer(8);
        const QString tradedAt = c.toString(traded, QStringLiteral("dd MMM yyyy")) + QLatin1Char(' ') + q.text(14);
        const QString orderNo = q.text(16);
        // The order of the entries is the file's field order. The eighth is put together: symbol
        // ABC, expiry 28 March 2024 and FUTSTK give ABC28MARFUT. The signed quantity is split into
        // side and size, so -50 becomes side 2 with 50, and 0 has an empty side. An order number
        // under nine characters gets the trade date in front: 12345 on 5 March 2024 becomes
        // 2024030500012345.
        const QStringList f{zeroFilled(q.text(0), 8),
                            q.text(1),
                            q.text(2),
                            q.text(3),
                            c.toString(expiry, QStringLiteral("dd MMM yyyy")).toUpper(),
                            common::defaultNumberText(q.text(5)),
                            q.text(6),
                            q.text(2) + c.toString(expiry, QStringLiteral("ddMMM")).toUpper() + q.text(3).left(3),
                            QStringLiteral("1"),
                            QStringLiteral("1"),
                            q.text(7),
                            QStringLiteral("3"),
                            qty > 0 ? QStringLiteral("1") : qty < 0 ? QStringLiteral("2") : QString(),
                            QString::number(qty < 0 ? -qty : qty),
                            common::defaultNumberText(q.text(9)),
                            QStringLiteral("1"),
                            r.orgCode ? q.text(11) : q.text(10),
                            q.text(12),
                            QStringLiteral("10"),
                            tradedAt,
                            tradedAt,
                            c.toString(traded, QStringLiteral("dd-MMM-yyyy")) + QLatin1Char(' ') + q.text(15),
                            !orderNo.isEmpty() && orderNo.size() < 9 ? day + zeroFilled(orderNo, 8) : orderNo,
                            QStringLiteral("NIL"),
                            q.text(17)};
        // The last field is followed by a comma too.
        lines << f.join(QLatin1Char(',')) + QLatin1Char(',');
        if (records) records(lines.size());
    }
    // Returning here leaves an existing file of that name as it was.
    if (lines.isEmpty()) return 0;
    files::writeAnsiLines(r.fileName, lines);
    return lines.size();
}

qint64 BfPositionExport(const QSqlDatabase& db, const QString& owner, const QString& dateText, const QString& fileName,
                        const std::function<void(qint64)>& records) {
    QDate day;
    // The typed date and the file name are checked before the query, so bad input costs no
    // database work.
    if (!common::readDateText(dateText, &day)) throw std::runtime_error(("not a date: " + dateText).toStdString());
    if (fileName.trimmed().isEmpty()) throw std::runtime_error("no file name for the position export");
    // The sign of the quantity chooses the column pair, and the other pair stays 0: a row of -75
    // at 10 gives quantities 0 and 75 and values 0 and 750.
    db::Query q(db, QStringLiteral("SELECT CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, to_char(EXPIRYDATE, 'YYYY-MM-DD'), coalesce(STRIKEPRICE, 0), OPTIONTYPE, "
                                   "CASE WHEN TRN_QTY > 0 THEN TRN_QTY ELSE 0 END, CASE WHEN TRN_QTY < 0 THEN -TRN_QTY ELSE 0 END, "
                                   "CASE WHEN TRN_QTY > 0 THEN TRN_QTY * TRADEPRICE ELSE 0 END, CASE WHEN TRN_QTY < 0 THEN -TRN_QTY * TRADEPRICE ELSE 0 END "
                                   "FROM %1 WHERE TRADE_DATE = ? AND TRADESTATUS = 'BF' ORDER BY CLIENTCODE, SYMBOL, EXPIRYDATE, TRN_SLNO")
                                .arg(db::qualified(owner, QStringLiteral("SLBTRNMAST"))),
                {day});
    QStringList lines{QStringLiteral("0|FNO|%1|1").arg(day.toString(QStringLiteral("yyyyMMdd")))};
    qint64 n = 0;
    while (q.next()) {
        const auto number = [&q](int column) { return common::defaultNumberText(q.text(column)); };
        // The client code fills two neighbouring fields.
        lines << QStringList{QStringLiteral("7"), q.text(0), q.text(0), q.text(1), q.text(2), q.text(3), number(4), q.text(5),
                             number(6), number(7), number(8), number(9)}
                     .join(QLatin1Char('|'));
        ++n;
        if (records) records(n);
    }
    // The count covers the position lines without header and trailer; a day without positions ends
    // in 99|0.
    lines << QStringLiteral("99|%1").arg(n);
    files::writeAnsiLines(fileName, lines);
    return n;
}

}  // namespace trades
