#pragma once
// The commodity stock position of the movements kept in COSTOCKTRN up to a date: per symbol, per
// day and symbol (the mismatch list), or one symbol day by day; as the report stock_pos.

#include <QDate>
#include <QString>

#include "common/output/report_output.h"

namespace posting {

struct StockRequest {
    QDate onDate{};
    QString exchange{};
    QString client{};  // empty: every client
    QString symbol{};  // not empty: the symbol report, whatever option is chosen
    bool mismatch = false;
    bool differenceOnly = false;
};

// The report's statement and layout (60 lines a page at 12 characters per inch).
common::ReportRequest stockReport(const QString& owner, const StockRequest& r);

}  // namespace posting
