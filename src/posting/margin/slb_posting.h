#pragma once
// The SLB daily margin posting: each client's margin of the date from the imported NSE file
// (SLB_MG02) or BSE file (SLB_BSE02) debited on the client's daily-margin account against the
// control account, and the client entries of the reverse margin date taken back. A run replaces
// the date's earlier posting of the same file (NSE rows carry CHQNO 'SLBMARGIN' and the exchange
// SLB, BSE rows no CHQNO and the exchange BSLB) in one transaction, whose last question decides
// whether it stands. A date without rows in the file's table is posted all the same: it takes
// back the reverse date's margin.

#include <QDate>
#include <QString>

#include "posting/margin/margin_common.h"

class QWidget;

namespace posting::margin {

struct SlbRequest {
    bool bse = false;         // the BSE file instead of the NSE one
    QDate marginDate, revDate, postingDate;
    QString control;          // the control account
    QString exchange = QStringLiteral("SLB");
    QString client;           // one client only when not empty
    bool deleteOnly = false;
    QWidget *marginBox = nullptr, *revBox = nullptr, *postingBox = nullptr, *controlBox = nullptr;
};

inline const QString kBlankCodesQuestion = QStringLiteral("Blank Codes Exist. Do You Want to Continue?");
inline const QString kCancelledText = QStringLiteral("MG13 Posting Cancelled Successfully!");

// Checks everything first, then in one transaction removes the date's earlier posting and posts
// anew. `ask` gets the blank-codes question (when the file has unmapped clients) and the final
// question (which says so when the date had no rows); No rolls everything back. A run that would
// change nothing is refused as posting nothing. Throws common::Refusal or db::DbError with
// nothing changed.
RunEnd postSlbMargin(const RunContext& c, const SlbRequest& r, const Ask& ask);

// The latest margin date of the NSE file before the date; invalid when none.
QDate previousSlbMarginDate(const RunContext& c, const QDate& marginDate);

}  // namespace posting::margin
