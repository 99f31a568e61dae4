#pragma once
// The per-contract look-ups of the text layouts, one catalogue: each is one grouped statement
// over the run's contract list (see lookupOverList), read once per run and handed to the layout
// by the contract's RUN_KEY. A contract without matching rows gets NULL sums, which the layouts
// print as 0.00.

#include <QString>
#include <QStringList>

#include "notes/text/contract_note_run.h"

namespace notes::contfo {

// The sums of `columns` of the client's FOBILL bills of the contract's day and exchange whose
// number begins with one of `kinds`; each sum under its column's name.
SqlStatement billSums(const SqlStatement& list, const QString& owner, const QStringList& kinds, const QStringList& columns);
// The transaction charges posted on the client's FDLY and OPTDLY bills of the day and exchange
// (PARTYTRN WNSETAX), as WNSETAX.
SqlStatement chargesOfDay(const SqlStatement& list, const QString& owner);
// The client's net posted amount of the day (TRN_TYPE 'F', TRN_FLAG 'S': credit less debit) as
// NETAMT; every exchange's.
SqlStatement netOfDay(const SqlStatement& list, const QString& owner);
// The firm's values of the contract-note parameters (PARA): PANNO, PLACE, AUTHSIGN1.
SqlStatement firmValues(const SqlStatement& list, const QString& owner);

}  // namespace notes::contfo
