// WIRLO: no signatories; the date and the installation's place at the foot of every page, and
// the contract's net amount closing its levy lines.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

SignatoryMember tables() {
    SignatoryMember m;
    m.name = QStringLiteral("WIRLO");
    m.frame.gap = 5;
    m.frame.capacity = 12;
    m.frame.fillBelow = m.frame.fillTarget = 12;
    m.header = [](const NoteRow& r, const NoteRow&, bool first) {
        const QString b(26, QLatin1Char(' '));
        // The form feed's line end gives a later page its seventh blank line on paper.
        QStringList lines(first ? 7 : 6, QString());
        lines << b + LPAD(actualCode(r), 15) + QString(120, QLatin1Char(' ')) + cellText(r["CONTNO"])
              << b + LPAD(trimmedText(r["PAR_NAME"]), 80) + QString(55, QLatin1Char(' ')) + dayText(r["PDATE"])
              << b + LPAD(trimmedText(r["PAR_ADD1"]), 80) << b + LPAD(trimmedText(r["PAR_ADD2"]), 70)
              << b + LPAD(trimmedText(r["PAR_ADD3"]), 70)
              << b + LPAD(trimmedText(r["PAR_ADD4"]), 5) + QString(10, QLatin1Char(' ')) + LPAD(trimmedText(r["ITAXNO"]), 70);
        return lines;
    };
    // Every page's foot stands on the same lines: 12 blank lines under a full page, 11 under the
    // note's last page, whose uncounted sale line takes the twelfth.
    m.footer = [](const NoteRow& r, const NoteRow& para, bool noteEnd) {
        QStringList lines(noteEnd ? 11 : 12, QString());
        const QString eight(8, QLatin1Char(' '));
        lines << eight + dayText(r["PDATE"]) << eight + cellText(para["PLACE"]);
        return lines;
    };
    m.mark = QStringLiteral("   ");
    m.otherCaption = QString(70, QLatin1Char(' ')) + QStringLiteral("Other Charges") + QString(15, QLatin1Char(' '));
    m.netAmount = true;
    m.line = {{ListForm::OrderNo, 8, "ORDERNO", false, nullptr, nullptr, 0, 8, 10},
              {ListForm::Blanks, 2},
              {ListForm::Text, 8, "ORDER_TIME", true},
              {ListForm::Text, 9, "TRADENO"},
              {ListForm::Text, 9, "TRADE_TIME"}};
    m.line << purchaseSide(6, 10);
    m.line << ListField{ListForm::Blanks, 17} << ListField{ListForm::Text, 21, "SECURITYNAME", true, nullptr, nullptr, 0, 20};
    m.line << saleSide(4);
    return m;
}

}  // namespace

WIRLO::WIRLO() : SignatoryNote(tables()) {}

}  // namespace notes::contfo
