// The trade confirmation: the table the transfer boxes give, the staging table of the day, the
// window's filters and sort keys reaching the statement.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "reports/positions/trade_confirmation.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;
using positions::ConfirmationFilter;

class TradeConfirmation : public QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        sql("DROP TABLE IF EXISTS " + t("FO17122026"));
        sql("UPDATE " + t("PARA") + " SET NSETRDID = 'OWNTM'");
    }
    void TearDown() override { sql("DROP TABLE IF EXISTS " + t("FO17122026")); }
    static ConfirmationFilter filter() {
        ConfirmationFilter f;
        f.dateFrom = f.dateTo = kDay;
        return f;
    }
    // "field field ..." of each row, in the order of the given columns.
    static QStringList lines(const ConfirmationFilter& f, const QStringList& fields, const QString& orderBy) {
        const common::ReportRequest r = positions::confirmationRequest(f);
        const report::Data d = run(SqlStatement{r.sql, r.args}, orderBy);
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) {
            QStringList row;
            for (const QString& field : fields) row << cell(d, i, field.toLatin1().constData());
            out << row.join(' ');
        }
        return out;
    }
};

TEST_F(TradeConfirmation, TableFollowsTheTransferBoxesAndTheFromDate) {
    struct Case {
        bool after, custodian;
        const char* from;
        const char* table;  // null: refused
    } cases[] = {
        {true, false, "05-04-2021", "SLBTRNMAST"},
        {true, true, "05-04-2021", "FOCTRNMAST"},
        {false, false, "05-04-2021", "FO05042021"},
        {false, true, "05-04-2021", "FO05042021"},
        {true, false, "", "SLBTRNMAST"},
        {false, false, "31-02-2021", nullptr},
        {false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        if (c.table) {
            EXPECT_EQ(positions::confirmationTable(c.after, c.custodian, c.from), c.table) << c.from;
            continue;
        }
        try {
            positions::confirmationTable(c.after, c.custodian, c.from);
            ADD_FAILURE() << "not refused: " << c.from;
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), "Invalid Date") << c.from;
        }
    }
}

TEST_F(TradeConfirmation, StagingTableOfTheDayIsReadWhenThereAndRefusedWhenMissing) {
    client("A");
    ConfirmationFilter f = filter();
    f.afterTransfer = false;
    f.beforeTransferAll = true;
    try {
        positions::confirmationRequest(f);
        ADD_FAILURE() << "a missing staging table was not refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.title(), "Message");
        EXPECT_EQ(r.text(), "No Trades Found for this Date!");
    }
    trade({.qty = "10"});
    trade({.qty = "20"});
    trade({.qty = "30"});
    sql("CREATE TABLE " + t("FO17122026") + " (LIKE " + t("SLBTRNMAST") + ")");
    sql("INSERT INTO " + t("FO17122026") + " SELECT * FROM " + t("SLBTRNMAST"));
    sql("DELETE FROM " + t("SLBTRNMAST"));
    // The firm's own member's trades are left out before the transfer; pending: only untransferred rows.
    sql("UPDATE " + t("FO17122026") + " SET TMID = CASE TRN_QTY WHEN 10 THEN 'OWNTM' ELSE 'OTHER' END, "
        "IMP_FLAG = CASE TRN_QTY WHEN 30 THEN 'Y' END");
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20", "A 30"}));
    f.beforeTransferAll = false;
    f.beforeTransferPending = true;
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20"}));
}

TEST_F(TradeConfirmation, OptionTypeStrikeAndSortingReachTheStatement) {
    client("A");
    trade({.type = "OPTSTK", .option = "CE", .strike = "90", .qty = "1", .contract = "C90"});
    trade({.type = "OPTSTK", .option = "CE", .strike = "100", .qty = "2", .contract = "C100"});
    trade({.type = "OPTSTK", .option = "PE", .strike = "100", .qty = "3", .contract = "P100"});
    struct Case {
        const char* option;
        const char* strike;
        int sorting;
        QStringList rows;  // RepOrder RepOrder1 trn_qty
    } cases[] = {
        {"", "", 2, {"Client A Client A 1", "Client A Client A 2", "Client A Client A 3"}},
        {"CE", "", 0, {"B1 Client A 1", "B1 Client A 2"}},
        {"", "100", 1, {"B1 A 2", "B1 A 3"}},
        {"CE", "100", 3, {"A A 2"}},
    };
    for (const Case& c : cases) {
        ConfirmationFilter f = filter();
        f.optionType = c.option;
        f.strikePrice = c.strike;
        f.sorting = c.sorting;
        EXPECT_EQ(lines(f, {"RepOrder", "RepOrder1", "trn_qty"}, "trn_qty"), c.rows) << c.option << c.strike;
    }
}

}  // namespace
