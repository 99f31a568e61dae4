// The client record through the window and back: what a stored row shows, and what an unchanged
// save then writes.

#include "clients_fixture.h"
#include "masters/clients/client_columns.h"
#include "masters/clients/client_data.h"

namespace clientstest {
namespace {

using clients::Form;

// A written value as text: "<null>" for null, dates as dd-mm-yyyy.
QString written(const QVariantMap& columns, const QString& column) {
    // Has to come first: value() gives a null variant for an absent column, which would then read
    // as "<null>". The two mean different things, as an absent column isn't part of the save while
    // a null one is written as null.
    if (!columns.contains(column)) return "<kept>";
    const QVariant v = columns.value(column);
    if (v.isNull()) return "<null>";
    // A date variant's own toString() gives the ISO form, such as 2001-01-05, while the cases
    // expect 05-01-2001.
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString("dd-MM-yyyy");
    return v.toString();
}

// stored holds the columns to insert, and those not named get whatever the table gives them. shown
// and written are checked only for the names they list.
struct Case {
    const char* name;
    QVariantMap stored;
    QMap<QString, QString> shown;    // control -> text
    QMap<QString, QString> written;  // column -> value ("<null>", "<kept>")
};

class ClientRecord : public ClientsSuite {};

// Takes each row through the whole round: insert, readClientRow, showRow, then recordOf with the
// form unedited. An unchanged save is not a plain copy, since defaults and tidied texts are
// written back too.
TEST_F(ClientRecord, StoredRowShowsAndUnchangedSaveWrites) {
    // A null ACTIVEFLAG shows Check5 and Check13 ticked and is saved as a full 18-character flag;
    // "110" is padded likewise. MIN_INCOME 500000 selects the band "5-10" even with a stored
    // maximum of 1, and the save then writes 1000000 as the maximum. The pair 200000 and 400000
    // fits no band, so the list is empty and both columns are kept. Commas are taken out of the
    // address and phone texts. UCICATG, when not stored, follows a "P" as fourth letter of ITAXNO,
    // while a stored "NRI" stays.
    const std::vector<Case> cases{
        {"nulls",
         {},
         {{"Country", "INDIA"}, {"ACSTATUS", "Enabled"}, {"ClientRenew", "2009-10"}, {"dptype", "NSDL"}, {"POAFLAG", "N"},
          {"Combo2", "Saving"}, {"SETTLE_AC", "DAILY"}, {"contract", "Y"}, {"STTCALCULATIONYN", "Y"}, {"FOBROKFLAG", "C"},
          {"CAPBROKUPTODEC", "2"}, {"Combo1", "None"}, {"op_bal", "0.00"}, {"Frame2", "Credit"}, {"BFOOPBAL", "0.00"},
          {"member", "N"}, {"Combo3", " "}, {"demapplied", ""}, {"MARGINTYPE", ""}, {"BROKUPTODEC", ""}, {"CATG", ""},
          {"Check5", "1"}, {"Check13", "1"}, {"Check8", "0"}, {"Check3", "0"}, {"UCICATG", ""}, {"TURNTAXPERFO", ""}},
         {{"ACTIVEFLAG", "111000010000000000"}, {"CLIENTRENEW", "2009-10"}, {"COUNTRY", "INDIA"}, {"FOBROKFLAG", "C"},
          {"CAPBROKUPTODEC", "2"}, {"DEMAPPLIED", "N"}, {"BROKUPTODEC", "<null>"}, {"MIN_INCOME", "<null>"},
          {"MAX_INCOME", "<null>"}, {"OP_BAL", "<kept>"}, {"BSEFOOPBAL", "<kept>"}, {"EXPFLAG", "<null>"},
          {"DPTYPE", "NSDL"}, {"AC_TYPE", "Saving"}, {"ACSTATUS", "Enabled"}, {"MARGINTYPE", "<null>"}, {"CITY", "<null>"},
          {"ADJUSTAMT", "0"}, {"DEBIT_LIMIT", "<null>"}, {"UCCEXPDATE", "<kept>"}, {"CUSTCONT_TYPE", "<kept>"},
          {"MOVETOFOLDERS", "N"}, {"BROKERNAME", "<null>"}, {"DOB", "<null>"}, {"PAR_CODE", "C001"}}},
        {"worked values",
         {{"MIN_INCOME", "500000"}, {"MAX_INCOME", "1"}, {"ACTIVEFLAG", "110"}, {"OP_BAL", "-2500"},
          {"PAR_ADD1", "12, M.G. Road,"}, {"PHNOS", "022,2345"}, {"EXPFLAG", "N"}, {"EXPFLAGBSE", "X"}, {"MEMBER", "Y "},
          {"ITAXNO", "ABCPE1234F"}, {"BSEFOOPBAL", "-150.50"}, {"DOB", "2001-01-05"}, {"INCORPDATE", "2001-01-05"},
          {"BROKERNAME", "OTHER BROKER"}, {"CITY", " PUNE "}, {"TURNTAXPERFO", "0.0001000"}, {"MOVETOFOLDERS", "Y"}},
         {{"Combo1", "5-10"}, {"Check5", "1"}, {"Check6", "1"}, {"Check7", "0"}, {"Check13", "1"}, {"Check8", "0"},
          {"op_bal", "2500"}, {"Frame2", "Debit"}, {"par_add1", "12 M.G. Road"}, {"phnos", "0222345"}, {"Check1", "0"},
          {"Check2", "1"}, {"member", "Y"}, {"UCICATG", "Individual"}, {"BFOOPBAL", "-150.5"}, {"DOB", "05-01-2001"},
          {"Grid2.4", "05-01-2001"}, {"BrokerName", "OTHER BROKER"}, {"Check3", "1"}, {"CITY", " PUNE "},
          {"TURNTAXPERFO", "0.0001"}, {"movetofolders", "1"}},
         {{"MIN_INCOME", "500000"}, {"MAX_INCOME", "1000000"}, {"ACTIVEFLAG", "110000010000000000"}, {"OP_BAL", "<kept>"},
          {"BSEFOOPBAL", "<kept>"}, {"PAR_ADD1", "12 M.G. Road"}, {"PHNOS", "0222345"}, {"EXPFLAG", "<null>"},
          {"EXPFLAGBSE", "Y"}, {"MEMBER", "Y"}, {"UCICATG", "Individual"}, {"DOB", "05-01-2001"},
          {"INCORPDATE", "05-01-2001"}, {"BROKERNAME", "OTHER BROKER"}, {"CITY", " PUNE "}, {"TURNTAXPERFO", "0.0001"},
          {"MOVETOFOLDERS", "Y"}}},
        {"odd list values and short flags",
         {{"ACTIVEFLAG", "1011"}, {"DPTYPE", "XYZ"}, {"CLIENTRENEW", "1999-00"}, {"MIN_INCOME", "200000"},
          {"MAX_INCOME", "400000"}, {"BROKUPTODEC", "3"}, {"ACSTATUS", "Disabled"}, {"OP_BAL", "0"}, {"COUNTRY", "   "},
          {"DEMAPPLIED", " "}, {"FOBROKFLAG", " "}},
         {{"Check8", "1"}, {"Check13", "1"}, {"Check6", "0"}, {"dptype", "XYZ"}, {"ClientRenew", "1999-00"},
          {"Combo1", ""}, {"BROKUPTODEC", "3"}, {"ACSTATUS", "Disabled"}, {"op_bal", "0"}, {"Frame2", "Debit"},
          {"Country", "   "}, {"demapplied", " "}},
         {{"ACTIVEFLAG", "101100010000000000"}, {"DPTYPE", "XYZ"}, {"CLIENTRENEW", "1999-00"}, {"MIN_INCOME", "<kept>"},
          {"MAX_INCOME", "<kept>"}, {"BROKUPTODEC", "3"}, {"ACSTATUS", "Disabled"}, {"COUNTRY", "INDIA"},
          {"DEMAPPLIED", " "}, {"FOBROKFLAG", "N"}}},
        {"a long flag and a positive balance",
         {{"ACTIVEFLAG", "11100001000101"}, {"OP_BAL", "1200.75"}, {"UCICATG", "NRI"}, {"ITAXNO", "ABCCE1234F"}},
         {{"Check17", "1"}, {"Check19", "1"}, {"Check20", "0"}, {"Check25", "0"}, {"op_bal", "1200.75"},
          {"Frame2", "Credit"}, {"UCICATG", "NRI"}},
         {{"ACTIVEFLAG", "111000010001010000"}, {"UCICATG", "NRI"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, and every case inserts the same code C001.
        sql("DELETE FROM " + t("PARTYMST"));
        client("C001", c.stored);
        const auto row = clients::readClientRow("PARTYMST", "C001");
        ASSERT_TRUE(row.has_value());
        Form form = clients::showRow(*row);
        // Puts the code in its control, as recordOf is expected to write it as PAR_CODE.
        form.insert("clntcode", "C001");
        for (auto it = c.shown.cbegin(); it != c.shown.cend(); ++it) EXPECT_EQ(form.value(it.key()), it.value()) << it.key().toStdString();
        // The first form is what is saved and the second what was shown. Passing the same one for
        // both means nothing was edited, which is why the balances come out as "<kept>". The false
        // says that this isn't a new client.
        const clients::ClientRecord r = clients::recordOf(form, form, false, "ADMIN");
        for (auto it = c.written.cbegin(); it != c.written.cend(); ++it)
            EXPECT_EQ(written(r.columns, it.key()), it.value()) << it.key().toStdString();
        // A changed client never gets the new-client columns.
        EXPECT_EQ(written(r.columns, "LOGIN_USERID"), "<kept>");
    }
}

// The opening balance is shown as an amount without sign plus a side, and recordOf joins them
// again: 1500 with "Debit" is written as -1500, 2500 with "Credit" as 2500. The BSE F&O balance
// has no side, so its sign is the one typed.
TEST_F(ClientRecord, BalancesAreWrittenOnlyWhenChanged) {
    client("C001", {{"OP_BAL", "-2500"}, {"BSEFOOPBAL", "-150"}});
    // The state that each edit is compared with. For the stored -2500 it holds op_bal "2500" and
    // Frame2 "Debit".
    const Form shown = clients::showRow(*clients::readClientRow("PARTYMST", "C001"));
    // opBal, side and bfo are put in the form. opWritten and bfoWritten are the expected columns,
    // where "<kept>" means that the balance isn't written at all.
    struct Edit {
        const char* name;
        QString opBal, side, bfo;
        QString opWritten, bfoWritten;
    } edits[] = {
        {"unchanged", "2500", "Debit", "-150", "<kept>", "<kept>"},
        {"side changed", "2500", "Credit", "-150", "2500", "<kept>"},
        {"amount changed", "1500", "Debit", "-150", "-1500", "<kept>"},
        {"emptied", "", "Debit", "", "<null>", "<null>"},
        {"BSE F&O balance typed signed", "2500", "Debit", "75.25", "<kept>", "75.25"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // A new copy each time, so edits don't add up and shown stays as it was for the comparison
        // in recordOf.
        Form f = shown;
        f.insert("op_bal", e.opBal);
        // Changing the side alone counts as a change of the balance, even though the amount is
        // still 2500.
        f.insert("Frame2", e.side);
        f.insert("BFOOPBAL", e.bfo);
        const auto r = clients::recordOf(f, shown, false, "ADMIN");
        EXPECT_EQ(written(r.columns, "OP_BAL"), e.opWritten);
        EXPECT_EQ(written(r.columns, "BSEFOOPBAL"), e.bfoWritten);
    }
}

TEST_F(ClientRecord, EditsAreWrittenByTheirRules) {
    // An empty row is enough here: showRow fills in its defaults, so the edits start from a form
    // such as the one a row of nulls gives.
    const Form shown = clients::showRow({});
    // One control is changed at a time and one column checked. Empty input has a rule per column:
    // AdjustAmt gives "0", DEBIT_LIMIT null, CAPBROKUPTODEC "2" and Country "INDIA". Texts of
    // blanks alone become null for CITY and BROKUPTODEC. AdjustAmt keeps the leading number of
    // "12.5abc", while TURNTAXPERFO is passed on as typed. Ticking Check17 sets the twelfth
    // character of the default flag. A date typed in Text3 doesn't reach UCCEXPDATE.
    struct Edit {
        const char* control;
        QString text;
        const char* column;
        QString expected;
    } edits[] = {
        {"Combo1", "Above 10", "MAX_INCOME", "999999999"},
        {"Combo1", "None", "MIN_INCOME", "<null>"},
        {"CITY", "   ", "CITY", "<null>"},
        {"Country", "", "COUNTRY", "INDIA"},
        {"Check17", "1", "ACTIVEFLAG", "111000010001000000"},
        {"Check1", "1", "EXPFLAG", "Y"},
        {"AdjustAmt", "", "ADJUSTAMT", "0"},
        {"AdjustAmt", "12.5abc", "ADJUSTAMT", "12.5"},
        {"DEBIT_LIMIT", "", "DEBIT_LIMIT", "<null>"},
        {"TURNTAXPERFO", "abc", "TURNTAXPERFO", "abc"},
        {"inetfo", "05-03-2024", "INTERNET_INTRODATE_FO", "05-03-2024"},
        {"BROKUPTODEC", " ", "BROKUPTODEC", "<null>"},
        {"CAPBROKUPTODEC", "", "CAPBROKUPTODEC", "2"},
        {"Check3", "0", "BROKERNAME", "<null>"},
        {"Grid2.1", "REG-1", "ROC_REGNO", "REG-1"},
        {"Text3", "01-01-2020", "UCCEXPDATE", "<kept>"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.control);
        Form f = shown;
        // insert() replaces the value already held for that control, so the others keep what
        // showRow gave them.
        f.insert(e.control, e.text);
        EXPECT_EQ(written(clients::recordOf(f, shown, false, "ADMIN").columns, e.column), e.expected);
    }
    // Tested apart from the table because it takes two controls: the broker name is written only
    // together with a ticked Check3, and with the box at "0" the column becomes null.
    Form named = shown;
    named.insert("BrokerName", "OTHER");
    named.insert("Check3", "1");
    EXPECT_EQ(written(clients::recordOf(named, shown, false, "ADMIN").columns, "BROKERNAME"), "OTHER");
}

// The true passed to recordOf marks a new client, which adds columns that a changed client doesn't
// get.
TEST_F(ClientRecord, NewClientRowGetsItsOwnColumns) {
    Form f = clients::showRow({});
    // Set to "N" on purpose: the new row must still have ORDERCONF "Y", so these columns are fixed
    // values and not taken from the form.
    f.insert("ORDERCONF", "N");
    const auto r = clients::recordOf(f, f, true, "clerk");
    for (const char* c : {"RS_FLAGS", "CONFIRMATION", "ORDERCONF", "DELVBILLPRINT", "DIFFBILL", "NETPOS", "FINLGR", "CONTRACT"})
        EXPECT_EQ(written(r.columns, c), "Y") << c;
    // The user id is written as it was passed, in lower case here.
    EXPECT_EQ(written(r.columns, "LOGIN_USERID"), "clerk");
}

TEST(ClientYears, RenewalYears) {
    // The financial year is named after the year it starts in and the last two digits of the year
    // it ends in, so an end in March 2025 gives "2024-25".
    EXPECT_EQ(clients::renewalYearOf(QDate(2025, 3, 31)), "2024-25");
    EXPECT_EQ(clients::renewalYearOf(QDate(2010, 3, 31)), "2009-10");
    // The two digits keep their leading zero at the turn of the century: "00", not "0".
    EXPECT_EQ(clients::renewalYearOf(QDate(2000, 3, 31)), "1999-00");
    // Up to the year after the current financial year; a later session year stays offered.
    const QStringList years = clients::renewalYears(QDate(2026, 12, 17));
    // The list starts at 2000-01, so an older stored year such as "1999-00" isn't one of the
    // offered entries.
    EXPECT_EQ(years.first(), "2000-01");
    EXPECT_EQ(years.last(), "2027-28");
    // February 2026 still belongs to 2025-26, so the last year offered is 2026-27. December 2026
    // above is already in 2026-27 and reaches one year further.
    EXPECT_EQ(clients::renewalYears(QDate(2026, 2, 1)).last(), "2026-27");
    // The second argument is the session's year. As it lies after 2026-27, the list is extended to
    // end with it.
    EXPECT_EQ(clients::renewalYears(QDate(2026, 2, 1), "2030-31").last(), "2030-31");
}

}  // namespace
}  // namespace clientstest
