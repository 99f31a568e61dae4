#pragma once
// A suite on its own company database with the session pointed at it: the trade book, slabs,
// clients, contracts and summary emptied before each test, NFO parameters set to known values,
// and small builders for trades, slabs, clients and contracts.

#include <QDate>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace brokertest {

inline const QDate kDay(2026, 12, 16);
inline const QString kDayText = QStringLiteral("16-12-2026");

struct Trade {
    QString client = QStringLiteral("C1");
    qint64 qty = 100;
    QString price = QStringLiteral("50");
    QString contract = QStringLiteral("FUTSTKINFY30DEC2026");
    QString type = QStringLiteral("FUTSTK");
    QString symbol = QStringLiteral("INFY");
    QString optionType = QStringLiteral("XX");
    QString strike = QStringLiteral("0");
    QString status = QStringLiteral("11");
    QDate day = kDay;
    QDate expiry = QDate(2026, 12, 30);
    qint64 serial = 0;  // 0: the next of the fixture's own count
    QString posting{};
    QString flag{};
    QString recal{};
    QString exchange = QStringLiteral("NFO");
};

struct Slab {
    QString client = QStringLiteral("C1");
    QString contract = QStringLiteral("All Type");
    QString symbol{};
    QString fixedBrok = QStringLiteral("0");
    QString fixMin = QStringLiteral("0");
    QString kind = QStringLiteral("Value");
    QString brokType = QStringLiteral("NN");
    QString fixedBrokSale{};
    QString lotMin{};
    QString optionExpiry{};
    QString exchange = QStringLiteral("NFO");
};

// The brokerage columns of a row, as plain decimal texts ("" for NULL).
struct Priced {
    QString brokRound, brok, netPrice, recal, brokOld, flag, qty;
};

class BrokerageSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
        common::session().CompanyName = QStringLiteral("Velmora Test Broker");
    }
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM", "FOBROKSLAB", "PARTYMST", "PARTYMST_FIXES", "CONTRACTS", "SCHEMEMST"})
            sql("DELETE FROM " + t(table));
        // A clearing member that trades nothing here (a day is not priced without one).
        sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL, MEMBER = 'Y', PREM_STRIKE_APPDATE = DATE '2007-06-01', "
                                    "BROK_STRIKEPREM = NULL, FOCMID = 'CM0'");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'CM0'");
        sql("UPDATE " + t("PARAMETERS") + " SET FO_NETRATERND = 'N', BROKONINTEXAS = 'Y'");
        serial_ = 0;
    }

    static QString t(const QString& table) { return db::qualified(owner(), table); }
    static QString t(const char* table) { return t(QString::fromLatin1(table)); }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    // A numeric text without trailing zeros, "" for NULL.
    static QString plain(const QString& text) { return text.isEmpty() ? text : db::decimalToText(db::decimalFromText(text)); }

    qint64 trade(const Trade& r) {
        const qint64 serial = r.serial ? r.serial : ++serial_;
        return value("INSERT INTO " + t("SLBTRNMAST") +
                         " (TRN_SLNO, CLIENTCODE, TRN_QTY, TRADEPRICE, NETPRICE, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, OPTIONTYPE, "
                         "STRIKEPRICE, TRADESTATUS, TRADE_DATE, EXPIRYDATE, POSTINGFLAG, BROKFLAG, BROKRECAL, EXCHANGE, TRN_BROK, BROKROUND) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0) RETURNING ROWID",
                     {serial, r.client, r.qty, r.price, r.price, r.contract, r.type, r.symbol, r.optionType, r.strike, r.status, r.day,
                      r.expiry, r.posting, r.flag, r.recal, r.exchange})
            .toLongLong();
    }
    static void slab(const Slab& s, const QDate& from = QDate(2026, 1, 1), const QDate& to = QDate(2026, 12, 31)) {
        sql("INSERT INTO " + t("FOBROKSLAB") +
                " (SLB_CLIENTCD, SLB_CONTRACT, SLB_SYMBOL, FIXEDBROK, FIXMIN, BROKTYPE, SLB_BROKTYPE, FIXEDBROKSALE, LOTMIN, "
                "OPTIONEXPIRY, EXCHANGE, SLBFROM, SLBTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {s.client, s.contract, s.symbol, s.fixedBrok, s.fixMin, s.kind, s.brokType, s.fixedBrokSale, s.lotMin, s.optionExpiry,
             s.exchange, from, to});
    }
    // A client with its row of the exchange.
    static void client(const QString& code, const QString& brokFlag = QStringLiteral("C"), const QVariant& places = 2,
                       const QString& strike = QString(), const QString& exchange = QStringLiteral("NFO")) {
        if (!value("SELECT 1 FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {code}).isValid())
            sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES (?, ?)", {code, code + " Name"});
        sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, BROKUPTODEC, BROK_STRIKEPREM, EXCHANGE) VALUES (?, ?, ?, ?, ?)",
            {code, brokFlag, places, strike, exchange});
    }
    static void contract(const QString& name, const QVariant& lot, const QString& exchange = QStringLiteral("NFO"),
                         const QDate& expiry = QDate(2026, 12, 30)) {
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE, EXCHANGE, EXPIRYDATE) VALUES (?, ?, ?, ?)", {name, lot, exchange, expiry});
    }
    static Priced priced(qint64 rowId) {
        db::Query q(db(), "SELECT BROKROUND::text, TRN_BROK::text, NETPRICE::text, BROKRECAL, TRN_BROKOLD::text, BROKFLAG, TRN_QTY::text FROM " +
                              t("SLBTRNMAST") + " WHERE ROWID = ?",
                    {rowId});
        if (!q.next()) return {};
        return {plain(q.text(0)), plain(q.text(1)), plain(q.text(2)), q.text(3), plain(q.text(4)), q.text(5), plain(q.text(6))};
    }

    // Runs `action` while another session has run `statement` and not yet committed: that session
    // commits once this one waits for a lock (or after five seconds), so a statement of the action
    // that read the rows before meets them moved when it comes to write them.
    static void whileAnotherWrites(const QString& statement, const QVariantList& args, const std::function<void()>& action) {
        const QString pid = value("SELECT pg_backend_pid()").toString();
        std::atomic<bool> held = false, done = false;
        std::thread other([&] {
            QSqlDatabase c = secondConnection(QStringLiteral("row_writer"));
            QSqlDatabase monitor = secondConnection(QStringLiteral("row_monitor"));
            {
                db::Transaction tx(c);
                db::execute(c, statement, args);
                held = true;
                for (int i = 0; i < 500 && !done; ++i) {
                    if (db::exists(monitor, "SELECT 1 FROM pg_stat_activity WHERE pid = " + pid + " AND wait_event_type = 'Lock'")) break;
                    QThread::msleep(10);
                }
                tx.commit();
            }
            c = monitor = QSqlDatabase();
            db::closeConnection(QStringLiteral("row_writer"));
            db::closeConnection(QStringLiteral("row_monitor"));
        });
        for (int i = 0; i < 1000 && !held; ++i) QThread::msleep(5);
        EXPECT_TRUE(held);
        try {
            action();
        } catch (...) {
            done = true;
            other.join();
            throw;
        }
        done = true;
        other.join();
    }
    // The same with the other session writing one trade (its REMARKPRO), which keeps what it wrote.
    static void whileAnotherWrites(qint64 rowId, const std::function<void()>& action) {
        whileAnotherWrites("UPDATE " + t("SLBTRNMAST") + " SET REMARKPRO = 'OTHER' WHERE ROWID = ?", {rowId}, action);
        EXPECT_EQ(value("SELECT REMARKPRO FROM " + t("SLBTRNMAST") + " WHERE ROWID = ?", {rowId}).toString(), QStringLiteral("OTHER"));
    }

private:
    qint64 serial_ = 0;
};

}  // namespace brokertest
