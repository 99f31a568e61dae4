// The brokerage of one grid line: the worked values, the option cap, the order of the slab
// look-ups.

#include <gtest/gtest.h>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "entry_fixture.h"
#include "trades/entry/line_brokerage.h"

using namespace trades::entry;
using entrytest::kDay;

namespace {

class LineBrokerage : public entrytest::EntrySuite {
protected:
    static TradeLine priced(const QString& contract, const QString& qty, const QString& price, const QString& strike = {}) {
        TradeLine l;
        l.at(ContractCol) = contract;
        l.at(QtyCol) = qty;
        l.at(PriceCol) = price;
        l.at(StrikeCol) = strike;
        return l;
    }
    static TradeLine run(const QString& client, TradeLine l, const QDate& day = kDay, const QString& strikeFlag = QStringLiteral("N")) {
        calcLineBrokerage(db(), owner(), {QStringLiteral("NFO"), client, day, strikeFlag}, l);
        return l;
    }
    // Brokerage | net price | BrokRecal | BrokRound | BrokOld
    static QString result(const TradeLine& l) {
        return QStringList{l.at(BrokCol), l.at(NetPriceCol), l.at(BrokRecalCol), l.at(BrokRoundCol), l.at(BrokOldCol)}.join('|');
    }
};

const QString kFut = QStringLiteral("FUTIDXNIFTY29DEC2026");
const QString kOpt = QStringLiteral("OPTIDXNIFTY29DEC2026");

}  // namespace

TEST_F(LineBrokerage, WorkedValuesByFlag) {
    client("P1", "P");
    client("C1", "C");
    client("N1", "N");
    client("D4", "C", 4);
    slab("ZZZZZZ", "All Type", "", "0.1");
    struct Case {
        const char* client;
        const char* qty;
        const char* price;
        const char* expected;
    } cases[] = {
        {"P1", "100", "50", "-5|50.05|Y|0.05|"},
        {"P1", "-100", "50", "-5|49.95|Y|0.05|"},
        {"C1", "100", "50", "5|50.05|Y|0.05|"},
        {"C1", "-100", "50", "5|49.95|Y|0.05|"},
        {"N1", "100", "50", "0|50|Y|0.05|"},
        {"D4", "10", "50.123", "0.501|50.1731|Y|0.0501|"},
        {"XX", "100", "50", "||Y|0.05|"},  // no client row: only BrokRecal and BrokRound
    };
    for (const Case& c : cases)
        EXPECT_EQ(result(run(c.client, priced(kFut, c.qty, c.price))), QString::fromLatin1(c.expected)) << c.client << " " << c.qty;
}

TEST_F(LineBrokerage, MinimumPerUnitAndStrikeInTheBase) {
    client("C1");
    slab("C1", "All Type", "", "0.1", "0.5");
    EXPECT_EQ(result(run("C1", priced(kFut, "3", "50"))), "1.5|50.5|Y|0.5|");
    sql("UPDATE " + t("FOBROKSLAB") + " SET FIXMIN = 0");
    EXPECT_EQ(result(run("C1", priced(kFut, "1", "50", "950"), kDay, "Y")), "1|51|Y|1|");
    EXPECT_EQ(result(run("C1", priced(kFut, "1", "50", "950"), kDay, "N")), "0.05|50.05|Y|0.05|");
}

TEST_F(LineBrokerage, OptionCapFromTheParameterDate) {
    client("P1", "P");
    slab("P1", "All Type", "", "0", "5");
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES (?, 50)", {kOpt});
    sql("UPDATE " + t("PARA") + " SET PREM_STRIKE_APPDATE = ?", {kDay});
    EXPECT_EQ(result(run("P1", priced(kOpt, "100", "1"))), "-200|6|Y|2|500");
    EXPECT_EQ(result(run("P1", priced(kOpt, "-100", "1"))), "-200|-4|Y|-2|500");
    EXPECT_EQ(result(run("P1", priced(kOpt, "100", "1"), kDay.addDays(-1))), "-500|6|Y|5|");
    // The parameters the session loaded are not changed by the look-up of the cap date.
    EXPECT_TRUE(common::exchangeParameters().PremStrikeAppDate.isEmpty());
}

