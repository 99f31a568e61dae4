// The windows of the files for outside systems, driven as an operator does: their controls and
// defaults, their checks and messages, and a run each through its button or key.
#include "outside_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "exports/outside/CLNTEXP_EHAS.h"
#include "exports/outside/DepositExp.h"
#include "exports/outside/FT_Export.h"
#include "exports/outside/FinExp.h"
#include "exports/outside/FinExport.h"
#include "exports/outside/PositionExp.h"
#include "exports/outside/PositionExpSpan.h"
#include "exports/outside/Tessal_MTM_EXP.h"
#include "exports/outside/UseridDetailExport.h"
#include "exports/outside/tessal_holdexp.h"
#include "platform/ui/messages.h"

namespace {

using namespace outsidetest;

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
QString text(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }

class OutsideWindows : public OutsideSuite {
protected:
    void SetUp() override {
        OutsideSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = "NFO";
        today_ = kit::today();
    }
    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QDate today_;
};

TEST_F(OutsideWindows, EachWindowHasItsControlsAndDefaults) {
    ui::Recorder boxes;
    const QString day = today_.toString("dd-MM-yyyy");
    {
        PositionExp w;
        EXPECT_EQ(w.windowTitle(), "Position Export for Tessal");
        for (const char* c : {"Text1", "Text2", "Text3"}) EXPECT_EQ(text(&w, c), "") << c;
        EXPECT_EQ(text(&w, "Text4"), "X1,X2");  // the exchange's "Multi Client Code"
        EXPECT_EQ(child<QComboBox>(&w, "Combo1")->itemText(child<QComboBox>(&w, "Combo1")->count() - 1), "NFO");
        auto* grid = child<QTableWidget>(&w, "Grid1");
        EXPECT_EQ(grid->rowCount(), 10);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Exclude/ Include");
        EXPECT_EQ(grid->item(9, 0)->text(), "Exclude");
        for (const char* c : {"Check1", "Check2"}) EXPECT_FALSE(child<QCheckBox>(&w, c)->isChecked());
        EXPECT_EQ(child<QLabel>(&w, "lblFile")->text(), "Exported File will be " + file("nse.txt"));
        EXPECT_EQ(child<QAbstractButton>(&w, "Command2")->text(), "Make File");
    }
    {
        tessal_holdexp w;
        EXPECT_EQ(text(&w, "Text1"), day);
        EXPECT_EQ(text(&w, "Text2"), "100");
        EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
    }
    {
        Tessal_MTM_EXP w;
        EXPECT_EQ(w.windowTitle(), "MTM % Import");
        EXPECT_EQ(text(&w, "Text2"), "");
        child<QAbstractButton>(&w, "Command3");
    }
    {
        PositionExpSpan w;
        EXPECT_EQ(text(&w, "Text3"), QDate::currentDate().toString("dd-MM-yyyy"));
        EXPECT_EQ(text(&w, "Text1"), file("TM01_" + QDate::currentDate().toString("ddMMyyyy") + ".pos"));
        EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
        EXPECT_EQ(child<QAction>(&w, "mnuExport")->shortcut(), QKeySequence(Qt::Key_F9));
        EXPECT_EQ(child<QAction>(&w, "mnuExport")->text(), "Import");
    }
    {
        FT_Export w;
        EXPECT_EQ(text(&w, "Text4"), day);
        EXPECT_EQ(text(&w, "Text1"), today_.addDays(-1).toString("dd-MM-yyyy"));
        EXPECT_EQ(text(&w, "Text2"), file("Position_" + day));
        EXPECT_TRUE(child<QRadioButton>(&w, "Option2")->isChecked());
        for (const char* c : {"Check1", "chkuseridwise"}) EXPECT_FALSE(child<QCheckBox>(&w, c)->isChecked());
    }
    {
        FinExp w;
        EXPECT_EQ(child<QDateEdit>(&w, "DTP1")->displayFormat(), "dd-MM-yyyy");
        child<QDateEdit>(&w, "DTP2");
    }
    {
        FinExport w;
        EXPECT_EQ(child<QDateEdit>(&w, "DTPicker1")->date(), today_);
        EXPECT_EQ(text(&w, "Text3"), file("Fin_Exp" + today_.toString("ddMMyyyy")));
        EXPECT_EQ(child<QAction>(&w, "mnuExit")->text(), "Exit ");
    }
    {
        DepositExp w;
        EXPECT_EQ(text(&w, "Text1"), day);
        EXPECT_EQ(text(&w, "Text2"), today_.addDays(-1).toString("dd-MM-yyyy"));
        EXPECT_EQ(text(&w, "Text3"), file("Fin_Exp" + today_.toString("ddMMyyyy")));
        EXPECT_TRUE(child<QCheckBox>(&w, "Check1")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(&w, "Check2")->isChecked());
        EXPECT_EQ(child<QAction>(&w, "mnuExport")->shortcut(), QKeySequence(Qt::Key_F7));
        child<QLabel>(&w, "status");
    }
    {
        UseridDetailExport w;
        EXPECT_EQ(text(&w, "Text3"), file("UserID_" + today_.toString("ddMMyyyy")));
        EXPECT_FALSE(child<QCheckBox>(&w, "Check1")->isChecked());
    }
    {
        CLNTEXP_EHAS w;
        EXPECT_EQ(text(&w, "Text1"), day);
        EXPECT_EQ(text(&w, "Text3"), day);
        EXPECT_EQ(text(&w, "Text2"), "");
        EXPECT_EQ(child<QAction>(&w, "mnuExport")->shortcut(), QKeySequence(Qt::Key_F12));
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(OutsideWindows, PositionExportChecksTheClosingRatesThenWritesWithTheGrid) {
    clear({"SLBTRNMAST", "FODAILYPRICE", "PARTYMST"});
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, BRANCHIND) VALUES ('A1', 'B1'), ('B1', 'B2')");
    for (const char* c : {"A1", "B1"})
        sql("INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, TRN_QTY, TRADESTATUS, EXPIRYDATE, "
            "TRADE_DATE, EXCHANGE) VALUES (?, 'FUTSTK', 'INFY', 'FUTSTKINFY31DEC2026', 5, '11', '2026-12-31', '2026-12-10', 'NFO')", {c});
    ui::Recorder boxes;
    PositionExp w;
    w.show();
    child<QLineEdit>(&w, "Text2")->setText("16-12-2026");
    child<QLineEdit>(&w, "Text3")->setText("16-12-2026");
    child<QLineEdit>(&w, "Text4")->clear();
    w.MakeFile();
    EXPECT_EQ(boxes.texts(), QStringList{"Closing Rate are missing for this date"});
    EXPECT_FALSE(QFile::exists(file("nse.txt")));

    sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, CLOSPRICE, EXCHANGE) VALUES ('2026-12-16', 'OTHER', 1, 'BFO')");
    auto* grid = child<QTableWidget>(&w, "Grid1");
    qobject_cast<QComboBox*>(grid->cellWidget(3, 1))->setCurrentText("BRANCH");
    grid->item(3, 2)->setText("b2");  // typed letters become capitals
    EXPECT_EQ(grid->item(3, 2)->text(), "B2");
    boxes.clear();
    child<QAbstractButton>(&w, "Command2")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"file " + file("nse.txt") + " created successfully."});
    EXPECT_EQ(bytes(file("nse.txt")), ansi({"A1,FUTSTK,INFY,FUTSTKINFY31DEC2026,31-DEC-26,,,0,5,A1"}));
}

