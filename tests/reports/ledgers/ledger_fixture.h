#pragma once
// The financial ledger suites: the report-query suite's company with a program folder of its own
// and five accounts over December 2026. A and B are clients of branches B1 and B2 with F&O, SLB
// margin, voucher and BFO entries and earlier balances; C is a client printed in no ledger
// (FINLGR 'N'); D has a stored NSE derivatives opening and no entries; BANK is a house account.
// A, C, D and BANK have a balance row within the period, B only before it.

#include <QDir>
#include <QTemporaryDir>

#include "reports/ledgers/financial_ledger.h"
#include "reports/queries/queries_fixture.h"
#include "support/local_smtp.h"

namespace ledgertest {

using querytest::Entry;

inline const QDate kFrom{2026, 12, 1};
inline const QDate kTo{2026, 12, 31};

class LedgerSuite : public querytest::QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        sql("DELETE FROM " + t("GROUPMAST"));
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("VELMORA_HOME", home_->path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("VELMORA_HOME");
        home_.reset();
    }
    QString home(const QString& name = {}) const { return name.isEmpty() ? home_->path() : QDir(home_->path()).filePath(name); }

    // One entry with the columns the fixture's builder leaves out.
    static void entry(const Entry& e, const char* trnType = nullptr, const char* trnFlag = nullptr, const char* chqNo = nullptr) {
        QuerySuite::entry(e);
        sql("UPDATE " + t("PARTYTRN") + " SET TRN_TYPE = ?, TRN_FLAG = ?, CHQNO = ? WHERE PARTY_CD = ? AND WDATE = ? AND BILLNO = ?",
            {text(trnType), text(trnFlag), text(chqNo), text(e.party), e.date, text(e.billNo)});
    }
    static void account(const QString& code, const QString& group, const QVariant& branch, const QDate& balanceDate) {
        client(code, {}, branch.toString());
        sql("UPDATE " + t("PARTYMST") + " SET GROUPCODE = ?, BRANCHIND = ? WHERE PAR_CODE = ?", {group, branch, code});
        if (balanceDate.isValid()) sql("INSERT INTO " + t("BALANCEFILE") + " (PARTY_CODE, BDATE) VALUES (?, ?)", {code, balanceDate});
    }

    static void fiveAccounts() {
        const QString clients = QStringLiteral("Sundry Debtors/Creditors");
        account("A", clients, "B1", QDate(2026, 12, 5));
        account("B", clients, "B2", QDate(2026, 10, 1));
        account("C", clients, "B1", QDate(2026, 12, 5));
        account("D", clients, "B1", QDate(2026, 12, 5));
        account("BANK", "Bank Accounts", QVariant(), QDate(2026, 12, 5));
        sql("UPDATE " + t("PARTYMST") + " SET FINLGR = 'N', PAR_NAME = 'Shah, Ramesh' WHERE PAR_CODE = 'C'");
        sql("UPDATE " + t("PARTYMST") + " SET DSEOPBAL = 500 WHERE PAR_CODE = 'D'");
        sql("UPDATE " + t("PARTYMST") + " SET PAR_ADD1 = '12 Hill Road', PAR_ADD2 = 'Bandra', PAR_ADD3 = 'Mumbai', "
                                        "PAR_ADD4 = '400050', PHNOS = '022-2640 1234', ITAXNO = 'ABCDE1234F' WHERE PAR_CODE = 'A'");
        // Before the period.
        entry({.party = "A", .date = QDate(2026, 11, 20), .debit = "150", .billNo = "FDLY/A-2011"}, "F", "S");
        entry({.party = "A", .date = QDate(2026, 11, 25), .debit = "5", .billNo = "F&OMarg", .scripCd = "F&OMT"}, "M");
        entry({.party = "B", .date = QDate(2026, 11, 1), .credit = "100", .billNo = "JV7", .settNo = nullptr}, "V");
        entry({.party = "C", .date = QDate(2026, 11, 2), .debit = "70", .billNo = "JV8", .settNo = nullptr}, "V");
        // In the period.
        entry({.party = "A", .date = QDate(2026, 12, 15), .credit = "40", .billNo = "BRV1", .settNo = nullptr,
               .narr = "Cheque received"}, "V", nullptr, "0");
        entry({.party = "A", .date = QDate(2026, 12, 16), .debit = "25", .billNo = "F&OMarg", .narr = "F&O Daily Margin",
               .scripCd = "F&OMAR"}, "M");
        entry({.party = "A", .date = QDate(2026, 12, 17), .debit = "10.5", .billNo = "FDLY/A-1712", .narr = "MTM Bill"}, "F", "S");
        entry({.party = "B", .date = QDate(2026, 12, 10), .debit = "30", .billNo = "SLBMarg", .settNo = "T", .scripCd = "SLBMAR"}, "M");
        entry({.party = "B", .date = QDate(2026, 12, 11), .credit = "5", .billNo = "FEXP/B-1112", .settNo = "X"}, "F", "S");
        entry({.party = "C", .date = QDate(2026, 12, 12), .credit = "20", .billNo = "JV9", .settNo = nullptr}, "V", nullptr, "555");
        entry({.party = "BANK", .date = QDate(2026, 12, 15), .debit = "40", .billNo = "BRV1", .settNo = nullptr}, "V");
    }

    // Starts the local mail server in the folder and points the company's mail settings at it.
    static void startMail(testsupport::LocalSmtp& smtp, const QString& folder) {
        QString error;
        ASSERT_TRUE(smtp.start(folder, &error)) << error.toStdString();
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL", {smtp.address()});
    }

    static ledgers::LedgerSelection period(const QString& type = QStringLiteral("All Entries")) {
        ledgers::LedgerSelection s;
        s.from = kFrom;
        s.to = kTo;
        s.reportType = type;
        s.activeOnly = false;
        return s;
    }
    static void footer(const QString& text) {
        sql("INSERT INTO " + t("REPORTMSGFO") + " (REPORTTYPE, REPORTFOOTER) VALUES ('Financial Ledger', ?)", {text});
    }

    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace ledgertest
