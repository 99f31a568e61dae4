// The CDSL statement file into the transaction and holding tables.
#include <gtest/gtest.h>

#include <QDir>

#include "common/refusal.h"
#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/dpc9_import.h"
#include "platform/files/text_files.h"

namespace {

class Dpc9Import : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        depository::ensureDpc9Tables();
        sql("DELETE FROM " + t("NSDLTRX_CDSL"));
        sql("DELETE FROM " + t("HOLDINGMST_CDSL"));
        // The history table is named after the holding date, day first. It is dropped here so that
        // a copy left by one test cannot satisfy or spoil the check in another.
        sql("DROP TABLE IF EXISTS " + t("HLD05012027"));
    }
    QString write(const QString& name, const QStringList& lines) {
        const QString path = QDir(folder()).filePath(name);
        files::writeAnsiLines(path, lines);
        return path;
    }
    // Two accounts: transactions of one date, client and ISIN in a row, a return to an earlier
    // date, each kind of balance, a zero-total balance and a description that is no pending demat.
    QString twoAccounts() {
        // An 01 line opens an account and gives its date range, an 02 line sets the ISIN for the
        // 04 and 06 lines after it, and an 07 line names its own ISIN. Fields 6 to 9 of an 07 line
        // become the P, F, L and E balances, and a zero makes no row. INE000A01012 has a total of
        // 0, so its four 9s are not stored.
        return write("client_dpc9.txt",
                     {"01~x~1201090000012345~01-01-2027~05-01-2027", "02~INE000A01011", "04~02-01-2027~NSCCL-DR X~D~100",
                      "04~02-01-2027~Bonus issue~C~50", "04~02-01-2027~Something's odd~C~7.5", "04~03-01-2027~OF-CR~C~10",
                      "04~02-01-2027~Remark~X~1", "06~x~x~ABC Demat Pending ~25", "06~x~x~Other~30",
                      "07~INE000A01011~x~150~x~50~100~0~0~x~x~x~x~IN12NR2026001",
                      "07~INE000A01012~x~0~x~9~9~9~9~x~x~x~x~IN12NR2026001", "", "03~ignored",
                      "01~x~1201090000099999~01-01-2027~05-01-2027", "02~INE000A01013", "04~04-01-2027~INTDEP-CR~C~5",
                      "07~INE000A01013~x~5~x~0~0~3~2~x~x~x~x~ABC"});
    }
    static QStringList transactions() {
        // Serial 1 occurs twice on 02-01-2027 for the same client, so the narration is needed as
        // the last sort key to keep the order fixed.
        return rows("SELECT CLIENTID, WDATE, ISIN, DEBIT, CREDIT, NARR_TYPE, DATESLNO, CMBPID, OTHERCLIENTID1, NARR_DES FROM " +
                    t("NSDLTRX_CDSL") + " ORDER BY CLIENTID, WDATE, DATESLNO, NARR_DES");
    }
    static QStringList holdings() {
        return rows("SELECT CLIENTID, ISINCODE, HOLDING, HOLDINGDATE, BLOCKLOCKFLAG, SETTNO, MKT_TYPE FROM " + t("HOLDINGMST_CDSL") +
                    " ORDER BY CLIENTID, ISINCODE, BLOCKLOCKFLAG");
    }
};

// The client id is the last eight characters of the account number. D makes a debit, while C and
// even the unknown X make a credit. DATESLNO counts lines in a row with the same date, client and
// ISIN: 1, 2, 3 on the 2nd, 1 on the 3rd, then 1 again for "Remark" because the date changed in
// between. Narrations that match no known kind get BLK, and an apostrophe is stored as a space.
const QStringList kTransactions = {
    "00012345|2027-01-02|INE000A01011|100.000|0.000|042|1|<null>|<null>|NSCCL-DR X",
    "00012345|2027-01-02|INE000A01011|0.000|1.000|BLK|1|<null>|<null>|Remark",
    "00012345|2027-01-02|INE000A01011|0.000|50.000|082|2|Bonus|1201090000012345|Bonus issue",
    "00012345|2027-01-02|INE000A01011|0.000|7.500|BLK|3|<null>|<null>|Something s odd",
    "00012345|2027-01-03|INE000A01011|0.000|10.000|044|1|<null>|<null>|OF-CR",
    "00099999|2027-01-04|INE000A01013|0.000|5.000|204|1|<null>|<null>|INTDEP-CR",
};
// The market type and settlement number are cut from the 07 line's last field: IN12NR2026001 gives
// NR and 2026001. ABC is too short for that, so it is stored whole with type 00. The D row comes
// from the 06 line "Demat Pending" and has neither.
const QStringList kHoldings = {
    "00012345|INE000A01011|25.000|2027-01-05|D|<null>|<null>",
    "00012345|INE000A01011|100.000|2027-01-05|F|2026001|NR",
    "00012345|INE000A01011|50.000|2027-01-05|P|2026001|NR",
    "00099999|INE000A01013|2.000|2027-01-05|E|ABC|00",
    "00099999|INE000A01013|3.000|2027-01-05|L|ABC|00",
};

