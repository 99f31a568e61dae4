#pragma once
// The account heads: ledger accounts of PARTYMST that are not clients. Rights of the window, the
// code look-up, showing, saving (account row, audit row and opening-balance posting in one
// transaction) and deleting.

#include <QString>
#include <functional>
#include <optional>

#include "platform/db/decimal.h"

namespace accounts {

using db::Decimal;

// The main group that marks a client account.
inline const QString kClientGroup = QStringLiteral("Sundry Debtors/Creditors");

// The window rights of "Account Head Detail" (five flags: lock, view, add, change, delete). They
// apply only under FoNewSecurity 'Y'; then a user without a rights row has none, except the
// administrator, who keeps all.
struct AccountRights {
    bool apply = false;
    bool administrator = false;
    bool hasRow = false;
    QString flags;  // SECTYPE, "10000" when null

    bool mayView() const { return allows(2); }
    bool mayAdd() const { return allows(3); }
    bool mayChange() const { return allows(4); }
    bool mayDelete() const { return allows(5); }

private:
    bool allows(int position) const;
};

// The rights of the session's user, read once when the window opens.
AccountRights loadAccountRights();

// The plain window, or the one with the capital-market fields (service-tax flag, security
// account, no sub-branch).
enum class Variant { Plain, CapitalMarket };

// The fields of the window, as they are saved and logged.
struct AccountHead {
    QString code, name, add1, add2, add3, phones, keyPerson, pan;
    QString groupLevel1;  // sub-group description
    QString groupCode;    // main group description
    QString accountType, branch, subBranch, remarks;
    Decimal openingBalance;  // signed: negative a debit
    Decimal bankRecoOpBal;
    bool hide = true, webExport = false, commonBank = false;
    QString staxComp, marginAccount;  // capital-market fields
};

enum class CodeKind { New, Client, Account };
// What the code names: nothing yet, a client account, or an account head.
CodeKind lookupCode(const QString& code);

// The stored account (SHOWDATA); nothing when the code has no row. An empty branch reads "HO".
std::optional<AccountHead> SHOWDATA(const QString& code, Variant variant);

// The opening balance may be typed: the administrator, or a user with the account's main group
// among the opening-balance groups.
bool openingBalanceOpen(const QString& groupCode);

enum class Saved { Inserted, Updated };
// Saves the account with its audit row and opening balance, all or nothing. Throws
// common::Refusal for a client account, a missing right or a failed check; nothing when the code
// is empty (std::nullopt).
std::optional<Saved> saveAccount(const AccountHead& a, Variant variant, const AccountRights& rights);

// Deletes the account, its ledger rows and writes its audit row (from the fields as they stand),
// all or nothing. `confirm` is asked when a non-zero opening balance exists; false stops the
// delete (false then). Throws common::Refusal for the refusals.
bool deleteAccount(const AccountHead& fields, Variant variant, const AccountRights& rights,
                   const std::function<bool()>& confirm);

// The messages of the window.
inline const QString kClientRefused = QStringLiteral("Client A/c Can't Be Edited or Deleted");
inline const QString kNoNewAccounts = QStringLiteral("You are not Allowed to Open New A/c");
inline const QString kNoView = QStringLiteral("You are not allowed to View A/c Details");

}  // namespace accounts
