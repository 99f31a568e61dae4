#pragma once
// The statements behind the margin reports: the daily client margins of a date range, the
// comparative margin of two dates, and the list of clients a portfolio is mailed to.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/accounting.h"

namespace reports::margin {

// The MG13 rows of the exchange from..to (one client when given), ordered by date and client:
// the eleven columns of the margin detail grid and the further balances it does not show.
common::SqlStatement marginDetailSql(const QString& owner, const QString& exchange, const QDate& from, const QDate& to,
                                     const QString& client);
// The eleven grid texts of a row of marginDetailSql.
QStringList marginDetailHeadings();

// Per client (GROUPCLIENT, CODE, NAME, TMARGIN, PMARGIN, DIFF): the NCDEX daily margin plus the
// additional margin of the day's positions, on the trade date and on the previous date.
common::SqlStatement comparativeMarginSql(const QString& owner, const QDate& tradeDate, const QDate& previousDate);
// The latest FOMARGIN date and the latest one before it (invalid when none).
QDate latestMarginDate(const QString& owner, const QDate& before = {});

}  // namespace reports::margin
