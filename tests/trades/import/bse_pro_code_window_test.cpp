// The "PRO Code" box of the BSE trade import window: it shows the exchange's pro account and takes
// another one typed over it, in capitals and up to the ten characters of a client code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/window/keys.h"
#include "import_fixture.h"
#include "platform/ui/messages.h"
#include "trades/import/FrmFAndOTradeImportBseFo.h"

namespace {

using namespace importtest;

class BseProCodeBox : public ImportSuite {
protected:
    void SetUp() override {
        ImportSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("SLB");
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET FOPROCODE = 'PRO1' WHERE EXCHANGE = 'SLB'");
    }
};

TEST_F(BseProCodeBox, TakesACodeTypedInCapitalsUpToTenCharacters) {
    ui::Recorder boxes;
    FrmFAndOTradeImportBseFo w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* pro = child<QLineEdit>(&w, "Text2");
    ASSERT_NE(pro, nullptr);
    EXPECT_EQ(pro->text(), QStringLiteral("PRO1"));
    pro->setFocus();
    QApplication::processEvents();
    pro->selectAll();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"own1", "OWN1"}, {"Ab-9", "OWN1AB-9"}, {"xyzw", "OWN1AB-9XY"}};  // the last stops at ten
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClicks(pro, QString::fromLatin1(c.typed));
        EXPECT_EQ(pro->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
}

}  // namespace
