// The text engine without a database: padding, date rewriting, number forms, the page frame on
// synthetic lines, and which layout each action runs for a company.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "common/text/date_text.h"
#include "common/text/number_forms.h"
#include "notes/text/contract_note_text.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/dispatch.h"

namespace {

using notes::LPAD;
using notes::RPAD;

// Both functions return the padded text and also change the string they are given. LPAD puts the
// blanks after the text, RPAD before it. A text as wide as the field or wider comes back whole:
// ABCDEF keeps its six characters in a field of 3.
TEST(Padding, JustifiesWithoutCuttingAndPadsTheCallersText) {
    struct Case {
        QString text;
        int width;
        QString left, right;
    };
    const Case cases[] = {
        {"AB", 5, "AB   ", "   AB"},
        {"AB", 2, "AB", "AB"},
        {"AB", 0, "AB", "AB"},
        {"ABCDEF", 3, "ABCDEF", "ABCDEF"},
        {"", 3, "   ", "   "},
    };
    for (const Case& c : cases) {
        // Two copies, because each call changes its argument: after LPAD the text AB is already
        // five wide, and RPAD would add nothing to it.
        QString l = c.text, r = c.text;
        EXPECT_EQ(LPAD(l, c.width), c.left) << c.text.toStdString() << " " << c.width;
        EXPECT_EQ(l, c.left) << "the caller's text is padded too";
        EXPECT_EQ(RPAD(r, c.width), c.right);
        EXPECT_EQ(r, c.right);
        EXPECT_EQ(LPAD(QString(c.text), c.width), c.left) << "temporaries";
    }
}

// The text is cut by position alone into two characters, two characters and the rest, with dashes
// between: 1-4-2019 becomes 1-, 4- and 2019, so 1--4--2019. With six characters the year also gets
// its century: 03, 06 and 13 give 03-06-2013. A date already ten characters long and an empty box
// stay as they are.
TEST(DateBoxes, SetDateFormatRewritesWithoutChecking) {
    const std::pair<QString, QString> cases[] = {
        {"030613", "03-06-2013"},     {"03062013", "03-06-2013"}, {"01-04-2019", "01-04-2019"},
        {"1-4-2019", "1--4--2019"},   {"01042", "01-04-2"},       {"xyz", "xy-z-"},
        {"", ""},
    };
    for (const auto& [typed, shown] : cases) {
        QLineEdit box;
        box.setText(typed);
        common::setdateformat(&box);
        EXPECT_EQ(box.text(), shown) << typed.toStdString();
    }
}

TEST(NumberForms, FixedTwoRoundsHalfAwayAndPlainDropsZeros) {
    // Each case holds the value, its form with two decimals and its plain form. Zeros before the
    // first other digit do not count among the fifteen, and whole digits beyond them become zeros:
    // 12345678901234567 is rounded to 123456789012346 followed by 00.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"0", "0.00", "0"},          {"1234.5", "1234.50", "1234.5"}, {"0.005", "0.01", "0.005"},
        {"-0.005", "-0.01", "-0.005"}, {"-2.675", "-2.68", "-2.675"}, {"100.0000", "100.00", "100"},
        {"-500", "-500.00", "-500"},
        // Past fifteen significant digits the plain form rounds to fifteen.
        {"1.23456789012345678", "1.23", "1.23456789012346"}, {"0.000123456789012345678", "0.00", "0.000123456789012346"},
        {"-12345678901234567", "-12345678901234567.00", "-12345678901234600"}, {"123456789012345", "123456789012345.00", "123456789012345"},
    };
    for (const auto& [value, fixed, plain] : cases) {
        // Read from text so that the value arrives exactly. 2.675 has no exact binary
        // floating-point form, and as a double it could round to 2.67 instead of 2.68.
        const db::Decimal d = db::decimalFromText(QString::fromLatin1(value));
        EXPECT_EQ(common::fixedTwo(d), QLatin1String(fixed)) << value;
        EXPECT_EQ(common::plainNumber(d), QLatin1String(plain)) << value;
    }
    EXPECT_EQ(notes::amountText(QVariant()), "0.00") << "a null amount prints 0.00";
    EXPECT_EQ(notes::amountText(QVariant(QStringLiteral("-0.004"))), "0.00") << "no sign once rounded to zero";
    EXPECT_EQ(notes::plainText(QVariant()), "") << "a null quantity is blank";
}

