// A day of 1,000,000 NFO trades of 10,000 clients, with contract numbers, bills, ledger and STT
// rows: the custodian contract-note window's All run (normal form), one HTML note per client, and
// the confirmation memo window's NSE notes of the same day and, the day moved to BFO, its BSE
// notes in the layout of 1 November 2013,
// beside a bare ordered scan of the same trades (the note's trade columns, by client and security,
// read to the program) in the same run, and the time of writing the same bytes to the same number
// of files. Every trade the scan reads must stand on the notes once, each trade row's amounts must
// be the floor's (its rows by security) and each note's levies block the floor's sums of the
// client's day, in its order. Needs PG* pointing at a running server (scripts/local-db start);
// works in a company schema of its own and temporary folders.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "bench_company.h"
#include "bench_support.h"
#include "notes/html/cust_note_run.h"
#include "notes/html/fo_memo_run.h"
#include "platform/db/db.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_HTMLNOTES");
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

long& peakKb() {
    static long n = -1;
    return n;
}

QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL", "STNMAST", "BRANCHMST"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET COMPANY = 'Bench Broker', STAXPER = 18, STAXPER8 = 18, STAXFORCEDATE = DATE '2017-07-01', "
                   "STAMPDUTYCONTROL = 'STAMP', STAXCD = 'STX', EXCH_WEBSITE = 'www.nseindia.com' WHERE coalesce(EXCHANGE, 'NFO') = 'NFO'");
    db::execute(d, "INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('N', 'NSE', '09876', 'ST001')");
    db::execute(d, "INSERT INTO " + t("BRANCHMST") + " (CODE, ADD1, ADD2, ADD3, ADD4) VALUES ('HO', '1 Street', 'Fort', 'Mumbai', '400001')");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD4, CITY, ITAXNO, BRANCHIND) "
                   "SELECT 'C' || c, 'Client ' || c, c || ' Hill Road', 'Bandra', 'West', 'Mumbai', "
                   "'ABCPS' || lpad(c::text, 4, '0') || 'K', 'HO' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE) "
                   "SELECT 'C' || c, ?, 'NF' || lpad(c::text, 6, '0'), c, 'NFO' FROM generate_series(1, ?) c",
                {kDay, clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, clients() * kTradesPerClient);
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, TRN_TYPE, TRN_FLAG, SEGMENT, SETTNO, "
                   "SCRIPCD, CREDIT, DEBIT) "
                   "SELECT r.party, r.etax, ?, ?, 'F', r.flag, 'NFO', r.settno, r.scrip, r.credit, r.debit "
                   "FROM generate_series(1, ?) c CROSS JOIN LATERAL (VALUES "
                   "('C' || c, NULL, 'S', NULL, NULL, 0, 150), ('STX', 'C' || c, 'N', 'F', NULL, 2.5, 0), "
                   "('STAMP', 'C' || c, 'N', NULL, NULL, 1, 0), ('C' || c, NULL, 'F', NULL, 'F&OSTM', 0, 1)) "
                   "AS r(party, etax, flag, settno, scrip, credit, debit)",
                {kDay, kDay, clients()});
    db::execute(d, "INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TYPE, EXCHANGE, SYMBOL, EXPIRYDATE, SELL_VALUE, "
                   "STT_FUTURES, OPTION_SELL, STT_OPTION, TOTALSTT) "
                   "SELECT x.rt, ?, 'C' || c, 'E', 'NFO', x.sym, DATE '2026-12-30', 25000, 4.25, 1000, 0.5, x.stt "
                   "FROM generate_series(1, ?) c CROSS JOIN (VALUES ('20', NULL, 12.5), ('30', 'S1', 4.75), ('30', 'S2', 4.75)) x(rt, sym, stt)",
                {kDay, clients()});
    db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX, NSETAX, STAMP, TAX1) "
                   "SELECT ?, 'C' || c, b || '/' || c, 'NFO', 2.5, 1.5, 1, 0.2 FROM generate_series(1, ?) c "
                   "CROSS JOIN (VALUES ('OPTDLY'), ('FDLY')) x(b)",
                {kDay, clients()});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

