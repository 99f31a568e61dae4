// A day of 1,000,000 trades of 10,000 clients (options and futures-type, with ledger, STT and bill
// rows): the contract numbering of the day beside its writes done plainly (one INSERT ... SELECT of
// the same numbers, which must be the numbering's), then the reference, scrip-wise, KEZ, LUMBO,
// PRAVEL_NEW (stamp duty from the ledger) and MERIDO text notes written to report.txt, each beside
// a bare scan of the same trades (a trade line's columns, read to the end; every trade the scan
// reads must stand on the notes once, each trade line's amounts must be the floor's, in the notes'
// order, and each note's closing amounts the floor's sums of the note's trades, the client's STT,
// ledger entries and bills of the day) and one GROUP BY client, in the same run. Needs PG* pointing
// at a running server (scripts/local-db start); works in a company schema of its own and a
// temporary program folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "notes/text/contract_note_run.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/layouts.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_CONTNOTES");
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
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FOCONTINITDATE = NULL, STAXPER = 18, STAXPER8 = 18, STAXFORCEDATE = DATE '2017-07-01', "
                   "STAMPDUTYCONTROL = 'STAMP', STAXCD = 'STX'");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD4, CITY, PINCODE, ITAXNO, "
                   "BRANCHIND, FOCONTGEN) SELECT 'C' || c, 'Client ' || c, c || ' Hill Road', 'Bandra', 'West', 'Mumbai', '400050', "
                   "'ABCPS' || lpad(c::text, 4, '0') || 'K', 'HO', 'Y' FROM generate_series(1, ?) c",
                {clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, clients() * kTradesPerClient);
    // The day's ledger rows: the option and daily bills, service tax, stamp duty; STT and bills.
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, BILLNO, TRN_TYPE, TRN_FLAG, SEGMENT, "
                   "SCRIPCD, SETTNO, CREDIT, DEBIT, STAX, WNSETAX) "
                   "SELECT r.party, r.etax, ?, ?, r.bill, 'F', r.flag, 'NFO', r.scrip, r.settno, r.credit, r.debit, r.stax, r.wnsetax "
                   "FROM generate_series(1, ?) c CROSS JOIN LATERAL (VALUES "
                   "('C' || c, NULL, 'OPTDLY/' || c, 'S', NULL, NULL, 0, 100, NULL, 1.25), "
                   "('C' || c, NULL, 'FDLY/' || c, 'S', NULL, NULL, 0, 50, NULL, 0.75), "
                   "('ETAX', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 0, 0, 2.5, NULL), "
                   "('STX', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 2.5, 0, NULL, NULL), "
                   "('STAMP', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 1, 0, NULL, NULL), "
                   "('C' || c, NULL, 'STAMP/' || c, 'F', 'F&OSTM', 'F&O', 0, 1, NULL, NULL)) "
                   "AS r(party, etax, bill, flag, scrip, settno, credit, debit, stax, wnsetax)",
                {kDay, kDay, clients()});
    db::execute(d, "INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TYPE, EXCHANGE, TOTALSTT) "
                   "SELECT '20', ?, 'C' || c, 'E', 'NFO', 12.5 FROM generate_series(1, ?) c",
                {kDay, clients()});
    // The bills' levies differ from one another, so that a note that prints one for another shows it.
    db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX, NSETAX, STAMP, TAX1, STAX_TAX1, TAX2, STAX_TAX2) "
                   "SELECT ?, 'C' || c, b || '/' || c, 'NFO', 2.5, 1.5, 0.75, 0.2, 0.04, 0.1, 0.02 FROM generate_series(1, ?) c "
                   "CROSS JOIN (VALUES ('OPTDLY'), ('FDLY')) x(b)",
                {kDay, clients()});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

notes::ContractNoteFilter day() {
    notes::ContractNoteFilter f;
    f.dateFrom = f.dateTo = kDay.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("NFO");
    return f;
}

