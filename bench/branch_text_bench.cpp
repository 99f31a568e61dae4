// The branch text files' "ClientWise" trade confirmations of a day of 1,000,000 trades of 10,000
// clients (10,000 files), beside the floor of a file run measured in the same run: a plain read of
// the rows the files hold (each trade with the fields its line prints, and the day's charge entries
// of the ledger that the confirmations' statement reads), no order, no layout. The trade lines read
// back from the files must equal the floor's rows; the files print no charges line, as NFO has no
// bills, whatever the ledger holds under its letter. Needs PG* pointing at a running server
// (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "exports/branch/branch_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace {

using namespace exports::branch;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_BRTEXT");
const QDate kDay(2026, 12, 17);
const QString kDayText = QStringLiteral("17-12-2026");

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// Each client's charges of the day, as the benchmark posts them (BENCH_CHARGES): its trades'
// brokerage, transaction charges of 0.005 % and stamp duty of 0.002 % of their turnover, and 18 %
// service tax on each; and ledger entries of them under the NFO letter, as a bill would post them,
// on the charge accounts of the parameters, each naming the client: the service-tax account's on
// the brokerage and the charges together, the transaction charges' and the stamp duty's on their
// own. NFO has no bills, so the files print none of them; the statement reads them all the same.
void postCharges(const QSqlDatabase& d) {
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_CHARGES"));
    db::execute(d, "CREATE TABLE " + t("BENCH_CHARGES") + " (client varchar, day date, brok numeric, stax_brok numeric, nsetax numeric, "
                   "stax_nsetax numeric, stamp numeric, stax_stamp numeric)");
    db::execute(d, "INSERT INTO " + t("BENCH_CHARGES") + " SELECT client, day, brok, round(brok * 0.18, 2) AS stax_brok, nsetax, "
                   "round(nsetax * 0.18, 2) AS stax_nsetax, stamp, round(stamp * 0.18, 2) AS stax_stamp FROM (SELECT CLIENTCODE AS client, "
                   "TRADE_DATE AS day, sum(TRN_BROK) AS brok, round(sum(abs(TRN_QTY) * TRADEPRICE) * 0.00005, 2) AS nsetax, "
                   "round(sum(abs(TRN_QTY) * TRADEPRICE) * 0.00002, 2) AS stamp FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ? "
                   "GROUP BY 1, 2) s",
                {kDay});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (SEGMENT, PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, TR_DATE, VALUE_DATE, "
                   "BROK, STAX, ETAX_CLIENT, SETTNO) SELECT 'NFO', e.account, c.day + 1, 'Client ' || c.client, 0, e.brok + e.stax, "
                   "'FDLY/' || c.client || '-' || to_char(c.day, 'DDMM'), 'F', c.day, c.day, e.brok, e.stax, c.client, 'F' FROM " +
                   t("BENCH_CHARGES") + " c CROSS JOIN LATERAL (VALUES "
                   "('STAX', c.brok + c.nsetax + c.stamp, c.stax_brok + c.stax_nsetax + c.stax_stamp), ('NSETAX', c.nsetax, c.stax_nsetax), "
                   "('STAMP', c.stamp, c.stax_stamp)) e(account, brok, stax)");
}

QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "BRANCHMST", "PARTYTRN"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FOCMID = 'OWN', STAXCD = 'STAX', NSETAXCD = 'NSETAX', STAMPDUTYCONTROL = 'STAMP'");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND) "
                   "SELECT 'C' || n, 'Client ' || n, 'B' || n % 20 FROM generate_series(1, ?) n",
                {bench::clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, bench::clients() * kTradesPerClient);
    postCharges(d);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "PARTYTRN"}) db::execute(d, "VACUUM ANALYZE " + t(table));
    ready = true;
    return d;
}

TextRun clientWise(const QString& folder) {
    TextRun r;
    r.exportFolder = folder;
    r.layout = FolderLayout::ClientWise;
    r.runDate = QStringLiteral("18-12-2026");
    r[TextReport::Confirmation] = {true, kDayText, {}};
    return r;
}

// The floor: the rows the files hold, read plainly from the day's trades and ledger. A line prints
// the client's trade with its contract (the instrument and the symbol), status, quantity, price,
// net rate, its buy or sell value at the net rate (the quantity at the price with the brokerage)
// and its brokerage. The day's trades are all normal ones ("11") of clients of the master. The
// statement also reads the day's entries on the charge accounts, which the files do not print.
QString floorRows() {
    const QString value = QStringLiteral("abs(x.TRN_QTY * x.TRADEPRICE + x.TRN_BROK)");
    return QStringLiteral("SELECT x.CLIENTCODE AS client, x.TRADE_DATE AS day, left(x.SECURITYNAME, 6) || '   ' || x.SYMBOL AS contract, "
                          "x.TRADESTATUS AS status, x.TRN_QTY AS qty, x.TRADEPRICE AS price, x.NETPRICE AS net, "
                          "CASE WHEN x.TRN_QTY > 0 THEN %1 ELSE 0 END AS buy, CASE WHEN x.TRN_QTY < 0 THEN %1 ELSE 0 END AS sell, "
                          "x.TRN_BROK AS brok FROM %2 x WHERE x.TRADE_DATE = ? AND x.EXCHANGE = 'NFO'")
        .arg(value, t("SLBTRNMAST"));
}
QString floorCharges() {
    return QStringLiteral("SELECT ETAX_CLIENT, TR_DATE, PARTY_CD, BROK, STAX FROM %1 WHERE TR_DATE = ? AND SEGMENT = 'NFO'").arg(t("PARTYTRN"));
}

