// The 130-column layouts: each written from one small company and compared with its golden
// report.txt, their page breaks by trade count, and the cases the run mends.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "contfo_fixture.h"

namespace {

using namespace contfotest;

TEST_F(Contfo, EveryLayoutWritesItsGoldenNotes) {
    company();
    const char* layouts[] = {"PELLO", "FARSO", "KAPRO", "LUMBO", "GRENTA", "HLV", "KEZ", "Quintaro", "TALVO", "VARDO", "YARNEL", "WriteFile"};
    for (const char* name : layouts) {
        scripts_.clear();
        const notes::RunOutcome r = run(name);
        EXPECT_EQ(r.notes, 5) << name;  // C3 twice: one note per exchange
        expectGolden(reportPath(), QString(name).toLower() + ".txt");
        const QString script = QString(name) == "KAPRO" ? QString() : QString(name) == "WriteFile" ? "print" : "printcont";
        EXPECT_EQ(scripts_, script.isEmpty() ? QStringList() : QStringList{script}) << name;
    }
    EXPECT_EQ(messages_, static_cast<int>(std::size(layouts)));
}

TEST_F(Contfo, MendedCasesOfTheRun) {
    company();
    run("PELLO");
    QStringList lines = fileLines(reportPath());
    auto lineWith = [&](const QString& text, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text)) return i;
        return -1;
    };
    // C1's day has option and futures trades: both charges (1.10 + 0.40), whatever the last row.
    const int alpha = lineWith("Alpha Traders");
    const int charges = lineWith("(-)Transaction Charges", alpha);
    ASSERT_GT(charges, alpha);
    EXPECT_TRUE(lines[charges].endsWith("(-)Transaction Charges" + QString(15, ' ') + "1.50")) << lines[charges].toStdString();
    EXPECT_TRUE(lines[charges + 1].endsWith("(-)Service Tax" + QString(23, ' ') + "4.21")) << "FDLY and OPTDLY bills";
    // The note without bills prints 0.00.
    const int zero = lineWith("(-)Service Tax", lineWith("Zero Ltd"));
    EXPECT_TRUE(lines[zero].endsWith("(-)Service Tax" + QString(23, ' ') + "0.00"));
    // A trade without a security name prints blanks there, and the notes after it follow.
    const int beta = lineWith("Beta & Co");
    const int blank = lineWith(" 9105 ", beta);
    ASSERT_GT(blank, beta);
    EXPECT_EQ(lines[blank].mid(63, 27), QString(27, ' '));
    EXPECT_GT(lineWith("Gamma Investments", beta), beta);

    // Two exchanges of one day: two notes, each with its own trade and bills.
    run("HLV");
    lines = fileLines(reportPath());
    const int nfo = lineWith("NSE/FO4"), bfo = lineWith("BSE/FO1");
    ASSERT_GE(nfo, 0);
    ASSERT_GE(bfo, 0);
    const QString nfoNote = lines.mid(nfo, bfo > nfo ? bfo - nfo : lines.size() - nfo).join('\n');
    const QString bfoNote = lines.mid(bfo, nfo > bfo ? nfo - bfo : lines.size() - bfo).join('\n');
    EXPECT_TRUE(nfoNote.contains("9300") && !nfoNote.contains("9301"));
    EXPECT_TRUE(bfoNote.contains("9301") && !bfoNote.contains("9300"));
    EXPECT_TRUE(nfoNote.contains("(-)Service Tax" + QString(23, ' ') + "4.44"));
    EXPECT_TRUE(bfoNote.contains("(-)Service Tax" + QString(23, ' ') + "7.77"));
    // The day's net of the client's posted entries.
    const int alphaNet = lineWith("Net Total", lineWith("Alpha Traders"));
    EXPECT_TRUE(lines[alphaNet].endsWith("Net Total" + QString(13, ' ') + "   -250.75")) << lines[alphaNet].toStdString();

    // KAPRO: a 16-digit order number prints its last 8; its foot carries the firm's place.
    run("KAPRO");
    lines = fileLines(reportPath());
    const int kapro = lineWith("   90123456");
    ASSERT_GE(kapro, 0);
    EXPECT_TRUE(lines[kapro].startsWith("   90123456"));
    EXPECT_GE(lineWith("   PUNE"), 0);
    // LUMBO: the member's PAN from the firm's parameters.
    run("LUMBO");
    lines = fileLines(reportPath());
    EXPECT_GE(lineWith("Company PAN No. AAACV1234F"), 0);
}

