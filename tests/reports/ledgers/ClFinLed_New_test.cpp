// The "Client Financial Ledger" window: its boxes as it opens, Show's checks and what it fills,
// the grid's row rule, Refresh, the print's report.txt and the Excel file read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "../../output/xlsx_reader.h"
#include "ledger_fixture.h"
#include "platform/ui/messages.h"
#include "common/window/openers.h"
#include "reports/ledgers/ClFinLed_New.h"
#include "reports/ledgers/ledger_drill.h"

namespace {

using namespace ledgertest;

// The window is built by open() rather than by SetUp, so a test can first put its session values
// and table rows in place. The helpers that reach into the window need open() to have run, because
// window_ is null until then.
class ClientLedgerWindow : public LedgerSuite {
protected:
    void SetUp() override {
        LedgerSuite::SetUp();
        common::session().FinYearFrom = kFrom;
        common::session().FinYearTo = kTo;
        common::session().ContraEnable = "Y";
        sql("UPDATE " + t("PARA") + " SET FINYRFROM = ?, FINYRTO = ?", {kFrom, kTo});
        // With NULL here the value date column is shown; the opening test sets 'N' to hide it.
        sql("UPDATE " + t("PARAMETERS") + " SET VALDATEINFIN = NULL");
    }
    // The window goes first, while the base fixture is still up. Left to the destructor, it would
    // outlive LedgerSuite::TearDown, since gtest destroys the fixture only afterwards.
    void TearDown() override {
        window_.reset();
        LedgerSuite::TearDown();
    }
    // On a second call the new window is constructed before the old one is destroyed, so a test
    // that wants the old one gone first calls window_.reset().
    void open() { window_ = std::make_unique<ClFinLed_New>(); }
    // Looks a widget up by type and object name. The check is EXPECT because ASSERT macros need a
    // void function; a failed lookup is logged with its name before the caller uses the pointer.
    template <class W>
    W* w(const char* name) {
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString boxText(const char* box) { return w<QLineEdit>(box)->text(); }
    // A cell without an item reads as an empty string, so a comparison with "" holds for a cell
    // never filled as well as for one filled with empty text.
    QString cellAt(int row, int column) {
        const QTableWidgetItem* i = w<QTableWidget>("Grid1")->item(row, column);
        return i ? i->text() : QString();
    }
    // Uses whatever dates the two date boxes hold at that moment. Setting the text in code does
    // not count as finishing an edit, so the tests rely on the click itself to check the client.
    void show(const QString& client) {
        w<QLineEdit>("Text1")->setText(client);
        w<QPushButton>("Command2")->click();
    }

    // Gathers the texts of the message boxes until clear() is called, so a test clears it before
    // the step whose messages it wants to compare alone.
    ui::Recorder boxes_;
    std::unique_ptr<ClFinLed_New> window_;
};

TEST_F(ClientLedgerWindow, OpensOnTheYearWithEmptyGridAndDefaults) {
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO) VALUES ('F'), ('X')");
    open();
    EXPECT_EQ(boxText("Text11"), "01-12-2026");
    EXPECT_EQ(boxText("Text12"), "31-12-2026");
    EXPECT_EQ(w<QComboBox>("Combo2")->count(), 26);
    EXPECT_EQ(w<QComboBox>("Combo2")->currentText(), "");
    EXPECT_EQ(w<QComboBox>("Combo3")->currentText(), "Date");
    EXPECT_FALSE(w<QComboBox>("Combo1")->isEnabled());
    EXPECT_EQ(w<QComboBox>("Combo4")->count(), 2);
    EXPECT_TRUE(w<QCheckBox>("Check3")->isChecked());
    QTableWidget* g = w<QTableWidget>("Grid1");
    EXPECT_EQ(g->columnCount(), 8);
    // Fifteen rows are there even without a ledger; GridKeepsOneEmptyRowBelowTheEntries checks
    // when the grid grows past them.
    EXPECT_EQ(g->rowCount(), 15);
    // Column 7 carries the row key and stays out of sight. Column 3 is the value date, visible
    // here because SetUp left VALDATEINFIN at NULL.
    EXPECT_TRUE(g->isColumnHidden(7));
    EXPECT_FALSE(g->isColumnHidden(3));
    EXPECT_TRUE(window_->windowTitle().startsWith("Client Financial Ledger ( Velmora Test Broker"));

