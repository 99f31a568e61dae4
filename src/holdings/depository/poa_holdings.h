#pragma once
// One client's securities in the depository accounts under the broker's power of attorney: the
// holdings read from the depository databases (libpq services of the link names), valued in the
// company database at the chosen settlements' rates and each scrip's percentage. Widget-free.

#include <QList>
#include <QString>
#include <optional>

#include "holdings/depository/stock_position.h"
#include "platform/db/decimal.h"

namespace depository {

struct PoaInputs {
    QString client;
    QString dpLink, dpcLink;     // depository databases; empty: none
    QString nseSettlement;       // RATEFILE.RATE_SETTNO
    QString bseSettlement;       // CLGRATE.CLG_SETTNO
    bool leaveOutIlliquid = false;
};

// One holding read from a depository database.
struct PoaHolding {
    int source = 0;  // 0 the first link, 1 the second
    QString isin;
    db::Decimal quantity;
};

struct PoaRow {
    QString code, isin;
    db::Decimal rate, holding;
    std::optional<db::Decimal> value;  // none: the scrip has no percentage
};

// The client's holdings in the database of the link: none unless the client gave a power of
// attorney and its participant is that database's. A link that cannot be reached refuses naming it.
QList<PoaHolding> poaLinkHoldings(const QString& client, const QString& link, int source);

// The company database's valuation of the holdings, one row per client, ISIN and rate.
BuiltQuery poaValuationQuery(const QString& client, const QList<PoaHolding>& holdings, const PoaInputs& in);

// Both links read and valued. Neither link given refuses "No depository database given".
QList<PoaRow> poaHoldings(const PoaInputs& in);

// The values of the rows with a code, summed.
db::Decimal poaTotal(const QList<PoaRow>& rows);

// The workbook DPPOA_Detail.xls in the program folder: the heading row and the rows. Returns the path.
QString writePoaSheet(const QList<QStringList>& rows);

}  // namespace depository
