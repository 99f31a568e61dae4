// The "As on Date" net position of 1,000,000 SLB trades of 10,000 clients, every contract priced,
// built and written to report.txt as the window's Export does, beside its floor (the report's rows
// by plain statements) and one bare GROUP BY of client and contract over the same trades in the
// same run, both under the settings the report's statement runs with; the lines of the report.txt
// the export wrote (its rows read in slices of clients and merged) must be the floor's rows, in
// the report's order.
// Needs PG* pointing at a running server (scripts/local-db start); works in a company schema of its
// own and writes into a temporary program folder.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "reports/positions/net_position.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
constexpr int kContracts = 50;
// Each client trades 10 of the 50 contracts, 10 trades each: 100,000 report rows at full size.
constexpr int kContractsPerClient = 10;
const QString kOwner = QStringLiteral("BENCH_NETPOS");
const QDate kDay(2026, 12, 16);
const QString kDayText = QStringLiteral("16-12-2026");

long& peakKb() {
    static long n = -1;
    return n;
}
qint64& reportBytes() {
    static qint64 n = 0;
    return n;
}
// The report.txt the last export wrote.
QString& reportPath() {
    static QString path;
    return path;
}
long& groups() {
    static long n = 0;
    return n;
}

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// A company with the day's trades on 50 contracts of one expiry, and one closing price per
// contract on the day.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "CONTRACTS", "FODAILYPRICE"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT 'FUTSTKS' || s || '30DEC2026', 'FUTSTK', 'S' || s, DATE '2026-12-30', 100, 'SLB' "
                   "FROM generate_series(1, ?) s",
                {kContracts});
    db::execute(d, "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXPIRYDATE, EXCHANGE) "
                   "SELECT ?, 'FUTSTKS' || s || '30DEC2026', 0, 'XX', 100 + s * 3.25, DATE '2026-12-30', 'SLB' "
                   "FROM generate_series(1, ?) s",
                {kDay, kContracts});
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, FOBROKFLAG, FOSTAX, FONSETAX, MOBILENOS) "
                   "SELECT 'C' || c, 'Client ' || c, CASE WHEN c % 7 = 0 THEN 'P' ELSE 'C' END, 'Y', "
                   "CASE WHEN c % 3 = 0 THEN 'Y' ELSE 'N' END, '98' || lpad(c::text, 8, '0') FROM generate_series(1, ?) c",
                {clients()});
    // Trade n is client n % clients; its k-th trade (k = n / clients) is on one of the client's
    // ten contracts, spread over the fifty.
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, BROKROUND, USERID, BOOKTYPE) "
                   "SELECT n, 'C' || (n % c.k + 1), ?, 'SLB', '11', 'FUTSTK', 'S' || s.k, 'FUTSTKS' || s.k || '30DEC2026', "
                   "DATE '2026-12-30', 'XX', 0, CASE WHEN n % 3 = 0 THEN -100 ELSE 100 END * (1 + n % 4), 100 + (n % 997) * 0.35, "
                   "100 + (n % 997) * 0.35, round((1 + n % 4) * (100 + (n % 997) * 0.35) * 0.03, 2), 0, 'U' || n % 20, '01' "
                   "FROM generate_series(0, ? - 1) n CROSS JOIN LATERAL (SELECT ?::int AS k) c "
                   "CROSS JOIN LATERAL (SELECT (n % c.k + (n / c.k) % ? * 5) % ? + 1 AS k) s",
                {kDay, clients() * kTradesPerClient, clients(), kContractsPerClient, kContracts});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "CONTRACTS", "FODAILYPRICE"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

positions::NetPositionFilter asOnFilter() {
    positions::NetPositionFilter f;
    f.asOn = true;
    f.dateFrom = f.dateTo = f.priceDate = kDayText;
    f.exchange = QStringLiteral("SLB");
    return f;
}

// What the window's Export does: the closing-price check, then the report built, its rows read
// and written as paginated text to report.txt of the program folder.
double exportReport() {
    QElapsedTimer timer;
    timer.start();
    const positions::NetPositionFilter f = asOnFilter();
    benchmark::DoNotOptimize(positions::doubledClosingRates(f.priceDate, f.exchange));
    const QString path = common::ExportReport(positions::netPositionRequest(f), common::ExportFormat::PaginatedText,
                                              positions::netPositionLinesPerPage(), 15, true);
    const double ms = timer.elapsed();
    reportBytes() = QFileInfo(path).size();
    reportPath() = path;
    return ms;
}

