// The commodity margins and fees: the chain of ranges per exchange, client (or common) and symbol,
// the save in place or into a new range, the one-fee rule, deletion and a failed new range.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "brokerage_fixture.h"
#include "common/window/openers.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/margin_fees.h"
#include "masters/brokerage/mgrtrnfee.h"
#include "platform/ui/messages.h"

using namespace brokerage;

namespace {

class MarginFees : public BrokerageDb {
protected:
    // The tests compare the whole table, so it starts empty.
    void SetUp() override {
        BrokerageDb::SetUp();
        exec(QStringLiteral("DELETE FROM %1").arg(t("MARGINTABLE")));
    }
    // The rows: exchange|client|type|symbol|regular|special|delivery|per lakh|per unit|from|to.
    static QStringList stored() {
        // PostgreSQL sorts nulls last by default, so common rows, whose client is null, follow the
        // clients of their exchange. Rows without a symbol are explicitly put first.
        return rows(QStringLiteral("SELECT EXCHANGE, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, REGULAR_MARGIN::float8, SPECIAL_MARGIN::float8, "
                                   "DELIVERYPERIOD_MARGIN::float8, TRANSACTION_FEE_PERLAKH::float8, TRANSACTION_FEE_PERUNIT::float8, "
                                   "to_char(DATEFROM, 'DD-MM-YYYY'), to_char(DATETO, 'DD-MM-YYYY') FROM %1 "
                                   "ORDER BY EXCHANGE, CLIENTCODE, SYMBOL NULLS FIRST, DATEFROM")
                        .arg(t("MARGINTABLE")));
    }
    // The default values are a regular margin of 10, a special one of 2 and a delivery one of 25,
    // with both fees blank. An empty client makes the entry a common one, and a test that wants a
    // specific entry without a client has to reset that flag itself.
    static MarginEntry entry(const QString& client, const QString& symbol, const QString& range, MarginValues v = {"10", "2", "25", "", ""}) {
        MarginEntry e;
        e.key = {QStringLiteral("MCX"), client, symbol};
        e.common = client.isEmpty();
        e.rangeText = range;
        e.values = std::move(v);
        return e;
    }
    // The range already in the entry remains the one to be ended, and the new one runs to the open
    // end.
    static MarginEntry newRange(MarginEntry e, const QString& from) {
        e.newFrom = from;
        e.newTo = kOpenEnd;
        return e;
    }
};

}  // namespace

