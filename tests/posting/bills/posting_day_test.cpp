// The posting of a day: what it writes, that it replaces rather than adds, the cancellation, the
// refusals that change nothing, the rollback of a failed day, the legs, the lock and the range.

#include "bill_posting_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "trades/brokerage/trade_summary.h"

namespace billtest {
namespace {

using bills::DayResult;

// Runs whole days against a small book: C1 sells 100, C2 buys 100 and sells 40, M1, the clearing
// member, buys 40, so the positions add up to zero. A test changes trades, prices or settings,
// calls post(), postSingleDay() or postRange(), and then checks both the result returned and the
// rows stored. Tests of refusals, declined questions and errors take everything() before and
// after. Extra trades must balance as well, or the request must turn checkPositions off.
class PostingDay : public BillPostingSuite {};

// The gross amounts cancel out, 1000.00 - 560.00 - 440.00 = 0, and the brokerage of 20.00 and
// 15.00 makes up the 35.00 of the transfer.
TEST_F(PostingDay, PostsBalancedBillsOfEveryClient) {
    const DayResult r = post();
    ASSERT_EQ(r.kind, DayResult::Posted) << (r.refusal ? r.refusal->text().toStdString() : "");
    EXPECT_EQ(rows("SELECT BILLNO, GROSSAMT::text, BROK::text, BILLDATE::text FROM " + t("FOBILL") + " ORDER BY 1"),
              QStringList({"FDLY/C1-1612|1000.00|20.00|2026-12-17", "FDLY/C2-1612|-560.00|15.00|2026-12-17",
                           "FDLY/M1-1612|-440.00|0.00|2026-12-17"}));
    // Each bill's client entry carries its net amount, the clearing member's on the bank.
    EXPECT_EQ(rows("SELECT b.BILLNO FROM " + t("FOBILL") + " b JOIN " + t("PARTYTRN") +
                   " p ON p.BILLNO = b.BILLNO AND p.TRN_FLAG = 'S' WHERE p.CREDIT - p.DEBIT = b.NETAMT AND "
                   "p.PARTY_CD = CASE b.CLIENTID WHEN 'M1' THEN 'BANK1' ELSE b.CLIENTID END ORDER BY 1"),
              QStringList({"FDLY/C1-1612", "FDLY/C2-1612", "FDLY/M1-1612"}));
    EXPECT_EQ(imbalance(), "0.00");
    // The day's brokerage moved from FUTIDX to the brokerage account.
    EXPECT_EQ(rows("SELECT PARTY_CD, DEBIT::text, CREDIT::text FROM " + t("PARTYTRN") + " WHERE BILLNO = 'Brok.Trf' ORDER BY 1"),
              QStringList({"BROK|0.00|35.00", "FUTIDX|35.00|0.00"}));
    EXPECT_FALSE(r.brokerageAccountMissing);
    // IS DISTINCT FROM also counts rows whose flag is null, which a plain <> would pass over.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE POSTINGFLAG IS DISTINCT FROM 'Y'").toInt(), 0);
    EXPECT_EQ(rows("SELECT STATUS, count(*) FROM " + t("FOBILL_LOG") + " GROUP BY STATUS"), QStringList{"NEW|3"});
}

// A missing rate or setting does not stop the posting: the day is posted and `uncharged` gets a
// note that names the clients and the setting. M1 is absent from the service tax and GST notes
// because its brokerage is 0.
TEST_F(PostingDay, TaxesLeftOutForWantOfASettingAreNamedWithTheSetting) {
    // Table name and SET together, so that a case only adds its assignments and its WHERE.
    const QString fixes = t("PARA_FIXES") + " SET ";
    const QString gstRates = "INSERT INTO " + t("STAXMASTER") +
                             " (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) VALUES ('CGST', DATE '2017-07-01', DATE '2050-12-31', 'Y', 9), "
                             "('SGST', DATE '2017-07-01', DATE '2050-12-31', 'Y', 9), ('IGST', DATE '2017-07-01', DATE '2050-12-31', 'Y', 18)";
    // C1 marked for TAX1, which has its tax detail; and that with a TAX1 rate of nothing for `client`.
    const QStringList tax1{"UPDATE " + t("PARTYMST_FIXES") + " SET FO_TAX1 = 'Y' WHERE PAR_CODE = 'C1'",
                           "INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, CONTROLAC) VALUES ('SLB', 'TAX1', 'T1')"};
    // ZZZZZZ makes it the common rate. The rate is 0 on purpose: a row that exists counts as a
    // rate, so the note must depend on the row being there and not on the amount charged.
    const auto tax1RatedFor = [&](const char* client) {
        return tax1 + QStringList{"INSERT INTO " + t("TAXMASTER") + " (CLIENTCD, EXCHANGE, TAXTYPE, DATEFROM, DATETO, TAXPER) VALUES ('" +
                                  QLatin1String(client) + "', 'SLB', 'TAX1', DATE '2026-01-01', DATE '2026-12-31', 0)"};
    };
    const struct {
        const char* name;
        QStringList setUp;
        QStringList notes;  // each note's beginning and the setting it names ("" none expected)
        const char* absent = nullptr;  // the beginning of a note that must not be given
    } cases[] = {
        {"transaction charges and stamp duty without their parameters", {},
         {"Transaction charges: C1, C2, M1 are marked for them but got none", "\"NSE Tax (F&O)\" in Parameters for the exchange SLB",
          "Stamp duty: C1, C2, M1 are marked for it but got none", "\"StampDuty on Bill App. Date\""}},
        {"no service-tax rate", {"UPDATE " + fixes + "STAXPER = 0 WHERE EXCHANGE = 'SLB'"},
         {"Service tax: C1, C2 got none on their brokerage", "\"Service Tax %(New)\" and \"Service Tax Force Date(New)\""}},
        {"GST rows whose STax Flag is N",
         {"UPDATE " + fixes + "STAXPER = 0 WHERE EXCHANGE = 'SLB'",
          "INSERT INTO " + t("STAXMASTER") + " (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) VALUES "
                                             "('CGST', DATE '2017-07-01', DATE '2050-12-31', 'N', 9), "
                                             "('SGST', DATE '2017-07-01', DATE '2050-12-31', 'N', 9), "
                                             "('IGST', DATE '2017-07-01', DATE '2050-12-31', 'N', 18)"},
         {"Service tax: C1, C2 got none on their brokerage", "have \"STax Flag\" N, and a rate is used only where \"STax Flag\" is Y"}},
        {"GST rates without a state", {"UPDATE " + fixes + "STAXPER = 0 WHERE EXCHANGE = 'SLB'", gstRates},
         {"GST: C1, C2 got none although the Service Tax Master holds GST rates", "default state code (DEF_STCODE)"}},
        {"service tax and GST on the same brokerage",
         {gstRates, "UPDATE " + t("PARA") + " SET DEF_STCODE = '27'", "INSERT INTO " + t("BRANCHMST") + " (CODE, NAME) SELECT 'HO', 'Head Office' WHERE NOT EXISTS (SELECT 1 FROM " +
              t("BRANCHMST") + " WHERE CODE = 'HO')", "UPDATE " + t("PARTYMST") + " SET BRANCHIND = 'HO'"},
         {"Service tax and GST: C1, C2 carry both on the same brokerage", "\"Service Tax %(New)\" in Parameters for the exchange SLB to 0"}},
        {"service tax on transaction charges without their account's rate",
         {"UPDATE " + fixes + "FONSETAX = 0.0001 WHERE EXCHANGE = 'SLB'",
          "UPDATE " + t("PARTYMST_FIXES") + " SET STAX_FONSETAX = 'N' WHERE PAR_CODE = 'M1'"},
         {"Service tax on transaction charges: C1, C2 are marked \"Stax On TrxnTax\" but got none",
          "the \"TurnOver Tax Control A/c\" of the exchange SLB, NSETAX, which has no rate there for 16-12-2026"}},
        {"TAX1 without its tax detail", {"UPDATE " + t("PARTYMST_FIXES") + " SET FO_TAX1 = 'Y' WHERE PAR_CODE = 'C1'"},
         {"TAX1: C1 are marked for it but got none", "no TAX1 row in Tax Detail for the exchange SLB"}},
        {"TAX1 without a rate", tax1,
         {"TAX1: C1 are marked for it but got none", "no TAX1 rate in the Tax Master for the exchange SLB on 16-12-2026"}},
        {"TAX1 rated for another client only", tax1RatedFor("C2"),
         {"TAX1: C1 are marked for it but got none", "no TAX1 rate in the Tax Master for the exchange SLB on 16-12-2026"}},
        // A rate of nothing, the client's own or the common one, charges nothing and is no missing rate.
        {"TAX1 at the client's own rate of nothing", tax1RatedFor("C1"), {}, "TAX1:"},
        {"TAX1 at the common rate of nothing", tax1RatedFor("ZZZZZZ"), {}, "TAX1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has run SetUp once for the whole test; calling it again gives each case
        // fresh data, without the settings of the case before.
        SetUp();
        for (const QString& statement : c.setUp) sql(statement);
        const DayResult r = post();
        ASSERT_EQ(r.kind, DayResult::Posted) << (r.refusal ? r.refusal->text().toStdString() : "");
        const QString all = r.uncharged.join('\n');
        // The notes come in pairs, the beginning at i and the setting at i + 1, so the list needs
        // an even length. An empty list checks nothing here and leaves the case to `absent`.
        for (qsizetype i = 0; i + 1 < c.notes.size(); i += 2) {
            const QString* note = nullptr;
            for (const QString& n : r.uncharged)
                if (n.startsWith(c.notes[i])) note = &n;
            // An assertion that ends the test, because the next line uses the pointer.
            ASSERT_NE(note, nullptr) << c.notes[i].toStdString() << " in\n" << all.toStdString();
            EXPECT_TRUE(note->contains(c.notes[i + 1])) << note->toStdString();
        }
        if (c.absent) {
            for (const QString& n : r.uncharged) EXPECT_FALSE(n.startsWith(QLatin1String(c.absent))) << n.toStdString();
        }
    }
    // Given their settings, the charges are made and nothing is said.
    SetUp();
    // Together with the NSETAX rate below, this supplies what the first case lacks: a rate for
    // transaction charges and a stamp duty date before the day. All three bills must then carry
    // the charges.
    sql("UPDATE " + fixes + "FONSETAX = 0.0001, FOSTAMPONBILLEFFECTDATE = DATE '2026-04-01' WHERE EXCHANGE = 'SLB'");
    sql("INSERT INTO " + t("STAXMASTER") + " (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) "
        "VALUES ('NSETAX', DATE '2017-07-01', DATE '2050-12-31', 'Y', 18)");
    const DayResult r = post();
    ASSERT_EQ(r.kind, DayResult::Posted);
    EXPECT_TRUE(r.uncharged.isEmpty()) << r.uncharged.join('\n').toStdString();
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOBILL") + " WHERE NSETAX > 0 AND STAMP > 0 AND STAX_NSETAX > 0").toInt(), 3);
}

// C1 has brokerage of 20.00. A minimum of 50 adds the shortfall of 30.00 and 18% service tax on
// it, 5.40, so STAX is 3.60 + 5.40 = 9.00 and the net amount 1000.00 - 20.00 - 30.00 - 9.00 =
// 941.00. Where nothing falls short, both minimum columns stay null rather than 0.
TEST_F(PostingDay, MinimumBrokerageShortfallAndTheNetAmount) {
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, CONTROLAC) VALUES ('SLB', 'TOTMINBROK', 'MINB')");
    const struct {
        const char* name;
        const char* applies;   // C1's FOTOTMINBROK
        QVariant own;          // C1's own minimum
        QVariant common;       // the default row's minimum
        const char* expected;  // TOTMINBROK|STAX_TOTMINBROK|STAX|NETAMT of C1's bill
    } cases[] = {
        {"the default minimum", "Y", QVariant(), 50, "30.00|5.40|9.00|941.00"},
        {"the client's own before the default", "Y", 25, 50, "5.00|0.90|4.50|970.50"},
        {"brokerage equal to the minimum", "Y", 20, QVariant(), "<null>|<null>|3.60|976.40"},
        {"minimum brokerage off for the client", "N", QVariant(), 50, "<null>|<null>|3.60|976.40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the minimum of the case before; otherwise an own row of C1 would still win over
        // the default.
        sql("DELETE FROM " + t("TAXMASTER"));
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FOTOTMINBROK = ? WHERE PAR_CODE = 'C1'", {QString::fromLatin1(c.applies)});
        // A null minimum means no row at all, which is not the same as a row with 0.
        for (const auto& [code, min] : {std::pair{QString("C1"), c.own}, std::pair{QString("ZZZZZZ"), c.common}})
            if (!min.isNull())
                sql("INSERT INTO " + t("TAXMASTER") + " (CLIENTCD, EXCHANGE, TAXTYPE, DATEFROM, DATETO, TAXPER) "
                                                      "VALUES (?, 'SLB', 'TOTMINBROK', DATE '2026-01-01', DATE '2026-12-31', ?)",
                    {code, min});
        // Each pass posts the same day again, so the bill read below also shows that the previous
        // case's amounts were replaced.
        ASSERT_EQ(post().kind, DayResult::Posted);
        EXPECT_EQ(rows("SELECT TOTMINBROK::text, STAX_TOTMINBROK::text, STAX::text, NETAMT::text FROM " + t("FOBILL") +
                       " WHERE CLIENTID = 'C1'"),
                  QStringList{QLatin1String(c.expected)});
        EXPECT_EQ(imbalance(), "0.00");
    }
}

// The second run deletes and writes again, so the columns that change with each write are left out
// of the comparison. The bills themselves are compared in full.
TEST_F(PostingDay, PostingTwiceGivesTheSameRows) {
    ASSERT_EQ(post().kind, DayResult::Posted);
    const auto state = [] {
        return QStringList{} << snapshot("FOBILL") << snapshot("PARTYTRN", "rowid,chngtime,controlno") << snapshot("SLBTRNMAST", "rowid")
                             << snapshot("SLBTRNMAST_SUMM", "rowid") << snapshot("DEMATLGR", "controlno");
    };
    const QStringList first = state();
    bills::PostingQuestions q;
    bool asked = false;
    // An assignment, not a comparison: it records that the question was put and answers yes.
    q.repost = [&asked] { return asked = true; };
    ASSERT_EQ(post(request(), q).kind, DayResult::Posted);
    EXPECT_TRUE(asked);
    EXPECT_EQ(state(), first);
    // The second run logged the three bills it deleted and the three it wrote.
    EXPECT_EQ(rows("SELECT STATUS, count(*) FROM " + t("FOBILL_LOG") + " GROUP BY STATUS ORDER BY 1"),
              QStringList({"DELETE|3", "NEW|6"}));
}

// The sale of 60 joins C1's sale of 100 in one row: quantity -160, 8 lots of 20, price (100 x 10 +
// 60 x 12) / 160 = 10.75, brokerage 20 + 6 = 26. The purchase at price 0 stays a row of its own.
TEST_F(PostingDay, SummaryRowsAreThoseOfTheTradeSummaryRebuild) {
    // Trades of one summary row that the bills' sums keep apart: another active-flag and a zero price.
    trade({"C1", -60, "12.00", "6"});
    sql("UPDATE " + t("SLBTRNMAST") + " SET APFLAG = '1' WHERE TRN_QTY = -60");
    trade({"C1", 20, "0", "0"});
    bills::PostingRequest r = request();
    // The added trades leave the day 40 short, which the position check would refuse.
    r.checkPositions = false;
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    const auto summary = [] {
        // The four columns taken out are not part of what the two ways of building the summary
        // must agree on; SummaryRowsWithoutAScripOrReturnSettlement checks the last three.
        return rows("SELECT (to_jsonb(s) - '{rowid,rev_settno,scrip,isin}'::text[])::text FROM " + t("SLBTRNMAST_SUMM") +
                    " s ORDER BY 1");
    };
    const QStringList posted = summary();
    EXPECT_EQ(rows("SELECT TRN_QTY::text, FO_UNIT::text, TRADEPRICE::text, TRN_BROK::text FROM " + t("SLBTRNMAST_SUMM") +
                   " WHERE CLIENTCODE = 'C1' ORDER BY 1"),
              QStringList({"-160|-8.00|10.750000000|26.0000", "20|1.00|0.000000000|0.0000"}));
    db::Transaction tx(db());
    // The rebuild runs over the trades as the posting left them and must arrive at the same rows.
    // The transaction is not committed.
    brokerage::rebuildTradeSummary(brokerage::SummaryOf::BillPosting, kDay, kSlb);
    EXPECT_EQ(summary(), posted);
}

// Two trades of -100 in lots of 3 give -33.33 each, and the summary must show their sum, -66.66.
// Dividing the summed quantity, -200 / 3, would give -66.67.
TEST_F(PostingDay, SummaryLotCountsAreTheSumsOfTheLotCountsWritten) {
    // Lot counts that round (a lot of 3), two of them in one summary row, a zero lot size (counts
    // as 1), a contract without a lot size and a trade counted before.
    sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 3");
    trade({"C1", -100, "10.00", "20"});
    const QDate zeroLot{2027, 1, 27}, noLot{2027, 2, 24};
    // Only the January contract gets a row, with lot size 0. The February one is left out of
    // CONTRACTS, so its trade has no lot size to find.
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                                          "VALUES ('FUTSTKINFY27JAN2027', 'FUTSTK', 'INFY', ?, 0, 'SLB')",
        {zeroLot});
    for (const QDate& expiry : {zeroLot, noLot}) {
        trade({"C2", 5, "10.00", "1", kDay, {}, expiry});
        // The contract name holds the expiry in capitals, as in FUTSTKINFY27JAN2027, and must
        // match the trade's contract.
        price(kDay, "10.50", "FUTSTKINFY" + expiry.toString("ddMMMyyyy").toUpper());
    }
    // Stands for a trade counted before: the posting must keep the 7 and not replace it with -40 /
    // 3 = -13.33.
    sql("UPDATE " + t("SLBTRNMAST") + " SET FO_UNIT = 7 WHERE CLIENTCODE = 'C2' AND TRN_QTY = -40");
    bills::PostingRequest r = request();
    r.checkPositions = false;
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    // The quantities are sorted as text, which is why 100 comes before 5.
    EXPECT_EQ(rows("SELECT CLIENTCODE, TRN_QTY::text, coalesce(FO_UNIT::text, '-') FROM " + t("SLBTRNMAST") + " ORDER BY 1, 2, 3"),
              QStringList({"C1|-100|-33.33", "C1|-100|-33.33", "C2|-40|7.00", "C2|100|33.33", "C2|5|-", "C2|5|5.00", "M1|40|13.33"}));
    const auto summary = [] {
        return rows("SELECT (to_jsonb(s) - '{rowid,rev_settno,scrip,isin}'::text[])::text FROM " + t("SLBTRNMAST_SUMM") +
                    " s ORDER BY 1");
    };
    const QStringList posted = summary();
    EXPECT_EQ(rows("SELECT FO_UNIT::text FROM " + t("SLBTRNMAST_SUMM") + " WHERE CLIENTCODE = 'C1'"), QStringList{"-66.66"});
    db::Transaction tx(db());
    brokerage::rebuildTradeSummary(brokerage::SummaryOf::BillPosting, kDay, kSlb);
    EXPECT_EQ(summary(), posted);
}

// With lots of 20, the sale of 100 counts as -5.00. The trade without a lot size must still be
// marked, or the day would look partly unposted.
TEST_F(PostingDay, FuturesOfAContractWithoutLotSizeAreMarkedPosted) {
    // Every other contract of the day has its lot size: the trades of the one without take the
    // posting flag and no lot count, the others both.
    const QDate noLot{2027, 2, 24};
    trade({"C2", 5, "10.00", "1", kDay, {}, noLot});
    price(kDay, "10.50", "FUTSTKINFY24FEB2027");
    bills::PostingRequest r = request();
    r.checkPositions = false;
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    EXPECT_EQ(rows("SELECT CLIENTCODE, TRN_QTY::text, coalesce(FO_UNIT::text, '-'), coalesce(POSTINGFLAG, '-') FROM " + t("SLBTRNMAST") +
                   " ORDER BY 1, 2"),
              QStringList({"C1|-100|-5.00|Y", "C2|-40|-2.00|Y", "C2|100|5.00|Y", "C2|5|-|Y", "M1|40|2.00|Y"}));
}

// The two added trades cancel out, so the position check still passes. At 20 to the lot they count
// as -1.00 and 1.00, and the filter on 20 picks just these two.
TEST_F(PostingDay, PostingAgainMarksTradesAddedSince) {
    ASSERT_EQ(post().kind, DayResult::Posted);
    trade({"C1", -20, "10.00", "2"});
    trade({"C2", 20, "10.00", "2"});
    ASSERT_EQ(post().kind, DayResult::Posted);
    EXPECT_EQ(rows("SELECT CLIENTCODE, FO_UNIT::text, coalesce(POSTINGFLAG, '') FROM " + t("SLBTRNMAST") +
                   " WHERE abs(TRN_QTY) = 20 ORDER BY 1"),
              QStringList({"C1|-1.00|Y", "C2|1.00|Y"}));
}

// Declining ends this day only: continueRange is true, so a range goes on to the next day, whereas
// declined zero rates stop it.
TEST_F(PostingDay, DeclinedRepostChangesNothing) {
    ASSERT_EQ(post().kind, DayResult::Posted);
    const QStringList before = everything();
    bills::PostingQuestions q;
    q.repost = [] { return false; };
    const DayResult r = post(request(), q);
    EXPECT_EQ(r.kind, DayResult::Ended);
    EXPECT_TRUE(r.continueRange);
    EXPECT_EQ(everything(), before);
}

// A cancellation empties the tables the posting fills and takes the flag off the trades, but keeps
// the trades. What stays is one row in CURRENT_STATUS.
TEST_F(PostingDay, DeleteOnlyLeavesNoTraceButTheMarker) {
    const QStringList trades = snapshot("SLBTRNMAST", "rowid,postingflag,fo_unit");
    ASSERT_EQ(post().kind, DayResult::Posted);
    bills::PostingRequest cancel = request();
    cancel.deleteOnly = true;
    // Run twice, because cancelling a day that has nothing left must succeed too and must not add
    // a second marker.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(post(cancel).kind, DayResult::Cancelled);
    for (const char* table : {"FOBILL", "PARTYTRN", "SLBTRNMAST_SUMM", "DEMATLGR", "STTFILEFO"})
        EXPECT_TRUE(snapshot(table).isEmpty()) << table;
    // The flag and the lot count are columns the posting writes, so they are left out; all the
    // others must be as before the first posting.
    EXPECT_EQ(snapshot("SLBTRNMAST", "rowid,postingflag,fo_unit"), trades);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE POSTINGFLAG IS NOT NULL").toInt(), 0);
    EXPECT_EQ(rows("SELECT SETTNO, EXCHANGE, STATUS, REMARK, USERID FROM " + t("CURRENT_STATUS")),
              QStringList{"16-12-2026|SLB|DELETION|MTMBILL|POSTER"});
    // Posting the day again takes the marker away.
    ASSERT_EQ(post().kind, DayResult::Posted);
    EXPECT_TRUE(snapshot("CURRENT_STATUS").isEmpty());
}

// The brokerage transfer is one pair of entries for the whole day and changes with C1's brokerage,
// so it is left out of the rows that must stay the same.
TEST_F(PostingDay, SelectiveClientTouchesThatClientOnly) {
    ASSERT_EQ(post().kind, DayResult::Posted);
    const auto others = [] {
        return rows("SELECT b::text FROM " + t("FOBILL") + " b WHERE CLIENTID <> 'C1' ORDER BY 1") +
               rows("SELECT (to_jsonb(p) - '{rowid,chngtime}'::text[])::text FROM " + t("PARTYTRN") +
                    " p WHERE BILLNO NOT LIKE '%/C1-%' AND BILLNO <> 'Brok.Trf' ORDER BY 1") +
               rows("SELECT (to_jsonb(s) - 'rowid')::text FROM " + t("SLBTRNMAST_SUMM") + " s WHERE CLIENTCODE <> 'C1' ORDER BY 1");
    };
    const QStringList before = others();
    // Gives the second run something to change: without it, rows wrongly written again for C1
    // could not be told from rows left alone.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 30 WHERE CLIENTCODE = 'C1'");
    ASSERT_EQ(post(request("C1")).kind, DayResult::Posted);
    EXPECT_EQ(others(), before);
    EXPECT_EQ(value("SELECT BROK::text FROM " + t("FOBILL") + " WHERE CLIENTID = 'C1'").toString(), "30.00");
    EXPECT_EQ(imbalance(), "0.00");
}

// A second "EQ" scrip for INFY makes the scrip of the summary rows ambiguous, and the posting ends
// in a database error. By then bills and entries have been written, and all of it must be rolled
// back.
TEST_F(PostingDay, AnErrorInTheLastStepLeavesEveryTableAsBefore) {
    sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE) VALUES ('INF02', 'INFY', 'EQ', 'INE009A01022')");
    const QStringList before = everything();
    EXPECT_THROW(post(), db::DbError);
    EXPECT_EQ(everything(), before);
}

// `continues` says whether a range may go on past the refusal. It may for a day without trades and
// for trades found before the carry-forward day; the other refusals stop it.
TEST_F(PostingDay, RefusalsChangeNothing) {
    const struct {
        const char* name;
        const char* change;
        const char* text;
        bool continues;
        bills::PostingRequest req;
    } cases[] = {
        {"locked", "UPDATE {FIXES} SET FODATELOCKNEW = DATE '2026-12-16' WHERE EXCHANGE = 'SLB'",
         "Data is Locked for this date! Contact ADMIN to Release Lock ", false, request()},
        {"no stamp account", "UPDATE {FIXES} SET STAMPDUTYCONTROL = NULL WHERE EXCHANGE = 'SLB'",
         "Stamp duty Control A/c is not Defined in Parametes", false, request()},
        {"blank code", "UPDATE {TRADES} SET CLIENTCODE = NULL WHERE CLIENTCODE = 'M1'", "Blank Client Codes exist in Transactions!", false,
         request()},
        {"positions", "UPDATE {TRADES} SET TRN_QTY = 50 WHERE CLIENTCODE = 'M1'", "Positions Mismatch!", false, request()},
        {"double rates", "INSERT INTO {PRICES} (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
                         "VALUES (DATE '2026-12-16', 'FUTSTKINFY30DEC2026', 0, 'FX', 11, 'SLB')",
         "Double Closing Rates Found for this Date!", false, request()},
        {"trades before the carry-forward day", "UPDATE {TRADES} SET TRADE_DATE = DATE '2026-12-17' WHERE CLIENTCODE = 'M1'",
         "Trade Exist On : 17-Dec-2026", true, [] {
             // Moving M1's trade to the 17th puts it between the day posted and the carry-forward
             // day, the 18th. It also leaves the 16th unbalanced, so the position check is turned
             // off to let this refusal be the one that shows.
             bills::PostingRequest r = request();
             r.carryForward = QDate(2026, 12, 18);
             r.checkPositions = false;
             return r;
         }()},
        {"expiry without symbol prices", "SELECT 1", "Closing Rates Not Found For given Date!", false, [] {
             bills::PostingRequest r = request();
             // An expiry run needs prices by symbol, which this book lacks, so a day that posts as
             // a daily bill is refused as an expiry bill.
             r.billType = bills::kExpiry;
             return r;
         }()},
        // A day without trades books nothing; a range goes on past it.
        {"no trades that day", "DELETE FROM {TRADES}", "No trades for 16-12-2026 (SLB): nothing was posted.", true, request()},
        {"no trades of the client", "SELECT 1", "No trades of C9 for 16-12-2026 (SLB): nothing was posted.", true, request("C9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Never committed, so the change made for one case does not reach the next.
        db::Transaction tx(db());
        sql(QString::fromLatin1(c.change)
                .replace("{FIXES}", t("PARA_FIXES"))
                .replace("{TRADES}", t("SLBTRNMAST"))
                .replace("{PRICES}", t("FODAILYPRICE")));
        // Taken after the case's own change, so that any difference comes from the posting.
        const QStringList before = everything();
        const DayResult r = post(c.req);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->text(), QLatin1String(c.text));
        EXPECT_EQ(r.continueRange, c.continues);
        // The kind differs among the cases, so the test only demands that it is not Posted.
        EXPECT_NE(r.kind, DayResult::Posted);
        EXPECT_EQ(everything(), before);
    }
}

// Both questions are put before anything is written. The test changes brokerage marks and prices
// for its own ends and sets them back to their first values, so the snapshot taken at the start
// still holds at the end.
TEST_F(PostingDay, QuestionsDeclinedEndTheDayBeforeAnyChange) {
    const QStringList before = everything();
    bills::PostingQuestions brokerage;
    QList<QStringList> listed;
    brokerage.brokerageCheck = [&listed](const QList<QStringList>& r) {
        // Keeps the rows shown to the operator: client code and reason.
        listed = r;
        return false;
    };
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = NULL WHERE CLIENTCODE IN ('C2', 'M1')");
    EXPECT_EQ(post(request(), brokerage).kind, DayResult::Ended);
    // The clearing member's own code is left out unless its brokerage kind is "P".
    EXPECT_EQ(listed, QList<QStringList>{QStringList({"C2", "Brokerage Not Defined"})});
    bills::PostingQuestions zero;
    zero.zeroRates = [] { return false; };
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = 'Y'");
    // Closing rates exist but are all 0, which is a question to the operator and not a refusal.
    sql("UPDATE " + t("FODAILYPRICE") + " SET CLOSPRICE = 0");
    const DayResult z = post(request(), zero);
    EXPECT_EQ(z.kind, DayResult::Ended);
    // Unlike a declined repost, this answer stops a range as well.
    EXPECT_FALSE(z.continueRange);
    sql("UPDATE " + t("FODAILYPRICE") + " SET CLOSPRICE = 10.5");
    EXPECT_EQ(everything(), before);
}

// The day lock belongs to the transaction on the other connection, so the posting must be refused
// with a message that names the day, not wait for it.
TEST_F(PostingDay, ASecondConnectionPostingTheDayIsRefused) {
    QSqlDatabase other = secondConnection("billpost_other");
    {
        db::Transaction tx(other);
        common::lockDay(other, owner(), kSlb, kDay);
        const QStringList before = everything();
        const DayResult r = post();
        EXPECT_EQ(r.kind, DayResult::Refused);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_TRUE(r.refusal->text().contains("16-12-2026"));
        EXPECT_EQ(everything(), before);
    }
    db::closeConnection("billpost_other");
    // The other transaction has ended without a commit and its connection is closed, so the lock
    // is gone and the same call goes through.
    EXPECT_EQ(post().kind, DayResult::Posted);
}

// A symbol without its "EQ" scrip and an expiry date without a return settlement leave those
// columns empty, in a run of the day and in a client's run.
TEST_F(PostingDay, SummaryRowsWithoutAScripOrReturnSettlement) {
    // An expiry for which no return settlement exists. The two trades cancel out, so the positions
    // stay balanced.
    const QDate later(2027, 1, 27);
    trade({"C1", -10, "10.00", "0", kDay, {}, later});
    trade({"M1", 10, "10.00", "0", kDay, {}, later});
    price(kDay, "10.00", "FUTSTKINFY27JAN2027");
    // Gives one trade a symbol that has no scrip; its row keeps its return settlement, since that
    // depends on the expiry and not on the symbol.
    sql("UPDATE " + t("SLBTRNMAST") + " SET SYMBOL = 'TCS' WHERE CLIENTCODE = 'C2' AND TRN_QTY = -40");
    const QStringList expected{"C1|INFY|2026-12-30|SR0001|INF01|INE009A01021", "C1|INFY|2027-01-27|<null>|INF01|INE009A01021",
                               "C2|INFY|2026-12-30|SR0001|INF01|INE009A01021", "C2|TCS|2026-12-30|SR0001|<null>|<null>",
                               "M1|INFY|2026-12-30|SR0001|INF01|INE009A01021", "M1|INFY|2027-01-27|<null>|INF01|INE009A01021"};
    const auto summary = [] {
        return rows("SELECT CLIENTCODE, SYMBOL, EXPIRYDATE::text, REV_SETTNO, SCRIP, ISIN FROM " + t("SLBTRNMAST_SUMM") + " ORDER BY 1, 2, 3");
    };
    // The second pass posts C1 alone over the finished day. All six rows are expected again, so
    // the rows of C2 and M1 must survive it.
    for (const QString& client : {QString(), QStringLiteral("C1")}) {
        const DayResult r = post(request(client));
        ASSERT_EQ(r.kind, DayResult::Posted) << client.toStdString() << (r.refusal ? r.refusal->text().toStdString() : "");
        EXPECT_EQ(summary(), expected) << client.toStdString();
    }
}

// M1's purchases of 40 and 10 become one summary row of 50, while C1's REPAY trade keeps a row
// apart from its sale of 100. Each row that gives legs gives two, with the sides swapped on
// return: C1 is debited 100 on the posting date and credited 100 on the expiry date.
TEST_F(PostingDay, LegsOfTheSummaryRows) {
    trade({"C1", -10, "10.00", "0", kDay, "REPAY"});
    trade({"M1", 10, "10.00"});
    sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = NULL WHERE EXCHANGE = 'BFO'");
    // The ledger rows must take their DPCODE from this parameter.
    sql("UPDATE " + t("PARA") + " SET DPID_SLB = 'IN300123'");
    ASSERT_EQ(post().kind, DayResult::Posted);
    EXPECT_EQ(rows("SELECT DISTINCT DPCODE FROM " + t("DEMATLGR")), QStringList{"IN300123"});
    EXPECT_EQ(rows("SELECT CLIENTCODE, TRN_QTY::text, coalesce(FILETYPE, ''), REV_SETTNO, SCRIP, ISIN FROM " + t("SLBTRNMAST_SUMM") +
                   " ORDER BY 1, 2"),
              QStringList({"C1|-10|REPAY|SR0001|INF01|INE009A01021", "C1|-100||SR0001|INF01|INE009A01021",
                           "C2|-40||SR0001|INF01|INE009A01021", "C2|100||SR0001|INF01|INE009A01021",
                           "M1|50||SR0001|INF01|INE009A01021"}));
    // First legs on the posting date under the SLB settlement, return legs on the expiry date under
    // the return settlement; the REPAY row gives none; the clearing member is the pool.
    EXPECT_EQ(rows("SELECT CLIENTCD, TRXTYPE, DDATE::text, SETTNO, coalesce(TRDATE::text, ''), DEBIT::text, CREDIT::text, SCRIPCD, "
                   "ISINCODE, ROWSOURCE FROM " + t("DEMATLGR") + " ORDER BY DDATE, CLIENTCD, DEBIT, CREDIT"),
              QStringList({
                  "C1|C|2026-12-17|S00001||100|0|INF01|INE009A01021|POSTING",
                  "C2|C|2026-12-17|S00001||0|100|INF01|INE009A01021|POSTING",
                  "C2|C|2026-12-17|S00001||40|0|INF01|INE009A01021|POSTING",
                  "MKT|P|2026-12-17|S00001||0|50|INF01|INE009A01021|POSTING",
                  "C1|C|2026-12-30|SR0001|2026-12-16|0|100|INF01|INE009A01021|POSTING",
                  "C2|C|2026-12-30|SR0001|2026-12-16|0|40|INF01|INE009A01021|POSTING",
                  "C2|C|2026-12-30|SR0001|2026-12-16|100|0|INF01|INE009A01021|POSTING",
                  "MKT|P|2026-12-30|SR0001|2026-12-16|50|0|INF01|INE009A01021|POSTING",
              }));
}

// Both legs of C1 get a scroll date. Posting again must keep them and must not add new ones beside
// them, or C1 would have four. C2 has four by right: two summary rows with two legs each.
TEST_F(PostingDay, AScrolledLegStaysAndIsNotWrittenAgain) {
    ASSERT_EQ(post().kind, DayResult::Posted);
    sql("UPDATE " + t("DEMATLGR") + " SET SCROLLDATE = DATE '2026-12-18' WHERE CLIENTCD = 'C1'");
    ASSERT_EQ(post().kind, DayResult::Posted);
    // count(SCROLLDATE) skips nulls, so the last figure is the number of scrolled legs.
    EXPECT_EQ(rows("SELECT CLIENTCD, count(*), count(SCROLLDATE) FROM " + t("DEMATLGR") + " GROUP BY 1 ORDER BY 1"),
              QStringList({"C1|2|2", "C2|4|0", "MKT|2|0"}));
}

// Each open position gets a row with the opposite quantity: C1's 300 is closed by -300, which in
// lots of 50 is -6.00. C2's 100 and -100 cancel out, so it gets none. BUYSELLIND is 2 for the sale
// and 1 for the purchase.
TEST_F(PostingDay, ClosingRowsOfAnExpiryDay) {
    sql("DELETE FROM " + t("SLBTRNMAST"));
    const QDate expiry = kDay;
    trade({"C1", 300, "10.00", "0", kDay, {}, expiry});
    trade({"C2", 100, "10.00", "0", kDay, {}, expiry});
    trade({"C2", -100, "10.00", "0", kDay, {}, expiry});
    trade({"M1", -300, "10.00", "0", kDay, {}, expiry});
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES ('FUTSTKINFY16DEC2026', ?, 50, 'SLB')",
        {expiry});
    // An expiry run takes its prices by symbol from this table; without the row it would be
    // refused.
    sql("INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES (?, 'INFY', 10.5, 'S')", {kDay});
    bills::PostingRequest r = request();
    r.billType = bills::kExpiry;
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    EXPECT_EQ(rows("SELECT CLIENTCODE, TRN_QTY::text, BUYSELLIND, SECURITYNAME, OPTIONTYPE, BOOKTYPE, BOOKTYPENAME, POSTINGFLAG, "
                   "FO_UNIT::text, ROWSOURCE FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = 'CL' ORDER BY 1"),
              QStringList({"C1|-300|2|FUTSTKINFY16DEC2026|FX|01|RL|Y|-6.00|PCF", "M1|300|1|FUTSTKINFY16DEC2026|FX|01|RL|Y|6.00|PCF"}));
    // A second expiry posting replaces its closing rows.
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    // Still two: the old closing rows must be gone before positions are summed. Counted in, they
    // would bring C1 to 300 - 300 = 0 and leave nothing to close.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = 'CL'").toInt(), 2);
    EXPECT_EQ(imbalance(), "0.00");
}

// In STTFILEFO, record type 20 is a client and 10 the total of the day. With FOSTT Y for all there
// are client records; with N there are none, and the total must still be written, as 0.00.
TEST_F(PostingDay, SttStatementWithAnEmptyTotalForADayWithoutClientRecords) {
    bills::PostingRequest r = request();
    r.sttCalculation = true;
    for (const char* stt : {"Y", "N"}) {
        SCOPED_TRACE(stt);
        sql("UPDATE " + t("PARTYMST_FIXES") + " SET FOSTT = ?", {QString::fromLatin1(stt)});
        // The second pass posts over the first, so it also shows that the client records of the
        // first are removed.
        ASSERT_EQ(post(r).kind, DayResult::Posted);
        const int clients = value("SELECT count(*) FROM " + t("STTFILEFO") + " WHERE RECORDTYPE = '20'").toInt();
        EXPECT_EQ(clients > 0, QLatin1String(stt) == QLatin1String("Y"));
        // One day total either way: the builder's, or the empty one.
        const QStringList total = rows("SELECT TOTALSTT::text, TYPE FROM " + t("STTFILEFO") + " WHERE RECORDTYPE = '10'");
        ASSERT_EQ(total.size(), 1);
        if (clients == 0) {
            EXPECT_EQ(total.first(), "0.00|M");
        }
    }
}

// The run reads FOCTRNMAST and writes FOCBILL and its log, leaving FOBILL empty. The trades added
// to the custodian table cancel out, as the position check expects.
TEST_F(PostingDay, CustodianRunBillsTheCustodianTradesWithoutLedgerEntries) {
    trade({"C1", -10, "10.00", "2"}, "FOCTRNMAST");
    trade({"M1", 10, "10.00", "0"}, "FOCTRNMAST");
    bills::PostingRequest r = request();
    r.custodian = true;
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    EXPECT_EQ(rows("SELECT BILLNO FROM " + t("FOCBILL") + " ORDER BY 1"), QStringList({"FDLY/C1-1612", "FDLY/M1-1612"}));
    EXPECT_EQ(rows("SELECT STATUS, count(*) FROM " + t("FOCBILL_LOG") + " GROUP BY 1"), QStringList{"NEW|2"});
    EXPECT_TRUE(snapshot("FOBILL").isEmpty());
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOCTRNMAST") + " WHERE POSTINGFLAG IS DISTINCT FROM 'Y'").toInt(), 0);
    // Only the brokerage transfer of the trade book reaches the ledger.
    EXPECT_EQ(rows("SELECT DISTINCT BILLNO FROM " + t("PARTYTRN")), QStringList{"Brok.Trf"});
}

// The lock goes to the posted day less AUTOLOCKDAYS calendar days, 5 when that is null: January 10
// gives January 5, or January 8 with 2 days. A lock already later stays, and so does one that was
// never set, which remains null.
TEST_F(PostingDay, AutomaticLockOnlyMovesForward) {
    const struct {
        const char* autolock;
        QVariant days;
        QVariant current;
        QVariant expected;
    } cases[] = {
        {"Y", QVariant(), QDate(2024, 1, 1), QDate(2024, 1, 5)},
        {"Y", QVariant(), QDate(2024, 1, 6), QDate(2024, 1, 6)},
        {"Y", 2, QDate(2024, 1, 1), QDate(2024, 1, 8)},
        {"N", QVariant(), QDate(2024, 1, 1), QDate(2024, 1, 1)},
        {"Y", QVariant(), QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QDate>())},
    };
    for (const auto& c : cases) {
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET AUTOLOCKDATA = ?, AUTOLOCKDAYS = ? WHERE EXCHANGE = 'SLB'", {c.autolock, c.days});
        sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = ? WHERE EXCHANGE = 'SLB'", {c.current});
        bills::moveAutomaticLock(kSlb, QDate(2024, 1, 10));
        // toDate() turns a null into an invalid date, and two invalid dates are equal, so the last
        // case compares like the others.
        EXPECT_EQ(value("SELECT FODATELOCKNEW FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'SLB'").toDate(), c.expected.toDate());
    }
}

