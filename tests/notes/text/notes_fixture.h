/*
 * Gives the note tests a GoogleTest base class that points the program's session at the test
 * schema and its report at a temporary folder. Suite set-up does this once for a test class; SetUp
 * then clears the working tables and resets the parameters before each test. A test inserts its
 * rows through the static helpers, which go through sql() with table names qualified by t(), runs
 * the code under test, and reads report.txt back or compares it with a golden file. The
 * connection, the session and the folder are shared by the tests of a suite, so what a test
 * changes outside the tables and columns SetUp resets stays changed.
 */
#pragma once
// A company database for the text contract notes: the firm's parameters (service tax 12.36 %, the
// stamp-duty and service-tax accounts), and helpers for clients, trades, contract rows, ledger
// rows, bills and STT rows. report.txt goes to a temporary program folder.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "support/db_fixture.h"

namespace notestest {

// Golden files and literals such as "03-06" in the tests depend on this date. It lies after the
// STAXFORCEDATE set in SetUp and before the fixed expiry of 27 June 2013.
inline const QDate kDay{2013, 6, 3};

// NOTES_TEXT_GOLDEN must be defined by the build as a string literal, since it is joined to the
// slash at compile time.
inline QString golden(const QString& name) { return QStringLiteral(NOTES_TEXT_GOLDEN "/") + name; }

// One trade leg of SLBTRNMAST (or FOCTRNMAST); a negative quantity sells.
struct Trade {
    // Tests fill this struct with designated initializers, which must follow the declaration
    // order; moving a field breaks those calls.
    QString client;
    QDate day = kDay;
    qint64 tradeNo = 1;
    int qty = 100;
    QString price = QStringLiteral("12.5");
    // A QVariant, unlike the text fields, so that a test can pass an SQL NULL; exchange is one for
    // the same reason.
    QVariant brok = QStringLiteral("2.5");
    QString security = QStringLiteral("OPTSTKINFY27JUN2013");
    QString instrument = QStringLiteral("OPTSTK");
    QVariant exchange = QStringLiteral("NFO");
    QString status = QStringLiteral("11");
    QString time = QStringLiteral("10:15:00");
    QString option = QStringLiteral("CE");
    QString strike = QStringLiteral("1500");
    QString book = QStringLiteral("SLBTRNMAST");
};

class NotesSuite : public testsupport::DbSuite {
protected:
    // Called once for each test class that derives from this one. The base goes first here and
    // last in the tear-down, so the session's borrowed connection is set and dropped while the
    // base set-up stands.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        home_ = new QTemporaryDir;
        qputenv("VELMORA_HOME", home_->path().toUtf8());
    }
    static void TearDownTestSuite() {
        qunsetenv("VELMORA_HOME");
        delete home_;
        home_ = nullptr;
        // The session's copy of the handle is dropped before the base tears down, because Qt
        // expects no copies in use when a connection is removed.
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }

    void SetUp() override {
        for (const char* name : {"SLBTRNMAST", "FOCTRNMAST", "PARTYMST", "FOPARTYCONT", "FOCPARTYCONT", "PARTYTRN", "STTFILEFO",
                                 "STTFILEFOC", "FOBILL", "CUST_FOCHARGES"})
            sql("DELETE FROM " + t(name));
        // The parameter tables are updated, not refilled, so their rows must already exist.
        // Clearing FOCONTINITDATE here and in PARA_FIXES undoes a series start date set by an
        // earlier test.
        sql("UPDATE " + t("PARA") +
            " SET FOCONTINITDATE = NULL, STAXPER = 12.36, STAXPER8 = 10.30, STAXFORCEDATE = DATE '2012-04-01', "
            "STAMPDUTYCONTROL = 'STAMP', STAXCD = 'STX', PANNO = 'AAACV1234F'");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCONTINITDATE = NULL");
        sql("UPDATE " + t("PARAMETERS") + " SET CONTLINE = NULL");
        // Without this a test could read the report of the test before it.
        QFile::remove(reportPath());
    }

