#pragma once
// The three files for the live position product Tessal: the open positions (nse.txt), the
// clients' depository holdings and the MTM percent of every instrument. Each is built from one
// statement and written whole (a failing query or write leaves no file).

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace outside {

using Progress = std::function<void(qint64)>;

// A row of the exclusion grid: "BRANCH", "GROUPCLIENT" or "CLIENT" and the code.
struct Exclusion {
    QString type;
    QString code;
};

// Every member has a default, so that an initializer may name only the members it sets.
struct PositionFileRequest {
    QDate asOn{};
    QDate closingDate{};
    QString exchange{};
    QString proBranch{};       // taken without its blanks around
    QString ignoreClients{};   // split at every ","; each piece used as it stands
    QList<Exclusion> exclusions{};
    bool onlyPro = false;
    bool withOrgClientId = false;
};

// "nse.txt" in the program folder.
QString positionFilePath();
// True when FODAILYPRICE holds a row of any exchange for the date.
bool closingRatesExist(const QSqlDatabase& db, const QString& owner, const QDate& date);
// Writes the open positions (format nse.txt) to the path; returns the lines written.
qint64 writePositionFile(const QSqlDatabase& db, const QString& owner, const PositionFileRequest& r, const QString& path);

// One line per CAPPCR row of a known client whose holding is not 0: the client code, or with
// `shortName` the short name, and the holding.
qint64 writeHoldingFile(const QSqlDatabase& db, const QString& owner, bool shortName, const QString& path,
                        const Progress& progress = {});

// One line per FOMTMPER row with an instrument: instrument, lot size, MTM percent.
qint64 writeMtmFile(const QSqlDatabase& db, const QString& owner, const QString& path, const Progress& progress = {});

}  // namespace outside
