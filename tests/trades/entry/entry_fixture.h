/*
 * Points the global session at the suite's database once, then returns the tables to a known state
 * before each test. Tests fill them through static helpers that work on db() and owner(), so the
 * suite set-up must have run first. Slabs and trades are dated around kDay, so rows made with the
 * defaults apply to the day under test. line() touches no table: it builds the grid line in memory
 * that a save or a calculation takes.
 */
#pragma once
// A suite on its own company database: the trade book, clients, contracts and slabs emptied
// before each test, and builders for trades and grid lines.

#include <QDate>
#include <QString>
#include <functional>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"
#include "trades/entry/trade_lines.h"

namespace entrytest {

inline const QDate kDay(2026, 12, 15);

class EntrySuite : public testsupport::DbSuite {
protected:
    // The base call comes first because db() and owner() are read right after it. A derived suite
    // with its own SetUpTestSuite hides this one and has to call it.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
    }
    void SetUp() override {
        for (const char* table : {"SLBTRNMAST", "FOCTRNMAST", "PARTYMST", "CONTRACTS", "FOBROKSLAB"}) sql("DELETE FROM " + t(table));
        // PARA is reset and not emptied, so a cap date set by one test does not reach the next. On
        // an empty table the update changes nothing, hence the insert below.
        sql("UPDATE " + t("PARA") + " SET NSETRDID = 'M1', FOCMID = NULL, PREM_STRIKE_APPDATE = NULL, FODATELOCKNEW = NULL");
        if (value("SELECT count(*) FROM " + t("PARA")).toInt() == 0)
            sql("INSERT INTO " + t("PARA") + " (NSETRDID, EXCHANGE) VALUES ('M1', 'NFO')");
    }

    static QString t(const QString& table) { return db::qualified(owner(), table); }
    static QString t(const char* table) { return t(QString::fromLatin1(table)); }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    static void client(const QString& code, const QString& flag = QStringLiteral("C"), int decimals = 2) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, FOBROKFLAG, BROKUPTODEC) VALUES (?, ?, ?, ?)",
            {code, QStringLiteral("Name of ") + code, flag, decimals});
    }
    static void slab(const QString& client, const QString& contract, const QString& symbol, const QString& percent,
                     const QString& minimum = QStringLiteral("0")) {
        // Valid from 30 days before kDay to 30 days after. An empty symbol is stored as null, and
        // rates travel as text and are cast, so 0.1 stays exact.
        sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLBFROM, SLBTO, SLB_BROKTYPE, SLB_CONTRACT, SLB_SYMBOL, FIXEDBROK, FIXMIN, EXCHANGE) "
            "VALUES (?, ?, ?, 'NN', ?, ?, CAST(? AS numeric), CAST(? AS numeric), NULL)",
            {client, kDay.addDays(-30), kDay.addDays(30), contract, symbol.isEmpty() ? QVariant() : QVariant(symbol), percent, minimum});
    }
    // One trade of the day in a trade table; returns its row key.
    struct Trade {
        QString client;
        int qty = 100;
        QString contract = QStringLiteral("FUTIDXNIFTY29DEC2026");
        QString status = QStringLiteral("11");
        QString posted;
        QString exchange = QStringLiteral("NFO");
        QString time = QStringLiteral("10:00:00");
        QString user;
        qint64 tradeNo = 1;
        QString price = QStringLiteral("50");
        QDate date = kDay;
    };
    static QString trade(const QString& client, int qty, qint64 tradeNo, const std::function<void(Trade&)>& more = {},
                         const QString& table = QStringLiteral("SLBTRNMAST")) {
        Trade x;
        x.client = client;
        x.qty = qty;
        x.tradeNo = tradeNo;
        // Runs after the three arguments are copied in, so it can override them as well as the
        // defaults.
        if (more) more(x);
        // Type and symbol are cut from the contract name: 6 characters of type, the symbol, then 9
        // of date. FUTIDXNIFTY29DEC2026 has 20 characters, so 20 - 15 leaves the 5 of NIFTY.
        return value("INSERT INTO " + t(table) +
                         " (TRADE_DATE, CLIENTCODE, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, OPTIONTYPE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, "
                         "TRADESTATUS, POSTINGFLAG, EXCHANGE, TRADE_TIME, USERID, TRADENO) "
                         "VALUES (?, ?, ?, left(?, 6), substr(?, 7, length(?) - 15), CASE WHEN ? LIKE 'OPT%' THEN 'CE' ELSE 'FX' END, ?, "
                         "CAST(? AS numeric), CAST(? AS numeric), 0, ?, ?, ?, ?, ?, ?) RETURNING ROWID",
                     {x.date, db::bindValue(x.client), x.contract, x.contract, x.contract, x.contract, x.contract, x.qty, x.price, x.price,
                      x.status, db::bindValue(x.posted), x.exchange, x.time, db::bindValue(x.user), x.tradeNo})
            .toString();
    }

    static trades::entry::TradeLine line(const QStringList& cells, trades::entry::Book book = trades::entry::Book::AfterTransfer) {
        trades::entry::TradeLine l(book);
        // Cells start at column 1, so cells[5] lands in column 6; column 0 and those past the list
        // keep their initial values.
        for (int i = 0; i < cells.size(); ++i) l.at(i + 1) = cells[i];
        return l;
    }
};

}  // namespace entrytest
