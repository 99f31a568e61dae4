/*
 * Closes positions on their expiry day and carries option exercise bills into the ledger.
 * postExpiry handles futures: it replaces its own closing rows and their securities-ledger legs.
 * In exas, PCF closes option positions at their intrinsic value, brokcal charges one client's lots
 * on the resulting rows, and posting turns the OPTEXAS bills of FOBILL into ledger entries, so
 * those bills must stand there before it runs. Each of these entry points checks the data lock
 * first, then opens a transaction on the session's connection and takes the day lock before it
 * changes a row.
 */
#include "posting/bills/expiry_posting.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/trn_brok.h"
#include "platform/db/db.h"
#include "posting/bills/lot_brokerage.h"
#include "trades/brokerage/brokerage_db.h"
#include "trades/brokerage/trade_brokerage.h"

namespace posting {

namespace {

// The copy refers to the same underlying connection, which matters here: the transaction, the day
// lock and the statements of a run all have to go through one connection.
QSqlDatabase con() { return common::session().Con1; }

// Refuses a locked date of the exchange, then opens the run's transaction under the day lock.
void refuseLocked(const QDate& day, const QString& exchange) {
    // Just the check happens here. The callers open the transaction and take the day lock
    // afterwards, so a refusal leaves nothing to undo.
    if (common::IsDateLocked(day, common::session().LoginUserId, exchange))
        throw common::Refusal(QStringLiteral("Validate"), common::kDateLockedText, ui::Icon::Critical);
}

// The exchange's own clearing-member code in its parameter row; NULL when empty or missing.
QString clearingMemberSql(const QString& exchange) {
    // The text holds one placeholder for the exchange, which the statement using it must bind at
    // the place where the text is inserted. A NULL result makes a comparison with CLIENTCODE
    // unknown, so the legs then take type 'C' and none takes 'P'.
    return brokerage::sqlText(QStringLiteral("(SELECT nullif(FOCMID, '') FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1)")
                                  .arg(exchange == QLatin1String("NFO") ? QStringLiteral("{PARA}") : QStringLiteral("{PARA_FIXES}")));
}

// The legs are found through the serials of the closing rows. With the two deletes swapped, the
// subselect would come back empty and the old legs would stay in DEMATLGR beside the new ones.
void removeExpiry(const QDate& day, const QString& ex) {
    // The legs first: each carries its closing row's serial as control number.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral(
                    "DELETE FROM {DEMATLGR} WHERE DDATE = ? AND ROWSOURCE = ? AND CONTROLNO IN (SELECT TRN_SLNO FROM {SLBTRNMAST} "
                    "WHERE TRADE_DATE = ? AND TRADESTATUS = 'CL' AND ROWSOURCE = ? AND coalesce(EXCHANGE, 'NFO') = ?)")),
                {day, kExpiryRowSource, day, kExpiryRowSource, ex});
    // ROWSOURCE limits the delete to rows of this run; 'CL' rows of the day from another source
    // stay.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral("DELETE FROM {SLBTRNMAST} WHERE TRADE_DATE = ? AND TRADESTATUS = 'CL' AND ROWSOURCE = ? "
                                                  "AND coalesce(EXCHANGE, 'NFO') = ?")),
                {day, kExpiryRowSource, ex});
}

