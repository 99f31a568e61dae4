/*
 * Reads bills back from the database and writes nothing: the SQL picks and pairs the rows, and the
 * C++ turns them into lists of display text. The check grid takes the service-tax rate from its
 * caller, recomputes the tax on three charges of a bill and marks those that disagree. The
 * difference and log queries set the live bill tables against the copies in the log tables. These
 * three have a capital-market and an F&O branch over different tables; both branches must return
 * the same columns in the same order, because one loop reads either result by position.
 */
#include "posting/bills/bill_post_check.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace posting {

namespace {

// The engine's table naming, and the capital-market bill tables whose names hold digits.
QString sqlText(QString text) {
    // The braces are part of the searched text, so {DELV100} never matches inside {DELV100_LOG}
    // and the order of the two names does not matter.
    for (const char* name : {"DELV100_LOG", "DELV100"})
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), db::qualified(common::session().user, QLatin1String(name)));
    return brokerage::sqlText(text);
}

QString amount(const db::Query& q, int col) { return db::decimalToText(q.dec(col), 2); }

// The latest cancellation of each group: its DELETE rows of the greatest date and, on that date,
// the greatest time.
const char* kLatestRank = "rank() OVER (PARTITION BY %1 ORDER BY CHNGDATE DESC NULLS LAST, CHNGTIME DESC NULLS LAST)";

// rank() gives equal rows the same number, so when two log rows of a group share the latest date
// and time both get 1, and a query that keeps RK = 1 adds them together. row_number() would keep
// just one of them.
QString latestRank(const QString& partition) { return QString::fromLatin1(kLatestRank).arg(partition); }

}  // namespace

