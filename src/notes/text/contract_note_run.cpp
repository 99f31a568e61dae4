#include "notes/text/contract_note_run.h"

#include <QSqlRecord>

#include "platform/db/db.h"
#include "platform/report/report.h"

namespace notes {

namespace {

std::shared_ptr<const QHash<QString, int>> indexOf(db::Query& q) {
    auto index = std::make_shared<QHash<QString, int>>();
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) index->insert(rec.fieldName(i).toUpper(), i);
    return index;
}

QVariantList valuesOf(db::Query& q, int count) {
    QVariantList v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) v << q.value(i);
    return v;
}

QList<NoteRow> readAll(const QSqlDatabase& db, const SqlStatement& s) {
    db::Query q(db);
    q.exec(s.sql, s.args);
    const auto index = indexOf(q);
    QList<NoteRow> rows;
    while (q.next()) rows << NoteRow(index, valuesOf(q, static_cast<int>(index->size())));
    return rows;
}

}  // namespace

SqlStatement lookupOverList(const SqlStatement& list, const QString& values, const QString& joins, const QVariantList& joinArgs) {
    return {QStringLiteral("SELECT l.RUN_KEY, %1 FROM (%2) l %3 GROUP BY l.RUN_KEY").arg(values, list.sql, joins), list.args + joinArgs};
}

RunOutcome runTextLayout(const TextLayout& prototype, const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                         const QString& path, const TextRunHooks& hooks) {
    const std::unique_ptr<TextLayout> layout = prototype.fresh();
    const RunStatements st = layout->statements(db, owner, filter);

    // The contracts and look-ups are read first, in a read-only snapshot with the trades, so a
    // failing statement leaves the previous file as it was.
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const QList<NoteRow> contracts = readAll(db, st.list);
    QHash<QString, LookupRows> lookups;
    for (const auto& [name, statement] : st.lookups) {
        LookupRows& rows = lookups[name];
        for (const NoteRow& r : readAll(db, statement)) rows.insert(r[QStringLiteral("RUN_KEY")].toString(), r);
    }

    report::TextFile file(path);
    ContractNoteText out(file, layout->frame());
    layout->startOfFile(out);

    // The client's print flag and the trade filters leave the planner expecting a handful of
    // trades; nested over the day's charge sums, a day of many clients then runs for minutes.
    db::LocalSettings::untilTransactionEnds(db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
    db::Query trades(db);
    trades.streamRows();
    trades.exec(st.trades.sql, st.trades.args);
    const auto index = indexOf(trades);
    const int keyAt = index->value(QStringLiteral("RUN_KEY"), -1);
    const int width = static_cast<int>(index->size());
    bool pending = trades.next();
    for (const NoteRow& contract : contracts) {
        ContractContext c;
        c.contract = contract;
        const QString key = contract[QStringLiteral("RUN_KEY")].toString();
        for (auto it = lookups.cbegin(); it != lookups.cend(); ++it) c.lookups.insert(it.key(), it.value().value(key));
        layout->beginContract(out, c);
        while (pending && trades.value(keyAt).toString() == key) {
            layout->trade(out, c, NoteRow(index, valuesOf(trades, width)));
            pending = trades.next();
        }
        layout->endContract(out, c);
    }
    while (pending) pending = trades.next();  // the statement is read to its end before the next one
    layout->endOfFile(out);
    tx.commit();
    file.commit();

    RunOutcome outcome;
    outcome.notes = static_cast<int>(contracts.size());
    if (hooks.written) hooks.written();
    const PrintStep step = layout->printStep();
    if (step != PrintStep::None && hooks.startScript) {
        hooks.startScript(step == PrintStep::Print ? QStringLiteral("print") : QStringLiteral("printcont"));
        outcome.printStarted = true;
    }
    return outcome;
}

}  // namespace notes
