#include "schema/installer/installer.h"

#include <QRegularExpression>
#include <initializer_list>
#include <stdexcept>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "schema/installer/ddl.h"
#include "schema/installer/name_split.h"
#include "schema/installer/steps.h"

namespace schema {

QString failureTitle(Phase phase) {
    switch (phase) {
    case Phase::Install: return QStringLiteral("Error Reporting");
    case Phase::Procedures: return QStringLiteral("Message");
    case Phase::DbUpdation: return QStringLiteral("Validate");
    }
    return {};
}

QString failureText(Phase phase, int step, const QString& description) {
    const QString number = step ? QString::number(step) : QString();
    switch (phase) {
    case Phase::Install: return description + QStringLiteral("-> Error At Line : ") + number;
    case Phase::Procedures: return description + QStringLiteral(" At Line-> ") + number;
    case Phase::DbUpdation: return description + QStringLiteral("-> Error at Line No: ") + number;
    }
    return description;
}

QString closingText(int failed) {
    if (failed == 0) return QStringLiteral("Updations Completed....");
    return QStringLiteral("Updations not completed: %1 step(s) failed.").arg(failed);
}

void BoxReporter::stepFailed(Phase phase, int step, const QString& description) {
    ui::message(parent_, failureTitle(phase), failureText(phase, step, description), ui::Icon::Information);
}

void BoxReporter::notice(const QString& title, const QString& text) {
    ui::message(parent_, title, text, ui::Icon::Information);
}

void BoxReporter::finished(int failed) {
    ui::message(parent_, QStringLiteral("Message"), closingText(failed), failed ? ui::Icon::Warning : ui::Icon::Information);
}

void StreamReporter::stepFailed(Phase, int step, const QString& description) {
    out_ << "step " << (step ? QString::number(step) : QStringLiteral("-")) << ": " << description << Qt::endl;
}

void StreamReporter::finished(int failed) {
    if (failed) out_ << closingText(failed) << Qt::endl;
}

namespace {

// The columns of a table that a copied row can carry (generated keys are left to their default).
QStringList copyableColumns(const Ddl& ddl, const QString& table) {
    QStringList cols;
    for (const CatalogColumn& c : ddl.catalog().columns(table))
        if (!c.generated && !c.defaultSql.startsWith(QLatin1String("nextval("))) cols << c.name;
    return cols;
}

// Copies rows of source into target with some columns set to new values: the columns both tables
// have are carried, the others take their defaults. args: "COL='v'" settings; when where is given
// ("COL='v'") only those rows are copied, else the first row.
void copyRows(Ddl& ddl, const QString& target, const QString& source, const QString& where, const QStringList& settings) {
    const QStringList sourceCols = copyableColumns(ddl, source);
    QStringList targetCols, values;
    QHash<QString, QString> set;
    for (const QString& s : settings) {
        const int eq = s.indexOf(QLatin1Char('='));
        set.insert(s.left(eq).toLower(), s.mid(eq + 1));
    }
    for (const QString& c : copyableColumns(ddl, target)) {
        if (set.contains(c)) {
            targetCols << db::quoteIdent(c);
            values << set.value(c);
        } else if (sourceCols.contains(c)) {
            targetCols << db::quoteIdent(c);
            values << db::quoteIdent(c);
        }
    }
    QString sql = QStringLiteral("INSERT INTO {o}.%1 (%2) SELECT %3 FROM {o}.%4")
                      .arg(target, targetCols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), source);
    sql += where.isEmpty() ? QStringLiteral(" LIMIT 1") : QStringLiteral(" WHERE ") + where;
    ddl.exec(sql);
}

class Runner {
public:
    Runner(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent)
        : ddl_(std::move(db), owner), reporter_(reporter), sent_(sent) {
        ddl_.onStatement = [this](const QString& sql, int rows) {
            if (sent_) sent_->push_back({phase_, step_, sql, rows});
        };
    }

    // Runs the phases one after another under the lock, on one reading of the catalog that each
    // step keeps up to date. Returns the number of failed steps.
    int run(std::initializer_list<Phase> phases) {
        failures_ = 0;
        lock(true);
        phase_ = *phases.begin();
        step_ = 0;
        try {
            ddl_.catalog().loadAll();
        } catch (const db::DbError& e) {
            // Each step then asks the server for what it needs, and reports its own failure.
            fail(e.serverText());
        }
        for (const Phase phase : phases) runPhase(phase);
        lock(false);
        return failures_;
    }

private:
    void runPhase(Phase phase) {
        phase_ = phase;
        bool group = false;
        for (const StepRecord& r : stepTable()) {
            if (r.phase != phase) continue;
            step_ = r.number;
            if (r.grouped && !group) continue;
            const bool guard = !r.grouped && QByteArrayLiteral("TACKQX").contains(r.kind);
            try {
                const bool acted = perform(r);
                if (guard) group = acted;
            } catch (const db::DbError& e) {
                fail(e.serverText().isEmpty() ? QString::fromUtf8(e.what()) : e.serverText());
                // A failed test counts as a missing object, except where acting on a wrong
                // answer could lose rows (the drop of the pending-client table).
                if (guard) group = !(r.kind == 'X' && r.name == QLatin1String("pendingOldShape"));
            } catch (const std::exception& e) {
                fail(QString::fromUtf8(e.what()));
                if (guard) group = false;
            }
            if (!guard && !r.grouped) group = false;
        }
    }

    void fail(const QString& description) {
        ++failures_;
        reporter_.stepFailed(phase_, step_, description.trimmed());
    }

