// The ledger files for the accounting system and the deposit file, against their golden files.
#include "outside_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <thread>

#include "common/refusal.h"
#include "exports/outside/deposit_file.h"
#include "exports/outside/financial_files.h"
#include "platform/files/text_files.h"

namespace {

using namespace outsidetest;
using namespace outside;

const QDate kDay(2026, 12, 16);

class LedgerFiles : public OutsideSuite {
protected:
    static void entry(const QVariant& party, const QString& day, const QVariant& bill, const char* debit, const char* credit,
                      const QVariant& flag = {}) {
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, BILLNO, DEBIT, CREDIT, EXP_FLAG) "
            "VALUES (?, CAST(? AS date), ?, CAST(? AS numeric), CAST(? AS numeric), ?)",
            {party, day, bill, debit ? QVariant(debit) : QVariant(), credit ? QVariant(credit) : QVariant(), flag});
    }
    static int flagged() {
        return db::scalar(db(), "SELECT count(*) FROM " + t("PARTYTRN") + " WHERE EXP_FLAG = 'Y'").toInt();
    }
    static void journalEntries() {
        clear({"PARTYTRN"});
        entry("A001", "2026-12-16", "FDLY/A001-1612", "1500", nullptr);
        entry("B002", "2026-12-15", {}, nullptr, nullptr);
        entry({}, "2026-12-16", "V1", "100", "250.75");
        entry("C003", "2026-12-14", {}, nullptr, "0.5", "N");
        entry("D004", "2026-12-13", {}, "10", nullptr, "Y");  // exported before
        entry("E005", "2026-12-20", {}, "10", nullptr);       // after the range
    }
    // J/1 to J/3 alone in the ledger; returns the journal of them.
    static QByteArray threeEntries() {
        clear({"PARTYTRN"});
        for (const char* bill : {"J/1", "J/2", "J/3"}) entry("A001", "2026-12-16", bill, "10", nullptr);
        return ansi({"U|20261216|J/1|Journal|A001|10|D", "U|20261216|J/2|Journal|A001|10|D", "U|20261216|J/3|Journal|A001|10|D"});
    }
};

TEST_F(LedgerFiles, JournalWritesEachUnexportedEntryOnceInDateOrder) {
    journalEntries();
    qint64 seen = -1;
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, file("j1.txt"), [&](qint64 n) { seen = n; }), 4);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(bytes(file("j1.txt")), golden("journal.txt"));
    EXPECT_EQ(flagged(), 5);

    // A second run writes only what came since; a range from after its end selects nothing.
    entry("F006", "2026-12-10", "NEW", "2", "1");
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, file("j2.txt")), 1);
    EXPECT_EQ(bytes(file("j2.txt")), ansi({"U|20261210|NEW|Journal|F006|1|D"}));
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, file("j3.txt")), 0);
    EXPECT_EQ(bytes(file("j3.txt")), QByteArray());
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 31), QDate(2026, 12, 1), file("j4.txt")), 0);
}

// Exporting again to the file of the last run before the accounting system has taken it: a run
// that finds nothing new, and a run whose flags fail to commit, leave the journal where it was; a
// run with new entries is refused, naming the file and its entries, and flags nothing. Once the
// file is taken, the next run writes the new entries alone.
TEST_F(LedgerFiles, AJournalNotYetTakenIsNeverReplaced) {
    const QByteArray first = threeEntries();
    const QString path = file("journal.txt");
    ASSERT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), 3);
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), 0);
    EXPECT_EQ(bytes(path), first);

    entry("A001", "2026-12-16", "J/4", nullptr, "5");
    sql("CREATE FUNCTION " + t("REFUSE_AT_COMMIT") + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
    sql("CREATE CONSTRAINT TRIGGER REFUSE_AT_COMMIT AFTER UPDATE ON " + t("PARTYTRN") +
        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + t("REFUSE_AT_COMMIT") + "()");
    // The file is gone for a moment, so the run comes as far as its commit.
    ASSERT_TRUE(QFile::rename(path, file("away.txt")));
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), db::DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(QFile::rename(file("away.txt"), path));
    sql("DROP TRIGGER REFUSE_AT_COMMIT ON " + t("PARTYTRN"));
    sql("DROP FUNCTION " + t("REFUSE_AT_COMMIT") + "()");
    EXPECT_EQ(bytes(path), first);
    EXPECT_EQ(flagged(), 3);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"journal.txt"});

    try {
        writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path);
        ADD_FAILURE() << "the journal not yet taken was replaced";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("3 entries (J/1, J/2, J/3)")) << e.text().toStdString();
    }
    EXPECT_EQ(bytes(path), first);
    EXPECT_EQ(flagged(), 3);
    EXPECT_FALSE(db::inTransaction(db()));

    ASSERT_TRUE(QFile::rename(path, file("taken.txt")));
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), 1);
    EXPECT_EQ(bytes(path), ansi({"U|20261216|J/4|Journal|A001|5|C"}));
}

