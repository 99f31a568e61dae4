#include "masters/contracts/imports/contract_imports.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

#include "common/output/sql_loader.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QString kNse = QStringLiteral("NFO");

struct ContractLine {
    QString type, symbol, name, lot;
    QDate expiry;
};

// A line of the NSE contract file, as both NSE readers check it.
ContractLine nseLine(const TextLine& l) {
    requireFields(l, 8);
    ContractLine c;
    c.type = requireText(l, 1, QStringLiteral("instrument type")).toUpper();
    c.symbol = requireText(l, 2, QStringLiteral("symbol")).toUpper();
    c.expiry = requireDate(l, 3, QStringLiteral("expiry date"), DateForm::DayMonYear);
    requireNumber(l, 4, QStringLiteral("strike price"), true);
    c.lot = requireWhole(l, 7, QStringLiteral("lot size"));
    requireNumber(l, 18, QStringLiteral("closing price"), true);
    c.name = contractName(c.type, c.symbol, c.expiry);
    requireNameFits(l, c.name);
    return c;
}

bool fileRefused(const ImportContext& ctx, const ContractImportRequest& r) {
    if (fileExists(r.fileName)) return false;
    ui::message(ctx.parent, QStringLiteral("Validate"), QStringLiteral("Missing or Invalid File!"), ui::Icon::Information);
    return true;
}

void done(const ImportContext& ctx) {
    ui::message(ctx.parent, QStringLiteral("Message"), QStringLiteral("File Successfully Imported"), ui::Icon::Information);
}

// From the contracts of cont_group (one per contract, its largest lot size): the exchange's
// contracts that differ in type, name or symbol are added with lot size 0, then every contract of
// the exchange that the file names gets the file's lot size. Returns the number added.
qint64 mergeGroupedContracts(const ImportContext& ctx, const QString& exchange) {
    const QString contracts = ctx.table("CONTRACTS");
    const int added = db::execute(
        ctx.db,
        QStringLiteral("INSERT INTO %1 (EXCHANGE, INSTRUMENT_TYPE, CONTNAME, SYMBOL, LOTSIZE, EXPIRYDATE) "
                       "SELECT DISTINCT ?, g.INSTRUMENT_TYPE, g.CONTNAME, g.SYMBOL, 0, g.EXPIRYDATE FROM cont_group g "
                       "WHERE NOT EXISTS (SELECT 1 FROM %1 k WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND "
                       "k.INSTRUMENT_TYPE = g.INSTRUMENT_TYPE AND k.CONTNAME = g.CONTNAME AND k.SYMBOL = g.SYMBOL)")
            .arg(contracts),
        {exchange, exchange});
    db::execute(ctx.db,
                QStringLiteral("UPDATE %1 k SET LOTSIZE = g.LOTSIZE FROM (SELECT CONTNAME, max(LOTSIZE) AS LOTSIZE FROM "
                               "cont_group GROUP BY CONTNAME) g WHERE coalesce(k.EXCHANGE, 'NFO') = ? AND k.CONTNAME = g.CONTNAME")
                    .arg(contracts),
                {exchange});
    return added;
}

