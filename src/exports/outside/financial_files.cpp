#include "exports/outside/financial_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text/date_text.h"
#include "common/text/number_forms.h"
#include "common/text/number_text.h"
#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {

// The accounting system takes a journal by moving it away: until then the file holds entries that
// are flagged as exported and written nowhere else, so no run replaces it. An empty one holds none.
bool holdsEntries(const QString& path) {
    const QFileInfo f(path);
    return f.exists() && f.size() > 0;
}

// The journal's entries by bill number (by account where an entry has none), for the refusal.
QString entriesOf(const QString& path) {
    constexpr int kNamed = 10;
    const QStringList lines = files::readAnsiLines(path);
    QStringList names;
    for (const QString& line : lines) {
        if (names.size() == kNamed) break;
        const QStringList f = line.split(QLatin1Char('|'));
        names << (f.value(2).isEmpty() ? f.value(4) : f.value(2));
    }
    if (lines.size() > kNamed) names << QStringLiteral("and %1 more").arg(lines.size() - kNamed);
    return QStringLiteral("%1 %2 (%3)").arg(lines.size()).arg(lines.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
                                             names.join(QStringLiteral(", ")));
}

[[noreturn]] void refuse(const QString& text) { throw common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Warning); }

[[noreturn]] void refuseUntaken(const QString& path, const QString& more = {}) {
    refuse(QStringLiteral("The journal %1 still holds %2 that the accounting system has not taken yet.%3\n"
                          "Export again once it has taken the file, or choose another file name.")
               .arg(QDir::toNativeSeparators(path), entriesOf(path), more));
}

// A journal is on disk before its flags commit, waiting beside its target as
// "<target>.<transaction id>.journal"; once they have committed it takes the target's name. The
// database keeps the outcome of the flagging transaction, so a run stopped between the two leaves
// a journal the next run puts in place (committed) or drops (rolled back).
const QString kPendingEnd = QStringLiteral(".journal");

QString pendingPath(const QString& path, const QString& xid) { return path + QLatin1Char('.') + xid + kPendingEnd; }

struct Pending {
    QString file, xid;
};

QList<Pending> pendingJournals(const QString& path) {
    const QFileInfo target(path);
    const QString start = target.fileName() + QLatin1Char('.');
    QList<Pending> out;
    for (const QString& name : QDir(target.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!name.startsWith(start) || !name.endsWith(kPendingEnd)) continue;
        const QString xid = name.mid(start.size(), name.size() - start.size() - kPendingEnd.size());
        bool number = false;
        xid.toULongLong(&number);
        if (number) out << Pending{target.absoluteDir().filePath(name), xid};
    }
    return out;
}

// Gives a waiting journal the target's name, unless a journal not yet taken holds it: false then.
bool putInPlace(const QString& pending, const QString& path) {
    if (QFileInfo::exists(path) && !holdsEntries(path)) QFile::remove(path);
    const QByteArray from = QFile::encodeName(pending), to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    // A file system without the no-replace rename: a hard link is made only where no file is.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    throw files::FileError("cannot put the journal " + pending.toStdString() + " in place as " + path.toStdString() + ": " +
                           std::strerror(errno));
}

// Settles what earlier runs left beside the target before a new run begins: their temporary files
// (stopped before anything was flagged) go, a waiting journal whose flags committed takes the
// target's name, one whose flags were rolled back goes. One still being written, one whose outcome
// the database no longer knows, or one that cannot take the name of a journal not yet taken,
// refuses the run.
void settleEarlierRuns(const QSqlDatabase& db, const QString& path) {
    files::AtomicFile::sweepLeftovers(path);
    for (const Pending& p : pendingJournals(path)) {
        const QString status = db::scalar(db, QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))"), {p.xid}).toString();
        const QString name = QDir::toNativeSeparators(p.file);
        if (status == QLatin1String("aborted")) {
            QFile::remove(p.file);
        } else if (status == QLatin1String("in progress")) {
            refuse(QStringLiteral("Another export is writing the journal %1 at this moment: export again once it has finished.")
                       .arg(QDir::toNativeSeparators(path)));
        } else if (status != QLatin1String("committed")) {
            refuse(QStringLiteral("The journal %1 of an earlier export never took its name, and whether its entries were flagged "
                                  "as exported is no longer known: compare it with the ledger, then give it the name %2 or move it away.")
                       .arg(name, QDir::toNativeSeparators(path)));
        } else if (!putInPlace(p.file, path)) {
            refuseUntaken(path, QStringLiteral("\nThe entries of an earlier export wait in %1 and take its name once it is taken.").arg(name));
        }
    }
}

}  // namespace

