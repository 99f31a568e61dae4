/*
 * Checks how the legs of one symbol are offset across expiries and charged, first on the bare
 * function and then through the window that shows the result. The offset tests need no database:
 * they pass quantities, expiries and a price function, and read spread and non-spread figures back
 * from the same legs. The window test stores positions, a margin percentage and prices, opens the
 * window, and clicks Calculate. It then compares the total, the grid cells and the stored rows,
 * using the same 100 and -60 position as the first offset case.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/grid.h"
#include "platform/db/db.h"
#include "reports/margin/Span_show.h"
#include "reports/margin/span_margin.h"
#include "support/db_fixture.h"

using namespace reports::margin;

namespace {

const QDate kM1(2026, 12, 31), kM2(2027, 1, 28), kM3(2027, 2, 25);

// Legs as "qty@expiry" texts and their results as "spread/margin nonspread/margin".
QStringList results(const QList<SpanLeg>& legs) {
    // arg prints doubles with six significant digits, which is why 269.3333... is expected as
    // 269.333.
    QStringList out;
    for (const SpanLeg& l : legs)
        out << QStringLiteral("%1/%2 %3/%4").arg(l.spread).arg(l.spreadMargin).arg(l.nonSpread).arg(l.nonSpreadMargin);
    return out;
}

TEST(SpanOffsets, LegsOffsetAcrossExpiriesAndChargeTheRest) {
    const PriceOf slbPrice = [](const QDate& d) -> std::optional<double> {
        if (d == kM1) return 1000;
        if (d == kM2) return 1010;
        // kM3 has no price on purpose, for the case in which a leg cannot be charged.
        return std::nullopt;
    };
    const PriceOf optionPrice = [](const QDate&) -> std::optional<double> { return 300; };
    struct Case {
        const char* name;
        QList<qint64> qty;
        QList<QDate> expiry;
        bool pooled;
        QStringList want;
    };
    // At 10 percent an open unit costs a tenth of its price and a spread unit a third of that,
    // charged on the later leg. First case: 60 units offset, 60 * 1010 * 0.1 / 3 = 2020, and 40
    // remain, 40 * 1000 * 0.1 = 4000. Pooled options: 4 of the -10 are offset, the rest -6 and -3
    // become 9 on the last leg, 9 * 300 * 0.1 = 270. Unpooled legs keep their sign, as in -2/202.
    const QList<Case> cases{
        {"the worked example: 2020 + 4000", {100, -60}, {kM1, kM2}, false, {"0/0 40/4000", "60/2020 0/0"}},
        {"same sign: no spread", {50, 30}, {kM1, kM2}, false, {"0/0 50/5000", "0/0 30/3030"}},
        {"a later leg of two pairs keeps both", {5, 3, -10}, {kM1, kM1, kM2}, false, {"0/0 0/0", "0/0 0/0", "8/269.333 -2/202"}},
        {"no price: offset all the same, nothing charged", {10, -10}, {kM1, kM3}, false, {"0/0 0/0", "0/0 0/0"}},
        {"options: the rest pooled on the latest open leg", {-10, 4, -3}, {kM1, kM2, kM3}, true, {"0/0 0/0", "4/40 0/0", "0/0 9/270"}},
        {"more than six legs take part", {1, 1, 1, 1, 1, 1, -7}, {kM1, kM1, kM1, kM1, kM1, kM1, kM2}, false,
         {"0/0 0/0", "0/0 0/0", "0/0 0/0", "0/0 0/0", "0/0 0/0", "0/0 0/0", "6/202 -1/101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SpanLeg> legs;
        // qty and expiry are parallel lists, so each case must give both the same length.
        for (int i = 0; i < c.qty.size(); ++i) legs << SpanLeg{c.expiry[i], c.qty[i]};
        offsetLegs(legs, 10, c.pooled ? optionPrice : slbPrice, c.pooled);
        EXPECT_EQ(results(legs), c.want);
    }
}

class SpanWindow : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
    }
    static QString t(const char* table) { return owner() + "." + table; }
};

TEST_F(SpanWindow, CalculateShowsTheTotalItStores) {
    // The later expiry is inserted first to show that the grid sorts, and B's row to show that
    // other clients are left out.
    db::execute(db(), "INSERT INTO " + t("SPAN_NEW") + " (CLIENTCODE, SYMBOL, WDATE, QTY, INSTRUMENT_TYPE, SPREAD_MAR) VALUES "
                      "('A', 'MINIFTY', ?, '-60', 'SLB', 5), ('A', 'MINIFTY', ?, '100', 'SLB', 0), ('B', 'MINIFTY', ?, '7', 'SLB', 0)",
                {kM2, kM1, kM1});
    db::execute(db(), "INSERT INTO " + t("FOMTMPER") + " (INSTRUMENT, MTMVALPER) VALUES ('MINIFTY', 10)");
    // The expected margins follow from the NIFTY prices, although the position is in MINIFTY: 40 *
    // 1000 * 0.1 = 4000, where the MINIFTY price of 1 would give 4.
    db::execute(db(), "INSERT INTO " + t("REPCAT$_PARAM_FILE") + " (INSTRUMENT_TYPE, SYMBOL, INDEXTYPE, EXPDATE, PRICE) VALUES "
                      "('C', 'NIFTY', 'SLB', ?, 1000), ('C', 'NIFTY', 'SLB', ?, 1010), ('C', 'MINIFTY', 'SLB', ?, 1)",
                {kM1, kM2, kM1});
    Span_show w(QStringLiteral("A"), QStringLiteral("MINIFTY"));
    auto* total = w.findChild<QLabel*>("Label1");
    auto* grid = w.findChild<QTableWidget*>("FGRID1");
    EXPECT_EQ(total->text(), "5");  // what SPAN_NEW holds until Calculate
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(kit::cell(grid, 0, 3), "100");  // earlier expiry first
    w.findChild<QPushButton*>("Command1")->click();
    // 2020 for the spread of 60 plus 4000 for the 40 left open.
    EXPECT_DOUBLE_EQ(w.MTMVALUE1, 6020);
    EXPECT_EQ(total->text(), "6020");
    // The spread stands on row 1, the later expiry, and the open rest on row 0, the earlier one.
    EXPECT_EQ(kit::cell(grid, 1, 4) + " " + kit::cell(grid, 1, 5) + " " + kit::cell(grid, 0, 6) + " " + kit::cell(grid, 0, 7),
              "60.00 2020.00 40.00 4000.00");
    // The work rows are the session's own: SPAN_NEW is untouched.
    EXPECT_EQ(db::scalar(db(), "SELECT sum(SPREAD_MAR) FROM " + t("SPAN_NEW")).toDouble(), 5);
}

}  // namespace