// Trade counts and where the rule falls: the page it stands on and its line in that page's body.
// Every page of a note has the same length (FARSO fills its last page to 16 lines instead).
TEST_F(Contfo, PageBreaksByTradeCount) {
    struct Case {
        const char* layout;
        int trades, pages, rulePage, ruleLine;
    };
    const Case cases[] = {
        {"PELLO", 11, 1, 1, 12},  {"PELLO", 12, 2, 1, 13},  {"PELLO", 13, 2, 1, 14},  {"PELLO", 16, 2, 1, 17},
        {"PELLO", 17, 2, 2, 1},   {"FARSO", 7, 1, 1, 8},    {"FARSO", 8, 1, 1, 9},    {"FARSO", 13, 2, 1, 14},
        {"FARSO", 14, 2, 2, 1},   {"KAPRO", 10, 1, 1, 11},  {"KAPRO", 11, 2, 1, 12},  {"KAPRO", 15, 2, 1, 16},
        {"KAPRO", 16, 2, 2, 1},   {"LUMBO", 11, 1, 1, 12},  {"LUMBO", 12, 2, 1, 13},  {"LUMBO", 17, 2, 1, 18},
        {"LUMBO", 18, 2, 2, 1},   {"LUMBO", 36, 3, 3, 1},   {"GRENTA", 14, 1, 1, 15}, {"GRENTA", 15, 2, 1, 16},
        {"GRENTA", 19, 2, 1, 20}, {"GRENTA", 20, 2, 2, 1},  {"GRENTA", 40, 3, 3, 1},  {"HLV", 12, 2, 1, 13},
        {"HLV", 17, 2, 1, 18},    {"HLV", 18, 2, 2, 1},
    };
    // Lines above the body: the first page's, then the later pages'.
    const QHash<QString, std::pair<int, int>> tops{{"PELLO", {13, 13}}, {"FARSO", {13, 15}}, {"KAPRO", {13, 13}},
                                                   {"LUMBO", {15, 15}}, {"GRENTA", {15, 15}}, {"HLV", {16, 16}}};
    client("C9", "Delta");
    contract("C9", kDay, "NSE/FO9", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.trades));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 1; i <= c.trades; ++i) trade({.client = "C9", .tradeNo = i, .qty = i % 2 ? 10 : -10});
        run(c.layout);
        QStringList lines = fileLines(reportPath());
        if (QString(c.layout) == "PELLO") {
            ASSERT_EQ(lines.value(0), "");  // the blank line that opens the file
            lines.removeFirst();
        }
        const QList<QStringList> p = pages(lines);
        ASSERT_EQ(p.size(), c.pages);
        const int top = c.rulePage == 1 ? tops[c.layout].first : tops[c.layout].second;
        EXPECT_EQ(p[c.rulePage - 1].indexOf(kRule) - top + 1, c.ruleLine);
        if (QString(c.layout) != "FARSO")
            for (const QStringList& page : p) EXPECT_EQ(page.size(), p[0].size());
        else  // the last page's body: 14 when the counter ended at 14, else filled to 16
            EXPECT_EQ(p.last().size() - (c.pages == 1 ? tops["FARSO"].first : tops["FARSO"].second), c.trades == 8 ? 14 : 16);
    }
    // HLV numbers its pages.
    run("HLV");
    const QList<QStringList> p = pages(fileLines(reportPath()));
    EXPECT_TRUE(p[1][6].contains("Page No :     2")) << p[1][6].toStdString();
}

// The two-sided notes: the trade count and where the rule falls; the last page's body is 18
// lines (KEZ: the totals and levy lines counted as one) or 16 (Quintaro).
TEST_F(Contfo, TwoSidedPageBreaksByTradeCount) {
    struct Case {
        const char* layout;
        int trades, pages, rulePage, ruleLine;
    };
    QList<Case> cases;
    for (int t = 0; t <= 15; ++t) cases << Case{"KEZ", t, t <= 10 ? 1 : 2, 1, t + 1};
    for (int t = 10; t <= 15; ++t) cases << Case{"Quintaro", t, t <= 10 ? 1 : 2, 1, t + 1};
    cases << Case{"KEZ", 16, 2, 2, 1} << Case{"Quintaro", 16, 2, 2, 1};
    client("C9", "Delta");
    contract("C9", kDay, "NSE/FO9", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.trades));
        const bool kez = QString(c.layout) == "KEZ";
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 1; i <= c.trades; ++i) trade({.client = "C9", .tradeNo = i, .qty = i % 2 ? 10 : -10});
        run(c.layout);
        const QList<QStringList> p = pages(fileLines(reportPath()));
        ASSERT_EQ(p.size(), c.pages);
        const int firstTop = 16, laterTop = kez ? 15 : 16, foot = kez ? 2 : 0;
        EXPECT_EQ(p[c.rulePage - 1].indexOf(kRule) - (c.rulePage == 1 ? firstTop : laterTop) + 1, c.ruleLine);
        EXPECT_EQ(p.last().size(), (c.pages == 1 ? firstTop : laterTop) + (kez ? 18 : 16) + foot);
        if (c.pages == 2) {
            EXPECT_EQ(p[0].size(), firstTop + 16 + foot);
        }
        // Quintaro's page top after a break at its purchase totals has a line 12 of 41 blanks.
        if (!kez && c.pages == 2) {
            EXPECT_EQ(p[1][11], QString(c.trades == 11 ? 41 : 91, ' '));
        }
    }
}

