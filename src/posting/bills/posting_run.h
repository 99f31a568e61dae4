#pragma once
// What every step of a day's bill posting shares: the connection, the tables, the day, the
// exchange and the client it is narrowed to, the bill type and the login values its rows carry.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace bills {

struct PostingRun {
    QSqlDatabase db;
    QString owner;
    QString exchange;       // never empty
    QDate day;
    QDate postingDate;
    QDate carryForward;
    QString client;         // empty: every client
    QString billType;       // FDLY or FEXP
    QString tradeTable;     // SLBTRNMAST or FOCTRNMAST
    QString billTable;      // FOBILL or FOCBILL
    QString letter;         // the exchange's one-letter code, empty for DEBT
    QString user;           // login user, upper case
    QString machineIp;
    std::function<void(const QString&)> caption;

    // owner.NAME of a table of the company schema.
    QString t(const QString& name) const { return owner + QLatin1Char('.') + name; }
    void show(const QString& text) const {
        if (caption) caption(text);
    }

    // The day's bills of the bill type on alias b (binds: day, type, exchange, client, client).
    QString billFilter() const {
        return QStringLiteral("b.BDATE = ? AND starts_with(b.BILLNO, ?) AND coalesce(nullif(b.EXCHANGE, ''), 'NFO') = ? "
                              "AND (coalesce(CAST(? AS varchar), '') = '' OR b.CLIENTID = ?)");
    }
    QVariantList billArgs() const { return {day, billType, exchange, client, client}; }

    // The day's futures-type trades of the exchange on alias x (binds: day, exchange, client, client).
    QString tradeFilter() const {
        return QStringLiteral("x.TRADE_DATE = ? AND x.INSTRUMENT_TYPE LIKE 'FUT%' AND coalesce(x.EXCHANGE, 'NFO') = ? "
                              "AND (coalesce(CAST(? AS varchar), '') = '' OR x.CLIENTCODE = ?)");
    }
    QVariantList tradeArgs() const { return {day, exchange, client, client}; }

    // The tax masters keep NFO under "FO".
    QString taxExchange() const { return exchange == QLatin1String("NFO") ? QStringLiteral("FO") : exchange; }
    // The exchange's row of PARA (NFO) or PARA_FIXES, and of PARAMETERS or PARAMETERS_FIXES, as a
    // subquery; each binds rowArgs() where it stands.
    QString paraRow() const;
    QString parametersRow() const;
    QVariantList rowArgs() const;
};

}  // namespace bills
