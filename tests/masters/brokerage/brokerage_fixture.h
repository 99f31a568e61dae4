#pragma once
// A company database for the brokerage masters: the session of an administrator pointed at it,
// three clients, and the slab, log and error tables emptied before each test.

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QStringList>
#include <functional>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

// The refusal's title and text, or empty when the call went through.
inline QString refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const common::Refusal& r) {
        return r.title() + QStringLiteral(": ") + r.text();
    }
    return {};
}

class BrokerageDb : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        // The rights tables come with the login, not with the installed company.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5))")
                 .arg(t("FOMNUFILE")));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5), "
                            "MNUTYPE varchar(1))")
                 .arg(t("FOMNUFILENEW")));
    }
    void SetUp() override {
        common::Session& s = common::session();
        s.Con1 = db();
        s.user = owner();
        s.LoginUserId = QStringLiteral("admin");
        s.IsAdminUser = true;
        s.LoginRecordId = QStringLiteral("00");
        s.FoNewSecurity = QStringLiteral("Y");
        s.GroupSecurity.clear();
        s.MachineIp = QStringLiteral("10.0.0.5");
        s.exchange = QStringLiteral("NFO");
        for (const char* table : {"FOBROKSLAB", "FOBROKSLAB_LOG", "ERROR_LOG", "SLABMAST", "SLABMAST_LOG", "PARTYMST",
                                  "FOMNUFILE", "FOMNUFILENEW"})
            exec(QStringLiteral("DELETE FROM %1").arg(t(table)));
        for (const char* code : {"A1", "B1", "C1"}) client(QLatin1String(code), QStringLiteral("Client ") + QLatin1String(code));
    }

    static QString t(const QString& table) { return owner() + QLatin1Char('.') + table; }
    static int exec(const QString& sql, const QVariantList& args = {}) { return db::execute(db(), sql, args); }
    static void client(const QString& code, const QString& name) {
        exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME) VALUES (?, ?)").arg(t("PARTYMST")), {code, name});
    }
    // A slab row as stored: client, kind, contract, symbol, from, to, exchange (empty: null), rate.
    static void slab(const QString& client, const QString& kind, const QString& from, const QString& to,
                     const QString& exchange = QStringLiteral("NFO"), const QString& symbol = {},
                     const QString& fixed = QStringLiteral("0.1"), const QString& contract = QStringLiteral("All Type")) {
        exec(QStringLiteral("INSERT INTO %1 (SLB_CLIENTCD, SLB_BROKTYPE, SLB_CONTRACT, SLB_SYMBOL, SLBFROM, SLBTO, EXCHANGE, "
                            "FIXEDBROK, FIXMIN, FUTMIN) VALUES (?, ?, ?, ?, to_date(?, 'DD-MM-YYYY'), to_date(?, 'DD-MM-YYYY'), ?, ?, 1, 1)")
                 .arg(t("FOBROKSLAB")),
             {client, kind, contract, symbol, from, to, exchange, fixed});
    }
    // The slabs: client|kind|symbol|from|to|exchange|fixed|min|futmin|optionexpiry|sideflag.
    static QStringList slabs() {
        return rows(QStringLiteral("SELECT SLB_CLIENTCD, SLB_BROKTYPE, SLB_SYMBOL, to_char(SLBFROM, 'DD-MM-YYYY'), "
                                   "to_char(SLBTO, 'DD-MM-YYYY'), EXCHANGE, FIXEDBROK::float8, FIXMIN::float8, FUTMIN::float8, "
                                   "OPTIONEXPIRY::float8, SLB_SIDEFLAG FROM %1 ORDER BY SLBFROM, SLB_BROKTYPE, EXCHANGE")
                        .arg(t("FOBROKSLAB")));
    }
    // The log: status|from|to|kind|symbol|fixed|user|ip, in the order written.
    static QStringList slabLog() {
        return rows(QStringLiteral("SELECT STATUS, to_char(SLBFROM, 'DD-MM-YYYY'), to_char(SLBTO, 'DD-MM-YYYY'), SLB_BROKTYPE, "
                                   "SLB_SYMBOL, FIXEDBROK::float8, LOGIN_USERID, MACHINEIP FROM %1 ORDER BY ctid")
                        .arg(t("FOBROKSLAB_LOG")));
    }
};
