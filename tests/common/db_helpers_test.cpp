/*
 * Compares the helpers in common with the PostgreSQL server itself. The display tests throw an
 * error, hand it to ShowDbError and read back through showOnce what reached the screen. The
 * arithmetic tests send the values of kValues to the server, let it do the same sum in numeric,
 * and demand the identical double. The dictionary and server value tests look up tables, indexes,
 * dates and sequence numbers in the company database that CompanySuite sets up. Its sql, t and
 * value helpers need that set-up to have run first.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common/db_helpers.h"
#include "common_fixture.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"

namespace {

struct Shown {
    QString title;
    QString text;
};

// Runs show under a recorder and returns the message it gave. The EXPECT checks do not stop the
// test, so a wrong count, icon or button is reported and the caller still compares title and text.
Shown showOnce(const std::function<void()>& show) {
    ui::Recorder rec;
    show();
    EXPECT_EQ(rec.shown().size(), 1u);
    // A failed EXPECT carries on, so without this return the lines below would index an empty
    // list.
    if (rec.shown().empty()) return {};
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::Information);
    EXPECT_EQ(rec.shown()[0].buttons, QMessageBox::Ok);
    return {rec.shown()[0].title, rec.shown()[0].text};
}

TEST(ShowDbError, MapsTheErrorInHandToItsMessage) {
    struct Case {
        // Each raise throws a concrete type that the loop catches as std::exception. ShowDbError
        // therefore gets a base reference and must find the real type itself to choose between the
        // messages.
        std::function<void()> raise;
        const char* title;
        const char* text;
    } cases[] = {
        {[] { throw db::DbError("08006", "server closed the connection unexpectedly", "SELECT 1"); }, "Validate",
         "Database Service Not Started!"},
        {[] { throw db::DbError(db::kConnectionFailure, "could not connect to server", ""); }, "Validate",
         "Database Service Not Started!"},
        {[] { throw db::DbError("21000", "more than one row returned by a subquery used as an expression", "SELECT"); },
         "Validate", "Duplicate Entry Exist in Data!"},
        {[] { throw common::ReportError("crystal: no rows for the report"); }, "Error",
         "Error occured while collecting data!"},
        {[] { throw report::ReportError("the report's rows have no field QTY"); }, "Error",
         "Error occured while collecting data!"},
        {[] { throw db::DbError("42P01", "relation \"veltest.nosuch\" does not exist", "SELECT * FROM veltest.nosuch"); },
         "Error", "relation \"veltest.nosuch\" does not exist"},
        // A text that merely mentions the duplicate-row state is shown as itself.
        {[] { throw db::DbError("23505", "duplicate key value violates unique constraint; was 21000", ""); }, "Error",
         "duplicate key value violates unique constraint; was 21000"},
        {[] { throw std::runtime_error("Opening the file failed"); }, "Error", "Opening the file failed"},
    };
    for (const Case& c : cases) {
        const Shown s = showOnce([&] {
            try {
                c.raise();
            } catch (const std::exception& e) {
                common::ShowDbError(e);
            }
        });
        EXPECT_EQ(s.title, c.title) << c.text;
        EXPECT_EQ(s.text, c.text);
    }
    // The QString form takes a ready text and shows it unchanged under the title Error.
    const Shown plain = showOnce([] { common::ShowDbError(QString("Step 12 failed")); });
    EXPECT_EQ(plain.title, "Error");
    EXPECT_EQ(plain.text, "Step 12 failed");
}

TEST(ShowDbError, GivesTheArrowBackFromNestedHourglasses) {
    // Qt keeps override cursors on a stack and restoreOverrideCursor takes off one. With two
    // pushed, overrideCursor returns null only if ShowDbError removes both; a single restore would
    // leave the hourglass showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showOnce([] { common::ShowDbError(std::runtime_error("x")); });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Values chosen where binary doubles and half-to-even rounding would differ from the server.
const double kValues[] = {2.675, -2.675, 2.5,   -2.5,  0.5,     -0.5,     1.005,   -1.005,       0.285,  1234.5,
                          -1234.5, 1.15, -1.15, 0.045, 99999.995, 1e-7,   123456789.125, -0.125, 12.341, 12.349,
                          12.34, 10,     10.001, -1.234, -1.23,   0.001,    7,       1.0 / 3.0,     4.35,   -4.35};

class ServerArithmetic : public commontest::CompanySuite {};

TEST_F(ServerArithmetic, DbRoundMatchesTheServerOnNumeric) {
    // A negative count of places rounds to the left of the point: with -2, 1234.5 becomes 1200.
    for (const int places : {2, 1, 0, -2}) {
        for (const double v : kValues) {
            const double server =
                value("SELECT round(?::numeric, ?)::text", {db::doubleText15(v), places}).toString().toDouble();
            EXPECT_EQ(common::DbRound(v, places), server) << v << " to " << places;
        }
    }
    // Fixed results beside the comparison: halves go away from zero, so -2.5 becomes -3, where
    // half-to-even would give -2.
    EXPECT_EQ(common::DbRound(2.675, 2), 2.68);
    EXPECT_EQ(common::DbRound(-2.5, 0), -3);
    EXPECT_EQ(common::DbRound(1234.5, -2), 1200);
}

TEST_F(ServerArithmetic, DbCeilMatchesTheServerAndFailsOutsideThe32BitRange) {
    for (const double v : kValues) {
        const int server = value("SELECT ceil(?::numeric)::integer", {db::doubleText15(v)}).toInt();
        EXPECT_EQ(common::DbCeil(v), server) << v;
    }
    // 2147483646.5 rounds up to 2147483647, the largest 32-bit integer. 2147483647.5 would need
    // 2147483648, which the server's integer cast refuses, and DbCeil must fail with the same
    // exception type instead of wrapping round.
    EXPECT_EQ(common::DbCeil(2147483646.5), 2147483647);
    EXPECT_THROW(common::DbCeil(2147483647.5), db::DbError);
    EXPECT_THROW(value("SELECT ceil(?::numeric)::integer", {QString("2147483647.5")}), db::DbError);
}

TEST_F(ServerArithmetic, RoundUpPaiseMatchesTheServersDecode) {
    for (const double v : kValues) {
        // A value with nothing beyond two decimals is returned as it is; otherwise 0.01 is added
        // to the truncated value, whatever the sign. So 12.341 gives 12.34 + 0.01 = 12.35, while
        // -1.234 gives -1.23 + 0.01 = -1.22. That is not a ceiling, which would give -1.23.
        const double server =
            value("SELECT (CASE sign(x - trunc(x, 2)) WHEN 0 THEN x ELSE trunc(x, 2) + 0.01 END)::text "
                  "FROM (SELECT ?::numeric AS x) s",
                  {db::doubleText15(v)})
                .toString()
                .toDouble();
        EXPECT_EQ(common::RoundUpPaise(v), server) << v;
    }
    EXPECT_EQ(common::RoundUpPaise(12.341), 12.35);
    EXPECT_EQ(common::RoundUpPaise(12.34), 12.34);
    EXPECT_EQ(common::RoundUpPaise(10.001), 10.01);
    EXPECT_EQ(common::RoundUpPaise(-1.234), -1.22);
}

class Dictionary : public commontest::CompanySuite {
protected:
    static void SetUpTestSuite() {
        // The base set-up comes first, because sql and t need the company database.
        CompanySuite::SetUpTestSuite();
        sql("CREATE TABLE " + t("DICT_T") + " (A integer NOT NULL, B varchar(5))");
        // PostgreSQL folds these unquoted names to lower case, yet the tests find them as OTHER
        // and X_IX. The schema stands for a second owner, whose objects must not be taken for the
        // session owner's.
        sql("CREATE SCHEMA other");
        sql("CREATE TABLE other.x (a integer)");
        sql("CREATE INDEX x_ix ON other.x(a)");
    }
};

TEST_F(Dictionary, TestsNamesExactlyAsPassedOnTheSessionOwner) {
    EXPECT_TRUE(common::TableExists("PARA"));
    EXPECT_TRUE(common::DbTableExists("PARA"));
    EXPECT_FALSE(common::TableExists("para"));
    EXPECT_FALSE(common::DbTableExists("NO_SUCH_TABLE"));
    EXPECT_FALSE(common::TableExists("X"));  // another owner's table
    EXPECT_TRUE(common::ColumnExists("PARA", "FOCMID"));
    EXPECT_FALSE(common::ColumnExists("PARA", "focmid"));
    EXPECT_FALSE(common::ColumnExists("PARA", "NO_SUCH_COLUMN"));
    EXPECT_TRUE(common::TriggerExists("TRN_BROK"));
    EXPECT_FALSE(common::TriggerExists("NO_SUCH_TRIGGER"));
    EXPECT_EQ(common::GetColumnNullable("DICT_T", "A"), "N");
    EXPECT_EQ(common::GetColumnNullable("DICT_T", "B"), "Y");
    // There is no column C in DICT_T; the answer "C" means not found. The last checks of the next
    // test get the same letter when asking for A and a, so it is a marker and not the column name
    // handed back.
    EXPECT_EQ(common::GetColumnNullable("DICT_T", "C"), "C");
}

TEST_F(Dictionary, NamesNotWrittenInCapitalsFindNothing) {
    EXPECT_FALSE(common::TableExists("Para"));
    EXPECT_FALSE(common::ColumnExists("para", "FOCMID"));
    EXPECT_FALSE(common::ColumnExists("PARA", "FoCmid"));
    EXPECT_FALSE(common::TriggerExists("Trn_Brok"));
    // One argument at a time is in small letters, so a lookup that ignored case in just the index
    // name or just the owner would be caught.
    EXPECT_FALSE(common::IndexExists("x_ix", "OTHER"));
    EXPECT_FALSE(common::IndexExists("X_IX", "other"));
    EXPECT_EQ(common::GetColumnNullable("dict_t", "A"), "C");
    EXPECT_EQ(common::GetColumnNullable("DICT_T", "a"), "C");
}

TEST_F(Dictionary, IndexExistsLooksAtTheOwnerPassed) {
    EXPECT_TRUE(common::IndexExists("X_IX", "OTHER"));
    // The index exists, but under the other owner, so a search by index name alone would wrongly
    // answer true.
    EXPECT_FALSE(common::IndexExists("X_IX", owner()));
    EXPECT_TRUE(common::IndexExists("BILLNOFILE_KEY", owner()));
}

class ServerValues : public commontest::CompanySuite {};

TEST_F(ServerValues, SequenceDatesAndDateText) {
    const qint64 a = common::NextSequenceNo();
    const qint64 b = common::NextSequenceNo();
    // Greater, not a + 1: a sequence may skip numbers.
    EXPECT_GT(b, a);

    // The expected day comes from the server, since the workstation's clock or time zone may put
    // it on another date.
    const QDate today = value("SELECT current_date").toDate();
    EXPECT_EQ(common::GetServerDate(), today);
    EXPECT_EQ(common::GetServerDateText(), today.toString("dd-MM-yyyy"));

    // Day first: reading the month first would give 4 May. A day the calendar lacks, such as 31
    // February, is an error and not an invalid QDate.
    EXPECT_EQ(common::ToDbDate("05-04-2024"), QDate(2024, 4, 5));
    EXPECT_THROW(common::ToDbDate("31-02-2024"), db::DbError);
}

TEST_F(ServerValues, AServerErrorReachesTheDisplayAsItsMessage) {
    const Shown s = showOnce([] {
        try {
            // The inner SELECT yields two rows where one value is allowed, so the server itself
            // raises state 21000. This covers the way from server to message that the hand-made
            // errors above skip.
            db::scalar(db(), "SELECT (SELECT x FROM (VALUES (1), (2)) v(x))");
        } catch (const std::exception& e) {
            common::ShowDbError(e);
        }
    });
    EXPECT_EQ(s.text, "Duplicate Entry Exist in Data!");
}

}  // namespace
