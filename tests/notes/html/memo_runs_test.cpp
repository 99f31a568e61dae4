/*
 * Drives generateMemos over whole days, ranges of days and single clients, and checks which memo
 * files exist afterwards, what the run counted and which client codes it wrote to its log of
 * rejections. Rejected clients are logged and the run goes on, whereas settings that rule out a
 * memo raise a Refusal before anything is written. A run fills in the folder and the tally passed
 * to it and can report its progress through a hook. Further tests cover a failing write, the
 * choice of the logo and the rounding of the progress text.
 */
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "memo_fixture.h"

namespace {

using memotest::kDay;

class MemoRuns : public memotest::MemoSuite {
protected:
    // Three clients of the day's SLB settlement (and the exchange's own code and the broker's own
    // clearing-member code, which get no memo).
    void threeClients() {
        for (const char* code : {"C1", "C2", "C3"}) {
            client(code, QString::fromLatin1(code) + " Name");
            trade(code, kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
            bill(code, kDay);
        }
        // CNSE has a trade but no bill. It still does not appear among the rejected codes in the
        // tests below, so it is left out before bills are looked at.
        client("CNSE", "NSE Clearing");
        trade("CNSE", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", -300, "15", "0", "15", 1009, "09:15:01");
        // This setting marks M1 as the broker's own code. M1 does have a bill, so a missing bill
        // cannot be the reason it gets no memo.
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'M1' WHERE EXCHANGE = 'SLB'");
        client("M1", "Own clearing account");
        trade("M1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 300, "15", "0", "15", 1010, "09:15:01");
        bill("M1", kDay);
    }
};

TEST_F(MemoRuns, AllClientsOfADayShowTheirShareAsTheyGo) {
    threeClients();
    QStringList shares;
    notes::RunHooks hooks;
    // The total passed to the hook counts only clients that can get a memo: with CNSE and M1
    // included it would be 5, and the first share would be 20 % instead of 33 %.
    hooks.clientDone = [&](int done, int total) { shares << notes::percentText(done, total); };
    QString folder;
    notes::MemoTally tally;
    // The empty client code stands for all clients. The return value and tally.generated both give
    // the number of memos written.
    EXPECT_EQ(notes::generateMemos(options(), kDay, kDay, {}, folder, tally, hooks), 3);
    EXPECT_EQ(shares, (QStringList{"33 %", "67 %", "100 %"}));
    EXPECT_EQ(tally.generated, 3);
    // The run hands back the day's folder, named ddMMyyyy below the root.
    EXPECT_EQ(folder, QDir(root_->path()).filePath("03062013"));
    for (const char* code : {"C1", "C2", "C3"}) EXPECT_TRUE(QFile::exists(memoPath(code, kDay))) << code;
    for (const char* code : {"CNSE", "M1"}) EXPECT_FALSE(QFile::exists(memoPath(code, kDay))) << code;
}

// The range is 3 to 5 June and the only trade is on 4 June. The 3rd and the 5th each add the
// client's code to the log and one to tally.rejected, so the same code stands there twice.
TEST_F(MemoRuns, ASelectiveRunOverThreeDaysLogsTheDaysWithoutTrades) {
    client("C1", "Shah");
    trade("C1", kDay.addDays(1), "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
    bill("C1", kDay.addDays(1));
    QString folder;
    notes::MemoTally tally;
    // The typed code is trimmed once.
    EXPECT_EQ(notes::generateMemos(options(), kDay, kDay.addDays(2), " C1 ", folder, tally), 1);
    EXPECT_EQ(files::readAnsiLines(focontLog()), (QStringList{"C1", "C1"}));
    EXPECT_EQ(tally.rejected, 2);
    EXPECT_EQ(tally.generated, 1);
    EXPECT_TRUE(QFile::exists(memoPath("C1", kDay.addDays(1))));
    EXPECT_FALSE(QDir(root_->path()).exists("03062013")) << "no folder for a rejected day";
}

// 3 June lies in SL1301 and 5 June in SL1302. The settlement has to be found for each day: one
// lookup for the whole range would miss the second trade. The result of 2 counts memos, not
// clients.
TEST_F(MemoRuns, ARangeAcrossTwoSlbSettlementsWritesEveryDay) {
    client("C2", "Iyer");
    const QDate later = kDay.addDays(2);  // in SL1302
    trade("C2", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
    trade("C2", later, "SL1302", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1002, "09:15:01");
    bill("C2", kDay);
    bill("C2", later);
    QString folder;
    notes::MemoTally tally;
    EXPECT_EQ(notes::generateMemos(options(), kDay, later, {}, folder, tally), 2);
    EXPECT_TRUE(QFile::exists(memoPath("C2", kDay)));
    EXPECT_TRUE(QFile::exists(memoPath("C2", later)));
}

// C2 has trades but no longer a bill. The code A/B would become part of the file name, where its
// slash would act as a folder separator. Both are rejected, while C1 and C3 still get their memos.
TEST_F(MemoRuns, ClientsWithoutAPostedBillOrASafeCodeAreRejected) {
    threeClients();
    sql("DELETE FROM " + t("FOBILL") + " WHERE CLIENTID = 'C2'");
    client("A/B", "Odd code");
    trade("A/B", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
    bill("A/B", kDay);
    QString folder;
    notes::MemoTally tally;
    EXPECT_EQ(notes::generateMemos(options(), kDay, kDay, {}, folder, tally), 2);
    // The codes stand in sorted order, not in the order of entry, since A/B was stored last.
    EXPECT_EQ(files::readAnsiLines(focontLog()), (QStringList{"A/B", "C2"}));
    EXPECT_EQ(tally.rejected, 2);
    EXPECT_FALSE(QFile::exists(memoPath("C2", kDay)));
}

TEST_F(MemoRuns, RunsThatCannotWriteAMemoAreRefusedBeforeTheyStart) {
    threeClients();
    // Earlier content in the log makes a late refusal visible: the text must still be there
    // unchanged after both calls.
    files::writeAnsiText(focontLog(), "OLD\r\n");
    const struct {
        const char* what;
        // An empty function or a null statement means that the case leaves the options or the
        // database as they are. In a statement, %1 stands for the schema owner.
        std::function<void(notes::MemoOptions&)> change;
        const char* statement;
        const char* message;
    } cases[] = {
        {"NFO", [](notes::MemoOptions& o) { o.exchange = "NFO"; }, nullptr, "SLB and BSLB only, not for \"NFO\""},
        {"BFO", [](notes::MemoOptions& o) { o.exchange = "BFO"; }, nullptr, "SLB and BSLB only"},
        {"MFO", [](notes::MemoOptions& o) { o.exchange = "MFO"; }, nullptr, "SLB and BSLB only"},
        {"DEBT", [](notes::MemoOptions& o) { o.exchange = "DEBT"; }, nullptr, "SLB and BSLB only"},
        {"small letters", [](notes::MemoOptions& o) { o.exchange = "slb"; }, nullptr, "SLB and BSLB only"},
        {"BSLB in small letters", [](notes::MemoOptions& o) { o.exchange = "bslb"; }, nullptr, "SLB and BSLB only"},
        {"old format", [](notes::MemoOptions& o) { o.newFormat = false; }, nullptr, "format only"},
        {"no parameters row", nullptr, "DELETE FROM %1.PARAMETERS", "PARAMETERS"},
        {"two stations S", nullptr,
         "INSERT INTO %1.STNMAST (STN_CODE, STN_NAME) SELECT 'S', 'again' FROM %1.STNMAST WHERE STN_CODE = 'S'", "STNMAST"},
        {"no station S", nullptr, "DELETE FROM %1.STNMAST", "STNMAST"},
        {"BSLB without the BSE's station", [](notes::MemoOptions& o) { o.exchange = "BSLB"; },
         "DELETE FROM %1.STNMAST WHERE STN_CODE = 'L'", "STNMAST) needs exactly one row of station 'L' (BSLB) for the BSLB memo"},
    };
    for (const auto& c : cases) {
        db::Transaction tx(db());  // each case undone after it
        notes::MemoOptions o = options();
        if (c.change) c.change(o);
        if (c.statement) sql(QString::fromLatin1(c.statement).arg(owner()));
        QString folder;
        notes::MemoTally tally;
        // The failure line is reached only if the call returns. Only a Refusal is caught, so any
        // other exception also fails the test.
        try {
            notes::generateMemos(o, kDay, kDay, {}, folder, tally);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains(QLatin1String(c.message))) << c.what << ": " << r.text().toStdString();
        }
        // Mailing must refuse under the same conditions, which still hold because the transaction
        // is open until the end of the pass.
        try {
            notes::emailMemos(o, kDay, {}, folder, tally);
            ADD_FAILURE() << c.what << ": mail not refused";
        } catch (const common::Refusal&) {
        }
        EXPECT_EQ(files::readAnsiText(focontLog()), "OLD\r\n") << c.what;
        EXPECT_FALSE(QDir(root_->path()).exists("03062013")) << c.what;
    }
}

// Each exchange's memo prints its own station's member details: the other exchange's station row
// is not needed.
TEST_F(MemoRuns, EachExchangeNeedsOnlyItsOwnStation) {
    threeClients();
    for (const auto& [exchange, otherStation] : {std::pair{"SLB", "L"}, {"BSLB", "S"}}) {
        SCOPED_TRACE(exchange);
        // Undone at the end of each pass. Without that, station L deleted in the SLB pass would be
        // absent when the BSLB pass needs it.
        db::Transaction tx(db());
        // Without a WHERE clause, all trades, and below all bills, move to the exchange under
        // test.
        sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = ?", {exchange});
        sql("UPDATE " + t("FOBILL") + " SET EXCHANGE = ?", {exchange});
        sql("DELETE FROM " + t("STNMAST") + " WHERE STN_CODE = ?", {otherStation});
        notes::MemoOptions o = options();
        o.exchange = QString::fromLatin1(exchange);
        QString folder;
        notes::MemoTally tally;
        EXPECT_EQ(notes::generateMemos(o, kDay, kDay, QStringLiteral("C1"), folder, tally), 1);
        EXPECT_TRUE(QFile::exists(memoPath("C1", kDay, o.exchange)));
    }
}

TEST_F(MemoRuns, AMemoThatCannotBeWrittenLeavesNoFile) {
    threeClients();
    // A folder where the memo file would go: the write fails.
    const QString target = memoPath("C1", kDay);
    ASSERT_TRUE(QDir().mkpath(target));
    QString folder;
    notes::MemoTally tally;
    EXPECT_THROW(notes::WriteSlbMemo("C1", folder, kDay, options(), tally), files::FileError);
    // QDir::Files leaves out the blocking folder itself, so any entry would be a leftover of the
    // failed write.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << "no partial or temporary file";
    // A memo counts as generated only once its file has been written.
    EXPECT_EQ(tally.generated, 0);
}

// The order of choice: a web address is taken as it stands, a path counts if its file exists, and
// Logo.bmp in the program folder is used only when no address is set. In the last case the path is
// set but its file is gone, and the result is empty although Logo.bmp is there.
TEST_F(MemoRuns, TheLogoIsTheFirmsFileOrAddressOrNone) {
    const QDir home(files::programFolder());
    const QString present = home.filePath("firm.png");
    files::writeAnsiText(present, "png");
    const struct {
        QVariant url;
        const char* programLogo;  // Logo.bmp in the program folder under this name, or none
        QString source;
    } cases[] = {
        {QVariant(), nullptr, ""},  // nothing: the memo prints without a logo
        {QVariant(), "logo.BMP", home.filePath("logo.BMP")},
        {"https://logo.test/firm.png", nullptr, "https://logo.test/firm.png"},
        {present, "Logo.bmp", present},
        {home.filePath("gone.png"), "Logo.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString() + " / " + (c.programLogo ? c.programLogo : "no Logo.bmp"));
        // Removes the bitmap of the previous case, which would otherwise decide the next one.
        // firm.png is not matched and stays for the case that needs it.
        for (const QString& f : home.entryList({"*.bmp", "*.BMP"}, QDir::Files)) QFile::remove(home.filePath(f));
        if (c.programLogo) files::writeAnsiText(home.filePath(c.programLogo), "bmp");
        sql("UPDATE " + t("PARAMETERS") + " SET COMP_LOGO_URL = ?", {c.url});
        EXPECT_EQ(notes::memoLogoSource(), c.source);
    }
    // Without one the client block keeps its layout and points at no picture.
    client("C1", "Shah");
    trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
    bill("C1", kDay);
    notes::MemoOptions o = options();
    // The last case left the path of the absent file in PARAMETERS, so the source is empty here.
    o.logoSource = notes::memoLogoSource();
    QString folder;
    notes::MemoTally tally;
    EXPECT_EQ(notes::generateMemos(o, kDay, kDay, "C1", folder, tally), 1);
    const QString memo = files::readAnsiText(memoPath("C1", kDay));
    EXPECT_TRUE(memo.contains("<TD WIDTH=\"30%\" ALIGN=LEFT HEIGHT=\"175\"><TABLE><TR><TD valign=\"top\"></TD></TR>\r\n"));
    EXPECT_FALSE(memo.contains("height=\"75\""));
}

// With eighths the halves are exact: 12.5 goes down to 12, 37.5 up to 38 and 62.5 down to 62.
// Rounding halves up would give 13 and 63.
TEST(MemoPercentage, ThePercentageRoundsAHalfToEven) {
    const struct {
        int done, total;
        const char* text;
    } cases[] = {{1, 3, "33 %"}, {2, 3, "67 %"}, {3, 3, "100 %"}, {1, 8, "12 %"}, {3, 8, "38 %"}, {5, 8, "62 %"}};
    for (const auto& c : cases) EXPECT_EQ(notes::percentText(c.done, c.total), QLatin1String(c.text));
}

}  // namespace
