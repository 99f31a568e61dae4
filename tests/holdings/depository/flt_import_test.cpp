// The beneficiary account's transaction file into the depository transaction table.
#include <gtest/gtest.h>

#include <QDir>

#include "common/refusal.h"
#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/flt_import.h"
#include "narration_text.h"
#include "platform/files/text_files.h"

namespace {

using depositorytest::place;

// The seeds decide which sample lines are stored: the account kinds, the clearing ids on STNMAST,
// two settlements paid out on the same day, and the counterparties to skip.
class FltImport : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        for (const char* table : {"DPC9_SKIPID", "SETTFILE"}) sql("DELETE FROM " + t(table));
        sql("INSERT INTO " + t("SUBCLIENTFO") + " (DPCODE, DPACNO, ACCOUNT_TYPE) VALUES ('12010900', '00012345', 'Ben. A/c'), "
            "('12010900', '00077777', 'Pool')");
        // Stations other than N and B get a null CMBPID, as the CASE has no ELSE.
        sql("UPDATE " + t("STNMAST") + " SET CMBPID = CASE STN_CODE WHEN 'N' THEN '11111111' WHEN 'B' THEN '22222222' END");
        // Both settlements share the payout date, so a lookup by date alone could return either.
        // The pool test expects NN0102, not AB0001.
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PAYOUTDATE) VALUES ('AB0001', '2027-01-02'), ('NN0102', '2027-01-02')");
        // The CDSL pair keeps the TD0002 line out. The NSDL pair names the counterparty of the
        // TD0001 line, which is stored all the same, so a skip entry of that type has no effect
        // here.
        sql("INSERT INTO " + t("DPC9_SKIPID") + " (ACNO, DPTYPE, DPID, DPCLIENTID) VALUES ('00012345', 'CDSL', 'IN300009', '99999999'), "
            "('00012345', 'NSDL', 'IN300002', '22223333')");
    }
    QString write(const QStringList& lines) {
        const QString path = QDir(folder()).filePath("flt.txt");
        files::writeAnsiLines(path, lines);
        return path;
    }
    QString sample() {
        const auto line = [](const char* date, const QString& narration, const char* qty) {
            return QStringLiteral("04~%1~%2~x~%3").arg(QLatin1String(date), narration, QLatin1String(qty));
        };
        // Narrations are read by column, counted from 1, so place() puts each piece at its exact
        // position. The clearing line yields settlement NN1234 from the N after SETT and the
        // digits at column 44.
        const QString nsccl = place({{1, "NSCCL-CR"}, {35, "SETT N"}, {44, "1234N"}});
        // Of the eight 04 lines, the pool line to 11111111 is left out of a normal import, TD0002
        // is skipped by its counterparty and OF-XX is not a known kind. That leaves five.
        return write({"01~02-01-2027~1201090000012345~x", "02~INE000A01011~ISIN line~x",
                      line("02-01-2027", place({{1, "INTDEP-CR"}, {11, "12345678"}, {34, "IN300001"}, {43, "NR0002026"}}), "10.5"),
                      line("02-01-2027", place({{1, "INTDEP-DR"}, {11, "87654321"}, {34, "11111111"}, {43, "XX000001"}}), "11.5"),
                      line("02-01-2027", place({{1, "INTDEP-CR"}, {11, "11223344"}, {34, "IN300001"}, {43, "TT0002027"}}), "3"),
                      line("03-01-2027", nsccl, "1,500"), line("03-01-2027", nsccl, "1,500"),
                      line("03-01-2027", place({{1, "OF-DR"}, {10, "TD0001"}, {27, "IN300002"}, {35, "22223333"}}), "7"),
                      line("03-01-2027", place({{1, "OF-DR"}, {10, "TD0002"}, {27, "IN300009"}, {35, "99999999"}}), "8"),
                      line("03-01-2027", place({{1, "OF-XX"}, {10, "TD0003"}, {27, "IN300002"}, {35, "22223333"}}), "9"), ""});
    }
    static QStringList stored() {
        return rows("SELECT CLIENTID, WDATE, ISIN, DEBIT, CREDIT, SETTNO, DPID, DPCLIENTID, NSDL_REFNO, MKT_TYPE, MKTCODE, DPFLAG, "
                    "CLIENTCODE FROM " + t("FONSDLTRX") + " ORDER BY ROWID");
    }
};

