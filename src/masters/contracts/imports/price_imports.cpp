#include "masters/contracts/imports/price_imports.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <stdexcept>

#include "common/output/sql_loader.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");
const QString kReImport = QStringLiteral("Closing Rates Already imported for this date! Want to ReImport?");
const QString kImported = QStringLiteral("Closing Price Successfully Imported");

// The trade date as the files write it, in capitals: "15MAR2021" and its parts.
QString dateDDMONYYYY(const QDate& d) { return expiryText(d); }
QString dateDDMON(const QDate& d) { return expiryText(d).left(5); }
QString dateWithSeparator(const QDate& d, QChar sep) {
    const QString t = expiryText(d);
    return t.left(2) + sep + t.mid(2, 3) + sep + t.right(4);
}

void success(const ImportContext& ctx, const QString& text) { ui::message(ctx.parent, kMessage, text, ui::Icon::Information); }

bool askReImport(const ImportContext& ctx) {
    return ui::message(ctx.parent, QString(), kReImport, ui::Icon::None, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString leading(const QString& text) { return decimalText(leadingNumber(text)); }

QDate tradeDateOf(const PriceImportRequest& r) {
    const QDate d = boxDate(r.tradeDate);
    if (!d.isValid()) throw std::runtime_error(QStringLiteral("Invalid Date").toStdString());
    return d;
}

// Replaces the day's prices of the exchange with the rows, in one transaction.
void replaceDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange, const QList<PriceRow>& rows) {
    db::Transaction t(ctx.db);
    deleteDailyPrices(ctx, day, exchange);
    insertPrices(ctx, exchange, rows);
    t.commit();
}

// The end of an import of the day's prices: a file with nothing to import is refused; with ask,
// earlier prices of the day are replaced only when the operator says so.
qint64 finishDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange, const QList<PriceRow>& rows,
                         bool ask) {
    if (rows.isEmpty()) return refuseEmpty(ctx);
    if (ask && dailyPriceCount(ctx, day, exchange) > 0 && !askReImport(ctx)) return -1;
    replaceDailyPrices(ctx, day, exchange, rows);
    success(ctx, kImported);
    return rows.size();
}

// Replaces the day's closes of the rows' symbols under the letter, in one transaction.
void replaceSymbolClosesOf(const ImportContext& ctx, const QDate& day, const QString& letter, const QList<SymbolClose>& rows) {
    QStringList symbols;
    for (const SymbolClose& c : rows) symbols << c.symbol;
    db::Transaction t(ctx.db);
    db::execute(ctx.db,
                QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ? AND SYMBOL = ANY "
                               "(string_to_array(?, ','))")
                    .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                {day, letter, symbols.join(QLatin1Char(','))});
    insertSymbolCloses(ctx, rows);
    t.commit();
}

// ---- NSE F&O contract file (F_CN01) ----

struct CnLine {
    QString type, symbol, strike, optionType, lot, rate, close;
    QDate expiry;
};

// The first line's date decides whether the file belongs to the day; every line must carry it.
bool cnFileOfDay(const QList<TextLine>& lines, const QDate& day) {
    return !lines.isEmpty() && readFileDate(lines.first().field(0)) == day;
}

CnLine checkCnLine(const TextLine& l, const QDate& day) {
    requireFields(l, 19);
    if (requireDate(l, 0, QStringLiteral("trade date"), DateForm::DayMonYear) != day)
        throw LineError{l.number, QStringLiteral("field 1 (trade date)"),
                        QStringLiteral("\"%1\" is not the trade date").arg(l.field(0).trimmed())};
    CnLine c;
    c.type = requireText(l, 1, QStringLiteral("instrument type")).toUpper();
    c.symbol = requireText(l, 2, QStringLiteral("symbol")).toUpper();
    c.expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::DayMonYear);
    c.strike = requireNumber(l, 4, QStringLiteral("strike price"), true);
    const QString opt = l.field(5).trimmed();
    c.optionType = opt == QLatin1String("FF") ? QString() : opt;
    c.lot = requireNumber(l, 7, QStringLiteral("lot size"));
    c.rate = requireNumber(l, 17, QStringLiteral("second rate"), true);
    c.close = requireNumber(l, 18, QStringLiteral("closing price"), true);
    requireNameFits(l, contractName(c.type, c.symbol, c.expiry));
    return c;
}

