/*
 * Prepares the session, firm rows and folders for memo tests and offers helpers that insert one
 * row each. The session and the program folder are set once per suite, while tables and the memo
 * root are renewed before each test, so tests do not see each other's rows or files. options() and
 * memoPath() share root_, which is how a test finds the memo its run wrote. A test adds its
 * clients, trades and bills after SetUp, since SetUp empties those tables.
 */
#pragma once
// A company database with the rows one SLB memo reads: the firm (PARA, PARAMETERS, the stations
// 'S' and 'L' of the NSE's and the BSE's SLB, head office), two SLB settlements and one NSE rate
// settlement, and helpers for clients, trades, bills, rates and ledger entries. Memos go to a
// temporary root; the program folder (focont.log) is a temporary folder too.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/session.h"
#include "notes/html/slb_memo_run.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "support/db_fixture.h"

namespace memotest {

inline const QDate kDay{2013, 6, 3};  // a Monday of settlement SL1301

// NOTES_HTML_GOLDEN is a string literal given by the build, joined to the slash at compile time.
inline QString golden(const QString& name) { return QStringLiteral(NOTES_HTML_GOLDEN "/") + name; }

class MemoSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        // The base goes first, because the session takes its connection and owner from db() and
        // owner() right after.
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginTypedId = QStringLiteral("Op1");
        home_ = new QTemporaryDir;
        // The variable holds for the whole process, so TearDownTestSuite has to unset it again.
        qputenv("VELMORA_HOME", home_->path().toUtf8());
    }
    static void TearDownTestSuite() {
        // Unset before the folder is deleted, so that the variable never points to a folder that
        // is gone.
        qunsetenv("VELMORA_HOME");
        delete home_;
        home_ = nullptr;
        // Drops the session's copy of the connection before the base tears down; Qt complains when
        // a connection is removed while copies of it are in use.
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }

    void SetUp() override {
        // A new root for each test, so a memo found there was written by that test.
        root_ = std::make_unique<QTemporaryDir>();
        for (const char* name : {"SLBTRNMAST", "FOBILL", "PARTYTRN", "RATEFILE", "SETTFILE", "STNMAST", "BRANCHMST", "PARTYMST",
                              "DIGITAL_LOGFILE", "TAX_DETAIL"})
            sql("DELETE FROM " + t(name));
        // An UPDATE, so the PARA row has to exist already; the same holds for PARAMETERS below.
        // AUTHSIGN2 is NULL between two filled names, which gives the memo a gap in the middle of
        // the list.
        sql("UPDATE " + t("PARA") +
            " SET COMPANY = 'Velmora Broking Ltd', CONTADD1 = '12 Dalal Street', CONTADD2 = 'Fort', CONTADD3 = 'Mumbai 400001', "
            "PHNOS = '022-2200 1100', FAXNO = '022-2200 1101', EMAIL = 'office@velmora.test', PANNO = 'AAACV1234F', "
            "FOSEBIREGNNO = 'INF230000001', BFOSEBIREGNO = 'INB010000002', AUTHSIGN1 = 'R Mehta', AUTHSIGN2 = NULL, AUTHSIGN3 = 'S Iyer', PLACE = 'Mumbai', "
            "STAXPER = 12.36, STAXPER8 = 10.30, STAXFORCEDATE = DATE '2012-04-01'");
        sql("UPDATE " + t("PARAMETERS") +
            " SET GRIV_EMAIL = 'grievance@velmora.test', COMP_LOGO_URL = NULL, CORPORATE_OFFICE = 'Velmora House, Worli', "
            "COMP_OFF_NAME = 'A Rao', COMP_OFF_CONT_NO = '022-2200 1199', COMP_OFF_EMAIL = NULL, CIN_NO = 'U67120MH2001PLC000001', "
            "GSTIN = '27AAACV1234F1Z5', GSTACCODE = '997152', REGULATOR_LOGO_URL = 'https://logo.test/ai.png', "
            "MAPIN_NO = 'MAP-0042', CM_BP_ID = 'IN565001'");
        // The two stations share no identifier, so a memo that read the wrong one shows it.
        sql("INSERT INTO " + t("STNMAST") +
            " (STN_CODE, STN_NAME, MEMBERID, CMBPID, SEBINO, DPCODE, CDSLPOOLID, STAXREGNO) VALUES "
            "('S', 'NSE SLB', 'SLB0042', 'IN565001', 'INE230000099', '10020030', '1203450000001234', 'AAACV1234FST001'), "
            "('L', 'BSLB', 'BSL0077', 'IN566002', 'INB230000088', '20030040', '1203450000005678', 'AAACV1234FST002')");
        sql("INSERT INTO " + t("BRANCHMST") +
            " (CODE, ADD1, ADD2, ADD3, ADD4, PHNOS, FAX) VALUES ('HO', '12 Dalal Street', 'Fort', 'Mumbai', '400001', "
            "'022-2200 1100', NULL)");
        // The two SLB periods adjoin without overlapping: 3 and 4 June belong to SL1301, 5 to 7
        // June to SL1302. NN1305 covers only kDay, the day rate() writes for.
        sql("INSERT INTO " + t("SETTFILE") +
            " (SETTNO, PERIODFROM, PERIODTO) VALUES ('SL1301', DATE '2013-06-03', DATE '2013-06-04'), "
            "('SL1302', DATE '2013-06-05', DATE '2013-06-07'), ('NN1305', DATE '2013-06-03', DATE '2013-06-03')");
        // The only levy with a narration; its ampersand makes missing escaping visible.
        sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('SLB', 'TAX2', 'Levy & Cess')");
    }

    // The window's state for a memo of SLB in the new format.
    notes::MemoOptions options() const {
        // The rate settlement has to match the one rate() inserts, or the closing prices are not
        // found under it.
        notes::MemoOptions o;
        o.exchange = QStringLiteral("SLB");
        o.rateSettlement = QStringLiteral("NN1305");
        o.root = root_->path();
        o.logoSource = QStringLiteral("https://logo.test/velmora.png");
        o.companyName = QStringLiteral("Velmora Broking Ltd");
        return o;
    }

    static void client(const QString& code, const QVariant& name, const QVariant& email = {}) {
        // The third address line and the short name are NULL, and so is the e-mail unless a test
        // passes one.
        sql("INSERT INTO " + t("PARTYMST") +
                " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, CITY, STATE, PINCODE, PHNOS, ITAXNO, SHORTNM, "
                "EMAILNO) VALUES (?, ?, '4 Hill Road', 'Bandra', NULL, 'West', 'Mumbai', 'MH', '400050', '98200 11223', "
                "'ABCPS1234K', NULL, ?)",
            {code, name, email});
    }
    // One trade leg; a negative quantity lends.
    static void trade(const QString& code, const QDate& day, const QString& settlement, const QString& security,
                      const QString& symbol, int qty, const char* price, const char* brok, const char* netPrice,
                      qint64 orderNo, const QString& orderTime, const QString& status = QStringLiteral("11")) {
        // The amounts travel as text and are cast by the database, so 15.025 arrives exactly. The
        // trade number is the order number plus 4000, 1001 giving 5001, and the order time serves
        // as trade time too, so a second leg under the same order repeats its trade number.
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (TRADE_DATE, EXCHANGE, CLIENTCODE, SLBSETTNO, TRADESTATUS, TRADE_TIME, ORDERNO, ORDER_TIME, TRADENO, "
                "SECURITYNAME, SYMBOL, TRN_QTY, TRADEPRICE, TRN_BROK, NETPRICE, REVSETTNO, REVDATE, INSTRUMENT_TYPE) VALUES "
                "(?, 'SLB', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, 'SR1301', DATE '2013-06-28', 'FUTSTK')",
            {day, code, settlement, status, orderTime, orderNo, orderTime, orderNo + 4000, security, symbol, qty,
             QString::fromLatin1(price), QString::fromLatin1(brok), QString::fromLatin1(netPrice)});
    }
    static void bill(const QString& code, const QDate& day, const QString& billType = QStringLiteral("SLB"),
                     const char* tax1 = "0.30") {
        // billType goes only into the bill number, as in SLB/C1-0306; the exchange stays SLB. The
        // bill is dated the day after the trade day, so a memo that mixes up the two dates can be
        // told.
        sql("INSERT INTO " + t("FOBILL") +
                " (BDATE, CLIENTID, BILLNO, BILLDATE, EXCHANGE, TAX1, TAX2, STAMP, CGST, SGST, IGST, UTT, STAX, NSETAX, "
                "STTAMT, GSTREG_NO) VALUES (?, ?, ?, ?, 'SLB', ?::numeric, 0.05, 1, 0.09, 0.09, 0, 0, 0, 0.10, 0, "
                "'27ABCPS1234K1Z2')",
            {day, code, billType + "/" + code + "-" + day.toString("ddMM"), day.addDays(1), QString::fromLatin1(tax1)});
    }
    static void rate(const QString& symbol, const QVariant& series, const char* close) {
        // Day and settlement are fixed, so a symbol's rows differ just in series and close.
        sql("INSERT INTO " + t("RATEFILE") + " (RDATE, RATE_SETTNO, RATE_SYMBOL, SERIES, CLOS) VALUES (?, 'NN1305', ?, ?, ?::numeric)",
            {kDay, symbol, series, QString::fromLatin1(close)});
    }
    static void ledger(const QString& code, const QString& segment, const char* credit, const char* debit) {
        // Type F with flag S marks a bill entry, and the segment tells which exchange it belongs
        // to.
        sql("INSERT INTO " + t("PARTYTRN") +
                " (PARTY_CD, TR_DATE, TRN_TYPE, TRN_FLAG, SEGMENT, CREDIT, DEBIT) VALUES (?, ?, 'F', 'S', ?, ?::numeric, ?::numeric)",
            {code, kDay, segment, QString::fromLatin1(credit), QString::fromLatin1(debit)});
    }

    // The memo of the worked example: a borrowing of INFY and a lending of TCS, each 100 at 15
    // with brokerage 2.5, two bills of the day, rates with a duplicate EQ row and a BE-only symbol.
    static void workedExample() {
        client("C1", QStringLiteral("Shah & Sons"), QStringLiteral("c1@client.test"));
        // Brokerage 2.5 over 100 units is 0.025 each: added to the price when borrowing, 15.025,
        // and taken off when lending, 14.975.
        trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15.025", 1001, "09:15:01");
        trade("C1", kDay, "SL1301", "FUTSTKTCS27JUN2013", "TCS", -100, "15", "2.5", "14.975", 1002, "09:20:00");
        bill("C1", kDay);
        // A second bill on the same day and exchange, with a TAX1 of 0.20 against 0.30, so taking
        // one bill alone gives another figure than 0.50 for both.
        bill("C1", kDay, "SLBX", "0.20");
        rate("INFY", "EQ", "1500.5");
        rate("INFY", QVariant(), "1500.5");
        // The BE close is far from 1500.5, so a memo that took the wrong series for INFY stands
        // out.
        rate("INFY", "BE", "9");
        rate("TCS", "BE", "7");
        ledger("C1", "SLB", "10", "0");
        // An entry of another segment, large enough to show at once if it were added to the SLB
        // one.
        ledger("C1", "NFO", "999", "0");
    }

    // The helpers name tables with their owner, so they do not depend on the connection's search
    // path.
    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QString focontLog() { return files::programFile(QStringLiteral("focont.log")); }
    // The memo of the exchange: FOCN_ for SLB, BSLBFOCN_ for the BSE's BSLB.
    QString memoPath(const QString& code, const QDate& day, const QString& exchange = QStringLiteral("SLB")) const {
        const QString prefix = exchange == QLatin1String("BSLB") ? QStringLiteral("BSLBFOCN_") : QStringLiteral("FOCN_");
        // For C1 on kDay this gives 03062013/FOCN_C1_03062013.html under the root.
        return QDir(root_->path()).filePath(day.toString("ddMMyyyy") + "/" + prefix + code + "_" + day.toString("ddMMyyyy") + ".html");
    }

    // Owns the memo folder; it is deleted with its files when the fixture object goes after each
    // test.
    std::unique_ptr<QTemporaryDir> root_;
    // Static because the suite-level functions have no fixture object; it is null outside a
    // running suite.
    static inline QTemporaryDir* home_ = nullptr;
};

}  // namespace memotest
