/*
 * Runs copySlabs against a small table of slabs and checks three results for each case: the
 * refusal text or its absence, the number returned and the number of ADD rows in the log. The
 * slabs are laid out so that the exchange decides the outcome, with A1 holding four on SLB and two
 * without an exchange, and C1 holding one on NFO. Where a copy succeeds, the target's rows are
 * also compared column by column with the source's.
 */
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "common/refusal.h"
#include "masters/brokerage/slab_copy.h"

using namespace brokerage;

using SlabCopy = BrokerageDb;

TEST_F(SlabCopy, CasesOfOneTable) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* exchange;
        const char* refused;  // nullptr: copied
        int copied;
    } cases[] = {
        {"four SLB slabs", "A1", "B1", "SLB", nullptr, 4},
        {"NFO takes the slabs stored without exchange", "A1", "b1 ", "NFO", nullptr, 2},
        {"a target with slabs only elsewhere", "A1", "C1", "SLB", nullptr, 4},
        {"a target with a slab on the exchange", "A1", "C1", "NFO", "Brokerage Already Defined for :C1", 0},
        {"the same client", "A1", "A1", "SLB", "Brokerage Already Defined for :A1", 0},
        {"a source without slab there", "B1", "A1", "DEBT", "Brokerage is Not Defined for: B1", 0},
        {"both codes empty", "", " ", "NFO", "Client Code is Missing!", 0},
        {"a code that is no client", "A1", "ZZ9", "SLB", "Invalid Client Code!", 0},
    };
    for (const Case& c : cases) {
        // The counts below are totals over whole tables, so the fixture is set up again before
        // each case inserts its slabs.
        SetUp();
        slab("A1", "NN", "01-01-2000", "31-03-2024", "SLB");
        slab("A1", "NN", "01-04-2024", "31-12-2050", "SLB");
        slab("A1", "DL", "01-04-2024", "31-12-2050", "SLB", "INFY", "0.2");
        slab("A1", "SD", "01-04-2024", "31-12-2050", "SLB");
        slab("A1", "NN", "01-04-2024", "31-12-2050", "", "", "0.3");
        slab("A1", "NN", "01-04-2024", "31-12-2050", "", "INFY", "0.4", "FUTSTK");
        slab("C1", "NN", "01-04-2024", "31-12-2050", "NFO");
        // Gives the one SD slab a side, a lot minimum and a unit type, so a copy that dropped
        // those columns would differ from its source.
        exec(QStringLiteral("UPDATE %1 SET SLB_SIDEFLAG = 'B', LOTMIN = 2, BROKTYPE = 'Unit' WHERE SLB_BROKTYPE = 'SD'").arg(t("FOBROKSLAB")));
        QString refused;
        int n = 0;
        try {
            n = copySlabs(c.from, c.to, c.exchange);
        } catch (const common::Refusal& r) {
            refused = r.text();
        }
        // A null QString equals an empty one, so a copy that was not refused passes here with
        // `refused` untouched.
        EXPECT_EQ(refused, c.refused ? QLatin1String(c.refused) : QString()) << c.what;
        EXPECT_EQ(n, c.copied) << c.what;
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE STATUS = 'ADD'").arg(t("FOBROKSLAB_LOG"))),
                  QStringList{QString::number(c.copied)})
            << c.what;
        if (!c.refused) {
            // Each copy is its source row under the target's code, symbol, side and exchange included.
            const QString target = QString::fromLatin1(c.to).trimmed().toUpper();
            const QString cols = QStringLiteral(
                "SLBFROM, SLBTO, SLB_CONTRACT, SLB_BROKTYPE, FIXEDBROK, FIXMIN, FUTMIN, LOTMIN, OPTIONEXPIRY, FIXEDBROKSALE, "
                "BROKTYPE, EXCHANGE, SLB_SYMBOL, SLB_SIDEFLAG");
            // The client code is left out because it is the column that must differ. Sorting by
            // start, type, contract and symbol lines up slabs that share a start date.
            const QString of = QStringLiteral("SELECT %1 FROM %2 WHERE SLB_CLIENTCD = ? AND coalesce(EXCHANGE, 'NFO') = ? ORDER BY 1, 4, 3, 13")
                                   .arg(cols, t("FOBROKSLAB"));
            EXPECT_EQ(rows(of, {target, c.exchange}), rows(of, {c.from, c.exchange})) << c.what;
        }
    }
}
