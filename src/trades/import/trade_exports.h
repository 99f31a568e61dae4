#pragma once
// The trade book written out for other systems: the day's trades as a comma-separated trade file
// in the exchange's derivatives layout ("Trade File Export") and the day's brought-forward
// positions as a pipe-separated file ("Position Export").

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace trades {

struct TradeExportRequest {
    QDate tradeDate;
    QString exchange;      // empty: NFO
    QString clientCodes;   // "Client Code": codes as typed, cut at the commas; empty: all
    QString orgClientId;   // "Original Code"; empty: all
    QString userIds;       // "User ID": ids cut at the commas; empty: all
    QString fileName;
    bool orgCode = false;  // "ORG Code": the client field carries ORGCLIENTID
};

// The default file: <program folder>/Trade_<ddmmyyyy>.txt.
QString defaultTradeExportFile(const QDate& day);

// Writes the trades of the day and exchange (not BF, CF or CL; not the exchange's clearing member
// code when it has one) by trade number, one line each, and returns the number of lines. No trade
// qualifying writes no file and returns 0. `records` takes the count as lines are made.
qint64 TradeExportFile(const QSqlDatabase& db, const QString& owner, const TradeExportRequest& request,
                       const std::function<void(qint64)>& records = {});

// Writes the header, one line per "BF" row of the date (every exchange) and the trailer with the
// count; returns the count. Throws for a date that is no date or a file that cannot be written.
qint64 BfPositionExport(const QSqlDatabase& db, const QString& owner, const QString& dateText, const QString& fileName,
                        const std::function<void(qint64)>& records = {});

}  // namespace trades
