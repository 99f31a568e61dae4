/*
 * Exercises the fixed charges from the saving functions up to the Adhocmst window, against real
 * tables emptied before each test. A charge is keyed by client and type and holds a chain of date
 * ranges: a save corrects a range in place on the day it was last changed, and later changes need
 * a new range that ends the latest one. The tests read back both the stored rows and the log, so a
 * refusal has to leave both as they were. The remaining tests cover how cells are read, rollback
 * with its error log entry, the lock between workstations and the window's own rules.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>

#include "support/admin_password.h"
#include "brokerage_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "masters/brokerage/Adhocmst.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/fixed_charges.h"
#include "platform/ui/messages.h"
#include "security/passwords/password.h"

using namespace brokerage;

namespace {

class FixedCharges : public BrokerageDb {
protected:
    void SetUp() override {
        BrokerageDb::SetUp();
        common::session().MachineName = QStringLiteral("desk7");
        for (const char* table : {"FIXBROKMAST", "FIXBROKMAST_LOG"}) exec(QStringLiteral("DELETE FROM %1").arg(t(table)));
    }
    // The rows: client|type|from|to|from turnover|to turnover|fixed|same day|percent|category|unlimited|user|ip.
    static QStringList stored() {
        // The float8 casts make an amount print as 40 whatever scale its column has. Sorting is by
        // start date alone, which is enough while a test keeps one chain in the table.
        return rows(QStringLiteral("SELECT CLIENTCD, BROKTYPE, to_char(DATEFR, 'DD-MM-YYYY'), to_char(DATETO, 'DD-MM-YYYY'), "
                                   "TURNOVERFROM::float8, TURNOVERTO::float8, FIXAMT::float8, FIXAMTSD::float8, FIXPER::float8, "
                                   "CATG, UNLIMITFLAG, LOGIN_USERID, MACHINEIP FROM %1 ORDER BY DATEFR")
                        .arg(t("FIXBROKMAST")));
    }
    // The log in the order written: status|from|to|fixed|user|ip.
    static QStringList logged() {
        // ctid is a row's physical position in the table and stands in here for the order of
        // writing.
        return rows(QStringLiteral("SELECT STATUS, to_char(DATEFR, 'DD-MM-YYYY'), to_char(DATETO, 'DD-MM-YYYY'), FIXAMT::float8, "
                                   "USERID, MACHINEIP FROM %1 ORDER BY ctid")
                        .arg(t("FIXBROKMAST_LOG")));
    }
    // The two blank values are the same-day amount and the percentage. Saved blank, the first is
    // stored as null and the second as 0, which is why the expected rows read 40|<null>|0.
    static ChargeEntry entry(const QString& client, const QString& range, const QString& fixed, const QString& type = "LOT") {
        ChargeEntry e;
        e.client = client;
        e.type = type;
        e.rangeText = range;
        e.values = {"1", "99999999999.99", fixed, {}, {}, kLower};
        return e;
    }
    // rangeText stays the range that was selected, so the save knows which range to end. The two
    // new dates belong together: one without the other is refused.
    static ChargeEntry newRange(ChargeEntry e, const QString& from) {
        e.newFrom = from;
        e.newTo = kOpenEnd;
        return e;
    }
    // Moves the last change of all rows to yesterday, which is how a test reaches the next day
    // without waiting for it.
    static void stampYesterday() { exec(QStringLiteral("UPDATE %1 SET CHNGDATE = current_date - 1").arg(t("FIXBROKMAST"))); }
};

}  // namespace

TEST(ChargeTypes, TwentyItemsAndTheOrderWiseOnes) {
    ASSERT_EQ(chargeTypeItems().size(), 20);
    QStringList orderWise;
    // The code is the part of an item before the dash, so "LOT - F & O Lot-wise Brokerage" gives
    // LOT. The expected list also fixes the order in which the items are offered.
    for (const QString& item : chargeTypeItems())
        if (isOrderWise(item)) orderWise << chargeCode(item);
    EXPECT_EQ(orderWise, (QStringList{"OB", "BOB", "NFOOB", "BFOOB"}));
    EXPECT_EQ(chargeCode("LOT - F & O Lot-wise Brokerage"), "LOT");
}

// The chain of ranges of one key, step by step, for a client and for the common default.
TEST_F(FixedCharges, RangeChainInsertUpdateFreezeNewRangeDelete) {
    for (const QString& client : {QStringLiteral("A1"), kCommonClient}) {
        SCOPED_TRACE(client.toStdString());
        // stored() and logged() do not filter by client, so A1's rows must be gone before the
        // common client is tried.
        SetUp();
        // With no rows stored, the whole period is still offered as a range, so that a first save
        // has something to select.
        EXPECT_EQ(chargeRanges(client, "LOT"), QStringList{kFirstRange});
        const ChargeValues offered = chargeValues(client, "LOT", kFirstRange);
        EXPECT_EQ(QStringList({offered.turnoverFrom, offered.turnoverTo, offered.fixed, offered.category}),
                  QStringList({"1", "99999999999.99", "", "Lower"}));

        // The steps form one story and depend on their order, each starting from the rows the
        // previous one left. `before` may be empty and is then skipped.
        const struct {
            const char* what;
            std::function<ChargeEntry()> entry;
            std::function<void()> before;
            const char* outcome;  // the outcome text or the refusal
        } steps[] = {
            {"first save inserts", [&] { return entry(client, kFirstRange, "40"); }, {}, "Brokerage Successfully Added"},
            {"same day corrects in place", [&] { return entry(client, kFirstRange, "45"); }, {}, "Brokerage Successfully Updated"},
            {"next day is frozen", [&] { return entry(client, kFirstRange, "50"); }, stampYesterday,
             "Validate: Add the New Slab for Updating Brokerage "},
            {"first day not after the range's", [&] { return newRange(entry(client, kFirstRange, "30"), "01-01-2000"); }, {},
             "Validate: Invalid Date Entered!"},
            {"one box alone", [&] { auto e = newRange(entry(client, kFirstRange, "30"), "15-06-2024"); e.newTo.clear(); return e; },
             {}, "Validate: Invalid Date Entered!"},
            {"new range closes the latest", [&] { return newRange(entry(client, kFirstRange, "30"), "15-06-2024"); }, {},
             "Brokerage Successfully Added"},
            {"closed range corrected on its closing day", [&] { return entry(client, "01-01-2000-14-06-2024", "46"); }, {},
             "Brokerage Successfully Updated"},
            {"new range only from the latest", [&] { return newRange(entry(client, "01-01-2000-14-06-2024", "30"), "01-07-2024"); },
             {}, "Error: Latest Date Range Must Be Selected"},
            {"a range no longer stored", [&] { return entry(client, kFirstRange, "30"); }, {}, "Validate: Invalid Date Entered!"},
        };
        // The amounts trace the chain. 40 is inserted and corrected to 45, then 50 is refused
        // because the row now dates from yesterday. A new range from 15-06-2024 ends the old one
        // on 14-06-2024, and that closing counts as a change of today, so the old range can still
        // be corrected to 46.
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.before) s.before();
            QString outcome;
            const QString refused = refusal([&] { outcome = chargeOutcomeText(saveCharge(s.entry())); });
            // A refusal comes back as its title and text, and an empty string means the save went
            // through, so one column of the table can hold either result.
            EXPECT_EQ(refused.isEmpty() ? outcome : refused, QLatin1String(s.outcome));
        }
        const QString who = QStringLiteral("|ADMIN|10.0.0.5(desk7)");
        EXPECT_EQ(stored(), (QStringList{client + "|LOT|01-01-2000|14-06-2024|1|99999999999.99|46|<null>|0|Lower|N" + who,
                                         client + "|LOT|15-06-2024|31-12-2050|1|99999999999.99|30|<null>|0|Lower|N" + who}));
        // Four successful saves leave five log rows, because the new range logs two ADD rows: the
        // old range with its new end, still at 45, and the range that was added. Refused steps
        // leave none. The log has the user in lower case and the address without the machine name.
        EXPECT_EQ(logged(), (QStringList{"INSERT|01-01-2000|31-12-2050|40|admin|10.0.0.5", "UPDATE|01-01-2000|31-12-2050|45|admin|10.0.0.5",
                                         "ADD|01-01-2000|14-06-2024|45|admin|10.0.0.5", "ADD|15-06-2024|31-12-2050|30|admin|10.0.0.5",
                                         "UPDATE|01-01-2000|14-06-2024|46|admin|10.0.0.5"}));
        EXPECT_EQ(chargeRanges(client, "LOT"), (QStringList{"01-01-2000-14-06-2024", "15-06-2024-31-12-2050"}));
        EXPECT_EQ(refusal([&] { proposeChargeRange(client, "LOT", "01-01-2000-14-06-2024"); }),
                  "Error: Latest Date Range Must Be Selected");
        // Checks that a date is proposed, without fixing which one.
        EXPECT_FALSE(proposeChargeRange(client, "LOT", "15-06-2024-31-12-2050").isEmpty());

        // Deleting the latest range leaves the previous one as it ends.
        EXPECT_EQ(deleteCharge(client, "LOT", "15-06-2024-31-12-2050"), 1);
        // The remaining range still ends on 14-06-2024. It is not reopened to 31-12-2050, so the
        // days after it have no charge.
        EXPECT_EQ(chargeRanges(client, "LOT"), QStringList{"01-01-2000-14-06-2024"});
        EXPECT_EQ(logged().last(), "DELETE|15-06-2024|31-12-2050|30|admin|10.0.0.5");
    }
}

TEST_F(FixedCharges, NullChangeDateIsFrozenAndNothingChosenChangesNothing) {
    // The row is inserted without CHNGDATE. A row whose last change is unknown is treated like one
    // from an earlier day and cannot be corrected in place.
    exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) VALUES ('A1', 'MMC', '2000-01-01', '2050-12-31', 5)")
             .arg(t("FIXBROKMAST")));
    EXPECT_EQ(refusal([] { saveCharge(entry("A1", kFirstRange, "6", "MMC")); }),
              "Validate: Add the New Slab for Updating Brokerage ");
    EXPECT_EQ(refusal([] { proposeChargeRange("A1", "", kFirstRange); }), "Validate: Scheme/Adhoc is Missing!");
    EXPECT_EQ(refusal([] { deleteCharge("A1", "MMC", ""); }), "Validate: Date Range is Missing!");
    EXPECT_EQ(refusal([] { deleteCharge(" ", "MMC", kFirstRange); }), "Error: Client Code is Missing");
    // TC is a complete key with no row behind it, so the delete gets past the checks for missing
    // input and reports that nothing was deleted.
    EXPECT_EQ(refusal([] { deleteCharge("A1", "TC", kFirstRange); }), "Message: " + kNothingDeleted);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(FixedCharges, CellsAreReadAsNumbersOrRefusedBeforeAnyWrite) {
    // An emptied turnover limit is stored as null, and the percent sign in "2.5%" is dropped.
    ChargeEntry e = entry("A1", kFirstRange, "100", "NFOOB");
    e.values.turnoverTo.clear();
    e.values.percent = "2.5%";
    e.values.category = kHigher;
    EXPECT_EQ(saveCharge(e), ChargeOutcome::Added);
    EXPECT_EQ(stored(), QStringList{"A1|NFOOB|01-01-2000|31-12-2050|1|<null>|100|<null>|2.5|Higher|N|ADMIN|10.0.0.5(desk7)"});
    // The percentage is read leniently, so text without a number becomes 0. The fixed amount is
    // strict, and "1,000" further down is refused because of its comma.
    e.values.percent = "abc";
    EXPECT_EQ(saveCharge(e), ChargeOutcome::Updated);
    EXPECT_TRUE(stored().first().contains("|100|<null>|0|Higher|"));

    // With the fixed amount empty and a percentage that reads as 0 there is no charge to store,
    // and the save reports Nothing instead of refusing.
    e.values.fixed.clear();
    EXPECT_EQ(saveCharge(e), ChargeOutcome::Nothing);
    e.values.fixed = "1,000";
    EXPECT_EQ(refusal([&] { saveCharge(e); }), "Validate: Fixed Amt / Percentage must be a number!");
    e.values.fixed = "7";
    e.client.clear();
    EXPECT_EQ(refusal([&] { saveCharge(e); }), "Validate: Client Code is Missing!");
    // The two rows are the insert and the update. The save that did nothing and the two refusals
    // logged nothing.
    EXPECT_EQ(logged().size(), 2);
}

TEST_F(FixedCharges, FailedSaveRollsBackAndNamesItsStatementInTheErrorLog) {
    ChargeEntry e = entry("A1", kFirstRange, "40");
    e.values.turnoverFrom = "1000000000000000";  // too large for its column
    // The failure comes from the database and not from a check, so it surfaces as DbError and not
    // as a refusal.
    EXPECT_THROW(saveCharge(e), db::DbError);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(logged().isEmpty());
    // The error log row has to survive the rollback that removes the charge and its log entry. It
    // holds the failing statement together with its values.
    const QStringList errors = rows(QStringLiteral("SELECT OPTION1, LOGINUSER, ERRORSTRING FROM %1").arg(t("ERROR_LOG")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Brokerage Master|ADMIN|INSERT INTO")) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains("1000000000000000")) << errors.first().toStdString();
}

TEST_F(FixedCharges, ASecondWorkstationOnTheSameKeyIsRefusedAndWritesNothing) {
    QSqlDatabase other = secondConnection("fixed_charges_other");
    // The open transaction keeps the lock until it ends. It is declared after its connection and
    // so is destroyed before it.
    db::Transaction tx(other);
    common::lockRun(other, owner(), brokerage::masterLockKey("FIXBROKMAST", "A1", "LOT"));
    EXPECT_EQ(refusal([] { saveCharge(entry("A1", kFirstRange, "40")); }),
              "Validate: Another workstation is saving LOT of A1 now. Try again in a moment.");
    EXPECT_TRUE(stored().isEmpty());
    // The lock key includes the client, so B1 can be saved while A1 is still held by the other
    // connection.
    EXPECT_EQ(saveCharge(entry("B1", kFirstRange, "40")), ChargeOutcome::Added);
}

TEST_F(FixedCharges, WindowUnlocksCommonWithTheAdministratorsPasswordAndShowsTheTypesColumns) {
    exec(QStringLiteral("DELETE FROM %1 WHERE RECORDID1 = '00'").arg(t("USERFILE")));
    // Two different passwords are stored so that the test can tell which column the window checks.
    exec(QStringLiteral("INSERT INTO %1 (USERID, RECORDID1, PASSWRD1, DALOGINPWD) VALUES ('ADMIN', '00', ?, ?)").arg(t("USERFILE")),
         {security::EncodePassword("LOGIN"), security::EncodePassword("SECRET")});
    Adhocmst w;
    auto* common = w.findChild<QRadioButton*>("Option1");
    auto* password = w.findChild<QLineEdit*>("Text3");
    EXPECT_FALSE(common->isEnabled());
    EXPECT_TRUE(w.findChild<QRadioButton*>("Option2")->isChecked());
    testsupport::PasswordClock clock;
    {
        ui::Recorder rec;
        testsupport::enterPassword(password, "login");  // the login password is not the one asked for
        EXPECT_EQ(rec.texts(), QStringList{"Invalid ADMIN Password!"});
    }
    EXPECT_FALSE(common->isEnabled());
    clock.pass(1000);
    // Setting the text is not enough, as the check runs on Return. The match ignores case:
    // "secret" is accepted for the stored SECRET.
    password->setText("secret");
    EXPECT_FALSE(common->isEnabled()) << "checked on Enter";
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(common->isEnabled());
    password->clear();
    // Once unlocked, the common option stays available even after the password box is emptied.
    EXPECT_TRUE(common->isEnabled());
    common->setChecked(true);
    auto* code = w.findChild<QLineEdit*>("Text1");
    EXPECT_EQ(code->text(), kCommonClient);
    EXPECT_FALSE(code->isEnabled());
    w.Refresh();
    // Refresh must not empty the code while the common option is chosen, since the disabled box
    // would leave no way to type it again.
    EXPECT_EQ(code->text(), kCommonClient);

    auto* types = w.findChild<QComboBox*>("Combo3");
    auto* grid = w.findChild<QTableWidget*>("fp1");
    for (const char* item : {"OB - Order-wise Brokerage", "BOB - BSE Order-wise Brokerage", "LOT - F & O Lot-wise Brokerage",
                             "MMC - Monthly Maintenance Charges"}) {
        types->setCurrentIndex(types->findText(QLatin1String(item)));
        // Changing the index in code does not emit activated, which Qt reserves for a choice by
        // the user, so the test emits it.
        emit types->activated(types->currentIndex());
        // The search is case-sensitive, so "OB" matches the two order-wise items and not the word
        // "Brokerage". Columns 3 and 4 exclude each other: order-wise types hide column 3, the
        // others hide column 4.
        const bool orderWise = QLatin1String(item).contains(QLatin1String("OB"));
        EXPECT_EQ(grid->isColumnHidden(3), orderWise) << item;
        EXPECT_EQ(grid->isColumnHidden(4), !orderWise) << item;
        EXPECT_EQ(w.findChild<QComboBox*>("Combo5")->currentText(), kFirstRange);
        EXPECT_EQ(grid->item(0, 1)->text(), "99999999999.99");
    }
    // Saved through the window, then a delete answered No changes nothing.
    grid->item(0, 2)->setText("12");
    {
        ui::Recorder rec;
        w.Save();
        EXPECT_EQ(rec.texts(), QStringList{"Brokerage Successfully Added"});
        rec.clear();
        // The answer is queued before Delete because the question is asked inside that call.
        // Clearing the recorder first leaves the question as the one text to compare.
        rec.answer(QMessageBox::No);
        w.Delete();
        EXPECT_EQ(rec.texts(), QStringList{"Are You Sure"});
    }
    EXPECT_EQ(stored().size(), 1);
}
