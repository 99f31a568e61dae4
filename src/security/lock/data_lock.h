#pragma once
// The company's data lock date (PARA.FODATELOCKNEW), the switch and days with which bill posting
// moves it forward for NFO (PARAMETERS.AUTOLOCKDATA, AUTOLOCKDAYS), and the administrator's
// password check that unlocks guarded commands of other windows.

#include <QDate>
#include <QString>

namespace security {

// The lock date of the PARA row; invalid when it has none.
QDate CompanyLockDate();

// Sets (a valid date) or removes (an invalid one) the lock date. Administrator only; throws
// kit::Refusal when no parameter row was changed.
void SetCompanyLockDate(const QDate& date);

struct SecurityParameters {
    bool found = false;  // false when PARA or PARAMETERS has no row
    QDate lockDate;      // invalid: no lock date
    QString autoLock;    // "Y" or "N"; a null reads "N"
    int autoLockDays = 5;  // a null reads 5
};

SecurityParameters ReadSecurityParameters();

// Writes the three values in one transaction. Administrator only; an empty autoLock or an
// autoLockDays of 0 or less is stored as null. Throws kit::Refusal when a parameter row is missing.
void SaveSecurityParameters(const SecurityParameters& p);

// True when the typed text is the administrator's password (the user whose RECORDID1 is "00"),
// checked against its stored hash; the typed letters count as capitals, as the password boxes
// store them. Nothing is shown, and the stored form is never decoded.
// With dataAccessFirst the administrator's data-access password (DALOGINPWD) is the one checked
// where it is stored, the login password otherwise.
bool VerifyAdminPassword(const QString& typed, bool dataAccessFirst = false);

}  // namespace security
