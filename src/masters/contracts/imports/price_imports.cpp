/*
 * Reads the exchanges' daily price files and stores their prices under the trade date: contract
 * prices, closes of underlying symbols, or the latest traded rates. runClosingPriceImport picks
 * the reader from the exchange, the file type and the options. Line-by-line readers pass a
 * callback to streamPrices, streamCloses or streamRows, which fills a temporary table; loader
 * readers check each record while it is staged and then work in SQL. An import that takes its
 * prices from the file's lines changes stored prices only after the last line has passed, inside
 * one transaction. The F&O contract file also brings contracts and lot sizes up to date.
 */
#include "masters/contracts/imports/price_imports.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <stdexcept>

#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");
const QString kReImport = QStringLiteral("Closing Rates Already imported for this date! Want to ReImport?");
const QString kImported = QStringLiteral("Closing Price Successfully Imported");
const QString kNotValidFile = QStringLiteral("Not a Valid File Name");
const QString kOtherDay = QStringLiteral("File Dosn't Belongs To Given Date ");

// Digits before the point of the price columns: STRIKEPRICE numeric(14,2), CLOSPRICE,
// RATE_OPTION and the symbol closes numeric(14,4), LOTSIZE numeric(8).
constexpr int kStrikeDigits = 12;
// Fourteen digits less the four after the point. A longer value is refused by line and field
// before the database has to reject it.
constexpr int kPriceDigits = 10;
constexpr int kLotDigits = 8;

// The trade date as the files write it, in capitals: "15MAR2021" and its parts.
QString dateDDMONYYYY(const QDate& d) { return expiryText(d); }
// The first five characters of the same text: "15MAR" for 15-03-2021.
QString dateDDMON(const QDate& d) { return expiryText(d).left(5); }
QString dateWithSeparator(const QDate& d, QChar sep) {
    // The cuts at 2, 3 and 4 characters rely on the fixed nine-character form: "15MAR2021" with a
    // dash becomes "15-MAR-2021".
    const QString t = expiryText(d);
    return t.left(2) + sep + t.mid(2, 3) + sep + t.right(4);
}

void success(const ImportContext& ctx, const QString& text) { ui::message(ctx.parent, kMessage, text, ui::Icon::Information); }

bool askReImport(const ImportContext& ctx) {
    // Only an explicit Yes replaces stored prices; whatever else the box returns counts as No.
    return ui::message(ctx.parent, QString(), kReImport, ui::Icon::None, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QDate tradeDateOf(const PriceImportRequest& r) {
    const QDate d = boxDate(r.tradeDate);
    // This is neither a LineError nor a Refusal, so it passes through refusing and reaches the
    // caller as an exception instead of -1.
    if (!d.isValid()) throw std::runtime_error(QStringLiteral("Invalid Date").toStdString());
    return d;
}

// Refuses the file unless its first line passes the test (the file's own date); the line is
// then read again as the first data line.
void requireFirstLine(LineReader& in, const std::function<bool(const TextLine&)>& ofTheDay, const common::Refusal& otherwise) {
    // An empty file has no first line and is refused with the same text. For a file with a header,
    // the caller reads past the header first, so that the line tested here is one of data.
    if (!in.next() || !ofTheDay(in.line())) throw otherwise;
    in.again();
}

// ---- the day's prices of contracts (FODAILYPRICE) ----

struct PriceRow {
    QString contractName;
    QString strike;      // text of a number; empty = none
    QString close;       // text of a number; empty = none
    QDate expiry;
    QString optionType;  // empty = none
};
using NextPrice = std::function<bool(PriceRow&)>;

// The prices next gives, checked and copied into the work table price_rows as the lines are read.
qint64 streamPrices(const ImportContext& ctx, const NextPrice& next) {
    PriceRow p;
    return streamRows(ctx, "price_rows", {"CONTNAME", "STRIKEPRICE", "CLOSPRICE", "EXPIRYDATE", "OPTIONTYPE"},
                      [&](QStringList& row) {
                          // The row is reused, so it is cleared before each call. Without that, a
                          // reader that leaves a value unset, as the PS03 reader does with the
                          // option type, would hand on the value of the line before.
                          p = PriceRow();
                          if (!next(p)) return false;
                          // The values must come in the order of the column names given to
                          // streamRows above.
                          row << p.contractName << p.strike << p.close << isoDate(p.expiry) << p.optionType;
                          return true;
                      });
}

// The scales round longer fractions when the rows are copied: a close of 101.23456 is kept as
// 101.2346. There is no key, so two lines for the same contract both stay.
const char* const kPriceRows =
    "(CONTNAME varchar(30), STRIKEPRICE numeric(14,2), CLOSPRICE numeric(14,4), EXPIRYDATE date, OPTIONTYPE varchar(2))";

void insertPriceRows(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    // Day and exchange come from the request, not from the file's lines. The old rows of the day
    // must be gone by now, as nothing here looks for duplicates.
    db::execute(ctx.db,
                QStringLiteral("INSERT INTO %1 (EXCHANGE, WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE) "
                               "SELECT ?, ?::date, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE FROM price_rows")
                    .arg(ctx.table("FODAILYPRICE")),
                {exchange, day});
}

// A file of the day's prices: every line checked as it is read; then, when it held any and (with
// ask) the operator agrees to replace earlier prices of the day, they take the place of the
// day's prices of the exchange in one transaction.
qint64 replaceDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange, bool ask, const NextPrice& next) {
    // The work table is declared before the transaction and so destroyed after it. When something
    // fails below, the rollback comes first and the DROP then runs outside the failed transaction,
    // where PostgreSQL would refuse it.
    WorkTable work(ctx, "price_rows", kPriceRows);
    const qint64 n = streamPrices(ctx, next);
    // This must come before the delete, or a file without usable lines would empty the day.
    if (n == 0) return refuseEmpty(ctx);
    // The question is put before the transaction begins, so none stays open while the operator
    // decides. A No leaves the earlier prices as they are and returns -1.
    if (ask && dailyPriceCount(ctx, day, exchange) > 0 && !askReImport(ctx)) return -1;
    db::Transaction t(ctx.db);
    deleteDailyPrices(ctx, day, exchange);
    insertPriceRows(ctx, day, exchange);
    t.commit();
    success(ctx, kImported);
    return n;
}

// ---- the day's closes of underlying symbols (FOSYMBOLCLOSPRICE) ----

struct SymbolClose {
    QString symbol;
    QString close;  // text of a number
};
using NextClose = std::function<bool(SymbolClose&)>;

const char* const kCloseRows = "(SYMBOL varchar(20), CLOSPRICE numeric(14,4))";

// The closes next gives, one per symbol (the first line's), copied into close_rows.
qint64 streamCloses(const ImportContext& ctx, const NextClose& next) {
    SymbolClose c;
    // Symbols are compared as exact text. A repeated symbol makes the loop below fetch the next
    // line instead of ending the stream, so the returned count is that of distinct symbols, not of
    // lines.
    QSet<QString> seen;
    return streamRows(ctx, "close_rows", {"SYMBOL", "CLOSPRICE"}, [&](QStringList& row) {
        while (true) {
            c = SymbolClose();
            if (!next(c)) return false;
            if (seen.contains(c.symbol)) continue;
            seen.insert(c.symbol);
            row << c.symbol << c.close;
            return true;
        }
    });
}

// Inserts the closes of close_rows for the day under the letter (empty: none); returns how many.
int insertCloseRows(const ImportContext& ctx, const QDate& day, const QString& letter) {
    // An empty letter is stored as a null EXCHANGE, which the count and delete helpers read as N.
    return db::execute(ctx.db,
                       QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) SELECT ?::date, c.SYMBOL, "
                                      "c.CLOSPRICE, ?::varchar FROM close_rows c")
                           .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                       {day, letter.isEmpty() ? QVariant() : QVariant(letter)});
}

