#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

namespace {

TEST(Messages, RecorderCapturesBoxesAndAnswersQuestions) {
    ui::Recorder rec;
    rec.answer(QMessageBox::No);
    ui::info(nullptr, "Validate", "Invalid Date!");
    EXPECT_FALSE(ui::askYesNo(nullptr, "Confirm", "Delete?"));
    EXPECT_TRUE(ui::askYesNo(nullptr, "Confirm", "Again?"));  // no answer queued: Yes
    ASSERT_EQ(rec.shown().size(), 3u);
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::Information);
    EXPECT_EQ(rec.shown()[1].answer, QMessageBox::No);
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Date!", "Delete?", "Again?"}));

    rec.answerText("/tmp/x.csv");
    rec.cancelNextText();
    EXPECT_EQ(ui::openFileName(nullptr, "Open"), "/tmp/x.csv");
    QString v = "keep";
    EXPECT_FALSE(ui::inputText(nullptr, "T", "Password", v, true));
    EXPECT_EQ(ui::choosePrinter(nullptr), "");  // nothing queued: cancelled
}

TEST(Messages, EmptyTitleIsTheProgramTitle) {
    ui::Recorder rec;
    ui::message(nullptr, "", "Invalid Date", ui::Icon::None);
    EXPECT_EQ(rec.shown()[0].title, ui::programTitle());
}

TEST(DateText, RewritesTypedDigits) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"010120", "01-01-2020"}, {"01012020", "01-01-2020"}, {"01-01-2020", "01-01-2020"},
                 {"5-4-2024", "5--4--2024"}, {"311299", "31-12-2099"},  {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ui::rewriteDateText(c.in), c.out) << c.in;
}

TEST(DateText, ReadsDayFirstAndRefusesImpossibleDays) {
    QDate d;
    EXPECT_TRUE(ui::readDateText("05-04-2024", &d));
    EXPECT_EQ(d, QDate(2024, 4, 5));
    EXPECT_TRUE(ui::readDateText("5/4/24", &d));
    EXPECT_EQ(d, QDate(2024, 4, 5));
    EXPECT_TRUE(ui::readDateText("05-Apr-2024", &d));
    EXPECT_FALSE(ui::readDateText("31-02-2024"));
    EXPECT_FALSE(ui::readDateText("2024"));
    EXPECT_FALSE(ui::readDateText("ab-cd-efgh"));
}

TEST(DateBox, InvalidDateKeepsTheOperatorThere) {
    ui::Recorder rec;
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new ui::DateBox;
    auto* next = new QLineEdit;
    lay->addWidget(box);
    lay->addWidget(next);
    w.show();
    QApplication::setActiveWindow(&w);
    box->setFocus();
    box->setText("31022024");
    next->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(box->text(), "31-02-2024");
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Date"}));
    EXPECT_TRUE(box->hasFocus());

    rec.clear();
    box->setText("050424");
    EXPECT_TRUE(box->check());
    EXPECT_EQ(box->date(), QDate(2024, 4, 5));
    EXPECT_TRUE(rec.shown().empty());
}

TEST(EnterMovesNext, EnterInATextBoxFocusesTheNextControl) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    lay->addWidget(a);
    lay->addWidget(b);
    ui::enableEnterMovesNext(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}

}  // namespace
