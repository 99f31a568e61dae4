#include "trades/import/ctcl_import.h"

#include "common/text/number_text.h"
#include "platform/db/db.h"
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

struct LoadField {
    const char* column;
    bool trimmed;
};

// A control file of a load table as operators have always compared it: every line led by a
// blank, the client code's line with a blank before its comma, the list closed on a line of its
// own. The path is written between single quotes, a quote inside it doubled.
QStringList controlLines(const QString& dataFile, const QString& table, std::initializer_list<LoadField> fields) {
    QStringList out = {QStringLiteral(" options (rows=100,silent=feedback) "), QStringLiteral(" Load Data"),
                       QStringLiteral(" INFILE '%1'").arg(QString(dataFile).replace(QLatin1Char('\''), QStringLiteral("''"))),
                       QStringLiteral(" INTO TABLE %1 TRUNCATE").arg(table),
                       QStringLiteral(" FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'"), QStringLiteral(" TRAILING NULLCOLS")};
    int n = 0;
    for (const LoadField& f : fields) {
        const QString column = QString::fromLatin1(f.column);
        QString line = (n == 0 ? QStringLiteral(" (") : QStringLiteral(" ")) + column;
        if (f.trimmed) line += QStringLiteral(" \"trim(:%1)\"").arg(column);
        if (column == QLatin1String("CLIENTCODE")) line += QLatin1Char(' ');
        if (++n < int(fields.size())) line += QLatin1Char(',');
        out << line;
    }
    out << QStringLiteral(" )");
    return out;
}

// What differs between the two readers.
struct LoaderReader {
    QString stem;          // control file and log: "imp" or "imp_fo"
    QString loadTable;     // TRFO, TRFO_CTON
    int dateCheck;         // the field whose date the first line must carry
    int tradeDateField;    // its characters 1 to 11: the trade date
    int tradeTimeField;    // from its 13th character: the trade time
    int orderTimeField;    // from its 13th character: the order time
    int orderNoField;
    bool ctcl;             // FOImport_New
};

const LoaderReader kConnectToNse{QStringLiteral("imp"), QStringLiteral("TRFO"), 24, 21, 20, 24, 22, false};
const LoaderReader kFoImport{QStringLiteral("imp_fo"), QStringLiteral("TRFO_CTON"), 22, 22, 22, 22, 24, true};

QString loadColumn(const LoaderReader& r, int field) {
    static const char* const trfo[] = {"TRADENO", "TRSTATUS", "SYMBOL", "INSTRUMENT_TYPE", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "TEMP1",
                                       "TEMP2", "TEMP3", "USERID", "TEMP4", "BUYSELLIND", "QTY", "TRADEPRICE", "TEMP5", "CLIENTCODE", "TMID",
                                       "TEMP6", "TEMP7", "TRADEDATE", "ORDERNO", "TEMP8", "ORDERDATE"};
    static const char* const cton[] = {"TRADENO", "TRSTATUS", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                                       "TEMP1", "TEMP2", "TEMP3", "TEMP4", "USERID", "TEMP5", "BUYSELLIND", "QTY", "TRADEPRICE", "TEMP6",
                                       "CLIENTCODE", "TMID", "TEMP7", "TEMP8", "TRADEDATE", "TRADETIME", "ORDERNO", "TEMP9", "ORDERTIME", "CTCLID"};
    return QString::fromLatin1(r.ctcl ? cton[field - 1] : trfo[field - 1]);
}

int fieldOf(const LoaderReader& r, const char* column) {
    for (int n = 1;; ++n)
        if (loadColumn(r, n) == QLatin1String(column)) return n;
}

// What the reading of the lines tells the staging: whether a status "16" line is there, and
// whether two lines may be one trade (the key of the staging's duplicate test).
struct LineSurvey {
    bool status16 = false;
    bool status12 = false;  // by the status's text without its blanks, so a staged "12" is never missed
    PossibleRepeats repeats;
};

