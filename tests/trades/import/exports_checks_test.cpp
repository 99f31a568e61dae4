// The trade file and position exports (golden lines) and the check lists' queries.
#include <gtest/gtest.h>

#include "common/text/number_text.h"
#include "platform/files/text_files.h"
#include "trade_file_fixture.h"
#include "trades/import/trade_checks.h"
#include "trades/import/trade_exports.h"

namespace {

using namespace importtest;

class TradeExports : public TradeFileSuite {
protected:
    struct Book {
        qint64 tradeNo;
        qint64 orderNo;
        QString client;
        int qty;
        QString price;
        QString status = QStringLiteral("11");
        QString exchange = QStringLiteral("SLB");
        QString userId = QStringLiteral("U1");
        QString symbol = QStringLiteral("INFY");
        QDate day = kDay;
    };
    static void book(const Book& b) {
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (TRN_SLNO, TRADENO, ORDERNO, USERID, TRADE_DATE, TRADE_TIME, ORDER_TIME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, "
                "OPTIONTYPE, SECURITYNAME, TRADEPRICE, NETPRICE, TRN_QTY, TRADESTATUS, ORGCLIENTID, CLIENTCODE, TMID, TRN_CTCLID, EXCHANGE, TRN_BROK) "
                "VALUES ((SELECT coalesce(max(TRN_SLNO), 0) + 1 FROM " + t("SLBTRNMAST") + "), ?, ?, ?, ?, '10:00:01', '09:59:00', 'FUTSTK', ?, "
                "DATE '2026-12-30', 0.5, 'FX', 'FUTSTK' || ? || '30DEC2026', ?, ?, ?, ?, 'ORG' || ?, ?, '12345', '111122223333', ?, 0)",
            {b.tradeNo, b.orderNo, b.userId, b.day, b.symbol, b.symbol, b.price, b.price, b.qty, b.status, b.client, b.client, b.exchange});
    }
    static QStringList lines(const QString& path) { return files::readAnsiLines(path); }
};

TEST_F(TradeExports, TradeFileLinesInTheDerivativesLayout) {
    sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'CM1' WHERE EXCHANGE = 'SLB'");
    book({123, 4567, "A001", -50, "12.5"});
    book({123456789, 123456789, "A002", 100, "1250"});
    book({124, 1, "CM1", 10, "1"});                                  // the clearing member's own
    book({125, 1, "A001", 10, "1", QStringLiteral("BF")});            // brought forward
    book({126, 1, "A001", 10, "1", QStringLiteral("11"), QStringLiteral("DEBT")});
    trades::TradeExportRequest r{kDay, "SLB", {}, {}, {}, folder_->filePath("Trade_16122026.txt"), false};
    EXPECT_EQ(trades::TradeExportFile(db(), owner(), r), 2);
    EXPECT_EQ(lines(r.fileName),
              QStringList({"00000123,11,INFY,FUTSTK,30 DEC 2026,.5,FX,INFY30DECFUT,1,1,U1,3,2,50,12.5,1,A001,12345,10,16 Dec 2026 10:00:01,"
                           "16 Dec 2026 10:00:01,16-Dec-2026 09:59:00,2026121600004567,NIL,111122223333,",
                           "123456789,11,INFY,FUTSTK,30 DEC 2026,.5,FX,INFY30DECFUT,1,1,U1,3,1,100,1250,1,A002,12345,10,16 Dec 2026 10:00:01,"
                           "16 Dec 2026 10:00:01,16-Dec-2026 09:59:00,123456789,NIL,111122223333,"}));

    struct Filter {
        const char* what;
        trades::TradeExportRequest change;
        qint64 lines;
    };
    const std::vector<Filter> filters = {
        {"both listed clients", {kDay, "SLB", "A001,A002", {}, {}, {}, false}, 2},
        {"a blank after the comma is part of the code", {kDay, "SLB", "A001, A002", {}, {}, {}, false}, 1},
        {"the exchange's client id", {kDay, "SLB", {}, "ORGA002", {}, {}, false}, 1},
        {"user ids", {kDay, "SLB", {}, {}, "U9,U8", {}, false}, 0},
    };
    for (const Filter& f : filters) {
        trades::TradeExportRequest q = f.change;
        q.fileName = folder_->filePath(QStringLiteral("filter.txt"));
        QFile::remove(q.fileName);
        EXPECT_EQ(trades::TradeExportFile(db(), owner(), q), f.lines) << f.what;
        EXPECT_EQ(QFile::exists(q.fileName), f.lines > 0) << f.what;
    }
    // The original id in the client field; an empty clearing member id excludes nobody.
    sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = NULL WHERE EXCHANGE = 'SLB'");
    r.orgCode = true;
    EXPECT_EQ(trades::TradeExportFile(db(), owner(), r), 3);
    EXPECT_TRUE(lines(r.fileName).at(0).contains(",ORGA001,"));
}

TEST_F(TradeExports, PositionFileHasHeaderLinesAndTrailer) {
    const QString path = folder_->filePath("bf.txt");
    EXPECT_EQ(trades::BfPositionExport(db(), owner(), "16-12-2026", path), 0);
    EXPECT_EQ(lines(path), QStringList({"0|FNO|20261216|1", "99|0"}));
    book({1, 1, "A001", 100, "12.5", QStringLiteral("BF")});
    book({2, 1, "A002", -4, "0.25", QStringLiteral("BF"), QStringLiteral("DEBT")});
    book({3, 1, "A003", 7, "1", QStringLiteral("11")});
    EXPECT_EQ(trades::BfPositionExport(db(), owner(), "16-12-2026", path), 2);
    EXPECT_EQ(lines(path), QStringList({"0|FNO|20261216|1", "7|A001|A001|FUTSTK|INFY|2026-12-30|.5|FX|100|0|1250|0",
                                        "7|A002|A002|FUTSTK|INFY|2026-12-30|.5|FX|0|4|0|1", "99|2"}));
}

class TradeCheckLists : public TradeExports {
protected:
    static QStringList run(const trades::SqlText& q, int columns) {
        db::Query r(db(), q.sql, q.args);
        QStringList out;
        while (r.next()) {
            QStringList row;
            for (int i = 0; i < columns; ++i) {
                // Numbers with a fraction as the database writes them; every other value as it is.
                const QString v = r.text(i);
                row << (v.contains('.') && common::readNumber(v) ? common::defaultNumberText(v) : v);
            }
            out << row.join('|');
        }
        return out;
    }
};

TEST_F(TradeCheckLists, DailyTradeCheckListFilters) {
    party("A001", {}, "SHORT1");
    party("CM1");
    book({12345, 123456, "A001", -10, "12.5"});
    book({12346, 123456789012, "A001", 0, "1"});
    book({12347, 1, "CM1", 5, "1"});
    book({12348, 1, "A001", 5, "1", QStringLiteral("CF")});
    book({12349, 1, "A001", 5, "1", QStringLiteral("11"), QStringLiteral("DEBT")});
    trades::TradeCheckFilter f;
    f.from = f.to = kDay;
    f.exchange = "SLB";
    // tradeno, orderno, clientcode, Qty, BUYSELL, Value
    auto list = [&](const trades::TradeCheckFilter& g) {
        QStringList out;
        for (const QString& l : run(trades::tradeCheckQuery(owner(), g, "CM1"), 14)) {
            const QStringList c = l.split('|');
            out << QStringList({c[2], c[3], c[6], c[11], c[12], c[13]}).join(' ');
        }
        return out;
    };
    EXPECT_EQ(list(f), QStringList({"00012345 2026121600123456 A001 -10 SELL -125", "00012346 0000123456789012 A001 0 BUY 0"}));
    trades::TradeCheckFilter g = f;
    g.includeBfCf = g.showBrokerTrades = g.shortName = true;
    g.client = "A001";
    EXPECT_EQ(list(g).size(), 3);
    EXPECT_TRUE(list(g).at(0).contains("SHORT1"));
    g.client.clear();
    EXPECT_EQ(list(g).size(), 4);

    // Contract-note numbers: one per client, date and exchange, every exchange listed once.
    sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, EXCHANGE) VALUES ('A001', ?, 'CN-SLB', 'SLB'), ('A001', ?, 'CN-DEBT', 'DEBT')",
        {kDay, kDay});
    QStringList numbers;
    for (const QString& l : run(trades::tradeCheckQueryNew(owner(), f, "CM1"), 18)) numbers << l.section('|', 2, 2) + ' ' + l.section('|', -1);
    EXPECT_EQ(numbers, QStringList({"00012345 CN-SLB", "00012346 CN-SLB", "00012349 CN-DEBT"}));
}