// By flag, on bought and sold lines, capped and not: "C", an empty flag and none write the amount
// positive; another flag writes neither amount nor net price. A capped line's rate is the capped
// total over the signed quantity, the net price moves by the uncapped rate.
TEST_F(LineBrokerage, FlagsOnBoughtAndSoldLinesCappedAndNot) {
    sql("UPDATE " + t("PARA") + " SET PREM_STRIKE_APPDATE = ?", {kDay});
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES (?, 50)", {kOpt});
    struct Flag {
        const char* client;
        const char* flag;  // as SQL
        bool writes;
    } flags[] = {{"C1", "'C'", true}, {"E1", "''", true}, {"Z1", "NULL", true}, {"X1", "'X'", false}};
    for (const Flag& f : flags) {
        client(f.client);
        sql("UPDATE " + t("PARTYMST") + " SET FOBROKFLAG = " + f.flag + " WHERE PAR_CODE = ?", {f.client});
        slab(f.client, "FUTIDX", "", "0.1");
        slab(f.client, "OPTIDX", "", "0", "5");
    }
    struct Line {
        QString contract;
        const char* qty;
        const char* price;
        const char* amounts;  // brokerage | net price, when the flag writes them
        const char* rest;     // BrokRecal | BrokRound | BrokOld
    } lines[] = {
        {kFut, "100", "50", "5|50.05", "Y|0.05|"},
        {kFut, "-100", "50", "5|49.95", "Y|0.05|"},
        // 2 lots at a premium of 1, 5 a unit: 500 capped at 200 (100 a lot).
        {kOpt, "100", "1", "200|6", "Y|2|500"},
        {kOpt, "-100", "1", "200|-4", "Y|-2|500"},
    };
    for (const Flag& f : flags)
        for (const Line& l : lines)
            EXPECT_EQ(result(run(f.client, priced(l.contract, l.qty, l.price))),
                      (f.writes ? QString::fromLatin1(l.amounts) : QStringLiteral("|")) + QLatin1Char('|') + QLatin1String(l.rest))
                << f.client << " " << l.contract.toStdString() << " " << l.qty;
}

TEST_F(LineBrokerage, OptionWithoutLotSizeLeavesTheLineAndNamesTheContract) {
    client("P1", "P");
    slab("P1", "All Type", "", "0", "5");
    sql("UPDATE " + t("PARA") + " SET PREM_STRIKE_APPDATE = ?", {kDay});
    TradeLine l = priced(kOpt, "100", "1");
    try {
        calcLineBrokerage(db(), owner(), {QStringLiteral("NFO"), QStringLiteral("P1"), kDay, QStringLiteral("N")}, l);
        FAIL() << "no refusal";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains(kOpt)) << r.text().toStdString();
    }
    EXPECT_EQ(result(l), "||||");
}

TEST_F(LineBrokerage, SlabOrderSymbolTypeAllTypeDefault) {
    client("C1");
    slab("ZZZZZZ", "All Type", "", "0.4");
    slab("ZZZZZZ", "FUTIDX", "", "0.9");  // an instrument-type row of the default client is never used
    EXPECT_EQ(run("C1", priced(kFut, "1", "100")).at(BrokRoundCol), "0.4");
    slab("C1", "All Type", "OTHER", "0.3");  // look-ups 2 to 4 ignore the symbol
    EXPECT_EQ(run("C1", priced(kFut, "1", "100")).at(BrokRoundCol), "0.3");
    slab("C1", "FUTIDX", "", "0.2");
    EXPECT_EQ(run("C1", priced(kFut, "1", "100")).at(BrokRoundCol), "0.2");
    slab("C1", "All Type", "NIFTY", "0.1");
    EXPECT_EQ(run("C1", priced(kFut, "1", "100")).at(BrokRoundCol), "0.1");
    // No slab at all: brokerage 0, net price the trade price, BrokRecal unchanged.
    sql("DELETE FROM " + t("FOBROKSLAB"));
    TradeLine l = priced(kFut, "1", "100");
    l.at(BrokRecalCol) = QStringLiteral("N");
    EXPECT_EQ(result(run("C1", l)), "0|100|N|0|");
}
