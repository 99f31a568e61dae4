#pragma once
// The two-level tree of account groups in GROUPMAST: main groups (null SUBGROUP) and their
// sub-groups, found everywhere by description. New codes and numbers are drawn under one lock.

#include <QList>
#include <QString>
#include <QStringList>

namespace accounts {

struct MainGroup {
    QString description;
    qint64 code = 0;
    QStringList subGroups;
};

// The tree (showgroup): main groups by code, each with its sub-groups (by number when asked).
QList<MainGroup> groupTree(bool subGroupsByNumber);

// Adds a main group (addsub): the next code, the name in initial capitals. Throws common::Refusal
// when the description is too long or already exists, or another workstation is adding a group.
void addMainGroup(const QString& name);
// Adds a sub-group of the main group of that description; false when no group has it.
bool addSubGroup(const QString& mainDescription, const QString& name);
// Deletes the sub-group of that description (delgroup); false when nothing was deleted.
bool delgroup(const QString& description);

// The description of the main group of a group description ("" when none); a description under
// two codes fails with the database's single-row error.
QString mainGroupOf(const QString& description);
// The sub-groups of the main group of that description, as the database returns them.
QStringList subGroupsOf(const QString& mainDescription);

inline constexpr int kGroupDescriptionWidth = 35;

}  // namespace accounts
