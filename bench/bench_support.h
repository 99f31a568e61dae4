#pragma once
// What every benchmark shares: the process's peak memory, the median of timed runs, the goal
// line that scripts/bench gathers, the check that a run wrote what its floor wrote, and the lines
// that tell scripts/bench a run went wrong.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "platform/db/db.h"

namespace bench {

// The process's peak resident memory in kB (VmHWM), or -1; resetPeak() starts it afresh.
inline long peakRss() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Prints each step's time to stderr as a run announces the next step through its status callback
// (`ctx.status = [&](const QString& c) { clock.next(c); }`); done() prints the last one.
class StepClock {
public:
    void next(const QString& caption) {
        done();
        step_ = caption;
        timer_.restart();
    }
    void done() const { std::fprintf(stderr, "  %-40s %8.0f ms\n", qPrintable(step_), timer_.nsecsElapsed() / 1e6); }

private:
    QString step_ = QStringLiteral("start");
    QElapsedTimer timer_ = started();
    static QElapsedTimer started() {
        QElapsedTimer t;
        t.start();
        return t;
    }
};

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Set by anything that makes the binary's run a failed one (a check that is not equal, a benchmark
// stopped, a goal that could not be measured): the binary then ends with exitCode() 1.
inline bool& runFailed() {
    static bool failed = false;
    return failed;
}
inline int exitCode() { return runFailed() ? 1 : 0; }

// The line scripts/bench gathers from every benchmark: what was compared, the measure, the goal
// and whether it is met. Two spaces at least part what from the measure, so the table can split them.
inline void printGoal(const char* what, const QString& measured, const char* goal, bool met) {
    std::printf("goal: %-44s  %10s  (goal %s)  %s\n", what, qPrintable(measured), goal, met ? "met" : "MISSED");
}

// The goal line of a goal whose run did not come to its end: no measure, FAILED.
inline void printGoalFailed(const char* what, const char* goal) {
    std::printf("goal: %-44s  %10s  (goal %s)  FAILED\n", what, "-", goal);
    std::fflush(stdout);
    runFailed() = true;
}

// The times behind a goal of the same `what`, which scripts/bench tables beside it: the measure's
// and its floor's, in milliseconds.
inline void printTimes(const char* what, double runMs, double floorMs) {
    std::printf("times: %-44s  %8.2f s  %8.2f s\n", what, runMs / 1000, floorMs / 1000);
}

// The goal line of a ratio against its floor: "<ratio>x" beside "<= <limit>x" and what the floor
// is, when named; with the times of the measure and the floor, when given.
inline QByteArray ratioBound(double limit, const char* floor = nullptr) {
    return QStringLiteral("<= %1x%2").arg(limit).arg(floor ? QLatin1Char(' ') + QLatin1String(floor) : QString()).toLatin1();
}
inline void printRatioGoal(const char* what, double ratio, double limit, const char* floor = nullptr, double runMs = -1,
                           double floorMs = -1) {
    printGoal(what, QStringLiteral("%1x").arg(ratio, 0, 'f', 2), ratioBound(limit, floor).constData(), ratio <= limit);
    if (runMs >= 0 && floorMs >= 0) printTimes(what, runMs, floorMs);
}

// The peak-memory line scripts/bench gathers; nothing when the peak could not be read (kB < 0).
inline void printPeak(const char* what, long kb) {
    if (kb >= 0) std::printf("peak RSS: %-40s  %10s\n", what, qPrintable(QStringLiteral("%1 MB").arg(kb / 1024)));
}

// A fast wrong run must fail: each benchmark compares what its run wrote with what its floor wrote
// (both as checksums from the functions below) and prints "check: <what>  equal",
// "check: <what>  DIFFERS (<run> against <floor>)", or "check: <what>  EMPTY (...)" when either
// side has no rows or files (or was never made), as two empty results agree on nothing. Anything
// but equal makes the binary end with a failure (exitCode()), and scripts/bench fails its goals.
inline bool emptyResult(const QString& checksum) {
    return checksum.isEmpty() || checksum.startsWith(QLatin1String("0 rows")) || checksum.startsWith(QLatin1String("0 files"));
}
inline bool checkResult(const char* what, const QString& run, const QString& floor) {
    const auto shown = [](const QString& s) { return (s.isEmpty() ? QStringLiteral("nothing") : s).toLocal8Bit(); };
    const bool empty = emptyResult(run) || emptyResult(floor);
    const bool equal = !empty && run == floor;
    if (equal)
        std::printf("check: %s  equal\n", what);
    else
        std::printf("check: %s  %s (%s against %s)\n", what, empty ? "EMPTY" : "DIFFERS", shown(run).constData(),
                    shown(floor).constData());
    std::fflush(stdout);
    if (!equal) runFailed() = true;
    return equal;
}

// The rows of a query, whatever order they are stored or returned in: their count and the sums
// of the two halves of their texts' md5s, taken as 64-bit numbers. The same rows give the same
// sums in any order, and parallel workers make them, where a sorted join of the md5s is made by
// one process. The query leaves out what differs by nature (clock times, serials drawn from a
// sequence).
inline QString rowsChecksum(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {}) {
    const db::LocalSettings workers(db, {{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("8")}});
    const QString half = QStringLiteral("coalesce(sum(('x' || %1(h, 16))::bit(64)::bigint::numeric), 0)");
    db::Query q(db, QStringLiteral("SELECT count(*), %2, %3 FROM (SELECT md5(r::text) AS h FROM (%1) r) rows")
                        .arg(sql, half.arg(QLatin1String("left")), half.arg(QLatin1String("right"))),
                args);
    q.next();
    return QStringLiteral("%1 rows %2 %3").arg(q.integer(0)).arg(q.text(1), q.text(2));
}

// The columns of `table` but the serials a new row draws (the row id and the trade serial), each
// as `alias`.column in the table's order, for a checksum of its rows: a row made JSON to leave
// them out takes ten times as long to hash.
inline QString columnsBesideSerials(const QSqlDatabase& db, const QString& table, const QString& alias) {
    return db::scalar(db, QStringLiteral("SELECT string_agg(? || '.' || quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                                         "WHERE attrelid = CAST(? AS regclass) AND attnum > 0 AND NOT attisdropped "
                                         "AND attname NOT IN ('rowid', 'trn_slno')"),
                      {alias, table})
        .toString();
}

// The files of a folder that match the name filter: their count and the md5 of each one's name and
// bytes, by name.
inline QString filesChecksum(const QString& folder, const QStringList& nameFilters = {}) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    const QStringList names = QDir(folder).entryList(nameFilters, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unreadable %1").arg(name);
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(&f);
        hash.addData(QByteArrayView("\0", 1));
    }
    return QStringLiteral("%1 files %2").arg(names.size()).arg(QString::fromLatin1(hash.result().toHex()));
}

