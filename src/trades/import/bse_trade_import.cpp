#include "trades/import/bse_trade_import.h"

#include <functional>
#include <utility>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "trades/import/new_contracts.h"
#include "trades/import/reader_steps.h"
#include "trades/import/staging.h"
#include "trades/import/trade_file_lines.h"
#include "trades/import/trade_files.h"
#include "trades/import/trade_import.h"
#include "trades/import/validation.h"

namespace trades {

namespace {

common::Refusal validate(const QString& text, ui::Icon icon = ui::Icon::Information) {
    return common::Refusal(QStringLiteral("Validate"), text, icon);
}

// A line of the file that cannot be booked refuses the whole file.
[[noreturn]] void refuseBseLine(const TradeLineError& e, const QString& path) {
    try {
        refuseTradeLine(e, path);
    } catch (const common::Refusal& r) {
        throw common::Refusal(QString(), QStringLiteral("import Aborted\n\n") + r.text(), ui::Icon::None);
    }
}

// The settlement of the trade date: the "LB" settlement whose period holds it, else the "LA" one.
QString bseSettlementOf(const ImportContext& ctx, const QDate& day) {
    return db::scalar(ctx.db, QStringLiteral("SELECT SETTNO FROM %1 WHERE (SETTNO LIKE 'LB%' OR SETTNO LIKE 'LA%') AND ? BETWEEN PERIODFROM AND PERIODTO "
                                             "ORDER BY SETTNO LIKE 'LB%' DESC, SETTNO LIMIT 1")
                                  .arg(ctx.table(QStringLiteral("SETTFILE"))),
                      {day})
        .toString();
}

}  // namespace

QStringList bseControlText(const QString& dataFile, const QString& owner) {
    loader::Control c;
    c.rowsPerCommit = 100;
    c.dataFile = dataFile;
    c.table = owner + QStringLiteral(".trbseslb");
    for (int n = 1; n <= 21; ++n) c.fields << loader::Field{QStringLiteral("TEMP%1").arg(n), true};
    return loader::controlText(c);
}

BseImportSettings bseImportSettings(const ImportContext& ctx, const QString& exchange) {
    const QString x = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
    const bool nfo = x == QLatin1String("NFO");
    BseImportSettings s;
    db::Query para(ctx.db, QStringLiteral("SELECT FOCMID, NSETRDID FROM %1 WHERE coalesce(EXCHANGE, ?) = ? LIMIT 1")
                               .arg(ctx.table(nfo ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES"))),
                   {x, x});
    if (para.next()) {
        s.brokerCode = para.text(0);
        s.memberId = para.text(1);
    }
    db::Query params(ctx.db, QStringLiteral("SELECT FOPROCODE, FOBROKONIMP FROM %1 WHERE coalesce(EXCHANGE, ?) = ? LIMIT 1")
                                 .arg(ctx.table(nfo ? QStringLiteral("PARAMETERS") : QStringLiteral("PARAMETERS_FIXES"))),
                     {x, x});
    if (params.next()) {
        s.proAccount = params.text(0);
        s.brokerageOnImport = params.text(1) == QLatin1String("Y");
    }
    return s;
}

QString bseImportMessage(const BseImportResult& r) {
    if (r.staged == 0 && r.transfer.copied == 0) return kNothingNew + QLatin1Char('\n') + stagedDayText(r.found, r.stagingTable);
    QString done = QStringLiteral("Trade Imported Successfully\n%1 trades imported, %2 transferred.").arg(r.staged).arg(r.transfer.copied);
    if (!r.noBrokerage.isEmpty()) done += QStringLiteral("\nBrokerage Not Defined: %1").arg(firstOf(r.noBrokerage));
    return done;
}

BseImportResult runBseTradeImport(ImportContext& ctx, const BseImportFields& f) {
    QDate day;
    if (!common::readDateText(f.tradeDate, &day)) throw validate(QStringLiteral("Invalid Date"));
    if (f.fileName.trimmed().isEmpty()) throw validate(QStringLiteral("Import File is Missing!"));
    const QString broker = f.brokerCode.trimmed().toUpper();
    if (broker.isEmpty())
        throw validate(QStringLiteral("Exchange Code is Missing!\nFill in %1: the window takes its \"Broker Code\" from there.")
                           .arg(common::clearingMemberBox(f.exchange)));
    if (!db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(ctx.table(QStringLiteral("PARTYMST"))), {broker}))
        throw validate(QStringLiteral("Invalid Exchange/Broker Code!"));
    ctx.tradeDate = day;
    ctx.exchange = f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    ctx.brokerCode = broker;
    ctx.memberId = f.memberId.trimmed();
    ctx.proAccount = f.proAccount.trimmed().toUpper();
    refuseUnlessClearingMember(ctx);
    const QString x = ctx.exchangeCode();
    if (common::IsDateLocked(day, common::session().LoginUserId, x)) throw validate(common::kDateLockedText, ui::Icon::Critical);
    if (f.brokerage && !kit::hasOpener(kDayBrokerage)) throw validate(QStringLiteral("The brokerage engine is not available: untick \"Calculate Brokerage\"."));
    const QString sett = bseSettlementOf(ctx, day);
    if (sett.isEmpty())
        throw validate(QStringLiteral("Settlement Not Found in Settfile\nNo \"LB\" or \"LA\" settlement holds %1.").arg(common::dateText(day)));

    // The first line names the file's day; every line is held to it as it is loaded.
    try {
        checkFileDate(firstLineFields(f.fileName, true), 12, day);
    } catch (const TradeLineError& e) {
        refuseBseLine(e, f.fileName);
    }

    BseImportResult result;
    result.stagingTable = stagingTableName(x, day);
    const QString stage = ctx.table(result.stagingTable);
    const StagingLock held(ctx.db, ctx.owner, result.stagingTable);
    // As the core import: a day's first run makes its staging table in its own transaction and
    // builds the indexes once at the end (staging.h).
    const bool firstOfDay = !db::tableExists(ctx.db, ctx.owner, result.stagingTable.toUpper());
    if (!firstOfDay) prepareStagingTable(ctx.db, ctx.owner, result.stagingTable);

    db::Transaction tx(ctx.db);
    common::lockDay(ctx.db, ctx.owner, x, day);
    // The run's own sorts and hashes (a day of trades) and index builds stay in memory.
    db::execute(ctx.db, QStringLiteral("SET LOCAL work_mem = '64MB'"));
    db::execute(ctx.db, QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
    if (firstOfDay) createLoadingStagingTable(ctx.db, ctx.owner, result.stagingTable);
    ctx.freshStage = firstOfDay;
    struct FreshStageEnds {
        ImportContext& ctx;
        ~FreshStageEnds() { ctx.freshStage = false; }
    } freshStageEnds{ctx};
    const auto commit = [&] {
        settleStagedMarks(ctx, result.stagingTable);
        if (result.staged == 0 && result.transfer.copied == 0) result.found = stagedDay(ctx, result.stagingTable);
        if (firstOfDay) finishLoadingStagingTable(ctx.db, ctx.owner, result.stagingTable);
        tx.commit();
    };
    ctx.setStatus(QStringLiteral("Loading from File.."));
    BseLineCheck lines(day);
    QString loaded;
    try {
        // Each line keeps its number in the file, which orders the staged rows and so their serials.
        loader::Options checked = checkedBy(lines);
        checked.recordColumn = QStringLiteral("LINENO");
        loaded = loadIntoSessionTable(ctx, bseControlText(f.fileName, ctx.owner), checked, bseFieldName, QStringLiteral("imp1"));
    } catch (const TradeLineError& e) {
        refuseBseLine(e, f.fileName);
    }
    // Each line as it is staged, its dates as their texts; a line the file repeats is staged once,
    // at its first line (without repeats, every line is a trade of its own and nothing is sorted out).
    const QString rowsOfLines =
        QStringLiteral("SELECT LINENO, CAST(TEMP1 AS numeric) AS TRADENO, TEMP2 AS STATUS, upper(TEMP3) AS SYMBOL, TEMP5 AS EXPTEXT, TEMP6 AS USERID, "
                       "TEMP7 AS SIDE, CASE WHEN TEMP7 = '1' THEN 1 ELSE -1 END * CAST(TEMP8 AS numeric) AS QTY, CAST(TEMP9 AS numeric) AS PRICE, "
                       "TEMP10 AS CLIENTID, TEMP11 AS TMID, substr(TEMP12, 1, 11) AS DAYTEXT, trim(substr(TEMP12, 13)) AS TRADETIME, "
                       "CAST(nullif(TEMP13, '') AS numeric) AS ORDERNO, trim(substr(TEMP14, 13)) AS ORDERTIME, TEMP15 AS CTCLID FROM %1")
            .arg(loaded);
    const auto dateOf = [](const QString& text) { return QStringLiteral("to_date(replace(%1, ' ', ''), 'DDMonYYYY')").arg(text); };
    // Repeats are the same trade on the same dates, however the dates are written.
    const QString repeatKey = QStringLiteral("TRADENO, STATUS, SYMBOL, USERID, SIDE, QTY, PRICE, CLIENTID, TMID, TRADETIME, ORDERNO, ORDERTIME, CTCLID");
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE BSE_ROWS ON COMMIT DROP AS %1")
                            .arg(lines.repeated().repeats() > 0
                                     ? QStringLiteral("SELECT min(LINENO) AS LINENO, %1, min(EXPTEXT) AS EXPTEXT, min(DAYTEXT) AS DAYTEXT FROM (%2) r "
                                                      "GROUP BY %1, %3, %4")
                                           .arg(repeatKey, rowsOfLines, dateOf(QStringLiteral("EXPTEXT")), dateOf(QStringLiteral("DAYTEXT")))
                                     : rowsOfLines));
    // The dates of the file, each way they are written read once: the expiry with its return
    // settlement, the "LR" settlement starting on it, and the trade's day.
    const QString settfile = ctx.table(QStringLiteral("SETTFILE"));
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE BSE_DATES ON COMMIT DROP AS SELECT d.*, "
                                       "(SELECT min(t.SETTNO) FROM %1 t WHERE t.SETTNO LIKE 'LR%' AND t.PERIODFROM = d.EXPIRY) AS REVSETTNO "
                                       "FROM (SELECT EXPTEXT, DAYTEXT, %2 AS EXPIRY, %3 AS DAY FROM (SELECT DISTINCT EXPTEXT, DAYTEXT FROM pg_temp.BSE_ROWS) t) d")
                            .arg(settfile, dateOf(QStringLiteral("EXPTEXT")), dateOf(QStringLiteral("DAYTEXT"))));
    db::Query noReturn(ctx.db, QStringLiteral("SELECT DISTINCT to_char(EXPIRY, 'DD-MM-YYYY') FROM pg_temp.BSE_DATES WHERE REVSETTNO IS NULL ORDER BY 1"));
    QStringList missing;
    while (noReturn.next()) missing << noReturn.text(0);
    if (!missing.isEmpty())
        throw common::Refusal(QStringLiteral("Alert"), QStringLiteral(" Rev SettNo Not Found in Settfile  \nNo \"LR\" settlement starts on %1.").arg(firstOf(missing)));

