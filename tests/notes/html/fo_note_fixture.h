/*
 * Prepares a database, a session and temporary folders for tests of the notes, and offers the
 * calls that fill them. The suite-level setup points the shared session at the test connection and
 * redirects the program folder; the per-test setup then empties the trade, bill, ledger and client
 * tables and writes the firm's rows again, so a test does not depend on what ran before it. Tests
 * then run one of the two examples and may add or update rows on top. Helpers for dated rows use
 * kDay, so a load for that day finds them, and finished notes are compared byte for byte with
 * golden files.
 */
#pragma once
// A company database with the rows the derivatives contract notes read: the firm (PARA's NFO row,
// the BFO row of PARA_FIXES, PARAMETERS, stations 'N' and 'B', head office, levy narrations) and
// helpers for clients, normal and custodian trades with their numbers, bills, ledger entries and
// STT statements. Notes go to a temporary root; focont.log to a temporary program folder.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/session.h"
#include "notes/html/cust_note_run.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "support/db_fixture.h"

namespace fotest {

// The day written into the seeded trades, numbers, bills, ledger entries and STT rows. A request
// for another day would find none of them.
inline const QDate kDay{2014, 3, 5};
// Part of the custodian contract name, where it reads 27MAR2014. It lies after kDay, so the
// contracts are still open on the day.
inline const QDate kExpiry{2014, 3, 27};

// NOTES_HTML_GOLDEN must be defined as a string literal, because it is joined with the slash at
// compile time.
inline QString golden(const QString& name) { return QStringLiteral(NOTES_HTML_GOLDEN "/") + name; }

inline QByteArray readBytes(const QString& path) {
    // A file that cannot be opened reads as empty, so a missing golden file shows as a mismatch
    // with the note and not as an error of its own.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A note compared with its golden file (NOTES_HTML_UPDATE=1 rewrites the file instead).
inline void expectGolden(const QByteArray& actual, const QString& name) {
    // Only the presence of the variable counts; setting it to 0 rewrites the files too.
    if (qEnvironmentVariableIsSet("NOTES_HTML_UPDATE")) {
        // The file object lives in this block only. Its destructor flushes and closes the file
        // before the comparison below reads it back.
        QFile g(golden(name));
        g.open(QIODevice::WriteOnly);
        g.write(actual);
    }
    EXPECT_EQ(actual, readBytes(golden(name))) << name.toStdString();
}

// One row of a note's levies table, its amount cell in either attribute order.
inline QString levyRow(const QString& label, const QString& amount, bool wide = true) {
    // Label and amount go in unescaped, so the caller passes them as they stand in the HTML. The
    // text has to match the note exactly, including the mixed case of the tags.
    return QStringLiteral("<tr><td width=40%>") + label + QStringLiteral("</td><TD>Rs.</TD>") +
           (wide ? QStringLiteral("<td align=right width=10%>") : QStringLiteral("<td width=10% align=right>")) + amount +
           QStringLiteral("</td></tr>");
}

// Base class for the note suites. Connection, session and program folder are shared by the tests
// of a suite, while the seeded rows and the output folder are renewed for each test.
class FoSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        // These static functions hide the ones of the base class, so the base setup must be called
        // by hand. It comes first because db() and owner() are used right after it.
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().CompanyName = QStringLiteral("Velmora Broking Ltd");
        home_ = new QTemporaryDir;
        // Set before a test runs, so that programFile() resolves inside the temporary folder.
        qputenv("VELMORA_HOME", home_->path().toUtf8());
    }
    static void TearDownTestSuite() {
        // Undone in reverse: the variable goes before the folder it points to is deleted, and the
        // base teardown comes last.
        qunsetenv("VELMORA_HOME");
        delete home_;
        // The pointer is one static for all suites derived from this class, so it must not keep
        // the deleted address.
        home_ = nullptr;
        // Drops the session's copy of the connection before the base class tears down. Qt expects
        // no copies to be in use when a connection is removed.
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }

