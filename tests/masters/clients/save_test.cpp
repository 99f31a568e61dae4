// The client save and deletion without the window: the checks, the rows one save writes, the
// audit row, the refusals of a deletion, and the copy into a separate F&O database.

#include <QTemporaryFile>

#include "clients_fixture.h"
#include "common/refusal.h"
#include "common/lookups.h"
#include "masters/clients/client_save.h"
#include "platform/db/db.h"

namespace clientstest {
namespace {

using clients::ClientInput;
using clients::Form;

// A new client that passes every check with the mandatory switches at their null defaults.
Form newClientForm(const QString& code) {
    // Later expectations lean on these values. The opening balance of 1500 with "Debit" is logged
    // as -1500.00, the blanks around the mobile number are gone once stored, the empty country is
    // logged as INDIA, and 01-04-2024 becomes the account opening date 2024-04-01. "Check4" at "1"
    // marks a new client and "Combo4" names the exchange whose settings the form shows. Changing a
    // value here means checking the expected rows in the tests below.
    return {{"clntcode", code},     {"CLNTNAME", "ASHA RAO"},   {"ACSTATUS", "Enabled"},   {"itaxno", "ABCDE1234F"},
            {"phnos", "022-2345"},  {"IntroDate", "01-04-2024"}, {"dpcode", "IN300001"},   {"dpaccountno", "10000001"},
            {"dptype", "NSDL"},     {"branchIND", "HO"},         {"Check4", "1"},          {"Combo4", "SLB"},
            {"FOSTAX", "Y"},        {"FOBROKFLAG", "C"},         {"BROKUPTODEC", "2"},     {"bankacno1", "SB-1"},
            {"Bankname1", "STATE BANK"}, {"Combo2", "Saving"},   {"mobileno", " 9876543210 "}, {"addsubclnt", "1"},
            {"op_bal", "1500"},     {"Frame2", "Debit"},         {"GroupCd", "G1"},        {"Country", ""}};
}

// The third row has no station name, and a save must write nothing for it: STAXFILE ends up with
// just B and N for BSE and NSE. The two named rows differ in their second field, P against C, so a
// mix-up between stations would show in the stored brokerage.
QList<clients::StationRow> stationGrid() {
    return {{"NSE", "P", "N", "Y", "N", "Y", "Y"}, {"BSE", "C", "Y", "Y", "B", "N", "N"}, {"", "C", "Y", "Y", "X", "", ""}};
}

// Runs saves and deletions straight against a real database, with no window. A test builds an
// input from a form, passes it to the save and then reads the tables back. SetUp gives every test
// the same starting rows and switches, so a test may state exact row counts and numbers as long as
// it changes shared settings after SetUp has run.
class ClientSave : public ClientsSuite {
protected:
    void SetUp() override {
        // The base set-up comes first because the statements below work on its connection and
        // schema.
        ClientsSuite::SetUp();
        // Rows left in these tables by an earlier test would upset the counts and the duplicate
        // checks. Tables the schema does not have are skipped, so the list may name more than the
        // template holds.
        for (const char* table : {"PARTYMST_LOG", "BANKDETAILS", "SUBCLIENT", "SUBCLIENTFO", "CLIENT_LIST", "PARTYMANDATORY", "BLOCKED_PAN",
                                  "PARTYTRN", "TRNMAST", "SLBTRNMAST", "FOTRNMAST", "FOBILL", "DEMATLGR", "SLABMAST", "FOBROKSLAB",
                                  "SLABMAST_LOG", "FOBROKSLAB_LOG", "VOUFILE"})
            if (db::tableExists(db(), owner(), table)) sql("DELETE FROM " + t(table));
        // The default form names branch HO, and an unknown branch is refused, so the row must
        // exist. With the account opening charge at 'N' a save posts no charge voucher unless a
        // test switches it on.
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, BRACOPENCHARGEYN) VALUES ('HO', 'HEAD OFFICE', 'N')");
        // The next client number starts at 500, which is why the first client saved gets 500 and
        // the second 501. MULTIDBCLIENT 'N' keeps the copy to an F&O database out of the tests
        // that are not about it.
        sql("UPDATE " + t("PARAMETERS") + " SET PARTYCOUNT = 500, MULTIDBCLIENT = 'N'");
        // This and the next setting live outside the fixture and outlast a test, so both go back
        // to their defaults before each one. The empty optional means "not set", which is
        // different from an explicit false.
        clients::setCapitalMarketEdition(false);
        clients::setMarkDailyDiffAccounts(std::nullopt);
    }
    // The rights are read from the database at the moment of the call, so a test that wants other
    // rights either changes the rows beforehand or edits the returned input. No shown row is set,
    // which is how a new client looks to the save.
    static ClientInput input(const Form& form) {
        ClientInput in;
        in.form = form;
        in.stations = stationGrid();
        in.rights = clients::loadClientRights();
        return in;
    }
    // The client as a later display would hand it to the save.
    static ClientInput shownAgain(const Form& form) {
        // The client must already be stored, since the result of the read is dereferenced
        // unchecked. "Check4" is set to "0" before the form is copied into the shown values. The
        // two are therefore equal on return, and whatever a test inserts into the form afterwards
        // is the user's change.
        ClientInput in = input(form);
        in.form.insert("Check4", "0");
        in.shownRow = *clients::readClientRow("PARTYMST", form.value("clntcode"));
        in.shown = in.form;
        return in;
    }
    // The second argument answers the overwrite question about a depository account already held
    // by another client. The default is yes because most tests reuse the DP code and client ID of
    // the default form, and a no would stop them for a reason they do not test.
    static clients::SaveOutcome save(const ClientInput& in, bool overwrite = true) {
        return clients::saveClient(in, [&](const QString&) { return overwrite; });
    }
    // The table name and condition become part of the statement text, while the arguments are
    // bound to its question marks in order.
    static int count(const char* table, const QString& where, const QVariantList& args) {
        return value("SELECT count(*) FROM " + t(table) + " WHERE " + where, args).toInt();
    }
};

TEST_F(ClientSave, ValidInputChecksInOrder) {
    // Each stored client serves one kind of clash. OTHER is enabled and holds a PAN and a short
    // name, GONE is disabled so its PAN may be reused, NULLST has no status and still counts as a
    // holder, and DM-OLD occupies a code that a new margin account may not take.
    client("OTHER", {{"ITAXNO", "PQRST6789K"}, {"ACSTATUS", "Enabled"}, {"SHORTNM", "SHORT"}});
    client("GONE", {{"ITAXNO", "LMNOP1234Q"}, {"ACSTATUS", "Disabled"}});
    client("NULLST", {{"ITAXNO", "ZZZZZ9999Z"}});
    client("DM-OLD");
    struct Case {
        const char* name;
        Form changes;
        QString mandatory;  // a PARTYMANDATORY row's assignments ("" no row)
        QStringList texts;  // the notices, in order (empty: passes)
        QString focus;      // of the last notice
    };
    // The limits are tried from both sides. An opening balance of 999999999999.99 passes and
    // 1000000000000.00, one paisa more, does not, while a large negative one passes. A client ID
    // passes with 8 or 16 characters and fails with 7. A mobile number is measured without its
    // outer blanks, so "  9876543210  " counts as 10 while "+919876543210" counts as 13 and is
    // refused.
    const std::vector<Case> cases{
        {"all good", {}, "", {}, ""},
        {"balance at the bound", {{"op_bal", "999999999999.99"}}, "", {}, ""},
        {"a paisa more", {{"op_bal", "1000000000000.00"}}, "", {"Invalid value for Opening Balance"}, "op_bal"},
        {"negative balance", {{"op_bal", "-99999999999999"}}, "", {}, ""},
        {"disabled stays disabled", {{"ACSTATUS", "Disabled"}, {"CLNTNAME", ""}}, "", {" Changes not Allowed for Disabled Client! "}, ""},
        {"client id 7", {{"dpaccountno", "1234567"}}, "", {"Client ID must be 8 Chars Long!"}, "dpaccountno"},
        {"client id 8", {{"dpaccountno", "12345678"}}, "", {}, ""},
        {"client id 16", {{"dpaccountno", "1234567890123456"}}, "", {}, ""},
        {"mobile blanks outside", {{"mobileno", "  9876543210  "}}, "", {}, ""},
        {"mobile blank inside", {{"mobileno", "98765 4321"}}, "", {"Blank Space not Allowed in Mobile No!"}, "mobileno"},
        {"mobile with prefix", {{"mobileno", "+919876543210"}}, "", {"Mobile No must be 10 Chars Long!"}, "mobileno"},
        {"mobile empty", {{"mobileno", ""}}, "", {}, ""},
        {"PAN of an enabled client", {{"itaxno", "PQRST6789K"}}, "PAN_DUP = 'Y'",
         {"Pan No: PQRST6789K already exist in Code 'OTHER'"}, "itaxno"},
        {"PAN of a null-status client", {{"itaxno", "ZZZZZ9999Z"}}, "PAN_DUP = 'Y'",
         {"Pan No: ZZZZZ9999Z already exist in Code 'NULLST'"}, "itaxno"},
        {"PAN of a disabled client", {{"itaxno", "LMNOP1234Q"}}, "PAN_DUP = 'Y'", {}, ""},
        {"PAN test off", {{"itaxno", "PQRST6789K"}}, "PAN_DUP = 'N'", {}, ""},
        {"DP detail on, no client id", {{"dpaccountno", ""}}, "", {"Client ID is Missing!"}, "dpaccountno"},
        {"DP detail off, no client id", {{"dpaccountno", ""}}, "DPDETAIL = 'N'", {"Both DPID & Client ID are Mandatory"}, ""},
        {"DP detail off, neither", {{"dpaccountno", ""}, {"dpcode", ""}}, "DPDETAIL = 'N'", {}, ""},
        {"e-mail with a blank", {{"EmailNo", "a @b"}}, "", {"Email ID Entered is Invalid!"}, "EmailNo"},
        {"e-mail with a line end", {{"EmailNo", "a@b.test\r\nRCPT"}}, "", {"Email ID Entered is Invalid!"}, "EmailNo"},
        {"e-mail with a bracket", {{"EmailNo", "a@b.test>"}}, "", {"Email ID Entered is Invalid!"}, "EmailNo"},
        {"e-mails joined by a comma", {{"EmailNo", "a@b.test,c@d.test"}}, "", {"Email ID Entered is Invalid!"}, "EmailNo"},
        {"second e-mail without @", {{"EmailNo", "a@b.test;cd.test"}}, "", {"Email ID Entered is Invalid!"}, "EmailNo"},
        {"two e-mails", {{"EmailNo", "a@b.test;c@d.test"}}, "", {}, ""},
        {"digital without e-mail", {{"contract_type", "Digital"}}, "", {"For Digital Contract Note Email ID is Mandatory!"}, "EmailNo"},
        {"broker name and margin code both shown", {{"Check3", "1"}, {"FODAILYMARGINCODE", "DM-OLD"}}, "",
         {"Broker Name is Mandatory is Client is working with other Broker Also!", "This Code Already exists in Client Master!"},
         "FODAILYMARGINCODE"},
        {"existing client keeps its margin code", {{"Check4", "0"}, {"FODAILYMARGINCODE", "DM-OLD"}}, "", {}, ""},
        {"unknown branch", {{"branchIND", "XX"}}, "", {"Branch XX does not exist."}, "branchIND"},
        {"short name taken", {{"Shortnm", "SHORT"}}, "", {"Short Name: SHORT already exist in Code 'OTHER'"}, "Shortnm"},
        {"blocked PAN", {{"itaxno", "BLOCK1234B"}}, "", {"This Pan No is Blocked"}, "itaxno"},
    };
    // One row serves all the cases, because the loop below clears the PARTYMANDATORY table and
    // leaves this one alone.
    sql("INSERT INTO " + t("BLOCKED_PAN") + " (PANNO) VALUES ('BLOCK1234B')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the switches of one case would still hold in the next. A case with an
        // empty assignment then runs with no row at all.
        sql("DELETE FROM " + t("PARTYMANDATORY"));
        if (!c.mandatory.isEmpty()) {
            // The row starts with these switches null and the update sets just the one the case
            // names. The others therefore act at their null defaults, and a notice can be traced
            // to a single switch.
            sql("INSERT INTO " + t("PARTYMANDATORY") + " (NAME, CITY, STATE, PINCODE, PAN_DUP, DPDETAIL) VALUES (NULL, NULL, NULL, NULL, NULL, NULL)");
            sql("UPDATE " + t("PARTYMANDATORY") + " SET " + c.mandatory);
        }
        ClientInput in = input(newClientForm("NEW1"));
        for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it) in.form.insert(it.key(), it.value());
        // The refusal for a disabled client looks at the status loaded with the client as well as
        // the one on the form, so this case needs both. It also empties the name and still expects
        // one notice, which shows that the check ends before the field checks. The std::string is
        // needed because comparing two char pointers would compare addresses.
        if (c.name == std::string("disabled stays disabled")) in.loadedAcStatus = "Disabled";
        // The answer is always yes here, so the overwrite question can never be what fails a case.
        // The question has its own test below.
        const clients::Validation v = clients::validInput(in, [](const QString&) { return true; });
        QStringList texts;
        // Texts are compared as a whole list, so both the order and the absence of further notices
        // are tested. The margin code case expects two, which shows that some checks go on after a
        // first complaint.
        for (const clients::Notice& n : v.notices) texts << n.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(v.ok, c.texts.isEmpty());
        // Calling last() on an empty list is not allowed, and a case that passes has no notice.
        if (!v.notices.isEmpty()) {
            EXPECT_EQ(v.notices.last().focus, c.focus);
        }
    }
}

