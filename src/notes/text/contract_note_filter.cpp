/*
 * Turns a filter's typed dates and exchange into values for statements, parsing the text again on
 * each call.
 */
#include "notes/text/contract_note_filter.h"

#include "common/refusal.h"
#include "common/text/date_text.h"

namespace notes {

QVariant boundDate(const QString& text) {
    const QString t = text.trimmed();
    // Blank text gives a null that still carries the QDate type.
    if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    QDate d;
    if (!common::readDateText(common::rewriteDateText(t), &d))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"));
    return d;
}

QVariant ContractNoteFilter::from() const { return boundDate(dateFrom); }
QVariant ContractNoteFilter::to() const { return boundDate(dateTo); }
// An empty box gives an invalid QDate; bad text still throws.
QDate ContractNoteFilter::fromDate() const { return from().toDate(); }

QString ContractNoteFilter::exchangeCode() const {
    const QString e = exchange.trimmed();
    return e.isEmpty() ? QStringLiteral("NFO") : e;
}

}  // namespace notes
