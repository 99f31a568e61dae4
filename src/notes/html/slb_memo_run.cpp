/*
 * Writes the confirmation memos of SLB and BSLB clients as HTML files in dated folders, and mails
 * them. generateMemos and emailMemos both begin with checkMemoStart, so a refused run touches no
 * folder, and both hand their clients one by one to WriteSlbMemo, which loads the data, lays it
 * out and saves the file. An empty path from WriteSlbMemo means the client was rejected and the
 * run goes on; an exception ends the run. The tally and the output folder belong to the caller and
 * are updated through references, while one NoteLeftovers object lives as long as each run.
 */
#include "notes/html/slb_memo_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "common/exchange_params.h"
#include "common/output/mail_output.h"
#include "common/output/report_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "notes/html/html_numbers.h"
#include "notes/html/html_writer.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace notes {

namespace {

const QString kSlb = QStringLiteral("SLB");
const QString kBslb = QStringLiteral("BSLB");

QSqlDatabase con() { return common::session().Con1; }
// The result is pasted into SQL text by arg(), so names are literals of this code; values travel
// as bound parameters.
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// The count goes up even without a log: emailMemos passes an empty log name, so its rejections are
// only counted.
void reject(const QString& client, MemoTally& tally, const QString& rejectionLog) {
    ++tally.rejected;
    if (!rejectionLog.isEmpty()) files::writeAnsiText(rejectionLog, client + QStringLiteral("\r\n"), true);
}

// The codes no memo goes to: CNSE and CBSE, and the broker's own clearing-member code of the
// exchange, whose bill is posted to the clearing bank rather than to a client.
const QString kNotClients = QStringLiteral("CLIENTCODE NOT IN ('CNSE', 'CBSE') AND CLIENTCODE IS DISTINCT FROM ?");
// Fills the one placeholder of kNotClients. A null bound here excludes nobody, because IS DISTINCT
// FROM treats null as an ordinary value; with <> it would drop every client.
QVariant ownCode(const QString& exchange) {
    QString e = exchange;
    return db::bindValue(common::GetClearingMemberId(e).trimmed());
}

// The clients of a day's SLB settlement on the exchange.
QStringList dayClients(const QString& exchange, const QDate& day, const QString& settlement) {
    // The bound values follow the order of the question marks, and the one inside kNotClients
    // comes last because %2 does. A trade row without an exchange counts as NFO, so it matches
    // neither SLB nor BSLB.
    db::Query q(con(),
                QStringLiteral("SELECT DISTINCT CLIENTCODE FROM %1 WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                               "AND SLBSETTNO = ? AND %2 ORDER BY 1")
                    .arg(table("SLBTRNMAST"), kNotClients),
                {day, exchange, db::bindValue(settlement), ownCode(exchange)});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

}  // namespace

// An existing folder must return first, since mkdir reports failure for one. A plain file of that
// name is no folder, so it reaches mkdir and ends in the exception, as does a path whose parent
// does not exist.
void makeFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (path.isEmpty() || !QDir().mkdir(path)) throw files::FileError("cannot create the folder " + path.toStdString());
}

QString memoLogoSource() {
    // The sort puts a row whose exchange is NFO or null ahead of the others, so LIMIT 1 takes
    // another exchange's row only when there is no such row.
    const QVariant url = db::scalar(con(), QStringLiteral("SELECT COMP_LOGO_URL FROM %1 ORDER BY CASE WHEN coalesce(EXCHANGE, "
                                                          "'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                                               .arg(table("PARAMETERS")));
    const QString source = url.isNull() ? QString() : url.toString().trimmed();
    if (source.isEmpty()) return common::FindProgramFile(QStringLiteral("Logo.bmp"));
    // A web address is the reader's to fetch; a file must be there, or the memo goes without.
    const QUrl u(source);
    if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) return source;
    return QFileInfo::exists(u.isLocalFile() ? u.toLocalFile() : source) ? source : QString();
}

// 5 March 2024 gives 05032024 under the root. The root itself must exist already, or makeFolder
// throws.
QString checkPath(const QString& root, const QDate& date) {
    const QString folder = QDir(root).filePath(date.toString(QStringLiteral("ddMMyyyy")));
    makeFolder(folder);
    return folder;
}

// The set remembers folders, not prefixes, so one object serves a run with a single prefix. The
// folder is noted before the sweep, and is therefore not tried again even if the sweep throws.
void NoteLeftovers::sweep(const QString& folder, const QString& prefix) {
    if (swept.contains(folder)) return;
    swept.insert(folder);
    // The prefix must stand at the start of the name: a run with FOCN_ leaves the temporaries of
    // BSLBFOCN_ memos alone, which may belong to the other exchange's run.
    files::sweepTemporaries(folder, [&](const QString& target) {
        return target.startsWith(prefix) && target.endsWith(QLatin1String(".html"));
    });
}

// PostgreSQL folds unquoted column names to lower case, hence the lower-case key. An absent key
// yields null, and null or blank values both fail the WHERE, so only filled-in logos are checked.
void checkRegulatorLogo(const QString& parameterTable) {
    // Read through the row's JSON form: an older table without the column has nothing to check.
    db::Query q(con(), QStringLiteral("SELECT DISTINCT v FROM (SELECT to_jsonb(p) ->> 'regulator_logo_url' AS v FROM %1 p) x "
                                      "WHERE trim(v) <> ''")
                           .arg(common::session().table(parameterTable)));
    while (q.next())
        if (acceptedImageSource(q.value(0)).isEmpty())
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("The regulator's logo (%1.REGULATOR_LOGO_URL) \"%2\" is neither an http or https "
                                                 "address nor a file of the program folder.")
                                      .arg(parameterTable, q.text(0)),
                                  ui::Icon::Critical);
}

// The checks on the options need no database and come first. The first check that fails throws, so
// the user sees one reason at a time.
void checkMemoStart(const MemoOptions& options) {
    // BSLB is the BSE's SLB segment: its clients get the memo as those of SLB do.
    if (options.exchange != kSlb && options.exchange != kBslb)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The confirmation memo is written for the exchanges SLB and BSLB only, not for \"%1\".")
                                  .arg(options.exchange));
    if (!options.newFormat)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The confirmation memo is written in the New(01-Sep-2013) format only."));
    const auto count = [](const QString& sql) { return db::scalar(con(), sql).toInt(); };
    // One row or more is enough here and for PARAMETERS, unlike the station check below, which
    // refuses two rows as well as none.
    if (count(QStringLiteral("SELECT count(*) FROM %1").arg(table("PARA"))) == 0)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The company parameters (PARA) are missing."));
    if (count(QStringLiteral("SELECT count(*) FROM %1").arg(table("PARAMETERS"))) == 0)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The parameters row (PARAMETERS) is missing."));
    checkRegulatorLogo(QStringLiteral("PARAMETERS"));
    // The memo prints its own exchange's member codes and delivery instructions, never another's.
    const SlbMemoExchange& exchange = slbMemoExchange(options.exchange);
    if (db::scalar(con(), QStringLiteral("SELECT count(*) FROM %1 WHERE STN_CODE = ?").arg(table("STNMAST")), {exchange.stationCode})
            .toInt() != 1)
        throw common::Refusal(QStringLiteral("Validate"),
                              options.exchange == kBslb
                                  ? QStringLiteral("The station master (STNMAST) needs exactly one row of station '%1' (%2) for the "
                                                   "BSLB memo: it gives the BSE member codes and delivery instructions.")
                                        .arg(exchange.stationCode, exchange.stationName)
                                  : QStringLiteral("The station master (STNMAST) needs exactly one row of station 'S'."));
}

