/*
 * Checks the number forms, rounding, escaping and file output that the HTML notes are built from,
 * without a database. Most number tests are tables of decimal texts parsed by d() or numberOf,
 * which keeps binary floating point out of the expected values. The whole-number path is compared
 * with the decimal type as its reference, so both have to change together. The writer test looks
 * at the saved bytes, not at decoded text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "notes/html/html_numbers.h"
#include "notes/html/html_writer.h"
#include "platform/db/decimal_text.h"
#include "platform/files/text_files.h"

namespace {

using db::Decimal;
using db::decimalFromText;

// Takes a text rather than a double, so that 0.125 or 2.675 is exactly the half it looks like.
Decimal d(const char* text) { return decimalFromText(QString::fromLatin1(text)); }

TEST(HtmlNumbers, TheThreeFormsOfGeneratedHtml) {
    struct Case {
        Decimal value;
        const char* plain;
        const char* pointTwo;
        const char* fixedTwo;
    };
    // The two-decimal forms differ only in the zero before the point. A value that rounds to
    // nothing loses its sign, as -0.004 gives .00, and only the plain form cuts to fifteen digits:
    // the eighteen-digit number keeps them all in the others.
    const Case cases[] = {
        {d("0"), "0", ".00", "0.00"},
        {d("0.5"), "0.5", ".50", "0.50"},
        {d("-0.25"), "-0.25", "-.25", "-0.25"},
        {d("-1500"), "-1500", "-1500.00", "-1500.00"},
        {d("1502.5"), "1502.5", "1502.50", "1502.50"},
        {d("0.1") + d("0.2"), "0.3", ".30", "0.30"},
        {d("0.0000001"), "0.0000001", ".00", "0.00"},
        // A half goes away from zero in both two-decimal forms.
        {d("0.125"), "0.125", ".13", "0.13"},
        {d("-0.125"), "-0.125", "-.13", "-0.13"},
        {d("2.675"), "2.675", "2.68", "2.68"},
        {d("-0.004"), "-0.004", ".00", "0.00"},
        // Fifteen significant digits at most, and never an exponent.
        {Decimal(1) / 3, "0.333333333333333", ".33", "0.33"},
        {Decimal(-2) / 3, "-0.666666666666667", "-.67", "-0.67"},
        {d("123456789012345678"), "123456789012346000", "123456789012345678.00", "123456789012345678.00"},
        {d("0.000000123456789012345678"), "0.000000123456789012346", ".00", "0.00"},
    };
    for (const Case& c : cases) {
        const QString shown = db::decimalToText(c.value);
        EXPECT_EQ(notes::plainNumber(c.value), QLatin1String(c.plain)) << shown.toStdString();
        EXPECT_EQ(notes::pointTwo(c.value), QLatin1String(c.pointTwo)) << shown.toStdString();
        EXPECT_EQ(notes::fixedTwo(c.value), QLatin1String(c.fixedTwo)) << shown.toStdString();
    }
}

TEST(HtmlNumbers, RoundSendsAnExactHalfToTheEvenDigit) {
    // 0.125 goes to 0.12 here but to .13 in pointTwo, so the two are not interchangeable. 0.1251
    // is past the half and goes up to 0.13.
    const struct {
        const char* value;
        int places;
        const char* rounded;
    } cases[] = {
        {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"}, {"-0.125", 2, "-0.12"}, {"0.1251", 2, "0.13"},
        {"2.5", 0, "2"},      {"3.5", 0, "4"},      {"66.5", 0, "66"},      {"33.3333", 0, "33"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::decimalToText(notes::Round(d(c.value), c.places)), QLatin1String(c.rounded)) << c.value;
}

// The per-trade taxes' whole-number path gives what Round gives on the decimal type, halves and
// signs included; a product whole numbers cannot hold is left to the decimal type.
TEST(HtmlNumbers, WholeNumberProductsRoundAsTheDecimalType) {
    // 0.18 times 0.25 is 0.045, an exact half that goes to the even 0.04, and the negative one to
    // -0.04. The empty text stands for a NULL column, on which both paths must agree.
    QList<QStringList> cases{{"0.18", "12.3400"}, {"0.18", "0.25"}, {"0.18", "-0.25"}, {"0.18", ""},
                             {"1234.5678", "-50", "0.017"}, {"0.05", "-10", "0.01"}, {"99999999.9999", "-999999", "0.017"}};
    for (int i = 1; i < 3000; ++i) {
        const long long n = (i % 2 ? -1 : 1) * static_cast<long long>(i) * 7919 * (1 + i % 11);
        // Dividing by 2, 4, 8 or 16 ends within one to four decimals, and eighths within three, so
        // each text holds its value exactly and no rounding creeps in before the product.
        cases.append({db::decimalToText(Decimal(n) / Decimal(1LL << (i % 5)), i % 5),
                      db::decimalToText(Decimal(i % 7 + 1) / 8, 3), QStringLiteral("0.017")});
    }
    for (const QStringList& factors : cases) {
        Decimal exact = 1;
        std::vector<notes::Whole> wholes;
        for (const QString& f : factors) {
            exact *= notes::numberOf(f);
            wholes.push_back(*notes::wholeOf(QVariant(f.isEmpty() ? QVariant() : QVariant(f))));
        }
        // With three factors the last is a percentage; the shift of 2 divides by a hundred, as the
        // reference does below.
        const int shift = factors.size() == 3 ? 2 : 0;
        std::optional<long long> h;
        if (wholes.size() == 2) h = notes::roundedHundredths({wholes[0], wholes[1]}, shift);
        else h = notes::roundedHundredths({wholes[0], wholes[1], wholes[2]}, shift);
        ASSERT_TRUE(h) << factors.join(' ').toStdString();
        // The result counts hundredths, so 4 stands for 0.04.
        EXPECT_EQ(db::fixedText(*h, 2), db::decimalToText(notes::Round(exact / (shift ? 100 : 1), 2), 2)) << factors.join(' ').toStdString();
    }
    // The product is about 1e37, and in hundredths 1e39, while a signed 128-bit number ends near
    // 1.7e38.
    EXPECT_FALSE(notes::roundedHundredths({{999999999999999999LL, 0}, {999999999999999999LL, 0}, {10, 0}}, 0)) << "beyond 128 bits";
    // About 1e21 fits 128 bits but not the returned long long, which ends near 9.2e18.
    EXPECT_FALSE(notes::roundedHundredths({{999999999999999999LL, 0}, {1000, 0}}, 0)) << "beyond a long long";
    EXPECT_FALSE(notes::wholeOf(QVariant(QStringLiteral("1e3")))) << "not a plain text";
    // Differences in the pointTwo form, places aligned.
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"1500.25", "0.125"}, {"0", "0.005"}, {"-0.004", "0"}, {"12", "12.0050"}, {"-999.995", "0.0001"}}) {
        const auto diff = notes::difference(*notes::wholeOf(QVariant(QString::fromLatin1(a))), *notes::wholeOf(QVariant(QString::fromLatin1(b))));
        ASSERT_TRUE(diff) << a << " - " << b;
        // 12 less 12.0050 is -0.005, a half that pointTwo sends away from zero to -.01.
        EXPECT_EQ(notes::pointTwoOf(*diff), notes::pointTwo(d(a) - d(b))) << a << " - " << b;
    }
    // The second value is 0.01; bringing the first to two places as well would need about 1e20.
    EXPECT_FALSE(notes::difference({999999999999999999LL, 0}, {1, 2})) << "beyond a long long";
}

TEST(HtmlWriter, DatabaseTextIsEscapedOnceAndNullFollowsTheBlankRule) {
    EXPECT_EQ(notes::esc(QStringLiteral("Shah & Sons <\"HUF\">")), "Shah &amp; Sons &lt;&quot;HUF&quot;&gt;");
    EXPECT_EQ(notes::esc(QVariant()), "");
    // One blank, where esc gives nothing, for a null variant and a null string alike.
    EXPECT_EQ(notes::escOrBlank(QVariant()), " ");
    EXPECT_EQ(notes::escOrBlank(QString()), " ");
    EXPECT_EQ(notes::escOrBlank(QStringLiteral("A&B")), "A&amp;B");
}

TEST(HtmlWriter, LinesGoOutAsWindows1252WithCrLfAndReplaceTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("memo.html");
    // Longer than the new text, so a tail left by writing over it in place would show.
    files::writeAnsiText(path, "an older, longer memo of the same name");
    notes::HtmlWriter w;
    w.line("<HTML>").line(QString::fromUtf8("Caf\u00e9 \u20ac")).line("a\r\nb");
    w.save(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Windows-1252 has é at E9 and the euro sign at 80. The CRLF inside the third line passes
    // through unchanged, neither doubled nor stripped.
    EXPECT_EQ(f.readAll(), QByteArray("<HTML>\r\nCaf\xe9 \x80\r\na\r\nb\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"memo.html"}) << "no temporary file stays";

    // A target that cannot be written leaves nothing behind.
    EXPECT_THROW(w.save(dir.filePath("missing/memo.html")), files::FileError);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

}  // namespace