const char* const kCnRowsTable =
    "CREATE TEMP TABLE cn_rows (WDATE date, INSTRUMENT_TYPE varchar(6), SYMBOL varchar(20), EXPIRYDATE date, "
    "CONTNAME varchar(30), STRIKEPRICE numeric, OPTIONTYPE varchar(2), LOTSIZE numeric, CLOSPRICE numeric, "
    "RATE_OPTION numeric) ON COMMIT DROP";

// From the rows of cn_rows: the day's prices, the contracts the master lacks, every lot size of
// the file, and the near-month lot size of each symbol. Returns the number of distinct contracts.
qint64 applyCnRows(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    const QDate near = nearMonth(ctx.db, ctx.owner, day);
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
    db::execute(ctx.db, QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE) "
                                       "SELECT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE FROM cn_contracts c "
                                       "WHERE NOT EXISTS (SELECT 1 FROM %1 k WHERE k.CONTNAME = c.CONTNAME)")
                            .arg(ctx.table("CONTRACTS")));
    db::execute(ctx.db, QStringLiteral("UPDATE %1 k SET LOTSIZE = c.LOTSIZE FROM cn_contracts c WHERE k.CONTNAME = c.CONTNAME")
                            .arg(ctx.table("CONTRACTS")));
    if (near.isValid()) {
        const QString nearLots =
            QStringLiteral("(SELECT SYMBOL, max(LOTSIZE) AS LOTSIZE FROM cn_contracts WHERE date_trunc('month', EXPIRYDATE) = "
                           "date_trunc('month', ?::date) GROUP BY SYMBOL)");
        db::execute(ctx.db,
                    QStringLiteral("UPDATE %1 f SET LOTSIZE = c.LOTSIZE FROM %2 c WHERE f.INSTRUMENT = c.SYMBOL")
                        .arg(ctx.table("FOMTMPER"), nearLots),
                    {near});
        db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (INSTRUMENT, LOTSIZE, MTMVALPER) SELECT c.SYMBOL, c.LOTSIZE, 10 FROM %2 c "
                                   "WHERE NOT EXISTS (SELECT 1 FROM %1 f WHERE f.INSTRUMENT = c.SYMBOL)")
                        .arg(ctx.table("FOMTMPER"), nearLots),
                    {near});
    }
    return db::scalar(ctx.db, "SELECT count(*) FROM cn_contracts").toLongLong();
}

QList<CnLine> checkCnFile(const QList<TextLine>& lines, const QDate& day) {
    QList<CnLine> out;
    out.reserve(lines.size());
    for (const TextLine& l : lines) out << checkCnLine(l, day);
    return out;
}

// ---- MCX and BSE bhavcopy lines ----

bool fuOrOpt(const QString& type) { return type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT")); }
QString noBlanks(const QString& s) { return QString(s).remove(QLatin1Char(' ')); }

}  // namespace

const QStringList& priceFileTypeCaptions() {
    static const QStringList captions = {"CN File(F&O Mkt)", "CN File(Cash Mkt)", "PS03 File", "MD File(F&O Mkt)",
                                         "MD File(Cash Mkt)", "CSV File", "SLBM_BC (SLB Mkt)"};
    return captions;
}

PriceFileType priceFileTypeOf(const QString& caption) {
    const int i = static_cast<int>(priceFileTypeCaptions().indexOf(caption));
    return i < 0 ? PriceFileType::CnFo : static_cast<PriceFileType>(i);
}

// ---------------------------------------------------------------------------------------------

