/*
 * Builds the SQL of the margin reports and looks up margin dates. Table names cannot be bound as
 * values, so they are put into the text through db::qualified, while dates, exchange and client
 * are bound to the "?" marks. The values are matched by position, so a change to the order of the
 * marks needs the same change in the list. The two statement builders only return text and values
 * for the caller to run; latestMarginDate runs its own query.
 */
#include "reports/margin/margin_reports.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace reports::margin {

// A margin row whose client has no PARTYMST entry is kept, with an empty name. The shortfall is
// the initial margin less the deposit, never below 0: 1000 against 700 gives 300, 1000 against
// 1500 gives 0.
common::SqlStatement marginDetailSql(const QString& owner, const QString& exchange, const QDate& from, const QDate& to,
                                     const QString& client) {
    // A blank exchange becomes NFO and " mfo " becomes "MFO", as the comparisons in the statement
    // are case-sensitive.
    const QString e = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
    // The exchange is bound twice: first to leave EXTREM_LOSS out of the MTM value for MFO, later
    // to filter the rows, where a null EXCHANGE counts as NFO. The client is bound twice as well,
    // and an empty one lets all clients through. Both end dates are included. New columns belong
    // after SHORTFALL, because Margin_Frm reads the first eleven by position.
    return {QStringLiteral(
                "SELECT to_char(m.WDATE, 'DD-MM-YYYY') AS WDATE, m.CLIENTCD, coalesce(p.PAR_NAME, '') AS PAR_NAME, coalesce(m.MARGIN, 0) AS MARGIN, "
                "coalesce(m.MTMVALUE, 0) + CASE WHEN ? = 'MFO' THEN 0 ELSE coalesce(m.EXTREM_LOSS, 0) END AS MTMVALUE, "
                "coalesce(m.DEPOSITMARGIN, 0) AS DEPOSITMARGIN, coalesce(m.INITMARGIN, 0) AS INITMARGIN, coalesce(m.SECURITYCR, 0) AS SECURITYCR, "
                "coalesce(m.MARGINCR, 0) AS MARGINCR, coalesce(m.DEMVAL, 0) AS DEMVAL, "
                "greatest(coalesce(m.INITMARGIN, 0) - coalesce(m.DEPOSITMARGIN, 0), 0.00) AS SHORTFALL, "
                "m.ACTUALCODE, m.ROWID, coalesce(m.CASHCR, 0) AS CASHCR, coalesce(m.OPTSELL, 0) AS OPTSELL, coalesce(m.COMFIN, 0) AS COMFIN, "
                "coalesce(m.BSEFIN, 0) AS BSEFIN, coalesce(m.SPOTFIN, 0) AS SPOTFIN, coalesce(m.BANKRECP, 0) AS BANKRECP, "
                "coalesce(m.PAYOUTBAL, 0) AS PAYOUTBAL, coalesce(m.DPPOA, 0) AS DPPOA "
                "FROM %1 m LEFT JOIN %2 p ON p.PAR_CODE = m.CLIENTCD WHERE m.WDATE BETWEEN ? AND ? AND coalesce(m.EXCHANGE, 'NFO') = ? "
                "AND m.CLIENTCD IS NOT NULL AND m.FILETYPE = 'MG13' AND (coalesce(?, '') = '' OR m.CLIENTCD = ?) ORDER BY m.WDATE, m.CLIENTCD")
                .arg(db::qualified(owner, QStringLiteral("FOMARGIN")), db::qualified(owner, QStringLiteral("PARTYMST"))),
            {e, from, to, e, client.trimmed(), client.trimmed()}};
}

QStringList marginDetailHeadings() {
    return {QStringLiteral("Margin Date"),    QStringLiteral("Client Id"),      QStringLiteral("Client Name"), QStringLiteral("Span Margin"),
            QStringLiteral("MTM Value+ETM"),  QStringLiteral("Deposit Margin"), QStringLiteral("Initial Margin"),
            QStringLiteral("Security A/c"),   QStringLiteral("Margin A/c"),     QStringLiteral("Dem Val"),   QStringLiteral("Short Fall")};
}

