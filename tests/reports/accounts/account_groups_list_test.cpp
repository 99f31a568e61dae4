// The account-group picker narrows by a prefix taken as typed and hands back the code clicked;
// the opening-balance run writes every account's entry in one transaction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/ui/messages.h"
#include "reports/accounts/CreateUpdateBal.h"
#include "reports/accounts/account_groups_list.h"
#include "reports/accounts/acgrouphelp.h"
#include "reports/queries/queries_fixture.h"

namespace {

class AccountGroups : public querytest::QuerySuite {
protected:
    // The groups are emptied so that the picker lists exactly what a test inserts. The year starts
    // on 1 April 2026, and the opening entries are expected on the day before, 31-03-2026.
    void SetUp() override {
        QuerySuite::SetUp();
        sql("DELETE FROM " + t("ACGROUP"));
        common::session().FinYearFrom = QDate(2026, 4, 1);
    }
    static QStringList codes(const kit::PickList& l) {
        QStringList out;
        for (const QStringList& r : l.rows) out << r.value(0);
        return out;
    }
    static QStringList column(QTableWidget* g) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)) out << g->item(r, 0)->text();
        return out;
    }
    // An invalid QVariant stores a NULL balance; the cast lets the others be given as text with
    // exact decimals.
    static void account(const QString& code, const QVariant& opBal) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, OP_BAL) VALUES (?, ?, ?::numeric)", {code, "Name " + code, opBal});
    }
    // PARTY_CD|DEBIT|CREDIT|TRN_TYPE|WDATE of the "Op.Balance" rows.
    static QStringList openings() {
        return rows("SELECT PARTY_CD, DEBIT, CREDIT, TRN_TYPE, to_char(WDATE, 'dd-mm-yyyy'), CONTROLNO IS NOT NULL FROM " +
                    t("PARTYTRN") + " WHERE NARR = 'Op.Balance' ORDER BY PARTY_CD, TRN_TYPE");
    }
};

TEST_F(AccountGroups, PickerNarrowsByPrefixAsTyped) {
    // AB1 is there twice to test for duplicates. The codes with % and _ sit beside codes that
    // those characters would also match as LIKE wildcards: A% would take in AB1, and B_ would take
    // in BX1.
    for (const char* g : {"AB1", "AB1", "AB2", "A%X", "B_1", "BX1"}) sql("INSERT INTO " + t("ACGROUP") + " (GROUPID) VALUES (?)", {g});
    // A row without a code must not show up as an empty line in any list below.
    sql("INSERT INTO " + t("ACGROUP") + " (GROUPID) VALUES (NULL)");
    // In byte order _ comes after the capital letters, so BX1 stands before B_1; a locale's
    // sorting could put them the other way.
    EXPECT_EQ(codes(reports::accountGroupList("")), (QStringList{"A%X", "AB1", "AB2", "BX1", "B_1"})) << "each code once, in byte order";
    EXPECT_EQ(codes(reports::accountGroupList("AB")), (QStringList{"AB1", "AB2"}));
    EXPECT_EQ(codes(reports::accountGroupList("A%")), (QStringList{"A%X"})) << "% is itself";
    EXPECT_EQ(codes(reports::accountGroupList("B_")), (QStringList{"B_1"})) << "_ is itself";
    EXPECT_EQ(codes(reports::accountGroupList("ab")), QStringList()) << "case as typed";

    acgrouphelp w;
    w.show();
    auto* grid = w.findChild<QTableWidget*>("grid");
    auto* box = w.findChild<QLineEdit*>("Text1");
    EXPECT_EQ(column(grid), (QStringList{"A%X", "AB1", "AB2", "BX1", "B_1"}));
    QTest::keyClicks(box, "AB");
    EXPECT_EQ(column(grid), (QStringList{"AB1", "AB2"}));
    box->clear();
    EXPECT_EQ(column(grid).size(), 5) << "an emptied box lists every code again";
    QTest::keyClicks(box, "B");
    // With B typed the rows are BX1 and B_1, so row 1 is B_1. The cell's rectangle is in viewport
    // coordinates, hence the click goes to the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(w.group, "B_1");
    EXPECT_FALSE(w.isVisible()) << "a pick closes the picker";

    // Through the opener: a click hands back {group}; Exit hands back nothing.
    const auto whenShown = [](std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
    };
    whenShown([](QWidget* d) {
        auto* g = d->findChild<QTableWidget*>("grid");
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    });
    // Nothing is typed in this picker, so row 0 is the first of all codes, A%X.
    EXPECT_EQ(acgrouphelp::pick(nullptr), (QVariantMap{{"group", "A%X"}}));
    whenShown([](QWidget* d) { d->findChild<QPushButton*>("Command1")->click(); });
    EXPECT_EQ(acgrouphelp::pick(nullptr), std::nullopt);
}

