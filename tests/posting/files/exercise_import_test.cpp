// Exercise and assignment lines as trade pairs of the day, replaced by a second import.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "posting/files/exercise_import.h"

using namespace posting;
using filestest::kDay;

namespace {

// Imports exercise files into the trade table and reads back the rows marked as coming from that
// import. Tests either compare those rows with literal text or take them as a snapshot that a
// refused import must not alter. Rows planted by hand carry no such mark, so rows() does not show
// them and they are checked by count. The clearing member CM01 in the results comes from the
// parameter row the base suite sets before each test.
class ExerciseImport : public filestest::FilesSuite {
protected:
    qint64 run(const QString& path, bool deleteOnly = false) {
        return importExercises(ctx(), ExerciseRequest{kDay, path, "ADMIN", deleteOnly});
    }
    static QStringList rows() {
        db::Query q(db(), QStringLiteral("SELECT TRADESTATUS, CLIENTCODE, TRN_QTY, TRADEPRICE, NETPRICE, SECURITYNAME, ORGCLIENTID, "
                                         "BOOKTYPE, BOOKTYPENAME, MKT_TYPE, TRADENO, TRN_BROK, EXCHANGE FROM %1 "
                                         "WHERE ROWSOURCE = 'EXASIMP' ORDER BY TRN_SLNO")
                              .arg(t("SLBTRNMAST")));
        QStringList out;
        while (q.next()) {
            QStringList r;
            // The bound equals the number of columns selected above; a column added there stays
            // out of the comparison until this number grows too.
            for (int i = 0; i < 13; ++i) r << q.text(i);
            out << r.join('|');
        }
        return out;
    }
};

TEST_F(ExerciseImport, EachUsedLineWritesAnAssignmentAndAnExercisePairAtItsIntrinsicPrice) {
    // An import returns the file lines it used, not the rows written: 2 here, although four rows
    // follow.
    EXPECT_EQ(run(file("EXAS_PS03_16122026.csv")), 2);  // field 37 zero on the third line
    // Each pair balances: the client's AS row has the quantity as a positive number and the
    // clearing member's EX row the same one negative, as 500 and -500 for C1.
    EXPECT_EQ(rows(), (QStringList{"AS|C1|500|40.0000|40.0000|OPTSTKABC28DEC2026|T5678|RL|3|01|0|0.0000|NFO",
                                   "EX|CM01|-500|40.0000|40.0000|OPTSTKABC28DEC2026|T5678|RL|3|01|0|0.0000|NFO",
                                   "AS|C2|1000|40.0000|40.0000|OPTSTKABC28DEC2026|T5678|RL|3|01|0|0.0000|NFO",
                                   "EX|CM01|-1000|40.0000|40.0000|OPTSTKABC28DEC2026|T5678|RL|3|01|0|0.0000|NFO"}));
    EXPECT_EQ(count("SLBTRNMAST", "TRADE_DATE = ?", {kDay}), 4);
}

TEST_F(ExerciseImport, ASecondImportReplacesOnlyItsOwnRowsAndDeleteForTheDayRemovesThem) {
    // This row shares the day and the AS status with the imported ones and differs in having no
    // ROWSOURCE, so a delete by date or status alone would take it too.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRADE_DATE, CLIENTCODE, TRN_QTY, TRADESTATUS) VALUES (?, 'OTHER', 10, 'AS')", {kDay});
    run(file("EXAS_PS03_16122026.csv"));
    const QStringList once = rows();
    run(file("EXAS_PS03_16122026.csv"));
    EXPECT_EQ(rows().size(), once.size());
    EXPECT_EQ(count("SLBTRNMAST", "CLIENTCODE = 'OTHER'"), 1);
    // A delete returns rows, not lines, hence 4 where the import of the same file gave 2.
    EXPECT_EQ(run(QString(), true), 4);
    EXPECT_EQ(count("SLBTRNMAST"), 1);
}

TEST_F(ExerciseImport, RefusalsComeBeforeAnyChange) {
    // Rows must exist first, or a refusal that had already deleted the day would go unnoticed.
    run(file("EXAS_PS03_16122026.csv"));
    struct Case {
        const char* name;
        std::function<void()> before;
        // The path is a function because the edited copies share one file name: built in advance,
        // each would overwrite the last and all cases would read the same text.
        std::function<QString()> path;
        const char* message;
    };
    // The edits aim at different stages. The short line comes after good ones, which must not be
    // stored either, and the file without an exercise keeps just the third line, the one whose
    // field 37 is zero.
    const Case cases[] = {
        {"another date", [] {}, [&] { return file("EXAS_PS03_16122026.csv", [](QString s) { return s.replace("16-DEC-2026,F,N,M1234,M,T5678,C,C2", "15-DEC-2026,F,N,M1234,M,T5678,C,C2"); }); },
         "Line 2, field 1 (position date)"},
        {"a short line", [] {}, [&] { return file("EXAS_PS03_16122026.csv", [](QString s) { return s + "16-DEC-2026,F\r\n"; }); }, "Line 4: 2 fields"},
        {"no exercise line", [] {}, [&] { return file("EXAS_PS03_16122026.csv", [](QString s) { return s.section("\r\n", 2, 2) + "\r\n"; }); },
         "The file holds no exercise"},
        {"no clearing member", [] { sql("UPDATE " + t("PARA") + " SET FOCMID = NULL"); }, [&] { return file("EXAS_PS03_16122026.csv"); },
         "The clearing member code"},
        {"a locked day", [] { sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kDay}); }, [&] { return file("EXAS_PS03_16122026.csv"); },
         "Data is Locked"},
        {"posted trades", [] { sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y' WHERE TRADESTATUS = 'AS' AND CLIENTCODE = 'C1'"); },
         [&] { return file("EXAS_PS03_16122026.csv"); }, "The trades of 16-12-2026 are posted"},
        {"a missing file", [] {}, [&] { return folder() + "/none.csv"; }, "Not a Valid File Name"},
    };
    const QStringList before = rows();
    for (const Case& c : cases) {
        // Both updates undo what the previous case set up; a lock or a posted flag left behind
        // could refuse the next case for the wrong reason.
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM01', FODATELOCKNEW = NULL");
        sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = NULL");
        c.before();
        const QString path = c.path();
        // The second call sits in the failure message, which gtest evaluates only when the check
        // fails, so a passing case runs the import once.
        EXPECT_TRUE(refusal([&] { run(path); }).startsWith(c.message)) << c.name << ": " << refusal([&] { run(path); }).toStdString();
        EXPECT_EQ(rows(), before) << c.name;
    }
}

}  // namespace
