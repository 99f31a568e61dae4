#pragma once
// The rows the memo window's BSE notes read for one client and day beyond the day's data, and
// the installation rows they cannot do without.

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include "notes/html/fo_note_layout.h"

namespace notes {

// The client's branch phones and fax, the service-tax account's entries (PARA's account, the
// exchange's ledger letter), the first 'F&OSTM' entry, the stamp control account's credits and
// the STT statement's '30' rows by symbol and expiry.
FoNoteExtras loadBseNoteRows(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QString& client,
                             const QDate& day);

// The same rows for every client numbered on the day on the exchange, by client code, read with
// one statement per kind rather than per client; a client missing here has none of them.
QHash<QString, FoNoteExtras> loadBseNoteRowsOfDay(const QSqlDatabase& db, const QString& owner, const QString& exchange,
                                                  const QDate& day);

// Refuses (common::Refusal, naming the row) a BSE run without exactly one BFO row of PARA_FIXES
// or without PARA's NFO row; both feed statements that need exactly one.
void checkBseNoteRows();

}  // namespace notes
