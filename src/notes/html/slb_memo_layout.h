#pragma once
// The lines of one SLB confirmation memo: letterhead, title block, trade table with its security
// summaries, charges, net amount, terms and delivery instructions.

#include <QStringList>

#include "notes/html/slb_memo_data.h"

namespace notes {

struct SlbMemoLayout {
    QString companyName;        // the session's company name: picks the letterhead variant
    QString logoSource;         // the firm's logo (an address or a file)
    bool showLogo = true;       // "Show Logo"
    bool financialBalance = false;  // "Required financial balance in net total"
    bool includeBfCf = false;       // "Including BF/CF"
    bool taxBreakup = false;        // "STT or Service Tax Breakup"
};

// The memo of a client with trades (data.trades not empty).
QStringList slbMemoLines(const SlbMemoData& data, const SlbMemoLayout& layout);

}  // namespace notes