// A position's additional margin is a percentage of its exposure, and the sign of the net quantity
// picks the long or short rate. Net 10 long, multiplier 5 and price 200 give an exposure of 10000;
// with PREEXP 2, ADDMARGL 1 and ADDMARGS 3 that is 200 + 100 = 300, and for 10 short 200 + 300 =
// 500. CF trades count as quantity 0, and a missing price or rate adds 0.
common::SqlStatement comparativeMarginSql(const QString& owner, const QDate& tradeDate, const QDate& previousDate) {
    // The margin of a date: the NCDEX MG13 rows, plus the additional margin of the day's NCDEX
    // positions at the closing price and the day's rates.
    const QString marginOf = QStringLiteral(
        "SELECT CLIENTCD AS CODE, coalesce(sum(MARGIN), 0) + coalesce(sum(MTMVALUE), 0) AS AMT FROM %1 WHERE FILETYPE = 'MG13' "
        "AND EXCHANGE = 'NCDEX' AND WDATE = ?::date GROUP BY CLIENTCD "
        "UNION ALL SELECT g.CLIENTCODE, g.EXPO * coalesce(r.PREEXP, 0) / 100 + g.LONGEXPO * coalesce(r.ADDMARGL, 0) / 100 "
        "  + g.SHORTEXPO * coalesce(r.ADDMARGS, 0) / 100 FROM (SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, "
        "  abs(Q) * MULTIPLIER * P AS EXPO, CASE WHEN Q > 0 THEN abs(Q) * MULTIPLIER * P ELSE 0 END AS LONGEXPO, "
        "  CASE WHEN Q < 0 THEN abs(Q) * MULTIPLIER * P ELSE 0 END AS SHORTEXPO FROM (SELECT t.CLIENTCODE, t.SYMBOL, t.EXPIRYDATE, "
        "  coalesce(t.MULTIPLIER, 1) AS MULTIPLIER, coalesce(c.CLOSPRICE, 0) AS P, "
        "  sum(CASE WHEN t.TRADESTATUS = 'CF' THEN 0 ELSE t.TRN_QTY END) AS Q FROM %2 t LEFT JOIN %3 c ON c.WDATE = ?::date "
        "  AND c.CONTNAME = t.SECURITYNAME WHERE t.EXCHANGE = 'NCDEX' AND t.TRADE_DATE = ?::date "
        "  GROUP BY t.CLIENTCODE, t.SYMBOL, t.EXPIRYDATE, c.CLOSPRICE, t.MULTIPLIER) x) g "
        "LEFT JOIN %4 r ON r.SYMBOL = g.SYMBOL AND r.EXPIRYDATE = g.EXPIRYDATE AND r.MDATE = ?::date")
                                 .arg(db::qualified(owner, QStringLiteral("FOMARGIN")), db::qualified(owner, QStringLiteral("SLBTRNMAST")),
                                      db::qualified(owner, QStringLiteral("CODAILYPRICE")), db::qualified(owner, QStringLiteral("DLYMGN")));
    // The margin query stands in the text twice, with four dates each, hence four trade dates
    // followed by four previous dates. Each half puts 0 in the other date's column, so a client
    // with 500 on the trade date only still appears, as 500, 0 and 500. Codes without a PARTYMST
    // entry drop out, and a party without a group forms its own. DIFF is rounded after
    // subtracting: 1.006 and 0.004 show as 1.01 and 0.00 with a difference of 1.00.
    return {QStringLiteral("SELECT coalesce(p.GROUPCLIENT, p.PAR_CODE) AS GROUPCLIENT, p.PAR_CODE AS CODE, p.PAR_NAME AS NAME, "
                           "round(sum(m.TMARGIN), 2) AS TMARGIN, round(sum(m.PMARGIN), 2) AS PMARGIN, round(sum(m.TMARGIN) - sum(m.PMARGIN), 2) AS DIFF "
                           "FROM (SELECT CODE, AMT AS TMARGIN, 0 AS PMARGIN FROM (%1) a UNION ALL SELECT CODE, 0, AMT FROM (%1) b) m "
                           "JOIN %2 p ON p.PAR_CODE = m.CODE GROUP BY coalesce(p.GROUPCLIENT, p.PAR_CODE), p.PAR_CODE, p.PAR_NAME")
                .arg(marginOf, db::qualified(owner, QStringLiteral("PARTYMST"))),
            {tradeDate, tradeDate, tradeDate, tradeDate, previousDate, previousDate, previousDate, previousDate}};
}

QDate latestMarginDate(const QString& owner, const QDate& before) {
    // An invalid date is bound as a null of type date, which makes the first test true and lifts
    // the limit. With a valid one the comparison is strict, so the date itself is not returned.
    // Over no rows max gives null, which toDate turns into an invalid date.
    return db::scalar(common::session().Con1,
                      QStringLiteral("SELECT max(WDATE) FROM %1 WHERE (?::date IS NULL OR WDATE < ?::date)")
                          .arg(db::qualified(owner, QStringLiteral("FOMARGIN"))),
                      {before.isValid() ? QVariant(before) : QVariant(QMetaType(QMetaType::QDate)),
                       before.isValid() ? QVariant(before) : QVariant(QMetaType(QMetaType::QDate))})
        .toDate();
}

}  // namespace reports::margin
