#include "notes/html/cust_note_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "common/exchange_params.h"
#include "common/output/report_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "notes/html/html_numbers.h"
#include "notes/html/slb_memo_run.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace notes {

namespace {

const QString kNfo = QStringLiteral("NFO");
const QString kBfo = QStringLiteral("BFO");

QSqlDatabase con() { return common::session().Con1; }
QString owner() { return common::session().user; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

common::Refusal refusal(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Critical); }

void reject(const QString& client, CustNoteRun& run) {
    ++run.tally.rejected;
    if (!run.log.isEmpty()) files::writeAnsiText(run.log, client + QStringLiteral("\r\n"), true);
}

FoDayRequest requestOf(const CustNoteOptions& o, const QDate& day, const QString& client) {
    return {day, o.exchange, o.note.custodian, o.note.includeBfCf, client, false, o.note.companyName};
}

// The folder a client's notes of the profile go to: the day's, or (TRAVANT) the client's own under
// it, named by the code in capitals; swept of a killed run's temporaries of these notes.
QString noteFolder(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile) {
    folder = checkPath(run.options.root, day);
    run.leftovers.sweep(folder, profile.filePrefix);
    if (!run.options.perClientFolder) return folder;
    const QString own = QDir(folder).filePath(client.toUpper());
    makeFolder(own);
    run.leftovers.sweep(own, profile.filePrefix);
    return own;
}

// Puts a note's file in place through `write`, whole or not at all; on failure no file of that
// name stays, not even an older one, so nothing stale is signed and mailed.
template <class Write>
QString placeNote(const QString& path, CustNoteRun& run, Write&& write) {
    try {
        write();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    run.names.insert(path);
    ++run.tally.generated;
    return path;
}

QString writeNote(const QString& path, const QByteArray& bytes, CustNoteRun& run) {
    return placeNote(path, run, [&] { HtmlWriter::save(path, bytes); });
}

QString writeNote(const QString& path, const QStringList& lines, CustNoteRun& run) {
    return writeNote(path, HtmlWriter(lines).bytes(), run);
}

// Whether a client's note of the day is written: it has trade rows and its code makes a safe file name.
bool writable(const QString& client, const FoClientDay* c) { return c && !c->trades.isEmpty() && common::IsSafeFileName(client); }

// The file of a client's note of the profile (its folder made when missing).
QString notePath(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile) {
    const QString dir = noteFolder(client, folder, day, run, profile);
    return QDir(dir).filePath(profile.filePrefix + client.toUpper() + QStringLiteral("_") + day.toString(QStringLiteral("ddMMyyyy")) +
                              QStringLiteral(".html"));
}

// The options of a client's note of the profile: never Selective, and the BSE notes show their
// transaction charges on a row of their own, whatever the option.
FoNoteOptions clientNoteOptions(const CustNoteRun& run, const FoNoteProfile& profile) {
    FoNoteOptions o = run.options.note;
    o.selective = false;
    if (profile.exchange == kBfo) o.tranxInOther = false;
    return o;
}

FoNoteInput inputOf(const QString& client, const QDate& day, const FoClientDay& c, const QList<Row>& rows,
                    const CustNoteRun& run) {
    return {&run.installation, &c, client, day, rows};
}

// The day's clients from the table that is counted, under the branch and user filters.
QStringList dayClients(const CustNoteOptions& o, const QDate& day) {
    const common::Session& s = common::session();
    QString sql = QStringLiteral("SELECT DISTINCT c.PARTY_CD FROM %1 c JOIN %2 p ON p.PAR_CODE = c.PARTY_CD "
                                 "WHERE c.PDATE = ? AND coalesce(c.EXCHANGE, 'NFO') = ?")
                      .arg(o.note.custodian ? table("FOCPARTYCONT") : table("FOPARTYCONT"), table("PARTYMST"));
    QVariantList args{day, o.exchange};
    if (s.USERFLAG == QLatin1String("BRANCH")) {
        sql += QStringLiteral(" AND p.BRANCHIND = ?");
        args << s.BRANCHNAME;
    } else if (s.USERFLAG == QLatin1String("SUBBRANCH")) {
        sql += QStringLiteral(" AND p.SUBBRANCHIND = ?");
        args << s.subbranchname;
    }
    if (!o.branch.isEmpty()) {
        sql += QStringLiteral(" AND p.BRANCHIND = ?");
        args << o.branch;
    }
    sql += QStringLiteral(" ORDER BY 1");
    db::Query q(con(), sql, args);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

}  // namespace

QString WriteFoClientNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile,
                          const FoNoteExtras* extras) {
    const auto it = run.day.clients.constFind(client);
    if (!writable(client, it == run.day.clients.constEnd() ? nullptr : &*it)) {
        reject(client, run);
        return {};
    }
    const QString path = notePath(client, folder, day, run, profile);
    FoNoteInput input = inputOf(client, day, *it, it->trades, run);
    input.extras = extras;
    return writeNote(path, writeFoNote(input, profile, clientNoteOptions(run, profile)), run);
}

const FoNoteProfile* profileOf(const QString& exchange) {
    if (exchange == kNfo) return &nseCustodianProfile();
    if (exchange == kBfo) return &bseCustodianProfile();
    return nullptr;
}

void checkFoInstallationRows(const FoNoteProfile& profile) {
    const QString& exchange = profile.exchange;
    const auto missing = [](const QString& sql, const QVariantList& args = {}) { return !db::exists(con(), sql, args); };
    if (missing(QStringLiteral("SELECT 1 FROM %1 WHERE coalesce(EXCHANGE, ?) = ?").arg(common::session().table(profile.companyTable)),
                {profile.companyKeyDefault, exchange}))
        throw refusal(QStringLiteral("The company parameters (%1) have no row of the exchange %2.").arg(profile.companyTable, exchange));
    if (profile.parameterTable == QLatin1String("PARAMETERS")) {
        if (missing(QStringLiteral("SELECT 1 FROM %1").arg(table("PARAMETERS"))))
            throw refusal(QStringLiteral("The parameters row (PARAMETERS) is missing."));
    } else if (missing(QStringLiteral("SELECT 1 FROM %1 WHERE coalesce(EXCHANGE, 'BFO') = ?")
                           .arg(common::session().table(profile.parameterTable)),
                       {exchange})) {
        throw refusal(QStringLiteral("The parameters (%1) have no row of the exchange %2.").arg(profile.parameterTable, exchange));
    }
    if (missing(QStringLiteral("SELECT 1 FROM %1 WHERE STN_CODE = ?").arg(table("STNMAST")), {profile.stationCode}))
        throw refusal(QStringLiteral("The station master (STNMAST) has no row of station '%1'.").arg(profile.stationCode));
    checkRegulatorLogo(profile.parameterTable);
}

void ValidateSelection(const CustNoteOptions& o) {
    const FoNoteProfile* profile = profileOf(o.exchange);
    if (!profile)
        throw refusal(QStringLiteral("Contract notes are written for the exchanges NFO and BFO only, not for \"%1\".").arg(o.exchange));
    if (!o.allClients) {
        if (o.exchange == kNfo && !o.note.custodian)
            throw refusal(QStringLiteral("A Selective Client run of NFO writes custodian contract notes: tick \"Custodian Contract Note\"."));
        if (!db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(table("PARTYMST")), {o.client.trimmed()}))
            throw refusal(QStringLiteral("Invalid Client Code."));
    }
    checkFoInstallationRows(*profile);
    if (!QFileInfo(o.root).isDir() && (o.root.isEmpty() || !QDir().mkdir(o.root)))
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("The folder \"%1\" cannot be created.").arg(o.root),
                              ui::Icon::Critical);
}