// The single day, 16 December, moves the lock 5 days back from it, to 11 December. A day posted as
// part of a range must leave it, because a lock moved in mid-range could refuse days still to
// come.
TEST_F(PostingDay, ASingleDayPostingMovesTheLockAndARangeDayDoesNot) {
    sql("UPDATE " + t("PARAMETERS_FIXES") + " SET AUTOLOCKDATA = 'Y' WHERE EXCHANGE = 'SLB'");
    sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = DATE '2026-01-01' WHERE EXCHANGE = 'SLB'");
    bills::PostingRequest inRange = request();
    inRange.inRange = true;
    ASSERT_EQ(post(inRange).kind, DayResult::Posted);
    EXPECT_EQ(value("SELECT FODATELOCKNEW FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'SLB'").toDate(), QDate(2026, 1, 1));
    ASSERT_EQ(post().kind, DayResult::Posted);
    EXPECT_EQ(value("SELECT FODATELOCKNEW FROM " + t("PARA_FIXES") + " WHERE EXCHANGE = 'SLB'").toDate(), QDate(2026, 12, 11));
}

// The check is made by postSingleDay. The trade holds SR000999 and the settlement that satisfies
// it is SR0999, so the two tables write the number with a different count of zeros.
TEST_F(PostingDay, ReturnLegSettlementMissingRefusesTheSingleDay) {
    sql("UPDATE " + t("SLBTRNMAST") + " SET REVSETTNO = 'SR000999' WHERE CLIENTCODE = 'C1'");
    const QStringList before = everything();
    const DayResult r = bills::postSingleDay(request(), {});
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(r.refusal->text(), "Reverce Settlement Is Not Created For This Trade Date");
    EXPECT_EQ(everything(), before);
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO) VALUES ('SR0999')");
    EXPECT_EQ(bills::postSingleDay(request(), {}).kind, DayResult::Posted);
}

