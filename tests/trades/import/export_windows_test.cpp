// "Trade File Export", "Position Export" and "Daily Task Check List": the keys that run them and
// what they show.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/DailyTaskCheckList.h"
#include "trades/import/DailyTradeCheckList.h"
#include "trades/import/PositionExport.h"
#include "trades/import/TradeChecking.h"
#include "trades/import/TradeCheckingOnDate.h"
#include "trades/import/TradeCheckingSymbolDetail.h"
#include "trades/import/TradeFileExport.h"

namespace {

using namespace importtest;

class ExportWindows : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("SLB");
    }
    // The staged rows copied into the trade book, column by column: the book's columns need not
    // stand in the staging table's order, and the staging line is the staging table's alone.
    static void transferAsIs(const QString& staging) {
        const QString columns = db::scalar(db(),
                                           "SELECT string_agg(format('%I', column_name), ', ' ORDER BY ordinal_position) "
                                           "FROM information_schema.columns WHERE table_schema = lower(?) AND table_name = lower(?) "
                                           "AND column_name <> 'stage_line'",
                                           {owner(), staging})
                                    .toString();
        sql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(t("SLBTRNMAST"), columns, t(staging)));
    }
    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_F(ExportWindows, TradeFileExportSaysWhetherItWroteAFile) {
    ui::Recorder boxes;
    TradeFileExport w;
    activate(w);
    child<QLineEdit>(&w, "txtTradeDate")->setText("16-12-2026");
    const QString path = folder_->filePath("Trade_16122026.txt");
    child<QLineEdit>(&w, "txtFile")->setText(path);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({"No trade of that date qualifies for the export; no file was written."}));
    EXPECT_FALSE(QFile::exists(path));

    const QString s = staging();
    Trade r;
    r.clientCode = "A1";
    stage(s, r);
    transferAsIs(s);
    boxes.clear();
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({"Trade File Exported Successfully"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtRecords")->text(), QStringLiteral("1"));
    EXPECT_EQ(files::readAnsiLines(path).size(), 1);
}

TEST_F(ExportWindows, PositionExportWritesOnF7) {
    ui::Recorder boxes;
    PositionExport w;
    activate(w);
    child<QLineEdit>(&w, "txtDateFrom")->setText("16-12-2026");
    const QString path = folder_->filePath("bf.txt");
    child<QLineEdit>(&w, "txtFile")->setText(path);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList({"Financial Exported Successfully"}));
    EXPECT_EQ(files::readAnsiLines(path), QStringList({"0|FNO|20261216|1", "99|0"}));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ExportWindows, DailyTaskCheckListShowsTheRangeOfTheExchange) {
    sql("INSERT INTO " + t("DAYTASK") + " (DDATE, TRDIMP, EXCHANGE) VALUES (DATE '2026-12-16', 'OK', 'SLB'), (DATE '2026-12-16', 'OK', 'DEBT')");
    ui::Recorder boxes;
    DailyTaskCheckList w;
    activate(w);
    child<QLineEdit>(&w, "txtDateFrom")->setText("16-12-2026");
    child<QLineEdit>(&w, "txtDateTo")->setText("16-12-2026");
    QTest::mouseClick(child<QPushButton>(&w, "cmdShow"), Qt::LeftButton);
    auto* grid = child<QTableWidget>(&w, "grdTasks");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(kit::cell(grid, 0, 0) + " " + kit::cell(grid, 0, 1), QStringLiteral("16-12-2026 OK"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(ExportWindows, TradeCheckingDrillsFromDaysToSymbolsToTrades) {
    const QString s = staging();
    Trade r;
    r.clientCode = "A1";
    stage(s, r);
    r.tradeNo = 2;
    r.qty = -100;  // trade 2 sells what trade 1 bought: the day nets to zero
    stage(s, r);
    r.tradeNo = 3;
    r.qty = 7;
    stage(s, r);
    transferAsIs(s);
    ui::Recorder boxes;
    TradeChecking days;
    activate(days);
    EXPECT_EQ(days.windowTitle(), QStringLiteral("Trade Checking for Reconciliation"));
    child<QLineEdit>(&days, "txtDateFrom")->setText("01-12-2026");
    child<QLineEdit>(&days, "txtDateTo")->setText("31-12-2026");
    QTest::mouseClick(child<QPushButton>(&days, "cmdShow"), Qt::LeftButton);
    auto* grid = child<QTableWidget>(&days, "grdTrades");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(kit::cell(grid, 0, 1), QStringLiteral("16-Dec-2026"));

    TradeCheckingOnDate symbols("SLB", kDay);
    EXPECT_EQ(kit::cell(child<QTableWidget>(&symbols, "grdTrades"), 0, 2), QStringLiteral("INFY"));
    TradeCheckingSymbolDetail trades("SLB", kDay, "INFY");
    EXPECT_EQ(child<QTableWidget>(&trades, "grdTrades")->rowCount(), 3);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(ExportWindows, DailyTradeCheckListExportsTheTickedReportOnF7) {
    party("A1");
    const QString s = staging();
    Trade r;
    r.clientCode = "A1";
    stage(s, r);
    transferAsIs(s);
    ui::Recorder boxes;
    DailyTradeCheckList w;
    activate(w);
    child<QLineEdit>(&w, "txtFromDate")->setText("16-12-2026");
    child<QLineEdit>(&w, "txtToDate")->setText("16-12-2026");
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList({"Report Exported Successfully"}));
    const QString text = files::readAnsiText(folder_->filePath("report.txt"));
    EXPECT_TRUE(text.contains("Exchange :- SLB"));
    EXPECT_TRUE(text.contains("00000001"));
    EXPECT_TRUE(text.contains("A1 Name"));
}

TEST_F(ExportWindows, DailyTradeCheckListTakesTheSymbolThePickerHandsBack) {
    QVariant picked;
    kit::registerOpener("symbolhelp", [&picked](QWidget*, const QVariantMap&) { return picked; });
    DailyTradeCheckList w;
    activate(w);
    auto* symbol = child<QLineEdit>(&w, "txtSymbol");
    ASSERT_TRUE(child<QPushButton>(&w, "cmdF5")->isEnabled());
    picked = QVariantMap{{"v_instype", "FUTSTK"}, {"V_symbol", "RELIANCE"}};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(symbol->text(), "RELIANCE");
    // Left without a pick: the box keeps its symbol.
    picked = QVariant();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(symbol->text(), "RELIANCE");
}

}  // namespace
