/*
 * Prepares a database and a global session for posting tests and offers short helpers to fill and
 * query it. The suite's setup connects the session once; the setup before each test then clears
 * the tables and resets the parameters, so a test starts from known values and adds only the rows
 * it needs. The helpers are static and share the suite's one connection and schema owner.
 */
#pragma once
// A suite on its own company database with the session pointed at it: the trade book, ledger,
// securities ledger, bills and their masters emptied before each test, the parameters set to known
// values, and small builders for trades and bills.

#include <QDate>
#include <QString>
#include <functional>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "support/db_fixture.h"

namespace acposttest {

// A Wednesday.
inline const QDate kDay(2026, 12, 16);

// Describes one trade, with defaults for a stock future that expires on its own trade day.
// Quantity, price, brokerage and strike are text and are cast to numeric by the insert, so no
// double comes between the test and the database.
struct Trade {
    QString client = QStringLiteral("C1");
    QString qty = QStringLiteral("100");
    QString price = QStringLiteral("50");
    QString type = QStringLiteral("FUTSTK");
    QString symbol = QStringLiteral("INFY");
    QString contract = QStringLiteral("FUTSTKINFY16DEC2026");
    QDate expiry = kDay;
    QString status = QStringLiteral("11");
    QString brok{};
    QString exchange = QStringLiteral("NFO");
    QDate day = kDay;
    QString optionType = QStringLiteral("XX");
    QString strike{};
};

class AcPostSuite : public testsupport::DbSuite {
protected:
    // The base setup has to run first, since the connection and owner copied into the session come
    // from it. The session is global, so code that reads it works on this suite's database.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
        common::session().MachineIp = QStringLiteral("10.0.0.7");
        common::session().CompanyName = QStringLiteral("Velmora Test Broker");
        // Steps of the installer that a template made before them lacks.
        schema::Ddl ddl(db(), owner());
        ddl.ensureColumn(QStringLiteral("PARA"), QStringLiteral("DPCODE_EXP"), QStringLiteral("varchar(8)"));
    }
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "PARTYTRN", "DEMATLGR", "FIXBROKMAST", "CONTRACTS", "HOLIDAY", "FOBILL",
                                  "FOBILL_LOG", "PARTYMST", "SETTFILE", "SHAREMST", "DELV100", "DELV100_LOG", "STAXFILE",
                                  "FOSYMBOLCLOSPRICE", "SCHEMEMST"})
            sql("DELETE FROM " + t(table));
        // There is no WHERE here, so the values go into whatever rows the table holds. Expected
        // results lean on them: CM01 is the clearing member left out of the NFO checks, and 12.5
        // is the NFO service tax rate.
        sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = 'BROKNFO', FOBROKACCOUNT = NULL, MTMDAYS = 0, FODATELOCKNEW = NULL, "
                                    "FOCMID = 'CM01', FOCLGBANK = 'BANKNFO', FOSTTCONTROLACCOUNT = 'STTNFO', STAXPER = 12.5, "
                                    "BSEFO = 'Y', NSETRDID = 'N1', FOLDERS_FO = NULL, DPCODE_EXP = '120345'");
        for (const char* ex : {"BFO", "SLB", "BSLB", "DEBT"}) {
            // The rows survive from test to test, because this table is not among those emptied; a
            // row is inserted only when it is missing, then reset below.
            if (!db::exists(db(), "SELECT 1 FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = ?", {ex}))
                sql("INSERT INTO " + t("PARA_FIXES") + " (EXCHANGE) VALUES (?)", {ex});
            // Values are built from the exchange's name so that a mix-up between exchanges shows.
            // BFO gets BRKBFO, CMBFO, BNKBFO and STTBFO; BSLB gets STTBSL, as only three letters
            // follow STT. The rate is 18 here against 12.5 in the main parameters.
            sql("UPDATE " + t("PARA_FIXES") + " SET BROKACCOUNT = 'BRK' || EXCHANGE, FOCMID = 'CM' || EXCHANGE, "
                                              "FOCLGBANK = 'BNK' || EXCHANGE, FOSTTCONTROLACCOUNT = 'STT' || substr(EXCHANGE, 1, 3), "
                                              "FODATELOCKNEW = NULL, STAXPER = 18, NSETRDID = 'B' || EXCHANGE, MTMDAYS = NULL WHERE EXCHANGE = ?",
                {ex});
        }
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    // The condition becomes part of the statement as it stands, so values belong in the arguments,
    // with a question mark for each.
    static qint64 count(const char* table, const QString& where = "true", const QVariantList& args = {}) {
        return value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(t(table), where), args).toLongLong();
    }

    // The arguments follow the column list, not the order of the struct's fields; a new column
    // needs its place in both. The serial number comes from the database sequence, so trades
    // inserted later get higher numbers.
    static void trade(const Trade& x) {
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (TRADE_DATE, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, TRN_QTY, TRADEPRICE, "
                "TRADESTATUS, TRN_BROK, EXCHANGE, OPTIONTYPE, STRIKEPRICE, TRN_SLNO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?, ?::numeric, ?, ?, ?::numeric, nextval('" +
                t("SYSDBSEQUENCE") + "'))",
            {x.day, x.client, db::bindValue(x.type), x.symbol, x.expiry, x.contract, x.qty, x.price, x.status,
             db::bindValue(x.brok), x.exchange, x.optionType, db::bindValue(x.strike)});
    }
    static void contract(const QString& name, const QVariant& lotSize, const QString& exchange = QStringLiteral("NFO")) {
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE, EXCHANGE) VALUES (?, ?, ?)", {name, lotSize, exchange});
    }
    // The name is derived from the code, so C1 appears as "Name C1" in expected rows.
    static void party(const QString& code, const QString& branch = QStringLiteral("B1")) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND) VALUES (?, ?, ?)", {code, "Name " + code, branch});
    }

    // The refusal's text, or empty when the call went through.
    static QString refusal(const std::function<void()>& f) {
        // Only a refusal is caught. Another exception leaves this helper and fails the test, so it
        // cannot pass for a refusal or for success.
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return QString();
    }
};

}  // namespace acposttest
