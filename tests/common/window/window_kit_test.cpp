// What every window gets from the kit: Enter on a focused button, one way to open and close
// windows, the pick-list window, the action boundary.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "common/session.h"
#include "common/window/action.h"
#include "common/text/date_text.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/import_window.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/pick_dialog.h"
#include "platform/ui/messages.h"

namespace {

class Plain : public QWidget {
public:
    explicit Plain(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Save"), this);
        l->addWidget(box);
        l->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QLineEdit* box;
    QPushButton* button;
    int clicks = 0;
};

class Other : public Plain {
public:
    using Plain::Plain;
};

TEST(WindowKit, EnterOnAFocusedButtonPressesIt) {
    kit::installKeyboard();
    Plain w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.button->setFocus();
    ASSERT_TRUE(w.button->hasFocus());
    QTest::keyClick(w.button, Qt::Key_Return);
    QTest::keyClick(w.button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.clicks, 2);
    // Enter in a text box is no press of the button.
    w.box->setFocus();
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(w.clicks, 2);
    // A disabled button takes no Enter.
    w.button->setFocus();
    w.button->setEnabled(false);
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(w.clicks, 2);
}

TEST(WindowKit, OneInstanceInTheWorkAreaAndAllClosedAtLogout) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    kit::setWorkArea(area);

    Plain* first = kit::open<Plain>(&main);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    first->box->setText(QStringLiteral("kept"));
    Plain* again = kit::open<Plain>(&main);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->box->text(), QStringLiteral("kept"));
    EXPECT_EQ(area->subWindowList().size(), 1);

    QPointer<QWidget> own = kit::open<Other>(&main, kit::modeless);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isWindow());
    EXPECT_EQ(area->subWindowList().size(), 1);

    QPointer<QWidget> child = first;
    kit::closeSessionWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child);
    EXPECT_FALSE(own);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // Opened again after logout: a fresh window.
    Plain* fresh = kit::open<Plain>(&main);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->box->text().isEmpty());
    kit::closeSessionWindows();
    kit::setWorkArea(nullptr);
}

// A form of sixty rows, taller than any work area, with a list whose items come after it opened.
class Tall : public QWidget {
public:
    explicit Tall(QWidget* parent = nullptr) : QWidget(parent) {
        auto* grid = new QGridLayout(this);
        auto* row = new QHBoxLayout;
        periods = new QComboBox(this);
        row->addWidget(periods);
        row->addStretch();
        grid->addLayout(row, 0, 0);
        for (int i = 1; i <= 60; ++i) grid->addWidget(last = new QLineEdit(this), i, 0);
        auto* wide = new QLineEdit(this);
        wide->setMinimumWidth(1500);  // and wider than any work area
        grid->addWidget(wide, 61, 0);
    }
    QComboBox* periods;
    QLineEdit* last;
};

class TallOwn : public Tall {
public:
    using Tall::Tall;
};

TEST(WindowKit, AWindowLargerThanTheWorkAreaScrollsAndListsShowTheirLongestItem) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1024, 700);
    main.show();
    kit::setWorkArea(area);

    Tall* child = kit::open<Tall>(&main);
    auto* frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry())) << "the whole frame in the work area";
    auto* scroll = child->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(child->last);
    QApplication::processEvents();
    EXPECT_FALSE(child->last->visibleRegion().isEmpty()) << "the last box scrolls into view";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    const QString period = QStringLiteral("01-01-2000-31-12-2050");
    child->periods->addItem(period);
    QTest::qWait(50);  // the layouts settle over a few turns of the event loop
    EXPECT_GE(child->periods->width(), child->periods->fontMetrics().horizontalAdvance(period));

    TallOwn* own = kit::open<TallOwn>(&main, kit::modeless);
    EXPECT_LE(own->height(), area->height());
    EXPECT_LE(own->width(), area->width());
    EXPECT_NE(own->findChild<QScrollArea*>(), nullptr);

    // A window that fits keeps its layout as it is.
    Plain* small = kit::open<Plain>(&main);
    EXPECT_EQ(small->findChild<QScrollArea*>(), nullptr);
    kit::closeSessionWindows();
    kit::setWorkArea(nullptr);
}

