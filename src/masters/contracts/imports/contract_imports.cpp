#include "masters/contracts/imports/contract_imports.h"

#include <stdexcept>
#include <vector>

#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QString kNse = QStringLiteral("NFO");

// Digits of the columns the checked numbers go into: LOTSIZE numeric(8) of the contracts and the
// NSE staging table, LOT numeric(7) of the BSE staging table, prices numeric(14,2) there.
constexpr int kLotDigits = 8;
constexpr int kBseLotDigits = 7;
constexpr int kStagedPriceDigits = 12;

// A file of many contracts is grouped and sorted in memory rather than in files of the server;
// the setting ends with the transaction.
void sortInMemory(const ImportContext& ctx) { db::execute(ctx.db, "SET LOCAL work_mem = '64MB'"); }

// The merge meets the exchange's contracts by hash whatever the planner guesses. Where the
// contract master was emptied and vacuumed, its statistics count no row, and the planner would
// test each contract of the file against the master in nested loops: every test reads again
// every row the merge has added so far, so a file of 200,000 new contracts took minutes.
db::LocalSettings byHash(const ImportContext& ctx) {
    return db::LocalSettings(ctx.db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
}

struct ContractLine {
    QString type, symbol, name, lot;
    QDate expiry;
};

// The contract of a line of the NSE contract file, as the file writes it.
struct NseContract {
    QStringView type, symbol, lot;
    QDate expiry;
};

// A line of the NSE contract file, as both NSE readers check it. Through the loader the staging
// columns check the strike and the closing price (prices: false), as the layout has it.
NseContract checkNseLine(const TextLine& l, bool prices = true) {
    requireFields(l, 8);
    NseContract c;
    c.type = instrumentTypeView(l, 1);
    c.symbol = namePartView(l, 2, QStringLiteral("symbol"), true);
    c.expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::DayMonYear);
    if (prices) requireNumber(l, 4, QStringLiteral("strike price"), true, kStagedPriceDigits);
    c.lot = requireWhole(l, 7, QStringLiteral("lot size"), kLotDigits);
    if (prices) requireNumber(l, 18, QStringLiteral("closing price"), true, kStagedPriceDigits);
    if (c.type.size() + c.symbol.size() + 9 > 30)
        requireNameFits(l, contractName(c.type.toString().toUpper(), c.symbol.toString().toUpper(), c.expiry));
    requireNoControl(l);
    return c;
}

ContractLine nseLine(const TextLine& l) {
    const NseContract n = checkNseLine(l);
    ContractLine c;
    c.type = n.type.toString().toUpper();
    c.symbol = n.symbol.toString().toUpper();
    c.expiry = n.expiry;
    c.lot = n.lot.toString();
    c.name = contractName(c.type, c.symbol, c.expiry);
    return c;
}

// The loader's hook for the NSE contract file: each record checked as above, its type and symbol
// staged in capitals (of the ASCII letters, as the database's upper() takes them under the C
// collation) and its expiry as DD-MON-YYYY, so that the lines of one contract stage alike and
// the merge groups the staged columns as they stand.
class NseStagingHook {
public:
    QString operator()(qint64 record, QList<QStringView>& fields) {
        const NseContract c = checkNseLine(TextLine(static_cast<int>(record), fields), false);
        text_.resize(static_cast<size_t>(c.type.size() + c.symbol.size() + 11));
        char16_t* w = text_.data();
        fields[1] = capitals(c.type, w);
        fields[2] = capitals(c.symbol, w);
        // The expiry is d-Mon-yyyy or dd-Mon-yyyy (checked): a day of one digit gets its zero.
        char16_t* const expiry = w;
        if (fields[3].size() == 10) *w++ = u'0';
        capitals(fields[3], w);
        fields[3] = QStringView(expiry, w - expiry);
        return QString();
    }

private:
    static QStringView capitals(QStringView v, char16_t*& w) {
        char16_t* const from = w;
        for (QChar ch : v) {
            const char16_t u = ch.unicode();
            *w++ = u >= u'a' && u <= u'z' ? char16_t(u - u'a' + u'A') : u;
        }
        return QStringView(from, w - from);
    }
    std::vector<char16_t> text_;  // the rewritten fields of the record at hand
};

bool fileRefused(const ImportContext& ctx, const ContractImportRequest& r) {
    if (fileExists(r.fileName)) return false;
    ui::message(ctx.parent, QStringLiteral("Validate"), QStringLiteral("Missing or Invalid File!"), ui::Icon::Information);
    return true;
}

