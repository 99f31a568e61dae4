/*
 * Gives each collateral test an empty set of tables and a program folder of its own. The session
 * is set once per suite, while SetUp points the home variable at the fixture's temporary folder;
 * GoogleTest makes a new fixture object for each test, so that folder starts empty and goes away
 * with the object. The row helpers write through the same connection that the session holds, so
 * the tested code sees their rows at once.
 */
#pragma once
// A suite on its own company database with the session pointed at it; the collateral tables
// emptied before each test and small helpers to make rows.

#include <QDir>
#include <QTemporaryDir>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "support/db_fixture.h"

namespace collateraltest {

class CollateralSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
    }
    void SetUp() override {
        // ASSERT leaves SetUp at once, so no test points the program at an invalid folder.
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
        for (const char* table : {"SHAREMST", "NODFILE", "SECURITYDEPOSIT", "PARTYMST", "SUBCLIENT", "SUBCLIENTFO", "FONSDLTRX"})
            sql("DELETE FROM " + t(table));
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    static void scrip(const QString& code, const QString& name, const QString& symbol, const QString& series,
                      const QString& isin, const QString& group = {}) {
        sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_NAME, SH_SYMBOL, SH_SERIES, ISINCODE, GROUPCD) VALUES (?, ?, ?, ?, ?, ?)",
            {code, name, symbol, db::bindValue(series), db::bindValue(isin), db::bindValue(group)});
    }
    static void party(const QString& code, const QString& dpCode = {}, const QString& dpAccount = {}) {
        // The name is built from the code, so C1 is called "Name C1", which tests can expect in a
        // lookup.
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, DPCODE, DPACCOUNTNO) VALUES (?, ?, ?, ?)",
            {code, "Name " + code, db::bindValue(dpCode), db::bindValue(dpAccount)});
    }
    QString folder() const { return home_.path(); }
    // A file of the test's program folder.
    QString write(const QString& name, const QStringList& lines) const {
        const QString path = QDir(folder()).filePath(name);
        files::writeAnsiLines(path, lines);
        return path;
    }
    // "title|text" of the refusal the run throws, or "no refusal".
    template <class F>
    static QString refusal(F run) {
        // Other exceptions are not caught here and fail the test, so they cannot pass for a
        // refusal.
        try {
            run();
        } catch (const common::Refusal& r) {
            return r.title() + "|" + r.text();
        }
        return "no refusal";
    }

private:
    QTemporaryDir home_;
};

}  // namespace collateraltest
