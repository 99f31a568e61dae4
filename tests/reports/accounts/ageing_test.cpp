// The age-wise list: the range dates of an as-on date; a small ledger of client accounts and a
// house account across the eight ranges, run through the three formats with their choices; the
// holding value; the window's boxes and report.txt.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/accounts/AgeDCListFrm2.h"
#include "reports/accounts/ageing.h"
#include "reports/queries/queries_fixture.h"

namespace {

using reports::AgeFormat;

// Used both as the end of the financial year and as the filters' as-on date, so the window opens
// with the date the ledger below is built around.
const QDate kAsOn{2024, 3, 31};

QString d(const QDate& x) { return x.toString("dd-MM-yyyy"); }

// Counting back from the as-on date, which is itself in Range1, the ranges last 3, 3, 3, 16, 16,
// 31 and 91 days; Range8 takes everything older. Each upper date is the day before the previous
// lower one, so no day is missed or counted twice. From 31-03-2024, Range1 starts on 29-03 and
// Range2 therefore ends on 28-03.
TEST(AgeRanges, FollowEachOtherFromTheAsOnDate) {
    struct Case {
        QDate asOn;
        const char* expected;  // lower..upper of Range1 to Range7, then Range8's upper
    };
    const Case cases[] = {
        {kAsOn,
         "29-03-2024..31-03-2024 26-03-2024..28-03-2024 23-03-2024..25-03-2024 07-03-2024..22-03-2024 20-02-2024..06-03-2024 "
         "20-01-2024..19-02-2024 21-10-2023..19-01-2024 ..20-10-2023"},
        {QDate(2024, 3, 1),  // across 29 February
         "28-02-2024..01-03-2024 25-02-2024..27-02-2024 22-02-2024..24-02-2024 06-02-2024..21-02-2024 21-01-2024..05-02-2024 "
         "21-12-2023..20-01-2024 21-09-2023..20-12-2023 ..20-09-2023"},
        {QDate(2023, 12, 31),
         "29-12-2023..31-12-2023 26-12-2023..28-12-2023 23-12-2023..25-12-2023 07-12-2023..22-12-2023 21-11-2023..06-12-2023 "
         "21-10-2023..20-11-2023 22-07-2023..20-10-2023 ..21-07-2023"},
    };
    for (const Case& c : cases) {
        const reports::AgeRanges r = reports::ageRanges(c.asOn);
        QStringList parts;
        // Range8 has no lower date, so only its upper one is printed after the dots.
        for (int k = 0; k < 8; ++k) parts << (k < 7 ? d(r.lower[k]) : QString()) + ".." + d(r.upper[k]);
        EXPECT_EQ(parts.join(' '), c.expected);
        EXPECT_FALSE(r.lower[7].isValid());
    }
}

class Ageing : public querytest::QuerySuite {
protected:
    // The session outlives a single test, so the year end is set once for the suite. The window
    // tests inherit this, and their as-on box starts from it.
    static void SetUpTestSuite() {
        QuerySuite::SetUpTestSuite();
        common::session().FinYearTo = kAsOn;
    }
    // Besides the accounts that are listed, two must stay out of each list: Z1, whose entries
    // cancel out to zero, and H1, which has a large debit but belongs to the group Bank Accounts.
    // D2 has no branch and is shown under HO. Holdings and rates are emptied so that only the
    // holding test supplies them.
    void SetUp() override {
        QuerySuite::SetUp();
        for (const char* table : {"DEMATLGR", "RATEFILE", "CLGRATE"}) sql("DELETE FROM " + t(table));
        account("D1", "B1", "S1", "9000000001");
        account("D2", nullptr, nullptr, "9000000002");
        account("C1", "B2", nullptr, nullptr);
        account("Z1", "B1", nullptr, nullptr);
        account("E1", "HO", nullptr, nullptr);
        account("H1", "B1", nullptr, nullptr, "Bank Accounts");
        // D1: range 2 a charge of 500 and a payment of 800 on two days; range 1 a charge of 1000
        // and a margin of 300 on one day; range 8 an old charge; a charge after the as-on date.
        entry("D1", {2024, 3, 27}, "500", nullptr);
        entry("D1", {2024, 3, 26}, nullptr, "800");
        entry("D1", {2024, 3, 30}, "1000", nullptr);
        // The scrip code F&OMAR is what marks an entry as margin; it shares its day with the
        // charge of 1000, so leaving margin out must work on entries and not on whole days.
        entry("D1", {2024, 3, 30}, "300", nullptr, "F&OMAR");
        entry("D1", {2023, 10, 1}, "2000", nullptr);
        entry("D1", {2024, 4, 1}, "50", nullptr);
        // D2: one day of range 1 nets to a credit; range 4 a charge.
        entry("D2", {2024, 3, 29}, "100", nullptr);
        entry("D2", {2024, 3, 29}, nullptr, "150");
        entry("D2", {2024, 3, 10}, "6000", nullptr);
        // C1: a creditor in range 6.
        entry("C1", {2024, 2, 15}, nullptr, "1000");
        // On another day than the credit of 1000, so Format-I nets the range to 800 while
        // Format-III, which nets day by day, shows 1000.
        entry("C1", {2024, 2, 16}, "200", nullptr);
        entry("Z1", {2024, 3, 1}, "100", nullptr);
        entry("Z1", {2024, 3, 2}, nullptr, "100");
        // E1: exactly 1000 in debit, in range 7.
        entry("E1", {2024, 1, 1}, "1000", nullptr);
        entry("H1", {2024, 3, 30}, "9999", nullptr);
    }
    static void account(const char* code, const char* branch, const char* sub, const char* mobile,
                        const char* group = "Sundry Debtors/Creditors") {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPCODE, BRANCHIND, SUBBRANCHIND, MOBILENOS) VALUES (?, ?, ?, ?, ?, ?)",
            {code, QString("Account ") + code, group, text(branch), text(sub), text(mobile)});
    }
    static void entry(const char* party, const QDate& day, const char* debit, const char* credit, const char* scrip = nullptr) {
        querytest::Entry e;
        e.party = party;
        e.date = day;
        e.debit = debit;
        e.credit = credit;
        e.scripCd = scrip;
        QuerySuite::entry(e);
    }
    // Sets only the date and format; tests that need other choices set them on the result.
    static reports::AgeingFilter filter(AgeFormat format) {
        reports::AgeingFilter f;
        f.asOn = kAsOn;
        f.format = format;
        return f;
    }
    // party|brcode|Clos_Bal|Range1..Range8 of each row, in the statement's order.
    static QStringList listed(const reports::AgeingFilter& f) {
        const report::Data data = run(reports::AgeingQuery(f));
        QStringList out;
        for (int i = 0; i < data.rows.size(); ++i) {
            QStringList row{cell(data, i, "party_cd"), cell(data, i, "brcode"), cell(data, i, "Clos_Bal")};
            for (int k = 1; k <= 8; ++k) row << cell(data, i, QString("Range%1").arg(k).toLatin1().constData());
            out << row.join('|');
        }
        return out;
    }
};

