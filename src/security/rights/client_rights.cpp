/*
 * Turns the session and the menu-rights rows into yes-or-no answers about clients.
 * loadClientRights reads the scheme, the administrator mark and the rows once into a ClientRights;
 * its methods then answer from those fields without touching the database. Each answer tests the
 * full lock first, then a missing row, then the flags of the scheme. requireRelatedChange loads
 * the rights anew and throws when they do not allow the change.
 */
#include "security/rights/client_rights.h"

#include "common/refusal.h"
#include "common/rights_flags.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace clients {

namespace {
// loadClientRights reads this on each call, so a ClientRights loaded before the switch keeps the
// other edition's answers.
bool g_capitalEdition = false;

// SECTYPE of the user's first row for the menu item; nothing when there is none.
std::optional<QString> sectype(const QString& table, const QString& menu, const QString& user) {
    // Only the column is upper-cased here, so the caller must pass the user id in capitals or no
    // row is found.
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT SECTYPE FROM %1 WHERE MNUNAME = ? AND upper(USERID) = ? LIMIT 1")
                    .arg(common::session().table(table)),
                {menu, user});
    if (!q.next()) return std::nullopt;
    return q.text(0);
}
}  // namespace

bool capitalMarketEdition() { return g_capitalEdition; }
void setCapitalMarketEdition(bool on) { g_capitalEdition = on; }

QString rightsUserOf(const QString& loginUserId, const QString& groupSecurity) {
    return (groupSecurity.isEmpty() ? loginUserId : groupSecurity).toUpper();
}

bool ClientRights::fullyLocked() const {
    // Without a row this is false, which lets the administrator fallback in the other methods
    // apply.
    return hasRow && !common::rightsFlagOpen(rightsString, newScheme ? 1 : 3);
}

bool ClientRights::grants(int position) const {
    if (fullyLocked()) return false;
    return hasRow ? common::rightsFlagGrants(rightsString, position) : administrator;
}

bool ClientRights::saveAtLoad() const {
    if (fullyLocked()) return false;
    if (!hasRow) return administrator;
    if (!newScheme) return administrator || grants(1);
    // Either flag is enough because the same save serves new and existing clients. With "01010"
    // saving is open at load; under per-client tests mayAdd then refuses on flag 3 and mayChange
    // passes on flag 4.
    return grants(3) || grants(4);
}

bool ClientRights::deleteAtLoad() const {
    if (fullyLocked()) return false;
    if (!hasRow) return administrator;
    if (!newScheme) return administrator || grants(1);
    return grants(5);
}

bool ClientRights::mayView() const { return !fullyLocked() && (!perClientTests || grants(2)); }

bool ClientRights::mayAdd() const {
    if (fullyLocked() || (!hasRow && !administrator)) return false;
    if (!newScheme) return saveAtLoad();
    return !perClientTests || grants(3);
}

bool ClientRights::refusesNewClients() const { return fullyLocked() || (perClientTests && !grants(3)); }

bool ClientRights::mayChangeRelated(RelatedChange kind) const {
    if (fullyLocked()) return false;
    // In the old scheme the administrator passes whatever flag 1 says; in the new one an existing
    // row binds the administrator too, so flag 4 must be granted.
    const bool change = !hasRow ? administrator : newScheme ? grants(4) : administrator || grants(1);
    switch (kind) {
    case RelatedChange::Client: return change;
    case RelatedChange::Brokerage: return change && !brokerageLocked;
    case RelatedChange::Administrator: return change && administrator;
    }
    return false;
}

bool ClientRights::mayChange() const {
    if (!saveAtLoad()) return false;
    return !perClientTests || grants(4);
}

bool ClientRights::mayDelete() const {
    if (!deleteAtLoad()) return false;
    return !perClientTests || grants(5);
}

ClientRights loadClientRights() {
    const common::Session& s = common::session();
    ClientRights r;
    const bool capital = capitalMarketEdition();
    // Three settings come out of one value: "N" is the old scheme, "Y" the new one with per-client
    // tests, and anything else, empty included, the new one without them.
    r.newScheme = s.FoNewSecurity != QLatin1String("N");
    r.perClientTests = s.FoNewSecurity == QLatin1String("Y");
    r.administrator = s.LoginRecordId == QLatin1String("00");
    const QString user = capital ? s.LoginUserId.toUpper() : rightsUserOf(s.LoginUserId, s.GroupSecurity);
    const QString table = capital ? (r.newScheme ? "CAPMNUFILENEW" : "CAPMNUFILE") : (r.newScheme ? "FOMNUFILENEW" : "FOMNUFILE");
    const std::optional<QString> row = sectype(table, capital ? "Client Profile" : "Client Master", user);
    // A row with an empty SECTYPE still counts as a row, so the administrator fallback does not
    // replace it.
    r.hasRow = row.has_value();
    r.rightsString = row.value_or(QString());
    if (r.newScheme) {
        const std::optional<QString> brokerage = sectype(table, capital ? "Brokerage Master" : "Brokerage Structure", user);
        // A missing brokerage row locks brokerage for everyone but the administrator; a row that
        // exists decides for the administrator as well. The old scheme leaves the field false.
        r.brokerageLocked = brokerage ? !common::rightsFlagOpen(*brokerage, 1) : !r.administrator;
    }
    return r;
}

void requireRelatedChange(RelatedChange kind) {
    if (loadClientRights().mayChangeRelated(kind)) return;
    const QString text = kind == RelatedChange::Administrator ? QStringLiteral("Only the Administrator may change this setting")
                         : kind == RelatedChange::Brokerage   ? QStringLiteral("You are not Allowed to Change Client Brokerage")
                                                              : QStringLiteral("You are not Allowed to Change Client Details");
    throw common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Information);
}

}  // namespace clients