// The forms worked on a number's text as whole numbers give what the decimal type gives, also
// where the text is too long for them.
TEST(NumberForms, TextFormsAgreeWithTheDecimalForms) {
    // Hand-picked shapes: blanks around the number, a plus sign, no digit on one side of the
    // point, an exponent, nothing at all, and more digits than a 64-bit integer holds.
    QStringList texts{QStringLiteral("0"),        QStringLiteral("-0.004"),   QStringLiteral("0.0000000000001"),
                      QStringLiteral(" 12.5 "),  QStringLiteral("+3"),       QStringLiteral(".5"),
                      QStringLiteral("5."),      QStringLiteral(""),         QStringLiteral("-99999999999999999"),
                      QStringLiteral("123456789012345678"), QStringLiteral("1234567890123456.78"), QStringLiteral("12345678901234567890.125"),
                      QStringLiteral("-0.995"),  QStringLiteral("1e3"),      QStringLiteral("1234567.005")};
    for (int i = 0; i < 4000; ++i) {
        // The cast makes the whole product 64 bits wide; it reaches about 4.1 * 10^13, far beyond
        // a 32-bit int. Odd values of i give negative numbers.
        const long long n = (i % 2 ? -1 : 1) * (static_cast<long long>(i) * 7919 * (1 + i % 13) * (i % 5 ? 1 : 100003));
        // Dividing by a power of two from 1 to 64 leaves a finite decimal fraction of at most six
        // places. For i = 3 it is -95028 / 8 = -11878.5.
        texts << db::decimalToText(db::Decimal(n) / db::Decimal(1LL << (i % 7)), 1 + i % 6);
    }
    for (const QString& t : texts) {
        const db::Decimal d = db::decimalFromText(t);
        EXPECT_EQ(common::fixedTwoText(t), common::fixedTwo(d)) << qPrintable(t);
        EXPECT_EQ(common::plainNumberText(t), common::plainNumber(d)) << qPrintable(t);
    }
}

// Only the first letter of the exchange survives, followed by SE/FO and the serial, so BSLB and
// BFO give the same number for the same serial.
TEST(ContractNumbers, FirstLetterOfTheExchangeAndTheSerial) {
    EXPECT_EQ(notes::contractNumber("NFO", 57), "NSE/FO57");
    EXPECT_EQ(notes::contractNumber("SLB", 57), "SSE/FO57");
    EXPECT_EQ(notes::contractNumber("BSLB", 57), "BSE/FO57");
    EXPECT_EQ(notes::contractNumber("BFO", 57), "BSE/FO57");
}

// The frame writes into a real text file; the lines are read back.
QStringList framed(const notes::TextFrame& frame, const std::function<void(notes::ContractNoteText&)>& body) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    {
        // The inner block ends the writer and then the file it was made from, before the same path
        // is opened for reading.
        report::TextFile file(path);
        notes::ContractNoteText out(file, frame);
        body(out);
        file.commit();
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QString text = QString::fromLatin1(f.readAll());
    // Each line ends in CR and LF. Without dropping the last pair, split would add an empty line
    // that the frame did not write.
    text.chop(2);
    return text.split("\r\n");
}

// A frame small enough to list whole pages: two blank lines above the first page and one above
// later ones, one blank between header and body, three tested body lines to a page, and a body
// shorter than two lines filled up to two.
notes::TextFrame small(notes::TextFrame::Closing closing) {
    notes::TextFrame f;
    f.topMargin = 1;
    f.firstTopMargin = 2;
    f.gap = 1;
    f.capacity = 3;
    f.fillBelow = 2;
    f.fillTarget = 2;
    f.closing = closing;
    return f;
}

