// Contract numbering on a company database: the series, the orders, reruns and late clients, two
// exchanges, two workstations at once, and a failing run that leaves nothing behind.

#include <gtest/gtest.h>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "notes/text/contract_numbering.h"
#include "notes_fixture.h"

namespace {

using namespace notestest;

// The fixture for the numbering tests. They insert trades, call a numbering function, check how
// many numbers it gave, and compare the stored rows as text with columns joined by "|".
class Numbering : public NotesSuite {
protected:
    static notes::ContractNoteFilter day(const QString& exchange = "NFO", const QDate& d = kDay) {
        notes::ContractNoteFilter f;
        f.dateFrom = d.toString("dd-MM-yyyy");
        f.dateTo = f.dateFrom;
        f.exchange = exchange;
        return f;
    }
    // Returns how many contracts this run numbered, not the last serial. The company name matters:
    // it decides the order in which clients get their serials.
    static int number(const notes::ContractNoteFilter& f, const QString& company = "Velmora Broking") {
        return notes::Gen_Cont(db(), owner(), f, company);
    }
    // Sorted by exchange first, so NFO rows come before SLB rows whatever their serials; a NULL
    // exchange shows as "-".
    static QStringList numbers() {
        return rows("SELECT PARTY_CD, to_char(PDATE, 'DD-MM'), CONTNO, CONTSLNO, coalesce(EXCHANGE, '-') FROM " + t("FOPARTYCONT") +
                    " ORDER BY EXCHANGE, CONTSLNO, PARTY_CD");
    }
};

TEST_F(Numbering, SeriesAcrossExchangesAndStartDates) {
    client("C1", "Alpha");
    // No start date: one series for every exchange, NFO after SLB notes up to 40 starts at 41.
    contract("X9", kDay.addDays(-3), "SSE/FO40", 40, "SLB");
    trade({.client = "C1"});
    trade({.client = "C1", .tradeNo = 2, .instrument = "FUTSTK", .exchange = "SLB"});
    // The order of these two calls decides who gets 41 and who 42, since both exchanges draw on
    // one series while no start date is set. Only the prefix differs, NSE or SSE.
    EXPECT_EQ(number(day()), 1);
    EXPECT_EQ(number(day("SLB")), 1);
    EXPECT_EQ(numbers(), (QStringList{"C1|03-06|NSE/FO41|41|NFO", "X9|31-05|SSE/FO40|40|SLB", "C1|03-06|SSE/FO42|42|SLB"}));
    // The notes are planned on what the table holds now, not on the empty table it was.
    EXPECT_EQ(rows("SELECT reltuples::int FROM pg_class WHERE oid = to_regclass(?)", {t("FOPARTYCONT")}), QStringList{"3"});

    // A start date of 1 April restarts NFO at 1, even with March at 900; March goes on from 900.
    sql("DELETE FROM " + t("FOPARTYCONT"));
    sql("UPDATE " + t("PARA") + " SET FOCONTINITDATE = DATE '2013-04-01'");
    contract("X9", QDate(2013, 3, 28), "NSE/FO900", 900);
    contract("X8", QDate(2013, 4, 2), "NSE/FO70", 70, "SLB");  // another exchange's series
    trade({.client = "C1", .day = QDate(2013, 4, 1), .tradeNo = 3});
    trade({.client = "C1", .day = QDate(2013, 3, 29), .tradeNo = 4});
    // April is numbered before March on purpose: the 1 given here must not disturb March, which
    // still goes on from 900 to 901.
    EXPECT_EQ(number(day("NFO", QDate(2013, 4, 1))), 1);
    EXPECT_EQ(number(day("NFO", QDate(2013, 3, 29))), 1);
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOPARTYCONT") + " WHERE PARTY_CD = 'C1' ORDER BY PDATE"),
              (QStringList{"NSE/FO901", "NSE/FO1"}));

    // "Date Range" from a date before the start: each date continues the series of its side.
    sql("DELETE FROM " + t("FOPARTYCONT") + " WHERE PARTY_CD = 'C1'");
    // day() sets dateTo to 29 March as well, so the three notes expected show that dateRange
    // carries the run beyond that date. 3 June follows 1 April's number 1 with 2.
    notes::ContractNoteFilter range = day("NFO", QDate(2013, 3, 29));
    range.dateRange = true;
    EXPECT_EQ(number(range), 3) << "29 March, 1 April and 3 June";
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOPARTYCONT") + " WHERE PARTY_CD = 'C1' ORDER BY PDATE"),
              (QStringList{"NSE/FO901", "NSE/FO1", "NSE/FO2"}));
}

