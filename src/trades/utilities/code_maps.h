#pragma once
// The two code maps: the client-code reversal map FOREVERSE_CODE (a client code of an exchange to
// its reverse code, read by the trade transfer) and the trading-member id map TMID. Each keeps one
// row per key and exchange: a save updates the row of its key or adds it.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace trades::utilities {

enum class MapSave { Added, Updated };

// The message of a save: "Successfully Save" or "Successfully Updated ".
QString mapSaveMessage(MapSave saved);

// Refuses an empty code, reverse code or exchange (common::Refusal, "Validate").
MapSave saveReverseCode(const QSqlDatabase& db, const QString& owner, const QString& code, const QString& reverse, const QString& exchange);
// The map of one exchange (a row without an exchange is listed under NFO): code, reverse, exchange.
QList<QStringList> reverseCodes(const QSqlDatabase& db, const QString& owner, const QString& exchange);
// The reverse code of a code and exchange; empty when there is none.
QString reverseCodeOf(const QSqlDatabase& db, const QString& owner, const QString& code, const QString& exchange);

// True when any exchange maps the code.
bool reverseCodeMapped(const QSqlDatabase& db, const QString& owner, const QString& code);

// A trading-member id as typed: a number of up to eight digits; empty otherwise.
QString memberIdNumber(const QString& text);
// Refuses an empty id, code or exchange and an id that is no number of up to eight digits.
MapSave saveMemberId(const QSqlDatabase& db, const QString& owner, const QString& id, const QString& code, const QString& exchange);
// The code of an id and exchange (the id compared as a number); empty when there is none.
QString memberIdCode(const QSqlDatabase& db, const QString& owner, const QString& id, const QString& exchange);

}  // namespace trades::utilities