TEST_F(Contfo, TwoSidedLinesAndLevies) {
    company();
    sql("UPDATE " + t("PARA") + " SET STAXPER = 12.5");
    run("Quintaro");
    QStringList lines = fileLines(reportPath());
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].startsWith("1234567890123456")) at = i;
    ASSERT_GE(at, 0);
    const QString buy = lines[at];
    EXPECT_EQ(buy.mid(43, 14), QString(11, ' ') + "100");
    EXPECT_EQ(buy.mid(57, 13), QString(6, ' ') + "1234.50");
    EXPECT_EQ(buy.mid(70, 10), QString(5, ' ') + "12.00");
    EXPECT_EQ(buy.mid(80, 12), QString(8, ' ') + "1.50");
    EXPECT_EQ(buy.mid(92, 20), QString(11, ' ') + "123462.00");
    EXPECT_EQ(buy.mid(184), QString(78, ' '));
    EXPECT_TRUE(lines.join('\n').contains(" PAN No. AAACV1234F"));

    // KEZ: the levy lines under the totals (the sums of the day's two bills), their amounts moving with the caption's length; no
    // caption gives the amounts at columns 97 and 140.
    run("KEZ");
    lines = fileLines(reportPath());
    const int tax1 = lines.indexOf(QString(68, ' ') + "(-)Clearing Fee" + QString(25, ' ') + RPAD("0.50") + QString(5, ' ') +
                                   "(-)Stax on  Clearing Fee" + QString(16, ' ') + RPAD("0.06"));
    ASSERT_GE(tax1, 0);
    EXPECT_EQ(lines[tax1 + 1], QString(68, ' ') + "(-)" + QString(25, ' ') + RPAD("1.00") + QString(5, ' ') + "(-)Stax on  " +
                                   QString(16, ' ') + RPAD("0.12"));
    EXPECT_TRUE(lines[tax1 - 2].contains("(-)Transaction Charges" + QString(15, ' ') + "1.50"));
}

// The layouts closed by the rule and totals alone and those with their own frames: the trade
// count, the page and body line of a marking line, and every page at its length.
TEST_F(Contfo, OwnFramesPageBreaksByTradeCount) {
    struct Frame {
        QString anchor;  // the start of a header line found once a page
        int bodyOffset;  // lines from the anchor to the first body line
        int page;        // lines from one anchor to the next
        QString marker;  // the start of the line whose place is checked
        std::function<int(int pages, bool full)> total;  // the file's lines
    };
    const QString rule = kRule;
    const QHash<QString, Frame> frames{
        // 2 blank lines open the file; a note's first page has 1 blank line above its block, later ones 2.
        {"TALVO", {QString(17, ' ') + "C9 ", 14, 45, rule, [](int p, bool) { return 2 + 44 + (p - 1) * 45; }}},
        // 33-line pages; the form-feed line after the last, none when its body is full.
        {"VARDO", {QString(15, ' ') + "Delta", 13, 33, rule, [](int p, bool full) { return p * 33 + (full ? 0 : 1); }}},
        // 32-line pages, the last closed by the form-feed line.
        {"YARNEL", {"  PAN No.-", 7, 32, QString(11, ' ') + "Client Net", [](int p, bool) { return p * 32 + 1; }}},
        // 72-line pages, the file's first 65.
        {"WriteFile", {QString(11, ' ') + "C9 ", 11, 72, QString(25, ' ') + "Total Purchase", [](int p, bool) { return 65 + (p - 1) * 72; }}},
    };
    struct Case {
        const char* layout;
        int trades, pages, markerPage, markerLine;
        bool full = false;
    };
    const Case cases[] = {
        {"TALVO", 16, 1, 1, 17},      {"TALVO", 17, 2, 1, 18},     {"TALVO", 18, 2, 1, 19},     {"TALVO", 19, 2, 2, 1},
        {"VARDO", 15, 1, 1, 16, true}, {"VARDO", 16, 2, 1, 17},    {"VARDO", 17, 2, 1, 18},     {"VARDO", 18, 2, 2, 1},
        {"YARNEL", 7, 1, 1, 9},       {"YARNEL", 8, 2, 1, 10},     {"YARNEL", 9, 2, 2, 1},      {"YARNEL", 10, 2, 2, 2},
        {"WriteFile", 24, 1, 1, 29},  {"WriteFile", 25, 2, 1, 30}, {"WriteFile", 26, 2, 1, 31}, {"WriteFile", 27, 2, 2, 1},
        {"WriteFile", 31, 2, 2, 5},
    };
    client("C9", "Delta");
    contract("C9", kDay, "NSE/FO9", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.trades));
        const Frame& f = frames[c.layout];
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 1; i <= c.trades; ++i) trade({.client = "C9", .tradeNo = i, .qty = i % 2 ? 10 : -10, .security = "NIFTY"});
        run(c.layout);
        QStringList lines = fileLines(reportPath());
        QList<int> anchors;
        int marker = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(f.anchor) || lines[i].startsWith("\f" + f.anchor)) anchors << i;
            if (lines[i].startsWith(f.marker)) marker = i;
        }
        ASSERT_EQ(anchors.size(), c.pages);
        EXPECT_EQ(lines.size(), f.total(c.pages, c.full));
        for (int p = 1; p < anchors.size(); ++p) EXPECT_EQ(anchors[p] - anchors[p - 1], f.page);
        EXPECT_EQ(marker - anchors[c.markerPage - 1] - f.bodyOffset + 1, c.markerLine);
        EXPECT_EQ(lines.join("").count('\f'), QString(c.layout) == "TALVO" ? c.pages
                                                : QString(c.layout) == "VARDO"  ? (c.full ? 0 : 1)
                                                : QString(c.layout) == "YARNEL" ? c.pages
                                                                                : 0);
    }
}