TEST(PageFrame, BreaksAtCapacityRepeatsTheTopAndFillsTheLastPage) {
    using Closing = notes::TextFrame::Closing;
    // The header is asked for on each page, and first is true on the first page of a note, not of
    // the file: in the last case below both notes start with H1.
    auto header = [](bool first) { return QStringList{first ? "H1" : "H2"}; };
    // Four lines, a capacity of 3: the third closes page 1; the fourth is alone on page 2, whose
    // body is filled to 2 lines.
    EXPECT_EQ(framed(small(Closing::FormFeedLine),
                     [&](notes::ContractNoteText& o) {
                         o.beginNote(header);
                         for (const char* l : {"a", "b", "c", "d"}) o.line(l);
                         o.endNote();
                     }),
              (QStringList{"", "", "H1", "", "a", "b", "c", "\f", "", "H2", "", "d", "", "\f"}));
    // An untested line may go past the capacity: no break, no fill.
    EXPECT_EQ(framed(small(Closing::FormFeedLine),
                     [&](notes::ContractNoteText& o) {
                         o.beginNote(header);
                         o.line("a");
                         o.line("b");
                         // line tests for the page break, lineUntested adds without asking. In the
                         // case above d went to a new page; here it stays on page 1 as a fourth
                         // line.
                         o.lineUntested("c");
                         o.lineUntested("d");
                         o.endNote();
                     }),
              (QStringList{"", "", "H1", "", "a", "b", "c", "d", "\f"}));
    // A form feed that leads the next page; none after the last page.
    EXPECT_EQ(framed(small(Closing::LeadingFormFeed),
                     [&](notes::ContractNoteText& o) {
                         o.beginNote(header);
                         o.line("a");
                         o.endNote();
                         // The second note starts its page with the form feed, which stands where
                         // the one blank line of the top margin would be.
                         o.beginNote(header);
                         o.line("b");
                         o.endNote();
                     }),
              (QStringList{"", "", "H1", "", "a", "", "\f", "H1", "", "b", ""}));
}

// With a capacity of 2, a and b fill page 1, then come the bottom margin and the footer. c opens
// page 2, gets one blank to fill the body to 2 lines, and then the same margin and footer. With
// Closing::None the pages follow each other without a form feed.
TEST(PageFrame, BottomMarginAndFooterCloseEachPage) {
    notes::TextFrame f = small(notes::TextFrame::Closing::None);
    f.capacity = 2;
    f.bottomMargin = 1;
    EXPECT_EQ(framed(f,
                     [](notes::ContractNoteText& o) {
                         o.beginNote([](bool) { return QStringList{"H"}; }, [] { return QStringList{"F1", "F2"}; });
                         o.group({"a", "b"});
                         o.line("c");
                         o.endNote();
                     }),
              (QStringList{"", "", "H", "", "a", "b", "", "F1", "F2", "", "H", "", "c", "", "", "F1", "F2"}));
}

