// Plan-wise brokerage over the company database and a commodity and a currency database cloned
// from the test template, reached as the connection services COM and Cur.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryFile>

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/window/grid.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/plan_brokerage.h"
#include "trades/brokerage/planbrk.h"

using namespace brokerage;

namespace {

// Both ends of the range count: bills on kFrom and kTo are included, and kBefore is the nearest
// day outside.
const QDate kFrom(2026, 4, 1), kTo(2027, 3, 31), kBefore(2026, 3, 31);

// The databases, the service file and the segment tables are made once for the suite, while SetUp
// refills the rows before each test. A test that renames a table or column or redirects a service
// must therefore put it back itself, or the tests after it fail.
class PlanBrokerage : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        // Dropping first clears what an interrupted run may have left, since CREATE DATABASE fails
        // on an existing name.
        for (const char* suffix : {"_com", "_cur"}) {
            db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
            db::execute(db(), "CREATE DATABASE " + databaseName() + suffix + " TEMPLATE " + db::quoteIdent(testsupport::templateDatabase()));
        }
        // The file and PGSERVICEFILE have to be in place before the first call of com() or cur(),
        // because libpq looks the service name up when it connects.
        services_ = new QTemporaryFile;
        services_->open();
        writeServices(databaseName() + "_cur");
        qputenv("PGSERVICEFILE", services_->fileName().toUtf8());
        common::session().Con1 = db();
        common::session().user = owner();
        // The segments' own bill tables and the currency client master come from outside.
        db::execute(com(), "CREATE TABLE " + t("COBILL") + " (CLIENTID varchar(10), BDATE date, BROK numeric(14,2))");
        db::execute(cur(), "CREATE TABLE " + t("CUBILL") + " (CLIENTID varchar(10), BDATE date, BROK numeric(14,2))");
        db::execute(cur(), "CREATE TABLE " + t("CUPARTYMST") +
                               " (PAR_CODE varchar(10), PAR_NAME varchar(100), BRANCHIND varchar(10), PLAN varchar(10))");
    }
    // The links are closed first because PostgreSQL refuses to drop a database that still has
    // sessions. The base teardown comes last, as db() is needed for the drops.
    static void TearDownTestSuite() {
        for (const char* link : {"link:COM", "link:Cur"}) db::closeConnection(link);
        for (const char* suffix : {"_com", "_cur"}) db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix);
        delete services_;
        DbSuite::TearDownTestSuite();
    }
    // Rewrites the whole file, with COM fixed and only the database of Cur chosen by the caller.
    // The flush matters because libpq opens the file by its name and would not see text still in
    // Qt's buffer.
    static void writeServices(const QString& currencyDatabase) {
        services_->resize(0);
        services_->seek(0);
        services_->write(QString("[COM]\ndbname=%1_com\n[Cur]\ndbname=%2\n").arg(databaseName(), currencyDatabase).toUtf8());
        services_->flush();
    }
    static QString t(const char* table) { return owner() + "." + table; }
    static QSqlDatabase com() { return common::LinkConnection("COM"); }
    static QSqlDatabase cur() { return common::LinkConnection("Cur"); }

    void SetUp() override {
        common::session().Con1 = db();
        common::session().user = owner();
        for (const char* table : {"PMT_PLAN", "PARTYMST", "FOBILL", "DELV100"}) db::execute(db(), QString("DELETE FROM ") + t(table));
        db::execute(com(), "DELETE FROM " + t("PARTYMST"));
        db::execute(com(), "DELETE FROM " + t("COBILL"));
        for (const char* table : {"CUBILL", "CUPARTYMST"}) db::execute(cur(), QString("DELETE FROM ") + t(table));

        // P1 weights commodity by half and currency twice; P0 drops capital market and
        // derivatives; PN has no NSE factor.
        db::execute(db(), "INSERT INTO " + t("PMT_PLAN") +
                              " (CODE, AMT, NSE, COMM, CURR) VALUES ('P1', 1000, 1, 0.5, 2), ('P0', 100, 0, 1, 1), ('PN', 500, NULL, 1, 1)");
        const char* clients[][4] = {{"A1", "Alpha", "B1", "P1"},  {"B2", "Beta", "B2", "P0"},   {"C3", "Gamma", "B1", "P1"},
                                    {"D4", "Delta", "B1", "P1"},  {"E5", "Eps", "B1", "P1"},    {"F6", "Foxtrot", "B2", "PN"},
                                    {"G7", "Golf", "B1", "PX"},   {"H8", "Hotel", "B1", nullptr}};
        // A null plan is bound as a typed null string, so H8 gets NULL in PLAN and not an empty
        // text.
        for (const auto& c : clients)
            db::execute(db(), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, PLAN) VALUES (?, ?, ?, ?)",
                        {c[0], c[1], c[2], c[3] ? QVariant(c[3]) : QVariant(QMetaType(QMetaType::QString))});
        // Derivatives and capital-market bills; D4's only bill lies before the range.
        const struct {
            const char* client;
            QDate day;
            const char* brok;
        } fo[] = {{"A1", kFrom, "300"},    {"A1", kTo, "400"},  {"A1", kBefore, "999"}, {"B2", kFrom, "300"}, {"D4", kBefore, "50"},
                  {"E5", kFrom, "10"},     {"F6", kFrom, "20"}, {"G7", kFrom, "30"},    {"H8", kFrom, "40"},  {"A1", kFrom, nullptr}},
          capital[] = {{"A1", kFrom, "400"}, {"B2", kTo, "40"}};
        // A1's rows add up to 300 + 400 = 700: the 999 lies before the range, and the row with a
        // NULL amount must neither add anything nor turn the sum into NULL.
        for (const auto& b : fo)
            db::execute(db(), "INSERT INTO " + t("FOBILL") + " (CLIENTID, BDATE, BROK) VALUES (?, ?, ?)",
                        {b.client, b.day, b.brok ? QVariant(b.brok) : QVariant(QMetaType(QMetaType::QString))});
        for (const auto& b : capital)
            db::execute(db(), "INSERT INTO " + t("DELV100") + " (CLIENTCD, DELVDATE, DBROK) VALUES (?, ?, ?)", {b.client, b.day, b.brok});
        // C3 has commodity bills only; E5 is named otherwise in the currency database.
        db::execute(com(), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, PLAN) VALUES ('C3', 'Gamma', 'B1', 'P1')");
        // Only the 80 on the last day counts, and P1's commodity factor makes it 80 x 0.5 = 40.
        // The bill of 1 a day later would show as 40.5 if the upper end were read too widely.
        db::execute(com(), "INSERT INTO " + t("COBILL") + " (CLIENTID, BDATE, BROK) VALUES ('C3', ?, 80), ('C3', ?, 1)", {kTo, kTo.addDays(1)});
        db::execute(cur(), "INSERT INTO " + t("CUPARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, PLAN) VALUES ('E5', 'EPS LTD', 'B1', 'P1')");
        // P1's currency factor doubles this to 10, listed under the name in the currency database
        // and apart from the 10 of E5's derivatives bill.
        db::execute(cur(), "INSERT INTO " + t("CUBILL") + " (CLIENTID, BDATE, BROK) VALUES ('E5', ?, 5)", {kFrom});
    }

    // Sets the range to the whole year whatever the filter holds, so the cases can leave their
    // dates empty. The rows come back as joined texts in listing order, which makes the order part
    // of each comparison.
    static QStringList listed(PlanFilter f = {}) {
        f.from = kFrom;
        f.to = kTo;
        QStringList out;
        for (const PlanRow& r : planBrokerage(f)) out << r.cells().join('|');
        return out;
    }
    static inline QTemporaryFile* services_ = nullptr;
};

