// The contract-note statements on a company database: their columns, signs, one row per trade
// whatever the contract and ledger rows, and a run whose statements do not grow with its contracts.

#include <gtest/gtest.h>

#include <QSqlRecord>

#include "notes/text/contract_note_queries.h"
#include "notes/text/layouts.h"
#include "notes_fixture.h"
#include "platform/db/statement_count.h"

namespace {

using namespace notestest;

// Runs the built statements on the fixture's database and turns the results into text, so that
// tests compare lists of strings. range makes the filter for the one day kDay, a notes::Build call
// makes a statement of it, and columns or values runs that statement with its bound arguments.
class Queries : public NotesSuite {
protected:
    static notes::ContractNoteFilter range(const QString& from = "", const QString& to = "") {
        notes::ContractNoteFilter f;
        f.dateFrom = kDay.toString("dd-MM-yyyy");
        f.dateTo = f.dateFrom;
        f.clientFrom = from;
        f.clientTo = to;
        return f;
    }
    // Names come from the result's record, not from a fetched row, so this also works on a day
    // without trades. Upper case makes the driver's own spelling irrelevant.
    static QStringList columns(const notes::SqlStatement& s) {
        db::Query q(db(), s.sql, s.args);
        QStringList names;
        const QSqlRecord rec = q.raw().record();
        for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i).toUpper();
        return names;
    }
    // One text per row, the wanted columns joined by a bar in the order of cols. A null gets a
    // mark of its own, which keeps it apart from 0 and from an empty text. Rows stay in the
    // statement's order; a caller that does not test the order sorts them.
    static QStringList values(const notes::SqlStatement& s, const QStringList& cols) {
        db::Query q(db(), s.sql, s.args);
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (const QString& c : cols) row << (q.isNull(c) ? "<null>" : q.text(c));
            out << row.join('|');
        }
        return out;
    }
};

// No trades are entered, as only the names count. Joined into one text, a renamed, added, dropped
// or moved column fails alike.
TEST_F(Queries, ColumnsNamedAndOrderedForTheLayouts) {
    const notes::ContractNoteFilter f = range("C1", "C1");
    EXPECT_EQ(columns(notes::BuildContractNoteQuery(db(), owner(), f)).join(' '),
              "PAR_CODE PAR_NAME PAR_ADD1 PAR_ADD2 PAR_ADD3 PAR_ADD4 CONTNO PDATE ORDERNO ORDER_TIME TRADENO TRADE_TIME PURQTY "
              "PURPRICE PUR_BROK PURSTAX PURVALUE SECURITYNAME SALEQTY SALEPRICE SALE_BROK SALESTAX SALEVALUE NETPRICE INS_TYP SYMBOL "
              "EXPIRYDATE TRADE_DATE TRADESTATUS STRK TOTALSTT FSTAX OPSTAX STAX OP_NSETAX DEBIT FUT_NSETAX STAX2 WNSETAX2 DEBIT3 "
              "STAX3 WNSETAX3 ITAXNO");
    const QString list = "ORDERNO ORDER_TIME TRADENO TRADE_TIME SECURITYNAME PURQTY PURPRICE PURVALUE PURNETPRICE PUR_BROK PURSTAX "
                         "SALEQTY SALEPRICE SALEVALUE SALENETPRICE SALE_BROK SALESTAX";
    EXPECT_EQ(columns(notes::BuildTradeListQuery(db(), owner(), f)).join(' '), list + " TOTALSTT BROKROUND TOTAL TRN_BROK");
    EXPECT_EQ(columns(notes::BuildTradeListQueryByExchange(db(), owner(), f)).join(' '), list + " TOTALSTT BROKROUND TOTAL TRN_BROK");
    EXPECT_EQ(columns(notes::BuildTradeListQueryNoStt(db(), owner(), f)).join(' '), list + " BROKROUND");
}

