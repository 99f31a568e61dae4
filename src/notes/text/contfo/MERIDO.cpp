// MERIDO: the authorised signatories and the grievance e-mail in every page's header, twelve
// trade lines a page, "Without Taxes" leaving the levy lines out.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

// Builds the description of a note whose header carries texts from a second row, para, beside the
// client's own, and passes it to the SignatoryNote base. The trade line is put together in steps,
// with the purchase and sale columns coming from shared helpers.
SignatoryMember tables() {
    SignatoryMember m;
    m.name = QStringLiteral("MERIDO");
    m.frame.topMargin = 7;
    m.frame.gap = 6;
    m.frame.capacity = 12;
    m.frame.fillBelow = m.frame.fillTarget = 12;
    m.withoutTaxes = true;
    // The header is nine lines on every page, as the page flag is ignored. Signatory names start
    // at column 142 (6 + 90 + 45), contract number and date at column 153, and the e-mail caption
    // at column 82 (6 + 70 + 5).
    m.header = [](const NoteRow& r, const NoteRow& para, bool) {
        const QString six(6, QLatin1Char(' ')), gap(45, QLatin1Char(' ')), five(5, QLatin1Char(' ')), far(152, QLatin1Char(' '));
        return QStringList{six + LPAD(actualCode(r), 15) + QString(110, QLatin1Char(' ')) + QStringLiteral("Auth Signatory"),
                           six + LPAD(trimmedText(r["PAR_NAME"]), 90) + gap + cellText(para["AUTHSIGN1"]),
                           six + LPAD(trimmedText(r["PAR_ADD1"]), 90) + gap + cellText(para["AUTHSIGN2"]),
                           six + LPAD(trimmedText(r["PAR_ADD2"]), 70),
                           six + LPAD(trimmedText(r["PAR_ADD3"]), 70),
                           six + LPAD(trimmedText(r["PAR_ADD4"]), 70) + five + QStringLiteral("For Any Greivance/Complaint"),
                           six + LPAD(trimmedText(r["ITAXNO"]), 70) + five + QStringLiteral("Mail us at : ") + cellText(para["EMAIL"]),
                           far + cellText(r["CONTNO"]),
                           far + dayText(r["PDATE"])};
    };
    // This assignment replaces the whole list, so it must come before the appends below. The five
    // fields take 38 columns.
    m.line = {{ListForm::OrderNo, 8, "ORDERNO", false, nullptr, nullptr, 0, 16},
              {ListForm::Blanks, 1},
              {ListForm::Text, 8, "ORDER_TIME", true},
              {ListForm::Text, 9, "TRADENO"},
              {ListForm::Text, 12, "TRADE_TIME"}};
    // Fields print in the order they are appended: purchases, then the security, then sales.
    m.line << purchaseSide(10, 7);
    m.line << ListField{ListForm::Blanks, 10} << ListField{ListForm::Text, 33, "SECURITYNAME", true};
    m.line << saleSide(5);
    return m;
}

}  // namespace

MERIDO::MERIDO() : SignatoryNote(tables()) {}

}  // namespace notes::contfo
