#pragma once
// The FT position upload: the clients' net positions with their long and short quantities and
// values, from the exchange position table of a date, or from the trade book per client with a
// dealer code ("Odin Export"), or per terminal user id ("Userid wise").

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace outside {

enum class FtSource { Positions, Odin, UserIds };

struct FtRequest {
    QDate date;
    QDate closingDate;  // prices of the "Odin Export" source
    bool shortName = false;
    FtSource source = FtSource::Positions;
};

// c:\Position_<dd-mm-yyyy> of the program folder, without ".txt".
QString ftDefaultPath(const QDate& date);

// Writes the lines to the path; returns the lines written.
qint64 writeFtExport(const QSqlDatabase& db, const QString& owner, const FtRequest& r, const QString& path,
                     const std::function<void(qint64)>& progress = {});

}  // namespace outside
