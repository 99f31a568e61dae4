// The F&O margin posting of one date for 10,000 clients with "Demat Value Posting" and "Amount
// Adjust To FinLgr" ticked (margin, security value and transfer entries, and the reversal of the
// previous date's), beside one insert-select of the same entries in the same run, from the same
// state; the entries of each must be the same. Needs PG* pointing at a running server
// (scripts/local-db start); works in a company schema of its own.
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
    db::execute(d, "CREATE SEQUENCE IF NOT EXISTS " + t("BENCH_MARGIN_CTL"));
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

// The day's entries as the posting and its floor leave them: every column but the row serial,
// the clients' control numbers and the clock, the transfers' journal numbers as "JV" alone (the
// posting numbers its clients in no set order).
QString dayEntries() {
    return bench::rowsChecksum(conn(), "SELECT to_jsonb(x) - ARRAY['rowid', 'controlno', 'chngdate', 'chngtime', 'billno'], "
                                       "CASE WHEN BILLNO LIKE 'JV%' THEN 'JV' ELSE BILLNO END FROM " + t("PARTYTRN") + " x WHERE VALUE_DATE = ?",
                               {kDay});
}
QString runEntries, floorEntries;

// Each timed step starts from the previous date posted and a checkpoint, so that none pays for
// writing out the pages the step before it left dirty.
void resetAndCheckpoint() {
    reset();
    db::execute(conn(), QStringLiteral("CHECKPOINT"));
}

void post() {
    int posted = 0;
    posting::margin::postFoMargin(posting::margin::sessionRun(), request(kDay, kPrev), [](const QString&) { return true; }, &posted);
    benchmark::DoNotOptimize(posted);
}

