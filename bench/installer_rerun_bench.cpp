// "Start Updation" run again on a complete company: the whole installer (its three runs) when
// every table, column, index and function is already there. It must send no schema change and
// finish within a second. Needs PG* pointing at a running server (scripts/local-db start); makes
// a company of its own in the database and drops it afterwards.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "bench_company.h"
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
    benchmark::RunSpecifiedBenchmarks();
    // The line against the goal: the median of five re-runs.
    std::vector<Rerun> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(rerun());
    std::sort(runs.begin(), runs.end(), [](const Rerun& a, const Rerun& b) { return a.seconds < b.seconds; });
    const Rerun& median = runs[runs.size() / 2];
    std::printf("goal: %-44s %7.3f s, %d DDL  (goal <= 1 s, no DDL)  %s\n", "installer re-run", median.seconds, median.ddl,
                median.seconds <= 1.0 && median.ddl == 0 ? "met" : "MISSED");
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
