#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/session.h"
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

TEST_F(ImportWindows, ClosingPriceWindowAddsItsPriceColumnsWhenMissing) {
    exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN SLBSETTNO").arg(t("FODAILYPRICE")));
    bhavcopyclosprice w;
    EXPECT_TRUE(db::columnExists(db(), owner(), "FODAILYPRICE", "SLBSETTNO"));
    EXPECT_EQ(db::columnType(db(), owner(), "FODAILYPRICE", "SLBSETTNO"), "character varying(6)");
}