TEST_F(Ageing, FormatsIAndIIIListByTheirChoices) {
    struct Case {
        const char* what;
        AgeFormat format;
        bool debtors, byClient;
        const char* filterValue;
        const char* branch;
        const char* subBranch;
        bool excludeMargin;
        QStringList rows;
    };
    // The balance is -1000 - 500 + 800 - 2000 = -2700, without the margin of 300 and the charge of
    // 1 April. Format-I nets Range2 as a whole: -500 + 800 is a credit of 300, shown as 0 among
    // debtors. Format-III nets each day by itself, so there the 500 of 27 March stays.
    const QString d1 = "D1|B1|-2700|-1000|0|0|0|0|0|0|-2000";    // range 2 nets to a credit: 0
    // The credit of 50 left in Range1 shows as 0 but still counts in the balance: -6000 + 50 =
    // -5950. The ranges therefore need not add up to Clos_Bal.
    const QString d2 = "D2|HO|-5950|0|0|0|-6000|0|0|0|0";
    const QString e1 = "E1|HO|-1000|0|0|0|0|0|0|-1000|0";
    // By balance, the largest debit comes first: D2, D1, E1. The filter value is a strict limit,
    // so E1 with exactly 1000 drops out at 1000, and a text that is no number filters nothing.
    // Choosing branch HO gives E1 alone: D2 is shown under HO but has no branch stored. Only
    // Format-III obeys the margin choice; there the 300 takes D1 from -2700 to -3000.
    const Case cases[] = {
        {"I by balance", AgeFormat::I, true, false, "", "", "", true, {d2, d1, e1}},
        {"I by client", AgeFormat::I, true, true, "", "", "", true, {d1, d2, e1}},
        {"I margin out even unticked", AgeFormat::I, true, true, "", "", "", false, {d1, d2, e1}},
        {"I filter 1000 leaves out 1000", AgeFormat::I, true, false, "1000", "", "", true, {d2, d1}},
        {"I filter 2700.5x", AgeFormat::I, true, false, "2699.99,5", "", "", true, {d2, d1}},
        {"I filter not a number", AgeFormat::I, true, false, "abc", "", "", true, {d2, d1, e1}},
        {"I branch HO holds HO", AgeFormat::I, true, false, "", "HO", "", true, {e1}},
        {"I branch and sub-branch", AgeFormat::I, true, false, "", "B1", "S1", true, {d1}},
        {"I sub-branch of no one", AgeFormat::I, true, false, "", "B1", "S9", true, {}},
        {"I creditors", AgeFormat::I, false, false, "", "", "", true, {"C1|B2|800|0|0|0|0|0|800|0|0"}},
        {"III debtors", AgeFormat::III, true, true, "", "", "", true,
         {"D1|B1|-2700|-1000|-500|0|0|0|0|0|-2000", d2, e1}},
        {"III with margin", AgeFormat::III, true, true, "", "", "", false,
         {"D1|B1|-3000|-1300|-500|0|0|0|0|0|-2000", d2, e1}},
        {"III creditors", AgeFormat::III, false, false, "", "", "", true, {"C1|B2|800|0|0|0|0|0|1000|0|0"}},
    };
    for (const Case& c : cases) {
        // Names the failing case, as all of them share one EXPECT line.
        SCOPED_TRACE(c.what);
        // A fresh filter for each case, so that no choice carries over to the next.
        reports::AgeingFilter f = filter(c.format);
        f.debtors = c.debtors;
        f.orderByClient = c.byClient;
        f.filterValue = c.filterValue;
        f.branch = c.branch;
        f.subBranch = c.subBranch;
        f.excludeMargin = c.excludeMargin;
        EXPECT_EQ(listed(f), c.rows);
    }
    // Column order of each format; Format-III's Creditors list has no mobile numbers.
    const auto fields = [](const reports::AgeingFilter& f) { return run(reports::AgeingQuery(f)).fields.join(',').toLower(); };
    const QString ranges = "range1,range2,range3,range4,range5,range6,range7,range8";
    reports::AgeingFilter f = filter(AgeFormat::I);
    EXPECT_EQ(fields(f), "brcode,brname,mobilenos,asondate,party_cd,name,clos_bal," + ranges);
    f.format = AgeFormat::III;
    EXPECT_EQ(fields(f), "brcode,brname,mobilenos,asondate,party_cd,name,clos_bal," + ranges + ",holdval");
    f.debtors = false;
    EXPECT_EQ(fields(f), "brcode,brname,asondate,party_cd,name,clos_bal," + ranges + ",holdval");
    // Format-II has a layout of its own, without branch or name, and the debtors choice left at
    // false does not alter it.
    f.format = AgeFormat::II;
    EXPECT_EQ(fields(f), "asondate,party_cd,rng30,rng60,rng90,rng180,rng360,above,dy,bal");
}

