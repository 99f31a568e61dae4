/*
 * Reads and changes the account groups kept in GROUPMAST. A main group and its sub-groups share
 * one GROUPCD, and callers name groups by description, which codeOf() turns into the code inside
 * the statement. Both add functions open a transaction, take the numbering lock, check the name
 * and only then insert, so that two workstations cannot draw the same number. Reading and deleting
 * take no lock.
 */
#include "masters/accounts/account_groups.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace accounts {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString groups() { return common::session().table(QStringLiteral("GROUPMAST")); }

// The single code of a description, as a scalar subquery: a description under two codes makes the
// statement fail (SQLSTATE 21000), which the error display shows as a repeated entry.
QString codeOf() { return QStringLiteral("(SELECT DISTINCT GROUPCD FROM %1 WHERE GROUPDES = ?)").arg(groups()); }

// Codes and numbers are drawn under a lock on (owner, GROUPMAST) held to the end of the
// transaction; a second workstation adding at the same moment is refused at once.
void lockNumbering() {
    // Needs an open transaction, since the lock lasts as long as that does.
    if (common::tryLockRun(con(), common::session().user, QStringLiteral("NUMBERS|GROUPMAST"))) return;
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("A group is being added on another workstation. Try again in a moment."),
                          ui::Icon::Warning);
}

// The stored form of a typed name; refused when it does not fit or is already a group.
QString storedName(const QString& name) {
    // The database forms the name, so "sundry DEBTORS" becomes "Sundry Debtors". The checks below
    // use this form, and differences in case alone do not make a new group.
    const QString stored = db::scalar(con(), QStringLiteral("SELECT initcap(?)"), {name}).toString();
    // A name of 35 characters passes and one of 36 is refused.
    if (stored.size() > kGroupDescriptionWidth)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Group Name can have at most %1 characters").arg(kGroupDescriptionWidth),
                              ui::Icon::Warning);
    // Main groups and sub-groups are searched alike, because a description has to lead to a single
    // code.
    if (db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE GROUPDES = ?").arg(groups()), {stored}))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Group %1 Already Exist").arg(stored),
                              ui::Icon::Warning);
    return stored;
}

}  // namespace

QList<MainGroup> groupTree(bool subGroupsByNumber) {
    QList<MainGroup> tree;
    db::Query m(con(), QStringLiteral("SELECT DISTINCT GROUPDES, GROUPCD FROM %1 WHERE SUBGROUP IS NULL ORDER BY GROUPCD, GROUPDES")
                           .arg(groups()));
    while (m.next()) tree.append({m.text(0), m.integer(1), {}});
    // SUBGROUP is selected although it is not read below: with DISTINCT, the database can sort
    // only by selected columns.
    db::Query s(con(), QStringLiteral("SELECT DISTINCT GROUPCD, GROUPDES, SUBGROUP FROM %1 WHERE SUBGROUP IS NOT NULL "
                                      "ORDER BY GROUPCD%2")
                           .arg(groups(), subGroupsByNumber ? QStringLiteral(", SUBGROUP") : QStringLiteral(", GROUPDES")));
    // Sub-groups are appended in query order, which keeps the sort within each main group. One
    // whose code has no main group is left out; if two main descriptions share a code, both get
    // it.
    while (s.next())
        for (MainGroup& g : tree)
            if (g.code == s.integer(0)) g.subGroups << s.text(1);
    return tree;
}

void addMainGroup(const QString& name) {
    db::Transaction t(con());
    lockNumbering();
    const QString stored = storedName(name);
    // With a highest code of 12 the new group gets 13. On an empty table max is null, coalesce
    // makes it 0 and the first code is 1; the aggregate still yields one row to insert.
    db::execute(con(), QStringLiteral("INSERT INTO %1 (GROUPCD, SUBGROUP, GROUPDES) SELECT coalesce(max(GROUPCD), 0) + 1, NULL, ? FROM %1")
                           .arg(groups()),
                {stored});
    t.commit();
}

bool addSubGroup(const QString& mainDescription, const QString& name) {
    db::Transaction t(con());
    lockNumbering();
    // GROUP BY makes an unknown description return no row at all. A main group without sub-groups
    // returns 0, so its first sub-group is numbered 1.
    db::Query q(con(), QStringLiteral("SELECT g.GROUPCD, coalesce(max(g.SUBGROUP), 0) FROM %1 g WHERE g.GROUPCD = %2 GROUP BY g.GROUPCD")
                           .arg(groups(), codeOf()),
                {mainDescription});
    // Nothing has been written yet, so leaving without a commit loses nothing.
    if (!q.next()) return false;
    const qint64 code = q.integer(0), last = q.integer(1);
    const QString stored = storedName(name);
    db::execute(con(), QStringLiteral("INSERT INTO %1 (GROUPCD, SUBGROUP, GROUPDES) VALUES (?, ?, ?)").arg(groups()),
                {code, last + 1, stored});
    t.commit();
    return true;
}

bool delgroup(const QString& description) {
    // The description is bound twice, for the row and for codeOf(). The test on SUBGROUP protects
    // main groups. An unknown name makes the subquery null, which matches no row and gives false.
    return db::execute(con(),
                       QStringLiteral("DELETE FROM %1 WHERE GROUPDES = ? AND SUBGROUP IS NOT NULL AND GROUPCD = %2").arg(groups(), codeOf()),
                       {description, description}) > 0;
}

QString mainGroupOf(const QString& description) {
    // The description may be of either level: a sub-group under code 4 leads to the main row of
    // code 4, and a main group leads back to its own code's main row.
    return db::scalar(con(), QStringLiteral("SELECT GROUPDES FROM %1 WHERE SUBGROUP IS NULL AND GROUPCD = %2 LIMIT 1").arg(groups(), codeOf()),
                      {description})
        .toString();
}

QStringList subGroupsOf(const QString& mainDescription) {
    QStringList out;
    // An unknown description makes the code null, so the list is empty.
    db::Query q(con(), QStringLiteral("SELECT GROUPDES FROM %1 WHERE SUBGROUP IS NOT NULL AND GROUPCD = %2").arg(groups(), codeOf()),
                {mainDescription});
    while (q.next()) out << q.text(0);
    return out;
}

}  // namespace accounts