// Returns the closing rows written.
int writeExpiry(const QDate& day, const QString& ex) {
    // Purchases and sales are closed apart; closing rows of the day, whoever wrote them, are no
    // position of their own.
    const int rows = db::execute(con(),
                brokerage::sqlText(QStringLiteral(
                    "INSERT INTO {SLBTRNMAST} (TRADE_DATE, TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, "
                    "  CLIENTCODE, STRIKEPRICE, OPTIONTYPE, TRN_QTY, TRADEPRICE, NETPRICE, EXCHANGE, SLBSETTNO, SCRIP, TRN_SLNO, ROWSOURCE) "
                    "SELECT t.EXPIRYDATE, 1, 'CL', t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, t.CLIENTCODE, 0, 'FX', "
                    "  -sum(t.TRN_QTY), 0, 0, ?, s.SETTNO, h.SH_CODE, nextval('{SYSDBSEQUENCE}'), ? "
                    "FROM {SLBTRNMAST} t JOIN {SETTFILE} s ON s.PERIODFROM = ? AND s.SETTNO LIKE 'SR%' "
                    "JOIN {SHAREMST} h ON h.SH_SYMBOL = t.SYMBOL AND h.SH_SERIES = 'EQ' "
                    "WHERE coalesce(t.EXCHANGE, 'NFO') = ? AND t.TRADE_DATE <= ? AND t.INSTRUMENT_TYPE LIKE 'FUT%' AND t.EXPIRYDATE = ? "
                    "AND NOT (t.TRADE_DATE = ? AND coalesce(t.TRADESTATUS, '') = 'CL') "
                    "GROUP BY t.CLIENTCODE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, s.SETTNO, t.INSTRUMENT_TYPE, t.TRN_QTY > 0, h.SH_CODE "
                    "HAVING sum(t.TRN_QTY) <> 0")),
                {ex, kExpiryRowSource, day, ex, day, day, day});
    // One leg per closing row: the clearing member's own code is the pool.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral(
                    "INSERT INTO {DEMATLGR} (DDATE, CLIENTCD, SETTNO, SCRIPCD, CREDIT, DEBIT, DPCODE, CONTROLNO, TRXTYPE, ROWSOURCE) "
                    "SELECT TRADE_DATE, CLIENTCODE, SLBSETTNO, SCRIP, CASE WHEN TRN_QTY > 0 THEN TRN_QTY ELSE 0 END, "
                    "  CASE WHEN TRN_QTY < 0 THEN -TRN_QTY ELSE 0 END, (SELECT nullif(DPCODE_EXP, '') FROM {PARA} LIMIT 1), TRN_SLNO, "
                    "  CASE WHEN CLIENTCODE = %1 THEN 'P' ELSE 'C' END, ? "
                    "FROM {SLBTRNMAST} WHERE TRADE_DATE = ? AND TRADESTATUS = 'CL' AND ROWSOURCE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                    "ORDER BY TRN_SLNO"))
                    .arg(clearingMemberSql(ex)),
                {ex, kExpiryRowSource, day, kExpiryRowSource, ex});
    // Counts closing rows without their legs; postExpiry takes zero as nothing closed. Purchases
    // of 100 and 50 and a sale of 60 in one contract give two rows, -150 and +60, whose legs are a
    // debit of 150 and a credit of 60. Even 100 bought and 100 sold gives two rows, because the
    // grouping separates the signs before it sums.
    return rows;
}

// What a run that found nothing to close says, the run undone: no trades expiring on the day, or
// trades without the settlement or scrip their closing rows need.
[[noreturn]] void refuseNothingClosed(const QDate& day, const QString& ex) {
    // Repeats the trade conditions of the closing insert without its joins to SETTFILE and
    // SHAREMST, so a hit points to the settlement or the scrip as the cause. The two sets of
    // conditions have to change together, or the message would name the wrong reason.
    const bool expiring = db::exists(con(),
                                     brokerage::sqlText(QStringLiteral("SELECT 1 FROM {SLBTRNMAST} WHERE coalesce(EXCHANGE, 'NFO') = ? "
                                                                       "AND TRADE_DATE <= ? AND INSTRUMENT_TYPE LIKE 'FUT%' AND EXPIRYDATE = ? "
                                                                       "AND NOT (TRADE_DATE = ? AND coalesce(TRADESTATUS, '') = 'CL') LIMIT 1")),
                                     {ex, day, day, day});
    const QString date = common::dateText(day);
    throw common::Refusal(QStringLiteral("Validate"),
                          expiring ? QStringLiteral("No closing rows for %1 (%2): its expiring trades have no settlement beginning \"SR\" "
                                                    "that starts that day or no \"EQ\" scrip of their symbol. Nothing was posted.")
                                         .arg(date, ex)
                                   : QStringLiteral("No trades of %1 expire on %2: nothing was posted.").arg(ex, date));
}

}  // namespace

// Safe to repeat for a day, since the earlier rows go before new ones are written, all in one
// transaction.
void postExpiry(const QDate& day, const QString& exchange, bool deleteOnly) {
    const QString ex = brokerage::exchangeOf(exchange);
    refuseLocked(day, ex);
    db::Transaction tx(con());
    common::lockDay(con(), common::session().user, ex, day);
    removeExpiry(day, ex);
    // A delete-only run skips the writing and so never refuses for want of positions. In a posting
    // run the refusal is thrown before the commit, so the removal just made does not last and an
    // earlier posting of the day stays in place.
    if (!deleteOnly && writeExpiry(day, ex) == 0) refuseNothingClosed(day, ex);
    tx.commit();
}

