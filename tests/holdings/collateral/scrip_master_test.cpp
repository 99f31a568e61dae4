// The scrip master window and its help list as the operator uses them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "collateral_fixture.h"
#include "common/window/grid.h"
#include "holdings/collateral/SCRIPMAIN.h"
#include "holdings/collateral/frmscriphelp.h"
#include "holdings/collateral/scrip_master.h"
#include "platform/ui/messages.h"

namespace {

class ScripMaster : public collateraltest::CollateralSuite {
protected:
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
};

TEST_F(ScripMaster, VarianceIsTheNumberTheTextBeginsWith) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"12.5", "12.50"}, {"", "0.00"}, {"12abc", "12.00"}, {"abc", "0.00"}};
    for (const auto& c : cases) {
        const auto outcome = collateral::saveScrip({"A1", "Alpha", "ALPHA", "EQ", "INE000000001", c.typed});
        EXPECT_NE(outcome, collateral::SaveOutcome::Nothing);
        EXPECT_EQ(value("SELECT VARIANCE::text FROM " + t("SHAREMST") + " WHERE SH_CODE = 'A1'").toString(), c.stored) << c.typed;
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SHAREMST")).toInt(), 1);
}

TEST_F(ScripMaster, WindowShowsInsertsUpdatesAndRefusesAnEmptySymbolSilently) {
    scrip("B1", "Beta Ltd", "BETA", "EQ", "INE000000002");
    ui::Recorder rec;
    SCRIPMAIN w;
    w.show();
    // A code with no row empties the other boxes and keeps the code.
    box(&w, "Text1")->setText("N1");
    box(&w, "Text3")->setText("OLD");
    w.showscrip();
    EXPECT_EQ(box(&w, "Text1")->text(), "N1");
    EXPECT_EQ(box(&w, "Text3")->text(), "");
    // Without a symbol, Save writes and shows nothing, even for an existing code.
    box(&w, "Text1")->setText("B1");
    w.showscrip();
    EXPECT_EQ(box(&w, "Text2")->text(), "Beta Ltd");
    EXPECT_EQ(box(&w, "Text6")->text(), "0.00");
    box(&w, "Text3")->clear();
    box(&w, "Text2")->setText("Changed");
    w.Save();
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(value("SELECT SH_NAME FROM " + t("SHAREMST") + " WHERE SH_CODE = 'B1'").toString(), "Beta Ltd");
    // An existing code is updated, a new one inserted; the boxes are emptied after each.
    box(&w, "Text3")->setText("BETA");
    box(&w, "Text6")->setText("40");
    w.Save();
    box(&w, "Text1")->setText("N1");
    box(&w, "Text2")->setText("New One");
    box(&w, "Text3")->setText("NEW");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Scrip Successfully Updated", "Scrip Successfully Updated"}));
    EXPECT_EQ(box(&w, "Text1")->text(), "");
    // A variance its column cannot hold is refused by its name, the boxes kept, nothing written.
    rec.clear();
    box(&w, "Text1")->setText("B1");
    box(&w, "Text3")->setText("BETA");
    box(&w, "Text6")->setText("1000000000000%");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Variance % holds at most 12 digits before the point"});
    EXPECT_EQ(box(&w, "Text6")->text(), "1000000000000%");
    box(&w, "Text1")->clear();
    rec.clear();
    EXPECT_EQ(rows("SELECT SH_CODE, SH_NAME, SH_SYMBOL, SH_SERIES, VARIANCE FROM " + t("SHAREMST") + " ORDER BY SH_CODE"),
              QStringList({"B1|Changed|BETA|EQ|40.00", "N1|New One|NEW|<null>|0.00"}));
    // Delete removes the row without looking elsewhere.
    box(&w, "Text1")->setText("N1");
    w.Delete();
    EXPECT_EQ(rec.texts().last(), "Scrip Successfully Deleted");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SHAREMST")).toInt(), 1);
}

TEST_F(ScripMaster, HelpListSearchesByPrefixAndKeepsFieldsAfterExit) {
    scrip("A1", "ALPHA LTD", "ALPHA", "EQ", "INE111");
    scrip("A2", "ALPINE", "ALPN", "BE", "INE222");
    scrip("B1", "BETA", "BETA", "EQ", "INX333");
    scrip("L1", "alpha lower", "alow", "EQ", "INE444");
    frmscriphelp w;
    w.show();
    auto* grid = child<QTableWidget>(&w, "grid");
    EXPECT_EQ(grid->rowCount(), 4);
    // Typed text is upper-cased; the match is a case-sensitive prefix of the chosen column.
    QTest::keyClicks(child<QLineEdit>(&w, "Text1"), "alp");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "ALP");
    EXPECT_EQ(grid->rowCount(), 2);
    child<QRadioButton>(&w, "Option3")->click();  // Symbol, at once
    EXPECT_EQ(grid->rowCount(), 2);
    child<QLineEdit>(&w, "Text1")->setText("INE");
    child<QRadioButton>(&w, "Option2")->click();  // ISIN
    EXPECT_EQ(grid->rowCount(), 3);
    child<QLineEdit>(&w, "Text1")->setText("INE2");
    ASSERT_EQ(grid->rowCount(), 1);
    // Esc leaves the list open.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.choose(0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QStringList({frmscriphelp::s_code, frmscriphelp::Scrip, frmscriphelp::V_ShName, frmscriphelp::V_symbol,
                           frmscriphelp::V_Series, frmscriphelp::v_ISIN}),
              QStringList({"A2", "ALPN", "ALPINE", "ALPN", "BE", "INE222"}));
    // A new showing left by Exit: code and symbol empty, the rest as the last pick left them.
    w.show();
    child<QPushButton>(&w, "Command1")->click();
    EXPECT_FALSE(w.chosen());
    EXPECT_EQ(QStringList({frmscriphelp::s_code, frmscriphelp::Scrip, frmscriphelp::V_ShName, frmscriphelp::V_symbol,
                           frmscriphelp::V_Series, frmscriphelp::v_ISIN}),
              QStringList({"", "", "ALPINE", "ALPN", "BE", "INE222"}));
}

}  // namespace
