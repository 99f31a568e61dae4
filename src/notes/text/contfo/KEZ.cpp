// KEZ: a seven-line client block, the two-sided trade line of 232 columns, 16 counted lines a
// page and the two F&O levy lines under the totals.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

// Describes a note with purchases and sales side by side as data: tables() sets the page sizes,
// the columns and the header function, and the constructor hands the result to the TwoSidedNote
// base. The header function runs later, on the rows it is given, and calls clientPan for the last
// line of the client block. Column names are plain text looked up in the row, so a misspelt one
// gets past the compiler.
QString clientPan(const NoteRow& r) {
    // The null test comes first so that a client without a PAN gets no bare caption; the header
    // still adds the line, which keeps its height the same.
    return r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No.-") + cellText(r["ITAXNO"])).trimmed();
}

TwoSidedMember tables() {
    TwoSidedMember m;
    m.name = QStringLiteral("KEZ");
    m.byContractType = true;
    m.frame.gap = 5;
    m.frame.capacity = 16;
    m.frame.fillBelow = m.frame.fillTarget = 16;
    m.frame.bottomMargin = 2;
    m.levyLines = true;
    // Appended, so any columns the list already holds stay in.
    m.billColumns << QStringLiteral("TAX1") << QStringLiteral("STAX_TAX1") << QStringLiteral("TAX2") << QStringLiteral("STAX_TAX2");
    m.line = {{nullptr, Form::Blanks, 3},
              {"ORDERNO", Form::Text, 16, Align::Left},
              {"TRADENO", Form::Text, 15},
              {"TRADE_TIME", Form::Text, 10},
              {"PURQTY", Form::Plain, 9, Align::Right, true},
              {"PURPRICE", Form::Amount, 12, Align::Right, true},
              {"PUR_BROK", Form::Amount, 10, Align::Right, true},
              {"PURSTAX", Form::Amount, 9, Align::Right, true},
              {"PURVALUE", Form::Amount, 15, Align::Right, true},
              {"ORDER_TIME", Form::Text, 17},
              {nullptr, Form::Blanks, 4},
              {"SECURITYNAME", Form::Text, 50, Align::Left},
              {"SALEQTY", Form::Plain, 12, Align::Right, true},
              {"SALEPRICE", Form::Amount, 14, Align::Right, true},
              {"SALE_BROK", Form::Amount, 10, Align::Right, true},
              {"SALESTAX", Form::Amount, 9, Align::Right, true},
              {"SALEVALUE", Form::Amount, 17, Align::Right, true}};
    m.header = [](const NoteRow& r, const NoteRow&, bool first, bool) {
        // With the name and address at their full width, 2 + 100 + 115 puts the contract number
        // and the date from column 218.
        const QString two(2, QLatin1Char(' ')), gap(115, QLatin1Char(' '));
        // The first page opens with one more blank line than the rest, so with the seven client
        // lines the header is 11 lines there and 10 on later pages.
        QStringList lines(first ? 4 : 3, QString());
        lines << QString(9, QLatin1Char(' ')) + LPAD(cellText(r["PARTY_CD"]), 15)
              << two + LPAD(trimmedText(r["PAR_NAME"]), 100) + gap + cellText(r["CONTNO"])
              << two + LPAD(trimmedText(r["PAR_ADD1"]), 100) + gap + dayText(r["PDATE"])
              << two + LPAD(trimmedText(r["PAR_ADD2"]), 100) << two + LPAD(trimmedText(r["PAR_ADD3"]), 100)
              << two + LPAD(trimmedText(r["PAR_ADD4"]), 100) << two + LPAD(clientPan(r), 100);
        return lines;
    };
    return m;
}

}  // namespace

KEZ::KEZ() : TwoSidedNote(tables()) {}

}  // namespace notes::contfo
