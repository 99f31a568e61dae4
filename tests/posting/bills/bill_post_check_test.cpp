// The posting checks: the service-tax test, the check rows, the difference from the last
// cancelled copy and a client's bill log.

#include "acpost_fixture.h"
#include "posting/bills/bill_post_check.h"

using namespace acposttest;

namespace {

db::Decimal d(const char* text) { return db::decimalFromText(QString::fromLatin1(text)); }

TEST(ServiceTaxTest, ExpectedTaxRoundsHalvesToEvenAndMayBeMissedByLessThanFivePaiseEitherWay) {
    struct Case {
        const char* rate;
        const char* base;
        const char* tax;
        const char* shown;
    };
    for (const Case& c : std::initializer_list<Case>{{"12.5", "1.00", "0.12", "12.5"},   // 0.125 -> 0.12
                                                     {"12.5", "1.00", "0.13", "12.5"},   // 0.01 over
                                                     {"12.5", "3.00", "0.38", "12.5"},   // 0.375 -> 0.38
                                                     {"12.5", "3.00", "0.34", "12.5"},   // 0.04 under
                                                     {"12.5", "3.00", "0.33", "X"},      // 0.05 under
                                                     {"12.5", "3.00", "0.43", "X"},      // 0.05 over
                                                     {"18", "100", "18.04", "18"},
                                                     {"0", "100", "-0.04", "0"},
                                                     {"0", "100", "-0.05", "X"}})
        EXPECT_EQ(posting::serviceTaxTest(d(c.rate), d(c.base), d(c.tax)), c.shown) << c.rate << " " << c.base << " " << c.tax;
}

TEST(BillTypeNameTest, NamesEachBillType) {
    // An empty code is a cash bill, while an unknown code gives an empty name. Names are compared
    // exactly, including the two spaces in "Option Expiry  Bill".
    const QList<QPair<QString, QString>> names{{"", "Cash"},
                                               {"FDLY", "Future Daily MTM Bill"},
                                               {"FEXP", "Future Expiry Bill"},
                                               {"OPTD", "Option Daily MTM Bill"},
                                               {"OPEX", "Option Expiry  Bill"},
                                               {"OPTE", "Option Exercise/Assig. Bill"},
                                               {"XXXX", ""}};
    for (const auto& [code, name] : names) EXPECT_EQ(posting::billTypeName(code), name) << code.toStdString();
}

// Adds a bill builder and a derivatives scope to the shared fixture; the party rows a check needs
// are left to the tests.
class BillCheckTest : public AcPostSuite {
protected:
    // Writes either a live bill or a log copy; status, date and time of change count only for the
    // log. Brokerage is fixed at 10 with tax of 1.25, which is right at 12.5 per cent and wrong at
    // 18. The bill type goes in only as the start of the bill number, as in "FDLY/C1-1612".
    static void bill(const QString& table, const QString& client, const QString& net, const QString& exchange = "NFO",
                     const QString& type = "FDLY", const QString& status = {}, const QDate& changed = {}, const QString& time = {}) {
        const bool log = table == "FOBILL_LOG";
        // The three extra columns, their placeholders and their values hang on the same flag and
        // have to change together, or the count of bound values no longer matches.
        sql(QStringLiteral("INSERT INTO %1.%2 (BDATE, CLIENTID, BILLNO, EXCHANGE, NETAMT, BROK, STAX_BROK%3) "
                           "VALUES (?, ?, ?, ?, ?::numeric, 10, 1.25%4)")
                .arg(owner(), table, log ? ", STATUS, CHNGDATE, CHNGTIME" : "", log ? ", ?, ?, ?" : ""),
            QVariantList{kDay, client, type + "/" + client + "-1612", exchange, net} +
                (log ? QVariantList{status, changed, time} : QVariantList{}));
    }
    static posting::CheckScope fo(const QString& exchange = "NFO") {
        posting::CheckScope s;
        s.exchange = exchange;
        s.billDate = kDay;
        return s;
    }
};

// CM01 is the clearing member for NFO and CMBFO the one for BFO, as set by the fixture. C2 comes
// before C1 because branch A sorts before branch B, and C9 drops out for want of a party row.
TEST_F(BillCheckTest, CheckRowsLeaveOutTheExchangesClearingMemberAndFollowBranchAndName) {
    party("C2", "A");
    party("C1", "B");
    party("CM01", "A");
    party("CMBFO", "A");
    for (const char* c : {"C1", "C2", "CM01"}) bill("FOBILL", c, "100");
    for (const char* c : {"C1", "CMBFO"}) bill("FOBILL", c, "50", "BFO");
    bill("FOBILL", "C9", "1");  // not in the party master
    const QList<QStringList> nfo = posting::checkRows(db(), fo(), posting::checkServiceTaxRate(db(), "NFO"));
    ASSERT_EQ(nfo.size(), 2);
    // The -1.25 near the end is the bill's total service tax less the parts shown in columns of
    // their own: this bill has no total, but 1.25 on brokerage.
    EXPECT_EQ(nfo[0].join('|'),
              "FDLY|C2|Name C2|A|10.00|1.25|12.5|0.00|N|0.00|12.5|0.00|N|0.00|N|0.00|12.5|100.00|0.00|0.00|0.00|0.00|0.00|-1.25|0.00");
    EXPECT_EQ(nfo[1].value(1), "C1");
    // The BFO rate is the 18 from the per-exchange parameters, so the stored tax of 1.25 fails the
    // test that it passed for NFO.
    const QList<QStringList> bfo = posting::checkRows(db(), fo("BFO"), posting::checkServiceTaxRate(db(), "BFO"));
    ASSERT_EQ(bfo.size(), 1);
    EXPECT_EQ(bfo[0].value(1), "C1");
    EXPECT_EQ(bfo[0].value(6), "X");  // 18 per cent of 10 is 1.80
}

TEST_F(BillCheckTest, CheckRowsAddUpToTheirNetAmount) {
    party("C1", "A");
    // A purchase of 1200.00: brokerage 6.00 with GST 1.08, transaction charges 0.50 with service
    // tax 0.09, stamp 0.12 with 0.02, TAX1 0.60, TAX2 0.10, TAX3 0.05 with 0.01 and a minimum
    // brokerage of 1.00 with 0.18: every charge apart from the net amount is on the row.
    sql("INSERT INTO " + t("FOBILL") +
            " (BDATE, CLIENTID, BILLNO, EXCHANGE, GROSSAMT, BROK, STAX_BROK, NSETAX, STAX_NSETAX, STAMP, STAX_STAMP, TAX1, TAX2, TAX3, "
            "STAX_TAX3, TOTMINBROK, STAX_TOTMINBROK, STAX, CGST, SGST, NETAMT) VALUES (?, 'C1', 'FDLY/C1-1612', 'NFO', -1200, 6, 0, 0.5, "
            "0.09, 0.12, 0.0216, 0.6, 0.1, 0.05, 0.009, 1, 0.18, 0.30, 0.54, 0.54, -1209.75)",
        {kDay});
    const QStringList row = posting::checkRows(db(), fo(), d("18")).value(0);
    ASSERT_EQ(row.size(), 25);
    // Starts from the gross amount and takes off the charges. The columns skipped are the rate
    // results and the Y or N flags, which are not amounts, and column 17, the net amount itself.
    db::Decimal net = d(row[18].toLatin1().constData());
    for (int c : {4, 5, 7, 9, 11, 13, 15, 19, 20, 21, 22, 23, 24}) net -= d(row[c].toLatin1().constData());
    EXPECT_EQ(db::decimalToText(net, 2), row[17]) << row.join('|').toStdString();
    // The 0.19 is the total tax of 0.30 less 0.09 and 0.0216, which already have columns: 0.1884,
    // rounded. It covers the tax on TAX3 and on the minimum brokerage. The 1.08 is the two GST
    // halves of 0.54 together.
    EXPECT_EQ(row.mid(18).join('|'), "-1200.00|0.60|0.10|0.05|1.00|0.19|1.08");
}

// The latest cancellation is found by day first and by time only within the day, so C1's old
// amount is 80, not the 70 cancelled at a later hour on the day before.
TEST_F(BillCheckTest, DifferenceComesFromEachClientsLatestCancellation) {
    for (const char* c : {"C1", "C2", "C3", "C4"}) party(c);
    const QDate first = kDay, second = kDay.addDays(1);
    bill("FOBILL_LOG", "C1", "70", "NFO", "FDLY", "DELETE", first, "18:00:00");
    bill("FOBILL_LOG", "C1", "80", "NFO", "FDLY", "DELETE", second, "09:00:00");  // later day, earlier time
    bill("FOBILL_LOG", "C1", "75", "NFO", "FDLY", "NEW", second, "09:00:00");
    bill("FOBILL", "C1", "100");
    bill("FOBILL", "C2", "40");                                                    // only new
    bill("FOBILL_LOG", "C3", "30", "NFO", "FDLY", "DELETE", first, "10:00:00");  // only old
    bill("FOBILL_LOG", "C4", "55", "NFO", "FDLY", "DELETE", first, "10:00:00");  // unchanged
    bill("FOBILL", "C4", "55");
    bill("FOBILL_LOG", "C2", "999", "BFO", "FDLY", "DELETE", first, "10:00:00");  // another exchange
    // The last amount is new less old: C1 gives 100 - 80 = 20, and C3, which has no new bill,
    // gives -30. C4 is absent because nothing changed, and the 999 logged for C2 under BFO does
    // not count as an old NFO bill.
    EXPECT_EQ(posting::differenceRows(db(), fo()),
              (QList<QStringList>{{"FDLY", "C1", "Name C1", "80.00", "100.00", "20.00", "Future Daily MTM Bill"},
                                  {"FDLY", "C2", "Name C2", "0.00", "40.00", "40.00", "Future Daily MTM Bill"},
                                  {"FDLY", "C3", "Name C3", "30.00", "0.00", "-30.00", "Future Daily MTM Bill"}}));
    posting::BillLogScope s;
    s.bdate = kDay;
    s.billtype = "FDLY";
    s.exchange = "NFO";
    s.clientcd = "C1";
    // The 75 is logged as NEW but shares its day and time with the latest cancellation, so it is
    // listed as OLD beside the 80. The 70 from the earlier cancellation is left out, and the live
    // bill supplies the NEW line.
    const QList<QStringList> log = posting::billLogRows(db(), s);
    QStringList shown;
    for (const QStringList& r : log) shown << r.value(0) + " " + r.value(10);
    // The old rows (every row of the latest cancellation) come first, in no set order.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last(), "NEW 100.00");
    // Sorting the texts gives the two old rows a fixed order, so the comparison does not depend on
    // how the database returns them.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"NEW 100.00", "OLD 75.00", "OLD 80.00"}));
    // The BFO row stays in the log, so the refusal shows that only the chosen exchange's
    // cancellations are looked at.
    sql("DELETE FROM " + t("FOBILL_LOG") + " WHERE EXCHANGE = 'NFO'");
    EXPECT_EQ(refusal([] { posting::differenceRows(db(), fo()); }), posting::kNoLastBill);
}

// Both clients have a bill and a tax row, but C2's row is for station B, so only C1 is checked.
TEST_F(BillCheckTest, CapitalBillsNeedTheStationsServiceTaxRow) {
    party("C1");
    party("C2");
    sql("INSERT INTO " + t("DELV100") + " (SETTNO, CLIENTCD, DBROK, STAX_BROK, BALANCE) VALUES ('N26001', 'C1', 10, 1.25, -500), "
                                       "('N26001', 'C2', 10, 1.25, -300)");
    sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, NSETAX) VALUES ('C1', 'N', 'Y'), ('C2', 'B', 'Y')");
    sql("INSERT INTO " + t("DELV100_LOG") + " (SETTNO, CLIENTCD, BALANCE, STATUS, CHNGDATE, CHNGTIME) "
                                           "VALUES ('N26001', 'C1', -450, 'DELETE', ?, '10:00:00')",
        {kDay});
    posting::CheckScope s;
    // A capital scope is picked by settlement number; exchange and bill date are left unset.
    s.capital = true;
    s.settno = "N26001";
    const QList<QStringList> check = posting::checkRows(db(), s, d("12.5"));
    ASSERT_EQ(check.size(), 1);
    EXPECT_EQ(check[0].mid(0, 9).join('|'), "|C1|Name C1|B1|10.00|1.25|12.5|0.00|Y");
    EXPECT_EQ(check[0].mid(18).join('|'), "||||||");  // no F&O charges
    // Going from -450 to -500 gives -50. Capital bills carry no type code, and the empty code is
    // named "Cash".
    EXPECT_EQ(posting::differenceRows(db(), s).value(0), (QStringList{"", "C1", "Name C1", "-450.00", "-500.00", "-50.00", "Cash"}));
}

}  // namespace