    // Only the admitted user ids and client ids of the exchange, when the terminal map lists any;
    // trades staged before (same number, order, signed quantity and status) are not staged again
    // (an empty staging table holds none of them).
    const QString branches = ctx.table(QStringLiteral("FOBRANCHFILE"));
    const QString ofType = QStringLiteral("FROM %1 a WHERE a.RECORDTYPE = '%2' AND coalesce(nullif(a.EXCHANGE, ''), 'NFO') = ?");
    const QString admitted =
        QStringLiteral("coalesce(r.USERID, '') <> '' "
                       "AND (NOT EXISTS (SELECT 1 %1) OR r.USERID IN (SELECT ltrim(a.BRANCHCODE, '0') %1) OR r.USERID IN (SELECT a.BRANCHCODE %1)) "
                       "AND (NOT EXISTS (SELECT 1 %2) OR r.CLIENTID IN (SELECT a.BRANCHCODE %2))")
            .arg(ofType.arg(branches, QStringLiteral("A")), ofType.arg(branches, QStringLiteral("V"))) +
        (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1").arg(stage))
             ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 s WHERE s.TRADENO = r.TRADENO AND s.ORDERNO IS NOT DISTINCT FROM r.ORDERNO "
                              "AND s.TRN_QTY = r.QTY AND s.TRADESTATUS IS NOT DISTINCT FROM r.STATUS)")
                   .arg(stage)
             : QString());
    const QVariantList admittedValues{x, x, x, x, x};
    // The client mapping of the new trades, once per client key, so that each trade is staged
    // with the code the validation would give it.
    const QString keys = mapClientIds(ctx,
                                      QStringLiteral("SELECT r.USERID, r.CTCLID AS TRN_CTCLID, r.CLIENTID AS ORGCLIENTID, r.TMID "
                                                     "FROM pg_temp.BSE_ROWS r WHERE ") + admitted,
                                      admittedValues);
    ctx.setStatus(QStringLiteral("Importing From File"));
    QVariantList values{sett, x};
    const QString mark = markOnStaging(ctx, !f.userIdWise, QStringLiteral("r.TMID"), values);
    const QString stageLine = stageLineOf(ctx.db, stage, QStringLiteral("r.LINENO"));
    // Each row keeps its line, which the transfer's serials follow whatever order the joins give;
    // the client keys are joined by hashing, not by sorting the day's lines.
    {
        const db::LocalSettings hashed(ctx.db, kKeysHashed);
        result.staged = db::execute(
            ctx.db,
            QStringLiteral("INSERT INTO %1 (TRADENO, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, TRADE_TIME, "
                           "TRN_QTY, USERID, ORDERNO, ORGCLIENTID, CLIENTCODE, SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, OPENCLOSFLAG, NETPRICE, "
                           "TRADESTATUS, TMID, BUYSELLIND, TRN_BROK, ORDER_TIME, TRN_CTCLID, SLBSETTNO, EXCHANGE, FILETYPE, REVSETTNO, REVDATE, IMP_FLAG, %6) "
                           "SELECT r.TRADENO, e.DAY, 'FUTSTK', r.SYMBOL, e.EXPIRY, 0, 'FX', r.PRICE, r.TRADETIME, r.QTY, r.USERID, r.ORDERNO, r.CLIENTID, "
                           "k.CLIENTCODE, %8, 'RL', 'RL', '01', 'OPEN', r.PRICE, r.STATUS, "
                           "r.TMID, r.SIDE, 0, r.ORDERTIME, r.CTCLID, CAST(? AS varchar), CAST(? AS varchar), 'NORMAL', e.REVSETTNO, e.EXPIRY, %5, %7 "
                           "FROM pg_temp.BSE_ROWS r JOIN pg_temp.BSE_DATES e ON e.EXPTEXT = r.EXPTEXT AND e.DAYTEXT = r.DAYTEXT "
                           "LEFT JOIN %2 k ON %3 WHERE %4")
                .arg(stage, keys, mappingMatch(QStringLiteral("k"), QStringLiteral("r.USERID"), QStringLiteral("r.CTCLID"), QStringLiteral("r.CLIENTID"), QStringLiteral("r.TMID")),
                     admitted, mark, kStageLine, stageLine, contractNameSql(QStringLiteral("'FUTSTK'"), QStringLiteral("r.SYMBOL"), QStringLiteral("e.EXPIRY"))),
            values + admittedValues);
    }
    db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));
    if (ctx.imported) ctx.imported(result.staged);

    ctx.setStatus(QStringLiteral("Opening New Contracts"));
    OpenCont(ctx, result.stagingTable, day, 0);
    // Trades the validation leaves without a client code or member id, or contracts left without
    // a lot size, stay staged and waiting for the reverse trade generate, as the core import leaves them.
    const ValidateOutcome v = DoValidate(ctx, result.stagingTable, false);
    const QStringList blank = blankCodeIds(ctx, result.stagingTable);
    if (!blank.isEmpty())
        ctx.note(QStringLiteral("Validate"), QStringLiteral("Blank Client Code Or Member ID Exist! Transfer is Cancelled\nClient ids: %1").arg(firstOf(blank)));
    if (v.lotSizesMissing || !blank.isEmpty()) {
        commit();
        return result;
    }
    ctx.setStatus(QStringLiteral("Transferring to Main"));
    {
        // The window's "Imported" box keeps the trades this run staged, which its closing message
        // names: the transfer's count of the whole staging table is not this import's.
        struct KeepImportedBox {
            explicit KeepImportedBox(ImportContext& c) : ctx(c), shown(std::exchange(c.imported, {})) {}
            ~KeepImportedBox() { ctx.imported = std::move(shown); }
            ImportContext& ctx;
            std::function<void(qint64)> shown;
        } keep(ctx);
        result.transfer = f.userIdWise ? TransferFoTrades(ctx, result.stagingTable) : TransferSlbTrades(ctx, result.stagingTable);
    }
    if (f.brokerage) {
        ctx.setStatus(QStringLiteral("Brokerage"));
        result.noBrokerage = kit::openByName(kDayBrokerage, ctx.parent, {{QStringLiteral("exchange"), x}, {QStringLiteral("tradeDate"), day}}).toStringList();
    }
    commit();
    return result;
}

}  // namespace trades
