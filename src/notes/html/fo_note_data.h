#pragma once
// What the derivatives contract notes of one day are made of. Each source is read once for the
// whole day (or, for one client, narrowed to it) and split per client in memory; the rows of the
// installation (company, parameters, station, levy narrations) are read once per run.

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

#include "notes/html/slb_memo_data.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"

namespace notes {

struct FoNoteProfile;

// What the day's statements are asked for.
struct FoDayRequest {
    QDate day;
    QString exchange;        // NFO or BFO
    bool custodian = false;  // the custodian trade book and its numbering
    bool includeBfCf = false;
    QString client;          // empty: every client of the day; else this client only, as typed
    bool memo = false;       // the memo window's trade statement
    QString companyName = QString();  // the session's company name: the firm switches of what is read
};

// The rows of the installation the notes read, whatever the client.
struct FoInstallation {
    Row company;     // the exchange's company row
    Row parameters;  // PARAMETERS
    Row station;     // the exchange's STNMAST row
    QMap<QString, QVariant> levyNarration;  // TAX1, TAX2, TAX3, TOTMINBROK under the note's tax key
    bool stampDutyInTax2 = false;           // the memo notes' "Include StampDuty in Tax2" option
    db::Decimal serviceTaxRate = 0;         // a fraction, in force on the day
};

// The custodian charges of one contract, option type, strike and side (or of the whole day).
struct FoCharges {
    QVariant stax;  // NULL when no charges row
    QVariant brok;
};

// A custodian contract key: contract name, option type, strike as plain text, side.
QString custodianKey(const QVariant& contract, const QVariant& optionType, const QVariant& strike, const QVariant& side);

struct FoClientDay {
    QList<Row> trades;     // in the note's fixed order
    Row party;             // the PARTYMST columns a note prints, STATE_STAMPNARR and the branch's BR_ADD1..BR_ADD4
    Row bills;             // sums of the client's bills of the day on the exchange
    bool hasBills = false;
    db::Decimal staxLedger = 0;     // the service-tax account's entries for the client
    QVariant ownStamp;              // the client's 'F&OSTM' entry; NULL: none
    QVariant controlStamp;          // the stamp control account's credits for the client; NULL: none
    db::Decimal ledgerNet = 0;      // the client's net bill entries on the exchange's segment
    QList<Row> sttRows;             // STTFILEFO '30'/'40' by symbol and expiry
    QVariant sttTotal;              // STTFILEFO '20': the first group's TOTALSTT, NULL when none
    db::Decimal sttDay = 0;         // STTFILEFO '20' summed
    db::Decimal custSttDay = 0;     // STTFILEFOC '20' summed
    QHash<QString, QList<Row>> custSttRows;       // STTFILEFOC '30'/'40' by contract text
    QHash<QString, db::Decimal> custStt30;        // STTFILEFOC '30' by contract text
    QVariant intradayBuy, intradaySell;           // the day's bought and sold values on the exchange; NULL when none
    FoCharges custDay;                            // CUST_FOCHARGES of the day
    QHash<QString, FoCharges> custByContract;     // CUST_FOCHARGES by custodianKey
};

struct FoNoteDay {
    FoDayRequest request;
    FoInstallation installation;
    QMap<QString, FoClientDay> clients;  // by client code as stored; clients with trades only
};

// The installation rows of a profile (company row, parameters, station, narrations) and the
// service-tax rate of the day.
FoInstallation loadFoInstallation(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile,
                                  const QDate& day);

// The trade rows of the request, every client's, in the note's order (client, then security).
QList<Row> loadFoTrades(const QSqlDatabase& db, const QString& owner, const FoDayRequest& request);

// Everything the notes of the day need; one statement per source.
FoNoteDay loadFoNoteDay(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile,
                        const FoDayRequest& request, const FoInstallation& installation);

// The same for the listed clients of an every-client run, without their trades: those come from a
// FoTradeStream, so a run holds one client's trades at a time.
FoNoteDay loadFoClientsOfDay(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile,
                             const FoDayRequest& request, const FoInstallation& installation, const QStringList& clients);

// The day's trade rows of every client (the request's client is ignored), read as one ordered
// statement and handed out client by client. Clients are asked in the order of `clients`, which is
// the statement's (both by code); rows of a client not listed or not asked are passed over. Rows of
// a client met after it was asked (two orders that differ) throw rather than go missing.
class FoTradeStream {
public:
    FoTradeStream(const QSqlDatabase& db, const QString& owner, const FoDayRequest& request, const QStringList& clients);
    QList<Row> take(const QString& client);

private:
    void advance();

    db::CopyRows rows_;
    RowReader reader_;
    QHash<QString, int> position_;
    int asked_ = -1;
    Row pending_;
    QString pendingClient_;
    bool ended_ = false;
};

}  // namespace notes