TEST_F(Numbering, RerunsLateClientsAndWhatCountsAsATrade) {
    // The apostrophe is there to be dropped: the contract row keeps its own copy of the address,
    // expected as "DSouza Road".
    client("C1", "Alpha", "HO", {}, "D'Souza Road");
    client("C2", "Beta");
    client("C3", "Gamma");
    client("C4", "Delta");
    // client() always writes 'Y' in FOCONTGEN, so a client who takes no notes has to be changed
    // afterwards.
    sql("UPDATE " + t("PARTYMST") + " SET FOCONTGEN = 'N' WHERE PAR_CODE = 'C3'");
    trade({.client = "C1"});
    trade({.client = "C3", .tradeNo = 2});
    trade({.client = "C4", .tradeNo = 3, .status = "EX"});
    trade({.client = "C4", .tradeNo = 4, .status = "BF"});
    notes::ContractNoteFilter f = day();
    f.excludeExAs = true;
    EXPECT_EQ(number(f), 1) << "C3 takes no notes; C4 has exercise and brought-forward trades only";
    EXPECT_EQ(number(f), 0) << "a rerun numbers nothing";
    trade({.client = "C2", .tradeNo = 5});
    EXPECT_EQ(number(f), 1) << "a late client gets the next serial";
    EXPECT_EQ(rows("SELECT PARTY_CD, CONTNO, CONT_ADD1, CONT_PIN FROM " + t("FOPARTYCONT") + " ORDER BY CONTSLNO"),
              (QStringList{"C1|NSE/FO1|DSouza Road|400050", "C2|NSE/FO2|4 Hill Road|400050"}));
}

TEST_F(Numbering, OrderByBranchGroupAndNameOrByCode) {
    // The names run against the expected result: by name alone the order would be C4, C2, C3, C1.
    // By branch it is B1 with G1 then G2 (C3, C2), then B2 (C1), then the empty branch (C4).
    client("C1", "Zeta", "B2");
    client("C2", "Alpha", "B1", "G2");
    client("C3", "Beta", "B1", "G1");
    client("C4", "Aaron", "");
    for (int i = 1; i <= 4; ++i) trade({.client = QString("C%1").arg(i), .tradeNo = i});
    number(day());
    EXPECT_EQ(rows("SELECT PARTY_CD FROM " + t("FOPARTYCONT") + " ORDER BY CONTSLNO"), (QStringList{"C3", "C2", "C1", "C4"}))
        << "branch, group, name; empty last";
    // Clients already numbered for the day are skipped, so the rows must go before the second
    // order can be seen.
    sql("DELETE FROM " + t("FOPARTYCONT"));
    number(day(), "TALVO Securities");
    EXPECT_EQ(rows("SELECT PARTY_CD FROM " + t("FOPARTYCONT") + " ORDER BY CONTSLNO"), (QStringList{"C1", "C2", "C3", "C4"}));
}

TEST_F(Numbering, AFailedRunLeavesNoRowAndTheNextGivesTheSameNumbers) {
    // The column is widened so that C2 can hold a seven-digit code, which makes the numbering run
    // fail. C1's data is good, so the empty table afterwards shows that one bad client holds back
    // the whole run.
    sql("ALTER TABLE " + t("PARTYMST") + " ALTER COLUMN PINCODE TYPE varchar(7)");
    client("C1", "Alpha");
    client("C2", "Beta");
    sql("UPDATE " + t("PARTYMST") + " SET PINCODE = '4000501' WHERE PAR_CODE = 'C2'");
    trade({.client = "C1"});
    trade({.client = "C2", .tradeNo = 2});
    EXPECT_THROW(number(day()), db::DbError);
    EXPECT_TRUE(numbers().isEmpty());
    // The long value must be shortened first: PostgreSQL refuses to narrow a column while a value
    // doesn't fit.
    sql("UPDATE " + t("PARTYMST") + " SET PINCODE = '400050'");
    sql("ALTER TABLE " + t("PARTYMST") + " ALTER COLUMN PINCODE TYPE varchar(6)");
    // The serials start at 1 again, with no gap from the failed run; a database sequence would not
    // have given its values back.
    EXPECT_EQ(number(day()), 2);
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOPARTYCONT") + " ORDER BY CONTSLNO"), (QStringList{"NSE/FO1", "NSE/FO2"}));
    // An exchange without its parameter row is refused before anything is read.
    sql("DELETE FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'DEBT'");
    EXPECT_THROW(number(day("DEBT")), common::Refusal);
}

