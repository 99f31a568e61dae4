// The user-id file and the client profile file, against their golden files.
#include "outside_fixture.h"

#include "exports/outside/id_files.h"

namespace {

using namespace outsidetest;
using namespace outside;

class IdFiles : public OutsideSuite {};

TEST_F(IdFiles, UseridFileWithAndWithoutTheValidCodes) {
    clear({"FOBRANCHFILE"});
    // The writer adds ".txt" to the name it is given and returns the number of rows written.
    EXPECT_EQ(writeUseridFile(db(), owner(), false, file("UserID")), 0);
    EXPECT_EQ(bytes(file("UserID.txt")), QByteArray("\xFF\xFE"));  // the byte-order mark only
    sql("INSERT INTO " + t("FOBRANCHFILE") + " (BRANCHCODE, CLIENTID, RECORDTYPE, STATION, PROCLIENT, CTCLID) VALUES "
        "('B1', 'C1', 'V', 'N', 'P1', 'CT1'), ('B1', 'C2', NULL, 'B', NULL, NULL), ('B2', 'C3', 'X', 'N', NULL, NULL)");
    EXPECT_EQ(writeUseridFile(db(), owner(), false, file("UserID")), 3);
    EXPECT_EQ(bytes(file("UserID.txt")), golden("userid.txt"));
    // Without the V rows: the golden file less its first line.
    EXPECT_EQ(writeUseridFile(db(), owner(), true, file("UserID")), 2);
    // The file is UTF-16, two bytes to a character after a two-byte mark. The dropped line has 18
    // characters with its line end, so 36 bytes go and the rest is taken from byte 38.
    const QByteArray all = golden("userid.txt");
    EXPECT_EQ(bytes(file("UserID.txt")), all.left(2) + all.mid(2 + QByteArray("B1,C1,V,N,P1,CT1\r\n").size() * 2));
    EXPECT_EQ(useridDefaultPath(QDate(2026, 12, 16)), file("UserID_16122026"));
}

TEST_F(IdFiles, ClientProfilesOpenedWithinTheRangeBothEndsIncluded) {
    clear({"PARTYMST"});
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, EMAILNO, INTRODATE) VALUES "
        "('P0', 'Before', 'p0@x.in', '2026-11-30'), ('P1', 'Name One', 'p1@x.in', '2026-12-01'), "
        "('P2', NULL, NULL, '2026-12-16'), ('P3', 'After', NULL, '2026-12-17'), ('P4', 'No date', NULL, NULL)");
    // P1 and P2 lie on the two ends of the range and count; P0 and P3 miss it by one day, and P4
    // has no date to compare. The name is used as given, with no ending added.
    EXPECT_EQ(writeClientProfileFile(db(), owner(), QDate(2026, 12, 1), QDate(2026, 12, 16), file("profiles")), 2);
    EXPECT_EQ(bytes(file("profiles")), golden("profile.txt"));
    // No to date: nothing qualifies, an empty file.
    EXPECT_EQ(writeClientProfileFile(db(), owner(), QDate(2026, 12, 1), QDate(), file("none")), 0);
    // Unlike an empty user-id file, this one has no byte-order mark.
    EXPECT_EQ(bytes(file("none")), QByteArray());
}

}  // namespace
