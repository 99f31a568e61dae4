/*
 * Keeps the lock date in PARA and the automatic lock's settings in PARAMETERS, and compares a
 * typed text with the administrator's stored passwords. The writers update without a WHERE, so all
 * rows of a table hold the same value and the readers can take whichever one LIMIT 1 gives. A
 * count of 0 from an UPDATE means that the table is empty; it is refused before the commit.
 */
#include "security/lock/data_lock.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "security/passwords/password.h"
#include "security/users/user_rules.h"

namespace security {

namespace {

common::Session& ses() { return common::session(); }
QString tbl(const char* t) { return ses().table(QLatin1String(t)); }

kit::Refusal noParameterRow() {
    return kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Parameter Row Not Found!"));
}

}  // namespace

QDate CompanyLockDate() {
    db::Query q(ses().Con1, QStringLiteral("SELECT FODATELOCKNEW FROM %1 LIMIT 1").arg(tbl("PARA")));
    return q.next() ? q.date(0) : QDate();
}

void SetCompanyLockDate(const QDate& date) {
    requireAdministrator();
    db::Transaction t(ses().Con1);
    // An invalid date is bound as a null of type date, which removes the lock.
    if (db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET FODATELOCKNEW = ?").arg(tbl("PARA")),
                    {date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate))}) == 0)
        throw noParameterRow();
    t.commit();
}

SecurityParameters ReadSecurityParameters() {
    SecurityParameters p;
    // Joins two selects of at most one row each, so the result is empty as soon as either table
    // is.
    db::Query q(ses().Con1, QStringLiteral("SELECT a.FODATELOCKNEW, b.AUTOLOCKDATA, b.AUTOLOCKDAYS "
                                           "FROM (SELECT FODATELOCKNEW FROM %1 LIMIT 1) a, "
                                           "(SELECT AUTOLOCKDATA, AUTOLOCKDAYS FROM %2 LIMIT 1) b")
                                .arg(tbl("PARA"), tbl("PARAMETERS")));
    if (!q.next()) {
        // Replaces the struct's default of 5 days, so that a missing row does not look like a
        // stored setting.
        p.autoLock.clear();
        p.autoLockDays = 0;
        return p;
    }
    p.found = true;
    p.lockDate = q.date(0);
    // An empty text reads as "N", just as a null does.
    p.autoLock = q.text(1).isEmpty() ? QStringLiteral("N") : q.text(1);
    p.autoLockDays = q.isNull(2) ? 5 : static_cast<int>(q.integer(2));
    return p;
}

void SaveSecurityParameters(const SecurityParameters& p) {
    requireAdministrator();
    const QSqlDatabase& con = ses().Con1;
    db::Transaction t(con);
    const int para = db::execute(con, QStringLiteral("UPDATE %1 SET FODATELOCKNEW = ?").arg(tbl("PARA")),
                                 {p.lockDate.isValid() ? QVariant(p.lockDate) : QVariant(QMetaType(QMetaType::QDate))});
    const int params = db::execute(con, QStringLiteral("UPDATE %1 SET AUTOLOCKDATA = ?, AUTOLOCKDAYS = ?").arg(tbl("PARAMETERS")),
                                   {p.autoLock, p.autoLockDays > 0 ? QVariant(p.autoLockDays) : QVariant()});
    // Tested after both updates: if only one table has its row, the throw still comes before the
    // commit, and the date is not stored without the settings.
    if (para == 0 || params == 0) throw noParameterRow();
    t.commit();
}

bool VerifyAdminPassword(const QString& typed, bool dataAccessFirst) {
    if (typed.isEmpty()) return false;
    // The CASE picks one password per row: a stored DALOGINPWD replaces the login password when
    // dataAccessFirst is set, and the login password is then not tried. A null or empty DALOGINPWD
    // falls back to PASSWRD1. If several rows carry RECORDID1 "00", a match with one of them is
    // enough.
    db::Query q(ses().Con1,
                QStringLiteral("SELECT CASE WHEN CAST(? AS boolean) AND coalesce(DALOGINPWD, '') <> '' THEN DALOGINPWD ELSE PASSWRD1 END "
                               "FROM %1 WHERE RECORDID1 = '00'")
                    .arg(tbl("USERFILE")),
                {dataAccessFirst});
    // Compared exactly as typed: passwords are stored in capitals, so small letters do not unlock.
    while (q.next())
        if (VerifyPassword(typed, q.text(0))) return true;
    return false;
}

}  // namespace security
