#pragma once
// One client's capital-market delivery bill of a settlement, as the client ledger shows it: the
// scrip lines, the sale and purchase totals, the bill's charges and its net amount.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/accounting.h"
#include "common/output/report_output.h"
#include "platform/report/report.h"

namespace bills {

// The summarised capital-market bill statement of a settlement and one client.
common::SqlStatement cashBillStatement(const QString& settlement, const QString& client);

struct CashBillView {
    QList<QStringList> lines;  // 9 grid columns: blank, scrip, name, mkt rate, net rate, buy qty, buy value, sale qty, sale value
    // "0.00" texts of the boxes.
    QString saleTotal, buyTotal, netValue, brokerage, staxBrokerage, trxnTax, staxTrxnTax, stampDuty, staxStamp, netAmount;
};
// The screen of the bill rows: a line's rates are its purchase rates, or its sale rates when the
// purchase rate is 0; the charges and net amount are the bill's own (the last row's).
CashBillView cashBillView(const report::Data& rows);

// The printed bill, 60 lines a page at 12 characters per inch.
report::Definition Combills();
// The printed bill's request: the statement of the settlement and client in that layout (or the
// site's "Combills.json").
common::ReportRequest cashBillRequest(const QString& settlement, const QString& client);

}  // namespace bills