// Only the plan is checked; nothing is written or printed. Letter case in the name counts: KEZ and
// KAPRO get their layouts, kez and Kapro do not, while miv gets one in lower case.
TEST(Dispatch, CompanyVariantAndActionChooseLayoutViewerAndPrint) {
    using notes::NoteAction;
    using notes::PrintStep;
    // A company and action with the plan expected for them. An empty layout means none of the
    // company's own: for BZQ's Dos Print the window then writes the generic note.
    struct Case {
        QString name;
        QString variant;
        NoteAction action;
        QString layout;
        bool notepad;
        PrintStep print;
        bool built;
    };
    // Two patterns hold in these rows: Dos Print takes the PrintCont step and leaves notepad
    // false, whatever the layout, and a plan with notepad true has no print step.
    const Case cases[] = {
        {"BZQ Securities", "N", NoteAction::View, "BRUNA", false, PrintStep::PrintCont, true},
        {"BZQ Securities", "N", NoteAction::DosPrint, "", false, PrintStep::PrintCont, true},
        {"BZQ Securities", "N", NoteAction::Export, "", false, PrintStep::None, true},
        {"miv Capital", "N", NoteAction::View, "WriteScripWiseContractNote", false, PrintStep::PrintCont, true},
        {"kez Capital", "N", NoteAction::View, "", false, PrintStep::None, true},
        {"KEZ Capital", "N", NoteAction::View, "KEZ", false, PrintStep::PrintCont, true},
        {"QUINTARO Broking", "N", NoteAction::View, "Quintaro", false, PrintStep::PrintCont, true},
        {"Quintaro Broking", "N", NoteAction::View, "", false, PrintStep::None, true},
        {"ORLEANS Stock", "N", NoteAction::View, "PRAVEL_NEW", true, PrintStep::None, true},
        {"PRAVIN Shares", "O", NoteAction::View, "PRAVEL", true, PrintStep::None, true},
        {"PRAVIN Shares", "O", NoteAction::DosPrint, "PRAVEL", false, PrintStep::PrintCont, true},
        {"MRD Stock", "N", NoteAction::View, "MERIDO", false, PrintStep::PrintCont, true},
        {"QIRTO Capital", "N", NoteAction::View, "Qirto", false, PrintStep::None, true},
        {"LMB Finance", "N", NoteAction::View, "LUMBO", false, PrintStep::PrintCont, true},
        {"LMB Finance", "N", NoteAction::DosPrint, "", false, PrintStep::PrintCont, true},
        {"Kapro Traders", "N", NoteAction::View, "", false, PrintStep::None, true},
        {"KAPRO Traders", "N", NoteAction::View, "KAPRO", true, PrintStep::None, true},
        {"KAPRO Traders", "N", NoteAction::DosPrint, "KAPRO", false, PrintStep::PrintCont, true},
        {"YARNEL Broking", "N", NoteAction::DosPrint, "YARNEL", false, PrintStep::PrintCont, true},
        {"V7 Markets", "N", NoteAction::View, "VARDO", false, PrintStep::PrintCont, true},
        {"DUV Stock", "N", NoteAction::View, "WriteFile", false, PrintStep::Print, true},
        {"ZX PRIME", "N", NoteAction::View, "HLV", false, PrintStep::PrintCont, true},
        // The wide layouts: RUVAN and SALTIN start the print script themselves; View opens the
        // file after ULMA, jorvina and VESKA; Dos Print runs jorvina, NOVIK and ULMA.
        {"OXW Capital", "N", NoteAction::View, "OSTRA", false, PrintStep::None, true},
        {"NOVIK Shares", "N", NoteAction::View, "NOVIK", false, PrintStep::None, true},
        {"NOVIK Shares", "N", NoteAction::DosPrint, "NOVIK", false, PrintStep::PrintCont, true},
        {"ULMA CAPITAL Ltd", "N", NoteAction::View, "ULMA", true, PrintStep::None, true},
        {"ULMA CAPITAL Ltd", "N", NoteAction::DosPrint, "ULMA", false, PrintStep::PrintCont, true},
        {"JORVINA Stock", "N", NoteAction::View, "jorvina", true, PrintStep::None, true},
        {"JORVINA Stock", "N", NoteAction::DosPrint, "jorvina", false, PrintStep::PrintCont, true},
        {"VESKA Broking", "N", NoteAction::View, "VESKA", true, PrintStep::None, true},
        {"VESKA Broking", "N", NoteAction::DosPrint, "", false, PrintStep::PrintCont, true},
        {"RUVAN Finance", "N", NoteAction::View, "RUVAN", false, PrintStep::PrintCont, true},
        {"SALTIN Traders", "N", NoteAction::View, "SALTIN", false, PrintStep::PrintCont, true},
        {"SALTIN Traders", "N", NoteAction::DosPrint, "", false, PrintStep::PrintCont, true},
    };
    for (const Case& c : cases) {
        // The prefix is the first three characters of the name, a blank included: ZX PRIME gives
        // ZX and a blank.
        const notes::NotePlan p = notes::planNote(c.action, c.name, c.name.left(3), c.variant);
        const std::string what = c.name.toStdString() + " / " + c.variant.toStdString() + " / " + std::to_string(int(c.action));
        EXPECT_EQ(p.layout, c.layout) << what;
        EXPECT_EQ(p.notepad, c.notepad) << what;
        EXPECT_EQ(p.print, c.print) << what;
        EXPECT_EQ(p.built, c.built) << what;
    }
}

}  // namespace
