#pragma once
// The securities deposit ledger: a client's balance of a scrip, and one receipt or issue written
// as the client's row and its counter accounts' mirror rows. Widget-free.

#include <QString>
#include <optional>

#include "platform/db/decimal.h"
#include "platform/ui/messages.h"

namespace collateral {

// A client's holding of a scrip in one market type, over all dates (nulls count as 0).
struct Balance {
    db::Decimal physical, demat;
};
// Nothing when the client has no row of that scrip and market type.
std::optional<Balance> stockOf(const QString& client, const QString& scrip, const QString& marketType);

// One movement as the entry window holds it.
struct DepositEntry {
    QString marketType;  // "F&O" or "Capital"
    QString date;        // dd-mm-yyyy
    QString client, dpId, dpAccount;
    bool issued = false;
    QString scrip;
    QString delivery;  // "Demat"; anything else is physical
    QString qty;
    QString refNo, purpose;
    QString pledge1, qty1, pledge2, qty2;
};

// Where a refusal puts the focus.
enum class EntryField { Stays, Date, Pledge1, Qty1, Pledge2, Qty2 };
struct EntryRefusal {
    QString text;
    ui::Icon icon;
    EntryField focus;
};

// The checks of a save in their order; the issue check against the balance given. Nothing when
// the rows may be written.
std::optional<EntryRefusal> VERIFY(const DepositEntry& e, const db::Decimal& balance);

// Writes the two or three rows of the movement (no checks).
void deposit(const DepositEntry& e);

// The whole save: the quantity and date checks, then in one transaction, under a lock on the
// client's holding of the scrip, the balance read afresh, VERIFY and deposit. Nothing when the
// rows were written.
std::optional<EntryRefusal> saveDeposit(const DepositEntry& e);

}  // namespace collateral