// The rough floor: the trades grouped by client and contract in one statement, every row read.
double bareAggregation() {
    QElapsedTimer timer;
    timer.start();
    db::Query q(QSqlDatabase::database(QStringLiteral("bench")),
                "SELECT CLIENTCODE, SECURITYNAME, sum(TRN_QTY), sum(TRN_QTY * TRADEPRICE + TRN_BROK) FROM " + t("SLBTRNMAST") +
                    " WHERE TRADE_DATE <= ? AND EXPIRYDATE >= ? GROUP BY CLIENTCODE, SECURITYNAME",
                {kDay, kDay});
    long rows = 0;
    while (q.next()) {
        benchmark::DoNotOptimize(q.text(0));
        benchmark::DoNotOptimize(q.text(1));
        benchmark::DoNotOptimize(q.dec(2));
        benchmark::DoNotOptimize(q.dec(3));
        ++rows;
    }
    const double ms = timer.elapsed();
    groups() = rows;
    return ms;
}

// The floor: the plainest statement giving the report's rows: the same trades grouped by the
// report's keys with the sums its columns need (bought, sold and net quantity and value,
// brokerage, turnover), each group joined to its client, its closing price and the company's and
// the exchange's parameter rows, every column the report's rows carry, in the report's order;
// `part` narrows the trades.
QString reportFloor(const QString& part = {}) {
    const QString v = QStringLiteral("(TRN_QTY * TRADEPRICE + coalesce(TRN_BROK, 0))");
    const QString rate = QStringLiteral(
        "CASE WHEN m.FONSETAX = 'Y' THEN coalesce(m.TURNTAXPERFO, dr.FONSETAX) * CASE WHEN coalesce(m.FOBROKFLAG, 'C') = 'C' THEN 1 "
        "WHEN m.FOBROKFLAG = 'P' THEN -1 ELSE 0 END ELSE 0 END");
    return "SELECT 'N' AS showmargin, 'N' AS client_break, DATE '2026-12-16' AS asondate, g.CLIENTCODE AS code, m.PAR_NAME AS name, "
           "g.INSTRUMENT_TYPE AS ins, CASE WHEN left(g.INSTRUMENT_TYPE, 3) = 'FUT' THEN 'FUTURE' WHEN left(g.INSTRUMENT_TYPE, 3) = 'OPT' "
           "THEN 'OPTION' END AS fo, trim(g.SYMBOL) AS symbol, g.EXPIRYDATE AS expirydate, g.OPTIONTYPE AS optiontype, "
           "g.STRIKEPRICE AS strikeprice, coalesce(g.BQ, 0) AS purqty, coalesce(g.BV, 0) AS pur_value, -coalesce(g.SQ, 0) AS saleqty, "
           "abs(coalesce(g.SV, 0)) AS sale_value, g.NQ AS net_qty, CASE WHEN g.NQ = 0 THEN 0 WHEN g.NQ > 0 THEN g.NV / g.NQ "
           "ELSE abs(g.NV) / abs(g.NQ) END AS avgrate, -g.NV AS net_value, coalesce(c.CLOSPRICE, 0) AS close_rate, "
           "g.NQ * coalesce(c.CLOSPRICE, 0) - g.NV AS mtm, CASE m.FOBROKFLAG WHEN 'C' THEN g.BR WHEN 'P' THEN -g.BR ELSE 0 END AS brok, "
           "CASE WHEN coalesce(m.FOSTAX, 'Y') = 'Y' THEN g.SB * pa.STAXPER / 100 ELSE 0 END AS stax, coalesce(g.TV, 0) AS turnover, "
           "coalesce(g.TV, 0) * " + rate + " AS turnper, pa.COMPANY AS company, pa.ADD1 AS add1, pa.ADD2 AS add2, pa.ADD3 AS add3, "
           "pa.ADD4 AS add4, pa.PHNOS AS phnos, '1' AS summtype, m.MOBILENOS AS mobilenos, 'N' AS finbalreq, 0 AS finbal, "
           "NULL::text AS branchind, NULL::text AS groupclient, 'N' AS brsumm, 'N' AS nov "
           "FROM (SELECT CLIENTCODE, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, "
           "sum(TRN_QTY) FILTER (WHERE TRN_QTY > 0) AS BQ, sum(" + v + ") FILTER (WHERE TRN_QTY > 0) AS BV, "
           "sum(TRN_QTY) FILTER (WHERE TRN_QTY < 0) AS SQ, sum(" + v + ") FILTER (WHERE TRN_QTY < 0) AS SV, sum(TRN_QTY) AS NQ, sum(" + v +
           ") AS NV, coalesce(sum(TRN_BROK), 0) AS SB, sum(abs(TRN_BROK)) AS BR, sum(abs(TRN_QTY) * (TRADEPRICE + coalesce(STRIKEPRICE, 0))) "
           "FILTER (WHERE TRADESTATUS IN ('11', '12')) AS TV FROM " + t("SLBTRNMAST") +
           " WHERE TRADE_DATE <= ? AND EXPIRYDATE >= ? AND EXCHANGE = ?" + part + " GROUP BY 1, 2, 3, 4, 5, 6, 7) g JOIN " + t("PARTYMST") +
           " m ON m.PAR_CODE = g.CLIENTCODE LEFT JOIN " + t("FODAILYPRICE") +
           " c ON c.WDATE = ? AND c.CONTNAME = g.SECURITYNAME AND c.EXCHANGE = ? CROSS JOIN (SELECT * FROM " + t("PARA") +
           " LIMIT 1) pa CROSS JOIN (SELECT FONSETAX FROM " + t("PARA_FIXES") +
           " WHERE EXCHANGE = ? LIMIT 1) dr ORDER BY code, ins, symbol, expirydate, optiontype, strikeprice";
}
QVariantList reportFloorArgs() { return {kDay, kDay, QStringLiteral("SLB"), kDay, QStringLiteral("SLB"), QStringLiteral("SLB")}; }