    // Order By Debit offers the direction; another order takes it away.
    QComboBox* order = w<QComboBox>("Combo3");
    order->setCurrentText("Debit");
    // Changing a combo box in code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it by hand.
    emit order->activated(order->currentIndex());
    EXPECT_TRUE(w<QComboBox>("Combo1")->isEnabled());
    EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), "Asc");
    order->setCurrentText("Narration");
    emit order->activated(order->currentIndex());
    EXPECT_FALSE(w<QComboBox>("Combo1")->isEnabled());
    // The direction box is emptied as well as disabled, so no earlier "Asc" stays behind for an
    // order that has no direction.
    EXPECT_EQ(w<QComboBox>("Combo1")->count(), 0);
    window_.reset();

    sql("UPDATE " + t("PARAMETERS") + " SET VALDATEINFIN = 'N'");
    open();
    EXPECT_TRUE(w<QTableWidget>("Grid1")->isColumnHidden(3)) << "value date hidden by the parameter";
}

// The cases share one window and differ from a valid request in one value each. Comparing the
// whole message list also fails if a second box follows the first.
TEST_F(ClientLedgerWindow, ShowRefusesBeforeAnyStatement) {
    fiveAccounts();
    open();
    struct Case {
        const char* name;
        QString client, from, to;
        QStringList messages;
    } cases[] = {
        {"no client", "", "01-12-2026", "31-12-2026", {"Client Code is Missing!"}},
        {"unknown client", "ZZ", "01-12-2026", "31-12-2026", {"Invalid Client!"}},
        {"impossible date", "A", "31-02-2026", "31-12-2026", {"Invalid Date"}},
        {"empty date", "A", "01-12-2026", "", {"Invalid Date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        w<QLineEdit>("Text11")->setText(c.from);
        w<QLineEdit>("Text12")->setText(c.to);
        show(c.client);
        EXPECT_EQ(boxes_.texts(), c.messages);
        // Text6 holds the opening balance after a successful Show, so an empty box means that the
        // run stopped before filling it.
        EXPECT_EQ(boxText("Text6"), "") << "no ledger built";
    }
    // A contra-restricted user is kept to client accounts.
    common::session().ContraEnable = "N";
    // The window was opened with ContraEnable "Y" and is not reopened, so the restriction has to
    // be taken from the session after opening.
    boxes_.clear();
    // The last case left the end date empty; valid dates are put back so that only the client can
    // be refused.
    w<QLineEdit>("Text11")->setText("01-12-2026");
    w<QLineEdit>("Text12")->setText("31-12-2026");
    show("BANK");
    EXPECT_EQ(boxes_.texts(), QStringList{"Invalid Client!"});
    // This refusal also empties the client box, so BANK does not stay there as if chosen.
    EXPECT_EQ(boxText("Text1"), "");
}

TEST_F(ClientLedgerWindow, ShowFillsGridBalancesAndLastMargin) {
    fiveAccounts();
    sql("UPDATE " + t("PARTYMST") + " SET MOBILENOS = '98200 00000' WHERE PAR_CODE = 'A'");
    // One margin row on the last day of the year: MARGIN 10 plus MTMVALUE 2.5 gives the 12.50
    // expected in Text13.
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, MARGIN, MTMVALUE) VALUES (?, 'A', 10, 2.5)", {kTo});
    open();
    w<QLineEdit>("Text11")->setText("011226");
    // The lower-case code has to find account A, whose name is then expected in Text2.
    show("a");
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
    EXPECT_EQ(boxText("Text11"), "01-12-2026") << "six digits normalised";
    EXPECT_EQ(boxText("Text2"), "Client A");
    EXPECT_EQ(w<QLabel>("Label19")->text(), "98200 00000");
    // The opening balance starts the running net: credits add and debits subtract. The first entry
    // credits 40.00, so its Net is -155.00 + 40.00 = -115.00.
    EXPECT_EQ(boxText("Text6"), "-155.00");
    // Cheque "0" is no cheque: the bill number shows.
    EXPECT_EQ(QStringList({cellAt(0, 0), cellAt(0, 1), cellAt(0, 2), cellAt(0, 4), cellAt(0, 5), cellAt(0, 6)}),
              QStringList({"15-12-2026", "Cheque received", "BRV1", "0.00", "40.00", "-115.00"}));
    EXPECT_EQ(cellAt(2, 2), "FDLY/A-1712");
    // Bold marks a bill number that opens something when clicked, so the font is checked on one
    // row of each kind.
    EXPECT_TRUE(w<QTableWidget>("Grid1")->item(2, 2)->font().bold());
    EXPECT_FALSE(w<QTableWidget>("Grid1")->item(1, 2)->font().bold()) << "a margin entry opens nothing";
    EXPECT_FALSE(cellAt(0, 7).isEmpty()) << "the hidden row key";
    EXPECT_EQ(w<QTableWidget>("Grid1")->rowCount(), 15);
    // The totals are shown without padding, as "40" and "35.5", while balances have two decimals.
    // They tie up with the opening balance: -155.00 + 40 - 35.5 = -150.50, the figure in Text10.
    EXPECT_EQ(boxText("Text9"), "40");
    EXPECT_EQ(boxText("Text8"), "35.5");
    EXPECT_EQ(boxText("Text10"), "-150.50");
    EXPECT_EQ(boxText("Text3"), "0.00");
    EXPECT_EQ(boxText("Text7"), "-150.50");
    EXPECT_EQ(boxText("Text13"), "12.50");

    // Refresh keeps the totals and empties the balances and the grid.
    w<QPushButton>("Command3")->click();
    EXPECT_EQ(boxText("Text1"), "");
    EXPECT_EQ(boxText("Text6"), "");
    EXPECT_EQ(boxText("Text10"), "-150.50");
    // Not the state of a new window: Combo2 is blank on opening, but reads "All Entries" after
    // Refresh.
    EXPECT_EQ(w<QComboBox>("Combo2")->currentText(), "All Entries");
    EXPECT_EQ(cellAt(0, 1), "");
}

// The row count is the larger of 15 and the entries plus one. 14 entries still fit in 15 rows with
// the last one empty, while 15 entries need a 16th.
TEST_F(ClientLedgerWindow, GridKeepsOneEmptyRowBelowTheEntries) {
    client("R");
    for (int n : {14, 15}) {
        SCOPED_TRACE(n);
        // Without this the second round would add its 15 entries to the first round's 14, and both
        // the row count and the final Net would be off.
        sql("DELETE FROM " + t("PARTYTRN"));
        // One credit of 1 a day from 1 December puts the entries in a known order, so the Net of
        // row n - 1 is n, for example 14.00 in row 13.
        for (int i = 1; i <= n; ++i) entry({.party = "R", .date = QDate(2026, 12, i), .credit = "1", .billNo = "JV"}, "V");
        open();
        show("R");
        EXPECT_EQ(w<QTableWidget>("Grid1")->rowCount(), n == 14 ? 15 : 16);
        EXPECT_EQ(cellAt(n - 1, 6), QString::number(n) + ".00");
        EXPECT_EQ(cellAt(n, 1), "");
    }
}

// A bill number of a ten-character client (bold: it opens the bill) shows whole in the window as
// wide as a 1024x768 screen, however the window is resized.
TEST_F(ClientLedgerWindow, BillNumbersShowWhole) {
    client("CLNT000001");
    entry({.party = "CLNT000001", .date = QDate(2026, 12, 17), .credit = "4935.59", .billNo = "FDLY/CLNT000001-1612"}, "F", "S");
    entry({.party = "CLNT000001", .date = QDate(2026, 12, 18), .debit = "5064.41", .billNo = "JV"}, "V");
    open();
    window_->resize(1000, 700);
    // This is the widget's own show(), which puts the window on screen so that resizing lays out
    // its grid; the next line is the fixture's show(), which runs the ledger.
    window_->show();
    show("CLNT000001");
    auto* grid = w<QTableWidget>("Grid1");
    // Fatal checks, because the widths below are measured with this cell's text and font: a
    // missing item would be dereferenced, and a plain font would give too small a width.
    ASSERT_EQ(cellAt(0, 2), "FDLY/CLNT000001-1612");
    ASSERT_TRUE(grid->item(0, 2)->font().bold());
    // Shrinks the window and widens it again, so that a column squeezed at 700 and not restored at
    // 1000 would be caught.
    for (const int wide : {1000, 700, 1000}) {
        SCOPED_TRACE(wide);
        window_->resize(wide, 700);
        // Lets pending layout work run, so the widths are read after the resize has reached the
        // grid.
        QApplication::processEvents();
        const QFontMetrics bold(grid->item(0, 2)->font());
        EXPECT_GT(grid->columnWidth(2), bold.horizontalAdvance(cellAt(0, 2)));
        // The hint includes the cell's margins, which the bare text width leaves out. The cast is
        // needed because QTableView redeclares sizeHintForColumn as protected, while it is public
        // in QAbstractItemView.
        EXPECT_GE(grid->columnWidth(2), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(2));
    }
}

TEST_F(ClientLedgerWindow, PrintWritesTheLedgerAndExcelWritesTheGrid) {
    fiveAccounts();
    open();
    show("A");
    boxes_.clear();
    w<QPushButton>("Command4")->click();
    QFile report(home("report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    // Latin-1 maps each byte to one character, so control codes in the report cannot upset the
    // searches. The golden file is compared with the raw bytes instead.
    const QString printed = QString::fromLatin1(bytes);
    EXPECT_TRUE(printed.contains("FDLY/A-1712"));
    EXPECT_TRUE(printed.contains("***Opening Balance"));
    EXPECT_FALSE(printed.contains("Client B")) << "the client's ledger only";
    // Byte for byte: CR LF, the control codes, form feeds and trailing blanks.
    QFile golden(QStringLiteral(LEDGERS_GOLDEN "/client_ledger_print.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, golden.readAll()) << printed.toStdString();

    boxes_.clear();
    window_->exportToExcel();
    const QString path = home("A_FinLedger.xls");
    // The file name is made from the client code, here A, which is why a code that cannot be part
    // of a file name matters further down.
    EXPECT_EQ(boxes_.texts(), QStringList{"File Export to " + path});
    const QMap<QString, QString> cells = readXlsxCells(path);
    EXPECT_EQ(cells.value("A1"), "Date");
    EXPECT_EQ(cells.value("G1"), "Net");
    // The headings take row 1, so grid row 0 becomes sheet row 2 and this bill number, in grid row
    // 2 and column 2, lands in C4.
    EXPECT_EQ(cells.value("C4"), "FDLY/A-1712");
    EXPECT_FALSE(cells.contains("H1")) << "the hidden key stays out";

    // A code that is no file name writes nothing.
    boxes_.clear();
    // Joined to the folder, this code would point outside it. One message is required and it must
    // not be the success text; its exact wording is left open.
    w<QLineEdit>("Text1")->setText("../A");
    window_->exportToExcel();
    ASSERT_EQ(boxes_.texts().size(), 1);
    EXPECT_FALSE(boxes_.texts().first().startsWith("File Export to"));
}

// The bill windows as test openers: each call is recorded as "opener key=value ...".
QStringList& opened() {
    // A static list outlives each test, so the recorders can append to it without holding on to a
    // fixture. Its calls also carry over, hence the clear() before each click.
    static QStringList calls;
    return calls;
}
// QVariantMap iterates in key order with capitals before small letters, so a call always reads
// V_SettNo, exchange, v_BillNo, v_billdate, v_client. The expected strings below depend on that
// order.
void recordOpeners() {
    for (const char* name : {"clfinled_MTMEXP", "clfinled_combills", ledgers::kNfoBillOpener})
        kit::registerOpener(QLatin1String(name), [name](QWidget*, const QVariantMap& in) {
            QStringList parts{QLatin1String(name)};
            for (auto i = in.begin(); i != in.end(); ++i) parts << i.key() + "=" + i.value().toString();
            opened() << parts.join(' ');
            return QVariant();
        });
}

TEST_F(ClientLedgerWindow, DrillDownOpensTheBillOfTheStoredBillNumber) {
    // Comes before any click, so that the clicks reach the recorders and not real bill windows.
    recordOpeners();
    sql("CREATE TABLE IF NOT EXISTS " + t("FOMNUFILENEW") +
        " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5), MNUTYPE varchar(1))");
    sql("DELETE FROM " + t("FOMNUFILENEW"));
    common::session().LoginUserId = "U1";
    common::session().GroupSecurity.clear();
    client("CL");
    const QDate d = QDate(2026, 12, 2);
    // Rows in date order: 0 FDLY of BFO, 1 FEXP posted for BSLB, 2 DLV, 3 NFO bill, 4 voucher,
    // 5 FSTT, 6 a penalty shown as "DLV1-", 7 MTM of a settlement without letter.
    const struct {
        const char* bill;
        const char* settNo;
        const char* segment;
        const char* trnType;
    } rows[] = {{"FDLY/CL-0112", "X123", nullptr, "F"}, {"FEXP/CL-0212", "T2024001", "BSLB", "F"},
                {"DLV1/CL-0312", "N2024001", nullptr, nullptr}, {"NFO/CL-0412", nullptr, nullptr, "F"},
                {"JV5", nullptr, nullptr, "V"}, {"FSTT", "F", nullptr, nullptr},
                {"PEN/CL-0712", "N1", nullptr, nullptr}, {"OPTDLY/CL-0812", nullptr, nullptr, "F"}};
    int day = 1;
    // Each row gets its own day, 1 to 8 December, so the grid order matches the array and the row
    // numbers in the cases below stay valid. VALUE_DATE is 2 December throughout, and that is the
    // date expected as v_billdate.
    for (const auto& r : rows) {
        const QDate w(2026, 12, day++);
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, TR_DATE, VALUE_DATE, BILLNO, SETTNO, SEGMENT, TRN_TYPE, DEBIT) "
                                             "VALUES ('CL', ?, ?, ?, ?, ?, ?, ?, 1)",
            {w, w, d, text(r.bill), text(r.settNo), text(r.segment), text(r.trnType)});
    }
    sql("INSERT INTO " + t("INSP_PARA") + " (COLUMNLIST, HIDE) VALUES ('Penality Posting', 'Y')");
    open();
    show("CL");
    QTableWidget* g = w<QTableWidget>("Grid1");
    const QString common = " v_billdate=02-12-2026 v_client=CL";
    struct Case {
        // Expected exchange by row: settlement X123 gives BFO, N2024001 gives NFO, a segment of
        // BSLB is used as it is, and no settlement gives NFO. The NFO bill is opened without an
        // exchange. Column 1 and the empty row 9 open nothing.
        int row, column;
        QStringList calls;
        QString exchange;
    } cases[] = {
        {0, 2, {"clfinled_MTMEXP V_SettNo=X123 exchange=BFO v_BillNo=FDLY/CL-0112" + common}, "BFO"},
        {1, 2, {"clfinled_MTMEXP V_SettNo=T2024001 exchange=BSLB v_BillNo=FEXP/CL-0212" + common}, "BSLB"},
        {2, 2, {"clfinled_combills V_SettNo=N2024001 exchange=NFO v_BillNo=DLV1/CL-0312" + common}, "NFO"},
        {3, 2, {QStringLiteral("LedgerNfoBill v_BillNo=NFO/CL-0412") + common}, ""},
        {5, 2, {}, ""},
        {6, 2, {}, ""},
        {7, 2, {"clfinled_MTMEXP V_SettNo= exchange=NFO v_BillNo=OPTDLY/CL-0812" + common}, "NFO"},
        {0, 1, {}, ""},
        {9, 2, {}, ""},
    };
    for (const Case& c : cases) {
        // Row and column in one number: 72 is row 7, column 2.
        SCOPED_TRACE(c.row * 10 + c.column);
        opened().clear();
        boxes_.clear();
        // Text14 shows the exchange of the last drill-down; a value left by the case before would
        // hide whether this click wrote one.
        w<QLineEdit>("Text14")->clear();
        emit g->cellClicked(c.row, c.column);
        EXPECT_EQ(opened(), c.calls);
        EXPECT_EQ(boxText("Text14"), c.exchange);
        EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
    }
    EXPECT_EQ(cellAt(6, 2), "DLV1-0712") << "the penalty rewrite on screen";

    // A voucher: the rights and the voucher-edit switch, nothing opened.
    sql("UPDATE " + t("PARAMETERS") + " SET VOUEDIT_DIS = 'Y'");
    struct Voucher {
        // The message appears only once the rights have let the user through, so "0000" gives it,
        // while "1000" is stopped by its first flag and stays silent. The window stays open
        // throughout, so the rights must be read after opening.
        const char* loginRecord;
        const char* rights;
        QStringList messages;
    } vouchers[] = {{"05", "0000", {"Voucher Editing Not Allowed"}}, {"00", nullptr, {}}, {"05", "1000", {}},
                    // Rights fail closed: no row, or a lock flag other than "0", stops before the switch.
                    {"05", nullptr, {}}, {"05", "X000", {}}};
    for (const Voucher& v : vouchers) {
        SCOPED_TRACE(v.loginRecord);
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        // A null rights value means that no row exists for the user, which is a different case
        // from a row with a lock flag.
        if (v.rights) sql("INSERT INTO " + t("FOMNUFILENEW") + " (MNUNAME, USERID, SECTYPE) VALUES ('Voucher Entry', 'U1', ?)", {text(v.rights)});
        common::session().LoginRecordId = v.loginRecord;
        opened().clear();
        boxes_.clear();
        emit g->cellClicked(4, 2);
        EXPECT_EQ(boxes_.texts(), v.messages);
        EXPECT_TRUE(opened().isEmpty());
    }

    // The "Financial Voucher List" switch turns the drill-down off.
    sql("INSERT INTO " + t("INSP_PARA") + " (COLUMNLIST, HIDE) VALUES ('Financial Voucher List', 'Y')");
    // The old window and its grid are destroyed here, so g must not be used any more and the grid
    // is looked up again. Cell (0, 2) did open a bill before the switch was set.
    open();
    show("CL");
    opened().clear();
    emit w<QTableWidget>("Grid1")->cellClicked(0, 2);
    EXPECT_TRUE(opened().isEmpty());
}

}  // namespace
