// The wide layouts: each written from the company of the 130-column layouts (with the compliance
// officer, a missing compliance value and clients of two contract types) and compared with its
// golden report.txt, their page breaks by trade count, their lines and the cases the run mends.

#include <gtest/gtest.h>

#include "contfo_fixture.h"

namespace {

using namespace contfotest;

class Wide : public Contfo {
protected:
    // The 130-column company, the compliance officer without a mobile number, C2 a "Digital"
    // client and C1's contract type blank (read as Normal).
    static void wideCompany() {
        company();
        sql("UPDATE " + t("PARAMETERS") + " SET COMP_OFF_CONT_NO = NULL");
        sql("UPDATE " + t("PARTYMST") + " SET CONTRACT_TYPE = 'Digital' WHERE PAR_CODE = 'C2'");
        sql("UPDATE " + t("PARTYMST") + " SET CONTRACT_TYPE = '  ' WHERE PAR_CODE = 'C1'");
        sql("UPDATE " + t("PARTYMST") + " SET ITAXNO = NULL WHERE PAR_CODE = 'C0'");
        sql("UPDATE " + t("FOBILL") + " SET TOTMINBROK = 0.35 WHERE CLIENTID = 'C1' AND BILLNO LIKE 'OPTDLY%'");
        sql("UPDATE " + t("FOBILL") + " SET TOTMINBROK = 0.15 WHERE CLIENTID = 'C1' AND BILLNO LIKE 'FDLY%'");
    }
    // The lines of the file without the printer codes that open and close it.
    static QStringList noteLines(const QString& name) {
        QStringList lines = fileLines(reportPath());
        if (name == "VESKA") {
            lines.removeFirst();
            lines.removeLast();
        }
        if (name == "ULMA") {
            lines.first().remove(QChar(15));
            lines.last().remove(QChar(18));
            if (lines.last().isEmpty()) lines.removeLast();
        }
        return lines;
    }
    static QString r(const QString& text, int width) { return text.rightJustified(width); }
    static int lineWith(const QStringList& lines, const QString& text, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text)) return i;
        return -1;
    }
};

const char* const kMembers[] = {"NOVIK", "OSTRA", "RUVAN", "SALTIN", "ULMA", "jorvina", "VESKA"};

TEST_F(Wide, EveryMemberWritesItsGoldenNotes) {
    wideCompany();
    for (const char* name : kMembers) {
        scripts_.clear();
        const notes::RunOutcome r = run(name);
        EXPECT_EQ(r.notes, 5) << name;
        expectGolden(reportPath(), QString(name).toLower() + ".txt");
        const bool prints = QString(name) == "RUVAN" || QString(name) == "SALTIN";
        EXPECT_EQ(scripts_, prints ? QStringList{"printcont"} : QStringList()) << name;
    }
    EXPECT_EQ(messages_, static_cast<int>(std::size(kMembers)));
}