qint64 writeJournalFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to, const QString& path,
                        const std::function<void(qint64)>& progress, const std::function<void()>& committed) {
    // The file goes in place only after the flags have committed: a name it cannot take is
    // refused before anything is flagged.
    if (path.trimmed().isEmpty() || QFileInfo(path).isDir()) throw files::FileError("cannot write the journal \"" + path.toStdString() + "\": not a file name");
    settleEarlierRuns(db, path);
    db::Transaction tx(db);
    qint64 written = 0;
    std::optional<files::LineFile> out;
    {
        // Flagging takes the row locks: a run over the same entries on another workstation waits
        // here, and once this one commits finds them flagged and leaves them out.
        db::Query q(db);
        q.streamRows();
        q.exec(QStringLiteral("WITH f AS (UPDATE %1 SET EXP_FLAG = 'Y' "
                              "WHERE WDATE BETWEEN ? AND ? AND coalesce(EXP_FLAG, '') <> 'Y' "
                              "RETURNING ROWID, WDATE, BILLNO, PARTY_CD, coalesce(CREDIT, 0) - coalesce(DEBIT, 0) AS NET) "
                              "SELECT WDATE, BILLNO, PARTY_CD, NET FROM f ORDER BY WDATE, ROWID")
                   .arg(db::qualified(owner, "PARTYTRN")),
               {from, to});
        out.emplace(path, files::LineFile::Encoding::Ansi, files::Access::Group);
        while (q.next()) {
            const db::Decimal net = q.dec(3);
            out->line(QStringList{QStringLiteral("U"), q.date(0).toString(QStringLiteral("yyyyMMdd")), q.text(1),
                                  QStringLiteral("Journal"), q.text(2), common::plainNumber(net < 0 ? db::Decimal(-net) : net),
                                  net < 0 ? QStringLiteral("D") : QStringLiteral("C")}
                          .join(QLatin1Char('|')));
            if (progress) progress(out->lines());
        }
        // On disk before the flags commit, so a file that cannot be written flags nothing.
        out->finish();
        written = out->lines();
    }
    if (written == 0) {
        // Nothing new: a journal already there is left alone; an empty one is made where none was.
        tx.commit();
        if (!QFileInfo::exists(path)) out->commit();
        return 0;
    }
    // Never over a journal not yet taken: the run is undone and nothing is flagged.
    if (holdsEntries(path)) refuseUntaken(path);
    const QString pending = pendingPath(path, db::scalar(db, QStringLiteral("SELECT pg_current_xact_id()::text")).toString());
    const QString temp = out->keep();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(pending).constData()) != 0) {
        const int error = errno;
        QFile::remove(temp);
        throw files::FileError("cannot write the journal " + pending.toStdString() + ": " + std::strerror(error));
    }
    try {
        tx.commit();
    } catch (const db::DbError& e) {
        // Lost at the commit, the flags may have committed: the journal waits for the next run,
        // which learns the outcome from the database. Otherwise nothing was flagged.
        if (e.lost() != db::DbError::Lost::AtCommit) QFile::remove(pending);
        throw;
    }
    if (committed) committed();
    if (!putInPlace(pending, path))
        throw files::FileError("the journal " + path.toStdString() + " was written meanwhile and is not taken yet: the entries of this run wait in " +
                               pending.toStdString() + " and take its name when the next export finds it taken");
    return written;
}

QString balanceDefaultPath(const QDate& asOn) {
    return defaultFile(QStringLiteral("Fin_Exp") + asOn.toString(QStringLiteral("ddMMyyyy")));
}

qint64 writeBalanceFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, const QString& path) {
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT coalesce(PARTY_CD, ''), sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FROM %1 WHERE WDATE <= ? "
                          "GROUP BY 1 HAVING sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) <> 0 ORDER BY coalesce(PARTY_CD, '') = '', coalesce(PARTY_CD, '')")
               .arg(db::qualified(owner, "PARTYTRN")),
           {asOn});
    files::LineFile out(path + QStringLiteral(".txt"), files::LineFile::Encoding::Utf16, files::Access::Group);
    out.line(QStringLiteral("As On Date  ") + common::dateText(asOn));
    while (q.next()) out.line(q.text(0) + QLatin1Char(',') + common::defaultNumberText(q.text(1)));
    out.commit();
    return out.lines() - 1;
}

}  // namespace outside