qint64 cnmktimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (!cnFileOfDay(lines, day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Doesn't Belongs To Given Date"), ui::Icon::Warning);
        const QList<CnLine> rows = checkCnFile(lines, day);
        ctx.show(rows.size());
        db::Transaction t(ctx.db);
        db::execute(ctx.db, kCnRowsTable);
        qsizetype i = 0;
        db::copyIn(ctx.db, "cn_rows",
                   {"WDATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "CONTNAME", "STRIKEPRICE", "OPTIONTYPE", "LOTSIZE",
                    "CLOSPRICE", "RATE_OPTION"},
                   [&](QStringList& row) {
                       if (i >= rows.size()) return false;
                       const CnLine& c = rows[i++];
                       row << isoDate(day) << c.type << c.symbol << isoDate(c.expiry)
                           << contractName(c.type, c.symbol, c.expiry) << c.strike << c.optionType << c.lot << c.close
                           << c.rate;
                       return true;
                   });
        const qint64 contractsHandled = applyCnRows(ctx, day, r.exchange);
        t.commit();
        ctx.show(contractsHandled);
        success(ctx, kImported);
        return contractsHandled;
    });
}

qint64 CnMktImport_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::Optional);
        if (!cnFileOfDay(lines, day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Doesn't Belongs To Given Date"), ui::Icon::Warning);
        checkCnFile(lines, day);

        StagingHold hold(ctx, "CN_LOADER");
        QList<loader::Field> fields = {{"wdate"}, {"instrument_type"}, {"SYMBOL"}, {"EXPIRYDATE"}, {"STRIKEPRICE"},
                                       {"OPTIONTYPE"}, {"TEMP1"}, {"lotsize", false}};
        for (int n = 2; n <= 11; ++n) fields << loader::Field{QStringLiteral("TEMP%1").arg(n)};
        fields << loader::Field{"closprice", false} << loader::Field{"TEMP12"} << loader::Field{"TEMP13"};
        if (!common::RunSqlLoader(r.fileName, "CN_Loader.sql", "CN_Loader.log", "CN_LOADER", fields)) {
            if (hold.held()) showFirstReject(ctx, "CN_Loader.log");
            return -1;
        }
        db::Transaction t(ctx.db);
        db::execute(ctx.db, kCnRowsTable);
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
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        if (!QFileInfo(r.fileName).fileName().startsWith(day.toString(QStringLiteral("ddMM"))))
            return refuseWith(ctx, kValidate, QStringLiteral("File Does not Belong to given Date!"), ui::Icon::Information);
        QList<PriceRow> rows;
        for (const TextLine& l : readTextLines(r.fileName, Quoting::None)) {
            requireFields(l, 11);
            if (l.field(3).trimmed().isEmpty()) continue;  // no contract without an expiry
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 3, QStringLiteral("expiry date"));
            p.contractName = contractName(l.field(1).trimmed(), l.field(2).trimmed(), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leading(l.field(4));
            p.close = requireNumber(l, 10, QStringLiteral("closing price"));
            p.optionType = l.field(5).trimmed();
            rows << p;
            ctx.show(rows.size());
        }
        return finishDailyPrices(ctx, day, r.exchange, rows, false);
    });
}

qint64 mdmktimport_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        qint64 priced = 0;
        for (const TextLine& l : readTextLines(r.fileName, Quoting::Optional)) {
            if (l.field(3).trimmed().isEmpty()) continue;
            requireFields(l, 11);
            const QDate expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::Compact);
            requireNameFits(l, contractName(l.field(1).trimmed(), l.field(2).trimmed(), expiry));
            requireNumber(l, 10, QStringLiteral("closing price"));
            ++priced;
        }
        if (priced == 0) return refuseEmpty(ctx);

        StagingHold hold(ctx, "CN_LOADER");
        const QList<loader::Field> fields = {{"TEMP8"},      {"instrument_type"}, {"SYMBOL"}, {"EXPIRYDATE"}, {"STRIKEPRICE"},
                                             {"OPTIONTYPE"}, {"TEMP1"},           {"TEMP2"},  {"TEMP4"},      {"closprice", false},
                                             {"TEMP5"},      {"TEMP6"},           {"TEMP7"},  {"TEMP13"}};
        if (!common::RunSqlLoader(r.fileName, "CN_sqlfile_md.sql", "CN_sqlfile_md.log", "CN_LOADER", fields)) {
            if (hold.held()) showFirstReject(ctx, "CN_sqlfile_md.log");
            return -1;
        }
        const QString expiry = QStringLiteral("to_date(replace(replace(EXPIRYDATE, ' ', ''), '-', ''), 'DDMonYYYY')");
        db::Transaction t(ctx.db);
        deleteDailyPrices(ctx, day, r.exchange);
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
        success(ctx, kImported);
        return n;
    });
}

