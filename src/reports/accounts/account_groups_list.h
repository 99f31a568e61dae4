#pragma once
// The account-group codes of ACGROUP for the group picker, and the opening-balance entries of
// every ledger account written in one run.

#include <QString>
#include <QStringList>

#include "common/window/pick_list.h"

namespace reports {

// Each distinct group code once, in code order; a typed text keeps the codes that begin with it
// (taken as itself, "%" and "_" included).
kit::PickList accountGroupList(const QString& search);

struct OpeningBalanceRun {
    QString lastAccount;   // the last account written, in code order
    int written = 0;       // opening entries set or added
    QStringList skipped;   // accounts whose "Op.Balance" row is not an opening entry: left alone
};

// Sets every account's opening-balance entry to its OP_BAL (null as 0), the same rows
// common::SaveOpeningBalance writes account by account, in one transaction: a failure leaves
// every account as it was.
OpeningBalanceRun CreateOpeningBalances();

}  // namespace reports
