/*
 * Tests message boxes and keyboard movement in a real QApplication, mostly without anyone to
 * click. While a recorder exists, boxes are noted instead of waiting for a user, and questions
 * take their answers from those queued beforehand. Where no recorder is alive the real box runs,
 * so those parts depend on timers and the event loop.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

namespace {

TEST(Messages, RecorderCapturesBoxesAndAnswersQuestions) {
    ui::Recorder rec;
    // The queued No waits for the first question: the information box shown before it does not use
    // it up.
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
    // Text answers are used in the order queued: the file dialog takes the path, the password box
    // the cancellation.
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

// A question asked inside a run's transaction must not wait for ever with the run's locks held.
TEST(Messages, ABoundedQuestionLeftUnansweredGivesNothing) {
    {
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(ui::messageWithin(nullptr, "Confirm", "Keep?", ui::Icon::Question, QMessageBox::Ok | QMessageBox::Cancel, 150));
        // The limit is 150 ms, but only 100 is demanded, which leaves room for a timer that fires
        // a little early.
        EXPECT_GE(clock.elapsed(), 100);
    }
    {
        // Answered before its time, the box gives the button.
        QTimer::singleShot(50, [] {
            // The call below blocks in the box's own event loop, where this timer fires. The test
            // holds no pointer to the box, so it looks for it among the top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(ui::messageWithin(nullptr, "Confirm", "Keep?", ui::Icon::Question, QMessageBox::Ok | QMessageBox::Cancel, 5000),
                  std::optional<ui::Button>(QMessageBox::Ok));
    }
    ui::Recorder rec;
    // This uses up one question only; the queued Cancel is kept for the second one.
    rec.leaveUnanswered();
    rec.answer(QMessageBox::Cancel);
    EXPECT_FALSE(ui::messageWithin(nullptr, "Confirm", "Keep?", ui::Icon::Question, QMessageBox::Ok | QMessageBox::Cancel, 1000));
    EXPECT_EQ(ui::messageWithin(nullptr, "Confirm", "Again?", ui::Icon::Question, QMessageBox::Ok | QMessageBox::Cancel, 1000),
              std::optional<ui::Button>(QMessageBox::Cancel));
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_EQ(rec.shown()[0].answer, QMessageBox::NoButton);
    EXPECT_EQ(rec.shown()[0].waitMs, 1000);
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
    // A widget reports focus only while its window is the active one, so the window is shown and
    // activated before the key is sent.
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}

}  // namespace
