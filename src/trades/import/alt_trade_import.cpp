#include "trades/import/alt_trade_import.h"

#include <QFile>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "common/window/openers.h"
#include "trades/import/bse_trade_import.h"
#include "trades/import/new_contracts.h"
#include "trades/import/reader_steps.h"
#include "trades/import/staging.h"
#include "trades/import/trade_file_lines.h"
#include "trades/import/trade_files.h"
#include "trades/import/trade_layouts.h"
#include "trades/import/validation.h"

namespace trades {

namespace {

common::Refusal validate(const QString& text, ui::Icon icon = ui::Icon::Information) {
    return common::Refusal(QStringLiteral("Validate"), text, icon);
}

// A trade file's lines as its layout reads them: the header passed over, blank lines skipped,
// each line cut from Windows-1252 text.
class LayoutLines {
public:
    LayoutLines(const QString& path, bool header) : in_(path) {
        if (!in_.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot open the trade file " + path + ": " + in_.errorString()).toStdString());
        if (header && !in_.atEnd()) {
            in_.readLine();
            ++lineNo_;
        }
    }
    bool next(qint64* lineNo, QString* text) {
        while (!in_.atEnd()) {
            QByteArray bytes = in_.readLine();
            ++lineNo_;
            while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
            if (bytes.trimmed().isEmpty()) continue;
            *lineNo = lineNo_;
            *text = files::fromWindows1252(bytes);
            return true;
        }
        return false;
    }

private:
    QFile in_;
    qint64 lineNo_ = 0;
};

// A batch of the file's lines cut into rows by a worker thread: the rows in COPY text of the lines
// before the first that threw, what it threw, and the rows' duplicate keys.
struct LineBatch {
    std::vector<std::pair<qint64, QString>> lines;
    QByteArray rows;
    qsizetype failed = -1;
    std::exception_ptr error;
    PossibleRepeats repeats;
};

// COPYs into the session table the rows `read` makes of the file's lines (false: the line gives
// no row), `repeats` learning each row's duplicate key from `key`. A line it refuses
// (TradeLineError) refuses the run, showing the line. Cutting lines is most of a run's own work:
// it is done on worker threads, a batch of lines each, while this thread reads the next lines and
// sends the rows in the file's order.
void copyReadLines(const ImportContext& ctx, const QString& table, const QStringList& columns, LayoutLines& lines,
                   const std::function<bool(qint64, const QString&, QStringList&)>& read,
                   const std::function<void(const QStringList&, PossibleRepeats&)>& key = {}, PossibleRepeats* repeats = nullptr) {
    constexpr size_t kBatchLines = 4096;
    const size_t inFlight = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4);
    std::deque<std::future<LineBatch>> pending;
    bool atEnd = false;
    auto launch = [&] {
        LineBatch b;
        qint64 n = 0;
        QString text;
        while (b.lines.size() < kBatchLines) {
            if (!lines.next(&n, &text)) {
                atEnd = true;
                break;
            }
            b.lines.emplace_back(n, std::move(text));
        }
        if (b.lines.empty()) return;
        pending.push_back(std::async(std::launch::async, [&read, &key, b = std::move(b)]() mutable {
            QStringList row;
            for (size_t i = 0; i < b.lines.size(); ++i) {
                try {
                    row.clear();
                    if (!read(b.lines[i].first, b.lines[i].second, row)) continue;
                } catch (...) {
                    b.failed = qsizetype(i);
                    b.error = std::current_exception();
                    break;
                }
                if (key) key(row, b.repeats);
                db::appendCopyRow(b.rows, row);
            }
            return std::move(b);
        }));
    };

