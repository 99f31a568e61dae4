/*
 * Writes HTML contract notes for each day of a range on the NSE, MCX or BSE derivatives exchange,
 * for one client or for those holding a contract number. generateContractNotes picks a profile by
 * exchange, checks installation rows and folder, then fills one CustNoteRun with each day's data.
 * A single client goes through one of the four public writers, which refuse another exchange and
 * end in WriteFoClientNote; a whole day goes to writeClientsOfDay with a trade stream. That stream
 * occupies the connection, so all other reading must come before it.
 */
#include "notes/html/fo_memo_run.h"

#include <QDir>
#include <QFileInfo>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "notes/html/fo_bse_rows.h"
#include "notes/html/slb_memo_run.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace notes {

namespace {

QSqlDatabase con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// The caller later compares these pointers by address, so they must be the shared instances and
// not copies. The bseNov2013 flag counts for the BSE exchange only; a null result means an
// exchange without a note here.
const FoNoteProfile* memoProfileOf(const QString& exchange, bool bseNov2013) {
    if (exchange == nseMemoProfile().exchange) return &nseMemoProfile();
    if (exchange == mcxMemoProfile().exchange) return &mcxMemoProfile();
    if (exchange == bseOldProfile().exchange) return bseNov2013 ? &bse2013Profile() : &bseOldProfile();
    return nullptr;
}

common::Refusal refusal(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Critical); }

// A writer runs for its own exchange only.
void checkExchange(const CustNoteRun& run, const FoNoteProfile& profile) {
    if (run.options.exchange != profile.exchange)
        throw refusal(QStringLiteral("The %1 contract note is written for the exchange %2 only, not for \"%3\".")
                          .arg(profile.name, profile.exchange, run.options.exchange));
}

QString writeMemoNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile) {
    checkExchange(run, profile);
    return WriteFoClientNote(client, folder, day, run, profile);
}

// The BSE notes read their own ledger, stamp, branch and STT rows, for a client with trades only.
QString writeBseNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile) {
    checkExchange(run, profile);
    const auto it = run.day.clients.constFind(client);
    if (it == run.day.clients.constEnd() || it->trades.isEmpty()) return WriteFoClientNote(client, folder, day, run, profile);
    if (run.extrasOfDay) {
        // In a whole-day run the trade stream holds the connection, so nothing is read here: a
        // client missing from the hash gets default extras. The local copy outlives the call that
        // takes its address.
        const FoNoteExtras extras = run.extrasOfDay->value(client);
        return WriteFoClientNote(client, folder, day, run, profile, &extras);
    }
    const FoNoteExtras extras = loadBseNoteRows(con(), common::session().user, profile.exchange, client, day);
    return WriteFoClientNote(client, folder, day, run, profile, &extras);
}

// The clients holding a contract number of the day on the exchange.
QStringList numberedClients(const QString& exchange, const QDate& day) {
    db::Query q(con(),
                QStringLiteral("SELECT DISTINCT PARTY_CD FROM %1 WHERE PDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? ORDER BY 1")
                    .arg(table("FOPARTYCONT")),
                {day, exchange});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// A custodian note's service tax: the custodian charges of the day, whatever the exchange; none
// when the client has no charges row.
void readCustodianServiceTax(FoNoteDay& day, const QString& client) {
    // An empty client leaves the filter out and reads the charges of all clients. Both pieces end
    // in a space so that GROUP BY can follow either.
    QString sql = QStringLiteral("SELECT CLIENTCD, sum(STAX) AS STAX FROM %1 WHERE TRADE_DATE = ? ").arg(table("CUST_FOCHARGES"));
    QVariantList args{day.request.day};
    if (!client.isEmpty()) {
        sql += QStringLiteral("AND CLIENTCD = ? ");
        args << client;
    }
    db::Query q(con(), sql + QStringLiteral("GROUP BY CLIENTCD"), args);
    while (q.next()) {
        // Uses find and not the index operator, so a client with charges but no place in the day
        // is passed over instead of being added.
        auto it = day.clients.find(q.text(0));
        // A sum over nulls only stays null, which memoLevyRows shows as a blank rather than 0.
        if (it != day.clients.end()) it->custDay.stax = q.value(1);
    }
}

}  // namespace

