#pragma once
// A company with PARA (trading id TM01, clearing code CM99) and a temporary program folder; each
// test fills the tables it reads. Files are compared byte for byte with the golden files.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace outsidetest {

class OutsideSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        sql("DELETE FROM " + t("PARA"));
        sql("INSERT INTO " + t("PARA") + " (NSETRDID, FOCMID, EXCHANGE, MULTI_CLIENT) VALUES ('TM01', 'CM99', 'NFO', 'X1,X2')");
    }
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static void clear(std::initializer_list<const char*> tables) {
        for (const char* table : tables) sql("DELETE FROM " + t(table));
    }
    QString file(const QString& name) const { return home_.filePath(name); }

    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    static QByteArray golden(const char* name) { return bytes(QStringLiteral(OUTSIDE_FIXTURES "/") + QLatin1String(name)); }
    // Lines as an ANSI file holds them.
    static QByteArray ansi(const QStringList& lines) {
        QByteArray out;
        for (const QString& l : lines) out += l.toLatin1() + "\r\n";
        return out;
    }

    QTemporaryDir home_;
};

}  // namespace outsidetest
