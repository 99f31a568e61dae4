#pragma once
// Sub-branches (BRANCHMST_SUB), addressed by branch and sub-branch code; the password is kept only
// as a salted one-way hash.

#include <QString>
#include <optional>

namespace accounts {

struct SubBranch {
    QString mainCode, subCode, name, manager, add1, add2, add3, add4, phones, mail;
    QString active = QStringLiteral("N");
};

// The row of the two codes (showbrdata); nothing when there is none.
std::optional<SubBranch> showbrdata(const QString& mainCode, const QString& subCode);

enum class SubBranchSaved { Nothing, Inserted, Updated };
// Adds or updates the sub-branch. A new one takes the typed password, or its code when none is
// typed; an update keeps the stored password unless one is typed. Nothing when a code is empty;
// throws common::Refusal without a name or for a code used under another branch.
SubBranchSaved saveSubBranch(const SubBranch& s, const QString& password);
// The rows deleted (0 when none matched).
int deleteSubBranch(const QString& mainCode, const QString& subCode);

}  // namespace accounts