// Every line that could be staged is read before it is loaded: its trade and order numbers must
// be numbers and its dates must read, or the line refuses the file.
loader::Options lineChecks(const LoaderReader& r, LineSurvey& survey) {
    loader::Options o;
    // Each line keeps its number in the file, which the transfer's serials follow.
    o.recordColumn = QStringLiteral("LINENO");
    const int qty = fieldOf(r, "QTY");
    o.onRecord = [r, qty, &survey](qint64 record, QList<QStringView>& fields) {
        auto at = [&](int n) { return n <= fields.size() ? fields[n - 1].trimmed() : QStringView(); };
        const int status = 2, userId = r.ctcl ? 12 : 11, expiry = 5;
        // The trade and order numbers, each read once: the staging's duplicate test reads every
        // line's numbers as numbers, and a line that could be staged must hold numbers there.
        const int numberFields[] = {1, r.orderNoField};
        QStringView numbers[2];
        bool readable[2];
        for (int i = 0; i < 2; ++i) {
            numbers[i] = at(numberFields[i]);
            readable[i] = numbers[i].isEmpty() || allDigits(numbers[i]) || common::readNumber(numbers[i].toString());
            survey.repeats.addNumber(numbers[i]);
            if (!readable[i]) survey.repeats.unsure();
        }
        const QStringView lineStatus = at(status);
        survey.repeats.addNumber(at(qty));
        survey.repeats.addText(lineStatus);
        survey.repeats.endLine();
        if (lineStatus == QLatin1String("16")) survey.status16 = true;
        if (lineStatus == QLatin1String("12")) survey.status12 = true;
        if (lineStatus == QLatin1String("16") || at(userId).isEmpty()) return QString();
        for (int i = 0; i < 2; ++i)
            if (!readable[i])
                throw TradeLineError(record, numberFields[i], i == 0 ? QStringLiteral("trade number") : QStringLiteral("order number"),
                                     QStringLiteral("\"%1\" is not a number").arg(shownValue(numbers[i])));
        if (!readLayoutDate(at(r.tradeDateField).left(11), DateForm::DayMonYear).isValid())
            throw TradeLineError(record, r.tradeDateField, QStringLiteral("trade date"),
                                 QStringLiteral("\"%1\" does not begin with a date (DD MON YYYY)").arg(shownValue(at(r.tradeDateField))));
        if (!at(expiry).isEmpty() && !readLayoutDate(at(expiry), DateForm::DayMonYear).isValid())
            throw TradeLineError(record, expiry, QStringLiteral("expiry date"),
                                 QStringLiteral("\"%1\" is not a date (DD MON YYYY)").arg(shownValue(at(expiry))));
        return QString();
    };
    return o;
}

// A date of the file as the server reads it: day, month abbreviation and year, with blanks, dashes
// or nothing between.
QString dateOf(const QString& text) { return QStringLiteral("to_date(replace(replace(%1, ' ', ''), '-', ''), 'DDMonYYYY')").arg(text); }

