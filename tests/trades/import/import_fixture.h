/*
 * Gives the import tests a known starting state and SQL shorthands for arranging rows and reading
 * results back. The suite sets the session once; each test then starts from emptied tables, reset
 * parameters and dropped day tables. A test that calls an import step directly prepares the day's
 * table with `staging`, fills it with `stage`, and passes the step a `context` for the same day.
 * The defaults agree with one another across these helpers, so changing one usually means changing
 * its partners.
 */
#pragma once
// A suite on its own company database with the session pointed at it: the trade book, the
// mappings, clients and contracts emptied before each test, and small builders for staged trades.

#include <QDate>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"
#include "trades/import/import_context.h"
#include "trades/import/staging.h"

namespace importtest {

// The fixture files and expected table names spell this day out (16 December 2026 gives
// FO16122026), so it can't be moved on its own.
inline const QDate kDay(2026, 12, 16);

// A control of a window by its object name.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    // This check doesn't stop the test: a missing control is reported and the null pointer is
    // still returned to the caller.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// One staged trade; empty texts are stored as NULL.
struct Trade {
    // `stage` writes quantity and side as given and derives neither from the other, so a sale
    // needs both side 2 and a negative quantity, such as -50.
    qint64 tradeNo = 1;
    qint64 orderNo = 100;
    QString userId = QStringLiteral("U1");
    QString orgClientId = QStringLiteral("O1");
    QString tmId = QStringLiteral("12345");
    QString clientCode;
    int qty = 100;
    QString side = QStringLiteral("1");
    QString price = QStringLiteral("50");
    QString netPrice = QStringLiteral("50");
    QString status = QStringLiteral("11");
    QString ctclId;
    QString remarkPro;
    QVariant cmid;
    QString impFlag;
    QString exchange = QStringLiteral("SLB");
    QDate tradeDate = kDay;
    QString tradeTime = QStringLiteral("10:00:00");
    // `stage` writes FUTSTK, INFY and 2026-12-30 as fixed values beside this name. Another name
    // here changes SECURITYNAME alone.
    QString contract = QStringLiteral("FUTSTKINFY30DEC2026");
    QVariant stageLine;  // the line of the file it was staged from
};

class ImportSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        // Set once for the suite, not before each test: a test that points `Con1` at another
        // connection must put it back.
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
        // Made at connection by the session's schema steps.
        if (!db::tableExists(db(), owner(), QStringLiteral("SLBCTRNMAST")))
            sql(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WITH NO DATA").arg(t("SLBCTRNMAST"), t("SLBTRNMAST")));
    }
    // Some tests call this again for each case of a loop, so it has to work on a database that
    // already holds a case's rows and tables.
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "SLBCTRNMAST", "FOTRNMAST", "FOCTRNMAST", "FOBRANCHFILE", "PARTYMST",
                                  "PARTYMST_FIXES", "CONTRACTS", "FOINSTRUMENTS", "FOREVERSE_CODE"})
            sql("DELETE FROM " + t(table));
        // The exchange legs' account of the runs here is every exchange's clearing member.
        sql("UPDATE " + t("PARA_FIXES") + " SET TRFMAIN = 'N', FODATELOCKNEW = NULL, FOCMID = 'BRK'");
        // BRK is also the broker code that `context` sets; the two must stay equal.
        sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'N', FOCMID = 'BRK'");
        // Matches a known prefix followed by exactly eight digits, so fo16122026 is found and
        // fotrnmast is not. A staging table with a new prefix would outlive its test until the
        // prefix is added here.
        db::Query q(db(), QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = lower(?) "
                                         "AND table_name ~ '^(slbfo|fo|bsefo|bslb|debt)[0-9]{8}$'"),
                    {owner()});
        // The names are gathered first, so no table is dropped while the catalogue query is still
        // being read.
        QStringList stale;
        while (q.next()) stale << q.text(0);
        for (const QString& s : stale) sql("DROP TABLE " + t(s.toUpper()));
    }

    static QString t(const QString& table) { return db::qualified(owner(), table); }
    static QString t(const char* table) { return t(QString::fromLatin1(table)); }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    // Returns the first selected column only. Row order is the statement's, so a comparison of
    // several rows needs an ORDER BY.
    static QStringList column(const QString& statement, const QVariantList& args = {}) {
        db::Query q(db(), statement, args);
        QStringList out;
        while (q.next()) out << q.text(0);
        return out;
    }

    static trades::ImportContext context(const QString& exchange = QStringLiteral("SLB")) {
        trades::ImportContext c = trades::ImportContext::fromSession();
        c.tradeDate = kDay;
        c.exchange = exchange;
        c.proAccount = QStringLiteral("PRO1");
        c.brokerCode = QStringLiteral("BRK");
        c.memberId = QStringLiteral("12345");
        return c;
    }
    // The day's staging table of the exchange, prepared.
    static QString staging(const QString& exchange = QStringLiteral("SLB"), const QDate& day = kDay) {
        // The name comes back without its schema, as `stage` expects it; SLB on `kDay` gives
        // SLBFO16122026.
        const QString name = trades::stagingTableName(exchange, day);
        trades::prepareStagingTable(db(), owner(), name);
        return name;
    }
    static void stage(const QString& table, const Trade& r) {
        // STAGE_LINE comes last among the columns, placeholders and arguments, and the same test
        // adds it to all three. Without a line number the column is left out, and the table's own
        // default applies.
        sql("INSERT INTO " + t(table) +
                " (TRADENO, ORDERNO, USERID, ORGCLIENTID, TMID, CLIENTCODE, TRN_QTY, BUYSELLIND, TRADEPRICE, NETPRICE, "
                "TRADESTATUS, TRN_CTCLID, REMARKPRO, CMID, IMP_FLAG, EXCHANGE, TRADE_DATE, TRADE_TIME, SECURITYNAME, "
                "INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SLBSETTNO, BROKROUND" + QString(r.stageLine.isValid() ? ", STAGE_LINE" : "") +
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'FUTSTK', 'INFY', DATE '2026-12-30', 'SL001', 0" +
                QString(r.stageLine.isValid() ? ", CAST(? AS bigint)" : "") + ")",
            QVariantList{r.tradeNo, r.orderNo, r.userId, r.orgClientId, r.tmId, r.clientCode, r.qty, r.side, r.price, r.netPrice, r.status,
                         r.ctclId, r.remarkPro, r.cmid, r.impFlag, r.exchange, r.tradeDate, r.tradeTime, r.contract} +
                (r.stageLine.isValid() ? QVariantList{r.stageLine} : QVariantList{}));
    }
    static void party(const QString& code, const QString& pan = {}, const QString& shortName = {}) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, ITAXNO, SHORTNM) VALUES (?, ?, ?, ?)", {code, code + " Name", pan, shortName});
    }
    // Tests fill this by member name, which C++ accepts only in declaration order. A row for
    // another exchange must name it, since SLB is the default.
    struct Branch {
        QString branchCode{}, ctclId{}, prefix{}, proClient{}, clientId{}, recordType{}, exchange = QStringLiteral("SLB"), brokerCode{};
    };
    static void branch(const Branch& b) {
        sql("INSERT INTO " + t("FOBRANCHFILE") + " (BRANCHCODE, CTCLID, PREFIX, PROCLIENT, CLIENTID, RECORDTYPE, EXCHANGE, BROKERCODE) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {b.branchCode, b.ctclId, b.prefix, b.proClient, b.clientId, b.recordType, b.exchange, b.brokerCode});
    }
    // Switches one exchange's row only; the next `SetUp` turns it off again.
    static void transferAtOnce(const QString& exchange = QStringLiteral("SLB")) {
        sql("UPDATE " + t("PARA_FIXES") + " SET TRFMAIN = 'Y' WHERE EXCHANGE = ?", {exchange});
    }
    // Runs the step in a transaction of its own, committed when it ends without an error.
    static void inTransaction(const std::function<void()>& step) {
        db::Transaction tx(db());
        // An exception from the step skips the commit and goes on to the test.
        step();
        tx.commit();
    }
};

}  // namespace importtest
