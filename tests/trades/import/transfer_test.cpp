// Transfer into the trade book: two legs per staged trade with their own serials, the custodian
// copy, the installation variants, marks only on copied rows, a second transfer copying nothing,
// and serials in the order of the staged lines.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "import_fixture.h"
#include "trades/import/transfer.h"

namespace {

using namespace importtest;

class Transfer : public ImportSuite {
protected:
    // Legs of a book as "trade:client:qty:side:brokerage:netprice", in trade and quantity order.
    QStringList legs(const char* book) {
        return column(QStringLiteral("SELECT concat(TRADENO, ':', CLIENTCODE, ':', TRN_QTY, ':', BUYSELLIND, ':', TRN_BROK::numeric(14,2), ':', "
                                     "NETPRICE::numeric(14,2)) FROM %1 ORDER BY TRADENO, TRN_QTY DESC")
                          .arg(t(book)));
    }
    QStringList marks(const QString& s) { return column("SELECT concat(TRADENO, ':', IMP_FLAG) FROM " + t(s) + " ORDER BY TRADENO"); }
    trades::TransferResult slb(trades::ImportContext& c, const QString& s) {
        trades::TransferResult r;
        inTransaction([&] { r = trades::TransferSlbTrades(c, s); });
        return r;
    }
};

TEST_F(Transfer, ClientAndExchangeLegsWithOwnSerialsInTheBookAndItsCustodianCopy) {
    const QString s = staging();
    Trade buy;  // member's TMID, no reverse account: exchange leg to the broker code
    buy.clientCode = QStringLiteral("A1");
    buy.netPrice = QStringLiteral("49.5");
    stage(s, buy);
    Trade sell;  // another TMID but the member as clearing member; exchange leg to REMARKPRO
    sell.tradeNo = 2;
    sell.clientCode = QStringLiteral("A2");
    sell.qty = -40;
    sell.side = QStringLiteral("2");
    sell.price = sell.netPrice = QStringLiteral("52");
    sell.tmId = QStringLiteral("999");
    sell.cmid = 12345;
    sell.remarkPro = QStringLiteral("REV1");
    stage(s, sell);
    Trade odd = buy;  // a side other than 1 or 2 gives an exchange leg without a side
    odd.tradeNo = 3;
    odd.side = QStringLiteral("3");
    stage(s, odd);
    Trade foreign = buy;  // neither TMID nor CMID is the member id
    foreign.tradeNo = 4;
    foreign.orgClientId = QStringLiteral("FOREIGN");
    foreign.tmId = QStringLiteral("999");
    foreign.cmid = 777;
    stage(s, foreign);

    // Brokerage priced before the transfer stays on the client leg.
    sql("UPDATE " + t(s) + " SET TRN_BROK = 1.25 WHERE TRADENO = 1");

    trades::ImportContext c = context();
    qint64 imported = -1;
    c.imported = [&](qint64 n) { imported = n; };
    QStringList captions;
    c.status = [&](const QString& caption) { captions << caption; };
    const trades::TransferResult r = slb(c, s);

    const QStringList expected = {"1:A1:100:1:1.25:49.50", "1:BRK:-100:2:0.00:50.00", "2:REV1:40:1:0.00:52.00", "2:A2:-40:2:0.00:52.00",
                                  "3:A1:100:3:0.00:49.50", "3:BRK:-100::0.00:50.00"};
    EXPECT_EQ(legs("SLBTRNMAST"), expected);
    EXPECT_EQ(legs("SLBCTRNMAST"), expected);
    // Every leg has a serial of its own across both tables; the two legs of a trade sum to 0.
    EXPECT_EQ(value("SELECT count(DISTINCT TRN_SLNO) FROM (SELECT TRN_SLNO FROM " + t("SLBTRNMAST") + " UNION ALL SELECT TRN_SLNO FROM " +
                    t("SLBCTRNMAST") + ") x WHERE TRN_SLNO IS NOT NULL")
                  .toInt(),
              12);
    EXPECT_EQ(value("SELECT count(*) FROM (SELECT TRADENO FROM " + t("SLBTRNMAST") + " GROUP BY TRADENO HAVING sum(TRN_QTY) <> 0) x").toInt(), 0);
    // The exchange leg carries the trade's key, contract and settlement; the book's mark stays empty.
    EXPECT_EQ(column("SELECT DISTINCT concat(ORDERNO, USERID, SECURITYNAME, SLBSETTNO, EXCHANGE, IMP_FLAG) FROM " + t("SLBTRNMAST") +
                     " WHERE TRADENO = 1"),
              QStringList({"100U1FUTSTKINFY30DEC2026SL001SLB"}));
    // Only copied rows are marked; the foreign one waits and is reported.
    EXPECT_EQ(marks(s), QStringList({"1:Y", "2:Y", "3:Y", "4:"}));
    EXPECT_EQ(r.copied, 3);
    EXPECT_EQ(r.waiting, 1);
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_TRUE(c.notes[0].text.contains(QStringLiteral("FOREIGN")));
    EXPECT_EQ(imported, 4);
    EXPECT_EQ(captions, QStringList({"Importing Exchange Trades", "Importing custodian Trades", "Importing custodian Exchange Trades"}));

    // A second transfer copies nothing.
    trades::ImportContext again = context();
    EXPECT_EQ(slb(again, s).copied, 0);
    EXPECT_EQ(legs("SLBTRNMAST"), expected);
    EXPECT_EQ(legs("SLBCTRNMAST").size(), 6);
}

TEST_F(Transfer, InstallationVariantsChooseTablesAndExchangeAccounts) {
    struct Case {
        const char* company;
        const char* prefix;
        QStringList book, copy, marks;
    } cases[] = {
        // Custodian split: non-custodian clients to the book, custodians to the copy, no flag row waits.
        {"QZN Broking", "QZN", {"1:A1:100", "1:BRK:-100"}, {"2:CUST:100", "2:BRK:-100"}, {"1:Y", "2:Y", "3:"}},
        // Broker codes by client id: the client id's V row books the exchange leg.
        {"NSE Traders", "NSE",
         {"1:A1:100", "1:VBRK:-100", "2:CUST:100", "2:BRK:-100", "3:NOFIX:100", "3:BRK:-100"},
         {"1:A1:100", "1:BRK:-100", "2:CUST:100", "2:BRK:-100", "3:NOFIX:100", "3:BRK:-100"},
         {"1:Y", "2:Y", "3:Y"}},
        // Reverse codes: the client id's reverse account, and none where it has none.
        {"ORLEANS Capital", "ORL",
         {"1:A1:100", "1:RV1:-100", "2:CUST:100", "2:BRK:-100", "3:NOFIX:100", "3:BRK:-100"},
         {"1:A1:100", "1:RV1:-100", "2:CUST:100", "2:BRK:-100", "3:NOFIX:100", "3:BRK:-100"},
         {"1:Y", "2:Y", "3:Y"}},
    };
    auto brief = [&](const char* book) {
        return column(QStringLiteral("SELECT concat(TRADENO, ':', CLIENTCODE, ':', TRN_QTY) FROM %1 ORDER BY TRADENO, TRN_QTY DESC").arg(t(book)));
    };
    for (const Case& k : cases) {
        SetUp();
        const QString s = staging();
        int n = 0;
        for (const char* client : {"A1", "CUST", "NOFIX"}) {
            Trade r;
            r.tradeNo = ++n;
            r.clientCode = QString::fromLatin1(client);
            r.orgClientId = n == 1 ? QStringLiteral("O1") : QStringLiteral("O%1").arg(n);
            r.remarkPro = n == 2 ? QString() : QStringLiteral("STALE");
            stage(s, r);
        }
        sql("UPDATE " + t(s) + " SET REMARKPRO = NULL WHERE ? NOT LIKE 'ORLE%'", {QString::fromLatin1(k.company)});
        sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, CUSTODIAN) VALUES ('A1', 'SLB', 'N'), ('CUST', 'SLB', 'Y'), ('A1', 'NFO', 'Y')");
        branch({"O1", {}, {}, {}, {}, "V", "SLB", "VBRK"});
        sql("INSERT INTO " + t("FOREVERSE_CODE") + " (CODE, REVERSE, EXCHANGE) VALUES ('O1', 'RV1', 'SLB')");
        trades::ImportContext c = context();
        c.companyName = QString::fromLatin1(k.company);
        c.companyPrefix = QString::fromLatin1(k.prefix);
        slb(c, s);
        EXPECT_EQ(brief("SLBTRNMAST"), k.book) << k.company;
        EXPECT_EQ(brief("SLBCTRNMAST"), k.copy) << k.company;
        EXPECT_EQ(marks(s), k.marks) << k.company;
    }
}