// The line-by-line rule: a contract the exchange holds gets the lot size of its last line; one it
// lacks is added when it expires after the date. Returns the number added.
qint64 mergeContractLines(const ImportContext& ctx, const QString& exchange, const QDate& after,
                          const QList<TextLine>& lines, ContractLine (*read)(const TextLine&), bool (*take)(const TextLine&)) {
    QList<ContractLine> contracts;
    QHash<QString, qsizetype> at;
    for (const TextLine& l : lines) {
        if (!take(l)) continue;
        const ContractLine c = read(l);
        const auto it = at.constFind(c.name);
        if (it == at.constEnd()) {
            at.insert(c.name, contracts.size());
            contracts << c;
        } else {
            contracts[*it].lot = c.lot;
        }
    }
    db::Transaction t(ctx.db);
    db::execute(ctx.db,
                "CREATE TEMP TABLE cont_lines (INSTRUMENT_TYPE varchar(10), SYMBOL varchar(20), EXPIRYDATE date, "
                "CONTNAME varchar(30), LOTSIZE numeric, SEQ integer) ON COMMIT DROP");
    qsizetype i = 0;
    db::copyIn(ctx.db, "cont_lines", {"INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "CONTNAME", "LOTSIZE", "SEQ"},
               [&](QStringList& row) {
                   if (i >= contracts.size()) return false;
                   const ContractLine& c = contracts[i];
                   row << c.type << c.symbol << isoDate(c.expiry) << c.name << c.lot << QString::number(i);
                   ++i;
                   return true;
               });
    const QString table = ctx.table("CONTRACTS");
    db::execute(ctx.db,
                QStringLiteral("UPDATE %1 k SET LOTSIZE = n.LOTSIZE FROM cont_lines n WHERE coalesce(k.EXCHANGE, 'NFO') = ? "
                               "AND k.CONTNAME = n.CONTNAME")
                    .arg(table),
                {exchange});
    const int added = db::execute(
        ctx.db,
        QStringLiteral("INSERT INTO %1 (EXCHANGE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE) "
                       "SELECT ?, n.INSTRUMENT_TYPE, n.SYMBOL, n.EXPIRYDATE, n.CONTNAME, n.LOTSIZE FROM cont_lines n "
                       "WHERE n.EXPIRYDATE > ? AND NOT EXISTS (SELECT 1 FROM %1 k WHERE coalesce(k.EXCHANGE, 'NFO') = ? "
                       "AND k.CONTNAME = n.CONTNAME) ORDER BY n.SEQ")
            .arg(table),
        {exchange, after, exchange});
    t.commit();
    return added;
}

bool everyLine(const TextLine&) { return true; }

bool mcxContractLine(const TextLine& l) {
    const QString t = l.field(0).trimmed();
    return t.startsWith(QLatin1String("FUT")) || t.startsWith(QLatin1String("OPT"));
}

ContractLine mcxLine(const TextLine& l) {
    requireFields(l, 19);
    ContractLine c;
    c.type = requireText(l, 0, QStringLiteral("instrument type")).toUpper();
    c.symbol = requireText(l, 4, QStringLiteral("symbol")).toUpper();
    c.expiry = requireDate(l, 9, QStringLiteral("expiry date"), DateForm::Compact);
    c.lot = requireWhole(l, 18, QStringLiteral("lot size"));
    c.name = contractName(c.type, c.symbol, c.expiry);
    requireNameFits(l, c.name);
    return c;
}

QDate requireBoxDate(const ContractImportRequest& r) {
    const QDate d = boxDate(r.date);
    if (!d.isValid()) throw std::runtime_error("Invalid Date");
    return d;
}

QList<loader::Field> nseFields() {
    QList<loader::Field> f = {{"wdate"},      {"instrument_type"}, {"SYMBOL"}, {"EXPIRYDATE"},
                              {"STRIKEPRICE"}, {"OPTIONTYPE"},      {"TEMP1"},  {"lotsize", false}};
    for (int n = 2; n <= 11; ++n) f << loader::Field{QStringLiteral("TEMP%1").arg(n)};
    f << loader::Field{"closprice", false} << loader::Field{"TEMP12"} << loader::Field{"TEMP13"};
    return f;
}

}  // namespace

ContractReader contractReaderFor(const QString& exchange, bool usingLoader) {
    if (exchange == QLatin1String("BFO")) return ContractReader::BseLoader;
    if (exchange == QLatin1String("MFO")) return ContractReader::McxLineByLine;
    return usingLoader ? ContractReader::NseLoader : ContractReader::NseLineByLine;
}

qint64 FOImp(const ImportContext& ctx, const ContractImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        ctx.show(0);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::Optional);
        for (const TextLine& l : lines) nseLine(l);
        if (lines.isEmpty()) return refuseEmpty(ctx);
        StagingHold hold(ctx, "CON_LOADER");
        if (!common::RunSqlLoader(r.fileName, "CON_Loader.sql", "CON_Loader.log", "CON_LOADER", nseFields())) {
            if (hold.held()) showFirstReject(ctx, "CON_Loader.log");
            return -1;
        }
        const QString expiry = QStringLiteral("to_date(EXPIRYDATE, 'DD-Mon-YYYY')");
        db::Transaction t(ctx.db);
        db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE cont_group ON COMMIT DROP AS SELECT upper(INSTRUMENT_TYPE) AS "
                                           "INSTRUMENT_TYPE, upper(INSTRUMENT_TYPE) || upper(SYMBOL) || to_char(%1, "
                                           "'DDMONYYYY') AS CONTNAME, upper(SYMBOL) AS SYMBOL, %1 AS EXPIRYDATE, max(LOTSIZE) "
                                           "AS LOTSIZE FROM %2 GROUP BY 1, 2, 3, 4")
                                .arg(expiry, ctx.table("CON_LOADER")));
        const qint64 added = mergeGroupedContracts(ctx, kNse);
        t.commit();
        done(ctx);
        return added;
    });
}

