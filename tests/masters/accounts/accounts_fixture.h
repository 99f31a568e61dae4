/*
 * Gives the account tests a common starting state and short helpers to seed rows, read them back
 * and catch refusals. The connection and owner are put into the session once per suite, while the
 * tables and the login are reset before each test, because tests change the shared session freely.
 * The SQL helpers build on one another: t() qualifies a table name with the owner, and sql() and
 * value() run statements on the suite's connection. Modal windows are driven by an action queued
 * before the window opens.
 */
#pragma once
// A suite on its own company database: the session points at it, and the account, ledger, group,
// branch and list tables start empty for each test. The login is the administrator "ADMIN" under
// the five-flag rights, financial year from 01-04-2024.

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace accountstest {

class AccountsDb : public testsupport::DbSuite {
protected:
    // The base goes first, as db() and owner() belong to the suite it sets up.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
    }
    void SetUp() override {
        // A table that a new test writes to must be listed here, or its rows carry over into the
        // next test of the suite.
        for (const char* table : {"PARTYMST", "PARTYMST_LOG", "PARTYTRN", "GROUPMAST", "CAPMNUFILENEW", "OPBALUSERFILE", "VOUUSERFILE",
                                  "BRANCHMST", "BRANCHMST_SUB", "NARRATION", "RMKDETAIL", "FOBRANCHFILE", "BANKDETAILS", "FOBROKSLAB"})
            sql("DELETE FROM " + t(table));
        // Every field is set again because tests change the login, the rights scheme and the
        // workstation address, and the session outlives a single test.
        common::Session& s = common::session();
        s.LoginUserId = "ADMIN";
        s.LoginRecordId = "00";
        s.IsAdminUser = true;
        s.FoNewSecurity = "Y";
        s.MachineIp = "10.0.0.5";
        s.FinYearFrom = QDate(2024, 4, 1);
        s.FinYearTo = QDate(2025, 3, 31);
        s.exchange = "NFO";
    }
    // A user other than the administrator.
    static void loginAs(const QString& user) {
        common::session().LoginUserId = user;
        common::session().LoginRecordId = "05";
        common::session().IsAdminUser = false;
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    // The condition is pasted into the statement as text, and its values can be passed as
    // arguments for the placeholders. The default "true" counts the whole table.
    static int count(const char* table, const QString& where = "true", const QVariantList& args = {}) {
        return value("SELECT count(*) FROM " + t(table) + " WHERE " + where, args).toInt();
    }

    static void group(int code, const QVariant& sub, const QString& description) {
        sql("INSERT INTO " + t("GROUPMAST") + " (GROUPCD, SUBGROUP, GROUPDES) VALUES (?, CAST(? AS numeric), ?)", {code, sub, description});
    }
    static void branch(const QString& code, const QString& name, const QString& active = "Y") {
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, ACTIVE, CONTRACTFLAG_EXP) VALUES (?, ?, ?, 'N')", {code, name, active});
    }
    // Writes the account row alone, without log or ledger rows, so whatever a test later finds in
    // those tables came from the code under test.
    static void account(const QString& code, const QString& name, const QString& group, const QString& sub = {},
                        const QString& type = "Other") {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, ACCOUNT_TYPE) VALUES (?, ?, ?, ?, ?)",
            {code, name, group, sub, type});
    }
    // Dated the day before the financial year set above, like an opening balance. Amounts are
    // passed as text and cast to numeric, so no floating-point rounding gets in.
    static void posting(const QString& code, const QVariant& narr, const QString& debit, const QString& credit, const QString& type = "O") {
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, TRN_TYPE) VALUES (?, DATE '2024-03-31', ?, "
            "CAST(? AS numeric), CAST(? AS numeric), ?)",
            {code, narr, debit, credit, type});
    }

    // The refusal's text, or "" when the call went through.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return {};
    }

    // Runs the action once the next modal window is up; a window left open is a failure and closed.
    static void whenShown(std::function<void(QDialog*)> action) {
        // The zero timer fires only when an event loop runs, which here is the loop of the modal
        // window itself.
        QTimer::singleShot(0, [action = std::move(action)] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "no modal window";
                return;
            }
            action(w);
            if (w->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                // Without this the window's loop would go on and the test would hang instead of
                // failing.
                w->reject();
            }
        });
    }
};

}  // namespace accountstest
