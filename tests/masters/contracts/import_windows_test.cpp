#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/session.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "contracts_fixture.h"
#include "masters/contracts/imports/bhavcopyclosprice.h"
#include "masters/contracts/imports/contimp.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

class ImportWindows : public ContractsDb {};

TEST_F(ImportWindows, ClosingPriceWindowDefaultsAndExchangeRule) {
    common::session().exchange = "NFO";
    bhavcopyclosprice w;
    auto* type = w.findChild<QComboBox*>("cboFileType");
    auto* exchange = w.findChild<QComboBox*>("cboExchange");
    ASSERT_TRUE(type && exchange);
    EXPECT_EQ(type->currentText(), "CN File(F&O Mkt)");
    EXPECT_EQ(exchange->currentText(), "NFO");
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtFileName")->text().contains(QDir::separator() + QStringLiteral("F_CN01_")));
    exchange->addItem("SLB");
    exchange->setCurrentText("SLB");
    EXPECT_EQ(type->currentText(), "SLBM_BC (SLB Mkt)");
    exchange->setCurrentText("NFO");
    EXPECT_EQ(type->currentText(), "SLBM_BC (SLB Mkt)");
    w.findChild<QCheckBox*>("chkDelete")->setChecked(true);
    EXPECT_EQ(w.findChild<QLabel*>("lblRecords")->text(), "Rec. Deleted");
}

TEST_F(ImportWindows, ImportThroughTheWindowShowsTheCount) {
    common::session().exchange = "NFO";
    bhavcopyclosprice w;
    w.findChild<QComboBox*>("cboFileType")->setCurrentText("CSV File");
    w.findChild<QLineEdit*>("txtTradeDate")->setText("15-03-2021");
    w.findChild<QLineEdit*>("txtFileName")->setText(fixture("fo15MAR2021bhav.csv"));
    ui::Recorder rec;
    w.findChild<QPushButton*>("cmdImport")->click();
    EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"});
    EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), "3");
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ImportWindows, ContractWindowRunsTheChosenReader) {
    common::session().exchange = "NFO";
    contimp w;
    w.findChild<QComboBox*>("cboExchange")->setCurrentText("MFO");
    w.findChild<QLineEdit*>("txtDate")->setText("15-03-2021");
    w.findChild<QLineEdit*>("txtFile")->setText(fixture("contracts_mcx.csv"));
    ui::Recorder rec;
    w.findChild<QPushButton*>("cmdImport")->click();
    EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
    EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), "2");
}

// "Records" counts the rows a loader run took, as its log does: a contract file of one line says
// 1, also when imported again and its contract is known; the BSE file says its five lines; the
// market-data prices through the loader say 2, as line by line.
TEST_F(ImportWindows, RecordsCountTheRowsALoaderRunTook) {
    common::session().exchange = "NFO";
    QTemporaryDir dir;
    const QString oneLine = dir.filePath("F_CN01_one.csv");
    {
        QFile in(fixture("contracts_nse.csv"));
        QFile out(oneLine);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.readLine());
    }
    contimp w;
    ASSERT_TRUE(w.findChild<QCheckBox*>("chkLoader")->isChecked());
    const struct {
        const char* exchange;
        QString file;
        const char* records;
        qint64 contracts;
    } runs[] = {
        {"NFO", oneLine, "1", 1},
        {"NFO", oneLine, "1", 1},
        {"BFO", fixture("contracts_bse.csv"), "5", 5},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.exchange);
        w.findChild<QComboBox*>("cboExchange")->setCurrentText(r.exchange);
        w.findChild<QLineEdit*>("txtFile")->setText(r.file);
        ui::Recorder rec;
        w.findChild<QPushButton*>("cmdImport")->click();
        EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
        EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), r.records);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), r.contracts);
    }

    bhavcopyclosprice prices;
    prices.findChild<QComboBox*>("cboFileType")->setCurrentText("MD File(F&O Mkt)");
    prices.findChild<QLineEdit*>("txtTradeDate")->setText("15-03-2021");
    prices.findChild<QLineEdit*>("txtFileName")->setText(fixture("1503md.csv"));
    for (bool loader : {true, false}) {
        prices.findChild<QCheckBox*>("chkLoader")->setChecked(loader);
        ui::Recorder rec;
        prices.findChild<QPushButton*>("cmdImport")->click();
        EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"}) << loader;
        EXPECT_EQ(prices.findChild<QLineEdit*>("txtRecords")->text(), "2") << loader;
    }
}

TEST_F(ImportWindows, ClosingPriceWindowAddsItsPriceColumnsWhenMissing) {
    exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN SLBSETTNO").arg(t("FODAILYPRICE")));
    bhavcopyclosprice w;
    EXPECT_TRUE(db::columnExists(db(), owner(), "FODAILYPRICE", "SLBSETTNO"));
    EXPECT_EQ(db::columnType(db(), owner(), "FODAILYPRICE", "SLBSETTNO"), "character varying(6)");
}

// The file box takes the focus once the refusal has been shown and the window takes input again.
TEST_F(ImportWindows, AMissingPs03FileSendsTheFocusToTheFileName) {
    common::session().exchange = "NFO";
    bhavcopyclosprice w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.findChild<QComboBox*>("cboFileType")->setCurrentText("PS03 File");
    auto* file = w.findChild<QLineEdit*>("txtFileName");
    file->setText(fixture("no_such_ps03.csv"));
    w.findChild<QPushButton*>("cmdImport")->setFocus();
    ui::Recorder rec;
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList{"Missing or Invalid File Name!"});
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(file->hasFocus());
}

// Both windows sit in the main window's work area, once each, start at the server's date, and
// close on Esc.
TEST_F(ImportWindows, WindowsOpenOnceInTheWorkAreaAndCloseOnEsc) {
    QMdiArea area;
    area.show();
    QApplication::setActiveWindow(&area);
    kit::setWorkArea(&area);
    const QString today = kit::today().toString("dd-MM-yyyy");
    const struct {
        std::function<QWidget*()> open;
        const char* date;
    } windows[] = {{[] { return contimp::open(nullptr); }, "txtDate"},
                   {[] { return bhavcopyclosprice::open(nullptr); }, "txtTradeDate"}};
    for (const auto& k : windows) {
        QWidget* w = k.open();
        ASSERT_TRUE(w);
        EXPECT_EQ(k.open(), w);
        ASSERT_EQ(area.subWindowList().size(), 1) << k.date;
        EXPECT_EQ(area.subWindowList()[0]->widget(), w);
        EXPECT_EQ(w->findChild<QLineEdit*>(k.date)->text(), today);
        w->findChild<QLineEdit*>(k.date)->setFocus();
        QTest::keyClick(w->findChild<QLineEdit*>(k.date), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.subWindowList().isEmpty()) << k.date;
    }
    kit::setWorkArea(nullptr);
}