// The 10th, 12th, 13th and 15th lie in the range but have no prices, and are passed over. The bill
// date is the next working day: Friday the 11th is billed on Monday the 14th.
TEST_F(PostingDay, RangeOfThreePriceDaysWithOneMtmDay) {
    for (const QDate& d : {QDate(2026, 12, 11), QDate(2026, 12, 14)}) {
        trade({"C1", -10, "10.00", "1", d});
        trade({"M1", 10, "10.00", "0", d});
        price(d, "10.50");
    }
    QList<QDate> seen;
    const bills::RangeResult r = bills::postRange(request(), QDate(2026, 12, 10), QDate(2026, 12, 16), {},
                                                  [&seen](const bills::PostingRequest& day) {
                                                      seen << day.day;
                                                      // In a range, each day's carry-forward day is its
                                                      // own posting date, not one date taken from the
                                                      // request.
                                                      EXPECT_EQ(day.carryForward, day.postingDate);
                                                  });
    EXPECT_EQ(r.posted, QList<QDate>({QDate(2026, 12, 11), QDate(2026, 12, 14), QDate(2026, 12, 16)}));
    EXPECT_EQ(seen, r.posted);
    EXPECT_EQ(r.message, "Bills Posted Successfully");
    EXPECT_EQ(rows("SELECT DISTINCT BDATE::text, BILLDATE::text FROM " + t("FOBILL") + " ORDER BY 1"),
              QStringList({"2026-12-11|2026-12-14", "2026-12-14|2026-12-15", "2026-12-16|2026-12-17"}));
    EXPECT_EQ(imbalance(), "0.00");
    // A range without any price day is no error; only the message tells that nothing happened.
    EXPECT_EQ(bills::postRange(request(), QDate(2026, 12, 1), QDate(2026, 12, 5), {}).message, "Nothing was posted.");
}

