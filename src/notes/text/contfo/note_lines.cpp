/*
 * Builds the text of note lines from row values and running sums; nothing here writes to the page.
 * Trade rows go through NoteSums::add() one at a time, and the finished sums feed the quantities
 * line and the totals pair when a contract closes. listLine() works apart from the sums and turns
 * one row into one line by walking a list of field descriptions.
 */
#include "notes/text/contfo/note_lines.h"

#include "common/text/number_forms.h"
#include "notes/text/contract_note_text.h"

namespace notes::contfo {

QString firstOf(const QVariant& v, int n) { return cellText(v).left(n); }

QString lastOf(const QVariant& v, int n) { return cellText(v).right(n); }

QString trimmedText(const QVariant& v) { return cellText(v).trimmed(); }

QString amountOrEmpty(const QVariant& v) { return valueOf(v) == 0 ? QString() : amountText(v); }

QString clientNetLine(const db::Decimal& bought, const db::Decimal& sold, int width, const QString& tail) {
    // Only the sold figure loses its sign: bought 100 and sold -50 print as 100 and 50.
    return QStringLiteral("           Client Net  Buy Qty ") + RPAD(common::plainNumber(bought), width) + QStringLiteral("  Sale Qty.") +
           RPAD(common::plainNumber(boost::multiprecision::abs(sold)), width) + tail;
}

QString clientNetColumns(const db::Decimal& bought, const db::Decimal& sold, int boughtWidth, int soldWidth, const QString& tail) {
    return QStringLiteral("           Client Net") + RPAD(common::plainNumber(bought), boughtWidth) +
           RPAD(common::plainNumber(boost::multiprecision::abs(sold)), soldWidth) + tail;
}

QString totalsLine(const QString& caption, const QString& amount, const CaptionedAmount& middle, const CaptionedAmount& right) {
    // A part left out is not replaced by blanks, so without a middle part the right one follows
    // the first amount directly.
    QString line = QString(25, QLatin1Char(' ')) + caption + RPAD(amount, 10);
    if (!middle.caption.isEmpty()) line += QString(10, QLatin1Char(' ')) + middle.caption + RPAD(middle.amount, 10);
    if (!right.caption.isEmpty()) line += QString(5, QLatin1Char(' ')) + right.caption + RPAD(right.amount, 10);
    return line;
}

void NoteSums::add(const NoteRow& t) {
    // Quantities are summed with their sign, unlike the values below; the sold total is made
    // positive when printed.
    bought += valueOf(t["PURQTY"]);
    sold += valueOf(t["SALEQTY"]);
    purchase += boost::multiprecision::abs(valueOf(t["PURVALUE"]));
    sale += boost::multiprecision::abs(valueOf(t["SALEVALUE"]));
    // Assigned, not added: two rows that both carry 12 leave 12, not 24.
    stt = valueOf(t["TOTALSTT"]);
    stamp = valueOf(t["DEBIT"]);
    total += valueOf(t["TOTAL"]);
    brokerage += valueOf(t["TRN_BROK"]);
    traded = true;
}

QStringList NoteSums::tradeReads() {
    return {QStringLiteral("PURQTY"), QStringLiteral("SALEQTY"), QStringLiteral("PURVALUE"), QStringLiteral("SALEVALUE")};
}

QString listLine(const QList<ListField>& fields, const NoteRow& row) {
    QString line;
    for (const ListField& f : fields) {
        QVariant v = f.column ? row[QLatin1String(f.column)] : QVariant();
        bool blank = f.form == ListForm::Blanks;
        if (f.test && valueOf(row[QLatin1String(f.test)]) == 0) {
            if (f.otherwise) v = row[QLatin1String(f.otherwise)];
            else blank = true;
        }
        QString text;
        int width = f.width;
        if (!blank) {
            switch (f.form) {
                case ListForm::Blanks: break;
                case ListForm::Text: text = cellText(v).mid(f.from, f.keep); break;
                case ListForm::Plain: text = plainText(v); break;
                case ListForm::Amount: text = amountText(v); break;
                // Works from the row alone, so `column` and `otherwise` have no effect on it.
                // PURVALUE 0, SALEPRICE 120.50 and SALEQTY -50 print 6025.00.
                case ListForm::Gross: {
                    const bool sale = valueOf(row[QStringLiteral("PURVALUE")]) == 0;
                    text = common::fixedTwo(valueOf(row[QLatin1String(sale ? "SALEPRICE" : "PURPRICE")]) *
                                            boost::multiprecision::abs(valueOf(row[QLatin1String(sale ? "SALEQTY" : "PURQTY")])));
                    break;
                }
                case ListForm::OrderNo:
                    text = cellText(v);
                    // With keep 6 and longWidth 12, a 10-character number prints its last 6
                    // characters in 12 columns. A longWidth of 0 leaves the normal width.
                    if (text.size() > 8) {
                        text = text.right(f.keep);
                        if (f.longWidth) width = f.longWidth;
                    }
                    break;
            }
        }
        line += f.left ? LPAD(text, width) : RPAD(text, width);
    }
    return line;
}

// The sign is plain text, so the value must come without one: 1250 gives -1250.00.
QString purchaseTotal(const db::Decimal& v) { return QLatin1Char('-') + common::fixedTwo(v); }

QString saleTotal(const db::Decimal& v) { return QLatin1Char(' ') + common::fixedTwo(v); }

}  // namespace notes::contfo
