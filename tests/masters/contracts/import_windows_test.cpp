/*
 * Drives the closing-price window and the contract window through their widgets and checks the
 * result on screen and in the database. The tests find child widgets by object name, fill in
 * exchange, date and file, start the import, and compare the recorded messages, the records box
 * and the table rows. Where a test depends on the exchange a window starts with, the session is
 * set before the window is built. A ui::Recorder has to exist before the import starts, since the
 * messages come up during the click or key press.
 */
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
    // The item is added by hand so that the choice below works whatever the box was filled with:
    // setCurrentText on a box that is not editable ignores a text it does not hold.
    exchange->addItem("SLB");
    exchange->setCurrentText("SLB");
    EXPECT_EQ(type->currentText(), "SLBM_BC (SLB Mkt)");
    // The rule works one way only: SLB moves the file type to its own entry, but going back to NFO
    // leaves that entry chosen.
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
    // click() returns after the import has run, so its message, count and enabled state can be
    // checked directly. The whole message list is compared, so an extra message fails the test
    // too.
    w.findChild<QPushButton*>("cmdImport")->click();
    EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"});
    EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), "3");
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ImportWindows, ContractWindowRunsTheChosenReader) {
    common::session().exchange = "NFO";
    contimp w;
    // The exchange chosen in the box decides the reader, not the session's, which is still NFO
    // here.
    w.findChild<QComboBox*>("cboExchange")->setCurrentText("MFO");
    w.findChild<QLineEdit*>("txtDate")->setText("15-03-2021");
    w.findChild<QLineEdit*>("txtFile")->setText(fixture("contracts_mcx.csv"));
    ui::Recorder rec;
    w.findChild<QPushButton*>("cmdImport")->click();
    EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
    // The four contract lines (the heading is not one), which added two contracts.
    EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), "4");
}

// "Records" counts the file's records a run took, through the loader (as its log does) and line
// by line alike: a contract file of one line says 1 when it adds its contract, when it changes the
// contract's lot size from 50 to 75 and when it changes nothing; the BSE file says its five lines;
// the market-data prices through the loader say 2, as line by line.
TEST_F(ImportWindows, RecordsCountTheFilesRecordsTaken) {
    common::session().exchange = "NFO";
    QTemporaryDir dir;
    // The inner block closes both files at its end, so the copied line is on disk before the
    // import opens it.
    const QString oneLine = dir.filePath("F_CN01_one.csv");
    {
        QFile in(fixture("contracts_nse.csv"));
        QFile out(oneLine);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.readLine());
    }
    contimp w;
    ASSERT_TRUE(w.findChild<QCheckBox*>("chkLoader")->isChecked());
    w.findChild<QLineEdit*>("txtDate")->setText("15-03-2021");
    // trim_scale drops trailing zeros, so the text is "75" whatever the scale of the column. The
    // query has no exchange condition, so a second row for the contract would show as a second
    // element.
    const QString lotSize = QStringLiteral("SELECT trim_scale(LOTSIZE)::text FROM %1 WHERE CONTNAME = 'FUTIDXNIFTY25MAR2021'").arg(t("CONTRACTS"));
    const struct {
        const char* what;
        const char* exchange;
        bool loader;
        QString file;
        const char* lotBefore;  // the contract's lot size before the run; null: the master lacks it
        const char* records;
        // Rows in the master after the run, which need not match the records: the BSE file has 5
        // records but leaves 4 contracts.
        qint64 contracts;
    } runs[] = {
        {"loader, new", "NFO", true, oneLine, nullptr, "1", 1},
        {"loader, known", "NFO", true, oneLine, "75", "1", 1},
        {"loader, lot size 50 to 75", "NFO", true, oneLine, "50", "1", 1},
        {"line by line, new", "NFO", false, oneLine, nullptr, "1", 1},
        {"line by line, known", "NFO", false, oneLine, "75", "1", 1},
        {"line by line, lot size 50 to 75", "NFO", false, oneLine, "50", "1", 1},
        {"BSE", "BFO", true, fixture("contracts_bse.csv"), nullptr, "5", 4},
    };
    // One window serves all the runs, so exchange, loader and file are set anew each time, and the
    // table is emptied so that no run finds the contract of the one before.
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
        if (r.lotBefore)
            exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
                                "('FUTIDXNIFTY25MAR2021', 'FUTIDX', 'NIFTY', '2021-03-25', %2, 'NFO')")
                     .arg(t("CONTRACTS"), QString::fromLatin1(r.lotBefore)));
        w.findChild<QComboBox*>("cboExchange")->setCurrentText(r.exchange);
        w.findChild<QCheckBox*>("chkLoader")->setChecked(r.loader);
        w.findChild<QLineEdit*>("txtFile")->setText(r.file);
        ui::Recorder rec;
        w.findChild<QPushButton*>("cmdImport")->click();
        EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
        EXPECT_EQ(w.findChild<QLineEdit*>("txtRecords")->text(), r.records);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), r.contracts);
        // The query names the contract of the one-line file, so it is asked only after the runs
        // that read that file. All six must end at 75, from no row, 75 or 50.
        if (QLatin1String(r.exchange) == QLatin1String("NFO")) {
            EXPECT_EQ(rows(lotSize), QStringList{"75"});
        }
    }

    bhavcopyclosprice prices;
    prices.findChild<QComboBox*>("cboFileType")->setCurrentText("MD File(F&O Mkt)");
    prices.findChild<QLineEdit*>("txtTradeDate")->setText("15-03-2021");
    prices.findChild<QLineEdit*>("txtFileName")->setText(fixture("1503md.csv"));
    // The second pass finds the prices of the first already there and still shows just the success
    // message, so neither way asks before replacing them.
    for (bool loader : {true, false}) {
        prices.findChild<QCheckBox*>("chkLoader")->setChecked(loader);
        ui::Recorder rec;
        prices.findChild<QPushButton*>("cmdImport")->click();
        EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"}) << loader;
        EXPECT_EQ(prices.findChild<QLineEdit*>("txtRecords")->text(), "2") << loader;
    }
}

TEST_F(ImportWindows, ClosingPriceWindowAddsItsPriceColumnsWhenMissing) {
    // The column goes before the window is built and is looked for right after, with no import
    // started: building the window is what must put it back.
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
    // hasFocus() is true only in the active window, so the window is shown and activated first.
    QApplication::setActiveWindow(&w);
    w.findChild<QComboBox*>("cboFileType")->setCurrentText("PS03 File");
    auto* file = w.findChild<QLineEdit*>("txtFileName");
    file->setText(fixture("no_such_ps03.csv"));
    // The focus starts on the button, so finding it in the file box at the end proves that the
    // refusal moved it.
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
        // A second open must hand back the window that is already there, so the area below still
        // has one sub-window.
        EXPECT_EQ(k.open(), w);
        ASSERT_EQ(area.subWindowList().size(), 1) << k.date;
        EXPECT_EQ(area.subWindowList()[0]->widget(), w);
        EXPECT_EQ(w->findChild<QLineEdit*>(k.date)->text(), today);
        w->findChild<QLineEdit*>(k.date)->setFocus();
        // The key goes to the date box and not to the window, so Esc must also work while a field
        // has the focus.
        QTest::keyClick(w->findChild<QLineEdit*>(k.date), Qt::Key_Escape);
        // No event loop runs here, so a window closed with deleteLater would stay in the list
        // until its deferred delete is delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.subWindowList().isEmpty()) << k.date;
    }
    // The area is a local object, so it is taken out as work area before it is destroyed.
    kit::setWorkArea(nullptr);
}
