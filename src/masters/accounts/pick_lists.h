#pragma once
// The lists of the branch, sub-branch, terminal user-id and account pickers. Typed searches match
// a prefix with starts_with, so "%" and "_" are themselves; a null search is the list at opening.

#include <QString>
#include <QStringList>

#include "common/window/pick_list.h"

namespace accounts {

// Branches: at opening by name; a search matches the start of the code (letter case kept).
kit::PickList branchList(const QString* search);
// Sub-branches of the branch (every branch when empty); a search matches the start of the name.
kit::PickList subBranchList(const QString& branch, const QString* search);
// Branches with a narrow selection column first; a search matches the start of the name.
kit::PickList branchCodeList(const QString* search);
// Terminal user ids of a record type ("" the rows without a type); a search matches the start.
kit::PickList userIdList(const QString& recordType, const QString& search);

// Accounts that are not clients: a search on the start of the name, by name.
kit::PickList otherAccounts(const QString& search);
// The same accounts under a group description, by code.
kit::PickList otherAccountsOfGroup(const QString& groupDescription);
// Every group description (main groups and sub-groups).
QStringList groupDescriptions();

// Every account, clients included: a search on the start of the name, ordered by the "Short On"
// entry ("Code Wise", "Name Wise", "Group Wise", "GroupCode Wise", "ShortName Wise"; other: none).
kit::PickList accountCodeList(const QString& search, const QString& sortEntry);
QStringList accountCodeSortEntries();

// Clients' bank accounts: a search on the start of the account number, a client code filter.
kit::PickList bankAccounts(const QString& accountNo, const QString& clientCode);

}  // namespace accounts
