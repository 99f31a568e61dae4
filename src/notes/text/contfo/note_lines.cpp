#include "notes/text/contfo/note_lines.h"

#include "common/text/number_forms.h"
#include "notes/text/contract_note_text.h"

namespace notes::contfo {

QString firstOf(const QVariant& v, int n) { return cellText(v).left(n); }

QString lastOf(const QVariant& v, int n) { return cellText(v).right(n); }

QString trimmedText(const QVariant& v) { return cellText(v).trimmed(); }

QString amountOrEmpty(const QVariant& v) { return valueOf(v) == 0 ? QString() : amountText(v); }

QString clientNetLine(const db::Decimal& bought, const db::Decimal& sold, int width, const QString& tail) {
    return QStringLiteral("           Client Net  Buy Qty ") + RPAD(common::plainNumber(bought), width) + QStringLiteral("  Sale Qty.") +
           RPAD(common::plainNumber(boost::multiprecision::abs(sold)), width) + tail;
}

QString clientNetColumns(const db::Decimal& bought, const db::Decimal& sold, int boughtWidth, int soldWidth, const QString& tail) {
    return QStringLiteral("           Client Net") + RPAD(common::plainNumber(bought), boughtWidth) +
           RPAD(common::plainNumber(boost::multiprecision::abs(sold)), soldWidth) + tail;
}

QString totalsLine(const QString& caption, const QString& amount, const CaptionedAmount& middle, const CaptionedAmount& right) {
    QString line = QString(25, QLatin1Char(' ')) + caption + RPAD(amount, 10);
    if (!middle.caption.isEmpty()) line += QString(10, QLatin1Char(' ')) + middle.caption + RPAD(middle.amount, 10);
    if (!right.caption.isEmpty()) line += QString(5, QLatin1Char(' ')) + right.caption + RPAD(right.amount, 10);
    return line;
}

void NoteSums::add(const NoteRow& t) {
    bought += valueOf(t["PURQTY"]);
    sold += valueOf(t["SALEQTY"]);
    purchase += boost::multiprecision::abs(valueOf(t["PURVALUE"]));
    sale += boost::multiprecision::abs(valueOf(t["SALEVALUE"]));
    stt = valueOf(t["TOTALSTT"]);
    stamp = valueOf(t["DEBIT"]);
    traded = true;
}

QString purchaseTotal(const db::Decimal& v) { return QLatin1Char('-') + common::fixedTwo(v); }

QString saleTotal(const db::Decimal& v) { return QLatin1Char(' ') + common::fixedTwo(v); }

}  // namespace notes::contfo
