#include "notes/text/contract_note_run.h"

#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/db/db.h"
#include "platform/report/report.h"

namespace notes {

struct LiveRow {
    const db::KeptRows* rows = nullptr;
    int at = 0;                     // the current row of `rows`
    quint64 row = 1;                // the rows laid out, counted from 1
    QVariantList values;            // read so far
    std::vector<quint64> readAt;    // the row each value was read at
    std::shared_ptr<const NoteRow> shared;  // the current contract's shared values, or none
};

namespace {

std::atomic<quint64> columnsMade{0};

struct Recent {
    quint64 columns = 0;
    const char* at = nullptr;
    std::string name;
    int column = -1;
};

}  // namespace

NoteColumns::NoteColumns(const QStringList& names) : id_(++columnsMade) {
    for (int i = 0; i < names.size(); ++i) byName_.insert(names[i].toUpper(), i);
    count_ = static_cast<int>(byName_.size());
    for (auto it = byName_.cbegin(); it != byName_.cend(); ++it) sorted_.emplace_back(it.key(), it.value());
    std::sort(sorted_.begin(), sorted_.end());
}

int NoteColumns::find(const QString& name) const { return byName_.value(name, -1); }

int NoteColumns::find(QLatin1String name) const {
    thread_local std::array<Recent, 256> recent;
    Recent& r = recent[((reinterpret_cast<quintptr>(name.data()) >> 3) + id_ * 61) % recent.size()];
    if (r.columns == id_ && r.at == name.data() && r.name.size() == static_cast<size_t>(name.size()) &&
        std::equal(r.name.cbegin(), r.name.cend(), name.data()))
        return r.column;
    const int column = findSorted(name);
    r = {id_, name.data(), std::string(name.data(), static_cast<size_t>(name.size())), column};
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
        l.values[column] = l.rows->value(l.at, column);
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

// Contracts of a run laid out together, and what came of them.
constexpr int kPartRows = 4096;
constexpr int kPartContracts = 256;
constexpr int kPartsAhead = 6;  // parts read and not yet written, at most
constexpr int kWorkers = 3;

struct NotePart {
    explicit NotePart(db::KeptRows r) : rows(std::move(r)) {}
    int first = 0;                // the part's first contract
    bool firstPageOfFile = false;
    db::KeptRows rows;            // the trade rows of its contracts
    std::vector<int> rowEnds;     // each contract's end in rows
    // Set by its worker.
    QString text;
    qsizetype firstLineAt = -1;
    ContractNoteText::Position end;
    std::exception_ptr error;
    std::atomic<bool> done{false};
};

// What every part reads beside its rows, read only.
struct NoteInputs {
    const QList<NoteRow>& contracts;
    const QHash<QString, LookupRows>& lookups;
    const QHash<QString, std::shared_ptr<const NoteRow>>& shared;
    std::shared_ptr<const NoteColumns> columns;  // the trade rows'
};

void layOut(TextLayout& layout, const NoteInputs& in, NotePart& part) {
    ContractNoteText out(part.text, layout.frame(), part.firstPageOfFile);
    auto live = std::make_shared<LiveRow>();
    live->rows = &part.rows;
    live->values.resize(in.columns->count());
    live->readAt.assign(in.columns->count(), 0);
    const NoteRow trade(in.columns, live);
    int row = 0;
    for (size_t k = 0; k < part.rowEnds.size(); ++k) {
        const NoteRow& contract = in.contracts[part.first + static_cast<int>(k)];
        ContractContext c;
        c.contract = contract;
        const QString key = contract[QLatin1String("RUN_KEY")].toString();
        for (auto it = in.lookups.cbegin(); it != in.lookups.cend(); ++it) c.lookups.insert(it.key(), it.value().value(key));
        live->shared = in.shared.value(key);
        layout.beginContract(out, c);
        for (; row < part.rowEnds[k]; ++row) {
            live->at = row;
            layout.trade(out, c, trade);
            ++live->row;
        }
        layout.endContract(out, c);
    }
    part.firstLineAt = out.firstLineAt();
    part.end = out.position();
    part.rows = db::KeptRows();
}

// Threads that lay out parts, each on a layout of its own, in the order they are handed over.
class NoteWorkers {
public:
    NoteWorkers(const TextLayout& layout, const NoteInputs& inputs) : inputs_(inputs) {
        for (int i = 0; i < kWorkers; ++i) {
            layouts_.push_back(layout.fresh());
            threads_.emplace_back([this, l = layouts_.back().get()] { run(*l); });
        }
    }
    ~NoteWorkers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        work_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    NoteWorkers(const NoteWorkers&) = delete;
    NoteWorkers& operator=(const NoteWorkers&) = delete;

    void submit(NotePart& part) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(&part);
        }
        work_.notify_one();
    }
    void wait(NotePart& part) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return part.done.load(); });
    }

