#include <gtest/gtest.h>

#include <functional>

#include "margin_fixture.h"
#include "posting/margin/day_postings.h"
#include "posting/margin/fo_posting.h"

using namespace posting::margin;

namespace {

class FoPosting : public margintest::MarginSuite {
protected:
    // A FOMARGIN row: SPAN margin, MTM value, initial margin, security value.
    static void margin(const QDate& day, const QVariant& client, const char* span, const char* mtm, const char* init = "0",
                       const char* demval = "0", const char* type = "MG13", const char* exchange = "NFO") {
        sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, ACTUALCODE, MARGIN, MTMVALUE, INITMARGIN, DEMVAL, FILETYPE, EXCHANGE) "
            "VALUES (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?)",
            {day, client, client.isNull() ? QVariant("X1") : client, span, mtm, init, demval, type, exchange});
    }
    static void addMargin(const QString& client, const QVariant& percent) {
        sql("INSERT INTO " + t("TAXMASTER") + " (TAXTYPE, CLIENTCD, DATEFROM, DATETO, TAXPER) VALUES ('ADDMARGIN', ?, ?, ?, ?::numeric)",
            {client, margintest::kPrev, margintest::kDay, percent});
    }
    static FoRequest request(const QDate& day = margintest::kDay, const QDate& rev = margintest::kPrev) {
        FoRequest r;
        r.marginDate = day;
        r.revDate = rev;
        r.postingDate = day;
        r.control = "CTL";
        return r;
    }
    QString posted(const char* account) {
        return value("SELECT string_agg(DEBIT::text, ' ' ORDER BY DEBIT) FROM " + t("PARTYTRN") + " WHERE PARTY_CD = ? AND DEBIT <> 0",
                     {account})
            .toString();
    }
};

TEST_F(FoPosting, AmountIsTheBasisRaisedByTheAdditionalMarginRate) {
    party("A");
    party("B");
    party("C");
    margin(margintest::kDay, "A", "600", "200", "800");
    margin(margintest::kDay, "A", "400", "0", "0");     // rows of one client add up
    margin(margintest::kDay, "B", "1000", "200", "800");
    margin(margintest::kDay, "C", "1000", "200", "800");
    addMargin("A", "10");
    addMargin("ZZZZZZ", "5");
    addMargin("C", QVariant(QMetaType(QMetaType::QString)));  // a null rate of the client's own row is 0
    struct Case {
        Basis basis;
        MarginColumn column;
        const char *a, *b, *c;
    };
    const QList<Case> cases{
        {Basis::MtmAndSpan, MarginColumn::Span, "1320.00", "1260.00", "1200.00"},
        {Basis::MtmAndSpan, MarginColumn::Init, "1100.00", "1050.00", "1000.00"},
        {Basis::OnlyMtm, MarginColumn::Span, "220.00", "210.00", "200.00"},
        {Basis::OnlySpan, MarginColumn::Span, "1100.00", "1050.00", "1000.00"},
        {Basis::OnlySpan, MarginColumn::Init, "880.00", "840.00", "800.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.basis) * 10 + int(c.column));
        FoRequest r = request();
        r.basis = c.basis;
        r.column = c.column;
        int clients = 0;
        EXPECT_EQ(postFoMargin(run(), r, answer(true), &clients), RunEnd::Posted);
        EXPECT_EQ(clients, 3);
        EXPECT_EQ(posted("A"), c.a);
        EXPECT_EQ(posted("B"), c.b);
        EXPECT_EQ(posted("C"), c.c);
        EXPECT_EQ(imbalance(), "0.00");
        EXPECT_TRUE(pairedControls());
    }
}

TEST_F(FoPosting, TransfersMoveDebitBalancesNumberedByPlaceInTheList) {
    for (const char* code : {"DA", "DB", "DC"}) party(code);
    party("A", "DA");
    party("B", "DB");
    party("C", "DC");
    party("D", "DA");
    margin(margintest::kDay, "A", "0", "0.01");
    margin(margintest::kDay, "B", "0", "50");
    margin(margintest::kDay, "C", "0", "30");
    // B's margin account holds an earlier credit: its balance stays above 0.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT, SETTNO, NARR) VALUES ('DB', ?, 0, 100, 'F', 'Receipt')",
        {margintest::kPrev});
    FoRequest r = request();
    r.basis = Basis::OnlyMtm;
    r.transfer = true;
    postFoMargin(run(), r, answer(true));
    EXPECT_EQ(rows("SELECT concat_ws(' ', BILLNO, PARTY_CD, DEBIT, CREDIT, NARR, coalesce(ETAX_CLIENT, '-')) FROM " + t("PARTYTRN") +
                   " WHERE TRN_TYPE = 'V' ORDER BY BILLNO, DEBIT DESC"),
              (QStringList{"JV1 A 0.01 0.00 Trf. To Margin A/c -", "JV1 DA 0.00 0.01 Trf. From Client A/c A",
                           "JV3 C 30.00 0.00 Trf. To Margin A/c -", "JV3 DC 0.00 30.00 Trf. From Client A/c C"}));
    EXPECT_EQ(imbalance(), "-100.00");  // the earlier receipt alone

    // Two clients on one margin account: each takes the debit its own entries leave.
    sql("DELETE FROM " + t("FOMARGIN"));
    margin(margintest::kDay, "A", "0", "10");
    margin(margintest::kDay, "D", "0", "20");
    postFoMargin(run(), r, answer(true));
    EXPECT_EQ(rows("SELECT concat_ws(' ', BILLNO, PARTY_CD, DEBIT) FROM " + t("PARTYTRN") + " WHERE TRN_TYPE = 'V' AND DEBIT <> 0 ORDER BY BILLNO"),
              (QStringList{"JV1 A 10.00", "JV2 D 20.00"}));
}

