#include "notes/text/contract_note_run.h"

#include <QSqlRecord>
#include <algorithm>

#include "platform/db/db.h"
#include "platform/report/report.h"

namespace notes {

struct LiveRow {
    const db::CopyRows* query = nullptr;
    quint64 row = 1;                // the statement's row, counted from 1
    QVariantList values;            // read so far
    std::vector<quint64> readAt;    // the row each value was read at
    std::shared_ptr<const NoteRow> shared;  // the current contract's shared values, or none
};

NoteColumns::NoteColumns(const QStringList& names) {
    for (int i = 0; i < names.size(); ++i) byName_.insert(names[i].toUpper(), i);
    count_ = static_cast<int>(byName_.size());
    for (auto it = byName_.cbegin(); it != byName_.cend(); ++it) sorted_.emplace_back(it.key(), it.value());
    std::sort(sorted_.begin(), sorted_.end());
}

int NoteColumns::find(const QString& name) const { return byName_.value(name, -1); }

int NoteColumns::find(QLatin1String name) const {
    Recent& r = recent_[(reinterpret_cast<quintptr>(name.data()) >> 3) % recent_.size()];
    if (r.at == name.data() && r.name.size() == static_cast<size_t>(name.size()) &&
        std::equal(r.name.cbegin(), r.name.cend(), name.data()))
        return r.column;
    const int column = findSorted(name);
    r = {name.data(), std::string(name.data(), static_cast<size_t>(name.size())), column};
    return column;
}

int NoteColumns::findSorted(QLatin1String name) const {
    const auto it = std::lower_bound(sorted_.cbegin(), sorted_.cend(), name,
                                     [](const std::pair<QString, int>& c, QLatin1String n) { return c.first.compare(n) < 0; });
    return it != sorted_.cend() && it->first == name ? it->second : -1;
}

NoteRow::NoteRow(const NoteRow& other)
    : columns_(other.columns_), values_(other.values_), shared_(other.live_ ? other.live_->shared : other.shared_) {
    if (!other.live_) return;
    values_.reserve(columns_->count());
    for (int i = 0; i < columns_->count(); ++i) values_ << other.at(i);
}

NoteRow& NoteRow::operator=(const NoteRow& other) {
    if (this != &other) {
        NoteRow copy(other);
        columns_ = std::move(copy.columns_);
        values_ = std::move(copy.values_);
        shared_ = std::move(copy.shared_);
        live_.reset();
    }
    return *this;
}

const NoteRow* NoteRow::shared() const { return live_ ? live_->shared.get() : shared_.get(); }

QVariant NoteRow::at(int column) const {
    // A column past the row's values (a name given twice shifts them) reads as NULL, as stored rows do.
    if (column < 0 || !columns_ || column >= columns_->count()) return {};
    if (!live_) return values_.value(column);
    LiveRow& l = *live_;
    if (l.readAt[column] != l.row) {
        l.values[column] = l.query->value(column);
        l.readAt[column] = l.row;
    }
    return l.values[column];
}

namespace {

std::shared_ptr<const NoteColumns> columnsOf(db::Query& q) {
    QStringList names;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    return std::make_shared<const NoteColumns>(names);
}

std::shared_ptr<const NoteColumns> columnsOf(const db::CopyRows& rows) {
    QStringList names;
    for (int i = 0; i < rows.columnCount(); ++i) names << rows.columnName(i);
    return std::make_shared<const NoteColumns>(names);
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
    const auto columns = columnsOf(q);
    QList<NoteRow> rows;
    while (q.next()) rows << NoteRow(columns, valuesOf(q, columns->count()));
    return rows;
}

}  // namespace

QList<std::pair<QString, QString>> tradeStatementSettings() {
    // The client's print flag and the trade filters leave the planner expecting a handful of
    // trades; nested over the day's charge sums, a day of many clients then runs for minutes.
    return {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}};
}

void setRunTrades(RunStatements& st, RunTradeBuilder build, const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) {
    const RunScope scope{st.list};
    st.trades = build(db, owner, filter, &scope);
    st.contractValues = scope.contractValues;
}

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
    // The contract values join the day's charge sums as the trades do, under the same settings.
    db::LocalSettings::untilTransactionEnds(db, tradeStatementSettings());
    QHash<QString, std::shared_ptr<const NoteRow>> shared;
    if (!st.contractValues.sql.isEmpty())
        for (const NoteRow& r : readAll(db, st.contractValues))
            shared.insert(r[QStringLiteral("RUN_KEY")].toString(), std::make_shared<const NoteRow>(r));

    report::TextFile file(path);
    ContractNoteText out(file, layout->frame());
    layout->startOfFile(out);

    // Through COPY: no result of its own per row, and the server may scan the day in parallel.
    db::CopyRows trades(db, st.trades.sql, st.trades.args);
    const auto columns = columnsOf(trades);
    const int keyAt = columns->find(QLatin1String("RUN_KEY"));
    // One row object over the statement: each trade's values are read as the layout asks for them.
    auto live = std::make_shared<LiveRow>();
    live->query = &trades;
    live->values.resize(columns->count());
    live->readAt.assign(columns->count(), 0);
    const NoteRow trade(columns, live);
    bool pending = trades.next();
    for (const NoteRow& contract : contracts) {
        ContractContext c;
        c.contract = contract;
        const QString key = contract[QLatin1String("RUN_KEY")].toString();
        for (auto it = lookups.cbegin(); it != lookups.cend(); ++it) c.lookups.insert(it.key(), it.value().value(key));
        live->shared = shared.value(key);
        layout->beginContract(out, c);
        while (pending && trades.value(keyAt).toString() == key) {
            layout->trade(out, c, trade);
            pending = trades.next();
            ++live->row;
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
