// The number check of a box bound for a numeric column: what it refuses before anything is
// written, and how a stored number comes back into a box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "common/refusal.h"
#include "common/text/number_text.h"
#include "common/window/number_box.h"

namespace {

// The refusal's text, or "= <value>" when the text was taken.
QString outcome(const QString& text, int precision, int scale) {
    try {
        return QStringLiteral("= ") + common::checkedNumber(text, QStringLiteral("Fixed Brok"), precision, scale);
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.title(), QStringLiteral("Validate"));
        return r.text();
    }
}

}  // namespace

TEST(NumberBox, RefusesWhatIsNoNumberOrBeyondTheColumn) {
    const struct {
        const char* text;
        int precision, scale;
        const char* outcome;
    } cases[] = {
        {"1.2.3", 13, 9, "Fixed Brok is no number: 1.2.3"},
        {"abc", 13, 9, "Fixed Brok is no number: abc"},
        {"1-2", 13, 9, "Fixed Brok is no number: 1-2"},
        {".", 13, 9, "Fixed Brok is no number: ."},
        {"0.4000000000.05", 13, 9, "Fixed Brok is no number: 0.4000000000.05"},
        {"1e3", 13, 9, "Fixed Brok is no number: 1e3"},
        {"", 13, 9, "= "},
        {"   ", 13, 9, "= "},
        {" 0.40 ", 13, 9, "= 0.4"},
        {"-2.5", 13, 9, "= -2.5"},
        {".5", 13, 9, "= 0.5"},
        {"9999", 13, 9, "= 9999"},
        {"10000", 13, 9, "Fixed Brok holds at most 4 digits before the point"},
        // The server rounds to the scale before it counts the whole digits.
        {"9999.9999999999", 13, 9, "Fixed Brok holds at most 4 digits before the point"},
        {"9999.9999999994", 13, 9, "= 9999.9999999994"},
        {"99", 2, 0, "= 99"},
        {"100", 2, 0, "Fixed Brok holds at most 2 digits before the point"},
        {"0.5", 4, 4, "= 0.5"},
        {"1", 4, 4, "Fixed Brok holds at most 0 digits before the point"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(QString::fromLatin1(c.text), c.precision, c.scale), QString::fromLatin1(c.outcome)) << c.text;
}

TEST(NumberBox, AStoredNumberShowsAsTyped) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"0.4000000000", "0.4"}, {"12.0000", "12"}, {"0.000000000", "0"}, {"-1.250", "-1.25"}, {"", ""}, {"1500", "1500"}};
    for (const auto& c : cases) EXPECT_EQ(common::shownNumber(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(NumberBox, ABoxIsReadThroughItsDeclaration) {
    QWidget form;
    auto* rate = new QLineEdit(&form);
    auto* note = new QLineEdit(&form);
    kit::numberBox(rate, QStringLiteral("Fix Min(In Rs.)"), 14, 4);
    EXPECT_EQ(kit::numberBoxes(&form), QList<QLineEdit*>{rate});
    EXPECT_EQ(kit::numberColumn(note).label, QString());
    kit::showNumber(rate, QStringLiteral("999.5000"));
    EXPECT_EQ(rate->text(), QStringLiteral("999.5"));
    EXPECT_EQ(kit::numberValue(rate), QStringLiteral("999.5"));
    rate->setText(QStringLiteral("12345678901"));
    try {
        kit::numberValue(rate);
        ADD_FAILURE() << "taken";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), QStringLiteral("Fix Min(In Rs.) holds at most 10 digits before the point"));
    }
}
