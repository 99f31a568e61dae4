// A new client's defaults: the company's account fixes, the head office, BRACFIXES, member
// stations and the session's financial year.

#include <functional>

#include "clients_fixture.h"
#include "masters/clients/client_data.h"

namespace clientstest {
namespace {

// The keys are column names of the account-fix row. ACTIVEFLAG is read by position: the first four
// characters set Check5 to Check8, the fifth to seventh set Check10 to Check12, and a position
// past the end of the text leaves its box "0". So "101" gives Check5 and Check7 "1" and Check6
// "0", and "1111011" turns on Check8, Check11 and Check12 but not Check10.
QVariantMap accountFix(const QString& activeFlag = "111") {
    return {{"FOBROKUPTODEC", "3"}, {"FOSTAMP", "Y"},       {"MARGINAPPLIED", "Y"}, {"CAPDEMAT", "N"},
            {"CAPBROKUPTODEC", "4"}, {"CAPSTAMP", "Y"},     {"POAFLAG", "N"},       {"FOBROK", "P"},
            {"FOCONT", "N"},        {"FOSTAX", "N"},        {"RSTAX_FONSETAX", "N"}, {"STAX_FOSTAMP", "N"},
            {"FOTURNTAX", "N"},     {"FOSTT", "N"},         {"CAPCONT", "N"},       {"CAPSTT", "N"},
            {"CAPBROK", "P"},       {"CAPSTAX", "N"},       {"FO_TAX1", "Y"},       {"FO_TAX2", "Y"},
            {"FO_STAX_TAX1", "Y"},  {"FO_STAX_TAX2", "N"},  {"CAP_TAX1", "Y"},      {"CAP_TAX2", "N"},
            {"MINDELVBROK", "Y"},   {"CAPTOTMINBROK", "Y"}, {"ACTIVEFLAG", activeFlag}, {"CAPTURNTAX", "N"},
            {"RSTAX_CAPNSETAX", "N"}, {"STAX_CAPSTAMP", "Y"}};
}

// The common starting point of the table below. It leaves administrator, memberStations and
// bracFixes at the struct's own values, which the cases count on being off, so a case names just
// the switches it turns on.
clients::ResetSources sources() {
    clients::ResetSources s;
    s.accountFix = accountFix();
    // BRSTAMP and BRNSETAX here differ from what the account fixes give for stamp duty and
    // transaction tax, so a case can tell which source won. BRINTROPER "12.50" is expected on the
    // form as "12.5", without the trailing zero.
    s.headOffice = QVariantMap{{"BRINTROCODE", "INTRO1"}, {"BRINTROPER", "12.50"}, {"CTCLTERMID", "T77"},
                               {"BRDEALER", "D9"},       {"BRSTAMP", "N"},       {"BRNSETAX", "Y"},
                               {"BRPENREQUIRED", "Y"}};
    // The year end becomes the renewal year "2024-25", and the server date on the next line
    // becomes ACSTATUSDATE "16-12-2024". Both are fixed, so the expected values don't depend on
    // the day of the run.
    s.finYearTo = QDate(2025, 3, 31);
    s.serverDate = QDate(2024, 12, 16);
    s.stateMaster = true;
    return s;
}

// Each case alters a copy of the sources, runs newClientDefaults on it and compares the result.
// Nothing here touches the database; the test after this one covers the loading.
TEST(NewClientDefaults, FromTheirSources) {
    // form and grid list only the controls and grid columns a case cares about, and others may
    // hold anything. disabled is the complete set of locked controls, so a new lock in
    // newClientDefaults has to be added to every case it reaches.
    struct Case {
        const char* name;
        std::function<void(clients::ResetSources&)> change;
        QMap<QString, QString> form;
        QMap<int, QString> grid;
        QStringList disabled;
        bool payoutVisible;
    };
    // Grid column 2 carries the same value as FOBROKFLAG wherever a case lists both, and column 4
    // the same as FONSETAX. With bracFixes off, stamp duty and FONSETAX come from the account
    // fixes ("Y" and "N"); with it on, they come from the head office ("N" and "Y").
    const std::vector<Case> cases{
        {"company fixes, administrator",
         [](clients::ResetSources& s) { s.administrator = true; },
         {{"BROKUPTODEC", "3"}, {"CAPBROKUPTODEC", "4"}, {"FOBROKFLAG", "P"}, {"FOCONTGEN", "N"}, {"FOSTAX", "N"},
          {"FOSTT", "N"}, {"contract", "N"}, {"STTCALCULATIONYN", "N"}, {"FONSETAX", "N"}, {"StampApply", "Y"},
          {"STAMPDUTYAPPLIED", "Y"}, {"FOTAX1APPL", "Y"}, {"MINDELVBROK", "Y"}, {"FOtotminbrok", "N"},
          {"ClientRenew", "2024-25"}, {"SETTLE_AC", "DAILY"}, {"Check5", "1"}, {"Check6", "1"}, {"Check7", "1"},
          {"Check8", "0"}, {"Check13", "0"}, {"branchIND", "HO"}, {"intrOBY", "INTRO1"}, {"introcomm", "12.5"},
          {"operator", "T77"}, {"DEALER", "D9"}, {"penrequired", "Y"}, {"UCICATG", "Individual"}, {"Country", "INDIA"},
          {"ACSTATUS", "Enabled"}, {"ACSTATUSDATE", "16-12-2024"}, {"groupcode", "Sundry Debtors/Creditors"},
          {"CATG", " "}, {"FO_TAX3", "N"}, {"Combo5", "N"}, {"movetofolders", "1"}, {"addsubclnt", "1"},
          {"Combo1", "0-3"}, {"dptype", ""}, {"Combo2", ""}, {"op_bal", ""}, {"Check4", "0"}},
         {{2, "P"}, {3, "N"}, {4, "N"}, {6, "N"}, {7, "Y"}},
         {"op_bal", "Frame2"},
         true},
        {"member stations, another user",
         [](clients::ResetSources& s) { s.memberStations = true; },
         {{"FOBROKFLAG", "C"}, {"FOCONTGEN", "Y"}, {"FOSTAX", "Y"}, {"FOSTT", "Y"}, {"contract", "Y"},
          {"STTCALCULATIONYN", "Y"}, {"STAX_FONSETAX", "N"}},
         {{2, "C"}, {3, "Y"}},
         {"op_bal", "Frame2", "FOBROKFLAG", "FOCONTGEN", "FOSTT", "contract", "STTCALCULATIONYN"},
         false},
        {"member stations, administrator",
         [](clients::ResetSources& s) {
             // Member stations force FOBROKFLAG to "C" for this login too, over the "P" of the
             // account fixes. The administrator differs only in the locks: the brokerage, contract
             // and STT controls stay open, and the payout part is visible.
             s.memberStations = true;
             s.administrator = true;
         },
         {{"FOBROKFLAG", "C"}},
         {{2, "C"}},
         {"op_bal", "Frame2"},
         true},
        {"BRACFIXES with the head office",
         [](clients::ResetSources& s) { s.bracFixes = true; },
         {{"StampApply", "N"}, {"STAMPDUTYAPPLIED", "N"}, {"FONSETAX", "Y"}},
         {{4, "Y"}},
         {"op_bal", "Frame2"},
         false},
        {"BRACFIXES, head office with null switches",
         [](clients::ResetSources& s) {
             // With bracFixes on, a head office that has no BRSTAMP or BRNSETAX gives "N" for
             // both, rather than falling back to the "Y" that the account fixes hold for stamp
             // duty.
             s.bracFixes = true;
             // Two keys are present with a null and the rest are absent. The null dealer and
             // terminal show as "0", the absent introducer as an empty text, its percentage as "0"
             // and the absent pen switch as "N".
             s.headOffice = QVariantMap{{"BRDEALER", QVariant()}, {"CTCLTERMID", QVariant()}};
         },
         {{"StampApply", "N"}, {"FONSETAX", "N"}, {"DEALER", "0"}, {"operator", "0"}, {"introcomm", "0"},
          {"intrOBY", ""}, {"penrequired", "N"}},
         {{4, "N"}},
         {"op_bal", "Frame2"},
         false},
        {"no head office, no account fixes, no state master",
         [](clients::ResetSources& s) {
             // bracFixes stays on to show that it copes without a head office: stamp duty is then
             // empty, not "N".
             s.bracFixes = true;
             // No head office at all differs from one with nulls: dealer and operator are empty
             // instead of "0", and penrequired is a single blank instead of "N".
             s.headOffice.reset();
             // Without account fixes the brokerage flag is empty and the segment boxes are "0".
             s.accountFix.reset();
             // The lack of a state master is what adds Command14 to the locked controls.
             s.stateMaster = false;
         },
         {{"DEALER", ""}, {"operator", ""}, {"introcomm", "0"}, {"penrequired", " "}, {"StampApply", ""},
          {"FOBROKFLAG", ""}, {"Check5", "0"}, {"UCICATG", "Individual"}},
         {{2, ""}, {4, ""}},
         {"op_bal", "Frame2", "Command14"},
         false},
        {"segments of account fixes 101",
         [](clients::ResetSources& s) { s.accountFix = accountFix("101"); },
         {{"Check5", "1"}, {"Check6", "0"}, {"Check7", "1"}, {"Check8", "0"}, {"Check10", "0"}, {"Check12", "0"}},
         {},
         {"op_bal", "Frame2"},
         false},
        {"segments of a seven-position fix",
         [](clients::ResetSources& s) { s.accountFix = accountFix("1111011"); },
         {{"Check8", "1"}, {"Check10", "0"}, {"Check11", "1"}, {"Check12", "1"}},
         {},
         {"op_bal", "Frame2"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since change() alters it in place and a switch set by one case
        // would otherwise carry over to the next.
        clients::ResetSources s = sources();
        c.change(s);
        const clients::NewClient n = clients::newClientDefaults(s);
        // value() yields an empty text for a key that isn't there, so an expected "" also passes
        // when the control is absent from the form.
        for (auto it = c.form.cbegin(); it != c.form.cend(); ++it) EXPECT_EQ(n.form.value(it.key()), it.value()) << it.key().toStdString();
        for (auto it = c.grid.cbegin(); it != c.grid.cend(); ++it) EXPECT_EQ(n.gridColumns.value(it.key()), it.value()) << it.key();
        // The locked names come in no particular order, so both lists are sorted before they are
        // compared.
        QStringList disabled = n.locks.disabled.values();
        disabled.sort();
        QStringList expected = c.disabled;
        expected.sort();
        EXPECT_EQ(disabled, expected);
        // The lock on the brokerage column of the grid must go together with the lock on
        // FOBROKFLAG; otherwise the flag could still be changed through the grid.
        EXPECT_EQ(n.locks.gridColumns.contains(2), c.disabled.contains("FOBROKFLAG"));
        EXPECT_EQ(n.payoutVisible, c.payoutVisible);
    }
}

class NewClientSources : public ClientsSuite {};

// Runs the same defaults from sources read out of the tables, to show that loadResetSources fills
// what newClientDefaults expects. SetUp has emptied BRANCHMST, so the HO row inserted here is the
// one found.
TEST_F(NewClientSources, ReadFromTheCompany) {
    sql("INSERT INTO " + t("BRANCHMST") + " (CODE, BRINTROCODE, BRINTROPER, CTCLTERMID, BRDEALER, BRSTAMP, BRNSETAX) "
        "VALUES ('HO', 'I1', 2.5, NULL, 'D1', 'N', 'Y')");
    // An update, not an insert: SetUp doesn't empty PARAMETERS, and its row has to be there
    // already.
    sql("UPDATE " + t("PARAMETERS") + " SET BRACFIXES = 'Y'");
    // SetUp logs in with record id "00". Changing it to "01" alone makes administrator false,
    // although LoginUserId is still "ADMIN" and IsAdminUser is still true.
    common::session().LoginRecordId = "01";
    const clients::ResetSources s = clients::loadResetSources(true);
    ASSERT_TRUE(s.headOffice.has_value());
    ASSERT_TRUE(s.accountFix.has_value());
    EXPECT_TRUE(s.bracFixes);
    EXPECT_FALSE(s.administrator);
    EXPECT_EQ(s.finYearTo, QDate(2025, 3, 31));
    const clients::NewClient n = clients::newClientDefaults(s);
    EXPECT_EQ(n.form.value("intrOBY"), "I1");
    EXPECT_EQ(n.form.value("introcomm"), "2.5");
    // CTCLTERMID was inserted as NULL, and a database null gives "0" just as the null in the table
    // of cases does.
    EXPECT_EQ(n.form.value("operator"), "0");
    EXPECT_EQ(n.form.value("FONSETAX"), "Y");
    EXPECT_EQ(n.form.value("ClientRenew"), "2024-25");
    EXPECT_EQ(n.gridColumns.value(4), "Y");
    EXPECT_EQ(n.gridColumns.value(2), "C");
}

}  // namespace
}  // namespace clientstest