// The same for the symbols that have no close of the day under the letter yet.
int insertNewCloseRows(const ImportContext& ctx, const QDate& day, const QString& letter) {
    // The letter must not be empty here: coalesce turns a missing exchange into 'N', which would
    // never match an empty text, so every close would look new. The day and the letter are each
    // bound twice, once for the new row and once for the search.
    return db::execute(ctx.db,
                       QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) SELECT ?::date, c.SYMBOL, "
                                      "c.CLOSPRICE, ?::varchar FROM close_rows c WHERE NOT EXISTS (SELECT 1 FROM %1 s WHERE "
                                      "s.WDATE = ? AND s.SYMBOL = c.SYMBOL AND coalesce(s.EXCHANGE, 'N') = ?)")
                           .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                       {day, letter, day, letter});
}

// Deletes the day's closes under the letter of the symbols of close_rows.
void deleteClosesOfRows(const ImportContext& ctx, const QDate& day, const QString& letter) {
    // Closes of symbols that the file does not mention stay, unlike with deleteSymbolCloses, which
    // clears the whole letter. The letter must be given, for the same reason as in
    // insertNewCloseRows.
    db::execute(ctx.db,
                QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ? AND SYMBOL IN (SELECT SYMBOL "
                               "FROM close_rows)")
                    .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                {day, letter});
}

// ---- NSE F&O contract file (F_CN01) ----

struct CnLine {
    // The numbers stay text until the database reads them, so no digits are lost in a conversion
    // on the way.
    QString type, symbol, strike, optionType, lot, rate, close;
    QDate expiry;
};

// This test takes any date form the files use, while checkCnLine asks for dd-Mon-yyyy. A first
// line of the right day in another form therefore passes here and is then refused by line and
// field.
bool cnFileOfDay(const TextLine& first, const QDate& day) { return readFileDate(first.field(0).toString()) == day; }
const common::Refusal kCnOtherDay{kValidate, QStringLiteral("File Doesn't Belongs To Given Date"), ui::Icon::Warning};

CnLine checkCnLine(const TextLine& l, const QDate& day) {
    // The highest position read below is 18, hence 19 fields.
    requireFields(l, 19);
    // The date is tested on every line, so a file that joins two days is refused at the first line
    // of the other day.
    if (requireDate(l, 0, QStringLiteral("trade date"), DateForm::DayMonYear) != day)
        throw LineError{l.number, QStringLiteral("field 1 (trade date)"),
                        QStringLiteral("\"%1\" is not the trade date").arg(l.field(0).trimmed())};
    CnLine c;
    c.type = instrumentType(l, 1);
    c.symbol = namePart(l, 2, QStringLiteral("symbol"), Blanks::Trimmed, true).toUpper();
    c.expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::DayMonYear);
    c.strike = requireNumber(l, 4, QStringLiteral("strike price"), true, kStrikeDigits).toString();
    const QString opt = optionType(l, 5, Blanks::Trimmed);
    // FF marks a line without an option type and is stored as none. The loader path does the same
    // with a CASE, and the two must stay alike.
    c.optionType = opt == QLatin1String("FF") ? QString() : opt;
    // The lot size may not be empty, as it goes into the contract master. Strike and both rates
    // may be; applyCnRows turns missing rates into 0.
    c.lot = requireWhole(l, 7, QStringLiteral("lot size"), kLotDigits).toString();
    c.rate = requireNumber(l, 17, QStringLiteral("second rate"), true, kPriceDigits).toString();
    c.close = requireNumber(l, 18, QStringLiteral("closing price"), true, kPriceDigits).toString();
    // The name is built only to measure it; the callers form it again, one here in code and one in
    // SQL.
    requireNameFits(l, contractName(c.type, c.symbol, c.expiry));
    requireNoControl(l);
    return c;
}

// ON COMMIT DROP ties the table to the open transaction, so it must be created after the
// transaction begins; on its own it would be gone as soon as the statement ended. The column order
// matters too, since CnMktImport_New inserts without naming columns.
const char* const kCnRowsTable =
    "CREATE TEMP TABLE cn_rows (WDATE date, INSTRUMENT_TYPE varchar(6), SYMBOL varchar(20), EXPIRYDATE date, "
    "CONTNAME varchar(30), STRIKEPRICE numeric, OPTIONTYPE varchar(2), LOTSIZE numeric, CLOSPRICE numeric, "
    "RATE_OPTION numeric) ON COMMIT DROP";

// From the rows of cn_rows: the day's prices, the contracts the master lacks, every lot size of
// the file, and the near-month lot size of each symbol. Returns the number of distinct contracts.
qint64 applyCnRows(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    const QDate near = nearMonth(ctx.db, ctx.owner, day);
    // From here on the stored rows change, so the caller must have a transaction open and commit
    // it afterwards. An exception in any later statement then brings the old prices back.
    deleteDailyPrices(ctx, day, exchange);
    db::execute(ctx.db,
                QStringLiteral("INSERT INTO %1 (EXCHANGE, WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE, "
                               "RATE_OPTION) SELECT ?, WDATE, CONTNAME, STRIKEPRICE, coalesce(CLOSPRICE, 0), EXPIRYDATE, "
                               "OPTIONTYPE, coalesce(RATE_OPTION, 0) FROM cn_rows")
                    .arg(ctx.table("FODAILYPRICE")),
                {exchange});
    // A contract whose lines carry different lot sizes takes the largest of them.
    db::execute(ctx.db,
                "CREATE TEMP TABLE cn_contracts ON COMMIT DROP AS SELECT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, "
                "max(LOTSIZE) AS LOTSIZE FROM cn_rows GROUP BY INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME");
    // New contracts take their lot size as they are added; known ones are written only where it differs.
    db::execute(ctx.db, QStringLiteral("UPDATE %1 k SET LOTSIZE = c.LOTSIZE FROM cn_contracts c WHERE k.CONTNAME = c.CONTNAME "
                                       "AND k.LOTSIZE IS DISTINCT FROM c.LOTSIZE")
                            .arg(ctx.table("CONTRACTS")));
    // Running after the update spares the new contracts a second write. Contracts are matched by
    // name alone. If a contract's lines give lots of 50 and 75, cn_contracts holds 75, and that is
    // what is added.
    db::execute(ctx.db, QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE) "
                                       "SELECT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE FROM cn_contracts c "
                                       "WHERE NOT EXISTS (SELECT 1 FROM %1 k WHERE k.CONTNAME = c.CONTNAME)")
                            .arg(ctx.table("CONTRACTS")));
    // Without a near month, the lot sizes per symbol stay untouched. Otherwise the match is by
    // calendar month: a near date of 25-03-2021 takes each contract that expires in March 2021,
    // and a symbol with several of them gets the largest lot.
    if (near.isValid()) {
        const QString nearLots =
            QStringLiteral("(SELECT SYMBOL, max(LOTSIZE) AS LOTSIZE FROM cn_contracts WHERE date_trunc('month', EXPIRYDATE) = "
                           "date_trunc('month', ?::date) GROUP BY SYMBOL)");
        // The subquery is placed into the statement as text and carries one parameter of its own,
        // which is why near is bound here and again in the insert below.
        db::execute(ctx.db,
                    QStringLiteral("UPDATE %1 f SET LOTSIZE = c.LOTSIZE FROM %2 c WHERE f.INSTRUMENT = c.SYMBOL")
                        .arg(ctx.table("FOMTMPER"), nearLots),
                    {near});
        // Only symbols that have no row yet get one, with MTMVALPER 10. The update above changes
        // the lot size alone, so a percentage already kept for a symbol survives the import.
        db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (INSTRUMENT, LOTSIZE, MTMVALPER) SELECT c.SYMBOL, c.LOTSIZE, 10 FROM %2 c "
                                   "WHERE NOT EXISTS (SELECT 1 FROM %1 f WHERE f.INSTRUMENT = c.SYMBOL)")
                        .arg(ctx.table("FOMTMPER"), nearLots),
                    {near});
    }
    return db::scalar(ctx.db, "SELECT count(*) FROM cn_contracts").toLongLong();
}

