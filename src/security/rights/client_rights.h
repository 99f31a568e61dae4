#pragma once
// The user's rights in the client window, from the menu-rights tables: the five-flag string of
// "Client Master" (full lock, view, add, change, delete) in the new scheme, the one flag of the
// old. Rights fail closed: a user without a rights row may neither save nor delete (the
// administrator keeps every right). The capital-market edition reads its own tables and menu
// names; it is an installation setting, off unless switched on.

#include <QString>

namespace clients {

// The installation's edition switch (off by default).
bool capitalMarketEdition();
void setCapitalMarketEdition(bool on);

struct ClientRights {
    bool newScheme = true;       // FoNewSecurity other than "N"
    bool perClientTests = false; // FoNewSecurity exactly "Y": the code box tests each client
    bool administrator = false;  // LoginRecordId "00"
    bool hasRow = false;
    QString rightsString;        // SECTYPE of "Client Master" (new scheme)
    bool brokerageLocked = false;  // "Brokerage Structure" fully locked

    // At the window's load.
    bool saveAtLoad() const;
    bool deleteAtLoad() const;
    // Per client, in the code box.
    bool mayView() const;
    bool mayAdd() const;
    bool mayChange() const;
    bool mayDelete() const;
    // The code box's refusals (per-client tests only): viewing a client, opening a new one.
    bool refusesView() const { return !mayView(); }
    bool refusesNewClients() const;

private:
    // A grant flag of the row ("1" only); without a row, the administrator's.
    bool grants(int position) const;
};

// The rights of the session's user.
ClientRights loadClientRights();

// The user whose rights and field locks apply: GroupSecurity when set, else the login user;
// upper-cased (the capital-market edition always takes the login user for rights).
QString rightsUserOf(const QString& loginUserId, const QString& groupSecurity);

}  // namespace clients
