#pragma once
// The terminal user-id mapping and the client profiles for the signing service.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace outside {

// C:\UserID_<DDMMYYYY> of the program folder, without ".txt".
QString useridDefaultPath(const QDate& day);
// Writes "<path>.txt" (UTF-16): every FOBRANCHFILE row's six columns joined by ",", or with
// `ignoreValidCodes` the rows whose record type is not V. Returns the lines written.
qint64 writeUseridFile(const QSqlDatabase& db, const QString& owner, bool ignoreValidCodes, const QString& path);

// Writes the path as typed: the accounts opened from..to, both days included, as 15 TAB-separated
// fields (code, name, code, ten empty, e-mail, empty). Returns the lines written.
qint64 writeClientProfileFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to,
                              const QString& path);

}  // namespace outside
