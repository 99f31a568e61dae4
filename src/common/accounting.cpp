#include "common/accounting.h"
#include <stdexcept>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace common {

QString GetNextBillNo(const QString& kind, const QDate& day) { throw std::logic_error("not yet"); }
void SaveOpeningBalance(const QString& partyCode, double amount) { throw std::logic_error("not yet"); }
void PostAccountOpeningCharges(const QString& clientCode, const QString& branchCode, const QString& dateText) { throw std::logic_error("not yet"); }
double GetLedgerBalance(const QString& partyCode, const QString& fromDate, const QString& toDate) { throw std::logic_error("not yet"); }
SqlStatement BuildLedgerBalanceSql(const QString& asOnDate, const QString& groupLevel1, const QString& groupClient, const QString& branch, const QString& subBranch, const QString& balanceKind, double minimumBalance, int includeSubAccounts, const QString& rmCode, const QString& exchange) { throw std::logic_error("not yet"); }

}  // namespace common
