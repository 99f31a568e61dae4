/*
 * Imports a day's exchange trades into a staging table, inside one transaction that the operator
 * confirms or cancels at the end. runTradeImport checks the form's values, fills the ImportContext
 * and gives runImportFrame a date check and one of three readers, chosen by file type and the
 * speedy flag. The frame takes its locks, runs the check and the reader, settles the marks and
 * asks through commitOnConfirm. Each reader checks the lines while they go into a session table,
 * passes over trades already staged and inserts the rest with SQL. The context carries date,
 * exchange and notes between the steps, so it must be filled before the frame starts.
 */
#include "trades/import/trade_import.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "schema/installer/ddl.h"
#include "trades/import/new_contracts.h"
#include "trades/import/reader_steps.h"
#include "trades/import/staging.h"
#include "trades/import/trade_file_lines.h"
#include "trades/import/trade_files.h"
#include "trades/import/validation.h"

namespace trades {

namespace {

// Only builds the refusal; the caller has to throw it. The arguments are reordered on the way,
// since Refusal takes the icon before the widget to focus.
common::Refusal validate(const QString& text, QWidget* focus = nullptr, ui::Icon icon = ui::Icon::Information) {
    return common::Refusal(QStringLiteral("Validate"), text, icon, focus);
}
common::Refusal alert(const QString& text) { return common::Refusal(QStringLiteral("Alert"), text, ui::Icon::Information); }

// For statements whose first column is a number; a result that does not convert reads as 0.
qint64 count(const ImportContext& ctx, const QString& sql) { return db::scalar(ctx.db, sql).toLongLong(); }

// A line's value longer than its staging column is refused with its line and field.
ColumnWidths stagedTextWidths(const ImportContext& ctx, const QString& stagingTable) {
    return db::textColumnWidths(ctx.db, ctx.owner, stagingTable);
}

// New lines of the file all left out, for want of a user id or by the terminal lists ("Branch Id
// Maintenance", type "A" user ids and type "V" client ids of the exchange): the run would have
// imported nothing.
[[noreturn]] void refuseAllLeftOut(const ImportContext& ctx, int userIdField, int clientIdField) {
    throw validate(QStringLiteral("No line of the file was imported: every new line lacks its user id (field %1), or has a user id or "
                                  "client id (field %2) that the lists of \"Branch Id Maintenance\" for %3 leave out (type \"A\": user ids, "
                                  "type \"V\": client ids). Nothing was imported.")
                       .arg(userIdField)
                       .arg(clientIdField)
                       .arg(ctx.exchangeCode()));
}

}  // namespace

// The exchange box counts only for the SLB file (FtpFile with speedy): " abc " gives "ABC" and a
// blank box gives "NFO". The two other kinds give "NFO" whatever the box holds. The staging
// table's name, the date lock and ctx.exchange all come from this result, so they agree.
QString readerExchange(const TradeImportFields& f) {
    if (f.fileType == TradeFileType::FtpFile && f.speedy) return f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    return QStringLiteral("NFO");
}

// Depends on nothing but the fields and the date, so the table can be named before the context is
// filled.
QString stagingTableFor(const TradeImportFields& f, const QDate& tradeDate) { return stagingTableName(readerExchange(f), tradeDate); }

// ---------------------------------------------------------------------------------------------
// The SLB trade file through the loader. Sides and kinds are read where they lie; the rollover
// split and the reverse settlements are resolved once per series and expiry of the file, every
// refusal is tested on that small table, and one statement stages the trades.

ReaderCounts FOimportFTP_New(ImportContext& ctx, const TradeImportFields& f, const QString& stagingTable) {
    const QString stage = ctx.table(stagingTable);
    ctx.setStatus(QStringLiteral("Loading from File.."));
    // Every line is checked as it is loaded: a line that cannot be booked refuses the file.
    SlbLineCheck lines(ctx.tradeDate, stagedTextWidths(ctx, stagingTable));
    QString loaded;
    try {
        // Each line keeps its number in the file, which the transfer's serials follow.
        loader::Options checked = checkedBy(lines);
        // The name must stay the same as the l.LINENO that the insert below hands to stageLineOf.
        checked.recordColumn = QStringLiteral("LINENO");
        loaded = loadIntoSessionTable(ctx, sqlfile(f.fileName, ctx.owner), checked, slbFieldName);
        // Called once the last line is loaded, for what can be judged only over the whole file. It
        // stands inside the try so that its TradeLineError is worded like that of a single line.
        lines.finish();
    } catch (const TradeLineError& e) {
        // This call does not return, so after the catch `loaded` is known to name a filled table.
        refuseTradeLine(e, f.fileName);
    }
    // A trade the file repeats line for line is staged once.
    if (lines.repeated().repeats() > 0)
        db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE ctid IN (SELECT id FROM (SELECT ctid AS id, row_number() OVER "
                                           "(PARTITION BY TRADENO, TRSTATUS, BUYSELLIND IN ('1', '3') ORDER BY ctid) AS N FROM %1) x WHERE N > 1)")
                                .arg(loaded));

    ctx.setStatus(QStringLiteral("Checking Duplicated Trades"));
    // Sides 2 and 4 count as minus: a line of 50 with side "4" becomes -50, with side "3" it stays
    // 50. The same text serves the test against staged trades and the insert, so both compare and
    // store the same sign.
    const QString signedQty = QStringLiteral("(CASE WHEN l.BUYSELLIND IN ('2', '4') THEN -l.QTY ELSE l.QTY END)");
    // Lines of status 16 and trades already staged leave the session's copy of the file, once (an
    // empty staging table holds none of them).
    const QString staged16 = QStringLiteral("coalesce(l.TRSTATUS, '') = '16'");
    // The coalesce makes a line without a status count as not 16; a bare comparison would give
    // null, and the line's fate would then hang on how each statement treats null.
    db::execute(ctx.db, QStringLiteral("DELETE FROM %1 l WHERE %2").arg(loaded, staged16));
    // Stays 0 when the staging table is empty, as the delete is then not run. Later it tells a
    // file that was imported before from one whose lines were all filtered out.
    qint64 alreadyStaged = 0;
    if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1").arg(stage)))
        alreadyStaged = db::execute(ctx.db, QStringLiteral("DELETE FROM %1 l WHERE NOT %2")
                                                .arg(loaded, notStaged(stage, QStringLiteral("CAST(l.TRADENO AS numeric)"),
                                                                       QStringLiteral("CAST(nullif(trim(l.ORDERNO), '') AS numeric)"), signedQty,
                                                                       QStringLiteral("l.TRSTATUS"))));
    // Every series and expiry of the new trades, each as the legs it is staged as: a normal series
    // once; a rollover series of the rollover master twice, at the master's expiry as series "01"
    // and at the file's expiry as series "1" with the quantity turned and price 0.
    // What the series checks and the client mapping read of the lines, in one pass over them.
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE SLB_SHAPES ON COMMIT DROP AS SELECT DISTINCT coalesce(l.TEMP1, '') AS SERIES, "
                                       "coalesce(l.EXPIRYDATE, '') AS EXPTEXT, substr(l.TRADEDATE, 1, 11) AS DAYTEXT, l.USERID, l.CLIENTCODE, l.TMID "
                                       "FROM %1 l")
                            .arg(loaded));
    const QString rev = ctx.table(QStringLiteral("REV_SETTNO"));
    // Each step adds columns to the distinct series and expiry pairs. The LEFT JOIN keeps series
    // the rollover master lacks, with NSER 0. Blanks are taken out before the date is read, so "16
    // Dec 2026" is parsed as "16Dec2026". A reverse settlement is looked up by leg series and
    // expiry first, and by expiry alone only when that finds none: with NTYPE 0 and NDATE 1 the
    // leg takes BYDATE. min() picks one number and the distinct count beside it shows whether the
    // pick was ambiguous, which the NREV test below refuses.
    db::execute(ctx.db,
                QStringLiteral(
                    "CREATE TEMP TABLE SLB_LEGS ON COMMIT DROP AS "
                    "WITH k AS (SELECT DISTINCT SERIES, EXPTEXT FROM %1), "
                    "m AS (SELECT SERIES, max(EXP) AS EXP, count(DISTINCT EXP) AS N FROM %2 GROUP BY SERIES), "
                    "kk AS (SELECT k.*, m.EXP AS ROLLEXP, coalesce(m.N, 0) AS NSER, "
                    "k.SERIES IN ('1','2','3','4','5','6','7','8','9','10','11','12','X1','X2','X3','X4','X5','X6','X7','X8','X9','X10','X11','X12') AS NORMAL, "
                    "to_date(nullif(replace(k.EXPTEXT, ' ', ''), ''), 'DDMonYYYY') AS FILEEXP FROM k LEFT JOIN m ON m.SERIES = k.SERIES), "
                    "legs AS (SELECT kk.*, SERIES AS LEGSERIES, FILEEXP AS EXPIRY, 1 AS SIGN, false AS NOPRICE "
                    "FROM kk WHERE NSER = 0 "
                    "UNION ALL SELECT kk.*, '01', ROLLEXP, 1, false FROM kk WHERE NSER > 0 "
                    "UNION ALL SELECT kk.*, '1', FILEEXP, -1, true FROM kk WHERE NSER > 0), "
                    "r AS (SELECT legs.*, "
                    "(SELECT count(DISTINCT v.NSESETTNO) FROM %3 v WHERE v.TYPE = legs.LEGSERIES AND v.EXPDATE = legs.EXPIRY) AS NTYPE, "
                    "(SELECT min(v.NSESETTNO) FROM %3 v WHERE v.TYPE = legs.LEGSERIES AND v.EXPDATE = legs.EXPIRY) AS BYTYPE, "
                    "(SELECT count(DISTINCT v.NSESETTNO) FROM %3 v WHERE v.EXPDATE = legs.EXPIRY) AS NDATE, "
                    "(SELECT min(v.NSESETTNO) FROM %3 v WHERE v.EXPDATE = legs.EXPIRY) AS BYDATE FROM legs), "
                    "rr AS (SELECT r.*, CASE WHEN NTYPE > 0 THEN BYTYPE ELSE BYDATE END AS REV, "
                    "CASE WHEN NTYPE > 0 THEN NTYPE ELSE NDATE END AS NREV FROM r) "
                    "SELECT rr.*, CASE WHEN EXISTS (SELECT 1 FROM %3 v WHERE v.EXPDATE = rr.EXPIRY AND v.NSESETTNO = rr.REV) THEN rr.EXPIRY END AS REVDATE "
                    "FROM rr")
                    .arg(QStringLiteral("pg_temp.SLB_SHAPES"), ctx.table(QStringLiteral("SERIES")), rev));

    // Runs one test over SLB_LEGS and returns the offending names, distinct and sorted; an empty
    // list means that the test passed. The checks below run in a fixed order, so a file with
    // several gaps is refused for the first one in that order.
    auto listed = [&](const QString& where, const QString& what) {
        db::Query q(ctx.db, QStringLiteral("SELECT DISTINCT %1 FROM pg_temp.SLB_LEGS WHERE %2 ORDER BY 1").arg(what, where));
        QStringList out;
        while (q.next()) out << q.text(0);
        return out;
    };
    // Each refusal names on a second line what the masters lack for the file's trades.
    const QString legKey = QStringLiteral("'series ' || LEGSERIES || ' expiring ' || coalesce(to_char(EXPIRY, 'DD-MM-YYYY'), EXPTEXT)");
    // max(EXP) has already chosen one of the expiries, so without this test a series with two of
    // them would be staged silently at the later one.
    QStringList found = listed(QStringLiteral("NSER > 1"), QStringLiteral("SERIES"));
    if (!found.isEmpty())
        throw validate(QStringLiteral("The rollover master gives more than one expiry for the series %1. Nothing was imported.").arg(firstOf(found)));
    // A series outside the fixed list needs a rollover master row. One that begins with X passes
    // here even if it is not listed, and is judged by its reverse settlement further down.
    found = listed(QStringLiteral("NSER = 0 AND NOT NORMAL AND SERIES NOT LIKE 'X%'"), QStringLiteral("SERIES"));
    if (!found.isEmpty())
        throw common::Refusal(QString(),
                              QStringLiteral(" Rollover Master Missing \nThe series master (Holiday / Series  Master) has no series %1.").arg(firstOf(found)),
                              ui::Icon::None);
    // Two or more distinct numbers for a leg are refused, because REV holds merely the smallest.
    // Several master rows with the same number count as one and pass.
    found = listed(QStringLiteral("NREV > 1"), QStringLiteral("LEGSERIES || ' ' || coalesce(to_char(EXPIRY, 'DD-MM-YYYY'), '')"));
    if (!found.isEmpty())
        throw validate(QStringLiteral("The reverse settle master gives more than one reverse settlement for the series and expiry %1. "
                                      "Nothing was imported.")
                           .arg(firstOf(found)));
    // Legs of X series are left out here on purpose of the condition; they are caught by the last
    // check, which has its own wording.
    found = listed(QStringLiteral("REV IS NULL AND LEGSERIES NOT LIKE 'X%'"), legKey);
    if (!found.isEmpty())
        throw alert(QStringLiteral(" Rev Type Not Found \nReverse Sett. Type has no row for the %1.").arg(firstOf(found)));
    // The settlement number is built from characters 4 to 7 of REV: "ABC1234" needs "SR1234" in
    // SETTFILE. Legs without a REV are skipped, since they have no number to build from.
    found = listed(QStringLiteral("REV IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %1 t WHERE t.SETTNO LIKE 'SR%' AND t.SETTNO = 'SR' || substr(REV, 4, 4))")
                       .arg(ctx.table(QStringLiteral("SETTFILE"))),
                   QStringLiteral("REV || ' needs the settlement SR' || substr(REV, 4, 4)"));
    if (!found.isEmpty())
        throw alert(QStringLiteral(" Rev SettNo Not Found in Settfile  \nThe reverse settlement %1 (\"SR\" and characters 4 to 7 of its number) "
                                   "in the settlement schedule.")
                        .arg(firstOf(found)));
    // After the earlier test without X series, what can still be found here are X legs with no
    // reverse settlement. Past this point each leg has a REV, and the insert relies on that.
    found = listed(QStringLiteral("REV IS NULL"), legKey);
    if (!found.isEmpty())
        throw alert(QStringLiteral("Rev SettNo not Found in Reverse Settle Master\nReverse Sett. Type has no row for the %1.").arg(firstOf(found)));

    // The client mapping of the new trades of the day, once per client key, so that each trade
    // is staged with its code.
    const QString staged = QStringLiteral("FROM pg_temp.SLB_SHAPES l WHERE to_date(l.DAYTEXT, 'DD Mon YYYY') = CAST(? AS date)%1")
                               .arg(terminalFilter(ctx, QStringLiteral("l.USERID"), QStringLiteral("l.CLIENTCODE")));
    // The bound values follow the order of the question marks in the text: the trade date first,
    // then those of the terminal filter, which is appended behind the date condition. The result
    // names a table of client keys that the insert joins and that is dropped afterwards.
    const QString keys = mapClientIds(ctx, QStringLiteral("SELECT l.USERID, NULL AS TRN_CTCLID, l.CLIENTCODE AS ORGCLIENTID, l.TMID ") + staged,
                                      QVariantList{ctx.tradeDate} + terminalValues(ctx));

    ctx.setStatus(QStringLiteral("Importing From File"));
    // This list must match the insert's question marks from left to right: the trade date for the
    // client code, whatever markOnStaging adds for the mark, the normal and the auction
    // settlement, the exchange, then the terminal filter's values in the inner FROM. Moving an
    // expression that holds a question mark in the SELECT means moving its value here too.
    QVariantList values = {ctx.tradeDate};
    const QString mark = markOnStaging(ctx, transferAtOnce(ctx), QStringLiteral("l.TMID"), values);
    values << f.normalSettNo.trimmed() << f.auctionSettNo.trimmed() << ctx.exchangeCode();
    values << terminalValues(ctx);
    // Lines left to stage, and none of the file's trades staged by an earlier run.
    const bool newLines = alreadyStaged == 0 && db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1").arg(loaded));
    // The planner cannot size the lines' joins (they join on the lines' texts as coalesced, which no
    // statistics describe): expecting a handful of rows, it would try every line against every
    // client key. Both joins are equalities, which hash.
    qint64 stagedRows = 0;
    {
        const db::LocalSettings hashed(ctx.db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
        // The join to SLB_LEGS makes one row of a plain line and two of a rollover line. A
        // rollover purchase of 50 at 12.5 is staged as 50 at 12.5 in the first leg and as -50 at
        // price 0 in the second, both under the same trade number. Sides 3 and 4 are stored as 1
        // and 2, while FILETYPE keeps them apart as RECALL and REPAY. The LEFT JOIN keeps a trade
        // whose client has no key; its client code stays null, as it does for a trade of another
        // day.
        stagedRows = db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (%2, SLBSETTNO, EXCHANGE, FILETYPE, REVSETTNO, REVDATE, %9) "
                                   "SELECT CAST(l.TRADENO AS numeric), l.DAY, 'FUTSTK', l.SYMBOL, g.EXPIRY, 0, 'FX', "
                                   "CASE WHEN g.NOPRICE THEN 0 ELSE l.TRADEPRICE END, substr(l.TRADEDATE, 13), g.SIGN * %3, NULL, "
                                   "l.USERID, CAST(nullif(trim(l.ORDERNO), '') AS numeric), l.CLIENTCODE, CASE WHEN l.DAY = CAST(? AS date) THEN k.CLIENTCODE END, "
                                   "%11, 'RL', 'RL', '01', 'OPEN', "
                                   "CASE WHEN g.NOPRICE THEN 0 ELSE l.TRADEPRICE END, NULL, %8, l.TRSTATUS, NULL, l.TMID, "
                                   "CASE l.BUYSELLIND WHEN '3' THEN '1' WHEN '4' THEN '2' ELSE l.BUYSELLIND END, 0, substr(l.ORDERDATE, 13), "
                                   "CASE WHEN l.TEMP5 = '1' THEN CAST(? AS varchar) ELSE CAST(? AS varchar) END, CAST(? AS varchar), "
                                   "CASE WHEN NOT g.NORMAL THEN 'ROLLOVER' WHEN l.BUYSELLIND = '3' THEN 'RECALL' WHEN l.BUYSELLIND = '4' THEN 'REPAY' "
                                   "ELSE 'NORMAL' END, g.REV, g.REVDATE, %10 "
                                   "FROM (SELECT l.*, to_date(substr(l.TRADEDATE, 1, 11), 'DD Mon YYYY') AS DAY FROM %4 l WHERE TRUE%5) l "
                                   "JOIN pg_temp.SLB_LEGS g ON g.SERIES = coalesce(l.TEMP1, '') AND g.EXPTEXT = coalesce(l.EXPIRYDATE, '') "
                                   "LEFT JOIN %6 k ON %7")
                        .arg(stage, kStagedColumns, signedQty, loaded, terminalFilter(ctx, QStringLiteral("l.USERID"), QStringLiteral("l.CLIENTCODE")),
                             keys, mappingMatch(QStringLiteral("k"), QStringLiteral("l.USERID"), QStringLiteral("NULL"), QStringLiteral("l.CLIENTCODE"), QStringLiteral("l.TMID")),
                             mark, kStageLine, stageLineOf(ctx.db, stage, QStringLiteral("l.LINENO")),
                             contractNameSql(QStringLiteral("'FUTSTK'"), QStringLiteral("upper(l.SYMBOL)"), QStringLiteral("g.EXPIRY"))),
                    values);
    }
    // The two numbers are the positions of user id and client id in the SLB file, used in the
    // refusal's text. A file with some trades staged before does not get here as refused, because
    // newLines is then false.
    if (newLines && stagedRows == 0) refuseAllLeftOut(ctx, 10, 16);
    // No longer needed after the insert; dropping it now frees its name for the rest of the
    // transaction.
    db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));

    finishReader(ctx, stagingTable);
    ReaderCounts out;
    // Counts the whole staging table, with rows of earlier runs, and is taken after finishReader.
    // `staged` holds just the rows this run inserted, two for a rollover line, so the two figures
    // can differ.
    out.imported = count(ctx, QStringLiteral("SELECT count(*) FROM %1").arg(stage));
    out.staged = stagedRows;
    return out;
}

