#pragma once
// What every margin posting shares: who writes the rows, the checks made before anything is
// written (a letter for the exchange, a control account, unlocked dates, the day lock of the
// posting's own kind) and the statement fragments that stamp and number the ledger rows.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

namespace posting::margin {

// A question asked inside the run's transaction; false ends the run with nothing changed.
using Ask = std::function<bool(const QString& question)>;

// Where a run writes and who it says wrote the rows.
struct RunContext {
    QSqlDatabase db;
    QString owner;
    QString userId;     // written upper-cased
    QString machineIp;
    QString table(const QString& name) const { return owner + QLatin1Char('.') + name; }
    // nextval of the schema's control-number sequence, as an expression.
    QString nextControl() const;
};

// The session's connection, owner, login and machine.
RunContext sessionRun();

// How a posting run ended.
enum class RunEnd { Posted, Deleted, Declined };

// Refuses ("Validate", information icon) with the focus on `focus`.
[[noreturn]] void refuse(const QString& text, QWidget* focus = nullptr, const QString& title = QStringLiteral("Validate"));
// Ends a run that would write nothing, saying so and why ("Nothing was posted: " + why), titled
// "Message": a run is never reported done when it changed nothing.
[[noreturn]] void refuseNothingPosted(const QString& why, QWidget* focus = nullptr);
// The last question of a posting run; Yes keeps what the run did.
inline const QString kCompletedQuestion = QStringLiteral("Margin Posting Completed Successfully");
// What a run of a margin date without margin rows did: such a date still replaces its earlier
// posting and takes back the reverse date's margin, since no rows may as well mean nobody owes
// margin ("no margin rows for 16-12-2026; the margin entries of 15-12-2026 were reversed").
QString noMarginRowsNote(const QDate& day, const QDate& rev, bool removed, bool reversed);
// The last question, followed by the run's note when it has one.
QString completedQuestion(const QString& note);
// Refuses an empty date: `text` ("Margin Date is Missing!") titled "Message".
void requireDate(const QDate& d, const QString& text, QWidget* focus);
// The exchange's one-letter code; refuses an exchange that has none (DEBT): its rows could never
// be found again to replace or reverse.
QString letterOf(const QString& exchange, QWidget* focus = nullptr);
// The ledger rows of one exchange's margin postings: the first character of SETTNO (none reads
// "F") is the exchange's letter and, where two exchanges share the letter (SLB and BSLB share
// "T"), SEGMENT names the exchange (none reads SLB). A derivatives margin posting writes the
// letter in SETTNO and the exchange in SEGMENT of every row. Refuses an exchange without a letter,
// as letterOf does.
struct ExchangeRows {
    ExchangeRows(const QString& exchange, QWidget* focus = nullptr);
    QString exchange, letter;
    QString sql;        // a condition on the ledger's unqualified columns
    QVariantList args;  // its bound values
};
// Refuses an empty control account ("Control A/c is Missing!") and one the client master lacks.
void requireAccount(const RunContext& c, const QString& code, QWidget* focus);
// The checks of a posting of a margin date, in their order: the margin, reverse and posting
// dates, the control account and the exchange's letter, which is returned.
QString checkPostingInputs(const RunContext& c, const QDate& margin, const QDate& rev, const QDate& posting, const QString& control,
                           const QString& exchange, QWidget* const boxes[4]);
// Refuses when the date is locked for the user on the exchange.
void refuseLocked(const QDate& d, const RunContext& c, const QString& exchange);
// Refuses when any PARTYTRN row that `where` selects (bound `args`) lies on a locked date.
void refuseLockedRows(const RunContext& c, const QString& exchange, const QString& where, const QVariantList& args);

// Columns written on every stamped row and their values: USERID, CHNGDATE, CHNGTIME, MACHINEIP
// (two bound values: user, machine).
inline const QString kStampColumns = QStringLiteral("USERID, CHNGDATE, CHNGTIME, MACHINEIP");
inline const QString kStampValues = QStringLiteral("upper(?), current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?");

// One column of a two-legged entry: its expression on the first leg and on the second (the same
// when `second` is empty).
struct LegColumn {
    LegColumn(QString n, QString f, QString s = {}) : name(std::move(n)), first(std::move(f)), second(std::move(s)) {}
    QString name, first, second;
};
// "INSERT INTO <ledger> (...) SELECT ..." writing two legs for every row of `from` (a FROM clause
// body, its rows seen as the caller names them), stamped; rows where `keep` (over the leg l.LEG
// and the source) is false are left out. Bound values come in this order: the columns' own,
// then user and machine, then those of `from`, then those of `keep`.
QString pairInsert(const RunContext& c, const QList<LegColumn>& columns, const QString& from, const QString& keep = {});

// The derivatives margin posting of a margin date, whoever wrote it (the F&O posting or the MG13
// posting): its "F&OMarg" rows and the F&O posting's security value and transfer rows, all
// carrying the margin date as value date. Binds the date.
inline const QString kFoMarginRows = QStringLiteral("VALUE_DATE = ? AND (BILLNO = 'F&OMarg' OR SCRIPCD = 'F&OMT')");

// Postings of one kind exclude each other on a (exchange, date); kinds go side by side. The F&O
// and MG13 postings, which replace or refuse each other's posting of a date, share one kind.
inline const QString kSlbNseKind = QStringLiteral("MARGIN-SLB");
inline const QString kSlbBseKind = QStringLiteral("MARGIN-BSLB");
inline const QString kFoKind = QStringLiteral("MARGIN-FO");
inline const QString kExposureKind = QStringLiteral("MARGIN-RS13");
inline const QString kPenaltyKind = QStringLiteral("MARGIN-PEN");
inline const QString kCopyKind = QStringLiteral("MARGIN-COPY");

}  // namespace posting::margin