void done(const ImportContext& ctx) {
    ui::message(ctx.parent, QStringLiteral("Message"), QStringLiteral("File Successfully Imported"), ui::Icon::Information);
}

// The contracts of a loaded file (grouped: one row per contract with INSTRUMENT_TYPE, CONTNAME,
// SYMBOL, EXPIRYDATE and LOTSIZE, the largest lot size of its lines; the instrument types have
// six characters, so a name is one contract) merged into the exchange's contracts: a contract of
// the exchange that the file names takes the file's lot size, written only where it differs; a
// contract that differs in type, name or symbol from every contract of the exchange is added
// with its lot size. Two statements in the caller's transaction: the first changes no type, name
// or symbol, so the second sees the same contracts as the first. Returns the number added.
qint64 mergeGroupedContracts(const ImportContext& ctx, const QString& exchange, const QString& grouped) {
    sortInMemory(ctx);
    const db::LocalSettings hashed = byHash(ctx);
    // With no contract of the exchange the join ends before the file's contracts are grouped.
    db::execute(ctx.db,
                QStringLiteral("UPDATE %1 k SET LOTSIZE = g.LOTSIZE FROM (%2) g WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND "
                               "k.CONTNAME = g.CONTNAME AND k.LOTSIZE IS DISTINCT FROM g.LOTSIZE")
                    .arg(ctx.table("CONTRACTS"), grouped),
                {exchange});
    // OFFSET 0: each contract's name is made once, for the test and the row alike.
    return db::execute(
        ctx.db,
        QStringLiteral("INSERT INTO %1 (EXCHANGE, INSTRUMENT_TYPE, CONTNAME, SYMBOL, LOTSIZE, EXPIRYDATE) "
                       "SELECT ?, g.INSTRUMENT_TYPE, g.CONTNAME, g.SYMBOL, g.LOTSIZE, g.EXPIRYDATE FROM (%2 OFFSET 0) g "
                       "WHERE NOT EXISTS (SELECT 1 FROM %1 k WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND "
                       "k.INSTRUMENT_TYPE = g.INSTRUMENT_TYPE AND k.CONTNAME = g.CONTNAME AND k.SYMBOL = g.SYMBOL)")
            .arg(ctx.table("CONTRACTS"), grouped),
        {exchange, exchange});
}

struct MergedLines {
    qint64 taken = -1;  // the file's contract lines; -1: the file held none (the reason shown)
    qint64 added = 0;   // the contracts added
};