TEST_F(TradeCheckLists, TempFileReadsTheStagingTableOfItsExchange) {
    party("A001");
    const QString s = staging();
    Trade r;
    r.clientCode = "A001";
    stage(s, r);
    trades::TradeCheckFilter f;
    f.from = f.to = kDay;
    f.exchange = "SLB";
    f.tempFile = true;
    EXPECT_EQ(run(trades::tradeCheckQuery(owner(), f, {}), 3).value(0).section('|', 2), QStringLiteral("00000001"));
}

TEST_F(TradeCheckLists, ReconciliationListsWhatDoesNotNetToZero) {
    book({1, 1, "A001", 10, "5"});
    book({1, 2, "B001", -10, "5"});                              // trade 1 nets to zero
    book({2, 3, "A001", 10, "5"});
    book({3, 4, "A001", 4, "2", QStringLiteral("11"), QStringLiteral("SLB"), QStringLiteral("U1"), QStringLiteral("TCS")});
    book({3, 5, "B001", -4, "2", QStringLiteral("11"), QStringLiteral("SLB"), QStringLiteral("U1"), QStringLiteral("TCS")});
    book({4, 6, "A001", 1, "9", QStringLiteral("11"), QStringLiteral("SLB"), QStringLiteral("U1"), QStringLiteral("INFY"), kDay.addDays(1)});
    book({5, 7, "A001", -1, "9", QStringLiteral("11"), QStringLiteral("SLB"), QStringLiteral("U1"), QStringLiteral("INFY"), kDay.addDays(1)});
    EXPECT_EQ(run(trades::netValueDays(owner(), "SLB", kDay, kDay.addDays(5)), 3), QStringList({"|16-Dec-2026|50"}));
    EXPECT_EQ(run(trades::netValueSymbols(owner(), "SLB", kDay), 5), QStringList({"|16-Dec-2026|INFY|30-12-2026|50"}));
    EXPECT_EQ(run(trades::netValueTrades(owner(), "SLB", kDay, "INFY"), 5), QStringList({"|16-Dec-2026|2|30-12-2026|50"}));
    EXPECT_EQ(run(trades::symbolTrades(owner(), "SLB", kDay, "INFY"), 4).size(), 3);
    EXPECT_TRUE(run(trades::netValueDays(owner(), "DEBT", kDay, kDay.addDays(5)), 3).isEmpty());
}

TEST_F(TradeCheckLists, DailyTasksOfTheExchangeAndOfNoExchange) {
    sql("INSERT INTO " + t("DAYTASK") + " (DDATE, TRDIMP, MARGPOST, EXCHANGE) VALUES (DATE '2026-12-15', 'OK', NULL, 'SLB'), "
        "(DATE '2026-12-16', NULL, 'OK', NULL), (DATE '2026-12-16', 'OK', NULL, 'DEBT'), (DATE '2026-12-20', 'OK', NULL, 'SLB')");
    EXPECT_EQ(run(trades::dailyTasks(owner(), "SLB", QDate(2026, 12, 15), QDate(2026, 12, 16)), 7),
              QStringList({"15-12-2026|OK|||||", "16-12-2026|||||OK|"}));
    EXPECT_TRUE(run(trades::dailyTasks(owner(), "SLB", QDate(2026, 12, 17), QDate(2026, 12, 16)), 7).isEmpty());
}

}  // namespace
