#pragma once
// The runs of the confirmation memo window without the window: the dated folder, the memo of one
// client and day, the generation over days and clients with its rejection log, and the mailing
// of one day's memos with its log rows.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "notes/html/slb_memo_layout.h"

namespace notes {

// What the window's controls hand to the runs.
struct MemoOptions {
    QString exchange;        // Combo2
    QString rateSettlement;  // Text1
    QString root;            // Text4
    bool newFormat = true;   // Option5 (against "Old")
    bool perClientFolder = false;  // Option4
    bool financialBalance = false;  // Check2
    bool includeBfCf = false;       // Check3
    bool taxBreakup = false;        // Check4
    bool showLogo = true;           // Check6
    QString logoSource;
    QString companyName;
};

// The counts the window shows: memos written and clients rejected.
struct MemoTally {
    int generated = 0;
    int rejected = 0;
};

// The logo source: COMP_LOGO_URL of PARAMETERS, else Logo.bmp in the program folder (its name in
// any case); empty when the named file is missing, and the memo then prints without a logo.
QString memoLogoSource();

// Creates the folder (this level only) when missing. Throws files::FileError.
void makeFolder(const QString& path);

// <root>/<ddmmyyyy>, created (this level only) when missing. Throws files::FileError.
QString checkPath(const QString& root, const QDate& date);

// The temporary files a killed run of notes left in the folders a run writes: each folder is swept
// once a run, of the temporaries of its own notes only (names of the prefix, ending ".html").
struct NoteLeftovers {
    QSet<QString> swept;
    void sweep(const QString& folder, const QString& prefix);
};

// Refuses (common::Refusal, naming the parameter and its value) a run of notes whose parameters
// table holds a regulator's logo (REGULATOR_LOGO_URL) that is neither an http or https address nor
// a file of the program folder: the notes would carry it into every client's page.
void checkRegulatorLogo(const QString& parameterTable);

// Refuses a run that cannot write a memo: another exchange than SLB and BSLB, the "Old" format, a
// missing PARA or PARAMETERS row, or not exactly one STNMAST row of the exchange's station ('S'
// for SLB, 'L' for BSLB).
void checkMemoStart(const MemoOptions& options);

// The exchange's SLB settlement whose period holds the day, empty when none: SETTFILE 'SL%' for
// SLB; for BSLB the 'LB%' one, else the 'LA%' one, as the BSE SLB import books them.
QString slbSettlementOf(const QString& exchange, const QDate& day);

// The memo of one client and day. A client without trade rows of the day, without a bill of the
// day and exchange, or whose code is no safe file name is rejected: tally.rejected goes up and,
// when a rejection log is given, its code is appended there. Returns the file written, or empty.
// A memo that fails half-way leaves no file of that name. outputFolder is set to the dated folder.
// With `leftovers`, the folders it writes are swept of a killed run's temporaries first.
QString WriteSlbMemo(const QString& client, QString& outputFolder, const QDate& date, const MemoOptions& options,
                     MemoTally& tally, const QString& rejectionLog = {}, NoteLeftovers* leftovers = nullptr);

// What the generation run shows while it goes.
struct RunHooks {
    std::function<void(int clients)> dayStarted;  // the day's client count (tally reset to 0)
    std::function<void(int done, int clients)> clientDone;
    std::function<void()> dayEnded;
    std::function<void(const MemoTally&)> counted;
};

// The percentage shown after `done` of `total` clients: whole, a half to even, then " %".
QString percentText(int done, int total);

// The "Generate HTML" run from `from` to `to`: one client (trimmed) when `client` is not empty,
// else every client of each day's SLB settlement except CNSE and CBSE. focont.log in the program
// folder is replaced and gets the rejected codes. Returns the number of memos written.
int generateMemos(const MemoOptions& options, const QDate& from, const QDate& to, const QString& client,
                  QString& outputFolder, MemoTally& tally, const RunHooks& hooks = {});

// Sends one mail with the memo attached; false with the reason when the server did not take it.
bool EmailFile(const QString& to, const QString& attachment, const QString& subject, const QString& body,
               const QString& attachment2, QString* error = nullptr);

struct MailCounts {
    int sent = 0;
    int failed = 0;
    int skipped = 0;  // no address, or no memo to send
};

// The "Email" run of one day: every client of the day's SLB settlement (or only `client`) gets its
// memo written afresh and mailed; one DIGITAL_LOGFILE row per client that had a memo, committed at
// once, saying what happened to its mail.
MailCounts emailMemos(const MemoOptions& options, const QDate& day, const QString& client, QString& outputFolder,
                      MemoTally& tally, const std::function<void(const QString& code)>& showClient = {});

}  // namespace notes
