#pragma once
// The two log reports without their windows: the statements (values bound, columns in the
// reports' order) and the report requests with their built-in layouts.

#include <QString>
#include <QVariantList>

#include "common/output/report_output.h"

namespace mailing {

// The document types the log windows offer.
const QStringList& logDocumentTypes();

struct LogFilter {
    QString dateFrom, dateTo;  // dd-mm-yyyy
    QString docType;           // empty: every type (bounce log only)
    QString client;            // empty: every client
    QString segment;           // the segment code
    bool allSegments = false;  // the bounce log's exchange box reads "ALL"
};

struct Statement {
    QString sql;
    QVariantList args;
};

// The mail log of the days, type, segment and client: COMPANY, ADD1, ADD2, ADD4, PHNOS, CODE,
// PAR_NAME, EMAILNO, SENDID, SENDDATE, FILENAME, SIGN_ID, DOC_TYPE, STATUS, SEGMENT, DOC_DATE.
Statement digitalLogStatement(const LogFilter& f);
// Logged mails paired with the bounce of the same client, address (letter case aside) and day:
// DATEFROM, DATETO, CODE, PAR_NAME, EMAILNO, SENDDATE, BOUNCE_TYPE, COMPANY, ADD1, ADD2, ADD3, ADD4,
// DOC_TYPE, SEGMENT.
Statement bounceLogStatement(const LogFilter& f);

// The report requests: rptdigitallog (landscape A4, on the two preferred printers) and
// RptBounceLog, each replaced by a layout file of its name in the program folder.
common::ReportRequest digitalLogRequest(const LogFilter& f);
common::ReportRequest bounceLogRequest(const LogFilter& f);

// Writes the report as plain text to report.txt in the program folder and starts the print
// script. Returns the path written.
QString printLog(const common::ReportRequest& request);

}  // namespace mailing