    static void client(const QString& code, const QString& name, const QString& branch = QStringLiteral("HO"),
                       const QVariant& group = {}, const QString& add1 = QStringLiteral("4 Hill Road")) {
        sql("INSERT INTO " + t("PARTYMST") +
                " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, CITY, STATE, PINCODE, PHNOS, ITAXNO, BRANCHIND, "
                "GROUPCLIENT, FOCONTGEN, CONTGEN, PRINTTAGS) VALUES (?, ?, ?, 'Bandra', NULL, 'West', 'Mumbai', 'MH', '400050', "
                "'98200 11223', 'ABCPS1234K', ?, ?, 'Y', 'N', NULL)",
            {code, name, add1, branch, group});
    }
    // The sign of the quantity sets the side: above zero writes BUYSELLIND "1", otherwise "2", and
    // TRN_QTY keeps its sign. SYMBOL and the expiry are fixed, so another security differs in
    // SECURITYNAME alone.
    static void trade(const Trade& x) {
        sql("INSERT INTO " + t(x.book.toLatin1().constData()) +
                " (TRADE_DATE, EXCHANGE, CLIENTCODE, TRADESTATUS, TRADE_TIME, ORDERNO, ORDER_TIME, TRADENO, SECURITYNAME, SYMBOL, "
                "EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRN_QTY, TRADEPRICE, TRN_BROK, NETPRICE, INSTRUMENT_TYPE, BUYSELLIND) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, 'INFY', DATE '2013-06-27', ?::numeric, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?, ?)",
            {x.day, x.exchange, x.client, x.status, x.time, x.tradeNo + 9000, x.time, x.tradeNo, x.security, x.strike, x.option, x.qty,
             x.price, x.brok, x.price, x.instrument, x.qty > 0 ? "1" : "2"});
    }
    static void contract(const QString& code, const QDate& day, const QString& contno, int serial, const QVariant& exchange = "NFO") {
        sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE) VALUES (?, ?, ?, ?, ?)",
            {code, day, contno, serial, exchange});
    }
    // The column argument, such as CREDIT or WNSETAX, is placed in the statement text itself and
    // so must be a real column name; the amount is bound as text and cast, which keeps its
    // decimals exact.
    static void ledger(const QString& party, const QVariant& etaxClient, const QString& bill, const char* column, const char* amount,
                       const QString& segment = QStringLiteral("NFO"), const QDate& day = kDay) {
        sql(QStringLiteral("INSERT INTO %1 (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, BILLNO, TRN_TYPE, TRN_FLAG, SEGMENT, %2) "
                           "VALUES (?, ?, ?, ?, ?, 'F', 'S', ?, ?::numeric)")
                .arg(t("PARTYTRN"), QLatin1String(column)),
            {party, etaxClient, day, day, bill, segment, QString::fromLatin1(amount)});
    }
    static void stt(const QString& code, const char* amount, const QString& exchange = QStringLiteral("NFO"), const QDate& day = kDay) {
        sql("INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TYPE, EXCHANGE, TOTALSTT) VALUES ('20', ?, ?, 'E', ?, ?::numeric)",
            {day, code, exchange, QString::fromLatin1(amount)});
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QString reportPath() { return QDir(files::programFolder()).filePath(QStringLiteral("report.txt")); }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        // A file that can't be opened reads as empty, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines (CR LF split off); a form-feed line is "\f".
    static QStringList fileLines(const QString& path) {
        QString text = QString::fromLatin1(readFile(path));
        // The last line end is cut first, since split would otherwise add an empty line: "a" and
        // "b", each ended by CR LF, must give 2 lines, not 3.
        if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    // Compares with the golden file (or writes it when VELMORA_WRITE_GOLDEN is set).
    static void expectGolden(const QString& path, const QString& name) {
        const QByteArray got = readFile(path);
        if (qEnvironmentVariableIsSet("VELMORA_WRITE_GOLDEN")) {
            // The file object lives only in this block, so it is flushed and closed before the
            // comparison below reads it back. A failed ASSERT leaves this helper, not the calling
            // test.
            QFile g(golden(name));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(got);
        }
        EXPECT_EQ(got, readFile(golden(name))) << name.toStdString();
    }

    static inline QTemporaryDir* home_ = nullptr;
};

}  // namespace notestest