namespace exas {

namespace {

// Open option positions of the exchange expiring on the day, with the symbol's closing price.
QString positionsSql() {
    // A prefix for the statement that follows it, with five placeholders: day, the exchange's
    // first letter, day, day, exchange. The left join keeps positions without a closing price, so
    // that PCF can report them. Trades of all statuses up to the day are summed, including rows
    // PCF wrote before: a position already closed nets to zero and drops out, which keeps a second
    // run from closing it twice.
    return brokerage::sqlText(QStringLiteral(
        "WITH pos AS (SELECT t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, p.CLOSPRICE, t.STRIKEPRICE, "
        "  t.OPTIONTYPE, sum(t.TRN_QTY) AS NET "
        "  FROM {SLBTRNMAST} t LEFT JOIN {FOSYMBOLCLOSPRICE} p ON p.SYMBOL = t.SYMBOL AND p.WDATE = ? "
        "    AND coalesce(p.EXCHANGE, 'N') = ? "
        "  WHERE t.TRADE_DATE <= ? AND t.EXPIRYDATE = ? AND t.INSTRUMENT_TYPE LIKE 'OPT%' AND coalesce(t.CLIENTCODE, '') <> '' "
        "  AND t.OPTIONTYPE IN ('CE', 'PE', 'CA', 'PA') AND coalesce(t.EXCHANGE, 'NFO') = ? "
        "  GROUP BY t.CLIENTCODE, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, p.CLOSPRICE, t.STRIKEPRICE, t.OPTIONTYPE "
        "  HAVING sum(t.TRN_QTY) <> 0) "));
}

// Works on the rows of the day with status EX or AS, in two passes: CalcExpiryBrokerage for each
// client that has such rows, then the lot charge for clients on a LOT scheme.
void priceExpiryRows(const QDate& day, const QString& ex) {
    QStringList clients;
    db::Query q(con(),
                brokerage::sqlText(QStringLiteral("SELECT DISTINCT CLIENTCODE FROM {SLBTRNMAST} WHERE TRADE_DATE = ? AND EXPIRYDATE = ? "
                                                  "AND TRADESTATUS IN ('EX', 'AS') AND coalesce(EXCHANGE, 'NFO') = ? ORDER BY 1")),
                {day, day, ex});
    while (q.next()) clients << q.text(0);
    for (const QString& c : clients)
        brokerage::CalcExpiryBrokerage(QStringLiteral("SLBTRNMAST"), c, common::dateText(day), true, QStringLiteral("N"), ex);
    // A client qualifies when a LOT scheme covers the day, INTERNET_INTRODATE_FO is not after it,
    // and at least one row has a price other than zero. An empty date counts as 31-12-2050 and so
    // keeps the client out until then. DISTINCT keeps a client with several matching rows from
    // being charged more than once.
    db::Query lot(con(),
                  brokerage::sqlText(QStringLiteral(
                      "SELECT DISTINCT t.CLIENTCODE FROM {SLBTRNMAST} t JOIN {SCHEMEMST} s ON s.CLIENTCD = t.CLIENTCODE "
                      "  AND s.SCHEME = 'LOT' AND s.DATEFR <= ? AND s.DATETO >= ? "
                      "JOIN {PARTYMST} p ON p.PAR_CODE = t.CLIENTCODE AND coalesce(p.INTERNET_INTRODATE_FO, DATE '2050-12-31') <= ? "
                      "WHERE t.TRADE_DATE = ? AND t.EXPIRYDATE = ? AND t.TRADESTATUS IN ('EX', 'AS') AND coalesce(t.TRADEPRICE, 0) <> 0 "
                      "AND coalesce(t.EXCHANGE, 'NFO') = ? ORDER BY 1")),
                  {day, day, day, day, day, ex});
    QStringList lotClients;
    while (lot.next()) lotClients << lot.text(0);
    for (const QString& c : lotClients)
        chargeLots(con(), c, day, ex, lotAmount(con(), c, day, QStringLiteral("LOT")), {QStringLiteral("EX"), QStringLiteral("AS")},
                   false);
}

}  // namespace

// Returns one line per position it could not value, as client, symbol, strike and option type; a
// missing strike leaves its place blank. Such positions do not stop the run: the others are closed
// and committed.
QStringList PCF(const QDate& day, const QString& exchange, const QString& billType) {
    const QString ex = brokerage::exchangeOf(exchange);
    refuseLocked(day, ex);
    // In the order of the placeholders in positionsSql. Closing prices are keyed by the first
    // letter of the exchange, so NFO looks for 'N', which is also what a price row with an empty
    // exchange counts as.
    const QVariantList posArgs{day, ex.left(1), day, day, ex};
    db::Transaction tx(con());
    common::lockDay(con(), common::session().user, ex, day);
    QStringList unpriced;
    db::Query q(con(),
                positionsSql() + QStringLiteral("SELECT CLIENTCODE, SYMBOL, coalesce(STRIKEPRICE::text, ''), OPTIONTYPE FROM pos "
                                                "WHERE CLOSPRICE IS NULL OR STRIKEPRICE IS NULL ORDER BY 1, 2, 3, 4"),
                posArgs);
    while (q.next()) unpriced << QStringList{q.text(0), q.text(1), q.text(2), q.text(3)}.join(QLatin1Char(' '));
    // Each position gets a row of the opposite quantity at its intrinsic value, never below zero.
    // A net of +50 calls at strike 100 with a close of 112 gives -50 at 12; puts at the same
    // strike give -50 at 0, so worthless positions are closed as well. The filter is the exact
    // opposite of the one that fills the unpriced list, so a position is either closed or
    // reported. The three added values bind after the five of the prefix, because the prefix comes
    // first in the text.
    db::execute(con(),
                positionsSql() +
                    brokerage::sqlText(QStringLiteral(
                        "INSERT INTO {SLBTRNMAST} (CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, "
                        "  TRN_QTY, TRADEPRICE, NETPRICE, TRADESTATUS, TRADE_DATE, TRADENO, TRN_SLNO, BOOKTYPE, MKT_TYPE, EXCHANGE, ROWSOURCE) "
                        "SELECT CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, -NET, V, V, "
                        "  CASE WHEN NET > 0 THEN 'AS' ELSE 'EX' END, ?, 0, nextval('{SYSDBSEQUENCE}'), 'SQ', '03', ?, ? "
                        "FROM (SELECT pos.*, CASE WHEN OPTIONTYPE IN ('CE', 'CA') THEN greatest(CLOSPRICE - STRIKEPRICE, 0) "
                        "  ELSE greatest(STRIKEPRICE - CLOSPRICE, 0) END AS V FROM pos "
                        "  WHERE CLOSPRICE IS NOT NULL AND STRIKEPRICE IS NOT NULL ORDER BY CLIENTCODE, SYMBOL, STRIKEPRICE, OPTIONTYPE) v")),
                posArgs + QVariantList{day, ex, kExasRowSource});
    // Other bill types get the closing rows alone, with no brokerage worked out here.
    if (billType == QLatin1String("OPEXP")) {
        common::switchOffTrnBrok(con());
        priceExpiryRows(day, ex);
    }
    tx.commit();
    // A list that is not empty still means a committed run. Once the missing prices are in,
    // another run closes just the positions left open.
    return unpriced;
}

// Makes the same lot charge as the second pass of priceExpiryRows, for one client, but without
// that pass's tests of scheme dates, INTERNET_INTRODATE_FO and price: choosing a fitting client is
// up to the caller.
void brokcal(const QString& client, const QDate& day, const QString& exchange) {
    const QString ex = brokerage::exchangeOf(exchange);
    refuseLocked(day, ex);
    db::Transaction tx(con());
    common::lockDay(con(), common::session().user, ex, day);
    common::switchOffTrnBrok(con());
    chargeLots(con(), client, day, ex, lotAmount(con(), client, day, QStringLiteral("LOT")), {QStringLiteral("EX"), QStringLiteral("AS")},
               false);
    tx.commit();
}

void posting(const QDate& day, const QString& exchange) {
    QString ex = brokerage::exchangeOf(exchange);
    refuseLocked(day, ex);
    const auto& s = common::session();
    const QVariant letter = db::bindValue(common::GetExchangeLetter(ex));
    // A bill made out to the clearing member itself is posted on the clearing bank's account
    // instead; other bills go to their own client.
    const QString member = common::GetClearingMemberId(ex);
    const QString bank = common::GetClearingBank(ex);
    const QVariant user = db::bindValue(s.LoginUserId.toUpper());
    const QVariant ip = db::bindValue(s.MachineIp);
    db::Transaction tx(con());
    common::lockDay(con(), s.user, ex, day);
    // Clears both legs at once. The client leg builds a number such as OPTEXAS/C1-2706 for client
    // C1 on 27 June, and the contra leg copies the bill's number, which the bill filter requires
    // to begin with OPTEXAS. A new number format has to keep that beginning, or reruns would
    // double the entries.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral("DELETE FROM {PARTYTRN} WHERE TR_DATE = ? AND SEGMENT = ? AND BILLNO LIKE 'OPTEXAS%' "
                                                  "AND TRN_TYPE = 'F' AND SETTNO IS NOT DISTINCT FROM ?")),
                {day, ex, letter});
    // Both inserts draw on the same bills through this text. Its two placeholders, day and
    // exchange, come after those of the SELECT list, hence their place at the end of both bind
    // lists. A join passed in must end with a space, as WHERE follows it directly.
    const auto bills = [](const QString& join) {
        return QStringLiteral("FROM {FOBILL} b %1WHERE b.BDATE = ? AND b.BILLNO LIKE 'OPTEXAS%' AND coalesce(b.EXCHANGE, 'NFO') = ? ")
            .arg(join);
    };
    // The outer brackets are needed: the contra leg subtracts this text, and without them the
    // minus would reach the first term alone.
    const QString charges = QStringLiteral(
        "(coalesce(b.STAX, 0) + coalesce(b.NSETAX, 0) + coalesce(b.STTAMT, 0) + coalesce(b.STAMP, 0) + coalesce(b.TAX1, 0) "
        "+ coalesce(b.TAX2, 0))");
    // The sign of NETAMT picks the side: a positive amount is credited to the client, a negative
    // one debited as a positive figure. A zero amount writes no client row.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral(
                    "INSERT INTO {PARTYTRN} (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, TR_DATE, VALUE_DATE, "
                    "  TRN_FLAG, BROK, STAX, WNSETAX, SETTNO, SEGMENT, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                    "SELECT CASE WHEN b.CLIENTID = ? THEN ? ELSE b.CLIENTID END, b.BILLDATE, "
                    "  'Interim Exercise/Assgn. Bill - ' || to_char(b.BDATE, 'DD-MM-YYYY'), "
                    "  CASE WHEN b.NETAMT < 0 THEN -b.NETAMT ELSE 0 END, CASE WHEN b.NETAMT > 0 THEN b.NETAMT ELSE 0 END, "
                    "  'OPTEXAS/' || b.CLIENTID || '-' || to_char(b.BDATE, 'DDMM'), 'OPTEXA', 'F', b.BDATE, b.BDATE, 'S', "
                    "  coalesce(b.BROK, 0), coalesce(b.STAX_BROK, 0), coalesce(b.NSETAX, 0), ?, ?, ?, current_date, "
                    "  to_char(localtimestamp, 'HH24:MI:SS'), ? ") +
                                   bills(QString()) + QStringLiteral("AND coalesce(b.NETAMT, 0) <> 0 ORDER BY b.CLIENTID")),
                {db::bindValue(member), db::bindValue(bank), letter, ex, user, ip, day, ex});
    // The contra leg on OPTIDX carries the amount before charges. With charges of 50, a client
    // credit of 950 stands against a debit of 1000, and a client debit of 1050 against a credit of
    // 1000. As PARTY_CD is the same on all these rows, ETAX_CLIENT and the party's name in NARR
    // tell whose bill it was.
    db::execute(con(),
                brokerage::sqlText(QStringLiteral(
                    "INSERT INTO {PARTYTRN} (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, TR_DATE, VALUE_DATE, BROK, STAX, "
                    "  WNSETAX, ETAX_CLIENT, SETTNO, SEGMENT, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                    "SELECT 'OPTIDX', b.BILLDATE, p.PAR_NAME, "
                    "  CASE WHEN b.NETAMT > 0 THEN b.NETAMT + %1 ELSE 0 END, CASE WHEN b.NETAMT < 0 THEN -b.NETAMT - %1 ELSE 0 END, "
                    "  b.BILLNO, 'F', b.BDATE, b.BDATE, 0, 0, 0, b.CLIENTID, ?, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ? ")
                                       .arg(charges) +
                                   bills(QStringLiteral("JOIN {PARTYMST} p ON p.PAR_CODE = b.CLIENTID ")) +
                                   QStringLiteral("AND coalesce(b.NETAMT, 0) + coalesce(b.STAX, 0) + coalesce(b.NSETAX, 0) + "
                                                  "coalesce(b.TAX1, 0) + coalesce(b.TAX2, 0) <> 0 ORDER BY b.CLIENTID")),
                {letter, ex, user, ip, day, ex});
    // The removal and both legs become visible together, so no reader sees a bill with one leg.
    tx.commit();
}

}  // namespace exas

}  // namespace posting