TEST_F(Contfo, OwnFramesLinesAndMendedCases) {
    company();
    // TALVO: a 40-character name continues from column 55 on a purchase and 147 on a sale.
    sql("UPDATE " + t("SLBTRNMAST") + " SET SECURITYNAME = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123', STRIKEPRICE = 123456 "
        "WHERE TRADENO IN (1, 2)");
    const QString name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 CE 123456";
    run("TALVO");
    QStringList lines = fileLines(reportPath());
    const int buy = lines.indexOf(QRegularExpression("^ {8}890123456 .*"));
    const int sale = lines.indexOf(QRegularExpression("^ {8}9002 .*"));
    ASSERT_GE(buy, 0);
    ASSERT_GE(sale, 0);
    EXPECT_EQ(lines[buy].mid(51, 16), name40.left(16));
    EXPECT_EQ(lines[buy + 1], QString(54, ' ') + name40.mid(16));
    EXPECT_EQ(lines[sale].mid(143, 16), name40.left(16));
    EXPECT_EQ(lines[sale + 1], QString(146, ' ') + name40.mid(16));

    // YARNEL: each note shows its own client's branch; the group narrows the contracts.
    run("YARNEL");
    lines = fileLines(reportPath());
    auto noteOf = [&](const QString& client) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("UCC:" + client + " ")) return lines.mid(i - 5, 6);
        return QStringList();
    };
    EXPECT_TRUE(noteOf("C2").value(0).endsWith("Branch Two" + QString(90, ' ')));
    EXPECT_TRUE(noteOf("C2").value(3).contains("020 2600 2600"));
    EXPECT_TRUE(noteOf("C1").value(0).endsWith("Head Office" + QString(89, ' ')));
    EXPECT_TRUE(noteOf("C1").value(5).contains("TM PAN NO. : AAACV1234F"));
    sql("INSERT INTO " + t("ACGROUP") + " (GROUPID, CLIENTCD) VALUES ('G1', 'C2')");
    notes::ContractNoteFilter group = range();
    group.group = "G1";
    EXPECT_EQ(run("YARNEL", group).notes, 1);
    sql("DELETE FROM " + t("ACGROUP"));

    // WriteFile: the firm's signatory and place, and the contract's own date under a note
    // without trades.
    run("WriteFile");
    lines = fileLines(reportPath());
    const int zero = lines.indexOf(QRegularExpression("^ {11}C0 .*"));
    ASSERT_GE(zero, 0);
    const int foot = zero + 7 + 4 + 31 + 9;
    EXPECT_EQ(lines.mid(foot, 3), QStringList({QString(121, ' ') + "R. Mehta       ", QString(121, ' ') + "PUNE     ",
                                                QString(121, ' ') + kDay.toString("dd-MM-yyyy")}));
}

}  // namespace