TEST_F(Ageing, FormatIIBucketsByDaysSinceTheLastEntry) {
    // Without this the fixture's own debit balances would be listed too.
    sql("DELETE FROM " + t("PARTYTRN"));
    // The days on both sides of each limit: 29 is still RNG30 and 30 is already RNG60, and so on
    // up to 359 and 360.
    const int days[] = {0, 29, 30, 59, 60, 89, 90, 179, 180, 359, 360, 400};
    for (int dy : days) {
        // Padded to three digits so that the order of the codes is the order of the days: A029
        // before A030 before A400.
        const QString code = QString("A%1").arg(dy, 3, 10, QChar('0'));
        account(code.toLatin1().constData(), "B1", nullptr, nullptr);
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT) VALUES (?, ?, 10)", {code, kAsOn.addDays(-dy)});
    }
    entry("C1", {2024, 3, 1}, nullptr, "500");  // a credit balance is never listed
    // The balance becomes -15, and all of it stays in RNG30, because the bucket follows the latest
    // entry and not the age of each amount.
    entry("A000", {2023, 1, 1}, "5", nullptr);  // an older entry does not change the last date
    reports::AgeingFilter f = filter(AgeFormat::II);
    f.debtors = false;  // Format-II lists debit balances whatever the Selection
    const report::Data data = run(reports::AgeingQuery(f));
    QStringList got;
    const char* buckets[] = {"RNG30", "RNG60", "RNG90", "RNG180", "RNG360", "ABOVE"};
    for (int i = 0; i < data.rows.size(); ++i) {
        // Collects every bucket that is not null, so an amount appearing in two buckets would show
        // up in the comparison.
        QString where;
        for (const char* b : buckets)
            if (cell(data, i, b) != "<null>") where += QString(b) + "=" + cell(data, i, b);
        got << cell(data, i, "PARTY_CD") + ":" + cell(data, i, "DY") + ":" + where;
    }
    EXPECT_EQ(got, (QStringList{"A000:0:RNG30=-15", "A029:29:RNG30=-10", "A030:30:RNG60=-10", "A059:59:RNG60=-10", "A060:60:RNG90=-10",
                                "A089:89:RNG90=-10", "A090:90:RNG180=-10", "A179:179:RNG180=-10", "A180:180:RNG360=-10",
                                "A359:359:RNG360=-10", "A360:360:ABOVE=-10", "A400:400:ABOVE=-10"}));
    f.filterValue = "10";
    EXPECT_EQ(run(reports::AgeingQuery(f)).rows.size(), 1) << "only the balance of 15 exceeds 10";
}

