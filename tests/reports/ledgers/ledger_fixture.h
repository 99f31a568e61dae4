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

// A ledger entry with every column the ledger windows read.
struct LedgerRow {
    QDate date;
    const char* billNo;
    const char* debit;
    const char* credit;
    const char* settNo;
    const char* trnType = nullptr;
    const char* trnFlag = nullptr;
    const char* scripCd = nullptr;
    const char* chqNo = nullptr;
    const char* narr = nullptr;
    const char* party = "CL";
};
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
    static void ledgerRows(const QList<LedgerRow>& rows, const QSqlDatabase& con = db()) {
        for (const LedgerRow& r : rows)
            db::execute(con, "INSERT INTO " + t("PARTYTRN") +
                    " (PARTY_CD, WDATE, TR_DATE, VALUE_DATE, BILLNO, DEBIT, CREDIT, SETTNO, TRN_TYPE, TRN_FLAG, SCRIPCD, CHQNO, NARR) "
                    "VALUES (?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?, ?, ?, ?, ?, ?)",
                {text(r.party), r.date, r.date, r.date, text(r.billNo), text(r.debit), text(r.credit), text(r.settNo),
                 text(r.trnType), text(r.trnFlag), text(r.scripCd), text(r.chqNo), text(r.narr)});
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

    // Client CC of the combined ledger with its MTM account CCMTM and margin account CCMGN: the
    // year's openings of NSE (no bill number), BSE and F&O, a derivatives opening of 30,
    // November's entries of each segment and December's entries a to k (f is a zero entry, g is
    // realised, a has a cheque, i is an auction by its settlement, k has both sides).
    static void combinedFixture() {
        for (const char* code : {"CC", "CCMTM", "CCMGN"}) client(code);
        sql("UPDATE " + t("PARTYMST") + " SET FODAILYDIFFCODE = 'CCMTM', MARGINACCOUNT = 'CCMGN', DSEOPBAL = 30 "
                                        "WHERE PAR_CODE = 'CC'");
        sql("UPDATE " + t("PARA") + " SET FINYRFROM = ?", {QDate(2026, 4, 1)});
        const QDate open(2026, 3, 31);
        auto nov = [](int d) { return QDate(2026, 11, d); };
        auto dec = [](int d) { return QDate(2026, 12, d); };
        ledgerRows({
            {open, nullptr, nullptr, "1000", nullptr, "O", nullptr, nullptr, nullptr, "Op.Balance", "CC"},
            {open, "OPN-BSE", nullptr, "200", nullptr, "O", nullptr, nullptr, nullptr, "Op.Balance", "CC"},
            {open, "OPN-FO", "50", nullptr, nullptr, "O", nullptr, nullptr, nullptr, "Op.Balance", "CC"},
            {nov(10), "FDLY/CC-1011", "200", nullptr, "F", "F", "S", nullptr, nullptr, "n1", "CC"},
            {nov(11), "DLV1/CC-1111", "40", nullptr, "N", nullptr, nullptr, nullptr, nullptr, "n2", "CC"},
            {nov(12), "DLV2/CC-1211", nullptr, "25", "B1", nullptr, nullptr, nullptr, nullptr, "n3", "CC"},
            {nov(13), "F&OMarg", "30", nullptr, "F", "M", nullptr, "F&OMAR", nullptr, "n4", "CC"},
            {nov(14), "JV1", nullptr, "10", nullptr, "V", nullptr, nullptr, nullptr, "n5", "CC"},
            {nov(15), nullptr, "5", nullptr, nullptr, "V", nullptr, nullptr, nullptr, "n6", "CC"},
            {dec(1), "BRV5", nullptr, "500", nullptr, "V", nullptr, nullptr, "123456", "a", "CC"},
            {dec(2), "FDLY/CC-0212", "100.25", nullptr, "F", "F", "S", nullptr, nullptr, "b", "CC"},
            {dec(3), "F&OMarg", "40", nullptr, "F", "M", nullptr, "F&OMAR", nullptr, "c", "CC"},
            {dec(4), "SLBMarg", "15", nullptr, "T", "M", nullptr, "SLBMAR", nullptr, "d", "CC"},
            {dec(5), "FEXP/CC-0512", nullptr, "60.5", "X", "F", "S", nullptr, nullptr, "e", "CC"},
            {dec(6), "JV2", "0", "0", nullptr, "V", nullptr, nullptr, nullptr, "f", "CC"},
            {dec(7), "DLV1/CC-0712", "30", nullptr, "N", nullptr, nullptr, nullptr, nullptr, "g", "CC"},
            {dec(8), "BSE-STT", "2.5", nullptr, "B", nullptr, nullptr, nullptr, nullptr, "h", "CC"},
            {dec(9), "AX1", "1", nullptr, "NA123", nullptr, nullptr, nullptr, nullptr, "i", "CC"},
            {dec(10), "PEN/CC-1012", "7", nullptr, "B", "J", nullptr, nullptr, nullptr, "j", "CC"},
            {dec(11), "JV3", "5", "8", nullptr, "V", nullptr, nullptr, nullptr, "k", "CC"},
            {dec(2), "FDLY/CC-0212", nullptr, "100.25", "F", nullptr, nullptr, nullptr, nullptr, "mtm", "CCMTM"},
            {dec(3), "F&OMarg", nullptr, "40", "F", nullptr, nullptr, nullptr, nullptr, "margin", "CCMGN"},
        });
        sql("UPDATE " + t("PARTYTRN") + " SET REALDATE = WDATE WHERE NARR = 'g'");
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