// ---------------------------------------------------------------------------------------------

qint64 CSVFile_Import(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        if (QFileInfo(r.fileName).fileName().mid(2, 5).toUpper() != dateDDMON(day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Does not Belong to given Date!"), ui::Icon::Information);
        QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (!lines.isEmpty()) lines.removeFirst();  // the header
        QList<PriceRow> rows;
        for (const TextLine& l : lines) {
            requireFields(l, 9);
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 2, QStringLiteral("expiry date"), DateForm::DayMonYear);
            p.contractName = contractName(l.field(0).trimmed(), l.field(1).trimmed(), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leading(l.field(3));
            const QString option = l.field(4).trimmed();
            p.optionType = option == QLatin1String("XX") ? QStringLiteral("FX") : option;
            p.close = requireNumber(l, 8, QStringLiteral("closing price"));
            rows << p;
            ctx.show(rows.size());
        }
        return finishDailyPrices(ctx, day, r.exchange, rows, true);
    });
}

// ---------------------------------------------------------------------------------------------

qint64 cncashimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (lines.isEmpty() || lines.first().field(0).trimmed().toUpper() != dateWithSeparator(day, QLatin1Char('-')))
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date"), ui::Icon::Warning);
        const QString letter = exchangeLetter(r.exchange);
        QList<SymbolClose> rows;
        QSet<QString> seen;
        for (const TextLine& l : lines) {
            if (requireDate(l, 0, QStringLiteral("date")) != day) continue;
            requireFields(l, 20);
            const QString symbol = requireText(l, 2, QStringLiteral("symbol"));
            if (seen.contains(symbol)) continue;  // one close per symbol: the first line's
            seen.insert(symbol);
            rows << SymbolClose{day, symbol, leading(l.field(19)), letter};
            ctx.show(rows.size());
        }
        if (rows.isEmpty()) return refuseEmpty(ctx);
        db::Transaction t(ctx.db);
        deleteSymbolCloses(ctx, day, letter);
        insertSymbolCloses(ctx, rows);
        t.commit();
        success(ctx, kImported);
        return rows.size();
    });
}

qint64 mdcashimport(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (r.fileName.trimmed().isEmpty())
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing!"), ui::Icon::Warning);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        QList<SymbolClose> rows;
        QSet<QString> seen;
        qint64 read = 0;
        for (const TextLine& l : lines) {
            requireFields(l, 3);
            if (l.field(0).trimmed() == QLatin1String("NORMAL") && l.field(2).trimmed() == QLatin1String("EQ")) {
                requireFields(l, 8);
                const QString symbol = requireText(l, 1, QStringLiteral("symbol"));
                if (!seen.contains(symbol)) {
                    seen.insert(symbol);
                    rows << SymbolClose{day, symbol, leading(l.field(7).trimmed()), QString()};
                }
            }
            ctx.show(++read);
        }
        if (rows.isEmpty()) return refuseEmpty(ctx);
        db::Transaction t(ctx.db);
        // The file is the NSE cash market's: only the closes under letter N are replaced.
        deleteSymbolCloses(ctx, day, QStringLiteral("N"));
        insertSymbolCloses(ctx, rows);
        db::execute(ctx.db,
                    QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE) SELECT DISTINCT t.EXPIRYDATE, t.SYMBOL, 0 FROM %2 t "
                                   "WHERE t.EXPIRYDATE = ? AND t.SYMBOL IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %1 c "
                                   "WHERE c.WDATE = ? AND c.SYMBOL = t.SYMBOL)")
                        .arg(ctx.table("FOSYMBOLCLOSPRICE"), ctx.table("SLBTRNMAST")),
                    {day, day});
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
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        if (!fileExists(r.fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("Missing or Invalid File Name!"), ui::Icon::Information);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (lines.isEmpty() || readFileDate(lines.first().field(0)) != day)
            return refuseWith(ctx, kValidate, QStringLiteral("File Does not Belong to Given Date!"), ui::Icon::Information);
        QList<PriceRow> rows;
        QSet<QString> seen;
        for (const TextLine& l : lines) {
            requireFields(l, 9);
            if (!l.field(8).startsWith(QLatin1String("SLB"))) continue;
            requireFields(l, 33);
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 10, QStringLiteral("expiry date"), DateForm::DayMonYear);
            // SLB contracts are traded and kept as stock futures; their prices carry the same name.
            p.contractName = contractName(QStringLiteral("FUTSTK"), l.field(9).trimmed(), p.expiry);
            requireNameFits(l, p.contractName);
            if (seen.contains(p.contractName)) continue;  // the first account's line gives the price
            seen.insert(p.contractName);
            p.strike = QStringLiteral("0");
            p.close = leading(l.field(32));
            rows << p;
            ctx.show(rows.size());
        }
        if (rows.isEmpty()) return refuseEmpty(ctx);
        QStringList names;
        for (const PriceRow& p : rows) names << p.contractName;
        db::Transaction t(ctx.db);
        db::execute(ctx.db,
                    QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND (CONTNAME LIKE 'SLB%' "
                                   "OR CONTNAME = ANY (string_to_array(?, ',')))")
                        .arg(ctx.table("FODAILYPRICE")),
                    {day, exchangeCode(r.exchange), names.join(QLatin1Char(','))});
        insertPrices(ctx, r.exchange, rows);
        t.commit();
        success(ctx, QStringLiteral("File Imported Successfully!"));
        return rows.size();
    });
}