QList<Row> Query(const CustNoteOptions& options, const QString& client, const QDate& day) {
    return loadFoTrades(con(), owner(), requestOf(options, day, client));
}

QString WriteNseContractNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return WriteFoClientNote(client, folder, day, run, nseCustodianProfile());
}

QString WriteBseContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return WriteFoClientNote(client, folder, day, run, bseCustodianProfile());
}

QString WriteNseContractNoteSelective(const QString& client, QString& folder, const QDate& day, const Row& row,
                                      CustNoteRun& run) {
    const auto it = run.day.clients.constFind(client);
    if (it == run.day.clients.constEnd()) {
        reject(client, run);
        return {};
    }
    const QString symbol = row.value(QStringLiteral("SYMBOL")).toString();
    const QVariant strikeValue = row.value(QStringLiteral("STRIKEPRICE"));
    const QString strike = strikeValue.isNull() ? QString() : plainNumber(numberOf(strikeValue));
    const QString stem = nseCustodianProfile().filePrefix + client.toUpper() + QLatin1Char('_') + symbol + QLatin1Char('_') + strike +
                         QLatin1Char('_') + day.toString(QStringLiteral("ddMMyyyy"));
    if (!common::IsSafeFileName(stem + QStringLiteral(".html")))
        throw std::runtime_error(QStringLiteral("The contract note name \"%1\" is no safe file name.").arg(stem).toStdString());
    const QString dir = noteFolder(client, folder, day, run, nseCustodianProfile());
    // Two rows of one symbol and strike (both sides, call and put, two expiries) get their own
    // files: a later row adds _2, _3, in the query's fixed order.
    QString path = QDir(dir).filePath(stem + QStringLiteral(".html"));
    for (int n = 2; run.names.contains(path); ++n) path = QDir(dir).filePath(stem + QStringLiteral("_%1.html").arg(n));
    FoNoteOptions o = run.options.note;
    o.selective = true;
    return writeNote(path, writeFoNote(inputOf(client, day, *it, {row}, run), nseCustodianProfile(), o), run);
}