// The line-by-line rule: the lines are checked and copied as they are read, then in one
// statement a contract the exchange holds gets the lot size of its last line, written only
// where it differs, and one it lacks is added by its first line, with the lot size of its last,
// when it expires after the date.
MergedLines mergeContractLines(const ImportContext& ctx, const QString& exchange, const QDate& after, const QString& path,
                               ContractLine (*read)(const TextLine&), bool (*take)(const TextLine&)) {
    db::Transaction t(ctx.db);
    db::execute(ctx.db,
                "CREATE TEMP TABLE cont_lines (INSTRUMENT_TYPE varchar(6), SYMBOL varchar(20), EXPIRYDATE date, "
                "CONTNAME varchar(30), LOTSIZE numeric(8), SEQ integer) ON COMMIT DROP");
    LineReader in(path);
    const qint64 lines = streamRows(ctx, "cont_lines", {"INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "CONTNAME", "LOTSIZE", "SEQ"},
                                    [&](QStringList& row) {
                                        while (in.next()) {
                                            const TextLine& l = in.line();
                                            if (!take(l)) continue;
                                            const ContractLine c = read(l);
                                            row << c.type << c.symbol << isoDate(c.expiry) << c.name << c.lot
                                                << QString::number(l.number);
                                            return true;
                                        }
                                        return false;
                                    });
    if (lines == 0) return {refuseEmpty(ctx), 0};
    sortInMemory(ctx);
    const db::LocalSettings hashed = byHash(ctx);
    const qint64 added = db::execute(
        ctx.db,
        QStringLiteral("WITH f AS (SELECT DISTINCT ON (CONTNAME) CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SEQ, "
                       "last_value(LOTSIZE) OVER (PARTITION BY CONTNAME ORDER BY SEQ ROWS BETWEEN UNBOUNDED PRECEDING AND "
                       "UNBOUNDED FOLLOWING) AS LOTSIZE FROM cont_lines ORDER BY CONTNAME, SEQ), "
                       "u AS (UPDATE %1 k SET LOTSIZE = f.LOTSIZE FROM f WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND "
                       "k.CONTNAME = f.CONTNAME AND k.LOTSIZE IS DISTINCT FROM f.LOTSIZE) "
                       "INSERT INTO %1 (EXCHANGE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE) "
                       "SELECT ?, f.INSTRUMENT_TYPE, f.SYMBOL, f.EXPIRYDATE, f.CONTNAME, f.LOTSIZE FROM f WHERE f.EXPIRYDATE > ? "
                       "AND NOT EXISTS (SELECT 1 FROM %1 k WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND k.CONTNAME = f.CONTNAME) "
                       "ORDER BY f.SEQ")
            .arg(ctx.table("CONTRACTS")),
        {exchange, exchange, after, exchange});
    t.commit();
    return {lines, added};
}

bool everyLine(const TextLine&) { return true; }

bool mcxContractLine(const TextLine& l) {
    const QStringView t = l.field(0).trimmed();
    return t.startsWith(QLatin1String("FUT")) || t.startsWith(QLatin1String("OPT"));
}

ContractLine mcxLine(const TextLine& l) {
    requireFields(l, 19);
    ContractLine c;
    c.type = instrumentType(l, 0);
    c.symbol = namePart(l, 4, QStringLiteral("symbol"), Blanks::Trimmed, true).toUpper();
    c.expiry = requireDate(l, 9, QStringLiteral("expiry date"), DateForm::Compact);
    c.lot = requireWhole(l, 18, QStringLiteral("lot size"), kLotDigits).toString();
    c.name = contractName(c.type, c.symbol, c.expiry);
    requireNameFits(l, c.name);
    requireNoControl(l);
    return c;
}

void bseLine(const TextLine& l) {
    requireFields(l, 16);
    namePart(l, 3, QStringLiteral("asset"), Blanks::Trimmed, true);
    requireDate(l, 12, QStringLiteral("maturity date"), DateForm::DayMonYY);
    requireWhole(l, 15, QStringLiteral("lot size"), kBseLotDigits);
    requireNoControl(l);
}

QDate requireBoxDate(const ContractImportRequest& r) {
    const QDate d = boxDate(r.date);
    if (!d.isValid()) throw std::runtime_error("Invalid Date");
    return d;
}

StagingSpec nseStaging() {
    return {.table = "CON_LOADER",
            .controlFile = "CON_Loader.sql",
            .logFile = "CON_Loader.log",
            .fields = fCn01Fields(),
            // The strike and the closing price are staged only for their columns to refuse a value
            // that is not a number or does not fit.
            .read = {"INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "LOTSIZE", "CLOSPRICE"}};
}

StagingSpec bseStaging() {
    return {.table = "CON_LOADER_BSE",
            .controlFile = "CON_LOADER_BSE.sql",
            .logFile = "CON_LOADER_BSE.log",
            .fields = trimmedFields({"SERIES", "PRODUCT", "TYPE", "ASSET", "TEMP1", "STRIKEPRICE", "OPTIONTYPE", "SERIESCODE",
                                     "SYMBOL", "TEMP2", "BASEPR", "CONTSTARTDATE", "CONTMTRDATE", "CONTEXDATE", "CONTEXENDDATE",
                                     "LOT", "TICK", "TEMP3", "FILLER", "STATUS", "ISIN"}),
            .read = {"PRODUCT", "ASSET", "CONTMTRDATE", "LOT"}};
}

// Loads the file into its staging table and merges the grouped contracts into the exchange's.
qint64 importThroughLoader(const ImportContext& ctx, const ContractImportRequest& r, const StagingSpec& spec,
                           const loader::RecordHook& hook, const QString& exchange, const QString& grouped) {
    if (fileRefused(ctx, r)) return -1;
    ctx.show(0);
    StagingLoad staging(ctx, spec);
    // The load and the merge commit once; the staging table's hold outlasts the transaction.
    db::Transaction t(ctx.db);
    const qint64 loaded = staging.load(r.fileName, hook);
    if (loaded < 0) return -1;
    if (loaded == 0) return refuseEmpty(ctx);
    const qint64 added = mergeGroupedContracts(ctx, exchange, grouped);
    t.commit();
    // "Records": the file's records the run took, as the loader's log counts them (and as a
    // line-by-line run counts its lines).
    ctx.show(loaded);
    done(ctx);
    return added;
}

}  // namespace

ContractReader contractReaderFor(const QString& exchange, bool usingLoader) {
    if (exchange == QLatin1String("BFO")) return ContractReader::BseLoader;
    if (exchange == QLatin1String("MFO")) return ContractReader::McxLineByLine;
    return usingLoader ? ContractReader::NseLoader : ContractReader::NseLineByLine;
}

qint64 FOImp(const ImportContext& ctx, const ContractImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        // The hook stages the expiry as DD-MON-YYYY: without its dashes it is the expiry part of
        // the name. The date is read once per contract.
        const QString grouped =
            QStringLiteral("SELECT INSTRUMENT_TYPE, INSTRUMENT_TYPE || SYMBOL || replace(EXPIRYDATE, '-', '') AS CONTNAME, SYMBOL, "
                           "EXPIRYDATE::date AS EXPIRYDATE, LOTSIZE FROM (SELECT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, "
                           "max(LOTSIZE) AS LOTSIZE FROM %1 GROUP BY INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE) s")
                .arg(ctx.table("CON_LOADER"));
        return importThroughLoader(ctx, r, nseStaging(), NseStagingHook(), kNse, grouped);
    });
}

