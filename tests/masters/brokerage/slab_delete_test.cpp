/*
 * Checks which brokerage slabs a deletion removes and what it writes to the log. A table of cases
 * runs against the same eight slabs, comparing the slabs left, the refusal text and the number of
 * DELETE rows. A second test looks into one log row and compares its columns with the slab that
 * was removed. A deletion that matches nothing counts as a refusal and must leave slabs and log as
 * they were.
 */
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "common/refusal.h"
#include "masters/brokerage/brokerage_slabs.h"

using namespace brokerage;

using SlabDelete = BrokerageDb;

TEST_F(SlabDelete, CasesOfOneTable) {
    struct Case {
        const char* what;
        const char* client;
        const char* kind;
        const char* exchange;
        const char* symbol;
        const char* range;
        // With this set, the client alone decides: kind NN and exchange NFO are passed, yet the DL
        // and SLB slabs of A1 go too, 5 rows in all.
        bool all;
        // The older form works on the NFO slabs whatever exchange is passed, and takes those with
        // a symbol along. Passing SLB therefore removes the plain NFO slab and the INFY one, 2
        // rows, and leaves SLB alone.
        bool olderForm;
        const char* refused;  // nullptr: deleted
        QStringList left;     // client|kind|symbol|exchange of the slabs left
        int logged;
    } cases[] = {
        {"the slab on screen", "A1", "NN", "NFO", "", "01-04-2024-31-12-2050", false, false, nullptr,
         {"A1|DL|-|NFO", "A1|NN|-|-", "A1|NN|-|SLB", "A1|NN|INFY|NFO", "B1|NN|-|NFO", "ZZZZZZ|NN|-|NFO", "ZZZZZZ|SD|-|NFO"}, 1},
        {"a slab stored without exchange, as NFO", "A1", "NN", "NFO", "", "01-01-2000-31-03-2024", false, false, nullptr,
         {"A1|DL|-|NFO", "A1|NN|-|NFO", "A1|NN|-|SLB", "A1|NN|INFY|NFO", "B1|NN|-|NFO", "ZZZZZZ|NN|-|NFO", "ZZZZZZ|SD|-|NFO"}, 1},
        {"the symbol slab only", "A1", "NN", "NFO", "INFY", "01-04-2024-31-12-2050", false, false, nullptr,
         {"A1|DL|-|NFO", "A1|NN|-|-", "A1|NN|-|NFO", "A1|NN|-|SLB", "B1|NN|-|NFO", "ZZZZZZ|NN|-|NFO", "ZZZZZZ|SD|-|NFO"}, 1},
        {"every slab of the client", "A1", "NN", "NFO", "", "", true, false, nullptr,
         {"B1|NN|-|NFO", "ZZZZZZ|NN|-|NFO", "ZZZZZZ|SD|-|NFO"}, 5},
        {"every common slab", "ZZZZZZ", "NN", "NFO", "", "", true, false, nullptr,
         {"A1|DL|-|NFO", "A1|NN|-|-", "A1|NN|-|NFO", "A1|NN|-|SLB", "A1|NN|INFY|NFO", "B1|NN|-|NFO"}, 2},
        {"the older form leaves the SLB slab", "A1", "NN", "SLB", "", "01-04-2024-31-12-2050", false, true, nullptr,
         {"A1|DL|-|NFO", "A1|NN|-|-", "A1|NN|-|SLB", "B1|NN|-|NFO", "ZZZZZZ|NN|-|NFO", "ZZZZZZ|SD|-|NFO"}, 2},
        {"a range without slab", "B1", "NN", "NFO", "", "01-01-2000-31-12-2050", false, false,
         "Message: No brokerage slab matches this selection. Nothing was deleted.", {}, 0},
        {"another exchange", "B1", "NN", "SLB", "", "01-04-2024-31-12-2050", false, false,
         "Message: No brokerage slab matches this selection. Nothing was deleted.", {}, 0},
        {"no client", "", "NN", "NFO", "", "01-04-2024-31-12-2050", false, false, "Error: Client Code is Missing", {}, 0},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, so it is called again here: each case counts on all
        // eight slabs, whatever the case before it deleted.
        SetUp();
        // An empty exchange is stored as null and stands for NFO. The first two cases tell this
        // slab from the next one by their date ranges.
        slab("A1", "NN", "01-01-2000", "31-03-2024", "");
        slab("A1", "NN", "01-04-2024", "31-12-2050");
        slab("A1", "NN", "01-04-2024", "31-12-2050", "SLB");
        slab("A1", "NN", "01-04-2024", "31-12-2050", "NFO", "INFY");
        slab("A1", "DL", "01-04-2024", "31-12-2050");
        slab("B1", "NN", "01-04-2024", "31-12-2050");
        slab("ZZZZZZ", "NN", "01-04-2024", "31-12-2050");
        slab("ZZZZZZ", "SD", "01-04-2024", "31-12-2050");
        exec(QStringLiteral("UPDATE %1 SET SLB_SIDEFLAG = 'B' WHERE SLB_BROKTYPE = 'SD'").arg(t("FOBROKSLAB")));
        const QStringList before = slabs();
        Family f;
        f.client = c.client;
        f.kind = c.kind;
        f.exchange = c.exchange;
        f.symbol = c.symbol;
        f.olderForm = c.olderForm;
        // Stays empty when nothing is thrown, which is what a case without a refusal expects.
        QString refused;
        try {
            deleteSlabs(f, c.range, c.all);
        } catch (const common::Refusal& r) {
            refused = r.title() + ": " + r.text();
        }
        EXPECT_EQ(refused, c.refused ? QLatin1String(c.refused) : QString()) << c.what;
        if (c.refused) {
            EXPECT_EQ(slabs(), before) << c.what;
        } else {
            // coalesce turns null into a dash, so a slab stored without exchange can be told from
            // one stored as NFO.
            EXPECT_EQ(rows(QStringLiteral("SELECT SLB_CLIENTCD, SLB_BROKTYPE, coalesce(SLB_SYMBOL, '-'), coalesce(EXCHANGE, '-') "
                                          "FROM %1 ORDER BY 1, 2, 3, 4")
                               .arg(t("FOBROKSLAB"))),
                      c.left)
                << c.what;
        }
        // Checked for refused cases as well, where the count has to be 0.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE STATUS = 'DELETE'").arg(t("FOBROKSLAB_LOG"))),
                  QStringList{QString::number(c.logged)})
            << c.what;
    }
}

TEST_F(SlabDelete, TheDeleteRowKeepsSymbolMinimumAndSide) {
    slab("A1", "SD", "01-04-2024", "31-12-2050", "NFO", "INFY");
    // LOTMIN gets 3 while FUTMIN stays at 1, so swapped minimums would show in the log row.
    exec(QStringLiteral("UPDATE %1 SET SLB_SIDEFLAG = 'B', LOTMIN = 3").arg(t("FOBROKSLAB")));
    // The exchange is left at its default, and the slab stored as NFO is still found.
    Family f;
    f.client = "A1";
    f.kind = "SD";
    f.symbol = "INFY";
    EXPECT_EQ(deleteSlabs(f, "01-04-2024-31-12-2050", false), 1);
    // The casts to float8 drop the columns' trailing zeros. Date and time are compared inside the
    // query, since their values change from run to run.
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, SLB_SYMBOL, FUTMIN::float8, SLB_SIDEFLAG, LOTMIN::float8, BROKTYPE, LOGIN_USERID, "
                                  "CHNGDATE = current_date, CHNGTIME ~ '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' FROM %1")
                       .arg(t("FOBROKSLAB_LOG"))),
              QStringList{"DELETE|INFY|1|B|3|Value|ADMIN|true|true"});
}
