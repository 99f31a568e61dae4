/*
 * Sets up the database, the program folder and the input files for the contract tests, and gives
 * them short helpers for SQL. SetUpTestSuite runs once: it makes a temporary home folder and sees
 * that the staging tables exist. SetUp runs before each test, points the session at the suite's
 * connection and empties the tables the tests fill. Files are not reset in between, so whatever a
 * test leaves in the home folder is there for the next one.
 */
#include "masters/contracts/imports/import_support.h"
#include "contracts_fixture.h"

#include <QFile>
#include <QSqlRecord>

#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

// Static, since one folder serves the whole suite; the QTemporaryDir deletes it from disk when it
// is destroyed.
std::unique_ptr<QTemporaryDir> ContractsDb::home_;

void ContractsDb::SetUpTestSuite() {
    // The base class goes first because the steps below use db() and owner().
    DbSuite::SetUpTestSuite();
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("VELMORA_HOME", home_->path().toLocal8Bit());
    // The installer makes the loader's staging tables; a template made before it ran lacks them.
    schema::Ddl ddl(db(), owner());
    ddl.ensureTable("CN_LOADER",
                    "(WDATE varchar(11), INSTRUMENT_TYPE varchar(6), SYMBOL varchar(10), EXPIRYDATE varchar(11), "
                    "STRIKEPRICE numeric(14,2), OPTIONTYPE varchar(2), TEMP1 varchar(11), LOTSIZE numeric(8), TEMP2 varchar(11), "
                    "TEMP3 varchar(11), TEMP4 varchar(11), TEMP5 varchar(11), TEMP6 varchar(11), TEMP7 varchar(11), "
                    "TEMP8 varchar(11), TEMP9 varchar(11), TEMP10 varchar(11), TEMP11 varchar(11), CLOSPRICE numeric(14,2), "
                    "TEMP12 varchar(11), TEMP13 varchar(15))");
    // Tests lean on these widths: SYMBOL varchar(10) rejects a longer symbol during the load, and
    // LOTSIZE numeric(8) matches the limit of 8 digits in the readers' message. TEMP3 is wider
    // than in CN_LOADER, 15 against 11.
    ddl.ensureTable("CON_LOADER",
                    "(WDATE varchar(11), INSTRUMENT_TYPE varchar(6), SYMBOL varchar(10), EXPIRYDATE varchar(11), "
                    "STRIKEPRICE numeric(14,2), OPTIONTYPE varchar(2), TEMP1 varchar(11), LOTSIZE numeric(8), TEMP2 varchar(11), "
                    "TEMP3 varchar(15), TEMP4 varchar(11), TEMP5 varchar(11), TEMP6 varchar(11), TEMP7 varchar(11), "
                    "TEMP8 varchar(11), TEMP9 varchar(11), TEMP10 varchar(11), TEMP11 varchar(11), CLOSPRICE numeric(14,2), "
                    "TEMP12 varchar(11), TEMP13 varchar(15))");
    ddl.ensureTable("CON_LOADER_BSE",
                    "(SERIES numeric(10), PRODUCT varchar(2), TYPE varchar(7), ASSET varchar(7), TEMP1 varchar(10), "
                    "STRIKEPRICE numeric(11,4), OPTIONTYPE varchar(2), SERIESCODE varchar(20), SYMBOL varchar(11), "
                    "TEMP2 numeric(8), BASEPR numeric(14,2), CONTSTARTDATE varchar(11), CONTMTRDATE varchar(11), "
                    "CONTEXDATE varchar(11), CONTEXENDDATE varchar(11), LOT numeric(7), TICK numeric(10,2), TEMP3 numeric(2), "
                    "FILLER numeric(2), STATUS varchar(1), ISIN varchar(12))");
    // The column list stays open here and is closed only after the two loops. They add five price
    // and quantity pairs for buying, then five for selling, so the table has 16 + 10 + 10 + 5 = 41
    // columns in that order.
    QString forate = "(TIMEOFLOGGING varchar(10), INSTRUMENT varchar(10), SYMBOL varchar(20), EXPIRYDATE varchar(15), "
                     "STRIKEPRICE varchar(10), OPTIONTYPE varchar(10), SERIES varchar(10), BOOKTYPE varchar(10), "
                     "VOLTRADEDTODAY varchar(15), LASTTRADEQTY varchar(15), LASTTRADEDQTY numeric(14), HIGHPRICE numeric(16,4), "
                     "LOWPRICE numeric(16,4), LASTTRADEDPRICE numeric(16,4), CLOSINGPRICE numeric(16,4), OPENPRICE numeric(16,4)";
    // One arg() call replaces both %1 marks, so i = 1 gives BUYPRICE1 and BUYQTY1.
    for (int i = 1; i <= 5; ++i) forate += QStringLiteral(", BUYPRICE%1 varchar(15), BUYQTY%1 varchar(15)").arg(i);
    for (int i = 1; i <= 5; ++i) forate += QStringLiteral(", SELLPRICE%1 varchar(15), SELLQTY%1 varchar(15)").arg(i);
    forate += ", CORPORATEACTION varchar(10), ACTUALVOLUME numeric(10), ACTUALVALUE numeric(14,2), CURRENTOI varchar(50), "
              "CALEVEL varchar(10))";
    ddl.ensureTable("LOADER_FORATE", forate);
    ddl.copyTableOnce("FODAILYPRICE_NEW", "SELECT * FROM {o}.FODAILYPRICE", false);
    // Must follow the copy, since the column is added to the table the copy provides.
    ddl.ensureColumn("FODAILYPRICE_NEW", "LTP", "numeric(14,4)");
}

