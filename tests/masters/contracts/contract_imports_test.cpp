#include <gtest/gtest.h>

#include "contracts_fixture.h"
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
        exec(QStringLiteral("DELETE FROM %1").arg(t("CONTRACTS")));
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO", loader)), 4) << loader;
        EXPECT_EQ(rec.texts(), QStringList{"File Successfully Imported"});
        EXPECT_EQ(contractRows(), expected) << loader;
        // A second import adds nothing.
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO", loader)), 0);
        EXPECT_EQ(contractRows(), expected);
    }
}

TEST_F(ContractImports, NseFileUnderAnotherExchangeIsNfoAndNeverDuplicated) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "SLB")), 4);
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "SLB", false)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE EXCHANGE = 'NFO'").arg(t("CONTRACTS"))), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 4);
    // Lower-case "bfo" is not the BSE reader.
    EXPECT_EQ(contractReaderFor("bfo", true), ContractReader::NseLoader);
    EXPECT_EQ(contractReaderFor("MFO", true), ContractReader::McxLineByLine);
}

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
    exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
                        "('FUTIDXNIFTY25MAR2021', 'FUTIDX', 'NIFTY', '2021-03-25', 50, 'NFO')")
             .arg(t("CONTRACTS")));
    for (bool loader : {true, false}) {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse_bad_lot.csv"), "NFO", loader)), -1);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Line 3, field 8 (lot size)")) << rec.texts()[0].toStdString();
    }
    EXPECT_EQ(contractRows(), QStringList{"NFO|FUTIDX|NIFTY|FUTIDXNIFTY25MAR2021|25-03-2021|50"});
    ui::Recorder rec;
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
    EXPECT_EQ(contractRows(), (QStringList{"BFO|FUTIDX|SENSEX|FUTIDXSENSEX25MAR2021|25-03-2021|10",
                                           "BFO|FUTSTK|RELI|FUTSTKRELI25MAR2021|25-03-2021|250",
                                           "BFO|OPTIDX|SENSEX|OPTIDXSENSEX25MAR2021|25-03-2021|15",
                                           "BFO|OPTSTK|TCS|OPTSTKTCS29APR2021|29-04-2021|100"}));
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_bse.csv"), "BFO")), 0);
}

TEST_F(ContractImports, McxSkipsOtherLinesAndKeepsTheLastLot) {
    ui::Recorder rec;
    EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_mcx.csv"), "MFO")), 2);
    EXPECT_EQ(contractRows(), (QStringList{"MFO|FUTCOM|GOLD|FUTCOMGOLD05APR2021|05-04-2021|1",
                                           "MFO|OPTFUT|SILVER|OPTFUTSILVER05APR2021|05-04-2021|30"}));
}

TEST_F(ContractImports, ALoadOnAnotherWorkstationKeepsTheStagingTable) {
    QSqlDatabase other = secondConnection("contracts_other");
    db::execute(other, "SELECT pg_advisory_lock(hashtext(?), hashtext('CON_LOADER'))", {QStringLiteral("loader:") + owner()});
    {
        ui::Recorder rec;
        EXPECT_EQ(runContractImport(ctx(), req(fixture("contracts_nse.csv"), "NFO")), -1);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Another workstation is loading")) << rec.texts()[0].toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 0);
    db::closeConnection("contracts_other");
}
