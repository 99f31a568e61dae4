#pragma once
// The company/year list file and the session's connection: reading dblist.dbl, opening the one
// connection with a credential set, the company row and the text of the last bill deletion.

#include <QDate>
#include <QString>
#include <vector>

#include "platform/credentials/credentials.h"
#include "platform/db/db.h"

namespace app {

// One line of dblist.dbl, fields exactly as written (no trimming, no case change).
struct DbListRow {
    QString company;     // field 1, shown only
    QString dataSource;  // field 2: the libpq service name
    QString owner;       // field 3: the schema owner
};

// The lines of dblist.dbl in file order; a blank line gives an empty row. Throws files::FileError.
std::vector<DbListRow> readDbList(const QString& path);

// The owner as the session holds it: upper-cased, "SYSADM" when empty.
QString sessionOwner(const QString& ownerField);
// True when the owner is a plain name (letters, digits, "_" and "$", not starting with a digit
// or "$"): every statement of the session names its tables with it.
bool isPlainOwner(const QString& owner);

// True when the server refused the user name or password of the credential set.
bool isRejectedLogin(const db::DbError& e);
// What the list shows when the connection cannot be opened for another reason (no server, an
// unknown service or database): "Database Service Not Started!" and below it the cause, in the
// server's or libpq's own words.
QString connectionFailureText(const db::DbError& e);

// Name of the session's connection.
inline const QString kSessionConnection = QStringLiteral("velmora-session");

// Sets dbuser, user and COMDB from the row and the set, and opens Con1 (closing the one
// it replaces). Throws db::DbError.
void openSessionConnection(const DbListRow& row, const credentials::CredentialSet& set);

// Closes Con1, if open.
void closeSessionConnection();

// The first row of PARA.
struct CompanyRow {
    bool found = false;
    QString company, add1, add2, add3, add4, bsefo;
    QDate finYearFrom, finYearTo;

    // ADD1, two blanks, ADD2, one blank, ADD3, two blanks, ADD4.
    QString address() const;
    // "F Year : dd-mm-yyyy To dd-mm-yyyy".
    QString yearPanel() const;
};
CompanyRow readCompanyRow();

// Puts the company values of a found row into the session.
void applyCompanyRow(const CompanyRow& row);

// The text of the status panel for the last bill deletion, empty when none is recorded.
QString lastBillDeletionText();

}  // namespace app
