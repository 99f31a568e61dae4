/*
 * Runs the portfolio window against a test database and checks the text it exports and the mails
 * it sends. Parties, trades and closing prices are inserted once for the suite, and the tests only
 * read them. Each test has a temporary home folder of its own, types the dates into the window,
 * clicks one button, and then compares the recorded messages and the files found in that folder.
 * The mail test puts a function in place of the window's sender, so no mail server takes part.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/margin/frmportfolio.h"
#include "support/db_fixture.h"

using namespace reports::margin;

namespace {

class Portfolio : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().CompanyName = QStringLiteral("Velmora Test Broker");
        // The tables are emptied first so that the rows inserted below are the only ones a report
        // can pick up.
        for (const char* table : {"SLBTRNMAST", "FODAILYPRICE", "PARTYMST"}) db::execute(db(), "DELETE FROM " + t(table));
        db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET GEMARGINPER = NULL");
        db::execute(db(), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, EMAILNO, FOGEMARGIN) VALUES "
                          "('A', 'Client A', 'a@client.test', 10), ('B', 'Client B', 'refuse@client.test', 20), ('C', 'Client C', NULL, 5)");
        // Each trade has a closing price with the same contract name, strike, option type,
        // exchange and date; A alone holds an option as well as a future.
        db::execute(db(), "INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, OPTIONTYPE, "
                          "STRIKEPRICE, TRN_QTY, TRADE_DATE, TRADESTATUS, EXCHANGE) VALUES "
                          "('A', 'FUTSTK', 'ACC', 'FUTSTKACC', '2026-12-31', 'XX', 0, 100, '2026-12-16', '11', 'NFO'), "
                          "('A', 'OPTSTK', 'ACC', 'OPTSTKACC', '2026-12-31', 'CE', 50, -10, '2026-12-16', '11', 'NFO'), "
                          "('B', 'FUTSTK', 'ACC', 'FUTSTKACC', '2026-12-31', 'XX', 0, -7, '2026-12-16', '11', 'NFO'), "
                          "('C', 'FUTSTK', 'ACC', 'FUTSTKACC', '2026-12-31', 'XX', 0, 3, '2026-12-16', '11', 'NFO')");
        db::execute(db(), "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, EXCHANGE, CLOSPRICE) VALUES "
                          "('2026-12-16', 'FUTSTKACC', 0, 'XX', 'NFO', 200), ('2026-12-16', 'OPTSTKACC', 50, 'CE', 'NFO', 4)");
    }
    // Set before the window exists, so report.txt and the Portfolio files land in this test's
    // folder and cannot be mistaken for those of another test.
    void SetUp() override { qputenv("VELMORA_HOME", home_.path().toLocal8Bit()); }
    static QString t(const char* table) { return owner() + "." + table; }
    // The name must belong to a QLineEdit of the window, because the found box is used at once.
    static void type(QWidget* w, const char* name, const QString& text) { w->findChild<QLineEdit*>(name)->setText(text); }
    QTemporaryDir home_;
};

TEST_F(Portfolio, ExportWritesTheClientwisePortfolio) {
    ui::Recorder rec;
    frmportfolio w;
    type(&w, "Text1", "16-12-2026");
    type(&w, "Text2", "16-12-2026");
    type(&w, "Text6", "A");
    type(&w, "Text4", "A");
    w.findChild<QPushButton*>("cmdExport")->click();
    EXPECT_EQ(rec.texts(), QStringList{"File Exported"});
    const QStringList lines = files::readAnsiText(QDir(home_.path()).filePath("report.txt")).split("\r\n");
    // Future: 100 * 200 = 20000, and 10 % of that is 2000. Option: the strike joins the rate and
    // the sign is dropped, 10 * (50 + 4) = 540, margin 54. The totals are 20540 and 2054.
    const QStringList golden{
        "\x1bg                                       Velmora Test Broker",
        "                                       Clientwise Portfolio",
        "",
        "--------------------------------------------------------------------------------------------------",
        "Instr  Symbol     Expiry     Opt     Strike   Net Qty  Clos.Rate      Exposure   GE %       Margin",
        "--------------------------------------------------------------------------------------------------",
        "Client : A Client A",
        "FUTSTK ACC        31-12-2026 XX        0.00       100     200.00      20000.00  10.00      2000.00",
        "OPTSTK ACC        31-12-2026 CE       50.00       -10       4.00        540.00  10.00        54.00",
        "Client Total                                                          20540.00             2054.00",
        "\f",
    };
    // Only the lines up to the form feed are compared; a file with fewer lines still fails, as mid
    // then returns a shorter list.
    EXPECT_EQ(lines.mid(0, golden.size()), golden);
}

// The client boxes stay empty, so A, B and C all come into question; C has no address and must not
// reach send.
TEST_F(Portfolio, MailingReportsTheRefusedAddressAndKeepsOnlyItsFile) {
    ui::Recorder rec;
    frmportfolio w;
    QStringList sent;
    w.send = [&](const QString& address, const QString& file, QString* error) {
        sent << address + " " + QFileInfo(file).fileName();
        if (address.contains("refuse")) {
            *error = "550 No such user here";
            // Returning false with the error filled is how a refusal reaches the window, which
            // shows the text after the client's code.
            return false;
        }
        return true;
    };
    type(&w, "Text1", "16-12-2026");
    type(&w, "Text2", "16-12-2026");
    w.findChild<QPushButton*>("cmdEmail")->click();
    EXPECT_EQ(sent, (QStringList{"a@client.test Portfolio_A.txt", "refuse@client.test Portfolio_B.txt"}));
    EXPECT_EQ(rec.texts(), QStringList{"These portfolios were not mailed; their files are kept:\nB: 550 No such user here"});
    // A's file is gone after its mail went out, while B's stays for the user to send by other
    // means.
    EXPECT_EQ(QDir(home_.path()).entryList({"Portfolio_*"}, QDir::Files), QStringList{"Portfolio_B.txt"});
    EXPECT_TRUE(files::readAnsiText(QDir(home_.path()).filePath("Portfolio_B.txt")).contains("Client : B Client B"));
    EXPECT_FALSE(files::readAnsiText(QDir(home_.path()).filePath("Portfolio_B.txt")).contains("Client A"));
}

}  // namespace