TEST_F(Ageing, HoldingValueAtTheSettlementsRates) {
    // S4 is left out of the scrip master on purpose; its holding below must add nothing.
    for (const char* s : {"S1", "S2", "S3"}) sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_NAME) VALUES (?, ?)", {s, s});
    // The quantity held is credit less debit. The rows that must not count are large, 100 shares
    // each, so that a wrongly included one changes the value plainly.
    const auto demat = [](const char* client, const char* scrip, const char* credit, const char* debit, const char* type, const QDate& day) {
        sql("INSERT INTO " + t("DEMATLGR") + " (CLIENTCD, SCRIPCD, CREDIT, DEBIT, TRXTYPE, DDATE) VALUES (?, ?, ?::numeric, ?::numeric, ?, ?)",
            {client, scrip, text(credit), text(debit), type, day});
    };
    demat("D1", "S1", "12", "2", "C", {2024, 1, 1});   // 10 at the NSE rate, though a BSE one exists
    demat("D1", "S2", "5", nullptr, "C", {2024, 1, 1});  // 5 at the BSE rate
    demat("D1", "S3", "2", nullptr, "C", {2024, 1, 1});  // no rate: 0
    demat("D1", "S4", "7", nullptr, "C", {2024, 1, 1});  // not in the scrip master: left out
    demat("D1", "S1", "100", nullptr, "D", {2024, 1, 1});  // not a client holding
    demat("D1", "S1", "100", nullptr, "C", {2024, 4, 1});  // after the as-on date
    demat("C1", "S1", "1", nullptr, "C", {2024, 1, 1});
    // Settlements: the latest with rates wins, after the as-on date too; one without a period never.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('NN001', '2024-03-01'), ('NN002', '2024-04-10'), "
                                         "('NN003', NULL), ('NN004', '2024-05-01'), ('BR001', '2024-03-01'), ('XX001', '2024-06-01')");
    // NN004 gets no rates, so it loses to NN002 although it is later. NN003 has rates but no
    // period, and XX001 has both but belongs to neither exchange's settlements, though its date is
    // the latest.
    for (const char* s : {"NN001", "NN002", "NN003", "XX001"}) {
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('S1', ?, 100)", {s});
        // If both rows were joined, S1 would count twice and the value would be 2200 instead of
        // 1200.
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('S1', ?, 100)", {s});  // a second row: once
    }
    sql("INSERT INTO " + t("CLGRATE") + " (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('S1', 'BR001', 90), ('S2', 'BR001', 40)");
    const reports::RateSettlements s = reports::latestRateSettlements();
    // NN002 starts on 10 April, after the as-on date of 31 March, and is still the one chosen.
    EXPECT_EQ(s.nse, "NN002");
    EXPECT_EQ(s.bse, "BR001");

    reports::AgeingFilter f = filter(AgeFormat::III);
    f.orderByClient = true;
    f.holdingValue = true;
    f.nseSettlement = s.nse;
    f.bseSettlement = s.bse;
    // D1 holds 10 of S1 at 100, 5 of S2 at 40 and 2 of S3 without a rate: 1000 + 200 + 0 = 1200.
    // D2 and E1 hold nothing and show 0, not null.
    EXPECT_EQ(cells(run(reports::AgeingQuery(f)), "holdval"), (QStringList{"1200", "0", "0"}));
    f.nseSettlement.clear();
    // S1 falls back to the BSE rate of 90: 10 x 90 + 5 x 40 = 1100.
    EXPECT_EQ(cells(run(reports::AgeingQuery(f)), "holdval").value(0), "1100") << "S1 at the BSE rate then";
    f.bseSettlement.clear();
    // With neither settlement given there is no rate to use, so the value is 0 and the row stays
    // listed.
    EXPECT_EQ(cells(run(reports::AgeingQuery(f)), "holdval").value(0), "0");
    f.holdingValue = false;
    // A settlement is set again to show that the holding choice alone switches the value off.
    f.nseSettlement = s.nse;
    EXPECT_EQ(cells(run(reports::AgeingQuery(f)), "holdval").value(0), "0");
    // A branch leaves out other branches' holders.
    f.holdingValue = true;
    f.debtors = false;
    // C1 is the only creditor and holds shares, but its branch is B2. Its holding must not bring
    // it back into a list for B1.
    f.branch = "B1";
    EXPECT_EQ(run(reports::AgeingQuery(f)).rows.size(), 0);
}