void ContractsDb::TearDownTestSuite() {
    // A static pointer would otherwise keep the folder until the program ends.
    home_.reset();
    DbSuite::TearDownTestSuite();
}

void ContractsDb::SetUp() {
    // ctx() builds its context from the session, so connection and user must be set before a test
    // asks for it.
    common::session().Con1 = db();
    common::session().user = owner();
    for (const char* table : {"CONTRACTS", "FODAILYPRICE", "FODAILYPRICE_NEW", "FOSYMBOLCLOSPRICE", "FOMTMPER", "SLBTRNMAST"})
        exec(QStringLiteral("DELETE FROM %1").arg(t(table)));
}

contracts::ImportContext ContractsDb::ctx() { return contracts::sessionContext(); }

QString ContractsDb::fixture(const QString& name) { return QStringLiteral(CONTRACTS_FIXTURES "/") + name; }

// QFile::copy does not overwrite, so an earlier copy under the new name is removed first.
QString ContractsDb::fixtureAs(const QString& name, const QString& newName) {
    const QString dir = home_->path() + QStringLiteral("/files");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + newName;
    QFile::remove(path);
    QFile::copy(fixture(name), path);
    return path;
}

// Works on raw bytes, so a NUL or a control character reaches the file unchanged. The line counts
// from 1 and the field from 0, and the byte lands after the field's first character, so the field
// must not be empty.
QString ContractsDb::fixtureWith(const QString& name, int line, int field, char byte) {
    QFile in(fixture(name));
    in.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = in.readAll().split('\n');
    QList<QByteArray> fields = lines[line - 1].split(',');
    fields[field].insert(1, byte);
    lines[line - 1] = fields.join(',');
    // The folder name carries line, field and byte value, as in altered/2-2-92 for a backslash.
    // Several altered copies of one fixture can thus exist at once under the same file name. The
    // byte is written as a number because a NUL or a tab has no place in a path.
    const QString dir = home_->path() + QStringLiteral("/altered/%1-%2-%3").arg(line).arg(field).arg(int(byte));
    QDir().mkpath(dir);
    QFile out(dir + QLatin1Char('/') + name);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(lines.join('\n'));
    // The file is flushed and closed when out is destroyed on return, before the caller can open
    // it.
    return out.fileName();
}

QDir ContractsDb::programFolder() { return QDir(home_->path()); }

// Gives one string per row with the columns joined by '|', whatever their number, so a test can
// compare a whole result with a plain list.
QStringList ContractsDb::rows(const QString& sql, const QVariantList& args) {
    db::Query q(db(), sql, args);
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.raw().record().count(); ++i) cols << q.text(i);
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

qint64 ContractsDb::count(const QString& sql, const QVariantList& args) { return db::scalar(db(), sql, args).toLongLong(); }

void ContractsDb::exec(const QString& sql, const QVariantList& args) { db::execute(db(), sql, args); }

// Naming the schema keeps the statements independent of the connection's search path.
QString ContractsDb::t(const QString& table) { return owner() + QLatin1Char('.') + table; }
