/*
 * Calls the price imports directly, without a window, and compares their return value, their
 * messages and the rows they leave. Rows of other exchanges, letters or names are seeded first, so
 * that the tests show what an import replaces and what it must leave alone. Many tests run the
 * same file twice to prove that a repeated import does not double the day. The helpers turn rows
 * into strings joined by "|", so one comparison covers values, order and number of rows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "contracts_fixture.h"
#include "masters/contracts/imports/price_imports.h"
#include "platform/ui/messages.h"

using namespace contracts;

namespace {

// The same day as the text "15-03-2021" in req(). The two must stay equal, or the queries would
// look at a day that the imports do not write.
const QDate kDay(2021, 3, 15);

// The remaining members keep their defaults; a test that needs a mode such as expiryRate2 sets it
// on the returned request.
PriceImportRequest req(const QString& file, const QString& exchange = "NFO") {
    PriceImportRequest r;
    r.tradeDate = "15-03-2021";
    r.fileName = file;
    r.exchange = exchange;
    return r;
}

}  // namespace

class PriceImports : public ContractsDb {
protected:
    // Shows the day's prices of one exchange as name, strike, option type, close and expiry. A
    // null option type becomes "-", while a null expiry leaves the last part empty, so a seeded
    // row reads "FUTIDXOLD25MAR2021|0|-|1|".
    QStringList prices(const QString& exchange = "NFO") {
        return rows(QStringLiteral("SELECT CONTNAME, trim_scale(STRIKEPRICE), coalesce(OPTIONTYPE, '-'), trim_scale(CLOSPRICE), "
                                   "to_char(EXPIRYDATE, 'DD-MM-YYYY') FROM %1 WHERE WDATE = ? AND EXCHANGE = ? "
                                   "ORDER BY CONTNAME, STRIKEPRICE, OPTIONTYPE")
                        .arg(t("FODAILYPRICE")),
                    {kDay, exchange});
    }
    // Shows the day's closes under every exchange letter, since the tests check which letters an
    // import touches. A null letter becomes "-".
    QStringList closes() {
        return rows(QStringLiteral("SELECT SYMBOL, trim_scale(CLOSPRICE), coalesce(EXCHANGE, '-') FROM %1 WHERE WDATE = ? "
                                   "ORDER BY SYMBOL, EXCHANGE")
                        .arg(t("FOSYMBOLCLOSPRICE")),
                    {kDay});
    }
    // The close of 1 and the missing expiry mark the row as seeded: no price in the fixture files
    // used here comes out like that, so a row that survived is told from an imported one.
    void seedPrice(const QString& exchange, const QString& name = "FUTIDXOLD25MAR2021") {
        exec(QStringLiteral("INSERT INTO %1 (WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXCHANGE) VALUES (?, ?, 0, 1, ?)")
                 .arg(t("FODAILYPRICE")),
             {kDay, name, exchange});
    }
    // Here too the close of 1 tells a kept row from an imported one.
    void seedClose(const QString& symbol, const QString& letter) {
        exec(QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES (?, ?, 1, ?)").arg(t("FOSYMBOLCLOSPRICE")),
             {kDay, symbol, letter});
    }
};

// Both ways of reading the NSE contract file write the same prices, contracts and near-month lot
// sizes, and a second import of the day replaces the first.
class CnFoImport : public PriceImports, public ::testing::WithParamInterface<bool> {
protected:
    // True reads through CnMktImport_New and false through cnmktimport, with the same request, so
    // every expectation below holds for both.
    qint64 run(const QString& file, const QString& exchange = "NFO") {
        return GetParam() ? CnMktImport_New(ctx(), req(file, exchange)) : cnmktimport(ctx(), req(file, exchange));
    }
};

TEST_P(CnFoImport, WritesPricesContractsAndNearMonthLots) {
    ui::Recorder rec;
    // The near month is that of the earliest contract on or after the day: March 2021.
    exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
                        "('FUTIDXNIFTY25MAR2021', 'FUTIDX', 'NIFTY', '2021-03-25', 50, 'BFO')")
             .arg(t("CONTRACTS")));
    // NIFTY must go from 50 to 75 and keep its MTMVALPER of 12.5. INFY has no row here and must
    // get one, with 600 and 10.
    exec(QStringLiteral("INSERT INTO %1 (INSTRUMENT, LOTSIZE, MTMVALPER) VALUES ('NIFTY', 50, 12.5)").arg(t("FOMTMPER")));
    // The NFO row has to disappear with the import, and the SLB row has to stay.
    seedPrice("NFO");
    seedPrice("SLB");
    // The file gives 6 prices but 5 contracts, because the CE and PE prices at strike 14500 share
    // the name OPTIDXNIFTY25MAR2021.
    EXPECT_EQ(run(fixture("F_CN01_15032021.csv")), 5);  // distinct contracts
    EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"});
    const QStringList expected = {"FUTIDXNIFTY25MAR2021|0|-|14510.25|25-03-2021", "FUTSTKINFY25MAR2021|0|-|1380.4|25-03-2021",
                                  "FUTSTKINFY29APR2021|0|-|1385|29-04-2021",     "FUTSTKTCS31MAR2022|0|-|3100|31-03-2022",
                                  "OPTIDXNIFTY25MAR2021|14500|CE|121.35|25-03-2021", "OPTIDXNIFTY25MAR2021|14500|PE|98.5|25-03-2021"};
    EXPECT_EQ(prices(), expected);
    EXPECT_EQ(prices("SLB").size(), 1);  // another exchange's prices of the day stay
    // CE sorts before PE, so 120.1 belongs to the call and 0 to the put.
    EXPECT_EQ(rows(QStringLiteral("SELECT trim_scale(RATE_OPTION) FROM %1 WHERE STRIKEPRICE = 14500 ORDER BY OPTIONTYPE")
                       .arg(t("FODAILYPRICE"))),
              (QStringList{"120.1", "0"}));
    // A contract held under another exchange gets no second row, but the file's lot size.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTNAME, trim_scale(LOTSIZE), coalesce(EXCHANGE, 'NFO') FROM %1 ORDER BY 1")
                       .arg(t("CONTRACTS"))),
              (QStringList{"FUTIDXNIFTY25MAR2021|75|BFO", "FUTSTKINFY25MAR2021|600|NFO", "FUTSTKINFY29APR2021|600|NFO",
                           "FUTSTKTCS31MAR2022|300|NFO", "OPTIDXNIFTY25MAR2021|75|NFO"}));
    // Near month by year and month: TCS's March 2022 contract is not this March's.
    EXPECT_EQ(rows(QStringLiteral("SELECT INSTRUMENT, trim_scale(LOTSIZE), trim_scale(MTMVALPER) FROM %1 ORDER BY 1")
                       .arg(t("FOMTMPER"))),
              (QStringList{"INFY|600|10", "NIFTY|75|12.5"}));

    // The second run returns 5 again although it adds no contract: the count is that of the
    // contracts in the file, not of new rows.
    EXPECT_EQ(run(fixture("F_CN01_15032021.csv")), 5);
    EXPECT_EQ(prices(), expected);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 5);
}

TEST_P(CnFoImport, RefusedFilesChangeNothing) {
    // This row would be lost if an import deleted the day's prices before it had accepted the
    // file.
    seedPrice("NFO");
    {
        ui::Recorder rec;
        EXPECT_EQ(run(fixture("F_CN01_14032021.csv")), -1);
        EXPECT_EQ(rec.texts(), QStringList{"File Doesn't Belongs To Given Date"});
    }
    {
        ui::Recorder rec;
        EXPECT_EQ(run(fixture("F_CN01_bad_expiry.csv")), -1);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Line 4, field 4 (expiry date)")) << rec.texts()[0].toStdString();
    }
    {
        ui::Recorder rec;
        EXPECT_EQ(run(fixture("no_such_file.csv")), -1);
        EXPECT_EQ(rec.texts(), QStringList{"File Name is Missing or Invalid!"});
    }
    EXPECT_EQ(prices(), QStringList{"FUTIDXOLD25MAR2021|0|-|1|"});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(t("CONTRACTS"))), 0);
}

// Bool() gives false and true, so each CnFoImport test runs once per way of reading.
INSTANTIATE_TEST_SUITE_P(LoaderAndLineByLine, CnFoImport, ::testing::Bool());

TEST_F(PriceImports, CnFoLoaderRejectStopsWithTheLineAndKeepsPrices) {
    // A symbol longer than the staging column is a line the loader rejects.
    const QString file = fixtureAs("F_CN01_15032021.csv", "F_CN01_long.csv");
    // The line is appended to the renamed copy, so the fixture itself stays as it is for the other
    // tests. It comes after the file's six lines, which is why the message below names record 7.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("15-Mar-2021,FUTSTK,LONGSYMBOLXX,25-Mar-2021,0,FF,T1,1,0,0,0,0,0,0,0,0,0,0,1,T12,T13\r\n");
    // Closing writes the buffered line to disk before the loader reads the file.
    f.close();
    seedPrice("NFO");
    ui::Recorder rec;
    EXPECT_EQ(CnMktImport_New(ctx(), req(file)), -1);
    // The loader way gives two messages, first that it stopped and then which record was rejected.
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(rec.texts()[0], "import Aborted");
    EXPECT_TRUE(rec.texts()[1].contains("Record 7")) << rec.texts()[1].toStdString();
    // The one row left is the seeded one: the six good lines before the rejected one are not
    // imported, and the day's old prices are not deleted.
    EXPECT_EQ(prices().size(), 1);
}

TEST_F(PriceImports, MdFoBothWaysSkipLinesWithoutExpiry) {
    seedPrice("NFO");
    // The loader goes first. The future then has type FX, and after the second pass it has none,
    // so the second pass really replaced the rows and did not just leave them.
    for (bool loader : {true, false}) {
        ui::Recorder rec;
        const PriceImportRequest r = req(fixture("1503md.csv"));
        EXPECT_EQ(loader ? mdmktimport_New(ctx(), r) : mdmktimport(ctx(), r), 2);
        EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"});
        // Field 10 is the close; the loader way marks index futures FX.
        EXPECT_EQ(prices(), (QStringList{QStringLiteral("FUTIDXNIFTY25MAR2021|0|%1|121.35|25-03-2021").arg(loader ? "FX" : "-"),
                                         "OPTIDXNIFTY25MAR2021|14500|CE|11.5|25-03-2021"}));
    }
    // Only the line-by-line way reads the date from the file name.
    const QString other = fixtureAs("1503md.csv", "1403md.csv");
    ui::Recorder rec;
    // The new name says 14 March while the request still says 15 March.
    EXPECT_EQ(mdmktimport(ctx(), req(other)), -1);
    EXPECT_EQ(rec.texts(), QStringList{"File Does not Belong to given Date!"});
    EXPECT_EQ(mdmktimport_New(ctx(), req(other)), 2);
}

TEST_F(PriceImports, BhavcopyCsvAsksBeforeReplacing) {
    ui::Recorder rec;
    EXPECT_EQ(CSVFile_Import(ctx(), req(fixture("fo15MAR2021bhav.csv"))), 3);
    const QStringList expected = {"FUTIDXNIFTY25MAR2021|0|FX|14510.25|25-03-2021", "FUTSTKINFY25MAR2021|0|FX|1380.4|25-03-2021",
                                  "OPTIDXNIFTY25MAR2021|14500|CE|121.35|25-03-2021"};
    EXPECT_EQ(prices(), expected);
    rec.clear();
    // The No answers the question about importing again. The refusal returns -1, as an error does,
    // but shows no message beyond the question.
    rec.answer(QMessageBox::No);
    EXPECT_EQ(CSVFile_Import(ctx(), req(fixture("fo15MAR2021bhav.csv"))), -1);
    EXPECT_EQ(rec.texts(), QStringList{"Closing Rates Already imported for this date! Want to ReImport?"});
    rec.answer(QMessageBox::Yes);
    // After a Yes the day is replaced and not added to: the same three rows are there, not six.
    EXPECT_EQ(CSVFile_Import(ctx(), req(fixture("fo15MAR2021bhav.csv"))), 3);
    EXPECT_EQ(prices(), expected);

    rec.clear();
    EXPECT_EQ(CSVFile_Import(ctx(), req(fixture("fo15MAR2021bad.csv"))), -1);
    // Prices of the day exist, yet the line message stands alone, so the file is checked before
    // the user is asked about replacing them.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Line 3, field 9 (closing price)")) << rec.texts()[0].toStdString();
    EXPECT_EQ(prices(), expected);
    rec.clear();
    EXPECT_EQ(CSVFile_Import(ctx(), req(fixtureAs("fo15MAR2021bhav.csv", "fo16MAR2021bhav.csv"))), -1);
    // The date in the name is checked before the question as well, as no question was recorded.
    EXPECT_EQ(rec.texts(), QStringList{"File Does not Belong to given Date!"});
}

TEST_F(PriceImports, CashCnWritesTheExchangeLetterOncePerSymbol) {
    seedClose("OLD", "S");
    seedClose("OLD", "B");
    ui::Recorder rec;
    // The exchange SLB writes the letter S. The old S row goes and the old B row stays, so the two
    // symbols of the file make three rows in all.
    EXPECT_EQ(cncashimport(ctx(), req(fixture("cash_cn.csv"), "SLB")), 2);
    EXPECT_EQ(closes(), (QStringList{"INFY|1380.4|S", "OLD|1|B", "TCS|3100|S"}));
    EXPECT_EQ(cncashimport(ctx(), req(fixture("cash_cn.csv"), "SLB")), 2);
    EXPECT_EQ(closes().size(), 3);
}

TEST_F(PriceImports, CashMdReplacesOnlyLetterN) {
    exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE) VALUES ('FUTSTKINFY25MAR2021', 'FUTSTK', "
                        "'INFY', '2021-03-25'), ('FUTSTKWIPRO15MAR2021', 'FUTSTK', 'WIPRO', '2021-03-15')")
             .arg(t("CONTRACTS")));
    // WIPRO has both a contract and this row expiring on the day itself, and it ends with a close
    // of 0.
    exec(QStringLiteral("INSERT INTO %1 (TRADE_DATE, SYMBOL, EXPIRYDATE) VALUES (?, 'WIPRO', ?)").arg(t("SLBTRNMAST")), {kDay, kDay});
    seedClose("OLD", "");
    seedClose("SENSEX", "B");
    ui::Recorder rec;
    // The return value is not the number of rows written: 5 lines are read, but only INFY and
    // WIPRO, the symbols of the seeded contracts, get a close. With no contracts seeded the same
    // file writes none, as the "cash MD" case at the end expects.
    EXPECT_EQ(mdcashimport(ctx(), req(fixture("cash_md.csv"))), 5);  // every line read
    EXPECT_EQ(rec.texts(), QStringList{"Closing Rate File Successfully Imported"});
    // The imported rows have no letter and show as "-". OLD is gone, while SENSEX under B is kept.
    EXPECT_EQ(closes(), (QStringList{"INFY|1380.4|-", "SENSEX|1|B", "WIPRO|0|-"}));
}

TEST_F(PriceImports, Ps03NamesSlbPricesAsStockFutures) {
    // Of the two seeded SLB rows the import must remove the SLBSTK one, whose contract comes back
    // as FUTSTKINFY25MAR2021, and leave the FUTIDX one at its close of 1.
    seedPrice("SLB", "SLBSTKINFY25MAR2021");
    seedPrice("SLB", "FUTIDXNIFTY25MAR2021");
    ui::Recorder rec;
    EXPECT_EQ(ps03import(ctx(), req(fixture("ps03.csv"), "SLB")), 2);
    EXPECT_EQ(rec.texts(), QStringList{"File Imported Successfully!"});
    EXPECT_EQ(prices("SLB"), (QStringList{"FUTIDXNIFTY25MAR2021|0|-|1|", "FUTSTKINFY25MAR2021|0|-|1380.5|25-03-2021",
                                          "FUTSTKTCS25MAR2021|0|-|0|25-03-2021"}));
    // The FUTSTK rows written by the first run are replaced too, so there are still three rows.
    EXPECT_EQ(ps03import(ctx(), req(fixture("ps03.csv"), "SLB")), 2);
    EXPECT_EQ(prices("SLB").size(), 3);
    rec.clear();
    EXPECT_EQ(ps03import(ctx(), req(fixture("F_CN01_15032021.csv"), "SLB")), -1);  // no SLB line at all
    // A file with nothing to import must not cost the day its prices, so the rows are still there
    // after the -1.
    EXPECT_EQ(prices("SLB").size(), 3);
}

TEST_F(PriceImports, MarketWatchTakesTheLatestSnapshotByTime) {
    ui::Recorder rec;
    const QString file = fixture("mw_15MAR2021.csv");
    // This import takes date and file directly instead of a request and writes to
    // FODAILYPRICE_NEW, so prices() cannot be used to check it.
    EXPECT_EQ(RateImport_New(ctx(), "15-03-2021", file), 2);
    const QString sql = QStringLiteral("SELECT CONTNAME, trim_scale(STRIKEPRICE), OPTIONTYPE, trim_scale(CLOSPRICE), trim_scale(LTP) "
                                       "FROM %1 WHERE WDATE = ? ORDER BY CONTNAME")
                            .arg(t("FODAILYPRICE_NEW"));
    // The option has a CLOSPRICE of 0 but an LTP of 55.5, so a mix-up of the two columns would
    // show here; in the future's row both are 101.
    const QStringList expected = {"FUTIDXNIFTY25MAR2021|0|FX|101|101", "OPTIDXNIFTY25MAR2021|14500|CE|0|55.5"};
    EXPECT_EQ(rows(sql, {kDay}), expected);
    EXPECT_EQ(RateImport_New(ctx(), "15-03-2021", file), 2);
    EXPECT_EQ(rows(sql, {kDay}), expected);
    rec.clear();
    EXPECT_EQ(RateImport_New(ctx(), "16-03-2021", file), -1);
    EXPECT_EQ(rec.texts(), QStringList{"File Dosn't Belongs To Given Date"});
}

TEST_F(PriceImports, BseBhavcopyModes) {
    ui::Recorder rec;
    PriceImportRequest r = req(fixture("bse_bhav.csv"), "BFO");
    EXPECT_EQ(CSVFile_Import_bse(ctx(), r), 6);
    // Futures carry the types of the BSE contract import.
    EXPECT_EQ(prices("BFO"),
              (QStringList{"FUTIDXSENSEX25MAR2021|0|FX|50000.5|25-03-2021", "FUTSTKRELIANCE25MAR2021|0|FX|2000|25-03-2021",
                           "FUTSTKTCS15MAR2021|0|FX|3100|15-03-2021", "OPTIDXSENSEX25MAR2021|50000|CE|300|25-03-2021",
                           "OPTSTKRELIANCE29APR2021|2000|PE|40|29-04-2021", "OPTSTKTCS15MAR2021|3000|CE|100|15-03-2021"}));

    // Expiry Rate II: one close per symbol expiring today; a second run replaces it.
    r.expiryRate2 = true;
    EXPECT_EQ(CSVFile_Import_bse(ctx(), r), 6);
    rec.answer(QMessageBox::Yes);
    EXPECT_EQ(CSVFile_Import_bse(ctx(), r), 6);
    // TCS is the only symbol above with contracts expiring on 15 March. Its close in this mode is
    // 3090 and not the 3100 of its future, so the figure comes from elsewhere in the file. The B
    // is the letter for BFO.
    EXPECT_EQ(closes(), QStringList{"TCS|3090|B"});
    EXPECT_EQ(prices("BFO").size(), 6);

    // On the expiry day: the closes of the futures that expire today.
    r.expiryRate2 = false;
    r.expiryDayBse = true;
    rec.clear();
    rec.answer(QMessageBox::Yes);
    // This mode returns 0 although it sets a close: the 3090 of the mode before becomes 3100, the
    // price of FUTSTKTCS15MAR2021.
    EXPECT_EQ(CSVFile_Import_bse(ctx(), r), 0);
    EXPECT_EQ(rec.texts(), (QStringList{"Closing Rates Already imported for this date! Want to ReImport?",
                                        "Expiry Date Closing Price Successfully Imported"}));
    EXPECT_EQ(closes(), QStringList{"TCS|3100|B"});
}

TEST_F(PriceImports, McxBhavcopyBothLayoutsAndExpiryRate) {
    ui::Recorder rec;
    PriceImportRequest r = req(fixture("mcx_bhav.csv"), "MFO");
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), r), 4);
    EXPECT_EQ(prices("MFO"), (QStringList{"FUTCOMGOLD05APR2021|0|FX|44900|05-04-2021", "FUTCOMGOLD15MAR2021|0|FX|44850|15-03-2021",
                                          "FUTCOMSILVER15MAR2021|0|FX|66000|15-03-2021",
                                          "OPTFUTGOLD15MAR2021|45000|CE|500|15-03-2021"}));
    // The underlying's close is its expiring future's, not an option's premium.
    r.expiryRateMfo = true;
    // GOLD and SILVER have futures expiring on the day, so two closes are added. GOLD takes 44850
    // from its March future, not 44900 from the April one or 500 from the option. The next run
    // finds both closes there and adds none.
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), r), 2);
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), r), 0);
    EXPECT_EQ(closes(), (QStringList{"GOLD|44850|M", "SILVER|66000|M"}));

    rec.clear();
    rec.answer(QMessageBox::Yes);
    // The second layout is told from the same function by the file given to it. Its two prices
    // take the place of the four MFO prices of the day.
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), req(fixture("MS15032021.csv"), "MFO")), 2);
    EXPECT_EQ(prices("MFO"), (QStringList{"FUTCOMGOLD05APR2021|0|FX|44900|05-04-2021", "OPTFUTGOLD05APR2021|45000|PE|300|05-04-2021"}));
}

TEST_F(PriceImports, DeleteForTheDayTakesOnlyWhatTheTypeImports) {
    seedPrice("NFO");
    seedPrice("SLB");
    seedClose("A", "");
    seedClose("B", "B");
    // The return value is the number of rows deleted. A cash file type clears closes and spares
    // letter B.
    EXPECT_EQ(deleteForTheDay(ctx(), PriceFileType::MdCash, req(""), false), 1);
    EXPECT_EQ(closes(), QStringList{"B|1|B"});
    // For a contract file the request's exchange sets the limit: the SLB price goes and the NFO
    // price stays.
    EXPECT_EQ(deleteForTheDay(ctx(), PriceFileType::CnFo, req("", "SLB"), false), 1);
    EXPECT_EQ(prices().size(), 1);
}

// The underlying closes of the MCX expiry mode are only added: a symbol that has its close of the
// day keeps it.
TEST_F(PriceImports, McxExpiryRateKeepsTheDaysCloses) {
    seedClose("GOLD", "M");
    ui::Recorder rec;
    PriceImportRequest r = req(fixture("mcx_bhav.csv"), "MFO");
    r.expiryRateMfo = true;
    // Only SILVER is counted, because GOLD keeps its seeded 1 instead of taking 44850 from the
    // file.
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), r), 1);
    EXPECT_EQ(closes(), (QStringList{"GOLD|1|M", "SILVER|66000|M"}));
    rec.clear();
    EXPECT_EQ(CSVFile_Import_mcx(ctx(), r), 0);
    // Adding nothing is not an error: the run returns 0 and still reports success.
    EXPECT_EQ(rec.texts(), QStringList{"Closing Price Successfully Imported"});
    EXPECT_EQ(closes(), (QStringList{"GOLD|1|M", "SILVER|66000|M"}));
}

// A plain TEST without the fixture, as building the name needs no database. A folder with or
// without a closing slash must give exactly one separator before the name, and an empty folder
// still gives a leading one.
TEST(DefaultFileName, FolderSeparatorAndDate) {
    const QString sep = QDir::separator();
    const struct {
        QString folder;
        QString name;
    } cases[] = {{"/data/fo", QDir::toNativeSeparators("/data/fo") + sep + "F_CN01_15032021.Csv"},
                 {"/data/fo/", QDir::toNativeSeparators("/data/fo") + sep + "F_CN01_15032021.Csv"},
                 {"", sep + "F_CN01_15032021.Csv"}};
    for (const auto& c : cases) EXPECT_EQ(defaultContractFileName(c.folder, "15-03-2021"), c.name) << c.folder.toStdString();
}

// The window's Import action without the window: each choice runs its own import or deletion.
TEST_F(PriceImports, ClosingPriceImportRunsWhatTheWindowChose) {
    const QString imported = "Closing Price Successfully Imported";
    // Each case changes only the members that lead to its import: the exchange alone for BSE and
    // MCX, ltpRates for LTP, and the file type for most others. The two MD cases return the same
    // count and message, so only the future's option type, FX or none, tells which way ran.
    const struct {
        const char* name;
        std::function<void(PriceImportRequest&)> choose;
        qint64 result;
        QStringList texts;
        QString sql;  // a query whose rows tell which way ran, with the expected rows
        QStringList rows;
    } cases[] = {
        {"delete", [](PriceImportRequest& r) { r.deleteForTheDay = true; r.fileType = PriceFileType::MdCash; }, 1,
         {"Closing Price Successfully Deleted"}, "SELECT count(*) FROM {o}.FOSYMBOLCLOSPRICE", {"0"}},
        {"BSE", [](PriceImportRequest& r) { r.exchange = "BFO"; r.fileName = fixture("bse_bhav.csv"); }, 6, {imported},
         "SELECT DISTINCT EXCHANGE FROM {o}.FODAILYPRICE", {"BFO"}},
        {"MCX", [](PriceImportRequest& r) { r.exchange = "MFO"; r.fileName = fixture("mcx_bhav.csv"); }, 4, {imported},
         "SELECT DISTINCT EXCHANGE FROM {o}.FODAILYPRICE", {"MFO"}},
        {"LTP", [](PriceImportRequest& r) { r.ltpRates = true; r.fileName = fixture("mw_15MAR2021.csv"); }, 2, {imported},
         "SELECT count(*) FROM {o}.FODAILYPRICE_NEW", {"2"}},
        {"MD loader", [](PriceImportRequest& r) { r.fileType = PriceFileType::MdFo; r.fileName = fixture("1503md.csv"); }, 2,
         {imported}, "SELECT OPTIONTYPE FROM {o}.FODAILYPRICE WHERE CONTNAME LIKE 'FUT%'", {"FX"}},
        {"MD line by line",
         [](PriceImportRequest& r) { r.fileType = PriceFileType::MdFo; r.usingLoader = false; r.fileName = fixture("1503md.csv"); },
         2, {imported}, "SELECT coalesce(OPTIONTYPE, '-') FROM {o}.FODAILYPRICE WHERE CONTNAME LIKE 'FUT%'", {"-"}},
        {"CN", [](PriceImportRequest& r) { r.fileType = PriceFileType::CnFo; r.fileName = fixture("F_CN01_15032021.csv"); }, 5,
         {imported}, "SELECT count(*) FROM {o}.CONTRACTS", {"5"}},
        {"PS03", [](PriceImportRequest& r) { r.fileType = PriceFileType::Ps03; r.exchange = "SLB"; r.fileName = fixture("ps03.csv"); },
         2, {"File Imported Successfully!"}, "SELECT DISTINCT EXCHANGE FROM {o}.FODAILYPRICE", {"SLB"}},
        {"cash CN", [](PriceImportRequest& r) { r.fileType = PriceFileType::CnCash; r.fileName = fixture("cash_cn.csv"); }, 2,
         {imported}, "SELECT DISTINCT EXCHANGE FROM {o}.FOSYMBOLCLOSPRICE", {"N"}},
        {"cash MD", [](PriceImportRequest& r) { r.fileType = PriceFileType::MdCash; r.fileName = fixture("cash_md.csv"); }, 5,
         {"Closing Rate File Successfully Imported"}, "SELECT count(*) FROM {o}.FOSYMBOLCLOSPRICE", {"0"}},
        {"CSV", [](PriceImportRequest& r) { r.fileType = PriceFileType::Csv; r.fileName = fixture("fo15MAR2021bhav.csv"); }, 3,
         {imported}, "SELECT count(*) FROM {o}.FODAILYPRICE", {"3"}},
        {"SLB", [](PriceImportRequest& r) { r.fileType = PriceFileType::SlbmBc; }, -1,
         {"There is no import for the file type SLBM_BC (SLB Mkt). Nothing was imported."},
         "SELECT count(*) FROM {o}.FODAILYPRICE", {"0"}},
    };
    for (const auto& c : cases) {
        // The framework calls SetUp once per test and not per case, so it is called again here to
        // start each case with empty tables.
        SetUp();
        // Gives the "delete" case the one row whose removal it counts.
        seedClose("OLD", "");
        // A new request per case keeps the choices of one case, such as deleteForTheDay, out of
        // the next.
        PriceImportRequest r = req(QString());
        c.choose(r);
        ui::Recorder rec;
        EXPECT_EQ(runClosingPriceImport(ctx(), r), c.result) << c.name;
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        // {o} stands for the schema, which is only known at run time and so cannot be written into
        // the table of cases.
        EXPECT_EQ(rows(QString(c.sql).replace("{o}", owner())), c.rows) << c.name;
    }
}
