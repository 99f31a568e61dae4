/*
 * Reads, checks and fills the register windows' boxes, leaving date parsing to the common helpers
 * and the opening of pickers to kit.
 */
#include "reports/registers/register_boxes.h"

#include <QLineEdit>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/field_check.h"
#include "common/window/openers.h"

namespace reports {

void checkDateBoxOnLeave(QLineEdit* box) {
    kit::checkOnLeave(box, [box] {
        QString text = box->text();
        if (text.isEmpty()) return true;
        // The text is rewritten in the local copy and reaches the box only on success, so a
        // refused entry stays as typed.
        if (common::NormalizeDateText(text)) {
            box->setText(text);
            return true;
        }
        ui::message(box->window(), QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
        return false;
    });
}

QDate dateForQuery(QLineEdit* box) {
    // Blanks alone count as empty here and give an invalid date without a refusal.
    if (box->text().trimmed().isEmpty()) return {};
    const QDate d = common::dateOf(common::rewriteDateText(box->text().trimmed()));
    if (!d.isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, box);
    return d;
}

QString pickCode(QWidget* parent, const QString& picker, const QString& field) {
    return kit::pickedField(kit::openByName(picker, parent), field);
}

}  // namespace reports