// Trade counts around the page's capacity: where the rule and the totals fall (page, body line),
// the blank lines after the totals, and every page's length with its form-feed line.
TEST_F(Wide, PageBreaksByTradeCount) {
    struct Member {
        int top;    // header lines of a page
        int foot;   // lines after the body, the form-feed line included
        int page;   // a page's lines
        int last;   // the note's last page's lines
    };
    const QHash<QString, Member> members{
        {"NOVIK", {18, 8, 42, 42}},
        {"OSTRA", {18, 10, 44, 44}},
        {"RUVAN", {13, 12, 43, 43}},
        {"SALTIN", {12, 1, 33, 34}},
        {"ULMA", {14, 6, 36, 37}},
        {"jorvina", {18, 9, 43, 43}},
        {"VESKA", {12, 7, 35, 35}},
    };
    struct Case {
        const char* member;
        int trades, pages, rulePage, ruleLine, totalsPage, totalsLine, fill;
    };
    const Case cases[] = {
        {"NOVIK", 14, 1, 1, 15, 1, 16, 0},
        {"NOVIK", 15, 2, 1, 16, 2, 1, 15},
        {"NOVIK", 16, 2, 2, 1, 2, 2, 14},
        {"OSTRA", 15, 2, 1, 16, 2, 1, 15},
        {"OSTRA", 16, 2, 2, 1, 2, 2, 14},
        {"RUVAN", 16, 1, 1, 17, 1, 18, 0},
        {"RUVAN", 17, 2, 1, 18, 2, 1, 17},
        {"RUVAN", 18, 2, 2, 1, 2, 2, 16},
        {"SALTIN", 18, 1, 1, 19, 1, 20, 0},
        {"SALTIN", 19, 2, 1, 20, 2, 1, 19},
        {"SALTIN", 20, 2, 2, 1, 2, 2, 18},
        {"ULMA", 14, 1, 1, 15, 1, 16, 0},
        {"ULMA", 15, 2, 1, 16, 2, 1, 15},
        {"ULMA", 16, 2, 2, 1, 2, 2, 14},
        {"jorvina", 14, 1, 1, 15, 1, 16, 0},
        {"jorvina", 15, 2, 1, 16, 2, 1, 15},
        {"jorvina", 16, 2, 2, 1, 2, 2, 14},
        {"VESKA", 14, 1, 1, 15, 1, 16, 0},
        {"VESKA", 15, 2, 1, 16, 2, 1, 15},
        {"VESKA", 16, 2, 2, 1, 2, 2, 14},
    };
    client("C9", "Delta");
    contract("C9", kDay, "NSE/FO9", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.trades));
        const Member& m = members[c.member];
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 1; i <= c.trades; ++i) trade({.client = "C9", .tradeNo = i, .qty = i % 2 ? 10 : -10});
        run(c.member);
        const QStringList lines = noteLines(c.member);
        // Pages end at their form-feed lines, which they include.
        QList<QStringList> p{{}};
        for (const QString& l : lines) {
            p.last() << l;
            if (l == "\f") p << QStringList();
        }
        if (p.last().isEmpty()) p.removeLast();
        ASSERT_EQ(p.size(), c.pages);
        for (int i = 0; i + 1 < p.size(); ++i) EXPECT_EQ(p[i].size(), m.page) << "page " << i + 1;
        EXPECT_EQ(p.last().size(), m.last);
        auto bodyLine = [&](int page, const QString& text) {
            for (int i = 0; i < p[page - 1].size(); ++i)
                if (p[page - 1][i].startsWith(text)) return i - m.top + 1;
            return -1;
        };
        EXPECT_EQ(bodyLine(c.rulePage, "  ---"), c.ruleLine);
        const int totals = lineWith(p[c.totalsPage - 1], "STT Amount");
        EXPECT_EQ(totals - m.top + 1, c.totalsLine);
        const QString lastTotals = p.last()[lineWith(p.last(), "Net Total")];
        const int after = static_cast<int>(p.last().indexOf(lastTotals)) + 1;
        const QStringList fill = p.last().mid(after, p.last().size() - m.foot - after);
        EXPECT_EQ(fill, QStringList(c.fill, QString()));
    }
}