QString WriteNseFoContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return writeMemoNote(client, folder, day, run, nseMemoProfile());
}

QString WriteMcxFoContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return writeMemoNote(client, folder, day, run, mcxMemoProfile());
}

QString WriteBseFoNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return writeBseNote(client, folder, day, run, bseOldProfile());
}

QString WriteBseFoNoteNov2013(const QString& client, QString& folder, const QDate& day, CustNoteRun& run) {
    return writeBseNote(client, folder, day, run, bse2013Profile());
}

// Returns the number of notes written. tally goes in and out: the run continues from the caller's
// counts, and counted copies them back. Both dates are included; from later than to gives 0,
// though the checks before the loop still run.
int generateContractNotes(const FoMemoNoteOptions& options, const QDate& from, const QDate& to, QString& folder,
                          CustNoteTally& tally, const CustRunHooks& hooks) {
    const FoNoteProfile* profile = memoProfileOf(options.exchange, options.bseNov2013);
    if (!profile)
        throw refusal(QStringLiteral("The derivatives contract notes are written for the exchanges NFO, MFO and BFO only, not for \"%1\".")
                          .arg(options.exchange));
    if (profile->exchange == bseOldProfile().exchange) checkBseNoteRows();
    checkFoInstallationRows(*profile);
    // An existing folder passes at once. mkdir makes one level only, so the parent must exist, and
    // an empty root is refused before mkdir is tried.
    if (!QFileInfo(options.root).isDir() && (options.root.isEmpty() || !QDir().mkdir(options.root)))
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("The folder \"%1\" cannot be created.").arg(options.root),
                              ui::Icon::Critical);
    const QString client = options.client.trimmed();
    const files::DeferredFlush flushAtEnd;
    CustNoteRun run;
    run.options = {options.exchange, options.root, client.isEmpty(), client, QString(), options.perClientFolder, options.note};
    run.profile = profile;
    run.tally = tally;
    run.log = files::programFile(QStringLiteral("focont.log"));
    files::writeAnsiText(run.log, QString());
    // The flag is tested after the NSE and MCX profiles, so it changes nothing when set for those
    // exchanges. Only the single-client branch uses this pointer.
    const auto write = profile == &nseMemoProfile()  ? WriteNseFoContractNoteHtml
                       : profile == &mcxMemoProfile() ? WriteMcxFoContractNoteHtml
                       : options.bseNov2013           ? WriteBseFoNoteNov2013
                                                      : WriteBseFoNote;
    int written = 0;
    auto counted = [&] {
        tally = run.tally;
        if (hooks.counted) hooks.counted(tally);
    };
    bool installationRead = false;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // A named client is not looked up in FOPARTYCONT first, so its day's data are loaded
        // whether or not it has a number.
        const QStringList clients = client.isEmpty() ? numberedClients(options.exchange, day) : QStringList{client};
        if (clients.isEmpty()) continue;
        readInstallationForDay(run, day, installationRead);
        const FoDayRequest request{day, options.exchange, false, options.note.includeBfCf, client, true, options.note.companyName};
        const QString owner = common::session().user;
        if (!client.isEmpty()) {
            // With no day-wide rows, writeBseNote reads the client's own, which works here because
            // no stream is open.
            run.extrasOfDay.reset();
            run.day = loadFoNoteDay(con(), owner, *profile, request, run.installation);
            if (options.note.custodian) readCustodianServiceTax(run.day, client);
            if (!write(client, folder, day, run).isEmpty()) ++written;
            counted();
            continue;
        }
        run.day = loadFoClientsOfDay(con(), owner, *profile, request, run.installation, clients);
        // The client is empty in this branch, so the charges of all clients are read in one
        // statement.
        if (options.note.custodian) readCustodianServiceTax(run.day, client);
        // The BSE notes' own rows are read before the trades: no statement runs beside the stream.
        if (profile == &bseOldProfile() || profile == &bse2013Profile())
            run.extrasOfDay = loadBseNoteRowsOfDay(con(), owner, profile->exchange, day);
        // Opened last: while it is read, the connection runs no other statement.
        FoTradeStream trades(con(), owner, request, clients);
        written += writeClientsOfDay(clients, folder, day, run, &trades, hooks, counted, *profile);
    }
    return written;
}

}  // namespace notes
