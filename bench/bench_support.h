#pragma once
// What every benchmark shares: the process's peak memory, the median of timed runs, the goal
// line that scripts/bench gathers, and the check that a run wrote what its floor wrote.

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

// The line scripts/bench gathers from every benchmark: what was compared, the measure, the goal
// and whether it is met. Two spaces at least part what from the measure, so the table can split them.
inline void printGoal(const char* what, const QString& measured, const char* goal, bool met) {
    std::printf("goal: %-44s  %10s  (goal %s)  %s\n", what, qPrintable(measured), goal, met ? "met" : "MISSED");
}

// The times behind a goal of the same `what`, which scripts/bench tables beside it: the measure's
// and its floor's, in milliseconds.
inline void printTimes(const char* what, double runMs, double floorMs) {
    std::printf("times: %-44s  %8.2f s  %8.2f s\n", what, runMs / 1000, floorMs / 1000);
}

// The goal line of a ratio against its floor: "<ratio>x" beside "<= <limit>x" and what the floor
// is, when named; with the times of the measure and the floor, when given.
inline void printRatioGoal(const char* what, double ratio, double limit, const char* floor = nullptr, double runMs = -1,
                           double floorMs = -1) {
    const QByteArray goal = QStringLiteral("<= %1x%2").arg(limit).arg(floor ? QLatin1Char(' ') + QLatin1String(floor) : QString()).toLatin1();
    printGoal(what, QStringLiteral("%1x").arg(ratio, 0, 'f', 2), goal.constData(), ratio <= limit);
    if (runMs >= 0 && floorMs >= 0) printTimes(what, runMs, floorMs);
}

// The peak-memory line scripts/bench gathers; nothing when the peak could not be read (kB < 0).
inline void printPeak(const char* what, long kb) {
    if (kb >= 0) std::printf("peak RSS: %-40s  %10s\n", what, qPrintable(QStringLiteral("%1 MB").arg(kb / 1024)));
}

// A fast wrong run must fail: each benchmark compares what its run wrote with what its floor wrote
// (both as checksums from the functions below) and prints "check: <what>  equal" or
// "check: <what>  DIFFERS (<run> against <floor>)". A difference makes the binary end with a
// failure (exitCode()), which scripts/bench reports as a failed run.
inline bool& resultDiffers() {
    static bool differs = false;
    return differs;
}
inline bool checkResult(const char* what, const QString& run, const QString& floor) {
    const bool equal = !run.isEmpty() && run == floor;
    if (equal)
        std::printf("check: %s  equal\n", what);
    else
        std::printf("check: %s  DIFFERS (%s against %s)\n", what, qPrintable(run.isEmpty() ? QStringLiteral("nothing") : run),
                    qPrintable(floor.isEmpty() ? QStringLiteral("nothing") : floor));
    std::fflush(stdout);
    if (!equal) resultDiffers() = true;
    return equal;
}
inline int exitCode() { return resultDiffers() ? 1 : 0; }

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

// Runs the binary's benchmarks as the program runs its windows' work: under an offscreen
// QApplication with a temporary program folder. The application lives as long as this object, so
// the results can be printed and the company dropped after the run.
class GuiRun {
public:
    GuiRun(int& argc, char** argv) : app_(argc, argv) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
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