TEST_F(Queries, SignsValuesAndRates) {
    client("C1", "Alpha");
    contract("C1", kDay, "NSE/FO1", 1);
    // A negative quantity is a sale. Its value is 100 * 12.5 less the brokerage of 2.5, so 1247.5,
    // and its tax is 0.1236 of the brokerage: 2.5 * 0.1236 = 0.309.
    trade({.client = "C1", .tradeNo = 1, .qty = -100, .price = "12.5", .brok = "2.5"});
    // A purchase whose brokerage is null: 10 * 20 would be 200, but without a brokerage the note
    // shows 0 and the trade list a null.
    trade({.client = "C1", .tradeNo = 2, .qty = 10, .price = "20", .brok = QVariant(), .instrument = "FUTSTK"});
    const notes::ContractNoteFilter f = range("C1", "C1");
    EXPECT_EQ(values(notes::BuildContractNoteQuery(db(), owner(), f),
                     {"TRADENO", "SALEQTY", "SALEVALUE", "SALESTAX", "PURQTY", "PURVALUE", "SECURITYNAME", "CONTNO"}),
              (QStringList{"1|-100|1247.5000|0.30900000|0|0|OPTSTKINFY27JUN2013 CE 1500|NSE/FO1",
                           "2|0|0|0|10|0|OPTSTKINFY27JUN2013|NSE/FO1"}))
        << "a sale is negative; a missing brokerage leaves the value 0";
    QStringList lists = values(notes::BuildTradeListQueryNoStt(db(), owner(), f), {"TRADENO", "SALEQTY", "SALEVALUE", "PURVALUE"});
    lists.sort();
    EXPECT_EQ(lists, (QStringList{"1|100|1247.5000|0", "2|0|0|<null>"}))
        << "the trade lists show the sold quantity positive and no value without brokerage";
    // The trade lists always apply the client range: both boxes empty select nothing.
    EXPECT_TRUE(values(notes::BuildTradeListQuery(db(), owner(), range()), {"TRADENO"}).isEmpty());
    // The note statement differs: with both boxes empty it selects every client and finds both
    // trades.
    EXPECT_EQ(values(notes::BuildContractNoteQuery(db(), owner(), range()), {"TRADENO"}).size(), 2);
}

// A plain join would multiply the rows: trade 1 has two contract numbers on its exchange, two
// option levies and two STT amounts, so 2 * 2 * 2 = 8 rows instead of one.
TEST_F(Queries, OneRowPerTradeWhateverTheContractAndLedgerRows) {
    client("C1", "Alpha");
    contract("C1", kDay, "NSE/FO1", 1);
    contract("C1", kDay, "SSE/FO9", 9, "SLB");
    contract("C1", kDay, "7", 7, QVariant());  // an older per-trade number of the same client-day (NFO)
    trade({.client = "C1", .tradeNo = 1});
    // The only SLB trade. It must take serial 9, the levy of 5 and the STT of 99 from the SLB
    // rows, and none of the NFO amounts.
    trade({.client = "C1", .tradeNo = 2, .instrument = "FUTSTK", .exchange = "SLB"});
    trade({.client = "C1", .tradeNo = 3, .status = "11", .time = ""});
    // Two levies of the same client-day, 1.25 + 0.75 = 2.00. The sum belongs to the day, so trades
    // 1 and 3 both show the whole 2.00; it is not split between them.
    ledger("C1", {}, "OPTDLY/1", "WNSETAX", "1.25");
    ledger("C1", {}, "OPTDLY/2", "WNSETAX", "0.75");
    ledger("STAMP", "C1", "OPTDLY/1", "CREDIT", "3");
    ledger("ETAX", "C1", "OPTDLY/1", "STAX", "0.40");
    ledger("C1", {}, "FDLY/1", "WNSETAX", "5", "SLB");
    stt("C1", "6");
    stt("C1", "4");
    stt("C1", "99", "SLB");
    EXPECT_EQ(values(notes::BuildContractNoteQuery(db(), owner(), range("C1", "C1")),
                     {"TRADENO", "CONTNO", "OP_NSETAX", "FUT_NSETAX", "DEBIT", "STAX3", "TOTALSTT", "TRADE_TIME"}),
              (QStringList{"1|NSE/FO1|2.00|0|3.00|0.40|10.00|10:15:00", "2|SSE/FO9|0|5.00|0|0|99.00|10:15:00",
                           "3|NSE/FO1|2.00|0|3.00|0.40|10.00|<null>"}))
        << "each trade once, under its own exchange's note (the lowest serial), the day's amounts summed";
}