// ---- MCX and BSE bhavcopy lines ----

bool fuOrOpt(const QString& type) { return type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT")); }

// A daily price of a bhavcopy line: contract name from its type, symbol and expiry, the strike
// the field begins with, the option type (FX when none) and the closing price.
struct BhavFields {
    // Positions counted from 0. They differ by file: BSE uses 6, 8, 9, 14; the MCX file 5, 8, 9,
    // 20; the MCX file whose name begins with MS 3, 5, 6, 12.
    int symbol, strike, optionType, close;
};
// The caller must already have asked for enough fields to cover the highest position in f, which
// is the closing price in each layout used here.
PriceRow bhavPrice(const TextLine& l, const QString& type, const QDate& expiry, const BhavFields& f) {
    PriceRow p;
    p.expiry = expiry;
    // Blanks inside the symbol are taken out: type FUTCOM, symbol "CRUDE OIL" and expiry
    // 19-03-2021 give FUTCOMCRUDEOIL19MAR2021.
    p.contractName = contractName(type, namePart(l, f.symbol, QStringLiteral("symbol"), Blanks::Removed), p.expiry);
    requireNameFits(l, p.contractName);
    // The strike is read leniently, so a field without a number gives 0. The close below must be a
    // whole valid number and may not be empty, because a made-up 0 would be stored as a price.
    p.strike = leadingField(l, f.strike, QStringLiteral("strike price"), kStrikeDigits);
    p.optionType = optionType(l, f.optionType, Blanks::Removed);
    if (p.optionType.isEmpty()) p.optionType = QStringLiteral("FX");
    p.close = requireNumber(l, f.close, QStringLiteral("closing price"), false, kPriceDigits).toString();
    requireNoControl(l);
    return p;
}

}  // namespace

const QStringList& priceFileTypeCaptions() {
    // The position of a caption is its PriceFileType value, as priceFileTypeOf casts the index.
    // Captions and enumerators can only be reordered together.
    static const QStringList captions = {"CN File(F&O Mkt)", "CN File(Cash Mkt)", "PS03 File", "MD File(F&O Mkt)",
                                         "MD File(Cash Mkt)", "CSV File", "SLBM_BC (SLB Mkt)"};
    return captions;
}

PriceFileType priceFileTypeOf(const QString& caption) {
    const int i = static_cast<int>(priceFileTypeCaptions().indexOf(caption));
    // A caption that is not in the list selects the F&O contract file.
    return i < 0 ? PriceFileType::CnFo : static_cast<PriceFileType>(i);
}

QString defaultContractFileName(const QString& folder, const QString& tradeDate) {
    // With a folder that ends in "data" and the date "15-03-2021", the result ends in data, a
    // separator and F_CN01_15032021.Csv. The separator is added only when the folder does not end
    // with one. The date is used as typed, without being checked.
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator())) f += QDir::separator();
    return f + QStringLiteral("F_CN01_") + QString(tradeDate).remove(QLatin1Char('-')) + QStringLiteral(".Csv");
}

// ---------------------------------------------------------------------------------------------

qint64 cnmktimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        LineReader in(r.fileName);
        // This throws before the transaction begins, so a file of another day costs the database
        // nothing. It also guarantees at least one line, which is why no test for an empty file
        // follows.
        requireFirstLine(in, [&](const TextLine& l) { return cnFileOfDay(l, day); }, kCnOtherDay);
        // The transaction has to be open while the lines are read, because cn_rows exists only
        // inside it. A refused line unwinds past t, which rolls back and takes the table with it.
        db::Transaction t(ctx.db);
        db::execute(ctx.db, kCnRowsTable);
        qint64 lines = 0;
        streamRows(ctx, "cn_rows",
                   {"WDATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "CONTNAME", "STRIKEPRICE", "OPTIONTYPE", "LOTSIZE",
                    "CLOSPRICE", "RATE_OPTION"},
                   [&](QStringList& row) {
                       if (!in.next()) return false;
                       const CnLine c = checkCnLine(in.line(), day);
                       // The values follow the column list above; close stands before rate,
                       // although the file has them the other way round.
                       row << isoDate(day) << c.type << c.symbol << isoDate(c.expiry)
                           << contractName(c.type, c.symbol, c.expiry) << c.strike << c.optionType << c.lot << c.close
                           << c.rate;
                       ctx.show(++lines);
                       return true;
                   });
        const qint64 contractsHandled = applyCnRows(ctx, day, r.exchange);
        t.commit();
        // While reading, the count shows lines; at the end it changes to the number of distinct
        // contracts, which is also the result.
        ctx.show(contractsHandled);
        success(ctx, kImported);
        return contractsHandled;
    });
}

