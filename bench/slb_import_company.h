#pragma once
// The company the SLB trade import benchmarks work in, and the raw COPY they are measured beside.
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "bench_company.h"
#include "platform/db/db.h"
#include "slb_trade_file.h"

namespace bench {

class QuietInstaller : public schema::Reporter {
public:
    void stepFailed(schema::Phase, int step, const QString& d) override { std::fprintf(stderr, "step %d: %s\n", step, qPrintable(d)); }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
};

// A fresh company `owner` logged in as the administrator, with the file's clients (PAR_CODE
// CL00000.., short name CID0000..), the exchange "BRK" and own account "PRO1", the normal settlement
// SL001 of the trade week, the return settlement of each series (REV_SETTNO SLR30nn and SETTFILE
// SR30nn), the transfer to the main book on, and RAW_TRADES of `rawColumns` text columns.
inline QSqlDatabase slbImportCompany(const QString& owner, const tradefile::SlbFile& spec, int rawColumns) {
    QuietInstaller quiet;
    QSqlDatabase d = freshCompany(owner, quiet);
    common::Session& session = common::session();
    session.Con1 = d;
    session.user = owner;
    session.LoginUserId = QStringLiteral("ADMIN");
    const QString o = owner;
    db::execute(d, QStringLiteral("INSERT INTO %1.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM) SELECT 'CL' || lpad(g::text, 5, '0'), 'Client ' || g, "
                                  "'CID' || lpad(g::text, 4, '0') FROM generate_series(0, %2) g").arg(o).arg(spec.clients - 1));
    db::execute(d, QStringLiteral("INSERT INTO %1.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('BRK', 'Exchange'), ('PRO1', 'Own account')").arg(o));
    db::execute(d, QStringLiteral("INSERT INTO %1.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES ('SL001', DATE '2026-12-14', DATE '2026-12-18')").arg(o));
    for (int series = 1; series <= spec.series; ++series) {
        const QDate expiry = tradefile::expiryOf(spec, series);
        const QString sett = QString::number(3000 + series);
        db::execute(d, QStringLiteral("INSERT INTO %1.REV_SETTNO (TYPE, EXPDATE, NSESETTNO) VALUES (?, ?, ?)").arg(o),
                    {QString::number(series), expiry, QStringLiteral("SLR") + sett});
        db::execute(d, QStringLiteral("INSERT INTO %1.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES (?, ?, ?)").arg(o),
                    {QStringLiteral("SR") + sett, expiry, expiry});
    }
    // The exchange legs go to "BRK", each SLB exchange's clearing member.
    for (const char* exchange : {"SLB", "BSLB"})
        if (!db::exists(d, QStringLiteral("SELECT 1 FROM %1.PARA_FIXES WHERE EXCHANGE = ?").arg(o), {QLatin1String(exchange)}))
            db::execute(d, QStringLiteral("INSERT INTO %1.PARA_FIXES (EXCHANGE) VALUES (?)").arg(o), {QLatin1String(exchange)});
    db::execute(d, QStringLiteral("UPDATE %1.PARA_FIXES SET FOCMID = 'BRK' WHERE EXCHANGE IN ('SLB', 'BSLB')").arg(o));
    db::execute(d, QStringLiteral("UPDATE %1.PARA_FIXES SET TRFMAIN = 'Y' WHERE EXCHANGE = 'SLB'").arg(o));
    if (!db::tableExists(d, o, QStringLiteral("SLBCTRNMAST")))
        db::execute(d, QStringLiteral("CREATE TABLE %1.SLBCTRNMAST AS SELECT * FROM %1.SLBTRNMAST WITH NO DATA").arg(o));
    QStringList cols;
    for (int i = 1; i <= rawColumns; ++i) cols << QStringLiteral("F%1 text").arg(i);
    db::execute(d, QStringLiteral("CREATE TABLE %1.RAW_TRADES (%2)").arg(o, cols.join(QStringLiteral(", "))));
    return d;
}

// The file copied by psql into owner.RAW_TRADES (emptied first): the milliseconds, or -1 when
// psql failed.
inline double rawCopyMs(const QSqlDatabase& d, const QString& owner, const QString& file) {
    db::execute(d, QStringLiteral("TRUNCATE %1.RAW_TRADES").arg(owner));
    QElapsedTimer timer;
    timer.start();
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"),
                                        QStringLiteral("\\copy %1.RAW_TRADES FROM '%2' WITH (FORMAT csv)").arg(owner, file)});
    psql.waitForFinished(-1);
    return psql.exitCode() == 0 ? timer.nsecsElapsed() / 1e6 : -1;
}