double timed(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

// The bare scan: the note's trade columns of the day by client and security, read to the end.
double bareScan() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")));
        q.streamRows();
        q.exec("SELECT CLIENTCODE, ORDERNO, ORDER_TIME, TRADENO, TRADE_TIME, SECURITYNAME, STRIKEPRICE, OPTIONTYPE, TRN_QTY, "
                   "TRADEPRICE, TRN_BROK FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ? ORDER BY CLIENTCODE, SECURITYNAME",
               {kDay});
        while (q.next())
            for (int c = 0; c < 11; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

// What a kind of HTML note prints, for the checks of its amounts: whether its trade rows show the
// bought and sold quantities apart and the net of each trade (the 2013 BSE layout), the STT per
// cent of a futures sale (that of an option sale is 0.017), and the rows of its levies block, each
// a label and an SQL expression over the floor's sums of the client's day (floorLevies).
struct HtmlNote {
    bool thirteen = false;
    QString futuresSttPercent;
    QList<std::pair<QString, QString>> levies;
};

HtmlNote htmlNote(const char* what) {
    const QList<std::pair<QString, QString>> breakup{{QStringLiteral("Stax on Brok"), QStringLiteral("stax_brok")},
                                                     {QStringLiteral("Stax on Truntax"), QStringLiteral("stax_nsetax")},
                                                     {QStringLiteral("Stax on Stampduty"), QStringLiteral("stax_stamp")}};
    const std::pair<QString, QString> obligation{QStringLiteral("Net Obligation"), QStringLiteral("obligation")},
        brokerage{QStringLiteral("Brokerage Charges"), QStringLiteral("brok")}, tax{QStringLiteral("Service Tax"), QStringLiteral("stax")},
        charges{QStringLiteral("Transaction Charges"), QStringLiteral("nsetax")}, stamp{QStringLiteral("Stampduty"), QStringLiteral("stamp")},
        stt{QStringLiteral("STT"), QStringLiteral("stt")};
    // The net amount: the obligation less every charge of the day, the service tax also where no
    // row shows it.
    const QString net = QStringLiteral("obligation - stax - nsetax - stamp - stt");
    const QByteArray w(what);
    if (w.startsWith("HTML")) return {false, QStringLiteral("0.017"), {obligation, brokerage, tax, charges, stamp, stt, {QStringLiteral("Net Amount"), net}}};
    const QString last = w.startsWith("BSE") ? QStringLiteral("Net Amount due to us/you-Rs.") : QStringLiteral("Net Amount");
    return {w.startsWith("BSE"), QStringLiteral("0.01"), QList<std::pair<QString, QString>>{obligation, brokerage, charges, stamp, stt} + breakup +
                                                             QList<std::pair<QString, QString>>{{last, net}}};
}

// A number as the notes print it (".60", "0.1", "-600.00") in its shortest form ("0.6", "0.1",
// "-600"), as trim_scale gives the floor's.
QString shortest(QString n) {
    const bool negative = n.startsWith(QLatin1Char('-'));
    if (negative) n.remove(0, 1);
    QString whole = n.section(QLatin1Char('.'), 0, 0), fraction = n.section(QLatin1Char('.'), 1);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    return negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

// The table rows of the notes under `folder` (a note per client, its code in the file's name),
// each row's cells as text (tags taken out, entities read), with the note's client: one note read
// at a time.
class NoteRows {
public:
    explicit NoteRows(const QString& folder) : files_(folder, QDir::Files, QDirIterator::Subdirectories) {}
    // The next row; false after the last.
    bool next(QString& client, QStringList& cells) {
        static const QRegularExpression td(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
            tag(QStringLiteral("<[^>]+>"));
        while (!rows_.hasNext()) {
            if (!files_.hasNext()) return false;
            open(files_.next());
        }
        client = client_;
        cells.clear();
        const QString inner = rows_.next().captured(1);
        for (auto c = td.globalMatch(inner); c.hasNext();) {
            QString cell = c.next().captured(1);
            cell.remove(tag).replace(QLatin1String("&nbsp;"), QLatin1String(" ")).replace(QLatin1String("&amp;"), QLatin1String("&"));
            cells << cell.trimmed();
        }
        return true;
    }

private:
    void open(const QString& path) {
        static const QRegularExpression tr(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
            code(QStringLiteral("_(C[0-9]+)_"));
        QFile f(path);
        text_ = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        client_ = code.match(files_.fileName()).captured(1);
        rows_ = tr.globalMatch(text_);
    }
    QDirIterator files_;
    QString text_, client_;
    QRegularExpressionMatchIterator rows_;
};

// The rows `keep` makes of the notes' table rows (nothing for a row it passes over) sent to the
// temporary table `table` of `columns`, and the rows of `select` over it (bench::madeRows).
QString noteRows(const QString& folder, const QString& table, const QString& columns,
                 const std::function<bool(const QString& client, const QStringList& cells, QStringList& row)>& keep, const QString& select) {
    NoteRows notes(folder);
    QString client;
    QStringList cells;
    return bench::madeRows(conn(), table, columns, [&](QStringList& row) {
        while (notes.next(client, cells))
            if (keep(client, cells, row)) return true;
        return false;
    }, select);
}

const QRegularExpression& numberCell() {
    static const QRegularExpression n(QStringLiteral("^-?[0-9]*\\.?[0-9]+$"));
    return n;
}

// The trade rows of the notes: per note, each row's trade number, its amounts as printed (the
// numbers after the security: quantities, price, value, brokerage, service tax, STT, and the
// 2013 BSE layout's net) and whether its security is not below the row's before it (the rows come
// by security).
QString printedTradeRows(const QString& folder) {
    static const QRegularExpression tradeNo(QStringLiteral("^100[0-9]{6}$"));
    qint64 place = 0;
    return noteRows(
        folder, QStringLiteral("printed_trade_rows"), QStringLiteral("LINE bigint, CLIENT text, TRADENO bigint, SECURITY text, AMOUNTS text"),
        [&](const QString& client, const QStringList& cells, QStringList& row) {
            if (cells.size() < 6 || !tradeNo.match(cells[2]).hasMatch()) return false;
            QStringList amounts;
            for (qsizetype c = 5; c < cells.size(); ++c)
                if (numberCell().match(cells[c]).hasMatch()) amounts << shortest(cells[c]);
            row = QStringList{QString::number(++place), client, cells[2], cells[4], amounts.join(QLatin1Char(' '))};
            return true;
        },
        QStringLiteral("SELECT CLIENT, TRADENO, AMOUNTS, coalesce(SECURITY >= lag(SECURITY) OVER (PARTITION BY CLIENT ORDER BY LINE), true) "
                       "FROM printed_trade_rows"));
}

// The same from the day's trades: the signed quantity (bought and sold apart in the 2013 BSE
// layout), the price, the value (a sale's positive), the brokerage, the service tax (18 % of the
// brokerage) and a sale's STT (its per cent of the sale's value; 0 on a purchase), both rounded
// to the paisa with halves to the even paisa, and the 2013 BSE layout's net: the value less those
// three.
QString floorTradeRows(const HtmlNote& n) {
    const auto even = [](const QString& x) {
        return QStringLiteral("CASE WHEN (%1) * 100 - trunc((%1) * 100) = 0.5 AND trunc((%1) * 100) %% 2 = 0 THEN trunc((%1) * 100) / 100 "
                              "ELSE round(%1, 2) END")
            .arg(x)
            .replace(QLatin1String("%%"), QLatin1String("%"));
    };
    const QString percent = QStringLiteral("CASE WHEN left(INSTRUMENT_TYPE, 3) IN ('FUT', 'SLB') THEN %1 ELSE 0.017 END").arg(n.futuresSttPercent);
    const QString stt = QStringLiteral("CASE WHEN TRN_QTY < 0 THEN %1 ELSE 0 END").arg(even("abs(TRN_QTY * TRADEPRICE) * " + percent + " / 100"));
    const QString stax = even(QStringLiteral("0.18 * abs(TRN_BROK)"));
    QStringList amounts;
    if (n.thirteen) amounts << QStringLiteral("greatest(TRN_QTY, 0)") << QStringLiteral("least(TRN_QTY, 0)");
    else amounts << QStringLiteral("TRN_QTY");
    amounts << QStringLiteral("TRADEPRICE") << QStringLiteral("-TRN_QTY * TRADEPRICE") << QStringLiteral("TRN_BROK") << stax << stt;
    if (n.thirteen) amounts << QStringLiteral("-TRN_QTY * TRADEPRICE - TRN_BROK - %1 - %2").arg(stax, stt);
    for (QString& a : amounts) a = QStringLiteral("trim_scale(round(%1, 2))::text").arg(a);
    return bench::rowsChecksum(conn(), "SELECT CLIENTCODE, TRADENO::bigint, concat_ws(' ', " + amounts.join(QStringLiteral(", ")) + "), true FROM " +
                                           t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                               {kDay});
}

// The rows of the notes' levies blocks (a label, "Rs." and an amount), each with its place in its
// note.
QString printedLevies(const QString& folder) {
    std::map<QString, int> place;
    return noteRows(
        folder, QStringLiteral("printed_levies"), QStringLiteral("CLIENT text, PLACE int, LABEL text, AMOUNT text"),
        [&](const QString& client, const QStringList& cells, QStringList& row) {
            if (cells.size() != 3 || cells[1] != QLatin1String("Rs.") || !numberCell().match(cells[2]).hasMatch()) return false;
            row = QStringList{client, QString::number(++place[client]), cells[0], shortest(cells[2])};
            return true;
        },
        QStringLiteral("SELECT * FROM printed_levies"));
}

// The same from the floor's sums of each client's day: the net obligation (the trades' values,
// a sale's positive, less their brokerage), the brokerage, the service tax posted for the client
// on the service-tax account, the transaction charges and the service taxes of its bills, its
// stamp-duty entry, its STT of the day; in the block's order.
QString floorLevies(const HtmlNote& n) {
    const QString exchange = n.thirteen ? QStringLiteral("BFO") : QStringLiteral("NFO");
    QStringList rows;
    for (int i = 0; i < n.levies.size(); ++i)
        rows << QStringLiteral("SELECT client, %1, '%2', trim_scale(round(%3, 2))::text FROM s").arg(i + 1).arg(n.levies[i].first, n.levies[i].second);
    const QString sql =
        "WITH s AS (SELECT x.client, x.obligation, x.brok, "
        "coalesce((SELECT sum(coalesce(l.CREDIT, 0) - coalesce(l.DEBIT, 0)) FROM " + t("PARTYTRN") + " l WHERE l.PARTY_CD = 'STX' AND "
        "l.ETAX_CLIENT = x.client AND l.TR_DATE = ? AND l.TRN_TYPE = 'F'), 0) AS stax, b.nsetax, b.stax_brok, b.stax_nsetax, b.stax_stamp, "
        "coalesce(st.debit, 0) AS stamp, coalesce(tt.stt, 0) AS stt "
        "FROM (SELECT CLIENTCODE AS client, sum(-TRN_QTY * TRADEPRICE - TRN_BROK) AS obligation, sum(TRN_BROK) AS brok FROM " + t("SLBTRNMAST") +
        " WHERE TRADE_DATE = ? GROUP BY 1) x "
        "LEFT JOIN (SELECT CLIENTID, coalesce(sum(NSETAX), 0) AS nsetax, coalesce(sum(STAX_BROK), 0) AS stax_brok, "
        "coalesce(sum(STAX_NSETAX), 0) AS stax_nsetax, coalesce(sum(STAX_STAMP), 0) AS stax_stamp FROM " + t("FOBILL") +
        " WHERE BDATE = ? AND EXCHANGE = '" + exchange + "' GROUP BY 1) b ON b.CLIENTID = x.client "
        "LEFT JOIN (SELECT PARTY_CD, sum(DEBIT) AS debit FROM " + t("PARTYTRN") + " WHERE SCRIPCD = 'F&OSTM' AND TRN_FLAG = 'F' AND VALUE_DATE = ? "
        "GROUP BY 1) st ON st.PARTY_CD = x.client "
        "LEFT JOIN (SELECT CLIENTCODE, sum(TOTALSTT) AS stt FROM " + t("STTFILEFO") + " WHERE STTDATE = ? AND RECORDTYPE = '20' GROUP BY 1) tt "
        "ON tt.CLIENTCODE = x.client) " + rows.join(QStringLiteral(" UNION ALL "));
    return bench::rowsChecksum(conn(), sql, {kDay, kDay, kDay, kDay, kDay});
}

// The trade numbers the notes under `folder` print (the day's trade numbers are 100000000 and up;
// nothing else on a note has nine digits from 100) held against those the scan reads, and the
// notes' trade rows and levies against the floor's: the first run of each kind only.
void checkTrades(const char* what, const QString& folder, bool first) {
    if (!first) return;
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    static const QRegularExpression tradeNo(QStringLiteral("100[0-9]{6}"));
    bench::checkResult(what, bench::printedMatches(conn(), files, tradeNo),
                       bench::rowsChecksum(conn(), "SELECT TRADENO::bigint::text FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay}));
    const HtmlNote n = htmlNote(what);
    const QByteArray kind = QByteArray(what).left(QByteArray(what).indexOf("'"));
    bench::checkResult((kind + "' trade rows against the floor's, by security").constData(), printedTradeRows(folder), floorTradeRows(n));
    bench::checkResult((kind + "' levies against the floor's sums, in order").constData(), printedLevies(folder), floorLevies(n));
}

// The floor of the files: the same bytes written to the same number of files.
double sameBytes(const QString& written) {
    QList<QByteArray> contents;
    QDirIterator it(written, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) contents << f.readAll();
    }
    QTemporaryDir out;
    return timed([&] {
        int n = 0;
        for (const QByteArray& c : contents) {
            QFile f(QDir(out.path()).filePath(QStringLiteral("n%1.html").arg(n++)));
            if (f.open(QIODevice::WriteOnly)) f.write(c);
        }
    });
}

// The runs' own peak, each counted from what the process holds before it (the floor of the files
// holds every note's bytes at once, and the heap keeps them unless given back) to right after it.
void startPeak() {
    malloc_trim(0);
    bench::resetPeak();
}
void runPeak() { peakKb() = std::max(peakKb(), bench::peakRss()); }

void BM_HtmlNotes(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        QTemporaryDir root;
        notes::CustNoteOptions o;
        o.exchange = QStringLiteral("NFO");
        o.root = root.path();
        o.allClients = true;
        o.note.taxBreakup = true;
        o.note.companyName = QStringLiteral("Bench Broker");
        QString folder;
        notes::CustNoteTally tally;
        startPeak();
        const double run = timed([&] { notes::generateContractNotes(o, kDay, kDay, folder, tally); });
        runPeak();
        checkTrades("HTML contract notes' trades against the scan's", root.path(), runs()["run"].empty());
        const double scan = bareScan();
        const double files = sameBytes(root.path());
        runs()["run"].push_back(run);
        runs()["run / scan"].push_back(run / scan);
        runs()["files"].push_back(files);
        runs()["notes"].push_back(tally.generated);
    }
}

BENCHMARK(BM_HtmlNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The confirmation memo window's notes of the exchange for every numbered client of the day,
// their time beside the scan's under the names `key` and "<key> / scan", their count under `count`.
void memoRuns(benchmark::State& state, const QString& exchange, bool bseNov2013, const QString& key, const QString& count) {
    for (auto _ : state) {
        QTemporaryDir root;
        notes::FoMemoNoteOptions o;
        o.exchange = exchange;
        o.bseNov2013 = bseNov2013;
        o.root = root.path();
        o.note.taxBreakup = true;
        o.note.companyName = QStringLiteral("Bench Broker");
        QString folder;
        notes::CustNoteTally tally;
        startPeak();
        const double run = timed([&] { notes::generateContractNotes(o, kDay, kDay, folder, tally); });
        runPeak();
        checkTrades(bseNov2013 ? "BSE 2013 memo notes' trades against the scan's" : "NSE memo notes' trades against the scan's", root.path(),
                    runs()[key].empty());
        const double scan = bareScan();
        runs()[key].push_back(run);
        runs()[key + QStringLiteral(" / scan")].push_back(run / scan);
        runs()[count].push_back(tally.generated);
    }
}

// The confirmation memo window's NSE note of the same day, every numbered client.
void BM_MemoNseNotes(benchmark::State& state) {
    conn();
    memoRuns(state, QStringLiteral("NFO"), false, QStringLiteral("memo run"), QStringLiteral("memo notes"));
}

BENCHMARK(BM_MemoNseNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The day's rows moved to BFO with the exchange's company and station rows; runs after the NFO
// benchmarks, which then find no trades.
void moveDayToBfo() {
    static bool moved = false;
    if (moved) return;
    const QSqlDatabase d = conn();
    for (const char* table : {"SLBTRNMAST", "FOPARTYCONT", "STTFILEFO", "FOBILL"})
        db::execute(d, QStringLiteral("UPDATE %1 SET EXCHANGE = 'BFO'").arg(t(table)));
    // The service-tax, stamp and control entries under the exchange's ledger letter.
    db::execute(d, "UPDATE " + t("PARTYTRN") + " SET SEGMENT = 'BFO', SETTNO = CASE WHEN PARTY_CD IN ('STX', 'STAMP') "
                   "OR SCRIPCD = 'F&OSTM' THEN 'X' ELSE SETTNO END");
    db::execute(d, "DELETE FROM " + t("PARA_FIXES") + " WHERE coalesce(EXCHANGE, 'BFO') = 'BFO'");
    db::execute(d, "INSERT INTO " + t("PARA_FIXES") + " (EXCHANGE, COMPANY, CONTADD1, PLACE, BFOSEBIREGNO, STAMPDUTYCONTROL, "
                   "EXCH_WEBSITE) VALUES ('BFO', 'Bench Broker', '1 Street', 'Mumbai', 'INB011111111', 'STAMP', 'www.bseindia.com')");
    db::execute(d, "INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('B', 'BSE', '3210', 'ST001')");
    for (const char* table : {"SLBTRNMAST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    moved = true;
}

// The memo window's BSE notes of the same day in the layout of 1 November 2013, every numbered client.
void BM_MemoBseNotes(benchmark::State& state) {
    conn();
    moveDayToBfo();
    memoRuns(state, QStringLiteral("BFO"), true, QStringLiteral("bse run"), QStringLiteral("bse notes"));
}

BENCHMARK(BM_MemoBseNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    {
        bench::GuiRun run(argc, argv);
        const int trades = clients() * kTradesPerClient;
        if (!runs()["run"].empty()) {
            const QByteArray what = QStringLiteral("HTML contract notes, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes; writing the same bytes to as many files: %.1f s (medians)\n", "the run",
                        median(runs()["run"]) / 1000, median(runs()["notes"]), median(runs()["files"]) / 1000);
        }
        if (!runs()["memo run"].empty()) {
            const QByteArray what = QStringLiteral("NSE notes of the memo window, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["memo run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes (median)\n", "the memo run", median(runs()["memo run"]) / 1000,
                        median(runs()["memo notes"]));
        }
        if (!runs()["bse run"].empty()) {
            const QByteArray what = QStringLiteral("BSE 2013 notes of the memo window, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["bse run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes (median)\n", "the BSE run", median(runs()["bse run"]) / 1000,
                        median(runs()["bse notes"]));
        }
        bench::printPeak("HTML contract notes", peakKb());
        db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
        db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    }
    return bench::exitCode();
}
