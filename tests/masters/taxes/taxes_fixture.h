#pragma once
// A suite on its own company database: the session points at it, and the trade, bill, statement
// and tax tables start empty for each test. One small day of trades (16-12-2026, NFO):
//   A001  sale of 100 at 50.00 (brokerage 120.00, passive), buy of 40 at 52.00 (brokerage -30.00,
//         active), a BF row of 10 at 49.00 and its CF row, on a contract expiring 31-12-2026;
//   B002  on a contract expiring that day: a sale of 10 at 100.00 and CL rows of book types 01 and RL;
//   C003  an option sale, and an exercise (EX) and an assignment (AS) on the expiry day.
// Other clients are added by the tests that need them.

#include <QDate>
#include <QString>

#include "common/session.h"
#include "masters/taxes/bill_charges.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace taxestest {

inline const QDate kDay{2026, 12, 16};
inline const QDate kLater{2026, 12, 31};

struct Trade {
    QString client;
    double qty;
    double price;
    QString status = QStringLiteral("11");
    QDate expiry = kLater;
    QString type = QStringLiteral("FUTSTK");
    double strike = 0;
    QVariant brok = {};
    QString optionType = QStringLiteral("FX");
    QString apflag = QStringLiteral("0");
    QString booktype = QStringLiteral("RL");
    QVariant settno = QStringLiteral("SL0001");
    QString table = QStringLiteral("SLBTRNMAST");
    QDate date = kDay;
};

class TaxesSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
    }
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "FOCTRNMAST", "FOBILL", "FOCBILL", "STTFILEFO", "STTFILEFOC", "TAXMASTER",
                                  "TAX_DETAIL", "STAXMASTER", "PARTYMST", "PARTYMST_FIXES", "BRANCHMST", "STATEMST"})
            sql("DELETE FROM " + t(table));
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'M999', FOSTTONBILLEFFECTDATE = NULL, FOSTAMPONBILLEFFECTDATE = NULL, "
            "INCL_SERV_TAX3 = 'Y', FONSETAX = NULL, ACTIVEAPPLY = 'N', FOSTAMPDUTYROUND = NULL, MINSTAMPBILL = 'N', "
            "STAXFORCEDATE = DATE '2026-06-01', STAXPER8 = 15, STAXPER = 18, DEF_STCODE = '27'");
        sql("UPDATE " + t("PARAMETERS") + " SET FOSTTROUND = 'N', STTPAYENABLEFO = 'N', OPTSTTCHANGEDATE = DATE '2008-06-01'");
        for (const char* c : {"A001", "B002", "C003"}) client(c);
        trade({"A001", -100, 50.00, "11", kLater, "FUTSTK", 0, 120.00, "FX", "1"});
        trade({"A001", 40, 52.00, "11", kLater, "FUTSTK", 0, -30.00, "FX", "0"});
        trade({"A001", 10, 49.00, "BF"});
        trade({"A001", -10, 49.00, "CF"});
        trade({"B002", -10, 100.00, "11", kDay});
        trade({"B002", 5, 100.00, "CL", kDay, "FUTSTK", 0, {}, "FX", "0", "01"});
        trade({"B002", 5, 100.00, "CL", kDay, "FUTSTK", 0, {}, "FX", "0", "RL"});
        trade({"C003", -100, 10.00, "11", kLater, "OPTSTK", 200, {}, "CE"});
        trade({"C003", -100, 10.00, "EX", kDay, "OPTSTK", 200, {}, "CE"});
        trade({"C003", 50, 4.00, "AS", kDay, "OPTSTK", 100, {}, "PE"});
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    // A client with its settings row for the exchange (charges on unless the test turns them off).
    static void client(const QString& code, const QString& exchange = QStringLiteral("NFO")) {
        if (!db::exists(db(), "SELECT 1 FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {code}))
            sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES (?, ?)", {code, "Client " + code});
        sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, FOBROKFLAG, FOSTAX, FONSETAX, FOSTT, "
            "STAMPDUTYAPPLIED) VALUES (?, ?, 'C', 'Y', 'Y', 'Y', 'Y')",
            {code, exchange});
    }
    static void setting(const QString& code, const QString& column, const QVariant& v) {
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET " + column + " = ? WHERE PAR_CODE = ?", {v, code});
    }
    static void trade(const Trade& x) {
        sql("INSERT INTO " + t(x.table.toLatin1().constData()) +
                " (TRADE_DATE, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, "
                "TRN_QTY, TRADESTATUS, TRN_BROK, APFLAG, BOOKTYPE, SLBSETTNO, EXCHANGE) "
                "VALUES (?, ?, ?, 'ABC', ?, ?, ?, ?, ?, ?, ?::numeric, ?, ?, ?, 'NFO')",
            {x.date, x.client, x.type, x.expiry, x.strike, x.optionType, x.price, x.qty, x.status, x.brok, x.apflag,
             x.booktype, x.settno});
    }
    static void taxDetail(const QString& type, const QString& roundOff = "N", const QString& onExp = "N",
                          const QString& gst = {}, const QString& exchange = "FO") {
        sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION, CONTROLAC, ROUNDOFF, ONEXP, GST) "
            "VALUES (?, ?, ?, 'CTRL', ?, ?, ?)",
            {exchange, type, type, roundOff, onExp, gst});
    }
    struct Rate {
        QString type;
        QString code = QStringLiteral("ZZZZZZ");
        QVariant taxPer = {};
        QVariant futPer = {};
        QVariant optPer = {};
        QVariant min = {};
        QVariant max = {};
        QString spFlag = QStringLiteral("SP");
        QString sep = QStringLiteral("000");
        QString codeType = QStringLiteral("CLIENT");
        QString roundOff = QStringLiteral("N");
    };
    static void rate(const Rate& r) {
        sql("INSERT INTO " + t("TAXMASTER") + " (EXCHANGE, TAXTYPE, CLIENTCD, DATEFROM, DATETO, TAXPER, FUTPER, OPTPER, "
            "MIN_TAX, MAX_TAX, SPFLAG, SEP_TAX3, CODETYPE, ROUNDOFF) VALUES ('FO', ?, ?, DATE '2000-04-01', "
            "DATE '2050-12-31', ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?, ?)",
            {r.type, r.code, r.taxPer, r.futPer, r.optPer, r.min, r.max, r.spFlag, r.sep, r.codeType, r.roundOff});
    }

    static taxes::BillContext context(const QString& billType = "FDLY", bool expiryDay = false) {
        taxes::BillContext c;
        c.schema = taxes::Schema::ofSession();
        c.in.billDate = kDay;
        c.in.postingDate = kDay;
        c.in.billType = billType;
        c.in.expiryDay = expiryDay;
        c.in.serviceTaxRate = 18;
        c.params = taxes::loadTaxParameters(c.schema, "NFO", common::session().CompanyName);
        return c;
    }
    static double num(const taxes::Decimal& d) { return db::decimalToDouble(d); }
};

}  // namespace taxestest