qint64 CnMktImport_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        // The object lives until the body returns, so the hold on CN_LOADER lasts through the
        // statements that read the table below.
        StagingLoad staging(ctx, {.table = "CN_LOADER",
                                  .controlFile = "CN_Loader.sql",
                                  .logFile = "CN_Loader.log",
                                  .fields = fCn01Fields(),
                                  .read = {"WDATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                                           "LOTSIZE", "TEMP11", "CLOSPRICE"}});
        bool first = true;
        const qint64 loaded = staging.load(r.fileName, [&](const TextLine& l) {
            // Only the first record is refused as a file of another day. A wrong date further down
            // is a fault of that line, which checkCnLine reports with its number.
            if (first && !cnFileOfDay(l, day)) throw kCnOtherDay;
            first = false;
            // The returned values are dropped, as the loader stages the file's own text. The
            // SELECT below must therefore repeat what checkCnLine does: capitals, FF as none, and
            // the name from type, symbol and expiry.
            checkCnLine(l, day);
        });
        if (loaded < 0) return -1;
        if (loaded == 0) throw kCnOtherDay;  // an empty file is no file of the day
        db::Transaction t(ctx.db);
        db::execute(ctx.db, kCnRowsTable);
        // The values come in the column order of kCnRowsTable, with TEMP11 as the option rate at
        // the end. FUTSTK, ABC and 25-Mar-2021 give the name FUTSTKABC25MAR2021. The checked date
        // form is what lets one fixed pattern read every staged date.
        db::execute(ctx.db, QStringLiteral("INSERT INTO cn_rows SELECT to_date(WDATE, 'DD-Mon-YYYY'), upper(INSTRUMENT_TYPE), "
                                           "upper(SYMBOL), to_date(EXPIRYDATE, 'DD-Mon-YYYY'), upper(INSTRUMENT_TYPE) || "
                                           "upper(SYMBOL) || to_char(to_date(EXPIRYDATE, 'DD-Mon-YYYY'), 'DDMONYYYY'), "
                                           "STRIKEPRICE, CASE WHEN OPTIONTYPE = 'FF' THEN NULL ELSE OPTIONTYPE END, LOTSIZE, "
                                           "CLOSPRICE, TEMP11::numeric FROM %1")
                                .arg(ctx.table("CN_LOADER")));
        const qint64 contractsHandled = applyCnRows(ctx, day, r.exchange);
        t.commit();
        ctx.show(contractsHandled);
        success(ctx, kImported);
        return contractsHandled;
    });
}

// ---------------------------------------------------------------------------------------------

qint64 mdmktimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        // For 15-03-2021 the file name must begin with 1503. The lines themselves are not compared
        // with the trade date.
        if (!QFileInfo(r.fileName).fileName().startsWith(day.toString(QStringLiteral("ddMM"))))
            return refuseWith(ctx, kValidate, QStringLiteral("File Does not Belong to given Date!"), ui::Icon::Information);
        LineReader in(r.fileName);
        qint64 n = 0;
        // The false means that earlier prices of the day are replaced without a question.
        return replaceDailyPrices(ctx, day, r.exchange, false, [&](PriceRow& p) {
            while (in.next()) {
                const TextLine& l = in.line();
                // The close at position 10 is the last field read, so 11 are needed, also on a
                // line that is skipped for want of an expiry.
                requireFields(l, 11);
                if (l.field(3).trimmed().isEmpty()) continue;  // no contract without an expiry
                p.expiry = requireDate(l, 3, QStringLiteral("expiry date"));
                p.contractName = contractName(namePart(l, 1, QStringLiteral("instrument type")),
                                              namePart(l, 2, QStringLiteral("symbol")), p.expiry);
                requireNameFits(l, p.contractName);
                p.strike = leadingField(l, 4, QStringLiteral("strike price"), kStrikeDigits);
                p.close = requireNumber(l, 10, QStringLiteral("closing price"), false, kPriceDigits).toString();
                p.optionType = optionType(l, 5, Blanks::Trimmed);
                requireNoControl(l);
                // Lines without an expiry never get here, so the count shown is that of prices
                // taken.
                ctx.show(++n);
                return true;
            }
            return false;
        });
    });
}

qint64 mdmktimport_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        StagingLoad staging(ctx, {.table = "CN_LOADER",
                                  .controlFile = "CN_sqlfile_md.sql",
                                  .logFile = "CN_sqlfile_md.log",
                                  .fields = {{"TEMP8"}, {"instrument_type"}, {"SYMBOL"}, {"EXPIRYDATE"}, {"STRIKEPRICE"},
                                             {"OPTIONTYPE"}, {"TEMP1"}, {"TEMP2"}, {"TEMP4"}, {"closprice", false}, {"TEMP5"},
                                             {"TEMP6"}, {"TEMP7"}, {"TEMP13"}},
                                  // The closing price of field 10 is staged only for its column to refuse a
                                  // value that is not a number.
                                  .read = {"INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "CLOSPRICE",
                                           "TEMP5"}});
        // Counts the records that carry an expiry. The loader's own number also includes the
        // others and so cannot tell whether there is anything to price.
        qint64 priced = 0;
        const qint64 loaded = staging.load(r.fileName, [&](const TextLine& l) {
            // This stands before the early return, so a record without an expiry is searched for
            // control characters too.
            requireNoControl(l);
            if (l.field(3).trimmed().isEmpty()) return;
            requireFields(l, 11);
            // The compact form is required because the SQL below removes just blanks and dashes
            // before it reads the date. A form that only the program could read would pass here
            // and fail there.
            const QDate expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::Compact);
            requireNameFits(l, contractName(namePart(l, 1, QStringLiteral("instrument type")),
                                            namePart(l, 2, QStringLiteral("symbol")), expiry));
            optionType(l, 5, Blanks::Trimmed);
            // Position 10 is the field staged as TEMP5, the one the INSERT casts to a number; the
            // check keeps that cast from failing on a bad value.
            requireNumber(l, 10, QStringLiteral("closing price"), false, kPriceDigits);
            ++priced;
        });
        if (loaded < 0) return -1;
        if (priced == 0) return refuseEmpty(ctx);
        // The expression serves twice in the INSERT, for the name and for the expiry column, so
        // the two cannot differ. A staged "25-Mar-2021" is read as "25Mar2021".
        const QString expiry = QStringLiteral("to_date(replace(replace(EXPIRYDATE, ' ', ''), '-', ''), 'DDMonYYYY')");
        db::Transaction t(ctx.db);
        deleteDailyPrices(ctx, day, r.exchange);
        // The field list of this load has no WDATE, so its rows are those where that column is
        // null; records without an expiry are passed over. FUTIDX rows get option type FX, the
        // others keep theirs, and a missing strike becomes 0.
        const int n = db::execute(
            ctx.db,
            QStringLiteral("INSERT INTO %1 (EXCHANGE, WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE) "
                           "SELECT ?, ?, INSTRUMENT_TYPE || SYMBOL || to_char(%3, 'DDMONYYYY'), coalesce(STRIKEPRICE, 0), "
                           "TEMP5::numeric, %3, CASE WHEN INSTRUMENT_TYPE = 'FUTIDX' THEN 'FX' ELSE OPTIONTYPE END "
                           "FROM %2 WHERE EXPIRYDATE IS NOT NULL AND WDATE IS NULL")
                .arg(ctx.table("FODAILYPRICE"), ctx.table("CN_LOADER"), expiry),
            {r.exchange, day});
        if (n <= 0) return refuseEmpty(ctx);  // the transaction rolls back
        t.commit();
        // The prices the run took, one for each line with an expiry, as the line-by-line run counts them.
        ctx.show(n);
        success(ctx, kImported);
        return n;
    });
}

// ---------------------------------------------------------------------------------------------

