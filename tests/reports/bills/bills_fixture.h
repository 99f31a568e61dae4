#pragma once
// The bill suites: the report-query suite's company, a program folder of their own, and a
// two-client day of daily MTM bills.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "reports/bills/bill_statements.h"
#include "reports/queries/queries_fixture.h"

namespace billstest {

using querytest::kDate;
using querytest::kDay;

class BillSuite : public querytest::QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        common::session().exchange = QStringLiteral("NFO");  // the main window's exchange box
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("VELMORA_HOME", home_->path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("VELMORA_HOME");
        home_.reset();
    }
    QString home(const QString& name) const { return QDir(home_->path()).filePath(name); }

    static void address(const QString& code, const QString& mail) {
        sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = ?, PAR_ADD1 = ?, PAR_ADD2 = 'Pune' WHERE PAR_CODE = ?",
            {mail, "Flat " + code, code});
    }
    // Client A: a futures buy and sale of the day and a brought-forward line; client B: one sale.
    // Both with their daily bill posted.
    static void twoClientDay() {
        client("A");
        client("B");
        address("A", "a@client.test");
        address("B", "b@client.test");
        using querytest::Trade;
        trade(Trade{.client = "A", .qty = "10", .price = "100", .brok = "1.5"});
        trade(Trade{.client = "A", .qty = "-10", .price = "104.25", .brok = "1.5"});
        trade(Trade{.client = "A", .symbol = "TCS", .qty = "5", .price = "3000", .status = "BF"});
        trade(Trade{.client = "B", .qty = "-25", .price = "101", .brok = "2"});
        bill({.client = "A", .billNo = "FDLY", .netAmt = "-42.5"});
        bill({.client = "B", .billNo = "FDLY", .netAmt = "12"});
    }
    static bills::BillFilters day(const char* type = "FDLY") {
        bills::BillFilters f;
        f.billType = QLatin1String(type);
        f.dateFrom = f.dateTo = kDay;
        f.exchange = QStringLiteral("NFO");
        return f;
    }

    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace billstest
