// New contracts from the staged trades: once per contract name and exchange, lot size 1, and the
// traded symbols in the symbol master.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "import_fixture.h"
#include "trades/import/new_contracts.h"

namespace {

using namespace importtest;

class NewContracts : public ImportSuite {
protected:
    QStringList contracts() {
        return column("SELECT concat(CONTNAME, '|', EXCHANGE, '|', LOTSIZE, '|', SYMBOL, '|', EXPIRYDATE) FROM " + t("CONTRACTS") +
                      " ORDER BY 1");
    }
    QStringList symbols() {
        return column("SELECT concat(INSTRUMENT, '|', INSTRUMENT_TYPE, '|', LOTSIZE) FROM " + t("FOINSTRUMENTS") + " ORDER BY 1");
    }
};

TEST_F(NewContracts, EachContractOnceUnderTheRowsOwnExchange) {
    const QString s = staging();
    trades::ImportContext c = context();
    Trade a;
    stage(s, a);
    a.tradeNo = 2;
    stage(s, a);  // the same contract twice
    Trade nfo = a;
    nfo.tradeNo = 3;
    nfo.exchange = QString();  // an empty exchange is NFO
    stage(s, nfo);
    Trade undated = a;
    undated.tradeNo = 4;
    undated.tradeDate = QDate();
    undated.contract = QStringLiteral("FUTSTKTCS30DEC2026");
    stage(s, undated);
    // Known under SLB already: left alone, even though its other columns differ.
    Trade known = a;
    known.tradeNo = 5;
    known.contract = QStringLiteral("FUTSTKWIPRO30DEC2026");
    stage(s, known);
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, LOTSIZE, EXCHANGE) VALUES ('FUTSTKWIPRO30DEC2026', 'FUTSTK', 'WIPRO', 500, 'SLB')");

    inTransaction([&] { trades::OpenCont(c, s, kDay); });
    EXPECT_EQ(contracts(), QStringList({"FUTSTKINFY30DEC2026|NFO|1|INFY|2026-12-30", "FUTSTKINFY30DEC2026|SLB|1|INFY|2026-12-30",
                                        "FUTSTKWIPRO30DEC2026|SLB|500|WIPRO|"}));
    // The traded symbol, once for its instrument type and lot size.
    EXPECT_EQ(symbols(), QStringList({"INFY|FUTSTK|1"}));
    // A second call adds nothing.
    inTransaction([&] { trades::OpenCont(c, s, kDay); });
    EXPECT_EQ(contracts().size(), 3);
    EXPECT_EQ(symbols().size(), 1);
}

TEST_F(NewContracts, WithoutADateEveryDatedRowCountsAndAKnownSymbolGetsNothing) {
    const QString s = staging();
    trades::ImportContext c = context();
    Trade other;
    other.tradeDate = kDay.addDays(-1);
    other.contract = QStringLiteral("FUTSTKTCS30DEC2026");
    stage(s, other);
    sql("INSERT INTO " + t("FOINSTRUMENTS") + " (INSTRUMENT, INSTRUMENT_TYPE, LOTSIZE) VALUES ('INFY', 'OPTSTK', 300)");
    inTransaction([&] { trades::OpenCont(c, s, kDay); });
    EXPECT_TRUE(contracts().isEmpty());
    inTransaction([&] { trades::OpenCont(c, s); });
    EXPECT_EQ(contracts(), QStringList({"FUTSTKTCS30DEC2026|SLB|1|INFY|2026-12-30"}));
    EXPECT_EQ(symbols(), QStringList({"INFY|OPTSTK|300"}));
}

TEST_F(NewContracts, TwoImportsAddingContractsOfOneExchangeDoNotRunTogether) {
    const QString s = staging();
    stage(s, Trade{});
    trades::ImportContext c = context();
    QSqlDatabase other = secondConnection(QStringLiteral("opencont_other"));
    trades::ImportContext o = c;
    o.db = other;
    db::Transaction first(db());
    trades::OpenCont(c, s, kDay);
    db::Transaction second(other);
    EXPECT_THROW(trades::OpenCont(o, s, kDay), common::Refusal);
    second.rollback();
    first.commit();
    // Once the first has committed, the second finds the contract and adds nothing.
    db::Transaction third(other);
    trades::OpenCont(o, s, kDay);
    third.commit();
    EXPECT_EQ(contracts().size(), 1);
}

}  // namespace
