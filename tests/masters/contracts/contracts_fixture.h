#pragma once
// A company database for the contract and price imports: the session pointed at it, the price and
// contract tables emptied before each test, and a program folder of its own for the loader's
// control files and logs.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "masters/contracts/imports/import_support.h"
#include "support/db_fixture.h"

class ContractsDb : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static contracts::ImportContext ctx();
    // A fixture file by name.
    static QString fixture(const QString& name);
    // The fixture copied into a scratch folder under another name (for the name checks).
    static QString fixtureAs(const QString& name, const QString& newName);
    // The fixture, under its own name in a folder of its own (one per alteration), with the byte
    // put into field `field` (from 0) of line `line` (from 1), after the field's first character.
    static QString fixtureWith(const QString& name, int line, int field, char byte);
    // The program folder, where the loader's control files and logs are.
    static QDir programFolder();
    // The first column of a query's rows joined by "|", one row per element.
    static QStringList rows(const QString& sql, const QVariantList& args = {});
    static qint64 count(const QString& sql, const QVariantList& args = {});
    static void exec(const QString& sql, const QVariantList& args = {});
    // owner.TABLE
    static QString t(const QString& table);

private:
    static std::unique_ptr<QTemporaryDir> home_;
};
