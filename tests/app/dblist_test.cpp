/*
 * Checks the pieces a login needs before any window exists: the company list file, the owner name
 * taken from it, the sorting of connection errors into refused logins and other failures, and the
 * name of the workstation. The tests call the app functions directly, and the connection errors
 * are built by hand, so no database takes part.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/connection.h"
#include "app/login_logic.h"
#include "app/session_schema.h"
#include "platform/files/text_files.h"

namespace {

TEST(DbListFile, FieldsAreTakenAsWrittenLineByLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dblist.dbl");
    // The lines cover the edge cases of the split at "|": no owner, an empty line that still gives
    // a row, a trailing bar, and fields past the third, which leave the owner as " own " with its
    // blanks.
    files::writeAnsiLines(path, {"ACME 2019-20|ORCL|acme", "Two Fields|SVC", "", "Trailing|SVC|", " Blanks | svc | own |x|y"});
    const auto rows = app::readDbList(path);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].company, "ACME 2019-20");
    EXPECT_EQ(rows[0].dataSource, "ORCL");
    EXPECT_EQ(rows[0].owner, "acme");
    EXPECT_EQ(rows[1].owner, "");
    EXPECT_EQ(rows[2].company, "");
    EXPECT_EQ(rows[2].dataSource, "");
    EXPECT_EQ(rows[3].owner, "");
    EXPECT_EQ(rows[4].dataSource, " svc ");
    EXPECT_EQ(rows[4].owner, " own ");
    EXPECT_THROW(app::readDbList(dir.filePath("missing.dbl")), files::FileError);
}

TEST(DbListFile, OwnerIsUpperCasedAndMustBeAPlainName) {
    // Blanks are kept and not trimmed, so " own " becomes " OWN ", which isPlainOwner refuses
    // below.
    EXPECT_EQ(app::sessionOwner("acme"), "ACME");
    EXPECT_EQ(app::sessionOwner(""), "SYSADM");
    EXPECT_EQ(app::sessionOwner(" own "), " OWN ");
    for (const char* good : {"ACME", "VEL_TEST1", "A$B", "_X"}) EXPECT_TRUE(app::isPlainOwner(good)) << good;
    for (const char* bad : {" OWN ", "A;DROP TABLE X", "1ABC", "A.B", "A\"B", "$A", ""})
        EXPECT_FALSE(app::isPlainOwner(bad)) << bad;
}

TEST(Connection, OnlyARefusedLoginMovesToTheNextCredentialSet) {
    // State 08001 comes with both outcomes, so there the text decides: a failed password
    // authentication is a refused login, a refused connection is not. 28P01 is enough by itself,
    // even with an empty text.
    struct Case {
        const char* state;
        const char* text;
        bool rejected;
    } cases[] = {
        {"08001", "connection to server at \"127.0.0.1\", port 5 failed: FATAL:  password authentication failed for user \"x\"", true},
        {"08001", "fe_sendauth: no password supplied", true},
        {"08001", "FATAL:  role \"nobody\" does not exist", true},
        {"28P01", "", true},
        {"08001", "connection to server at \"127.0.0.1\", port 1 failed: Connection refused", false},
        {"08001", "definition of service \"x\" not found", false},
        {"08001", "FATAL:  database \"x\" does not exist", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::isRejectedLogin(db::DbError(c.state, c.text, "")), c.rejected) << c.text;
}

TEST(Workstation, MachineIsHostNameWithTheAddressInParentheses) {
    const app::Workstation ws = app::thisWorkstation();
    EXPECT_FALSE(ws.hostName.isEmpty());
    EXPECT_FALSE(ws.ip.contains(':'));  // IPv4
    EXPECT_EQ(app::Workstation({"pc7", "10.1.2.3"}).machine(), "pc7(10.1.2.3)");
}

}  // namespace
