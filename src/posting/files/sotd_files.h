#pragma once
// The SLB obligation file (SOTD) of a position date into SOTD_POSITION, its client ids mapped to
// ledger clients (PAN first, then short name), and the tally that sets per client, side,
// settlement, return date and symbol the open SLB trades beside the obligation file and the NSE
// margin file, with its Excel export.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "posting/files/file_frame.h"
#include "posting/files/margin_files.h"
#include "posting/files/position_files.h"

namespace posting {

struct SotdRequest {
    QDate date;
    QString file;
    Ask ask;  // the re-import question
};

struct SotdOutcome {
    qint64 lines = 0;
    qint64 rows = 0;
    QList<MissingCode> missing;  // ids that several clients answer to
    QString message;             // empty when the operator answered No
};

SotdOutcome importSotd(const FileContext& ctx, const SotdRequest& r);

// The tally of a date as one statement: CODE, PAR_NAME, BUYSELL, SETTNO, EXP_DATE, SYMBOL, RQTY,
// EXQTY, DIFF, MGNQTY, ordered by code and symbol.
struct Statement {
    QString sql;
    QVariantList args;
};
Statement tallyStatement(const FileContext& ctx, const QDate& date);

// The grid's headings.
QStringList tallyHeadings();
// The tally's rows as the grid shows them (return date dd-mm-yyyy, quantities whole numbers).
QList<QStringList> tallyRows(const FileContext& ctx, const QDate& date);

// Writes the heading and rows to <program folder>/<dd-mm-yyyy>_SLBM_OBL_TALLY_Report.xlsx, named
// by the date of the tally shown. Returns the path.
QString exportTally(const QDate& tallyDate, const QList<QStringList>& rows);

}  // namespace posting
