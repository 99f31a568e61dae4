/*
 * Drives the four bill windows through their export buttons and checks that each writes its own
 * type of bill. One table lists the windows with their controls and messages, and one loop builds
 * each window, clicks export and reads report.txt. Separate tests cover the choice of the expiry
 * date and an export that must not happen.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "bills_fixture.h"
#include "platform/ui/messages.h"
#include "reports/bills/OptExp.h"
#include "reports/bills/cmtmbills.h"
#include "reports/bills/cmtmexp.h"
#include "reports/bills/opbill.h"

namespace {

using billstest::BillSuite;

TEST(ExpiryList, EarliestExpiryOfTheMonthIsShown) {
    // The list is deliberately not in date order: December 2026 has two expiries and the earlier,
    // 24-12-2026, must win although it comes last. A month without an expiry gives an empty text.
    const QStringList dates{"27-01-2027", "31-12-2026", "24-12-2026"};
    EXPECT_EQ(bills::expiryOfMonth(dates, QDate(2026, 12, 17)), "24-12-2026");
    EXPECT_EQ(bills::expiryOfMonth(dates, QDate(2027, 1, 2)), "27-01-2027");
    EXPECT_EQ(bills::expiryOfMonth(dates, QDate(2027, 2, 1)), "");
}

// A null date marks a window whose export depends on the expiry list and not on a date box; its
// message is null too, as none is expected.
struct WindowCase {
    const char* caption;
    const char* type;
    const char* date;
    const char* first;
    const char* exportButton;
    const char* message;
    // A function and not a window, so each window is built inside the loop, after the bills are
    // stored. The caller owns the result.
    std::function<bills::BillWindow*()> make;
};

TEST_F(BillSuite, BillWindowsExportTheirOwnBillType) {
    // One client has a daily bill and an option premium bill on the same day but no option expiry
    // bill, so a window that took the wrong type would show it in its file.
    client("A");
    address("A", "a@client.test");
    trade({.client = "A"});
    bill({.client = "A", .billNo = "FDLY"});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .price = "5"});
    bill({.client = "A", .billNo = "OPTDLY"});
    const WindowCase cases[] = {
        {"Daily MTM Bills", "FDLY", "Text1", "Text2", "Command3", "Mtm Bills Successfully Exported",
         [] { return new cmtmbills; }},
        {"Future Expiry Bills", "FEXP", nullptr, "Text2", "Command3", nullptr, [] { return new cmtmexp; }},
        {"Option Premium Bills", "OPTDLY", "Text1", "Text4", "Command3", "Option Premium Bills Successfully Exported",
         [] { return new opbill; }},
        {"Option Expiry Bills", "OPEXP", "Text1", "Text4", "Command3", "Option Expiry Bills Successfully Exported",
         [] { return new OptExp; }},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<bills::BillWindow> w(c.make());
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(w->filters().billType, QLatin1String(c.type));
        // A new recorder for every window, so the count of one message below covers this export
        // alone.
        ui::Recorder rec;
        // Removes the previous window's report, which would otherwise satisfy the checks of this
        // one.
        QFile::remove(home("report.txt"));
        if (!c.date) {
            // No expiry date in the list: nothing is exported.
            w->findChild<QComboBox*>("Combo2")->setCurrentIndex(-1);
            w->findChild<QPushButton*>(c.exportButton)->click();
            EXPECT_TRUE(rec.shown().empty());
            EXPECT_FALSE(QFile::exists(home("report.txt")));
            continue;
        }
        w->findChild<QLineEdit*>(c.date)->setText(billstest::kDay);
        w->findChild<QPushButton*>(c.exportButton)->click();
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, QLatin1String(c.message));
        QFile f(home("report.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The option expiry window still exports and reports success, but its file holds no bill
        // number of that type. For the other types the number, such as FDLY/A-1712, must be there.
        // Comparing with a QLatin1String compares the characters and not the pointers.
        EXPECT_EQ(text.contains(QByteArray(c.type) + "/A-1712"), c.type != QLatin1String("OPEXP"));
    }
}

TEST_F(BillSuite, OptionPremiumFormatOneNeedsAFirstClient) {
    opbill w;
    // Option2 selects format one. No first client is entered, so the click must end with neither a
    // message nor a file.
    w.findChild<QRadioButton*>("Option2")->setChecked(true);
    ui::Recorder rec;
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_FALSE(QFile::exists(home("report.txt")));
}

}  // namespace