// Code|Name|Plan|Capital|F&O|Currency|Commodity|Total Brok|Pmt As per Plan|Short.
const QStringList kAll{
    "A1|Alpha|P1|400|700|0|0|1100|1000|-100",  // more brokerage than the plan: a negative shortfall
    "B2|Beta|P0|0|0|0|0|0|100|100",            // NSE 0
    "C3|Gamma|P1|0|0|0|40|40|1000|960",        // commodity bills only
    "E5|EPS LTD|P1|0|0|10|0|10|1000|990",      // one row per name
    "E5|Eps|P1|0|10|0|0|10|1000|990",
    "F6|Foxtrot|PN|||0|0||500|",               // no NSE factor: its amounts empty
};

}  // namespace

TEST_F(PlanBrokerage, SegmentsWeightedPerClientNameAndPlan) {
    EXPECT_EQ(planCodes(), (QStringList{"P0", "P1", "PN"}));
    EXPECT_EQ(planHeaders().size(), 10);
    EXPECT_EQ(listed(), kAll) << "D4 without bills in the range, G7 without a plan row and H8 without a plan stay out";
}

// The client case must give both E5 rows, one from each database, and leave out C3, whose bills
// are on the other link. Branch B1 with plan P0 finds nothing because P0's only client is in B2. A
// branch of one blank counts as no filter.
TEST_F(PlanBrokerage, FiltersNarrowAndClearedCoverAll) {
    const struct {
        const char* name;
        PlanFilter f;
        QStringList rows;
    } cases[] = {
        {"branch", {{}, {}, "B2", "", ""}, {kAll[1], kAll[5]}},
        {"plan", {{}, {}, "", "P1", ""}, {kAll[0], kAll[2], kAll[3], kAll[4]}},
        {"client, on the linked databases too", {{}, {}, "", "", "E5"}, {kAll[3], kAll[4]}},
        {"branch and plan", {{}, {}, "B1", "P0", ""}, {}},
        {"cleared again", {{}, {}, " ", "", ""}, kAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(c.f), c.rows);
    }
}

