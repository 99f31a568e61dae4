#pragma once
// The house defaults of a new client (the one row of ACCOUNTFIX): which list each flag is chosen
// from, the columns the window adds when the schema lacks them, reading and writing the row.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace satellites {

struct FixFlag {
    const char* column;
    const char* control;  // the drop-down list that shows it
    const char* items;    // "CPN", "23456789" or "YN": one character per entry
};

// The 30 flags of the row, in the window's order (Capital before F&O within a row).
const QList<FixFlag>& fixFlags();

// Adds, each only when missing, the eight later columns the window relies on (a copied flag is
// filled from its source column). Returns the columns added.
QStringList ensureAccountFixColumns();

struct AccountFix {
    QMap<QString, QString> flags;  // column -> stored text ("" for null)
    QString activeFlag;            // ACTIVEFLAG, three "1"/"0" characters for NSE, BSE, FO
};

// The row; kit::Refusal when the table has none.
AccountFix readAccountFix();

// Writes the 30 flags and ACTIVEFLAG into the row; kit::Refusal when the row is gone.
void saveAccountFix(const AccountFix& fix);

// ACTIVEFLAG of three boxes, and back.
QString activeFlagOf(bool nse, bool bse, bool fo);
bool activeAt(const QString& flag, int position);

}  // namespace satellites
