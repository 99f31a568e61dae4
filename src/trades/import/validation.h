#pragma once
// Validation and client mapping of the staged trades of a day: superseded first versions of
// modified trades removed, exchange client ids mapped to client codes (terminal rows, pro account,
// prefix rows, PAN, actual code or short name), contracts without a lot size asked about, and the
// immediate transfer when the exchange's parameters ask for it. Runs inside the import's
// transaction under the day lock; every pass is one statement over the day's waiting rows. The
// calling run holds the StagingLock of the table from before its preparation to its end.

#include <QString>
#include <QVariantList>

#include "trades/import/import_context.h"
#include "trades/import/transfer.h"

namespace trades {

struct ValidateOutcome {
    bool transferred = false;       // the immediate transfer ran
    bool blankCodes = false;        // it was cancelled for blank client codes or member ids
    bool lotSizesMissing = false;   // it was stopped for contracts without a lot size
    bool priced = false;            // the CTCL validation priced the waiting rows
    TransferResult transfer;
};

// Before changing anything, refuses (naming them) lookups that would find two rows for one
// staged trade: two clients with one PAN or short name, two terminal rows for one user id or CTCL
// id, two matching prefix rows, two client-id rows of one CTCL id.
ValidateOutcome DoValidate(ImportContext& ctx, const QString& stagingTable, bool allowTransfer = true);

// Whether DoValidate (the exchange's "Direct Transfer To MAIN") and DoValidate_ConnectTONse (the
// company row's) go on to transfer the day.
bool transferAtOnce(const ImportContext& ctx);
bool ctclTransfers(const ImportContext& ctx);

// The validation of the CTCL trade files, on the same machinery with its own passes: superseded
// first versions removed (the staging table's, then the trade book's of the day and exchange);
// pro accounts and client codes from the terminal rows of FOBRANCHFILE of any exchange, by CTCL
// id (first 12 characters) before user id and prefix, the "Pro Sauda A/c Code" and the import
// basis; the CTCL-only installations' member id (PARA.OWNTMCODE) and user ids from CTCL ids;
// with `brokerage` the lot-size question (any exchange) and the brokerage of the waiting rows;
// then, when allowed and the company row's TRFMAIN is "Y", the transfer (TransferFoTrades when
// "User ID Wise Transfer" is on), cancelled only by waiting rows without a client code.
ValidateOutcome DoValidate_ConnectTONse(ImportContext& ctx, const QString& stagingTable, bool allowTransfer, bool brokerage);

// The client mapping of the passes for the distinct (USERID, TRN_CTCLID, ORGCLIENTID, TMID) rows
// of the query `keys` (its values bound from keyValues), as if they were waiting unmapped rows of
// the context's day: refuses ambiguous lookups first (nothing changed), then fills the session
// table it returns (the four columns as read, as the passes left them, CLIENTCODE; empty where no
// pass maps). A row finds its code where mappingMatch(table alias, its own columns) holds.
// `ctcl`: by the passes of the CTCL validation (DoValidate_ConnectTONse) instead.
QString mapClientIds(ImportContext& ctx, const QString& keys, const QVariantList& keyValues, bool ctcl = false);
QString mappingMatch(const QString& keys, const QString& userId, const QString& ctclId, const QString& orgClientId, const QString& tmId);
QString mappingMatch(const QString& keys, const QString& alias);

// The CTCL validation's refusal when it is to price the trades and the brokerage engine is not there.
void requireBrokerageEngine(bool brokerage);

// The opener of the lot-size window of the brokerage engine.
inline const QString kLotSizeEntry = QStringLiteral("LotSizeEntry");

}  // namespace trades
