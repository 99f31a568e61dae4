#pragma once
// What the trade import's shared steps (new contracts, validation, transfer) read of the window
// that runs them: the trade date, exchange, accounts, member id and import basis, the status
// caption and the imported-count box, and where their questions are asked. The trade import
// window fills it; other imports and the reverse trade generate run fill their own.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/ui/messages.h"

class QWidget;

namespace trades {

enum class ImportBasis { ShortName, ActualCode };

// A box to show once the run has ended (after its commit or rollback).
struct Note {
    QString title;
    QString text;
    // Said with the run's "Trade Imported Successfully" question instead of after it, so that OK
    // is not chosen without knowing it (trades left waiting).
    bool withQuestion = false;
};

struct ImportContext {
    QSqlDatabase db;
    QString owner;           // schema owner, upper case
    QDate tradeDate;
    QString exchange;        // empty means NFO
    QString proAccount;      // "Pro Sauda A/c Code"
    ImportBasis basis = ImportBasis::ShortName;
    QString brokerCode;      // account of the exchange legs
    QString memberId;        // the firm's trading member id
    bool userIdWise = false; // "User ID Wise Transfer": the transfer goes to FOTRNMAST/FOCTRNMAST
    QString companyName;     // selects the installation variants
    QString companyPrefix;
    QWidget* parent = nullptr;                        // owner of the questions' boxes
    std::function<void(const QString&)> status;       // the status caption
    std::function<void(qint64)> imported;             // the imported-count box
    std::vector<Note> notes;                          // shown by the caller after the run
    qint64 booked = 0;                                // staged trades the run's transfers booked
    std::function<void()> beforeQuestion;             // puts away what would cover a question
    // The staging table was made by this run, so every row in it is this run's and waits for the
    // transfer whatever its IMP_FLAG says: a reader may write the rows the transfer will copy
    // already marked, which the run's one transaction makes the same as marking them after it. The
    // transfer's mark or settleStagedMarks (transfer.h) makes IMP_FLAG true again and ends this.
    bool freshStage = false;
    // Set by a reader that staged a fresh stage's rows with the codes the validation's own client
    // mapping gives their keys (mapClientIds): the validation then finds nothing more to map.
    bool stagedMapped = false;
    // Set by a reader that staged a fresh stage's rows from lines of which none was a modified
    // trade ("12"): no search for a modified trade needs to read the staging table.
    bool stagedUnmodified = false;

    // The session's connection, owner and company; everything else empty.
    static ImportContext fromSession();

    QString exchangeCode() const { return exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper(); }
    QString table(const QString& name) const;
    void setStatus(const QString& caption) const;
    void note(const QString& title, const QString& text, bool withQuestion = false) { notes.push_back({title, text, withQuestion}); }
    // A question of the run, asked on top of everything (the progress box put away first). Asked
    // while the run's transaction is open, it waits no longer than the installation's
    // PARA.QUESTION_WAIT (questionWaitMs), and the server ends the session if the program itself
    // stops answering meanwhile; unanswered, it throws a Refusal that says the run was undone, so
    // the day lock and the run's rows are never held while nobody is there.
    ui::Button ask(const QString& title, const QString& text, ui::Buttons buttons) const;
};

// How long a question inside a run's transaction waits for its answer: PARA.QUESTION_WAIT as
// "<n>", "<n>s", "<n>min" or "<n>ms" (empty or no such column: 5 minutes). Throws a Refusal naming
// the setting when it holds anything else.
int questionWaitMs(const QSqlDatabase& db, const QString& owner);
// What an unanswered question of a run says.
QString unansweredText(int waitMs);

// Installation variants, by the company name (case-sensitive patterns) or its prefix.
struct Variants {
    bool latestVersion = false;      // modified trades keyed without the user id; latest time kept
    bool noRemoval = false;          // modified trades are not removed
    bool proByCtclAlone = false;     // pro client found by CTCL id alone
    bool clientByCtclAlone = false;  // client found by CTCL id alone
    bool userIdFromCtcl = false;     // user id rewritten from the CTCL id's terminal
    bool reverseCodes = false;       // exchange legs to FOREVERSE_CODE
    bool custodianSplit = false;     // custodian clients into SLBCTRNMAST only
    bool brokerByClientId = false;   // exchange legs to the client id's broker code
    // The CTCL trade file's validation and readers.
    bool ctclOnly = false;            // clients and pro accounts found by the CTCL id alone
    bool ctclUserIdFromCtcl = false;  // user id rewritten from the CTCL id's row
    bool aListByCtcl = false;         // the terminal list ("A") admits CTCL ids, not user ids
    bool ctclTwelve = false;          // the loader stages the first 12 characters of a CTCL id
};
Variants variantsOf(const QString& companyName, const QString& companyPrefix);

// The first few values joined for a message ("A, B, C").
QString firstOf(const QStringList& values, int count = 10);

}  // namespace trades