    std::optional<TradeLineError> refused;
    QString refusedLine;
    try {
        db::copyInText(ctx.db, table, columns, [&](QByteArray& buf) {
            while (buf.size() < db::kCopyChunk) {
                while (!atEnd && pending.size() < inFlight) launch();
                if (pending.empty()) return false;
                LineBatch b = pending.front().get();
                pending.pop_front();
                buf += b.rows;
                if (repeats) repeats->take(b.repeats);
                if (b.error) {
                    try {
                        std::rethrow_exception(b.error);
                    } catch (const TradeLineError& e) {
                        refused = e;
                        refusedLine = b.lines[size_t(b.failed)].second;
                        throw;
                    }
                }
            }
            return true;
        });
    } catch (const db::DbError&) {
        if (!refused) throw;
        throw lineRefusal(*refused, refusedLine);
    } catch (const TradeLineError&) {
        throw lineRefusal(*refused, refusedLine);
    }
}

// The first trade line of the file, or a refusal when the file holds none.
std::pair<qint64, QString> firstTradeLine(const QString& path, bool header) {
    LayoutLines lines(path, header);
    qint64 n = 0;
    QString text;
    if (!lines.next(&n, &text)) throw validate(QStringLiteral("The file %1 holds no trade line. Nothing was imported.").arg(path));
    return {n, text};
}

// The date check of the first trade line.
void checkFirstLine(const TradeLayout& layout, const QString& path, const LayoutSwitches& switches, const QDate& day) {
    const auto [n, text] = firstTradeLine(path, layout.header);
    const QStringList fields = splitTradeLine(layout, text);
    QDate fileDay;
    try {
        fileDay = fileDateOf(layout, fields, n, switches);
    } catch (const TradeLineError& e) {
        throw lineRefusal(e, text);
    }
    if (fileDay == day) return;
    if (layout.ownDateMessage) throw validate(QStringLiteral("File Doesn't Belongs To Given Date"), ui::Icon::Warning);
    throw common::Refusal(QStringLiteral("Message"), QStringLiteral("File Doesn't belong to given date"));
}

// Every line of the file read by the layout into a table of the session (the lines with no
// trade number where that is the guard left out). A line that does not read refuses the run.
const QStringList kLineColumns = {
    QStringLiteral("LINENO"), QStringLiteral("TRADENO"), QStringLiteral("ORDERNO"), QStringLiteral("TRADESTATUS"), QStringLiteral("INSTRUMENT_TYPE"),
    QStringLiteral("SYMBOL"), QStringLiteral("EXPIRYDATE"), QStringLiteral("STRIKEPRICE"), QStringLiteral("OPTIONTYPE"), QStringLiteral("TRADEPRICE"),
    QStringLiteral("TRN_QTY"), QStringLiteral("USERID"), QStringLiteral("ORGCLIENTID"), QStringLiteral("TMID"), QStringLiteral("SECURITYNAME"),
    QStringLiteral("BUYSELLIND"), QStringLiteral("TRADE_DATE"), QStringLiteral("TRADE_TIME"), QStringLiteral("ORDER_TIME"), QStringLiteral("TRN_CTCLID"),
    QStringLiteral("AVALUE"), QStringLiteral("GUARD")};

// `repeats` learns each line's duplicate key (stageLines).
QString loadLines(const ImportContext& ctx, const TradeLayout& layout, const QString& path, const LayoutSwitches& switches, PossibleRepeats& repeats) {
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE ALT_LINES (LINENO bigint, TRADENO numeric, ORDERNO numeric, TRADESTATUS text, "
                                       "INSTRUMENT_TYPE text, SYMBOL text, EXPIRYDATE date, STRIKEPRICE numeric, OPTIONTYPE text, TRADEPRICE numeric, "
                                       "TRN_QTY numeric, USERID text, ORGCLIENTID text, TMID text, SECURITYNAME text, BUYSELLIND text, TRADE_DATE date, "
                                       "TRADE_TIME text, ORDER_TIME text, TRN_CTCLID text, AVALUE text, GUARD boolean) ON COMMIT DROP"));
    LayoutLines lines(path, layout.header);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    copyReadLines(
        ctx, QStringLiteral("pg_temp.ALT_LINES"), kLineColumns, lines,
        [&](qint64 n, const QString& text, QStringList& row) {
            const StagedLine r = readTradeLine(layout, splitTradeLine(layout, text), n, switches);
            if (!r.guard && r.tradeNo.isEmpty()) return false;
            row = {QString::number(n), r.tradeNo, r.orderNo, r.status, r.instrument, r.symbol, r.expiry.toString(iso), r.strike, r.optionType,
                   r.price, r.qty, r.userId, r.client, r.member, r.securityName, r.buySell, r.tradeDate.toString(iso), r.tradeTime, r.orderTime,
                   r.ctclId, r.aValue, QString::fromLatin1(r.guard ? "t" : "f")};
            return true;
        },
        [&](const QStringList& row, PossibleRepeats& keys) {
            // The duplicate key: trade and order numbers, quantity, status (kLineColumns).
            for (const int number : {1, 2, 10}) keys.addNumber(row[number]);
            keys.addText(row[3]);
            if (layout.keyTime) keys.addText(row[17]);
            if (layout.keyPrice) keys.addNumber(row[9]);
            keys.endLine();
        },
        &repeats);
    return QStringLiteral("pg_temp.ALT_LINES");
}

// The new trades of the lines staged in one statement: a line is rejected when its trade is
// staged already or an earlier line of the file is the same trade; the others are staged when
// they pass their guard and the lists. Returns (imported, rejected).
ReaderCounts stageLines(ImportContext& ctx, const TradeLayout& layout, const QString& stage, const QString& lines, PossibleRepeats& repeats,
                        const QString& listExchange, bool transferFollows) {
    QString more;
    QString partition = QStringLiteral("TRADENO, ORDERNO, TRN_QTY, TRADESTATUS");
    if (layout.keyTime) {
        more += QStringLiteral(" AND s.TRADE_TIME IS NOT DISTINCT FROM r.TRADE_TIME");
        partition += QStringLiteral(", TRADE_TIME");
    }
    if (layout.keyPrice) {
        more += QStringLiteral(" AND s.TRADEPRICE = r.TRADEPRICE");
        partition += QStringLiteral(", TRADEPRICE");
    }
    ListTests lists;
    lists.aList = layout.aList;
    lists.vList = layout.vList;
    lists.zerosStripped = layout.aZerosStripped;
    lists.userIdRequired = false;
    // Each line's verdict is settled before anything is staged: tested inside the insert, the
    // staged-already probe would scan the rows that statement had written so far, line after line.
    // The day's first run stages into an empty table: when no two lines can be one trade, every
    // line is new, staged in the order the verdicts would have left them.
    QString verdicts = QStringLiteral("pg_temp.ALT_VERDICTS"), inOrder = verdicts, read = verdicts;
    if (ctx.freshStage && !repeats.maybe()) {
        read = lines;
        verdicts = QStringLiteral("(SELECT r.*, TRUE AS NEW FROM %1 r)").arg(lines);
        // Lines read in that order already are staged as they lie, without a sort of the file.
        inOrder = repeats.inKeyOrder() ? verdicts : QStringLiteral("(SELECT r.*, TRUE AS NEW FROM %1 r ORDER BY %2, r.LINENO)").arg(lines, partition);
    } else {
        db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE ALT_VERDICTS ON COMMIT DROP AS SELECT r.*, "
                                           "(row_number() OVER (PARTITION BY %2 ORDER BY r.LINENO) = 1 AND %3) AS NEW FROM %1 r")
                                .arg(lines, partition,
                                     notStaged(stage, QStringLiteral("r.TRADENO"), QStringLiteral("r.ORDERNO"), QStringLiteral("r.TRN_QTY"),
                                               QStringLiteral("r.TRADESTATUS"), more)));
    }
    // Counted as read, so that their client keys are gathered by hashing.
    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(read));
    const QString filter = terminalFilter(ctx, QStringLiteral("r.AVALUE"), QStringLiteral("r.ORGCLIENTID"), lists);
    // The client mapping of the new trades of the day, once per client key, by the passes of the
    // validation the layout hands over to, so that each trade is staged with the code that
    // validation would give it.
    const QString keys = mapClientIds(ctx,
                                      QStringLiteral("SELECT r.USERID, r.TRN_CTCLID, r.ORGCLIENTID, r.TMID FROM %1 r "
                                                     "WHERE r.NEW AND r.GUARD AND r.TRADE_DATE = CAST(? AS date)%2")
                                          .arg(verdicts, filter),
                                      QVariantList{ctx.tradeDate} + terminalValues(listExchange, lists), layout.handover == Handover::CtclValidateFirst);
    const QString code = QStringLiteral("CASE WHEN r.TRADE_DATE = CAST(? AS date) THEN k.CLIENTCODE END");
    QVariantList values{ctx.tradeDate};
    const QString join = QStringLiteral(" LEFT JOIN %1 k ON %2")
               .arg(keys, mappingMatch(QStringLiteral("k"), QStringLiteral("r.USERID"), QStringLiteral("r.TRN_CTCLID"), QStringLiteral("r.ORGCLIENTID"),
                                       QStringLiteral("r.TMID")));
    const QString mark = markOnStaging(ctx, transferFollows, QStringLiteral("r.TMID"), values);
    const QString sql =
        QStringLiteral(
            "WITH ins AS (INSERT INTO %1 (%2, TRN_CTCLID, %9) SELECT r.TRADENO, r.TRADE_DATE, r.INSTRUMENT_TYPE, r.SYMBOL, r.EXPIRYDATE, r.STRIKEPRICE, "
            "r.OPTIONTYPE, r.TRADEPRICE, r.TRADE_TIME, r.TRN_QTY, NULL, r.USERID, r.ORDERNO, r.ORGCLIENTID, %5, r.SECURITYNAME, 'RL', 'RL', '01', "
            "'OPEN', r.TRADEPRICE, NULL, %4, r.TRADESTATUS, 'NN', r.TMID, r.BUYSELLIND, 0, r.ORDER_TIME, r.TRN_CTCLID, %10 "
            "FROM %7 r%6 WHERE r.NEW AND r.GUARD%3 RETURNING 1) "
            "SELECT (SELECT count(*) FROM ins), (SELECT count(*) FROM %8 r WHERE NOT r.NEW)")
            .arg(stage, kStagedColumns, filter, mark, code, join, inOrder, verdicts, kStageLine, stageLineOf(ctx.db, stage, QStringLiteral("r.LINENO")));
    ReaderCounts out;
    {
        // In the order given here.
        const db::LocalSettings hashed(ctx.db, kKeysHashed);
        db::Query q(ctx.db, sql, values + terminalValues(listExchange, lists));
        if (q.next()) {
            out.imported = q.value(0).toLongLong();
            out.rejected = q.value(1).toLongLong();
        }
    }
    db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));
    ctx.stagedMapped = ctx.freshStage;
    return out;
}

