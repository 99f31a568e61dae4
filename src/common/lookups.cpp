#include "common/lookups.h"
#include <stdexcept>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace common {

bool PartyExists(QString code) { throw std::logic_error("not yet"); }
bool IsSundryParty(const QString& code) { throw std::logic_error("not yet"); }
bool IsPendingParty(const QString& code) { throw std::logic_error("not yet"); }
bool PartyExistsAtLink(const QString& code, const QString& linkName) { throw std::logic_error("not yet"); }
bool HasOpBalGroupRight(const QString& groupDescription, const QString& userId) { throw std::logic_error("not yet"); }
bool ScripExists(const QString& scripCode, const QString& series) { throw std::logic_error("not yet"); }
bool GroupExists(const QString& groupCode) { throw std::logic_error("not yet"); }
bool BranchExists(const QString& branchCode) { throw std::logic_error("not yet"); }
QString GetPartyName(const QString& code) { throw std::logic_error("not yet"); }
QString GetScripName(const QString& scripCode) { throw std::logic_error("not yet"); }
QString GetGroupName(const QString& groupCode) { throw std::logic_error("not yet"); }
QString GetBranchIntroducer(const QString& branchCode) { throw std::logic_error("not yet"); }
double GetBranchIntroPercent(const QString& branchCode) { throw std::logic_error("not yet"); }
QString GetBranchCtclTermId(const QString& branchCode) { throw std::logic_error("not yet"); }
QString GetBranchDealer(const QString& branchCode) { throw std::logic_error("not yet"); }
QString GetSubBranchIntroducer(const QString& subBranchCode) { throw std::logic_error("not yet"); }
qint32 GetLotSize(const QString& contractName) { throw std::logic_error("not yet"); }
QString GetVoucherEntrySecType() { throw std::logic_error("not yet"); }
qint32 NextPartyCountNo() { throw std::logic_error("not yet"); }
QString GetLatestSettlementNo(const QString& exchange) { throw std::logic_error("not yet"); }
QString GetLatestSettlementDate(const QString& exchange) { throw std::logic_error("not yet"); }
bool CheckScripCode(const QString& scripCode, QWidget* parent) { throw std::logic_error("not yet"); }
void FillBranchCombo(QComboBox* combo) { throw std::logic_error("not yet"); }
void FillGroupClientCombo(QComboBox* combo) { throw std::logic_error("not yet"); }
void FillSubBranchCombo(QComboBox* combo) { throw std::logic_error("not yet"); }

}  // namespace common