TEST_F(OutsideWindows, PathChecksComeFirstAndNothingIsWritten) {
    ui::Recorder boxes;
    const auto refused = [&](QWidget* w, const char* box, const char* button, const QString& path, const char* message) {
        child<QLineEdit>(w, box)->setText(path);
        boxes.clear();
        child<QAbstractButton>(w, button)->click();
        ASSERT_EQ(boxes.shown().size(), 1u) << box;
        EXPECT_EQ(boxes.shown()[0].text, message);
        EXPECT_EQ(boxes.shown()[0].title, "Validate");
    };
    FinExport balances;
    refused(&balances, "Text3", "Command2", " ", "Not A Valid File Name");
    refused(&balances, "Text3", "Command2", "FEB", "Not A Valid File Path");
    DepositExp deposits;
    refused(&deposits, "Text3", "Command2", file("missing/DAY1"), "Not A Valid File Path");
    UseridDetailExport ids;
    refused(&ids, "Text3", "Command1", "", "Not A Valid File Name");
    CLNTEXP_EHAS profiles;
    refused(&profiles, "Text2", "Command1", "profiles.txt", "Not A Valid File Path");
    child<QLineEdit>(&profiles, "Text1")->clear();
    refused(&profiles, "Text2", "Command1", file("profiles.txt"), "A/c Open Date is Missing!");
    EXPECT_TRUE(QDir(home_.path()).entryList(QDir::Files).isEmpty());

    // A changed as-on date puts its own default path back.
    child<QDateEdit>(&balances, "DTPicker1")->setDate(QDate(2026, 2, 3));
    EXPECT_EQ(text(&balances, "Text3"), file("Fin_Exp03022026"));
}

