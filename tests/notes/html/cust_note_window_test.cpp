/*
 * Opens the contract note window on the seeded example and works it through its control names. One
 * test reads the state at start-up and how the controls act on each other. The other presses
 * Generate, first with an unknown client and then for all clients, and checks the message boxes
 * and the files written. The set-up has to store the root folder and the start date before a
 * window is built, because the window shows values drawn from them as soon as it opens.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/window/openers.h"
#include "fo_note_fixture.h"
#include "notes/html/Frmcustcontnote.h"
#include "platform/ui/messages.h"

namespace {

using fotest::kDay;

class CustNoteWindow : public fotest::FoSuite {
protected:
    void SetUp() override {
        FoSuite::SetUp();
        common::session().exchange = QStringLiteral("NFO");
        // FOLDERS appears in Text4 as the root of the output; without the start date there would
        // be no last contract note for Label14 to show.
        sql("UPDATE " + t("PARA") + " SET FOLDERS = ?, FOCONTINITDATE = ?", {root_->path(), kDay.addDays(-30)});
    }
    template <class T>
    static T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(CustNoteWindow, TheControlsAndTheirStartUpState) {
    normalExample();
    Frmcustcontnote w;
    EXPECT_EQ(w.windowTitle(), "Cust ContractNote");
    for (const char* name : {"Combo2", "Combo1", "DTPDate", "DTPto", "Option1", "Option2", "Text2", "Text3", "Text4", "Drive1",
                             "Dir1", "Option3", "Option4", "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check10",
                             "Command1", "Command2", "Label8", "Label9", "Label10", "Label14", "Label11"})
        EXPECT_TRUE(find<QWidget>(&w, name)->isVisibleTo(&w)) << name;
    // Hidden until a run needs it, unlike the controls listed above.
    EXPECT_FALSE(find<QProgressBar>(&w, "PBAR")->isVisibleTo(&w));
    EXPECT_EQ(find<QLineEdit>(&w, "Text4")->text(), root_->path());
    EXPECT_EQ(find<QComboBox>(&w, "Combo2")->currentText(), "NFO");
    EXPECT_EQ(find<QComboBox>(&w, "Combo1")->itemText(0), QString());
    EXPECT_EQ(find<QComboBox>(&w, "Combo1")->count(), 3);
    EXPECT_TRUE(find<QRadioButton>(&w, "Option1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(&w, "Option3")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(&w, "Check5")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(&w, "Check6")->isChecked());
    EXPECT_TRUE(find<QLineEdit>(&w, "Text2")->isEnabled());
    EXPECT_EQ(find<QLabel>(&w, "Label14")->text(), "Last Contract Note No. : NF000102  Date : 05-03-2014");

    auto* code = find<QLineEdit>(&w, "Text2");
    code->setText("C1");
    // The code typed in Text2 is carried over to Text3 without any further step.
    EXPECT_EQ(find<QLineEdit>(&w, "Text3")->text(), "C1");
    find<QRadioButton>(&w, "Option2")->click();
    EXPECT_FALSE(code->isEnabled());
    // Option2 stands for all clients, so it both shuts the field and clears it; a code left behind
    // could still look like a choice.
    EXPECT_TRUE(code->text().isEmpty());

    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('F14010', ?, ?)", {kDay, kDay});
    find<QRadioButton>(&w, "Option1")->click();
    code->setText("F14010");
    // Called directly, as the test does not move the focus out of the field. The settlement number
    // in Text2 is looked up in SETTFILE and its first day shown.
    w.showSettlementStart();
    EXPECT_EQ(find<QLabel>(&w, "Label11")->text(), "05-03-2014");
}

TEST_F(CustNoteWindow, GenerateRefusesThenWritesTheDay) {
    normalExample();
    ui::Recorder boxes;
    Frmcustcontnote w;
    find<QLineEdit>(&w, "Text2")->setText("NOBODY");
    w.Command1_Click();
    // Exactly one box: the refusal must not be followed by the message of a finished run.
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Client Code."});

    // Cleared so that the next list holds the second run's boxes alone.
    boxes.clear();
    find<QRadioButton>(&w, "Option2")->click();
    find<QCheckBox>(&w, "Check5")->setChecked(false);
    // Both ends are the same day, which limits the run to one day folder.
    find<QLineEdit>(&w, "DTPDate")->setText(kDay.toString("dd-MM-yyyy"));
    find<QLineEdit>(&w, "DTPto")->setText(kDay.toString("dd-MM-yyyy"));
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Contract Note Generated."});
    EXPECT_TRUE(QFile::exists(notePath("FOCN_C1_05032014.html")));
    EXPECT_TRUE(QFile::exists(notePath("FOCN_C2_05032014.html")));
    EXPECT_EQ(w.outputFolder(), dayFolder());
    // Afterwards the window is ready for another run: Label9 is empty and both buttons can be
    // pressed again.
    EXPECT_TRUE(find<QLabel>(&w, "Label9")->text().isEmpty());
    EXPECT_TRUE(find<QPushButton>(&w, "Command1")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(&w, "Command2")->isEnabled());
}

}  // namespace
