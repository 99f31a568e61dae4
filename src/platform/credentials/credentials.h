#pragma once
// The installation's database credential sets, kept outside the program folder in a settings file
// that only its owner may read ($XDG_CONFIG_HOME/velmora/credentials.ini, mode 0600). A file readable
// by anyone else is refused. Nothing here is ever shown or logged.
//
// Layout (one flat table of names, as the connection and the second-connection windows look them up):
//   [credentials]
//   USER1=...      user of the first set (the installation's own account)
//   PUSER1=...     its password
//   USER2=...      user of the second and third sets
//   PUSER2=...     password of the second set
//   PUSER21=...    password of the third set
//   PUSER3=...     once the branch-export account's password; no longer read

#include <QString>
#include <stdexcept>
#include <vector>

namespace credentials {

// The store cannot be used (mode wider than 0600, unreadable).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Path of the settings file (VELMORA_CREDENTIALS names another, for tests and special set-ups).
QString storeFile();

// The user name configured for an alias ("USER2"), or empty. Throws StoreError on a refused store.
QString GetDbUserName(const QString& alias);
// The password configured under a key ("PUSER2", "PUSER21"), or empty. Throws StoreError.
QString GetDbPassword(const QString& key);

struct CredentialSet {
    QString user;
    QString password;
};

// The sets the connection tries, in order: set 1 (USER1/PUSER1), set 2 (USER2/PUSER2), set 3
// (USER2/PUSER21). A set without a user is left out. With no set at all the list holds one empty
// set: the connection then takes libpq's own defaults (PGUSER, the service file, ~/.pgpass).
// Throws StoreError on a refused store.
std::vector<CredentialSet> connectionSets();

// The password of the first connection set of that user, for a tool that connects as the session
// does; empty when no set has the user or the store is refused (libpq then looks for it itself).
QString passwordOfUser(const QString& user);

}  // namespace credentials
