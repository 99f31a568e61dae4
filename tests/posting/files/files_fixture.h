#pragma once
// A suite on its own company database with the session pointed at it: the tables of the position
// and margin files emptied before each test, the program folder in a scratch folder, and the
// fixture files copied (and changed where a test needs a faulty file) into it.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "common/session.h"
#include "platform/db/db.h"
#include "posting/files/file_frame.h"
#include "schema/installer/ddl.h"
#include "support/db_fixture.h"

namespace filestest {

inline const QDate kDay(2026, 12, 16);

class FilesSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginUserId = QStringLiteral("ADMIN");
        // Steps of the installer that a template made before them lacks.
        schema::Ddl ddl(db(), owner());
        ddl.ensureColumn(QStringLiteral("SLBTRNMAST"), QStringLiteral("ROWSOURCE"), QStringLiteral("varchar(10)"));
        ddl.ensureTable(QStringLiteral("SOTD_POSITION"),
                        QStringLiteral("(DELV_FLAG varchar(1), DELV_DATE date, ORGCLIENTID varchar(12), CLIENTCODE varchar(10), "
                                       "TRDNO varchar(16), SETT_TYPE varchar(1), SETTNO numeric, SYMBOL varchar(15), SERIES varchar(2), "
                                       "EXP_DATE date, QTY numeric, CPCODE varchar(12), PRICE numeric, AMOUNT numeric)"));
    }
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
        for (const char* table : {"POSITION", "SLBTRNMAST", "FOTRNMAST", "FODAILYPRICE", "PARTYMST", "SLB_MG02",
                                  "SOTD_POSITION", "CODELIVERY", "COCONTRACTS", "ADDMARGIN", "COSTOCKTRN"})
            sql("DELETE FROM " + t(table));
        for (const char* table : {"POSITION_PS04", "SLB_BSE02", "DLYMGN"})
            if (db::tableExists(db(), owner(), table)) sql("DELETE FROM " + t(table));
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM01', NSETRDID = '12345', FOLDERS_FO = NULL, FODATELOCKNEW = NULL");
        sql("UPDATE " + t("PARA_FIXES") + " SET NSETRDID = 'B' || EXCHANGE, FODATELOCKNEW = NULL");
        sql("UPDATE " + t("STNMAST") + " SET MEMBERID = CASE STN_CODE WHEN 'S' THEN 'MEMB1' END");
        sql("DELETE FROM " + t("STNMAST") + " WHERE STN_CODE = 'S' AND STN_NAME <> 'SLBM'");
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
    static qint64 count(const char* table, const QString& where = "true", const QVariantList& args = {}) {
        return value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(t(table), where), args).toLongLong();
    }
    static posting::FileContext ctx() { return posting::sessionContext(); }

    static void party(const QString& code, const QString& shortName = {}, const QString& pan = {},
                      const QString& name = {}, const QString& dealer = {}) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, SHORTNM, ITAXNO, PAR_NAME, DEALER) VALUES (?, ?, ?, ?, ?)",
            {code, db::bindValue(shortName), db::bindValue(pan), db::bindValue(name.isEmpty() ? "Name " + code : name),
             db::bindValue(dealer)});
    }

    // The fixture copied into the scratch folder under its own name (or `as`), its text changed by `edit`.
    QString file(const char* fixture, const std::function<QString(QString)>& edit = {}, const QString& as = {}) {
        QFile in(QStringLiteral(POSTING_FIXTURES "/") + QLatin1String(fixture));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << fixture;
        QString text = QString::fromLatin1(in.readAll());
        if (edit) text = edit(text);
        const QString path = QDir(home_.path()).filePath(as.isEmpty() ? QLatin1String(fixture) : as);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toLatin1());
        return path;
    }
    QString folder() const { return home_.path(); }

    // The refusal's text, or empty when the call went through.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return QString();
    }

private:
    QTemporaryDir home_;
};

}  // namespace filestest