// The floor read to its end, every value fetched, without JIT as every report read runs.
double floorRead() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::Transaction tx(d);
    const db::LocalSettings asReports(d, {{QStringLiteral("jit"), QStringLiteral("off")}});
    return bench::readAllRows(floorRows(), {kDay}) + bench::readAllRows(floorCharges(), {kDay});
}

// Rows as the files print them: prices and values to two decimals.
QString printed(const QString& rows) {
    return QStringLiteral("SELECT r.client, r.day, r.contract, r.status, r.qty, round(r.price, 2), round(r.net, 2), round(r.buy, 2), "
                          "round(r.sell, 2), round(r.brok, 2) FROM (%1) r")
        .arg(rows);
}

QStringList confirmations(const QString& folder) {
    QStringList paths;
    for (QDirIterator it(folder, {QStringLiteral("*_Confirmation.txt")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        paths << it.next();
    return paths;
}

// The trade lines of the files under `folder` (one a client), read back as rows: a line whose first
// column is a date, cut at the widths of its columns (date, contract, status, quantity, price,
// net rate, buy and sell value, brokerage), a space apart, under the client's heading line (its
// code alone).
QString writtenRows(const QString& folder) {
    const QStringList paths = confirmations(folder);
    constexpr std::array<int, 9> kWidths = {10, 24, 3, 9, 11, 11, 14, 14, 11};
    const QRegularExpression heading(QStringLiteral("^C[0-9]+$"));
    QString client;
    return bench::fileRows(
        QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("confirmation_lines"),
        QStringLiteral("client text, day date, contract text, status text, qty numeric, price numeric, net numeric, buy numeric, "
                       "sell numeric, brok numeric"),
        paths,
        [&](const QString& line, QList<QStringList>& rows) {
            if (heading.match(line).hasMatch()) client = line;
            const QDate day = QDate::fromString(line.left(kWidths[0]), QStringLiteral("dd-MM-yyyy"));
            if (!day.isValid()) return;
            QStringList row{client, day.toString(Qt::ISODate)};
            qsizetype at = kWidths[0] + 1;
            for (size_t c = 1; c < kWidths.size(); ++c) {
                row << line.mid(at, kWidths[c]).trimmed();
                at += kWidths[c] + 1;
            }
            rows << row;
        },
        printed(QStringLiteral("SELECT * FROM confirmation_lines")));
}

// Each client's charges lines of the files under `folder`, read back as rows: the client of the
// heading above, the day and the six amounts (brokerage, transaction charges and stamp duty, each
// with its service tax).
QString writtenCharges(const QString& folder) {
    const QRegularExpression heading(QStringLiteral("^C[0-9]+$"));
    const QRegularExpression charges(QStringLiteral("^Charges ([0-9-]+): Brokerage (\\S+) S\\.Tax (\\S+) \\| Tran\\.Chrg (\\S+) S\\.Tax (\\S+) \\| "
                                                    "Stamp Duty (\\S+) S\\.Tax (\\S+) \\| STT"));
    QString client;
    return bench::fileRows(
        QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("charges_lines"),
        QStringLiteral("client text, day date, brok numeric, stax_brok numeric, nsetax numeric, stax_nsetax numeric, stamp numeric, "
                       "stax_stamp numeric"),
        confirmations(folder),
        [&](const QString& line, QList<QStringList>& rows) {
            if (heading.match(line).hasMatch()) client = line;
            const QRegularExpressionMatch m = charges.match(line);
            if (!m.hasMatch()) return;
            QStringList row{client, QDate::fromString(m.captured(1), QStringLiteral("dd-MM-yyyy")).toString(Qt::ISODate)};
            for (int c = 2; c <= 7; ++c) row << m.captured(c);
            rows << row;
        },
        QStringLiteral("SELECT * FROM charges_lines"));
}

std::unique_ptr<QTemporaryDir> out;

void BM_ClientWiseConfirmations(benchmark::State& state) {
    QSqlDatabase d = conn();
    int files = 0;
    bench::runBesideFloor(
        state,
        [] {
            out = std::make_unique<QTemporaryDir>(QDir(files::programFolder()).filePath(QStringLiteral("out-XXXXXX")));
        },
        [&] {
            files = static_cast<int>(CLIENTWISE(clientWise(out->path())).written.size());
            return files == bench::clients();
        },
        [&] {
            const QString written = writtenRows(out->path()), charged = writtenCharges(out->path());
            out.reset();
            const double ms = floorRead();
            bench::checkResult("ClientWise confirmations' trade lines", written, bench::rowsChecksum(d, printed(floorRows()), {kDay}));
            // Two empty results agree on nothing: the check is that every client's file was read and
            // none holds a charges line.
            const auto noCharges = [](int n) { return QStringLiteral("no charges line in %1 files").arg(n); };
            bench::checkResult("ClientWise confirmations' charges lines (none: NFO has no bills)",
                               bench::emptyResult(charged) ? noCharges(files) : charged, noCharges(bench::clients()));
            return ms;
        });
}

BENCHMARK(BM_ClientWiseConfirmations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const QByteArray trades = QString::number(bench::clients() * kTradesPerClient).toLatin1();
    bench::printBesideFloor(QStringLiteral("ClientWise confirmations, %1 trades").arg(QLatin1String(trades)), 3, "plain read of its rows");
    const long peak = static_cast<long>(bench::median(bench::runs()["peak"]));
    if (peak >= 0) bench::printGoal("ClientWise confirmations, peak RSS", QStringLiteral("%1 MB").arg(peak / 1024), "<= 200 MB",
                                    peak <= 200 * 1024);
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
