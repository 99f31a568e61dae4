// A year of ledger entries of 10,000 client accounts (about 2,000,000 PARTYTRN rows) and their
// holdings: the age-wise debtor list in Format-III with holding values and in Format-I, each built
// and written to report.txt as the window's Export does, beside the list's own sums (the floor) in
// the same run, under the same settings; the lines of the report.txt the runs wrote must be the
// floor's rows, in the list's order. Needs PG* pointing at a running server (scripts/local-db
// start); works in a company schema of its own and writes into a temporary program folder.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "ageing_sums.h"
#include "bench_company.h"
#include "bench_support.h"
#include "common/output/report_output.h"
#include "platform/db/db.h"
#include "reports/accounts/ageing.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kEntriesPerAccount = 200;
constexpr int kScrips = 200;
constexpr int kHoldingsPerAccount = 5;
const QString kOwner = QStringLiteral("BENCH_AGEING");
const QDate kAsOn(2027, 3, 31);
const QString kNseSettlement = QStringLiteral("NN2027062");
const QString kBseSettlement = QStringLiteral("BR2027062");

std::map<QString, qint64>& reportBytes() {
    static std::map<QString, qint64> n;
    return n;
}
// The file each format's last run wrote.
std::map<QString, QString>& reportPath() {
    static std::map<QString, QString> path;
    return path;
}
long& peakKb() {
    static long n = -1;
    return n;
}

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// Client accounts of twenty branches with 200 entries each over the year (bills, receipts,
// margin entries, journals; debits outweigh credits for most), five holdings each and closing
// rates of both exchanges for most scrips.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"PARTYMST", "PARTYTRN", "SHAREMST", "DEMATLGR", "RATEFILE", "CLGRATE"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, MOBILENOS, GROUPCODE, BRANCHIND) "
                   "SELECT 'C' || c, 'Client ' || c, '98' || lpad(c::text, 8, '0'), 'Sundry Debtors/Creditors', 'B' || c % 20 "
                   "FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, NARR, BILLNO, DEBIT, CREDIT, TRN_TYPE, SCRIPCD) "
                   "SELECT 'C' || (n % c.k + 1), DATE '2026-04-01' + (n / c.k) * 365 / ?, DATE '2026-04-01' + (n / c.k) * 365 / ?, "
                   "CASE n % 4 WHEN 0 THEN 'MTM Bill' WHEN 1 THEN 'Cheque received' WHEN 2 THEN 'F&O Daily Margin' ELSE 'Journal' END, "
                   "CASE n % 4 WHEN 0 THEN 'FDLY/' || n WHEN 1 THEN 'BRV' || n WHEN 2 THEN 'F&OMarg' ELSE 'JV' || n END, "
                   "CASE WHEN n % 5 <> 1 THEN round((n % 99991) * 0.37, 2) ELSE 0 END, "
                   "CASE WHEN n % 5 = 1 THEN round((n % 99989) * 0.41, 2) ELSE 0 END, "
                   "CASE n % 4 WHEN 0 THEN 'F' WHEN 2 THEN 'M' ELSE 'V' END, CASE WHEN n % 4 = 2 THEN 'F&OMAR' END "
                   "FROM generate_series(0, ? - 1) n CROSS JOIN LATERAL (SELECT ?::int AS k) c",
                {kEntriesPerAccount, kEntriesPerAccount, clients() * kEntriesPerAccount, clients()});
    db::execute(d, "INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_NAME) SELECT 'S' || s, 'Scrip ' || s FROM generate_series(1, ?) s",
                {kScrips});
    db::execute(d, "INSERT INTO " + t("DEMATLGR") + " (CLIENTCD, SCRIPCD, TRXTYPE, DDATE, CREDIT, DEBIT) "
                   "SELECT 'C' || c, 'S' || ((c * 7 + h * 31) % ? + 1), 'C', DATE '2026-06-01' + h, 100 + h * 10, h "
                   "FROM generate_series(1, ?) c CROSS JOIN generate_series(1, ?) h",
                {kScrips, clients(), kHoldingsPerAccount});
    db::execute(d, "INSERT INTO " + t("RATEFILE") + " (RATE_SETTNO, RATE_CODE, CLOS) SELECT ?, 'S' || s, 10 + s * 1.25 "
                   "FROM generate_series(1, ?) s WHERE s % 4 <> 0",
                {kNseSettlement, kScrips});
    db::execute(d, "INSERT INTO " + t("CLGRATE") + " (CLG_SETTNO, CLG_SCRIPCD, CLG_RATE) SELECT ?, 'S' || s, 9 + s * 1.5 "
                   "FROM generate_series(1, ?) s",
                {kBseSettlement, kScrips});
    for (const char* table : {"PARTYMST", "PARTYTRN", "SHAREMST", "DEMATLGR", "RATEFILE", "CLGRATE"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

reports::AgeingFilter filter(reports::AgeFormat format) {
    reports::AgeingFilter f;
    f.asOn = kAsOn;
    f.format = format;
    f.holdingValue = format == reports::AgeFormat::III;
    f.nseSettlement = kNseSettlement;
    f.bseSettlement = kBseSettlement;
    return f;
}

// What the window's Export does: the list's statement and layout written as paginated text.
double exportList(reports::AgeFormat format, const char* name) {
    QElapsedTimer timer;
    timer.start();
    const reports::AgeingReport rep = reports::ageingReport(filter(format));
    common::ReportRequest r;
    r.sql = rep.statement.sql;
    r.args = rep.statement.args;
    r.layout = rep.layout;
    r.settings = rep.settings;
    const QString path = common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 15, false);
    const double ms = timer.elapsed();
    reportBytes()[name] = QFileInfo(path).size();
    reportPath()[name] = path;
    return ms;
}

// The floor: the list's own sums (every account a client account), Format-III with the holding
// value, no join with the accounts.
QString floorSql(reports::AgeFormat format, QVariantList& args) {
    bench::AgeSums s;
    s.owner = kOwner;
    s.asOn = kAsOn;
    s.dayRows = s.holding = format == reports::AgeFormat::III;
    s.nseSettlement = kNseSettlement;
    s.bseSettlement = kBseSettlement;
    return bench::ageSumsSql(s, args);
}

// What a list's last run printed, line by line in its order: each account's branch, code and name,
// its balance, the ranges and (Format-III) the holding value, and whether its balance is not below
// the line's before it (the list runs from the largest debit). The floor's rows give the same,
// the branch and name from the master, every one in order.
QString printedList(reports::AgeFormat format, const char* name) {
    const int amounts = format == reports::AgeFormat::III ? 10 : 9;
    QStringList columns{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    for (int n = 1; n <= amounts; ++n) columns << QStringLiteral("N%1").arg(n);
    return bench::printedRows(QSqlDatabase::database(QStringLiteral("bench")), reportPath()[QLatin1String(name)],
                              QStringLiteral("([^ ]+) +(C[0-9]+) +(.*?)"), amounts,
                              "SELECT " + columns.join(QStringLiteral(", ")) +
                                  ", coalesce(N1 >= lag(N1) OVER (ORDER BY LINE), true) FROM printed_rows");
}
QString floorList(reports::AgeFormat format) {
    QVariantList args;
    const QString sql = floorSql(format, args);
    QStringList columns{QStringLiteral("coalesce(p.BRANCHIND, 'HO')"), QStringLiteral("f.PARTY_CD"), QStringLiteral("p.PAR_NAME"),
                        QStringLiteral("round(f.clos, 2)")};
    for (int k = 1; k <= 8; ++k) columns << QStringLiteral("round(f.r%1, 2)").arg(k);
    if (format == reports::AgeFormat::III) columns << QStringLiteral("round(f.holdval, 2)");
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")),
                               QStringLiteral("SELECT %1, true FROM (%2) f LEFT JOIN %3 p ON p.PAR_CODE = f.PARTY_CD")
                                   .arg(columns.join(QStringLiteral(", ")), sql, t("PARTYMST")),
                               args);
}

// The floor's statement, every row read, under the run's settings, its groups hashed or sorted,
// whichever is faster.
double floorRead(reports::AgeFormat format, const bench::Settings& settings) {
    QVariantList args;
    const QString sql = floorSql(format, args);
    return bench::fasterGrouping(QSqlDatabase::database(QStringLiteral("bench")), settings, [&] { return bench::readAllRows(sql, args); });
}

// Each list is paired with its floor right after it, so that both meet the same load of a shared
// machine; the goal is the median of the pairs' ratios. The floor runs under the settings the
// list's statement had, read from the server during an untimed run; the list's rows are checked
// against the floor's once.
void runFormat(benchmark::State& state, reports::AgeFormat format, const char* name) {
    conn();
    const bench::Settings settings = bench::settingsOfRun(conn(), [&] { exportList(format, name); });
    std::printf("      %-44s %s\n", (QByteArray(name) + " runs under").constData(), qPrintable(bench::settingsText(settings)));
    bench::resetPeak();
    for (auto _ : state) {
        const double run = exportList(format, name);
        state.PauseTiming();
        const double floor = floorRead(format, settings);
        runs()[QString::fromLatin1(name)].push_back(run);
        runs()[QStringLiteral("floor ") + name].push_back(floor);
        runs()[QStringLiteral("ratio ") + name].push_back(run / floor);
        state.ResumeTiming();
    }
    peakKb() = std::max(peakKb(), bench::peakRss());
    bench::checkResult(QStringLiteral("age-wise list %1's report.txt against its sums, line by line").arg(QLatin1String(name)).toLatin1().constData(),
                       printedList(format, name), floorList(format));
}

void BM_AgeingFormatIII(benchmark::State& state) { runFormat(state, reports::AgeFormat::III, "Format-III"); }
void BM_AgeingFormatI(benchmark::State& state) { runFormat(state, reports::AgeFormat::I, "Format-I"); }

BENCHMARK(BM_AgeingFormatIII)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// A Format-I pair takes under two seconds: nine pairs give a median that a passing load does not
// move (three had ranged from 1.14x to 1.31x between runs).
BENCHMARK(BM_AgeingFormatI)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    for (const char* name : {"Format-III", "Format-I"}) {
        const QString n = QString::fromLatin1(name);
        if (runs()[n].empty()) continue;
        const double ratio = median(runs()[QStringLiteral("ratio ") + n]);
        const QByteArray what =
            QStringLiteral("age-wise list %1, %L2 ledger rows").arg(n).arg(clients() * kEntriesPerAccount).toLatin1();
        // The floor is the list's own sums under its settings: 30 % above them, as for the other
        // reports' sums.
        bench::printRatioGoal(what.constData(), ratio, 1.3, "its sums", median(runs()[n]), median(runs()[QStringLiteral("floor ") + n]));
        std::printf("      %-44s report.txt %.1f kB\n", name, reportBytes()[name] / 1024.0);
    }
    bench::printPeak("age-wise list", peakKb());
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
