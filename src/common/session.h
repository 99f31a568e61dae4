#pragma once
// The values that describe the session: one operator, one company and year, one login.
// Every window reads them directly; the company/year list and the login fill them.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <array>

namespace common {

struct Session {
    // Members of the main window that other windows read or write.
    QSqlDatabase Con1;       // the one connection of the session
    QString user;            // schema owner, upper-cased; every table is user + "." + name
    QString COMDB;           // data source (libpq service name) of the chosen company row
    QString dbuser;          // database user of the credential set in use (its password is not kept)
    bool log = false;        // start-up done
    QString BRANCHNAME;      // never set: branch filters never apply
    QString subbranchname;
    QString USERFLAG;

    // Program-wide values.
    QString CompanyName;
    QString CompanyPrefix;
    QDate FinYearFrom;
    QDate FinYearTo;
    QString LoginUserId;
    QString LoginTypedId;
    QString LoginRecordId;
    bool IsAdminUser = false;
    QString ContraEnable;
    QString GroupSecurity;
    QString FoNewSecurity;
    QString SoftType;
    QString MachineIp;
    QString MachineName;

    // The exchange in hand: the text of the main window's exchange box.
    QString exchange;
    // The last date text NormalizeDateText accepted.
    QString NormalizedDate;
    // Party codes chosen in the client multi-select windows (slots 0 to 15).
    std::array<QString, 16> SelectedParties;
    // Whether the report statements built next keep only the clients whose print flag of the
    // document is "Y"; the bill and trade-confirmation windows set it from their check box.
    bool ConsiderPrintTag = false;

    // user + "." + table, as SQL names every table of the schema.
    QString table(const QString& name) const { return user + QLatin1Char('.') + name; }
};

// The one session of the process.
Session& session();

}  // namespace common
