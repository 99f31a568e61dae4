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
