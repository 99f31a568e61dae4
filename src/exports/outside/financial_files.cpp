#include "exports/outside/financial_files.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "common/text/date_text.h"
#include "common/text/number_forms.h"
#include "common/text/number_text.h"
#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {

// Once the flags have committed the journal must not be lost: when it cannot take its name, it
// stays under its temporary one, which the error gives.
void putInPlace(files::LineFile& journal) {
    try {
        journal.commit();
    } catch (const files::FileError& e) {
        throw files::FileError(std::string(e.what()) + "; the journal is kept as " + journal.keep().toStdString());
    }
}

}  // namespace

qint64 writeJournalFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to, const QString& path,
                        const std::function<void(qint64)>& progress) {
    // The file goes in place only after the flags have committed: a name it cannot take is
    // refused before anything is flagged.
    if (path.trimmed().isEmpty() || QFileInfo(path).isDir()) throw files::FileError("cannot write the journal \"" + path.toStdString() + "\": not a file name");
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
        out.emplace(path, files::LineFile::Encoding::Ansi);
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
    try {
        tx.commit();
    } catch (const db::DbError& e) {
        // Lost at the commit, the flags may have been committed: the journal is kept, so its
        // entries cannot be flagged yet never written. Otherwise nothing was flagged and the
        // temporary file goes, leaving the target as it was.
        if (e.lost() == db::DbError::Lost::AtCommit && written > 0) putInPlace(*out);
        throw;
    }
    // A run that found nothing new leaves a journal already there alone: it may not have been
    // imported yet, and its entries are flagged.
    if (written > 0 || !QFileInfo::exists(path)) putInPlace(*out);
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
    files::LineFile out(path + QStringLiteral(".txt"), files::LineFile::Encoding::Utf16);
    out.line(QStringLiteral("As On Date  ") + common::dateText(asOn));
    while (q.next()) out.line(q.text(0) + QLatin1Char(',') + common::defaultNumberText(q.text(1)));
    out.commit();
    return out.lines() - 1;
}

}  // namespace outside