TEST_F(Wide, TradeLinesAndTotals) {
    wideCompany();
    // NOVIK: C1's sale of 50 at 20.25 (brokerage 1.5, service tax 0.1854), every field in its columns.
    run("NOVIK");
    QStringList lines = noteLines("NOVIK");
    const int sale = lineWith(lines, "9002");
    ASSERT_GE(sale, 0);
    EXPECT_EQ(lines[sale], r("9002", 15) + r("10:15:00", 9) + r("2", 12) + r("10:15:00", 14) + "   " + QString("OPTSTKINFY27JUN2013 CE 150") +
                               QString(9, ' ') + r("50", 10) + r("20.25", 11) + r("1012.50", 16) + r("1.50", 11) + r("20.25", 12) +
                               r("0.19", 11) + r("1011.00", 21));
    // A buy shows its quantity in the purchase column; a 16-digit order number is not cut and
    // moves the rest of the line one column to the right.
    const int buy = lineWith(lines, "1234567890123456");
    ASSERT_GE(buy, 0);
    EXPECT_EQ(lines[buy].mid(80, 19), r("100", 9) + QString(10, ' '));
    EXPECT_TRUE(lines[buy].endsWith(r("1234.50", 12) + r("1.48", 11) + r("123462.00", 21)));
    // The day's option and futures charges together (1.10 + 0.40), the daily bills' service tax
    // (3.21 + 1.00, not the expiry bill's), the day's net.
    const int totals = lineWith(lines, " STT Amount ", buy);
    ASSERT_GT(totals, buy);
    EXPECT_EQ(lines[totals], " STT Amount " + r("12.50", 10) + " Transaction Charges " + r("1.50", 8) + "  Stamp Duty  " + r("2.00", 8) +
                                 "  Service Tax  " + r("4.21", 8) + "  Total Purchase " + "-126465.00" + "  Total Sale  " +
                                 r("1011.00", 9) + " Net Total " + r("-250.75", 9));
    // A note without trades or bills: zeros, the purchase total with its "-".
    const int zero = lineWith(lines, " STT Amount ", lineWith(lines, "Zero Ltd"));
    EXPECT_EQ(lines[zero], " STT Amount " + r("0.00", 10) + " Transaction Charges " + r("0.00", 8) + "  Stamp Duty  " + r("0.00", 8) +
                               "  Service Tax  " + r("0.00", 8) + "  Total Purchase " + r("-0.00", 9) + "  Total Sale  " + r("0.00", 9) +
                               " Net Total " + r("0.00", 9));
    // The header: the contract number on the fourth address line and the date, both from column 146; the foot.
    const int code = lineWith(lines, "     C1 ");
    ASSERT_GE(code, 0);
    EXPECT_EQ(lines[code + 5], "     " + QString("West").leftJustified(120) + QString(20, ' ') + "NSE/FO2");
    EXPECT_EQ(lines[code + 7], QString(145, ' ') + kDay.toString("dd-MM-yyyy"));
    const int foot = lineWith(lines, "RirErez", totals);
    EXPECT_EQ(lines.mid(foot, 3), QStringList({QString(122, ' ') + "RirErez", QString(122, ' ') + kDay.toString("dd-MM-yyyy"), "\f"}));
}

// OSTRA's order number: a longer one prints the 8 characters before its last, right-justified
// in 11 columns; one of 8 or fewer prints whole; none prints blanks.
TEST_F(Wide, OstraOrderNumberIsTheEightCharactersBeforeTheLast) {
    wideCompany();
    const struct {
        const char* orderNo;  // null: none
        const char* printed;
    } cases[] = {
        {"1234567890123456", "89012345"},
        {"123456789", "12345678"},
        {"12345678", "12345678"},
        {"1234", "1234"},
        {nullptr, ""},
    };
    // Trade 1's line: its order time, trade number and trade time follow the order number.
    const QString after = r("10:15:00", 10) + r("1", 12) + r("10:15:00", 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderNo ? c.orderNo : "null");
        sql("UPDATE " + t("SLBTRNMAST") + " SET ORDERNO = ?::numeric WHERE TRADENO = 1", {c.orderNo ? QVariant(c.orderNo) : QVariant()});
        run("OSTRA");
        const QStringList lines = noteLines("OSTRA");
        QStringList starts;
        for (const QString& l : lines)
            if (l.mid(11, after.size()) == after) starts << l.left(11);
        EXPECT_EQ(starts, QStringList{r(c.printed, 11)});
    }
}

