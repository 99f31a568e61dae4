/*
 * Runs contract imports against a real database and checks what each run leaves behind: the return
 * value, the messages caught by a ui::Recorder and the rows in CONTRACTS. The return value counts
 * contracts added, so a rewritten lot size does not raise it, and -1 means the run was refused or
 * failed. Several tests repeat the same steps with the loader and with the line by line reader,
 * because both must give the same result. The fixture empties CONTRACTS before a test, not between
 * the rounds of such a loop, so a loop whose rounds add rows deletes them itself.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "contracts_fixture.h"
#include "common/day_lock.h"
#include "masters/contracts/imports/contract_imports.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

using namespace contracts;

namespace {

ContractImportRequest req(const QString& file, const QString& exchange, bool loader = true) {
    ContractImportRequest r;
    r.exchange = exchange;
    r.usingLoader = loader;
    r.date = "15-03-2021";
    r.fileName = file;
    return r;
}

}  // namespace

class ContractImports : public ContractsDb {
protected:
    // A NULL exchange reads as NFO here, so rows stored either way compare equal. trim_scale turns
    // a lot such as 75.00 into 75, and the order is exchange, contract name, instrument type,
    // which the expected lists must follow.
    QStringList contractRows() {
        return rows(QStringLiteral("SELECT coalesce(EXCHANGE, 'NFO'), INSTRUMENT_TYPE, SYMBOL, CONTNAME, "
                                   "to_char(EXPIRYDATE, 'DD-MM-YYYY'), trim_scale(LOTSIZE) FROM %1 ORDER BY 1, 4, 2")
                        .arg(t("CONTRACTS")));
    }
};

TEST_F(ContractImports, NseLoaderAndLineByLineGiveTheSameRows) {
    const QStringList expected = {"NFO|FUTIDX|NIFTY|FUTIDXNIFTY25MAR2021|25-03-2021|75",
                                  "NFO|FUTSTK|INFY|FUTSTKINFY29APR2021|29-04-2021|600",
                                  "NFO|OPTIDX|NIFTY|OPTIDXNIFTY25MAR2021|25-03-2021|75",
                                  "NFO|OPTSTK|M&M|OPTSTKM&M29APR2021|29-04-2021|700"};
    for (bool loader : {true, false}) {
        // Without this the second round would find the first round's contracts and return 0
        // instead of 4.
        exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO", loader)), 4) << loader;
        // Checked before the repeat import, which runs while the same recorder is still in place.
        EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
        EXPECT_EQ(contractRows(), expected) << loader;
        // A second import adds nothing.
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO", loader)), 0);
        EXPECT_EQ(contractRows(), expected);
    }
}

// The first run goes through the loader and the second line by line, both asked for SLB. The
// second returns 0 only if it looks for known contracts under NFO, where the first stored them.
TEST_F(ContractImports, NseFileUnderAnotherExchangeIsNfoAndNeverDuplicated) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "SLB")), 4);
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "SLB", false)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE EXCHANGE = 'NFO'").arg(t("CONTRACTS"))), 4);
    // The total equals the NFO count, so no row was stored under SLB or with a NULL exchange.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 4);
    // Lower-case "bfo" is not the BSE reader.
    EXPECT_EQ(contractReaderFor("bfo", true), ContractReader::NseLoader);
    // The loader flag is only a wish: MFO gets its line by line reader even when the flag is true.
    EXPECT_EQ(contractReaderFor("MFO", true), ContractReader::McxLineByLine);
}

// The NSE file holds two contracts for 25 March and two for 29 April. With 25-03-2021 as the date
// only the April pair goes in; the loader run that follows returns 2, not 4, because it finds that
// pair already stored and adds the March one.
TEST_F(ContractImports, LineByLineAddsOnlyContractsExpiringAfterTheDate) {
    ui::Recorder rec;
    ContractImportRequest r = req(fixture("contracts_nse.csv"), "NFO", false);
    r.date = "25-03-2021";  // the March contracts expire on it: not added
    EXPECT_EQ(runContractImport(ctx(), r), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE EXPIRYDATE = '2021-03-25'").arg(t("CONTRACTS"))), 0);
    // ... while the loader adds every contract of the file.
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO")), 2);
}

TEST_F(ContractImports, ABadLineChangesNothing) {
    // The seeded row has lot 50, unlike the 75 of the good file. Finding exactly this row at the
    // end shows that a refused run leaves neither an added contract nor a changed lot.
    exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
                        "('FUTIDXNIFTY25MAR2021', 'FUTIDX', 'NIFTY', '2021-03-25', 50, 'NFO')")
             .arg(t("CONTRACTS")));
    for (bool loader : {true, false}) {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse_bad_lot.csv"), "NFO", loader)), -1);
        // An ASSERT, because the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Line 3, field 8 (lot size)")) << rec.texts()[0].toStdString();
    }
    EXPECT_EQ(contractRows(), QStringList{"NFO|FUTIDX|NIFTY|FUTIDXNIFTY25MAR2021|25-03-2021|50"});
    ui::Recorder rec;
    // A missing file gives the same -1 as a bad line; only the message tells the two apart.
    EXPECT_EQ(runContractImport(ctx(), req(fixture("missing.csv"), "NFO")), -1);
    EXPECT_EQ(rec.texts(), QStringList{"Missing or Invalid File!"});
}

TEST_F(ContractImports, QuotedNseLineLoads) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse_quoted.csv"), "NFO")), 1);
    EXPECT_EQ(contractRows(), QStringList{"NFO|FUTIDX|NIFTY|FUTIDXNIFTY25MAR2021|25-03-2021|75"});
}

TEST_F(ContractImports, BseProductsMapAndTheLargestLotWins) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_bse.csv"), "BFO")), 4);
    // The parentheses around the list are needed: the preprocessor splits macro arguments at
    // commas inside braces, so EXPECT_EQ would otherwise see five arguments.
    EXPECT_EQ(contractRows(), (QStringList{"BFO|FUTIDX|SENSEX|FUTIDXSENSEX25MAR2021|25-03-2021|10",
                                           "BFO|FUTSTK|RELI|FUTSTKRELI25MAR2021|25-03-2021|250",
                                           "BFO|OPTIDX|SENSEX|OPTIDXSENSEX25MAR2021|25-03-2021|15",
                                           "BFO|OPTSTK|TCS|OPTSTKTCS29APR2021|29-04-2021|100"}));
    // BSE contracts already stored count as known, so a repeat run adds none of the four.
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_bse.csv"), "BFO")), 0);
}

TEST_F(ContractImports, McxSkipsOtherLinesAndKeepsTheLastLot) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_mcx.csv"), "MFO")), 2);
    EXPECT_EQ(contractRows(), (QStringList{"MFO|FUTCOM|GOLD|FUTCOMGOLD05APR2021|05-04-2021|1",
                                           "MFO|OPTFUT|SILVER|OPTFUTSILVER05APR2021|05-04-2021|30"}));
}

TEST_F(ContractImports, ALoadOnAnotherWorkstationKeepsTheStagingTable) {
    // The lock has to be taken on a second connection. PostgreSQL grants an advisory lock again to
    // the session that already holds it, so a lock taken on the import's own connection would not
    // stop the import.
    QSqlDatabase other = secondConnection("contracts_other");
    // Held for the session, the lock outlasts any single transaction and is still there when the
    // import asks for it. The import must then give up with a message rather than wait.
    common::lockRun(other, owner(), common::stagingLockKey("CON_LOADER"), common::LockHold::Session);
    {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO")), -1);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Another workstation is loading")) << rec.texts()[0].toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 0);
    // Released before closing: the server drops a closed session's locks a moment later, and
    // the next test's import would meet it.
    db::execute(other, "SELECT pg_advisory_unlock_all()");
    db::closeConnection("contracts_other");
}

// Both NSE readers refuse, by line and field, what the contract columns cannot hold, and read
// quoted fields by one rule.
TEST_F(ContractImports, NseReadersCheckEveryLineAlike) {
    const struct {
        QString file;
        QString message;
    } refused[] = {
        {fixture("contracts_nse_wide_lot.csv"),
         "Line 3, field 8 (lot size): \"123456789\" has more than 8 digits. Nothing was imported."},
        {fixtureWith("contracts_nse.csv", 2, 2, '\0'), "Line 2, field 3 (symbol): it holds a control character. Nothing was imported."},
        {fixtureWith("contracts_nse.csv", 2, 2, '\t'), "Line 2, field 3 (symbol): it holds a control character. Nothing was imported."},
        {fixtureWith("contracts_nse.csv", 2, 2, '\\'),
         "Line 2, field 3 (symbol): \"N\\IFTY\" holds a quote or a backslash. Nothing was imported."},
        {fixture("contracts_nse_quoted_apostrophe.csv"),
         "Line 1, field 3 (symbol): \"NIF'TY\" holds a quote or a backslash. Nothing was imported."},
    };
    for (bool loader : {true, false}) {
        for (const auto& c : refused) {
            ui::Recorder rec;
            EXPECT_EQ(runContractImport(ctx(), req(c.file, "NFO", loader)), -1) << c.file.toStdString();
            EXPECT_EQ(rec.texts(), QStringList{c.message}) << loader;
        }
        // Checked after all the refused files of the round, so one row left by any of them fails
        // here. The quoted file then loads, which shows that quotes around a field are accepted
        // although a quote inside the symbol is not.
        EXPECT_EQ(contractRows(), QStringList());
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse_quoted.csv"), "NFO", loader)), 1);
        EXPECT_EQ(contractRows(), QStringList{"NFO|FUTIDX|NIFTY|FUTIDXNIFTY25MAR2021|25-03-2021|75"}) << loader;
        // The next round expects an empty table after its refused files and one contract added by
        // the quoted file.
        exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
    }
}

// New contracts go in with their lot size; of the known ones only those whose lot size differs
// are written.
TEST_F(ContractImports, KnownContractsAreRewrittenOnlyWhereTheLotSizeDiffers) {
    exec(QStringLiteral("CREATE TABLE %1 (CONTNAME varchar(30))").arg(t("LOT_WRITES")));
    exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO %2 VALUES "
                        "(NEW.CONTNAME); RETURN NEW; END $$")
             .arg(t("NOTE_LOT_WRITE"), t("LOT_WRITES")));
    // A row trigger for UPDATE fires even when the new values equal the old ones, so a needless
    // rewrite of an unchanged lot would be noted too. Inserts do not fire it.
    exec(QStringLiteral("CREATE TRIGGER note_lot_write AFTER UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION %2()")
             .arg(t("CONTRACTS"), t("NOTE_LOT_WRITE")));
    for (bool loader : {true, false}) {
        exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
        exec(QStringLiteral("DELETE FROM %1").arg(t("LOT_WRITES")));
        // One known contract has the file's lot, 75, and the other has 50. The run should add the
        // two missing contracts and return 2, and write only the option, from 50 to 75.
        exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
                            "('FUTIDXNIFTY25MAR2021', 'FUTIDX', 'NIFTY', '2021-03-25', 75, 'NFO'), "
                            "('OPTIDXNIFTY25MAR2021', 'OPTIDX', 'NIFTY', '2021-03-25', 50, 'NFO')")
                 .arg(t("CONTRACTS")));
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO", loader)), 2);
        EXPECT_EQ(rows(QStringLiteral("SELECT CONTNAME FROM %1").arg(t("LOT_WRITES"))), QStringList{"OPTIDXNIFTY25MAR2021"})
            << loader;
        EXPECT_EQ(rows(QStringLiteral("SELECT CONTNAME, trim_scale(LOTSIZE) FROM %1 ORDER BY 1").arg(t("CONTRACTS"))),
                  (QStringList{"FUTIDXNIFTY25MAR2021|75", "FUTSTKINFY29APR2021|600", "OPTIDXNIFTY25MAR2021|75",
                               "OPTSTKM&M29APR2021|700"}));
    }
    // CONTRACTS is shared by the tests of the suite, so a trigger left on it would fire in later
    // ones.
    exec(QStringLiteral("DROP TRIGGER note_lot_write ON %1").arg(t("CONTRACTS")));
}

// The loader's control file and log keep the names the operator knows, but what the run reports
// is its own load, whatever another program leaves under those names in the same folder.
TEST_F(ContractImports, TheLoaderRunReportsItsOwnLoad) {
    {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO")), 4);
        // The control file is gone after a run, while the log stays for the operator to read.
        EXPECT_FALSE(programFolder().exists("CON_Loader.sql"));
        QFile log(programFolder().filePath("CON_Loader.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // simplified() folds line breaks and runs of blanks into single blanks, so the layout of
        // the log does not matter.
        EXPECT_TRUE(QString::fromLatin1(log.readAll()).simplified().contains("Total logical records rejected: 0"));
    }
    exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
    // mkdir fails where a file of that name exists, so the log of the first run has to go first.
    // Folders under both names can be neither written nor read as files, so the next run succeeds
    // only if it does not depend on them.
    QFile::remove(programFolder().filePath("CON_Loader.log"));
    ASSERT_TRUE(programFolder().mkdir("CON_Loader.sql") && programFolder().mkdir("CON_Loader.log"));
    {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO")), 4);
        EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
    }
    {
        // The staging table's symbol takes ten characters.
        ui::Recorder rec;
        // The folders are still in place, so the text about record 2 cannot come from a file named
        // CON_Loader.log.
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse_long_symbol.csv"), "NFO")), -1);
        ASSERT_EQ(rec.texts().size(), 2);
        EXPECT_EQ(rec.texts()[0], "import Aborted");
        EXPECT_TRUE(rec.texts()[1].startsWith("Record 2: Rejected")) << rec.texts()[1].toStdString();
    }
    // The program folder lasts for the whole suite, so these folders would otherwise be met by
    // later tests.
    programFolder().rmdir("CON_Loader.sql");
    programFolder().rmdir("CON_Loader.log");
}