qint64 CSVFile_Import(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        // The date is taken from the third to the seventh character: "fo15MAR2021bhav.csv" gives
        // "15MAR".
        if (QFileInfo(r.fileName).fileName().mid(2, 5).toUpper() != dateDDMON(day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Does not Belong to given Date!"), ui::Icon::Information);
        LineReader in(r.fileName);
        // A file that holds nothing but its header yields no price, and replaceDailyPrices refuses
        // it as empty before anything is deleted.
        in.next();  // the header
        qint64 n = 0;
        return replaceDailyPrices(ctx, day, r.exchange, true, [&](PriceRow& p) {
            if (!in.next()) return false;
            const TextLine& l = in.line();
            requireFields(l, 9);
            p.expiry = requireDate(l, 2, QStringLiteral("expiry date"), DateForm::DayMonYear);
            p.contractName = contractName(namePart(l, 0, QStringLiteral("instrument type")),
                                          namePart(l, 1, QStringLiteral("symbol")), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leadingField(l, 3, QStringLiteral("strike price"), kStrikeDigits);
            const QString option = optionType(l, 4, Blanks::Trimmed);
            // XX, written for contracts that are not options, is stored as FX, the mark that the
            // BSE and MCX readers give to a line without an option type.
            p.optionType = option == QLatin1String("XX") ? QStringLiteral("FX") : option;
            p.close = requireNumber(l, 8, QStringLiteral("closing price"), false, kPriceDigits).toString();
            requireNoControl(l);
            ctx.show(++n);
            return true;
        });
    });
}

// ---------------------------------------------------------------------------------------------

qint64 cncashimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        LineReader in(r.fileName);
        // The first field must read like "15-MAR-2021", in capitals or not; other date forms are
        // refused here although the lines below may use them.
        requireFirstLine(
            in, [&](const TextLine& l) { return l.field(0).trimmed().toString().toUpper() == dateWithSeparator(day, QLatin1Char('-')); },
            common::Refusal{kValidate, QStringLiteral("File Dosn't Belongs To Given Date"), ui::Icon::Warning});
        const QString letter = exchangeLetter(r.exchange);
        // Declared before the transaction for the same reason as in replaceDailyPrices: the DROP
        // must come after a rollback.
        WorkTable work(ctx, "close_rows", kCloseRows);
        qint64 n = 0;
        streamCloses(ctx, [&](SymbolClose& c) {
            while (in.next()) {
                const TextLine& l = in.line();
                // Lines of other days are passed over, not refused. The date is read before the
                // fields are counted, so such a line may also be short.
                if (requireDate(l, 0, QStringLiteral("date")) != day) continue;
                requireFields(l, 20);
                c.symbol = namePart(l, 2, QStringLiteral("symbol"), Blanks::Trimmed, true);
                c.close = leadingField(l, 19, QStringLiteral("closing price"), kPriceDigits);
                requireNoControl(l);
                ctx.show(++n);
                return true;
            }
            return false;
        });
        db::Transaction t(ctx.db);
        // All closes of the day under the letter go, also those of symbols that the file lacks. An
        // empty letter works on both sides: the delete takes it as N and the insert stores null.
        deleteSymbolCloses(ctx, day, letter);
        const int written = insertCloseRows(ctx, day, letter);
        // Returning before the commit undoes the delete above, so the earlier closes stay.
        if (written == 0) return refuseEmpty(ctx);
        t.commit();
        ctx.show(written);
        success(ctx, kImported);
        return written;
    });
}

qint64 mdcashimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (r.fileName.trimmed().isEmpty())
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing!"), ui::Icon::Warning);
        LineReader in(r.fileName);
        WorkTable work(ctx, "close_rows", kCloseRows);
        qint64 read = 0;
        const qint64 taken = streamCloses(ctx, [&](SymbolClose& c) {
            while (in.next()) {
                const TextLine& l = in.line();
                // Three fields are enough to tell whether a line is wanted. Only a NORMAL line of
                // series EQ must have the eight that reach the close, so short lines of other
                // kinds do not stop the import.
                requireFields(l, 3);
                // Every line read counts here, and this is also the number returned. The closes
                // taken are counted apart and serve only to detect a file without any.
                ctx.show(++read);
                if (l.field(0).trimmed() != QLatin1String("NORMAL") || l.field(2).trimmed() != QLatin1String("EQ")) continue;
                requireFields(l, 8);
                c.symbol = namePart(l, 1, QStringLiteral("symbol"), Blanks::Trimmed, true);
                c.close = leadingField(l, 7, QStringLiteral("closing price"), kPriceDigits);
                requireNoControl(l);
                return true;
            }
            return false;
        });
        if (taken == 0) return refuseEmpty(ctx);
        db::Transaction t(ctx.db);
        // The file is the NSE cash market's: only the closes under letter N are replaced.
        deleteSymbolCloses(ctx, day, QStringLiteral("N"));
        // The empty letter stores these closes without an exchange, which the delete above matches
        // as N the next time the day is imported.
        insertCloseRows(ctx, day, QString());
        // Symbols with an SLB trade expiring on this day but no close get a close of 0. It runs
        // after the file's closes are in, so a price from the file wins over the 0.
        db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE) SELECT DISTINCT t.EXPIRYDATE, t.SYMBOL, 0 FROM %2 t "
                                   "WHERE t.EXPIRYDATE = ? AND t.SYMBOL IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %1 c "
                                   "WHERE c.WDATE = ? AND c.SYMBOL = t.SYMBOL)")
                        .arg(ctx.table("FOSYMBOLCLOSPRICE"), ctx.table("SLBTRNMAST")),
                    {day, day});
        // Closes of symbols without any contract in the master are removed. Coming last, this also
        // covers the 0 closes just added; the cash file lists many symbols that no contract uses.
        db::execute(ctx.db,
                    QStringLiteral("DELETE FROM %1 c WHERE c.WDATE = ? AND coalesce(c.EXCHANGE, 'N') = 'N' AND NOT EXISTS "
                                   "(SELECT 1 FROM %2 k WHERE k.SYMBOL = c.SYMBOL)")
                        .arg(ctx.table("FOSYMBOLCLOSPRICE"), ctx.table("CONTRACTS")),
                    {day});
        t.commit();
        success(ctx, QStringLiteral("Closing Rate File Successfully Imported"));
        return read;
    });
}

// ---------------------------------------------------------------------------------------------

