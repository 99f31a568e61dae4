#pragma once
// The run every text layout shares: the contract list of the filter, read once; the trade rows of
// the whole range in one statement, ordered like the list, merged with it in one pass; each
// per-contract look-up one grouped statement over the range; the layout's lines per contract in
// the page frame; then report.txt written whole, the closing message and the print step. A run that
// fails leaves the previous file, and no message or print script follows.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "notes/text/contract_note_filter.h"
#include "notes/text/contract_note_queries.h"
#include "notes/text/contract_note_text.h"

namespace notes {

// The columns of a statement's rows by name (upper case): a name given twice is its last column.
class NoteColumns {
public:
    explicit NoteColumns(const QStringList& names);
    // The column of a name, or -1.
    int find(const QString& name) const;
    int find(QLatin1String name) const;
    // The values a row holds: one per distinct name.
    int count() const { return count_; }

private:
    QHash<QString, int> byName_;
    std::vector<std::pair<QString, int>> sorted_;  // the same by name, for names written as literals
    int count_ = 0;
    int findSorted(QLatin1String name) const;
    // Layouts ask by literal names, row after row: each thread keeps the last answer for a name's
    // address by these columns' number, with the name's text to check it against.
    quint64 id_ = 0;
};

// The current row of a streamed statement, each value read once when it is first asked for.
struct LiveRow;

// One row by column name (upper case). A name the row lacks is read from the values it shares with
// its contract (a run's trade rows), and reads as NULL when that has none either.
class NoteRow {
public:
    NoteRow() = default;
    NoteRow(std::shared_ptr<const NoteColumns> columns, QVariantList values)
        : columns_(std::move(columns)), values_(std::move(values)) {}
    // The live row of a streamed statement: valid while the statement stays on that row. A copy
    // holds every value of the row, so a layout may keep one.
    NoteRow(std::shared_ptr<const NoteColumns> columns, std::shared_ptr<LiveRow> live)
        : columns_(std::move(columns)), live_(std::move(live)) {}
    NoteRow(const NoteRow& other);
    NoteRow& operator=(const NoteRow& other);
    ~NoteRow() = default;

    QVariant operator[](const QString& column) const { return byName(column); }
    QVariant operator[](QLatin1String column) const { return byName(column); }
    QVariant operator[](const char* column) const { return (*this)[QLatin1String(column)]; }
    bool isEmpty() const { return values_.isEmpty() && !live_; }

private:
    QVariant at(int column) const;
    // The row a name of none of its columns is read from: its contract's values, or none.
    const NoteRow* shared() const;
    template <typename Name>
    QVariant byName(const Name& column) const {
        const int index = columns_ ? columns_->find(column) : -1;
        if (index < 0)
            if (const NoteRow* s = shared()) return (*s)[column];
        return at(index);
    }

    std::shared_ptr<const NoteColumns> columns_;
    QVariantList values_;
    std::shared_ptr<LiveRow> live_;
    std::shared_ptr<const NoteRow> shared_;  // a copy's
};

// The rows of a per-contract look-up by the contract's RUN_KEY.
using LookupRows = QHash<QString, NoteRow>;

enum class PrintStep { None, PrintCont, Print };

// What a layout hands the run.
struct RunStatements {
    SqlStatement list;    // the contracts, with RUN_KEY, in the order of the notes
    SqlStatement trades;  // the trade rows with RUN_KEY, ordered like the list
    // The values the trade rows share with their contract, by RUN_KEY (RunScope::contractValues):
    // a trade row reads a name it lacks from its contract's row here. Or none.
    SqlStatement contractValues;
    // Grouped statements over the range, each giving RUN_KEY and its values, by name.
    QList<std::pair<QString, SqlStatement>> lookups;
};

// A builder of a run's trade rows (BuildContractNoteQuery, BuildTradeListQuery, ...).
using RunTradeBuilder = SqlStatement (*)(const QSqlDatabase&, const QString&, const ContractNoteFilter&, const RunScope*);
// Sets st.trades over st.list by `build`, with st.contractValues, which its rows leave out; with
// only the trade columns `reads` when given (RunScope::tradeColumns).
void setRunTrades(RunStatements& st, RunTradeBuilder build, const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                  const QStringList& reads = {});

// The per-contract values a layout reads at its summary.
struct ContractContext {
    NoteRow contract;
    QHash<QString, NoteRow> lookups;  // by look-up name; an empty row when the contract has none
};

// A text layout: what it plugs into the run.
class TextLayout {
public:
    virtual ~TextLayout() = default;
    virtual QString name() const = 0;
    virtual TextFrame frame() const = 0;
    virtual RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const = 0;
    virtual PrintStep printStep() const { return PrintStep::PrintCont; }
    // A fresh state for a run, with what statements() took from the filter; the calls below go to
    // it (the run's notes are laid out on several such states, on threads of their own).
    virtual std::unique_ptr<TextLayout> fresh() const = 0;

    virtual void startOfFile(ContractNoteText&) {}
    // After the last note, before the file is closed.
    virtual void endOfFile(ContractNoteText&) {}
    // The contract's first page top (ContractNoteText::beginNote with its headers and footer).
    virtual void beginContract(ContractNoteText& out, const ContractContext& c) = 0;
    virtual void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& trade) = 0;
    // Summary lines, then the end of the note (ContractNoteText::endNote).
    virtual void endContract(ContractNoteText& out, const ContractContext& c) = 0;
};

struct TextRunHooks {
    // After the file is written: "Contract Notes  Genrated".
    std::function<void()> written;
    // Starts the site's print script ("printcont" or "print").
    std::function<void(const QString& script)> startScript;
};

struct RunOutcome {
    int notes = 0;
    bool printStarted = false;
};

// Runs the layout into `path` (report.txt of the program folder).
RunOutcome runTextLayout(const TextLayout& layout, const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                         const QString& path, const TextRunHooks& hooks);

// The planner settings a run reads its trades under, for the rest of its transaction.
QList<std::pair<QString, QString>> tradeStatementSettings();

// A look-up's statement over the run's contract list (alias l): "SELECT l.RUN_KEY, <values> FROM
// (<list>) l <joins> GROUP BY l.RUN_KEY".
SqlStatement lookupOverList(const SqlStatement& list, const QString& values, const QString& joins, const QVariantList& joinArgs = {});

}  // namespace notes
