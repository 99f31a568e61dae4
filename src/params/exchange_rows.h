#pragma once
// The parameter row of an exchange: NFO (or an empty code) lives in PARA and PARAMETERS, every
// other exchange in PARA_FIXES and PARAMETERS_FIXES, a null EXCHANGE counting as NFO. The
// windows read and change the first matching row and never insert or delete one.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace params {

enum class RowSet { Para, Parameters };

// "PARA" or "PARA_FIXES" (resp. "PARAMETERS", "PARAMETERS_FIXES") for the exchange.
QString tableFor(RowSet set, const QString& exchange);
// The exchange as the row condition compares it: empty means NFO.
QString exchangeKey(const QString& exchange);

// The columns of the exchange's first row, keyed by column name; nothing when it has no row.
std::optional<QHash<QString, QVariant>> readFirstRow(RowSet set, const QString& exchange, const QStringList& columns);
// The same for the first row of a table read with no condition.
std::optional<QHash<QString, QVariant>> readCompanyRow(const QString& table, const QStringList& columns);

using ColumnValues = QList<QPair<QString, QVariant>>;  // a null QVariant (or empty text) stores null
// Sets the columns on the exchange's first row; the number of rows changed (0: no such row).
int updateFirstRow(RowSet set, const QString& exchange, const ColumnValues& values);
// Sets the columns on every row of a one-row table (PARA, PARAMETERS, PARTYMANDATORY).
int updateAllRows(const QString& table, const ColumnValues& values);

// A date as the windows show it, "dd-MM-yyyy"; a number in its plain decimal form.
QString shownText(const QVariant& value);

}  // namespace params