qint64 ps03import(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        // The file box is passed along, so that a window can put the focus back on it after the
        // message.
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("Missing or Invalid File Name!"), ui::Icon::Information, ctx.fileBox);
        LineReader in(r.fileName);
        requireFirstLine(
            in, [&](const TextLine& l) { return readFileDate(l.field(0).toString()) == day; },
            common::Refusal{kValidate, QStringLiteral("File Does not Belong to Given Date!"), ui::Icon::Information});
        // Declared ahead of the transaction, so that it is dropped only after a commit or rollback
        // has ended it.
        WorkTable work(ctx, "price_rows", kPriceRows);
        QSet<QString> seen;
        const qint64 n = streamPrices(ctx, [&](PriceRow& p) {
            while (in.next()) {
                const TextLine& l = in.line();
                // Nine fields are enough to see whether the line belongs to the SLB segment; the
                // 33 that reach the settlement price are asked only of those lines.
                requireFields(l, 9);
                if (!l.field(8).startsWith(QLatin1String("SLB"))) continue;
                requireFields(l, 33);
                p.expiry = requireDate(l, 10, QStringLiteral("expiry date"), DateForm::DayMonYear);
                // SLB contracts are traded and kept as stock futures; their prices carry the same name.
                p.contractName = contractName(QStringLiteral("FUTSTK"), namePart(l, 9, QStringLiteral("symbol")), p.expiry);
                requireNameFits(l, p.contractName);
                p.close = leadingField(l, 32, QStringLiteral("settlement price"), kPriceDigits);
                requireNoControl(l);
                // The test stands after the field checks, so a faulty repeat still refuses the
                // file instead of slipping by unseen.
                if (seen.contains(p.contractName)) continue;  // the first account's line gives the price
                seen.insert(p.contractName);
                // These rows are named as futures, so the strike is 0. The option type stays empty
                // from the reset in streamPrices.
                p.strike = QStringLiteral("0");
                ctx.show(seen.size());
                return true;
            }
            return false;
        });
        if (n == 0) return refuseEmpty(ctx);
        db::Transaction t(ctx.db);
        // deleteDailyPrices would clear the whole day, but this file brings SLB contracts only. So
        // just the names beginning with SLB and those about to be inserted go, and the other
        // prices of the day stay.
        db::execute(ctx.db,
                    QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND (CONTNAME LIKE 'SLB%' "
                                   "OR CONTNAME IN (SELECT CONTNAME FROM price_rows))")
                        .arg(ctx.table("FODAILYPRICE")),
                    {day, exchangeCode(r.exchange)});
        insertPriceRows(ctx, day, r.exchange);
        t.commit();
        success(ctx, QStringLiteral("File Imported Successfully!"));
        return n;
    });
}

// ---------------------------------------------------------------------------------------------

