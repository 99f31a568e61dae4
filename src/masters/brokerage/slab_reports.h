#pragma once
// What the slab query, the slab report and the brokerage list show: their queries, grid rows and
// the report layouts RptFoBrokSlab and Cl_Brok.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/output/report_output.h"

namespace brokerage {

// FOBrokQuery: the slabs of the clients of the client master, of one client (empty: all) and one
// exchange ("All": every one, a slab without exchange showing "NFO"), ten texts a row.
QList<QStringList> slabQueryRows(const QString& client, const QString& exchange);
inline const QStringList kSlabQueryHeaders = {"Code",      "Name",      "Contract", "BrokType", "Fix Brok",
                                              "Fix Min",   "Exp. Brok", "Unit/Val.", "Symbol",  "Exch"};

// FrmFoBrok: the kind code of a description of BROKTYPE (its first column), empty when none.
QString brokKindCode(const QString& description);
// The descriptions of BROKTYPE, in table order.
QStringList brokKindDescriptions();

struct SlabReportFilter {
    QString kindCode;      // empty: every kind
    QString branch;        // trimmed empty: every branch
    QString clientPrefix;  // empty: every client
};
// The report RptFoBrokSlab over the filter, ordered by client.
common::ReportRequest slabReportRequest(const SlabReportFilter& f);
// The same rows as the grid's twelve texts.
QList<QStringList> slabReportRows(const SlabReportFilter& f);
inline const QStringList kSlabReportHeaders = {"Client",   "Date From",     "Date To",   "Contract",
                                               "Brok. Type", "Symbol",      "Fixed Brok", "Fixed Min.",
                                               "Option Expiry", "Fut. Min.", "Fixed Sale Brok", "Brok. Basis"};

// BrokHelp: the client slabs (never ZZZZZZ) of the codes that begin with the prefix.
QList<QStringList> brokListRows(const QString& clientPrefix);
inline const QStringList kBrokListHeaders = {" ", "CLIENT", "DATEFROM", "DATETO", "BROKTYPE",
                                             "SYMBOL", "FIXED", "MINIMUM", "Expiry"};
// The report Cl_Brok: every client slab, whatever the prefix.
common::ReportRequest brokListReport();

}  // namespace brokerage