// The user-defined layout of the row "FO" of NSE_TR_FORMAT, refused when there is none or a
// position the run reads is empty.
TradeLayout customLayoutOf(const ImportContext& ctx, bool* rateDec) {
    static const char* const columns[] = {"TRADENO", "TRSTATUS", "SYMBOL", "INSTRUMENT_TYPE", "EXPDATE", "STKPRICE", "OPTTYPE", "USERID",
                                          "CLIENTCD", "BUYSELLIND", "QTY", "MKTRATE", "MEMBERID", "TRADEDATE", "ORDERNO", "ORDER_TIME"};
    if (!db::tableExists(ctx.db, ctx.owner, QStringLiteral("NSE_TR_FORMAT")))
        throw validate(QStringLiteral("The user-defined trade layout (NSE_TR_FORMAT) is missing. Nothing was imported."));
    QStringList select;
    for (const char* c : columns) select << QString::fromLatin1(c);
    db::Query q(ctx.db, QStringLiteral("SELECT %1, RATE_DEC FROM %2 WHERE EXCHANGE = 'FO' LIMIT 1")
                            .arg(select.join(QStringLiteral(", ")), ctx.table(QStringLiteral("NSE_TR_FORMAT"))));
    if (!q.next()) throw validate(QStringLiteral("The user-defined trade layout has no row \"FO\" in NSE_TR_FORMAT. Nothing was imported."));
    std::vector<std::pair<QString, int>> positions;
    for (int i = 0; i < select.size(); ++i) {
        if (q.value(i).isNull())
            throw validate(QStringLiteral("The user-defined trade layout (NSE_TR_FORMAT, row \"FO\") gives no position for %1. "
                                          "Nothing was imported.")
                               .arg(select[i]));
        positions.push_back({select[i], q.value(i).toInt()});
    }
    *rateDec = q.text(int(select.size())) == QLatin1String("Y");
    return customLayout(positions);
}