double timed(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

// The bare scan: a trade line's columns of the day, read to the end.
double bareScan() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")));
        q.streamRows();
        q.exec("SELECT ORDERNO, ORDER_TIME, TRADENO, TRADE_TIME, SECURITYNAME, TRN_QTY, TRADEPRICE, TRN_BROK FROM " + t("SLBTRNMAST") +
                   " WHERE TRADE_DATE = ?",
               {kDay});
        while (q.next())
            for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

double groupByClient() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")),
                    "SELECT CLIENTCODE, sum(TRN_QTY), sum(TRN_QTY * TRADEPRICE), sum(TRN_BROK) FROM " + t("SLBTRNMAST") +
                        " WHERE TRADE_DATE = ? GROUP BY CLIENTCODE",
                    {kDay});
        while (q.next())
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

// The floor of the numbering: the day's numbers written by one INSERT ... SELECT, from an empty
// table as the numbering found it: a note per client of the day taking notes (brought-forward and
// carried-forward trades alone give none), numbered from 1 by branch, group and name (empty ones
// last), with the client's address of the day, apostrophes taken out of its lines and city.
double numberingFloor() {
    const QSqlDatabase d = conn();
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    const auto noQuote = [](const char* column) { return QStringLiteral("replace(p.%1, '''', '')").arg(QLatin1String(column)); };
    return timed([&] {
        db::execute(d, "INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE, CONT_ADD1, CONT_ADD2, CONT_ADD3, "
                       "CONT_ADD4, CONT_CITY, CONT_PIN, CONT_STATE, CONT_PHNOS, CONT_MOBILENOS, CONT_EMAILNO) "
                       "SELECT p.PAR_CODE, c.TRADE_DATE, 'NSE/FO' || c.n, c.n, 'NFO', " + noQuote("PAR_ADD1") + ", " + noQuote("PAR_ADD2") + ", " +
                       noQuote("PAR_ADD3") + ", " + noQuote("PAR_ADD4") + ", " + noQuote("CITY") +
                       ", p.PINCODE, p.STATE, p.PHNOS, p.MOBILENOS, p.EMAILNO FROM (SELECT c.CLIENTCODE, c.TRADE_DATE, "
                       "row_number() OVER (ORDER BY c.TRADE_DATE, nullif(p.BRANCHIND, '') NULLS LAST, nullif(p.GROUPCLIENT, '') NULLS LAST, "
                       "nullif(p.PAR_NAME, '') NULLS LAST) AS n FROM (SELECT DISTINCT CLIENTCODE, TRADE_DATE FROM " + t("SLBTRNMAST") +
                       " WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = 'NFO' AND TRADESTATUS NOT IN ('BF', 'CF')) c JOIN " + t("PARTYMST") +
                       " p ON p.PAR_CODE = c.CLIENTCODE WHERE p.FOCONTGEN = 'Y') c JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = c.CLIENTCODE",
                    {kDay});
    });
}

// The day's contract notes as numbered (their row serials aside).
QString numbers() { return bench::rowsChecksum(conn(), "SELECT to_jsonb(f) - 'rowid' FROM " + t("FOPARTYCONT") + " f"); }

