// The F&O margin posting of one date for 10,000 clients with "Demat Value Posting" and "Amount
// Adjust To FinLgr" ticked (margin, security value and transfer entries, and the reversal of the
// previous date's), beside one grouped insert-select of the same entries in the same run. Needs
// PG* pointing at a running server (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "posting/margin/fo_posting.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

const QString kOwner = QStringLiteral("BENCH_MARGIN");
const QDate kPrev(2026, 12, 15);
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// Clients with daily-margin accounts, two FOMARGIN rows each on both dates, the previous date
// already posted with both boxes ticked.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"PARTYTRN", "PARTYMST", "FOMARGIN", "TAXMASTER"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, FODAILYMARGINCODE, FOMARGINAPPLIED) "
                   "SELECT 'C' || c, 'Client ' || c, 'M' || c, 'Y' FROM generate_series(1, ?) c "
                   "UNION ALL SELECT 'M' || c, 'Margin ' || c, NULL, 'N' FROM generate_series(1, ?) c UNION ALL SELECT 'CTL', 'Control', NULL, 'N'",
                {clients(), clients()});
    db::execute(d, "INSERT INTO " + t("TAXMASTER") + " (TAXTYPE, CLIENTCD, DATEFROM, DATETO, TAXPER) "
                   "SELECT 'ADDMARGIN', 'C' || c, DATE '2026-04-01', DATE '2027-03-31', 5 FROM generate_series(1, ?, 3) c "
                   "UNION ALL SELECT 'ADDMARGIN', 'ZZZZZZ', DATE '2026-04-01', DATE '2027-03-31', 2",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, ACTUALCODE, FILETYPE, EXCHANGE, MARGIN, MTMVALUE, INITMARGIN, DEMVAL) "
                   "SELECT w, 'C' || c, 'C' || c, 'MG13', 'NFO', 1000 + c % 977, (c % 201) - 100, 900, CASE WHEN c % 4 = 0 THEN 500 ELSE 0 END "
                   "FROM generate_series(1, ?) c, (VALUES (DATE '2026-12-15'), (DATE '2026-12-16')) d(w), generate_series(1, 2) k",
                {clients()});
    for (const char* table : {"PARTYMST", "FOMARGIN", "TAXMASTER"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

posting::margin::FoRequest request(const QDate& day, const QDate& rev) {
    posting::margin::FoRequest r;
    r.marginDate = r.postingDate = day;
    r.revDate = rev;
    r.control = QStringLiteral("CTL");
    r.dematValue = r.transfer = true;
    return r;
}

// The previous date posted, the day not: the state every timed run starts from.
void reset() {
    QSqlDatabase d = conn();
    db::execute(d, "DELETE FROM " + t("PARTYTRN") + " WHERE VALUE_DATE = ?", {kDay});
    if (!db::exists(d, "SELECT 1 FROM " + t("PARTYTRN") + " WHERE VALUE_DATE = ?", {kPrev}))
        posting::margin::postFoMargin(posting::margin::sessionRun(), request(kPrev, kPrev.addDays(-1)), [](const QString&) { return true; });
    db::execute(d, "VACUUM ANALYZE " + t("PARTYTRN"));
}

void BM_FoMarginPosting(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        int posted = 0;
        posting::margin::postFoMargin(posting::margin::sessionRun(), request(kDay, kPrev), [](const QString&) { return true; }, &posted);
        runs()["run"].push_back(timer.elapsed());
        benchmark::DoNotOptimize(posted);
    }
}

// The floor: one grouped insert-select writing as many two-legged entries (margin, security value,
// transfer, and the three reversals) in one transaction.
void BM_OneGroupedInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        QSqlDatabase d = conn();
        QElapsedTimer timer;
        timer.start();
        db::Transaction tx(d);
        db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, "
                       "SETTNO, CONTROLNO, ETAX_CLIENT, TR_DATE, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                       "SELECT CASE WHEN l % 2 = 1 THEN p.FODAILYMARGINCODE ELSE 'CTL' END, ?::date, ?::date, 'F&O Daily Margin', "
                       "CASE WHEN l % 2 = 1 THEN g.AMT ELSE 0 END, CASE WHEN l % 2 = 0 THEN g.AMT ELSE 0 END, 'F&OMarg', 'F&OMAR', 'M', 'F', "
                       "g.N, p.PAR_CODE, ?::date, 'ADMIN', current_date, to_char(localtimestamp, 'HH24:MI:SS'), '' "
                       "FROM (SELECT CLIENTCD, sum(MARGIN + MTMVALUE) * 1.02 AS AMT, row_number() OVER () AS N FROM " + t("FOMARGIN") +
                       " WHERE WDATE = ? GROUP BY CLIENTCD) g JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = g.CLIENTCD "
                       "CROSS JOIN generate_series(1, 9) l",
                    {kDay, kDay, kDay, kDay});
        tx.commit();
        runs()["insert"].push_back(timer.elapsed());
    }
}

BENCHMARK(BM_FoMarginPosting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OneGroupedInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const double insert = median(runs()["insert"]);
    if (insert > 0 && !runs()["run"].empty()) {
        const double ratio = median(runs()["run"]) / insert;
        const QByteArray what = QStringLiteral("F&O margin posting of %L1 clients").arg(clients()).toLatin1();
        bench::printRatioGoal(what.constData(), ratio, 3);
    }
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
