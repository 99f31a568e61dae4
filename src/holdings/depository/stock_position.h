#pragma once
// The day's SLB stock position per scrip: the depository holding with the imported pledged and
// pay-out quantities and the capital-market settlement quantities, set against the net SLB
// positions of up to four expiries and the option delta, the open remainder valued at the
// underlying's price. Widget-free: the window shows what these return.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>

#include "platform/db/decimal.h"

namespace depository {

// A statement and the values bound to it, in order.
struct BuiltQuery {
    QString sql;
    QVariantList args;
};

// The headings that record the day's settlements and expiries (row 2 of the grid).
struct SpHeadings {
    QString olderNN, newestNN;      // columns 5 and 6
    QString olderNW, newestNW;      // columns 7 and 8: the NW counterparts
    bool olderNWShown = false;      // the NW settlement has MSTBSE rows
    bool newestNWShown = false;
    std::array<QString, 4> expiries;  // columns 11 to 14, dd-mm-yyyy, empty when none
};

// "NW" and the four characters of the NN number from its third; empty for an empty number.
QString nwCounterpart(const QString& nn);

// The headings of the day: the first four expiries of the day's SLB positions, earliest first;
// the two latest NN settlements begun on or before the day and their NW counterparts.
SpHeadings spSetting(const QDate& day);

// The union of thirteen branches summed per scrip name and ordered by it. Columns: SHNAME, HOLD,
// MF, PAYOUT, POS1 to POS4, CAPPOS1, CAPPOS2, delta, PRICE, CAPNWPOS1, CAPNWPOS2.
BuiltQuery spDetailQuery(const QDate& day, const SpHeadings& headings);

struct SpRow {
    QString name;
    db::Decimal hold, mf, payout;
    std::array<db::Decimal, 4> pos;
    db::Decimal cap1, cap2, delta, price, capNw1, capNw2;

    db::Decimal holding() const { return hold + mf; }
    db::Decimal adjusted() const { return hold + mf + cap1 + cap2 + payout + capNw1 + capNw2; }
    // Positions, adjusted holding and the unrounded delta, rounded to a whole number.
    db::Decimal openQty() const;
    // The price times the rounded open quantity, whatever its sign.
    db::Decimal value() const;
};

QList<SpRow> spDetail(const QDate& day, const SpHeadings& headings);

// The grid's 19 cells of a row as shown (column 0 empty).
QStringList spCells(const SpRow& r);

// The title of row 0 for the day.
QString spTitle(const QString& dayText, const QString& companyName);

// The workbook SPDetail<ddmmyyyy>.xls in the program folder: the title, both heading rows and
// the data rows, without the fixed column. Returns the path. Throws report::ReportError.
QString writeSpDetailSheet(const QString& dayText, const QList<QStringList>& gridRows);

// MF_PAYOUT_TEMP and HOLDINGMST_CDSL when missing.
void ensureStockPositionTables();

// The latest date of the position file; invalid when it has no rows.
QDate latestPositionDate();

}  // namespace depository