// ---------------------------------------------------------------------------------------------
// The derivatives trade file, read line by line as it stands (no quotes removed): the lines go
// to a table of the session, and the trades not yet staged are staged in one statement.

namespace {

// The fields the reader takes of a derivatives line, by their position in the layout.
const int kDerivFields[] = {1, 2, 3, 4, 5, 6, 7, 11, 13, 14, 15, 17, 18, 20, 22, 24};

// Fills pg_temp.FO_LINES with the needed fields as plain text, one row for each line that is not
// blank, and returns the table's name. Nothing is converted here; the reader casts the values in
// SQL afterwards. The table lives until the transaction ends, so the caller must already be inside
// one.
QString derivativesLines(const ImportContext& ctx, const QString& path, const ColumnWidths& widths) {
    QStringList columns{QStringLiteral("LINENO")};
    QString ddl = QStringLiteral("LINENO bigint");
    for (int n : kDerivFields) {
        // Column names carry the position in the file, so F13 is the 13th field. The list starts
        // with LINENO, and the rows below must be built in the same order.
        columns << QStringLiteral("F%1").arg(n);
        ddl += QStringLiteral(", F%1 text").arg(n);
    }
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE FO_LINES (%1) ON COMMIT DROP").arg(ddl));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot open the trade file " + path + ": " + in.errorString()).toStdString());
    qint64 lineNo = 0;
    DerivativesLineCheck check(ctx.tradeDate, widths);
    // Keeps the line's own error while the exception passes through the copy, which may come out
    // as a DbError. If it is set, the copy failed because of a line; if it is empty, the database
    // itself failed.
    std::optional<TradeLineError> refused;
    QString refusedLine;
    try {
        db::copyIn(ctx.db, QStringLiteral("pg_temp.FO_LINES"), columns, [&](QStringList& row) {
            while (!in.atEnd()) {
                // The line end is cut by hand, so files with CR LF and with LF alone give the same
                // last field.
                QByteArray bytes = in.readLine();
                while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
                ++lineNo;
                if (bytes.trimmed().isEmpty()) continue;
                const QString text = files::fromWindows1252(bytes);
                // The views point into `text`, so they are good only until this pass of the loop
                // ends; the row below takes copies. Empty fields are kept, which holds the later
                // positions in place.
                const QList<QStringView> fields = QStringView(text).split(QLatin1Char(','));
                try {
                    // The check comes before the fields are picked by index, so a refused line
                    // never reaches that step.
                    check.check(lineNo, fields);
                } catch (const TradeLineError& e) {
                    refused = e;
                    refusedLine = text;
                    throw;
                }
                row = {QString::number(lineNo)};
                // The layout counts from 1 and the list from 0: field 24 is fields[23].
                for (int n : kDerivFields) row << fields[n - 1].toString();
                return true;
            }
            // False tells the copy that there are no more rows; each true above hands over one.
            return false;
        });
    } catch (const db::DbError&) {
        // An error that no line caused goes on unchanged, so a database failure is not shown as a
        // fault of the file.
        if (!refused) throw;
        throw lineRefusal(*refused, refusedLine);
    }
    try {
        // Runs after the copy has ended, so its error needs no detour through `refused`. It has no
        // line text at hand, hence the variant that reads the line again from the path.
        check.finish();
    } catch (const TradeLineError& e) {
        refuseTradeLine(e, path);
    }
    return QStringLiteral("pg_temp.FO_LINES");
}

}  // namespace