TEST_F(FltImport, RecognisedLinesAreStoredOnceWithTheirClientCodes) {
    party("ONE", "IN300002", "22223333");
    // Two parties with the same depository pair make the client ambiguous. The rows are still
    // stored, with a null client code, and the pair is reported once although two rows carry it.
    party("TWO1", "IN001002", "00000000");
    party("TWO2", "IN001002", "00000000");
    party("OFF", "IN300001", "NR000202");
    // A disabled party is no match: the IN300001/NR000202 row keeps a null code, and the pair is
    // not listed as unmapped.
    sql("UPDATE " + t("PARTYMST") + " SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'OFF'");
    depository::FltOptions o;
    o.path = sample();
    o.settlementUpdate = true;
    const auto first = depository::importFlt(o);
    EXPECT_EQ(first.imported, 5);
    EXPECT_EQ(first.alreadyImported, 0);
    EXPECT_EQ(first.unmapped, QStringList({"IN001002/00000000"}));
    const QStringList expected = {
        // NR wins over the settlement paid out that day; a credit's half goes to the even neighbour.
        "00012345|2027-01-02|INE000A01011|0|10|NN2026|IN300001|NR000202|C12345678|12|BO|C|<null>",
        "00012345|2027-01-02|INE000A01011|0|3|NW2027|IN300001|TT000202|C11223344|12|BO|C|<null>",
        // Two equal clearing lines are two transactions; the grouped quantity is read whole.
        "00012345|2027-01-03|INE000A01011|0|1500|NN1234|IN001002|00000000|C|12|BO|C|<null>",
        "00012345|2027-01-03|INE000A01011|0|1500|NN1234|IN001002|00000000|C|12|BO|C|<null>",
        "00012345|2027-01-03|INE000A01011|7|0|<null>|IN300002|22223333|CTD0001|12|BO|C|ONE",
    };
    EXPECT_EQ(stored(), expected);
    // The same file again adds nothing. Lines are compared with what an earlier import stored, not
    // with their neighbours in the file, or the second clearing line would have been lost the
    // first time.
    const auto second = depository::importFlt(o);
    EXPECT_EQ(second.imported, 0);
    EXPECT_EQ(second.alreadyImported, 5);
    EXPECT_EQ(stored(), expected);
}

TEST_F(FltImport, PoolFilesTakeThePoolLinesAndTheNscclBoxDropsClearing) {
    depository::FltOptions o;
    o.path = sample();
    o.pool = true;
    o.ignoreNsccl = true;
    // The two clearing lines drop out and the pool line comes in, so five becomes four: credits of
    // 10 and 3, debits of 12 (from 11.5) and 7.
    EXPECT_EQ(depository::importFlt(o).imported, 4);
    EXPECT_EQ(rows("SELECT DEBIT, SETTNO, DPID FROM " + t("FONSDLTRX") + " WHERE DEBIT > 0 ORDER BY ROWID"),
              QStringList({"12|<null>|11111111", "7|<null>|IN300002"}));
    // With the settlement box the pool line takes the "NN" settlement paid out that day.
    sql("DELETE FROM " + t("FONSDLTRX"));
    o.settlementUpdate = true;
    depository::importFlt(o);
    EXPECT_EQ(value("SELECT SETTNO FROM " + t("FONSDLTRX") + " WHERE DPID = '11111111'").toString(), "NN0102");
}

TEST_F(FltImport, AWrongAccountOrABadLineChangesNothing) {
    depository::FltOptions o;
    // Account 00077777 is set up as a Pool account while the options ask for a normal import, so
    // the file is refused as a whole.
    o.path = write({"01~02-01-2027~1201090000077777~x", "02~INE000A01011~x~x", "04~02-01-2027~OF-DR    TD0001~x~7"});
    try {
        depository::importFlt(o);
        ADD_FAILURE() << "refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.title(), "Validate");
        EXPECT_EQ(r.text(), "Wrong FLT");
    }
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"04~02-01-2027~OF-DR    TD0002~x~abc", "Line 4: quantity \"abc\" is not a number-> Line No: 2"},
        {"04~31-02-2027~OF-DR    TD0002~x~5", "Line 4: date \"31-02-2027\" is not a date-> Line No: 2"},
        {"04~02-01-2027~OF-DR    TD0002~x", "Line 4: 4 fields where 5 are needed-> Line No: 2"},
        {"04~02-01-2027", "Line 4: 2 fields where 3 are needed-> Line No: 2"},
    };
    for (const auto& c : cases) {
        o.path = write({"01~02-01-2027~1201090000012345~x", "02~INE000A01011~x~x", "04~02-01-2027~OF-DR    TD0001~x~7", c.line});
        try {
            depository::importFlt(o);
            ADD_FAILURE() << "refused: " << c.line;
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), QLatin1String(c.text));
        }
    }
    // The valid TD0001 line stood before the bad one in all four files, so a zero count shows that
    // nothing is kept from a refused file.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FONSDLTRX")).toInt(), 0);
}

}  // namespace
