#pragma once
// The company the database benchmarks work in: schema `owner` on the connection "bench".

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <latch>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace bench {

inline schema::CompanySetup companySetup(const QString& owner) {
    schema::CompanySetup s;
    s.owner = owner;
    s.companyName = QStringLiteral("Bench Broker");
    s.finYearFrom = QDate(2026, 4, 1);
    s.finYearTo = QDate(2027, 3, 31);
    s.adminPassword = QStringLiteral("bench-admin");
    return s;
}

// Opens "bench" and makes the company afresh (an earlier run's schema dropped), completed by the
// installer, which reports to `reporter`, and by the set-up's roles.
inline QSqlDatabase freshCompany(const QString& owner, schema::Reporter& reporter) {
    QSqlDatabase d = db::openConnection(QStringLiteral("bench"), db::ConnectParams{});
    db::execute(d, QStringLiteral("SET client_min_messages = warning"));
    db::execute(d, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(owner));
    schema::createCompany(d, companySetup(owner));
    schema::StartUpdation(d, owner, reporter);
    // The company's roles, its export schema and its run locks, as the set-up makes them.
    schema::ensureOwnerRole(d, owner);
    return d;
}

// The clients of a generated day: 10,000, or VELMORA_BENCH_CLIENTS for a smaller day where the disk
// is short.
inline int clients() {
    const int n = qEnvironmentVariableIntValue("VELMORA_BENCH_CLIENTS");
    return n > 0 ? n : 10000;
}

// The timings of a benchmark's runs, by measure.
inline std::map<QString, std::vector<double>>& runs() {
    static std::map<QString, std::vector<double>> r;
    return r;
}

// Opens "bench" on the company `owner` (made when missing, completed by the installer and the
// set-up's roles) and makes it the session's connection, logged in as the administrator.
inline QSqlDatabase openCompany(const QString& owner) {
    QSqlDatabase d = db::openConnection(QStringLiteral("bench"), db::ConnectParams{});
    if (!schema::companyExists(d, owner)) schema::createCompany(d, companySetup(owner));
    QString errors;
    QTextStream err(&errors);
    schema::runInstallerNonInteractive(d, owner, err);
    schema::ensureOwnerRole(d, owner);
    common::session().Con1 = d;
    common::session().user = owner;
    common::session().LoginUserId = QStringLiteral("ADMIN");
    return d;
}

// Each timed run after `prepare` (untimed), paired with the floor statement right after it, so that
// both meet the same load of a shared machine: the runs' times, floors, ratios and peaks by
// measure ("run", "floor", "ratio", "peak"). A run that answers false did other work than it
// should and ends the benchmark.
inline void runBesideFloor(benchmark::State& state, const std::function<void()>& prepare, const std::function<bool()>& run,
                           const std::function<double()>& floor) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        resetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool sound = run();
        const double ms = timer.elapsed();
        state.PauseTiming();
        runs()["peak"].push_back(peakRss());
        if (!sound) {
            state.SkipWithError("the run did other work than it counted");
            break;
        }
        const double floorMs = floor();
        runs()["run"].push_back(ms);
        runs()["floor"].push_back(floorMs);
        runs()["ratio"].push_back(ms / floorMs);
        state.ResumeTiming();
    }
}

// The goal line of runBesideFloor's medians, the times beside it and the peak; FAILED when no run
// came to its floor.
inline void printBesideFloor(const QString& what, double limit, const char* floor) {
    const QByteArray name = what.toLatin1();
    if (median(runs()["floor"]) <= 0) {
        printGoalFailed(name.constData(), ratioBound(limit, floor).constData());
        return;
    }
    printRatioGoal(name.constData(), median(runs()["ratio"]), limit, floor, median(runs()["run"]), median(runs()["floor"]));
    printPeak(name.constData(), static_cast<long>(median(runs()["peak"])));
}

// A statement alone, every row read: the milliseconds.
inline double readAllRows(const QString& sql, const QVariantList& args = {}) {
    QElapsedTimer timer;
    timer.start();
    db::Query q(QSqlDatabase::database(QStringLiteral("bench")), sql, args);
    const int columns = q.raw().record().count();
    long rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
    return timer.nsecsElapsed() / 1e6;
}

