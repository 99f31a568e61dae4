/*
 * Checks the step that gathers the day's documents: the input checks, the listing of a folder
 * within a range of client codes, and the copying of files into the upload folder with a database
 * row for each copy. The fixture supplies an empty folder named after the date and a valid input
 * for it. Each test changes one thing or adds files, then compares the returned list with the
 * copies on disk and the rows in DIGITAL_UPLOAD.
 */
#include <gtest/gtest.h>

#include "mail/document_collection.h"
#include "mail/mail_tables.h"
#include "mail_fixture.h"

namespace {

using namespace mailing;
using mailtest::kDay;

class Collect : public mailtest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        ensureSendMailTables();
        source_ = std::make_unique<QTemporaryDir>();
        // The folder name must be the date as eight digits, because the input checks compare it
        // with the date typed as 03-06-2026.
        folder_ = QDir(source_->path()).filePath("03062026");
        QDir().mkpath(folder_);
    }
    // A valid input that the tests alter. The codes run from "0" to "Z", which takes in digits and
    // capital letters but not what sorts after a lone Z.
    CollectionInput input() const {
        return {"fp|Broker", "CONTRACT_NOTE", "03-06-2026", folder_, "0", "Z", "FO"};
    }
    std::unique_ptr<QTemporaryDir> source_;
    QString folder_;
};

TEST_F(Collect, ChecksStopInOrderWithTheirFocus) {
    struct Case {
        std::function<void(CollectionInput&)> change;
        const char* message;
        const char* focus;
    };
    // The first case leaves two fields empty and expects the message of the digital ID, which
    // proves the order of the checks. The last three show that the folder must agree with the date
    // and be written as 03062026, with the leading zero and without dashes.
    const Case cases[] = {
        {[](CollectionInput& i) { i.digitalId.clear(); i.fileType.clear(); }, "Please Specify The Digital ID", "Combo2"},
        {[](CollectionInput& i) { i.fileType.clear(); }, "Please Specify The File Type", "Combo3"},
        {[](CollectionInput& i) { i.dateText.clear(); }, "Please Specify The Date", "Text3"},
        {[](CollectionInput& i) { i.dataPath.clear(); }, "Please Specify The Data Folder", "Text1"},
        {[](CollectionInput& i) { i.codeTo = "  "; }, "Please Specify Valid Client Codes", "Text5"},
        {[](CollectionInput& i) { i.dateText = "04-06-2026"; }, "File Folder Is Not Of The Date Specified", "Text3"},
        {[this](CollectionInput& i) { i.dataPath = QDir(source_->path()).filePath("3062026"); }, "File Folder Is Not Of The Date Specified", "Text3"},
        {[this](CollectionInput& i) { i.dataPath = QDir(source_->path()).filePath("03-06-2026"); }, "File Folder Is Not Of The Date Specified", "Text3"},
    };
    for (const Case& c : cases) {
        CollectionInput in = input();
        c.change(in);
        const auto failed = checkCollectionInput(in);
        ASSERT_TRUE(failed.has_value()) << c.message;
        EXPECT_EQ(failed->message, c.message);
        EXPECT_EQ(failed->focus, c.focus);
    }
    EXPECT_FALSE(checkCollectionInput(input()).has_value());
    CollectionInput trailing = input();
    // With a slash at the end the last path component is empty, so the check must remove it before
    // it compares the folder name.
    trailing.dataPath += "/";
    EXPECT_FALSE(checkCollectionInput(trailing).has_value());
}