// A run stopped after its flags have committed, before its file took its name, leaves the journal
// for the next run over that file, which puts it in place.
TEST_F(LedgerFiles, AJournalStoppedAfterItsFlagsCommittedIsPutInPlaceByTheNextRun) {
    const QByteArray first = threeEntries();
    const QString path = file("journal.txt");
    struct Stopped {};
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path, {}, [] { throw Stopped{}; }), Stopped);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(flagged(), 3);

    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), 0);
    EXPECT_EQ(bytes(path), first);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"journal.txt"});

    // Stopped again while that journal is not taken: the next run puts in place what it can and
    // names what waits.
    entry("A001", "2026-12-16", "J/4", nullptr, "5");
    ASSERT_TRUE(QFile::rename(path, file("away.txt")));
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path, {}, [] { throw Stopped{}; }), Stopped);
    ASSERT_TRUE(QFile::rename(file("away.txt"), path));
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), common::Refusal);
    EXPECT_EQ(bytes(path), first);
    ASSERT_TRUE(QFile::rename(path, file("taken.txt")));
    EXPECT_EQ(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, path), 0);
    EXPECT_EQ(bytes(path), ansi({"U|20261216|J/4|Journal|A001|5|C"}));
    EXPECT_EQ(flagged(), 4);
}

TEST_F(LedgerFiles, AJournalThatCannotBeWrittenFlagsNothing) {
    journalEntries();
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, file("missing/j.txt")), files::FileError);
    EXPECT_THROW(writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, QString()), files::FileError);
    EXPECT_EQ(flagged(), 1);
    EXPECT_FALSE(db::inTransaction(db()));
}