qint64 importNseLineByLine(const ImportContext& ctx, const ContractImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        const QDate after = requireBoxDate(r);
        ctx.show(0);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        if (lines.isEmpty()) return refuseEmpty(ctx);
        const qint64 added = mergeContractLines(ctx, kNse, after, lines, nseLine, everyLine);
        ctx.show(added);
        done(ctx);
        return added;
    });
}

qint64 FOImp_MCX(const ImportContext& ctx, const ContractImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        const QDate after = requireBoxDate(r);
        ctx.show(0);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::None);
        bool any = false;
        for (const TextLine& l : lines) any = any || mcxContractLine(l);
        if (!any) return refuseEmpty(ctx);
        const qint64 added = mergeContractLines(ctx, r.exchange, after, lines, mcxLine, mcxContractLine);
        ctx.show(added);
        done(ctx);
        return added;
    });
}

qint64 FOImp_BSE(const ImportContext& ctx, const ContractImportRequest& r) {
    return guarded(ctx, [&]() -> qint64 {
        if (fileRefused(ctx, r)) return -1;
        ctx.show(0);
        const QList<TextLine> lines = readTextLines(r.fileName, Quoting::Optional);
        for (const TextLine& l : lines) {
            requireFields(l, 16);
            requireText(l, 3, QStringLiteral("asset"));
            requireDate(l, 12, QStringLiteral("maturity date"), DateForm::DayMonYY);
            requireWhole(l, 15, QStringLiteral("lot size"));
        }
        if (lines.isEmpty()) return refuseEmpty(ctx);
        StagingHold hold(ctx, "CON_LOADER_BSE");
        const QStringList names = {"SERIES",        "PRODUCT",    "TYPE",       "ASSET",      "TEMP1", "STRIKEPRICE", "OPTIONTYPE",
                                   "SERIESCODE",    "SYMBOL",     "TEMP2",      "BASEPR",     "CONTSTARTDATE", "CONTMTRDATE",
                                   "CONTEXDATE",    "CONTEXENDDATE", "LOT",     "TICK",       "TEMP3", "FILLER", "STATUS", "ISIN"};
        QList<loader::Field> fields;
        for (const QString& n : names) fields << loader::Field{n};
        if (!common::RunSqlLoader(r.fileName, "CON_LOADER_BSE.sql", "CON_LOADER_BSE.log", "CON_LOADER_BSE", fields)) {
            if (hold.held()) showFirstReject(ctx, "CON_LOADER_BSE.log");
            return -1;
        }
        // dd-Mon-yy: the two-digit year is of this century.
        const QString expiry = QStringLiteral(
            "to_date(left(CONTMTRDATE, length(CONTMTRDATE) - 2) || '20' || right(CONTMTRDATE, 2), 'DD-Mon-YYYY')");
        db::Transaction t(ctx.db);
        db::execute(ctx.db,
                    QStringLiteral("CREATE TEMP TABLE cont_group ON COMMIT DROP AS SELECT INSTRUMENT_TYPE, INSTRUMENT_TYPE || "
                                   "SYMBOL || to_char(EXPIRYDATE, 'DDMONYYYY') AS CONTNAME, SYMBOL, EXPIRYDATE, max(LOT) AS "
                                   "LOTSIZE FROM (SELECT CASE PRODUCT WHEN 'SF' THEN 'FUTSTK' WHEN 'IF' THEN 'FUTIDX' WHEN "
                                   "'IO' THEN 'OPTIDX' ELSE 'OPTSTK' END AS INSTRUMENT_TYPE, upper(ASSET) AS SYMBOL, %1 AS "
                                   "EXPIRYDATE, LOT FROM %2) s GROUP BY 1, 2, 3, 4")
                        .arg(expiry, ctx.table("CON_LOADER_BSE")));
        const qint64 added = mergeGroupedContracts(ctx, QStringLiteral("BFO"));
        t.commit();
        done(ctx);
        return added;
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