// The LIKE patterns pass through arg() untouched because no digit follows their percent signs; a
// pattern such as 'LB%1' would be taken for a place marker.
QString slbSettlementOf(const QString& exchange, const QDate& day) {
    // The BSE's trades carry its "LB" settlement of the day, else its "LA" one, as they were imported.
    const QString numbers = exchange == kBslb ? QStringLiteral("(SETTNO LIKE 'LB%' OR SETTNO LIKE 'LA%')")
                                              : QStringLiteral("SETTNO LIKE 'SL%'");
    // True sorts first under DESC, so with LA01 and LB01 both covering the day, LB01 is taken. For
    // SLB that test is false on every row and the lowest SETTNO decides. BETWEEN counts the first
    // and last day of the period as inside.
    return db::scalar(con(),
                      QStringLiteral("SELECT SETTNO FROM %1 WHERE %2 AND ? BETWEEN PERIODFROM AND PERIODTO "
                                     "ORDER BY SETTNO LIKE 'LB%' DESC, SETTNO LIMIT 1")
                          .arg(table("SETTFILE"), numbers),
                      {day})
        .toString();
}

QString WriteSlbMemo(const QString& client, QString& outputFolder, const QDate& date, const MemoOptions& options,
                     MemoTally& tally, const QString& rejectionLog, NoteLeftovers* leftovers) {
    // The code becomes part of a file name, so it is checked before anything is loaded or created.
    if (!common::IsSafeFileName(client)) {
        reject(client, tally, rejectionLog);
        return {};
    }
    SlbMemoQuery query{client, date, options.exchange, options.rateSettlement, options.includeBfCf};
    const SlbMemoData data = loadSlbMemo(con(), common::session().user, query);
    // No trades, or trades whose bill is not posted: no memo from unposted figures.
    if (data.trades.isEmpty() || data.bill.isEmpty()) {
        reject(client, tally, rejectionLog);
        return {};
    }
    // The folder is made only after the rejections above, so a rejected client creates none here
    // and leaves outputFolder as it was.
    outputFolder = checkPath(options.root, date);
    QString folder = outputFolder;
    const QString code = data.party.value(QStringLiteral("PAR_CODE")).toString();
    if (options.perClientFolder) {
        folder = QDir(outputFolder).filePath(code.toUpper());
        makeFolder(folder);
    }
    // Each exchange's memo a file of its own: a client of both exchanges has two of the day.
    const QString prefix = slbMemoExchange(options.exchange).filePrefix;
    if (leftovers) {
        leftovers->sweep(outputFolder, prefix);
        // Without a folder per client both paths are the same, and this second call returns at
        // once.
        leftovers->sweep(folder, prefix);
    }
    // Client ab12 on 5 March 2024 gets FOCN_AB12_05032024.html for SLB. Writing the same day again
    // uses the same name.
    const QString path = QDir(folder).filePath(prefix + client.toUpper() + QStringLiteral("_") +
                                               date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".html"));
    // The values are matched to the fields of SlbMemoLayout by position. Four of them are bools in
    // a row, so the compiler would not notice a swapped pair.
    SlbMemoLayout layout{options.companyName, options.logoSource, options.showLogo, options.financialBalance,
                         options.includeBfCf, options.taxBreakup};
    HtmlWriter w;
    try {
        // The layout runs inside the try as well, so a failure while building the lines also
        // removes the earlier file.
        for (const QString& l : slbMemoLines(data, layout)) w.line(l);
        w.save(path);
    } catch (...) {
        // Never leave an earlier memo of this name for the mail step to send.
        QFile::remove(path);
        throw;
    }
    // Reached only after a successful save, so generated counts finished files.
    ++tally.generated;
    return path;
}