struct PreparedRun {
    QDate day;
    LayoutSwitches switches;
};

// The checks before a run and the context it runs in; the rows of the alternative layouts carry
// no exchange and are validated and transferred as NFO trades.
PreparedRun prepare(ImportContext& ctx, const AltImportFields& f) {
    if (f.fileName.trimmed().isEmpty()) throw common::Refusal(QStringLiteral("Information"), QStringLiteral("Specify the file to import."));
    PreparedRun p;
    if (!common::readDateText(f.tradeDate, &p.day)) throw validate(QStringLiteral("Invalid Date"));
    if (common::IsDateLocked(p.day, common::session().LoginUserId, QStringLiteral("NFO"))) throw validate(common::kDateLockedText, ui::Icon::Critical);
    ctx.tradeDate = p.day;
    ctx.exchange = QStringLiteral("NFO");
    ctx.proAccount = f.proAccount.trimmed().toUpper();
    ctx.basis = f.basis;
    ctx.brokerCode = f.brokerCode.trimmed().toUpper();
    ctx.memberId = f.memberId.trimmed();
    ctx.userIdWise = f.userIdWise;
    p.switches.wholePrice = f.wholePrice;
    p.switches.undividedPrice = ctx.companyName.toUpper().startsWith(QLatin1String("MIVRA"));
    p.switches.memberId = f.memberId.trimmed();
    return p;
}

}  // namespace

