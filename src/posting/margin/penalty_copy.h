#pragma once
// The shortfall penalty posting from the exchange's penalty file, and the copy of a margin date's
// imported NSE SLB margin rows to a later holiday.

#include <QDate>
#include <QString>

#include "posting/margin/margin_common.h"

class QWidget;

namespace posting::margin {

struct PenaltyRequest {
    QDate tradeDate, postingDate;
    QString file;
    bool shortName = false;   // the file names clients by short name, else by code
    bool deleteOnly = false;
    QWidget *tradeBox = nullptr, *postingBox = nullptr, *fileBox = nullptr;
};

// Reads and checks the whole file first, then in one transaction removes the trade date's
// penalty entries and (unless Delete Only) posts a pair for every record; returns the records. A
// file none of whose records names a client is refused, with nothing changed.
int postPenalties(const RunContext& c, const PenaltyRequest& r);

struct CopyRequest {
    QString exchange = QStringLiteral("SLB");
    QDate from, to;
    QWidget *fromBox = nullptr, *toBox = nullptr;
};

// Copies every SLB_MG02 row of `from` to `to`, a holiday of the exchange with no rows yet; the
// checks and the insert run under the copy's day lock in one transaction. Returns the rows copied.
int copyMarginRows(const RunContext& c, const CopyRequest& r);

}  // namespace posting::margin
