#pragma once
// "Start Updation": brings a company schema to the tables, columns, seed rows and database
// functions the rest of the system expects. Three runs, one after another, each reporting its own
// failures in its own words and going on with the next step:
//   UpdateDatabase            the installer (ends with InstallStoredProcedures)
//   InstallStoredProcedures   the stored functions and the upgrade blocks
//   RunDBUpdation             the column upgrade
// Every step asks the catalog first, so a run on a complete schema changes nothing. Each call below
// reads the owner's catalog once, under the run's lock, and the steps keep that reading up to date.

#include <QSqlDatabase>
#include <QString>
#include <QTextStream>
#include <vector>

class QWidget;

namespace schema {

// Which of the three runs a step belongs to; decides the wording of its failure report.
enum class Phase { Install, Procedures, DbUpdation };

// One statement the run sent, with the rows it touched (-1 for DDL): tests read these to prove
// that a second run changes nothing.
struct SentStatement {
    Phase phase;
    int step;
    QString sql;
    int rows;
};

// Where failures and notices of a run go.
class Reporter {
public:
    virtual ~Reporter() = default;
    // A step failed; description is the server's message. step 0 means "no number set".
    virtual void stepFailed(Phase phase, int step, const QString& description) = 0;
    // A notice a step shows on the way (the name split's closing message).
    virtual void notice(const QString& title, const QString& text) = 0;
    // The whole "Start Updation" ended; failed is the number of failed steps.
    virtual void finished(int failed) = 0;
};

// Message boxes, through ui::message, with the titles and texts of each run.
class BoxReporter : public Reporter {
public:
    explicit BoxReporter(QWidget* parent = nullptr) : parent_(parent) {}
    void stepFailed(Phase phase, int step, const QString& description) override;
    void notice(const QString& title, const QString& text) override;
    void finished(int failed) override;

private:
    QWidget* parent_;
};

// "step N: <description>" lines on a stream, for the set-up tool.
class StreamReporter : public Reporter {
public:
    explicit StreamReporter(QTextStream& out) : out_(out) {}
    void stepFailed(Phase phase, int step, const QString& description) override;
    void notice(const QString&, const QString&) override {}
    void finished(int failed) override;

private:
    QTextStream& out_;
};

// The text and title of a failure box of each run.
QString failureText(Phase phase, int step, const QString& description);
QString failureTitle(Phase phase);
// The closing text: "Updations Completed...." or how many steps failed.
QString closingText(int failed);

// The runs. Each returns the number of failed steps; none throws. sent, when given, receives
// every statement that was executed. owner is the schema owner as the session holds it.
int UpdateDatabase(QSqlDatabase db, const QString& owner, Reporter& reporter,
                   std::vector<SentStatement>* sent = nullptr);
int InstallStoredProcedures(QSqlDatabase db, const QString& owner, Reporter& reporter,
                            std::vector<SentStatement>* sent = nullptr);
int RunDBUpdation(QSqlDatabase db, const QString& owner, Reporter& reporter,
                  std::vector<SentStatement>* sent = nullptr);

// The whole "Start Updation": UpdateDatabase (with InstallStoredProcedures), then RunDBUpdation,
// then reporter.finished(). Returns the number of failed steps. The main window shows the
// hourglass around it and passes a BoxReporter.
int StartUpdation(QSqlDatabase db, const QString& owner, Reporter& reporter,
                  std::vector<SentStatement>* sent = nullptr);

// The same run for the set-up tool: failures printed as "step N: ..." lines on err.
// Returns the number of failed steps (the tool's exit status is non-zero when it is not 0).
int runInstallerNonInteractive(QSqlDatabase db, const QString& owner, QTextStream& err);

// The look-up with which the tax master checks a typed state code: exact comparison, no trim.
bool StateCodeExists(QSqlDatabase db, const QString& owner, const QString& code);

}  // namespace schema
