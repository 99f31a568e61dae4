#pragma once
// The runs of the custodian contract-note window without the window: the checks before a run,
// the trade query of a client and day, the NSE and BSE note writers and the generation over days
// and clients with its rejection log, counters and progress.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "notes/html/fo_note_layout.h"
#include "notes/html/slb_memo_run.h"

namespace notes {

// What the window's controls hand to the runs.
struct CustNoteOptions {
    QString exchange;              // Combo2
    QString root;                  // Text4
    bool allClients = false;       // Option2 (against "Selective Client ")
    QString client;                // Text2, as typed
    QString branch;                // Combo1; empty for every branch
    bool perClientFolder = false;  // "TRAVANT"
    FoNoteOptions note;            // the options the notes read
};

// The counts the window shows: notes written and clients rejected.
struct CustNoteTally {
    int generated = 0;
    int rejected = 0;
};

// One run's state: the day's data, the log, the counters, the names given so far.
struct CustNoteRun {
    CustNoteOptions options;
    const FoNoteProfile* profile = nullptr;
    FoInstallation installation;
    FoNoteDay day;
    QString log;             // focont.log, or empty for none
    CustNoteTally tally;
    QSet<QString> names;     // the files written this run, so a Selective name is never reused
    NoteLeftovers leftovers; // the folders swept of a killed run's temporaries
    // The BSE notes' own rows of every client of the day, when the run read them at once.
    std::optional<QHash<QString, FoNoteExtras>> extrasOfDay;
};

// The profile of the exchange: NseCustodian for NFO, BseCustodian for BFO; none for another.
const FoNoteProfile* profileOf(const QString& exchange);

// Refuses (common::Refusal) a run that cannot write: an exchange other than NFO and BFO, a
// Selective NFO run without the custodian form, an unknown Selective client, a missing company,
// parameters or station row, a root folder that cannot be made. Makes the root when missing.
void ValidateSelection(const CustNoteOptions& options);

// Refuses (common::Refusal, naming the row) a profile whose company, parameter or station row is missing.
void checkFoInstallationRows(const FoNoteProfile& profile);

// The note of the profile for one client and day from the run's day data; a client without trade
// rows, or whose code is no safe file name, is rejected (log line, counter). Returns the file
// written, or empty; a note that fails half-way leaves no file. folder becomes the day's.
QString WriteFoClientNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run, const FoNoteProfile& profile,
                          const FoNoteExtras* extras = nullptr);

// The trade rows of a client and day in the form the options ask (custodian or normal).
QList<Row> Query(const CustNoteOptions& options, const QString& client, const QDate& day);

// The note of one client and day from the run's day data; a client without trade rows is
// rejected (log line, counter). Returns the file written, or empty. folder becomes the day's.
QString WriteNseContractNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);
// The note of one custodian trade row of the run's client and day.
QString WriteNseContractNoteSelective(const QString& client, QString& folder, const QDate& day, const Row& row,
                                      CustNoteRun& run);
// The BSE note of one client and day.
QString WriteBseContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);

// What the run shows while it goes.
struct CustRunHooks {
    std::function<void(int clients)> dayStarted;  // counters reset to 0
    std::function<void(int done, int clients)> clientDone;
    std::function<void()> dayEnded;
    std::function<void(const CustNoteTally&)> counted;
};

// The run's installation rows for a day with notes: read in full on the first such day
// (`read` false, then set), later days only take their own service-tax rate.
void readInstallationForDay(CustNoteRun& run, const QDate& day, bool& read);

// One day of a run over every client: the counters from 0, one note of the
// profile per client, as WriteFoClientNote writes it (with the client's rows of run.extrasOfDay
// when the run read them), the hooks and `counted` between. Each client's trades are taken from
// `trades` (when given; else the day holds them) and its day data dropped with its note. Returns
// the number of notes written. The dated folder is made with the first note (folder then names it).
int writeClientsOfDay(const QStringList& clients, QString& folder, const QDate& day, CustNoteRun& run, FoTradeStream* trades,
                      const CustRunHooks& hooks, const std::function<void()>& counted, const FoNoteProfile& profile);

// The "Generate HTML" run from `from` to `to`. focont.log in the program folder is replaced and
// gets the rejected codes. Returns the number of notes written.
int generateContractNotes(const CustNoteOptions& options, const QDate& from, const QDate& to, QString& folder,
                          CustNoteTally& tally, const CustRunHooks& hooks = {});

// "Last Contract Note No. : <number>  Date : <dd-mm-yyyy>" of the exchange, empty when none.
QString lastContractNote(const QString& exchange);

}  // namespace notes
