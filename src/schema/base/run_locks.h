#pragma once
// The company's run locks, made by the set-up on its superuser connection: the lock role and
// schema common::lockSchemaOf(owner), the lock functions the program calls (common/day_lock.h), and
// the server's advisory-lock functions taken from every role but the companies' lock roles.

#include <QSqlDatabase>
#include <QString>

namespace schema {

// The lock role (no login, member of nothing, with no members), its schema, which only it may
// change, and its functions, callable by the company's owner role only. In the database of the
// connection, the server's advisory-lock functions lose EXECUTE for PUBLIC and keep it for the lock
// roles; a second call changes nothing. A lock schema with objects of another role is refused
// (std::invalid_argument, naming them), and every grant on it but the owner role's USAGE is taken
// back (company_schemas.h). Needs the owner role (ensureOwnerRole).
void ensureLockRole(const QSqlDatabase& db, const QString& owner);

// The catalogue lock of a database: its set-ups and restores, of any company, change the catalogue
// one at a time (a set-up reading the catalogue while another company's restore drops and makes
// its objects fails on an object gone under it). One advisory lock of a fixed key, which no
// company's run lock can be (theirs carry their lock role's number in their high bits).
inline constexpr qint64 kCatalogueLockKey = 0x56454C4D;
// For the rest of the caller's transaction, on a connection working as the owner role, through
// the company's lock function (ensureLockRole makes it); waits while a set-up or restore holds it.
// Throws std::runtime_error when the company has no such function (run the set-up once more).
void lockCatalogue(const QSqlDatabase& company, const QString& owner);
// The set-up's, on its superuser connection, held while it lives.
class CatalogueLock {
public:
    explicit CatalogueLock(const QSqlDatabase& admin);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

private:
    QSqlDatabase admin_;
};

}  // namespace schema
