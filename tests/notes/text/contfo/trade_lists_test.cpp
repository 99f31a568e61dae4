// The trade-list layouts: the stamp-duty family (PRAVEL_NEW, PRAVEL, Qirto) and the family closed
// by the daily bills' levies (MERIDO, WIRLO, ZEMBRA_BFO): golden notes, the stamp-duty source,
// worked lines, page breaks and the cases the run mends.

#include <gtest/gtest.h>

#include "contfo_fixture.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contfo/stamp_duty.h"

namespace {

using namespace contfotest;

QString dots(int n) { return QString(n, '.'); }

// The pages of a file: a form-feed line ends one, a line opened by the form feed begins one.
QList<QStringList> splitPages(const QStringList& lines) {
    QList<QStringList> out{{}};
    for (const QString& l : lines) {
        if (l == "\f") {
            out << QStringList();
        } else if (l.startsWith('\f')) {
            out << QStringList{l.mid(1)};
        } else {
            out.last() << l;
        }
    }
    if (out.last().isEmpty()) out.removeLast();
    return out;
}

// A page below its top lines as one letter a line: T trade, R rule, N Client Net, P purchase,
// S sale, O other charges, L levy line, X totals line, . empty, * anything else.
QString shape(const QStringList& page, int top) {
    QString s;
    for (const QString& l : page.mid(top)) {
        if (l.isEmpty()) s += '.';
        else if (l.contains("INFY")) s += 'T';
        else if (l.startsWith(QString(10, ' ') + "---")) s += 'R';
        else if (l.contains("Client Net")) s += 'N';
        else if (l.contains("Total Purchase") && !l.startsWith(" Sebi")) s += 'P';
        else if (l.contains("Total Sale") && !l.startsWith(" Sebi")) s += 'S';
        else if (l.contains("Other Charges") || l.contains("OTHER Charges")) s += 'O';
        else if (l.startsWith(" STT Amount ")) s += 'L';
        else if (l.startsWith(" Sebi Charges ")) s += 'X';
        else s += '*';
    }
    return s;
}

class TradeLists : public Contfo {
protected:
    // The note of that contract number: its lines from its header to the next note's.
    QStringList note(const QString& contno) {
        const QStringList lines = fileLines(reportPath());
        int from = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(contno)) {
                from = i;
                break;
            }
        if (from < 0) return {};
        int to = from + 1;
        while (to < lines.size() && !lines[to].contains("NSE/FO") && !lines[to].contains("BSE/FO") && !lines[to].contains("SLB/FO") &&
               !lines[to].contains("XX/FO"))
            ++to;
        return lines.mid(from, to - from);
    }
    static QString lineWith(const QStringList& lines, const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text)) return l;
        return {};
    }
};