TEST_F(AccountGroups, OpeningBalancesWrittenOnceAndUpdatedAfter) {
    // The sign picks the column: -1500.25 becomes a debit of 1500.25, 2000 a credit. An account
    // with no balance still gets an entry, with both sides zero.
    account("C1", "-1500.25");
    account("C2", "2000");
    account("C3", QVariant());
    account("H1", "0.005");  // a half paisa rounds away from zero, as the ledger column takes it
    ui::Recorder boxes;
    CreateUpdateBal w;
    w.Command1_Click();
    // The box is left showing the last account handled.
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "H1");
    EXPECT_EQ(boxes.texts(), QStringList{"Balance Updated Successfully!"});
    EXPECT_EQ(openings(), (QStringList{"C1|1500.25|0.00|O|31-03-2026|true", "C2|0.00|2000.00|O|31-03-2026|true",
                                       "C3|0.00|0.00|O|31-03-2026|true", "H1|0.00|0.01|O|31-03-2026|true"}));

    // A second run after a change of the master adds nothing and sets the entries anew.
    sql("UPDATE " + t("PARTYMST") + " SET OP_BAL = 300 WHERE PAR_CODE = 'C1'");
    // C1 goes from a debit to a credit, so the update must also set the old 1500.25 back to zero.
    // The count of 4 includes accounts whose entry already existed.
    const reports::OpeningBalanceRun again = reports::CreateOpeningBalances();
    EXPECT_EQ(again.written, 4);
    EXPECT_EQ(openings().value(0), "C1|0.00|300.00|O|31-03-2026|true");
    EXPECT_EQ(openings().size(), 4);
}

TEST_F(AccountGroups, OpeningBalanceRunLeavesOtherEntriesAndFailsWhole) {
    account("C1", "-100");
    account("C2", "200");
    account("C3", "50");
    // C2's "Op.Balance" row is a voucher, not an opening entry: it stays and is named.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, TRN_TYPE) VALUES ('C2', '2026-05-01', 'Op.Balance', 7, 0, 'V')");
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, TRN_TYPE) VALUES ('C3', '2026-03-31', 'Op.Balance', 1, 0, 'O')");
    ui::Recorder boxes;
    CreateUpdateBal w;
    w.Command1_Click();
    // The box naming the skipped accounts comes first, then the success box: a skipped account
    // does not fail the run.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[0].endsWith(": C2")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.texts()[1], "Balance Updated Successfully!");
    // C1's entry is new and has a control number. C3's existing entry is updated in place, from a
    // debit of 1 to a credit of 50, and stays without one. C2 gets no second row.
    EXPECT_EQ(openings(), (QStringList{"C1|100.00|0.00|O|31-03-2026|true", "C2|7.00|0.00|V|01-05-2026|false",
                                       "C3|0.00|50.00|O|31-03-2026|false"}));

    // Half-way failure (the sequence is gone once the updates ran): every account stays as it was.
    sql("UPDATE " + t("PARTYMST") + " SET OP_BAL = 999");
    // C4 has no entry yet, so the run must insert one after updating the others. The new balance
    // of 999 would show in any update that was not rolled back.
    account("C4", "10");
    const QStringList before = openings();
    sql("ALTER SEQUENCE " + t("SYSDBSEQUENCE") + " RENAME TO SYSDBSEQUENCE_GONE");
    boxes.clear();
    w.Command1_Click();
    // Renamed back before the checks, so that a failing ASSERT cannot leave the schema without its
    // sequence.
    sql("ALTER SEQUENCE " + t("SYSDBSEQUENCE_GONE") + " RENAME TO SYSDBSEQUENCE");
    EXPECT_EQ(openings(), before);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.texts()[0], "Balance Updated Successfully!");
}

}  // namespace
