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

}  // namespace

void ShowDbError(const std::exception& e, QWidget* parent) {
    if (dynamic_cast<const ReportError*>(&e) || dynamic_cast<const report::ReportError*>(&e)) {
        showMapped(parent, kErrorTitle, QStringLiteral("Error occured while collecting data!"));
        return;
    }
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e)) {
        if (dbe->isConnectionFailure())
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

bool TableExists(const QString& table) { return db::tableExists(session().Con1, session().user, table); }

bool DbTableExists(const QString& table) { return TableExists(table); }

bool ColumnExists(const QString& table, const QString& column) {
    return db::columnExists(session().Con1, session().user, table, column);
}

bool TriggerExists(const QString& trigger) { return db::triggerExists(session().Con1, session().user, trigger); }

bool IndexExists(const QString& index, const QString& owner) {
    return db::indexExists(session().Con1, owner, index);
}

QString GetColumnNullable(const QString& table, const QString& column) {
    return db::columnNullable(session().Con1, session().user, table, column);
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