// Reads the file into FO_LINES, turns it into typed rows in FO_ROWS and stages those that are new,
// first of their kind in the file and let through by the terminal filter. Quantities get their
// sign from field 13: 75 with "1" stays 75, with another value it becomes -75.
ReaderCounts FOimportFTP(ImportContext& ctx, const TradeImportFields& f, const QString& stagingTable) {
    const QString stage = ctx.table(stagingTable);
    ctx.setStatus(QStringLiteral("Importing From File"));
    const QString lines = derivativesLines(ctx, f.fileName, stagedTextWidths(ctx, stagingTable));
    // Each line as the row it stages; the first of equal trades in the file is the one staged.
    db::execute(ctx.db, QStringLiteral(
                            "CREATE TEMP TABLE FO_ROWS ON COMMIT DROP AS SELECT LINENO, trim(F1) AS TRADENO, F2 AS STATUS, trim(F3) AS SYMBOL, "
                            "trim(F4) AS INSTR, F4 AS INSTRRAW, F5 AS EXPTEXT, CAST(trim(F6) AS numeric) AS STRIKE, "
                            "CASE WHEN coalesce(trim(F7), '') IN ('', 'XX', 'NA') THEN 'FX' ELSE trim(F7) END AS OPT, trim(F11) AS USERID, F13 AS SIDE, "
                            "CASE WHEN F13 = '1' THEN 1 ELSE -1 END * round(CAST(trim(F14) AS numeric)) AS QTY, CAST(trim(F15) AS numeric) AS PRICE, "
                            "trim(F17) AS CLIENTID, left(trim(F18), 5) AS TMID, trim(substr(F20, 13)) AS TRADETIME, trim(F22) AS ORDERNO, "
                            "substr(F24, 1, 11) AS DAYTEXT, trim(substr(F24, 13)) AS ORDERTIME FROM %1")
                            .arg(lines));
    // Compares a row with the staging table by trade number, order number, signed quantity and
    // status. The text is used three times below, so the count, the insert and the final test
    // share one meaning of new.
    const QString fresh = notStaged(stage, QStringLiteral("CAST(nullif(r.TRADENO, '') AS numeric)"), QStringLiteral("CAST(nullif(r.ORDERNO, '') AS numeric)"),
                                    QStringLiteral("r.QTY"), QStringLiteral("r.STATUS"));
    // Of equal rows the one with the lowest line number wins. IS NOT DISTINCT FROM makes two
    // missing order numbers or statuses count as equal, where a plain = would give null and let
    // both rows through.
    const QString firstOfEqual = QStringLiteral("NOT EXISTS (SELECT 1 FROM pg_temp.FO_ROWS e WHERE e.LINENO < r.LINENO AND e.TRADENO = r.TRADENO "
                                                "AND e.ORDERNO IS NOT DISTINCT FROM r.ORDERNO AND e.QTY = r.QTY AND e.STATUS IS NOT DISTINCT FROM r.STATUS)");
    ReaderCounts out;
    // Must be counted before the insert: afterwards the new trades would themselves be found in
    // the staging table and count as rejected. Rows held back by the terminal filter are not part
    // of this figure.
    out.rejected = count(ctx, QStringLiteral("SELECT count(*) FROM pg_temp.FO_ROWS r WHERE NOT (%1) OR NOT (%2)").arg(fresh, firstOfEqual));
    const QString expiry = QStringLiteral("to_date(r.EXPTEXT, 'DD Mon YYYY')");
    // The filter's text is put straight behind the last condition, so it has to bring its own AND.
    // Its values are the only ones bound here. The client code is inserted as null, unlike in the
    // SLB reader, which joins it in.
    out.imported = db::execute(
        ctx.db,
        QStringLiteral("INSERT INTO %1 (%2, %7) SELECT CAST(nullif(r.TRADENO, '') AS numeric), to_date(r.DAYTEXT, 'DD Mon YYYY'), r.INSTR, r.SYMBOL, %3, "
                       "r.STRIKE, r.OPT, r.PRICE, r.TRADETIME, r.QTY, NULL, r.USERID, CAST(nullif(r.ORDERNO, '') AS numeric), r.CLIENTID, NULL, "
                       "%9, 'RL', 'RL', '01', 'OPEN', r.PRICE, NULL, NULL, r.STATUS, 'NN', r.TMID, r.SIDE, 0, r.ORDERTIME, %8 "
                       "FROM pg_temp.FO_ROWS r WHERE %4 AND %5%6")
            .arg(stage, kStagedColumns, expiry, fresh, firstOfEqual, terminalFilter(ctx, QStringLiteral("r.USERID"), QStringLiteral("r.CLIENTID")),
                 kStageLine, stageLineOf(ctx.db, stage, QStringLiteral("r.LINENO")),
                 contractNameSql(QStringLiteral("r.INSTRRAW"), QStringLiteral("r.SYMBOL"), expiry)),
        terminalValues(ctx));
    // Refuses only if nothing was inserted and no row of the file was already staged. Importing
    // the same file again also inserts nothing, but its rows are found in the staging table, so
    // that run goes on.
    if (out.imported == 0 && !db::exists(ctx.db, QStringLiteral("SELECT 1 FROM pg_temp.FO_ROWS r WHERE NOT %1").arg(fresh)))
        refuseAllLeftOut(ctx, 11, 17);
    out.staged = out.imported;
    finishReader(ctx, stagingTable);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The TR01/TR02 file through the loader: each line's buy and sell sides, each staged when it has
// its member id and user id and is not staged yet.

ReaderCounts TR01_New(ImportContext& ctx, const TradeImportFields& f, const QString& stagingTable) {
    const QString stage = ctx.table(stagingTable);
    ctx.setStatus(QStringLiteral("Loading from File.."));
    // Every line is checked as it is loaded: a line of another day refuses the file.
    Tr01LineCheck lines(ctx.tradeDate);
    loader::Options checked = checkedBy(lines);
    // Each line can give two rows, a buy and a sell, and both carry this one line number into
    // stageLineOf.
    checked.recordColumn = QStringLiteral("LINENO");
    QString loaded;
    try {
        loaded = loadIntoSessionTable(ctx, tr01ControlText(f.fileName, ctx.owner), checked);
    } catch (const TradeLineError& e) {
        refuseTradeLine(e, f.fileName);
    }
    ctx.setStatus(QStringLiteral("Checking Duplicated Trades"));
    // Takes up to 15 characters of TRD_NO from the 10th on. A number that is blank there becomes
    // null instead of failing the cast.
    const QString tradeNo = QStringLiteral("CAST(nullif(trim(substr(l.TRD_NO, 10, 15)), '') AS numeric)");
    const QString stageLine = stageLineOf(ctx.db, stage, QStringLiteral("l.LINENO"));
    ctx.setStatus(QStringLiteral("Importing From File"));
    ReaderCounts out;
    // The loop adds to this figure, so it needs a definite zero to start from.
    out.staged = 0;
    // One insert for each side, with the column names built from BUY or SELL. The sell is tested
    // after the buy rows are in the table; its negative quantity, -75 against 75, is part of what
    // notStaged is given, which keeps the two sides of one trade apart.
    for (const bool buy : {true, false}) {
        const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        const QString qty = buy ? QStringLiteral("l.QTY") : QStringLiteral("-l.QTY");
        const QString order = QStringLiteral("CAST(nullif(trim(l.%1_ORD_NO), '') AS numeric)").arg(side);
        // A side without a member id is skipped by the WHERE, so a line that holds one side of the
        // trade gives one row. The status is fixed at '11', the same value that the test for
        // staged trades uses; changing one without the other would stage trades twice.
        out.staged += db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (%2, %11) SELECT %3, to_date(l.TRADEDATE, 'DD-Mon-YYYY'), trim(l.INSTRUMENT_TYPE), trim(l.SYMBOL), "
                                   "to_date(l.EXPDATE, 'DD-Mon-YYYY'), coalesce(l.STRIKEPRICE, 0), "
                                   "CASE WHEN coalesce(trim(l.OPTION_TYPE), '') IN ('', 'XX', 'FF') THEN 'FX' ELSE trim(l.OPTION_TYPE) END, "
                                   "l.MKT_RATE, substr(l.TRD_TIME, 13), %4, NULL, trim(l.%5_USERID), %6, trim(l.%5_CLIENT_CODE), NULL, "
                                   "%13, 'RL', 'RL', '01', 'OPEN', l.MKT_RATE, "
                                   "NULL, NULL, '11', NULL, trim(l.TMID_%5), '%7', 0, substr(l.ORD_TIME, 13), %12 FROM %8 l "
                                   "WHERE coalesce(trim(l.TMID_%5), '') <> '' AND %9%10")
                        .arg(stage, kStagedColumns, tradeNo, qty, side, order, buy ? QStringLiteral("1") : QStringLiteral("2"), loaded,
                             notStaged(stage, tradeNo, order, qty, QStringLiteral("'11'")),
                             terminalFilter(ctx, QStringLiteral("trim(l.%1_USERID)").arg(side), QStringLiteral("trim(l.%1_CLIENT_CODE)").arg(side)),
                             kStageLine, stageLine,
                             contractNameSql(QStringLiteral("trim(l.INSTRUMENT_TYPE)"), QStringLiteral("trim(l.SYMBOL)"),
                                             QStringLiteral("to_date(l.EXPDATE, 'DD-Mon-YYYY')"))),
                    terminalValues(ctx));
    }
    finishReader(ctx, stagingTable);
    // Counts the rows of the table whose IMP_FLAG is blank or null, those of earlier runs
    // included; the rows added by this run are in `staged`.
    out.imported = count(ctx, QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(IMP_FLAG, '') = ''").arg(stage));
    return out;
}

