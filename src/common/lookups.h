#pragma once
// One question each about a master table: does a code exist, what is its name or attribute,
// which codes exist (for a pick list). Values are always bound, never pasted into SQL.

#include <QSqlDatabase>
#include <QString>

class QComboBox;
class QWidget;

namespace common {

bool PartyExists(QString code);  // single quotes in the code are dropped first
bool IsSundryParty(const QString& code);
bool IsPendingParty(const QString& code);
// PARTYMST of the session owner in the company database the link names (a plain name).
bool PartyExistsAtLink(const QString& code, const QString& linkName);
// The session's connection to the company database the link names (its connection service).
QSqlDatabase LinkConnection(const QString& linkName);
// Why the company's registry of segment databases (DBMAST) is empty, for the windows that read it:
// the upgrade found rows in the registry that earlier editions shared among the companies of the
// database and could not give them to this company (it kept them in DBMAST_SHARED). Empty when the
// registry has a row or the upgrade kept none. Reads the company's own tables only, so it works for
// a login that may not read the shared one, or where it is gone.
QString unsharedRegistryNotice();
bool HasOpBalGroupRight(const QString& groupDescription, const QString& userId);
bool ScripExists(const QString& scripCode, const QString& series);
bool GroupExists(const QString& groupCode);
bool BranchExists(const QString& branchCode);

QString GetPartyName(const QString& code);
QString GetScripName(const QString& scripCode);
QString GetGroupName(const QString& groupCode);
QString GetBranchIntroducer(const QString& branchCode);
double GetBranchIntroPercent(const QString& branchCode);
QString GetBranchCtclTermId(const QString& branchCode);
QString GetBranchDealer(const QString& branchCode);
QString GetSubBranchIntroducer(const QString& subBranchCode);
// Throws db::DbError when the contract does not exist.
qint32 GetLotSize(const QString& contractName);
QString GetVoucherEntrySecType();
// Drawn atomically: two workstations never get the same serial.
qint32 NextPartyCountNo();
qint32 NextPartyCountNo(const QSqlDatabase& con);
QString GetLatestSettlementNo(const QString& exchange);
QString GetLatestSettlementDate(const QString& exchange);

// Empty code: true; unknown code: "Scrip Code  Doesn't Exist" and false.
bool CheckScripCode(const QString& scripCode, QWidget* parent = nullptr);

// Append to the list (they do not clear it first).
void FillBranchCombo(QComboBox* combo);
void FillGroupClientCombo(QComboBox* combo);
void FillSubBranchCombo(QComboBox* combo);

}  // namespace common