TEST_F(TradeLists, EveryLayoutWritesItsGoldenNotes) {
    tradeListCompany();
    struct Case {
        const char* layout;
        bool withoutTaxes;
        const char* golden;
        const char* script;
    };
    const Case cases[] = {
        {"PRAVEL_NEW", false, "pravel_new.txt", nullptr}, {"PRAVEL", false, "pravel.txt", nullptr},
        {"Qirto", false, "qirto.txt", nullptr},           {"MERIDO", false, "merido.txt", "printcont"},
        {"MERIDO", true, "merido_without_taxes.txt", "printcont"}, {"WIRLO", false, "wirlo.txt", "printcont"},
        {"ZEMBRA_BFO", false, "zembra_bfo.txt", "printcont"},      {"ZEMBRA_BFO", true, "zembra_bfo_without_taxes.txt", "printcont"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        scripts_.clear();
        notes::ContractNoteFilter f = range();
        f.withoutTaxes = c.withoutTaxes;
        EXPECT_EQ(run(c.layout, f).notes, 5);
        expectGolden(reportPath(), c.golden);
        EXPECT_EQ(scripts_, c.script ? QStringList{c.script} : QStringList());
    }
    EXPECT_EQ(messages_, static_cast<int>(std::size(cases)));
}

TEST_F(TradeLists, StampDutySourceAndSettlement) {
    using notes::contfo::StampSource;
    using notes::contfo::stampSource;
    EXPECT_EQ(stampSource(kDay, kDay), StampSource::Bill);
    EXPECT_EQ(stampSource(kDay.addDays(-1), kDay), StampSource::Bill);
    EXPECT_EQ(stampSource(kDay.addDays(1), kDay), StampSource::Ledger);
    EXPECT_EQ(stampSource(QVariant(), kDay), StampSource::Ledger);
    const std::pair<const char*, const char*> settlements[] = {{"NFO", "F&O"}, {"BFO", "X"}, {"SLB", "T"},
                                                               {"BSLB", "T"}, {"MFO", "Y"}, {"DEBT", ""}, {"nfo", ""}};
    for (const auto& [exchange, text] : settlements) EXPECT_EQ(notes::contfo::stampSettlement(exchange), text) << exchange;

    // One client numbered on five exchanges, each with a bill stamp of 5 and the ledger's entries
    // of three settlements (and one of NFO's bill letter, which no note reads).
    client("C5", "Epsilon");
    const std::pair<const char*, const char*> contracts[] = {{"NFO", "NSE/FO1"}, {"BFO", "BSE/FO2"}, {"SLB", "SLB/FO3"},
                                                             {"BSLB", "SLB/FO4"}, {"DEBT", "XX/FO5"}};
    int serial = 0;
    for (const auto& [exchange, contno] : contracts) {
        contract("C5", kDay, contno, ++serial, exchange);
        bill("C5", "OPTDLY", "0", "0", "0", "5", exchange);
    }
    stampEntry("C5", "F&O", "1");
    stampEntry("C5", "X", "2");
    stampEntry("C5", "T", "3");
    stampEntry("C5", "F", "7");
    struct Case {
        QVariant effect;
        QStringList stamps;  // by contract number
    };
    const Case cases[] = {
        {QVariant(QMetaType::fromType<QDate>()), {"1.00", "2.00", "3.00", "3.00", "0.00"}},
        {kDay.addDays(1), {"1.00", "2.00", "3.00", "3.00", "0.00"}},
        {kDay, {"5.00", "5.00", "5.00", "5.00", "5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect.toString().toStdString());
        sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {c.effect});
        run("PRAVEL_NEW");
        QStringList stamps;
        for (const auto& [exchange, contno] : contracts) stamps << lineWith(note(contno), " STT Amount ").mid(72, 10).trimmed();
        EXPECT_EQ(stamps, c.stamps);
    }
}

TEST_F(TradeLists, WorkedLinesAndNetTotal) {
    sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay});
    client("C6", "Zeta");
    contract("C6", kDay, "NSE/FO6", 6);
    trade({.client = "C6", .tradeNo = 1, .qty = 100, .price = "25.5", .brok = "12"});
    trade({.client = "C6", .tradeNo = 2, .qty = -100, .price = "25.5", .brok = "12"});
    run("PRAVEL_NEW");
    const QStringList lines = note("NSE/FO6");
    const QString buy = lineWith(lines, "9001"), sale = lineWith(lines, "9002");
    // Bought quantity (76-102), sold (103-114), price, trade value, brokerage, net value.
    auto fields = [](const QString& l) {
        return QStringList{l.mid(75, 27).trimmed(), l.mid(102, 12).trimmed(), l.mid(114, 10).trimmed(),
                           l.mid(124, 19).trimmed(), l.mid(143, 15).trimmed(), l.mid(158, 29).trimmed()};
    };
    EXPECT_EQ(fields(buy), (QStringList{"100", "", "25.50", "-2550.00", "12.00", "2562.00"}));
    EXPECT_EQ(fields(sale), (QStringList{"", "100", "25.50", "2550.00", "12.00", "2538.00"}));
    EXPECT_EQ(buy.size(), 187);

    // Sales of 10000.00, brokerage 20.00, STT 12.50 and the bills' 3.10, 1.00, 0.02 and 2.47.
    client("C7", "Eta");
    contract("C7", kDay, "NSE/FO7", 7);
    trade({.client = "C7", .tradeNo = 3, .qty = -100, .price = "100", .brok = "20"});
    stt("C7", "12.5");
    bill("C7", "OPTDLY", "2.47", "3.10", "0", "1");
    sql("UPDATE " + t("FOBILL") + " SET TAX1 = 0.02 WHERE CLIENTID = 'C7'");
    for (const char* layout : {"PRAVEL_NEW", "PRAVEL"}) {
        run(layout);
        const QStringList seven = note("NSE/FO7");
        EXPECT_EQ(lineWith(seven, " STT Amount "), " STT Amount      12.50     Transaction Charges       3.10    Stamp Duty       1.00"
                                                    "      Service Tax           2.47") << layout;
        EXPECT_EQ(lineWith(seven, " Sebi Charges "), " Sebi Charges     0.02     Total Purchase          -0.00    Total Sale    9980.00"
                                                      "      Net Total          9960.91") << layout;
    }
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_QTY = 100, BUYSELLIND = '1' WHERE CLIENTCODE = 'C7'");
    run("PRAVEL");
    EXPECT_TRUE(lineWith(note("NSE/FO7"), " Sebi Charges ").endsWith("Total Purchase      -10020.00    Total Sale       0.00"
                                                                      "      Net Total        -10039.09"));
}