// ---------------------------------------------------------------------------------------------

TradeImportResult runTradeImport(ImportContext& ctx, const TradeImportFields& f, QWidget* brokerBox, QWidget* fileBox) {
    // Each refusal says on a second line which box is meant.
    if (f.normalSettNo.trimmed().isEmpty())
        throw common::Refusal(QString(),
                              QStringLiteral("Please Enter Settlement No\nThe box \"Normal Sett. No.\" is empty: leaving \"Trade Date\" fills it "
                                             "from the settlement schedule (an \"SL\" settlement whose period holds the date)."),
                              ui::Icon::None);
    if (f.proAccount.trimmed().isEmpty()) throw validate(QStringLiteral("Pro A/c Code is Missing!\nThe box \"Pro Sauda A/c Code\" is empty."));
    // Trimmed and put in upper case once, so the lookup in PARTYMST and the context get the same
    // spelling: " ab1 " is searched and stored as "AB1".
    const QString broker = f.brokerCode.trimmed().toUpper();
    if (broker.isEmpty()) throw validate(QStringLiteral("Exchange Code is Missing!\nThe box \"Broker Code\" is empty."));
    if (!db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(ctx.table(QStringLiteral("PARTYMST"))), {broker}))
        throw validate(QStringLiteral("Invalid Exchange/Broker Code!"), brokerBox);
    if (f.fileName.trimmed().isEmpty()) throw validate(QStringLiteral("Import File is Missing!"), fileBox);
    QDate day;
    // The text is turned into a date before the lock test, which needs a real day, and before
    // anything is written to the context.
    if (!common::readDateText(f.tradeDate, &day)) throw validate(QStringLiteral("Invalid Date"));
    // Asks for the exchange the reader will use, not the text of the box, so the lock tested is
    // that of the day the trades go to.
    if (common::IsDateLocked(day, common::session().LoginUserId, readerExchange(f))) throw validate(common::kDateLockedText, nullptr, ui::Icon::Critical);

    // From here the context describes this run. The assignments must come before transferAtOnce
    // and runImportFrame, as both work from the context alone.
    ctx.tradeDate = day;
    ctx.exchange = readerExchange(f);
    ctx.proAccount = f.proAccount.trimmed().toUpper();
    ctx.basis = f.basis;
    ctx.brokerCode = broker;
    ctx.memberId = f.memberId.trimmed();
    // Tested before the frame starts, so this refusal comes before a lock is taken or a staging
    // table made.
    if (transferAtOnce(ctx)) refuseUnlessClearingMember(ctx);

    // Three cases come out of two flags: FtpFile with speedy is the SLB file, FtpFile without it
    // the derivatives file, and another file type is TR01/TR02, whatever speedy says.
    const bool slbFile = f.fileType == TradeFileType::FtpFile && f.speedy;
    const bool tr01 = f.fileType != TradeFileType::FtpFile;
    return runImportFrame(
        ctx, stagingTableFor(f, day),
        [&] {
            try {
                // The date is looked for in field 21 of the SLB file, 2 of TR01/TR02 and 24 of the
                // derivatives file. Quotes are dropped except for the derivatives file, whose
                // reader also takes its lines as they stand. Only the first line is read, so a
                // file of another day is refused before the load.
                checkFileDate(firstLineFields(f.fileName, !(f.fileType == TradeFileType::FtpFile && !f.speedy)), slbFile ? 21 : tr01 ? 2 : 24, day);
            } catch (const TradeLineError& e) {
                refuseTradeLine(e, f.fileName);
            }
        },
        [&](const QString& table) {
            return slbFile ? FOimportFTP_New(ctx, f, table) : tr01 ? TR01_New(ctx, f, table) : FOimportFTP(ctx, f, table);
        });
}

