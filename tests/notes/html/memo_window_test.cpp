/*
 * Operates the memo window through its named controls and checks what the user would see: visible
 * and hidden controls, message texts, written files and the options handed to the derivatives
 * notes. The session's exchange and the output folder are set before a window is built, because
 * the window takes its starting values from them. The tests change controls, call the button's
 * handler directly and read the outcome from recorded message boxes or from the controls.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/window/openers.h"
#include "memo_fixture.h"
#include "notes/html/FrmFoContractNoteHtml.h"
#include "platform/ui/messages.h"

namespace {

using memotest::kDay;

class MemoWindow : public memotest::MemoSuite {
protected:
    void SetUp() override {
        MemoSuite::SetUp();
        common::session().exchange = QStringLiteral("SLB");
        sql("UPDATE " + t("PARA") + " SET FOLDERS = ?", {root_->path()});
    }
    // Searches children at any depth, by type and object name together; a control of another type
    // under the same name counts as not found.
    template <class T>
    static T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(MemoWindow, EveryControlIsThereAndTheHiddenOnesStayHidden) {
    FrmFoContractNoteHtml w;
    EXPECT_EQ(w.windowTitle(), "Confirmation Memo");
    for (const char* name : {"Combo2", "DTPDate", "DTPto", "Text1", "Text5", "Text2", "Text3", "Text4", "Drive1", "Dir1",
                             "Check3", "Check6", "Option1", "Option2", "Option7", "Label8", "Label9", "Label10", "Label14",
                             "Command1", "Command7", "Command2"})
        EXPECT_TRUE(find<QWidget>(&w, name)->isVisibleTo(&w)) << name;
    for (const char* name : {"Text7", "Check1", "Check2", "Check4", "Check5", "Check7", "Check8", "Check10", "Option3",
                             "Option4", "Option5", "Option6", "Combo1", "PBAR"})
        EXPECT_FALSE(find<QWidget>(&w, name)->isVisibleTo(&w)) << name;
    EXPECT_EQ(find<QLineEdit>(&w, "Text4")->text(), root_->path());
    EXPECT_EQ(find<QComboBox>(&w, "Combo2")->currentText(), "SLB");
    EXPECT_TRUE(find<QCheckBox>(&w, "Check1")->isChecked()) << "the new format ticks Remove bylaws";
    EXPECT_FALSE(find<QCheckBox>(&w, "Check4")->isChecked());
}

TEST_F(MemoWindow, ParameterWaitsForItsWindowAndScopeDrivesTheCodeBoxes) {
    {
        FrmFoContractNoteHtml w;
        // Compared with the registry and not with a fixed false, so the test also holds if an
        // opener was registered earlier in the same process.
        EXPECT_EQ(find<QAction>(&w, "mnuparameter")->isEnabled(), kit::hasOpener("ContPARA"));
    }
    kit::registerOpener("ContPARA", [](QWidget*, const QVariantMap&) { return QVariant(); });
    // A second window is built after the registration, since this is where the menu entry must
    // come out enabled.
    FrmFoContractNoteHtml w;
    EXPECT_TRUE(find<QAction>(&w, "mnuparameter")->isEnabled());

    auto* code = find<QLineEdit>(&w, "Text2");
    EXPECT_FALSE(code->isEnabled());
    // Option1 selects a single client and opens the code box; Text3 follows what is entered in
    // Text2. Going back to Option2 locks the box and empties it, so no old code is left for a
    // later run.
    find<QRadioButton>(&w, "Option1")->click();
    EXPECT_TRUE(code->isEnabled());
    code->setText("C1");
    EXPECT_EQ(find<QLineEdit>(&w, "Text3")->text(), "C1");
    find<QRadioButton>(&w, "Option2")->click();
    EXPECT_FALSE(code->isEnabled());
    EXPECT_TRUE(code->text().isEmpty());
}

TEST_F(MemoWindow, GenerateWritesTheDayAndSaysSo) {
    workedExample();
    // Collects the texts of the message boxes. It is cleared before each step, so each comparison
    // sees the boxes of one run only.
    ui::Recorder boxes;
    FrmFoContractNoteHtml w;
    find<QRadioButton>(&w, "Option1")->click();
    // The unknown code ends the run with one message, before any dates have been entered.
    find<QLineEdit>(&w, "Text2")->setText("NOBODY");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Client Code."});

    boxes.clear();
    find<QRadioButton>(&w, "Option2")->click();
    find<QComboBox>(&w, "Combo2")->setCurrentText("NFO");
    w.Command1_Click();
    // Exactly one box: the refusal stands alone, with no second message about generated notes.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("SLB only"));

    boxes.clear();
    find<QComboBox>(&w, "Combo2")->setCurrentText("SLB");
    find<QLineEdit>(&w, "DTPDate")->setText(kDay.toString("dd-MM-yyyy"));
    find<QLineEdit>(&w, "DTPto")->setText(kDay.toString("dd-MM-yyyy"));
    find<QLineEdit>(&w, "Text1")->setText("NN1305");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Contract Note Generated."});
    EXPECT_TRUE(QFile::exists(memoPath("C1", kDay)));
    EXPECT_TRUE(find<QLabel>(&w, "Label9")->text().isEmpty()) << "the counters are emptied at the end";
    EXPECT_TRUE(find<QPushButton>(&w, "Command1")->isEnabled());

    boxes.clear();
    // 4 June has no trades in the worked example. The run ends normally but with the other closing
    // message.
    find<QLineEdit>(&w, "DTPDate")->setText(kDay.addDays(1).toString("dd-MM-yyyy"));
    find<QLineEdit>(&w, "DTPto")->setText(kDay.addDays(1).toString("dd-MM-yyyy"));
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"No Contract Note Generated."});
}

TEST_F(MemoWindow, TheDerivativesNotesTakeTheWindowsOptions) {
    FrmFoContractNoteHtml w;
    find<QComboBox>(&w, "Combo2")->setCurrentText("NFO");
    find<QLineEdit>(&w, "Text1")->setText("NN1305");
    find<QRadioButton>(&w, "Option1")->click();
    find<QLineEdit>(&w, "Text2")->setText("C1");
    find<QRadioButton>(&w, "Option4")->setChecked(true);
    // All boxes are cleared first, because some start ticked (Check1 does); a starting value could
    // otherwise pass for a transferred one.
    for (const char* box : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check10"})
        find<QCheckBox>(&w, box)->setChecked(false);
    for (const char* box : {"Check5", "Check7", "Check10"}) find<QCheckBox>(&w, box)->setChecked(true);
    const notes::FoMemoNoteOptions o = w.foNoteOptions();
    EXPECT_EQ(o.exchange, "NFO");
    EXPECT_EQ(o.settlement, "NN1305");
    EXPECT_EQ(o.root, root_->path());
    EXPECT_EQ(o.client, "C1");
    EXPECT_TRUE(o.perClientFolder);
    // The three boxes ticked above give the three true flags, and the five left clear give the
    // five false flags below, so a box wired to the wrong option shows up in one of the two lines.
    EXPECT_TRUE(o.note.custodian && o.note.mergeServiceTax && o.note.tranxInOther);
    EXPECT_FALSE(o.note.removeBylaws || o.note.financialBalance || o.note.includeBfCf || o.note.taxBreakup || o.note.showLogo);
    find<QRadioButton>(&w, "Option2")->click();
    EXPECT_TRUE(w.foNoteOptions().client.isEmpty());
}

}  // namespace