QDate prepareAltRun(ImportContext& ctx, const AltImportFields& f) { return prepare(ctx, f).day; }

TradeImportResult runAltTradeImport(ImportContext& ctx, const AltImportFields& f) {
    const TradeLayout* known = tradeLayout(f.reader);
    if (!known && f.reader != QLatin1String("CUSTOM_IMPORT")) throw std::invalid_argument(("no trade layout " + f.reader).toStdString());
    PreparedRun p = prepare(ctx, f);
    TradeLayout layout;
    if (known) {
        layout = *known;
    } else {
        layout = customLayoutOf(ctx, &p.switches.rateDec);
    }
    if (layout.tradeDateForm == DateForm::ShortDate)
        p.switches.shortDateFormat =
            db::scalar(ctx.db, QStringLiteral("SELECT SHORTDATEFORMAT FROM %1 LIMIT 1").arg(ctx.table(QStringLiteral("PARA")))).toString();
    const bool brokerage = layout.brokerage && f.brokerage.value_or(bseImportSettings(ctx, f.exchange).brokerageOnImport);
    requireBrokerageEngine(brokerage);
    const QString listExchange = f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    p.switches.aListByCtcl = layout.handover == Handover::CtclValidateFirst && variantsOf(ctx.companyName, ctx.companyPrefix).aListByCtcl;

    return runImportFrame(
        ctx, stagingTableName(QStringLiteral("NFO"), p.day), [&] { checkFirstLine(layout, f.fileName, p.switches, p.day); },
        [&](const QString& table) {
            const QString stage = ctx.table(table);
            ctx.setStatus(QStringLiteral("Importing From File"));
            // The validation the layout hands over to transfers the day unless the CTCL validation prices it first.
            const bool ctclFirst = layout.handover == Handover::CtclValidateFirst;
            const bool transferFollows = ctclFirst ? !brokerage && ctclTransfers(ctx) : transferAtOnce(ctx);
            PossibleRepeats repeats;
            const QString lines = loadLines(ctx, layout, f.fileName, p.switches, repeats);
            const ReaderCounts counts = stageLines(ctx, layout, stage, lines, repeats, listExchange, transferFollows);
            bool priced = false;
            if (layout.handover == Handover::ContractsFirst) {
                finishReader(ctx, table);
            } else {
                if (layout.handover == Handover::CtclValidateFirst) {
                    const ValidateOutcome v = DoValidate_ConnectTONse(ctx, table, true, brokerage);
                    // The validation's brokerage is the run's; a lot-size entry that stopped it stops this one too.
                    priced = v.priced || v.lotSizesMissing;
                } else {
                    DoValidate(ctx, table, true);
                }
                ctx.setStatus(QStringLiteral("Opening New Contracts"));
                OpenCont(ctx, table);
            }
            if (brokerage && !priced) {
                ctx.setStatus(QStringLiteral("Calculating Brokerage"));
                kit::openByName(kImportBrokerage, ctx.parent,
                                {{QStringLiteral("table"), table}, {QStringLiteral("tradeDate"), p.day}, {QStringLiteral("exchange"), QStringLiteral("NFO")}});
            }
            return counts;
        });
}