// What the other members print differently from NOVIK.
TEST_F(Wide, MemberLines) {
    wideCompany();
    const QString day = kDay.toString("dd-MM-yyyy");

    // OSTRA: of a 16-digit order number the 8th to the 15th digit, "BUY" or "SELL" and one
    // quantity, no net price; the contract number and date from column 156; the foot's date at
    // column 6.
    run("OSTRA");
    QStringList lines = noteLines("OSTRA");
    const int buy = lineWith(lines, "   89012345");
    ASSERT_GE(buy, 0);
    EXPECT_TRUE(lines[buy].startsWith("   89012345" + r("10:15:00", 10) + r("1", 12) + r("10:15:00", 12) + "     OPTSTKINFY27JUN2013 CE " +
                                      QString(8, ' ') + "BUY   " + r("100", 9) + r("1234.50", 18) + r("123450.00", 15) + r("12.00", 13) +
                                      r("1.48", 11) + r("123462.00", 22)))
        << lines[buy].toStdString();
    EXPECT_EQ(lines[buy + 1].mid(73, 23), QString(8, ' ') + "SELL  " + r("50", 9));
    int code = lineWith(lines, "     C1 ");
    EXPECT_EQ(lines[code + 5], "     " + QString("West").leftJustified(120) + QString(30, ' ') + "NSE/FO2");
    EXPECT_EQ(lines[code + 7], QString(155, ' ') + day);
    int foot = lineWith(lines, "\f", buy) - 1;
    EXPECT_EQ(lines[foot], "     " + day);
    EXPECT_EQ(lines.mid(foot - 8, 8), QStringList(8, QString()));

    // RUVAN: the client code opens the file and every page; the PAN and the installation's
    // grievance address; no service tax on the trade line; the foot's date at column 1.
    run("RUVAN");
    lines = noteLines("RUVAN");
    EXPECT_EQ(lines[0], QString(10, ' ') + "C3        ");
    code = lineWith(lines, QString(10, ' ') + "C1 ");
    EXPECT_EQ(lines.mid(code, 10),
              QStringList({QString(10, ' ') + "C1        ", "", QString(10, ' ') + QString("Alpha Traders").leftJustified(141) + "NSE/FO2",
                           QString(10, ' ') + QString("4 Hill Road").leftJustified(141) + day,
                           QString(10, ' ') + QString("Bandra").leftJustified(120), QString(52, ' '),
                           QString(10, ' ') + QString("West").leftJustified(120),
                           QString(10, ' ') + "Pan No.  " + QString("ABCPS1234K").leftJustified(70),
                           QString(62, ' ') + "Investor Grievances : grievance@firm.in", ""}));
    EXPECT_EQ(lines[lineWith(lines, "Pan No.", lineWith(lines, "     C0 "))], QString(10, ' ') + "Pan No.  " + QString(70, ' '));
    const int sale = lineWith(lines, "9002", code);
    EXPECT_EQ(lines[sale], QString("9002").leftJustified(10) + QString("10:15:00").leftJustified(11) + QString("2").leftJustified(10) +
                               QString("10:15:00").leftJustified(12) + "OPTSTKINFY27JUN2013 " + QString(13, ' ') + r("50", 11) +
                               r("20.25", 16) + r("1012.50", 15) + r("1.50", 14) + r("20.25", 11) + r("1011.00", 15));
    EXPECT_EQ(lines[lineWith(lines, " STT Amount ", code)],
              " STT Amount " + r("12.50", 8) + " Transaction Charges " + r("1.50", 8) + " Stamp Duty " + r("2.00", 8) + " Service Tax " +
                  r("4.21", 8) + "  Total Purchase " + "-126465.00" + "  Total Sale " + r("1011.00", 10) + "  Net Total " + r("-250.75", 10));
    foot = lineWith(lines, "\f", code) - 1;
    EXPECT_EQ(lines[foot], day);
    EXPECT_EQ(lines.mid(foot - 10, 10), QStringList(10, QString()));
}