qint64 RateImport_New(const ImportContext& ctx, const QString& tradeDate, const QString& fileName) {
    return refusing(ctx, [&]() -> qint64 {
        // The date comes as plain text here and not in a request, so the test that tradeDateOf
        // makes for the others is repeated.
        const QDate day = boxDate(tradeDate);
        if (!day.isValid()) throw std::runtime_error("Invalid Date");
        if (!fileExists(fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        // The last nine characters before the final extension are the date: "rates15MAR2021.csv"
        // gives "15MAR2021".
        if (QFileInfo(fileName).completeBaseName().right(9).toUpper() != dateDDMONYYYY(day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date"), ui::Icon::Warning);
        // The text is 13 characters long, the same number that the When below names, so a change
        // to one needs the other changed too.
        static const QString header = QStringLiteral("TimeOfLogging");
        StagingLoad staging(
            ctx, {.table = "LOADER_FORATE",
                  .controlFile = "imp_forate.sql",
                  .logFile = "imp_forate.log",
                  .fields = trimmedFields({"TIMEOFLOGGING", "INSTRUMENT", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                                           "CALEVEL", "BOOKTYPE", "VOLTRADEDTODAY", "LASTTRADEDQTY", "HIGHPRICE", "LOWPRICE",
                                           "LASTTRADEDPRICE", "CLOSINGPRICE", "OPENPRICE", "BUYPRICE1", "BUYQTY1", "BUYPRICE2",
                                           "BUYQTY2", "BUYPRICE3", "BUYQTY3", "BUYPRICE4", "BUYQTY4", "BUYPRICE5", "BUYQTY5",
                                           "SELLPRICE1", "SELLQTY1", "SELLPRICE2", "SELLQTY2", "SELLPRICE3", "SELLQTY3",
                                           "SELLPRICE4", "SELLQTY4", "SELLPRICE5", "SELLQTY5", "CORPORATEACTION", "CURRENTOI"}),
                  // The other prices and the quantity are staged only for their columns to refuse a value
                  // that is not a number.
                  .read = {"TIMEOFLOGGING", "INSTRUMENT", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "LASTTRADEDQTY",
                           "HIGHPRICE", "LOWPRICE", "LASTTRADEDPRICE", "CLOSINGPRICE", "OPENPRICE"},
                  .rowsPerCommit = 1000,
                  .when = loader::When{1, 13, header}});
        qint64 snapshots = 0;
        const qint64 loaded = staging.load(fileName, [&](const TextLine& l) {
            // Fourteen fields reach the closing price at position 13. The depth columns after it
            // are fillers and may be missing.
            requireFields(l, 14);
            const QString time = l.field(0).trimmed().toString();
            // Both 9:59:00 and 09:59:00 are accepted. The SQL compares them as times, because as
            // text "9:59:00" would sort after "10:00:00" and the wrong snapshot would be the
            // latest.
            if (!QTime::fromString(time, QStringLiteral("H:mm:ss")).isValid())
                throw LineError{l.number, QStringLiteral("field 1 (time of logging)"),
                                QStringLiteral("\"%1\" is not a time H:MM:SS").arg(time)};
            requireNoControl(l);
            if (l.field(4).trimmed().isEmpty() || l.field(5).trimmed().isEmpty()) return;  // never priced
            const QDate expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::Compact);
            requireNameFits(l, contractName(namePart(l, 1, QStringLiteral("instrument type")),
                                            namePart(l, 2, QStringLiteral("symbol")), expiry));
            // XX stands where there is no strike; the INSERT turns it into 0 instead of casting
            // it, so it is let through here.
            if (l.field(4).trimmed() != QLatin1String("XX"))
                requireNumber(l, 4, QStringLiteral("strike price"), false, kStrikeDigits);
            optionType(l, 5, Blanks::Trimmed);
            // Either price may be empty. The INSERT keeps the last traded price as CLOSPRICE, and
            // for LTP falls back on the closing price when it is missing or 0: 0 traded and a
            // close of 101.5 give LTP 101.5.
            requireNumber(l, 12, QStringLiteral("last traded price"), true);
            requireNumber(l, 13, QStringLiteral("closing price"), true);
            ++snapshots;
        });
        if (loaded < 0) return -1;
        // Records without a strike or option type are loaded but not counted, so a file of nothing
        // else is refused before the day is cleared.
        if (snapshots == 0) return refuseEmpty(ctx);
        db::Transaction t(ctx.db);
        // The whole day is cleared whatever the exchange. It shares the transaction with the
        // insert below, so the old rates return if no row is written.
        db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE WDATE = ?").arg(ctx.table("FODAILYPRICE_NEW")), {day});
        // The latest snapshot of each contract, times compared as times; one row per contract,
        // strike and option type even when two snapshots share the latest time.
        const int n = db::execute(
            ctx.db,
            QStringLiteral(
                "INSERT INTO %1 (WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE, LTP) "
                "SELECT DISTINCT ON (CONTNAME, STRIKEPRICE, OPTIONTYPE) ?::date, CONTNAME, STRIKEPRICE, LASTTRADEDPRICE, "
                "EXPIRYDATE, OPTIONTYPE, LTP FROM (SELECT INSTRUMENT || SYMBOL || upper(EXPIRYDATE) AS CONTNAME, "
                "CASE WHEN STRIKEPRICE = 'XX' THEN 0 ELSE STRIKEPRICE::numeric END AS STRIKEPRICE, LASTTRADEDPRICE, "
                "to_date(EXPIRYDATE, 'DDMonYYYY') AS EXPIRYDATE, CASE WHEN OPTIONTYPE = 'XX' THEN 'FX' ELSE OPTIONTYPE END "
                "AS OPTIONTYPE, CASE WHEN coalesce(LASTTRADEDPRICE, 0) = 0 THEN CLOSINGPRICE ELSE LASTTRADEDPRICE END AS LTP, "
                "TIMEOFLOGGING::time AS LOGGED FROM %2 WHERE TIMEOFLOGGING IS NOT NULL AND INSTRUMENT IS NOT NULL AND "
                "SYMBOL IS NOT NULL AND EXPIRYDATE IS NOT NULL AND STRIKEPRICE IS NOT NULL AND OPTIONTYPE IS NOT NULL) s "
                "ORDER BY CONTNAME, STRIKEPRICE, OPTIONTYPE, LOGGED DESC")
                .arg(ctx.table("FODAILYPRICE_NEW"), ctx.table("LOADER_FORATE")),
            {day});
        if (n <= 0) return refuseEmpty(ctx);
        t.commit();
        ctx.show(n);
        success(ctx, kImported);
        return n;
    });
}

// ---------------------------------------------------------------------------------------------

bool ImportClosingRatesFromDailyPrice(const ImportContext& ctx, const QString& tradeDate, const QString& exchange) {
    const QDate day = boxDate(tradeDate);
    // Called with a request's date this has been tested before, but the function can also be
    // called alone. It has no refusing around it, so errors leave it as exceptions.
    if (!day.isValid()) throw std::runtime_error("Invalid Date");
    const QString letter = exchangeLetter(exchange);
    // The text starts at FROM so that the test and the INSERT use one and the same condition. A
    // price dated on its own expiry with strike 0 is taken as an expiring future. Each use binds
    // the day and the exchange, in that order.
    const QString expiring = QStringLiteral(
        "FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND EXPIRYDATE = WDATE AND coalesce(STRIKEPRICE, 0) = 0")
                                 .arg(ctx.table("FODAILYPRICE"));
    // Looking first means that a day without such futures keeps its stored closes, as the delete
    // below has not run.
    if (!db::exists(ctx.db, QStringLiteral("SELECT 1 ") + expiring, {day, exchangeCode(exchange)})) {
        ctx.show(0);
        ui::message(ctx.parent, kValidate,
                    QStringLiteral("No future expiring on this date has a closing price. Nothing was changed."),
                    ui::Icon::Warning);
        return false;
    }
    // False tells the caller that nothing was changed, here because the operator declined. The
    // question comes before the transaction, so it holds no locks while it waits.
    if (symbolCloseCount(ctx, day, letter) > 0 && !askReImport(ctx)) return false;
    db::Transaction t(ctx.db);
    deleteSymbolCloses(ctx, day, letter);
    // The symbol lies between the six characters of the type and the nine of the expiry:
    // FUTSTKABC25MAR2021 has 18, so 18 - 15 = 3 from the seventh gives ABC. If a symbol has
    // several rows, the one with the lowest ROWID is kept. The letter is bound first, as its mark
    // precedes those of the shared condition.
    const int n = db::execute(ctx.db,
                              QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) SELECT DISTINCT ON (SYMBOL) "
                                             "WDATE, SYMBOL, CLOSPRICE, ? FROM (SELECT EXPIRYDATE AS WDATE, "
                                             "substr(CONTNAME, 7, length(CONTNAME) - 15) AS SYMBOL, coalesce(CLOSPRICE, 0) "
                                             "AS CLOSPRICE, ROWID %2) s ORDER BY SYMBOL, ROWID")
                                  .arg(ctx.table("FOSYMBOLCLOSPRICE"), expiring),
                              {letter, day, exchangeCode(exchange)});
    t.commit();
    ctx.show(n);
    return true;
}

qint64 CSVFile_Import_bse(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        LineReader in(r.fileName);
        requireFirstLine(
            in, [&](const TextLine& l) { return l.field(0).toString().toUpper() == dateWithSeparator(day, QLatin1Char(' ')); },
            common::Refusal{kValidate, kOtherDay, ui::Icon::Warning});
        // In this mode the file serves only to prove its date; the closes come from the prices
        // already stored. It is tested first, so it wins when both expiry options are set.
        if (r.expiryDayBse) {
            if (!ImportClosingRatesFromDailyPrice(ctx, r.tradeDate, r.exchange)) return -1;
            success(ctx, QStringLiteral("Expiry Date Closing Price Successfully Imported"));
            return 0;
        }
        if (r.expiryRate2) {
            // The underlying's close of the contracts expiring today, one row per symbol.
            const QString letter = QStringLiteral("B");
            WorkTable work(ctx, "close_rows", kCloseRows);
            // Counts all lines looked at, including those of other expiries, and is both shown and
            // returned. The number of closes taken is n.
            qint64 read = 0;
            const qint64 n = streamCloses(ctx, [&](SymbolClose& c) {
                while (in.next()) {
                    const TextLine& l = in.line();
                    ++read;
                    // Eight fields reach the expiry at position 7. Only a line that expires on the
                    // trade date must have the 23 that reach the underlying's close.
                    requireFields(l, 8);
                    if (requireDate(l, 7, QStringLiteral("expiry date"), DateForm::DayMonYear) != day) continue;
                    requireFields(l, 23);
                    c.symbol = namePart(l, 6, QStringLiteral("symbol"), Blanks::Removed, true);
                    c.close = leadingField(l, 22, QStringLiteral("underlying close"), kPriceDigits);
                    requireNoControl(l);
                    return true;
                }
                return false;
            });
            ctx.show(read);
            if (n == 0) return refuseEmpty(ctx);
            // The question counts every close of the day under B, while the delete that follows
            // touches only the symbols in the file.
            if (symbolCloseCount(ctx, day, letter) > 0 && !askReImport(ctx)) return -1;
            db::Transaction t(ctx.db);
            deleteClosesOfRows(ctx, day, letter);
            insertCloseRows(ctx, day, letter);
            t.commit();
            success(ctx, kImported);
            return read;
        }
        qint64 n = 0;
        return replaceDailyPrices(ctx, day, r.exchange, true, [&](PriceRow& p) {
            if (!in.next()) return false;
            const TextLine& l = in.line();
            requireFields(l, 15);
            const QString code = namePart(l, 4, QStringLiteral("instrument code"), Blanks::Removed);
            // Futures take the types the BSE contract import gives them, so prices meet their contracts.
            const QString type = QString(code.mid(1, 1) == QLatin1String("O") ? "OPT" : "FUT") +
                                 (code.left(1) == QLatin1String("I") ? "IDX" : "STK");
            p = bhavPrice(l, type, requireDate(l, 7, QStringLiteral("expiry date"), DateForm::DayMonYear), {6, 8, 9, 14});
            ctx.show(++n);
            return true;
        });
    });
}

// ---------------------------------------------------------------------------------------------