// The floor: one insert-select writing the same entries in one transaction: the previous date's
// margin, security value and transfer entries reversed (each with its leg), then per client of the
// date the margin (its basis raised by the client's additional margin, else the house rate), the
// security value, each with its control leg, and the transfer of the daily-margin account's debit
// balance to the client; every entry under the exchange's letter and segment. The control numbers
// are the clients' serials drawn once, the journal numbers the clients' places.
double oneGroupedInsert() {
    resetAndCheckpoint();
    QSqlDatabase d = conn();
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(d);
    // Under the posting's own settings: without JIT, whose compiling would cost more than the
    // statement's run, and joined by hash, as the posting's reversals are: the planner guesses a
    // few rows of each date's entries and would read the accounts once per entry.
    db::LocalSettings::untilTransactionEnds(d, {{QStringLiteral("jit"), QStringLiteral("off")}, {QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
    const QString prev = "SELECT r.PARTY_CD, r.DEBIT, r.CREDIT, r.BILLNO, r.TR_DATE, to_char(r.VALUE_DATE, 'DD-MM-YYYY') AS DAY FROM " + t("PARTYTRN") +
                         " r WHERE r.VALUE_DATE = ?::date AND coalesce(left(r.SETTNO, 1), 'F') = 'F' AND r.PARTY_CD <> 'CTL'";
    db::execute(d, "WITH rm AS (" + prev + " AND r.SCRIPCD = 'F&OMAR' AND r.NARR NOT LIKE 'F&O Rev%'), "
                   "rs AS (" + prev + " AND r.SCRIPCD = 'F&OMT' AND r.TRN_TYPE = 'M' AND r.NARR NOT LIKE 'Rev: Sec%'), "
                   "rt AS (" + prev + " AND r.SCRIPCD = 'F&OMT' AND r.TRN_TYPE = 'V' AND r.ETAX_CLIENT IS NULL "
                   "AND r.NARR NOT LIKE 'Rev: Trf. of Margin%'), "
                   "c AS (SELECT f.CLIENTCD, p.PAR_NAME, coalesce(p.FODAILYMARGINCODE, f.CLIENTCD) AS ACC, sum(coalesce(f.MARGIN, 0) + "
                   "coalesce(f.MTMVALUE, 0)) AS BASIS, sum(coalesce(f.DEMVAL, 0)) AS DEMVAL, row_number() OVER () AS N FROM " + t("FOMARGIN") +
                   " f JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = f.CLIENTCD WHERE f.WDATE = ?::date AND f.FILETYPE = 'MG13' "
                   "AND coalesce(f.EXCHANGE, 'NFO') = 'NFO' AND p.FOMARGINAPPLIED = 'Y' GROUP BY 1, 2, 3), "
                   "a AS (SELECT c.*, c.BASIS + c.BASIS * coalesce(coalesce(o.TAXPER, h.TAXPER), 0) / 100 AS AMT, nextval('" + t("BENCH_MARGIN_CTL") + "') AS CTL "
                   "FROM c LEFT JOIN " + t("TAXMASTER") + " o ON o.TAXTYPE = 'ADDMARGIN' AND o.CLIENTCD = c.CLIENTCD AND ?::date BETWEEN o.DATEFROM AND "
                   "o.DATETO LEFT JOIN " + t("TAXMASTER") + " h ON o.CLIENTCD IS NULL AND h.TAXTYPE = 'ADDMARGIN' AND h.CLIENTCD = 'ZZZZZZ' AND "
                   "?::date BETWEEN h.DATEFROM AND h.DATETO), "
                   // Every entry but the transfers: account, debit, credit, narration, bill, kind, type, control number, on behalf
                   // of, flag, entry date.
                   "e AS (SELECT PARTY_CD AS ACC, 0 AS DR, DEBIT AS CR, 'F&O RevDlyMarg of ' || DAY AS NARR, 'F&OMarg' AS BILL, 'F&OMAR' AS KIND, 'M' "
                   "AS TYPE, NULL::numeric AS CTL, NULL AS ETAX, NULL AS FLAG, TR_DATE FROM rm "
                   "UNION ALL SELECT 'CTL', rm.DEBIT, 0, 'CLNT:' || p.PAR_NAME, 'F&OMarg', 'F&OMAR', 'M', NULL, rm.PARTY_CD, NULL, rm.TR_DATE "
                   "FROM rm LEFT JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = rm.PARTY_CD "
                   "UNION ALL SELECT PARTY_CD, CREDIT, 0, 'Rev: SecMarg of ' || DAY, 'F&OSEC', 'F&OMT', 'M', NULL, NULL, 'F', TR_DATE FROM rs "
                   "UNION ALL SELECT 'CTL', 0, CREDIT, 'Rev: SecMarg of ' || DAY, 'F&OSEC', 'F&OMT', 'M', NULL, PARTY_CD, 'F', TR_DATE FROM rs "
                   "UNION ALL SELECT rt.PARTY_CD, 0, rt.DEBIT, 'Rev: Trf. of Margin A/c ' || rt.DAY, rt.BILLNO, 'F&OMT', 'V', NULL, NULL, 'F', rt.TR_DATE "
                   "FROM rt JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = rt.PARTY_CD "
                   "UNION ALL SELECT p.FODAILYMARGINCODE, rt.DEBIT, 0, 'Rev: Trf. of Margin A/c ' || rt.DAY, rt.BILLNO, 'F&OMT', 'V', NULL, NULL, 'F', "
                   "rt.TR_DATE FROM rt JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = rt.PARTY_CD "
                   "UNION ALL SELECT ACC, AMT, 0, 'F&O Daily Margin(' || to_char(?::date, 'DD-MM-YYYY') || ')', 'F&OMarg', 'F&OMAR', 'M', CTL, NULL, NULL, "
                   "?::date FROM a WHERE AMT > 0 "
                   "UNION ALL SELECT 'CTL', 0, AMT, 'CLNT:' || PAR_NAME, 'F&OMarg', 'F&OMAR', 'M', CTL, ACC, NULL, ?::date FROM a WHERE AMT > 0 "
                   "UNION ALL SELECT ACC, 0, DEMVAL, 'Security Margin Value(' || to_char(?::date, 'DD-MM-YYYY') || ')', 'F&OSEC', 'F&OMT', 'M', CTL, NULL, "
                   "'F', ?::date FROM a WHERE DEMVAL <> 0 "
                   "UNION ALL SELECT 'CTL', DEMVAL, 0, 'CLNT:' || PAR_NAME, 'F&OSEC', 'F&OMT', 'M', CTL, ACC, 'F', ?::date FROM a WHERE DEMVAL <> 0), "
                   // The daily-margin accounts' balances with the day's entries.
                   "b AS (SELECT ACC, sum(AMT) AS BAL FROM (SELECT PARTY_CD AS ACC, coalesce(CREDIT, 0) - coalesce(DEBIT, 0) AS AMT FROM " + t("PARTYTRN") +
                   " WHERE WDATE <= ?::date AND coalesce(left(SETTNO, 1), 'F') = 'F' AND PARTY_CD IN (SELECT ACC FROM a) "
                   "UNION ALL SELECT ACC, CR - DR FROM e WHERE ACC IN (SELECT ACC FROM a)) x GROUP BY ACC), "
                   "t AS (SELECT a.CLIENTCD AS ACC, -b.BAL AS DR, 0 AS CR, 'Trf. To Margin A/c' AS NARR, 'JV' || a.N AS BILL, 'F&OMT' AS KIND, 'V' AS TYPE, "
                   "a.CTL, NULL AS ETAX, 'F' AS FLAG, ?::date AS TR_DATE FROM a JOIN b ON b.ACC = a.ACC WHERE b.BAL < 0 "
                   "UNION ALL SELECT a.ACC, 0, -b.BAL, 'Trf. From Client A/c', 'JV' || a.N, 'F&OMT', 'V', a.CTL, a.CLIENTCD, 'F', ?::date "
                   "FROM a JOIN b ON b.ACC = a.ACC WHERE b.BAL < 0) "
                   "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, SETTNO, SEGMENT, "
                   "CONTROLNO, ETAX_CLIENT, TRN_FLAG, TR_DATE, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                   "SELECT ACC, ?::date, ?::date, NARR, DR, CR, BILL, KIND, TYPE, 'F', 'NFO', CTL, ETAX, FLAG, TR_DATE, 'ADMIN', current_date, "
                   "to_char(localtimestamp, 'HH24:MI:SS'), NULL FROM (SELECT * FROM e UNION ALL SELECT * FROM t) x",
                {kPrev, kPrev, kPrev, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay});
    tx.commit();
    const double ms = timer.elapsed();
    if (floorEntries.isEmpty()) floorEntries = dayEntries();
    return ms;
}

// Each posting paired with its floor right after it; a posting takes about a second and a half, and
// nine pairs give a median that a passing load does not move.
void BM_FoMarginPosting(benchmark::State& state) {
    bench::runBesideFloor(state, resetAndCheckpoint,
                          [] {
                              post();
                              return true;
                          },
                          [] {
                              if (runEntries.isEmpty()) runEntries = dayEntries();
                              return oneGroupedInsert();
                          });
}

BENCHMARK(BM_FoMarginPosting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    // The floor writes the posting's own entries: 30 % above it, as for the other floors of writes.
    bench::printBesideFloor(QStringLiteral("F&O margin posting of %L1 clients").arg(clients()), 1.3, "its writes");
    if (!runEntries.isEmpty()) bench::checkResult("F&O margin posting's entries against its floor's", runEntries, floorEntries);
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