// SALTIN's header with the compliance officer, read once from the installation's parameters.
TEST_F(Wide, ComplianceOfficer) {
    wideCompany();
    // The suite's other tests read the installation's one parameters row.
    sql("CREATE TEMP TABLE saved_parameters AS SELECT * FROM " + t("PARAMETERS"));
    struct Restore {
        ~Restore() {
            sql("DELETE FROM " + t("PARAMETERS"));
            sql("INSERT INTO " + t("PARAMETERS") + " SELECT * FROM saved_parameters");
            sql("DROP TABLE saved_parameters");
        }
    } restore;
    const QString day = kDay.toString("dd-MM-yyyy");
    const QString gap = QString(30, ' ') , ten = QString(10, ' ');
    run("SALTIN");
    QStringList lines = noteLines("SALTIN");
    EXPECT_EQ(lines[0], "C3        ");
    int code = lines.indexOf("C1        ");
    ASSERT_GE(code, 0);
    // The officer's name and e-mail after their labels; the missing mobile number leaves its columns blank.
    EXPECT_EQ(lines.mid(code + 1, 11),
              QStringList({QString("Alpha Traders").leftJustified(151), QString("4 Hill Road").leftJustified(50),
                           QString("Bandra").leftJustified(50) + gap + "C1        " + ten +
                               QString("Compliance Officer Name : S. Rao").leftJustified(50),
                           QString(50, ' ') + gap + "NSE/FO2   " + ten + QString(50, ' '),
                           QString("West").leftJustified(50) + gap + day + ten +
                               QString("Compliance Email Address : comp@firm.in").leftJustified(50),
                           "", "", "", "", "", ""}));
    const int sale = lineWith(lines, "9002", code);
    EXPECT_EQ(lines[sale], QString("9002").leftJustified(15) + r("10:15:00", 9) + r("2", 10) + r("10:15:00", 10) + "   " +
                               "OPTSTKINFY27JUN2013 CE 150" + r("SELL", 15) + r("50", 10) + r("20.25", 15) + r("1012.50", 16) +
                               r("1.50", 11) + r("20.25", 12));
    EXPECT_TRUE(lines[sale - 1].contains(r("BUY", 15) + r("100", 10)));
    const int totals = lineWith(lines, " STT Amount ", code);
    EXPECT_EQ(lines.mid(totals - 1, 4),
              QStringList({"  " + QString(139, '-'),
                           " STT Amount " + r("12.50", 10) + "     Transaction Charges " + r("1.50", 8) + "  Stamp Duty  " + r("2.00", 8) +
                               "  Service Tax  " + r("4.21", 8),
                           " Total Purchase " + QString("-126465.00") + "  Total Sale  " + r("1011.00", 9) + " Net Total " + r("-250.75", 9),
                           ""}));

    // A longer value is cut to 42 characters after its label; a second parameters row repeats no
    // note; without a row the notes print with blank compliance texts.
    sql("UPDATE " + t("PARAMETERS") + " SET COMP_OFF_EMAIL = ?", {QString(42, 'e') + "@toolong"});
    sql("INSERT INTO " + t("PARAMETERS") + " SELECT * FROM " + t("PARAMETERS"));
    sql("UPDATE " + t("PARAMETERS") + " SET COMP_OFF_NAME = 'Other' WHERE ctid = (SELECT max(ctid) FROM " + t("PARAMETERS") + ")");
    EXPECT_EQ(run("SALTIN").notes, 5);
    lines = noteLines("SALTIN");
    EXPECT_EQ(lines.count("C1        "), 1);
    EXPECT_EQ(lines.filter("Compliance Officer Name : ").size(), lines.count("\f"));  // once a page
    code = lines.indexOf("C1        ");
    EXPECT_EQ(lines[code + 5], QString("West").leftJustified(50) + gap + day + ten + "Compliance Email Address : " + QString(42, 'e'));
    sql("DELETE FROM " + t("PARAMETERS"));
    EXPECT_EQ(run("SALTIN").notes, 5);
    lines = noteLines("SALTIN");
    code = lines.indexOf("C1        ");
    EXPECT_EQ(lines[code + 3], QString("Bandra").leftJustified(50) + gap + "C1        " + ten + QString(50, ' '));
    EXPECT_EQ(lines.filter("Compliance").size(), 0);
}

