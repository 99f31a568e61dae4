// The position files for Tessal, SPAN and the trading terminal, against their golden files.
#include "outside_fixture.h"

#include "exports/outside/ft_position_file.h"
#include "exports/outside/span_file.h"
#include "exports/outside/tessal_files.h"

namespace {

using namespace outsidetest;
using namespace outside;

const QDate kDay(2026, 12, 16);

class PositionFiles : public OutsideSuite {
protected:
    // A trade of the book: client, instrument, symbol, contract, option type, strike, quantity,
    // original client id, exchange; expiring 31-12-2026, traded 10-12-2026 unless given.
    static void trade(const QString& client, const QString& instrument, const QString& symbol, const QString& contract,
                      const QVariant& option, const QVariant& strike, int qty, const QVariant& org = {},
                      const QString& exchange = "NFO", const QString& status = "11", const QDate& expiry = QDate(2026, 12, 31),
                      const QVariant& userId = {}) {
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, TRN_QTY, ORGCLIENTID, EXCHANGE, "
                "TRADESTATUS, EXPIRYDATE, TRADE_DATE, USERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-12-10', ?)",
            {client, instrument, symbol, contract, option, strike, qty, org, exchange, status, expiry, userId});
    }
    static void price(const QDate& day, const QString& contract, const QVariant& option, const QVariant& strike, const QString& close) {
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, OPTIONTYPE, STRIKEPRICE, CLOSPRICE, EXCHANGE) VALUES (?, ?, ?, ?, CAST(? AS numeric), 'NFO')",
            {day, contract, option, strike, close});
    }
};

