#pragma once
// The combined client ledger without the window: the NSE cash, BSE cash and F&O segments of the
// company's ledger together, with the client's entries in the other segment databases (each a
// connection service named by the segment registry) merged in. Its selection codes, opening
// terms and entries statements (SQL with bound values), and the ledger they give in exact
// decimals.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/accounting.h"
#include "platform/db/decimal.h"
#include "platform/report/report.h"

namespace ledgers {

// The Selection list's captions in the list's order, and a caption's code (exact,
// case-sensitive; empty when none matches).
const QStringList& combinedSelections();
QString combinedSelectionCode(const QString& caption);

// The other segment databases, in the order their entries join the ledger.
enum class Segment { Currency, Commodity, BseFo };

// The registry's link names (empty when the installation has no such database), and why the
// registry is empty when the upgrade left it so (common::unsharedRegistryNotice).
struct SegmentLinks {
    QString currency, commodity, bseFo;
    QString registryGap;
};
SegmentLinks segmentLinks();

struct OtherSegment {
    Segment segment;
    QString link;
};

// What the window's boxes hold at Show.
struct CombinedLedgerChoice {
    QString client;
    QDate from, to;
    QString settlement;   // Sett No; empty = every settlement
    QString selection;    // the selection code
    QString orderBy = QStringLiteral("Date");
    QString direction;    // "Asc" or anything else (descending) for Debit and Credit
    QString search;       // narration prefix, any case
    bool realDateBasis = false;
    bool excludeZero = false;  // keep only entries with both a debit and a credit
    bool showMargin = true;
    QList<OtherSegment> others;  // ticked segments that have a link
};

// The opening's terms of the company database: the segment openings and movements for the four
// segment selections, else the general opening. One row, one column (possibly null).
common::SqlStatement combinedOpeningStatement(const CombinedLedgerChoice& c);
// A segment database's share of the opening, run on its connection.
common::SqlStatement otherOpeningStatement(Segment s, const CombinedLedgerChoice& c);

// The period's entries of the company database in the chosen order; columns WDATE, NARR, BILLNO
// (the cheque number when there is one), VALUE_DATE, DEBIT, CREDIT, REALDATE, TRN_TYPE, RWID,
// SETTNO, QTY, RATE.
common::SqlStatement combinedEntriesStatement(const CombinedLedgerChoice& c);
// The same columns of a segment database's entries, run on its connection: the period, the zero
// rules and the settlement only.
common::SqlStatement otherEntriesStatement(const CombinedLedgerChoice& c);

struct CombinedLedgerRow {
    QDate date;
    QString narration, billNo;
    QDate valueDate;
    QString settlement;
    db::Decimal qty, rate, debit, credit, net;  // net: running balance rounded to 2 places
    bool realised = false;
    bool openable = false;
    QString trnType;
    // The company database's row key; for another segment's entry "<link>:<key>", which names
    // no row here.
    QString key;
};

struct CombinedLedger {
    db::Decimal opening;
    QList<CombinedLedgerRow> rows;
    db::Decimal totalDebit, totalCredit, netBalance;
    // None when the client has no master row (the boxes keep their text).
    std::optional<QString> mtmBalance, marginBalance;
    db::Decimal closing;
    QString closingWord;  // " Credit", " Debit" or empty
};

// Opens every ticked segment's connection first, so an unreachable one refuses (naming its
// service) before anything is read; then runs the statements and merges the rows.
CombinedLedger buildCombinedLedger(const CombinedLedgerChoice& c);

// What the client check shows of an account: none when PARTYMST lacks it.
struct AccountContact {
    QString phone;          // mobile number, else telephone numbers
    bool disabled = false;  // ACSTATUS 'Disabled'
};
std::optional<AccountContact> accountContact(const QString& client);

// USERID of the company's entry behind a grid row's key; empty for an empty key, another
// segment's entry or a row without user.
QString entryUser(const QString& rowKey);

// The depository balance of "DP Bal->": none without a "DP" registry row; "0.00" for a row
// without link or a client without depository rows; else the balance with 2 decimals.
std::optional<QString> depositoryBalance(const QString& client);

// The ledger as shown, shaped to the financial ledger layout's columns: the opening row, then the
// rows in the window's order, with the account's heading and the report footer.
report::Data combinedReportData(const CombinedLedgerChoice& c, const CombinedLedger& l);
// Writes that report as paginated text, 60 lines a page, to the program folder's file; returns
// the path.
QString writeCombinedText(const CombinedLedgerChoice& c, const CombinedLedger& l, const QString& fileName, int charsPerInch);

// The interest posting behind a grid row: the company's entry whose stored bill number begins
// "PEN" (the shortfall penalty's pairs), with its posting's control number.
struct InterestPosting {
    QVariant controlNo;  // null: the entry belongs to no posting
    QString exchange;
};
std::optional<InterestPosting> interestPosting(const QString& rowKey);
// Deletes every entry of the posting in one transaction, refused (Refusal) on a locked date or a
// day another run holds. Returns the entries deleted.
int deleteInterestPosting(const InterestPosting& p);

}  // namespace ledgers