// Two failures are tried: a service that leads to no database, and a linked table without the
// expected column. Each result is kept in a string so that the link is restored before anything is
// checked.
TEST_F(PlanBrokerage, AnUnreadableLinkStopsTheListing) {
    const auto refusal = [] {
        try {
            listed();
        } catch (const common::Refusal& r) {
            return r.title() + ": " + r.text();
        }
        // Reached only when no refusal came; the text then fails the checks on how the message
        // begins.
        return QString("listed");
    };
    // An open link would go on using the old database, so it is closed before the file changes,
    // and again before the file is set back.
    db::closeConnection("link:Cur");
    writeServices(databaseName() + "_none");
    const QString unreachable = refusal();
    db::closeConnection("link:Cur");
    writeServices(databaseName() + "_cur");
    EXPECT_TRUE(unreachable.startsWith("Error: The database link Cur cannot be read: ")) << unreachable.toStdString();

    db::execute(com(), "ALTER TABLE " + t("COBILL") + " RENAME COLUMN BROK TO BROKERAGE");
    const QString missing = refusal();
    db::execute(com(), "ALTER TABLE " + t("COBILL") + " RENAME COLUMN BROKERAGE TO BROK");
    EXPECT_TRUE(missing.startsWith("Error: The database link COM cannot be read: ")) << missing.toStdString();
    // The server's own words must come through in the message; PostgreSQL folds the unquoted
    // column name to lower case.
    EXPECT_TRUE(missing.contains("brok")) << missing.toStdString();
    EXPECT_EQ(listed(), kAll);
}

// The window: the financial year as its range, the plan list in code order, "Show" filling the
// ten columns; a failing "Show" keeps the rows listed before, a plan chosen and cleared covers all.
TEST_F(PlanBrokerage, WindowShowsAndKeepsTheGridOnFailure) {
    // The year has to be in the session before the window is built, as its two date boxes are
    // checked straight after construction.
    common::session().FinYearFrom = kFrom;
    common::session().FinYearTo = kTo;
    ui::Recorder shown;
    planbrk w;
    auto* grid = w.findChild<QTableWidget*>("fp");
    auto* plan = w.findChild<QComboBox*>("Combo2");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "01-04-2026");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "31-03-2027");
    EXPECT_EQ(plan->currentText(), "");
    // Three entries and an empty current text: the box has no blank entry and starts with no plan
    // chosen.
    ASSERT_EQ(plan->count(), 3);
    EXPECT_EQ(plan->itemText(0), "P0");
    const auto listedRows = [grid] {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c) cells << kit::cell(grid, r, c);
            out << cells.join('|');
        }
        return out;
    };
    plan->setCurrentText("P0");
    ASSERT_TRUE(w.Show());
    EXPECT_EQ(listedRows(), QStringList{kAll[1]});
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "Short");
    // Clearing this way needs an editable box, since a QComboBox that is not editable ignores a
    // text it does not list.
    plan->setCurrentText("");
    ASSERT_TRUE(w.Show());
    EXPECT_EQ(listedRows(), kAll);

    db::execute(cur(), "ALTER TABLE " + t("CUBILL") + " RENAME TO CUBILL_OLD");
    EXPECT_FALSE(w.Show());
    // The table gets its name back before the ASSERT below, which would leave the test at once and
    // the shared currency database broken for the others.
    db::execute(cur(), "ALTER TABLE " + t("CUBILL_OLD") + " RENAME TO CUBILL");
    // A count of one also shows that the two successful listings before raised no message.
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_TRUE(shown.shown()[0].text.startsWith("The database link Cur cannot be read")) << shown.shown()[0].text.toStdString();
    EXPECT_EQ(listedRows(), kAll);
}