TEST_F(Dpc9Import, TwoAccountsStoreTheirRowsAndAReimportGivesTheSame) {
    // Earlier rows of the client: every balance goes, transactions only within the range.
    sql("INSERT INTO " + t("HOLDINGMST_CDSL") + " (CLIENTID, ISINCODE, HOLDING, HOLDINGDATE) VALUES ('00012345', 'OLD', 1, '2026-12-01')");
    sql("INSERT INTO " + t("HOLDINGMST_CDSL") + " (CLIENTID, ISINCODE, HOLDING, HOLDINGDATE) VALUES ('OTHER001', 'KEEP', 1, '2026-12-01')");
    sql("INSERT INTO " + t("NSDLTRX_CDSL") + " (CLIENTID, WDATE, ISIN, NARR_TYPE, NARR_DES) VALUES "
        "('00012345', '2027-01-03', 'X', 'BLK', 'in range'), ('00012345', '2027-01-10', 'Y', 'BLK', 'after')");
    const QString path = twoAccounts();
    // The second run must first remove what the first one stored, or the rows would double. It is
    // also the run that asks for the history copy.
    for (int run = 0; run < 2; ++run) {
        const auto r = depository::importDpc9(path, QDate(2027, 1, 5), run == 1);
        EXPECT_EQ(r.transactions, 6);
        EXPECT_EQ(r.holdings, 5);
        QStringList expected = kTransactions;
        // The seeded row of 10-01-2027 lies after the header's range and survives, while the one
        // of 03-01-2027 is gone. Index 5 is right after the client's five own rows, where the sort
        // puts the latest date.
        expected.insert(5, "00012345|2027-01-10|Y|<null>|<null>|BLK|<null>|<null>|<null>|after");
        EXPECT_EQ(transactions(), expected);
        EXPECT_EQ(holdings(), kHoldings + QStringList{"OTHER001|KEEP|1.000|2026-12-01|<null>|<null>|<null>"});
    }
    // The history copy holds every row of the holding table.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("HLD05012027")).toInt(), 6);
}

// The serial runs on across the second header: same date, client and ISIN as the line before.
TEST_F(Dpc9Import, ALaterHeaderOfTheSameClientReplacesWhatAnEarlierOneStored) {
    // Both account numbers end in 00012345, so they are one client. The second header starts at
    // 03-01, which removes "Second" and the balance of 9 but keeps "First" of 02-01. No 02 line
    // follows it, so "Third" takes the ISIN still in force.
    const QString path = write("same_dpc9.txt", {"01~x~AAAA00012345~01-01-2027~05-01-2027", "02~INE000A01011",
                                                 "04~02-01-2027~First~C~1", "04~04-01-2027~Second~C~2",
                                                 "07~INE000A01011~x~9~x~0~9~0~0~x~x~x~x~ID",
                                                 "01~x~BBBB00012345~03-01-2027~05-01-2027", "04~04-01-2027~Third~C~3"});
    const auto r = depository::importDpc9(path, QDate(2027, 1, 5), false);
    // Three transaction lines and one balance were read; the result counts what is left after the
    // second header's removal.
    EXPECT_EQ(r.transactions, 2);
    EXPECT_EQ(r.holdings, 0);
    EXPECT_EQ(rows("SELECT NARR_DES, DATESLNO FROM " + t("NSDLTRX_CDSL") + " ORDER BY WDATE"), QStringList({"First|1", "Third|2"}));
}

TEST_F(Dpc9Import, ALineThatCannotBeStoredRefusesTheFileAndChangesNothing) {
    // A good import comes first, so the checks below can tell "unchanged" from "emptied". It asks
    // for no history copy, hence no HLD table exists yet.
    depository::importDpc9(twoAccounts(), QDate(2027, 1, 5), false);
    const struct {
        QString line;
        const char* reason;
    } cases[] = {
        {"04~32-01-2027~Bad date~C~1", "is not a date"},
        {"04~02-01-2027~Short~C", "fields"},
        {"04~02-01-2027~" + QString(66, 'N') + "~C~1", "longer than 65"},
        {"04~02-01-2027~Huge~C~1234567890", "too large"},
        {"07~INE000A01011~x~5~x~12abc~0~0~0~x~x~x~x~ID", "is not a number"},
        {"01~x~1201090000099999~01-01-2027~32-01-2027", "is not a date"},
    };
    for (const auto& c : cases) {
        // The three good lines fall in the range of the stored rows and would replace them if the
        // import wrote before it had checked the whole file.
        const QString path = write("bad_dpc9.txt", {"01~x~1201090000012345~01-01-2027~05-01-2027", "02~INE000A01011",
                                                    "04~02-01-2027~Fine~C~1", c.line});
        try {
            // The history copy is asked for here, so the missing table further down shows that a
            // refused file creates none.
            depository::importDpc9(path, QDate(2027, 1, 5), true);
            ADD_FAILURE() << "refused: " << c.line.toStdString();
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains("line 4") && r.text().contains(c.reason)) << r.text().toStdString();
        }
        EXPECT_EQ(transactions(), kTransactions);
        EXPECT_EQ(holdings(), kHoldings);
        EXPECT_FALSE(db::tableExists(db(), owner(), "HLD05012027"));
    }
    // Before the first ISIN, and without a holding date.
    const QString early = write("early_dpc9.txt", {"01~x~1201090000012345~01-01-2027~05-01-2027", "04~02-01-2027~X~C~1"});
    EXPECT_THROW(depository::importDpc9(early, QDate(2027, 1, 5), false), common::Refusal);
    EXPECT_THROW(depository::importDpc9(twoAccounts(), QDate(), false), common::Refusal);
    EXPECT_EQ(transactions(), kTransactions);
}

}  // namespace
