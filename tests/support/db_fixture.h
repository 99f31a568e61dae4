#pragma once
// Each test suite that derives from DbSuite gets a database of its own, cloned from the template
// database that the test command prepared (a company schema already installed), and dropped after.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

class DbSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The suite's connection.
    static QSqlDatabase db();
    // The company schema owner in the template, upper-cased as the session holds it.
    static QString owner();
    // Name of the suite's database.
    static QString databaseName();
    // Another connection to the suite's database (for concurrency tests); closed by the caller
    // through db::closeConnection(name).
    static QSqlDatabase secondConnection(const QString& name);
    // The rows of a query on the suite's connection, each row's columns joined by "|" (NULL as <null>).
    static QStringList rows(const QString& sql, const QVariantList& args = {});
    // The menu-rights tables of both schemes, as the login makes them when missing.
    static void makeRightsTables();
};

// Connection settings from the environment the test command sets (PGHOST, PGPORT, PGUSER).
QString templateDatabase();

}  // namespace testsupport
