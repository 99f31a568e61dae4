#include "posting/bills/bill_posting.h"

#include <QLocale>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/trn_brok.h"
#include "masters/settlement/working_days.h"
#include "masters/taxes/bill_charges.h"
#include "masters/taxes/client_bill.h"
#include "masters/taxes/gst.h"
#include "masters/taxes/stt_statement.h"
#include "platform/db/db.h"
#include "posting/bills/posting_members.h"
#include "posting/bills/brok_ac_post.h"
#include "posting/bills/uncharged_taxes.h"
#include "trades/brokerage/trade_summary.h"

namespace bills {

namespace {

// The owner marks of the rows this run writes into tables other runs write too.
const QString kClosingRows = QStringLiteral("PCF");
const QString kLegs = QStringLiteral("POSTING");

const QString kValidate = QStringLiteral("Validate");

common::Refusal refusal(const QString& text, ui::Icon icon = ui::Icon::Information, const QString& title = kValidate) {
    return common::Refusal(title, text, icon);
}

DayResult refused(const QString& text, ui::Icon icon = ui::Icon::Information, const QString& title = kValidate) {
    DayResult r;
    r.kind = DayResult::Refused;
    r.continueRange = false;
    r.refusal = refusal(text, icon, title);
    return r;
}

DayResult ended(std::optional<common::Refusal> message = std::nullopt) {
    DayResult r;
    r.kind = DayResult::Ended;
    r.refusal = std::move(message);
    return r;
}

PostingRun makeRun(const PostingRequest& req, const PostingQuestions& q) {
    const common::Session& s = common::session();
    PostingRun run;
    run.db = s.Con1;
    run.owner = s.user;
    run.exchange = req.exchange.isEmpty() ? QStringLiteral("NFO") : req.exchange;
    run.day = req.day;
    run.postingDate = req.postingDate;
    run.carryForward = req.carryForward;
    run.client = req.client.trimmed().toUpper();
    run.billType = req.billType == kExpiry ? kExpiry : kDaily;
    run.tradeTable = req.custodian ? QStringLiteral("FOCTRNMAST") : QStringLiteral("SLBTRNMAST");
    run.billTable = req.custodian ? QStringLiteral("FOCBILL") : QStringLiteral("FOBILL");
    run.letter = common::GetExchangeLetter(run.exchange);
    run.user = s.LoginUserId.toUpper();
    run.machineIp = s.MachineIp;
    run.caption = q.caption;
    return run;
}

// The bills of the run's day and type, FEXP taking the MTMEDY bills along, narrowed to the
// client by its bill numbers; on alias b (binds what it returns).
struct Selection {
    QString sql;
    QVariantList args;
};
Selection runBills(const PostingRun& run, const QString& alias, const QString& dateColumn, bool byExchange = true) {
    QStringList prefixes = run.billType == kExpiry ? QStringList{QStringLiteral("FEXP"), QStringLiteral("MTMEDY")}
                                                   : QStringList{QStringLiteral("FDLY")};
    Selection s;
    s.sql = QStringLiteral("%1.%2 = ?").arg(alias, dateColumn);
    s.args << run.day;
    if (byExchange) {
        s.sql += QStringLiteral(" AND coalesce(nullif(%1.EXCHANGE, ''), 'NFO') = ?").arg(alias);
        s.args << run.exchange;
    }
    QStringList any;
    for (QString p : prefixes) {
        if (!run.client.isEmpty()) p += QLatin1Char('/') + run.client + QLatin1Char('-');
        any << QStringLiteral("starts_with(%1.BILLNO, ?)").arg(alias);
        s.args << p;
    }
    s.sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return s;
}

QString logTable(const PostingRun& run) {
    return run.t(run.billTable == QLatin1String("FOCBILL") ? QStringLiteral("FOCBILL_LOG") : QStringLiteral("FOBILL_LOG"));
}

void logBills(const PostingRun& run, const QString& status) {
    const Selection s = runBills(run, QStringLiteral("b"), QStringLiteral("BDATE"));
    db::execute(run.db,
                QStringLiteral("INSERT INTO %1 (BDATE, CLIENTID, BILLNO, BROK, STAMP, GROSSAMT, NETAMT, NSETAX, STAX, BILLDATE, "
                               "STAX_BROK, STAX_NSETAX, STTAMT, STAX_STAMP, STATUS, LOGIN_USERID, CHNGDATE, CHNGTIME, MACHINEIP, EXCHANGE)\n"
                               "SELECT b.BDATE, b.CLIENTID, b.BILLNO, b.BROK, b.STAMP, b.GROSSAMT, b.NETAMT, b.NSETAX, b.STAX, b.BILLDATE, "
                               "b.STAX_BROK, b.STAX_NSETAX, b.STTAMT, b.STAX_STAMP, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), "
                               "?, coalesce(nullif(b.EXCHANGE, ''), 'NFO') FROM %2 b WHERE %3")
                    .arg(logTable(run), run.t(run.billTable), s.sql),
                QVariantList{status, run.user, db::bindValue(run.machineIp)} + s.args);
}

QString markerExchange(const PostingRun& run) {
    return run.exchange == QLatin1String("NFO") ? QStringLiteral("FO") : run.exchange;
}

// The legs this run wrote for the day's summary rows of the exchange (of the client when one is
// given), the scrolled ones left alone. Runs before those summary rows go. First legs go by their
// settlement, return legs by theirs and the trade date: two equality joins, in one statement that
// reads the day's summary once. The day has many summary rows per client and settlement: the
// holder is worked out once per client and settlement, from one lookup of the pool codes.
// A day not posted before has no legs under its settlements yet: one look at each of its few
// settlements says so, instead of a lookup of every holder's legs in an index of the whole book.
void removeLegs(const PostingRun& run, const QString& client) {
    const QString daySummary = QStringLiteral(
        "s.TRADE_DATE = ? AND coalesce(s.EXCHANGE, 'NFO') = ? AND s.INSTRUMENT_TYPE LIKE 'FUT%' "
        "AND (coalesce(CAST(? AS varchar), '') = '' OR s.CLIENTCODE = ?)");
    // Each settlement looked at on its own, in the legs' index (the mark as its predicate writes it):
    // the planner, expecting many settlements, would otherwise read every leg of the book once.
    if (!db::exists(run.db,
                    QStringLiteral("SELECT 1 FROM (SELECT DISTINCT s.SLBSETTNO, s.REV_SETTNO FROM %1 s WHERE %2) p "
                                   "CROSS JOIN LATERAL (SELECT 1 FROM %3 d WHERE d.ROWSOURCE = '%4' AND d.SCROLLDATE IS NULL "
                                   "AND d.SETTNO = p.SLBSETTNO AND d.TRDATE IS NULL "
                                   "UNION ALL SELECT 1 FROM %3 d WHERE d.ROWSOURCE = '%4' AND d.SCROLLDATE IS NULL "
                                   "AND d.SETTNO = p.REV_SETTNO AND d.TRDATE = ? LIMIT 1) l LIMIT 1")
                        .arg(run.t(QStringLiteral("SLBTRNMAST_SUMM")), daySummary, run.t(QStringLiteral("DEMATLGR")), kLegs),
                    {run.day, run.exchange, client, client, run.day}))
        return;
    db::execute(run.db,
                QStringLiteral("WITH r AS MATERIALIZED (SELECT p.firstSett, p.returnSett, "
                               "CASE WHEN p.CLIENTCODE IN (SELECT f.FOCMID FROM %1 f) THEN 'MKT' ELSE p.CLIENTCODE END AS holder "
                               "FROM (SELECT DISTINCT s.SLBSETTNO AS firstSett, s.REV_SETTNO AS returnSett, s.CLIENTCODE FROM %2 s "
                               "WHERE %4) p), "
                               "firstLegs AS (DELETE FROM %3 d USING (SELECT DISTINCT firstSett, holder FROM r) q WHERE d.ROWSOURCE = ? "
                               "AND d.SCROLLDATE IS NULL AND d.CLIENTCD = q.holder AND d.TRDATE IS NULL AND d.SETTNO = q.firstSett) "
                               "DELETE FROM %3 d USING (SELECT DISTINCT returnSett, holder FROM r) q WHERE d.ROWSOURCE = ? "
                               "AND d.SCROLLDATE IS NULL AND d.CLIENTCD = q.holder AND d.TRDATE = ? AND d.SETTNO = q.returnSett")
                    .arg(run.t(QStringLiteral("PARA_FIXES")), run.t(QStringLiteral("SLBTRNMAST_SUMM")), run.t(QStringLiteral("DEMATLGR")),
                         daySummary),
                {run.day, run.exchange, client, client, kLegs, kLegs, run.day});
}

void deleteSummary(const PostingRun& run) {
    db::execute(run.db,
                QStringLiteral("DELETE FROM %1 x WHERE %2").arg(run.t(QStringLiteral("SLBTRNMAST_SUMM")), run.tradeFilter()),
                run.tradeArgs());
}

// Everything an earlier posting of the day wrote, and the bills it made, go; the bills deleted
// are logged first.
void cancel(const PostingRun& run, bool deleteOnly) {
    logBills(run, QStringLiteral("DELETE"));
    if (run.billTable == QLatin1String("FOBILL")) {
        run.show(QStringLiteral("Cancelling Previous Bill if exists"));
        const Selection s = runBills(run, QStringLiteral("t"), QStringLiteral("TR_DATE"), false);
        db::execute(run.db,
                    QStringLiteral("DELETE FROM %1 t WHERE %2 AND t.SEGMENT = ? AND t.SETTNO IS NOT DISTINCT FROM CAST(? AS varchar)")
                        .arg(run.t(QStringLiteral("PARTYTRN")), s.sql),
                    s.args + QVariantList{run.exchange, db::bindValue(run.letter)});
    }
    const Selection s = runBills(run, QStringLiteral("b"), QStringLiteral("BDATE"));
    db::execute(run.db, QStringLiteral("DELETE FROM %1 b WHERE %2").arg(run.t(run.billTable), s.sql), s.args);
    // A posting marks these rows again at its end: only a cancellation that stays clears them.
    if (deleteOnly)
        db::execute(run.db,
                    QStringLiteral("UPDATE %1 x SET POSTINGFLAG = NULL WHERE %2 AND x.POSTINGFLAG IS NOT NULL")
                        .arg(run.t(run.tradeTable), run.tradeFilter()),
                    run.tradeArgs());
    if (run.billType == kExpiry)
        db::execute(run.db,
                    QStringLiteral("DELETE FROM %1 x WHERE %2 AND x.ROWSOURCE = ?").arg(run.t(run.tradeTable), run.tradeFilter()),
                    run.tradeArgs() + QVariantList{kClosingRows});
    removeLegs(run, run.client);
    deleteSummary(run);
    db::execute(run.db,
                QStringLiteral("DELETE FROM %1 WHERE STTDATE = ? AND RECORDTYPE = '10' AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?")
                    .arg(run.t(run.billTable == QLatin1String("FOCBILL") ? QStringLiteral("STTFILEFOC") : QStringLiteral("STTFILEFO"))),
                {run.day, run.exchange});
    ::posting::postBrokerageDay(run.db, run.exchange, run.day, QString(), true);
}

void markCancelled(const PostingRun& run) {
    db::execute(run.db,
                QStringLiteral("INSERT INTO %1 (CHNGDATE, CHNGTIME, USERID, MACHINEIP, REMARK, SETTNO, STATUS, EXCHANGE) "
                               "SELECT current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ?, 'MTMBILL', ?, 'DELETION', ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE STATUS = 'DELETION' AND REMARK = 'MTMBILL' AND SETTNO = ? "
                               "AND EXCHANGE = ?)")
                    .arg(run.t(QStringLiteral("CURRENT_STATUS"))),
                {run.user, db::bindValue(run.machineIp), run.day.toString(QStringLiteral("dd-MM-yyyy")), markerExchange(run),
                 run.day.toString(QStringLiteral("dd-MM-yyyy")), markerExchange(run)});
}

// The STT statement of the day, with an empty total record when no client has one.
void buildStt(const PostingRun& run, const PostingRequest& req, const taxes::TaxParameters& p) {
    run.show(QStringLiteral("Calculating STT"));
    const taxes::Schema schema{run.db, run.owner};
    const taxes::SttRates rates{db::decimalFromText(QStringLiteral("0.017")), taxes::futuresSttRate(run.day, req.newSttDate)};
    const QString company = common::session().CompanyName;
    QString statement = QStringLiteral("STTFILEFO");
    if (req.custodian) {
        statement = QStringLiteral("STTFILEFOC");
        const QString excluded =
            db::scalar(run.db, QStringLiteral("SELECT CUSTSTT_EXCL FROM %1 LIMIT 1").arg(run.t(QStringLiteral("PARA")))).toString();
        taxes::BuildCustodianSttFile(schema, run.day, rates, excluded, QString(), run.exchange, company);
    } else {
        const QString excluded = p.sttPayEnable == QLatin1String("N") ? p.clearingMemberId : QString();
        taxes::BuildSttFile(schema, run.day, rates, excluded, QString(), run.tradeTable, run.exchange, company);
    }
    db::execute(run.db,
                QStringLiteral("INSERT INTO %1 (STTDATE, RECORDTYPE, TOTALSTT, TYPE, EXCHANGE) SELECT ?, '10', 0, 'M', ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE STTDATE = ? AND RECORDTYPE = '20' "
                               "AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?)")
                    .arg(run.t(statement)),
                {run.day, run.exchange, run.day, run.exchange});
}

// The closing rows of the futures expiring on an expiry day.
void PCF(const PostingRun& run) {
    const QString trades = run.t(run.tradeTable);
    if (run.billType == kExpiry) {
        run.show(QStringLiteral("Generating CL"));
        db::execute(run.db,
                    QStringLiteral("INSERT INTO %1 (TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, "
                                   "SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, BUYSELLIND, TRN_QTY, TRADEPRICE, NETPRICE, CLIENTCODE, "
                                   "TRN_SLNO, POSTINGFLAG, TRN_BROK, BROKROUND, EXCHANGE, ROWSOURCE)\n"
                                   "SELECT g.TRADE_DATE, 'CL', g.INSTRUMENT_TYPE, g.SYMBOL, g.EXPIRYDATE, 0, 'FX', "
                                   "upper(concat(g.INSTRUMENT_TYPE, g.SYMBOL, to_char(g.EXPIRYDATE, 'DDMONYYYY'))), '01', 'RL', '01', "
                                   "CASE WHEN g.net > 0 THEN '2' ELSE '1' END, -g.net, 0, 0, g.CLIENTCODE, nextval('%2'), 'Y', 0, 0, ?, ? "
                                   "FROM (SELECT x.TRADE_DATE, x.CLIENTCODE, x.SYMBOL, x.EXPIRYDATE, x.INSTRUMENT_TYPE, sum(x.TRN_QTY) AS net "
                                   "FROM %1 x WHERE %3 AND x.EXPIRYDATE = x.TRADE_DATE "
                                   "GROUP BY x.TRADE_DATE, x.CLIENTCODE, x.SYMBOL, x.EXPIRYDATE, x.INSTRUMENT_TYPE "
                                   "HAVING sum(x.TRN_QTY) <> 0) g")
                        .arg(trades, run.owner.toLower() + QStringLiteral(".sysdbsequence"), run.tradeFilter()),
                    QVariantList{run.exchange, kClosingRows} + run.tradeArgs());
    }
}

// The STAXMASTER percentage of an account on the day, 0 when none; on SQL text of the account.
QString rateOf(const PostingRun& run, const QString& accountSql) {
    return QStringLiteral("coalesce((SELECT coalesce(r.TAXPER, 0) FROM %1 r WHERE r.TAXCODE = %2 AND r.FLAG = 'Y' "
                          "AND CAST(? AS date) BETWEEN r.DATEFROM AND r.DATETO ORDER BY r.DATEFROM DESC LIMIT 1), 0)")
        .arg(run.t(QStringLiteral("STAXMASTER")), accountSql);
}

QString taxDetailAccount(const PostingRun& run, const char* type) {
    return db::scalar(run.db,
                      QStringLiteral("SELECT CONTROLAC FROM %1 WHERE EXCHANGE = ? AND TAXTYPE = ? LIMIT 1").arg(run.t(QStringLiteral("TAX_DETAIL"))),
                      {run.taxExchange(), QLatin1String(type)})
        .toString();
}

// The lot sizes of the exchange's contracts as rows (CONTNAME, lot), one by contract name (the
// first row of a name by ROWID; an empty or zero size counts as 1); binds the exchange.
QString lotSizeRows(const PostingRun& run) {
    return QStringLiteral("SELECT DISTINCT ON (CONTNAME) CONTNAME, coalesce(nullif(LOTSIZE, 0), 1) AS lot FROM %1 "
                          "WHERE coalesce(EXCHANGE, 'NFO') = ? AND CONTNAME IS NOT NULL ORDER BY CONTNAME, ROWID")
        .arg(run.t(QStringLiteral("CONTRACTS")));
}

// The same lot sizes as one jsonb object by contract name; binds the exchange.
QString lotSizes(const PostingRun& run) {
    return QStringLiteral("SELECT coalesce(jsonb_object_agg(c.CONTNAME, c.lot), '{}') AS lots FROM (%1) c").arg(lotSizeRows(run));
}

// The lot count of trade `x` by the lot sizes `lots` (NULL when its contract has none).
QString lotCount(const QString& x, const QString& lots) {
    return QStringLiteral("%1.TRN_QTY / CAST(%2 ->> %1.SECURITYNAME AS numeric)").arg(x, lots);
}

// The sum of the lot counts of the day's trades on alias t as markTrades leaves them, for the day's
// groups read before it: the trades of the run's exchange keep theirs or take the one it writes,
// rounded as the book's FO_UNIT (numeric(14,2)) stores it. Binds the exchange twice.
QString markedLotCountSum(const PostingRun& run) {
    return QStringLiteral("sum(CASE WHEN coalesce(t.EXCHANGE, 'NFO') = ? THEN coalesce(t.FO_UNIT, CAST(%1 AS numeric(14,2))) "
                          "ELSE t.FO_UNIT END)")
        .arg(lotCount(QStringLiteral("t"), QLatin1Char('(') + lotSizes(run) + QLatin1Char(')')));
}

// The lot counts of the day's trades (of the client when one is given) whose contract is known,
// and the posting flag of the run's futures trades, in one write of each row that changes. Runs
// after the bills: the day's groups read for them take the lot counts this writes
// (markedLotCountSum), so they read the trades as the import packed them, before this UPDATE
// writes every row's new version elsewhere in the book. An UPDATE scans the day in one process, so
// whether anything is left to mark (nothing, when the day is posted again) is asked first of a
// read that runs in parallel. The planner expects few of the day's trades to need marking and
// prices reading them through the index as if they lay on every page of the book: on a book of a
// few weeks it would read the whole book. Both go by the index.
// When the day's groups (`groups`, read in this transaction) show every futures contract of the
// day with its lot size, every trade to mark has one: the trades join the lot sizes by hash, which
// costs less than a lookup in one object of them per trade. Otherwise (or with no groups) the one
// lookup per trade, which also marks the futures trades of contracts without a lot size. The
// groups are read whole, which the setting prices as if it cost the earth: without JIT, which
// would then spend longer compiling the statement than it takes.
void markTrades(const PostingRun& run, const QString& groups) {
    const QString trades = run.t(run.tradeTable);
    const db::LocalSettings byDay(run.db,
                                  {{QStringLiteral("enable_seqscan"), QStringLiteral("off")}, {QStringLiteral("jit"), QStringLiteral("off")}});
    if (!db::exists(run.db,
                    QStringLiteral("SELECT 1 FROM %1 x WHERE x.TRADE_DATE = ? AND (x.EXCHANGE = ? OR (x.EXCHANGE IS NULL AND ? = 'NFO')) "
                                   "AND (coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE = ?) "
                                   "AND (x.FO_UNIT IS NULL OR (x.INSTRUMENT_TYPE LIKE 'FUT%' AND x.POSTINGFLAG IS DISTINCT FROM 'Y')) LIMIT 1")
                        .arg(trades),
                    {run.day, run.exchange, run.exchange, run.client, run.client}))
        return;
    const QString marks = QStringLiteral("POSTINGFLAG = CASE WHEN x.INSTRUMENT_TYPE LIKE 'FUT%' THEN 'Y' ELSE x.POSTINGFLAG END");
    const QString ofDay = QStringLiteral(
        "x.TRADE_DATE = ? AND coalesce(x.EXCHANGE, 'NFO') = ? AND (coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE = ?)");
    // The groups hold every trade of the day this marks (and, for NFO, those of a blank exchange):
    // none of their futures contracts without a lot size, no trade to mark without one. Nothing is
    // written when one is, and the lookup below marks the day instead.
    if (!groups.isEmpty()) {
        // By hash whatever the planner guesses: expecting a trade or two to mark and a handful of
        // contracts, it would compare each trade with every contract of the master in nested loops,
        // and the master keeps every contract of the year's expiries.
        const db::LocalSettings byHash(run.db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
        if (db::execute(run.db,
                        QStringLiteral("UPDATE %1 x SET FO_UNIT = coalesce(x.FO_UNIT, x.TRN_QTY / l.lot), %2 FROM (%3) l "
                                       "WHERE NOT EXISTS (SELECT 1 FROM %4 g WHERE g.INSTRUMENT_TYPE LIKE 'FUT%' "
                                       "AND NOT EXISTS (SELECT 1 FROM (%3) c WHERE c.CONTNAME = g.SECURITYNAME)) "
                                       "AND %5 AND l.CONTNAME = x.SECURITYNAME "
                                       "AND (x.FO_UNIT IS NULL OR (x.INSTRUMENT_TYPE LIKE 'FUT%' AND x.POSTINGFLAG IS DISTINCT FROM 'Y'))")
                            .arg(trades, marks, lotSizeRows(run), groups, ofDay),
                        {run.exchange, run.exchange, run.day, run.exchange, run.client, run.client}) > 0)
            return;
    }
    db::execute(run.db,
                QStringLiteral("UPDATE %1 x SET FO_UNIT = coalesce(x.FO_UNIT, %2), %4 FROM (%3) k WHERE %5 "
                               "AND ((x.FO_UNIT IS NULL AND (k.lots ->> x.SECURITYNAME) IS NOT NULL) "
                               "OR (x.INSTRUMENT_TYPE LIKE 'FUT%' AND x.POSTINGFLAG IS DISTINCT FROM 'Y'))")
                    .arg(trades, lotCount(QStringLiteral("x"), QStringLiteral("k.lots")), lotSizes(run), marks, ofDay),
                {run.exchange, run.day, run.exchange, run.client, run.client});
}

// Minimum brokerage: the shortfall of the brokerage (of the bill, or of the day's normal and
// modified trades) against the client's minimum, for the clients it applies to, when any does.
// The planner cannot tell how many clients that is and, expecting one, would read the day's
// trades once per client in nested loops: the statement joins by hash only (restored after).
void minimumBrokerage(const PostingRun& run, const QString& bills, bool againstBill, const QString& dayText) {
    const QString fixes = run.t(QStringLiteral("PARTYMST_FIXES"));
    const QString dayOnly = run.billType == kExpiry ? QStringLiteral("x.TRADE_DATE = x.EXPIRYDATE")
                                                    : QStringLiteral("x.TRADE_DATE IS DISTINCT FROM x.EXPIRYDATE");
    if (!db::exists(run.db,
                    QStringLiteral("SELECT 1 FROM %1 g WHERE coalesce(g.EXCHANGE, 'NFO') = ? AND g.FOTOTMINBROK = 'Y' LIMIT 1").arg(fixes),
                    {run.exchange}))
        return;
    const db::LocalSettings joined(run.db, {{"enable_nestloop", "off"}});
    const QString minimum = QStringLiteral(
        "(SELECT m.TAXPER FROM %1 m WHERE m.CLIENTCD = %2 AND m.EXCHANGE = ? AND m.TAXTYPE = 'TOTMINBROK' "
        "AND ? BETWEEN m.DATEFROM AND m.DATETO AND m.TAXPER IS NOT NULL LIMIT 1)")
                                .arg(run.t(QStringLiteral("TAXMASTER")));
    const taxes::Decimal staxRate = taxes::GetExchangeServiceTaxRate(dayText, run.exchange);
    db::execute(run.db,
                QStringLiteral("UPDATE %1 b SET TOTMINBROK = v.mn - v.br, STAX_TOTMINBROK = (v.mn - v.br) * CAST(? AS numeric) / 100 "
                               "FROM (SELECT b.BILLNO, coalesce(%2, %3, 0) AS mn, %4 AS br FROM %1 b "
                               "JOIN %5 f ON f.PAR_CODE = b.CLIENTID AND coalesce(f.EXCHANGE, 'NFO') = ? AND f.FOTOTMINBROK = 'Y' "
                               "JOIN (SELECT x.CLIENTCODE, sum(coalesce(x.TRN_BROK, 0)) AS brok, "
                               "bool_or(x.INSTRUMENT_TYPE LIKE 'FUT%' AND %8) AS billable FROM %6 x WHERE x.TRADE_DATE = ? "
                               "AND x.TRADESTATUS IN ('11', '12') AND coalesce(x.EXCHANGE, 'NFO') = ? AND x.CLIENTCODE IN "
                               "(SELECT g.PAR_CODE FROM %5 g WHERE coalesce(g.EXCHANGE, 'NFO') = ? AND g.FOTOTMINBROK = 'Y') "
                               "GROUP BY x.CLIENTCODE) t ON t.CLIENTCODE = b.CLIENTID AND t.billable WHERE %7) v "
                               "WHERE b.BILLNO = v.BILLNO AND %7 AND v.mn <> 0 AND v.br < v.mn")
                    .arg(bills, minimum.arg(QStringLiteral("b.CLIENTID")), minimum.arg(QStringLiteral("'ZZZZZZ'")),
                         againstBill ? QStringLiteral("coalesce(b.BROK, 0)") : QStringLiteral("t.brok"), fixes,
                         run.t(run.tradeTable), run.billFilter(), dayOnly),
                QVariantList{db::decimalToText(staxRate), run.taxExchange(), run.day, run.taxExchange(), run.day, run.exchange, run.day,
                             run.exchange, run.exchange} +
                    run.billArgs() + run.billArgs());
}

// The client bills of the day: every charge from the taxes routines, then the minimum brokerage,
// the service tax of each levy, the net amount and GST, each one statement over the day's bills.
// Returns the table of the day's groups kept for the summary (empty when there is none).
QString makeBills(const PostingRun& run, const taxes::TaxParameters& p, bool expiryDay) {
    run.show(QStringLiteral("Calculating Taxes"));
    QString exchange = run.exchange;
    common::LoadExchangeParameters(exchange);
    const common::ExchangeParameters& ep = common::exchangeParameters();
    const taxes::Schema schema{run.db, run.owner};
    const QString dayText = run.day.toString(QStringLiteral("dd-MM-yyyy"));
    taxes::BillInput in;
    in.billDate = run.day;
    in.billType = run.billType;
    in.postingDate = run.postingDate;
    in.tradeTable = run.tradeTable;
    in.billTable = run.billTable;
    in.serviceTaxRate = taxes::GetExchangeServiceTaxRateOn(dayText, run.db, run.exchange);
    in.expiryDay = expiryDay;
    in.sttRound = p.sttRound;
    in.stampFromTaxMaster = p.stampInTaxMaster;
    const QString company = common::session().CompanyName;
    // The bills are made in a table of the run, which takes their minimum brokerage, the service
    // tax of their levies and their net amount, and go into the bill table once, whole: an update of
    // the day's bills there would write each of them twice, the first time without those charges,
    // and a bill that short fits in the room left on pages of the book's earlier bills: the day's
    // bills would lie one or two to a page across a year of pages rather than together.
    const QString bills = run.t(run.billTable);
    const QString staged = QStringLiteral("pg_temp.posting_bills");
    db::execute(run.db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(staged));
    db::execute(run.db, QStringLiteral("CREATE TEMP TABLE posting_bills (LIKE %1 INCLUDING DEFAULTS) ON COMMIT DROP").arg(bills));
    in.loadTable = staged;
    QString groups;
    if (run.client.isEmpty()) {
        // The summary of the SLB trades is grouped again from the groups the bills are summed
        // from, so one pass over the day serves both.
        // The day is grouped by three workers besides the leader rather than the server's default
        // two. With four the planner would hand every trade to the leader to group alone, which
        // takes twice as long.
        if (run.tradeTable == QLatin1String("SLBTRNMAST")) {
            const db::LocalSettings workers(run.db, {{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("3")}});
            groups = taxes::fillDaySums(schema, in, exchange,
                                        {brokerage::tradeSummaryGroupKeys(brokerage::SummaryOf::BillPosting),
                                         brokerage::tradeSummaryGroupSums(markedLotCountSum(run)),
                                         {run.exchange, run.exchange}});
        }
        taxes::MakeClientBills(schema, in, exchange, company, groups);
    } else {
        const taxes::BillContext c{schema, in, p};
        if (taxes::billedClients(c).contains(run.client))
            taxes::MakeClientBill(schema, in, run.client, run.client == p.clearingMemberId ? QStringLiteral("Y") : QStringLiteral("N"),
                                  exchange, company);
    }

    db::execute(run.db, QStringLiteral("ANALYZE %1").arg(staged));
    const QString fixes = run.t(QStringLiteral("PARTYMST_FIXES"));
    minimumBrokerage(run, staged, ep.MinBrokBill == QLatin1String("Y"), dayText);

    // The service tax of each levy, the total service tax and the net amount. The stamp duty's
    // rate is that of the client's state's stamp account when stamp comes from the tax master.
    const QString bound = QStringLiteral("CAST(? AS varchar)");
    const bool stateStamp = p.stampInTaxMaster == QLatin1String("Y");
    const bool tax3Rated = ep.InclServTax3 == QLatin1String("N");
    const QString stampAccount =
        stateStamp ? QStringLiteral("coalesce((SELECT nullif(st.STAMPCONTROL, '') FROM %1 st JOIN %2 c ON st.CODE = c.STATECODE "
                                    "WHERE c.PAR_CODE = b.CLIENTID LIMIT 1), CAST(? AS varchar))")
                         .arg(run.t(QStringLiteral("STATEMST")), run.t(QStringLiteral("PARTYMST")))
                   : bound;
    // The day's rates are read once; only the stamp rate by state is looked up per bill.
    db::Query rq(run.db,
                 QStringLiteral("SELECT %1, %1, %1, %1, %1").arg(rateOf(run, bound)),
                 {db::bindValue(ep.NseTaxCode), run.day, db::bindValue(ep.StampDutyControl), run.day,
                  db::bindValue(taxDetailAccount(run, "TAX1")), run.day, db::bindValue(taxDetailAccount(run, "TAX2")), run.day,
                  db::bindValue(tax3Rated ? taxDetailAccount(run, "TAX3") : QString()), run.day});
    rq.next();
    const QString fixed = QStringLiteral("CAST(? AS numeric)");
    QVariantList rateArgs{rq.text(0)};
    if (stateStamp)
        rateArgs << db::bindValue(taxDetailAccount(run, "STAMPDUTY")) << run.day;
    else
        rateArgs << rq.text(1);
    rateArgs << rq.text(2) << rq.text(3) << (tax3Rated ? rq.text(4) : QStringLiteral("0"));
    const auto st = [](const char* flag, const char* dflt, const char* column, const char* rate) {
        return QStringLiteral("CASE WHEN coalesce(nullif(f.%1, ''), '%2') = 'N' THEN 0 ELSE coalesce(b.%3, 0) * %4 / 100 END")
            .arg(QLatin1String(flag), QLatin1String(dflt), QLatin1String(column), QLatin1String(rate));
    };
    const QString rates = QStringLiteral("SELECT %1 AS tn, %2 AS ts, %1 AS t1, %1 AS t2, %1 AS t3")
                              .arg(fixed, stateStamp ? rateOf(run, stampAccount) : fixed);
    const QString levies = QStringLiteral(
        "SELECT b.BILLNO, %1 AS sn, %2 AS ss, %3 AS s1, %4 AS s2, %5 AS s3, "
        "CASE WHEN coalesce(nullif(f.FOTOTMINBROK, ''), 'N') = 'N' THEN 0 ELSE coalesce(b.TOTMINBROK, 0) END AS mb, "
        "CASE WHEN coalesce(nullif(f.FOTOTMINBROK, ''), 'N') = 'N' THEN 0 ELSE coalesce(b.STAX_TOTMINBROK, 0) END AS smb "
        "FROM %6 b CROSS JOIN LATERAL (%7) r JOIN %8 f ON f.PAR_CODE = b.CLIENTID AND coalesce(f.EXCHANGE, 'NFO') = ? WHERE %9")
                               .arg(st("STAX_FONSETAX", "Y", "NSETAX", "r.tn"), st("RSTAX_FOSTAMP", "Y", "STAMP", "r.ts"),
                                    st("FOTAX1APPL", "N", "TAX1", "r.t1"), st("FOTAX2APPL", "N", "TAX2", "r.t2"),
                                    st("FO_TAX3", "N", "TAX3", "r.t3"), staged, rates, fixes, run.billFilter());
    {
        // The planner cannot tell how many of the table's bills the day's filter keeps and, expecting a
        // few, would look each bill and its client's settings up by index: they are joined by hash.
        const db::LocalSettings hashed(run.db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
        db::execute(run.db,
                    QStringLiteral("UPDATE %1 b SET STAX_NSETAX = v.sn, STAX_STAMP = v.ss, STAX_TAX1 = v.s1, STAX_TAX2 = v.s2, STAX_TAX3 = v.s3, "
                                   "STAX = coalesce(b.STAX_BROK, 0) + round(v.sn, 2) + round(v.ss, 2) + round(v.s1, 2) + round(v.s2, 2) "
                                   "+ round(v.s3, 2) + round(v.smb, 2), "
                                   "NETAMT = round(coalesce(b.GROSSAMT, 0) - coalesce(b.BROK, 0) - coalesce(b.NSETAX, 0) - coalesce(b.STAX_BROK, 0) "
                                   "- round(v.sn, 2) - coalesce(b.STTAMT, 0) - coalesce(b.STAMP, 0) - coalesce(b.TAX1, 0) - coalesce(b.TAX2, 0) "
                                   "- coalesce(b.TAX3, 0) - round(v.ss, 2) - round(v.s1, 2) - round(v.s2, 2) - round(v.s3, 2) - round(v.mb, 2) "
                                   "- round(v.smb, 2), 2) FROM (%2) v WHERE b.BILLNO = v.BILLNO AND %3")
                        .arg(staged, levies, run.billFilter()),
                    rateArgs + QVariantList{run.exchange} + run.billArgs() + run.billArgs());
    }
    const qint64 dayBills = db::execute(run.db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(bills, staged));
    db::execute(run.db, QStringLiteral("DROP TABLE %1").arg(staged));
    // The day's bills are new to the planner: fresh statistics keep the statements over them on
    // hash joins rather than loops. Statistics that count ten times the day's bills already give
    // the planner a fair share of a day; sampling a table of years again would read pages from
    // the whole of it.
    const double counted = db::scalar(run.db, QStringLiteral("SELECT reltuples FROM pg_catalog.pg_class WHERE oid = to_regclass(?)"),
                                      {bills})
                               .toDouble();
    if (counted < 10.0 * dayBills) db::execute(run.db, QStringLiteral("ANALYZE %1").arg(bills));
    taxes::ApplyGst(schema, run.day, run.client, run.billType, run.billTable, run.exchange);
    return groups;
}

// The day's summary with its return-leg settlement, scrip and ISIN, and its securities-ledger legs.
void writeSummaryAndLegs(const PostingRun& run, const QString& groups) {
    const QString summary = run.t(QStringLiteral("SLBTRNMAST_SUMM"));
    const QString ofDay = QStringLiteral("s.TRADE_DATE = ? AND coalesce(s.EXCHANGE, 'NFO') = ? AND s.INSTRUMENT_TYPE LIKE 'FUT%'");
    const QVariantList dayArgs{run.day, run.exchange};
    const QString settlements = run.t(QStringLiteral("SETTFILE")), scrips = run.t(QStringLiteral("SHAREMST"));
    // The return settlement of an expiry date and the "EQ" scrip of a symbol; two of either still
    // fail the run, as the lookup of the one value then finds more than one row.
    const auto lookup = [](const QString& column, const QString& table, const QString& where) {
        return QStringLiteral("(SELECT x.%1 FROM %2 x WHERE %3)").arg(column, table, where);
    };
    const QString settlementOf = QStringLiteral("x.PERIODFROM = %1.EXPIRYDATE AND x.SETTNO LIKE 'SR%'");
    const QString scripOf = QStringLiteral("x.SH_SYMBOL = %1.SYMBOL AND x.SH_SERIES = 'EQ'");
    if (groups.isEmpty()) {
        brokerage::rebuildTradeSummary(brokerage::SummaryOf::BillPosting, run.day, run.exchange, run.client);
        // A client's run leaves the other clients' rows of the day in place: all of them take the
        // masters as they stand.
        db::execute(run.db,
                    QStringLiteral("UPDATE %1 s SET REV_SETTNO = %2, (SCRIP, ISIN) = (SELECT x.SH_CODE, x.ISINCODE FROM %3 x WHERE %4) "
                                   "WHERE %5")
                        .arg(summary, lookup(QStringLiteral("SETTNO"), settlements, settlementOf.arg(QLatin1String("s"))), scrips,
                             scripOf.arg(QLatin1String("s")), ofDay),
                    dayArgs);
    } else {
        // Each summary row written once, with the masters read once each and joined by hash; a
        // value found twice is looked up again, to fail as above.
        const auto single = [&](const char* from, const QString& column, const QString& table, const QString& where) {
            return QStringLiteral("CASE WHEN %1.n = 1 THEN %1.%2 WHEN %1.n > 1 THEN %3 END")
                .arg(QLatin1String(from), column, lookup(column, table, where));
        };
        brokerage::SummaryLookups lookups;
        lookups.columns = QStringLiteral("REV_SETTNO, SCRIP, ISIN");
        lookups.values = QStringList{single("r", QStringLiteral("SETTNO"), settlements, settlementOf.arg(QLatin1String("g"))),
                                     single("h", QStringLiteral("SH_CODE"), scrips, scripOf.arg(QLatin1String("g"))),
                                     single("h", QStringLiteral("ISINCODE"), scrips, scripOf.arg(QLatin1String("g")))}
                             .join(QStringLiteral(", "));
        lookups.joins = QStringLiteral(
                            "LEFT JOIN (SELECT PERIODFROM, min(SETTNO) AS SETTNO, count(*) AS n FROM %1 WHERE SETTNO LIKE 'SR%' "
                            "GROUP BY PERIODFROM) r ON r.PERIODFROM = g.EXPIRYDATE\n"
                            "LEFT JOIN (SELECT SH_SYMBOL, min(SH_CODE) AS SH_CODE, min(ISINCODE) AS ISINCODE, count(*) AS n FROM %2 "
                            "WHERE SH_SERIES = 'EQ' GROUP BY SH_SYMBOL) h ON h.SH_SYMBOL = g.SYMBOL")
                            .arg(settlements, scrips);
        // Compiling the statement would take about as long as the statement itself.
        {
            const db::LocalSettings interpreted(run.db, {{QStringLiteral("jit"), QStringLiteral("off")}});
            brokerage::rebuildTradeSummaryFrom(brokerage::SummaryOf::BillPosting, run.day, run.exchange, groups, lookups);
        }
        taxes::dropDaySums(taxes::Schema{run.db, run.owner}, groups);
    }
    removeLegs(run, QString());
    const QString dpid =
        db::scalar(run.db, QStringLiteral("SELECT DPID_SLB FROM %1 LIMIT 1").arg(run.t(QStringLiteral("PARA")))).toString();
    // First legs on the posting date under the SLB settlement, return legs on the expiry date under
    // the return settlement; the pool is the broker's own clearing-member code. A leg already
    // scrolled is not written again. The legs are numbered by leg, pool and client, the leg and
    // pool sorted as one key: sorting on the two, which split the legs into four runs, takes
    // twice as long.
    const QString legs = QStringLiteral(
        "INSERT INTO %1 (DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, DPCODE, CONTROLNO, TRXTYPE, SETTNO, TRDATE, ISINCODE, ROWSOURCE)\n"
        "SELECT l.DDATE, l.CLIENTCD, l.SCRIPCD, l.DEBIT, l.CREDIT, CAST(? AS varchar), nextval('%2'), l.TRXTYPE, l.SETTNO, l.TRDATE, "
        "l.ISINCODE, ? FROM (\n"
        "  SELECT CASE WHEN k.leg = 1 THEN CAST(? AS date) ELSE s.EXPIRYDATE END AS DDATE,\n"
        "         CASE WHEN k.pool THEN 'MKT' ELSE s.CLIENTCODE END AS CLIENTCD, s.SCRIP AS SCRIPCD,\n"
        "         CASE WHEN (k.leg = 1) = (s.TRN_QTY > 0) THEN 0 ELSE abs(s.TRN_QTY) END AS DEBIT,\n"
        "         CASE WHEN (k.leg = 1) = (s.TRN_QTY > 0) THEN abs(s.TRN_QTY) ELSE 0 END AS CREDIT,\n"
        "         CASE WHEN k.pool THEN 'P' ELSE 'C' END AS TRXTYPE,\n"
        "         CASE WHEN k.leg = 1 THEN s.SLBSETTNO ELSE s.REV_SETTNO END AS SETTNO,\n"
        "         CASE WHEN k.leg = 1 THEN NULL ELSE s.TRADE_DATE END AS TRDATE, s.ISIN AS ISINCODE, k.leg, k.pool, s.CLIENTCODE\n"
        "  FROM %3 s CROSS JOIN (VALUES (1, false), (1, true), (2, false), (2, true)) k(leg, pool)\n"
        "  WHERE %4 AND coalesce(s.FILETYPE, 'X') <> 'REPAY'\n"
        "    AND k.pool = EXISTS (SELECT 1 FROM %5 f WHERE f.FOCMID = s.CLIENTCODE)) l\n"
        "WHERE NOT EXISTS (SELECT 1 FROM %1 d WHERE d.SCROLLDATE IS NOT NULL AND d.ROWSOURCE = ? AND d.DDATE = l.DDATE\n"
        "  AND d.CLIENTCD = l.CLIENTCD AND d.SCRIPCD IS NOT DISTINCT FROM l.SCRIPCD AND d.SETTNO IS NOT DISTINCT FROM l.SETTNO\n"
        "  AND d.TRDATE IS NOT DISTINCT FROM l.TRDATE AND d.DEBIT = l.DEBIT AND d.CREDIT = l.CREDIT AND d.TRXTYPE = l.TRXTYPE)\n"
        "ORDER BY l.leg * 2 + CAST(l.pool AS integer), l.CLIENTCODE");
    db::execute(run.db,
                legs.arg(run.t(QStringLiteral("DEMATLGR")), run.owner.toLower() + QStringLiteral(".sysdbsequence"), summary, ofDay,
                         run.t(QStringLiteral("PARA_FIXES"))),
                QVariantList{db::bindValue(dpid), kLegs, run.postingDate} + dayArgs + QVariantList{kLegs});
}

// Returns false when the exchange has no brokerage account: the day is posted without its
// brokerage transfer, and the caller says so after the commit.
bool completion(const PostingRun& run, const QString& groups) {
    const bool transferred = ::posting::postBrokerageDay(run.db, run.exchange, run.day, false);
    logBills(run, QStringLiteral("NEW"));
    writeSummaryAndLegs(run, groups);
    db::execute(run.db,
                QStringLiteral("DELETE FROM %1 WHERE SETTNO = ? AND EXCHANGE = ? AND STATUS = 'DELETION' AND REMARK = 'MTMBILL'")
                    .arg(run.t(QStringLiteral("CURRENT_STATUS"))),
                {run.day.toString(QStringLiteral("dd-MM-yyyy")), markerExchange(run)});
    return transferred;
}

// What the checks before a posting ask of the day's trades, read in one pass over them: trades of
// the day's contracts are grouped by contract, so the closing-rate lookup runs once per contract.
// The exchange test is written so that the planner sees how many trades the day has: it then
// groups them by hash, in parallel, instead of sorting the whole day. The planner prices reading the
// day through its index as if the day's trades lay on every page of the book and would read the
// whole book, which grows every day; they lie on a few pages of it, so the read goes by the index.
struct DayFacts {
    bool expiryTrades = false;    // a trade of the day expires on it
    bool blankCodes = false;      // a futures trade of the run has no client code
    taxes::Decimal positions;     // value of the day's futures trades other than carried/closing ones
    bool unrated = false;         // a futures contract traded without its closing rate
};

DayFacts readDayFacts(const PostingRun& run) {
    DayFacts f;
    const auto read = [&] {
        db::Query r(run.db,
                    QStringLiteral("SELECT coalesce(bool_or(g.expiring), false), coalesce(bool_or(g.blank), false), "
                                   "coalesce(sum(g.value), 0)::text, coalesce(bool_or(g.SECURITYNAME LIKE 'FUT%' AND NOT EXISTS ("
                                   "SELECT 1 FROM %2 p WHERE p.WDATE = ? AND coalesce(p.EXCHANGE, 'NFO') = ? AND p.CONTNAME = g.SECURITYNAME "
                                   "AND CASE WHEN p.CONTNAME LIKE 'FUT%' THEN 'FX' ELSE p.OPTIONTYPE END IS NOT DISTINCT FROM g.OPTIONTYPE "
                                   "AND p.STRIKEPRICE IS NOT DISTINCT FROM g.STRIKEPRICE)), false) "
                                   "FROM (SELECT x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE, bool_or(x.EXPIRYDATE = x.TRADE_DATE) AS expiring, "
                                   "bool_or(x.INSTRUMENT_TYPE LIKE 'FUT%' AND x.CLIENTCODE IS NULL "
                                   "AND coalesce(CAST(? AS varchar), '') = '') AS blank, "
                                   "sum(x.TRN_QTY * x.TRADEPRICE) FILTER (WHERE x.INSTRUMENT_TYPE LIKE 'FUT%' "
                                   "AND coalesce(x.TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL')) AS value "
                                   "FROM %1 x WHERE x.TRADE_DATE = ? AND (x.EXCHANGE = ? OR (x.EXCHANGE IS NULL AND ? = 'NFO')) "
                                   "GROUP BY x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE) g")
                        .arg(run.t(run.tradeTable), run.t(QStringLiteral("FODAILYPRICE"))),
                    {run.day, run.exchange, run.client, run.day, run.exchange, run.exchange});
        if (!r.next()) return;
        f.expiryTrades = r.value(0).toBool();
        f.blankCodes = r.value(1).toBool();
        f.positions = db::decimalFromText(r.text(2));
        f.unrated = r.value(3).toBool();
    };
    // The day's groups read by four workers besides the leader rather than the server's default two.
    common::readReport(run.db, read,
                       {{QStringLiteral("enable_seqscan"), QStringLiteral("off")}, {QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("4")}});
    return f;
}

// The checks before a posting; an empty result goes on.
std::optional<DayResult> check(const PostingRun& run, const PostingRequest& req, const PostingQuestions& q, const DayFacts& facts) {
    const QString trades = run.t(run.tradeTable);
    if (settlement::AddWeekDays(run.day, 1) != run.carryForward) {
        const QVariant between = db::scalar(
            run.db,
            QStringLiteral("SELECT min(TRADE_DATE) FROM %1 WHERE TRADE_DATE > ? AND TRADE_DATE < ? AND coalesce(EXCHANGE, 'NFO') = ? "
                           "HAVING count(*) > 0")
                .arg(trades),
            {run.day, run.carryForward, run.exchange});
        if (between.isValid())
            return ended(refusal(QStringLiteral("Trade Exist On : ") + QLocale::c().toString(between.toDate(), QStringLiteral("dd-MMM-yyyy")),
                                 ui::Icon::None, QString()));
    }
    run.show(QStringLiteral("Checking Blank Codes"));
    if (facts.blankCodes)
        return refused(QStringLiteral("Blank Client Codes exist in Transactions!"));
    const QString dayRows =
        QStringLiteral("x.TRADE_DATE = ? AND coalesce(x.EXCHANGE, 'NFO') = ? AND x.INSTRUMENT_TYPE LIKE 'FUT%'");
    if (req.checkPositions) {
        run.show(QStringLiteral("Checking Positions"));
        if (facts.positions != 0) return refused(QStringLiteral("Positions Mismatch!"));
    }
    run.show(QStringLiteral("Checking Closing Rates"));
    const QString prices = run.t(QStringLiteral("FODAILYPRICE"));
    if (run.billType == kDaily) {
        if (facts.unrated && !(q.closingRates && q.closingRates(run.day, run.exchange))) return ended();
        if (db::exists(run.db,
                       QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND CONTNAME LIKE 'FUT%' "
                                      "GROUP BY CONTNAME HAVING count(*) > 1")
                           .arg(prices),
                       {run.day, run.exchange}))
            return refused(QStringLiteral("Double Closing Rates Found for this Date!"));
        if (db::exists(run.db,
                       QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND CONTNAME LIKE 'FUT%' "
                                      "AND coalesce(CLOSPRICE, 0) = 0")
                           .arg(prices),
                       {run.day, run.exchange}) &&
            q.zeroRates && !q.zeroRates()) {
            DayResult r = ended();
            r.continueRange = false;
            return r;
        }
    } else {
        if (!db::exists(run.db,
                        QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND coalesce(nullif(EXCHANGE, ''), 'N') = ?")
                            .arg(run.t(QStringLiteral("FOSYMBOLCLOSPRICE"))),
                        {run.day, run.exchange.left(1)}))
            return refused(QStringLiteral("Closing Rates Not Found For given Date!"));
        if (db::exists(run.db,
                       QStringLiteral("SELECT 1 FROM %1 x WHERE %2 AND x.EXPIRYDATE IS DISTINCT FROM x.TRADE_DATE "
                                      "GROUP BY x.CLIENTCODE, x.SECURITYNAME HAVING sum(x.TRN_QTY) <> 0")
                           .arg(trades, dayRows),
                       {run.day, run.exchange}))
            return refused(QStringLiteral("Position Should be Zero for Expiry Billing!"));
    }
    run.show(QStringLiteral("Checking Without Brokerage Codes"));
    if (!req.ignoreBrokerageCheck) {
        QString exchange = run.exchange;
        const QString member = common::GetClearingMemberId(exchange);
        const QString kind =
            db::scalar(run.db,
                       QStringLiteral("SELECT coalesce(nullif(FOBROKFLAG, ''), 'C') FROM %1 WHERE PAR_CODE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                                      "LIMIT 1")
                           .arg(run.t(QStringLiteral("PARTYMST_FIXES"))),
                       {member, run.exchange})
                .toString();
        const bool leaveOut = kind != QLatin1String("P") && !member.isEmpty();
        db::Query rows(run.db,
                       QStringLiteral("SELECT DISTINCT x.CLIENTCODE FROM %1 x WHERE %2 AND coalesce(x.TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL') "
                                      "AND x.BROKRECAL IS NULL AND (NOT ? OR x.CLIENTCODE IS DISTINCT FROM ?) ORDER BY 1")
                           .arg(trades, run.tradeFilter()),
                       run.tradeArgs() + QVariantList{leaveOut, member});
        QList<QStringList> list;
        while (rows.next()) list << QStringList{rows.text(0), QStringLiteral("Brokerage Not Defined")};
        if (!list.isEmpty() && !(q.brokerageCheck && q.brokerageCheck(list))) return ended();
    }
    return std::nullopt;
}

QString noTradesText(const PostingRun& run) {
    const QString whose = run.client.isEmpty() ? QString() : QStringLiteral(" of ") + run.client;
    return QStringLiteral("No trades%1 for %2 (%3): nothing was posted.").arg(whose, run.day.toString(QStringLiteral("dd-MM-yyyy")), run.exchange);
}

QString fixesValue(const PostingRun& run, const char* column) {
    return db::scalar(run.db, QStringLiteral("SELECT %1 FROM %2 x").arg(QLatin1String(column), run.paraRow()), run.rowArgs()).toString();
}

}  // namespace

void moveAutomaticLock(const QString& exchange, const QDate& day) {
    PostingRun run;
    run.db = common::session().Con1;
    run.owner = common::session().user;
    run.exchange = exchange.isEmpty() ? QStringLiteral("NFO") : exchange;
    const QString table = run.exchange == QLatin1String("NFO") ? run.t(QStringLiteral("PARA")) : run.t(QStringLiteral("PARA_FIXES"));
    const QString which = run.exchange == QLatin1String("NFO") ? QStringLiteral("TRUE") : QStringLiteral("coalesce(EXCHANGE, 'NFO') = ?");
    db::execute(run.db,
                QStringLiteral("UPDATE %1 SET FODATELOCKNEW = CAST(? AS date) - CAST(n.days AS integer) FROM "
                               "(SELECT coalesce(x.AUTOLOCKDAYS, 5) AS days FROM %2 x WHERE x.AUTOLOCKDATA = 'Y') n "
                               "WHERE %3 AND FODATELOCKNEW < CAST(? AS date) - CAST(n.days AS integer)")
                    .arg(table, run.parametersRow(), which),
                QVariantList{day} + run.rowArgs() + run.rowArgs() + QVariantList{day});
}

DayResult postDay(const PostingRequest& req, const PostingQuestions& q) {
    const PostingRun run = makeRun(req, q);
    if (common::IsDateLocked(run.day, run.user, run.exchange))
        return refused(common::kDateLockedText, ui::Icon::Critical);
    // A day without trades has no bills to post: say so rather than report a posting. A range
    // goes on with its next day.
    if (!req.deleteOnly &&
        !db::exists(run.db, QStringLiteral("SELECT 1 FROM %1 x WHERE %2 LIMIT 1").arg(run.t(run.tradeTable), run.tradeFilter()),
                    run.tradeArgs()))
        return ended(refusal(noTradesText(run)));
    const DayFacts facts = run.billType == kDaily || !req.deleteOnly ? readDayFacts(run) : DayFacts{};
    bool expiryDay = false;
    if (run.billType == kDaily) {
        expiryDay = facts.expiryTrades;
        if (expiryDay && q.expiryWarning) q.expiryWarning(QStringLiteral("Expiry Trades Also Exists. Don't Forget Expiry Billing "));
    }
    if (!req.deleteOnly) {
        const Selection posted = runBills(run, QStringLiteral("b"), QStringLiteral("BDATE"));
        if (db::exists(run.db, QStringLiteral("SELECT 1 FROM %1 b WHERE %2").arg(run.t(run.billTable), posted.sql), posted.args) &&
            q.repost && !q.repost()) {
            DayResult r = ended();
            r.expiryDay = expiryDay;
            return r;
        }
        QString exchange = run.exchange;
        common::LoadExchangeParameters(exchange);
        if (common::exchangeParameters().StampDutyControl.trimmed().isEmpty())
            return refused(QStringLiteral("Stamp duty Control A/c is not Defined in Parametes"));
        if (std::optional<DayResult> stop = check(run, req, q, facts)) {
            stop->expiryDay = expiryDay;
            return *stop;
        }
        if (fixesValue(run, "FOPOSTINGPARAMETER") == QLatin1String("Y") && q.taxDetail && !q.taxDetail()) {
            DayResult r = ended();
            r.expiryDay = expiryDay;
            return r;
        }
    }

    const taxes::TaxParameters params =
        taxes::loadTaxParameters(taxes::Schema{run.db, run.owner}, run.exchange, common::session().CompanyName);
    DayResult result;
    result.expiryDay = expiryDay;
    try {
        db::Transaction tx(run.db);
        common::lockDay(run.db, run.owner, run.exchange, run.day);
        // The day's statements read the day by its indexes; on a book of years the planner's cost
        // of them passes JIT's threshold, and compiling would take longer than they do.
        db::LocalSettings::untilTransactionEnds(run.db, {{QStringLiteral("jit"), QStringLiteral("off")}});
        common::switchOffTrnBrok(run.db);
        cancel(run, req.deleteOnly);
        if (req.deleteOnly) {
            markCancelled(run);
            tx.commit();
            result.kind = DayResult::Cancelled;
            run.show(QString());
            return result;
        }
        if (req.sttCalculation) buildStt(run, req, params);
        PCF(run);
        const QString groups = makeBills(run, params, expiryDay);
        result.uncharged = unchargedTaxes(
            run, params, taxes::GetExchangeServiceTaxRateOn(run.day.toString(QStringLiteral("dd-MM-yyyy")), run.db, run.exchange));
        markTrades(run, groups);
        if (!req.custodian) postLedger(run, readLedgerAccounts(run));
        result.brokerageAccountMissing = !completion(run, groups);
        if (!req.inRange) moveAutomaticLock(run.exchange, run.day);
        tx.commit();
    } catch (const common::Refusal& r) {
        run.show(QString());
        DayResult out = refused(r.text(), r.icon(), r.title());
        out.expiryDay = expiryDay;
        return out;
    }
    run.show(QString());
    result.kind = DayResult::Posted;
    return result;
}

DayResult postSingleDay(const PostingRequest& req, const PostingQuestions& q) {
    PostingRequest one = req;
    one.inRange = false;
    const QString exchange = req.exchange.isEmpty() ? QStringLiteral("NFO") : req.exchange;
    const common::Session& s = common::session();
    const bool missing = db::exists(
        s.Con1,
        QStringLiteral("SELECT 1 FROM %1 x WHERE x.TRADE_DATE = ? AND coalesce(x.EXCHANGE, 'NFO') = ? AND coalesce(x.REVSETTNO, '') <> '' "
                       "AND NOT EXISTS (SELECT 1 FROM %2 f WHERE substr(f.SETTNO, 2, 5) = 'R' || right(x.REVSETTNO, 4))")
            .arg(s.table(QStringLiteral("SLBTRNMAST")), s.table(QStringLiteral("SETTFILE"))),
        {req.day, exchange});
    if (missing) {
        DayResult r = ended(common::Refusal(QString(), QStringLiteral("Reverce Settlement Is Not Created For This Trade Date"),
                                            ui::Icon::None));
        r.continueRange = false;
        return r;
    }
    return postDay(one, q);
}

QDate postingDateOf(const QDate& day, bool typed, const QString& exchange) {
    if (typed && day == QDate(2019, 10, 25)) return QDate(2019, 10, 29);
    return settlement::AddWorkingDays(day, static_cast<qint16>(common::GetMtmDays(exchange)));
}

QDate carryForwardOf(const QDate& day) { return settlement::AddWorkingDays(day, 1); }

RangeResult postRange(PostingRequest req, const QDate& first, const QDate& last, const PostingQuestions& q,
                      const std::function<void(const PostingRequest&)>& onDay) {
    RangeResult result;
    const common::Session& s = common::session();
    const QString exchange = req.exchange.isEmpty() ? QStringLiteral("NFO") : req.exchange;
    QList<QDate> days;
    db::Query d(s.Con1,
                QStringLiteral("SELECT DISTINCT WDATE FROM %1 WHERE WDATE BETWEEN ? AND ? AND coalesce(EXCHANGE, 'NFO') = ? ORDER BY 1")
                    .arg(s.table(QStringLiteral("FODAILYPRICE"))),
                {first, last, exchange});
    while (d.next()) days << d.date(0);
    const QString done = req.deleteOnly ? QStringLiteral("Posting Cancelled Successfully") : QStringLiteral("Bills Posted Successfully");
    if (days.isEmpty()) {
        result.message = QStringLiteral("Nothing was posted.");
        return result;
    }
    req.inRange = true;
    for (const QDate& day : days) {
        req.day = day;
        req.postingDate = postingDateOf(day, false, exchange);
        req.carryForward = carryForwardOf(day);
        QString ex = exchange;
        common::LoadExchangeParameters(ex);
        req.sttCalculation = common::exchangeParameters().SttOnBill && day >= common::exchangeParameters().SttOnBillEffDate;
        if (onDay) onDay(req);
        const DayResult r = postDay(req, q);
        if (r.kind == DayResult::Posted || r.kind == DayResult::Cancelled) result.posted << day;
        for (const QString& note : r.uncharged) result.uncharged << day.toString(QStringLiteral("dd-MM-yyyy: ")) + note;
        if (!r.continueRange) {
            result.stop = r.refusal;
            break;
        }
    }
    result.message = result.posted.isEmpty() ? QStringLiteral("Nothing was posted.") : done;
    return result;
}

QList<QStringList> missingPostings(const QDate& from, const QDate& to, const QString& exchange) {
    const common::Session& s = common::session();
    db::Query q(s.Con1,
                QStringLiteral("SELECT DISTINCT TRADE_DATE, CLIENTCODE FROM %1 WHERE TRADE_DATE BETWEEN ? AND ? AND POSTINGFLAG IS NULL "
                               "AND coalesce(TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL', 'EX', 'AS') AND coalesce(EXCHANGE, 'NFO') = ? "
                               "AND INSTRUMENT_TYPE LIKE 'FUT%' ORDER BY 1, 2")
                    .arg(s.table(QStringLiteral("SLBTRNMAST"))),
                {from, to, exchange.isEmpty() ? QStringLiteral("NFO") : exchange});
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.date(0).toString(QStringLiteral("dd-MM-yyyy")), q.text(1)};
    return rows;
}

}  // namespace bills