// Each case starts from an empty table, runs its steps and compares the rows and the chain.
TEST_F(MarginFees, RangeChains) {
    // The first two cases show that the symbol decides the instrument type: without a symbol both
    // are null, while " GOLD" is stored trimmed and with FUTCOM.
    struct Case {
        const char* name;
        std::function<void()> steps;
        QStringList rows;
        MarginKey chain;
        QStringList ranges;
    } cases[] = {
        {"first save of a client, all symbols",
         [] { saveMargin(entry("A1", "", kFirstRange)); },
         {"MCX|A1|<null>|<null>|10|2|25|<null>|<null>|01-01-2000|31-12-2050"},
         {"MCX", "A1", ""},
         {kFirstRange}},
        {"first save of a client for one symbol",
         [] { saveMargin(entry("A1", " GOLD", kFirstRange, {"5", "", "", "", "0.75"})); },
         {"MCX|A1|FUTCOM|GOLD|5|<null>|<null>|<null>|0.75|01-01-2000|31-12-2050"},
         {"MCX", "A1", "GOLD"},
         {kFirstRange}},
        {"new slab from the default start, then a changed start",
         [] {
             saveMargin(entry("A1", "", kFirstRange));
             // The proposal is the day after the start of the selected range, the earliest start
             // that still leaves the old range one day. It writes nothing, and the next save uses
             // another date.
             EXPECT_EQ(proposeMarginRange({"MCX", "A1", ""}, kFirstRange), "02-01-2000");
             // The old range ends on 31-03-2024, the day before the new start. Blank boxes in a
             // new range are stored as null and not taken over from the old range, unlike a save
             // in place.
             saveMargin(newRange(entry("A1", "", kFirstRange, {"12", "", "", "0.003", ""}), "01-04-2024"));
         },
         {"MCX|A1|<null>|<null>|10|2|25|<null>|<null>|01-01-2000|31-03-2024",
          "MCX|A1|<null>|<null>|12|<null>|<null>|0.003|<null>|01-04-2024|31-12-2050"},
         {"MCX", "A1", ""},
         {"01-01-2000-31-03-2024", "01-04-2024-31-12-2050"}},
        {"common rows: a null client, chained the same way, apart from the client's",
         [] {
             saveMargin(entry("", "", kFirstRange));
             saveMargin(entry("A1", "", kFirstRange, {"1", "", "", "", ""}));
             // A new range may have all its boxes blank. It still ends the common range before it,
             // and A1's own range stays open.
             saveMargin(newRange(entry("", "", kFirstRange, {"", "", "", "", ""}), "01-04-2024"));
         },
         {"MCX|A1|<null>|<null>|1|<null>|<null>|<null>|<null>|01-01-2000|31-12-2050",
          "MCX|<null>|<null>|<null>|10|2|25|<null>|<null>|01-01-2000|31-03-2024",
          "MCX|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|01-04-2024|31-12-2050"},
         {"MCX", "", ""},
         {"01-01-2000-31-03-2024", "01-04-2024-31-12-2050"}},
        {"the other exchange and the other symbols are chains of their own",
         [] {
             saveMargin(entry("A1", "", kFirstRange));
             // SILVER has no range yet, so there is nothing to end. One row is inserted from
             // 01-04-2024, and A1's row without a symbol keeps its end.
             MarginEntry e = newRange(entry("A1", "SILVER", kFirstRange), "01-04-2024");
             saveMargin(e);
             e.key.exchange = "NCDEX";
             // With both new dates emptied, the same entry becomes a first save on the other
             // exchange and takes the default range from 01-01-2000.
             e.newFrom = e.newTo = "";
             saveMargin(e);
         },
         {"MCX|A1|<null>|<null>|10|2|25|<null>|<null>|01-01-2000|31-12-2050",
          "MCX|A1|FUTCOM|SILVER|10|2|25|<null>|<null>|01-04-2024|31-12-2050",
          "NCDEX|A1|FUTCOM|SILVER|10|2|25|<null>|<null>|01-01-2000|31-12-2050"},
         {"MCX", "A1", "SILVER"},
         {"01-04-2024-31-12-2050"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again for each case, because a row left by the previous one would show up in
        // stored().
        SetUp();
        c.steps();
        EXPECT_EQ(stored(), c.rows);
        // Checks that the chain read for one key leaves out the rows of the other clients, symbols
        // and exchanges.
        EXPECT_EQ(marginRanges(c.chain), c.ranges);
    }
}

TEST_F(MarginFees, RefusalsWriteNothing) {
    // Builds a chain of two ranges, so that the cases can select an older one as well as the
    // latest.
    saveMargin(entry("A1", "", kFirstRange));
    saveMargin(newRange(entry("A1", "", kFirstRange), "01-04-2024"));
    const QStringList before = stored();
    const QString older = "01-01-2000-31-03-2024", latest = "01-04-2024-31-12-2050";
    const MarginKey chain{"MCX", "A1", ""};
    EXPECT_EQ(refusal([&] { proposeMarginRange(chain, older); }), "Validate: Latest Date Range Must Be selected!");
    // 01-04-2024 starts the latest range, so the proposal is the following day.
    EXPECT_EQ(proposeMarginRange(chain, latest), "02-04-2024");
    EXPECT_EQ(proposeMarginRange({"MCX", "B1", ""}, kFirstRange), "") << "a chain without rows saves its first range in place";
    // The entries are built when the table is, so the two that need a field changed by hand come
    // from lambdas called on the spot. In the date cases, a new start equal to the selected one is
    // refused because it would leave the old range no day, and 31-02-2025 because the calendar
    // lacks it.
    const struct {
        const char* name;
        MarginEntry e;
        const char* refused;
    } cases[] = {
        {"specific without a client",
         [&] {
             MarginEntry e = entry("", "", latest);
             e.common = false;
             return e;
         }(),
         "Validate: Client Code is Missing!"},
        {"no range", entry("A1", "", ""), "Validate: Date Range is Missing!"},
        {"a new range from an older one", newRange(entry("A1", "", older), "01-05-2024"),
         "Validate: Latest Date Range Must Be selected!"},
        {"a new start on the selected start", newRange(entry("A1", "", latest), "01-04-2024"), "Validate: Invalid Date"},
        {"a new start that is no date", newRange(entry("A1", "", latest), "31-02-2025"), "Validate: Invalid Date"},
        {"a new start without its end",
         [&] {
             MarginEntry e = entry("A1", "", latest);
             e.newFrom = "01-05-2024";
             return e;
         }(),
         "Validate: Invalid Date"},
        {"a box that is not a number", entry("A1", "", latest, {"10", "2 %", "", "", ""}),
         "Validate: Additional/Special Margin must be a number!"},
        {"a fee that is not a number", newRange(entry("A1", "", latest, {"", "", "", "", "x"}), "01-05-2024"),
         "Validate: Per Unit Based(Rs.): must be a number!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal([&] { saveMargin(c.e); }), c.refused);
        // Compared after each refusal, so a case that wrote something is named by its own trace.
        EXPECT_EQ(stored(), before);
    }
    // An empty client is accepted for the common rows alone, and the flag says which is meant.
    // Here it is false, so the client counts as missing.
    EXPECT_EQ(refusal([&] { deleteMargin({"MCX", "", ""}, false, latest); }), "Validate: Client Code is Missing!");
    EXPECT_EQ(stored(), before);
}

// An emptied box keeps the stored value; a filled fee stores the other as null; a row holding
// both fees (stored before) shows the per-lakh one only.
TEST_F(MarginFees, SaveInPlaceKeepsEmptiedBoxesAndOneFee) {
    saveMargin(entry("A1", "", kFirstRange, {"10", "2", "25", "", "0.5"}));
    // The regular margin becomes 11, while the blank special and delivery boxes keep 2 and 25. The
    // per-lakh fee of 0.004 replaces the per-unit 0.5, although that box is just as blank as the
    // others.
    saveMargin(entry("A1", "", kFirstRange, {"11", "", "", "0.004", ""}));
    EXPECT_EQ(stored(), QStringList{"MCX|A1|<null>|<null>|11|2|25|0.004|<null>|01-01-2000|31-12-2050"});
    // The reverse direction: filling the per-unit fee sets the per-lakh one to null and leaves the
    // three margins alone.
    saveMargin(entry("A1", "", kFirstRange, {"", "", "", "", "0.6"}));
    EXPECT_EQ(stored(), QStringList{"MCX|A1|<null>|<null>|11|2|25|<null>|0.6|01-01-2000|31-12-2050"});

    MarginValues v;
    ASSERT_TRUE(marginValues({"MCX", "A1", ""}, kFirstRange, &v));
    EXPECT_EQ(QStringList({v.regular, v.special, v.delivery, v.perLakh, v.perUnit}), QStringList({"11", "2", "25", "", "0.6"}));
    // Written by SQL because saveMargin does not leave both fees in a row. The emptied special
    // margin also shows that null is read back as an empty box.
    exec(QStringLiteral("UPDATE %1 SET TRANSACTION_FEE_PERLAKH = 0.002, SPECIAL_MARGIN = NULL").arg(t("MARGINTABLE")));
    ASSERT_TRUE(marginValues({"MCX", "A1", ""}, kFirstRange, &v));
    EXPECT_EQ(QStringList({v.regular, v.special, v.delivery, v.perLakh, v.perUnit}), QStringList({"11", "", "25", "0.002", ""}));
    EXPECT_FALSE(marginValues({"MCX", "A1", "GOLD"}, kFirstRange, &v)) << "no row of that symbol";
}

TEST_F(MarginFees, DeleteWithAndWithoutSymbol) {
    // Five rows in all: three for A1, one common and one for B1. The deletes below take one, none,
    // two and one of them, which leaves B1's.
    for (const char* symbol : {"", "GOLD", "SILVER"}) saveMargin(entry("A1", symbol, kFirstRange));
    saveMargin(entry("", "GOLD", kFirstRange));
    saveMargin(entry("B1", "GOLD", kFirstRange));
    EXPECT_EQ(deleteMargin({"MCX", "A1", "GOLD"}, false, kFirstRange), 1);
    EXPECT_EQ(deleteMargin({"NCDEX", "A1", ""}, false, kFirstRange), 0);
    EXPECT_EQ(stored().size(), 4);
    // An empty symbol means all symbols when deleting, whereas in a save it means the row without
    // a symbol. GOLD is already gone, so the rows without a symbol and with SILVER make two.
    EXPECT_EQ(deleteMargin({"MCX", "A1", ""}, false, kFirstRange), 2) << "every symbol of the client and range";
    EXPECT_EQ(deleteMargin({"MCX", "", ""}, true, kFirstRange), 1) << "the common rows";
    EXPECT_EQ(stored(), QStringList{"MCX|B1|FUTCOM|GOLD|10|2|25|<null>|<null>|01-01-2000|31-12-2050"});
}

// The insert of the new range fails (a margin beyond the column): the range it would have ended
// stays open.
TEST_F(MarginFees, FailedNewRangeLeavesThePreviousOpen) {
    saveMargin(entry("A1", "", kFirstRange));
    const QStringList before = stored();
    // The value passes as a number and fails in the database, hence DbError. Ending the old range
    // and inserting the new one must succeed or fail together, or the chain would stop on
    // 31-03-2024 with nothing after it.
    EXPECT_THROW(saveMargin(newRange(entry("A1", "", kFirstRange, {"123456789", "", "", "", ""}), "01-04-2024")), db::DbError);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(marginRanges({"MCX", "A1", ""}), QStringList{kFirstRange});
}

// The window by keyboard: a client left in its box, the fees excluding each other as typed, F3 on
// the symbol, the checks of Save, the common rows and what Save leaves on screen.
TEST_F(MarginFees, WindowByKeyboard) {
    // Replaces the symbol help with an opener that returns GOLD at once, so F3 does not wait for a
    // choice in a dialog.
    kit::registerOpener("symbolhelp", [](QWidget*, const QVariantMap&) {
        return QVariant(QVariantMap{{"V_symbol", "GOLD"}, {"v_instype", "FUTCOM"}});
    });
    ui::Recorder shown;
    mgrtrnfee w;
    w.show();
    w.activateWindow();
    // Keyboard focus exists in an active window, and without this wait the hasFocus check below
    // could fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* exchange = w.findChild<QComboBox*>("Combo2");
    auto* type = w.findChild<QComboBox*>("Combo1");
    auto* ranges = w.findChild<QComboBox*>("Combo3");
    const auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(name); };
    EXPECT_EQ(exchange->currentText(), "NCDEX");
    EXPECT_EQ(type->currentText(), "Specific");
    EXPECT_FALSE(box("Text5")->isEnabled());

    // Save puts the focus on the box that is missing its value, so the code can be typed straight
    // away.
    w.Save();
    EXPECT_EQ(shown.texts(), QStringList{"Client Code is Missing!"});
    EXPECT_TRUE(box("Text1")->hasFocus());
    QTest::keyClicks(box("Text1"), "zz9");
    // Return looks the code up. An unknown code gives a message, while "a1" below finds A1 in
    // spite of its case and fills in the name and the ranges.
    QTest::keyClick(box("Text1"), Qt::Key_Return);
    EXPECT_EQ(shown.texts().last(), "Invalid Client Code!");
    box("Text1")->clear();
    QTest::keyClicks(box("Text1"), "a1");
    QTest::keyClick(box("Text1"), Qt::Key_Return);
    EXPECT_EQ(box("Text2")->text(), "Client A1");
    EXPECT_EQ(ranges->currentText(), kFirstRange);

    box("Text3")->setFocus();
    QTest::keyClick(box("Text3"), Qt::Key_F3);
    EXPECT_EQ(box("Text3")->text(), "GOLD");
    exchange->setCurrentText("MCX");
    QTest::keyClicks(box("Text7"), "10");
    QTest::keyClicks(box("Text12"), "0.5");
    // Typing into one fee box empties the other. After 0.5, 0.004 and 0.6 have been typed in turn,
    // 0.6 is the fee left on screen and the one Save stores.
    QTest::keyClicks(box("Text11"), "0.004");
    EXPECT_EQ(box("Text12")->text(), "");
    QTest::keyClicks(box("Text12"), "0.6");
    EXPECT_EQ(box("Text11")->text(), "");
    w.Save();
    EXPECT_EQ(stored(), QStringList{"MCX|A1|FUTCOM|GOLD|10|<null>|<null>|<null>|0.6|01-01-2000|31-12-2050"});
    // A successful save returns the window to its opening state, including the exchange, so the
    // common part below has to choose MCX again.
    EXPECT_EQ(exchange->currentText(), "NCDEX");
    EXPECT_EQ(box("Text1")->text() + box("Text3")->text() + box("Text7")->text(), "");

    // Common: the client box off, the latest common range shown.
    saveMargin(entry("", "", kFirstRange, {"7", "", "", "0.002", ""}));
    exchange->setCurrentText("MCX");
    type->setCurrentText("Common");
    // Sent by hand because setting the text in code does not emit it, and the window reacts to the
    // user's choice.
    emit type->activated(type->currentIndex());
    EXPECT_FALSE(box("Text1")->isEnabled());
    EXPECT_EQ(box("Text7")->text() + "|" + box("Text11")->text(), "7|0.002");
    w.NewSlab();
    // The day after the common range's start is proposed, up to the open end. NewSlab also enables
    // the start box, which was off when the window opened.
    EXPECT_EQ(box("Text5")->text() + " " + box("Text10")->text(), "02-01-2000 31-12-2050");
    EXPECT_TRUE(box("Text5")->isEnabled());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
