// Field locks per user: the locks a display applies, and the field-security rows kept per user.

#include "clients_fixture.h"
#include "masters/clients/client_columns.h"
#include "masters/clients/client_security.h"

namespace clientstest {
namespace {

using clients::Flags;

// A QSet gives its values in no fixed order, so they are sorted before being compared with a list.
QStringList sorted(const QSet<QString>& s) {
    QStringList l = s.values();
    l.sort();
    return l;
}

TEST(FieldLocks, DisplayLocks) {
    // The fields hold a value because a locked field that is empty opens again, so a blank one
    // could not show its lock.
    clients::Form filled;
    for (const char* c : {"intrOBY", "dpcode", "dpaccountno", "dptype", "itaxno", "introcomm", "FOINTROCOMM", "branchIND",
                          "subbranchIND", "StateCode", "TURNTAXPER", "TURNTAXPERFO", "StampDutyPer", "Stampdutyper_delv",
                          "FOStampDutyPer"})
        filled.insert(c, "X");
    filled.insert("op_bal", "2500");
    clients::Form zero = filled;
    zero.insert("op_bal", "0");
    clients::Form emptyIntro = filled;
    emptyIntro.insert("intrOBY", "");

    struct Case {
        const char* name;
        clients::Form shown;
        bool right;
        // nullopt is a user without a stored row, where the company name decides the default
        // locks; Flags{} is a row that sets no flag.
        std::optional<Flags> flags;
        QString company;
        bool member;
        QStringList disabled;  // a subset that must be disabled
        QStringList enabled;   // controls that must not be
        // Unlike the two name lists, this one is the exact set of locked columns and must be
        // written in ascending order, because the result is sorted before the comparison.
        QList<int> gridLocked;
    };
    const std::vector<Case> cases{
        {"null flag and lower-case f do not lock", filled, true, Flags{{"INTROBY", ""}, {"DPCODE", "f"}, {"DPTYPE", "T"}},
         "VELMORA", false, {}, {"intrOBY", "Command13", "dpcode", "dptype"}, {}},
        {"F locks its controls and grid columns", filled, true,
         Flags{{"INTROBY", "F"}, {"NSETAX", "F"}, {"STAX_TURN", "F"}, {"STAX_STAMP", "F"}, {"ITAXNO", "F"}},
         "VELMORA", false, {"intrOBY", "Command13", "TURNTAXPER", "TURNTAXPER_BSE", "itaxno", "UCICATG"}, {"dpcode"},
         {4, 6, 7}},
        {"an empty locked field opens again", emptyIntro, true, Flags{{"INTROBY", "F"}, {"DPCODE", "F"}}, "VELMORA", false,
         {"dpcode", "Command6"}, {"intrOBY", "Command13"}, {}},
        {"no row in an ORLE installation: the default lock set", filled, true, std::nullopt, "ORLE BROKING", false,
         {"intrOBY", "Command4", "FOSTAX", "UCICATG", "RSTAX_FOSTAMP", "op_bal", "OPTION_TAX_PER", "FOBROKFLAG"},
         {"FOtotminbrok"}, {1, 2, 3, 4, 5, 6, 7}},
        {"no row in a PRAQ installation, zero balance stays open", zero, true, std::nullopt, "PRAQ LTD", false,
         {"FOSTAX"}, {"op_bal", "FOtotminbrok"}, {1, 2, 3, 4, 5, 6, 7}},
        {"no row elsewhere: nothing locked (the test is case-sensitive)", filled, true, std::nullopt, "orle broking", false,
         {}, {"intrOBY", "FOSTAX", "op_bal"}, {}},
        {"administrator with OPENBAL F and a balance", filled, true, Flags{{"OPENBAL", "F"}}, "VELMORA", false, {"op_bal"},
         {"Frame2"}, {}},
        {"no group right and a zero balance", zero, false, Flags{}, "VELMORA", false, {"Frame2"}, {"op_bal"}, {}},
        {"member stations keep their lock", filled, true, Flags{}, "VELMORA", true,
         {"FOBROKFLAG", "FOCONTGEN", "FOSTT", "contract", "STTCALCULATIONYN"}, {}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const clients::Locks l = clients::displayLocks(c.shown, c.right, c.flags, c.company, c.member);
        for (const QString& d : c.disabled) EXPECT_TRUE(l.disabled.contains(d)) << d.toStdString();
        for (const QString& e : c.enabled) EXPECT_FALSE(l.disabled.contains(e)) << e.toStdString();
        QList<int> grid = l.gridColumns.values();
        std::sort(grid.begin(), grid.end());
        EXPECT_EQ(grid, c.gridLocked);
        // An empty disabled list claims more than the subset checks do: no control at all may be
        // locked. A case that only tests its enabled names or grid columns therefore needs at
        // least one entry in disabled.
        if (c.disabled.isEmpty() && !c.member) {
            EXPECT_EQ(sorted(l.disabled), QStringList());
        }
    }
}

class FieldSecurity : public ClientsSuite {
protected:
    void SetUp() override {
        ClientsSuite::SetUp();
        clients::ensureFlagColumns();
        // The lower-case "clerk" is deliberate input for the upper-case checks below. OLDUSER and
        // TELLER2, used in the copy test, have no row in USERFILE.
        for (const char* u : {"ADMIN", "clerk", "TELLER"}) sql("INSERT INTO " + t("USERFILE") + " (USERID) VALUES (?)", {u});
    }
    // Packs a user's flags into one string in flagColumns() order, so a whole row compares at
    // once: "-" is an empty or null flag, and "none" means there is no row.
    static QString row(const QString& user) {
        const auto f = clients::readFlags(user);
        if (!f) return "none";
        QString s;
        for (const auto& c : clients::flagColumns()) s += f->value(c.column).isEmpty() ? "-" : f->value(c.column);
        return s;
    }
    // Turns such a pattern into the tick list saveFlags takes; any letter but T is an unticked
    // box. The pattern needs one letter per flag, 24 in all.
    static QList<bool> ticks(const QString& pattern) {
        QList<bool> t;
        for (QChar c : pattern) t << (c == 'T');
        return t;
    }
};

TEST_F(FieldSecurity, GridOfAUser) {
    const auto all = [](bool v) { return QList<bool>(24, v); };
    QList<bool> noRow = all(true);
    // Without a row the grid starts ticked except at index 15; in the ORLE installation it starts
    // with nothing ticked.
    noRow[15] = false;
    EXPECT_EQ(clients::gridFlags(std::nullopt, "VELMORA"), noRow);
    EXPECT_EQ(clients::gridFlags(std::nullopt, "ORLE BROKING"), all(false));
    // A stored null ticks; saved again it becomes "T".
    sql("INSERT INTO " + t("CLNTSEC") + " (USERID, INTROBY, DPCODE) VALUES ('CLERK', 'F', NULL)");
    // Index 15 is ticked this time: the row exists and its null there counts as a tick, so the
    // exception for a missing row no longer applies. Only INTROBY, at index 0, stays off.
    QList<bool> one = all(true);
    one[0] = false;
    EXPECT_EQ(clients::gridFlags(clients::readFlags("clerk"), "VELMORA"), one);
    clients::saveFlags("clerk", one);
    EXPECT_EQ(row("CLERK"), "FTTTTTTTTTTTTTTTTTTTTTTT");
    // One row under CLERK shows that saving as "clerk" replaced the existing row instead of adding
    // a second one in another case.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CLNTSEC")).toInt(), 1);
    EXPECT_EQ(value("SELECT USERID FROM " + t("CLNTSEC")).toString(), "CLERK");
}

TEST_F(FieldSecurity, Copy) {
    // The F flags stand at both ends of the pattern, so a copy that shifts or cuts off columns
    // shows up.
    clients::saveFlags("ADMIN", ticks("FFTTTTTTTTTTTTTTTTTTTTTF"));
    clients::saveFlags("OLDUSER", ticks("TTTTTTTTTTTTTTTTTTTTTTTT"));
    EXPECT_TRUE(clients::copyFlags("ADMIN", "clerk"));
    EXPECT_EQ(row("CLERK"), "FFTTTTTTTTTTTTTTTTTTTTTF");
    // To all: every other user of USERFILE gets the source's row; others' rows go.
    clients::saveFlags("clerk", ticks("TTTTTTTTTTTTTTTTTTTTTTTT"));
    // The clerk's row was set to all T just before, so the F flags found there afterwards can only
    // come from this copy.
    EXPECT_TRUE(clients::copyFlags("ADMIN", "ALL"));
    EXPECT_EQ(row("ADMIN"), "FFTTTTTTTTTTTTTTTTTTTTTF");
    EXPECT_EQ(row("CLERK"), "FFTTTTTTTTTTTTTTTTTTTTTF");
    EXPECT_EQ(row("TELLER"), "FFTTTTTTTTTTTTTTTTTTTTTF");
    EXPECT_EQ(row("OLDUSER"), "none");
    // The count alone proves little: there were three rows before (ADMIN, OLDUSER, CLERK) and
    // there are three after (ADMIN, CLERK, TELLER). The row checks above show which ones changed.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CLNTSEC")).toInt(), 3);
    // A source without a row changes nothing.
    EXPECT_FALSE(clients::copyFlags("TELLER2", "ALL"));
    // Still three rows, so a missing source is noticed without the other users' rows being
    // cleared.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CLNTSEC")).toInt(), 3);
}

TEST_F(FieldSecurity, FlagsAreReadByName) {
    // Whatever order the table's columns stand in, each flag locks its own fields.
    sql("ALTER TABLE " + t("CLNTSEC") + " DROP COLUMN INTROBY");
    // A column added again goes to the end of the table, so INTROBY now stands behind DPCODE.
    sql("ALTER TABLE " + t("CLNTSEC") + " ADD INTROBY varchar(1)");
    sql("INSERT INTO " + t("CLNTSEC") + " (USERID, INTROBY, DPCODE) VALUES ('CLERK', 'F', 'T')");
    const auto f = clients::readFlags("Clerk");
    ASSERT_TRUE(f.has_value());
    // The two flags hold different values, so a read by position that mixed them up would fail
    // here.
    EXPECT_EQ(f->value("INTROBY"), "F");
    EXPECT_EQ(f->value("DPCODE"), "T");
}

}  // namespace
}  // namespace clientstest