// ULMA: condensed print around the file, the officer with the client's city and pin, the
// contract-type box, and the charges of the day's bills.
TEST_F(Wide, UlmaBillsAndContractTypes) {
    wideCompany();
    const QString day = kDay.toString("dd-MM-yyyy");
    run("ULMA");
    const QByteArray bytes = readFile(reportPath());
    EXPECT_TRUE(bytes.startsWith("\x0f\r\n\r\n     C3 "));
    EXPECT_TRUE(bytes.endsWith("\f\r\n\x12"));
    QStringList lines = noteLines("ULMA");
    const int code = lines.indexOf("     C1        ");
    ASSERT_GE(code, 0);
    const QString five(5, ' ');
    EXPECT_EQ(lines.mid(code + 1, 5),
              QStringList({five + QString("Alpha Traders").leftJustified(114),
                           five + QString("4 Hill Road").leftJustified(42) + five + QString("Compliance Officer Name : S. Rao").leftJustified(97) +
                               "NSE/FO2",
                           five + QString("Bandra").leftJustified(42) + QString(5 + 67, ' '),
                           five + QString(9, ' ') + five + QString("Mumbai").leftJustified(28) + five +
                               QString("Compliance Email Address : comp@firm.in").leftJustified(97) + day,
                           five + QString("West").leftJustified(9) + five + "400050    "}));
    // The day's option and futures bills: transaction charges 1.10 + 0.40, processing 0.35 + 0.15,
    // service tax 3.21 + 1.00.
    const int totals = lineWith(lines, "STT Amount", code);
    EXPECT_EQ(lines.mid(totals, 2),
              QStringList({"          STT Amount         " + r("12.50", 10) + "       Transaction Charges " + r("1.50", 9) +
                               "           Stamp Duty  " + r("2.00", 9) + "          Service Tax   " + r("4.21", 9),
                           "          Processing Charges " + r("0.50", 10) + "       Total Purchase      " + "-126465.00" +
                               "           Total Sale  " + r("1011.00", 9) + "          Net Total  " + r("-250.75", 9)}));
    const int sale = lineWith(lines, "9002", code);
    EXPECT_EQ(lines[sale], r("9002", 15) + r("10:15:00", 9) + r("2", 12) + r("10:15:00", 15) + "   " + "OPTSTKINFY27JUN2013 CE 150" +
                               QString(9, ' ') + r("50", 10) + r("20.25", 12) + r("1012.50", 16) + r("1.50", 11) + r("20.25", 13) +
                               r("0.19", 10) + r("1011.00", 21));

    // The Contract Type box: "Normal" takes the clients without a type or with a blank one.
    notes::ContractNoteFilter f = range();
    f.contractType = "Normal";
    EXPECT_EQ(run("ULMA", f).notes, 4);
    EXPECT_EQ(noteLines("ULMA").indexOf("     C2        "), -1);
    f.contractType = "Digital";
    EXPECT_EQ(run("ULMA", f).notes, 1);
    EXPECT_GE(noteLines("ULMA").indexOf("     C2        "), 0);
    // No contract: the two printer codes alone.
    f.dateFrom = f.dateTo = kDay.addDays(1).toString("dd-MM-yyyy");
    EXPECT_EQ(run("ULMA", f).notes, 0);
    EXPECT_EQ(readFile(reportPath()), QByteArray("\x0f\x12"));
}