void readInstallationForDay(CustNoteRun& run, const QDate& day, bool& read) {
    if (!read) {
        run.installation = loadFoInstallation(con(), owner(), *run.profile, day);
        read = true;
    } else {
        run.installation.serviceTaxRate = common::GetServiceTaxRate(day.toString(QStringLiteral("dd-MM-yyyy")), con());
    }
}

namespace {

// A client's note of an every-client day: its day data, taken out of the run's, and the note's
// file, made and written beside its target on a worker thread and put in place by the run's
// thread. What the reading of its trades or the making of its note threw is kept for the moment
// its note comes, so the notes before it are written as they are without the read-ahead; what
// the writing of its file threw (`file` then empty), likewise.
struct ClientNote {
    QString client;
    bool written = false;  // else rejected
    FoClientDay day;
    std::optional<FoNoteExtras> extras;
    std::exception_ptr failed;
    QString path;
    std::unique_ptr<files::AtomicFile> file;
    std::exception_ptr fileFailed;
};

using NoteBatch = std::vector<ClientNote>;

}  // namespace

int writeClientsOfDay(const QStringList& clients, QString& folder, const QDate& day, CustNoteRun& run, FoTradeStream* trades,
                      const CustRunHooks& hooks, const std::function<void()>& counted, const FoNoteProfile& profile) {
    run.tally = CustNoteTally();
    if (hooks.dayStarted) hooks.dayStarted(static_cast<int>(clients.size()));
    counted();
    // Making a note's lines and writing its file is most of a run's own work: it is done on worker
    // threads, a batch of clients each, while this thread reads the next clients' trades and puts
    // the files written in place, in the clients' order.
    constexpr size_t kBatchClients = 8;
    const size_t inFlight = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4);
    const FoNoteOptions options = clientNoteOptions(run, profile);
    const FoInstallation* installation = &run.installation;
    std::deque<std::future<NoteBatch>> pending;
    qsizetype next = 0;
    bool streamFailed = false;
    const auto launch = [&] {
        NoteBatch batch;
        for (; next < clients.size() && batch.size() < kBatchClients && !streamFailed; ++next) {
            ClientNote n;
            n.client = clients.at(next);
            const bool known = trades || run.day.clients.contains(n.client);
            n.day = run.day.clients.take(n.client);  // done with: the run holds a few clients' rows
            if (trades) {
                try {
                    n.day.trades = trades->take(n.client);
                } catch (...) {
                    n.failed = std::current_exception();
                    streamFailed = true;
                }
            }
            n.written = known && writable(n.client, &n.day);
            if (n.written && !n.failed) {
                if (run.extrasOfDay) n.extras = run.extrasOfDay->value(n.client);
                try {
                    n.path = notePath(n.client, folder, day, run, profile);
                } catch (...) {
                    n.failed = std::current_exception();
                }
            }
            batch.push_back(std::move(n));
        }
        pending.push_back(std::async(std::launch::async, [installation, &profile, &options, &day, batch = std::move(batch)]() mutable {
            for (ClientNote& n : batch) {
                if (!n.written || n.failed) continue;
                QByteArray bytes;
                try {
                    const FoNoteInput input{installation, &n.day, n.client, day, n.day.trades, n.extras ? &*n.extras : nullptr};
                    bytes = HtmlWriter(writeFoNote(input, profile, options)).bytes();
                } catch (...) {
                    n.failed = std::current_exception();
                    continue;
                }
                try {
                    n.file = std::make_unique<files::AtomicFile>(n.path);
                    n.file->write(bytes);
                } catch (...) {
                    n.file.reset();
                    n.fileFailed = std::current_exception();
                }
            }
            return std::move(batch);
        }));
    };
    int written = 0;
    int done = 0;
    while (true) {
        while (next < clients.size() && pending.size() < inFlight && !streamFailed) launch();
        if (pending.empty()) break;
        NoteBatch batch = pending.front().get();
        pending.pop_front();
        for (ClientNote& n : batch) {
            if (n.failed) std::rethrow_exception(n.failed);
            if (!n.written) {
                reject(n.client, run);
            } else {
                placeNote(n.path, run, [&n] {
                    if (n.fileFailed) std::rethrow_exception(n.fileFailed);
                    n.file->commit();
                });
                n.file.reset();
                ++written;
            }
            n.day = FoClientDay();  // freed by the thread that made its rows, which is quicker
            ++done;
            counted();
            if (hooks.clientDone) hooks.clientDone(done, static_cast<int>(clients.size()));
        }
    }
    if (hooks.dayEnded) hooks.dayEnded();
    return written;
}

