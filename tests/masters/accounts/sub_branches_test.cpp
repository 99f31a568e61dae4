// Sub-branches: the password kept as a hash, updates that keep it, codes unique across branches,
// and the window's delete.

#include <QComboBox>
#include <QLineEdit>

#include "accounts_fixture.h"
#include "common/refusal.h"
#include "masters/accounts/sub_branches.h"
#include "masters/accounts/subbrmaint.h"
#include "platform/crypto/crypto.h"
#include "platform/ui/messages.h"

using namespace accounts;

namespace accountstest {
namespace {

// Checks how sub-branches are saved, refused and deleted, first through the functions and then
// through the window. The sub() helper builds a complete record, so a test blanks or changes just
// the field it is about. Results are read back from BRANCHMST_SUB, the password as its stored
// hash. The window test needs a saved row first, since it loads that row by its two codes before
// changing it.
class SubBranches : public AccountsDb {
protected:
    // Finds the row by sub-branch code alone, which is enough because a code may exist under one
    // branch only.
    static QString storedHash(const QString& sub) {
        return value("SELECT PASSWORD FROM " + t("BRANCHMST_SUB") + " WHERE SUBCODE = ?", {sub}).toString();
    }
    static SubBranch sub(const QString& main, const QString& code, const QString& name = "ANDHERI") {
        SubBranch s;
        s.mainCode = main;
        s.subCode = code;
        s.name = name;
        s.mail = "andheri@example.in";
        s.active = "Y";
        return s;
    }
};

TEST_F(SubBranches, PasswordIsAHashThatAnUpdateWithoutPasswordKeeps) {
    EXPECT_EQ(saveSubBranch(sub("MUM", "AND01"), ""), SubBranchSaved::Inserted);
    const QString first = storedHash("AND01");
    EXPECT_TRUE(first.startsWith("$argon2id$"));
    EXPECT_TRUE(crypto::verifyPassword("AND01", first));  // a new one takes its code

    EXPECT_EQ(saveSubBranch(sub("MUM", "AND01", "ANDHERI EAST"), ""), SubBranchSaved::Updated);
    // Argon2 hashes are salted, so hashing the same password again would give another string.
    // Equal strings show the column was not rewritten.
    EXPECT_EQ(storedHash("AND01"), first);
    EXPECT_EQ(showbrdata("MUM", "AND01")->name, "ANDHERI EAST");

    saveSubBranch(sub("MUM", "AND01"), "s3cret");
    EXPECT_TRUE(crypto::verifyPassword("s3cret", storedHash("AND01")));
    EXPECT_FALSE(crypto::verifyPassword("AND01", storedHash("AND01")));
}

TEST_F(SubBranches, MissingFieldsAndACodeOfAnotherBranchAreRefused) {
    saveSubBranch(sub("MUM", "AND01"), "");
    // A missing code is answered with Nothing and no exception, while a missing name, below,
    // throws a Refusal.
    EXPECT_EQ(saveSubBranch(sub("", "X1"), ""), SubBranchSaved::Nothing);
    EXPECT_EQ(saveSubBranch(sub("MUM", ""), ""), SubBranchSaved::Nothing);
    try {
        saveSubBranch(sub("MUM", "X1", ""), "");
        // Reached only if the save went through, which must fail the test.
        ADD_FAILURE();
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Please Specify the Sub Branch Name");
    }
    try {
        saveSubBranch(sub("DEL", "AND01"), "");
        ADD_FAILURE();
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Sub Branch Code AND01 already exists under Branch MUM");
    }
    EXPECT_EQ(rows("SELECT MAINCODE, SUBCODE FROM " + t("BRANCHMST_SUB")), QStringList{"MUM|AND01"});
    // Deleting matches on both codes and returns the number of rows removed: the wrong branch
    // gives 0, the right one 1.
    EXPECT_EQ(deleteSubBranch("DEL", "AND01"), 0);
    EXPECT_EQ(deleteSubBranch("MUM", "AND01"), 1);
}

TEST_F(SubBranches, WindowLoadsSavesAndSaysWhenNothingWasDeleted) {
    saveSubBranch(sub("MUM", "AND01"), "");
    ui::Recorder rec;
    subbrmaint w;
    auto* branchBox = w.findChild<QLineEdit*>("Text1");
    branchBox->setText("MUM");
    w.findChild<QLineEdit*>("Text10")->setText("AND01");
    // Both code boxes must be filled before this, as they select the row to load.
    w.showbrdata();
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "ANDHERI");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text9")->text(), "andheri@example.in");
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), "Y");
    w.findChild<QLineEdit*>("Text3")->setText("R SHAH");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Sub Branch Successfully Updated"});
    EXPECT_EQ(value("SELECT MANAGER FROM " + t("BRANCHMST_SUB")).toString(), "R SHAH");
    // Save empties the branch box, ready for the next entry.
    EXPECT_EQ(branchBox->text(), "");

    // Only the branch is typed again. With no sub-branch code of a stored row beside it, Delete
    // matches nothing, says so and leaves the row.
    branchBox->setText("MUM");
    w.Delete();
    EXPECT_EQ(rec.texts().last(), "No Sub Branch of these Codes. Nothing Deleted.");
    EXPECT_EQ(count("BRANCHMST_SUB"), 1);
}

}  // namespace
}  // namespace accountstest
