/*
 * Stores a numeric column's declaration on the line edit itself, as dynamic properties, so no
 * separate list of boxes has to be kept in step with the widgets. numberBox writes the properties,
 * numberColumn reads them back, and numberValue checks the text against what it finds there.
 */
#include "common/window/number_box.h"

#include <QLineEdit>
#include <QWidget>

#include "common/text/number_text.h"

namespace kit {

namespace {
const char* const kLabel = "numberLabel";
const char* const kPrecision = "numberPrecision";
const char* const kScale = "numberScale";
const char* const kLeading = "numberLeading";
}  // namespace

void numberBox(QLineEdit* box, const QString& label, int precision, int scale, NumberRead read) {
    box->setProperty(kLabel, label);
    box->setProperty(kPrecision, precision);
    box->setProperty(kScale, scale);
    box->setProperty(kLeading, read == NumberRead::Leading);
}

NumberColumn numberColumn(const QLineEdit* box) {
    return {box->property(kLabel).toString(), box->property(kPrecision).toInt(), box->property(kScale).toInt(),
            box->property(kLeading).toBool() ? NumberRead::Leading : NumberRead::Typed};
}

QString numberValue(const QLineEdit* box) {
    const NumberColumn c = numberColumn(box);
    auto* focus = const_cast<QLineEdit*>(box);
    if (c.read == NumberRead::Typed) return common::checkedNumber(box->text(), c.label, c.precision, c.scale, focus);
    // Called only for its check, so the result is dropped: with "12 abc" the 12 is checked for
    // size and the caller still gets "12 abc".
    common::checkedNumber(common::leadingNumber(box->text()), c.label, c.precision, c.scale, focus);
    return box->text();
}

void showNumber(QLineEdit* box, const QString& stored) { box->setText(common::shownNumber(stored)); }

QList<QLineEdit*> numberBoxes(const QWidget* window) {
    QList<QLineEdit*> boxes;
    // The search goes through nested containers too; the label property, even when its text is
    // empty, marks a declared box.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->property(kLabel).isValid()) boxes << box;
    return boxes;
}

}  // namespace kit
