#pragma once
// The lines and field rules the 130-column text layouts share: the rule, the "Client Net"
// quantities line, the totals pair of purchase and sale and the way single fields are cut,
// emptied and formatted. Padding is the text engine's LPAD/RPAD; these only choose the text.

#include <QList>
#include <QString>
#include <QVariant>

#include "notes/text/contract_note_run.h"
#include "platform/db/decimal.h"

namespace notes::contfo {

// Field rules.
QString firstOf(const QVariant& v, int n);  // the first n characters, NULL as empty
QString lastOf(const QVariant& v, int n);   // the last n characters, NULL as empty
QString trimmedText(const QVariant& v);     // leading and trailing blanks removed, NULL as empty
// Empty when the value is 0 (or NULL), its "0.00" form otherwise.
QString amountOrEmpty(const QVariant& v);

// "           Client Net  Buy Qty " bought "  Sale Qty." sold, each right-justified in `width`;
// `tail` follows (an amount some layouts add).
QString clientNetLine(const db::Decimal& bought, const db::Decimal& sold, int width = 10, const QString& tail = {});

// "           Client Net", the quantities bought and sold right-justified in their widths (ending
// under their trade-line columns), then `tail`.
QString clientNetColumns(const db::Decimal& bought, const db::Decimal& sold, int boughtWidth, int soldWidth, const QString& tail = {});

// One line of the totals pair: 25 blanks, the caption (22 characters with its blanks), the
// amount in 10 (its sign or blank already in front), then two captioned amounts, 10 and 5
// blanks before them. An empty caption leaves its part out.
struct CaptionedAmount {
    QString caption;
    QString amount;
};
QString totalsLine(const QString& caption, const QString& amount, const CaptionedAmount& middle = {},
                   const CaptionedAmount& right = {});
// The total purchase and the total sale as the totals pair prints them: "-" and " " in front.
QString purchaseTotal(const db::Decimal& v);
QString saleTotal(const db::Decimal& v);

// A contract's running values over its trade rows: quantities and values summed (values without
// sign), the day's STT and other charges of the last row.
struct NoteSums {
    db::Decimal bought = 0, sold = 0, purchase = 0, sale = 0, stt = 0, stamp = 0;
    db::Decimal total = 0, brokerage = 0;  // the trade lists' TOTAL (sales less purchases) and TRN_BROK
    bool traded = false;
    void add(const NoteRow& t);
    // The trade columns add() reads, which a run's trade rows must carry.
    static QStringList tradeReads();
};

// A field of the trade-list layouts' lines (rows of the trade-list builders).
enum class ListForm {
    Blanks,
    Text,     // as stored, cut to `keep` characters from `from`
    Plain,    // a quantity's plain number
    Amount,   // "0.00", NULL as 0.00
    Gross,    // price times quantity of the row's side (the sale's when PURVALUE is 0)
    OrderNo,  // whole in `width` when it has at most 8 characters, else its last `keep` in `longWidth`
};
struct ListField {
    ListForm form;
    int width;
    const char* column = nullptr;
    bool left = false;
    // When this column is 0 or NULL the field is blank, or shows `otherwise` when that is set.
    const char* test = nullptr;
    const char* otherwise = nullptr;
    int from = 0, keep = -1;
    int longWidth = 0;
};
QString listLine(const QList<ListField>& fields, const NoteRow& row);

inline const QString kTotalPurchase = QStringLiteral("Total Purchase        ");
inline const QString kTotalSale = QStringLiteral("Total Sale            ");
inline const QString kNetTotal = QStringLiteral("Net Total             ");
inline const QString kSttAmount = QStringLiteral("(-)STT Amount                  ");
inline const QString kTransactionCharges = QStringLiteral("(-)Transaction Charges         ");
inline const QString kStampDuty = QStringLiteral("(-)Stamp Duty                  ");
inline const QString kServiceTax = QStringLiteral("(-)Service Tax                 ");

}  // namespace notes::contfo