db::Decimal checkServiceTaxRate(const QSqlDatabase& db, const QString& exchange) {
    const QString ex = brokerage::exchangeOf(exchange);
    // The table is filled in before sqlText runs because the inserted text is itself a placeholder
    // that sqlText must still resolve. A NULL or blank EXCHANGE in the row counts as NFO.
    db::Query q(db,
                sqlText(QStringLiteral("SELECT STAXPER FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
                                       .arg(ex == QLatin1String("NFO") ? QStringLiteral("{PARA}") : QStringLiteral("{PARA_FIXES}"))),
                {ex});
    // With a rate of 0 the expected tax is 0, so serviceTaxTest passes a stored tax below 0.05 and
    // marks a larger one as failed.
    return q.next() ? q.dec(0) : db::Decimal(0);
}

QString serviceTaxTest(const db::Decimal& rate, const db::Decimal& base, const db::Decimal& tax) {
    // At a rate of 12.5, a base of 1000 gives 125.00, while a base of 0.20 gives 0.025, which
    // rounds to the even 0.02.
    const db::Decimal expected = db::roundHalfEven(rate * base / 100, 2);
    // The comparison is strict: against an expected 125.00, a stored 125.04 passes and returns the
    // rate as text, but 125.05 is off by exactly 0.05 and fails.
    return boost::multiprecision::abs(expected - tax) < db::decimalFromText(QStringLiteral("0.05"))
               ? db::decimalToText(rate)
               : kTaxFailed;
}

// Either query must yield 22 columns, numbered 0 to 21. A column added to one SELECT has to be
// added to the other at the same place, and the indexes in the loop moved with it.
QList<QStringList> checkRows(const QSqlDatabase& db, const CheckScope& scope, const db::Decimal& rate) {
    QString sql;
    QVariantList args;
    if (scope.capital) {
        // The joins are inner: a bill shows only if its client is in PARTYMST and has a STAXFILE
        // row whose STATION is the first character of the settlement number. The seven NULLs stand
        // in for the F&O-only charges.
        sql = sqlText(QStringLiteral(
            "SELECT '', b.CLIENTCD, p.PAR_NAME, p.BRANCHIND, coalesce(b.DBROK, 0), coalesce(b.STAX_BROK, 0), "
            "coalesce(b.NSETAX, 0), coalesce(s.NSETAX, 'N'), coalesce(b.STAX_NSETAX, 0), coalesce(b.STTAMT, 0), "
            "coalesce(p.STTCALCULATIONYN, 'N'), coalesce(b.STAMPDUTY, 0), coalesce(p.STAMPDUTYAPPLIED, 'N'), "
            "coalesce(b.STAX_STAMP, 0), coalesce(b.BALANCE, 0), NULL, NULL, NULL, NULL, NULL, NULL, NULL "
            "FROM {DELV100} b JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTCD "
            "JOIN {STAXFILE} s ON s.CLIENTCD = p.PAR_CODE AND s.STATION = substr(b.SETTNO, 1, 1) "
            "WHERE b.SETTNO = ? ORDER BY p.BRANCHIND, p.PAR_NAME"));
        args = {scope.settno};
    } else {
        QString ex = brokerage::exchangeOf(scope.exchange);
        // The exchange's own clearing member is the contra side, not a client. "STAMP Y/N" is the
        // client's "StampDuty Applied" of the exchange, the setting the bill's stamp duty follows
        // (PARTYMST's STAMPAPPLY is the capital-market one).
        sql = sqlText(QStringLiteral(
            "SELECT substr(b.BILLNO, 1, 4), b.CLIENTID, p.PAR_NAME, p.BRANCHIND, coalesce(b.BROK, 0), coalesce(b.STAX_BROK, 0), "
            "coalesce(b.NSETAX, 0), coalesce(p.FONSETAX, 'N'), coalesce(b.STAX_NSETAX, 0), coalesce(b.STTAMT, 0), "
            "coalesce(p.FOSTT, 'N'), coalesce(b.STAMP, 0), coalesce(f.STAMPDUTYAPPLIED, 'N'), coalesce(b.STAX_STAMP, 0), "
            "coalesce(b.NETAMT, 0), coalesce(b.GROSSAMT, 0), coalesce(b.TAX1, 0), coalesce(b.TAX2, 0), coalesce(b.TAX3, 0), "
            "coalesce(b.TOTMINBROK, 0), coalesce(b.STAX, 0) - coalesce(b.STAX_BROK, 0) - round(coalesce(b.STAX_NSETAX, 0), 2) "
            "- round(coalesce(b.STAX_STAMP, 0), 2), "
            "coalesce(b.CGST, 0) + coalesce(b.SGST, 0) + coalesce(b.IGST, 0) + coalesce(b.UTT, 0) "
            "FROM {FOBILL} b JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTID "
            "LEFT JOIN {PARTYMST_FIXES} f ON f.PAR_CODE = b.CLIENTID AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ? "
            "WHERE b.BDATE = ? AND coalesce(b.EXCHANGE, 'NFO') = ? AND b.CLIENTID IS DISTINCT FROM "
            "  (SELECT nullif(FOCMID, '') FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1) "
            "ORDER BY p.BRANCHIND, p.PAR_NAME")
                                     .arg(ex == QLatin1String("NFO") ? QStringLiteral("{PARA}") : QStringLiteral("{PARA_FIXES}")));
        // Bound in the order the marks appear in the text: the settings join, the bill date, the
        // bill's exchange, the clearing-member lookup.
        args = {ex, scope.billDate, ex, ex};
    }
    QList<QStringList> rows;
    db::Query q(db, sql, args);
    while (q.next()) {
        // Takes query column numbers, not cell numbers, and reads the row q stands on, so it is
        // valid only inside this loop.
        const auto test = [&](int base, int tax) { return serviceTaxTest(rate, q.dec(base), q.dec(tax)); };
        // A test cell follows each of three taxes, so cells run ahead of columns: the net amount
        // is column 14 but cell 17. These 18 cells and the seven added below make 25.
        rows << QStringList{q.text(0), q.text(1), q.text(2), q.text(3),
                            amount(q, 4), amount(q, 5), test(4, 5),
                            amount(q, 6), q.text(7), amount(q, 8), test(6, 8),
                            amount(q, 9), q.text(10),
                            amount(q, 11), q.text(12), amount(q, 13), test(11, 13),
                            amount(q, 14)};
        // The charges the three tests leave out, so that the net amount adds up from the row;
        // empty for capital-market bills.
        for (int c = 15; c < 22; ++c) rows.last() << (q.isNull(c) ? QString() : amount(q, c));
    }
    return rows;
}

QList<QStringList> differenceRows(const QSqlDatabase& db, const CheckScope& scope) {
    QString sql;
    QVariantList args;
    if (scope.capital) {
        // This must come before the comparison: with no cancelled copy the old side would be
        // empty, and every non-zero bill would be listed as a change from 0.
        if (!db::exists(db, sqlText(QStringLiteral("SELECT 1 FROM {DELV100_LOG} WHERE SETTNO = ? AND STATUS = 'DELETE'")),
                        {scope.settno}))
            throw common::Refusal(QStringLiteral("Message"), kNoLastBill);
        // Old and new amounts are stacked with 0 on the other side and then summed per client, so
        // a client found on one side only is still listed. Old 1500.00 and new 1450.00 give
        // -50.00; a client new at 200.00 gives 0.00, 200.00 and 200.00; equal amounts are dropped
        // by HAVING.
        sql = sqlText(QStringLiteral(
                  "WITH old AS (SELECT CLIENTCD, BALANCE, %1 AS RK FROM {DELV100_LOG} WHERE SETTNO = ? AND STATUS = 'DELETE') "
                  "SELECT '' AS BT, x.CODE, p.PAR_NAME, sum(x.OLDAMT), sum(x.NEWAMT), sum(x.NEWAMT - x.OLDAMT) FROM ("
                  "  SELECT CLIENTCD AS CODE, coalesce(BALANCE, 0) AS OLDAMT, 0 AS NEWAMT FROM old WHERE RK = 1 "
                  "  UNION ALL SELECT CLIENTCD, 0, coalesce(BALANCE, 0) FROM {DELV100} WHERE SETTNO = ?) x "
                  "JOIN {PARTYMST} p ON p.PAR_CODE = x.CODE GROUP BY x.CODE, p.PAR_NAME "
                  "HAVING sum(x.NEWAMT - x.OLDAMT) <> 0 ORDER BY x.CODE"))
                  .arg(latestRank(QStringLiteral("CLIENTCD")));
        args = {scope.settno, scope.settno};
    } else {
        const QString ex = brokerage::exchangeOf(scope.exchange);
        if (!db::exists(db,
                        sqlText(QStringLiteral("SELECT 1 FROM {FOBILL_LOG} WHERE BDATE = ? AND STATUS = 'DELETE' "
                                                          "AND coalesce(EXCHANGE, 'NFO') = ?")),
                        {scope.billDate, ex}))
            throw common::Refusal(QStringLiteral("Message"), kNoLastBill);
        // Ranked per client and bill type, because bill_posting.cpp cancels daily and expiry bills
        // in separate runs, and can do so for one client alone. A single latest moment for the
        // whole day would lose the old bills of the other clients and types.
        sql = sqlText(QStringLiteral(
                  "WITH old AS (SELECT CLIENTID, substr(BILLNO, 1, 4) AS BT, NETAMT, %1 AS RK FROM {FOBILL_LOG} "
                  "  WHERE BDATE = ? AND STATUS = 'DELETE' AND coalesce(EXCHANGE, 'NFO') = ?) "
                  "SELECT x.BT, x.CODE, p.PAR_NAME, sum(x.OLDAMT), sum(x.NEWAMT), sum(x.NEWAMT - x.OLDAMT) FROM ("
                  "  SELECT BT, CLIENTID AS CODE, coalesce(NETAMT, 0) AS OLDAMT, 0 AS NEWAMT FROM old WHERE RK = 1 "
                  "  UNION ALL SELECT substr(BILLNO, 1, 4), CLIENTID, 0, coalesce(NETAMT, 0) FROM {FOBILL} "
                  "  WHERE BDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?) x "
                  "JOIN {PARTYMST} p ON p.PAR_CODE = x.CODE GROUP BY x.BT, x.CODE, p.PAR_NAME "
                  "HAVING sum(x.NEWAMT - x.OLDAMT) <> 0 ORDER BY x.CODE, x.BT"))
                  .arg(latestRank(QStringLiteral("CLIENTID, substr(BILLNO, 1, 4)")));
        // The same date and exchange are bound twice, first for the log and then for the live
        // bills.
        args = {scope.billDate, ex, scope.billDate, ex};
    }
    QList<QStringList> rows;
    db::Query q(db, sql, args);
    while (q.next())
        rows << QStringList{q.text(0), q.text(1), q.text(2), amount(q, 3), amount(q, 4), amount(q, 5), billTypeName(q.text(0))};
    return rows;
}

QString billTypeName(const QString& code) {
    static const QList<QPair<QString, QString>> names{
        {QString(), QStringLiteral("Cash")},
        {QStringLiteral("FDLY"), QStringLiteral("Future Daily MTM Bill")},
        {QStringLiteral("FEXP"), QStringLiteral("Future Expiry Bill")},
        {QStringLiteral("OPTD"), QStringLiteral("Option Daily MTM Bill")},
        {QStringLiteral("OPEX"), QStringLiteral("Option Expiry  Bill")},
        {QStringLiteral("OPTE"), QStringLiteral("Option Exercise/Assig. Bill")},
    };
    // Qt compares a null and an empty string as equal, so the '' that the capital-market query
    // returns finds the first entry, Cash.
    for (const auto& [c, name] : names)
        if (c == code) return name;
    // Reached for codes outside the list, such as MTME, the first four characters of the MTMEDY
    // bills that an expiry run handles.
    return QString();
}

QStringList sixCharSettlements(const QSqlDatabase& db) {
    QStringList list;
    db::Query q(db, sqlText(QStringLiteral("SELECT DISTINCT SETTNO FROM {SETTFILE} WHERE length(SETTNO) = 6 ORDER BY 1")));
    while (q.next()) list << q.text(0);
    return list;
}

QStringList settlementPeriod(const QSqlDatabase& db, const QString& settno) {
    db::Query q(db,
                sqlText(QStringLiteral("SELECT to_char(PERIODFROM, 'DD-MM-YYYY'), to_char(PERIODTO, 'DD-MM-YYYY') "
                                                  "FROM {SETTFILE} WHERE SETTNO = ? LIMIT 1")),
                {settno});
    // Two elements come back even when the settlement is not found, so a caller can index both
    // without checking the size.
    if (!q.next()) return {QString(), QString()};
    return {q.text(0), q.text(1)};
}

QList<QStringList> billLogRows(const QSqlDatabase& db, const BillLogScope& s) {
    QString sql;
    QVariantList args;
    if (s.cashSeg) {
        const QString cols = QStringLiteral(
            "b.CLIENTCD, p.PAR_NAME, coalesce(b.DBROK, 0), coalesce(b.STAX_BROK, 0), coalesce(b.NSETAX, 0), "
            "coalesce(b.STAX_NSETAX, 0), coalesce(b.STTAMT, 0), coalesce(b.STAMPDUTY, 0), coalesce(b.STAX_STAMP, 0), "
            "coalesce(b.BALANCE, 0)");
        const QString joins = QStringLiteral(
            "JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTCD "
            "JOIN {STAXFILE} s ON s.CLIENTCD = b.CLIENTCD AND s.STATION = substr(b.SETTNO, 1, 1)");
        // The placeholders inside joins are resolved only because arg runs before sqlText. The cut
        // part holds one row at most, the moment of the client's latest cancellation; when there
        // is none, the join yields no OLD row and only the current bill is returned. K puts OLD
        // before NEW.
        sql = sqlText(
            QStringLiteral("WITH cut AS (SELECT CHNGDATE, CHNGTIME FROM {DELV100_LOG} WHERE SETTNO = ? AND CLIENTCD = ? "
                           "  AND STATUS = 'DELETE' ORDER BY CHNGDATE DESC NULLS LAST, CHNGTIME DESC NULLS LAST LIMIT 1) "
                           "SELECT 'OLD', %1, 1 AS K FROM {DELV100_LOG} b %2 JOIN cut ON cut.CHNGDATE = b.CHNGDATE "
                           "  AND cut.CHNGTIME = b.CHNGTIME WHERE b.SETTNO = ? AND b.CLIENTCD = ? "
                           "UNION ALL SELECT 'NEW', %1, 2 FROM {DELV100} b %2 WHERE b.SETTNO = ? AND b.CLIENTCD = ? ORDER BY K")
                .arg(cols, joins));
        args = {s.settno, s.clientcd, s.settno, s.clientcd, s.settno, s.clientcd};
    } else {
        const QString cols = QStringLiteral(
            "b.CLIENTID, p.PAR_NAME, coalesce(b.BROK, 0), coalesce(b.STAX_BROK, 0), coalesce(b.NSETAX, 0), "
            "coalesce(b.STAX_NSETAX, 0), coalesce(b.STTAMT, 0), coalesce(b.STAMP, 0), coalesce(b.STAX_STAMP, 0), "
            "coalesce(b.NETAMT, 0)");
        // This condition goes into the statement three times, so the table must carry the alias b
        // in each place. The bill type is matched as a prefix: FDLY finds bill numbers that start
        // with FDLY.
        const QString where = QStringLiteral(
            "b.BDATE = ? AND b.CLIENTID = ? AND b.BILLNO LIKE ? || '%' AND coalesce(b.EXCHANGE, 'NFO') = ?");
        sql = sqlText(
            QStringLiteral("WITH cut AS (SELECT CHNGDATE, CHNGTIME FROM {FOBILL_LOG} b WHERE %2 AND b.STATUS = 'DELETE' "
                           "  ORDER BY CHNGDATE DESC NULLS LAST, CHNGTIME DESC NULLS LAST LIMIT 1) "
                           "SELECT 'OLD', %1, 1 AS K FROM {FOBILL_LOG} b JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTID "
                           "  JOIN cut ON cut.CHNGDATE = b.CHNGDATE AND cut.CHNGTIME = b.CHNGTIME WHERE %2 "
                           "UNION ALL SELECT 'NEW', %1, 2 FROM {FOBILL} b JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTID "
                           "  WHERE %2 ORDER BY K")
                .arg(cols, where));
        const QString ex = brokerage::exchangeOf(s.exchange);
        const QVariantList one{s.bdate, s.clientcd, s.billtype, ex};
        // One set of four values for each use of the condition: in cut, in the OLD part and in the
        // NEW part. A mark added to the condition needs its value in the same position of the set.
        args = one + one + one;
    }
    QList<QStringList> rows;
    db::Query q(db, sql, args);
    while (q.next()) {
        QStringList row{q.text(0), q.text(1), q.text(2)};
        // Columns 3 to 10 are the eight amounts; column 11 is the sort key K and is left out of
        // the row.
        for (int c = 3; c <= 10; ++c) row << amount(q, c);
        rows << row;
    }
    return rows;
}

}  // namespace posting