TEST_F(TradeLists, OlderLinesAndQirtoBrokerage) {
    tradeListCompany();
    client("C6", "Zeta");
    contract("C6", kDay, "NSE/FO6", 6);
    trade({.client = "C6", .tradeNo = 1, .qty = 100, .price = "25.5", .brok = "12"});
    trade({.client = "C6", .tradeNo = 2, .qty = -100, .price = "25.5", .brok = "12"});
    trade({.client = "C6", .tradeNo = 3, .qty = 10, .price = "0", .brok = "1"});
    sql("UPDATE " + t("SLBTRNMAST") + " SET NETPRICE = 25.62, BROKROUND = 0.12 WHERE TRADENO = 1");
    sql("UPDATE " + t("SLBTRNMAST") + " SET NETPRICE = 25.38 WHERE TRADENO = 2");
    sql("UPDATE " + t("SLBTRNMAST") + " SET NETPRICE = NULL, BROKROUND = NULL WHERE TRADENO = 3");
    auto fields = [](const QString& l) {
        return QStringList{l.mid(49, 8).trimmed(),   l.mid(57, 10).trimmed(),  l.mid(67, 9).trimmed(),  l.mid(76, 14).trimmed(),
                           l.mid(90, 13).trimmed(),  l.mid(127, 6).trimmed(),  l.mid(133, 10).trimmed(), l.mid(143, 10).trimmed(),
                           l.mid(153, 12).trimmed(), l.mid(165, 17).trimmed()};
    };
    run("PRAVEL");
    QStringList lines = note("NSE/FO6");
    EXPECT_EQ(fields(lineWith(lines, "9001")), (QStringList{"100", "25.50", "12.00", "25.62", "2562.00", "", "", "", "", ""}));
    EXPECT_EQ(fields(lineWith(lines, "9002")), (QStringList{"", "", "", "", "", "100", "25.50", "12.00", "25.38", "2538.00"}));
    EXPECT_EQ(lineWith(lines, "9001").size(), 182);
    // A price of 0 leaves its field blank; a NULL net price prints 0.00.
    EXPECT_EQ(fields(lineWith(lines, "9003")), (QStringList{"10", "", "1.00", "0.00", "1.00", "", "", "", "", ""}));
    // Client Net: 110 bought ending at column 57, 100 sold at column 133.
    const QString net = lineWith(lines, "Client Net");
    EXPECT_EQ(net.size(), 133);
    EXPECT_EQ(net.mid(54, 3), "110");
    EXPECT_EQ(net.right(3), "100");

    // Qirto prints the brokerage per unit (NULL as 0.00) and deducts the amounts.
    const QString pravelTotals = lineWith(lines, " Sebi Charges ");
    run("Qirto");
    lines = note("NSE/FO6");
    EXPECT_EQ(fields(lineWith(lines, "9001"))[2], "0.12");
    EXPECT_EQ(fields(lineWith(lines, "9003"))[2], "0.00");
    EXPECT_EQ(lineWith(lines, " Sebi Charges "), pravelTotals);
}