// SLB and BSLB share the letter "T": a BSLB transfer takes the BSLB balance of the margin
// account, never the SLB one.
TEST_F(FoPosting, TransferBalanceIsTheExchangesOwnWhereTwoShareALetter) {
    party("DA");
    party("A", "DA");
    margin(margintest::kDay, "A", "0", "50", "0", "0", "MG13", "BSLB");
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT, SETTNO, SEGMENT, NARR) VALUES ('DA', ?, 0, 100, 'T', 'SLB', 'Receipt')",
        {margintest::kPrev});
    FoRequest r = request();
    r.exchange = "BSLB";
    r.basis = Basis::OnlyMtm;
    r.transfer = true;
    postFoMargin(run(), r, answer(true));
    EXPECT_EQ(rows("SELECT concat_ws(' ', PARTY_CD, DEBIT, SEGMENT) FROM " + t("PARTYTRN") + " WHERE TRN_TYPE = 'V' AND DEBIT <> 0"),
              QStringList{"A 50.00 BSLB"});
}

TEST_F(FoPosting, NextDayReversesMarginSecurityValueAndTransfer) {
    party("DA");
    party("A", "DA", "Client A");
    margin(margintest::kPrev, "A", "100", "0", "0", "40");
    FoRequest first = request(margintest::kPrev, margintest::kPrev.addDays(-1));
    first.dematValue = first.transfer = true;
    postFoMargin(run(), first, answer(true));
    EXPECT_EQ(ledger(), (QStringList{"A 60.00 0.00 Trf. To Margin A/c - 1512", "CTL 0.00 100.00 CLNT:Client A DA 1512",
                                     "CTL 40.00 0.00 CLNT:Client A DA 1512", "DA 0.00 40.00 Security Margin Value(15-12-2026) - 1512",
                                     "DA 0.00 60.00 Trf. From Client A/c A 1512", "DA 100.00 0.00 F&O Daily Margin(15-12-2026) - 1512"}));
    const QStringList before = ledger();
    party("Z", {}, {}, "N");
    margin(margintest::kDay, "Z", "1", "0");       // the day's file has no client to post
    postFoMargin(run(), request(), answer(true));  // neither box ticked
    QStringList reversals = ledger("VALUE_DATE = '2026-12-16'");
    EXPECT_EQ(reversals, (QStringList{"A 0.00 60.00 Rev: Trf. of Margin A/c 15-12-2026 - 1512", "CTL 0.00 40.00 Rev: SecMarg of 15-12-2026 DA 1512",
                                      "CTL 100.00 0.00 CLNT:Name DA DA 1512", "DA 0.00 100.00 F&O RevDlyMarg of 15-12-2026 - 1512",
                                      "DA 40.00 0.00 Rev: SecMarg of 15-12-2026 - 1512",
                                      "DA 60.00 0.00 Rev: Trf. of Margin A/c 15-12-2026 - 1512"}));
    EXPECT_EQ(value("SELECT sum(DEBIT - CREDIT)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD IN ('A', 'DA', 'CTL')").toString(), "0.00");
    EXPECT_EQ(ledger("VALUE_DATE = '2026-12-15'"), before);
}