// The floor with as many processes as the report's statement has: one statement per process, each
// on its share of the clients (client n with n % processes), all at once. One statement for all of
// them, with the same workers, hands the leader partial groups of nearly every key from each
// worker, and the report (grouped in slices of whole clients) ran below it.
double reportFloorAlone(const bench::Settings& settings) {
    return bench::inSessions(
        settings, [](int i, int n) { return reportFloor(QStringLiteral(" AND substr(CLIENTCODE, 2)::int % %1 = %2").arg(n).arg(i)); },
        reportFloorArgs());
}

// What the last export printed, line by line in its order: under each client's heading its
// contracts' lines (instrument, symbol, expiry, option type, then the strike, bought and sold
// quantity and value, net quantity and value, closing price, MTM, brokerage and turnover tax),
// then the client's total line, and at the end the grand total: each line's place among them, its
// kind (D, T, G), its client and its fields. The file's columns stand at fixed places, one space
// apart, an empty value blank (the turnover tax of a client without its rate); a total leaves the
// closing price blank.
constexpr int kContractWidths[] = {6, 10, 10, 3};
constexpr int kAmountWidths[] = {9, 9, 13, 9, 13, 9, 13, 10, 13, 11, 10};
constexpr int kAmounts = sizeof(kAmountWidths) / sizeof(int);
QString printedLines() {
    QStringList columns{QStringLiteral("LINE bigint"), QStringLiteral("KIND text"), QStringLiteral("CODE text")};
    for (const char* c : {"INS", "SYMBOL", "EXPIRY", "OPT"}) columns << QLatin1String(c) + QStringLiteral(" text");
    for (int n = 1; n <= kAmounts; ++n) columns << QStringLiteral("N%1 text").arg(n);
    static const QRegularExpression heading(QStringLiteral("^(C[0-9]+)$")), contract(QStringLiteral("^\\S+ +\\S+ +[0-9]{2}-[0-9]{2}-[0-9]{4} ")),
        total(QStringLiteral("^Total (C[0-9]+) "));
    QString client;
    qint64 place = 0;
    return bench::fileRows(
        conn(), QStringLiteral("printed_lines"), columns.join(QStringLiteral(", ")), {reportPath()},
        [&](const QString& line, QList<QStringList>& rows) {
            QStringList row;
            int at = 0;
            const auto field = [&](int width) {
                row << line.mid(at, width).trimmed();
                at += width + 1;
            };
            if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch()) {
                client = m.captured(1);
                return;
            }
            if (contract.match(line).hasMatch()) {
                row << QString::number(++place) << QStringLiteral("D") << client;
                for (int w : kContractWidths) field(w);
            } else if (const QRegularExpressionMatch m = total.match(line); m.hasMatch() || line.startsWith(QLatin1String("Grand Total "))) {
                row << QString::number(++place) << QLatin1String(m.hasMatch() ? "T" : "G") << m.captured(1) << QString() << QString()
                    << QString() << QString();
                for (int w : kContractWidths) at += w + 1;
            } else {
                return;
            }
            for (int w : kAmountWidths) field(w);
            rows << row;
        },
        "SELECT * FROM printed_lines");
}

