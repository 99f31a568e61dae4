/*
 * Runs the contract note generation for a seeded day and judges it by what it leaves behind: the
 * returned count, the tally, the files in the day folder and the log of rejected clients. The
 * fixture supplies the clients, numbers and trades, and each test changes one circumstance before
 * calling run(). Failures are provoked on the real file system, by a root that cannot be made or a
 * folder standing where a note should go. Several tests run twice over the same day folder,
 * because a rerun has to replace what the first run wrote.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/refusal.h"
#include "fo_note_fixture.h"

namespace {

using fotest::kDay;

// Wraps a run for the single day kDay; a test that needs other days calls the generator itself.
class CustNoteRun : public fotest::FoSuite {
protected:
    int run(const notes::CustNoteOptions& o, notes::CustNoteTally* out = nullptr) {
        QString folder;
        notes::CustNoteTally tally;
        const int written = notes::generateContractNotes(o, kDay, kDay, folder, tally);
        // Reached only when the run returns. If it throws, the caller's tally keeps its former
        // values.
        if (out) *out = tally;
        return written;
    }
    static QStringList filesIn(const QString& dir) {
        // Folders are listed along with files, so a stray folder shows up as well, and sorting by
        // name makes the lists comparable.
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    notes::CustNoteOptions selective(const QString& client) const {
        notes::CustNoteOptions o = options();
        o.allClients = false;
        o.client = client;
        // A Selective NFO run is accepted only in the custodian form, as the refusal cases below
        // show.
        o.note.custodian = true;
        return o;
    }
};

TEST_F(CustNoteRun, RefusalsChangeNothing) {
    normalExample();
    // Old content as a marker: a run that got as far as starting its log would have replaced it.
    files::writeAnsiText(focontLog(), QStringLiteral("OLD\r\n"));
    struct Case {
        const char* what;
        std::function<void(notes::CustNoteOptions&)> change;
        // SQL run before the case, with %1 standing for the schema; null when the data stay as
        // they are.
        const char* setup;
    };
    const Case cases[] = {
        {"an exchange other than NFO and BFO", [](notes::CustNoteOptions& o) { o.exchange = "SLB"; }, nullptr},
        {"a Selective NFO run in the normal form",
         [](notes::CustNoteOptions& o) {
             o.allClients = false;
             o.client = "C1";
         },
         nullptr},
        {"an unknown client",
         [](notes::CustNoteOptions& o) {
             o.allClients = false;
             o.client = "NOSUCH";
             o.note.custodian = true;
         },
         nullptr},
        {"no station row", [](notes::CustNoteOptions&) {}, "DELETE FROM %1.STNMAST WHERE STN_CODE = 'N'"},
        {"no BFO company row", [](notes::CustNoteOptions& o) { o.exchange = "BFO"; }, "DELETE FROM %1.PARA_FIXES WHERE EXCHANGE = 'BFO'"},
        {"a root that cannot be made", [](notes::CustNoteOptions& o) { o.root += "/missing/deeper"; }, nullptr},
    };
    for (const Case& c : cases) {
        // Rows deleted by a case's setup come back with the rollback, so each case starts from the
        // full example.
        db::Transaction tx(db());
        if (c.setup) sql(QString::fromLatin1(c.setup).arg(owner()));
        notes::CustNoteOptions o = options();
        c.change(o);
        EXPECT_THROW(run(o), common::Refusal) << c.what;
        tx.rollback();
        EXPECT_EQ(fotest::readBytes(focontLog()), "OLD\r\n") << c.what;
        EXPECT_TRUE(filesIn(root_->path()).isEmpty()) << c.what;
    }
}

TEST_F(CustNoteRun, AClientWithoutTradesIsLoggedAndADayWithoutNumbersMakesNoFolder) {
    normalExample();
    client("C4", QStringLiteral("No Trades"));
    // C4 has a contract number but no trade. The number brings it into the run, the lack of trades
    // gets it rejected: two notes, one rejection, one line in the log.
    number("FOPARTYCONT", "C4", "NF000104", 104);
    notes::CustNoteTally tally;
    EXPECT_EQ(run(options(), &tally), 2);
    EXPECT_EQ(tally.generated, 2);
    EXPECT_EQ(tally.rejected, 1);
    EXPECT_EQ(fotest::readBytes(focontLog()), "C4\r\n");
    EXPECT_EQ(filesIn(dayFolder()), (QStringList{"FOCN_C1_05032014.html", "FOCN_C2_05032014.html"}));

    QString folder;
    notes::generateContractNotes(options(), kDay.addDays(1), kDay.addDays(2), folder, tally);
    // The folder of the first run is still the only one, yet the log has been emptied: every
    // accepted run starts it anew, even when there is nothing to write.
    EXPECT_EQ(filesIn(root_->path()), QStringList{kDay.toString("ddMMyyyy")});
    EXPECT_TRUE(fotest::readBytes(focontLog()).isEmpty());
}

TEST_F(CustNoteRun, TheBranchFilterAndCustodianOnlyClients) {
    normalExample();
    custodianExample();
    notes::CustNoteOptions o = options();
    o.branch = "PUN";
    // Of the two numbered clients just C2 belongs to this branch.
    EXPECT_EQ(run(o), 1);
    EXPECT_EQ(filesIn(dayFolder()), QStringList{"FOCN_C2_05032014.html"});
    // C3 holds custodian numbers only: the custodian run lists it from its own numbering.
    o = options();
    o.note.custodian = true;
    EXPECT_EQ(run(o), 1);
    EXPECT_TRUE(QFileInfo::exists(notePath("FOCN_C3_05032014.html")));
}

TEST_F(CustNoteRun, SelectiveRowsOfOneSymbolAndStrikeGetTheirOwnFilesAgainOnARerun) {
    custodianExample();
    notes::CustNoteTally tally;
    // The count is of files, not clients: C3 has two contracts here and gets a note for each.
    EXPECT_EQ(run(selective(" C3 "), &tally), 2);  // the typed code, trimmed
    // Symbol, strike and date are the same for both, so the second name takes "_2" to keep it from
    // overwriting the first.
    const QStringList names{"FOCN_C3_INFY_3000_05032014.html", "FOCN_C3_INFY_3000_05032014_2.html"};
    EXPECT_EQ(filesIn(dayFolder()), names);
    const QByteArray call = fotest::readBytes(notePath(names[0]));
    EXPECT_TRUE(call.contains("CN0007"));
    EXPECT_TRUE(fotest::readBytes(notePath(names[1])).contains("CN0008"));
    // A second run writes the same names over the first.
    QFile::resize(notePath(names[0]), 3);
    EXPECT_EQ(run(selective("C3"), &tally), 2);
    EXPECT_EQ(filesIn(dayFolder()), names);
    // Cut to 3 bytes above, the note must be whole again, byte for byte, and no third name may
    // have appeared.
    EXPECT_EQ(fotest::readBytes(notePath(names[0])), call);
}

TEST_F(CustNoteRun, TravantPutsEachClientInAFolderOfItsCodeInCapitals) {
    normalExample();
    // The three tables must carry the same spelling, or the client's number and trades would no
    // longer belong to it.
    sql("UPDATE " + t("PARTYMST") + " SET PAR_CODE = 'c1' WHERE PAR_CODE = 'C1'");
    sql("UPDATE " + t("SLBTRNMAST") + " SET CLIENTCODE = 'c1' WHERE CLIENTCODE = 'C1'");
    sql("UPDATE " + t("FOPARTYCONT") + " SET PARTY_CD = 'c1' WHERE PARTY_CD = 'C1'");
    notes::CustNoteOptions o = options();
    o.perClientFolder = true;
    EXPECT_EQ(run(o), 2);
    EXPECT_EQ(filesIn(dayFolder()), (QStringList{"C1", "C2"}));
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath("C1/FOCN_C1_05032014.html")));
}

// The first run fills the day folder; the second meets an obstacle at C2, after C1 has been done.
TEST_F(CustNoteRun, AFailingWriteLeavesNoFileAndEndsTheRun) {
    normalExample();
    EXPECT_EQ(run(options()), 2);
    // The second client's note cannot be written: its name is taken by a folder.
    QFile::remove(notePath("FOCN_C2_05032014.html"));
    QDir(dayFolder()).mkdir("FOCN_C2_05032014.html");
    // Shortened so that its later size tells whether the second run wrote it again.
    QFile::resize(notePath("FOCN_C1_05032014.html"), 3);
    notes::CustNoteTally tally;
    EXPECT_ANY_THROW(run(options(), &tally));
    EXPECT_GT(QFileInfo(notePath("FOCN_C1_05032014.html")).size(), 3);  // finished before the failure
    // C1's note and the folder in C2's way make two; a partly written file would be a third.
    EXPECT_EQ(filesIn(dayFolder()).size(), 2);
}

// More clients than the run makes at once: the notes, the rejections and a failing note come in
// the clients' order, and nothing after the failure is written or logged.
TEST_F(CustNoteRun, ADayOfManyClientsKeepsTheirOrderUpToAFailingNote) {
    // Two digits with a leading zero, K01 to K60, make the order of the codes the order of the
    // numbers.
    const auto code = [](int i) { return QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')); };
    const auto name = [&](int i) { return QStringLiteral("FOCN_%1_05032014.html").arg(code(i)); };
    // Three of sixty clients have no trades, which leaves 57 notes.
    const QList<int> withoutTrades{7, 33, 45};
    for (int i = 1; i <= 60; ++i) {
        client(code(i), QStringLiteral("Client %1").arg(i));
        number("FOPARTYCONT", code(i), QStringLiteral("NF%1").arg(i, 6, 10, QLatin1Char('0')), i);
        if (!withoutTrades.contains(i)) trade(code(i), "NIFTY", "FUTIDX", {}, "FX", i, "12.5", "1", 1000 + i);
    }
    notes::CustNoteTally tally;
    EXPECT_EQ(run(options(), &tally), 57);
    EXPECT_EQ(tally.generated, 57);
    EXPECT_EQ(tally.rejected, 3);
    EXPECT_EQ(fotest::readBytes(focontLog()), "K07\r\nK33\r\nK45\r\n");
    EXPECT_EQ(filesIn(dayFolder()).size(), 57);
    // Each note holds its own client's trade.
    EXPECT_TRUE(fotest::readBytes(notePath(name(52))).contains("9001052"));
    EXPECT_FALSE(fotest::readBytes(notePath(name(52))).contains("9001051"));

    // K40's note cannot be written: its name is taken by a folder.
    for (int i = 1; i <= 60; ++i) QFile::remove(notePath(name(i)));
    QDir(dayFolder()).mkdir(name(40));
    EXPECT_ANY_THROW(run(options(), &tally));
    // Files are expected for K01 to K39 without K07 and K33, so 37 in all. K40 is a folder, and
    // nothing after it may exist.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(QFileInfo(notePath(name(i))).isFile(), i < 40 && !withoutTrades.contains(i)) << name(i).toStdString();
    // K45 has no trades either, but it comes after the failing K40 and so must not be logged.
    EXPECT_EQ(fotest::readBytes(focontLog()), "K07\r\nK33\r\n");
}

TEST_F(CustNoteRun, TheLastContractNoteOfTheExchange) {
    sql("UPDATE " + t("PARA") + " SET FOCONTINITDATE = ?", {kDay.addDays(-10)});
    number("FOPARTYCONT", "C1", "NF000101", 101);
    number("FOPARTYCONT", "C2", "NF000102", 102);
    // Higher than both NFO numbers, so the NFO answer is right only if the exchange is taken into
    // account.
    number("FOPARTYCONT", "C2", "BF000900", 900, "BFO");
    EXPECT_EQ(notes::lastContractNote("NFO"), "Last Contract Note No. : NF000102  Date : 05-03-2014");
    EXPECT_EQ(notes::lastContractNote("BFO"), QString());  // no BFO start date
}

}  // namespace
