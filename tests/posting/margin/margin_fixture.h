#pragma once
// A suite on its own company database with the session pointed at it: the ledger, the margin
// tables and the clients emptied before each test, a control account and helpers that write
// clients and margin rows and read the ledger back as text.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "posting/margin/margin_common.h"
#include "support/db_fixture.h"

namespace margintest {

inline const QDate kDay(2026, 12, 16);
inline const QDate kPrev(2026, 12, 15);

class MarginSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
        common::session().MachineIp = QStringLiteral("10.0.0.9");
        db::execute(db(), "ALTER TABLE " + t("PARTYMST_FIXES") + " ADD COLUMN IF NOT EXISTS DAILYMARGINACCOUNTCODE varchar(10)");
    }
    void SetUp() override {
        for (const char* table : {"PARTYTRN", "PARTYMST", "PARTYMST_FIXES", "SLB_MG02", "SLB_BSE02", "FOMARGIN", "DAYTASK", "TAXMASTER",
                                  "HOLIDAY", "SLBTRNMAST", "FODAILYPRICE"})
            sql("DELETE FROM " + t(table));
        sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL, SHORTCONTROLCD = 'PENCTL'");
        sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL");
        party("CTL", {}, "Control");
        party("OLDCTL", {}, "Old control");
        party("PENCTL", {}, "Penalty control");
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    static posting::margin::RunContext run() { return posting::margin::sessionRun(); }

    // A client with its daily-margin account (none when empty); margin applied unless told not.
    static void party(const QString& code, const QString& dailyCode = {}, const QString& name = {}, const QString& applied = "Y",
                      const QString& shortName = {}, const QString& percent = {}) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, FODAILYMARGINCODE, FOMARGINAPPLIED, SHORTNM, FOMARGIN) "
            "VALUES (?, ?, ?, ?, ?, ?::numeric)",
            {code, name.isEmpty() ? "Name " + code : name, db::bindValue(dailyCode), applied, db::bindValue(shortName),
             db::bindValue(percent)});
    }

    // The ledger rows `where` selects, each "PARTY_CD DEBIT CREDIT NARR ETAX_CLIENT TR_DATE", sorted.
    static QStringList ledger(const QString& where = "true") {
        QStringList out = rows("SELECT concat_ws(' ', PARTY_CD, DEBIT, CREDIT, NARR, coalesce(ETAX_CLIENT, '-'), to_char(TR_DATE, 'DDMM')) FROM " +
                               t("PARTYTRN") + " WHERE " + where);
        out.sort();
        return out;
    }
    // Debits less credits of the rows `where` selects.
    static QString imbalance(const QString& where = "true") {
        return value("SELECT coalesce(sum(DEBIT - CREDIT), 0.00)::text FROM " + t("PARTYTRN") + " WHERE " + where).toString();
    }
    // True when every control number names exactly two rows of opposite amounts.
    static bool pairedControls(const QString& where = "true") {
        return !value("SELECT count(*) FROM (SELECT CONTROLNO FROM " + t("PARTYTRN") + " WHERE CONTROLNO IS NOT NULL AND " + where +
                      " GROUP BY CONTROLNO HAVING count(*) <> 2 OR sum(DEBIT - CREDIT) <> 0) x")
                    .toLongLong();
    }

    // The refusal's text, or empty when the call went through.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return QString();
    }

    // Answers every question with `answer` and records them.
    posting::margin::Ask answer(bool yes) {
        return [this, yes](const QString& q) {
            asked << q;
            return yes;
        };
    }
    QStringList asked;
};

}  // namespace margintest