TradeImportResult runLoaderReader(ImportContext& ctx, const AltImportFields& f, const LoaderReader& r) {
    const QDate day = prepareAltRun(ctx, f);
    const QString listExchange = f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    const bool brokerage = r.ctcl && f.brokerage.value_or(bseImportSettings(ctx, f.exchange).brokerageOnImport);
    const Variants v = variantsOf(ctx.companyName, ctx.companyPrefix);
    const QStringList control = r.ctcl ? SqlFile_FoTrade(f.fileName, ctx.owner) : trfoControlText(f.fileName, ctx.owner);
    // A field of the load table without its blanks. The loader has taken them off the fields its
    // control file trims (every blank the server's trim() takes, and more), so only the others go
    // through trim(): each is one call a line fewer on a million lines.
    QStringList loaderTrimmed;
    for (const loader::Field& field : loader::parseControl(control).fields)
        if (field.trimmed) loaderTrimmed << field.column.toUpper();
    auto trimmed = [&loaderTrimmed](const char* column) {
        const QString c = QString::fromLatin1(column);
        return loaderTrimmed.contains(c) ? QStringLiteral("l.") + c : QStringLiteral("trim(l.%1)").arg(c);
    };

    return runImportFrame(
        ctx, stagingTableName(QStringLiteral("NFO"), day),
        [&] {
            try {
                checkFileDate(firstLineFields(f.fileName, true), r.dateCheck, day);
            } catch (const TradeLineError& e) {
                refuseTradeLine(e, f.fileName);
            }
        },
        [&](const QString& table) {
            const QString stage = ctx.table(table);
            if (!r.ctcl) ctx.setStatus(QStringLiteral("Loading from File.."));
            QString loaded;
            LineSurvey survey;
            try {
                loaded = loadIntoSessionTable(ctx, control, lineChecks(r, survey), [&](int n) { return loadColumn(r, n).toLower(); }, r.stem);
            } catch (const TradeLineError& e) {
                refuseTradeLine(e, f.fileName);
            }

            // Status "16", trades already staged and a trade the file repeats go in one statement;
            // the status is part of the key, so a modification ("12") is staged. The day's first
            // run stages into an empty table: when no two lines can be one trade, only the "16"
            // lines go.
            if (!r.ctcl) ctx.setStatus(QStringLiteral("Checking Duplicated Trades"));
            const QString userId = trimmed("USERID"), clientId = trimmed("CLIENTCODE"), tmId = trimmed("TMID"), buySell = trimmed("BUYSELLIND");
            const QString qty = QStringLiteral("(CASE WHEN %1 = '2' THEN -l.QTY ELSE l.QTY END)").arg(buySell);
            const QString tradeNo = QStringLiteral("CAST(nullif(%1, '') AS numeric)").arg(trimmed("TRADENO"));
            const QString orderNo = QStringLiteral("CAST(nullif(%1, '') AS numeric)").arg(trimmed("ORDERNO"));
            if (!ctx.freshStage || survey.repeats.maybe())
                db::execute(ctx.db, QStringLiteral("DELETE FROM %1 l WHERE l.TRSTATUS = '16' OR NOT %2 OR l.ctid IN (SELECT id FROM (SELECT l.ctid AS id, "
                                                   "row_number() OVER (PARTITION BY %3, %4, %5, l.TRSTATUS ORDER BY l.ctid) AS N FROM %1 l) x WHERE N > 1)")
                                        .arg(loaded, notStaged(stage, tradeNo, orderNo, qty, QStringLiteral("l.TRSTATUS")), tradeNo, orderNo, qty));
            else if (survey.status16)
                db::execute(ctx.db, QStringLiteral("DELETE FROM %1 l WHERE l.TRSTATUS = '16'").arg(loaded));

            if (!r.ctcl) ctx.setStatus(QStringLiteral("Importing From File"));
            const QString trade = QStringLiteral("l.") + loadColumn(r, r.tradeDateField);
            const QString time = QStringLiteral("nullif(trim(substr(l.%1, 13)), '')").arg(loadColumn(r, r.tradeTimeField));
            const QString orderTime = QStringLiteral("nullif(trim(substr(l.%1, 13)), '')").arg(loadColumn(r, r.orderTimeField));
            const QString option = QStringLiteral("CASE WHEN coalesce(%1, '') IN ('', 'XX'%2) THEN 'FX' ELSE %1 END")
                                       .arg(trimmed("OPTIONTYPE"), r.ctcl ? QString() : QStringLiteral(", 'NA'"));
            QString ctclId = QStringLiteral("NULL");
            ListTests lists;
            QString filter = terminalFilter(ctx, userId, clientId, lists);
            QVariantList values = terminalValues(listExchange, lists);
            if (r.ctcl) {
                const QString ctcl = trimmed("CTCLID");
                ctclId = QStringLiteral("nullif(nullif(%1, ''), '0')").arg(v.ctclTwelve ? QStringLiteral("left(%1, 12)").arg(ctcl) : ctcl);
                // The "C" list: the CTCL ids admitted, by their first 12 characters.
                const QString c = QStringLiteral("FROM %1 a WHERE a.RECORDTYPE = 'C' AND coalesce(nullif(a.EXCHANGE, ''), 'NFO') = ?")
                                      .arg(ctx.table(QStringLiteral("FOBRANCHFILE")));
                filter += QStringLiteral(" AND (NOT EXISTS (SELECT 1 %1) OR left(%2, 12) IN (SELECT left(trim(a.CTCLID), 12) %1))").arg(c, ctcl);
                values << listExchange << listExchange;
            }
            // The CTCL validation's own first refusal, before the mapping that is its first step.
            requireBrokerageEngine(brokerage);
            // What the staging derives from a line's texts other than its own numbers (the client
            // key, the trade day, the expiry date) is derived once per distinct text: the lines'
            // shapes are gathered in one pass (hashed, not sorted), the client key with its day
            // (KEY_SHAPES), the expiry apart (EXPIRY_TEXTS), and every line then meets its shape by
            // the texts themselves.
            QStringList keyTexts{QStringLiteral("USERID"), QStringLiteral("CLIENTCODE"), QStringLiteral("TMID")};
            if (r.ctcl) keyTexts << QStringLiteral("CTCLID");
            const QString keyList = keyTexts.join(QStringLiteral(", "));
            const QString shapeOfLine = QStringLiteral("l.%1, substr(%2, 1, 11) AS DAYTEXT, l.EXPIRYDATE FROM %3 l")
                                            .arg(keyTexts.join(QStringLiteral(", l.")), trade, loaded);
            db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE LINE_SHAPES ON COMMIT DROP AS SELECT %1 WITH NO DATA").arg(shapeOfLine));
            {
                const db::LocalSettings hashed(ctx.db, kKeysGathered);
                db::execute(ctx.db, QStringLiteral("INSERT INTO pg_temp.LINE_SHAPES SELECT DISTINCT %1 WHERE TRUE%2").arg(shapeOfLine, filter), values);
            }
            // A day, key and expiry as the lines' own texts give them, over the shapes (aliased l).
            const QString tradeDay = dateOf(QStringLiteral("l.DAYTEXT"));
            db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE KEY_SHAPES ON COMMIT DROP AS SELECT l.*, %1 AS K_USERID, %2 AS K_CTCLID, "
                                               "%3 AS K_ORGCLIENTID, %4 AS K_TMID, %5 AS TRADE_DAY, CAST(NULL AS text) AS MAPPEDCODE "
                                               "FROM (SELECT DISTINCT %6, DAYTEXT FROM pg_temp.LINE_SHAPES) l")
                                    .arg(userId, ctclId, clientId, tmId, tradeDay, keyList));
            db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE EXPIRY_TEXTS ON COMMIT DROP AS SELECT l.EXPIRYDATE, %1 AS EXPIRY "
                                               "FROM (SELECT DISTINCT EXPIRYDATE FROM pg_temp.LINE_SHAPES WHERE EXPIRYDATE IS NOT NULL) l")
                                    .arg(dateOf(trimmed("EXPIRYDATE"))));
            db::execute(ctx.db, QStringLiteral("DROP TABLE pg_temp.LINE_SHAPES"));
            // The client mapping of the day's trades to stage, once per client key, by the passes of
            // the validation that follows, so that each trade is staged with the code it would give.
            const QString keys = mapClientIds(ctx,
                                              QStringLiteral("SELECT K_USERID AS USERID, K_CTCLID AS TRN_CTCLID, K_ORGCLIENTID AS ORGCLIENTID, "
                                                             "K_TMID AS TMID FROM pg_temp.KEY_SHAPES WHERE TRADE_DAY = CAST(? AS date)"),
                                              {day}, r.ctcl);
            db::execute(ctx.db, QStringLiteral("UPDATE pg_temp.KEY_SHAPES h SET MAPPEDCODE = k.CLIENTCODE FROM %1 k WHERE h.TRADE_DAY = CAST(? AS date) "
                                               "AND k.CLIENTCODE IS NOT NULL AND %2")
                                    .arg(keys, mappingMatch(QStringLiteral("k"), QStringLiteral("h.K_USERID"), QStringLiteral("h.K_CTCLID"),
                                                            QStringLiteral("h.K_ORGCLIENTID"), QStringLiteral("h.K_TMID"))),
                        {day});
            db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));
            // Counted, so that the lines meet them by hashing them.
            db::execute(ctx.db, QStringLiteral("ANALYZE pg_temp.KEY_SHAPES, pg_temp.EXPIRY_TEXTS"));
            // The same texts, null apart from empty: the key texts in equalities a hash join can
            // use, and every text, the day too (one or a few a file), compared null-safe on the
            // shapes a line's hash finds: a line hashes its key texts alone, not their nulls too.
            QStringList hashed, sameShape;
            auto same = [&](const QString& shape, const QString& line, bool hash) {
                if (hash) hashed << QStringLiteral("coalesce(%1, '') = coalesce(%2, '')").arg(shape, line);
                sameShape << QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(shape, line);
            };
            for (const QString& c : keyTexts) same(QStringLiteral("h.") + c, QStringLiteral("l.") + c, true);
            same(QStringLiteral("h.DAYTEXT"), QStringLiteral("substr(%1, 1, 11)").arg(trade), false);
            sameShape = hashed + sameShape;
            const QString join = QStringLiteral(" LEFT JOIN pg_temp.KEY_SHAPES h ON %1 LEFT JOIN pg_temp.EXPIRY_TEXTS e ON e.EXPIRYDATE = l.EXPIRYDATE")
                                     .arg(sameShape.join(QStringLiteral(" AND ")));
            // The validation after it transfers the day unless the CTCL validation prices it first.
            QVariantList markValues;
            const QString mark =
                markOnStaging(ctx, r.ctcl ? !brokerage && ctclTransfers(ctx) : transferAtOnce(ctx), tmId, markValues);
            {
                // In the file's order.
                const db::LocalSettings hashed(ctx.db, kKeysHashed);
                db::execute(
                    ctx.db,
                    QStringLiteral("INSERT INTO %1 (%2, TRN_CTCLID, %19) SELECT %3, h.TRADE_DAY, %4, %5, e.EXPIRY, coalesce(l.STRIKEPRICE, 0), "
                                   "%6, l.TRADEPRICE, %7, %8, NULL, %9, %10, %11, h.MAPPEDCODE, %21, "
                                   "'RL', 'RL', '01', 'OPEN', l.TRADEPRICE, NULL, %12, l.TRSTATUS, NULL, %13, %14, 0, %15, h.K_CTCLID, %20 "
                                   "FROM %16 l%17 WHERE TRUE%18")
                        .arg(stage, kStagedColumns, tradeNo, trimmed("INSTRUMENT_TYPE"), trimmed("SYMBOL"), option, time, qty, userId)
                        .arg(orderNo, clientId, mark, tmId, buySell, orderTime, loaded, join, filter)
                        .arg(kStageLine, stageLineOf(ctx.db, stage, QStringLiteral("l.LINENO")),
                             contractNameSql(trimmed("INSTRUMENT_TYPE"), trimmed("SYMBOL"), QStringLiteral("e.EXPIRY"))),
                    markValues + values);
            }
            db::execute(ctx.db, QStringLiteral("DROP TABLE pg_temp.KEY_SHAPES, pg_temp.EXPIRY_TEXTS"));
            ctx.stagedMapped = ctx.freshStage;
            ctx.stagedUnmodified = ctx.freshStage && !survey.status12;

            ReaderCounts out;
            if (r.ctcl) {
                DoValidate_ConnectTONse(ctx, table, true, brokerage);
                // The staged trades' contracts, which the trade book then finds in the master.
                ctx.setStatus(QStringLiteral("Opening New Contracts"));
                OpenCont(ctx, table);
            } else {
                ctx.setStatus(QStringLiteral("Opening New Contracts"));
                OpenCont(ctx, table);
                DoValidate(ctx, table, true);
                out.imported = db::scalar(ctx.db, QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(IMP_FLAG, '') = ''").arg(stage)).toLongLong();
            }
            return out;
        });
}

}  // namespace

