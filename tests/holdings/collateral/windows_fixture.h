/*
 * Resets the tables behind the valuation windows before each test and seeds one small, known
 * position, then lets tests reach a window's controls by object name. The seeded deposit of 10 A1
 * for C001 and the control code CTRL are what the expected reports and postings are worked out
 * from.
 */
#pragma once
// The windows' suite: a few scrips, two accounts, the control code and one deposit; the
// window helpers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include "collateral_fixture.h"

namespace collateraltest {

class WindowSuite : public CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        for (const char* table : {"SECURITYVALUEPRICE", "PARTYTRN", "PARA", "SETTFILE"}) sql("DELETE FROM " + t(table));
        scrip("A1", "Alpha", "ALPHA", "EQ", "INE1");
        scrip("B1", "Beta", "BETA", "EQ", "INE2");
        party("C001");
        party("CTRL");
        sql("INSERT INTO " + t("PARA") + " (SECCONTROL) VALUES ('CTRL')");
        sql("INSERT INTO " + t("SECURITYDEPOSIT") + " (CLIENTCD, SCRIPCD, TRXDATE, DQTYCREDIT, DQTYDEBIT) VALUES ('C001', 'A1', ?, 10, 0)",
            {QDate(2026, 12, 5)});
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Looking the control up as QAbstractButton lets one helper serve push buttons, radio buttons
    // and check boxes.
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    static QStringList prices() { return rows("SELECT SCRIPCD, CLOSPRICE FROM " + t("SECURITYVALUEPRICE") + " ORDER BY SCRIPCD"); }
};

}  // namespace collateraltest
