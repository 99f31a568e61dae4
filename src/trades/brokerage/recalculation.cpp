/*
 * Recalculates the brokerage of the trade book SLBTRNMAST over a range of days and returns the
 * clients left without any. recalculateBrokerage() checks the whole range first, then handles one
 * day after another, each in its own transaction under a day lock. A normal run goes through
 * normal(), which prices the day set-wise; other types check the contracts, count the lots, price
 * same-day groups if asked, and rebuild the summary. Day carries the request and the exchange's
 * values through these steps. brokerageOfDay() enters the normal path for a single day directly.
 */
#include "trades/brokerage/recalculation.h"

#include <QSet>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/staging_name.h"
#include "common/text/date_text.h"
#include "common/trn_brok.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"
#include "trades/brokerage/same_day.h"
#include "trades/brokerage/set_based_brokerage.h"
#include "trades/brokerage/trade_brokerage.h"
#include "trades/brokerage/trade_summary.h"

namespace brokerage {

namespace {

const QString kTradeBook = QStringLiteral("SLBTRNMAST");

// What every step of a day reads.
struct Day {
    // The request and the hooks are held by reference, so both must outlive the Day.
    const RecalcRequest& req;
    QDate day;
    QString exchange;
    ExchangeValues ex;
    QString clearingMemberFlag;
    const RecalcHooks& hooks;