TEST_F(PositionFiles, TessalPositionsOfOneExchangeWithTheirExclusions) {
    clear({"SLBTRNMAST", "FODAILYPRICE", "PARTYMST"});
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, SHORTNM, BRANCHIND, GROUPCLIENT) VALUES ('P1', 'PROA', 'PB', NULL), "
        "('L1', NULL, 'B1', NULL), ('X1', NULL, 'B1', NULL), ('X2', NULL, 'B1', NULL), ('H1', NULL, NULL, NULL), "
        "('G1', NULL, 'B1', 'GRP'), ('CM99', NULL, 'B1', NULL)");
    const QString fut = "FUTSTKINFY31DEC2026", opt = "OPTSTKINFY31DEC20261500CE";
    trade("L1", "FUTSTK", "INFY", fut, {}, {}, 100);
    trade("L1", "FUTSTK", "INFY", fut, {}, {}, -40);
    trade("L1", "OPTSTK", "INFY", opt, "CE", 1500, -50);
    trade("L1", "FUTSTK", "TCS", "FUTSTKTCS31DEC2026", {}, {}, 10);  // cancelled by the sale: no line
    trade("L1", "FUTSTK", "TCS", "FUTSTKTCS31DEC2026", {}, {}, -10);
    trade("L1", "FUTSTK", "INFY", fut, {}, {}, 70, {}, "NFO", "BF");                      // brought forward
    trade("L1", "FUTSTK", "INFY", fut, {}, {}, 70, {}, "NFO", "11", QDate(2026, 12, 15));  // expired
    trade("P1", "FUTSTK", "INFY", fut, {}, {}, 25, "TM01");
    trade("X1", "FUTSTK", "INFY", fut, {}, {}, 5);   // "X1, X2" leaves out X1 only
    trade("X2", "FUTSTK", "INFY", fut, {}, {}, 7);
    trade("H1", "FUTSTK", "INFY", fut, {}, {}, 9);   // no branch: the grid's BRANCH HO
    trade("G1", "FUTSTK", "INFY", fut, {}, {}, 3);   // the grid's GROUPCLIENT GRP
    trade("CM99", "FUTSTK", "INFY", fut, {}, {}, 4);  // the member's own clearing code
    trade("L1", "FUTIDX", "SENSEX", "SENSEXFUT31DEC2026", {}, {}, 2, {}, "BFO");  // the same contract by another name
    trade("L1", "FUTIDX", "SENSEX", "FUTIDXSENSEX31DEC2026", {}, {}, 3, {}, "BFO");  // no price anywhere
    price(kDay, fut, {}, {}, "1500.50");
    price(kDay, opt, "CE", 1500, "0.5");
    price(kDay.addDays(-1), fut, {}, {}, "1400");

    EXPECT_TRUE(closingRatesExist(db(), owner(), kDay));
    EXPECT_FALSE(closingRatesExist(db(), owner(), kDay.addDays(1)));
    PositionFileRequest r{kDay, kDay, "NFO", " PB ", "X1, X2", {{"BRANCH", "HO"}, {"GROUPCLIENT", "GRP"}, {"OTHER", "L1"}}, false, false};
    EXPECT_EQ(writePositionFile(db(), owner(), r, positionFilePath()), 4);
    EXPECT_EQ(positionFilePath(), file("nse.txt"));
    EXPECT_EQ(bytes(file("nse.txt")), golden("nse.txt"));

    // Another exchange: a position without a price row is written with price 0; positions alike
    // but for the contract's name follow that name.
    r.exchange = "BFO";
    writePositionFile(db(), owner(), r, file("bfo.txt"));
    EXPECT_EQ(bytes(file("bfo.txt")), ansi({"L1,FUTIDX,SENSEX,FUTIDXSENSEX31DEC2026,31-DEC-26,,,0,3,L1",
                                             "L1,FUTIDX,SENSEX,SENSEXFUT31DEC2026,31-DEC-26,,,0,2,L1"}));

    // The member's own trades with their exchange client id; the PRO branch gives the trading id.
    r = {kDay, kDay, "NFO", "PB", "", {}, true, true};
    writePositionFile(db(), owner(), r, file("pro.txt"));
    EXPECT_EQ(bytes(file("pro.txt")), ansi({"PROA,FUTSTK,INFY,FUTSTKINFY31DEC2026,31-DEC-26,,,1500.5,25,TM01,TM01"}));

    // An empty PRO branch code matches the clients without a branch; the clearing code a client
    // code of the "CLIENT" rows, bound as typed.
    r = {kDay, kDay, "NFO", "", "", {{"CLIENT", "L1"}, {"CLIENT", "X1'--"}}, false, false};
    writePositionFile(db(), owner(), r, file("empty_pro.txt"));
    const QByteArray all = bytes(file("empty_pro.txt"));
    EXPECT_TRUE(all.contains("H1,FUTSTK,INFY,FUTSTKINFY31DEC2026,31-DEC-26,,,1500.5,9,TM01\r\n"));
    EXPECT_TRUE(all.contains("X1,FUTSTK,INFY,FUTSTKINFY31DEC2026,31-DEC-26,,,1500.5,5,X1\r\n"));
    EXPECT_FALSE(all.contains("L1,"));
}

TEST_F(PositionFiles, TessalHoldingsAndMtmPercents) {
    clear({"CAPPCR", "PARTYMST", "FOMTMPER"});
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, SHORTNM) VALUES ('A1', 'AS'), ('B1', NULL), ('Z1', 'ZS')");
    sql("INSERT INTO " + t("CAPPCR") + " (CODE, DEM_CR, DEMBSE_CR, DEM_DR, DEMBSE_DR) VALUES ('A1', 10, NULL, 5, NULL), "
        "('B1', 1, 2, 3, 4), ('Z1', 5, NULL, -5, NULL), ('NOPARTY', 7, 0, 0, 0)");
    sql("INSERT INTO " + t("FOMTMPER") + " (INSTRUMENT, LOTSIZE, MTMVALPER) VALUES ('FUTIDX', 50, 7.50), ('OPTSTK', 100, 0.25), (NULL, 1, 1)");
    qint64 seen = 0;
    EXPECT_EQ(writeHoldingFile(db(), owner(), false, file("hold.txt"), [&](qint64 n) { seen = n; }), 2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(bytes(file("hold.txt")), ansi({"A1,15", "B1,10"}));
    writeHoldingFile(db(), owner(), true, file("hold.txt"));
    EXPECT_EQ(bytes(file("hold.txt")), ansi({"AS,15", ",10"}));
    EXPECT_EQ(writeMtmFile(db(), owner(), file("mtm.txt")), 2);
    EXPECT_EQ(bytes(file("mtm.txt")), ansi({"FUTIDX,50,7.5", "OPTSTK,100,.25"}));
}

