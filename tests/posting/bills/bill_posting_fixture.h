#pragma once
// A suite on its own company database with the session pointed at it, and one SLB day
// (Wednesday 16-12-2026, contract FUTSTKINFY30DEC2026 closing at 10.50, settlement S00001, return
// settlement SR0001 from the expiry 30-12-2026):
//   C1  lends 100 at 10.00 (brokerage 20);
//   C2  borrows 100 at 10.00 and lends 40 at 11.00 (brokerage 10 and 5);
//   M1  the exchange's own clearing-member code, borrows 40 at 11.00 (no brokerage).
// The exchange posts to STAX, NSETAX, STAMP, STT and BROK; the clearing member's bill to BANK1.

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/session.h"
#include "platform/db/db.h"
#include "posting/bills/bill_posting.h"
#include "support/db_fixture.h"

namespace billtest {

inline const QDate kDay{2026, 12, 16};
inline const QDate kNext{2026, 12, 17};
inline const QDate kExpiry{2026, 12, 30};
inline const QString kSlb = QStringLiteral("SLB");
inline const QString kContract = QStringLiteral("FUTSTKINFY30DEC2026");

struct Trade {
    QString client;
    qint64 qty;
    QString price;
    QString brok = QStringLiteral("0");
    QDate day = kDay;
    QString fileType{};
    QDate expiry = kExpiry;
    QString status = QStringLiteral("11");
};

class BillPostingSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::Session& s = common::session();
        s.Con1 = db();
        s.user = owner();
        s.LoginUserId = QStringLiteral("poster");
        s.MachineIp = QStringLiteral("10.0.0.7");
        s.CompanyName = QStringLiteral("Velmora Test Broker");
    }
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "FOCTRNMAST", "SLBTRNMAST_SUMM", "FOBILL", "FOCBILL", "FOBILL_LOG", "FOCBILL_LOG",
                                  "PARTYTRN", "DEMATLGR", "CURRENT_STATUS", "STTFILEFO", "STTFILEFOC", "FODAILYPRICE",
                                  "FOSYMBOLCLOSPRICE", "SETTFILE", "SHAREMST", "PARTYMST", "PARTYMST_FIXES", "TAX_DETAIL",
                                  "TAXMASTER", "STAXMASTER", "STATEMST", "CONTRACTS", "USERFILE", "HOLIDAY", "FIXBROKMAST"})
            sql("DELETE FROM " + t(table));
        sql("INSERT INTO " + t("USERFILE") + " (USERID) VALUES ('POSTER')");
        // The interval is set for the SLB row only, as Parameters does for SLB; the NFO row keeps 0.
        sql("UPDATE " + t("PARA") + " SET MTMDAYS = 0, DEF_STCODE = NULL");
        sql("UPDATE " + t("PARA_FIXES") +
            " SET FOCMID = 'M1', FOCLGBANK = 'BANK1', STAXCD = 'STAX', STAXPAY = NULL, NSETAXCD = 'NSETAX', "
            "STAMPDUTYCONTROL = 'STAMP', FOSTTCONTROLACCOUNT = 'STT', BROKACCOUNT = 'BROK', STAXFORCEDATE = DATE '2026-01-01', STAXPER = 18, STAXPER8 = 15, "
            "FONSETAX = NULL, FODATELOCKNEW = NULL, FOSTTONBILLEFFECTDATE = NULL, FOSTAMPONBILLEFFECTDATE = NULL, FOPOSTINGPARAMETER = NULL, "
            "INCL_SERV_TAX3 = 'Y', MINBROKBILL = 'Y', MTMDAYS = 1 WHERE EXCHANGE = 'SLB'");
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET AUTOLOCKDATA = 'N', AUTOLOCKDAYS = NULL, FOSTTROUND = 'N', "
                                                "STTPAYENABLEFO = 'N', FOSTAMPINTAXMST = 'N' WHERE EXCHANGE = 'SLB'");
        for (const char* c : {"C1", "C2", "M1"}) client(c);
        trade({"C1", -100, "10.00", "20"});
        trade({"C2", 100, "10.00", "10"});
        trade({"C2", -40, "11.00", "5"});
        trade({"M1", 40, "11.00", "0"});
        price(kDay, "10.50");
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                                              "VALUES (?, 'FUTSTK', 'INFY', ?, 20, 'SLB')",
            {kContract, kExpiry});
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('SR0001', ?, ?)", {kExpiry, kExpiry});
        sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE) VALUES ('INF01', 'INFY', 'EQ', 'INE009A01021')");
    }

    static QString t(const QString& table) { return db::qualified(owner(), table); }
    static QString t(const char* table) { return t(QString::fromLatin1(table)); }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    static void client(const QString& code, const QString& exchange = kSlb) {
        if (!value("SELECT 1 FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {code}).isValid())
            sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES (?, ?)", {code, "Client " + code});
        sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, FOBROKFLAG, FOSTAX, FONSETAX, FOSTT, STAMPDUTYAPPLIED) "
                                                   "VALUES (?, ?, 'C', 'Y', 'Y', 'Y', 'Y')",
            {code, exchange});
    }
    static void trade(const Trade& x, const QString& table = QStringLiteral("SLBTRNMAST")) {
        sql("INSERT INTO " + t(table) +
                " (TRN_SLNO, TRADE_DATE, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
                "TRADEPRICE, NETPRICE, TRN_QTY, TRADESTATUS, TRN_BROK, BROKRECAL, SLBSETTNO, FILETYPE, EXCHANGE, BOOKTYPE, BOOKTYPENAME) "
                "VALUES (nextval('" + owner().toLower() + ".sysdbsequence'), ?, ?, 'FUTSTK', 'INFY', ?, 0, 'FX', ?, ?, ?, ?, ?, ?, 'Y', "
                "'S00001', ?, 'SLB', 'RL', 'RL')",
            {x.day, x.client, x.expiry, x.expiry == kExpiry ? kContract : "FUTSTKINFY" + x.expiry.toString("ddMMMyyyy").toUpper(),
             x.price, x.price, x.qty, x.status, x.brok, db::bindValue(x.fileType)});
    }
    // A control account of the exchange for each levy: "AC_" and the first five letters of its type.
    static void levyAccounts() {
        for (const char* type : {"TAX1", "TAX2", "TAX3", "TOTMINBROK", "STAMPDUTY"})
            sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, CONTROLAC) VALUES ('SLB', ?, ?)",
                {QString::fromLatin1(type), "AC_" + QString::fromLatin1(type).left(5)});
    }
    static void price(const QDate& day, const QString& close, const QString& contract = kContract) {
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
                                                 "VALUES (?, ?, 0, 'FX', ?, 'SLB')",
            {day, contract, close});
    }

    static bills::PostingRequest request(const QString& client = {}) {
        bills::PostingRequest r;
        r.exchange = kSlb;
        r.day = kDay;
        r.postingDate = kNext;
        r.carryForward = kNext;
        r.client = client;
        return r;
    }
    static bills::DayResult post(const bills::PostingRequest& r = request(), const bills::PostingQuestions& q = {}) {
        return bills::postDay(r, q);
    }

    // The rows of a table as sorted texts, without the columns that differ from run to run.
    static QStringList snapshot(const char* table, const QString& leaveOut = {}) {
        QString cols = QStringLiteral("x.*");
        if (!leaveOut.isEmpty()) cols = QStringLiteral("(to_jsonb(x) - '{%1}'::text[])").arg(leaveOut);
        return rows(QStringLiteral("SELECT %1::text FROM %2 x ORDER BY 1").arg(cols, t(table)));
    }
    // Every table a posting writes, as it stands.
    static QStringList everything() {
        QStringList all;
        for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM", "FOBILL", "FOBILL_LOG", "PARTYTRN", "DEMATLGR", "CURRENT_STATUS",
                                  "STTFILEFO", "PARA_FIXES"})
            all << QString::fromLatin1(table) << snapshot(table);
        return all;
    }
    // Debits less credits of the day's bill entries (the brokerage transfer left out).
    static QString imbalance() {
        return value("SELECT coalesce(sum(DEBIT - CREDIT), 0)::text FROM " + t("PARTYTRN") + " WHERE BILLNO LIKE 'F%/%'").toString();
    }
};

}  // namespace billtest
