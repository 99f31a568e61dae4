// Every number box of the program's windows, as the menus open them, refuses a text that is no
// number or that its column cannot hold, naming the box by its label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Main.h"
#include "app/menu_actions.h"
#include "app_fixture.h"
#include "common/refusal.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/brokerage/brokslabold.h"
#include "masters/settlement/settype.h"
#include "security/users/FrmCreateUser.h"
#include "platform/ui/messages.h"

namespace {

class NumberBoxes : public apptest::SessionSuite {};

// The classes, the window's own and its bases, of each window with a number box the walk tried.
using Checked = QSet<QString>;

// Each number box of the window is given bad values; failures are reported. A box that stores the
// number its text begins with takes "1.2.3" (as 1.2) and refuses only a number its column cannot hold.
void checkBoxes(QWidget* window, Checked& checked) {
    const QList<QLineEdit*> boxes = kit::numberBoxes(window);
    if (!boxes.isEmpty())
        for (const QMetaObject* m = window->metaObject(); m; m = m->superClass()) checked.insert(QLatin1String(m->className()));
    for (QLineEdit* box : boxes) {
        const kit::NumberColumn c = kit::numberColumn(box);
        const bool leading = c.read == kit::NumberRead::Leading;
        const QString where = window->objectName() + QLatin1Char('/') + box->objectName();
        const QString beyond = QStringLiteral("1") + QString(c.precision - c.scale, QLatin1Char('0'));
        const QString tooLong = c.label + QStringLiteral(" holds at most %1 digits before the point").arg(c.precision - c.scale);
        const QString noNumber = c.label + QStringLiteral(" is no number: ");
        const struct {
            QString text, refusal;  // the refusal quotes the text as the box holds it (capitals, say)
        } cases[] = {
            {QStringLiteral("1.2.3"), leading ? QString() : noNumber},
            {QStringLiteral("abc"), leading ? QString() : noNumber},
            {QStringLiteral("x"), leading ? QString() : noNumber},  // what a box of one or two characters takes
            {beyond, tooLong},
            {beyond + QStringLiteral("abc"), leading ? tooLong : noNumber},
        };
        EXPECT_FALSE(c.label.isEmpty()) << where.toStdString();
        EXPECT_GT(c.precision, 0) << where.toStdString();
        const QString before = box->text();
        int refusals = 0;
        for (const auto& k : cases) {
            if (k.text.size() > box->maxLength()) continue;  // the box takes no such text
            box->setText(k.text);
            QString refused;
            try {
                kit::numberValue(box);
            } catch (const common::Refusal& r) {
                refused = r.text();
            }
            if (!refused.isEmpty()) ++refusals;
            EXPECT_EQ(refused, k.refusal == noNumber ? noNumber + box->text() : k.refusal)
                << where.toStdString() << " " << k.text.toStdString();
        }
        EXPECT_GT(refusals, 0) << where.toStdString() << ": no bad value fits the box";
        box->setText(before);
    }
}

// The windows of the program's sources that declare a number box: for each source file that
// declares one, the classes it defines members of.
QMap<QString, QSet<QString>> declaringSources() {
    static const QRegularExpression qualifier(QStringLiteral(R"((\w+)::)"));
    static const QRegularExpression qtClass(QStringLiteral("^Q[A-Z]"));
    QMap<QString, QSet<QString>> out;
    QDirIterator it(QStringLiteral(VELMORA_SOURCE_DIR), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("common/window/number_box.cpp"))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        if (!text.contains(QLatin1String("kit::numberBox("))) continue;
        // Qt's own classes are bases of every window.
        for (auto m = qualifier.globalMatch(text); m.hasNext();)
            if (const QString name = m.next().captured(1); !qtClass.match(name).hasMatch()) out[path].insert(name);
    }
    return out;
}

// A window that a run opens, and that refuses to open on this company's data ("Clearing Member Code
// is Missing!"), has no box to try; a window that declares boxes and never opens is reported below.
void opened(const std::function<void()>& open) {
    try {
        open();
    } catch (const std::exception&) {
    }
}

void checkOpen(const Main& main, Checked& checked) {
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->widget()) checkBoxes(sub->widget(), checked);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &main) checkBoxes(w, checked);
    kit::closeSessionWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST_F(NumberBoxes, EveryNumberBoxOfTheWindowsRefusesWhatItsColumnCannotHold) {
    connectSession();
    ui::Recorder rec;
    Main main;
    app::registerOpeners();
    Checked checked;
    // A window shown modally is checked while it shows, then closed.
    QTimer modal;
    modal.setInterval(0);
    QObject::connect(&modal, &QTimer::timeout, [&checked] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || qobject_cast<QMessageBox*>(w)) return;
        checkBoxes(w, checked);
        w->close();
    });
    modal.start();
    // Every window the menus open, and every window one window opens by name.
    const QSet<QString> skipped{QStringLiteral("Exit"), QStringLiteral("m_stupd")};
    for (auto it = app::menuActions().cbegin(); it != app::menuActions().cend(); ++it) {
        if (skipped.contains(it.key())) continue;
        opened([&] { it.value()(main); });
        checkOpen(main, checked);
    }
    for (const QString& name : kit::openerNames()) {
        opened([&] { kit::openByName(name, &main); });
        checkOpen(main, checked);
    }
    {
        // Opened from other windows' buttons and menus only.
        brokslabold older;
        checkBoxes(&older, checked);
        settype types;
        checkBoxes(&types, checked);
        FrmCreateUser users;
        checkBoxes(&users, checked);
    }
    modal.stop();
    // The walk reaches every window whose source declares a number box.
    const QMap<QString, QSet<QString>> sources = declaringSources();
    ASSERT_TRUE(sources.size() > 1);
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        EXPECT_TRUE(it.value().intersects(checked)) << it.key().toStdString() << ": no window of it was tried";
}