// The balance moved by a transfer is the daily-margin account's up to the margin date: a posting
// dated later leaves its own entries (and anything else dated after the margin date) out of it.
TEST_F(FoPosting, TransferBalanceCountsEntriesUpToTheMarginDate) {
    party("DA");
    party("A", "DA");
    party("D", "DA");
    margin(margintest::kDay, "A", "0", "50");
    margin(margintest::kDay, "D", "0", "20");
    const auto entry = [](const QDate& day, const char* debit, const char* credit) {
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT, SETTNO, NARR) VALUES ('DA', ?, ?::numeric, ?::numeric, 'F', 'Entry')",
            {day, debit, credit});
    };
    entry(margintest::kPrev, "30", "0");
    entry(margintest::kDay.addDays(1), "0", "100");  // after the margin date
    const struct {
        QDate posted;
        QStringList transfers;
    } cases[] = {
        // -30, then A's 50 and D's 20: A takes 80, D 20.
        {margintest::kDay, {"JV1 A 80.00", "JV2 D 20.00"}},
        // -30 alone, moved once: A takes it, D none.
        {margintest::kDay.addDays(1), {"JV1 A 30.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted.toString("dd-MM-yyyy").toStdString());
        FoRequest r = request();
        r.postingDate = c.posted;
        r.basis = Basis::OnlyMtm;
        r.transfer = true;
        EXPECT_EQ(postFoMargin(run(), r, answer(true)), RunEnd::Posted);
        EXPECT_EQ(rows("SELECT concat_ws(' ', BILLNO, PARTY_CD, DEBIT) FROM " + t("PARTYTRN") +
                       " WHERE TRN_TYPE = 'V' AND DEBIT <> 0 ORDER BY BILLNO"),
                  c.transfers);
    }
}

// A margin date without margin rows may be a date on which nobody owes margin: its posting takes
// back the previous date and the last question says what it did.
TEST_F(FoPosting, ADateWithoutMarginRowsTakesBackThePreviousDate) {
    party("DA");
    party("A", "DA", "Client A");
    margin(margintest::kPrev, "A", "100", "0", "0", "40");
    FoRequest first = request(margintest::kPrev, margintest::kPrev.addDays(-1));
    first.dematValue = first.transfer = true;
    postFoMargin(run(), first, answer(true));
    const QStringList before = ledger();
    const QString note = "no margin rows for 16-12-2026; the margin entries of 15-12-2026 were reversed";

    asked.clear();
    EXPECT_EQ(postFoMargin(run(), request(), answer(false)), RunEnd::Declined);
    EXPECT_EQ(asked, QStringList{kCompletedQuestion + ": " + note + "."});
    EXPECT_EQ(ledger(), before);

    for (const QString& did : QStringList{note, "no margin rows for 16-12-2026; the earlier posting of 16-12-2026 was removed and the margin "
                                     "entries of 15-12-2026 were reversed"}) {
        asked.clear();
        EXPECT_EQ(postFoMargin(run(), request(), answer(true)), RunEnd::Posted);
        EXPECT_EQ(asked, QStringList{kCompletedQuestion + ": " + did + "."});
        EXPECT_EQ(ledger("VALUE_DATE = '2026-12-16'"),
                  (QStringList{"A 0.00 60.00 Rev: Trf. of Margin A/c 15-12-2026 - 1512", "CTL 0.00 40.00 Rev: SecMarg of 15-12-2026 DA 1512",
                               "CTL 100.00 0.00 CLNT:Name DA DA 1512", "DA 0.00 100.00 F&O RevDlyMarg of 15-12-2026 - 1512",
                               "DA 40.00 0.00 Rev: SecMarg of 15-12-2026 - 1512",
                               "DA 60.00 0.00 Rev: Trf. of Margin A/c 15-12-2026 - 1512"}));
        EXPECT_EQ(value("SELECT sum(DEBIT - CREDIT)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD IN ('A', 'DA')").toString(), "0.00");
    }

    // The next date with rows finds the previous date proposed again: what was taken back stays
    // taken back.
    const QDate after = margintest::kDay.addDays(1);
    margin(after, "A", "30", "0");
    EXPECT_EQ(previousFoMarginDate(run(), after, "NFO"), margintest::kPrev);
    EXPECT_EQ(postFoMargin(run(), request(after, margintest::kPrev), answer(true)), RunEnd::Posted);
    EXPECT_EQ(ledger("VALUE_DATE = '2026-12-17'"),
              (QStringList{"CTL 0.00 30.00 CLNT:Client A DA 1712", "DA 30.00 0.00 F&O Daily Margin(17-12-2026) - 1712"}));
    EXPECT_EQ(value("SELECT sum(DEBIT - CREDIT)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD IN ('A', 'DA')").toString(), "30.00");

    // Nothing to take back and no rows: nothing changes, nothing is asked.
    asked.clear();
    EXPECT_EQ(refusal([&] { postFoMargin(run(), request(after.addDays(1), margintest::kDay.addDays(-10)), answer(true)); }),
              "Nothing was posted: no MG13 margin rows of NFO for 18-12-2026, and 06-12-2026 has no margin to take back.");
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FoPosting, OneMarginDateHoldsOneMarginPostingPerExchangeWhicheverRunsFirst) {
    // A client on each exchange (its code the exchange's first letter, L for BSLB): the MG13
    // posting debits INIT + MTM (90), the F&O posting SPAN + MTM (120).
    const QStringList exchanges{"NFO", "BFO", "MFO", "SLB", "BSLB"};
    const auto client = [](const QString& exchange) { return exchange == "BSLB" ? QString("L") : exchange.left(1); };
    for (const QString& e : exchanges) {
        party(client(e));
        margin(margintest::kDay, client(e), "100", "20", "70", "0", "MG13", e.toLatin1().constData());
    }
    Mg13Request mg13;
    mg13.current = margintest::kDay;
    mg13.reverseOf = margintest::kPrev;
    mg13.control = "CTL";
    Mg13Request mg13Cancel = mg13;
    mg13Cancel.deleteOnly = true;
    const auto fo = [&](const char* exchange, const QDate& posted = margintest::kDay, bool deleteOnly = false) {
        FoRequest r = request();
        r.exchange = exchange;
        r.postingDate = posted;
        r.deleteOnly = deleteOnly;
        return postFoMargin(run(), r, answer(true));
    };
    // What each client owes on its margin account, and the letter and exchange of its entries.
    const auto owed = [] {
        return rows("SELECT concat_ws(' ', PARTY_CD, string_agg(DISTINCT SETTNO || '/' || coalesce(SEGMENT, '-'), ','), sum(DEBIT - CREDIT)) "
                    "FROM " + t("PARTYTRN") + " WHERE PARTY_CD <> 'CTL' GROUP BY PARTY_CD ORDER BY PARTY_CD");
    };
    const QString b90 = "B X/BFO 90.00", b120 = "B X/BFO 120.00", l90 = "L T/BSLB 90.00", l120 = "L T/BSLB 120.00",
                  m90 = "M Y/MFO 90.00", n90 = "N F/NFO 90.00", s90 = "S T/SLB 90.00", s120 = "S T/SLB 120.00";

    // MG13 first: each exchange's F&O posting replaces that exchange's entries alone, again on a
    // re-run; the MG13 posting then finds nothing left to post; its Delete Only takes its own
    // entries and leaves the F&O postings.
    EXPECT_EQ(postMg13Margin(run(), mg13), RunEnd::Posted);
    EXPECT_EQ(owed(), (QStringList{b90, l90, m90, n90, s90}));
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(fo("BFO"), RunEnd::Posted);
        EXPECT_EQ(fo("BSLB"), RunEnd::Posted);
        EXPECT_EQ(owed(), (QStringList{b120, l120, m90, n90, s90}));
    }
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13); }), "Margin Already Posted for this Date! (NFO, BFO, MFO, SLB, BSLB)");
    EXPECT_EQ(postMg13Margin(run(), mg13Cancel), RunEnd::Deleted);
    EXPECT_EQ(owed(), (QStringList{b120, l120}));
    EXPECT_EQ(postMg13Margin(run(), mg13), RunEnd::Posted);
    EXPECT_EQ(owed(), (QStringList{b120, l120, m90, n90, s90}));
    EXPECT_EQ(imbalance(), "0.00");

    // F&O first, on the margin date or posted a day later: the MG13 posting leaves those
    // exchanges as they are, naming them, and posts the others; an F&O Delete Only takes its own
    // exchange's.
    for (const QDate& posted : {margintest::kDay, margintest::kDay.addDays(1)}) {
        SCOPED_TRACE(posted.toString("dd-MM-yyyy").toStdString());
        sql("DELETE FROM " + t("PARTYTRN"));
        EXPECT_EQ(fo("BFO", posted), RunEnd::Posted);
        EXPECT_EQ(fo("SLB", posted), RunEnd::Posted);
        QStringList left;
        EXPECT_EQ(postMg13Margin(run(), mg13, &left), RunEnd::Posted);
        EXPECT_EQ(left, (QStringList{"BFO", "SLB"}));
        EXPECT_EQ(owed(), (QStringList{b120, l90, m90, n90, s120}));
        EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13); }), "Margin Already Posted for this Date! (NFO, BFO, MFO, SLB, BSLB)");
        EXPECT_EQ(fo("BFO", posted, true), RunEnd::Deleted);
        EXPECT_EQ(owed(), (QStringList{l90, m90, n90, s120}));
        EXPECT_EQ(postMg13Margin(run(), mg13, &left), RunEnd::Posted);
        EXPECT_EQ(left, (QStringList{"NFO", "MFO", "SLB", "BSLB"}));
        EXPECT_EQ(owed(), (QStringList{b90, l90, m90, n90, s120}));
        EXPECT_EQ(imbalance(), "0.00");
    }

    // Margins of an exchange without a letter could never be replaced: nothing is posted.
    sql("DELETE FROM " + t("PARTYTRN"));
    margin(margintest::kDay, "N", "1", "1", "1", "0", "MG13", "DEBT");
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13); }), "The exchange DEBT has no settlement letter: its margins cannot be posted.");
    EXPECT_TRUE(ledger().isEmpty());
}

