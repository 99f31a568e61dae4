/*
 * Checks the client reports, the name split, the derivatives details and the bulk edit, partly
 * through their windows and partly through the functions behind them. Report tests build a request
 * from a filter and run its SQL, or export to a temporary program folder and compare the text with
 * golden files. The editing tests save, then count or read rows in PARTYMST, PARTYMST_PENDING and
 * PARTYMST_LOG, including after a refusal, when nothing may have changed. Each fixture builds on
 * UtilitiesSuite, which empties the log and pending tables first, so the counts start from zero.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "support/admin_password.h"
#include "common/refusal.h"
#include "common/window/grid.h"
#include "masters/client_satellites/CLNTMST_CHECK.h"
#include "masters/client_satellites/ClList.h"
#include "masters/client_satellites/ClientList_Ins_Frm.h"
#include "masters/client_satellites/Name_Split.h"
#include "masters/client_satellites/bfoclntmst.h"
#include "masters/client_satellites/client_bulk.h"
#include "masters/client_satellites/client_print.h"
#include "masters/client_satellites/clntmstprint.h"
#include "masters/client_satellites/fo_details.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"
#include "utilities_fixture.h"

namespace satellitestest {
namespace {

using namespace satellites;

// The values of one field of the rows a report request reads, in order.
QStringList fieldOf(const common::ReportRequest& r, const char* field) {
    // Runs the request's own SQL with its own arguments, so a filter is judged by the rows it
    // really returns. The order of the query is kept, which lets the callers check the sorting as
    // well.
    const report::Data d = report::query(common::session().Con1, r.sql, r.args);
    const int i = d.indexOf(QLatin1String(field));
    QStringList out;
    for (const auto& row : d.rows) out << row.at(i).toString();
    return out;
}

// report.txt of the program folder against its golden file, byte for byte.
void expectGolden(const QString& folder, const char* golden) {
    // Each export writes to the same report.txt, so this has to be called before the next export
    // replaces it.
    QFile written(QDir(folder).filePath("report.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QFile expected(QStringLiteral(SATELLITES_GOLDEN "/") + golden);
    // Without a golden file the failure prints the bytes just written. An ASSERT here leaves this
    // helper alone; the calling test goes on.
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << golden << "\n" << bytes.toStdString();
    EXPECT_EQ(bytes, expected.readAll()) << bytes.toStdString();
}

// Gives each report test its own program folder and four clients: C1 with rows for two stations,
// C2 with one, C3 opened before the financial year, and C4 opened within it but without a station
// row. These differences decide which list a client appears in.
class Reports : public UtilitiesSuite {
protected:
    void SetUp() override {
        UtilitiesSuite::SetUp();
        home_ = std::make_unique<QTemporaryDir>();
        // The report code finds its program folder through this variable: the exported text and
        // logo.bmp are looked for there.
        qputenv("VELMORA_HOME", home_->path().toLocal8Bit());
        // The report window takes its opening date from here, which
        // DetailAndSimpleListExportTheirText checks before it exports.
        common::session().FinYearFrom = QDate(2024, 4, 1);
        common::session().FinYearTo = QDate(2025, 3, 31);
        sql("INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME) VALUES ('N', 'NSE'), ('B', 'BSE')");
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('HO'), ('BR')");
        account("C1", "Alpha", {{"INTRODATE", QDate(2024, 5, 1)}, {"BRANCHIND", "HO"}, {"SUBBRANCHIND", "S1"}, {"GROUPCLIENT", "G1"},
                                {"ITAXNO", "AAAPA1111A"}, {"DPCODE", "IN300001"}, {"DPACCOUNTNO", "10000001"}, {"SHORTNM", "ALP"},
                                {"PAR_ADD1", "1 Main Road"}, {"PAR_ADD3", "Pune"}, {"BANKNAME1", "State Bank"}, {"BANKACNO1", "SB-1"}});
        account("C2", "Beta", {{"INTRODATE", QDate(2024, 6, 1)}, {"BRANCHIND", "BR"}, {"FOBROKFLAG", "P"}, {"FONSETAX", "Y"}});
        account("C3", "Gamma", {{"INTRODATE", QDate(2023, 1, 1)}});
        account("C4", "Delta", {{"INTRODATE", QDate(2024, 7, 1)}});
        for (const char* row : {"'C1', 'B', 'C', 'Y', 'N'", "'C1', 'N', 'P', 'Y', 'Y'", "'C2', 'N', 'C', 'N', 'N'", "'C3', 'N', 'C', 'N', 'N'"})
            sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, BROKERAGE, STAX, NSETAX) VALUES (" + row + ")");
    }
    void TearDown() override {
        // The variable goes first, so it does not point to a folder that has already been deleted.
        qunsetenv("VELMORA_HOME");
        home_.reset();
    }
    // Owns the temporary folder; resetting the pointer removes it together with the files the test
    // left in it.
    std::unique_ptr<QTemporaryDir> home_;
};

TEST_F(Reports, DetailPrintingFiltersAsTheBoxesSay) {
    // Each case changes one thing on top of the financial year. The detail list has one record per
    // client and station, so C1 appears twice, and C4, which has no station row, is missing there
    // though the simple list shows it. Station is given by name: NSE stands for code N in STNMAST.
    // A range without its end, or a missing opening date, lists nobody rather than everybody.
    const struct {
        const char* what;
        std::function<void(ClientPrintFilter&)> set;
        const char* simple;  // codes of the simple list, by name
        const char* detail;  // codes of the detail records
    } cases[] = {
        {"financial year", [](ClientPrintFilter&) {}, "C1,C2,C4", "C1,C1,C2"},
        {"station", [](ClientPrintFilter& f) { f.station = "NSE"; }, "C1,C2", "C1,C2"},
        {"branch", [](ClientPrintFilter& f) { f.branch = "HO"; }, "C1", "C1,C1"},
        {"sub-branch", [](ClientPrintFilter& f) { f.subBranch = "S1"; }, "C1", "C1,C1"},
        {"group", [](ClientPrintFilter& f) { f.group = "G1"; }, "C1", "C1,C1"},
        {"code range", [](ClientPrintFilter& f) { f.codeFrom = "C2", f.codeTo = "C4"; }, "C2,C4", "C2"},
        {"range without its end", [](ClientPrintFilter& f) { f.codeFrom = "C2"; }, "", ""},
        {"no opening date", [](ClientPrintFilter& f) { f.dateFrom.clear(); }, "", ""},
    };
    for (const auto& c : cases) {
        ClientPrintFilter f;
        f.dateFrom = "01-04-2024";
        f.dateTo = "31-03-2025";
        c.set(f);
        f.detail = false;
        // Both requests come from the same filter, with nothing but the detail switch changed
        // between them.
        EXPECT_EQ(fieldOf(clientPrintRequest(f), "PAR_CODE").join(","), c.simple) << c.what;
        f.detail = true;
        EXPECT_EQ(fieldOf(clientPrintRequest(f), "PAR_CODE").join(","), c.detail) << c.what;
    }
}

TEST_F(Reports, DetailLayoutCarriesTheProgramFoldersLogoWhenItIsAPicture) {
    ClientPrintFilter f;
    f.dateFrom = "01-04-2024";
    f.dateTo = "31-03-2025";
    f.detail = true;
    EXPECT_TRUE(clientPrintRequest(f).layout.headerPicture.isNull());  // no logo.bmp
    QFile bad(home_->path() + "/logo.bmp");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    // Closing writes the buffered bytes out, so the request below meets a complete file that is no
    // picture.
    bad.close();
    EXPECT_TRUE(clientPrintRequest(f).layout.headerPicture.isNull());
    QImage logo(30, 12, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(home_->path() + "/logo.bmp", "BMP"));
    // Requests are built anew each time and read the folder again, so the logo saved after the
    // first two is found now. Its uneven size shows that this very picture was loaded.
    EXPECT_EQ(clientPrintRequest(f).layout.headerPicture.size(), QSize(30, 12));
    f.detail = false;
    EXPECT_TRUE(clientPrintRequest(f).layout.headerPicture.isNull());  // the simple list has none
}

TEST_F(Reports, DetailAndSimpleListExportTheirText) {
    ui::Recorder rec;
    clntmstprint w;
    ASSERT_EQ(w.findChild<QLineEdit*>("Text4")->text(), "01-04-2024");
    ASSERT_TRUE(w.Export());
    expectGolden(home_->path(), "client_detail.txt");
    // Option2 switches the same window from the detail print to the simple list.
    w.findChild<QRadioButton*>("Option2")->setChecked(true);
    ASSERT_TRUE(w.Export());
    expectGolden(home_->path(), "client_simple_list.txt");
    // This window exports without a message, unlike ClientList_Ins_Frm, which reports its success.
    EXPECT_TRUE(rec.shown().empty());
}

TEST_F(Reports, ClientDetailListFiltersByOpeningAndActivity) {
    // C5 opened within the tested dates but has an SM- name, and C6 has its group code in
    // capitals. Neither may appear in a list below.
    account("C5", "SM-Alpha", {{"INTRODATE", QDate(2024, 5, 1)}});
    account("C6", "Upper", {{"GROUPCODE", "SUNDRY DEBTORS"}});
    for (const char* row : {"'C2', '2024-06-30'", "'C2', '2024-06-15'", "'C4', '2024-05-01'", "'C3', '2024-07-01'"})
        sql("INSERT INTO " + t("BALANCEFILE") + " (PARTY_CODE, BDATE) VALUES (" + row + ")");
    // The filter holds the opening range, the activity range and the two ticks. C2 has balances on
    // 15 and 30 June, so it is active in June, listed once, and the last day counts. C4's balance
    // of 1 May lies before the range and C3's of 1 July after it. With both ticks a client has to
    // pass both tests: C1 opened in May but has no balance, C2 is active but opened in June.
    const struct {
        const char* what;
        ClientListFilter f;
        const char* codes;
    } cases[] = {
        {"nothing ticked", {"01-04-2024", {}, {}, {}, false, false}, "C1,C2,C3,C4"},
        {"opened", {"01-05-2024", "30-06-2024", {}, {}, true, false}, "C1,C2"},
        {"active up to the TO date, once", {{}, {}, "01-06-2024", "30-06-2024", false, true}, "C2"},
        {"both", {"01-05-2024", "31-05-2024", "01-06-2024", "30-06-2024", true, true}, ""},
        {"opened after the end", {"01-07-2024", "01-05-2024", {}, {}, true, false}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fieldOf(clientListRequest(c.f), "PAR_CODE").join(","), c.codes) << c.what;
    // Nothing is ticked, so the dates do not narrow the list: C1 to C4 come in this order, and
    // index 2 is C3.
    const auto r = clientListRequest({"01-04-2024", {}, {}, {}, false, false});
    EXPECT_EQ(fieldOf(r, "ADDRESS").value(2), "   ");  // C3 has no address lines
    EXPECT_EQ(fieldOf(r, "OPENDATEFLAG").value(0), "N");
    EXPECT_TRUE(r.pickPrinter);
    EXPECT_EQ(r.printers.value(0), "EPSON LQ-2090 ESC/P 2 Ver 2.0");
    EXPECT_EQ(r.paperFirst, 2400);
}

TEST_F(Reports, ClientDetailListExportsAndSaysSo) {
    ui::Recorder rec;
    ClientList_Ins_Frm w;
    w.findChild<QLineEdit*>("Text1")->setText("01-04-2024");
    w.findChild<QLineEdit*>("Text2")->setText("30-06-2024");
    w.findChild<QCheckBox*>("Check2")->setChecked(true);
    ASSERT_TRUE(w.Export());
    EXPECT_EQ(rec.texts(), QStringList({"Report Exported Successfully"}));
    expectGolden(home_->path(), "client_detail_list.txt");
}

TEST_F(Reports, MasterCheckingShowsTheSwitchesWithTheirDefaults) {
    // The range ends on the day C2 opened and so includes it. C4 opened in July and C3 in 2023,
    // which leaves two rows.
    auto rows = clientCheckRows("01-04-2024", "01-06-2024", {});
    // The order of the returned rows is not tested; sorting by the first cell puts C1 at index 0
    // and C2 at index 1.
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 2);
    // After name and branch come three NSE values, three BSE values and three for F&O. C1's N row
    // gives P, Y, Y and its B row C, Y, N. The last three are defaults, as C1 was created without
    // F&O flags.
    EXPECT_EQ(rows.at(0).mid(0, 11), QStringList({"C1         (Alpha)", "HO", "P", "Y", "Y", "C", "Y", "N", "Y", "Y", "N"}));
    EXPECT_EQ(rows.at(0).value(16), "Y");
    EXPECT_EQ(rows.at(0).value(19), "01-05-2024");
    // Station N only: BSE cells empty; stored flags shown as they are.
    EXPECT_EQ(rows.at(1).mid(2, 9), QStringList({"C", "N", "N", "", "", "", "P", "Y", "Y"}));
    // With a branch given, C2 alone is left, the one client in BR.
    EXPECT_EQ(clientCheckRows("01-04-2024", "01-06-2024", "BR").size(), 1);
    EXPECT_TRUE(clientCheckRows("01-06-2024", "01-04-2024", {}).isEmpty());

    // Ten rows at least, one empty row after a full list.
    CLNTMST_CHECK w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    EXPECT_EQ(grid->rowCount(), 10);
    // The heading row holds two lines: "NSE Brok" over a column five characters wide.
    EXPECT_GE(grid->horizontalHeader()->height(), 2 * grid->horizontalHeader()->fontMetrics().lineSpacing());
    // Wide enough for every opening date used here, C3's of 2023 included.
    w.findChild<QLineEdit*>("Text1")->setText("01-01-2020");
    w.findChild<QLineEdit*>("Text2")->setText("31-12-2030");
    for (int i = 5; i <= 9; ++i) account(QString("X%1").arg(i), "X", {{"INTRODATE", QDate(2024, 8, 1)}});
    w.show_();
    // C1 to C4 and X5 to X9 are nine clients. The grid has one row more than there are clients but
    // never fewer than ten: nine give 10, ten give 11.
    EXPECT_EQ(grid->rowCount(), 10);  // 9 clients
    account("X10", "X", {{"INTRODATE", QDate(2024, 8, 1)}});
    w.show_();
    EXPECT_EQ(grid->rowCount(), 11);  // 10 clients
}

// TEST_F names a suite after its fixture class, so this empty class keeps these tests apart from
// the other users of UtilitiesSuite.
class Utilities : public UtilitiesSuite {};

TEST_F(Utilities, NameSplitRunsTheSchemaSplitAndNamesTheLongOnes) {
    // The words are separated by uneven blanks and one has an apostrophe: two blanks before Kumar
    // must not produce an empty middle name.
    account("N1", "Ramesh  Kumar O'Neil  Sharma");
    account("N2", "Single");
    account("N3", QString(55, 'L') + " Short");
    // A first word of 55 letters is too long to be stored, so this account stays unsplit and is
    // named in the second message.
    account("N4", "Already Split", {{"FIRSTNAME", "Already"}});
    account("B1", "Bank Account", {{"GROUPCODE", "Bank Accounts"}});
    ui::Recorder rec;
    Name_Split w;
    w.CmdUpdate_Click();
    // N1 splits into first word, second word and the rest. The rest loses its apostrophe but keeps
    // its double blank. N4 already had a first name and B1 is in the Bank Accounts group, so both
    // are left alone; a dash marks a null.
    EXPECT_EQ(text("SELECT string_agg(PAR_CODE || ':' || coalesce(FIRSTNAME, '-') || '|' || coalesce(MIDDLENAME, '-') || '|' || "
                   "coalesce(LASTNAME, '-'), ',' ORDER BY PAR_CODE) FROM " + t("PARTYMST")),
              "B1:-|-|-,N1:Ramesh|Kumar|ONeil  Sharma,N2:Single|-|-,N3:-|-|-,N4:Already|-|-");
    // An ASSERT, because the lines below read both messages by index.
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(rec.texts().at(0), "First,Middle and Last Name Updated Successfully");
    EXPECT_TRUE(rec.texts().at(1).contains("N3"));
    EXPECT_TRUE(w.findChild<QLabel*>("Label3")->text().startsWith("Code :- "));
}

TEST_F(Utilities, DerivativesDetailsRoundTrip) {
    account("F1", "Futures", {{"FOBROKFLAG", QVariant()}, {"FOSTT", QVariant()}, {"FO_TAX1", QVariant()}, {"MARGINTYPE", " "},
                              {"TURNTAXPERFO", "0.0012345"}});
    // Makes three more columns null, so that any value shown for them comes from the window and
    // not from the row.
    sql("UPDATE " + t("PARTYMST") + " SET FOTAX1APPL = NULL, STAX_FONSETAX = NULL, RSTAX_FOSTAMP = NULL WHERE PAR_CODE = 'F1'");
    bfoclntmst w;
    w.clntcode()->setText("F1");
    // Reads the row of the code set just before, so the code has to be in its box first.
    w.SHOWDATA("PARTYMST");
    const struct {
        const char* control;
        const char* shown;
    } shown[] = {{"FOBROKFLAG", "C"}, {"FOSTT", "Y"}, {"FO_TAX1", "N"}, {"FOTAX1APPL", "N"}, {"STAX_FONSETAX", "Y"},
                 {"MARGINTYPE", " "}, {"FONSETAX", ""},  {"TURNTAXPERFO", "0.0012345"}, {"FOMARGIN", ""}};
    // A null flag appears as its default: FOBROKFLAG as C, FOSTT as Y, FO_TAX1 as N. FONSETAX and
    // FOMARGIN have none and stay empty, a stored blank in MARGINTYPE stays a blank, and the rate
    // keeps its seven decimals.
    for (const auto& s : shown) EXPECT_EQ(w.fieldText(s.control), s.shown) << s.control;
    w.setFieldText("FOBROKFLAG", "");
    w.setFieldText("FOMARGIN", "0");
    w.SAVEDATA("PARTYMST");
    // FOBROKFLAG is stored as N after the edit, not as the C it was shown with. Untouched defaults
    // such as FOSTT are written as well. A typed 0 becomes 0.000000 while the untouched FOGEMARGIN
    // stays null, so zero and not filled in remain different.
    EXPECT_EQ(text("SELECT FOBROKFLAG || FOSTT || FO_TAX1 || STAX_FONSETAX || '[' || MARGINTYPE || ']' || coalesce(FONSETAX, '-') || "
                   "FOMARGIN::text || coalesce(FOGEMARGIN::text, '-') FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'F1'"),
              "NYNY[ ]-0.000000-");
    // A code without a row gets one, with its code.
    w.clntcode()->setText("F9");
    w.SAVEDATA("PARTYMST_PENDING");
    // The suite emptied this table beforehand, so the one row is the new one. Its FOSTT comes from
    // the window, which still holds the fields loaded for F1.
    EXPECT_EQ(count(t("PARTYMST_PENDING") + " WHERE PAR_CODE = 'F9' AND FOSTT = 'Y'"), 1);
    // Only the two client tables.
    EXPECT_THROW(w.SHOWDATA("USERFILE"), common::Refusal);
    // The name has to match as a whole: a permitted table with more text behind it is refused too.
    EXPECT_THROW(w.SAVEDATA("PARTYMST; DROP TABLE X"), common::Refusal);
    // A number the column cannot hold is refused by its box's name before anything is written.
    const std::pair<const char*, const char*> refused[] = {{"abc", "G.E. Margin % is no number: abc"},
                                                           {"1.2.3", "G.E. Margin % is no number: 1.2.3"},
                                                           {"100000000", "G.E. Margin % holds at most 8 digits before the point"}};
    // The last value has nine digits before the point, one more than the column takes. The message
    // uses the label of the box, not the column name FOMARGIN.
    for (const auto& [typed, message] : refused) {
        w.setFieldText("FOMARGIN", typed);
        try {
            w.SAVEDATA("PARTYMST");
            // Reached when SAVEDATA returns normally; without this line a missing refusal would
            // pass unnoticed.
            ADD_FAILURE() << typed << " saved";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), message);
        }
        // The 0 saved earlier has to survive each refused value.
        EXPECT_EQ(text("SELECT FOMARGIN::text FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'F1'"), "0.000000") << typed;
    }
}

// Builds a filter in one expression, so that a case fits on one line; arguments left out stay
// empty and the search goes by code.
BulkFilter bf(BulkOption option, const QString& branch = {}, const QString& search = {}, bool byName = false,
              const QString& subBranch = {}) {
    BulkFilter f;
    f.option = option;
    f.branch = branch;
    f.search = search;
    f.byName = byName;
    f.subBranch = subBranch;
    return f;
}

// Six accounts, arranged so that each filter option separates them differently: A1 has branch,
// sub-branch, introducer, group and dealer, A2 has a branch and a second introducer, and B1 to B4
// have no branch. B2 alone among the B accounts has a dealer and a demat flag, and its name begins
// like Anil's.
class BulkEdit : public UtilitiesSuite {
protected:
    void SetUp() override {
        UtilitiesSuite::SetUp();
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('HO'), ('BR')");
        sql("INSERT INTO " + t("GROUPCLNTMST") + " (GROUPCODE) VALUES ('G1')");
        account("A1", "Anil", {{"BRANCHIND", "HO"}, {"INTROBY", "A2"}, {"GROUPCLIENT", "G1"}, {"DEALER", "D1"}, {"SUBBRANCHIND", "S1"}});
        account("A2", "Asha", {{"BRANCHIND", "BR"}, {"INTROBY2", "A1"}});
        account("B1", "Bala");
        account("B2", "Anand", {{"DEALER", "D2"}, {"DEMAPPLIED", "Y"}});
        account("B3", "Bina");
        account("B4", "Bhanu");
    }
    // Sorted here, so the tests compare which accounts are listed and not in what order.
    static QString codes(const QList<QStringList>& rows) {
        QStringList c;
        for (const auto& r : rows) c << r.at(BCode);
        c.sort();
        return c.join(",");
    }
};

TEST_F(BulkEdit, FiltersListTheirAccounts) {
    // The empty filter stands for "without branch", and choosing a branch along with that option
    // leaves nobody. The search text narrows an option by code: without group and A gives A2,
    // since A1 is in G1. By name, An finds Anil and Anand but not Bhanu, which has those letters
    // inside.
    const struct {
        const char* what;
        BulkFilter f;
        const char* codes;
    } cases[] = {
        {"without branch", {}, "B1,B2,B3,B4"},
        {"without branch, a branch chosen", bf(BulkOption::WithoutBranch, "HO", {}, false, {}), ""},
        {"all of a branch", bf(BulkOption::AllClients, "HO", {}, false, {}), "A1"},
        {"without introducer", bf(BulkOption::WithoutIntro, {}, {}, false, {}), "A2,B1,B2,B3,B4"},
        {"without group", bf(BulkOption::WithoutGroup, {}, "A", false, {}), "A2"},
        {"without second introducer", bf(BulkOption::WithoutIntro2, {}, "A", false, {}), "A1"},
        {"selective branch", bf(BulkOption::SelectiveBranch, {}, "B", false, {}), "B1,B2,B3,B4"},
        {"without dealer", bf(BulkOption::WithoutDealer, {}, "B", false, {}), "B1,B3,B4"},
        {"by name", bf(BulkOption::AllClients, {}, "An", true, {}), "A1,B2"},
        {"sub-branch", bf(BulkOption::AllClients, {}, {}, false, "S1"), "A1"},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(listBulkRows(c.f)), c.codes) << c.what;
    const auto rows = listBulkRows(bf(BulkOption::AllClients, {}, "B2", false, {}));
    EXPECT_EQ(rows.at(0).at(BDemat), "Y");
    EXPECT_EQ(rows.at(0).at(BPenalty), "N");  // null reads N
}

TEST_F(BulkEdit, SaveChecksEveryRowFirstAndPutsTheFocusOnTheBadCell) {
    ui::Recorder rec;
    ClList w;
    w.findChild<QRadioButton*>("Option3")->click();
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // The loop and the fixed row 4 below need real cells, so a shorter grid must stop the test
    // here.
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_FALSE(w.findChild<QPushButton*>("Command1")->isEnabled());
    testsupport::PasswordClock clock;
    testsupport::enterPassword(w.findChild<QLineEdit*>("Text3"), "admin");  // compared as typed
    EXPECT_FALSE(w.findChild<QPushButton*>("Command1")->isEnabled());
    // The wrong entry before this started a wait; without the step the right password would be
    // turned away as well.
    clock.pass(1000);
    testsupport::enterPassword(w.findChild<QLineEdit*>("Text3"), "ADMIN");
    ASSERT_TRUE(w.findChild<QPushButton*>("Command1")->isEnabled()) << rec.texts().join('|').toStdString();
    rec.clear();
    // Gives every row a valid new branch, with the bad introducer in the fifth. A save that wrote
    // row by row would already have stored the rows before it.
    for (int r = 0; r < grid->rowCount(); ++r) grid->item(r, BBranch)->setText("BR");
    grid->item(4, BIntro)->setText("NOSUCH");
    // The code is read from the grid, so the test does not depend on how the accounts are ordered.
    const QString code5 = grid->item(4, BCode)->text();
    w.save();
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Introducer Code for : " + code5}));
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(grid->currentColumn(), int(BIntro));
    // The one row is A2, which had BR from the start: neither the four rows before the bad cell
    // nor the one after it was written.
    EXPECT_EQ(count(t("PARTYMST") + " WHERE BRANCHIND = 'BR'"), 1);
    EXPECT_EQ(count(t("PARTYMST_LOG")), 0);

    // Fixed: the branches change, A2 already had BR and is neither written nor logged.
    grid->item(4, BIntro)->setText(listBulkRows(bf(BulkOption::AllClients, {}, code5, false, {})).at(0).at(BIntro));
    rec.clear();
    w.save();
    EXPECT_EQ(rec.texts(), QStringList({"Client Detail Saved Successfully!"}));
    EXPECT_EQ(count(t("PARTYMST") + " WHERE BRANCHIND = 'BR'"), 6);
    // Five log entries for six rows, each holding the new branch and the status CHANGE.
    EXPECT_EQ(text("SELECT string_agg(PAR_CODE || STATUS || BRANCHIND, ',' ORDER BY PAR_CODE) FROM " + t("PARTYMST_LOG")),
              "A1CHANGEBR,B1CHANGEBR,B2CHANGEBR,B3CHANGEBR,B4CHANGEBR");
}

TEST_F(BulkEdit, SaveAllTestsTheValueOfEachAttribute) {
    const QStringList all{"A1", "A2", "B1", "B2", "B3", "B4"};
    // Pairs an attribute name with a value and the column it ends up in. Branch, group and
    // introducer have to exist in their tables, the two flags have to be exactly Y or N, and
    // dealer and sub-branch take free text. IntroCode B1 is also written to B1 itself, so an
    // account may be its own introducer.
    const struct {
        const char* attribute;
        const char* value;
        const char* refusal;  // nullptr: written
        const char* column;
    } cases[] = {
        {"Branch", "XX", "Invalid Branch Code!", "BRANCHIND"},     {"Branch", "BR", nullptr, "BRANCHIND"},
        {"Group", "G9", "Invalid Group Code!", "GROUPCLIENT"},     {"Group", "G1", nullptr, "GROUPCLIENT"},
        {"IntroCode", "ZZ", "Invalid Client Code!", "INTROBY"},    {"IntroCode", "B1", nullptr, "INTROBY"},
        {"IntroCode2", "ZZ", "Invalid Client Code!", "INTROBY2"},  {"Dealer", "ANY", nullptr, "DEALER"},
        {"DematChrg", "y", "Invalid Value for Demat Charge", "DEMAPPLIED"}, {"DematChrg", "N", nullptr, "DEMAPPLIED"},
        {"Penality", "X", "Invalid Value for Penality(Y/N)", "PENREQUIRED"}, {"Penality", "Y", nullptr, "PENREQUIRED"},
        {"SubBranch", "S9", nullptr, "SUBBRANCHIND"},
    };
    for (const auto& c : cases) {
        const auto refusal = checkBulkValue(c.attribute, c.value);
        // checkBulkValue returns no text for an acceptable value, which value_or turns into the
        // empty string used for a null refusal.
        EXPECT_EQ(refusal.value_or(QString()), QString(c.refusal ? c.refusal : "")) << c.attribute << " " << c.value;
        if (c.refusal) continue;
        saveBulkValue(c.attribute, c.value, all);
        // Counting all six accounts shows that the value reached each one, whatever it held
        // before.
        EXPECT_EQ(count(t("PARTYMST") + QString(" WHERE %1 = ?").arg(c.column), {c.value}), 6) << c.attribute;
    }
}

TEST_F(BulkEdit, AFailureOnTheLastAccountLeavesAllAsBefore) {
    auto listed = listBulkRows(bf(BulkOption::AllClients, {}, {}, false, {}));
    auto edited = listed;
    for (auto& r : edited) r[BDealer] = "NEW";
    // Just the last account gets a dealer too long for its column, so the failure comes after the
    // others were handled. Their new dealer and log entries have to be undone with it.
    edited.last()[BDealer] = "MUCH TOO LONG";
    EXPECT_THROW(saveBulkRows("Dealer", listed, edited), std::exception);
    EXPECT_EQ(count(t("PARTYMST") + " WHERE DEALER = 'NEW'"), 0);
    EXPECT_EQ(count(t("PARTYMST_LOG")), 0);
    // An emptied cell stores null, so "WithOut Branch " finds it again.
    edited = listed;
    for (auto& r : edited) r[BBranch].clear();
    // The failed save changed nothing, so the first listing still matches the table and can be
    // used again. Clearing the branch changes A1 and A2 only; the four B accounts had none, and
    // unchanged rows are not counted.
    EXPECT_EQ(saveBulkRows("Branch", listed, edited), 2);
    EXPECT_EQ(codes(listBulkRows({})), "A1,A2,B1,B2,B3,B4");
}

}  // namespace
}  // namespace satellitestest
