#pragma once
// The F&O daily margin posting from FOMARGIN: the margin entries of every client on the chosen
// basis raised by its additional-margin rate, optionally the value of its securities held as
// margin and the transfer of a debit balance of its daily-margin account to its own account, and
// the reversal of the previous margin date's entries of these kinds (and of the MG13 posting's
// margin entries, where that posted the date). A run replaces the margin date's posting of its
// exchange, the MG13 posting's entries of that exchange included, and leaves every other
// exchange's alone, in one transaction.

#include <QDate>
#include <QString>

#include "posting/margin/margin_common.h"

class QWidget;

namespace posting::margin {

enum class Basis { MtmAndSpan, OnlyMtm, OnlySpan };
enum class MarginColumn { Span, Init };

struct FoRequest {
    QDate marginDate, revDate, postingDate;
    QString control;
    QString exchange = QStringLiteral("NFO");
    QString fileType = QStringLiteral("MG13");
    Basis basis = Basis::MtmAndSpan;
    MarginColumn column = MarginColumn::Span;
    bool dematValue = false;     // "Demat Value Posting"
    bool transfer = false;       // "Amount Adjust To FinLgr"
    bool deleteOnly = false;
    QWidget *marginBox = nullptr, *revBox = nullptr, *postingBox = nullptr, *controlBox = nullptr;
};

inline const QString kNoDailyMarginCode = QStringLiteral("Daily Margin Code not Defined");

// Checks everything first, then removes, reverses and posts in one transaction; `ask` gets the
// blank-codes question and the final question. Returns the clients posted through `clients`.
RunEnd postFoMargin(const RunContext& c, const FoRequest& r, const Ask& ask, int* clients = nullptr);

// The latest FOMARGIN date of the exchange before the date; invalid when none.
QDate previousFoMarginDate(const RunContext& c, const QDate& marginDate, const QString& exchange);

}  // namespace posting::margin
