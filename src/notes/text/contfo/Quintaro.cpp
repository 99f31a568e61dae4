// Quintaro: a sixteen-line page top with the member's PAN, the two-sided trade line of 262
// columns and 16 counted lines a page; the break its purchase totals take has a shorter line 12.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

// Fills a TwoSidedMember with page size, columns and a header function for the constructor to pass
// to the TwoSidedNote base. The header uses the firm's row for the member's PAN and the client's
// row for the rest, and its last argument tells it whether the page follows the purchase totals.
// Its height does not depend on either page argument.
TwoSidedMember tables() {
    TwoSidedMember m;
    m.name = QStringLiteral("Quintaro");
    m.frame.capacity = 16;
    m.frame.fillBelow = m.frame.fillTarget = 16;
    m.firm = true;
    m.boughtWidth = 35;
    m.soldWidth = 148;
    // Only this caption is replaced; the others keep the text TwoSidedMember gives them.
    m.saleMiddleCaption = QStringLiteral("(-)Other Chrg                  ");
    m.line = {{"ORDERNO", Form::Text, 16, Align::Left},
              {"TRADENO", Form::Text, 13},
              {"TRADE_TIME", Form::Text, 14},
              {"PURQTY", Form::Plain, 14, Align::Right, true},
              {"PURPRICE", Form::Amount, 13, Align::Right, true},
              {"PUR_BROK", Form::Amount, 10, Align::Right, true},
              {"PURSTAX", Form::Amount, 12, Align::Right, true},
              {"PURVALUE", Form::Amount, 20, Align::Right, true},
              {"ORDER_TIME", Form::Text, 18},
              {nullptr, Form::Blanks, 4},
              {"SECURITYNAME", Form::Text, 50, Align::Left},
              {"SALEQTY", Form::Plain, 20, Align::Right, true},
              {"SALEPRICE", Form::Amount, 14, Align::Right, true},
              {"SALE_BROK", Form::Amount, 14, Align::Right, true},
              {"SALESTAX", Form::Amount, 12, Align::Right, true},
              {"SALEVALUE", Form::Amount, 18, Align::Right, true}};
    // The first-page flag is unnamed because the first page has the same top as the rest.
    m.header = [](const NoteRow& r, const NoteRow& firm, bool, bool afterPurchase) {
        // The contract number and date start at column 249, after 2 + 100 + 146.
        const QString two(2, QLatin1Char(' ')), gap(146, QLatin1Char(' '));
        // A null PAN leaves the text empty, so its line is blank but still counted.
        const QString pan = r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No.-") + cellText(r["ITAXNO"])).trimmed();
        // Three blank lines, seven of client data, an empty line, the line of blanks and four more
        // empty ones make the sixteen. Adding a line here means taking one out elsewhere.
        QStringList lines(3, QString());
        // The member's PAN number starts at column 142: 2 + 100 + 30, then a caption of 9.
        lines << two + LPAD(cellText(r["PARTY_CD"]), 15) << two + LPAD(trimmedText(r["PAR_NAME"]), 100) + gap + cellText(r["CONTNO"])
              << two + LPAD(trimmedText(r["PAR_ADD1"]), 100) + gap + dayText(r["PDATE"])
              << two + LPAD(trimmedText(r["PAR_ADD2"]), 100) << two + LPAD(trimmedText(r["PAR_ADD3"]), 100)
              << two + LPAD(trimmedText(r["PAR_ADD4"]), 100) + QString(30, QLatin1Char(' ')) + QStringLiteral(" PAN No. ") +
                     cellText(firm["PANNO"])
              << two + LPAD(pan, 100) << QString() << QString(afterPurchase ? 41 : 91, QLatin1Char(' '));
        // These lines bring the body down to its place on the page and must stay last.
        for (int i = 0; i < 4; ++i) lines << QString();
        return lines;
    };
    return m;
}

}  // namespace

Quintaro::Quintaro() : TwoSidedNote(tables()) {}

}  // namespace notes::contfo