TEST_F(LedgerFiles, TwoWorkstationsExportingOneRangeNeverWriteAnEntryTwice) {
    journalEntries();
    QSqlDatabase monitor = secondConnection("journal_monitor");
    qint64 second = -1;
    std::thread other;
    const auto waitingOnLock = [&] {
        return db::exists(monitor, "SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
    };
    // While the first run writes its first line, a second workstation starts the same export.
    const qint64 first = writeJournalFile(db(), owner(), QDate(2026, 12, 1), kDay, file("a.txt"), [&](qint64 n) {
        if (n != 1) return;
        other = std::thread([&] {
            QSqlDatabase c = secondConnection("journal_second");
            second = writeJournalFile(c, owner(), QDate(2026, 12, 1), kDay, file("b.txt"));
            c = QSqlDatabase();
            db::closeConnection("journal_second");
        });
        for (int i = 0; i < 500 && !waitingOnLock(); ++i) QThread::msleep(10);
        EXPECT_TRUE(waitingOnLock());
    });
    other.join();
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(bytes(file("b.txt")), QByteArray());
    monitor = QSqlDatabase();
    db::closeConnection("journal_monitor");
}

TEST_F(LedgerFiles, BalancesAsOnADateWithTheDatabasesNumberText) {
    clear({"PARTYTRN"});
    entry("A001", "2026-12-01", {}, "2250.50", "1000");
    entry("B002", "2026-12-16", {}, nullptr, "0.5");
    entry("C003", "2026-12-02", {}, "0.25", nullptr);
    entry("D004", "2026-12-02", {}, "100", "100");  // square: no line
    entry({}, "2026-12-03", {}, "10", nullptr);     // no account: last, an empty code
    entry("A001", "2026-12-17", {}, "99", nullptr);  // after the date
    EXPECT_EQ(writeBalanceFile(db(), owner(), kDay, file("Fin")), 4);
    EXPECT_EQ(bytes(file("Fin.txt")), golden("balance.txt"));
    EXPECT_EQ(balanceDefaultPath(kDay), file("Fin_Exp16122026"));
}

class DepositFiles : public LedgerFiles {
protected:
    static void SetUpTestSuite() {
        LedgerFiles::SetUpTestSuite();
        clear({"PARTYTRN", "PARTYMST"});
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, SHORTNM, GROUPCODE, MARGINACCOUNT) VALUES "
            "('K1', 'S1', 'Sundry Debtors/Creditors', 'MK'), ('K2', 'S1', 'Sundry Debtors/Creditors', NULL), "
            "('K3', NULL, 'Sundry Debtors/Creditors', 'MK'), ('MK', NULL, 'Margin Accounts', NULL), ('K4', NULL, 'Sundry Debtors/Creditors', NULL)");
        const auto row = [](const char* party, const char* day, const char* debit, const char* credit, const QVariant& narr,
                            const QVariant& scrip, const QVariant& bill, const QVariant& valueDate) {
            sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT, NARR, SCRIPCD, BILLNO, VALUE_DATE) VALUES "
                "(?, CAST(? AS date), CAST(? AS numeric), CAST(? AS numeric), ?, ?, ?, CAST(? AS date))",
                {party, day, debit ? QVariant(debit) : QVariant(), credit ? QVariant(credit) : QVariant(), narr, scrip, bill, valueDate});
        };
        // K1's ledger is square after the day before's margin transfer of 5000, which is added
        // back; the margin debit of the last margin day (16-12) is added back too, an older one not.
        row("K1", "2026-12-10", nullptr, "5000", {}, {}, {}, {});
        row("K1", "2026-12-15", "5000", nullptr, "Trf. To Margin A/c", "F&OMT", {}, {});
        row("K1", "2026-12-16", "200", nullptr, {}, "F&OMAR", "F&OMarg", "2026-12-16");
        row("K1", "2026-12-14", "70", nullptr, {}, "F&OMAR", "F&OMarg", "2026-12-14");
        row("K2", "2026-12-01", nullptr, "1250.75", {}, {}, {}, {});
        row("K3", "2026-12-01", "0.5", nullptr, {}, {}, {}, {});
        row("MK", "2026-12-01", nullptr, "300", {}, {}, {}, {});
        row("K4", "2026-12-01", "40", "40", {}, {}, {}, {});  // square: no line
    }
};

TEST_F(DepositFiles, AddBackRuleByAccountCode) {
    DepositRequest r{kDay, kDay.addDays(-1), false, true, false, false};
    qint64 seen = 0;
    EXPECT_EQ(writeDepositFile(db(), owner(), r, file("dep"), [&](qint64 n) { seen = n; }), 3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(bytes(file("dep.txt")), golden("deposit.txt"));
}

TEST_F(DepositFiles, ShortNamesSumAndEachAccountNamingAMarginAccountGetsItsBalance) {
    const auto lines = [this](const DepositRequest& r) {
        writeDepositFile(db(), owner(), r, file("dep"));
        const QByteArray b = bytes(file("dep.txt"));
        EXPECT_TRUE(b.startsWith("\xFF\xFE"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2)
            .split("\r\n", Qt::SkipEmptyParts);
    };
    // Short: K1 and K2 under S1; K3 has no short name and writes no line, but its row counts.
    DepositRequest r{kDay, kDay.addDays(-1), true, true, true, false};
    EXPECT_EQ(writeDepositFile(db(), owner(), r, file("dep")), 4);
    EXPECT_EQ(lines(r), (QStringList{"K1,300", "K3,300", "S1,6180.75"}));
    // Without "Exclude Margin" the margin debits stay in.
    r = {kDay, kDay.addDays(-1), false, false, false, false};
    EXPECT_EQ(lines(r), (QStringList{"K1,4730", "K2,1250.75", "K3,-0.5"}));
    // The exclusion rule leaves the margin entries and transfers out instead.
    EXPECT_TRUE(depositExclusionRule("MERIDO SECURITIES"));
    EXPECT_FALSE(depositExclusionRule("Merido"));
    r = {kDay, kDay.addDays(-1), false, true, true, true};
    EXPECT_EQ(lines(r), (QStringList{"K1,5000", "K2,1250.75", "K3,-0.5"}));
    r.excludeMargin = false;
    EXPECT_EQ(lines(r), (QStringList{"K1,-270", "K2,1250.75", "K3,-0.5"}));
}

}  // namespace