// The console's report of the benchmarks, and for each one stopped by SkipWithError the line
// "stopped: <benchmark>  <why>", which fails the binary's goals in scripts/bench's table (a stopped
// benchmark ends its binary well, and the goals it would have measured may print from the runs
// before it stopped, or not at all).
class StoppedReporter : public benchmark::ConsoleReporter {
public:
    StoppedReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (!r.error_occurred) continue;
            std::fflush(stdout);
            GetOutputStream() << std::flush;
            std::printf("stopped: %s  %s\n", r.run_name.function_name.c_str(), r.error_message.c_str());
            std::fflush(stdout);
            runFailed() = true;
        }
    }
};
// Every benchmark of the binary that its arguments pick, as RunSpecifiedBenchmarks runs them.
inline void runBenchmarks() {
    StoppedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

// Runs the binary's benchmarks as the program runs its windows' work: under an offscreen
// QApplication with a temporary program folder. The application lives as long as this object, so
// the results can be printed and the company dropped after the run.
class GuiRun {
public:
    GuiRun(int& argc, char** argv) : app_(argc, argv) {
        benchmark::Initialize(&argc, argv);
        runBenchmarks();
    }

private:
    // Set before the application exists, as Qt reads the platform at its start.
    struct Environment {
        QTemporaryDir home;
        Environment() {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        }
    };
    Environment environment_;
    QApplication app_;
};

}  // namespace bench