// ---------------------------------------------------------------------------------------------

qint64 RateImport_New(const ImportContext& ctx, const QString& tradeDate, const QString& fileName) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = boxDate(tradeDate);
        if (!day.isValid()) throw std::runtime_error("Invalid Date");
        if (!fileExists(fileName))
            return refuseWith(ctx, kValidate, QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
        if (QFileInfo(fileName).completeBaseName().right(9).toUpper() != dateDDMONYYYY(day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date"), ui::Icon::Warning);
        static const QString header = QStringLiteral("TimeOfLogging");
        qint64 snapshots = 0;
        for (const TextLine& l : readTextLines(fileName, Quoting::Optional)) {
            if (l.text.left(13) == header) continue;
            requireFields(l, 14);
            const QString time = l.field(0).trimmed();
            if (!QTime::fromString(time, QStringLiteral("H:mm:ss")).isValid())
                throw LineError{l.number, QStringLiteral("field 1 (time of logging)"),
                                QStringLiteral("\"%1\" is not a time H:MM:SS").arg(time)};
            if (l.field(4).trimmed().isEmpty() || l.field(5).trimmed().isEmpty()) continue;  // never priced
            const QDate expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::Compact);
            requireNameFits(l, contractName(l.field(1).trimmed(), l.field(2).trimmed(), expiry));
            if (l.field(4).trimmed() != QLatin1String("XX")) requireNumber(l, 4, QStringLiteral("strike price"));
            requireNumber(l, 12, QStringLiteral("last traded price"), true);
            requireNumber(l, 13, QStringLiteral("closing price"), true);
            ++snapshots;
        }
        if (snapshots == 0) return refuseEmpty(ctx);

        StagingHold hold(ctx, "LOADER_FORATE");
        const QStringList names = {"TIMEOFLOGGING", "INSTRUMENT", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                                   "CALEVEL", "BOOKTYPE", "VOLTRADEDTODAY", "LASTTRADEDQTY", "HIGHPRICE", "LOWPRICE",
                                   "LASTTRADEDPRICE", "CLOSINGPRICE", "OPENPRICE", "BUYPRICE1", "BUYQTY1", "BUYPRICE2",
                                   "BUYQTY2", "BUYPRICE3", "BUYQTY3", "BUYPRICE4", "BUYQTY4", "BUYPRICE5", "BUYQTY5",
                                   "SELLPRICE1", "SELLQTY1", "SELLPRICE2", "SELLQTY2", "SELLPRICE3", "SELLQTY3", "SELLPRICE4",
                                   "SELLQTY4", "SELLPRICE5", "SELLQTY5", "CORPORATEACTION", "CURRENTOI"};
        QList<loader::Field> fields;
        for (const QString& n : names) fields << loader::Field{n};
        if (!common::RunSqlLoader(fileName, "imp_forate.sql", "imp_forate.log", "LOADER_FORATE", fields, 1000,
                                  loader::When{1, 13, header})) {
            if (hold.held()) showFirstReject(ctx, "imp_forate.log");
            return -1;
        }
        db::Transaction t(ctx.db);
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
    if (!day.isValid()) throw std::runtime_error("Invalid Date");
    const QString letter = exchangeLetter(exchange);
    const QString expiring = QStringLiteral(
        "FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND EXPIRYDATE = WDATE AND coalesce(STRIKEPRICE, 0) = 0")
                                 .arg(ctx.table("FODAILYPRICE"));
    if (!db::exists(ctx.db, QStringLiteral("SELECT 1 ") + expiring, {day, exchangeCode(exchange)})) {
        ctx.show(0);
        ui::message(ctx.parent, kValidate,
                    QStringLiteral("No future expiring on this date has a closing price. Nothing was changed."),
                    ui::Icon::Warning);
        return false;
    }
    if (symbolCloseCount(ctx, day, letter) > 0 && !askReImport(ctx)) return false;
    db::Transaction t(ctx.db);
    deleteSymbolCloses(ctx, day, letter);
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
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (lines.isEmpty() || lines.first().field(0).toUpper() != dateWithSeparator(day, QLatin1Char(' ')))
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date "), ui::Icon::Warning);
        if (r.expiryDayBse) {
            if (!ImportClosingRatesFromDailyPrice(ctx, r.tradeDate, r.exchange)) return -1;
            success(ctx, QStringLiteral("Expiry Date Closing Price Successfully Imported"));
            return 0;
        }
        if (r.expiryRate2) {
            // The underlying's close of the contracts expiring today, one row per symbol.
            QList<SymbolClose> rows;
            QSet<QString> seen;
            for (const TextLine& l : lines) {
                requireFields(l, 8);
                if (requireDate(l, 7, QStringLiteral("expiry date"), DateForm::DayMonYear) != day) continue;
                requireFields(l, 23);
                const QString symbol = noBlanks(l.field(6));
                if (symbol.isEmpty()) throw LineError{l.number, QStringLiteral("field 7 (symbol)"), QStringLiteral("it is empty")};
                if (seen.contains(symbol)) continue;
                seen.insert(symbol);
                rows << SymbolClose{day, symbol, leading(noBlanks(l.field(22))), QStringLiteral("B")};
            }
            ctx.show(lines.size());
            if (rows.isEmpty()) return refuseEmpty(ctx);
            if (symbolCloseCount(ctx, day, QStringLiteral("B")) > 0 && !askReImport(ctx)) return -1;
            replaceSymbolClosesOf(ctx, day, QStringLiteral("B"), rows);
            success(ctx, kImported);
            return lines.size();
        }
        QList<PriceRow> rows;
        for (const TextLine& l : lines) {
            requireFields(l, 15);
            const QString code = noBlanks(l.field(4));
            // Futures take the types the BSE contract import gives them, so prices meet their contracts.
            const QString type = QString(code.mid(1, 1) == QLatin1String("O") ? "OPT" : "FUT") +
                                 (code.left(1) == QLatin1String("I") ? "IDX" : "STK");
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 7, QStringLiteral("expiry date"), DateForm::DayMonYear);
            p.contractName = contractName(type, noBlanks(l.field(6)), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leading(l.field(8));
            p.optionType = noBlanks(l.field(9));
            if (p.optionType.isEmpty()) p.optionType = QStringLiteral("FX");
            p.close = requireNumber(l, 14, QStringLiteral("closing price"));
            rows << p;
            ctx.show(rows.size());
        }
        return finishDailyPrices(ctx, day, r.exchange, rows, true);
    });
}

