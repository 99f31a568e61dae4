#pragma once
// The incremental branch export: one branch group's rows of each chosen kind of data, from a
// from-date on, and the master tables, copied into the company's export schema in one transaction,
// then dumped by the server's dump tool into one file that the branch installation restores.

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace exports::branch {

// One dated section: its window controls, the step caption of the run and what it copies.
struct Section {
    enum Rule {
        ByClient,    // the rows of the group's clients in the client column
        Financial,   // PARTY_CD or ETAX_CLIENT a client of the group
        OwnTrades,   // ByClient, the member's own trades left out
        AllRows,     // no client restriction
        Settlement,  // RATEFILE and CLGRATE of the settlements that begin on or after the from-date
    };
    QString box;      // the section's check box
    QString caption;  // as stored ("&&" shows one "&")
    QString step;     // the step caption of the run
    QString dateBox;  // the from-date box
    QString source;
    QString dateColumn;
    QString clientColumn;
    Rule rule = ByClient;
    QString exportTable() const { return source + QStringLiteral("EXP"); }
};
// The sixteen, in the order of the run.
const std::vector<Section>& sections();

// The masters copied on every run, in order; an empty client column copies every row.
struct Master {
    QString table;
    QString clientColumn;
};
const std::vector<Master>& masters();

// "Demat" with "Full" ticked starts here.
inline const QDate kFullDematFrom{2000, 1, 1};

// What the window hands to the run.
struct Request {
    QString group;                 // the branch list's text
    QString file;                  // the export file name box
    QMap<QString, QString> ticked;  // section box -> the text of its date box, for each ticked section
    bool full = false;             // "Full" beside "Demat"
    QWidget* branchBox = nullptr;  // takes the focus when the group is missing
};

// A request that passed its checks: the from-date of each ticked section (invalid = empty box).
struct Checked {
    QString group;
    QString file;
    std::vector<std::pair<const Section*, QDate>> dated;
};

// Refuses (common::Refusal), before anything changes: no branch group, no file name, a group code
// that cannot name a file, a date box whose text is not a date (naming the section).
Checked checkRequest(const Request& r);

// Makes the export schema and its export master, and BRANCHMST.BRGROUP and PARA.SOFT_TYPE, when
// missing; a second call changes nothing.
void prepareExportSchema(const QSqlDatabase& con);

// One export at a time per company (its export schema): held from the copy to the dump's end,
// across the commit.
// A lock held elsewhere refuses at once (common::Refusal, title "Validate").
class ExportLock {
public:
    explicit ExportLock(const QSqlDatabase& con);
    ~ExportLock();
    ExportLock(const ExportLock&) = delete;
    ExportLock& operator=(const ExportLock&) = delete;

private:
    QSqlDatabase con_;
    QString owner_;
};

// The copy of one run in one transaction: IMP_FLAG reset, FULLFIN and FULLVOU dropped, each
// ticked section with its export-master row, the masters. `step` gets each step caption. An error
// rolls all of it back and refuses naming the step.
void copyForExport(const QSqlDatabase& con, const Checked& c, const std::function<void(const QString&)>& step = {});

// The full copies FULLFIN (PARTYTRN) and FULLVOU (VOUFILE) in one transaction.
void copyFullFinancial(const QSqlDatabase& con, const std::function<void(const QString&)>& step = {});

// Each branch group of the branch master once: nvl(BRGROUP, CODE), in code order.
QStringList branchGroups(const QSqlDatabase& con);

// The tables a branch dump leaves out: the sections not refreshed by the latest run (they may
// hold another group's rows) and the full financial copies. Upper-case names.
QStringList tablesLeftOut(const QSqlDatabase& con);

}  // namespace exports::branch