    void SetUp() override {
        // Replacing the pointer gives each test an empty output root; QTemporaryDir deletes its
        // folder when it is destroyed.
        root_ = std::make_unique<QTemporaryDir>();
        // Clearing happens before a test and not after it, so rows left by a failed test do no
        // harm. PARA, PARA_FIXES and PARAMETERS are not in this list because they are updated or
        // replaced below.
        for (const char* name : {"SLBTRNMAST", "FOCTRNMAST", "FOPARTYCONT", "FOCPARTYCONT", "CUST_FOCHARGES", "FOBILL", "PARTYTRN",
                                 "STTFILEFO", "STTFILEFOC", "STNMAST", "BRANCHMST", "PARTYMST", "TAX_DETAIL", "STATEMST"})
            sql("DELETE FROM " + t(name));
        // An UPDATE without a WHERE clause: it relies on PARA already having its row and would set
        // nothing in an empty table. STAXCD names the ledger account that normalExample() credits
        // with service tax. AUTHSIGN2 is null between two filled names, so notes meet a gap in the
        // signatories.
        sql("UPDATE " + t("PARA") +
            " SET COMPANY = 'Velmora Broking Ltd', CONTADD1 = '12 Dalal Street', CONTADD2 = 'Fort', CONTADD3 = 'Mumbai 400001', "
            "PHNOS = '022-2200 1100', FAXNO = '022-2200 1101', EMAIL = 'office@velmora.test', PANNO = 'AAACV1234F', "
            "FOSEBIREGNNO = 'INF230000001', AUTHSIGN1 = 'R Mehta', AUTHSIGN2 = NULL, AUTHSIGN3 = 'S Iyer', PLACE = 'Mumbai', "
            "STAXPER = 10.30, STAXPER8 = 10.30, STAXFORCEDATE = DATE '2012-04-01', STAXCD = 'STAX', "
            "STAMPDUTYCONTROL = 'STMCTL', STAMPDUTYNARR = 'Stamp Duty', FOSTAMPONBILLEFFECTDATE = NULL, "
            "EXCH_WEBSITE = 'www.nseindia.com'");
        // Deleted and inserted again, so repeated setups leave exactly one BFO row and rows of
        // other exchanges stay untouched.
        sql("DELETE FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'BFO'");
        sql("INSERT INTO " + t("PARA_FIXES") +
            " (EXCHANGE, COMPANY, CONTADD1, CONTADD2, CONTADD3, PHNOS, FAXNO, EMAIL, PANNO, BFOSEBIREGNO, PLACE, AUTHSIGN1, "
            "STAXCD, STAMPDUTYCONTROL, STAMPDUTYNARR, EXCH_WEBSITE) VALUES ('BFO', 'Velmora Broking Ltd', '12 Dalal Street', "
            "'Fort', 'Mumbai 400001', '022-2200 1100', NULL, 'office@velmora.test', 'AAACV1234F', 'INB011111111', 'Mumbai', "
            "'R Mehta', 'STAX', 'STMCTL', 'Stamp Duty', 'www.bseindia.com')");
        // Like PARA, this table must already have its row.
        sql("UPDATE " + t("PARAMETERS") +
            " SET GRIV_EMAIL = 'grievance@velmora.test', COMP_LOGO_URL = 'https://logo.test/velmora.png', "
            "CORPORATE_OFFICE = 'Velmora House, Worli', COMP_OFF_NAME = 'A Rao', COMP_OFF_CONT_NO = '022-2200 1199', "
            "COMP_OFF_EMAIL = NULL, REGULATOR_LOGO_URL = 'https://logo.test/sebi.png'");
        sql("INSERT INTO " + t("STNMAST") +
            " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('N', 'NSE', '09876', 'AAACV1234FST001'), "
            "('B', 'BSE', '3210', 'AAACV1234FST001')");
        // HO is the address used for a client without a branch. PUN has no second line, so address
        // printing also meets a null part.
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, ADD1, ADD2, ADD3, ADD4) VALUES ('HO', '12 Dalal Street', 'Fort', 'Mumbai', "
                                               "'400001'), ('PUN', '3 FC Road', NULL, 'Pune', '411004')");
        // The narrations are filed under FO although trades and bills say NFO. TAX2 has none,
        // while bill() gives it an amount of 0.7.
        sql("INSERT INTO " + t("TAX_DETAIL") +
            " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Clearing Fee'), ('FO', 'TOTMINBROK', 'Min Brokerage'), "
            "('BFO', 'TAX1', 'BSE Fee')");
    }

    // The window's state for an All run of NFO in the normal form.
    notes::CustNoteOptions options(const QString& exchange = QStringLiteral("NFO")) const {
        notes::CustNoteOptions o;
        o.exchange = exchange;
        // Needs SetUp() to have run, since root_ is empty before that. The result is a copy, so a
        // test can change single fields for its own case.
        o.root = root_->path();
        o.allClients = true;
        o.note.logoUrl = QStringLiteral("https://logo.test/velmora.png");
        o.note.companyName = QStringLiteral("Velmora Broking Ltd");
        return o;
    }

    static void client(const QString& code, const QVariant& name, const QVariant& branch = {}) {
        // A default QVariant is bound as NULL, so leaving out the branch makes a client who gets
        // the head office address. The other details are the same for every client.
        sql("INSERT INTO " + t("PARTYMST") +
                " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, CITY, STATE, PHNOS, ITAXNO, SHORTNM, BRANCHIND, "
                "MAPIN) VALUES (?, ?, '4 Hill Road', 'Bandra', NULL, 'West', 'Mumbai', 'MH', '98200 11223', 'ABCPS1234K', NULL, ?, "
                "NULL)",
            {code, name, branch});
    }
    static void number(const char* table, const QString& code, const QString& contNo, int serial,
                       const QString& exchange = QStringLiteral("NFO")) {
        // The caller picks the table. A client may be given several rows for the day; the load
        // then takes the number with the lowest serial.
        sql("INSERT INTO " + t(table) + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE) VALUES (?, ?, ?, ?, ?)",
            {code, kDay, contNo, serial, exchange});
    }
    // One normal trade leg; a negative quantity sells.
    static void trade(const QString& code, const QString& security, const char* instrument, const QVariant& strike,
                      const QVariant& option, int qty, const char* price, const char* brok, qint64 tradeNo,
                      const QString& status = QStringLiteral("11"), const QString& exchange = QStringLiteral("NFO")) {
        // Prices and brokerage travel as text and are cast in the database, so 0.75 or 12.5 never
        // passes through a floating-point value. The side follows the sign of the quantity, which
        // is stored as given: 10 is stored with indicator 1, -10 with 2. The order number is
        // derived from the trade number, so 1001 gets 9001001.
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (TRADE_DATE, EXCHANGE, CLIENTCODE, TRADESTATUS, TRADE_TIME, ORDERNO, ORDER_TIME, TRADENO, INSTRUMENT_TYPE, "
                "SECURITYNAME, STRIKEPRICE, OPTIONTYPE, TRN_QTY, BUYSELLIND, TRADEPRICE, TRN_BROK) VALUES "
                "(?, ?, ?, ?, '10:01:02', ?, '10:00:00', ?, ?, ?, ?::numeric, ?, ?, ?, ?::numeric, ?::numeric)",
            {kDay, exchange, code, status, tradeNo + 9000000, tradeNo, QString::fromLatin1(instrument), security, strike, option,
             qty, qty > 0 ? "1" : "2", QString::fromLatin1(price), QString::fromLatin1(brok)});
    }
    // One custodian trade leg with its custodian number row.
    static void custTrade(const QString& code, const QString& symbol, const char* instrument, const char* strike,
                          const QString& option, int qty, const char* price, qint64 tradeNo) {
        // For INFY this gives OPTSTKINFY27MAR2014. Strike and option type are not part of the
        // name, so contracts that differ only in these share it.
        const QString name = QString::fromLatin1(instrument) + symbol + kExpiry.toString("ddMMMyyyy").toUpper();
        // Writes to FOCTRNMAST alone. The contract number comes from a separate custNumber() call,
        // and a trade without one stays out of the day load. No side is stored here; it shows only
        // in the sign of the quantity.
        sql("INSERT INTO " + t("FOCTRNMAST") +
                " (TRADE_DATE, CLIENTCODE, TRADESTATUS, SYMBOL, EXPIRYDATE, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, "
                "INSTRUMENT_TYPE, TRN_QTY, TRADEPRICE, TRADE_TIME, TRADENO, ORDERNO, ORDER_TIME) VALUES "
                "(?, ?, '11', ?, ?, ?, ?, ?::numeric, ?, ?, ?::numeric, '11:00:00', ?, ?, '10:59:00')",
            {kDay, code, symbol, kExpiry, name, option, QString::fromLatin1(strike), QString::fromLatin1(instrument), qty,
             QString::fromLatin1(price), tradeNo, tradeNo + 1200000000LL});
    }
    static void custNumber(const QString& code, const QString& name, const QString& option, const char* strike, const char* side,
                           const QString& contNo, int serial) {
        // Name, option type, strike and side must agree with the trade for the number to be found:
        // a trade of -50 needs a row with SELL.
        sql("INSERT INTO " + t("FOCPARTYCONT") +
                " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG) VALUES "
                "(?, ?, ?, ?, 'NFO', ?, ?, ?::numeric, ?)",
            {code, kDay, contNo, serial, name, option, QString::fromLatin1(strike), QString::fromLatin1(side)});
    }
    static void custCharges(const QString& code, const QString& name, const QString& option, const char* strike, const char* side,
                            const char* brok, const char* stax) {
        // Brokerage and tax are bound twice because the database adds them up for DEBIT, for
        // instance 8 + 0.82 = 8.82. Calling this again for the same contract and side adds a
        // second row, and the load sums the two.
        sql("INSERT INTO " + t("CUST_FOCHARGES") +
                " (TRADE_DATE, CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG, BROK, STAX, DEBIT) VALUES "
                "(?, ?, ?, ?, ?::numeric, ?, ?::numeric, ?::numeric, ?::numeric + ?::numeric)",
            {kDay, code, name, option, QString::fromLatin1(strike), QString::fromLatin1(side), QString::fromLatin1(brok),
             QString::fromLatin1(stax), QString::fromLatin1(brok), QString::fromLatin1(stax)});
    }
    static void bill(const QString& code, const QString& exchange = QStringLiteral("NFO")) {
        // The amounts are fixed, so every billed client carries the same levies; only code, bill
        // number and exchange vary.
        sql("INSERT INTO " + t("FOBILL") +
                " (BDATE, CLIENTID, BILLNO, EXCHANGE, NSETAX, STAMP, STAX, TAX1, STAX_TAX1, TAX2, TOTMINBROK, STAX_TOTMINBROK, "
                "STAX_BROK, STAX_NSETAX, STAX_STAMP) VALUES (?, ?, ?, ?, 3.5, 1, 12.36, 0.5, 0.05, 0.7, 2, 0.2, 1.03, 0.36, 0.1)",
            {kDay, code, "FDLY/" + code, exchange});
    }
    static void ledger(const QString& party, const QVariant& etaxClient, const QVariant& settno, const QVariant& segment,
                       const QVariant& flag, const QVariant& scrip, const char* credit, const char* debit) {
        // The party is the account posted to. For an entry on a tax account, etaxClient tells
        // which client it concerns; for a client's own entry it stays null.
        sql("INSERT INTO " + t("PARTYTRN") +
                " (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, TRN_TYPE, TRN_FLAG, SETTNO, SEGMENT, SCRIPCD, CREDIT, DEBIT) VALUES "
                "(?, ?, ?, ?, 'F', ?, ?, ?, ?, ?::numeric, ?::numeric)",
            {party, etaxClient, kDay, kDay, flag, settno, segment, scrip, QString::fromLatin1(credit), QString::fromLatin1(debit)});
    }
    static void stt(const char* table, const QString& code, const char* type, const QVariant& symbol, const char* total,
                    const QVariant& instrument = {}) {
        // Type 20 carries the client's total for the day and type 30 the amount of one symbol.
        // Only the total varies between calls; the other figures are filler. Strike and option
        // type are not written, so custodianExample() adds them afterwards.
        sql("INSERT INTO " + t(table) +
                " (RECORDTYPE, STTDATE, CLIENTCODE, EXCHANGE, SYMBOL, INSTRUMENT_TYPE, EXPIRYDATE, SELL_VALUE, STT_FUTURES, "
                "OPTION_SELL, STT_OPTION, TOTALSTT) VALUES (?, ?, ?, NULL, ?, ?, ?, 25000, 4.25, 0, 0, ?::numeric)",
            {QString::fromLatin1(type), kDay, code, symbol, instrument, kExpiry, QString::fromLatin1(total)});
    }

    // The normal-form example: a client with two securities on the day, a bill, ledger entries and
    // STT rows, and a second client with one trade.
    static void normalExample() {
        // The ampersand in the name gives notes a character that HTML has to escape.
        client("C1", QStringLiteral("Shah & Sons"));
        client("C2", QStringLiteral("Mira Rao"), QStringLiteral("PUN"));
        number("FOPARTYCONT", "C1", "NF000101", 101);
        number("FOPARTYCONT", "C2", "NF000102", 102);
        trade("C1", "NIFTY", "FUTIDX", {}, "FX", 10, "12.5", "1", 1001);
        trade("C1", "NIFTY", "FUTIDX", {}, "FX", -10, "13.25", "1", 1002);
        trade("C1", "RELIANCE", "OPTSTK", "1000", "CE", -100, "250", "10", 1003);
        trade("C1", "RELIANCE", "OPTSTK", "1000", "CE", 50, "0.75", "2.5", 1004);
        trade("C2", "NIFTY", "FUTIDX", {}, "FX", 5, "6000", "4", 1005);
        bill("C1");
        // Service tax is posted to the STAX account with C1 as the client concerned; the load
        // reports it as staxLedger.
        ledger("STAX", "C1", "F", "NFO", "N", {}, "1.8", "0");
        ledger("C1", {}, {}, "NFO", "F", "F&OSTM", "0", "1");
        ledger("C1", {}, {}, "NFO", "S", {}, "0", "120.5");
        // A decoy: counting the other segment would turn the net of -120.5 into 878.5.
        ledger("C1", {}, {}, "BFO", "S", {}, "999", "0");
        // The day total equals the two symbol rows that follow: 4.25 + 0.25 = 4.5.
        stt("STTFILEFO", "C1", "20", {}, "4.5");
        stt("STTFILEFO", "C1", "30", "RELIANCE", "4.25");
        stt("STTFILEFO", "C1", "30", "NIFTY", "0.25");
    }

    // The custodian example: one client, a call sold in two lots of one price (one row), a put
    // bought, each with its number, charges and STT; the same symbol and strike on both.
    static void custodianExample() {
        client("C3", QStringLiteral("Kapoor <Trust>"));
        // Must be spelled exactly as custTrade() builds it, or numbers and charges would not match
        // the trades. It serves the put as well, since the name leaves out the option type.
        const QString call = "OPTSTKINFY" + kExpiry.toString("ddMMMyyyy").toUpper();
        custTrade("C3", "INFY", "OPTSTK", "3000", "CE", -50, "40", 2001);
        custTrade("C3", "INFY", "OPTSTK", "3000", "CE", -50, "40", 2002);
        custTrade("C3", "INFY", "OPTSTK", "3000", "PE", 25, "22.5", 2003);
        custNumber("C3", call, "CE", "3000", "SELL", "CN0007", 7);
        custNumber("C3", call, "PE", "3000", "BUY", "CN0008", 8);
        // Two charge rows for one contract and side: the load has to sum them to a brokerage of 10
        // and a tax of 1.03.
        custCharges("C3", call, "CE", "3000", "SELL", "8", "0.82");
        custCharges("C3", call, "CE", "3000", "SELL", "2", "0.21");
        custCharges("C3", call, "PE", "3000", "BUY", "3", "0.31");
        stt("STTFILEFOC", "C3", "30", "INFY", "2.5", "OPTSTK");
        stt("STTFILEFOC", "C3", "20", {}, "2.5");
        // Must follow the type 30 insert above. It ties the STT to the call alone, so the put with
        // the same symbol and strike gets none.
        sql("UPDATE " + t("STTFILEFOC") + " SET STRIKEPRICE = 3000, OPTION_TYPE = 'CE' WHERE RECORDTYPE = '30'");
        // A normal-form total that differs from the custodian's 2.5, so a load reading the wrong
        // table is noticed.
        stt("STTFILEFO", "C3", "20", {}, "3");
    }

    // Table names cannot be bound as parameters, so the schema is put in front as text.
    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    // Depends on VELMORA_HOME, so it is valid only between suite setup and teardown.
    static QString focontLog() { return files::programFile(QStringLiteral("focont.log")); }
    // For kDay the folder is named 05032014. This only builds the path; nothing is created.
    QString dayFolder() const { return QDir(root_->path()).filePath(kDay.toString("ddMMyyyy")); }
    QString notePath(const QString& name) const { return QDir(dayFolder()).filePath(name); }

    // Set by SetUp(); options(), dayFolder() and notePath() dereference it without a check.
    std::unique_ptr<QTemporaryDir> root_;
    static inline QTemporaryDir* home_ = nullptr;
};

}  // namespace fotest