// The settings of a run's resources, as the server reports them: `probe` runs the run once,
// untimed, with auto_explain giving every statement's plan to this client as a notice, and the
// settings of its longest statement come back (auto_explain's list: those that bear on plans and
// differ from the server's defaults), as far as they are resources any statement may use: parallel
// workers, work memory, jit. A floor measured under them (underSettings) has what the run's
// transaction had, whatever the program sets and however it sets it; the planner switches the run
// chose for its own statements (enable_*, scan sizes, costs) stay the program's.
using Settings = QList<std::pair<QString, QString>>;
inline Settings settingsOfRun(const QSqlDatabase& d, const std::function<void()>& probe) {
    struct Plans {
        std::mutex lock;
        QStringList notices;
        static void take(void* self, const char* message) {
            auto* p = static_cast<Plans*>(self);
            const std::lock_guard<std::mutex> held(p->lock);
            p->notices << QString::fromUtf8(message);
        }
    } plans;
    PGconn* pg = *static_cast<PGconn* const*>(d.driver()->handle().constData());
    const QString messages = db::scalar(d, QStringLiteral("SELECT current_setting('client_min_messages')")).toString();
    db::execute(d, QStringLiteral("LOAD 'auto_explain'"));
    // auto_explain as the session had it (the server's log may want its plans), put back after.
    QList<std::pair<QString, QString>> logged;
    for (const char* name : {"auto_explain.log_min_duration", "auto_explain.log_settings", "auto_explain.log_format", "auto_explain.log_level"})
        logged.append({QLatin1String(name), db::scalar(d, QStringLiteral("SELECT current_setting(?)"), {QLatin1String(name)}).toString()});
    for (const char* sql : {"SET auto_explain.log_min_duration = 0", "SET auto_explain.log_settings = on",
                            "SET auto_explain.log_format = json", "SET auto_explain.log_level = notice", "SET client_min_messages = notice"})
        db::execute(d, QLatin1String(sql));
    const PQnoticeProcessor before = PQsetNoticeProcessor(pg, &Plans::take, &plans);
    probe();
    PQsetNoticeProcessor(pg, before, nullptr);
    for (const auto& [name, value] : logged) db::execute(d, QStringLiteral("SELECT set_config(?, ?, false)"), {name, value});
    db::execute(d, QStringLiteral("SELECT set_config('client_min_messages', ?, false)"), {messages});
    const QStringList resources{QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("max_parallel_workers"), QStringLiteral("work_mem"),
                                QStringLiteral("hash_mem_multiplier"), QStringLiteral("jit")};
    // "duration: 12.3 ms  plan:" and the plan as JSON.
    double longest = -1;
    Settings settings;
    for (const QString& n : plans.notices) {
        const int at = n.indexOf(QLatin1String("duration: ")), brace = n.indexOf(QLatin1Char('{'));
        if (at < 0 || brace < 0) continue;
        const double ms = n.mid(at + 10).section(QLatin1Char(' '), 0, 0).toDouble();
        if (ms <= longest) continue;
        longest = ms;
        settings.clear();
        const QJsonObject s = QJsonDocument::fromJson(n.mid(brace).toUtf8()).object().value(QLatin1String("Settings")).toObject();
        for (auto it = s.begin(); it != s.end(); ++it)
            if (resources.contains(it.key())) settings.append({it.key(), it.value().toString()});
    }
    return settings;
}

// `floor` in a transaction of its own under `settings` (settingsOfRun's); what it answers.
inline double underSettings(const QSqlDatabase& d, const Settings& settings, const std::function<double()>& floor) {
    db::Transaction tx(d);
    db::LocalSettings::untilTransactionEnds(d, settings);
    const double ms = floor();
    tx.commit();
    return ms;
}