TEST_F(Transfer, TwoClientIdRowsForOneIdAreRefusedBeforeAnyLeg) {
    const QString s = staging();
    Trade r;
    r.clientCode = QStringLiteral("A1");
    stage(s, r);
    branch({"O1", {}, {}, {}, {}, "V", "SLB", "VBRK"});
    branch({"O1", {}, {}, {}, {}, "V", "SLB", "VBRK2"});
    trades::ImportContext c = context();
    c.companyPrefix = QStringLiteral("YKF");
    try {
        slb(c, s);
        FAIL() << "two client-id rows were not refused";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("O1"))) << e.text().toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 0);
    EXPECT_EQ(marks(s), QStringList({"1:"}));
}

TEST_F(Transfer, UserIdWiseOwnTradesToTheBookOthersToTheCustodianBookWithTheirExchange) {
    const QString s = staging();
    Trade own;
    own.clientCode = QStringLiteral("A1");
    own.netPrice = QStringLiteral("49");
    stage(s, own);
    Trade other = own;
    other.tradeNo = 2;
    other.orgClientId = QStringLiteral("O2");
    other.tmId = QStringLiteral("999");
    stage(s, other);
    Trade none = own;
    none.tradeNo = 3;
    none.tmId = QString();
    stage(s, none);
    branch({"O1", {}, {}, {}, {}, "V", "SLB", "VBRK"});
    branch({"O2", {}, {}, {}, {}, "V", "SLB", "VBRK2"});
    trades::ImportContext c = context();
    inTransaction([&] { trades::TransferFoTrades(c, s); });
    EXPECT_EQ(legs("FOTRNMAST"), QStringList({"1:A1:100:1:0.00:49.00", "1:VBRK:-100:2:0.00:49.00"}));
    EXPECT_EQ(legs("FOCTRNMAST"), QStringList({"2:A1:100:1:0.00:49.00", "2:BRK:-100:2:0.00:49.00"}));
    EXPECT_EQ(column("SELECT DISTINCT EXCHANGE FROM " + t("FOCTRNMAST")), QStringList({"SLB"}));
    EXPECT_EQ(marks(s), QStringList({"1:Y", "2:Y", "3:"}));
}

// The serials and the book's row keys follow the lines the rows were staged from, client legs
// first, whatever order the staging table keeps its rows in: rows staged out of their lines'
// order, and a row an update moved to the table's end.
TEST_F(Transfer, SerialsFollowTheStagedLinesNotTheTablesOrder) {
    const QString s = staging();
    for (int line : {3, 1, 2}) {
        Trade r;
        r.tradeNo = 10 + line;
        r.orderNo = 100 + line;
        r.clientCode = QStringLiteral("A%1").arg(line);
        r.stageLine = line;
        stage(s, r);
    }
    sql("UPDATE " + t(s) + " SET NETPRICE = NETPRICE WHERE STAGE_LINE = 1");
    trades::ImportContext c = context();
    slb(c, s);
    const QString legs = "SELECT string_agg(concat(TRADENO, ':', CLIENTCODE), ' ' ORDER BY %1) FROM " + t("SLBTRNMAST");
    const QString inLineOrder = QStringLiteral("11:A1 12:A2 13:A3 11:BRK 12:BRK 13:BRK");
    EXPECT_EQ(value(legs.arg("TRN_SLNO")).toString(), inLineOrder);
    EXPECT_EQ(value(legs.arg("ROWID")).toString(), inLineOrder);
}

}  // namespace