int generateContractNotes(const CustNoteOptions& options, const QDate& from, const QDate& to, QString& folder,
                          CustNoteTally& tally, const CustRunHooks& hooks) {
    ValidateSelection(options);
    const files::DeferredFlush flushAtEnd;
    CustNoteRun run;
    run.options = options;
    run.options.client = options.client.trimmed();
    run.profile = profileOf(options.exchange);
    run.tally = tally;
    run.log = files::programFile(QStringLiteral("focont.log"));
    files::writeAnsiText(run.log, QString());
    const bool nse = options.exchange == kNfo;
    int written = 0;
    auto counted = [&] {
        tally = run.tally;
        if (hooks.counted) hooks.counted(tally);
    };
    bool installationRead = false;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        QStringList clients;
        if (options.allClients) {
            clients = dayClients(options, day);
            if (clients.isEmpty()) continue;
        } else {
            clients = {run.options.client};
        }
        readInstallationForDay(run, day, installationRead);
        if (!options.allClients) {
            run.day = loadFoNoteDay(con(), owner(), *run.profile, requestOf(options, day, run.options.client), run.installation);
            const QString& client = run.options.client;
            if (!nse) {
                if (!WriteBseContractNoteHtml(client, folder, day, run).isEmpty()) ++written;
            } else {
                // One note per custodian row; a day without rows writes, counts and logs nothing.
                const QList<Row> rows = run.day.clients.value(client).trades;
                for (const Row& row : rows)
                    if (!WriteNseContractNoteSelective(client, folder, day, row, run).isEmpty()) ++written;
            }
            counted();
            continue;
        }
        const FoDayRequest request = requestOf(options, day, QString());
        run.day = loadFoClientsOfDay(con(), owner(), *run.profile, request, run.installation, clients);
        FoTradeStream trades(con(), owner(), request, clients);
        folder = checkPath(options.root, day);  // this window makes the day's folder before its clients
        written += writeClientsOfDay(clients, folder, day, run, &trades, hooks, counted,
                                     nse ? nseCustodianProfile() : bseCustodianProfile());
    }
    return written;
}

QString lastContractNote(const QString& exchange) {
    // The numbering starts at the exchange's own start date: PARA's NFO row, else the exchange's
    // PARA_FIXES row.
    const QString start = QStringLiteral("SELECT FOCONTINITDATE FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1")
                              .arg(exchange == kNfo ? table("PARA") : table("PARA_FIXES"));
    db::Query q(con(),
                QStringLiteral("SELECT CONTNO, PDATE FROM %1 WHERE PDATE >= (%2) AND coalesce(EXCHANGE, 'NFO') = ? "
                               "ORDER BY CONTSLNO DESC NULLS LAST, PDATE DESC, CONTNO LIMIT 1")
                    .arg(table("FOPARTYCONT"), start),
                {exchange, exchange});
    if (!q.next()) return {};
    return QStringLiteral("Last Contract Note No. : ") + q.text(0) + QStringLiteral("  Date : ") +
           q.date(1).toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace notes