qint64 CSVFile_Import_mcx(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        // A name beginning with MS marks the other layout, which is handed over before this reader
        // opens the file. The other function reports its own refusals and its result is passed
        // back as it is.
        if (QFileInfo(r.fileName).fileName().startsWith(QLatin1String("MS"))) return CSVFile_Import_mcx_New(ctx, r);
        LineReader in(r.fileName);
        requireFirstLine(
            in, [&](const TextLine& l) { return l.field(0).trimmed().toString().toUpper() == dateDDMONYYYY(day); },
            common::Refusal{kValidate, kOtherDay, ui::Icon::Warning});
        if (r.expiryRateMfo) {
            // The underlying's close on its expiry day is its expiring future's close. A symbol that
            // has its close of the day already keeps it.
            const QString letter = QStringLiteral("M");
            WorkTable work(ctx, "close_rows", kCloseRows);
            const qint64 n = streamCloses(ctx, [&](SymbolClose& c) {
                while (in.next()) {
                    const TextLine& l = in.line();
                    // Five fields reach the instrument type at position 4. Lines of other types
                    // are skipped before the full 21 are asked for, so they may be shorter.
                    requireFields(l, 5);
                    if (!namePart(l, 4, QStringLiteral("instrument type"), Blanks::Removed).startsWith(QLatin1String("FUT")))
                        continue;
                    requireFields(l, 21);
                    if (requireDate(l, 6, QStringLiteral("expiry date"), DateForm::Compact) != day) continue;
                    c.symbol = namePart(l, 5, QStringLiteral("symbol"), Blanks::Removed);
                    // A line without a symbol has nothing to store its close under and is passed
                    // over, where the other close readers refuse it.
                    if (c.symbol.isEmpty()) continue;
                    c.close = leadingField(l, 20, QStringLiteral("closing price"), kPriceDigits);
                    requireNoControl(l);
                    return true;
                }
                return false;
            });
            if (n == 0) return refuseEmpty(ctx);
            db::Transaction t(ctx.db);
            // Nothing is deleted and nothing asked, as only missing closes are added. The result
            // can be 0 when every symbol had its close already, and that still counts as a
            // success.
            const int written = insertNewCloseRows(ctx, day, letter);
            t.commit();
            ctx.show(written);
            success(ctx, kImported);
            return written;
        }
        qint64 n = 0;
        return replaceDailyPrices(ctx, day, r.exchange, true, [&](PriceRow& p) {
            while (in.next()) {
                const TextLine& l = in.line();
                requireFields(l, 5);
                const QString type = namePart(l, 4, QStringLiteral("instrument type"), Blanks::Removed);
                // Rows that are neither futures nor options carry no contract and are skipped; a
                // file with no others is refused as empty.
                if (!fuOrOpt(type)) continue;
                requireFields(l, 21);
                p = bhavPrice(l, type, requireDate(l, 6, QStringLiteral("expiry date"), DateForm::Compact), {5, 8, 9, 20});
                ctx.show(++n);
                return true;
            }
            return false;
        });
    });
}

qint64 CSVFile_Import_mcx_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, kNotValidFile, ui::Icon::Warning);
        LineReader in(r.fileName);
        // With the header out of the way, requireFirstLine tests the second line of the file and
        // then gives it back as the first one of data.
        in.next();  // the header
        // The date is read whatever order of day and month separators the workstation wrote it in.
        requireFirstLine(
            in, [&](const TextLine& l) { return readFileDate(l.field(0).toString()) == day; },
            common::Refusal{kValidate, kOtherDay, ui::Icon::Warning});
        qint64 n = 0;
        return replaceDailyPrices(ctx, day, r.exchange, true, [&](PriceRow& p) {
            while (in.next()) {
                const TextLine& l = in.line();
                requireFields(l, 3);
                const QString type = namePart(l, 2, QStringLiteral("instrument type"), Blanks::Removed);
                if (!fuOrOpt(type)) continue;
                // The close at position 12 sets the count of 13, asked only of lines that are
                // futures or options.
                requireFields(l, 13);
                // The expiry may come in any known form, like the trade date of this layout,
                // whereas the other MCX layout holds to the compact form.
                p = bhavPrice(l, type, requireDate(l, 4, QStringLiteral("expiry date")), {3, 5, 6, 12});
                ctx.show(++n);
                return true;
            }
            return false;
        });
    });
}

// ---------------------------------------------------------------------------------------------

int deleteForTheDay(const ImportContext& ctx, PriceFileType type, const PriceImportRequest& r, bool ltp) {
    const QDate day = tradeDateOf(r);
    // The latest rates are kept apart from the closing prices and are cleared for the day whatever
    // the exchange or file type, so this is tested first.
    if (ltp) return db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE WDATE = ?").arg(ctx.table("FODAILYPRICE_NEW")), {day});
    // For MFO and BFO the exchange and its expiry options decide, and the file type is not looked
    // at. They lead to the table that the import with the same options fills: symbol closes under
    // M or B, or else daily prices.
    if (r.exchange == QLatin1String("MFO"))
        return r.expiryRateMfo ? deleteSymbolCloses(ctx, day, QStringLiteral("M")) : deleteDailyPrices(ctx, day, r.exchange);
    if (r.exchange == QLatin1String("BFO"))
        return r.expiryDayBse || r.expiryRate2 ? deleteSymbolCloses(ctx, day, QStringLiteral("B"))
                                               : deleteDailyPrices(ctx, day, r.exchange);
    // The cash files are the ones that write symbol closes. The MD file is tied to letter N like
    // its import, while the CN file follows the exchange; the remaining types clear daily prices.
    switch (type) {
        case PriceFileType::CnCash: return deleteSymbolCloses(ctx, day, exchangeLetter(r.exchange));
        case PriceFileType::MdCash: return deleteSymbolCloses(ctx, day, QStringLiteral("N"));
        default: return deleteDailyPrices(ctx, day, r.exchange);
    }
}

qint64 runClosingPriceImport(const ImportContext& ctx, const PriceImportRequest& r) {
    // Deleting comes before any choice of reader and needs no file name. The result is then the
    // number of rows deleted, and 0 is reported as done as well.
    if (r.deleteForTheDay) {
        const int n = deleteForTheDay(ctx, r.fileType, r, r.ltpRates);
        ui::message(ctx.parent, kMessage, QStringLiteral("Closing Price Successfully Deleted"), ui::Icon::Information);
        return n;
    }
    // The exchange is tested before the rates option and the file type, so for BFO and MFO both of
    // those are ignored.
    if (r.exchange == QLatin1String("BFO")) return CSVFile_Import_bse(ctx, r);
    if (r.exchange == QLatin1String("MFO")) return CSVFile_Import_mcx(ctx, r);
    if (r.ltpRates) return RateImport_New(ctx, r.tradeDate, r.fileName);
    // usingLoader matters only for the two F&O files that can be read both ways. The SLBM_BC type
    // leaves the switch and ends in the message below with -1, the same result as a refused
    // import.
    switch (r.fileType) {
        case PriceFileType::CnFo: return r.usingLoader ? CnMktImport_New(ctx, r) : cnmktimport(ctx, r);
        case PriceFileType::MdFo: return r.usingLoader ? mdmktimport_New(ctx, r) : mdmktimport(ctx, r);
        case PriceFileType::Ps03: return ps03import(ctx, r);
        case PriceFileType::CnCash: return cncashimport(ctx, r);
        case PriceFileType::MdCash: return mdcashimport(ctx, r);
        case PriceFileType::Csv: return CSVFile_Import(ctx, r);
        case PriceFileType::SlbmBc: break;
    }
    ui::message(ctx.parent, kValidate,
                QStringLiteral("There is no import for the file type SLBM_BC (SLB Mkt). Nothing was imported."), ui::Icon::Warning);
    return -1;
}

}  // namespace contracts