class AgeingWindow : public Ageing {
protected:
    // Each test exports into a temporary folder of its own, so report.txt cannot be left over from
    // another test. The variable must be set before the window exports.
    void SetUp() override {
        Ageing::SetUp();
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
    }
    // The variable belongs to the process, so it is removed for the tests that run after this one.
    void TearDown() override { qunsetenv("VELMORA_HOME"); }
    QString report() const { return files::readAnsiText(QDir(home_.path()).filePath("report.txt")); }
    QTemporaryDir home_;
};

TEST_F(AgeingWindow, RangesFromTheAsOnDateAndReportTxt) {
    ui::Recorder boxes;
    AgeDCListFrm2 w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* asOn = w.findChild<QLineEdit*>("Text1");
    const auto box = [&](const char* name) { return w.findChild<QLineEdit*>(name)->text(); };
    EXPECT_EQ(asOn->text(), "31-03-2024");
    // The ranges are still empty at this point, which makes the export below prove that it works
    // them out itself.
    EXPECT_EQ(box("Text3"), "");
    // Export at once, before the box was left: the ranges are there.
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{"Report Exported Successfully"});
    // Text2 is the lower date of Range1 and Text16 the upper date of Range8, the two ends of the
    // sequence.
    EXPECT_EQ(box("Text2") + " " + box("Text16"), "29-03-2024 20-10-2023");
    const QString first = report();
    EXPECT_TRUE(first.contains("D1")) << first.toStdString();
    EXPECT_TRUE(first.contains("-1000.00"));

    // Six digits typed and the box left.
    asOn->setFocus();
    // Read as day, month and two-digit year. setText alone does not leave the box; the Tab does,
    // and the short wait lets the events that follow be handled.
    asOn->setText("010324");
    QTest::keyClick(asOn, Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_EQ(asOn->text(), "01-03-2024");
    // The same dates as the 1 March case of AgeRanges: both ends of Range1, the lower date of
    // Range7 and the upper one of Range8.
    EXPECT_EQ(box("Text2") + " " + box("Text3") + " " + box("Text14") + " " + box("Text16"),
              "28-02-2024 01-03-2024 21-09-2023 20-09-2023");

    // Not a date: refused, nothing written.
    boxes.clear();
    // The first export wrote this file; unless it is removed, its absence after the refused export
    // could not be checked.
    QFile::remove(QDir(home_.path()).filePath("report.txt"));
    // Well formed, but February has no 31st, so the calendar is checked and not just the pattern.
    asOn->setText("31-02-2024");
    w.findChild<QRadioButton*>("Option5")->setChecked(true);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"});
    EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("report.txt")));

    // Holding Value Required fills the settlement boxes; unticked empties them.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('NN001', '2024-03-01')");
    // Only an NSE settlement has rates here, so the BSE box stays empty and nothing follows the
    // slash.
    sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('S1', 'NN001', 100)");
    auto* holding = w.findChild<QCheckBox*>("Check3");
    // Clicked near the left edge, where the tick mark is; the middle of a wide check box may lie
    // outside the area that reacts.
    QTest::mouseClick(holding, Qt::LeftButton, {}, QPoint(5, holding->height() / 2));
    EXPECT_EQ(box("Text20") + "/" + box("Text21"), "NN001/");
    QTest::mouseClick(holding, Qt::LeftButton, {}, QPoint(5, holding->height() / 2));
    EXPECT_EQ(box("Text20"), "");
}