// The trade numbers the notes of report.txt print (the day's trade numbers are 100000000 and up;
// nothing else on a note has nine digits from 100), one row each, and those the scan reads.
QString printedTrades(const QString& path) {
    static const QRegularExpression tradeNo(QStringLiteral("100[0-9]{6}"));
    return bench::printedMatches(conn(), {path}, tradeNo);
}
QString scannedTrades() {
    return bench::rowsChecksum(conn(), "SELECT TRADENO::bigint::text FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay});
}

// What a layout's notes print, for the checks of their amounts: per trade line, the amounts in the
// order the line prints them, each an SQL expression over the floor's trades (q the signed
// quantity, aq its absolute value, p the price, g the value aq * p, br the brokerage as stored, b
// its absolute value, net the value with the brokerage added on a purchase and taken off on a sale,
// tax the service tax on the brokerage, buy true on a purchase) and the order of a note's trades;
// per note, the labelled amounts of its closing block, each with the label's occurrence in the note
// (from 1) and an SQL expression over the floor's sums of the note (below).
struct NoteAmounts {
    QStringList trade;
    QString order;
    QList<std::tuple<QString, int, QString>> totals;
    // false: the notes come in no order, and each one's trades in the order of the key `order`
    // (columns of the trade book), whose equal keys come in any order.
    bool notesInOrder = true;
};

// The amounts a note's lines print: 2 decimals, quantities (of q or aq) whole.
QString shown(const QString& amount) {
    static const QRegularExpression quantity(QStringLiteral("\\ba?q\\b"));
    return QStringLiteral("round(%1, %2)::text").arg(amount).arg(amount.contains(quantity) ? 0 : 2);
}

// The labelled totals the layouts share: bought and sold quantity, purchase and sale value, STT.
QList<std::tuple<QString, int, QString>> valueTotals(const QString& buyQty, const QString& saleQty) {
    return {{buyQty.section(QLatin1Char('#'), 0, 0), buyQty.section(QLatin1Char('#'), 1).toInt(), QStringLiteral("buyqty")},
            {saleQty.section(QLatin1Char('#'), 0, 0), saleQty.section(QLatin1Char('#'), 1).toInt(), QStringLiteral("-saleqty")},
            {QStringLiteral("Total Purchase"), 1, QStringLiteral("-purch")},
            {QStringLiteral("Total Sale"), 1, QStringLiteral("sale")}};
}

const NoteAmounts& noteAmounts(const QString& layout) {
    static const std::map<QString, NoteAmounts> all = [] {
        const QStringList netLine{QStringLiteral("aq"), QStringLiteral("p"), QStringLiteral("net"), QStringLiteral("b"), QStringLiteral("tax")};
        const QString byTrade = QStringLiteral("tradeno");
        std::map<QString, NoteAmounts> m;
        const auto charges = [](const QString& transaction, const QString& stamp) {
            return QList<std::tuple<QString, int, QString>>{{QStringLiteral("(-)STT Amount"), 1, QStringLiteral("stt")},
                                                            {QStringLiteral("(-)Transaction Charges"), 1, transaction},
                                                            {QStringLiteral("(-)Stamp Duty"), 1, stamp},
                                                            {QStringLiteral("(-)Service Tax"), 1, QStringLiteral("bill_stax")}};
        };
        m[QStringLiteral("reference note")] = {netLine, byTrade,
                                               valueTotals(QStringLiteral("Buy Qty#1"), QStringLiteral("Sale Qty.#1")) +
                                                   charges(QStringLiteral("day_nsetax"), QStringLiteral("day_stamp"))};
        m[QStringLiteral("KEZ note")] = {{QStringLiteral("q"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("tax"), QStringLiteral("net")},
                                         byTrade,
                                         valueTotals(QStringLiteral("Client Net#1"), QStringLiteral("Client Net#2")) +
                                             charges(QStringLiteral("day_nsetax"), QStringLiteral("day_stamp")) +
                                             QList<std::tuple<QString, int, QString>>{{QStringLiteral("(-)"), 1, QStringLiteral("bill_tax1")},
                                                                                      {QStringLiteral("(-)Stax on"), 1, QStringLiteral("bill_stax_tax1")},
                                                                                      {QStringLiteral("(-)"), 2, QStringLiteral("bill_tax2")},
                                                                                      {QStringLiteral("(-)Stax on"), 2, QStringLiteral("bill_stax_tax2")}}};
        m[QStringLiteral("LUMBO note")] = {netLine, byTrade,
                                           valueTotals(QStringLiteral("Buy Qty#1"), QStringLiteral("Sale Qty.#1")) +
                                               charges(QStringLiteral("bills5_nsetax"), QStringLiteral("day_stamp")) +
                                               QList<std::tuple<QString, int, QString>>{{QStringLiteral("Net Total"), 1, QStringLiteral("ledger_net")}}};
        // The service tax of LUMBO's bills of five kinds; those of the day are its daily bills.
        std::get<2>(m[QStringLiteral("LUMBO note")].totals[7]) = QStringLiteral("bills5_stax");
        m[QStringLiteral("PRAVEL_NEW note")] = {
            {QStringLiteral("aq"), QStringLiteral("p"), QStringLiteral("CASE WHEN buy THEN -g ELSE g END"), QStringLiteral("b"), QStringLiteral("net")},
            byTrade,
            valueTotals(QStringLiteral("Client Net#1"), QStringLiteral("Client Net#2")) +
                QList<std::tuple<QString, int, QString>>{
                    {QStringLiteral("STT Amount"), 1, QStringLiteral("stt")},
                    {QStringLiteral("Transaction Charges"), 1, QStringLiteral("bill_nsetax")},
                    {QStringLiteral("Stamp Duty"), 1, QStringLiteral("ledger_stamp")},
                    {QStringLiteral("Service Tax"), 1, QStringLiteral("bill_stax")},
                    {QStringLiteral("Sebi Charges"), 1, QStringLiteral("bill_tax1")},
                    {QStringLiteral("Net Total"), 1,
                     QStringLiteral("gsale - gbuy - brok - stt - bill_nsetax - ledger_stamp - bill_tax1 - bill_stax")}}};
        m[QStringLiteral("MERIDO note")] = {netLine, byTrade,
                                            valueTotals(QStringLiteral("Client Net#1"), QStringLiteral("Client Net#2")) +
                                                charges(QStringLiteral("bill_nsetax"), QStringLiteral("bill_stamp")) +
                                                QList<std::tuple<QString, int, QString>>{{QStringLiteral("(-)OTHER Charges"), 1, QStringLiteral("bill_tax1")}}};
        m[QStringLiteral("scrip-wise note")] = {
            {QStringLiteral("CASE WHEN buy THEN aq ELSE 0 END"), QStringLiteral("CASE WHEN buy THEN 0 ELSE q END"), QStringLiteral("p"),
             QStringLiteral("CASE WHEN buy THEN -g ELSE g END"), QStringLiteral("b")},
            QStringLiteral("SECURITYNAME, TRADE_TIME"),
            {{QStringLiteral("Total Sale Qty."), 1, QStringLiteral("saleqty")},
             {QStringLiteral("Total Purchage Qty"), 1, QStringLiteral("buyqty")},
             {QStringLiteral("Total Sale"), 1, QStringLiteral("sale_brok")},
             {QStringLiteral("Total Purchage"), 1, QStringLiteral("purch")},
             {QStringLiteral("Service Tax"), 1, QStringLiteral("ledger_stax")},
             {QStringLiteral("Transaction Charges"), 1, QStringLiteral("day_nsetax")},
             {QStringLiteral("Other Charges"), 1, QStringLiteral("ledger_stamp")},
             {QStringLiteral("STT"), 1, QStringLiteral("stt")},
             {QStringLiteral("Net Amount"), 1, QStringLiteral("sale_brok - purch - ledger_stax - day_nsetax - ledger_stamp")}},
            false};
        return m;
    }();
    return all.at(layout);
}

// The day's trades as the floor reads them, each with its contract note (c: the day's notes in
// their order) and the values its lines print (NoteAmounts); the service tax is 18 % of the
// brokerage, the rate the company holds.
QString floorTrades() {
    return "SELECT c.CONTNO AS contno, x.TRADENO::bigint AS tradeno, x.SECURITYNAME AS securityname, x.TRN_QTY AS q, abs(x.TRN_QTY) AS aq, "
           "x.TRADEPRICE AS p, abs(x.TRN_QTY) * x.TRADEPRICE AS g, x.TRN_BROK AS br, abs(x.TRN_BROK) AS b, x.TRN_QTY > 0 AS buy, "
           "abs(x.TRN_QTY) * x.TRADEPRICE + CASE WHEN x.TRN_QTY > 0 THEN x.TRN_BROK ELSE -x.TRN_BROK END AS net, "
           "abs(x.TRN_BROK) * 0.18 AS tax FROM " + t("SLBTRNMAST") + " x JOIN " + t("FOPARTYCONT") +
           " c ON c.PARTY_CD = x.CLIENTCODE AND c.PDATE = x.TRADE_DATE WHERE x.TRADE_DATE = ?";
}

// What the trade lines of a layout's last report.txt print, in the file's order: each line's place
// among them, its note (the contract number of the page header above it), its trade number and its
// amounts as printed (the numbers of the line but the order and trade numbers, the times and an
// option's strike, which stands after its type).
QString printedTradeLines(const QString& path, const NoteAmounts& a) {
    static const QRegularExpression tradeNo(QStringLiteral("(?:(?<![0-9])|(?<=:[0-9]{2}))(100[0-9]{6})(?![0-9])")),
        contract(QStringLiteral("NSE/FO[0-9]+")), number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$")), order(QStringLiteral("^200[0-9]{6}$"));
    QString note;
    qint64 place = 0, inNote = 0;
    return bench::fileRows(
        conn(), QStringLiteral("printed_trades"), QStringLiteral("LINE bigint, NOTE_LINE bigint, CONTNO text, TRADENO bigint, AMOUNTS text"), {path},
        [&](const QString& line, QList<QStringList>& rows) {
            const QRegularExpressionMatch m = tradeNo.match(line);
            if (!m.hasMatch()) {
                if (const QRegularExpressionMatch c = contract.match(line); c.hasMatch() && c.captured() != note) {
                    note = c.captured();
                    inNote = 0;
                }
                return;
            }
            QStringList amounts;
            QString before;
            for (const QString& token : QString(line).replace(m.capturedStart(1), 9, QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (number.match(token).hasMatch() && !order.match(token).hasMatch() && before != QLatin1String("CE") && before != QLatin1String("PE"))
                    amounts << token;
                before = token;
            }
            rows << QStringList{QString::number(++place), QString::number(++inNote), note, m.captured(1), amounts.join(QLatin1Char(' '))};
        },
        a.notesInOrder ? QStringLiteral("SELECT LINE, CONTNO, TRADENO, AMOUNTS FROM printed_trades")
                       : QStringLiteral("SELECT p.CONTNO, p.TRADENO, p.AMOUNTS, coalesce(k.KEY >= lag(k.KEY) OVER (PARTITION BY p.CONTNO ORDER BY "
                                        "p.NOTE_LINE), true) FROM printed_trades p LEFT JOIN (SELECT TRADENO, ROW(%1) AS KEY FROM %2 "
                                        "WHERE TRADE_DATE = '%3') k ON k.TRADENO = p.TRADENO")
                             .arg(a.order, t("SLBTRNMAST"), kDay.toString(Qt::ISODate)));
}
QString floorTradeLines(const NoteAmounts& a) {
    QStringList amounts;
    for (const QString& e : a.trade) amounts << shown(e);
    return bench::rowsChecksum(conn(),
                               "SELECT " + (a.notesInOrder ? "row_number() OVER (ORDER BY contno, " + a.order + "), " : QString()) +
                                   "contno, tradeno, concat_ws(' ', " +
                                   amounts.join(QStringLiteral(", ")) + ")" + QLatin1String(a.notesInOrder ? "" : ", true") + " FROM (" + floorTrades() +
                                   ") x",
                               {kDay});
}

// The labelled amounts of the closing blocks of a layout's last report.txt: per note, each amount
// on a line without a trade under the label before it on that line (a label: words apart by single
// blanks), with the label's occurrence in the note; only the labels the layout's closing block has.
QString printedTotals(const QString& path, const NoteAmounts& a) {
    static const QRegularExpression tradeNo(QStringLiteral("100[0-9]{6}")), contract(QStringLiteral("NSE/FO[0-9]+")),
        number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$")), apart(QStringLiteral(" {2,}")),
        labelled(QStringLiteral("^(.*[^ 0-9.-]) (-?[0-9]+(?:\\.[0-9]+)?)$"));
    QSet<QString> labels;
    for (const auto& [label, occurrence, amount] : a.totals) labels << label;
    QString note;
    std::map<QString, int> seen;
    return bench::fileRows(
        conn(), QStringLiteral("printed_totals"), QStringLiteral("CONTNO text, LABEL text, OCCURRENCE int, AMOUNT numeric"), {path},
        [&](const QString& line, QList<QStringList>& rows) {
            if (tradeNo.match(line).hasMatch()) return;
            if (const QRegularExpressionMatch c = contract.match(line); c.hasMatch()) {
                if (c.captured() != note) seen.clear();
                note = c.captured();
                return;
            }
            QString label;
            for (QString token : line.trimmed().split(apart, Qt::SkipEmptyParts)) {
                // An amount as wide as its field stands one blank after its label.
                if (const QRegularExpressionMatch m = labelled.match(token); m.hasMatch()) {
                    label = m.captured(1);
                    token = m.captured(2);
                }
                if (!number.match(token).hasMatch()) {
                    label = token;
                } else if (labels.contains(label)) {
                    rows << QStringList{note, label, QString::number(++seen[label]), token};
                }
            }
        },
        "SELECT CONTNO, LABEL, OCCURRENCE, trim_scale(AMOUNT) FROM printed_totals");
}

// The floor's sums of each note: its trades' (quantities, values, brokerage), the client's STT of
// the day, the ledger's entries of the day (the transaction charges on its own daily entries, the
// stamp duty posted for it on the stamp-duty account and its stamp-duty entry, the service tax
// posted for it on the service-tax account, the net of its own daily entries), and its daily
// bills' levies (the bills of five kinds for LUMBO), each source grouped by client once; then each
// labelled amount of the layout.
QString floorTotals(const NoteAmounts& a) {
    const QString day = QStringLiteral("DATE '%1'").arg(kDay.toString(Qt::ISODate));
    const QString daily = QStringLiteral("(f.BILLNO LIKE 'FDLY%' OR f.BILLNO LIKE 'OPTDLY%')");
    const QString five = QStringLiteral("(%1 OR f.BILLNO LIKE 'OPEXP%' OR f.BILLNO LIKE 'FEXP%' OR f.BILLNO LIKE 'OPTEXAS%')").arg(daily);
    QStringList bills;
    for (const char* c : {"STAX", "NSETAX", "STAMP", "TAX1", "STAX_TAX1", "TAX2", "STAX_TAX2"})
        bills << QStringLiteral("coalesce(sum(f.%1) FILTER (WHERE %2), 0) AS bill_%3").arg(QLatin1String(c), daily, QString::fromLatin1(c).toLower());
    for (const char* c : {"STAX", "NSETAX"})
        bills << QStringLiteral("coalesce(sum(f.%1) FILTER (WHERE %2), 0) AS bills5_%3").arg(QLatin1String(c), five, QString::fromLatin1(c).toLower());
    // A client without rows of a source has 0 of its charges.
    QStringList charges;
    for (const QString& c : {QStringLiteral("stt.stt"), QStringLiteral("own.day_nsetax"), QStringLiteral("own.ledger_net"), QStringLiteral("own.ledger_stamp"),
                             QStringLiteral("posted.day_stamp"), QStringLiteral("posted.ledger_stax")})
        charges << QStringLiteral("coalesce(%1, 0) AS %2").arg(c, c.section(QLatin1Char('.'), 1));
    for (const QString& b : bills) charges << QStringLiteral("coalesce(bills.%1, 0) AS %1").arg(b.section(QLatin1Char(' '), -1));
    const QString ownDaily = "l.TR_DATE = " + day + " AND l.TRN_TYPE = 'F' AND l.TRN_FLAG = 'S'";
    const QString sources =
        "stt AS (SELECT CLIENTCODE AS client, sum(TOTALSTT) AS stt FROM " + t("STTFILEFO") + " WHERE STTDATE = " + day +
        " AND RECORDTYPE = '20' GROUP BY 1), "
        "own AS (SELECT l.PARTY_CD AS client, coalesce(sum(l.WNSETAX) FILTER (WHERE " + ownDaily + "), 0) AS day_nsetax, "
        "coalesce(sum(coalesce(l.CREDIT, 0) - coalesce(l.DEBIT, 0)) FILTER (WHERE " + ownDaily + "), 0) AS ledger_net, "
        "coalesce(sum(l.DEBIT) FILTER (WHERE l.SCRIPCD = 'F&OSTM' AND l.TRN_FLAG = 'F' AND l.VALUE_DATE = " + day + "), 0) AS ledger_stamp FROM " +
        t("PARTYTRN") + " l GROUP BY 1), "
        "posted AS (SELECT l.ETAX_CLIENT AS client, coalesce(sum(l.CREDIT) FILTER (WHERE l.PARTY_CD = 'STAMP' AND l.TR_DATE = " + day + "), 0) AS day_stamp, "
        "coalesce(sum(l.CREDIT) FILTER (WHERE l.PARTY_CD = 'STX' AND l.TR_DATE = " + day + " AND l.TRN_TYPE = 'F'), 0) AS ledger_stax FROM " +
        t("PARTYTRN") + " l WHERE l.ETAX_CLIENT IS NOT NULL GROUP BY 1), "
        "bills AS (SELECT f.CLIENTID AS client, " + bills.join(QStringLiteral(", ")) + " FROM " + t("FOBILL") + " f WHERE f.BDATE = " + day +
        " GROUP BY 1)";
    QStringList rows;
    for (const auto& [label, occurrence, amount] : a.totals)
        rows << QStringLiteral("SELECT contno, '%1', %2, trim_scale(round(%3, 2)) FROM n")
                    .arg(QString(label).replace(QLatin1Char('\''), QStringLiteral("''")))
                    .arg(occurrence)
                    .arg(amount);
    const QString notes =
        "WITH x AS (" + floorTrades() + "), " + sources + ", g AS (SELECT c.CONTNO AS contno, c.PARTY_CD AS client, "
        "coalesce(sum(x.aq) FILTER (WHERE x.buy), 0) AS buyqty, coalesce(sum(x.q) FILTER (WHERE NOT x.buy), 0) AS saleqty, "
        "coalesce(sum(x.net) FILTER (WHERE x.buy), 0) AS purch, coalesce(sum(x.net) FILTER (WHERE NOT x.buy), 0) AS sale, "
        "coalesce(sum(x.g) FILTER (WHERE x.buy), 0) AS gbuy, coalesce(sum(x.g) FILTER (WHERE NOT x.buy), 0) AS gsale, "
        "coalesce(sum(x.g + x.br) FILTER (WHERE NOT x.buy), 0) AS sale_brok, coalesce(sum(x.b), 0) AS brok FROM " + t("FOPARTYCONT") +
        " c LEFT JOIN x ON x.contno = c.CONTNO WHERE c.PDATE = " + day + " GROUP BY 1, 2), "
        "n AS (SELECT g.*, " + charges.join(QStringLiteral(", ")) +
        " FROM g LEFT JOIN stt USING (client) LEFT JOIN own USING (client) LEFT JOIN posted USING (client) LEFT JOIN bills USING (client)) ";
    return bench::rowsChecksum(conn(), notes + rows.join(QStringLiteral(" UNION ALL ")), {kDay});
}

// The floor of a layout's run: its own trade statement (the trade lines' columns joined to the
// day's contracts and charges, in the notes' order) with its rows fetched to the end as the run
// fetches them (through COPY), and the values its rows share with their contract, no value read
// and nothing written.
double statementAlone(const notes::TextLayout& layout) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    const notes::RunStatements st = layout.statements(d, kOwner, day());
    return timed([&] {
        db::Transaction tx(d);
        db::LocalSettings::untilTransactionEnds(d, notes::tradeStatementSettings());
        if (!st.contractValues.sql.isEmpty())
            for (db::Query v(d, st.contractValues.sql, st.contractValues.args); v.next();) {
            }
        for (db::CopyRows rows(d, st.trades.sql, st.trades.args); rows.next();) {
        }
        tx.commit();
    });
}

void measure(const char* name, const std::function<void()>& f, const notes::TextLayout* layout = nullptr) {
    const double run = timed(f);
    const double scan = bareScan();
    const double group = groupByClient();
    runs()[QString::fromLatin1(name)].push_back(run);
    runs()[QString::fromLatin1(name) + " / scan"].push_back(run / scan);
    runs()[QString::fromLatin1(name) + " / group"].push_back(run / group);
    if (layout) runs()[QString::fromLatin1(name) + " statement / scan"].push_back(statementAlone(*layout) / scan);
}

void measureLayout(const char* name, const notes::TextLayout& layout) {
    const QString path = QDir(files::programFolder()).filePath(QStringLiteral("report.txt"));
    const bool first = runs()[QString::fromLatin1(name)].empty();
    measure(name, [&] { notes::runTextLayout(layout, conn(), kOwner, day(), path, {}); }, &layout);
    if (!first) return;
    bench::checkResult((QByteArray(name) + "'s trades against the scan's").constData(), printedTrades(path), scannedTrades());
    const NoteAmounts& amounts = noteAmounts(QLatin1String(name));
    bench::checkResult((QByteArray(name) + "'s trade lines against the floor's, in order").constData(), printedTradeLines(path, amounts),
                       floorTradeLines(amounts));
    bench::checkResult((QByteArray(name) + "'s closing amounts against the floor's sums").constData(), printedTotals(path, amounts),
                       floorTotals(amounts));
}

// The numbering beside its floor, each from the empty table, and beside the scan and the GROUP BY;
// the numbers of each are checked once. The numbering's own numbers stay for the notes.
void measureNumbering() {
    const QSqlDatabase d = conn();
    const bool first = runs()["numbering"].empty();
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    measure("numbering", [&] { notes::Gen_Cont(d, kOwner, day(), QStringLiteral("Bench Broker")); });
    const QString run = first ? numbers() : QString();
    const double floor = numberingFloor();
    runs()["numbering floor"].push_back(floor);
    runs()["numbering / floor"].push_back(runs()["numbering"].back() / floor);
    if (first) bench::checkResult("numbering's contract numbers against its floor's", run, numbers());
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    notes::Gen_Cont(d, kOwner, day(), QStringLiteral("Bench Broker"));
}

void BM_ContractNotes(benchmark::State& state) {
    QSqlDatabase d = conn();
    bench::resetPeak();
    for (auto _ : state) {
        measureNumbering();
        measureLayout("reference note", notes::brunaLayout());
        measureLayout("scrip-wise note", notes::scripWiseLayout());
        measureLayout("KEZ note", *notes::findLayout(QStringLiteral("KEZ")));
        // The most look-ups: five bill kinds and the day's posted net.
        measureLayout("LUMBO note", *notes::findLayout(QStringLiteral("LUMBO")));
        // No stamp-duty effect date: the stamp duty of every note comes from the ledger.
        measureLayout("PRAVEL_NEW note", *notes::findLayout(QStringLiteral("PRAVEL_NEW")));
        measureLayout("MERIDO note", *notes::findLayout(QStringLiteral("MERIDO")));
    }
    peakKb() = bench::peakRss();
}

BENCHMARK(BM_ContractNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    const int trades = clients() * kTradesPerClient;
    for (const char* name : {"numbering", "reference note", "scrip-wise note", "KEZ note", "LUMBO note", "PRAVEL_NEW note",
                             "MERIDO note"}) {
        const QString n = QString::fromLatin1(name);
        if (runs()[n].empty()) continue;
        const QByteArray what = QStringLiteral("%1, %L2 trades").arg(n).arg(trades).toLatin1();
        if (n == QLatin1String("numbering"))
            bench::printRatioGoal(what.constData(), median(runs()[n + " / floor"]), 1.6, "its writes", median(runs()[n]),
                                  median(runs()[n + " floor"]));
        else
            bench::printRatioGoal(what.constData(), median(runs()[n + " / scan"]), 3, "the scan");
        std::printf("      %-44s %.1f s; %.2fx the GROUP BY client (medians)\n", "the run", median(runs()[n]) / 1000,
                    median(runs()[n + " / group"]));
        if (!runs()[n + " statement / scan"].empty())
            std::printf("      %-44s %.2fx the scan (median)\n", "floor: its trade statement, rows fetched",
                        median(runs()[n + " statement / scan"]));
    }
    bench::printPeak("contract notes", peakKb());
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
