#pragma once
// A company database for the contract windows: the session pointed at it and the contract, price,
// symbol and trade tables emptied before each test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QSqlRecord>
#include <QStringList>
#include <QDate>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

// A control of a window by its object name.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class ContractWindowsDb : public testsupport::DbSuite {
protected:
    void SetUp() override {
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().exchange = QStringLiteral("NFO");
        for (const char* table : {"CONTRACTS", "FODAILYPRICE", "FOSYMBOLCLOSPRICE", "FOINSTRUMENTS", "SLBTRNMAST"})
            exec(QStringLiteral("DELETE FROM %1").arg(t(table)));
    }

    static QString t(const QString& table) { return owner() + QLatin1Char('.') + table; }
    static void exec(const QString& sql, const QVariantList& args = {}) { db::execute(db(), sql, args); }
    static void contract(const QString& type, const QString& symbol, const QString& expiry, const QString& exchange,
                         const QString& bcode = {}) {
        const QDate d = QDate::fromString(expiry, QStringLiteral("yyyy-MM-dd"));
        exec(QStringLiteral("INSERT INTO %1 (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE, BCODE) "
                            "VALUES (?, ?, ?, ?, 50, ?, ?)")
                 .arg(t("CONTRACTS")),
             {type + symbol + d.toString("dd") + QLocale::c().toString(d, "MMM").toUpper() + d.toString("yyyy"), type,
              symbol, d, exchange, bcode});
    }
    // Runs the action once the modal window's event loop is running; a window the action left
    // open is a failure and is closed, so that the test goes on.
    static void whenShown(QDialog* window, std::function<void()> action) {
        QTimer::singleShot(0, window, [window, action = std::move(action)] {
            action();
            if (window->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                window->reject();
            }
        });
    }
};