// The window's Export of Formats I and II, byte for byte (CR LF, form feeds, trailing blanks).
TEST_F(AgeingWindow, ReportTxtOfFormatsIAndII) {
    ui::Recorder boxes;
    AgeDCListFrm2 w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.findChild<QLineEdit*>("Text1")->setText("31-03-2024");
    // Pairs each format's radio button with its expected file; Option6 is Format-I and Option5
    // Format-II.
    const struct {
        const char* option;
        const char* golden;
    } formats[] = {{"Option6", "ageing_format1.txt"}, {"Option5", "ageing_format2.txt"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.golden);
        w.findChild<QRadioButton*>(f.option)->setChecked(true);
        QTest::keyClick(&w, Qt::Key_F7);
        // Opened afresh on each pass, because the second export replaces the first. Without the
        // Text flag Qt leaves CR LF as it is, so line ends are compared too.
        QFile got(QDir(home_.path()).filePath("report.txt"));
        QFile want(QStringLiteral(ACCOUNTS_REPORT_GOLDEN "/") + f.golden);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << want.fileName().toStdString();
        // Kept in a variable because a second readAll on the same file would return nothing, and
        // the bytes are needed again for the failure message.
        const QByteArray bytes = got.readAll();
        EXPECT_EQ(bytes, want.readAll()) << bytes.toStdString();
    }
    // One box per export, checked after the loop, so neither format raised any other message.
    EXPECT_EQ(boxes.texts(), QStringList({"Report Exported Successfully", "Report Exported Successfully"}));
}

}  // namespace
