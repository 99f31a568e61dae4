#pragma once
// Pledging the clients' securities held in the beneficiary account with a bank: the allocation
// of the quantities against the clients' debit balances and the day's pledge rows in
// DEMATLGR_PLG, and the editing that keeps only the value still needed pledged. Widget-free.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "holdings/depository/stock_position.h"
#include "platform/db/decimal.h"

namespace depository {

// DEMATLGR_PLG (an empty copy of DEMATLGR with a row key) when missing.
void ensurePledgeTable();

// The pledge bank accounts by name, and the code of the one of that name (empty: none).
QStringList pledgeBanks();
QString pledgeBankCode(const QString& name);

// The beneficiary-account entries: the participant id and the account, each padded or cut to 10
// characters, then the client code.
QStringList beneficiaryEntries();
struct Beneficiary {
    QString acNo, clientCode;
};
Beneficiary beneficiaryOf(const QString& entry);

struct AllocationChoice {
    QString bankCode;
    QDate holdingDate, rateDate;
    QString client, branch;        // empty: every client, every branch
    QString financialFilter;       // "Debetors" shows only clients in debit
    QString drMultiplier;          // as typed
};

// The statement of the allocation grid. A multiplier that is not a number refuses.
BuiltQuery allocationQuery(const AllocationChoice& c);

struct AllocationRow {
    QString client, name, scrip, scripName;
    db::Decimal quantity, trfQty, rate, value;
    std::optional<db::Decimal> balance;  // none: the client has no ledger rows
    QString isin, dpId, dpClient;
};
QList<AllocationRow> showAllocation(const AllocationChoice& c);

// Each client's requirement (its balance, whatever its sign) spread over its scrips in grid order:
// whole holdings until the scrip at which it runs out, which gets the shares needed rounded up; the
// later scrips and those without a rate get 0.
void autoAllocate(QList<AllocationRow>& rows);

// The typed Trf. Qty refused ("Invalid Quantity.") when below 0 or above the quantity: empty when
// it stands.
QString trfQtyRefusal(const db::Decimal& quantity, const db::Decimal& trfQty);

// Replaces, in one transaction, the holding date's pledge rows of the beneficiary account for
// each client and scrip of the grid by the rows with a Trf. Qty above 0. Returns the rows written.
int saveAllocation(const QList<AllocationRow>& rows, const QDate& holdingDate, const Beneficiary& bene);

struct EditingRow {
    QString scrip, scripName, isin;
    db::Decimal available, required;
};
// The value pledged on the holding date per scrip, largest first.
QList<EditingRow> showEditing(const QDate& holdingDate, const QDate& rateDate);
BuiltQuery editingQuery(const QDate& holdingDate, const QDate& rateDate);

// The fund spread over the rows from the top: whole values until it is met; the rest untouched.
void autoAllocateEditing(QList<EditingRow>& rows, const db::Decimal& fund);

// The scrips the editing save would release (Required Value 0 or below).
int releasesOf(const QList<EditingRow>& rows);

// In one transaction: each scrip with no Required Value is released (every pledge row of the
// day); the others keep, among the account's rows of the scrip, largest value first, whole rows
// while they fit the Required Value, the shares needed of the row at which it runs out, and lose
// the rows after it.
void saveEditing(const QList<EditingRow>& rows, const QDate& holdingDate, const QDate& rateDate, const Beneficiary& bene);

}  // namespace depository