    // Two workstations running the updation on one company would interleave their statements.
    void lock(bool take) {
        const QString key = QStringLiteral("UPDATION");
        try {
            if (take) common::lockRun(ddl_.db(), ddl_.owner(), key, common::LockHold::Session);
            else common::unlockRun(ddl_.db(), ddl_.owner(), key);
        } catch (const std::exception&) {
            // Without the lock (a company the set-up is making, whose run locks come after the
            // installer) the run still goes on; its statements report their own failures.
        }
    }

    // Runs one record; for a test record, returns whether it found its object missing (and acted).
    bool perform(const StepRecord& r) {
        switch (r.kind) {
        case 'T': return ddl_.ensureTable(r.name, r.text);
        case 'A': return ddl_.ensureColumn(r.name, r.column, r.text, r.defaultSql);
        case 'M': return ddl_.ensureColumnAtLeast(r.name, r.column, r.text);
        case 'N': return ddl_.ensureNullable(r.name, r.column);
        case 'D': return ddl_.dropColumnIfExists(r.name, r.column);
        case 'C': return ddl_.copyTableOnce(r.name, r.text, false);
        case 'K': return ddl_.copyTableOnce(r.name, r.text, true);
        case 'I': return ddl_.ensureIndex(r.name, r.column, r.text);
        case 'S': ddl_.exec(r.text); return true;
        case 'Q': return !db::exists(ddl_.db(), ddl_.expand(r.text));
        case 'F': {
            for (const FunctionText& f : functionTexts())
                if (f.name == r.name)
                    return ddl_.ensureFunction(f.name, f.header + QStringLiteral(" AS $fn$") + f.body + QStringLiteral("$fn$"), f.body);
            throw std::logic_error("no function text " + r.name.toStdString());
        }
        case 'X': return custom(r);
        }
        return false;
    }

    bool custom(const StepRecord& r) {
        QStringList args = r.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (r.name == QLatin1String("pendingOldShape")) {
            return ddl_.tableExists(QStringLiteral("PARTYMST_PENDING")) &&
                   !ddl_.columnExists(QStringLiteral("PARTYMST_PENDING"), QStringLiteral("TRF_FLAG")) &&
                   !db::exists(ddl_.db(), ddl_.expand(QStringLiteral("SELECT 1 FROM {o}.PARTYMST_PENDING LIMIT 1")));
        }
        if (r.name == QLatin1String("noAddressCopies")) {
            for (const char* c : {"PAR_ADD11", "PAR_ADD21", "PAR_ADD31", "PAR_ADD41"})
                if (ddl_.columnExists(QStringLiteral("PARTYMST"), QLatin1String(c))) return false;
            return true;
        }
        if (r.name == QLatin1String("splitClientNames")) {
            const QStringList unsplit = splitClientNames(ddl_);
            reporter_.notice(QStringLiteral("Message"), QStringLiteral("First,Middle and Last Name Updated Successfully"));
            if (!unsplit.isEmpty()) reporter_.notice(QStringLiteral("Message"), unsplitNamesNotice(unsplit));
            return true;
        }
        if (r.name == QLatin1String("copyRowAs") && args.size() >= 3) {
            const QString target = args.takeFirst(), source = args.takeFirst();
            copyRows(ddl_, target, source, {}, args);
            return true;
        }
        if (r.name == QLatin1String("copyRowsAs") && args.size() >= 4) {
            const QString target = args.takeFirst(), source = args.takeFirst(), where = args.takeFirst();
            copyRows(ddl_, target, source, where, args);
            return true;
        }
        throw std::logic_error("bad custom step " + r.name.toStdString());
    }

    Ddl ddl_;
    Reporter& reporter_;
    std::vector<SentStatement>* sent_;
    Phase phase_ = Phase::Install;
    int step_ = 0;
    int failures_ = 0;
};

// The owner must be a plain name before anything runs; a bad one is one failed step of each run.
int runPhases(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent,
              std::initializer_list<Phase> phases) {
    try {
        db::quoteIdent(owner);
    } catch (const std::invalid_argument& e) {
        for (const Phase phase : phases) reporter.stepFailed(phase, 0, QString::fromUtf8(e.what()));
        return static_cast<int>(phases.size());
    }
    Runner runner(std::move(db), owner, reporter, sent);
    return runner.run(phases);
}

}  // namespace

int InstallStoredProcedures(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent) {
    return runPhases(std::move(db), owner, reporter, sent, {Phase::Procedures});
}

int UpdateDatabase(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent) {
    return runPhases(std::move(db), owner, reporter, sent, {Phase::Install, Phase::Procedures});
}

int RunDBUpdation(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent) {
    return runPhases(std::move(db), owner, reporter, sent, {Phase::DbUpdation});
}

int StartUpdation(QSqlDatabase db, const QString& owner, Reporter& reporter, std::vector<SentStatement>* sent) {
    const int failed = runPhases(std::move(db), owner, reporter, sent, {Phase::Install, Phase::Procedures, Phase::DbUpdation});
    reporter.finished(failed);
    return failed;
}

int runInstallerNonInteractive(QSqlDatabase db, const QString& owner, QTextStream& err) {
    StreamReporter reporter(err);
    return StartUpdation(std::move(db), owner, reporter);
}

bool StateCodeExists(QSqlDatabase db, const QString& owner, const QString& code) {
    // An empty code never matches (bound empty text is NULL).
    return db::exists(db, QStringLiteral("SELECT 1 FROM %1.STATEMST WHERE CODE = ?").arg(db::quoteIdent(owner)), {code});
}

}  // namespace schema
