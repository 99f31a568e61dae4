#pragma once
// A suite on its own company database with the session pointed at it, and the calendar tables
// emptied before each test.

#include <QDate>
#include <QString>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace settlementtest {

inline QString fixture(const char* name) { return QStringLiteral(SETTLEMENT_FIXTURES "/") + QString::fromLatin1(name); }

class CalendarSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        // The installer makes SERIES; a template made before that step lacks it.
        if (!db::tableExists(db(), owner(), "SERIES"))
            sql("CREATE TABLE " + t("SERIES") + " (SERIES varchar(2), NEARMNTH varchar(2), FARMNTH varchar(2), EXP date)");
    }
    void SetUp() override {
        for (const char* table : {"SETTFILE", "HOLIDAY", "SERIES", "REV_SETTNO", "TRNMAST", "SLBTRNMAST"})
            sql("DELETE FROM " + t(table));
    }
    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    static void holiday(const QDate& d, const QString& exchange = "SLB") {
        sql("INSERT INTO " + t("HOLIDAY") + " (HDATE, REASON, EXCHANGE) VALUES (?, 'H', ?)", {d, exchange});
    }
};

}  // namespace settlementtest
