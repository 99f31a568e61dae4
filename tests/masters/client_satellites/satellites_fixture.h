#pragma once
// A suite on its own company database for the client master's pick lists and satellites: the
// session points at it and the tables they read start empty for each test. The administrator's
// password of the template company is "ADMIN".

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QVariantMap>
#include <functional>

#include "common/session.h"
#include "common/window/keys.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace satellitestest {

class SatellitesSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        makeRightsTables();
        kit::installKeyboard();
    }
    void SetUp() override {
        for (const char* table : {"PARTYMST", "BRANCHMST", "STAXFILE", "GROUPCLNTMST", "STATEMST", "BANKMASTER", "DPMASTER",
                                  "SUBCLIENTFO", "STNMAST"})
            sql("DELETE FROM " + t(table));
        common::Session& s = common::session();
        s.LoginUserId = "ADMIN";
        s.LoginRecordId = "00";
        s.IsAdminUser = true;
        s.exchange = "NFO";
        s.SelectedParties = {};
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QString text(const QString& statement, const QVariantList& args = {}) {
        return db::scalar(db(), statement, args).toString();
    }

    // An account of PARTYMST: a client (group "Sundry Debtors/Creditors") unless a group is given.
    static void account(const QString& code, const QString& name, const QVariantMap& more = {}) {
        QStringList names{"PAR_CODE", "PAR_NAME", "GROUPCODE"};
        QVariantList args{code, name, more.value("GROUPCODE", "Sundry Debtors/Creditors")};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            if (it.key() == "GROUPCODE") continue;
            names << it.key();
            args << it.value();
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << "?";
        sql("INSERT INTO " + t("PARTYMST") + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", args);
    }

    // Runs the action once the next modal window is up (the picker a caller opens), then makes
    // sure it closed.
    static void whenModal(std::function<void(QDialog*)> action) {
        QTimer::singleShot(0, [action = std::move(action)] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no modal window";
                return;
            }
            // Function keys act in the active window.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            action(d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the window stayed open: " << d->objectName().toStdString();
                d->reject();
            }
        });
    }
};

}  // namespace satellitestest
