#pragma once
// The depository transactions that wait for the deposit ledger: mapped to client and scrip codes,
// listed, corrected, renumbered, deleted and exported; then carried into the ledger as a client
// row and a mirror row each. Widget-free.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace collateral {

// The seven mapping steps over every waiting transaction, in order, each one statement. A step
// that would find two source rows for one transaction is refused before it changes anything
// (common::Refusal, title "Error": its label and the ambiguous keys); later steps do not run.
void mapCredits();
// The "BO" renumbering of the waiting transactions of scrips of the groups (T and Z by the
// mapping, O by its button). Returns the rows changed.
int renumberBoSettlements(const QStringList& groups);

struct CreditFilter {
    QString settNo;
    QDate from, to;  // from invalid: all dates
    bool credits = true;
    QString searchKind;  // "None", "ClientId", "Scripcd", "Partycd", "ISINCode"
    QString searchValue;
};
// Grid columns: ISIN, ISIN Name, DP ID, Client ID, Sett No, Qty, Scripcd, Client Cd, Name, Row ID.
QList<QStringList> listCredits(const CreditFilter& f);
// 15 rows for none, else one empty row after the last.
int creditGridRows(int transactions);

struct CreditEdit {
    QString rowId, settNo, scripCode, clientCode;
};
struct CreditRefusal {
    int index;   // of the edit
    int column;  // grid column of the offending cell
    QString text;
};
// The first code that names no client or scrip.
std::optional<CreditRefusal> checkCredits(const QList<CreditEdit>& edits);
// Writes every edit in one transaction, each only while its row still waits. Returns the row keys
// of rows transferred meanwhile (left alone).
QStringList saveCredits(const QList<CreditEdit>& edits);

void deleteCredit(const QString& rowId);
int deleteWaitingCredits(const QDate& from, const QDate& to);
// WDATE of the row; invalid when it has none.
QDate creditDate(const QString& rowId);

// The beneficiary accounts of SUBCLIENTFO (ACCOUNT_TYPE holding "Ben"), and an account's client.
QStringList beneficiaryAccounts();
std::optional<QString> accountClient(const QString& account);
// The text of the workstations' lock on an account's transfer.
QString transferLockKey(const QString& account);
// Carries every mapped, waiting transaction of the account into SECURITYDEPOSIT (client row and
// the mirror row under `clientCode`, one control number each) and flags exactly those; one
// transaction. Returns how many; 0 writes nothing. Refuses a client code that PARTYMST does not
// hold and an account another workstation is transferring.
int transferCredits(const QString& account, const QString& clientCode);

}  // namespace collateral