QStringList SqlFile_FoTrade(const QString& dataFile, const QString& owner) {
    return controlLines(dataFile, owner + QStringLiteral(".trfo_cton"),
                        {{"TRADENO", true},   {"TRSTATUS", false},  {"INSTRUMENT_TYPE", true}, {"SYMBOL", true},   {"EXPIRYDATE", true},
                         {"STRIKEPRICE", true}, {"OPTIONTYPE", true}, {"TEMP1", true},          {"TEMP2", true},    {"TEMP3", true},
                         {"TEMP4", true},     {"USERID", true},     {"TEMP5", true},           {"BUYSELLIND", true}, {"QTY", false},
                         {"TRADEPRICE", false}, {"TEMP6", true},    {"CLIENTCODE", true},      {"TMID", true},     {"TEMP7", true},
                         {"TEMP8", true},     {"TRADEDATE", false}, {"TRADETIME", false},      {"ORDERNO", false}, {"TEMP9", true},
                         {"ORDERTIME", false}, {"CTCLID", false}});
}

QStringList trfoControlText(const QString& dataFile, const QString& owner) {
    return controlLines(dataFile, owner + QStringLiteral(".TRFO"),
                        {{"TRADENO", true},   {"TRSTATUS", false},   {"SYMBOL", true},     {"INSTRUMENT_TYPE", true}, {"EXPIRYDATE", true},
                         {"STRIKEPRICE", true}, {"OPTIONTYPE", true}, {"TEMP1", true},      {"TEMP2", true},           {"TEMP3", true},
                         {"USERID", true},    {"TEMP4", true},       {"BUYSELLIND", true}, {"QTY", false},            {"TRADEPRICE", false},
                         {"TEMP5", true},     {"CLIENTCODE", true},  {"TMID", true},       {"TEMP6", true},           {"TEMP7", true},
                         {"TRADEDATE", false}, {"ORDERNO", false},   {"TEMP8", true},      {"ORDERDATE", false}});
}

TradeImportResult ConnectToNSE_New(ImportContext& ctx, const AltImportFields& fields) { return runLoaderReader(ctx, fields, kConnectToNse); }

TradeImportResult FOImport_New(ImportContext& ctx, const AltImportFields& fields) { return runLoaderReader(ctx, fields, kFoImport); }

}  // namespace trades