// Page breaks by trade count: each page's shape below its top lines.
TEST_F(TradeLists, PageBreaksByTradeCount) {
    client("C9", "Delta");
    contract("C9", kDay, "NSE/FO9", 9);
    bill("C9", "OPTDLY", "1", "1");
    const QString T = "T";
    const QString zembraFoot = dots(8) + "*" + dots(12) + "****";
    struct Case {
        const char* layout;
        int trades;
        bool withoutTaxes;
        QStringList pages;
    };
    QList<Case> cases;
    // The stamp-duty family: the counter after the trades from 0 to 15.
    for (const char* layout : {"PRAVEL_NEW", "PRAVEL"})
        for (int c = 0; c <= 15; ++c) {
            const QString closing = "R.N.LX";
            if (c <= 11) {
                cases.append({layout, c, false, {T.repeated(c) + closing + dots(11 - c)}});
            } else {
                const int onFirst = 16 - c;  // closing lines on the first page
                cases.append({layout, c, false, {T.repeated(c) + closing.left(onFirst), closing.mid(onFirst) + dots(11 + onFirst)}});
            }
        }
    cases.append({"MERIDO", 7, false, {T.repeated(7) + "R.N.P", "SO" + dots(11)}});
    cases.append({"MERIDO", 7, true, {T.repeated(7) + "R.N" + dots(2)}});
    cases.append({"MERIDO", 9, false, {T.repeated(9) + "R.N", ".PSO" + dots(9)}});
    cases.append({"MERIDO", 9, true, {T.repeated(9) + "R.N"}});
    cases.append({"MERIDO", 10, false, {T.repeated(10) + "R.", "N.PSO" + dots(8)}});
    cases.append({"MERIDO", 10, true, {T.repeated(10) + "R.", "N" + dots(11)}});
    cases.append({"MERIDO", 11, false, {T.repeated(11) + "R", ".N.PSO" + dots(7)}});
    cases.append({"MERIDO", 11, true, {T.repeated(11) + "R", ".N" + dots(10)}});
    cases.append({"MERIDO", 12, false, {T.repeated(12), "R.N.PSO" + dots(6)}});
    cases.append({"WIRLO", 6, false, {T.repeated(6) + "R.N.PSO" + dots(11) + "**"}});
    cases.append({"WIRLO", 7, false, {T.repeated(7) + "R.N.P" + dots(12) + "**", "SO" + dots(11) + dots(11) + "**"}});
    cases.append({"WIRLO", 12, false, {T.repeated(12) + dots(12) + "**", "R.N.PSO" + dots(6) + dots(11) + "**"}});
    cases.append({"ZEMBRA_BFO", 18, false, {T.repeated(18) + "R.N." + zembraFoot, "PSO" + dots(38) + zembraFoot}});
    cases.append({"ZEMBRA_BFO", 18, true, {T.repeated(18) + "R.N." + zembraFoot}});
    cases.append({"ZEMBRA_BFO", 19, false, {T.repeated(19) + "R." + zembraFoot, "N.PSO" + dots(36) + zembraFoot}});
    cases.append({"ZEMBRA_BFO", 20, false, {T.repeated(20) + zembraFoot, "R.N.PSO" + dots(34) + zembraFoot}});
    cases.append({"ZEMBRA_BFO", 21, false, {T.repeated(20) + zembraFoot, "TR.N.PSO" + dots(32) + zembraFoot}});
    // Lines above the body: the note's first page, then its later ones.
    const QHash<QString, std::pair<int, int>> tops{{"PRAVEL_NEW", {18, 18}}, {"PRAVEL", {20, 20}}, {"MERIDO", {22, 22}},
                                                   {"WIRLO", {18, 17}},      {"ZEMBRA_BFO", {12, 14}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.trades) + (c.withoutTaxes ? " without taxes" : ""));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 1; i <= c.trades; ++i) trade({.client = "C9", .tradeNo = i, .qty = i % 2 ? 10 : -10});
        notes::ContractNoteFilter f = range();
        f.withoutTaxes = c.withoutTaxes;
        run(c.layout, f);
        const QList<QStringList> p = splitPages(fileLines(reportPath()));
        QStringList shapes;
        for (int i = 0; i < p.size(); ++i) shapes << shape(p[i], i == 0 ? tops[c.layout].first : tops[c.layout].second);
        EXPECT_EQ(shapes, c.pages);
    }
}