// The floor of a run's writes: the rows the run left in `tables` (owner's tables, as they stand)
// written again by COPY, each into a table of the same definition with its indexes and triggers:
// an empty copy made LIKE a table named in `likeTables` (FLOOR_<table>), the table itself emptied
// otherwise, all in one transaction, rolled back, or committed when `keep` is set so that the rows
// it wrote can be checked. The rows are set aside into files of `folder` beforehand, outside the
// time. The milliseconds of each COPY, or an empty list when psql failed.
inline std::vector<double> copyFloorMs(const QSqlDatabase& d, const QString& owner, const QStringList& tables, const QStringList& likeTables,
                                       const QString& folder, bool keep = false) {
    QStringList script{QStringLiteral("\\set ON_ERROR_STOP on"), QStringLiteral("BEGIN;")};
    QStringList copies;
    for (const QString& table : tables) {
        QStringList columns;
        db::Query q(d, QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a WHERE a.attrelid = CAST(lower(?) AS regclass) AND a.attnum > 0 "
                                      "AND NOT a.attisdropped AND a.attgenerated = '' ORDER BY a.attnum"),
                    {owner + QLatin1Char('.') + table});
        while (q.next()) columns << q.text(0);
        const QString file = QDir(folder).filePath(table + QStringLiteral(".copy"));
        const QString list = columns.join(QStringLiteral(", "));
        QProcess out;
        out.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"),
                                           QStringLiteral("\\copy (SELECT %1 FROM %2.%3) TO '%4'").arg(list, owner, table, file)});
        out.waitForFinished(-1);
        if (out.exitCode() != 0) return {};
        QString target = owner + QLatin1Char('.') + table;
        if (likeTables.contains(table)) {
            target = owner + QStringLiteral(".FLOOR_") + table;
            script << QStringLiteral("CREATE TABLE %1 (LIKE %2.%3 INCLUDING ALL);").arg(target, owner, table);
        } else {
            script << QStringLiteral("TRUNCATE %1;").arg(target);
        }
        copies << QStringLiteral("\\copy %1 (%2) FROM '%3'").arg(target, list, file);
    }
    script << QStringLiteral("\\timing on") << copies << QStringLiteral("\\timing off") << (keep ? QStringLiteral("COMMIT;") : QStringLiteral("ROLLBACK;"));
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-X")});
    psql.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (psql.exitCode() != 0) return {};
    std::vector<double> ms;
    const QRegularExpression time(QStringLiteral("^Time: ([0-9.]+) ms"), QRegularExpression::MultilineOption);
    for (auto m = time.globalMatch(QString::fromUtf8(psql.readAllStandardOutput())); m.hasNext();) ms.push_back(m.next().captured(1).toDouble());
    return ms.size() == size_t(tables.size()) ? ms : std::vector<double>{};
}

// The columns of a staged row that a file floor writes (fileFloorMs), in this order; the others
// stay empty, as the imports of the benchmarks' files leave them.
inline const QString kFloorStaged = QStringLiteral(
    "TRADENO, ORDERNO, USERID, TRADE_DATE, TRADE_TIME, ORDER_TIME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, "
    "SECURITYNAME, TRADEPRICE, NETPRICE, TRN_QTY, BUYSELLIND, TRADESTATUS, ORGCLIENTID, CLIENTCODE, TMID, TRN_CTCLID, BOOKTYPE, "
    "BOOKTYPENAME, MKT_TYPE, OPENCLOSFLAG, TRN_BROK, BROKFLAG, IMP_FLAG, STAGE_LINE");