qint64 importNseLineByLine(const ImportContext& ctx, const ContractImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        const QDate after = requireBoxDate(r);
        ctx.show(0);
        const MergedLines merged = mergeContractLines(ctx, kNse, after, r.fileName, nseLine, everyLine);
        if (merged.taken < 0) return -1;
        // "Records": the file's contract lines taken, whether they added a contract, changed a
        // lot size or changed nothing, as through the loader.
        ctx.show(merged.taken);
        done(ctx);
        return merged.added;
    });
}

qint64 FOImp_MCX(const ImportContext& ctx, const ContractImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        const QDate after = requireBoxDate(r);
        ctx.show(0);
        const MergedLines merged = mergeContractLines(ctx, r.exchange, after, r.fileName, mcxLine, mcxContractLine);
        if (merged.taken < 0) return -1;
        // "Records": the file's contract lines taken, whether they added a contract, changed a
        // lot size or changed nothing, as through the loader.
        ctx.show(merged.taken);
        done(ctx);
        return merged.added;
    });
}

qint64 FOImp_BSE(const ImportContext& ctx, const ContractImportRequest& r) {
    return refusing(ctx, [&]() -> qint64 {
        // dd-Mon-yy: the two-digit year is of this century.
        const QString expiry = QStringLiteral(
            "to_date(left(CONTMTRDATE, length(CONTMTRDATE) - 2) || '20' || right(CONTMTRDATE, 2), 'DD-Mon-YYYY')");
        const QString grouped =
            QStringLiteral("SELECT INSTRUMENT_TYPE, INSTRUMENT_TYPE || SYMBOL || to_char(EXPIRYDATE, 'DDMONYYYY') AS CONTNAME, "
                           "SYMBOL, EXPIRYDATE, max(LOT) AS LOTSIZE FROM (SELECT CASE PRODUCT WHEN 'SF' THEN 'FUTSTK' WHEN "
                           "'IF' THEN 'FUTIDX' WHEN 'IO' THEN 'OPTIDX' ELSE 'OPTSTK' END AS INSTRUMENT_TYPE, upper(ASSET) AS "
                           "SYMBOL, %1 AS EXPIRYDATE, LOT FROM %2) s GROUP BY 1, 2, 3, 4")
                .arg(expiry, ctx.table("CON_LOADER_BSE"));
        return importThroughLoader(ctx, r, bseStaging(), checking(bseLine), QStringLiteral("BFO"), grouped);
    });
}

qint64 runContractImport(const ImportContext& ctx, const ContractImportRequest& r) {
    switch (contractReaderFor(r.exchange, r.usingLoader)) {
        case ContractReader::BseLoader: return FOImp_BSE(ctx, r);
        case ContractReader::McxLineByLine: return FOImp_MCX(ctx, r);
        case ContractReader::NseLoader: return FOImp(ctx, r);
        case ContractReader::NseLineByLine: return importNseLineByLine(ctx, r);
    }
    return -1;
}

}  // namespace contracts
