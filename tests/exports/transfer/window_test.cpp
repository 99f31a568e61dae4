// The client transfer window as an operator drives it: the boxes the load ticks, the client check
// on leaving the code box, Transfer by F9 and Esc.

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "common/window/keys.h"
#include "exports/transfer/FRMCLIENTTRANS.h"
#include "platform/ui/messages.h"
#include "transfer_fixture.h"

namespace transfertest {
namespace {

class Window : public TransferSuite {
protected:
    void SetUp() override {
        TransferSuite::SetUp();
        kit::installKeyboard();
    }
};

TEST_F(Window, LoadTicksTheRegisteredSegmentsAndTransferRunsByKeyboard) {
    // CUR is left out, and SPOT is registered but points at the database that does not exist. The
    // first element spells out std::pair so that the list's type can be deduced.
    for (const auto& [code, service] : {std::pair{"BSE", "SEG_BSE"}, {"FO", "SEG_FO"}, {"COM", "SEG_COM"}, {"SPOT", "SEG_DOWN"}})
        sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, DBNAME, SEP_DB) VALUES (?, ?, 'Y')", {code, service});
    ui::Recorder rec;
    FRMCLIENTTRANS w;
    // The failed SPOT connection is the one message of the load. ASSERT guards the index on the
    // next line.
    ASSERT_EQ(rec.texts().size(), 1) << rec.texts().join("\n").toStdString();
    EXPECT_TRUE(rec.texts()[0].endsWith("->SPOT"));
    // Qt shows a doubled ampersand as one; a single one would mark a shortcut letter.
    EXPECT_EQ(child<QCheckBox>(&w, "Check2")->text(), "F&&O");
    const QStringList boxes{"Check1", "Check2", "Check3", "Check4", "Check5"};
    QList<bool> ticks;
    for (const QString& b : boxes) ticks << child<QCheckBox>(&w, b.toLatin1().constData())->isChecked();
    // Ticks follow the registration, not the connection: unregistered CUR is clear, unreachable
    // SPOT is ticked.
    EXPECT_EQ(ticks, (QList<bool>{true, true, true, false, true}));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    rec.clear();

    auto* nse = child<QLineEdit>(&w, "Text4");
    nse->setFocus();
    // The client check is case sensitive: a100 is refused although A100 exists, and the text stays
    // for correction.
    QTest::keyClicks(nse, "a100");
    QTest::keyClick(nse, Qt::Key_Tab);
    EXPECT_EQ(rec.texts(), QStringList{"INVALID CLIENTCODE"});
    EXPECT_TRUE(nse->hasFocus());
    EXPECT_EQ(nse->text(), "a100");
    nse->clear();
    QTest::keyClicks(nse, "A100");
    QTest::keyClick(nse, Qt::Key_Enter);
    // The leading blank is dropped on the way, as the copied row below has the code B100.
    QTest::keyClicks(child<QLineEdit>(&w, "Text5"), " B100");
    QTest::keyClick(child<QLineEdit>(&w, "Text5"), Qt::Key_Enter);
    QTest::keyClicks(child<QLineEdit>(&w, "Text6"), "BS");
    rec.clear();
    QTest::keyClick(&w, Qt::Key_F9);
    // FO is reported before BSE, and the unticked currency segment gives no message.
    EXPECT_EQ(rec.texts(), (QStringList{"Account Transfer from NSE to FO.", "Account Transfer from NSE to BSE.",
                                        "Account Transfer from NSE to COM.", "Not copied, database not connected: SPOT"}));
    for (const char* box : {"Text4", "Text5", "Text6"}) EXPECT_TRUE(child<QLineEdit>(&w, box)->text().isEmpty()) << box;
    EXPECT_EQ(segRows(transfer::BSE, "SELECT PAR_CODE, INTROBY FROM " + t("PARTYMST")), QStringList{"B100|BSK001"});
    // A refused Transfer keeps what was typed.
    rec.clear();
    // The transfer emptied Text4, so this attempt has no NSE code.
    QTest::keyClicks(child<QLineEdit>(&w, "Text5"), "B200");
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList{"Invalid or blank NSE Client code."});
    EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), "B200");
    rec.clear();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(rec.texts().isEmpty());
}

}  // namespace
}  // namespace transfertest