TEST(WindowKit, EscWithAListOpenClosesOnlyTheList) {
    kit::installKeyboard();
    Plain w;
    auto* list = new QComboBox(&w);
    list->addItems({QStringLiteral("NFO"), QStringLiteral("SLB")});
    w.layout()->addWidget(list);
    kit::escapeClicks(&w, w.button);
    w.show();
    QApplication::setActiveWindow(&w);
    w.box->setText(QStringLiteral("typed"));
    list->setFocus();
    list->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.clicks, 0) << "the window's Esc did not act";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.box->text(), QStringLiteral("typed"));
    // With the list closed Esc is the window's again.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(w.clicks, 1);
}

// A window with mnemonics of its own: a button, a label of a box, two buttons of one letter.
class Keyed : public QWidget {
public:
    explicit Keyed(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        auto* label = new QLabel(QStringLiteral("&Folder"), this);
        folder = new QLineEdit(this);
        label->setBuddy(folder);
        backup = new QPushButton(QStringLiteral("&Backup"), this);
        save = new QPushButton(QStringLiteral("&Save"), this);
        view = new QPushButton(QStringLiteral("&Show"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{box, label, folder, backup, save, view}) l->addWidget(w);
        QObject::connect(backup, &QPushButton::clicked, this, [this] { ++clicks; });
        QObject::connect(save, &QPushButton::clicked, this, [this] { ++clicks; });
        QObject::connect(view, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QLineEdit* box;
    QLineEdit* folder;
    QPushButton* backup;
    QPushButton* save;
    QPushButton* view;
    int clicks = 0;
};

// Alt and a letter in a window of the work area: the window's own control of that letter, not
// the main window's menu of it ("&Bills" against the window's "&Backup"); the main window's menus
// keep the letters the window has not.
TEST(WindowKit, AWindowsOwnMnemonicsWinWhileItHasTheFocus) {
    kit::installKeyboard();
    QMainWindow main;
    QMenu* bills = main.menuBar()->addMenu(QStringLiteral("&Bills"));
    bills->addAction(QStringLiteral("Daily MTM Bills"));
    QMenu* masters = main.menuBar()->addMenu(QStringLiteral("&Masters"));
    masters->addAction(QStringLiteral("Parameters"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    QApplication::setActiveWindow(&main);
    kit::setWorkArea(area);
    Keyed* w = kit::open<Keyed>(&main);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    w->box->setFocus();
    const auto settle = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(10);  // a mnemonic's click comes after its animation
    };

    const struct {
        const char* what;
        Qt::Key key;
        QWidget* focusAfter;  // nullptr: where it was
        int clicks;
        QMenu* menuOpen;
    } cases[] = {
        {"the window's button", Qt::Key_B, nullptr, 1, nullptr},
        {"the window's label moves to its box", Qt::Key_F, w->folder, 0, nullptr},
        {"a letter of two buttons moves between them", Qt::Key_S, w->save, 0, nullptr},
        {"... to the next of them", Qt::Key_S, w->view, 0, nullptr},
        {"a letter the window has not: the main window's menu", Qt::Key_M, nullptr, 0, masters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(w->isAncestorOf(before));
        w->clicks = 0;
        QTest::keyClick(before, c.key, Qt::AltModifier);
        settle([&] { return w->clicks >= c.clicks && (!c.menuOpen || QApplication::activePopupWidget()); });
        QTest::qWait(150);  // and no click comes later
        EXPECT_EQ(w->clicks, c.clicks);
        EXPECT_EQ(QApplication::activePopupWidget(), c.menuOpen);
        if (!c.menuOpen) {
            EXPECT_EQ(QApplication::focusWidget(), c.focusAfter ? c.focusAfter : before);
        }
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (c.focusAfter == nullptr) w->box->setFocus();
    }
    kit::closeSessionWindows();
    kit::setWorkArea(nullptr);
}

TEST(WindowKit, EnterInAnEntryGridTakesTheCellAndMovesDown) {
    kit::installKeyboard();
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* entry = new QTableWidget(0, 2, &w);
    auto* list = new QTableWidget(0, 2, &w);
    l->addWidget(entry);
    l->addWidget(list);
    kit::GridSpec rates;
    rates.minRows = 3;
    rates.numericColumns = {1};
    kit::fillGrid(entry, {}, rates);
    kit::GridSpec readOnly;
    readOnly.readOnly = true;
    kit::fillGrid(list, {{"a", "b"}, {"c", "d"}}, readOnly);
    w.show();
    QApplication::setActiveWindow(&w);

    entry->setFocus();
    entry->setCurrentCell(0, 1);
    entry->edit(entry->model()->index(0, 1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClicks(editor, QStringLiteral("12.50"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(kit::cell(entry, 0, 1), QStringLiteral("12.50"));
    EXPECT_EQ(entry->currentRow(), 1);
    EXPECT_EQ(entry->currentColumn(), 1);
    QTest::keyClick(entry, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(entry->currentRow(), 2);
    // The last row: the typed value is taken, the cell stays.
    entry->edit(entry->model()->index(2, 1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(entry->currentRow(), 2);
    EXPECT_EQ(kit::cell(entry, 2, 1), QStringLiteral("7"));
    // A read-only list keeps Enter for itself (a pick list chooses with it).
    list->setFocus();
    list->setCurrentCell(0, 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST(WindowKit, AdministratorOnlyWindowsRefuseOthers) {
    ui::Recorder rec;
    common::session().IsAdminUser = false;
    EXPECT_EQ(kit::open<Other>(nullptr, {kit::Host::Modeless, true}), nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Only the Administrator is Allowed to do this!")});
    common::session().IsAdminUser = true;
    Other* w = kit::open<Other>(nullptr, {kit::Host::Modeless, true});
    EXPECT_NE(w, nullptr);
    common::session().IsAdminUser = false;
    kit::closeSessionWindows();
}

TEST(WindowKit, ActionBoundaryShowsRefusalsAndErrors) {
    ui::Recorder rec;
    QLineEdit focus;
    EXPECT_TRUE(kit::runAction(nullptr, [] {}));
    EXPECT_FALSE(kit::runAction(nullptr, [&] {
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Account Code!"), ui::Icon::Warning, &focus);
    }));
    EXPECT_FALSE(kit::guarded(nullptr, [] { throw std::runtime_error("disk full"); }));
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_EQ(rec.shown()[0].title, QStringLiteral("Validate"));
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Invalid Account Code!"));
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(rec.shown()[1].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class Fruits : public kit::PickDialog {
public:
    Fruits() {
        auto* l = new QVBoxLayout(this);
        searchBox = new QLineEdit(this);
        table = new QTableWidget(this);
        close = new QPushButton(QStringLiteral("Close"), this);
        l->addWidget(searchBox);
        l->addWidget(table);
        l->addWidget(close);
        bindPicker(searchBox, table, close, {1500, 600});
    }
    kit::PickList list(const QString* search) override {
        kit::PickList l{{QStringLiteral("Name"), QStringLiteral("Code")}, {}};
        for (const char* f : {"APPLE", "APRICOT", "BANANA"})
            if (!search || QString::fromLatin1(f).startsWith(*search))
                l.rows.append({QString::fromLatin1(f), QString::fromLatin1(f).left(2)});
        return l;
    }
    void take(int row) override { picked = kit::cell(table, row, 0); }
    QLineEdit* searchBox;
    QTableWidget* table;
    QPushButton* close;
    QString picked = QStringLiteral("before");
};

TEST(WindowKit, PickerChoosesByRowAndKeepsItsValueWhenClosedWithout) {
    Fruits p;
    p.show();
    EXPECT_EQ(p.table->rowCount(), 3);
    p.searchBox->setText(QStringLiteral("AP"));
    EXPECT_EQ(p.table->rowCount(), 2);
    EXPECT_EQ(p.table->item(0, 0)->flags() & Qt::ItemIsEditable, Qt::NoItemFlags);
    p.choose(1);
    EXPECT_TRUE(p.chosen());
    EXPECT_EQ(p.picked, QStringLiteral("APRICOT"));

    // Each showing starts with an empty search and the whole list.
    p.show();
    EXPECT_TRUE(p.searchBox->text().isEmpty());
    EXPECT_EQ(p.table->rowCount(), 3);
    p.close->click();
    EXPECT_FALSE(p.chosen());
    EXPECT_EQ(p.picked, QStringLiteral("APRICOT"));
    p.choose(7);  // no such row: nothing happens
    EXPECT_EQ(p.picked, QStringLiteral("APRICOT"));
}

TEST(WindowKit, GridFillerKeepsMinimumRowsAndLocks) {
    QTableWidget g(0, 3);
    kit::GridSpec spec;
    spec.minRows = 4;
    spec.lockedColumns = {0};
    spec.numericColumns = {2};
    kit::fillGrid(&g, {{"A", "x", "1.50"}}, spec);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(kit::cell(&g, 0, 2), QStringLiteral("1.50"));
    EXPECT_FALSE(g.item(3, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(g.item(3, 1), nullptr);
    kit::fillGrid(&g, {{"A"}, {"B"}, {"C"}, {"D"}}, spec);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(kit::twips(1500), 100);
}

class FileImport : public kit::ImportWindow {
public:
    FileImport() {
        auto* l = new QVBoxLayout(this);
        file = new QLineEdit(this);
        records = new QLineEdit(this);
        import = new QPushButton(QStringLiteral("Import"), this);
        l->addWidget(file);
        l->addWidget(records);
        l->addWidget(import);
        Controls c;
        c.file = file;
        c.records = records;
        c.import = import;
        bindImport(c);
    }
    void runImport(const std::function<void(qint64)>& progress) override {
        progress(3);
        kit::requireFilled({{file, QStringLiteral("Please Specify The File Name")}});
        ++runs;
    }
    QLineEdit* file;
    QLineEdit* records;
    QPushButton* import;
    int runs = 0;
};

TEST(WindowKit, ImportRefusalPutsTheFocusIntoItsControl) {
    ui::Recorder rec;
    FileImport w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.import->setFocus();
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please Specify The File Name")});
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.file->hasFocus());
    EXPECT_EQ(w.records->text(), QStringLiteral("3"));
    w.file->setText(QStringLiteral("x.csv"));
    w.import->click();
    EXPECT_EQ(w.runs, 1);
}

TEST(DateTextRules, RewritesTypedDigits) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"010120", "01-01-2020"}, {"01012020", "01-01-2020"}, {"01-01-2020", "01-01-2020"},
                 {"5-4-2024", "5--4--2024"}, {"311299", "31-12-2099"},  {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(common::rewriteDateText(c.in), c.out) << c.in;
}

TEST(DateTextRules, ReadsDayFirstAndRefusesImpossibleDays) {
    QDate d;
    EXPECT_TRUE(common::readDateText("05-04-2024", &d));
    EXPECT_EQ(d, QDate(2024, 4, 5));
    EXPECT_TRUE(common::readDateText("5/4/24", &d));
    EXPECT_EQ(d, QDate(2024, 4, 5));
    EXPECT_TRUE(common::readDateText("05-Apr-2024", &d));
    EXPECT_FALSE(common::readDateText("31-02-2024"));
    EXPECT_FALSE(common::readDateText("2024"));
    EXPECT_FALSE(common::readDateText("ab-cd-efgh"));
}

TEST(DateBox, InvalidDateKeepsTheOperatorThere) {
    ui::Recorder rec;
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new kit::DateBox;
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

}  // namespace