// The same lines from the floor's rows, numbered in the report's order: each client's contracts,
// then its total (the amounts summed unrounded, the turnover tax 0 where the client has none), and
// last the grand total; each amount as the file prints it, rounded to its places, or #s across its
// column where it does not fit.
QString floorLines() {
    const QString quantities = QStringLiteral("purqty, pur_value, saleqty, sale_value, net_qty, net_value");
    QStringList sums;
    for (const QString& c : quantities.split(QStringLiteral(", "))) sums << QStringLiteral("sum(%1)").arg(c);
    const QString totals = sums.join(QStringLiteral(", ")) + QStringLiteral(", NULL::numeric, sum(mtm), sum(brok), coalesce(sum(turnper), 0)");
    const auto rounded = [](const QString& c, int places) {
        const int width = kAmountWidths[c.mid(1).toInt() - 1];
        return QStringLiteral("CASE WHEN length(round(%1, %2)::text) > %3 THEN repeat('#', %3) ELSE round(%1, %2)::text END")
            .arg(c)
            .arg(places)
            .arg(width);
    };
    QStringList amounts{rounded(QStringLiteral("a1"), 2)};
    for (int n = 2; n <= kAmounts; ++n) amounts << rounded(QStringLiteral("a%1").arg(n), n == 2 || n == 4 || n == 6 ? 0 : 2);
    const QString sql =
        "WITH f AS (" + reportFloor() + "), lines AS ("
        "SELECT 'D' AS kind, code, 0 AS part, ins, symbol, to_char(expirydate, 'DD-MM-YYYY') AS expiry, optiontype AS opt, expirydate, "
        "strikeprice AS a1, " + quantities + ", close_rate, mtm, brok, turnper FROM f "
        "UNION ALL SELECT 'T', code, 1, NULL, NULL, NULL, NULL, NULL, NULL, " + totals + " FROM f GROUP BY code "
        "UNION ALL SELECT 'G', NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, " + totals + " FROM f) "
        "SELECT row_number() OVER (ORDER BY part = 2, code, part, ins, symbol, expirydate, opt, a1), kind, code, ins, symbol, expiry, opt, " +
        amounts.join(QStringLiteral(", ")) + " FROM lines l(kind, code, part, ins, symbol, expiry, opt, expirydate, a1, a2, a3, a4, a5, a6, a7, a8, "
        "a9, a10, a11)";
    return bench::rowsChecksum(conn(), sql, reportFloorArgs());
}

// Each report run is paired with its floor and the bare statement right after it, so that all
// meet the same load of a shared machine; the goals are the medians of the ratios. Both run
// under the settings the report's statement had, read from the server during an untimed run.
void BM_NetPositionExport(benchmark::State& state) {
    const QSqlDatabase d = conn();
    const bench::Settings settings = bench::settingsOfRun(d, [] { exportReport(); });
    std::printf("      %-44s %s\n", "the report runs under", qPrintable(bench::settingsText(settings)));
    bench::resetPeak();
    for (auto _ : state) {
        const double run = exportReport();
        state.PauseTiming();
        const double bare = bench::underSettings(d, settings, bareAggregation);
        const double floor = reportFloorAlone(settings);
        runs()["run"].push_back(run);
        runs()["bare"].push_back(bare);
        runs()["floor"].push_back(floor);
        runs()["ratio"].push_back(run / bare);
        runs()["floor ratio"].push_back(run / floor);
        state.ResumeTiming();
    }
    peakKb() = bench::peakRss();
    bench::checkResult("net position's report.txt against its floor's rows, line by line", printedLines(), floorLines());
}

// A statement alone, every row read: the milliseconds.
double readAll(const QString& sql, const QVariantList& args) {
    QElapsedTimer timer;
    timer.start();
    db::Query q(QSqlDatabase::database(QStringLiteral("bench")), sql, args);
    long rows = 0;
    while (q.next()) ++rows;
    benchmark::DoNotOptimize(rows);
    return timer.elapsed();
}

// The report's own statement, and the short "As on Date" statement, each alone.
void BM_StatementsAlone(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        const common::ReportRequest r = positions::netPositionRequest(asOnFilter());
        runs()["statement"].push_back(readAll(r.sql, r.args));
        const common::SqlStatement s = positions::Get_Query_ASON(asOnFilter());
        runs()["ason"].push_back(readAll(s.sql, s.args));
    }
}

BENCHMARK(BM_NetPositionExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StatementsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const double bare = median(runs()["bare"]);
    if (bare > 0) {
        const double ratio = median(runs()["ratio"]);
        const QByteArray what =
            QStringLiteral("net position as on date, %L1 SLB trades").arg(clients() * kTradesPerClient).toLatin1();
        bench::printRatioGoal(what.constData(), ratio, 1.6, nullptr, median(runs()["run"]), bare);
        std::printf("      %-44s %.1f s, bare GROUP BY %.1f s (medians); %ld groups, report.txt %.1f MB\n", "the export",
                    median(runs()["run"]) / 1000, bare / 1000, groups(), reportBytes() / 1048576.0);
        if (!runs()["statement"].empty()) {
            std::printf("      %-44s %.2fx  the GROUP BY's median\n", "the report's statement alone",
                        median(runs()["statement"]) / bare);
            std::printf("      %-44s %.2fx  the GROUP BY's median\n", "the short as-on statement alone", median(runs()["ason"]) / bare);
        }
        bench::printRatioGoal("net position vs its rows", median(runs()["floor ratio"]), 1.3, "rows floor", median(runs()["run"]),
                              median(runs()["floor"]));
        bench::printPeak(what.constData(), peakKb());
    }
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