TEST_F(Numbering, TwoWorkstationsNeverShareANumber) {
    client("C1", "Alpha");
    trade({.client = "C1"});
    QSqlDatabase other = secondConnection("numbering2");
    {
        // The other connection holds the lock for this block only; leaving it ends the transaction
        // and frees the series. Both connections run on one thread, so a numbering run that waited
        // for the lock would hang here for good instead of being refused.
        db::Transaction busy(other);
        common::lockNumbering(other, owner(), "FOPARTYCONT");
        EXPECT_THROW(number(day()), common::Refusal) << "a busy series is refused at once";
    }
    // The second workstation now numbers the client, and the first then finds nothing left to do:
    // one row, one serial.
    EXPECT_EQ(notes::Gen_Cont(other, owner(), day(), "Velmora"), 1);
    EXPECT_EQ(number(day()), 0);
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT CONTSLNO) FROM " + t("FOPARTYCONT")), QStringList{"1|1"});
    db::closeConnection("numbering2");
}

TEST_F(Numbering, OlderWindowNumbersEachTradeInTheDaysSeries) {
    client("C1", "Alpha");
    client("C2", "Beta");
    // Five rows with a NULL exchange bring the day's series to 5, so the next number is 6. Numbers
    // of this kind are plain, without an exchange prefix.
    for (int i = 1; i <= 5; ++i) contract("X9", kDay, QString::number(i), i, QVariant());
    trade({.client = "C1", .tradeNo = 1, .qty = 10, .price = "20"});
    trade({.client = "C1", .tradeNo = 2, .qty = -5, .price = "30"});
    trade({.client = "X9", .tradeNo = 3});
    // Here each trade gets its own number, where Gen_Cont gives a client one for the day.
    // CONTVALUE is quantity times price without sign or brokerage: 10 x 20 = 200 and 5 x 30 = 150.
    // X9's trade gets none; X9 has no client row and already holds numbers that day.
    EXPECT_EQ(notes::contgenNumber(db(), owner(), {kDay, {}, {}, {}}), 2);
    EXPECT_EQ(rows("SELECT PARTY_CD, CONTNO, CONTVALUE, coalesce(EXCHANGE, '-') FROM " + t("FOPARTYCONT") +
                   " WHERE CONTSLNO > 5 ORDER BY CONTSLNO"),
              (QStringList{"C1|6|200.0000|-", "C1|7|150.0000|-"}));
}

TEST_F(Numbering, CustodianNumbersPerContractAndSide) {
    client("C1", "Alpha");
    const QString book = "FOCTRNMAST";
    trade({.client = "C1", .tradeNo = 1, .qty = 100, .book = book});
    trade({.client = "C1", .tradeNo = 2, .qty = -50, .book = book});
    // The TCS sale has status CL and is alone on its side, so it stays without a number in every
    // run of this test.
    trade({.client = "C1", .tradeNo = 3, .qty = -10, .security = "OPTSTKTCS27JUN2013", .status = "CL", .book = book});
    EXPECT_EQ(notes::Gen_ContCustodian(db(), owner(), kDay, "C1"), 2) << "a side of closing trades alone gets none";
    EXPECT_EQ(notes::Gen_ContCustodian(db(), owner(), kDay, "C1"), 0);
    trade({.client = "C1", .tradeNo = 4, .qty = 5, .security = "OPTSTKWIPRO27JUN2013", .book = book});
    // An empty client code doesn't limit the run to a client, so C1's new contract is found. It
    // takes serial 3, while the two sides numbered before keep 1 and 2.
    EXPECT_EQ(notes::Gen_ContCustodian(db(), owner(), kDay, ""), 1) << "a later contract of a numbered client";
    EXPECT_EQ(rows("SELECT CONTNO, CONTNAME, BSFLAG FROM " + t("FOCPARTYCONT") + " ORDER BY CONTSLNO"),
              (QStringList{"NSE/FO1|OPTSTKINFY27JUN2013|BUY", "NSE/FO2|OPTSTKINFY27JUN2013|SELL", "NSE/FO3|OPTSTKWIPRO27JUN2013|BUY"}));
}

}  // namespace
