#pragma once
// The day's SLB trade summary SLBTRNMAST_SUMM: one row per group of the trade book's rows of a
// day (contract, client, status, side and the booking columns), quantities and brokerage added
// up, prices weighted by quantity. Two runs rebuild a day of it.

#include <QDate>
#include <QString>
#include <QStringList>

namespace brokerage {

enum class SummaryOf {
    Recalculation,  // every instrument type, status and posting flag
    BillPosting,    // the futures-type rows, grouped also by SLB settlement and file type
};

// Deletes the day's rows of the exchange (and of the client when one is given; of the
// futures-type rows for the bill posting) and inserts them again from SLBTRNMAST. A group whose
// quantities add up to zero stores no prices.
void rebuildTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client = QString());

// For a run that groups the day's trades finer first (by the summary's columns and more): the
// columns and key expressions "expression AS name" those groups must keep, the sums they must take
// ("aggregate AS name"), and the rebuild of a day of the exchange from a table of such groups,
// equal to rebuildTradeSummary of every client. `lotCountSum` is the sum of the groups' lot counts,
// for a run that writes them after reading the groups.
QStringList tradeSummaryGroupKeys(SummaryOf kind);
QStringList tradeSummaryGroupSums(const QString& lotCountSum = QStringLiteral("sum(FO_UNIT)"));
// Columns a run fills in the same insert from other tables, so that each row is written once:
// `values` are expressions over the summary row `g` and the FROM items `joins` add after it.
struct SummaryLookups {
    QString columns;
    QString values;
    QString joins;
};
void rebuildTradeSummaryFrom(SummaryOf kind, const QDate& day, const QString& exchange, const QString& groups,
                             const SummaryLookups& lookups = {});

// The two halves of a rebuild, for a run that inserts from rows it has in hand: the delete, and the
// INSERT ... SELECT of the groups of `rows` (a FROM item with its conditions; "{NAME}" tables as
// sqlText reads them).
void deleteTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client);
QString tradeSummaryInsert(SummaryOf kind, const QString& rows);

// The insert half for a run that deleted the day's summary and has since written the day's trades
// in the same transaction: the groups of the day's trades of the exchange (of the client when one
// is given) that meet `rows` (conditions on the trades as x) are made in parallel processes into
// the session table pg_temp.trade_summary_groups and inserted from it. The table keeps `extra`
// ("aggregate AS name") of each group beside the summary's columns for the caller to read; the
// caller drops it.
void insertTradeSummaryGroups(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client,
                              const QString& rows, const QString& extra);

}  // namespace brokerage