// The total must not be 0. 1 of 8 is 12.5 and gives "12 %", while 3 of 8 is 37.5 and gives "38 %".
QString percentText(int done, int total) {
    const db::Decimal share = db::Decimal(done) * 100 / total;
    return db::decimalToText(Round(share, 0)) + QStringLiteral(" %");
}

int generateMemos(const MemoOptions& options, const QDate& from, const QDate& to, const QString& client,
                  QString& outputFolder, MemoTally& tally, const RunHooks& hooks) {
    checkMemoStart(options);
    // This has to be a named object to live until the run returns or throws; an unnamed one would
    // end on this line.
    const files::DeferredFlush flushAtEnd;
    const QString log = files::programFile(QStringLiteral("focont.log"));
    // Emptied only after checkMemoStart has passed, so a refused run keeps the log of the run
    // before.
    files::writeAnsiText(log, QString());
    const QString selected = client.trimmed();
    NoteLeftovers leftovers;
    int written = 0;
    // Calling an empty std::function throws, so each hook is tested before use.
    auto counted = [&] {
        if (hooks.counted) hooks.counted(tally);
    };
    // Both ends are included; a from later than to writes nothing and returns 0.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // A chosen client is tried on every day, without the settlement's client list, and the
        // tally adds up over the days. With memos on 2 of 5 days it is rejected 3 times and stands
        // in the log 3 times.
        if (!selected.isEmpty()) {
            if (!WriteSlbMemo(selected, outputFolder, day, options, tally, log, &leftovers).isEmpty()) ++written;
            counted();
            continue;
        }
        // Each day under its own SLB settlement.
        const QStringList clients = dayClients(options.exchange, day, slbSettlementOf(options.exchange, day));
        // A day without clients makes no folder, calls no hook and leaves the tally of the day
        // before.
        if (clients.isEmpty()) continue;
        outputFolder = checkPath(options.root, day);
        // The tally starts again each day while written runs on: 3 memos on one day and 2 on the
        // next return 5, with tally.generated at 2.
        tally = MemoTally();
        if (hooks.dayStarted) hooks.dayStarted(static_cast<int>(clients.size()));
        counted();
        int done = 0;
        for (const QString& code : clients) {
            if (!WriteSlbMemo(code, outputFolder, day, options, tally, log, &leftovers).isEmpty()) ++written;
            // Rejected clients count as done too, so the progress reaches the full number.
            ++done;
            counted();
            if (hooks.clientDone) hooks.clientDone(done, static_cast<int>(clients.size()));
        }
        if (hooks.dayEnded) hooks.dayEnded();
    }
    return written;
}