// jorvina's and VESKA's STT of each sale at 0.017 per cent, none on a buy or on exercise, assignment and
// closing trades; their headers and feet.
TEST_F(Wide, JorvinaAndVeskaTradeStt) {
    const QString day = kDay.toString("dd-MM-yyyy");
    client("C8", "Eta");
    contract("C8", kDay, "NSE/FO8", 8);
    trade({.client = "C8", .tradeNo = 1, .qty = -200, .price = "50", .brok = "0"});
    trade({.client = "C8", .tradeNo = 2, .qty = 200, .price = "50", .brok = "0"});
    trade({.client = "C8", .tradeNo = 3, .qty = -200, .price = "50", .brok = "0", .status = "EX"});
    trade({.client = "C8", .tradeNo = 4, .qty = -200, .price = "50", .brok = "0", .status = "CL"});
    stt("C8", "9.99");
    run("jorvina");
    const QStringList lines = noteLines("jorvina");
    const int first = lineWith(lines, "9001");
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[first], r("9001", 13) + r("10:15:00", 13) + r("1", 13) + r("10:15:00", 17) + QString(7, ' ') + "OPTSTKINFY27JUN2013 CE 150" +
                                QString(12, ' ') + r("200", 12) + r("50.00", 14) + r("10000.00", 14) + r("0.00", 17) + r("50.00", 13) +
                                r("0.00", 13) + r("1.70", 10) + r("10000.00", 13));
    EXPECT_EQ(lines[first + 1].mid(184, 10), r("0.00", 10));
    EXPECT_EQ(lines[first + 2].mid(39, 17), r("EX", 17));
    EXPECT_EQ(lines[first + 2].mid(184, 10), r("0.00", 10));
    EXPECT_EQ(lines[first + 3].mid(184, 10), r("0.00", 10));
    // The totals keep the day's STT of the statement.
    EXPECT_EQ(lines[first + 5].left(26), "    STT Amount  " + r("9.99", 10));
    const int code = lines.indexOf(QString(5, ' ') + "C8        ");
    EXPECT_EQ(lines[code + 5], "     " + QString("West").leftJustified(120) + QString(49, ' ') + "NSE/FO8");
    EXPECT_EQ(lines[code + 7], QString(174, ' ') + day);
    const int foot = lineWith(lines, "Doduro");
    EXPECT_EQ(lines.mid(foot - 6, 9), QStringList({"", "", "", "", "", "", QString(138, ' ') + "Doduro", QString(138, ' ') + day, "\f"}));

    // VESKA: the same fields after three blanks without the net price; the contract number and
    // date on the code and name lines; a foot of blank lines; condensed print on the first and
    // last lines.
    run("VESKA");
    const QStringList file = fileLines(reportPath());
    EXPECT_EQ(file.first(), QString(QChar(15)));
    EXPECT_EQ(file.last(), QString(QChar(18)));
    EXPECT_EQ(file.mid(1, 5), QStringList({"", "", "", "     C8        " + QString(159, ' ') + "NSE/FO8",
                                           "     " + QString("Eta").leftJustified(141) + QString(28, ' ') + day}));
    const int sale = lineWith(file, "9001");
    EXPECT_EQ(file[sale], "   " + r("9001", 13) + r("10:15:00", 13) + r("1", 13) + r("10:15:00", 17) + QString(7, ' ') +
                              "OPTSTKINFY27JUN2013 CE 150" + QString(12, ' ') + r("200", 12) + r("50.00", 14) + r("10000.00", 17) +
                              r("0.00", 14) + r("0.00", 13) + r("1.70", 10) + r("10000.00", 20));
    const int ff = static_cast<int>(file.indexOf("\f"));
    EXPECT_EQ(file.mid(ff - 6, 6), QStringList(6, QString()));
    EXPECT_EQ(ff, 35);  // the first page: 35 lines after the opening code
    // No contract: the two code lines alone.
    notes::ContractNoteFilter f = range();
    f.dateFrom = f.dateTo = kDay.addDays(1).toString("dd-MM-yyyy");
    run("VESKA", f);
    EXPECT_EQ(readFile(reportPath()), QByteArray("\x0f\r\n\x12\r\n"));
}

}  // namespace