// `floor` under `settings` (underSettings), and again grouping by sorts where the planner would
// hash: the faster. A run may tell the planner to group by sorting (its own enable_* switches,
// which settingsOfRun leaves out); its floor is the quicker of the two plain ways.
inline double fasterGrouping(const QSqlDatabase& d, const Settings& settings, const std::function<double()>& floor) {
    Settings sorted = settings;
    sorted.append({QStringLiteral("enable_hashagg"), QStringLiteral("off")});
    return std::min(underSettings(d, settings, floor), underSettings(d, sorted, floor));
}

// A floor read in as many sessions at once as the run's statement has processes (its leader and
// max_parallel_workers_per_gather workers of `settings`): session i, under `settings` with no
// workers of its own, reads every row of part(i, processes), its share of the rows. The
// milliseconds from the start of the first to the end of the last; the sessions are opened
// before.
inline double inSessions(const Settings& settings, const std::function<QString(int, int)>& part, const QVariantList& args) {
    QString workers = db::scalar(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString();
    for (const auto& [name, value] : settings)
        if (name == QLatin1String("max_parallel_workers_per_gather")) workers = value;
    const int processes = workers.toInt() + 1;
    std::latch ready(processes), start(1);
    QElapsedTimer timer;
    std::vector<double> ends(processes, 0);
    std::vector<std::thread> sessions;
    for (int i = 0; i < processes; ++i)
        sessions.emplace_back([&, i] {
            const QString name = QStringLiteral("bench floor %1").arg(i);
            {
                const QSqlDatabase d = db::openConnection(name, db::ConnectParams{});
                for (const auto& [setting, value] : settings) db::execute(d, QStringLiteral("SELECT set_config(?, ?, false)"), {setting, value});
                db::execute(d, QStringLiteral("SET max_parallel_workers_per_gather = 0"));
                const QString sql = part(i, processes);
                ready.count_down();
                start.wait();
                db::Query q(d, sql, args);
                const int columns = q.raw().record().count();
                while (q.next())
                    for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
                ends[i] = timer.elapsed();
            }
            db::closeConnection(name);
        });
    ready.wait();
    timer.start();
    start.count_down();
    for (std::thread& t : sessions) t.join();
    return *std::max_element(ends.begin(), ends.end());
}

// The settings as one line, "name = value, ...", for the benchmark's output.
inline QString settingsText(const Settings& settings) {
    QStringList out;
    for (const auto& [name, value] : settings) out << name + QStringLiteral(" = ") + value;
    return out.isEmpty() ? QStringLiteral("the server's defaults") : out.join(QStringLiteral(", "));
}

// Rows a run made, for a check: the rows `next` gives (fields in the order of `columns`, an empty
// one NULL; false after the last) go to the server into the temporary table `table` (made from
// `columns`, "NAME type, ...", when missing, emptied otherwise), and the rows of `select` over it
// come back as rowsChecksum gives them.
inline QString madeRows(const QSqlDatabase& d, const QString& table, const QString& columns, const std::function<bool(QStringList&)>& next,
                        const QString& select) {
    db::execute(d, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)").arg(table, columns));
    db::execute(d, QStringLiteral("TRUNCATE %1").arg(table));
    QStringList names;
    for (const QString& c : columns.split(QLatin1Char(','))) names << c.trimmed().section(QLatin1Char(' '), 0, 0);
    db::copyIn(d, table, names, next);
    return rowsChecksum(d, select);
}

// Rows read back from files a run wrote, for a check: `parse` turns each line into the rows it
// holds, which go to the server as the lines are read (madeRows).
inline QString fileRows(const QSqlDatabase& d, const QString& table, const QString& columns, const QStringList& files,
                        const std::function<void(const QString& line, QList<QStringList>& rows)>& parse, const QString& select) {
    qsizetype next = 0;
    QFile file;
    QList<QStringList> pending;
    return madeRows(d, table, columns, [&](QStringList& row) {
        while (pending.isEmpty()) {
            if (!file.isOpen() || file.atEnd()) {
                file.close();
                if (next == files.size()) return false;
                file.setFileName(files[next++]);
                if (!file.open(QIODevice::ReadOnly)) continue;
            }
            parse(QString::fromLatin1(file.readLine()).trimmed(), pending);
        }
        row = pending.takeFirst();
        return true;
    }, select);
}

// The rows a paginated report prints, in the order of its file, for a check of its lines in that
// order: each line that `leading` (a pattern with one group a field, from the line's start) and
// then `numbers` amounts with two decimals match gives LINE (its place among those lines, from 1),
// the fields F1, F2, ... and the amounts N1, N2, ... (numeric) to the temporary table
// printed_rows; page headings, headers and totals match neither and fall away. The rows of
// `select` over that table come back as rowsChecksum gives them.
inline QString printedRows(const QSqlDatabase& d, const QString& path, const QString& leading, int numbers, const QString& select) {
    const QRegularExpression line(QStringLiteral("^%1((?: +-?[0-9]+\\.[0-9]{2}){%2}) *$").arg(leading).arg(numbers));
    const int fields = line.captureCount() - 1;
    QStringList columns{QStringLiteral("LINE bigint")};
    for (int f = 1; f <= fields; ++f) columns << QStringLiteral("F%1 text").arg(f);
    for (int n = 1; n <= numbers; ++n) columns << QStringLiteral("N%1 numeric").arg(n);
    db::execute(d, QStringLiteral("DROP TABLE IF EXISTS printed_rows"));
    qint64 place = 0;
    static const QRegularExpression blanks(QStringLiteral(" +"));
    return fileRows(
        d, QStringLiteral("printed_rows"), columns.join(QStringLiteral(", ")), {path},
        [&](const QString& text, QList<QStringList>& rows) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch()) return;
            QStringList row{QString::number(++place)};
            for (int f = 1; f <= fields; ++f) row << m.captured(f).trimmed();
            row << m.captured(fields + 1).split(blanks, Qt::SkipEmptyParts);
            rows << row;
        },
        select);
}

