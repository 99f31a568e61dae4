#pragma once
// What one SLB confirmation memo is made of: the client's trades of the day with their closing
// rates, the firm's, branch's, client's and bill's rows, and the sums read for the charges.

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QAnyStringView>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/db/decimal.h"

namespace db {
class Query;
class CopyRows;
}

namespace notes {

// One row by upper-case column name; a missing row is empty (every value NULL). The rows of one
// statement share their names, so a row is its values alone and a look-up allocates nothing.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values) {
        for (const auto& [name, value] : values) insert(name, value);
    }
    // The same names with equal values.
    friend bool operator==(const Row& a, const Row& b);
    bool isEmpty() const { return values_.isEmpty(); }
    bool contains(QAnyStringView name) const { return find(name) >= 0; }
    // The value under the name; NULL when the row has no such column.
    QVariant value(QAnyStringView name) const;
    // The value under the name, added (NULL) when missing.
    QVariant& operator[](const QString& name);
    void insert(const QString& name, const QVariant& value) { (*this)[name] = value; }
    // The value under the name, which the row then no longer has.
    QVariant take(QAnyStringView name);
    void remove(QAnyStringView name) { take(name); }
    // The place of a name among the row's columns (-1 when missing) and the value at a place (NULL
    // at -1). Rows of one shape share their places, so a loop over a statement's rows looks each
    // name up once.
    int indexOf(QAnyStringView name) const { return find(name); }
    const QVariant& at(int index) const;
    const void* shape() const { return names_.get(); }

private:
    friend class RowReader;
    using Names = QList<QString>;  // in order, as QAnyStringView::compare orders them
    int find(QAnyStringView name) const;

    std::shared_ptr<const Names> names_;
    QList<QVariant> values_;  // one a name
};

// Turns the current row of an executed query, or of rows read through COPY, into a Row; the
// column names are read once. Read through COPY, a value whose text a column gave just before
// (a client's code on each of its trades, the side, the security) is shared with the earlier
// rows rather than made again.
class RowReader {
public:
    explicit RowReader(db::Query& q);
    explicit RowReader(const db::CopyRows& rows);
    Row read() const;

private:
    void name(const QStringList& columnNames);
    QVariant copyValue(int index) const;

    // A column's last two values read through COPY, with the text each came from.
    struct Recent {
        QByteArray text[2];
        QVariant value[2];
        int held = 0;  // how many of the two are set
        int older = 0;
    };

    db::Query* q_ = nullptr;
    const db::CopyRows* rows_ = nullptr;
    std::shared_ptr<const Row::Names> names_;
    QList<int> columns_;  // the query column of each name
    mutable QList<Recent> recent_;  // by name, as columns_
};

// The rows of a query, each by upper-case column name.
QList<Row> readRows(db::Query& q);
// The first row of a statement, or an empty row.
Row firstRow(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {});

struct SlbMemoQuery {
    QString client;          // as the run passes it
    QDate date;              // the trade date
    QString exchange;        // the window's exchange
    QString rateSettlement;  // the NSE settlement whose closing rates are shown
    bool includeBfCf = false;
    // The columns the derivatives notes read only: no settlements, closing rate or net price.
    bool tradeColumnsOnly = false;
};

struct SlbMemoData {
    QString client;
    QDate date;
    QString exchange;   // the exchange whose trades, bills and ledger the memo shows
    QList<Row> trades;  // by security name, order time, trade number; SECNAME from the symbol on, SECURITYNAME whole
    Row branch;         // the dealing office of the client's branch (or HO)
    Row company;        // PARA
    Row station;        // the exchange's STNMAST row: 'S' for SLB, 'L' for BSLB
    Row parameters;     // PARAMETERS
    Row party;          // PARTYMST of the client
    Row bill;           // the first FOBILL row of the date and exchange
    QVariant tax2Caption;  // NARRATION of the exchange's TAX2 row, NULL when none
    Row billSums;          // STAX NSETX STAMP STT TAX1 TAX2 CGST SGST IGST UTT TAX3 TOTMINBROK
    db::Decimal ledgerNet = 0;
    db::Decimal serviceTaxRate = 0;  // a fraction
};

// coalesce(<alias>EXCHANGE, 'NFO') = ? written so that the planner counts its rows from the
// column's statistics, which it cannot see through coalesce(); takes the exchange twice.
QString onExchange(const QString& alias);

// The trade statement of the memo: the client's trades of the date on the exchange, each with at
// most one EQ closing rate of the rate settlement (a trade without one stays, rate NULL) and the
// client's contract number of the day. An empty client reads every client's, client by client.
QList<Row> loadSlbTrades(const QSqlDatabase& db, const QString& owner, const SlbMemoQuery& q);
// The statement loadSlbTrades runs and its bound values.
QPair<QString, QVariantList> slbTradeStatement(const QString& owner, const SlbMemoQuery& q);

// Everything the layout needs. The trades are read first: with none, the other reads are skipped.
SlbMemoData loadSlbMemo(const QSqlDatabase& db, const QString& owner, const SlbMemoQuery& q);

}  // namespace notes