TEST_F(PositionFiles, SpanPortfoliosPerClientAndSymbol) {
    clear({"SLBTRNMAST"});
    trade("C1", "OPTSTK", "INFY", "OPTSTKINFY31DEC20261500CE", "CE", 1500, 50, "U1");
    trade("C1", "OPTSTK", "INFY", "OPTSTKINFY31DEC20261400PE", "PE", 1400, -25, "U1");
    trade("C1", "FUTSTK", "M&M", "FUTSTKM&M31DEC2026", {}, {}, 10, "U1");
    trade("C2", "SLBSTK", "TCS", "SLBSTKTCS31DEC2026", {}, {}, -100);
    trade("C2", "FUTSTK", "WIPRO", "FUTSTKWIPRO31DEC2026", {}, {}, 5);  // cancelled out
    trade("C2", "FUTSTK", "WIPRO", "FUTSTKWIPRO31DEC2026", {}, {}, -5);
    trade("C2", "FUTSTK", "TCS", "FUTSTKTCS31DEC2026", {}, {}, 8, {}, "NFO", "CF");
    qint64 seen = 0;
    EXPECT_EQ(writeSpanFile(db(), owner(), kDay, false, file("span.pos"), [&](qint64 n) { seen = n; }), 4);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(bytes(file("span.pos")), golden("span.pos"));

    // "Short Code": the exchange client id, the client code when it has none.
    writeSpanFile(db(), owner(), kDay, true, file("short.pos"));
    const QByteArray shortCodes = bytes(file("short.pos"));
    EXPECT_TRUE(shortCodes.contains("<acctId>U1</acctId>\r\n"));
    EXPECT_TRUE(shortCodes.contains("<acctId>C2</acctId>\r\n"));

    // No position: a well-formed file all the same.
    EXPECT_EQ(writeSpanFile(db(), owner(), QDate(2027, 6, 1), false, file("empty.pos")), 0);
    EXPECT_EQ(bytes(file("empty.pos")), ansi({"<posFile>", "<pointInTime>", "<date>20270601</date>", "<isSetl>0</isSetl>",
                                              "<setlQualifier>early</setlQualifier>", "</pointInTime>", "</posFile>"}));
    EXPECT_EQ(spanFilePath("TM01", kDay), file("TM01_16122026.pos"));
}