TEST_F(OutsideWindows, ExportsByTheirKeysWithTheirMessages) {
    clear({"PARTYTRN", "FOBRANCHFILE"});
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, CREDIT) VALUES ('A1', '2026-12-01', 5)");
    sql("INSERT INTO " + t("FOBRANCHFILE") + " (BRANCHCODE, CLIENTID) VALUES ('B1', 'C1')");
    ui::Recorder boxes;
    {
        FinExport w;
        activate(w);
        child<QDateEdit>(&w, "DTPicker1")->setDate(QDate(2026, 12, 16));
        child<QLineEdit>(&w, "Text3")->setText(file("bal"));
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(boxes.texts().value(0), "Financial Successfully Exorted At " + file("bal") + ".txt");
        EXPECT_TRUE(bytes(file("bal.txt")).size() > 2);
    }
    {
        UseridDetailExport w;
        activate(w);
        child<QLineEdit>(&w, "Text3")->setText(file("Ids"));
        boxes.clear();
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(boxes.texts().value(0), "User ID Details Successfully Exorted At " + file("Ids") + ".txt");
    }
    {
        FinExp w;
        activate(w);
        child<QDateEdit>(&w, "DTP1")->setDate(QDate(2026, 12, 1));
        child<QDateEdit>(&w, "DTP2")->setDate(QDate(2026, 12, 31));
        // The picture button's save dialog: a chosen name goes into the box, a cancelled one leaves it.
        boxes.answerText(file("journal.txt"));
        child<QAbstractButton>(&w, "Command3")->click();
        boxes.cancelNextText();
        child<QAbstractButton>(&w, "Command3")->click();
        EXPECT_EQ(text(&w, "Text2"), file("journal.txt"));
        boxes.clear();
        child<QAbstractButton>(&w, "Command1")->click();
        EXPECT_EQ(text(&w, "Text1"), "1");
        child<QAbstractButton>(&w, "Command1")->click();
        EXPECT_EQ(text(&w, "Text1"), "0");  // the count of this run
        EXPECT_EQ(boxes.texts(), (QStringList{"Financial Exported Successfully", "Financial Exported Successfully"}));
    }
    {
        DepositExp w;
        activate(w);
        child<QLineEdit>(&w, "Text3")->setText(file("dep"));
        boxes.clear();
        QTest::keyClick(&w, Qt::Key_F7);
        EXPECT_EQ(boxes.texts().value(0), "Financial Successfully Exorted At " + file("dep") + ".txt");
    }
    {
        FT_Export w;
        activate(w);
        child<QLineEdit>(&w, "Text2")->clear();
        boxes.clear();
        child<QAbstractButton>(&w, "Command2")->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Export File Path is Missing!"});
        child<QLineEdit>(&w, "Text2")->setText(file("ft"));
        boxes.clear();
        child<QAbstractButton>(&w, "Command2")->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Data Exported"});
        EXPECT_TRUE(QFile::exists(file("ft.txt")));
    }
    {
        tessal_holdexp w;
        activate(w);
        boxes.clear();
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(boxes.texts(), QStringList{"Export File is Missing!"});
    }
}

}  // namespace
