/*
 * Gives each suite a private database, cloned from the template in set-up and dropped in
 * tear-down. Both steps run over a short-lived connection to the postgres database, because
 * PostgreSQL cannot drop the database a session is connected to. Set-up opens the suite's own
 * connection last and tear-down closes it first. The database name is shared by the whole file, so
 * helpers that query or connect need set-up to have run.
 */
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSqlRecord>

#include "platform/db/db.h"

namespace testsupport {

namespace {
QString g_dbName;
const QString kMain = QStringLiteral("test-main");
const QString kAdmin = QStringLiteral("test-admin");

db::ConnectParams params(const QString& database) {
    db::ConnectParams p;
    p.database = database;
    return p;  // host, port and user come from libpq's environment
}

QSqlDatabase adminConnection() {
    return db::openConnection(kAdmin, params(QStringLiteral("postgres")));
}
}  // namespace

QString templateDatabase() {
    const QString t = qEnvironmentVariable("VELMORA_TEST_TEMPLATE");
    return t.isEmpty() ? QStringLiteral("velmora_template") : t;
}

void DbSuite::SetUpTestSuite() {
    static int counter = 0;
    // The process id separates test binaries running at once, the counter the suites within one:
    // process 4711 makes vt_4711_1, then vt_4711_2.
    g_dbName = QStringLiteral("vt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    try {
        QSqlDatabase admin = adminConnection();
        db::execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(g_dbName));
        db::execute(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(g_dbName, db::quoteIdent(templateDatabase())));
        // Qt expects no handle to remain on a connection being removed, so this one is released
        // before the close.
        admin = QSqlDatabase();
        db::closeConnection(kAdmin);
        db::openConnection(kMain, params(g_dbName));
    } catch (const db::DbError& e) {
        FAIL() << "test database: " << e.what() << " (run the tests through the test command, which starts the server)";
    }
}

void DbSuite::TearDownTestSuite() {
    db::closeConnection(kMain);
    try {
        QSqlDatabase admin = adminConnection();
        // FORCE ends sessions still open on the database, such as a second connection left by a
        // test, which would otherwise block the drop.
        db::execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(g_dbName));
        admin = QSqlDatabase();
        db::closeConnection(kAdmin);
    } catch (const db::DbError&) {
    }
}

QSqlDatabase DbSuite::db() { return QSqlDatabase::database(kMain, false); }

QString DbSuite::owner() {
    const QString o = qEnvironmentVariable("VELMORA_TEST_OWNER");
    return o.isEmpty() ? QStringLiteral("VELTEST") : o.toUpper();
}

QString DbSuite::databaseName() { return g_dbName; }

QSqlDatabase DbSuite::secondConnection(const QString& name) { return db::openConnection(name, params(g_dbName)); }

QStringList DbSuite::rows(const QString& sql, const QVariantList& args) {
    QStringList out;
    db::Query q(db(), sql, args);
    const int n = q.raw().record().count();
    while (q.next()) {
        QStringList cols;
        // A row holding 7 and NULL becomes "7|<null>", so NULL stays distinct from an empty text.
        for (int c = 0; c < n; ++c) cols << (q.isNull(c) ? QStringLiteral("<null>") : q.text(c));
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

void DbSuite::makeRightsTables() {
    for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"})
        db::execute(db(), QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), "
                                         "SECTYPE varchar(5), MNUTYPE varchar(1))")
                              .arg(owner(), QLatin1String(table)));
}

}  // namespace testsupport
