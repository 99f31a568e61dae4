#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include "common/session.h"
#include "common/text_helpers.h"
#include "platform/ui/messages.h"

namespace {

using common::session;

TEST(NormalizeDateText, RewritesAcceptsAndRemembersTheLastGoodText) {
    struct Case {
        const char* typed;
        const char* rewritten;
        bool ok;
    } cases[] = {
        {"050424", "05-04-2024", true},   {"05042024", "05-04-2024", true}, {"01-01-2020", "01-01-2020", true},
        {"311299", "31-12-2099", true},   {"5-4-2024", "5--4--2024", true}, {"", "", true},
        {"31022024", "31-02-2024", false}, {"abcdef", "ab-cd-20ef", false},
    };
    for (const Case& c : cases) {
        session().NormalizedDate = "before";
        QString text = c.typed;
        EXPECT_EQ(common::NormalizeDateText(text), c.ok) << c.typed;
        EXPECT_EQ(text, c.rewritten) << c.typed;
        EXPECT_EQ(session().NormalizedDate, c.ok ? QString(c.rewritten) : QString("before")) << c.typed;
    }
}

TEST(CheckDateBox, RewritesGoodDatesAndRefusesBadOnesWithTheFocusKept) {
    QWidget w;
    auto* box = new QLineEdit(&w);
    auto* other = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    ui::Recorder rec;

    box->setText("");
    common::CheckDateBox(box);
    EXPECT_TRUE(rec.shown().empty());

    box->setText("010120");
    common::CheckDateBox(box);
    EXPECT_EQ(box->text(), "01-01-2020");
    EXPECT_TRUE(rec.shown().empty());

    other->setFocus();
    box->setText("31022024");
    common::CheckDateBox(box);
    EXPECT_EQ(box->text(), "31-02-2024");
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Invalid Date");
    EXPECT_EQ(rec.shown()[0].title, ui::programTitle());
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::None);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "31-02-2024");
}

TEST(SelectAllText, SelectsTheWholeText) {
    QLineEdit box("12-05-2024");
    box.setCursorPosition(3);
    common::SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), "12-05-2024");
    EXPECT_EQ(box.selectionStart(), 0);
}

// A window as the client master has one: text and masked boxes, a branch box, a check box, a
// group of option buttons, a combo and a multi-line box.
struct EntryWindow {
    QWidget w;
    QLineEdit* name = new QLineEdit("Ravi", &w);
    QLineEdit* branch = new QLineEdit("MUM", &w);
    QLineEdit* branchLike = new QLineEdit("X", &w);
    QLineEdit* masked = new QLineEdit(&w);
    QCheckBox* active = new QCheckBox(&w);
    QRadioButton* first = new QRadioButton(&w);
    QRadioButton* last = new QRadioButton(&w);
    QComboBox* combo = new QComboBox(&w);
    QPlainTextEdit* remarks = new QPlainTextEdit("note", &w);
    EntryWindow() {
        branch->setObjectName("branchIND");
        branchLike->setObjectName("branchind");
        masked->setInputMask("99-99-9999");
        masked->setText("01012024");
        active->setChecked(true);
        first->setChecked(true);
        combo->setEditable(true);
        combo->addItems({"HO", "MUM"});
        combo->setCurrentIndex(1);
    }
};

TEST(ClearFormControls, ClearsEntryControlsForANewEntry) {
    EntryWindow e;
    common::ClearFormControls(&e.w);
    EXPECT_EQ(e.name->text(), "");
    EXPECT_EQ(e.branch->text(), "HO");
    EXPECT_EQ(e.branchLike->text(), "");
    EXPECT_EQ(e.masked->text(), "--");  // the mask's separators stay
    EXPECT_FALSE(e.active->isChecked());
    EXPECT_FALSE(e.first->isChecked());
    EXPECT_TRUE(e.last->isChecked());
    EXPECT_EQ(e.combo->currentText(), "MUM");
    EXPECT_EQ(e.combo->count(), 2);
    EXPECT_EQ(e.remarks->toPlainText(), "");
}

TEST(ClearTextBoxes, EmptiesTextBoxesOnly) {
    EntryWindow e;
    common::ClearTextBoxes(&e.w);
    EXPECT_EQ(e.name->text(), "");
    EXPECT_EQ(e.branch->text(), "");
    EXPECT_EQ(e.masked->text(), "01-01-2024");
    EXPECT_TRUE(e.active->isChecked());
    EXPECT_TRUE(e.first->isChecked());
    EXPECT_EQ(e.combo->currentText(), "MUM");
}

TEST(Pads, AddWidthPlusOneCharactersAndNeverCut) {
    EXPECT_EQ(common::PadLeftLong(42, 5), "    42");
    EXPECT_EQ(common::PadLeftLong(123456, 5), "123456");
    EXPECT_EQ(common::PadLeftLong(12345, 4), "12345");
    EXPECT_EQ(common::PadLeftLong(-42, 3), " -42");
    EXPECT_EQ(common::PadLeftLong(7, 1), " 7");
    EXPECT_EQ(common::PadLeftLong(7, 0), "7");
    EXPECT_EQ(common::PadLeftDouble(12.5, 9), "      12.5");
    EXPECT_EQ(common::PadLeftDouble(0.25, 4), " 0.25");
    EXPECT_EQ(common::PadLeftDouble(0.25, 3), "0.25");
    EXPECT_EQ(common::PadLeftDouble(1.0 / 3.0, 3), "0.333333333333333");
    EXPECT_EQ(common::PadLeftDouble(-1500, 6), "  -1500");

    QString empty;
    EXPECT_EQ(common::PadRight(empty, 3), "    ");
    EXPECT_EQ(empty, "    ");
    QString code = "C001";
    EXPECT_EQ(common::PadRight(code, 6), "C001   ");
    EXPECT_EQ(code, "C001   ");
    QString longer = "ABCDEFG";
    EXPECT_EQ(common::PadRight(longer, 5), "ABCDEFG");
}

TEST(JoinNameParts, JoinsWithOneBlankEachAndNoTrimming) {
    EXPECT_EQ(common::JoinNameParts("Ravi", "K", "Shah"), "Ravi K Shah");
    EXPECT_EQ(common::JoinNameParts("Ravi", "", "Shah"), "Ravi  Shah");
    EXPECT_EQ(common::JoinNameParts(" Ravi", "", ""), " Ravi  ");
}

TEST(IsValidPinCode, SixDigitsNotStartingWithZero) {
    struct Case {
        QVariant v;
        bool ok;
    } cases[] = {
        {QString("400001"), true}, {QString("012345"), false}, {QString("40001"), false}, {QVariant(), false},
        {QString("4000011"), false}, {QString("12.345"), false}, {QString("40 001"), false}, {QString("+40001"), false},
        {QString("1e+05"), false}, {400001, true},
    };
    for (const Case& c : cases) EXPECT_EQ(common::IsValidPinCode(c.v), c.ok) << c.v.toString().toStdString();
}

TEST(IsValidPanNo, FiveNonDigitsFourDigitsAndANonDigit) {
    struct Case {
        QVariant v;
        bool ok;
    } cases[] = {
        {QString("ABCDE1234F"), true},  {QString("abcde1234f"), true},   {QString("ABCD51234F"), false},
        {QString("ABCDE12345"), false}, {QString("ABCDE1234"), false},   {QVariant(), false},
        {QString("ABCDE12.4F"), false}, {QString("ABCDE1E10F"), false},  {QString("ABCDE 123F"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(common::IsValidPanNo(c.v), c.ok) << c.v.toString().toStdString();
}

}  // namespace