TEST_F(TradeLists, MendedCasesOfTheRun) {
    tradeListCompany();
    // Without bills (C0) MERIDO and WIRLO print their levies as 0.00 and every later note follows.
    for (const char* layout : {"MERIDO", "WIRLO"}) {
        SCOPED_TRACE(layout);
        run(layout);
        const QStringList zero = note("NSE/FO1");
        EXPECT_TRUE(lineWith(zero, "Charges").contains("0.00"));
        int closings = 0;
        for (const QString& l : fileLines(reportPath())) closings += l.contains("Other Charges") || l.contains("OTHER Charges");
        EXPECT_EQ(closings, 5);
    }
    EXPECT_TRUE(lineWith(note("NSE/FO1"), "Net Amount").endsWith("Net Amount" + QString(18, ' ') + "      0.00"));

    // Two exchanges of one day: each note its exchange's trades, bills and ledger stamp, also for
    // ZEMBRA_BFO whatever exchange the window shows.
    for (const char* layout : {"PRAVEL_NEW", "MERIDO", "ZEMBRA_BFO"}) {
        SCOPED_TRACE(layout);
        notes::ContractNoteFilter f = range();
        f.exchange = "BFO";
        run(layout, f);
        const QString nfo = note("NSE/FO4").join('\n'), bfo = note("BSE/FO1").join('\n');
        EXPECT_TRUE(nfo.contains("9300") && !nfo.contains("9301"));
        EXPECT_TRUE(bfo.contains("9301") && !bfo.contains("9300"));
        EXPECT_TRUE(nfo.contains("4.44") && !nfo.contains("7.77"));
        EXPECT_TRUE(bfo.contains("7.77") && !bfo.contains("4.44"));
    }
    run("PRAVEL_NEW");
    EXPECT_EQ(lineWith(note("BSE/FO1"), " STT Amount ").mid(72, 10).trimmed(), "0.30");
    EXPECT_EQ(lineWith(note("NSE/FO4"), " STT Amount ").mid(72, 10).trimmed(), "0.00");

    // Trades stored out of order print by trade number.
    client("C8", "Theta");
    contract("C8", kDay, "NSE/FO8", 8);
    for (int n : {3, 1, 2}) trade({.client = "C8", .tradeNo = 800 + n});
    run("WIRLO");
    const QStringList theta = note("NSE/FO8");
    QStringList order;
    for (const QString& l : theta)
        if (l.contains("INFY")) order << l.mid(18, 9).trimmed();
    EXPECT_EQ(order, (QStringList{"801", "802", "803"}));
}

TEST_F(TradeLists, SignatoriesAndOrderNumbers) {
    tradeListCompany();
    run("MERIDO");
    QStringList alpha = note("NSE/FO2");
    // The signatories from column 142, the code in H1 (C3's, the first note's), on every page.
    const QStringList header = fileLines(reportPath()).mid(7, 9);
    EXPECT_TRUE(header[0].startsWith(QString(6, ' ') + "C3" + QString(13, ' ')));
    EXPECT_EQ(header[0].mid(131), "Auth Signatory");
    EXPECT_EQ(header[1].mid(141), "R. Mehta");
    EXPECT_EQ(header[2].mid(141), "K. Iyer");
    EXPECT_TRUE(header[6].endsWith("Mail us at : care@firm.in"));
    // A 16-digit order number prints whole and moves the line 8 columns right.
    const QString long16 = lineWith(alpha, "90123456");
    EXPECT_TRUE(long16.startsWith("1234567890123456 "));
    EXPECT_EQ(long16.size(), 182);
    const QStringList lines = fileLines(reportPath());
    int auth = 0;
    for (const QString& l : lines) auth += l.endsWith("Auth Signatory");
    EXPECT_EQ(auth, splitPages(lines).size());
    EXPECT_GE(lines.indexOf(QString(6, ' ') + notes::LPAD(QStringLiteral("ALPHA1"), 15) + QString(110, ' ') + "Auth Signatory"), 0);

    // No signatory or e-mail: nothing printed.
    sql("UPDATE " + t("PARA") + " SET AUTHSIGN2 = NULL, EMAIL = NULL");
    run("MERIDO");
    const QStringList bare = fileLines(reportPath()).mid(7, 9);
    EXPECT_EQ(bare[2].size(), 141);
    EXPECT_TRUE(bare[6].endsWith("Mail us at : "));

    // WIRLO: the last 8 of a long order number in 10 columns; the place at each page's foot.
    run("WIRLO");
    alpha = note("NSE/FO2");
    EXPECT_TRUE(lineWith(alpha, "90123456").startsWith("  90123456  "));
    EXPECT_EQ(lineWith(alpha, "90123456").size(), 167);
    EXPECT_TRUE(alpha.contains(QString(8, ' ') + "PUNE"));
    // ZEMBRA_BFO: the last 16 unpadded, the security cut to 19.
    run("ZEMBRA_BFO");
    alpha = note("NSE/FO2");
    EXPECT_TRUE(lineWith(alpha, "90123456").startsWith("1234567890123456 "));
}

}  // namespace