// What notes print: every match of `pattern` in the files (a trade number, say), one row each.
inline QString printedMatches(const QSqlDatabase& d, const QStringList& files, const QRegularExpression& pattern) {
    return fileRows(
        d, QStringLiteral("printed_matches"), QStringLiteral("MATCHED text"), files,
        [&](const QString& line, QList<QStringList>& rows) {
            for (auto m = pattern.globalMatch(line); m.hasNext();) rows << QStringList{m.next().captured()};
        },
        QStringLiteral("SELECT MATCHED FROM printed_matches"));
}

// The contract-note benchmarks' NFO day: trade n is client n % clients; every fourth a
// futures-type trade, the rest options on five symbols.
inline void insertNfoDayTrades(const QSqlDatabase& d, const QString& table, const QDate& day, int trades) {
    db::execute(d, "INSERT INTO " + table + " (TRN_SLNO, TRADENO, ORDERNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, "
                   "TRADE_TIME, ORDER_TIME, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, "
                   "TRADEPRICE, NETPRICE, TRN_BROK, BUYSELLIND) "
                   "SELECT n, 100000000 + n, 200000000 + n, 'C' || (n % ? + 1), ?, 'NFO', '11', "
                   "to_char(time '09:15' + (n % 20000) * interval '1 second', 'HH24:MI:SS'), "
                   "to_char(time '09:15' + (n % 20000) * interval '1 second', 'HH24:MI:SS'), "
                   "CASE WHEN n % 4 = 0 THEN 'FUTSTK' ELSE 'OPTSTK' END, 'S' || n % 5, "
                   "CASE WHEN n % 4 = 0 THEN 'FUTSTKS' ELSE 'OPTSTKS' END || n % 5 || '30DEC2026', DATE '2026-12-30', "
                   "CASE WHEN n % 4 = 0 THEN 'FX' ELSE 'CE' END, CASE WHEN n % 4 = 0 THEN 0 ELSE 1000 + n % 5 * 50 END, "
                   "CASE WHEN n % 3 = 0 THEN -50 ELSE 50 END, 10 + (n % 997) * 0.05, 10 + (n % 997) * 0.05, "
                   "round(50 * (10 + (n % 997) * 0.05) * 0.001, 2), CASE WHEN n % 3 = 0 THEN '2' ELSE '1' END "
                   "FROM generate_series(0, ? - 1) n",
                {clients(), day, trades});
}

}  // namespace bench
