#pragma once
// The client ledger of the "Client Financial Ledger" window without the window: its selection
// codes, the opening-balance and entries statements (SQL with bound values) and the ledger they
// give, with the running balance, totals and account balances in exact decimals.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/accounting.h"
#include "platform/db/decimal.h"

namespace ledgers {

// The Selection list's captions in the list's order.
const QStringList& clientSelections();
// The selection code of a caption (exact, case-sensitive); empty when none matches.
QString clientSelectionCode(const QString& caption);

// What the window's boxes and switches hold at Show.
struct ClientLedgerChoice {
    QString client;
    QDate from, to;
    QString settlement;       // Sett No; empty = every settlement
    QString selection;        // the selection code
    QString orderBy = QStringLiteral("Date");
    QString direction;        // "Asc" or anything else (descending) for Debit and Credit
    bool realDateBasis = false;
    bool includeZero = false;
    bool showMargin = true;
    bool ignoreOpening = false;
    bool ignoreOptionMtm = false;
    bool excludeMtmEntry = false;  // the "Exclude F&OMT Entry" switch
    bool penaltyPosting = false;   // the "Penality Posting" switch
};

// The opening balance's statement (one row, one column, possibly null); none when the selection
// starts from 0 (Ignore Opn Bal, or a class that has no opening of its own).
std::optional<common::SqlStatement> clientOpeningStatement(const ClientLedgerChoice& c);

// The period's entries in the chosen order, columns WDATE, NARR, BILLNO (the cheque number when
// there is one), VALUE_DATE, DEBIT, CREDIT, REALDATE, TRN_TYPE, ROWID, SETTNO, SEGMENT.
common::SqlStatement clientEntriesStatement(const ClientLedgerChoice& c);

struct ClientLedgerRow {
    QDate date;
    QString narration;
    QString billNo;       // as shown (the penalty rewrite applied)
    QString statementBillNo;  // as the statement gave it
    QDate valueDate;
    db::Decimal debit, credit, net;  // net: running balance rounded to 2 places
    bool realised = false;           // REALDATE set
    bool openable = false;           // bold: the drill-down may open it
    QString trnType, settlement, segment;
    qint64 rowId = 0;
};

struct ClientLedger {
    db::Decimal opening;
    QList<ClientLedgerRow> rows;
    db::Decimal totalDebit, totalCredit, netBalance;
    QString mtmBalance = QStringLiteral("0.00");     // "0.00" when the account has no MTM account
    QString marginBalance = QStringLiteral("0.00");  // likewise for the daily-margin account
    db::Decimal closing;
};

// True for the bill numbers and entries the drill-down can open (vouchers and the bill kinds).
bool openableEntry(const QString& trnType, const QString& billNo);

// Runs the statements on the session connection and builds the ledger.
ClientLedger buildClientLedger(const ClientLedgerChoice& c);

// What a ledger entry's bill number opens.
enum class DrillKind { None, Voucher, Bill, CombinedBill, Stt, NfoBill };
DrillKind drillKind(const QString& billNo);

// The exchange a bill window gets for an entry: its SEGMENT when that is an exchange code, else
// from the settlement's first letter (X: BFO, Y: MFO, T: SLB, anything else or none: NFO).
QString entryExchange(const QString& segment, const QString& settlement);

// The local entry behind a grid row's key, as the drill-down reads it; kind None when the key
// names no row of this database.
struct DrillEntry {
    DrillKind kind = DrillKind::None;
    QString billNo, settlement, exchange;
    qint64 controlNo = 0;
};
DrillEntry drillEntry(const QString& rowKey);

// An INSP_PARA switch: on when its row has HIDE = 'Y'.
bool inspSwitch(const QString& name);

// What the window reads when it opens.
struct ClientLedgerSetup {
    QDate from, to;            // invalid when PARA leaves them empty
    bool showValueDate = true; // VALDATEINFIN not 'N'
    QStringList settlements;   // SETTFILE's settlement numbers
    bool voucherListOff = false;  // "Financial Voucher List": the drill-down opens nothing
    bool penaltyPosting = false;
    bool excludeMtmEntry = false;
};
ClientLedgerSetup clientLedgerSetup();

// The account's mobile number, or its telephone numbers when it has none; empty without either.
QString accountPhone(const QString& client);

// margin + mtmvalue of the client's FOMARGIN row on the table's latest date, as the server gives
// it; "0.00" when there is none or it is null.
QString lastMargin(const QString& client);

}  // namespace ledgers
