#include "common/db_helpers.h"

#include <QApplication>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"

namespace common {

namespace {

void showMapped(QWidget* parent, const QString& title, const QString& text) {
    // Long actions show the hourglass and end here when they fail: give the arrow back.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    ui::message(parent, title, text, ui::Icon::Information, QMessageBox::Ok);
}

const QString kErrorTitle = QStringLiteral("Error");
const QString kValidateTitle = QStringLiteral("Validate");

// What the operator must know of a run cut off by a lost connection: what became of its work,
// then what the server or driver said.
QString lostConnectionText(const db::DbError& e) {
    QString text = QStringLiteral("The connection to the database was lost.");
    switch (e.lost()) {
        case db::DbError::Lost::Transaction:
            text += QStringLiteral(" Nothing of this run was kept: the database rolled it back.");
            break;
        case db::DbError::Lost::AtCommit:
            text += QStringLiteral(" It went while this run was being saved, so whether the database kept the run "
                                   "cannot be told here: look at the data before running it again.");
            break;
        default: break;
    }
    text += QStringLiteral(" Log out and log in again to go on.");
    if (!e.serverText().isEmpty()) text += QStringLiteral("\n\n") + e.serverText();
    return text;
}

}  // namespace

void ShowDbError(const std::exception& e, QWidget* parent) {
    if (dynamic_cast<const ReportError*>(&e) || dynamic_cast<const report::ReportError*>(&e)) {
        showMapped(parent, kErrorTitle, QStringLiteral("Error occured while collecting data!"));
        return;
    }
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e)) {
        if (dbe->connectionLost())
            showMapped(parent, kErrorTitle, lostConnectionText(*dbe));
        else if (dbe->isConnectionFailure())
            showMapped(parent, kValidateTitle, QStringLiteral("Database Service Not Started!"));
        else if (dbe->sqlState() == QLatin1String("21000"))
            showMapped(parent, kValidateTitle, QStringLiteral("Duplicate Entry Exist in Data!"));
        else
            showMapped(parent, kErrorTitle, dbe->serverText());
        return;
    }
    showMapped(parent, kErrorTitle, QString::fromStdString(e.what()));
}

void ShowDbError(const QString& errorText, QWidget* parent) { showMapped(parent, kErrorTitle, errorText); }

namespace {

// The dictionary tests compare the caller's text with the upper-cased name, exactly. Unquoted
// names are stored in lower case, so a name is looked up as lower(text), which the catalog's
// indexes serve, and held to upper(name) = text, so a lower-case argument still finds nothing.
// Each use binds the text twice.
QString sameName(const char* column) { return QStringLiteral("%1 = lower(?) AND upper(%1) = ?").arg(QLatin1String(column)); }

// A row of the dictionary with that name in the owner's schema.
bool named(const QString& from, const char* nameColumn, const QString& name, const QString& owner) {
    return db::exists(session().Con1, QStringLiteral("SELECT 1 FROM %1 AND %2 AND %3").arg(from, sameName(nameColumn), sameName("n.nspname")),
                      {name, name, owner, owner});
}

}  // namespace

bool TableExists(const QString& table) {
    return named(QStringLiteral("pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE c.relkind IN ('r', 'p', 'f')"),
                 "c.relname", table, session().user);
}

bool DbTableExists(const QString& table) { return TableExists(table); }

bool ColumnExists(const QString& table, const QString& column) { return GetColumnNullable(table, column) != QLatin1String("C"); }

bool TriggerExists(const QString& trigger) {
    return named(QStringLiteral("pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                                "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE NOT t.tgisinternal"),
                 "t.tgname", trigger, session().user);
}

bool IndexExists(const QString& index, const QString& owner) {
    return named(QStringLiteral("pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE c.relkind IN ('i', 'I')"),
                 "c.relname", index, owner);
}

QString GetColumnNullable(const QString& table, const QString& column) {
    const QString& owner = session().user;
    const QVariant v = db::scalar(session().Con1,
                                  QStringLiteral("SELECT CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END "
                                                 "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                 "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r', 'p', 'f', 'v') "
                                                 "AND %1 AND %2 AND %3")
                                      .arg(sameName("a.attname"), sameName("c.relname"), sameName("n.nspname")),
                                  {column, column, table, table, owner, owner});
    return v.isValid() ? v.toString() : QStringLiteral("C");
}

qint64 NextSequenceNo() {
    return db::scalar(session().Con1, QStringLiteral("SELECT nextval(?::regclass)"),
                      {session().table(QStringLiteral("SYSDBSEQUENCE"))})
        .toLongLong();
}

double DbRound(double value, int places) {
    return db::decimalToDouble(db::roundHalfAway(db::decimalFromDouble(value), places));
}

qint32 DbCeil(double value) {
    const db::Decimal c = db::ceilDec(db::decimalFromDouble(value));
    if (c > db::Decimal(std::numeric_limits<qint32>::max()) || c < db::Decimal(std::numeric_limits<qint32>::min()))
        throw db::DbError(QStringLiteral("22003"), QStringLiteral("integer out of range"), QString());
    return static_cast<qint32>(c.convert_to<long long>());
}

double RoundUpPaise(double value) {
    const db::Decimal v = db::decimalFromDouble(value);
    const db::Decimal cut = db::truncTo(v, 2);
    // As the server's DECODE(SIGN(v - TRUNC(v, 2)), 0, v, TRUNC(v, 2) + 0.01): a negative
    // amount moves toward zero, which the brokerage rates of paid brokerage rely on.
    if (v == cut) return db::decimalToDouble(v);
    return db::decimalToDouble(cut + db::decimalFromText(QStringLiteral("0.01")));
}

QDate GetServerDate() { return db::scalar(session().Con1, QStringLiteral("SELECT current_date")).toDate(); }

QString GetServerDateText() {
    return db::scalar(session().Con1, QStringLiteral("SELECT to_char(current_date, 'DD-MM-YYYY')")).toString();
}

QDate ToDbDate(const QString& text) {
    return db::scalar(session().Con1, QStringLiteral("SELECT to_date(?, 'dd-mm-yyyy')"), {text}).toDate();
}

}  // namespace common