TEST_F(ClientSave, DepositoryAccountOfAnotherClientAsksFirst) {
    // The DP code and client ID equal those of the default form but belong to another client,
    // which is the condition for the question.
    sql("INSERT INTO " + t("SUBCLIENT") + " (CLIENTCD, DPCODE, DPACNO) VALUES ('HOLDER', 'IN300001', '10000001')");
    QString asked;
    const auto answer = [&](bool yes) {
        return clients::validInput(input(newClientForm("NEW1")), [&](const QString& q) { asked = q; return yes; });
    };
    // The refusal runs first and fills the captured text that the next line compares. Answering no
    // fails the validation, and answering yes lets the same input through.
    EXPECT_FALSE(answer(false).ok);
    EXPECT_EQ(asked, "Given DP Code & Client ID already Exists for Client: HOLDER. Do You want to OverWrite?");
    EXPECT_TRUE(answer(true).ok);
}

TEST_F(ClientSave, NewClientWritesEachRowOnceAndASecondSaveChanges) {
    // Switches the opening charge on for the branch of the default form. The amount of 250 has to
    // come back as one voucher debit of 250.00 for the new client, and must not be posted again by
    // the second save.
    sql("UPDATE " + t("BRANCHMST") + " SET BRACOPENCHARGEYN = 'Y', BRACOPENCHARGE = 250, STAMPPAPERCODE = 'ACOPEN', BRACOPENCHARGECODE = 'ACOPEN' WHERE CODE = 'HO'");
    const Form form = newClientForm("NEW1");
    const clients::SaveOutcome first = save(input(form));
    ASSERT_TRUE(first.saved) << (first.notices.isEmpty() ? QString() : first.notices.first().text).toStdString();
    EXPECT_TRUE(first.added);
    EXPECT_TRUE(first.openBrokerage);
    const QVariantList code{"NEW1"};
    EXPECT_EQ(rows("SELECT PAR_NAME, MOBILENOS FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", code), QStringList{"ASHA RAO|9876543210"});
    EXPECT_EQ(rows("SELECT SLNO FROM " + t("PARTYCOUNT") + " WHERE PARTYCODE = ?", code), QStringList{"500"});
    // One save writes a row for each of the five exchanges, not just the one chosen in "Combo4",
    // all starting with the brokerage flag of the form.
    EXPECT_EQ(rows("SELECT EXCHANGE, FOBROKFLAG FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = ? ORDER BY EXCHANGE", code),
              (QStringList{"BFO|C", "BSLB|C", "MFO|C", "NFO|C", "SLB|C"}));
    EXPECT_EQ(rows("SELECT STATION, BROKERAGE FROM " + t("STAXFILE") + " WHERE CLIENTCD = ? ORDER BY STATION", code),
              (QStringList{"B|C", "N|P"}));
    EXPECT_EQ(count("BANKDETAILS", "CLIENTCODE = ?", code), 1);
    EXPECT_EQ(rows("SELECT SUBNAME, ACCOUNT_TYPE FROM " + t("SUBCLIENT") + " WHERE CLIENTCD = ?", code), QStringList{"ASHA RAO|Client A/c"});
    EXPECT_EQ(rows("SELECT NAME, GROUPCD, ACOPENDATE FROM " + t("CLIENT_LIST") + " WHERE CODE = ?", code),
              QStringList{"ASHA RAO|G1|2024-04-01"});
    EXPECT_EQ(rows("SELECT STATUS, MOBILENOS FROM " + t("PARTYMST_LOG") + " WHERE PAR_CODE = ?", code), QStringList{"ADD|9876543210"});
    EXPECT_EQ(rows("SELECT STATUS FROM " + t("PARTYMST_STATUS") + " WHERE CODE = ?", code), QStringList{"ADD"});
    EXPECT_EQ(rows("SELECT CLIENTCODE, DEBIT FROM " + t("VOUFILE") + " WHERE CLIENTCODE = ?", code), QStringList{"NEW1|250.00"});

    // The next client draws the next number; the first, saved again, changes.
    ASSERT_TRUE(save(input(newClientForm("NEW2"))).saved);
    EXPECT_EQ(rows("SELECT SLNO FROM " + t("PARTYCOUNT") + " WHERE PARTYCODE = 'NEW2'"), QStringList{"501"});
    // The later save runs as a change because the helper reads the stored row and clears "Check4".
    // With "Combo4" still at SLB, the new flag P may reach just the SLB row, while the other four
    // keep C.
    ClientInput again = shownAgain(form);
    again.form.insert("FOBROKFLAG", "P");
    const clients::SaveOutcome second = save(again);
    ASSERT_TRUE(second.saved);
    EXPECT_FALSE(second.added);
    EXPECT_FALSE(second.openBrokerage);
    // The log gains a row with each save, whereas the status table keeps a single row per client
    // that is overwritten from ADD to CHANGE.
    EXPECT_EQ(rows("SELECT STATUS FROM " + t("PARTYMST_LOG") + " WHERE PAR_CODE = ? ORDER BY STATUS", code), (QStringList{"ADD", "CHANGE"}));
    EXPECT_EQ(rows("SELECT STATUS FROM " + t("PARTYMST_STATUS") + " WHERE CODE = ?", code), QStringList{"CHANGE"});
    EXPECT_EQ(rows("SELECT EXCHANGE, FOBROKFLAG FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = ? ORDER BY EXCHANGE", code),
              (QStringList{"BFO|C", "BSLB|C", "MFO|C", "NFO|C", "SLB|P"}));
    // The counts from here on guard against a change being treated as an addition: no second
    // client number, bank account, depository account or list entry, and no second opening charge.
    EXPECT_EQ(count("PARTYCOUNT", "PARTYCODE = ?", code), 1);
    EXPECT_EQ(count("BANKDETAILS", "CLIENTCODE = ?", code), 1);
    EXPECT_EQ(count("SUBCLIENT", "CLIENTCD = ?", code), 1);
    EXPECT_EQ(count("CLIENT_LIST", "CODE = ?", code), 1);
    EXPECT_EQ(count("VOUFILE", "CLIENTCODE = ?", code), 1);
}

