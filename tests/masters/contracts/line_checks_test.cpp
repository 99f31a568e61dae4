/*
 * Runs contract and price imports on fixtures that have a tab put into one field, and checks that
 * each run is refused whole. The two helper lambdas, and one written out in the table, bring
 * functions with different requests to one signature that takes just the file, so one loop can run
 * them all. Each case expects -1, a single message naming line and field, and four empty tables.
 */
#include <gtest/gtest.h>

#include <functional>

#include "contracts_fixture.h"
#include "masters/contracts/imports/contract_imports.h"
#include "masters/contracts/imports/price_imports.h"
#include "platform/ui/messages.h"

using namespace contracts;

class LineChecks : public ContractsDb {};

// A tab in a line that an import reads is refused by line and field, whether the field is read
// or only carried along to the staging table; nothing is written.
TEST_F(LineChecks, EveryImportRefusesControlCharacters) {
    using Run = std::function<qint64(const QString& file)>;
    // The inner lambda captures by value because it is called from the table long after price()
    // has returned.
    const auto price = [](qint64 (*import)(const ImportContext&, const PriceImportRequest&), const char* exchange) -> Run {
        return [=](const QString& file) {
            PriceImportRequest r;
            r.tradeDate = "15-03-2021";
            r.fileName = file;
            r.exchange = exchange;
            return import(ctx(), r);
        };
    };
    // Both ways of reading a contract file go through runContractImport; the loader flag picks
    // one.
    const auto contract = [](const char* exchange, bool loader) -> Run {
        return [=](const QString& file) {
            ContractImportRequest r;
            r.exchange = exchange;
            r.usingLoader = loader;
            r.date = "15-03-2021";
            r.fileName = file;
            return runContractImport(ctx(), r);
        };
    };
    const struct {
        const char* file;
        int line, field;  // where the tab goes: line from 1, field from 0
        Run run;
    } cases[] = {
        {"contracts_nse.csv", 2, 2, contract("NFO", true)},
        {"contracts_nse.csv", 4, 20, contract("NFO", false)},
        {"contracts_bse.csv", 1, 20, contract("BFO", true)},
        {"contracts_mcx.csv", 3, 4, contract("MFO", false)},
        {"F_CN01_15032021.csv", 2, 6, price(CnMktImport_New, "NFO")},
        {"F_CN01_15032021.csv", 3, 2, price(cnmktimport, "NFO")},
        {"1503md.csv", 2, 2, price(mdmktimport_New, "NFO")},
        {"1503md.csv", 2, 5, price(mdmktimport, "NFO")},
        {"fo15MAR2021bhav.csv", 3, 1, price(CSVFile_Import, "NFO")},
        {"cash_cn.csv", 2, 2, price(cncashimport, "NFO")},
        {"cash_md.csv", 1, 1, price(mdcashimport, "NFO")},
        {"ps03.csv", 2, 9, price(ps03import, "SLB")},
        {"mw_15MAR2021.csv", 2, 2, [](const QString& file) { return RateImport_New(ctx(), "15-03-2021", file); }},
        {"bse_bhav.csv", 2, 6, price(CSVFile_Import_bse, "BFO")},
        {"mcx_bhav.csv", 2, 5, price(CSVFile_Import_mcx, "MFO")},
        {"MS15032021.csv", 3, 3, price(CSVFile_Import_mcx, "MFO")},
    };
    for (const auto& c : cases) {
        ui::Recorder rec;
        EXPECT_EQ(c.run(fixtureWith(c.file, c.line, c.field, '\t')), -1) << c.file;
        ASSERT_EQ(rec.texts().size(), 1) << c.file;
        const QString text = rec.texts()[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral("Line %1, field %2").arg(c.line).arg(c.field + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains("control character")) << text.toStdString();
        // The tables are not emptied between cases, so a row written by one import would also fail
        // the cases after it.
        for (const char* table : {"CONTRACTS", "FODAILYPRICE", "FODAILYPRICE_NEW", "FOSYMBOLCLOSPRICE"})
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t(table))), 0) << c.file << " " << table;
    }
}
