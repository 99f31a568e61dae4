/*
 * Prepares the session and the rows that the parameter window tests start from, and gives them
 * short ways to write and read the tables. SetUp points the shared session at the test database
 * and owner before any window is built. The readers go through value, which turns the first column
 * of the first row into display text.
 */
#include "params/params_fixture.h"

#include "common/session.h"
#include "params/exchange_rows.h"
#include "platform/db/db.h"

namespace paramstest {

void ParamsSuite::SetUp() {
    common::Session& s = common::session();
    s.Con1 = db();
    s.user = owner();
    s.IsAdminUser = true;
    s.LoginUserId = QStringLiteral("ADMIN");
    s.exchange = QStringLiteral("NFO");
    sql("UPDATE " + t("PARA") + " SET BSEFO = 'Y'");
    // Clearing the P0 codes first keeps the inserts below from meeting rows with the same code;
    // they then add P01 to P09.
    sql("DELETE FROM " + t("PARTYMST") + " WHERE PAR_CODE LIKE 'P0%'");
    for (int i = 1; i <= 9; ++i) sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES (?, ?)", {QStringLiteral("P0%1").arg(i), "Account"});
}

void ParamsSuite::TearDown() {
    common::session().IsAdminUser = false;
}

QString ParamsSuite::t(const QString& table) { return owner() + "." + table; }

void ParamsSuite::sql(const QString& statement, const QVariantList& args) { db::execute(db(), statement, args); }

QString ParamsSuite::value(const QString& query, const QVariantList& args) {
    db::Query q(db(), query, args);
    // A null reads as "" while a query without rows reads as "<no row>", so a test can tell an
    // empty column from an absent row.
    return q.next() ? params::shownText(q.isNull(0) ? QVariant() : q.value(0)) : QStringLiteral("<no row>");
}

QString ParamsSuite::paraValue(const QString& exchange, const QString& column) {
    // A row whose EXCHANGE is null counts as NFO's. Table and column names are put into the text
    // because SQL can bind values but not identifiers.
    return value(QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(EXCHANGE,'NFO') = ? LIMIT 1")
                     .arg(column, t(params::tableFor(params::RowSet::Para, exchange))), {exchange});
}

QString ParamsSuite::parametersValue(const QString& exchange, const QString& column) {
    return value(QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(EXCHANGE,'NFO') = ? LIMIT 1")
                     .arg(column, t(params::tableFor(params::RowSet::Parameters, exchange))), {exchange});
}

}  // namespace paramstest