TEST_F(Collect, ListsTheRangeCopiesPassingNamesAndRecordsEachCopy) {
    client("A001", "Asha Traders", "a@client.test");
    client("B002", QVariant(), "b@client.test");
    write(folder_, "FOCN_A001_03062026.html");
    write(folder_, "FOCN_B002_03062026.html");
    write(folder_, "FOCN_C003_03062026.html");         // no such client: copied all the same
    write(folder_, "CN_A001_03062026_FO_1.html");       // wrong beginning
    write(folder_, "FOCN_ZA01_03062026.html");         // after "Z": not listed
    write(folder_, "FOCN_a001_03062026.html");         // lower case sorts after "Z"
    write(folder_, "notes.txt");                        // no client code
    write(folder_, ".hidden_A001_x");

    QList<int> copiedRows;
    // Starts at -1 so that a hook that is not called can be told from a folder with no files.
    int total = -1, done = 0;
    CollectionHooks hooks;
    hooks.started = [&](int n) { total = n; };
    hooks.advanced = [&](int d) { done = d; };
    hooks.copied = [&](int row) { copiedRows << row; };
    const Collection c = collectDocuments(input(), hooks);
    // Eight files are written and the hidden one is not counted. The progress total covers all
    // seven others, including the two outside the code range that do not reach the list.
    EXPECT_EQ(total, 7);
    EXPECT_EQ(done, 7);

    QStringList listed;
    // Replaces the real target by a fixed word, since it lies in a temporary folder and differs
    // from run to run. The paths are checked separately below.
    for (const ListedFile& f : c.files)
        listed << QStringList{f.code, f.name, QFileInfo(f.sourcePath).fileName(), f.uploadPath == "Invalid File Name" ? f.uploadPath : QString("copy"), f.mark}.join('|');
    // The list is in file name order. ZA01 and a001 are out of range, but notes.txt is kept and
    // marked X although its empty code sorts below "0".
    EXPECT_EQ(listed, (QStringList{"A001|Asha Traders|CN_A001_03062026_FO_1.html|Invalid File Name|X",
                                   "A001|Asha Traders|FOCN_A001_03062026.html|copy|",
                                   "B002||FOCN_B002_03062026.html|copy|",
                                   "C003|Client Not Exist|FOCN_C003_03062026.html|copy|",
                                   "|Client Not Exist|notes.txt|Invalid File Name|X"}));
    // Rows are counted from 1 over the whole list. The rejected CN_ file is row 1, so the first
    // copy is row 2, which is files[1].
    EXPECT_EQ(copiedRows, (QList<int>{2, 3, 4}));
    EXPECT_EQ(c.accepted, 3);
    EXPECT_EQ(c.rejected, 2);
    EXPECT_EQ(c.closingMessage(), "No. Of Rejected Files: 2\nNo Of Accepted Files: 3");
    EXPECT_TRUE(c.files[1].dateTime.startsWith("03-06-2026 "));

    const QString upload = QDir(home()).filePath("CONTRACT_NOTE/FO/03062026");
    EXPECT_EQ(c.files[1].uploadPath, QDir(upload).filePath("FOCN_A001_03062026.html"));
    EXPECT_EQ(QDir(upload).entryList(QDir::Files, QDir::Name),
              (QStringList{"FOCN_A001_03062026.html", "FOCN_B002_03062026.html", "FOCN_C003_03062026.html"}));
    // STATUS holds the client's name, not a state. A client without a name leaves it null, and an
    // unknown client is written in capitals here but as Client Not Exist in the list.
    EXPECT_EQ(rows("SELECT CODE, DESTINATION_FILE = ? || '/FOCN_' || CODE || '_03062026.html', USERID, SEGMENT, STATUS, "
                   "UPLOAD_TIME IS NOT NULL FROM " + t("DIGITAL_UPLOAD") + " ORDER BY CODE",
                   {upload}),
              (QStringList{"A001|true|Op1|FO|Asha Traders|true", "B002|true|Op1|FO|<null>|true",
                           "C003|true|Op1|FO|CLIENT NOT EXIST|true"}));

    // A second run replaces the copies and records them again.
    write(folder_, "FOCN_A001_03062026.html", "changed");
    collectDocuments(input());
    QFile copy(c.files[1].uploadPath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "changed");
    // Three rows from each run: the file on disk is overwritten, while the table keeps a row for
    // every copy made.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("DIGITAL_UPLOAD")), QStringList{"6"});
}

TEST_F(Collect, AnEmptyFolderListsNothing) {
    const Collection c = collectDocuments(input());
    EXPECT_TRUE(c.files.isEmpty());
    EXPECT_EQ(c.closingMessage(), "No. Of Rejected Files: 0\nNo Of Accepted Files: 0");
}

}  // namespace
