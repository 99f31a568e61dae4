#pragma once
// What the client window reads besides the client row's columns: the per-exchange settings, the
// station charges and the serial number, the status line, the defaults of a new client, the
// look-ups of its fields, and the schema steps it makes sure of.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "masters/clients/client_columns.h"
#include "masters/clients/client_security.h"

namespace clients {

// The client's row of the table ("PARTYMST"), columns upper-case; nothing when there is none.
std::optional<QVariantMap> readClientRow(const QString& table, const QString& code);

// Per-exchange settings. The controls a row of PARTYMST_FIXES shows (only these change), with
// the premium/strike flag from the client row when it holds one.
std::optional<QVariantMap> readFixesRow(const QString& code, const QString& exchange);
Form fixesShown(const QVariantMap& fixes, const QVariantMap& clientRow);
// The controls that show per-exchange settings (disabled while the exchange box holds a code
// outside its list: no row could store them).
const QStringList& perExchangeControls();

// One row of the station grid: the exchange cell, the five switches and the hidden station code.
struct StationRow {
    QString exchange, brokerage, stax, trxnTax, code, staxTrxn, staxStamp;
    bool operator==(const StationRow&) const = default;
};
// The stations of STNMAST (N NSE, B BSE, D DSE, other codes without an exchange) and whether
// the firm is a member of any.
QList<StationRow> loadStations(bool* memberStations);
// The client's switches per station: a station without a STAXFILE row shows empty switches, a
// null switch "C" or "Y".
void showCharges(QList<StationRow>& rows, const QString& code);
// SLNO of the client's PARTYCOUNT row; empty when none.
QString serialNumber(const QString& code);
// The client's last recorded add or change; empty when none.
QString statusLine(const QString& code);

// The opening-balance right: the administrator, or a user with the account group's right.
bool openingBalanceRight(const QString& groupDescription);

// The sources of a new client's defaults.
struct ResetSources {
    std::optional<QVariantMap> accountFix;  // ACCOUNTFIX's first row
    std::optional<QVariantMap> headOffice;  // BRANCHMST row 'HO'
    bool bracFixes = false;                 // PARAMETERS.BRACFIXES 'Y'
    bool stateMaster = false;               // STATEMST exists
    bool administrator = false;
    bool memberStations = false;
    QDate finYearTo;
    QDate serverDate;
};
ResetSources loadResetSources(bool memberStations);

struct NewClient {
    Form form;                     // every control of the record, as a new client starts
    QHash<int, QString> gridColumns;  // station grid column -> value of every row
    Locks locks;
    bool payoutVisible = true;     // "Allow Payout on Debit" (the administrator's only)
};
NewClient newClientDefaults(const ResetSources& s);

// A branch's defaults for a new client (introducer, share, terminal, dealer, penalty, and with
// BRACFIXES the stamp and transaction-tax switches).
struct BranchDefaults {
    QString introducer, introPercent, terminal, dealer, penalty;
    std::optional<QString> stamp, trxnTax;  // set only with BRACFIXES 'Y' and a branch row
};
BranchDefaults branchDefaults(const QString& branch);

// Look-ups of the fields.
bool dpExists(const QString& dpCode);
// The description of the main group of the group with this description; empty when none.
QString mainGroupOf(const QString& groupDescription);
// PAR_ADD1..4 and PINCODE of a client; nothing when there is no such client.
std::optional<QStringList> addressOf(const QString& code);

// The client columns the window needs, added when missing (outside any transaction).
void openNewColumns();
// The per-exchange third-levy column.
void ensureFoTax3();

}  // namespace clients