TEST_F(FoPosting, APostingReversesThePreviousMarginDateWhicheverPostingWroteIt) {
    // Client A's daily-margin account DA takes the F&O posting's entries (SPAN + MTM, 120); the
    // MG13 posting debits A itself (INIT + MTM, 90).
    party("DA");
    party("A", "DA");
    for (const QDate& day : {margintest::kPrev, margintest::kDay}) margin(day, "A", "100", "20", "70", "40");
    const auto mg13 = [](const QDate& day) {
        Mg13Request r;
        r.current = day;
        r.reverseOf = day.addDays(-1);
        r.control = "CTL";
        return postMg13Margin(run(), r);
    };
    const auto fo = [this](const QDate& day, bool securities = false) {
        FoRequest r = request(day, day.addDays(-1));
        r.dematValue = r.transfer = securities;
        return postFoMargin(run(), r, answer(true));
    };
    const QDate p = margintest::kPrev, d = margintest::kDay;
    const struct {
        const char* runs;
        std::function<void()> run;
        QStringList owed;  // as of the later date
    } cases[] = {
        {"MG13, then F&O", [&] { mg13(p); fo(d); }, {"DA 120.00"}},
        {"F&O, then MG13", [&] { fo(p); mg13(d); }, {"A 90.00"}},
        {"MG13, MG13, then F&O replacing the later", [&] { mg13(p); mg13(d); fo(d); }, {"DA 120.00"}},
        {"F&O with security value and transfer, then MG13", [&] { fo(p, true); mg13(d); }, {"A 90.00"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.runs);
        sql("DELETE FROM " + t("PARTYTRN"));
        k.run();
        EXPECT_EQ(rows("SELECT PARTY_CD || ' ' || sum(DEBIT - CREDIT) FROM " + t("PARTYTRN") +
                       " WHERE PARTY_CD <> 'CTL' GROUP BY PARTY_CD HAVING sum(DEBIT - CREDIT) <> 0 ORDER BY 1"),
                  k.owed);
        EXPECT_EQ(imbalance(), "0.00");
    }
}

TEST_F(FoPosting, QuestionsAndRefusalsComeBeforeAnyChange) {
    party("A");
    margin(margintest::kDay, "A", "100", "0");
    postFoMargin(run(), request(), answer(true));
    const QStringList before = ledger();
    asked.clear();
    margin(margintest::kDay, QVariant(QMetaType(QMetaType::QString)), "5", "0");
    EXPECT_EQ(postFoMargin(run(), request(), answer(false)), RunEnd::Declined);
    EXPECT_EQ(asked, QStringList{"Blank Codes Exist. Do You Want to Continue?"});
    FoRequest r = request();
    r.dematValue = true;
    EXPECT_EQ(refusal([&] { postFoMargin(run(), r, answer(true)); }), kNoDailyMarginCode);
    r.dematValue = false;
    r.exchange = "DEBT";
    EXPECT_FALSE(refusal([&] { postFoMargin(run(), r, answer(true)); }).isEmpty());
    EXPECT_EQ(ledger(), before);
}

}  // namespace
