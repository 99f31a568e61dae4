#pragma once
// Attributes of many accounts changed at once: the list under its filters, the checks of the
// edited rows or of one value, and the writes (one transaction, changed accounts only, each with
// its client log row).

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace satellites {

// Grid columns of a listed account (0-based).
enum BulkColumn { BCode, BName, BBranch, BIntro, BGroup, BDealer, BIntro2, BDemat, BSubBranch, BPenalty, BColumns };

enum class BulkOption { WithoutBranch, SelectiveBranch, AllClients, WithoutIntro, WithoutGroup, WithoutIntro2, WithoutDealer };

struct BulkFilter {
    BulkOption option = BulkOption::WithoutBranch;
    QString branch;     // Combo1: applies whatever the option
    QString search;     // the beginning of the code or name
    bool byName = false;
    QString subBranch;  // Text4
};

// The ten values of every account (with a code) of the filter; DEMAPPLIED and PENREQUIRED read
// 'N' where null.
QList<QStringList> listBulkRows(const BulkFilter& f);

// "For Changing" items in order: Branch, Group, IntroCode, Dealer, IntroCode2, DematChrg,
// SubBranch, Penality, All.
const QStringList& bulkAttributes();
// The grid columns an attribute writes ("All": branch, introducer and group).
QList<int> bulkColumns(const QString& attribute);

struct BulkFault {
    int row;
    int column;
    QString message;
};

// The first failing test, row by row, of every attribute (rows without a code are skipped).
std::optional<BulkFault> checkBulkRows(const QList<QStringList>& rows);

// Writes the attribute's cells of the rows whose cells differ from what was listed (rows matched
// by position), in one transaction, each changed account logged "CHANGE". An empty cell stores
// null. Returns the number of accounts written.
int saveBulkRows(const QString& attribute, const QList<QStringList>& listed, const QList<QStringList>& edited);

// The message that refuses a value for "Save All", or nothing when it passes.
std::optional<QString> checkBulkValue(const QString& attribute, const QString& value);

// Writes the one value into every account of the list whose column holds another, in one
// transaction, each logged "CHANGE". Returns the number of accounts written.
int saveBulkValue(const QString& attribute, const QString& value, const QStringList& codes);

}  // namespace satellites