// ---------------------------------------------------------------------------------------------
// The exercise and assignment rows of the PS03 position file.

namespace {

const QString kPs03Source = QStringLiteral("PS03EXAS");

// The accepted lines of the file (an expiry other than the trade date, a value other than 0),
// read into a table of the session. A line that does not read refuses the run.
QString loadPositionLines(const ImportContext& ctx, const QString& path, const QDate& day) {
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE PS03_LINES (LINENO bigint, TRADE_DATE date, TMID text, ORGCLIENTID text, INSTRUMENT_TYPE text, "
                                       "SYMBOL text, EXPIRYDATE date, STRIKEPRICE numeric, OPTIONTYPE text, PRICE numeric, QTY numeric, "
                                       "SECURITYNAME text) ON COMMIT DROP"));
    LayoutLines lines(path, false);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    auto number = [](const QString& text) { return db::decimalFromText(common::leadingNumber(text)); };
    const QStringList columns = {QStringLiteral("LINENO"), QStringLiteral("TRADE_DATE"), QStringLiteral("TMID"), QStringLiteral("ORGCLIENTID"),
                                 QStringLiteral("INSTRUMENT_TYPE"), QStringLiteral("SYMBOL"), QStringLiteral("EXPIRYDATE"), QStringLiteral("STRIKEPRICE"),
                                 QStringLiteral("OPTIONTYPE"), QStringLiteral("PRICE"), QStringLiteral("QTY"), QStringLiteral("SECURITYNAME")};
    copyReadLines(ctx, QStringLiteral("pg_temp.PS03_LINES"), columns, lines, [&](qint64 n, const QString& text, QStringList& row) {
        const QStringList f = text.split(QLatin1Char(','));
        if (f.size() < 37)
            throw TradeLineError(n, f.size() + 1, QStringLiteral("line"), QStringLiteral("the line has %1 fields, the position file has 37").arg(f.size()));
        const QDate date = readLayoutDate(f[0], DateForm::DayMonYear);
        if (!date.isValid()) throw TradeLineError(n, 1, QStringLiteral("position date"), QStringLiteral("%1 is not a date").arg(shownValue(f[0])));
        const QDate expiry = readLayoutDate(f[10], DateForm::DayMonYear);
        if (!expiry.isValid()) throw TradeLineError(n, 11, QStringLiteral("expiry date"), QStringLiteral("%1 is not a date").arg(shownValue(f[10])));
        QString value;
        if (!common::readNumber(f[36], &value))
            throw TradeLineError(n, 37, QStringLiteral("exercised/assigned value"), QStringLiteral("%1 is not a number").arg(shownValue(f[36])));
        if (expiry == day || db::decimalFromText(value) == 0) return false;
        const db::Decimal qty = db::roundHalfEven(number(f[27]) - number(f[26]), 0);
        db::Decimal price = number(f[11]) - number(f[32]);
        if (price < 0) price = -price;
        row = {QString::number(n), date.toString(iso), f[5].trimmed(), f[7].trimmed(), f[8].trimmed(), f[9].trimmed(), expiry.toString(iso),
               db::decimalToText(number(f[11])), f[12].trimmed(), db::decimalToText(price), db::decimalToText(qty),
               f[8].trimmed() + f[9].trimmed() + f[10].trimmed().remove(QLatin1Char('-')).toUpper()};
        return true;
    });
    return QStringLiteral("pg_temp.PS03_LINES");
}

}  // namespace