bool EmailFile(const QString& to, const QString& attachment, const QString& subject, const QString& body,
               const QString& attachment2, QString* error) {
    return common::SendMapiMail(to, subject, body, attachment, attachment2, QString(), error);
}

MailCounts emailMemos(const MemoOptions& options, const QDate& day, const QString& client, QString& outputFolder,
                      MemoTally& tally, const std::function<void(const QString& code)>& showClient) {
    checkMemoStart(options);
    // The join drops trade clients without a PARTYMST row. The f. before %3 qualifies only the
    // first CLIENTCODE of kNotClients, so the second would become ambiguous if PARTYMST had a
    // column of that name.
    QString sql = QStringLiteral("SELECT DISTINCT f.CLIENTCODE, p.PAR_NAME, p.EMAILNO FROM %1 f JOIN %2 p ON f.CLIENTCODE = "
                                 "p.PAR_CODE WHERE f.TRADE_DATE = ? AND coalesce(f.EXCHANGE, 'NFO') = ? AND f.SLBSETTNO = ? "
                                 "AND f.%3")
                      .arg(table("SLBTRNMAST"), table("PARTYMST"), kNotClients);
    QVariantList args{day, options.exchange, db::bindValue(slbSettlementOf(options.exchange, day)), ownCode(options.exchange)};
    if (!client.trimmed().isEmpty()) {
        // Appended after the other conditions, so its value must also be the last in args.
        sql += QStringLiteral(" AND p.PAR_CODE = ?");
        args << client.trimmed();
    }
    sql += QStringLiteral(" ORDER BY 1");
    struct Recipient {
        QString code, name, address;
    };
    // The list is read to its end and the query destroyed before the loop, which loads memos and
    // inserts log rows on the same connection.
    QList<Recipient> recipients;
    {
        db::Query q(con(), sql, args);
        while (q.next()) recipients.append({q.text(0), q.text(1), q.text(2)});
    }
    outputFolder = checkPath(options.root, day);
    const QString body = QStringLiteral("Dear Client, \r\n\r\nPlease Find Attached File");
    MailCounts counts;
    NoteLeftovers leftovers;
    for (const Recipient& r : recipients) {
        if (showClient) showClient(r.code);
        const QString file = WriteSlbMemo(r.code, outputFolder, day, options, tally, {}, &leftovers);
        if (file.isEmpty()) {
            // No memo of this run: nothing is sent, least of all an older file.
            ++counts.skipped;
            continue;
        }
        // Each branch below sets the status and raises one counter, then the row is inserted.
        // SEGMENT is 'SLB' for both exchanges and EXCHANGE tells them apart; DOC_DATE is the
        // database's current date, so the memo's day shows in the file name.
        QString status;
        const QString address = r.address.trimmed();
        if (address.isEmpty()) {
            status = QStringLiteral("EMAIL ADD. NOT DEFINED");
            ++counts.skipped;
        } else if (address.contains(QLatin1Char('\r')) || address.contains(QLatin1Char('\n'))) {
            // A line break would let the address add headers of its own.
            status = QStringLiteral("FAILED: the address holds a line break");
            ++counts.failed;
        } else {
            QString error;
            if (EmailFile(address, file, QStringLiteral("SLB_Memo_") + r.code + QStringLiteral("_") + r.name, body, QString(),
                          &error)) {
                status = QStringLiteral("SEND");
                ++counts.sent;
            } else {
                // The cut covers the whole text: "FAILED: " takes 8 characters, which leaves 92
                // for the reason, with its line breaks and runs of spaces reduced to single
                // spaces.
                status = (QStringLiteral("FAILED: ") + error.simplified()).left(100);
                ++counts.failed;
            }
        }
        // Autocommit: each row stays whatever happens to the next client.
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (CODE, EMAILNO, SENDID, SENDDATE, FILENAME, DOC_TYPE, STATUS, SEGMENT, "
                                   "DOC_DATE, EXCHANGE) VALUES (?, ?, ?, localtimestamp(0), ?, 'SLB_Memo', ?, 'SLB', "
                                   "current_date, ?)")
                        .arg(table("DIGITAL_LOGFILE")),
                    {r.code, db::bindValue(r.address), db::bindValue(common::session().LoginTypedId), file, status,
                     options.exchange});
    }
    // Every recipient falls under one counter, so the three add up to the number of recipients.
    return counts;
}

}  // namespace notes
