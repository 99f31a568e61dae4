// ZEMBRA_BFO: the trades of the contract's exchange, each line counting two of a page's 40, the
// page-end block of dates and contract numbers, continuation headers opened by the form feed, and
// no levy lines for a client without daily bills.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

// Holds all that sets this layout apart, as values and two callables. Neither callable captures
// anything, so what they print comes only from the rows and flags passed to them.
SignatoryMember tables() {
    SignatoryMember m;
    m.name = QStringLiteral("ZEMBRA_BFO");
    m.frame.gap = 5;
    // Read this with tradeWeight below: at two counted lines a trade, 40 / 2 = 20 trades fill a
    // page. Changing either number changes how many trades fit.
    m.frame.capacity = 40;
    m.frame.fillBelow = m.frame.fillTarget = 40;
    m.frame.closing = TextFrame::Closing::LeadingFormFeed;
    m.frame.noteEndsWithFormFeedLine = true;
    m.trades = SignatoryTrades::ByExchange;
    m.tradeWeight = 2;
    m.withoutTaxes = true;
    m.totalsOnlyWithBills = true;
    // The contract number and the date both start at column 164: 6 + 15 + 142 = 163 columns stand
    // before the first, 6 + 90 + 67 = 163 before the second. A changed field width needs the
    // blanks after it changed by as much.
    m.header = [](const NoteRow& r, const NoteRow&, bool first) {
        const QString six(6, QLatin1Char(' '));
        QStringList lines{six + LPAD(actualCode(r), 15) + QString(142, QLatin1Char(' ')) + cellText(r["CONTNO"]),
                          six + LPAD(trimmedText(r["PAR_NAME"]), 90) + QString(67, QLatin1Char(' ')) + dayText(r["PDATE"]),
                          six + LPAD(trimmedText(r["PAR_ADD1"]), 90),
                          six + LPAD(trimmedText(r["PAR_ADD2"]), 70),
                          six + LPAD(trimmedText(r["PAR_ADD3"]), 70),
                          six + LPAD(trimmedText(r["PAR_ADD4"]), 70),
                          six + LPAD(trimmedText(r["ITAXNO"]), 70)};
        // Later pages repeat the contract number and date from column 153, under the client block,
        // which makes their header nine lines against seven on the first page.
        if (!first) {
            const QString far(152, QLatin1Char(' '));
            lines << far + cellText(r["CONTNO"]) << far + dayText(r["PDATE"]);
        }
        return lines;
    };
    // Always 25 lines: 8 blank, the date, 12 blank, then four lines that give the contract number
    // and the date twice, at the left and at the right. The last-page flag is unused, so every
    // page gets the same foot.
    m.footer = [](const NoteRow& r, const NoteRow&, bool) {
        const QString day = dayText(r["PDATE"]), contract = cellText(r["CONTNO"]);
        QStringList lines(8, QString());
        lines << day;
        for (int i = 0; i < 12; ++i) lines << QString();
        lines << QString(49, QLatin1Char(' ')) + RPAD(contract, 13) << QString(5, QLatin1Char(' ')) + day
              << QString(143, QLatin1Char(' ')) + RPAD(contract, 27) << QString(163, QLatin1Char(' ')) + day;
        return lines;
    };
    // The widths add up to 200 columns, and changing one shifts each field to its right.
    // Quantities have separate purchase and sale fields, while price, brokerage, net price,
    // service tax and value each use one field that names both the purchase and the sale column.
    m.line = {{ListForm::OrderNo, 8, "ORDERNO", false, nullptr, nullptr, 0, 16},
              {ListForm::Blanks, 1},
              {ListForm::Text, 8, "ORDER_TIME", true},
              {ListForm::Text, 12, "TRADENO"},
              {ListForm::Text, 13, "TRADE_TIME"},
              {ListForm::Blanks, 5},
              {ListForm::Text, 17, "SECURITYNAME", true, nullptr, nullptr, 0, 19},
              {ListForm::Plain, 14, "PURQTY", false, "PURQTY"},
              {ListForm::Plain, 13, "SALEQTY", false, "SALEQTY"},
              {ListForm::Amount, 14, "PURPRICE", false, "PURPRICE", "SALEPRICE"},
              {ListForm::Gross, 18},
              {ListForm::Amount, 15, "PUR_BROK", false, "PUR_BROK", "SALE_BROK"},
              {ListForm::Amount, 17, "PURNETPRICE", false, "PURNETPRICE", "SALENETPRICE"},
              {ListForm::Amount, 15, "PURSTAX", false, "PURSTAX", "SALESTAX"},
              {ListForm::Amount, 30, "PURVALUE", false, "PURVALUE", "SALEVALUE"}};
    return m;
}

}  // namespace

// The class adds nothing but this constructor; its behaviour is SignatoryNote's, steered by the
// values from tables().
ZEMBRA_BFO::ZEMBRA_BFO() : SignatoryNote(tables()) {}

}  // namespace notes::contfo
