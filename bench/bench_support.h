#pragma once
// What every benchmark shares: the process's peak memory, the median of timed runs, and the goal
// line that scripts/bench gathers.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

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

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The line scripts/bench gathers from every benchmark: what was compared, the measure, the goal
// and whether it is met.
inline void printGoal(const char* what, const QString& measured, const char* goal, bool met) {
    std::printf("goal: %-44s %10s  (goal %s)  %s\n", what, qPrintable(measured), goal, met ? "met" : "MISSED");
}

// The peak-memory line scripts/bench gathers; nothing when the peak could not be read (kB < 0).
inline void printPeak(const char* what, long kb) {
    if (kb >= 0) std::printf("peak RSS: %-40s %10s\n", what, qPrintable(QStringLiteral("%1 MB").arg(kb / 1024)));
}

}  // namespace bench
