// The commodity files: daily margin (both layouts), NCDEX delivery with its price per unit and
// additional margin, each replacing its date whole or not at all.
#include <gtest/gtest.h>

#include <QSqlRecord>

#include "files_fixture.h"
#include "posting/files/commodity_files.h"

using namespace posting;
using filestest::kDay;

namespace {

// Runs the commodity imports on copies of fixture files and compares what they store, read back as
// text, with literal rows. The base suite empties the tables before each test, but inside a test
// the calls build on one another: rows left by a good import are what a later refused one must
// leave alone. A refusal is checked twice, by the opening of its message and by the stored rows or
// their count.
class CommodityFiles : public filestest::FilesSuite {
protected:
    static QStringList rows(const QString& sql) {
        db::Query q(db(), sql);
        QStringList out;
        while (q.next()) {
            QStringList r;
            // NULL is spelled out as a word so that the expected rows tell a column left unset
            // from one holding an empty text.
            for (int i = 0; i < q.raw().record().count(); ++i) r << (q.isNull(i) ? QStringLiteral("null") : q.text(i));
            out << r.join('|');
        }
        return out;
    }
};

TEST_F(CommodityFiles, DailyMarginTakesItsDateFromTheNameAndItsLayoutFromTheBox) {
    const QString path = file("MARGIN_16122026.csv");
    EXPECT_EQ(dailyMarginDate(path), kDay);
    EXPECT_EQ(importDailyMargin(ctx(), {path, false}), 3);  // the blank line does not end the file
    // The order by symbol matters to the checks further down, which look at first() alone and rely
    // on it being COPPER.
    const QString sql = "SELECT SYMBOL, EXPIRYDATE, INITMARGIN, EXPMARGIN, PREEXP, TOTMARGIN, ADDMARGL, ADDMARGS FROM " +
                        t("DLYMGN") + " WHERE MDATE = '2026-12-16' ORDER BY SYMBOL";
    EXPECT_EQ(rows(sql), (QStringList{"COPPER|2026-12-28|4.00|1.00|null|5.00|null|1.00",
                                      "GOLD|2026-12-28|5.50|1.00|null|6.50|2.00|3.00",
                                      "SILVER|2026-12-28|null|1.00|null|7.00|null|null"}));
    // The same file read as pre-expiry shifts the total and additional margins by one field.
    EXPECT_EQ(importDailyMargin(ctx(), {path, true}), 3);
    // COPPER shows the shift: its 5.00 moves from TOTMARGIN to PREEXP and its 1.00 from ADDMARGS
    // to ADDMARGL, and the fields they leave become null.
    EXPECT_EQ(rows(sql).first(), "COPPER|2026-12-28|4.00|1.00|5.00|null|1.00|null");
    // The count has no date filter, so 3 proves that the second reading replaced the first; rows
    // added beside the old ones would make 6.
    EXPECT_EQ(count("DLYMGN"), 3);
    EXPECT_TRUE(refusal([&] { importDailyMargin(ctx(), {path, true}); }).isEmpty());
    // The extra comma splits 5.5 into two fields that still read as numbers and pushes the faulty
    // 1x one place to the right, where the message must find it.
    const QString bad = file("MARGIN_16122026.csv", [](QString s) { return s.replace("5.5,1", "5,5,1x"); });
    EXPECT_TRUE(refusal([&] { importDailyMargin(ctx(), {bad, false}); }).startsWith("Line 2, field 7"));
    // The refused call used the other layout, so even a partly applied import would show here as
    // COPPER's 5.00 back in TOTMARGIN.
    EXPECT_EQ(rows(sql).first(), "COPPER|2026-12-28|4.00|1.00|5.00|null|1.00|null");
    EXPECT_EQ(refusal([&] { importDailyMargin(ctx(), {folder() + "/x.csv", false}); }), folder() + "/x.csvdoesn't exist");
}

TEST_F(CommodityFiles, DeliveryPricesPerUnitAndReportsLinesWithoutAContract) {
    // Two contracts share the symbol and differ in expiry. Only the one expiring on kDay may be
    // joined: the expected MULTIPLIER is 10, and a match by symbol alone could bring in the 99.
    sql("INSERT INTO " + t("COCONTRACTS") + " (EXPIRYDATE, SYMBOL, COMULTIPLIER, MKTLOT, DELVLOT) VALUES "
        "(?, 'GUARSEED', 10, 5, 10), (?, 'GUARSEED', 99, 1, 1)",
        {kDay, kDay.addDays(1)});
    DeliveryRequest r;
    r.reportDate = kDay;
    r.expiryDate = kDay;
    r.file = file("NCDEX_DELV_16122026.csv");
    const DeliveryOutcome done = importDelivery(ctx(), r);
    EXPECT_EQ(done.rows, 2);
    EXPECT_EQ(done.unmatched, QList<qint64>{4});
    EXPECT_TRUE(done.message.contains("not imported: 4"));
    EXPECT_EQ(rows("SELECT DELVRECVNO, BALQTY, DELVPRICE, SETTNO, SETTLETYPE, MULTIPLIER, EXPDATE, EXCHANGE FROM " + t("CODELIVERY") +
                   " ORDER BY DELVRECVNO"),
              (QStringList{"DR001|10.0000|500.00000000|2026123|D|10.0000|2026-12-16|NCDEX",
                           "DR002|4.0000|550.00000000|2026123|D|10.0000|2026-12-16|NCDEX"}));
    // Unlike the two margin imports, a delivery already stored for the date is refused, not
    // replaced, so importing again needs a delete first.
    EXPECT_EQ(refusal([&] { importDelivery(ctx(), r); }), "File Previously Imported");

    struct Case {
        const char* name;
        std::function<void(DeliveryRequest&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"another exchange", [](DeliveryRequest& d) { d.exchange = "MCX"; }, "Only NCDEX"},
        {"report after expiry", [](DeliveryRequest& d) { d.expiryDate = kDay.addDays(-1); }, "Report Date Must Be Lower"},
        {"another day", [](DeliveryRequest& d) { d.reportDate = d.expiryDate = kDay.addDays(-1); }, "File Doesn't Belongs To Given Date"},
        {"both quantities 0", [&](DeliveryRequest& d) {
             // Without this delete the call would stop at "File Previously Imported" and never
             // reach the quantities. The case stands last because it leaves the table empty, which
             // the import after the loop depends on.
             sql("DELETE FROM " + t("CODELIVERY"));
             // The faulty copy gets its own name because file() overwrites a copy of the same
             // name, and r.file must still lead to the good text after the loop.
             d.file = file("NCDEX_DELV_16122026.csv", [](QString s) { return s.replace("WH02,INE000000001,0,4", "WH02,INE000000001,0,0"); }, "NCDEX_ZERO.csv");
         }, "Line 3, field 5 (delivery quantity): both quantities are 0"},
    };
    for (const Case& c : cases) {
        DeliveryRequest d = r;
        c.change(d);
        // Counted after the change, since a change may itself delete rows; in the last case the
        // number to keep is 0.
        const qint64 before = count("CODELIVERY");
        EXPECT_TRUE(refusal([&] { importDelivery(ctx(), d); }).startsWith(c.message)) << c.name;
        EXPECT_EQ(count("CODELIVERY"), before) << c.name;
    }

    // Delete Only needs no file and keeps to its exchange.
    importDelivery(ctx(), r);
    // Moving one row to another exchange gives the delete something on the same date that it must
    // pass over.
    sql("UPDATE " + t("CODELIVERY") + " SET EXCHANGE = 'OTHER' WHERE DELVRECVNO = 'DR002'");
    DeliveryRequest del;
    del.reportDate = del.expiryDate = kDay;
    del.deleteOnly = true;
    EXPECT_EQ(importDelivery(ctx(), del).message, "Delivery Deleted");
    EXPECT_EQ(rows("SELECT DELVRECVNO FROM " + t("CODELIVERY")), QStringList{"DR002"});
}

TEST_F(CommodityFiles, AdditionalMarginReplacesThePickedDateAndRefusesLinesOfAnother) {
    const QString path = file("ADDMARGIN_16122026.csv");
    EXPECT_EQ(importAdditionalMargin(ctx(), {kDay, path, false}), 2);
    // The same call again returns 2 and the table still lists two rows, so the date was replaced
    // without a separate delete.
    EXPECT_EQ(importAdditionalMargin(ctx(), {kDay, path, false}), 2);
    EXPECT_EQ(rows("SELECT EXCHANGE, WDATE, INSTRUMENT_TYPE, SYMBOL, ACTUALCODE, MARGIN FROM " + t("ADDMARGIN") + " ORDER BY SYMBOL"),
              (QStringList{"NCDEX|2026-12-16|FUTCOM|CHANA|AC2|7.00", "NCDEX|2026-12-16|FUTCOM|GUARSEED|AC1|12.50"}));
    EXPECT_TRUE(refusal([&] {
                    importAdditionalMargin(ctx(), {kDay, file("ADDMARGIN_16122026.csv", [](QString s) { return s.replace("16-Dec", "17-Dec"); }), false});
                }).startsWith("Line 3, field 1 (margin date)"));
    EXPECT_TRUE(refusal([&] {
                    // The \r ties the match to a 7 that ends its line. An empty margin is refused
                    // here, not stored as null.
                    importAdditionalMargin(ctx(), {kDay, file("ADDMARGIN_16122026.csv", [](QString s) { return s.replace(",7\r", ",\r"); }), false});
                }).startsWith("Line 3, field 7"));
    EXPECT_TRUE(refusal([&] {
                    // Only the first line survives this edit. A file without margin lines is
                    // refused and does not count as a request to clear the date.
                    importAdditionalMargin(ctx(), {kDay, file("ADDMARGIN_16122026.csv", [](QString s) { return s.section("\r\n", 0, 0); }), false});
                }).startsWith("The file holds nothing"));
    EXPECT_EQ(count("ADDMARGIN"), 2);
    // With the last member true no path is needed, and the result is the number of rows removed.
    EXPECT_EQ(importAdditionalMargin(ctx(), {kDay, QString(), true}), 2);
    EXPECT_EQ(count("ADDMARGIN"), 0);
}

}  // namespace
