#pragma once
// The client master printed and listed: the detail and simple-list reports of the client detail
// printing, the client detail list of opening and activity periods, and the rows of the client
// master checking. Each query binds every typed value.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/output/report_output.h"

namespace satellites {

struct ClientPrintFilter {
    bool detail = true;           // "Detail", else "Simple List"
    QString codeFrom, codeTo;     // range applies when codeFrom is set
    QString branch, subBranch, group, station;  // each applies when set
    QString dateFrom, dateTo;     // dd-mm-yyyy; always applies (empty: nothing qualifies)
};

// rptclntprint (every PARTYMST, STAXFILE and STNMAST column, one record per station row) or
// ClientListRP (FDATE, TDATE, PAR_CODE, NAME, ITAXNO, DPCODE, DPACCOUNTNO, SHORTNM), by name.
common::ReportRequest clientPrintRequest(const ClientPrintFilter& f);

struct ClientListFilter {
    QString openFrom, openTo;      // "A/c Open Date" (Text1, Text2)
    QString activeFrom, activeTo;  // "Active For the Period" (Text4, Text3)
    bool byOpenDate = false;       // "A/c Open Date Basis"
    bool activeOnly = false;       // "Active Client Only"
};

// The printers ClientList_Ins_RP prefers, in the system's order the last one installed wins.
const QStringList& clientListPrinters();

// ClientList_Ins_RP: the twelve fields of the client detail list.
common::ReportRequest clientListRequest(const ClientListFilter& f);

// The twenty values per client of the client master checking: clients opened from..to
// (dd-mm-yyyy), of one branch when given.
QList<QStringList> clientCheckRows(const QString& dateFrom, const QString& dateTo, const QString& branch);

}  // namespace satellites
