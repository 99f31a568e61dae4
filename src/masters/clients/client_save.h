#pragma once
// Saving and deleting a client: the checks before a save, the record write with its satellite
// rows, the audit log and the status row, all in one transaction on the session connection; the
// deletion with its refusals; and the copy of a new client into a separate F&O database.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "masters/clients/client_columns.h"
#include "masters/clients/client_data.h"
#include "security/rights/client_rights.h"

namespace clients {

// Whether a new daily difference account is marked with ten asterisks in BROKERNAME. An
// installation setting: unset, it is on only for the company prefix "YKF".
bool markDailyDiffAccounts();
void setMarkDailyDiffAccounts(std::optional<bool> on);

// A message for the operator: the box's title and text, the control that takes the focus
// afterwards ("" none) and the tab shown (-1 none).
struct Notice {
    QString title, text, focus;
    int tab = -1;
};

// The client as the window holds it.
struct ClientInput {
    Form form;                   // the window's fields now
    Form shown;                  // as the client was shown or prepared
    QVariantMap shownRow;        // the stored row as shown (empty for a new client)
    QList<StationRow> stations;  // the station grid
    QString table = QStringLiteral("PARTYMST");
    QString loadedAcStatus;      // the account status shown when the client was loaded
    ClientRights rights;
    QSet<QString> locked;        // controls locked for the user
};

// The F&O database of the multi-database set-up: the link (a connection service) when the
// edition setting, MULTIDBCLIENT 'Y' and a registry row ask for the copy; empty otherwise.
QString foLinkName();

// The checks before a save, in their order. `overwrite` answers whether a depository account
// held by another client may be given to this one too. Every notice is shown in turn; the focus
// ends on the last.
struct Validation {
    bool ok = true;
    QList<Notice> notices;
};
Validation validInput(const ClientInput& in, const std::function<bool(const QString&)>& overwrite,
                      const QString& foLink = {});

// The save. Refusals throw common::Refusal (nothing written); a database error rolls back and
// throws a Refusal with the title "Line No : " and the step reached.
struct SaveOutcome {
    bool saved = false;
    bool added = false;           // the client's row was added
    bool openBrokerage = false;   // the brokerage structure opens for the new client
    bool openCapitalBrokerage = false;  // "Brokerage Master(Capital)" opens for the new client
    QList<Notice> notices;        // the refusing checks when not saved
    std::optional<QString> copyFailure;  // why the F&O copy failed, or was asked for and not made
    bool foHadClient = false;     // the F&O database had the code already: nothing copied
};
SaveOutcome saveClient(const ClientInput& in, const std::function<bool(const QString&)>& overwrite);

// The audit row of the client as the input shows it ("ADD", "CHANGE" or "DELETED"), inside the
// caller's transaction.
void CreateLog(const ClientInput& in, const QString& status);

// The deletion of the client `code` as the window shows it. `confirm` is asked once the checks
// pass. Refusals throw common::Refusal; false when the operator said No.
bool deleteClient(const QString& code, const ClientInput& in, const std::function<bool()>& confirm);

// The copy of a saved new client into the F&O database behind the link, in one transaction on
// the link's connection: client row, bank row, margin sub-accounts. False when the client was
// there already (nothing written). Throws on failure, leaving that database unchanged.
bool MultiDBEntry(const QString& link, const ClientInput& in);
// The client-table columns the F&O database lacks, added there (never narrowing one it has).
void syncFoColumns(const QString& link);

}  // namespace clients