// ---------------------------------------------------------------------------------------------

qint64 CSVFile_Import_mcx(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        if (QFileInfo(r.fileName).fileName().startsWith(QLatin1String("MS"))) return CSVFile_Import_mcx_New(ctx, r);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (lines.isEmpty() || lines.first().field(0).trimmed().toUpper() != dateDDMONYYYY(day))
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date "), ui::Icon::Warning);
        if (r.expiryRateMfo) {
            // The underlying's close on its expiry day is its expiring future's close.
            QList<SymbolClose> rows;
            QSet<QString> seen;
            for (const TextLine& l : lines) {
                requireFields(l, 5);
                if (!noBlanks(l.field(4)).startsWith(QLatin1String("FUT"))) continue;
                requireFields(l, 21);
                if (requireDate(l, 6, QStringLiteral("expiry date"), DateForm::Compact) != day) continue;
                const QString symbol = noBlanks(l.field(5));
                if (symbol.isEmpty() || seen.contains(symbol)) continue;
                seen.insert(symbol);
                rows << SymbolClose{day, symbol, leading(noBlanks(l.field(20))), QStringLiteral("M")};
                ctx.show(rows.size());
            }
            if (rows.isEmpty()) return refuseEmpty(ctx);
            replaceSymbolClosesOf(ctx, day, QStringLiteral("M"), rows);
            success(ctx, kImported);
            return rows.size();
        }
        QList<PriceRow> rows;
        for (const TextLine& l : lines) {
            requireFields(l, 5);
            const QString type = noBlanks(l.field(4));
            if (!fuOrOpt(type)) continue;
            requireFields(l, 21);
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 6, QStringLiteral("expiry date"), DateForm::Compact);
            p.contractName = contractName(type, noBlanks(l.field(5)), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leading(l.field(8));
            p.optionType = noBlanks(l.field(9));
            if (p.optionType.isEmpty()) p.optionType = QStringLiteral("FX");
            p.close = requireNumber(l, 20, QStringLiteral("closing price"));
            rows << p;
            ctx.show(rows.size());
        }
        return finishDailyPrices(ctx, day, r.exchange, rows, true);
    });
}

