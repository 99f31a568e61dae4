#pragma once
// The per-contract look-ups of the text layouts, one catalogue: each is one grouped statement
// over the run's contract list (see lookupOverList), read once per run and handed to the layout
// by the contract's RUN_KEY. A contract without matching rows gets NULL sums, which the layouts
// print as 0.00.

#include <QString>
#include <QStringList>

#include "notes/text/contract_note_run.h"
#include "platform/db/decimal.h"

namespace notes::contfo {

// The names the layouts give these look-ups in a run.
inline const QString kBills = QStringLiteral("bills");
inline const QString kCharges = QStringLiteral("charges");
inline const QString kNet = QStringLiteral("net");
inline const QString kFirm = QStringLiteral("firm");
inline const QString kCaptions = QStringLiteral("captions");
inline const QString kBranch = QStringLiteral("branch");
inline const QString kCompliance = QStringLiteral("compliance");
inline const QString kParameters = QStringLiteral("parameters");
inline const QString kLedgerStamp = QStringLiteral("ledgerstamp");

// The sums of `columns` of the client's FOBILL bills of the contract's day and exchange whose
// number begins with one of `kinds`; each sum under its column's name.
SqlStatement billSums(const SqlStatement& list, const QString& owner, const QStringList& kinds, const QStringList& columns);
// The transaction charges posted on the client's FDLY and OPTDLY bills of the day and exchange
// (PARTYTRN WNSETAX), as WNSETAX.
SqlStatement chargesOfDay(const SqlStatement& list, const QString& owner);
// A contract's transaction charges of the day from that look-up; 0 for a note without trades.
db::Decimal dayCharges(const ContractContext& c, bool traded);
// The client's net posted amount of the day (TRN_TYPE 'F', TRN_FLAG 'S': credit less debit) as
// NETAMT; every exchange's.
SqlStatement netOfDay(const SqlStatement& list, const QString& owner);
// The firm's values of the contract-note parameters (PARA): PANNO, PLACE, AUTHSIGN1.
SqlStatement firmValues(const SqlStatement& list, const QString& owner);
// The address lines and phone numbers of the client's branch (BRANCHMST of the client's branch
// code, 'HO' when it has none): ADD1, ADD2, ADD3, PHNOS; NULL when the branch is missing.
SqlStatement branchOf(const SqlStatement& list, const QString& owner);
// The compliance officer's and the grievance contacts of the company's parameters (PARAMETERS):
// COMP_OFF_NAME, COMP_OFF_EMAIL, COMP_OFF_CONT_NO, GRIV_EMAIL.
SqlStatement complianceValues(const SqlStatement& list, const QString& owner);

}  // namespace notes::contfo

namespace notes::contfo {

// The F&O levy captions of TAX_DETAIL (exchange "FO"): TAX1 and TAX2 as TAX1_CAPTION and
// TAX2_CAPTION, NULL when missing.
SqlStatement levyCaptions(const SqlStatement& list, const QString& owner);

}  // namespace notes::contfo

namespace notes::contfo {

// The trade-list notes' values of the company's one PARA row, read once per run: EMAIL, AUTHSIGN1,
// AUTHSIGN2, PLACE and FOSTAMPONBILLEFFECTDATE.
SqlStatement noteParameters(const SqlStatement& list, const QString& owner);
// The settlement text of the stamp-duty ledger entries of an exchange: "F&O" for NFO, else the
// exchange's letter (empty for an exchange without one, which matches no entry).
QString stampSettlement(const QString& exchange);
// The stamp duty posted to the client's ledger for the contract's day and exchange: DEBIT of its
// "F&OSTM" entries (TRN_FLAG "F") of that value date and settlement text, as LEDGER_STAMP.
SqlStatement ledgerStamp(const SqlStatement& list, const QString& owner);

}  // namespace notes::contfo
