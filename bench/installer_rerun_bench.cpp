// "Start Updation" run again on a complete company: the whole installer (its three runs) when
// every table, column, index and function is already there. It must send no schema change,
// leave the schema as it found it and finish within a second. Needs PG* pointing at a running server (scripts/local-db start); makes
// a company of its own in the database and drops it afterwards.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace {

const QString kOwner = QStringLiteral("BENCH_INSTALLER");

class Count : public schema::Reporter {
public:
    void stepFailed(schema::Phase, int step, const QString& d) override {
        std::fprintf(stderr, "step %d: %s\n", step, qPrintable(d));
        ++failed;
    }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
    int failed = 0;
};

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        Count first;
        bench::freshCompany(kOwner, first);
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// The company's schema as the catalog describes it: its relations' columns (type, not-null,
// default), views, indexes, constraints, triggers and functions.
QString schemaRows() {
    return bench::rowsChecksum(
        conn(),
        QStringLiteral(
            "WITH s AS (SELECT oid FROM pg_namespace WHERE nspname IN (?, lower(?))) "
            "SELECT 'column', c.relname || '.' || a.attname, concat_ws(' ', c.relkind, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
            "pg_get_expr(d.adbin, d.adrelid)) FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum WHERE c.relnamespace IN (SELECT oid FROM s) "
            "UNION ALL SELECT 'view', c.relname, pg_get_viewdef(c.oid) FROM pg_class c "
            "WHERE c.relkind IN ('v', 'm') AND c.relnamespace IN (SELECT oid FROM s) "
            "UNION ALL SELECT 'index', i.indexrelid::regclass::text, pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c "
            "ON c.oid = i.indexrelid WHERE c.relnamespace IN (SELECT oid FROM s) "
            "UNION ALL SELECT 'constraint', k.conrelid::regclass::text || '.' || k.conname, pg_get_constraintdef(k.oid) FROM pg_constraint k "
            "WHERE k.connamespace IN (SELECT oid FROM s) "
            "UNION ALL SELECT 'trigger', g.tgrelid::regclass::text || '.' || g.tgname, pg_get_triggerdef(g.oid) FROM pg_trigger g "
            "JOIN pg_class c ON c.oid = g.tgrelid WHERE NOT g.tgisinternal AND c.relnamespace IN (SELECT oid FROM s) "
            "UNION ALL SELECT 'function', p.oid::regprocedure::text, pg_get_functiondef(p.oid) FROM pg_proc p "
            "WHERE p.prokind IN ('f', 'p') AND p.pronamespace IN (SELECT oid FROM s)"),
        {kOwner, kOwner});
}

int ddlCount(const std::vector<schema::SentStatement>& sent) {
    static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER|DROP|TRUNCATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const schema::SentStatement& s) { return re.match(s.sql).hasMatch(); }));
}

// One re-run: its seconds, the schema changes and all the statements it sent.
struct Rerun {
    double seconds;
    int ddl;
    int statements;
};

Rerun rerun() {
    Count reporter;
    std::vector<schema::SentStatement> sent;
    QElapsedTimer t;
    t.start();
    schema::StartUpdation(conn(), kOwner, reporter, &sent);
    return {t.nsecsElapsed() / 1e9, ddlCount(sent), static_cast<int>(sent.size())};
}

void BM_InstallerRerunOnACompleteCompany(benchmark::State& state) {
    Rerun last{};
    for (auto _ : state) last = rerun();
    state.counters["ddl_sent"] = last.ddl;
    state.counters["statements_sent"] = last.statements;
}

BENCHMARK(BM_InstallerRerunOnACompleteCompany)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    conn();  // the company, made and completed before anything is timed
    const QString before = schemaRows();
    bench::runBenchmarks();
    // The line against the goal: the median of five re-runs.
    std::vector<Rerun> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(rerun());
    std::sort(runs.begin(), runs.end(), [](const Rerun& a, const Rerun& b) { return a.seconds < b.seconds; });
    const Rerun& median = runs[runs.size() / 2];
    std::printf("goal: %-44s %7.3f s, %d DDL  (goal <= 1 s, no DDL)  %s\n", "installer re-run", median.seconds, median.ddl,
                median.seconds <= 1.0 && median.ddl == 0 ? "met" : "MISSED");
    bench::checkResult("installer re-run leaves the schema as it was", schemaRows(), before);
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