// A run's statements sort the trades apart from their contract's values and join these after;
// the rows must be those of the range, the client's print flag and range still applied, each
// trade with its own contract's values, in the list's order and then by trade number.
TEST_F(Queries, ARunsTradesAreTheRangesInTheListsOrder) {
    client("C1", "Alpha");
    client("C2", "Beta");
    client("C3", "Gamma");
    client("C4", "Delta");
    // C3 lies inside the range C1 to C3, so only its print flag keeps trade 4 out. C4 keeps the
    // fixture's flag but is outside the range, which keeps trade 7 out.
    sql("UPDATE " + t("PARTYMST") + " SET PRINTTAGS = 'NY' WHERE PAR_CODE = 'C3'");
    // The serials run against the client codes, C2 before C1, so that sorting by client would
    // fail. The trades below are entered out of number order for the same check.
    contract("C2", kDay, "NSE/FO1", 1);
    contract("C1", kDay, "NSE/FO2", 2);
    contract("C1", kDay, "SSE/FO3", 3, "SLB");
    contract("C3", kDay, "NSE/FO4", 4);
    contract("C4", kDay, "NSE/FO5", 5);
    trade({.client = "C1", .tradeNo = 6});
    trade({.client = "C1", .tradeNo = 2, .qty = -40, .instrument = "FUTSTK", .exchange = "SLB"});
    trade({.client = "C2", .tradeNo = 5, .qty = -10});
    trade({.client = "C2", .tradeNo = 1});
    trade({.client = "C1", .tradeNo = 3, .qty = -5});
    trade({.client = "C3", .tradeNo = 4});
    trade({.client = "C4", .tradeNo = 7});
    ledger("C1", {}, "OPTDLY/1", "WNSETAX", "1.25");
    ledger("C1", {}, "FDLY/1", "WNSETAX", "5", "SLB");
    ledger("STAMP", "C1", "OPTDLY/1", "CREDIT", "3");
    ledger("ETAX", "C2", "OPTDLY/2", "STAX", "0.40");
    stt("C1", "6");
    stt("C1", "99", "SLB");
    stt("C2", "4");
    const notes::ContractNoteFilter f = range("C1", "C3");
    // The run is const, yet a Build call that gets its address fills run.contractValues. The
    // lambda ran reads that member when it is called, so each statement must be compared before
    // the next one is built with the same run.
    const notes::RunScope run{notes::contractListStatement(owner(), f)};
    // A statement's rows by column name, the run's key apart.
    using Row = QMap<QString, QString>;
    // The map sorts columns by name, so two statements compare equal whatever order they select
    // them in. take removes the key before the row is copied into the pair; outside a run there is
    // no such column and the key is empty.
    const auto named = [&](const notes::SqlStatement& s) {
        QList<std::pair<QString, Row>> out;
        db::Query q(db(), s.sql, s.args);
        const QSqlRecord rec = q.raw().record();
        while (q.next()) {
            Row row;
            for (int i = 0; i < rec.count(); ++i) row[rec.fieldName(i).toUpper()] = q.isNull(i) ? "<null>" : q.text(i);
            out << std::pair{row.take("RUN_KEY"), row};
        }
        return out;
    };
    // Every column but the run's key, as a text to compare: outside a run straight; in a run with
    // the values its rows share with their contract, read once per contract, put back by name.
    const auto whole = [&](const notes::SqlStatement& s) {
        QStringList out;
        for (const auto& [key, row] : named(s)) out << QStringList(row.keyBegin(), row.keyEnd()).join(',') + '=' + row.values().join('|');
        out.sort();
        return out;
    };
    // Rebuilds full rows from the two statements of a run: reads the shared values into a hash by
    // run key, then adds them to each trade row with that key. Without a statement for shared
    // values the rows are taken as they are.
    const auto ran = [&](const notes::SqlStatement& s) {
        QHash<QString, Row> shared;
        if (!run.contractValues.sql.isEmpty())
            for (const auto& [key, row] : named(run.contractValues)) {
                EXPECT_FALSE(shared.contains(key)) << "one row of shared values per contract";
                shared[key] = row;
            }
        QStringList out;
        for (auto [key, row] : named(s)) {
            EXPECT_TRUE(run.contractValues.sql.isEmpty() || shared.contains(key)) << qPrintable(key);
            for (auto it = shared[key].cbegin(); it != shared[key].cend(); ++it) {
                EXPECT_FALSE(row.contains(it.key())) << "a shared value is not on the trade rows: " << qPrintable(it.key());
                row[it.key()] = it.value();
            }
            out << QStringList(row.keyBegin(), row.keyEnd()).join(',') + '=' + row.values().join('|');
        }
        out.sort();
        return out;
    };
    const auto tradeNumbers = [&](const notes::SqlStatement& s) { return values(s, {"TRADENO", "RUN_KEY"}); };
    // Trade number, then the run key of client, day and exchange. The contracts follow their
    // serials 1, 2, 3 and the trades their numbers within each, so trade 2 comes last.
    const QStringList order{"1|C2|2013-06-03|NFO", "5|C2|2013-06-03|NFO", "3|C1|2013-06-03|NFO", "6|C1|2013-06-03|NFO",
                            "2|C1|2013-06-03|SLB"};
    const notes::SqlStatement contractNotes = notes::BuildContractNoteQuery(db(), owner(), f, &run);
    EXPECT_FALSE(run.contractValues.sql.isEmpty());
    EXPECT_EQ(tradeNumbers(contractNotes), order);
    EXPECT_EQ(ran(contractNotes), whole(notes::BuildContractNoteQuery(db(), owner(), f)));
    // A run that reads a few of the trade's own columns gets only those, with the same values (the
    // sale's service tax without the purchase's bound rate before it; the ledger's levy).
    const notes::RunScope lean{run.list, {"SALESTAX", "TRADENO", "FUT_NSETAX"}};
    const notes::SqlStatement leanNotes = notes::BuildContractNoteQuery(db(), owner(), f, &lean);
    EXPECT_EQ(columns(leanNotes).join(' '), "TRADENO SALESTAX FUT_NSETAX RUN_KEY");
    const QStringList leanColumns{"TRADENO", "SALESTAX", "FUT_NSETAX", "RUN_KEY"};
    EXPECT_EQ(values(leanNotes, leanColumns), values(contractNotes, leanColumns));
    const notes::SqlStatement tradeList = notes::BuildTradeListQuery(db(), owner(), f, &run);
    EXPECT_FALSE(run.contractValues.sql.isEmpty());
    EXPECT_EQ(tradeNumbers(tradeList), order);
    EXPECT_EQ(ran(tradeList), whole(notes::BuildTradeListQuery(db(), owner(), f)));
    const notes::SqlStatement noStt = notes::BuildTradeListQueryNoStt(db(), owner(), f, &run);
    EXPECT_EQ(tradeNumbers(noStt), order);
    EXPECT_EQ(ran(noStt), whole(notes::BuildTradeListQueryNoStt(db(), owner(), f)));
    // By exchange: each contract's own exchange's STT; outside a run, the window's exchange's.
    notes::ContractNoteFilter slb = f;
    // Outside a run one filter covers one exchange's STT, while a run covers those of its whole
    // list. The rows of two filters, the exchange left unset and SLB, must together equal the
    // run's five.
    slb.exchange = "SLB";
    QStringList byExchange = whole(notes::BuildTradeListQueryByExchange(db(), owner(), f)) +
                             whole(notes::BuildTradeListQueryByExchange(db(), owner(), slb));
    byExchange.sort();
    const notes::SqlStatement exchangeList = notes::BuildTradeListQueryByExchange(db(), owner(), f, &run);
    EXPECT_EQ(tradeNumbers(exchangeList), order);
    EXPECT_EQ(ran(exchangeList), byExchange);
}

TEST_F(Queries, ARunsStatementsDoNotGrowWithItsContracts) {
    auto statementsFor = [&](int contracts) {
        // Both counts enter C01 to C03 on the same day, so the fixture is set up again before each
        // of them.
        SetUp();
        for (int i = 1; i <= contracts; ++i) {
            const QString code = QString("C%1").arg(i, 2, 10, QChar('0'));
            client(code, "Client " + code);
            contract(code, kDay, "NSE/FO" + QString::number(i), i);
            trade({.client = code, .tradeNo = i});
        }
        // Taken after the data is entered, so that only the layout's own statements count.
        const qint64 before = db::statementsRun();
        notes::runTextLayout(notes::brunaLayout(), db(), owner(), range(), reportPath(), {});
        return db::statementsRun() - before;
    };
    const qint64 few = statementsFor(3);
    const qint64 many = statementsFor(30);
    // A single statement per contract would already make the second count 27 higher.
    EXPECT_EQ(few, many);
    // One form feed for each contract shows that the second run did write all 30 notes, so the
    // equal counts are not those of an empty report.
    EXPECT_EQ(fileLines(reportPath()).count("\f"), 30);
}

}  // namespace