// The service tax, transaction charge and stamp duty switches of a BSLB day are the client's own,
// kept apart from those of SLB; a client saved before BSLB was listed gets its row when saved
// under BSLB.
TEST_F(ClientSave, BslbSettingsAreKeptPerExchange) {
    const Form form = newClientForm("NEW1");
    ASSERT_TRUE(save(input(form)).saved);
    // Packs the three switches of a row into one text, so "BSLB:NNY" reads as FOSTAX N, FONSETAX N
    // and STAMPDUTYAPPLIED Y. Sorting by exchange puts BSLB before SLB.
    const QString switches = "SELECT EXCHANGE || ':' || FOSTAX || FONSETAX || STAMPDUTYAPPLIED FROM " + t("PARTYMST_FIXES") +
                             " WHERE PAR_CODE = 'NEW1' AND EXCHANGE IN ('SLB', 'BSLB') ORDER BY EXCHANGE";
    const struct {
        const char* name;
        bool withoutBslbRow;
    } cases[] = {{"BSLB row written at the first save", false}, {"client saved before BSLB was listed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts all rows back to Y, Y, N, the opposite of what the form below sends. Each case then
        // starts alike, and an untouched SLB row can be told from an overwritten one.
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FOSTAX = 'Y', FONSETAX = 'Y', STAMPDUTYAPPLIED = 'N' WHERE PAR_CODE = 'NEW1'");
        if (c.withoutBslbRow) sql("DELETE FROM " + t("PARTYMST_FIXES") + " WHERE EXCHANGE = 'BSLB'");
        ClientInput bslb = shownAgain(form);
        bslb.form.insert("Combo4", "BSLB");
        bslb.form.insert("FOSTAX", "N");
        bslb.form.insert("FONSETAX", "N");
        bslb.form.insert("STAMPDUTYAPPLIED", "Y");
        ASSERT_TRUE(save(bslb).saved);
        EXPECT_EQ(rows(switches), (QStringList{"BSLB:NNY", "SLB:YYN"}));
        // Five rows in both cases: the missing BSLB row is created, and the existing one is
        // updated instead of being joined by a second.
        EXPECT_EQ(count("PARTYMST_FIXES", "PAR_CODE = ?", {"NEW1"}), 5);
    }
}

TEST_F(ClientSave, AFailureInsideTheSaveLeavesNothing) {
    // The failure is injected at two different tables, so the rollback is shown for more than one
    // point of the save.
    for (const char* table : {"PARTYMST_FIXES", "PARTYMST_LOG"}) {
        SCOPED_TRACE(table);
        sql("CREATE OR REPLACE FUNCTION " + t("FAIL_SAVE") + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'injected'; END$$");
        // The trigger raises an error on the first insert into the chosen table. That fails the
        // save inside the database, after the input has passed its checks.
        sql("CREATE TRIGGER FAIL_SAVE BEFORE INSERT ON " + t(table) + " FOR EACH ROW EXECUTE FUNCTION " + t("FAIL_SAVE") + "()");
        try {
            save(input(newClientForm("NEW1")));
            ADD_FAILURE() << "the save went through";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.title().startsWith("Line No : "));
            EXPECT_TRUE(r.text().contains("injected"));
        }
        // The trigger goes before the next pass, which puts it on another table and must fail
        // there and not here.
        sql("DROP TRIGGER FAIL_SAVE ON " + t(table));
        for (const char* written : {"PARTYMST", "PARTYCOUNT", "PARTYMST_FIXES", "STAXFILE", "BANKDETAILS", "PARTYMST_LOG", "PARTYMST_STATUS"})
            EXPECT_EQ(value("SELECT count(*) FROM " + t(written)).toInt(), 0) << written;
    }
}

TEST_F(ClientSave, ANumberItsColumnCannotHoldStopsTheSaveBeforeAnythingIsWritten) {
    // Counts the fields tested, so the test cannot pass by finding no numeric binding at all.
    int boxes = 0;
    for (const clients::Binding& b : clients::bindings()) {
        if (b.precision == 0) continue;
        ++boxes;
        // The smallest whole number with one digit too many. With precision 14 and scale 2, for
        // example, 12 digits fit before the point, and this gives a 1 followed by 12 zeros, which
        // has 13.
        const QString beyond = QStringLiteral("1") + QString(b.precision - b.scale, QLatin1Char('0'));
        const QString tooLong = b.numberLabel + QStringLiteral(" holds at most %1 digits before the point").arg(b.precision - b.scale);
        // "Adjustment" stores the number its text begins with; the other boxes store the text.
        std::vector<std::pair<QString, QString>> cases{{beyond, tooLong}};
        // A field that stores the leading number accepts trailing text, so only the size can be
        // wrong there. For the others the whole text must be a number, and "1.2.3" and "abc" are
        // refused with the text repeated in the message.
        if (b.write == clients::Write::NumberOrZero) cases.push_back({beyond + "abc", tooLong});
        else cases.insert(cases.end(), {{"1.2.3", b.numberLabel + " is no number: 1.2.3"}, {"abc", b.numberLabel + " is no number: abc"}});
        for (const auto& [text, message] : cases) {
            SCOPED_TRACE((b.control + " " + text).toStdString());
            ClientInput in = input(newClientForm("NEW1"));
            in.form.insert(b.control, text);
            // These refusals come back as a notice that names the field to focus, not as an
            // exception, which is why no try block is needed.
            const clients::SaveOutcome out = save(in);
            EXPECT_FALSE(out.saved);
            // Stops the test here if the list is empty, since the next lines read its first entry.
            ASSERT_EQ(out.notices.size(), 1);
            EXPECT_EQ(out.notices.first().text, message);
            EXPECT_EQ(out.notices.first().focus, b.control);
            for (const char* written : {"PARTYMST", "PARTYMST_FIXES", "PARTYMST_LOG"})
                EXPECT_EQ(value("SELECT count(*) FROM " + t(written)).toInt(), 0) << written;
        }
    }
    EXPECT_GT(boxes, 0);
}

TEST_F(ClientSave, AClientAddedElsewhereSinceShownIsNotAddedTwice) {
    // Built before the other workstation saves, so this input still believes the client to be new.
    // The same object is used for both saves.
    const ClientInput here = input(newClientForm("NEW1"));
    // Another workstation saves the same new code first, over its own connection.
    QSqlDatabase other = secondConnection("other");
    // The save works on the session's connection, so swapping it makes the first save come from
    // another workstation. It is put back before the second save, which then meets a row it has
    // not been shown.
    common::session().Con1 = other;
    ASSERT_TRUE(save(here).saved);
    common::session().Con1 = db();
    db::closeConnection("other");
    try {
        save(here);
        ADD_FAILURE() << "saved twice";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Client NEW1 was changed on another workstation since it was shown. Show it again, then save.");
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 1);
    // The refused save must not leave an audit row either, so the single row is the one of the
    // first save.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST_LOG")).toInt(), 1);
}

TEST_F(ClientSave, RightsAndLockedFieldsRefuse) {
    ClientInput in = input(newClientForm("NEW1"));
    // Neither an administrator nor a holder of a rights row, so nothing grants the save. The
    // rights are edited on the input because the helper has already loaded them.
    in.rights.administrator = false;
    in.rights.hasRow = false;
    EXPECT_THROW(save(in), common::Refusal);
    ASSERT_TRUE(save(input(newClientForm("NEW1"))).saved);
    ClientInput locked = shownAgain(newClientForm("NEW1"));
    // The field is locked and then changed, and it is the difference from the shown value that
    // must be refused. The stored PAN is read back to show that the old value stands.
    locked.locked.insert("itaxno");
    locked.form.insert("itaxno", "ABCDE9999F");
    EXPECT_THROW(save(locked), common::Refusal);
    EXPECT_EQ(value("SELECT ITAXNO FROM " + t("PARTYMST")).toString(), "ABCDE1234F");
}

TEST_F(ClientSave, DailyDifferenceAccountMarkedByTheSetting) {
    struct Case {
        const char* name;
        std::optional<bool> setting;
        QString prefix;
        QString brokerName;
    };
    // With no setting the company prefix decides: YKF marks the account and another prefix does
    // not. An explicit true or false overrides the prefix in either direction.
    const std::vector<Case> cases{{"default elsewhere", std::nullopt, "VEL", "<null>"},
                                  {"default for YKF", std::nullopt, "YKF", "**********"},
                                  {"switched off for YKF", false, "YKF", "<null>"},
                                  {"switched on", true, "VEL", "**********"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::session().CompanyPrefix = c.prefix;
        clients::setMarkDailyDiffAccounts(c.setting);
        // Each pass saves a further client with its own codes and depository account, because the
        // earlier ones stay stored. The account number keeps its 8 characters as long as the
        // counter has one digit, as in 10000001 to 10000004.
        Form form = newClientForm(QString("NEW%1").arg(++n));
        form.insert("FODAILYDIFFCODE", QString("DD%1").arg(n));
        form.insert("marginaccount", QString("SM%1").arg(n));
        form.insert("dpaccountno", QString("1000000%1").arg(n));
        ASSERT_TRUE(save(input(form)).saved);
        EXPECT_EQ(rows("SELECT coalesce(BROKERNAME, '<null>') FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {QString("DD%1").arg(n)}),
                  QStringList{c.brokerName});
        // The margin account takes the client's name with "SM-" in front and is not marked,
        // whatever the setting says. The mark belongs to the daily difference account alone.
        EXPECT_EQ(rows("SELECT PAR_NAME, coalesce(BROKERNAME, '<null>') FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {QString("SM%1").arg(n)}),
                  QStringList{"SM-ASHA RAO|<null>"});
    }
    // The session outlives the test, and a prefix left behind would decide the default mark for
    // later saves.
    common::session().CompanyPrefix.clear();
}

TEST_F(ClientSave, LogRowWorkedValues) {
    struct Case {
        const char* name;
        Form changes;
        QString expected;  // OP_BAL|COUNTRY|FOBROKFLAG|BROKERAGE_NSE|STAX_NSE|NSETAX_NSE|BROKERAGE_BSE
    };
    // A debit balance is logged as negative and a credit as positive, so 1500 gives -1500.00 or
    // 1500.00. An empty balance becomes 0.00, a blank brokerage flag becomes N and the empty
    // country becomes INDIA.
    const std::vector<Case> cases{
        {"debit", {}, "-1500.00|INDIA|C|P|N|Y|C"},
        {"credit", {{"Frame2", "Credit"}}, "1500.00|INDIA|C|P|N|Y|C"},
        {"empty balance, empty brokerage type", {{"op_bal", ""}, {"FOBROKFLAG", " "}}, "0.00|INDIA|N|P|N|Y|C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM " + t("PARTYMST_LOG"));
        ClientInput in = input(newClientForm("NEW1"));
        for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it) in.form.insert(it.key(), it.value());
        // The log row is built from the input alone, as no client is stored here. The log was
        // emptied just before, so the query below needs no condition.
        clients::CreateLog(in, "ADD");
        EXPECT_EQ(rows("SELECT OP_BAL, COUNTRY, FOBROKFLAG, BROKERAGE_NSE, STAX_NSE, NSETAX_NSE, BROKERAGE_BSE FROM " + t("PARTYMST_LOG")),
                  QStringList{c.expected});
    }
}

TEST_F(ClientSave, DeletionRefusalsAndRemoval) {
    struct Case {
        const char* name;
        QString setup;
        QString refusal;
    };
    // Each setup adds one blocking row, with {o} standing for the schema name that is filled in
    // when the case runs. The ledger appears with and without a narration because a null narration
    // must block as well: only an opening balance entry is let through, as shown further down.
    const std::vector<Case> cases{
        {"trade", "INSERT INTO {o}.TRNMAST (TRN_CLIENTCD) VALUES ('NEW1')", "Transaction Exist Against The Client code, So It Can't Be Deleted"},
        {"F&O trade", "INSERT INTO {o}.FOTRNMAST (CLIENTCODE) VALUES ('NEW1')", "Transaction Exist Against The Client code, So It Can't Be Deleted"},
        {"SLB trade", "INSERT INTO {o}.SLBTRNMAST (CLIENTCODE) VALUES ('NEW1')", "Transaction Exist Against The Client code, So It Can't Be Deleted"},
        {"ledger", "INSERT INTO {o}.PARTYTRN (PARTY_CD, NARR) VALUES ('NEW1', 'Bill')", "Financial Exist Against The Client code, So It Can't Be Deleted"},
        {"ledger without narration", "INSERT INTO {o}.PARTYTRN (PARTY_CD) VALUES ('NEW1')", "Financial Exist Against The Client code, So It Can't Be Deleted"},
        {"bill", "INSERT INTO {o}.FOBILL (CLIENTID) VALUES ('NEW1')", "Financial Exist Against The Client code, So It Can't Be Deleted"},
        {"demat", "INSERT INTO {o}.DEMATLGR (CLIENTCD) VALUES ('NEW1')", "Demat Entries Exist Against The Client code, So It Can't Be Deleted"},
    };
    ASSERT_TRUE(save(input(newClientForm("NEW1"))).saved);
    const ClientInput shown = shownAgain(newClientForm("NEW1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QString(c.setup).replace("{o}", owner()));
        try {
            // The user's answer is yes, so what stops the deletion is the check and not the
            // confirmation.
            clients::deleteClient("NEW1", shown, [] { return true; });
            ADD_FAILURE() << "deleted";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), c.refusal);
        }
        // Clears every blocking table, so the next case is refused for its own row and not for one
        // left from this case.
        for (const char* table : {"TRNMAST", "FOTRNMAST", "SLBTRNMAST", "PARTYTRN", "FOBILL", "DEMATLGR"}) sql("DELETE FROM " + t(table));
        EXPECT_EQ(count("PARTYMST", "PAR_CODE = ?", {"NEW1"}), 1);
    }
    // No: nothing changes. Yes: the client and its rows go, with the opening balance; a log row
    // and the slabs' log rows stay.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, NARR) VALUES ('NEW1', 'Op.Balance')");
    sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLBFROM, SLBTO) VALUES ('NEW1', DATE '2024-04-01', DATE '2099-12-31')");
    // Declining is an ordinary outcome reported as false, unlike the refusals above, which are
    // thrown.
    EXPECT_FALSE(clients::deleteClient("NEW1", shown, [] { return false; }));
    EXPECT_EQ(count("PARTYMST", "PAR_CODE = ?", {"NEW1"}), 1);
    EXPECT_TRUE(clients::deleteClient("NEW1", shown, [] { return true; }));
    for (const char* table : {"PARTYMST", "PARTYMST_FIXES", "PARTYTRN", "FOBROKSLAB", "CLIENT_LIST", "SUBCLIENT", "PARTYMST_STATUS"})
        EXPECT_EQ(value("SELECT count(*) FROM " + t(table)).toInt(), 0) << table;
    EXPECT_EQ(rows("SELECT STATUS FROM " + t("PARTYMST_LOG") + " ORDER BY STATUS"), (QStringList{"ADD", "DELETED"}));
    EXPECT_EQ(rows("SELECT STATUS FROM " + t("FOBROKSLAB_LOG")), QStringList{"DELETE"});
    // The client's number stays taken after the deletion.
    EXPECT_EQ(count("PARTYCOUNT", "PARTYCODE = ?", {"NEW1"}), 1);
    try {
        clients::deleteClient("NEW1", shown, [] { return true; });
        ADD_FAILURE() << "deleted a missing client";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Client NEW1 does not exist. Nothing was deleted.");
    }
    // Still one row: the attempt on a missing client was refused without writing to the log.
    EXPECT_EQ(count("PARTYMST_LOG", "STATUS = 'DELETED'", {}), 1);
}

// The F&O database: a second database cloned from the template, reached as a connection service.
class ClientCopy : public ClientSave {
protected:
    static void SetUpTestSuite() {
        // The base comes first because creating the second database needs its open connection and
        // its database name.
        ClientSave::SetUpTestSuite();
        foName_ = databaseName() + "_fo";
        // Removes a copy left by an interrupted run, which would make the creation below fail.
        db::execute(db(), "DROP DATABASE IF EXISTS " + foName_);
        db::execute(db(), "CREATE DATABASE " + foName_ + " TEMPLATE " + db::quoteIdent(testsupport::templateDatabase()));
        // Kept on the heap for the whole suite, because a QTemporaryFile deletes its file when
        // destroyed and the link needs it when it connects.
        services_ = new QTemporaryFile;
        services_->open();
        services_->write(QString("[FO_LINK]\ndbname=%1\n").arg(foName_).toUtf8());
        // Without the flush the entry could still sit in the buffer when the PostgreSQL client
        // library reads the file by name. The variable set next tells that library where to look,
        // so it must be set before the link is first opened.
        services_->flush();
        qputenv("PGSERVICEFILE", services_->fileName().toUtf8());
    }
    static void TearDownTestSuite() {
        // PostgreSQL will not drop a database that still has connections, so the link is closed
        // first. The base is torn down last, since the drop runs over its connection.
        db::closeConnection("link:FO_LINK");
        db::execute(db(), "DROP DATABASE IF EXISTS " + foName_);
        delete services_;
        ClientSave::TearDownTestSuite();
    }
    void SetUp() override {
        // The base set-up turns the edition and MULTIDBCLIENT off, so the lines that turn them on
        // have to follow it.
        ClientSave::SetUp();
        clients::setCapitalMarketEdition(true);
        sql("UPDATE " + t("PARAMETERS") + " SET MULTIDBCLIENT = 'Y'");
        for (const char* registry : {"DBMAST", "DBMAST_SHARED"}) sql("DELETE FROM " + owner() + "." + registry);
        // Registers the F&O exchange under the link name that the service file defines, which is
        // how the save finds the second database.
        sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, LINKNAME, SEP_DB) VALUES ('FO', 'FO_LINK', 'Y')");
        // The base set-up clears the local tables alone. The second database lives for the whole
        // suite, so its rows must be removed here.
        for (const char* table : {"PARTYMST", "BANKDETAILS"}) fo("DELETE FROM " + t(table));
    }
    void TearDown() override { clients::setCapitalMarketEdition(false); }
    // Returns the first column of each row, so a query with several columns has to join them
    // itself.
    static QStringList foRows(const QString& statement) {
        QStringList out;
        db::Query q(common::LinkConnection("FO_LINK"), statement);
        while (q.next()) out << q.text(0);
        return out;
    }
    static void fo(const QString& statement) { db::execute(common::LinkConnection("FO_LINK"), statement); }
    static inline QString foName_;
    static inline QTemporaryFile* services_ = nullptr;
};

