#pragma once
// A company database for the digital mailing: the session on the suite's database, the program
// folder a temporary folder, and helpers for clients and dated document folders.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "support/db_fixture.h"

namespace mailtest {

inline const QDate kDay{2026, 6, 3};

class MailSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginTypedId = QStringLiteral("Op1");
    }
    static void TearDownTestSuite() {
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }
    // The program folder, and the workstation user's folder (secret key, certificates): both
    // temporary.
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("VELMORA_HOME", home_->path().toUtf8());
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
        for (const char* name : {"PARTYMST", "DIGITAL_LOGFILE", "DIGITAL_UPLOAD"}) sql("DELETE FROM " + t(name));
    }
    void TearDown() override {
        qunsetenv("VELMORA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    static QString t(const char* name) { return common::session().table(QString::fromLatin1(name)); }
    static QString t(const QString& name) { return common::session().table(name); }
    static void sql(const QString& text, const QVariantList& args = {}) { db::execute(db(), text, args); }
    static void client(const QString& code, const QVariant& name, const QVariant& email = {}) {
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, EMAILNO) VALUES (?, ?, ?)",
            {code, db::bindValue(name), db::bindValue(email)});
    }
    // Writes the file (its own name as content) and returns its path.
    static QString write(const QString& folder, const QString& name, const QByteArray& content = {}) {
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content.isEmpty() ? name.toUtf8() : content);
        return f.fileName();
    }
    QString home() const { return home_->path(); }

    std::unique_ptr<QTemporaryDir> home_, config_;
};

}  // namespace mailtest