    void progress(const QString& step) const {
        if (hooks.progress) hooks.progress(common::dateText(day) + QStringLiteral(" : ") + step);
    }
};

// The filters of a day's rows on alias x: ? day, exchange, client, instrument type, symbol.
const char* const kDayRows =
    "x.TRADE_DATE = ? AND coalesce(x.EXCHANGE, 'NFO') = ? AND (coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE = ?)";

// The client is bound twice, once for the test whether one was chosen and once for the comparison;
// an empty one selects all clients. The values are positional, so a statement must put kDayRows
// after its own placeholders or order its arguments to match.
QVariantList dayArgs(const Day& d) { return {d.day, d.exchange, d.req.client, d.req.client}; }

// The company's name is put in upper case but the prefix is not, so the prefix must be given in
// upper case.
bool companyIs(const char* prefix) {
    return common::session().CompanyName.toUpper().startsWith(QLatin1String(prefix));
}

[[noreturn]] void refuseMissingContracts() {
    throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Contracts Missing in Contracts Master! Import Contract Master"));
}

// Looks at the open rows of all clients of the exchange, whichever client was requested. A
// contract counts as present only if it expires on or after the trade date, so an old entry of the
// same name does not help.
void checkContracts(const Day& d) {
    const bool missing = db::exists(
        con(), sqlText(QStringLiteral("SELECT 1 FROM {SLBTRNMAST} x WHERE x.TRADE_DATE = ? AND coalesce(x.EXCHANGE, 'NFO') = ? AND %1 "
                                      "AND NOT EXISTS (SELECT 1 FROM {CONTRACTS} k WHERE k.CONTNAME = x.SECURITYNAME "
                                      "AND coalesce(k.EXCHANGE, 'NFO') = ? AND k.EXPIRYDATE >= x.TRADE_DATE)")
                           .arg(openStatus(QStringLiteral("x")))),
        {d.day, d.exchange, d.exchange});
    if (missing) refuseMissingContracts();
}

void countLots(const Day& d) {
    d.progress(QStringLiteral("Lot Size"));
    const QString rows = QLatin1String(kDayRows);
    // DISTINCT ON leaves one lot per contract, that of the lowest ROWID, so that a row cannot meet
    // two different lots in the update. A quantity of 150 with a lot of 50 gives an FO_UNIT of 3;
    // a NULL lot size counts as 1.
    db::execute(con(),
                sqlText(QStringLiteral("UPDATE {SLBTRNMAST} x SET FO_UNIT = x.TRN_QTY / k.lot FROM (\n"
                                       "  SELECT DISTINCT ON (CONTNAME) CONTNAME, coalesce(LOTSIZE, 1) AS lot FROM {CONTRACTS}\n"
                                       "  WHERE coalesce(EXCHANGE, 'NFO') = ? ORDER BY CONTNAME, ROWID) k\n"
                                       "WHERE k.CONTNAME = x.SECURITYNAME AND ") +
                        rows),
                QVariantList{d.exchange} + dayArgs(d));
    // The update above reaches just the rows that have a contract. This one clears the count an
    // earlier run left on rows whose contract is no longer in the master.
    db::execute(con(),
                sqlText(QStringLiteral("UPDATE {SLBTRNMAST} x SET FO_UNIT = NULL WHERE x.FO_UNIT IS NOT NULL AND NOT EXISTS (\n"
                                       "  SELECT 1 FROM {CONTRACTS} k WHERE k.CONTNAME = x.SECURITYNAME AND coalesce(k.EXCHANGE, 'NFO') = ?) AND ") +
                        rows),
                QVariantList{d.exchange} + dayArgs(d));
}

// Exercise and assignment before expiry, at the installation that charges none for them.
void exerciseOutsideExpiry(const Day& d) {
    // BROKONINTEXAS reads as "Y" when empty, so the zeroing needs an explicit other value. A trade
    // assigned on the 10th of a contract expiring on the 28th loses its brokerage; one assigned on
    // the 28th keeps it. IS DISTINCT FROM also takes in rows without an expiry date. Posted rows
    // stay untouched, and the request's client does not narrow the update.
    if (!companyIs("BRAKO") || d.ex.brokOnIntExAs == QLatin1String("Y")) return;
    db::execute(con(),
                sqlText(QStringLiteral("UPDATE {SLBTRNMAST} SET TRN_BROK = 0, NETPRICE = TRADEPRICE, BROKROUND = 0 "
                                       "WHERE POSTINGFLAG IS NULL AND TRADESTATUS IN ('EX', 'AS') AND TRADE_DATE = ? "
                                       "AND TRADE_DATE IS DISTINCT FROM EXPIRYDATE AND coalesce(EXCHANGE, 'NFO') = ?")),
                {d.day, d.exchange});
}

// The day in one statement that writes each row once (lots, reset, zeroing, pricing), then the
// summary inserted from the rows written; the check of contracts comes first and refuses the day.
QStringList normal(const Day& d) {
    // Room for the day's keys and summary groups in memory rather than in temporary files; the day
    // meets its keys by hashing (the planner, multiplying the key columns' selectivities, would
    // otherwise expect a handful of rows and loop or sort over the day).
    db::execute(con(), QStringLiteral("SET LOCAL work_mem = '160MB'"));
    // SET LOCAL lasts until the transaction ends, so normal() needs one open for these settings to
    // work. recalculateBrokerage() opens one per day; brokerageOfDay() opens none and runs in that
    // of its caller.
    db::execute(con(), QStringLiteral("SET LOCAL enable_nestloop = off"));
    db::execute(con(), QStringLiteral("SET LOCAL enable_mergejoin = off"));
    // Compiling the statement's many expressions costs seconds and saves less than that.
    db::execute(con(), QStringLiteral("SET LOCAL jit = off"));
    exerciseOutsideExpiry(d);  // touches only exercise and assignment rows, which nothing below prices
    d.progress(QStringLiteral("Delete Fo Summ."));
    // The old summary has to go first, because the recalculation below inserts the new one and
    // would otherwise add to it.
    deleteTradeSummary(SummaryOf::Recalculation, d.day, d.exchange, d.req.client);
    d.progress(QStringLiteral("Brokerage"));
    d.progress(QStringLiteral("Insert Fo Summ."));
    NormalSelection s;
    s.day = d.day;
    s.exchange = d.exchange;
    s.client = d.req.client;
    s.instrumentType = d.req.instrumentType;
    s.symbol = d.req.symbol;
    s.clearingMember = d.ex.clearingMember;
    // A flag that is missing or empty has already become "C", so nothing but a stored "P" sets
    // this.
    s.clearingMemberPays = d.clearingMemberFlag == QLatin1String("P");
    s.exchangeStrikePrem = d.ex.strikePrem;
    const NormalDayOutcome out = recalculateNormalDay(s, companyIs("DORVA") || companyIs("MIVRA INDIA"));
    // The refusal comes after the summary was deleted, and it leaves before the caller's commit,
    // so the deletion does not become final.
    if (out.contractsMissing) refuseMissingContracts();
    return out.unpriced;
}

// Works through the groups of client, contract, option type and strike that have same-day slabs.
// For each group the order is fixed: flag, reset, set-based brokerage, same-day brokerage.
// Resetting later would wipe what the calculators wrote.
void sameDay(const Day& d) {
    const QString strike = d.ex.strikePrem.isEmpty() ? QStringLiteral("N") : d.ex.strikePrem;
    // The clients with same-day slabs (all types, or named types when none is for all types),
    // and their contracts traded that day.
    db::Query groups(
        con(),
        sqlText(QStringLiteral(
                    "WITH sd AS (SELECT DISTINCT s.SLB_CLIENTCD AS client, s.SLB_CONTRACT AS contract FROM {FOBROKSLAB} s\n"
                    "  WHERE coalesce(s.EXCHANGE, 'NFO') = ? AND s.SLB_BROKTYPE = 'SD'\n"
                    "    AND (s.SLB_CONTRACT = 'All Type' OR NOT EXISTS (SELECT 1 FROM {FOBROKSLAB} a WHERE a.SLB_CLIENTCD = s.SLB_CLIENTCD\n"
                    "         AND coalesce(a.EXCHANGE, 'NFO') = ? AND a.SLB_BROKTYPE = 'SD' AND a.SLB_CONTRACT = 'All Type')))\n"
                    "SELECT DISTINCT x.CLIENTCODE, x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE FROM {SLBTRNMAST} x\n"
                    "JOIN sd ON sd.client = x.CLIENTCODE AND sd.contract IN ('All Type', x.INSTRUMENT_TYPE)\n"
                    "WHERE x.POSTINGFLAG IS NULL AND %1 AND ")
                    .arg(openStatus(QStringLiteral("x"))) +
                QLatin1String(kDayRows) + QStringLiteral("\nORDER BY 1, 2, 3, 4")),
        QVariantList{d.exchange, d.exchange} + dayArgs(d));
    struct Group {
        QString client, security, optionType, strike;
    };
    // The list is complete before the first update, so the loop works on the groups as they stood
    // although it changes the table they came from.
    QList<Group> list;
    while (groups.next()) list << Group{groups.text(0), groups.text(1), groups.text(2), groups.text(3)};
    const QString date = common::dateText(d.day);
    for (const Group& g : list) {
        if (d.hooks.status) d.hooks.status(QStringLiteral("Same Day : ") + g.client);
        setBFlag(date, g.client, g.security, g.optionType, g.strike, d.exchange);
        // Clears the mark along with the amounts. A row whose BROKRECAL is still NULL when the
        // calculators are done puts its client in the list of clientsWithoutBrokerage(). Option
        // type and strike are compared with IS NOT DISTINCT FROM because rows may hold NULL there,
        // and an empty strike is bound as NULL since an empty text does not cast to numeric.
        db::execute(con(),
                    sqlText(QStringLiteral("UPDATE {SLBTRNMAST} x SET BROKRECAL = NULL, TRN_BROK = 0, BROKROUND = 0 "
                                           "WHERE x.TRADE_DATE = ? AND x.CLIENTCODE = ? AND x.SECURITYNAME = ? "
                                           "AND x.OPTIONTYPE IS NOT DISTINCT FROM CAST(? AS varchar) "
                                           "AND x.STRIKEPRICE IS NOT DISTINCT FROM CAST(? AS numeric) AND x.POSTINGFLAG IS NULL AND %1 "
                                           "AND coalesce(x.EXCHANGE, 'NFO') = ? AND (coalesce(CAST(? AS varchar), '') = '' OR x.INSTRUMENT_TYPE = ?)")
                                .arg(openStatus(QStringLiteral("x")))),
                    {d.day, g.client, g.security, g.optionType, g.strike.isEmpty() ? QVariant() : QVariant(g.strike), d.exchange,
                     d.req.instrumentType, d.req.instrumentType});
        // A fresh copy for each group, so that nothing done to it carries over to the next. The
        // set-based call is given the client but no contract, and so runs again for each of the
        // client's groups; the same-day call is narrowed to the contract.
        QString exchange = d.exchange;
        CalcSetBasedBrokerage(g.client, date, strike, d.req.instrumentType, exchange);
        CalcSameDayBrokerage(kTradeBook, g.client, g.security, date, strike == QLatin1String("Y"), exchange);
        d.progress(g.client);
    }
}

// Lists the clients with open rows that carry a price but no BROKRECAL mark. Rows priced 0 are not
// expected to have one, and the clearing member's own trades are left out; with no clearing member
// given, nobody is.
QStringList clientsWithoutBrokerage(const Day& d) {
    db::Query q(con(),
                sqlText(QStringLiteral("SELECT DISTINCT x.CLIENTCODE FROM {SLBTRNMAST} x WHERE x.TRADE_DATE = ? "
                                       "AND coalesce(x.EXCHANGE, 'NFO') = ? AND %1 AND x.BROKRECAL IS NULL AND x.TRADEPRICE <> 0 "
                                       "AND (coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE IS DISTINCT FROM ?) ORDER BY 1")
                            .arg(openStatus(QStringLiteral("x")))),
                {d.day, d.exchange, d.ex.clearingMember, d.ex.clearingMember});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Falls back to "C" in three cases: no clearing member, no row for it on the exchange, or an empty
// flag.
QString clearingMemberFlag(const QString& exchange, const QString& clearingMember) {
    if (clearingMember.isEmpty()) return QStringLiteral("C");
    const QString flag = db::scalar(con(),
                                    sqlText(QStringLiteral("SELECT FOBROKFLAG FROM {PARTYMST_FIXES} WHERE PAR_CODE = ? "
                                                           "AND coalesce(EXCHANGE, 'NFO') = ? LIMIT 1")),
                                    {clearingMember, exchange})
                             .toString();
    return flag.isEmpty() ? QStringLiteral("C") : flag;
}

// The clearing member's own trades are left out by its code: a day is not priced without one.
void requireClearingMember(const QString& exchange, const ExchangeValues& ex) {
    const QString why = common::clearingMemberFault(exchange, ex.clearingMember, QString(), false);
    if (!why.isEmpty()) throw common::Refusal(QStringLiteral("Validate"), why, ui::Icon::Warning);
}

// A range of which the trade book holds no trade (of the client, when one is selected) would be
// "calculated" without a row changing: the run says so instead, and where the range's imported
// trades wait for their transfer (each day's staging table).
void refuseRangeNotInBook(const RecalcRequest& req, const QString& exchange) {
    // The condition uses the alias x, which both the trade book and the staging tables are given
    // below, so one text and one pair of values serve both queries.
    const QVariantList client{req.client, req.client};
    const QString ofClient = QStringLiteral("(coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE = ?)");
    if (db::exists(con(), sqlText(QStringLiteral("SELECT 1 FROM {SLBTRNMAST} x WHERE x.TRADE_DATE BETWEEN ? AND ? "
                                                 "AND coalesce(x.EXCHANGE, 'NFO') = ? AND %1"))
                              .arg(ofClient),
                   QVariantList{req.from, req.to, exchange} + client))
        return;
    QStringList lines;
    lines << QStringLiteral("No trade %1of %2 on %3 is in the trade book: nothing was recalculated.")
                 .arg(req.client.isEmpty() ? QString() : QStringLiteral("of the client %1 ").arg(req.client),
                      req.from == req.to ? common::dateText(req.from)
                                         : QStringLiteral("%1 to %2").arg(common::dateText(req.from), common::dateText(req.to)),
                      exchange);
    // Days without a staging table are passed over, and of the others only the rows with an empty
    // IMP_FLAG count as waiting. The refusal follows whether or not any are found. A range whose
    // end lies before its start also ends in it: BETWEEN matches nothing and this loop does not
    // run.
    for (QDate day = req.from; day <= req.to; day = day.addDays(1)) {
        const QString stage = common::stagingTableName(exchange, day);
        if (!db::tableExists(con(), common::session().user, stage)) continue;
        const qint64 waiting = db::scalar(con(), QStringLiteral("SELECT count(*) FROM %1 x WHERE coalesce(x.IMP_FLAG, '') = '' AND %2")
                                                     .arg(db::qualified(common::session().user, stage), ofClient),
                                          client)
                                   .toLongLong();
        if (waiting > 0)
            lines << QStringLiteral("%1 trade(s) of %2 wait in the staging table %3 for their transfer into the trade book "
                                    "(\"Reverse Sauda Generate\").")
                         .arg(waiting)
                         .arg(common::dateText(day), stage);
    }
    throw common::Refusal(QStringLiteral("Information"), lines.join(QLatin1Char('\n')), ui::Icon::Information);
}

}  // namespace

// The expiry must lie strictly after the date: asked for the 28th, a contract that expires on the
// 28th does not count.
bool lotSizesMissing(const QString& exchange, const QDate& after) {
    return db::exists(con(),
                      sqlText(QStringLiteral("SELECT 1 FROM {CONTRACTS} WHERE coalesce(EXCHANGE, 'NFO') = ? AND EXPIRYDATE > ? "
                                             "AND coalesce(LOTSIZE, 0) = 0")),
                      {exchangeOf(exchange), after});
}

// Prices one day for all clients, types and symbols and returns the clients left unpriced. Of the
// checks of recalculateBrokerage() it makes the clearing member's alone; it takes no day lock,
// asks for no lot sizes and commits nothing.
QStringList brokerageOfDay(const QString& exchangeText, const QDate& day) {
    RecalcRequest req;
    req.from = req.to = day;
    req.exchange = exchangeText;
    const RecalcHooks hooks;
    const QString exchange = exchangeOf(exchangeText);
    const ExchangeValues ex = exchangeValues(exchange);
    requireClearingMember(exchange, ex);
    const Day d{req, day, exchange, ex, clearingMemberFlag(exchange, ex.clearingMember), hooks};
    common::switchOffTrnBrok(con());
    return normal(d);
}

// A throw on the third day of a range leaves the first two recalculated, as they are already
// committed. If the operator declines to enter lot sizes the result comes back before any day is
// touched, without completed being set here.
RecalcResult recalculateBrokerage(const RecalcRequest& req, const RecalcHooks& hooks) {
    RecalcResult result;
    const QString exchange = exchangeOf(req.exchange);
    if (common::IsDateLocked(req.from, common::session().LoginUserId, exchange))
        throw common::Refusal(QStringLiteral("Validate"), common::kDateLockedText, ui::Icon::Critical);
    const ExchangeValues ex = exchangeValues(exchange);
    requireClearingMember(exchange, ex);
    // The lot sizes are asked first: a day whose trades wait in staging for want of one gets it
    // here, before "Reverse Sauda Generate" books them.
    if (lotSizesMissing(exchange, req.to) && hooks.enterLotSizes && !hooks.enterLotSizes()) return result;
    refuseRangeNotInBook(req, exchange);
    const QString cmFlag = clearingMemberFlag(exchange, ex.clearingMember);
    const bool normalType = req.type == kNormal;
    // Spans the whole range, so a client without brokerage on five days is reported once, at the
    // first of them.
    QSet<QString> listed;
    for (QDate day = req.from; day <= req.to; day = day.addDays(1)) {
        const Day d{req, day, exchange, ex, cmFlag, hooks};
        db::Transaction tx(con());
        // Taken inside the transaction and before the day's first read, so that the steps below
        // work on a day already locked.
        common::lockDay(con(), common::session().user, exchange, day);
        QStringList missing;
        if (normalType) {
            common::switchOffTrnBrok(con());
            missing = normal(d);
        } else {
            // Any type other than kNormal comes this way, and only kSameDay prices anything; the
            // rest get fresh lot counts and a new summary over the brokerage already stored.
            checkContracts(d);
            countLots(d);
            if (req.type == kSameDay) sameDay(d);
            // Comes after sameDay() so that its zeros are not overwritten by the calculators, and
            // before the rebuild so that the summary meets the final amounts.
            exerciseOutsideExpiry(d);
            d.progress(QStringLiteral("Delete Fo Summ."));
            d.progress(QStringLiteral("Insert Fo Summ."));
            rebuildTradeSummary(SummaryOf::Recalculation, day, exchange, req.client);
            missing = clientsWithoutBrokerage(d);
        }
        tx.commit();
        // The day is committed even when clients are missing brokerage: they are reported for
        // checking and do not undo the rows that were priced.
        for (const QString& c : missing)
            if (!listed.contains(c)) {
                listed.insert(c);
                result.checkRows << QStringList{c, QStringLiteral("Brokerage Not Defined")};
            }
    }
    // Reached only when the last day has been committed.
    result.completed = true;
    return result;
}

}  // namespace brokerage