TEST_F(ClientCopy, NewClientIsCopiedOnceAndAFailureLeavesTheLocalClient) {
    Form form = newClientForm("NEW1");
    form.insert("FODAILYMARGINCODE", "DM1");
    form.insert("FODAILYDIFFCODE", "DD1");
    // A column only the company schema has reaches the F&O database.
    sql("ALTER TABLE " + t("PARTYMST") + " ADD COLUMN LOCALONLY varchar(7)");
    // One save has to produce three accounts on the other side: the client, its margin account DM1
    // and its difference account DD1.
    const clients::SaveOutcome out = save(input(form));
    ASSERT_TRUE(out.saved);
    EXPECT_FALSE(out.copyFailure.has_value());
    EXPECT_EQ(foRows("SELECT PAR_CODE FROM " + t("PARTYMST") + " ORDER BY PAR_CODE"), (QStringList{"DD1", "DM1", "NEW1"}));
    EXPECT_EQ(foRows("SELECT BANKACNO FROM " + t("BANKDETAILS")), QStringList{"SB-1"});
    // Reads the column type from the PostgreSQL catalogue. Unquoted names are stored in lower case
    // there, hence 'localonly', and varchar(7) is reported as character varying(7).
    EXPECT_EQ(foRows("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = '" + t("PARTYMST") +
                     "'::regclass AND attname = 'localonly'"),
              QStringList{"character varying(7)"});
    // The daily margin account lives in the F&O database only.
    EXPECT_EQ(count("PARTYMST", "PAR_CODE = 'DM1'", {}), 0);
    // The daily difference account is marked only where the setting says so.
    EXPECT_EQ(foRows("SELECT coalesce(BROKERNAME, '<null>') FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'DD1'"), QStringList{"<null>"});
    // A re-run copies nothing.
    EXPECT_FALSE(clients::MultiDBEntry("FO_LINK", input(form)));
    // Saving the client again as a change adds nothing on the other side, which still holds three
    // accounts.
    EXPECT_TRUE(save(shownAgain(form)).saved);
    EXPECT_EQ(foRows("SELECT count(*) FROM " + t("PARTYMST")), QStringList{"3"});

    // A failure there leaves that database unchanged and the local client saved.
    fo("CREATE OR REPLACE FUNCTION " + t("FAIL_COPY") + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; END$$");
    // The copy fails at the bank details. The client must then be missing from PARTYMST over there
    // as well, so the copy has to be undone as a whole.
    fo("CREATE TRIGGER FAIL_COPY BEFORE INSERT ON " + t("BANKDETAILS") + " FOR EACH ROW EXECUTE FUNCTION " + t("FAIL_COPY") + "()");
    Form second = newClientForm("NEW2");
    second.insert("bankacno1", "SB-2");
    second.insert("dpaccountno", "10000002");
    const clients::SaveOutcome failed = save(input(second));
    // Dropped before the assertions, because a failed ASSERT leaves the test at once and the
    // trigger would stay in a database that later tests share.
    fo("DROP TRIGGER FAIL_COPY ON " + t("BANKDETAILS"));
    ASSERT_TRUE(failed.saved);
    ASSERT_TRUE(failed.copyFailure.has_value());
    EXPECT_TRUE(failed.copyFailure->contains("refused"));
    EXPECT_EQ(count("PARTYMST", "PAR_CODE = 'NEW2'", {}), 1);
    EXPECT_EQ(foRows("SELECT count(*) FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'NEW2'"), QStringList{"0"});
}

// A registry that the upgrade from an edition with one registry for every company of the database
// left empty gives the new client no F&O copy: the save says why, where a copy was asked for.
TEST_F(ClientCopy, ANewClientOfARegistryTheUpgradeLeftEmptyIsToldWhyItIsNotCopied) {
    // The reason is given when three things meet: the company's registry is empty, the upgrade
    // kept rows aside, and a copy was asked for. Each of the other cases breaks one of the three
    // and must stay silent.
    const struct {
        const char* what;
        bool registryRow;  // the company's registry has a row of its own
        bool kept;         // the upgrade kept rows it could not give the company
        bool asked;        // MULTIDBCLIENT 'Y'
        bool said;
    } cases[] = {
        {"left empty by the upgrade", false, true, true, true},
        {"emptied by the site", false, false, true, false},
        {"a row entered since", true, true, true, false},
        {"no copy asked for", false, true, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both registries are emptied on each pass, since the set-up has put an F&O row into the
        // first and each case adds its own rows.
        sql("DELETE FROM " + owner() + ".DBMAST");
        sql("DELETE FROM " + owner() + ".DBMAST_SHARED");
        if (c.registryRow) sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, LINKNAME, SEP_DB) VALUES ('COM', 'COM_LINK', 'Y')");
        if (c.kept) sql("INSERT INTO " + owner() + ".DBMAST_SHARED (EXCHANGE, LINKNAME, SEP_DB) VALUES ('FO', 'FO_LINK', 'Y')");
        sql("UPDATE " + t("PARAMETERS") + " SET MULTIDBCLIENT = ?", {c.asked ? "Y" : "N"});
        // The client is saved in all four cases, as a missing copy is reported beside the save and
        // does not undo it.
        const clients::SaveOutcome out = save(input(newClientForm(QStringLiteral("GAP%1").arg(++n))));
        ASSERT_TRUE(out.saved);
        EXPECT_EQ(out.copyFailure.has_value(), c.said);
        if (c.said) {
            EXPECT_TRUE(out.copyFailure->contains("\"Database Master\" is empty") && out.copyFailure->contains("system.DBMAST"))
                << out.copyFailure->toStdString();
        }
    }
    // None of the four clients reached the F&O database. The row kept aside names a link that
    // works, so this also shows that it is not used for copying.
    EXPECT_EQ(foRows("SELECT count(*) FROM " + t("PARTYMST")), QStringList{"0"});
}

}  // namespace
}  // namespace clientstest