private:
    void run(TextLayout& layout) {
        for (;;) {
            NotePart* part = nullptr;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                part = queue_.front();
                queue_.pop_front();
            }
            try {
                layOut(layout, inputs_, *part);
            } catch (...) {
                part->error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                part->done = true;
            }
            done_.notify_all();
        }
    }

    const NoteInputs& inputs_;
    std::vector<std::unique_ptr<TextLayout>> layouts_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<NotePart*> queue_;
    bool stopping_ = false;
};

}  // namespace

QList<std::pair<QString, QString>> tradeStatementSettings() {
    // The client's print flag and the trade filters leave the planner expecting a handful of
    // trades; nested over the day's charge sums, a day of many clients then runs for minutes, and
    // merged it sorts the day's trades once per join. Hashed, the day's trades are joined and
    // sorted by three workers beside the server's own process.
    return {{QStringLiteral("enable_nestloop"), QStringLiteral("off")},
            {QStringLiteral("enable_mergejoin"), QStringLiteral("off")},
            {QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("3")}};
}

void setRunTrades(RunStatements& st, RunTradeBuilder build, const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                  const QStringList& reads) {
    const RunScope scope{st.list, reads};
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
    if (!tx.nested()) db::execute(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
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
    // The contracts go in parts, each laid out on a worker's own layout into a text of its own
    // while this thread reads on; the parts are written in their order.
    std::deque<std::unique_ptr<NotePart>> parts;  // read, not yet written
    const NoteInputs inputs{contracts, lookups, shared, columns};
    NoteWorkers workers(*layout, inputs);
    ContractNoteText::Position at = out.position();
    const auto writeDone = [&](bool wait) {
        while (!parts.empty() && (wait || parts.front()->done)) {
            NotePart& p = *parts.front();
            workers.wait(p);
            if (p.error) std::rethrow_exception(p.error);
            const QStringView text(p.text);
            if (at.formFeedOwed && p.firstLineAt >= 0) {
                file.text(text.left(p.firstLineAt));
                file.text(u"\f");
                file.text(text.mid(p.firstLineAt));
            } else {
                file.text(text);
            }
            at.formFeedOwed = p.firstLineAt >= 0 ? p.end.formFeedOwed : at.formFeedOwed || p.end.formFeedOwed;
            at.firstPageOfFile = p.end.firstPageOfFile;
            parts.pop_front();
            wait = false;
        }
    };
    bool pending = trades.next();
    std::unique_ptr<NotePart> part;
    for (int i = 0; i < contracts.size(); ++i) {
        if (!part) {
            part = std::make_unique<NotePart>(trades.keptRows());
            part->first = i;
            // Every note opens a page, so only the first part holds the file's first page.
            part->firstPageOfFile = i == 0 && at.firstPageOfFile;
        }
        const QByteArray key = contracts[i][QLatin1String("RUN_KEY")].toString().toUtf8();
        while (pending && trades.field(keyAt) == key) {
            trades.keep(part->rows);
            pending = trades.next();
        }
        part->rowEnds.push_back(part->rows.size());
        if (part->rows.size() >= kPartRows || static_cast<int>(part->rowEnds.size()) >= kPartContracts || i + 1 == contracts.size()) {
            parts.push_back(std::move(part));
            workers.submit(*parts.back());
            writeDone(static_cast<int>(parts.size()) > kPartsAhead);
        }
    }
    while (pending) pending = trades.next();  // the statement is read to its end before the next one
    while (!parts.empty()) writeDone(true);
    out.resume(at);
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
