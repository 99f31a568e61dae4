#pragma once
// The main groups under which a user may enter vouchers (VOUUSERFILE) or opening balances
// (OPBALUSERFILE): one row per user and main group, replaced as a whole.

#include <QList>
#include <QString>

namespace accounts {

enum class HeadsTable { Voucher, OpeningBalance };

struct UserGroup {
    QString code;
    QString description;
    bool ticked = false;
};

// Every main group, ticked when the user (logon name in any case) has it.
QList<UserGroup> userGroups(HeadsTable table, const QString& logonName);
// Replaces the user's rows by the ticked groups, all or nothing. Throws common::Refusal for an
// empty or too long logon name, before anything changes.
void saveUserGroups(HeadsTable table, const QString& logonName, const QList<UserGroup>& rows);

}  // namespace accounts
