// A field's leave-check: run when the focus goes on within the window, never when it goes to a
// pass, a menu, another window or another window of the work area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "common/window/field_check.h"

TEST(FieldCheck, OnlyALeaveWithinTheWindowIsChecked) {
    QMdiArea area;
    auto* form = new QWidget;
    auto* field = new QLineEdit(form);
    auto* next = new QLineEdit(form);
    auto* exit = new QPushButton(QStringLiteral("Exit"), form);
    auto* layout = new QVBoxLayout(form);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(next), static_cast<QWidget*>(exit)}) layout->addWidget(w);
    auto* other = new QLineEdit;
    area.addSubWindow(form)->show();
    area.addSubWindow(other)->show();
    area.resize(600, 400);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));

    int checks = 0;
    kit::checkOnLeave(field, [&] { return ++checks, false; }, {exit});
    const struct {
        const char* what;
        QWidget* to;
        int checks;
    } cases[] = {{"the next field", next, 1}, {"the pass", exit, 0}, {"another window of the work area", other, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        field->setFocus(Qt::TabFocusReason);
        field->setText(QStringLiteral("bad"));
        QApplication::processEvents();
        checks = 0;
        c.to->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(checks, c.checks);
        // A refused field takes the focus back with its text selected.
        EXPECT_EQ(field->hasFocus(), c.checks > 0);
        if (c.checks > 0) {
            EXPECT_EQ(field->selectedText(), QStringLiteral("bad"));
        }
    }
}