TEST_F(PositionFiles, FtUploadFromEachSource) {
    clear({"SLBTRNMAST", "FODAILYPRICE", "PARTYMST", "POSITION", "BRANCHMST"});
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, SHORTNM, OPERATOR, BRANCHIND) VALUES ('F1', 'FS1', 'DL1', 'B1'), "
        "('O1', NULL, NULL, 'B1'), ('O2', NULL, NULL, 'B2'), ('O3', NULL, 'DL3', 'B9'), ('CM99', NULL, NULL, NULL)");
    sql("INSERT INTO " + t("BRANCHMST") + " (CODE, CTCLBRANCHCODE) VALUES ('B1', 'CT1'), ('B2', NULL)");
    const auto position = [](const char* instrument, const char* symbol, const char* contract, const char* option,
                             const QVariant& strike, int bfLong, int open, int bfShort, int openShort) {
        sql("INSERT INTO " + t("POSITION") + " (PDATE, CLIENTCD, INSTRUMENT_TYPE, SYMBOL, EXPIRY_DATE, CONTNAME, OPTIONTYPE, "
            "STRIKE_PRICE, BFLONGQTY, BOPEN_QTY, BFSHORTQTY, SOPEN_QTY) VALUES ('2026-12-16', 'F1', ?, ?, '2026-12-31', ?, ?, ?, ?, ?, ?, ?)",
            {instrument, symbol, contract, option, strike, bfLong, open, bfShort, openShort});
    };
    position("FUTSTK", "ACC", "FUTSTKACC31DEC2026", "FF", {}, 0, 0, 40, 0);  // net short 40 at 10
    position("FUTSTK", "TCS", "FUTSTKTCS31DEC2026", "FF", {}, 5, 0, 0, 5);   // nets to 0: written all the same
    position("OPTSTK", "ACC", "OPTSTKACC31DEC2026900CE", "CE", 900, 0, 10, 0, 0);  // no price row
    price(kDay, "FUTSTKACC31DEC2026", {}, {}, "10");
    price(kDay, "FUTSTKTCS31DEC2026", {}, {}, "20");
    FtRequest r{kDay, kDay.addDays(-1), false, FtSource::Positions};
    EXPECT_EQ(writeFtExport(db(), owner(), r, file("ft.txt")), 3);
    EXPECT_EQ(bytes(file("ft.txt")), golden("ft_positions.txt"));

    const QString infy = "FUTSTKINFY31DEC2026";
    trade("O1", "FUTSTK", "INFY", infy, {}, {}, 4, {}, "NFO", "11", QDate(2026, 12, 31), "U7");
    trade("O2", "OPTSTK", "INFY", "OPTSTKINFY31DEC20261500CE", "CE", 1500, -3, {}, "NFO", "11", QDate(2026, 12, 31), "U8");
    trade("O3", "FUTSTK", "WIPRO", "FUTSTKWIPRO31DEC2026", {}, {}, 2, {}, "NFO", "11", QDate(2026, 12, 31), "U7");
    trade("CM99", "FUTSTK", "INFY", infy, {}, {}, 9, {}, "NFO", "11", QDate(2026, 12, 31), "U7");
    trade("O1", "FUTSTK", "INFY", infy, {}, {}, 9, {}, "BFO", "11", QDate(2026, 12, 31), "U7");
    price(kDay.addDays(-1), infy, {}, {}, "1500");
    price(kDay, infy, {}, {}, "1500.5");
    price(kDay, "OPTSTKINFY31DEC20261500CE", "CE", 1500, "0.5");
    r.source = FtSource::Odin;
    EXPECT_EQ(writeFtExport(db(), owner(), r, file("odin.txt")), 3);
    EXPECT_EQ(bytes(file("odin.txt")), ansi({" ,2,A,O1,HO,CT1,FUTSTK,INFY,,31-DEC-2026,,,4,6000,0,0,,",
                                              " ,2,A,O2,HO,TEST,OPTSTK,INFY,,31-DEC-2026,1500,CE,0,0,3,1,,",
                                              " ,2,A,O3,HO,DL3,FUTSTK,WIPRO,,31-DEC-2026,,,2,,0,0,,"}));
    r.source = FtSource::UserIds;
    EXPECT_EQ(writeFtExport(db(), owner(), r, file("users.txt")), 3);
    EXPECT_EQ(bytes(file("users.txt")), ansi({",2,A,U7,U7,U7,FUTSTK,INFY,,31-DEC-26,,,4,6002,0,0,,",
                                               ",2,A,U7,U7,U7,FUTSTK,WIPRO,,31-DEC-26,,,2,,0,0,,",
                                               ",2,A,U8,U8,U8,OPTSTK,INFY,,31-DEC-26,1500,CE,0,0,3,1.5,,"}));
    EXPECT_EQ(ftDefaultPath(kDay), file("Position_16-12-2026"));
}

TEST_F(PositionFiles, AFailingQueryLeavesNoFile) {
    sql("ALTER TABLE " + t("CAPPCR") + " RENAME TO CAPPCR_AWAY");
    EXPECT_THROW(writeHoldingFile(db(), owner(), false, file("hold.txt")), db::DbError);
    sql("ALTER TABLE " + owner() + ".CAPPCR_AWAY RENAME TO CAPPCR");
    EXPECT_FALSE(QFile::exists(file("hold.txt")));
}

}  // namespace