TEST_F(PostingDay, EveryLedgerEntryOfTheDayTakesTheIntervalOfItsExchange) {
    // SLB posts one working day on, NFO (the first row) on the day itself.
    bills::PostingRequest r = request();
    r.postingDate = bills::postingDateOf(kDay, false, kSlb);
    ASSERT_EQ(post(r).kind, DayResult::Posted);
    // A single date for all entries, so the brokerage transfer must not take its date from another
    // exchange's interval.
    EXPECT_EQ(rows("SELECT DISTINCT WDATE::text FROM " + t("PARTYTRN")), QStringList{"2026-12-17"});
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN") + " WHERE BILLNO = 'Brok.Trf'").toInt(), 2);  // the transfer among them
}

// The 17th has a price, so the range tries it and meets the refusal for a day without trades. That
// refusal lets the range continue, so it leaves neither a stop nor a different message.
TEST_F(PostingDay, APriceDayWithoutTradesIsPassedOverByTheRange) {
    price(kNext, "10.50");
    const bills::RangeResult r = bills::postRange(request(), kDay, kNext, {});
    EXPECT_EQ(r.posted, QList<QDate>{kDay});
    EXPECT_FALSE(r.stop.has_value());
    EXPECT_EQ(r.message, "Bills Posted Successfully");
    EXPECT_EQ(rows("SELECT DISTINCT BDATE::text FROM " + t("FOBILL")), QStringList{"2026-12-16"});
}

