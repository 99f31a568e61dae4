#pragma once
// The deposit file: each client's money balance in the ledger as on a date, corrected for the
// margin entries and margin transfers, by one of two rules chosen by the company name.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace outside {

struct DepositRequest {
    QDate asOn;
    QDate previous;            // "Prev. Date": the margin transfers added back
    bool shortName = false;    // the key: short name instead of account code
    bool excludeMargin = true;
    bool cashMargin = false;   // add the balance of the client's margin account, keyed by its code
    bool exclusionRule = false;  // the company's names matching MERIDO*
};

// The exclusion rule serves the companies whose name begins "MERIDO".
bool depositExclusionRule(const QString& companyName);

// Writes "<path>.txt"; `progress` gets the count of result rows handled, those whose empty key
// writes no line included. Returns that count.
qint64 writeDepositFile(const QSqlDatabase& db, const QString& owner, const DepositRequest& r, const QString& path,
                        const std::function<void(qint64)>& progress = {});

}  // namespace outside
