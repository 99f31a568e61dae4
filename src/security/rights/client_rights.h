#pragma once
// The user's rights in the client window, from the menu-rights tables: the five-flag string of
// "Client Master" (full lock, view, add, change, delete) in the new scheme, the three flags of the
// old (edit, view, full lock). Rights fail closed: a user without a rights row may neither save
// nor delete (the administrator keeps every right), and a row whose full-lock flag is not open
// grants nothing, to the administrator neither. The windows the client window opens from
// "Related Options" (and its tag, custodial and scheme buttons) change data only with the change
// right, and check it again when they save. The capital-market edition reads its own tables and
// menu names; it is an installation setting, off unless switched on.

#include <QString>

namespace clients {

// What a window of the client window's "Related Options" changes, and so the right it needs.
enum class RelatedChange {
    Client,         // the change right (print tags, custodial settings, pending statuses, segment copies)
    Brokerage,      // the change right and the brokerage right ("Brokerage Structure" not locked)
    Administrator,  // the change right, for the administrator only (database registry, mandatory fields)
};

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
    // The row's full-lock flag is closed: nothing is granted.
    bool fullyLocked() const;
    // The change right of the windows "Related Options" opens: character 4 of the new scheme,
    // the edit flag of the old (or the administrator); without a row the administrator's.
    bool mayChangeRelated(RelatedChange kind) const;

private:
    // A grant flag of the row ("1" only); without a row, the administrator's.
    bool grants(int position) const;
};

// The rights of the session's user.
ClientRights loadClientRights();

// At the save of a window "Related Options" opens, however it was reached: refuses
// (common::Refusal, title "Validate") when the session user's client-master rights do not allow
// the change.
void requireRelatedChange(RelatedChange kind);

// The user whose rights and field locks apply: GroupSecurity when set, else the login user;
// upper-cased (the capital-market edition always takes the login user for rights).
QString rightsUserOf(const QString& loginUserId, const QString& groupSecurity);

}  // namespace clients