TEST_F(PostingDay, ARefusedDayStopsTheRange) {
    trade({"C1", -10, "10.00", "1", QDate(2026, 12, 11)});
    trade({"M1", 10, "10.00", "0", QDate(2026, 12, 11)});
    price(QDate(2026, 12, 11), "10.50");
    // A second rate for the same contract and day, which is what makes the 11th fail.
    price(QDate(2026, 12, 11), "10.60");
    const bills::RangeResult r = bills::postRange(request(), QDate(2026, 12, 10), QDate(2026, 12, 16), {});
    EXPECT_TRUE(r.posted.isEmpty());
    ASSERT_TRUE(r.stop.has_value());
    EXPECT_EQ(r.stop->text(), "Double Closing Rates Found for this Date!");
    // The 16th could be posted by itself, so an empty table shows that the range did not go on to
    // it.
    EXPECT_TRUE(snapshot("FOBILL").isEmpty());
}

// The 16th is posted and so does not appear. On the 14th neither trade is posted, yet only C1 is
// listed: C2's trade carries "BF" and is not counted as missing.
TEST_F(PostingDay, MissingPostingsListUnpostedDaysAndClients) {
    trade({"C1", -10, "10.00", "1", QDate(2026, 12, 14)});
    // kExpiry here is the fixture's expiry date; bills::kExpiry, used for expiry runs above, is a
    // bill type.
    trade({"C2", 10, "10.00", "0", QDate(2026, 12, 14), {}, kExpiry, "BF"});
    ASSERT_EQ(post().kind, DayResult::Posted);
    EXPECT_EQ(bills::missingPostings(QDate(2026, 12, 1), QDate(2026, 12, 31), kSlb), QList<QStringList>{QStringList({"14-12-2026", "C1"})});
}

}  // namespace
}  // namespace billtest