qint64 CSVFile_Import_mcx_New(const ImportContext& ctx, const PriceImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        const QDate day = tradeDateOf(r);
        ctx.show(0);
        if (!fileExists(r.fileName)) return refuseWith(ctx, kValidate, QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
        QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (!lines.isEmpty()) lines.removeFirst();  // the header
        // The date is read whatever order of day and month separators the workstation wrote it in.
        if (lines.isEmpty() || readFileDate(lines.first().field(0)) != day)
            return refuseWith(ctx, kValidate, QStringLiteral("File Dosn't Belongs To Given Date "), ui::Icon::Warning);
        QList<PriceRow> rows;
        for (const TextLine& l : lines) {
            requireFields(l, 3);
            const QString type = noBlanks(l.field(2));
            if (!fuOrOpt(type)) continue;
            requireFields(l, 13);
            PriceRow p;
            p.wdate = day;
            p.expiry = requireDate(l, 4, QStringLiteral("expiry date"));
            p.contractName = contractName(type, noBlanks(l.field(3)), p.expiry);
            requireNameFits(l, p.contractName);
            p.strike = leading(l.field(5));
            p.optionType = noBlanks(l.field(6));
            if (p.optionType.isEmpty()) p.optionType = QStringLiteral("FX");
            p.close = requireNumber(l, 12, QStringLiteral("closing price"));
            rows << p;
            ctx.show(rows.size());
        }
        return finishDailyPrices(ctx, day, r.exchange, rows, true);
    });
}

// ---------------------------------------------------------------------------------------------

int deleteForTheDay(const ImportContext& ctx, PriceFileType type, const PriceImportRequest& r, bool ltp) {
    const QDate day = tradeDateOf(r);
    if (ltp) return db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE WDATE = ?").arg(ctx.table("FODAILYPRICE_NEW")), {day});
    if (r.exchange == QLatin1String("MFO"))
        return r.expiryRateMfo ? deleteSymbolCloses(ctx, day, QStringLiteral("M")) : deleteDailyPrices(ctx, day, r.exchange);
    if (r.exchange == QLatin1String("BFO"))
        return r.expiryDayBse || r.expiryRate2 ? deleteSymbolCloses(ctx, day, QStringLiteral("B"))
                                               : deleteDailyPrices(ctx, day, r.exchange);
    switch (type) {
        case PriceFileType::CnCash: return deleteSymbolCloses(ctx, day, exchangeLetter(r.exchange));
        case PriceFileType::MdCash: return deleteSymbolCloses(ctx, day, QStringLiteral("N"));
        default: return deleteDailyPrices(ctx, day, r.exchange);
    }
}

}  // namespace contracts
