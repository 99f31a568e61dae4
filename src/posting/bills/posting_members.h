#pragma once
// The ledger entries of a day's bills: the client's entry and its counter entry on FUTIDX, and
// one entry per charge on the charge's control account, each kind a member of one table that one
// insert-select builder walks. A member whose bills carry a charge without an account refuses the
// posting (naming the charge), so the entries of every bill balance.

#include <QString>

#include "posting/bills/posting_run.h"

namespace bills {

// The accounts the members post to, read once for the run.
struct LedgerAccounts {
    QString serviceTax;        // STAXCD
    QString serviceTaxPay;     // STAXPAY, optional
    QString trnxTax;           // NSETAXCD
    QString stt;               // FOSTTCONTROLACCOUNT
    QString stampDuty;         // STAMPDUTYCONTROL
    QString clearingMember;    // FOCMID
    QString clearingBank;      // FOCLGBANK
    bool stampFromTaxMaster = false;
};

LedgerAccounts readLedgerAccounts(const PostingRun& run);

// Every member in its order: the client's entry and the FUTIDX entry of each bill, then the
// charges. Refuses before the first insert when a bill's client is missing from the client
// master or a charge has no account.
void postLedger(const PostingRun& run, const LedgerAccounts& accounts);

}  // namespace bills