TradeImportResult FOimportPS03(ImportContext& ctx, const AltImportFields& f) {
    const PreparedRun p = prepare(ctx, f);
    const QString listExchange = f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    const QString book = ctx.table(QStringLiteral("SLBTRNMAST"));
    const QString party = ctx.table(QStringLiteral("PARTYMST"));
    const QString sequence = ctx.table(QStringLiteral("SYSDBSEQUENCE"));
    ListTests clients;
    clients.aList = false;
    clients.userIdRequired = false;
    const QString vFilter = terminalFilter(ctx, QStringLiteral("NULL"), QStringLiteral("l.ORGCLIENTID"), clients);
    const QVariantList vValues = terminalValues(listExchange, clients);
    const QString byBasis = ctx.basis == ImportBasis::ActualCode ? QStringLiteral("PAR_CODE") : QStringLiteral("SHORTNM");

    TradeImportResult result;
    result.stagingTable = QStringLiteral("SLBTRNMAST");
    {
        db::Transaction tx(ctx.db);
        common::lockDay(ctx.db, ctx.owner, QStringLiteral("NFO"), p.day);
        const auto [n, text] = firstTradeLine(f.fileName, false);
        const QStringList first = text.split(QLatin1Char(','));
        const QDate fileDay = readLayoutDate(first[0], DateForm::DayMonYear);
        if (!fileDay.isValid()) throw lineRefusal(TradeLineError(n, 1, QStringLiteral("position date"), QStringLiteral("%1 is not a date").arg(shownValue(first[0]))), text);
        if (fileDay != p.day) throw common::Refusal(QStringLiteral("Message"), QStringLiteral("File Doesn't belong to given date"));

        ctx.setStatus(QStringLiteral("Checking Duplicate Trades"));
        if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE TRADE_DATE = ? AND ROWSOURCE = ?").arg(book), {p.day, kPs03Source}))
            throw validate(QStringLiteral("Trade File Already Imported!"));

        ctx.setStatus(QStringLiteral("Importing From File"));
        const QString lines = loadPositionLines(ctx, f.fileName, p.day);
        // A short name of two clients would give the trade either: refused before anything is written.
        const QVariant twice = db::scalar(ctx.db, QStringLiteral("SELECT l.ORGCLIENTID FROM %1 l WHERE TRUE%2 AND (SELECT count(*) FROM %3 c "
                                                                 "WHERE c.%4 = l.ORGCLIENTID) > 1 ORDER BY l.LINENO LIMIT 1")
                                                      .arg(lines, vFilter, party, byBasis),
                                          vValues);
        if (twice.isValid())
            throw validate(QStringLiteral("The client code %1 of the position file matches more than one client (%2). Nothing was imported.")
                               .arg(twice.toString(), byBasis));

        result.imported = db::execute(
            ctx.db,
            QStringLiteral("INSERT INTO %1 (TRADENO, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, TRADE_TIME, "
                           "TRN_QTY, TMID, ORDERNO, ORGCLIENTID, SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, NETPRICE, TRN_SLNO, TRADESTATUS, "
                           "BROKFLAG, TRN_BROK, EXCHANGE, ROWSOURCE) "
                           "SELECT 0, l.TRADE_DATE, l.INSTRUMENT_TYPE, l.SYMBOL, l.EXPIRYDATE, l.STRIKEPRICE, l.OPTIONTYPE, l.PRICE, '00:00:00', l.QTY, "
                           "l.TMID, 0, l.ORGCLIENTID, l.SECURITYNAME, 'RL', '03', '01', l.PRICE, nextval(CAST(? AS regclass)), "
                           "CASE WHEN l.QTY < 0 THEN 'EX' ELSE 'AS' END, 'NN', 0, NULL, ? FROM (SELECT * FROM %2 l WHERE TRUE%3 ORDER BY l.LINENO) l")
                .arg(book, lines, vFilter),
            QVariantList{sequence, kPs03Source} + vValues);
        if (ctx.imported) ctx.imported(result.imported);

        // Client codes by the import basis, on this reader's rows of the day.
        db::execute(ctx.db, QStringLiteral("UPDATE %1 b SET CLIENTCODE = (SELECT c.PAR_CODE FROM %2 c WHERE c.%3 = b.ORGCLIENTID) WHERE b.TRADE_DATE = ? "
                                           "AND b.ROWSOURCE = ? AND b.IMP_FLAG IS NULL AND coalesce(b.CLIENTCODE, '') = '' "
                                           "AND coalesce(b.ORGCLIENTID, '') <> ''")
                                .arg(book, party, byBasis),
                    {p.day, kPs03Source});

        // The counter trades of the day's trades, on the broker's side, each with its own serial.
        QString nfo = QStringLiteral("NFO");
        const QString clearingMember = common::GetClearingMemberId(nfo);
        db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (TRADE_DATE, TRADENO, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BOOKTYPE, "
                                   "BOOKTYPENAME, MKT_TYPE, TRADEPRICE, NETPRICE, TRADE_TIME, ORDERNO, ORGCLIENTID, TRN_SLNO, TRN_BROK, SECURITYNAME, "
                                   "TRADESTATUS, TRN_QTY, CLIENTCODE, EXCHANGE, ROWSOURCE) "
                                   "SELECT b.TRADE_DATE, b.TRADENO, b.INSTRUMENT_TYPE, b.SYMBOL, b.EXPIRYDATE, b.STRIKEPRICE, b.OPTIONTYPE, b.BOOKTYPE, "
                                   "b.BOOKTYPENAME, b.MKT_TYPE, b.TRADEPRICE, b.NETPRICE, b.TRADE_TIME, b.ORDERNO, b.ORGCLIENTID, "
                                   "nextval(CAST(? AS regclass)), b.TRN_BROK, b.SECURITYNAME, CASE b.TRADESTATUS WHEN 'EX' THEN 'AS' ELSE 'EX' END, "
                                   "-b.TRN_QTY, coalesce((SELECT trim(v.BROKERCODE) FROM %2 v WHERE v.RECORDTYPE = 'V' AND v.BRANCHCODE = b.ORGCLIENTID "
                                   "AND coalesce(trim(v.BROKERCODE), '') <> '' ORDER BY (coalesce(nullif(v.EXCHANGE, ''), 'NFO') = ?) DESC, v.BROKERCODE "
                                   "LIMIT 1), nullif(?, '')), NULL, ? FROM (SELECT * FROM %1 b WHERE b.TRADE_DATE = ? AND b.ROWSOURCE = ? ORDER BY b.TRN_SLNO) b")
                        .arg(book, ctx.table(QStringLiteral("FOBRANCHFILE"))),
                    {sequence, listExchange, clearingMember, kPs03Source, p.day, kPs03Source});

        ctx.setStatus(QStringLiteral("Opening New Contracts"));
        OpenCont(ctx, QStringLiteral("SLBTRNMAST"), p.day);
        DoValidate(ctx, QStringLiteral("SLBTRNMAST"), false);
        result.committed = commitOnConfirm(ctx, tx);
    }
    if (!result.committed) showCancelled(ctx);
    return result;
}

}  // namespace trades