// Runs a given check and reader between the locks and the operator's answer, so every caller gets
// the same order of steps. The check may be empty; the reader is required and gets the staging
// table's name. An exception from either leaves this function without a question being asked.
TradeImportResult runImportFrame(ImportContext& ctx, const QString& stagingTable, const std::function<void()>& check,
                                 const std::function<ReaderCounts(const QString&)>& reader) {
    TradeImportResult result;
    result.stagingTable = stagingTable;
    {
        // Taken before the table's existence is tested and held through its creation, so the
        // answer to that test cannot go stale in between.
        const StagingLock held(ctx.db, ctx.owner, result.stagingTable);
        // A day's first run makes its staging table in its own transaction (staging.h).
        const bool firstOfDay = !db::tableExists(ctx.db, ctx.owner, result.stagingTable.toUpper());
        // Runs before the transaction below is opened, so what it changes in an existing table is
        // not taken back when the operator cancels.
        if (!firstOfDay) prepareStagingTable(ctx.db, ctx.owner, result.stagingTable);

        // Declared after the staging lock and therefore destroyed before it, on a normal exit as
        // on an exception. The session tables made ON COMMIT DROP and the SET LOCAL values below
        // depend on this transaction and end with it.
        db::Transaction tx(ctx.db);
        // A run that holds the day (a posting, a transfer) refuses the import before the file is read.
        common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
        if (check) check();
        // The run's own sorts and hashes (a day of trades) and index builds stay in memory.
        db::execute(ctx.db, QStringLiteral("SET LOCAL work_mem = '64MB'"));
        db::execute(ctx.db, QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
        // PostgreSQL creates tables transactionally, so cancelling a day's first import also
        // removes the new table. problemClients allows for that.
        if (firstOfDay) createLoadingStagingTable(ctx.db, ctx.owner, result.stagingTable);
        // Set after the table is made and before the reader runs, so the reader's helpers can tell
        // a table made in this run from one with earlier trades.
        ctx.freshStage = firstOfDay;
        // Called on the spot, which lets the result be const while the catch clears freshStage.
        // Without that, a failed first run would leave the context claiming a new table that no
        // longer exists. The error itself goes on unchanged.
        const ReaderCounts counts = [&] {
            try {
                return reader(result.stagingTable);
            } catch (...) {
                ctx.freshStage = false;
                throw;
            }
        }();
        // Has to follow the reader, as it works on the rows just staged, and comes before the new
        // table is finished.
        settleStagedMarks(ctx, result.stagingTable);
        if (firstOfDay) finishLoadingStagingTable(ctx.db, ctx.owner, result.stagingTable);
        result.imported = counts.imported;
        result.rejected = counts.rejected;
        // Reported before the operator has answered, so the figure may belong to an import that is
        // then cancelled. A negative count is not passed on.
        if (ctx.imported && counts.imported >= 0) ctx.imported(counts.imported);
        // No success is said for a run that booked nothing and staged nothing new.
        const bool nothingNew = counts.staged == 0 && ctx.booked == 0;
        // The question is put while the transaction and the staging lock are still held; they are
        // released when this block ends.
        result.committed = commitOnConfirm(
            ctx, tx,
            nothingNew ? kNothingNew + QLatin1Char('\n') + stagedDayText(stagedDay(ctx, result.stagingTable), result.stagingTable)
                       : QStringLiteral("Trade Imported Successfully"));
    }
    // Stands outside the block so that the message box, which may stay open for long, holds
    // neither lock nor transaction.
    if (!result.committed) showCancelled(ctx);
    result.problems = problemClients(ctx, result.stagingTable);
    return result;
}

// Ends the transaction one way or the other and returns true after a commit. Notes marked
// withQuestion are moved into the question and leave ctx.notes; the others stay there after a
// commit and are dropped on cancel.
bool commitOnConfirm(ImportContext& ctx, db::Transaction& tx, const QString& firstLine) {
    // What the operator must know before choosing goes into the question itself.
    QStringList lines;
    // The predicate does two jobs, collecting the text and saying whether the note goes, so a note
    // shown in the question is not shown a second time.
    std::erase_if(ctx.notes, [&lines](const Note& n) {
        if (n.withQuestion) lines << n.text;
        return n.withQuestion;
    });
    // The first line, what the operator must know, then what each button does.
    lines.prepend(firstLine);
    // Replaces the first line of kImportedQuestion and keeps the rest with its leading line break:
    // from "Done\nOK saves" the part "\nOK saves" remains.
    const QString question = lines.join(QLatin1Char('\n')) + kImportedQuestion.mid(kImportedQuestion.indexOf(QLatin1Char('\n')));
    // Anything other than Ok counts as a cancel, so an unclear answer does not commit.
    if (ctx.ask(QStringLiteral("Confirm"), question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        tx.commit();
        return true;
    }
    tx.rollback();
    // The notes speak of trades that the rollback has just removed.
    ctx.notes.clear();
    return false;
}

void showCancelled(const ImportContext& ctx) {
    ui::message(ctx.parent, QStringLiteral("Message"), QStringLiteral("Trade Import is Cancelled!"), ui::Icon::Information);
}

// Lists disabled clients by code and name, then the client ids of rows staged without a code. The
// inner select keeps ORGCLIENTID only where the code is blank, so a client with 500 trades under
// ten ids still gives one row to join. The fifth column, 0 or 1, exists just to sort the disabled
// ones first.
std::vector<ProblemClient> problemClients(const ImportContext& ctx, const QString& stagingTable) {
    std::vector<ProblemClient> out;
    // After a cancelled first import of the day the table is gone; the answer is then an empty
    // list, not a failed query.
    if (!db::tableExists(ctx.db, ctx.owner, stagingTable.toUpper())) return out;
    const QString stage = ctx.table(stagingTable);
    // One pass over the staged rows: their codes, and the client ids of those without one.
    db::Query q(ctx.db, QStringLiteral("WITH s AS (SELECT DISTINCT CLIENTCODE, CASE WHEN coalesce(CLIENTCODE, '') = '' THEN ORGCLIENTID END AS ORGCLIENTID "
                                       "FROM %1) "
                                       "SELECT p.PAR_CODE, max(p.PAR_NAME), NULL, 'Disabled', 0 FROM s JOIN %2 p ON p.PAR_CODE = s.CLIENTCODE "
                                       "WHERE p.ACSTATUS LIKE 'Disabl%' GROUP BY p.PAR_CODE "
                                       "UNION ALL SELECT NULL, NULL, s.ORGCLIENTID, 'Blank', 1 FROM s WHERE coalesce(s.CLIENTCODE, '') = '' "
                                       "GROUP BY s.ORGCLIENTID ORDER BY 5, 1, 3")
                            .arg(stage, ctx.table(QStringLiteral("PARTYMST"))));
    while (q.next()) out.push_back({q.text(0), q.text(1), q.text(2), q.text(3)});
    return out;
}

// Both ends of the period count as inside. If several settlements hold the day, the lowest number
// wins, compared as text, so "SL10" comes before "SL9". An empty result means that none was found.
QString settlementOf(const ImportContext& ctx, const QString& prefix, const QDate& day) {
    return db::scalar(ctx.db, QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE ? || '%' AND ? BETWEEN PERIODFROM AND PERIODTO ORDER BY SETTNO LIMIT 1")
                                  .arg(ctx.table(QStringLiteral("SETTFILE"))),
                      {prefix, day})
        .toString();
}

// Lists settlements that start on the given day or later; one that began earlier and is still
// running is left out. The order is by number as text, not by date.
std::vector<ReverseSettlement> reverseSettlementsFrom(const ImportContext& ctx, const QDate& day) {
    std::vector<ReverseSettlement> out;
    db::Query q(ctx.db, QStringLiteral("SELECT SETTNO, to_char(PERIODFROM, 'DD-MM-YYYY') FROM %1 WHERE SETTNO LIKE 'SR%' AND PERIODFROM >= ? ORDER BY SETTNO")
                            .arg(ctx.table(QStringLiteral("SETTFILE"))),
                {day});
    while (q.next()) out.push_back({q.text(0), q.text(1)});
    return out;
}

// The exchange must match as stored, since neither side is trimmed or put in upper case. LIMIT 1
// without an order means that the table is expected to hold one row for each exchange.
QString proAccountOf(const ImportContext& ctx, const QString& exchange) {
    return db::scalar(ctx.db, QStringLiteral("SELECT FOPROCODE FROM %1 WHERE EXCHANGE = ? LIMIT 1").arg(ctx.table(QStringLiteral("PARAMETERS_FIXES"))),
                      {exchange})
        .toString();
}

QString memberIdOf(const ImportContext& ctx) {
    return db::scalar(ctx.db, QStringLiteral("SELECT NSETRDID FROM %1 LIMIT 1").arg(ctx.table(QStringLiteral("PARA")))).toString();
}

// Builds the name from the day and the trading member id: for 16 December 2026 and the id "123" it
// is "16122026_123.txt" in the FO folder. Whether such a file exists is not tested.
QString defaultTradeFile(const QDate& day) {
    return QDir(common::GetFoFolder()).filePath(day.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + common::GetNseTradingMemberId() +
                                               QStringLiteral(".txt"));
}

// The fourth argument is a default written as SQL, which is why it has quotes of its own. 'NFO' is
// the same value that readerExchange falls back on.
void ensureImportColumns(const ImportContext& ctx) {
    schema::Ddl ddl(ctx.db, ctx.owner);
    ddl.ensureColumn(QStringLiteral("PARAMETERS"), QStringLiteral("FOBROKONIMP"), QStringLiteral("varchar(1)"), QStringLiteral("'N'"));
    ddl.ensureColumn(QStringLiteral("PARAMETERS"), QStringLiteral("FOPROCODE"), QStringLiteral("varchar(10)"));
    ddl.ensureColumn(QStringLiteral("SLBTRNMAST"), QStringLiteral("EXCHANGE"), QStringLiteral("varchar(5)"), QStringLiteral("'NFO'"));
    ddl.ensureColumn(QStringLiteral("SLBTRNMAST"), QStringLiteral("FO_UNIT"), QStringLiteral("numeric(14,2)"));
    ddl.ensureColumn(QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBSETTNO"), QStringLiteral("varchar(6)"));
}

}  // namespace trades