// The indexes of the staging table `stage`: whether each is unique, and its method and keys
// ("USING btree (tradeno, ...)").
inline QList<std::pair<bool, QString>> stageIndexes(const QSqlDatabase& d, const QString& owner, const QString& stage) {
    QList<std::pair<bool, QString>> out;
    db::Query q(d, QStringLiteral("SELECT i.indisunique, substr(pg_get_indexdef(i.indexrelid), strpos(pg_get_indexdef(i.indexrelid), ' USING ') + 1) "
                                  "FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indrelid JOIN pg_catalog.pg_namespace n "
                                  "ON n.oid = c.relnamespace WHERE n.nspname = lower(?) AND c.relname = lower(?) ORDER BY i.indexrelid"),
                {owner, stage});
    while (q.next()) out.append({q.value(0).toBool(), q.text(1)});
    return out;
}

// The floor of an import's writes from its file, by statements of the benchmark's own: the file's
// lines sent by COPY into a temporary table floor_raw (LINE, the line's number from 1, and its
// `fields` comma-parted fields f1, f2, ...; no field of the benchmarks' files is quoted), the day's
// staged rows written from them into a staging table of the same definition as the run's `stage`
// (its indexes, built once the rows are in) by `trades`, a SELECT over floor_raw r giving kFloorStaged's columns,
// then both books emptied and each given, from those rows in the order of the file's lines, the
// client's legs (the line's side and quantity) and then the exchange's (the broker code `broker`
// on the other side, at the trade price, no brokerage), each with its serial drawn from the
// company's sequence; in one transaction under the import's memory settings, rolled back. The
// milliseconds of the load and the writes. Before the rollback the staged rows and each book's
// rows are checked against the run's (set aside outside the time), serials by their order
// (`what` names the run).
inline double fileFloorMs(const QSqlDatabase& d, const QString& owner, const QString& stage, const QString& what, const QString& file,
                          int fields, const QString& trades, const QString& broker = QStringLiteral("BRK")) {
    const QStringList books{QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")};
    auto t = [&owner](const QString& table) { return owner + QLatin1Char('.') + table; };
    db::execute(d, QStringLiteral("DROP TABLE IF EXISTS %1, %2, %3")
                       .arg(t(QStringLiteral("KEEP_STAGE")), t(QStringLiteral("KEEP_SLBTRNMAST")), t(QStringLiteral("KEEP_SLBCTRNMAST"))));
    db::execute(d, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(t(QStringLiteral("KEEP_STAGE")), t(stage)));
    for (const QString& book : books)
        db::execute(d, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(t(QStringLiteral("KEEP_") + book), t(book)));
    QStringList raw, rawTyped;
    for (int f = 1; f <= fields; ++f) {
        raw << QStringLiteral("f%1").arg(f);
        rawTyped << QStringLiteral("f%1 text").arg(f);
    }
    QFile lines(file);
    if (!lines.open(QIODevice::ReadOnly)) return -1;
    // A trade's columns in a book, beside the leg's own (the exchange as the staged row has it, not
    // the book's default).
    const QString trade = QStringLiteral(
        "TRADENO, ORDERNO, USERID, TRADE_DATE, TRADE_TIME, ORDER_TIME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, "
        "SECURITYNAME, TRADEPRICE, TRADESTATUS, ORGCLIENTID, TMID, TRN_CTCLID, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, OPENCLOSFLAG, EXCHANGE");
    const QString legColumns = trade + QStringLiteral(", CLIENTCODE, TRN_QTY, BUYSELLIND, NETPRICE, TRN_BROK, BROKROUND, TRN_SLNO");
    const QString serial = QStringLiteral("nextval('%1')").arg(t(QStringLiteral("SYSDBSEQUENCE")));
    const QString legs[] = {
        QStringLiteral("CLIENTCODE, TRN_QTY, BUYSELLIND, NETPRICE, TRN_BROK, NULL, ") + serial,
        QStringLiteral("'%1', -TRN_QTY, CASE WHEN BUYSELLIND = '1' THEN '2' ELSE '1' END, TRADEPRICE, 0, 0, ").arg(broker) + serial};
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(d);
    // The memory the import's run gives its sorts and hashes.
    db::LocalSettings::untilTransactionEnds(d, {{QStringLiteral("work_mem"), QStringLiteral("64MB")},
                                                {QStringLiteral("maintenance_work_mem"), QStringLiteral("256MB")}});
    db::execute(d, QStringLiteral("CREATE TEMP TABLE floor_raw (LINE bigint GENERATED ALWAYS AS IDENTITY, %1)").arg(rawTyped.join(QStringLiteral(", "))));
    // The file in blocks of whole lines, each line's commas made COPY's tabs.
    QByteArray carry;
    db::copyInText(d, QStringLiteral("floor_raw"), raw, [&](QByteArray& rows) {
        QByteArray block = carry + lines.read(db::kCopyChunk);
        const bool last = lines.atEnd();
        const qsizetype end = last ? block.size() : block.lastIndexOf('\n') + 1;
        carry = block.mid(end);
        block.truncate(end);
        block.replace("\r", "").replace("\\", "\\\\").replace(',', '\t');
        if (!block.isEmpty() && !block.endsWith('\n')) block += '\n';
        rows += block;
        return !last;
    });
    // The staging table's indexes are built once its rows are in, as a bulk load does.
    db::execute(d, QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL EXCLUDING INDEXES)").arg(t(QStringLiteral("FLOOR_STAGE")), t(stage)));
    db::execute(d, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM (%3) x").arg(t(QStringLiteral("FLOOR_STAGE")), kFloorStaged, trades));
    for (const auto& [unique, method] : stageIndexes(d, owner, stage))
        db::execute(d, QStringLiteral("CREATE %1INDEX ON %2 %3").arg(unique ? QStringLiteral("UNIQUE ") : QString(), t(QStringLiteral("FLOOR_STAGE")), method));
    for (const QString& book : books) {
        db::execute(d, QStringLiteral("TRUNCATE %1").arg(t(book)));
        for (const QString& leg : legs)
            db::execute(d, QStringLiteral("INSERT INTO %1 (%2) SELECT %3, %4 FROM %5 ORDER BY STAGE_LINE")
                               .arg(t(book), legColumns, trade, leg, t(QStringLiteral("FLOOR_STAGE"))));
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    checkResult(qPrintable(QStringLiteral("%1's staged rows against its floor's").arg(what)),
                rowsChecksum(d, QStringLiteral("SELECT s FROM %1 s").arg(t(QStringLiteral("KEEP_STAGE")))),
                rowsChecksum(d, QStringLiteral("SELECT s FROM %1 s").arg(t(QStringLiteral("FLOOR_STAGE")))));
    for (const QString& book : books) {
        // Each row hashed by the parallel workers, its columns named (made JSON it hashed ten times
        // slower), and only the hashes and serials sorted for the serials' order (the hash a sort
        // key, so that the workers make it): the leader sorting and hashing whole rows alone took
        // minutes.
        const QString columns = columnsBesideSerials(d, t(book), QStringLiteral("b"));
        auto rows = [&](const QString& table) {
            return rowsChecksum(d, QStringLiteral("SELECT h, rank() OVER (ORDER BY TRN_SLNO, h) FROM "
                                                  "(SELECT md5(CAST(ROW(%1) AS text)) AS h, b.TRN_SLNO FROM %2 b) b")
                                       .arg(columns, t(table)));
        };
        checkResult(qPrintable(QStringLiteral("%1's %2 against its floor's").arg(what, book)), rows(QStringLiteral("KEEP_") + book), rows(book));
    }
    tx.rollback();
    return ms;
}

// For proving a change of the import writes the same rows: with VELMORA_BENCH_DUMP naming a folder,
// the server writes every row of `tables` there as `<tag>_<table>.txt` (COPY text), to be
// compared sorted between two builds.
inline void dumpRows(const QSqlDatabase& d, const QString& owner, const QString& tag, const QStringList& tables) {
    const QString folder = qEnvironmentVariable("VELMORA_BENCH_DUMP");
    if (folder.isEmpty()) return;
    for (const QString& table : tables)
        db::execute(d, QStringLiteral("COPY %1.%2 TO '%3'").arg(owner, table, QDir(folder).filePath(tag + QLatin1Char('_') + table + QStringLiteral(".txt"))));
}

}  // namespace bench
