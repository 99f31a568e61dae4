// The position readers on our files of each layout, the replacing of a date's rows whole or not
// at all, and the two files the position window writes.
#include <gtest/gtest.h>

#include <QSqlRecord>

#include "files_fixture.h"
#include "platform/files/text_files.h"
#include "posting/files/position_files.h"

using namespace posting;
using filestest::kDay;

namespace {

// Feeds sample position files through importPositions, then reads the stored rows back with SQL,
// so each check compares what reached the table and not what the reader reported. The run helper
// builds the request and plays the operator by answering the replace question, while row turns one
// stored record into a line of text to compare. The later tests go the other way and compare the
// text files written from trades or from stored positions. The date and exchange of the request
// decide which rows an import replaces, so tests that need existing rows import them first.
class PositionFiles : public filestest::FilesSuite {
protected:
    // The defaults make a plain import for kDay that says yes to replacing. A test passes answer =
    // false to decline, and a list in asked to see the questions put.
    FileOutcome run(const QString& path, const QString& exchange, const QDate& day = kDay, bool ps04 = false,
                    bool answer = true, QStringList* asked = nullptr) {
        PositionRequest r;
        r.date = day;
        r.exchange = exchange;
        r.file = path;
        r.ps04 = ps04;
        // The capture copies the pointer asked and not the list behind it, so the appended
        // questions land in the caller's list, which has to outlive the import.
        r.ask = [=](const QString& q) {
            if (asked) asked->append(q);
            return answer;
        };
        return importPositions(ctx(), r);
    }
    // Gives the chosen columns of the first matching row, joined by bars. There is no ORDER BY, so
    // the condition has to single out one row. An SQL null appears as the word null, which keeps
    // it apart from a stored 0 or an empty text, and no match gives an empty string.
    static QString row(const QString& columns, const QString& where, const QVariantList& args = {}) {
        // Columns, table and condition are put in by one arg call with three texts, so a percent
        // sign inside the condition is not taken for a further place marker. Values in args are
        // bound and not spliced.
        db::Query q(db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, t("POSITION"), where), args);
        QStringList out;
        if (q.next())
            for (int i = 0; i < q.raw().record().count(); ++i) out << (q.isNull(i) ? QStringLiteral("null") : q.text(i));
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(PositionFiles, EachReaderStoresItsLayoutsWorkedValues) {
    // NSE PS03: the file's own case and blanks, every numeric field as it stands.
    EXPECT_EQ(run(file("F_PS03_12345_16122026.csv"), "DEBT").rows, 2);
    // CONTNAME is joined from instrument, symbol and expiry: FUTIDX, NIFTY and 28DEC2026. EXCHANGE
    // comes from the request and not from the file, which is why the same sample can be imported
    // as DEBT here and as NFO in other tests.
    EXPECT_EQ(row("CONTNAME, INSTRUMENT_TYPE, SEG_IND, MEMTYPE, BFLONGQTY, SETTPRICE, MTMSETT_VAL, EXCHANGE", "CLIENTCD = 'CL001'"),
              "FUTIDXNIFTY28DEC2026|FUTIDX|F|M|100|20100.5000|1500.00|DEBT");
    EXPECT_EQ(row("CONTNAME, STRIKE_PRICE, OPTIONTYPE, POSTEXAS_LONGQTY, NETPREM", "CLIENTCD = 'CL002'"),
              "OPTSTKRELIANCE28DEC2026|2500.00|CE|75|-9000.00");

    // BSE: instrument codes mapped, the expiry part upper-cased, empty strike and brought-forward
    // fields left empty, the blank line between the lines skipped.
    EXPECT_EQ(run(file("BSE_PS03_16122026.csv"), "BFO").rows, 2);
    // The client alone does not fix the row here, hence the symbol in the condition.
    EXPECT_EQ(row("CONTNAME, INSTRUMENT_TYPE, STRIKE_PRICE, CALEVEL, BFLONGQTY, POSTEXAS_LONGQTY, SETTPRICE", "CLIENTCD = 'CL003' AND SYMBOL = 'RELIANCE'"),
              "OPTSTKRELIANCE28DEC2026|OPTSTK|null|null|null|25|2400.5000");
    // Here the brought-forward fields are filled, which shows that the nulls above come from that
    // line's empty fields and not from a reader that ignores them.
    EXPECT_EQ(row("CONTNAME, BFLONGQTY, BFLONGVAL", "SYMBOL = 'SENSEX'"), "FUTIDXSENSEX28DEC2026|10|100.00");

    // MFO: DDMONYYYY position date, the expiry's case kept, FX for an empty option type, the
    // values read by their leading number.
    const QDate mar5(2019, 3, 5);
    // The sample carries its own day in March 2019, so the default kDay would not match it.
    EXPECT_EQ(run(file("MCX_PS03_05032019.csv"), "MFO", mar5).rows, 1);
    EXPECT_EQ(row("CONTNAME, OPTIONTYPE, SETT_TYPE, MEMTYPE, CALEVEL, FUTFINSETT_VAL, PREEXAS_LONGVAL, EXCHANGE", "CLIENTCD = 'CL004'"),
              "FUTCOMGOLD28Mar2019|FX|O|T|0|0.00|12.00|MFO");

    // BCOM: strike 0 when empty, FF for a future, long = 24 + 27, short = 25 + 23, MTM from 31
    // for a future and 30 for an option.
    EXPECT_EQ(run(file("BCOM_PS03_05032019.csv"), "BCOM", mar5).rows, 2);
    // The option type in the condition separates the client's future from his option. The MTM
    // values are 31.00 and 30.00, so a reader that took the same field for both kinds of contract
    // would fail one of the two checks.
    EXPECT_EQ(row("CONTNAME, STRIKE_PRICE, OPTIONTYPE, POSTEXAS_LONGQTY, POSTEXAS_SHORTQTY, MTMSETT_VAL, EXASVAL, PDATE, SETTPRICE",
                  "CLIENTCD = 'CL005' AND OPTIONTYPE = 'FF'"),
              "FUTCOMGOLD28MAR2019|0.00|FF|20|16|31.00|32.00|2019-03-05|null");
    EXPECT_EQ(row("STRIKE_PRICE, MTMSETT_VAL", "CLIENTCD = 'CL005' AND OPTIONTYPE = 'CE'"), "52000.00|30.00");

    // NCOM: prefix and COM, the name upper-cased, the strike left empty.
    EXPECT_EQ(run(file("NCOM_PS03_05032019.csv"), "NCOM", mar5).rows, 1);
    // An empty strike stays null here, while the BCOM reader turns it into 0. The two commodity
    // layouts differ on this, so sharing their code must keep the difference.
    EXPECT_EQ(row("INSTRUMENT_TYPE, CONTNAME, STRIKE_PRICE, OPTIONTYPE, FUTFINSETT_VAL, CALEVEL, EXCHANGE", "CLIENTCD = 'CL006'"),
              "FUTCOM|FUTCOMGOLD28MAR2019|null|null|250.00|null|NCOM");
}

TEST_F(PositionFiles, AFaultyFileIsRefusedWholeNamingItsLineAndTheRowsStay) {
    // Puts two good rows in place first. The edited files below are then imported for the same
    // date and exchange with the answer yes, so a refusal that came after the old rows were
    // deleted would show up as missing rows.
    run(file("F_PS03_12345_16122026.csv"), "DEBT");
    struct Case {
        const char* name;
        std::function<QString(QString)> edit;
        const char* message;  // the refusal begins with it
    };
    // Wraps an edit so that it touches just the second line, leaving the first one valid. The
    // inner lambda copies f, because the reference parameter is gone by the time the edit is used.
    // The text needs at least two lines ended by CR LF.
    const auto secondLine = [](const std::function<QString(QString)>& f) {
        return [f](QString text) {
            QStringList lines = text.split("\r\n");
            lines[1] = f(lines[1]);
            return lines.join("\r\n");
        };
    };
    // The first case changes each matching date, the first line's included, and gets the message
    // for the whole file; a wrong date further down is reported by line and field instead. In the
    // short line, section(',', 0, 30) keeps fields 0 to 30, which makes the 31 in the message. The
    // bad last line follows two good ones, so it proves that lines already read are not kept.
    const Case cases[] = {
        {"another day's file", [](QString s) { return s.replace("16-DEC-2026,F", "17-DEC-2026,F"); },
         "File Doesn't Belong to given Date"},
        {"a later line of another day", secondLine([](QString l) { return l.replace("16-DEC-2026", "15-DEC-2026"); }),
         "Line 2, field 1 (position date): 15-12-2026 is not the date of the import"},
        {"a short line", secondLine([](QString l) { return l.section(',', 0, 30); }), "Line 2: 31 fields where the layout needs 37"},
        {"a bad number", secondLine([](QString l) { return l.replace(",120.25,", ",120.2x,"); }),
         "Line 2, field 33 (SETTPRICE): \"120.2x\" is not a number"},
        {"an empty number", secondLine([](QString l) { return l.replace(",120.25,", ",,"); }),
         "Line 2, field 33 (SETTPRICE): empty where a number is needed"},
        {"a bad last line", [](QString s) { return s.trimmed() + "\r\n16-DEC-2026,F,N\r\n"; }, "Line 3: 3 fields"},
        {"a NUL byte", secondLine([](QString l) { return l.replace("CL002", QString("CL") + QChar(0) + "02"); }),
         "Line 2, field 8 (CLIENTCD): it holds a control character. Nothing was imported."},
        {"no position line at all", [](QString) { return QString("\r\n\r\n"); }, "The file holds nothing to import"},
    };
    for (const Case& c : cases) {
        // The second refusal call, after the stream operator, runs just when the check fails, to
        // print the message that came instead.
        EXPECT_TRUE(refusal([&] { run(file("F_PS03_12345_16122026.csv", c.edit), "DEBT"); }).startsWith(c.message))
            << c.name << ": " << refusal([&] { run(file("F_PS03_12345_16122026.csv", c.edit), "DEBT"); }).toStdString();
        EXPECT_EQ(count("POSITION"), 2) << c.name;
        // The count alone would not notice rows replaced by others, so the price of the second
        // line is checked too. It is the field that two of the cases spoil.
        EXPECT_EQ(row("SETTPRICE", "CLIENTCD = 'CL002'"), "120.2500") << c.name;
    }
    EXPECT_TRUE(refusal([&] { run(folder() + "/none.csv", "DEBT"); }).startsWith("Invalid or Missing File!"));
}

TEST_F(PositionFiles, ASecondImportAsksFirstAndReplacesOnlyItsDateAndExchange) {
    run(file("F_PS03_12345_16122026.csv"), "DEBT");
    run(file("F_PS03_12345_16122026.csv"), "NFO");
    // Moves one of the two NFO rows to the day before, leaving one on kDay and one outside it. The
    // delete further down must tell them apart.
    sql("UPDATE " + t("POSITION") + " SET PDATE = PDATE - 1 WHERE EXCHANGE = 'NFO' AND CLIENTCD = 'CL001'");
    QStringList asked;
    // No: nothing changes.
    EXPECT_TRUE(run(file("F_PS03_12345_16122026.csv", [](QString s) { return s.section("\r\n", 0, 0) + "\r\n"; }), "DEBT", kDay,
                    false, false, &asked)
                    .message.isEmpty());
    // Comparing the whole list also proves that the question was put exactly once.
    EXPECT_EQ(asked, QStringList{"Position File Already Imported for this Date!"});
    EXPECT_EQ(count("POSITION", "EXCHANGE = 'DEBT'"), 2);
    // Yes: the one-line file's row replaces the date's DEBT rows; NFO and the other day stay.
    const FileOutcome done =
        run(file("F_PS03_12345_16122026.csv", [](QString s) { return s.section("\r\n", 0, 0) + "\r\n"; }), "DEBT");
    EXPECT_EQ(done.message, "Position File Imported");
    EXPECT_EQ(count("POSITION", "EXCHANGE = 'DEBT'"), 1);
    EXPECT_EQ(count("POSITION", "EXCHANGE = 'NFO'"), 2);

    // Delete Only needs no file and takes the date's rows of the exchange.
    PositionRequest del;
    // The request leaves file and ask unset: a delete works from the date, the exchange and the
    // flag.
    del.date = kDay;
    del.exchange = "NFO";
    del.deleteOnly = true;
    EXPECT_EQ(importPositions(ctx(), del).message, "Import Cancelled Successfully");
    EXPECT_EQ(count("POSITION", "EXCHANGE = 'NFO'"), 1);  // the other day's row

    // The commodity readers ask with their table's name.
    asked.clear();
    // This first import leaves the rows that make the next one ask.
    run(file("BCOM_PS03_05032019.csv"), "BCOM", QDate(2019, 3, 5));
    run(file("BCOM_PS03_05032019.csv"), "BCOM", QDate(2019, 3, 5), false, true, &asked);
    EXPECT_EQ(asked, QStringList{"POSITION File Already Imported for this Date!"});
}

TEST_F(PositionFiles, Ps04FilesGoToTheirOwnTableMadeOnFirstUse) {
    // Removes the table so that the import below has to create it. The second import then meets an
    // existing table and has to replace its rows, since the count stays at 2 and does not grow to
    // 4.
    sql("DROP TABLE IF EXISTS " + t("POSITION_PS04"));
    // The last argument chooses the table; the file is the ordinary PS03 sample, so the layout
    // read is the same.
    const FileOutcome done = run(file("F_PS03_12345_16122026.csv"), "NFO", kDay, true);
    EXPECT_EQ(done.rows, 2);
    EXPECT_EQ(count("POSITION_PS04"), 2);
    EXPECT_EQ(count("POSITION"), 0);
    EXPECT_EQ(run(file("F_PS03_12345_16122026.csv"), "NFO", kDay, true).rows, 2);
    EXPECT_EQ(count("POSITION_PS04"), 2);
}

TEST_F(PositionFiles, TwoWorkstationsCannotImportTheSameDayAtOnce) {
    QSqlDatabase other = secondConnection("positions_other");
    {
        // The hold taken below lasts as long as this transaction. The inner block ends it before
        // the connection is closed.
        db::Transaction tx(other);
        FileContext o{other, owner(), {}};
        // The hold is for one table, exchange and date together, so the DEBT import is refused
        // while NFO for the same day goes through.
        holdImport(o, "POSITION", "DEBT", kDay);
        EXPECT_TRUE(refusal([&] { run(file("F_PS03_12345_16122026.csv"), "DEBT"); }).contains("being imported on another workstation"));
        EXPECT_EQ(run(file("F_PS03_12345_16122026.csv"), "NFO").rows, 2);  // another exchange goes on
    }
    db::closeConnection("positions_other");
    // These are the two NFO rows; the refused DEBT import left none.
    EXPECT_EQ(count("POSITION"), 2);
}

TEST_F(PositionFiles, Ps03FromTradesNetsTheOpenPositionsOfTheExchangeAtTheDaysPrice) {
    party("CL1", "SHORT1");
    party("CL2");
    // Quantities are signed, with sales negative. Trades are dated the day before kDay, so the
    // file has to take in positions opened earlier and not just the day's own trades.
    auto trade = [&](const char* client, int qty, const char* tmid, const char* exchange = "NFO", const char* contract = "FUTIDXNIFTY28DEC2026") {
        sql("INSERT INTO " + t("FOTRNMAST") + " (CLIENTCODE, TRADE_DATE, EXPIRYDATE, TRADESTATUS, SECURITYNAME, INSTRUMENT_TYPE, "
            "SYMBOL, STRIKEPRICE, OPTIONTYPE, TRN_QTY, TMID, EXCHANGE) VALUES (?, ?, '2026-12-28', '11', ?, 'FUTIDX', 'NIFTY', 0, "
            "'FX', ?, ?, ?)",
            {client, kDay.addDays(-1), contract, qty, tmid, exchange});
    };
    // CL1 nets to 100 - 150 = -50, written as 50 in the short column. CL2 nets to 75 - 75 + 10 =
    // 10 and goes to the long column.
    trade("CL1", 100, "T1");
    trade("CL1", -150, "T1");
    trade("CL2", 75, "T1");
    trade("CL2", -75, "T1");   // cancels: no line
    trade("CL2", 10, "T2");
    trade("CL2", 5, "T3", "NFO", "FUTIDXBANKNIFTY28DEC2026");  // no price of the day: no line
    trade("CL1", 40, "T1", "BFO");                              // another exchange
    // The one price of the day is for the NIFTY contract on NFO, which is what leaves the
    // BANKNIFTY trade without a line.
    sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
        "VALUES (?, 'FUTIDXNIFTY28DEC2026', 0, 'FX', 20100.5, 'NFO')",
        {kDay});
    const QString path = writePs03FromTrades(ctx(), kDay, "NFO");
    EXPECT_EQ(path, QDir(folder()).filePath("PS03_16-12-2026.csv"));
    const QStringList lines = files::readAnsiLines(path);
    // An assertion that stops the test, because the two lines are indexed straight after it.
    ASSERT_EQ(lines.size(), 2);
    const QStringList a = lines[0].split(','), b = lines[1].split(',');
    ASSERT_EQ(a.size(), 37);
    // A client without a short name is written under his own code, as CL2 is here; CL1 appears as
    // SHORT1 below. The position date has its month in small letters and the expiry in capitals.
    EXPECT_EQ(a.mid(0, 13).join(','), "16-dec-2026,F,F,M12345,M, ,C,CL2,FUTIDX,NIFTY,28-DEC-2026,0,FX");
    // Indexes count from zero, so 28, 30 and 32 are fields 29, 31 and 33: long quantity, short
    // quantity and settlement price.
    EXPECT_EQ(a[28] + "/" + a[30] + "/" + a[32], "10/0/20100.5");
    EXPECT_EQ(b[7] + "/" + b[28] + "/" + b[30], "SHORT1/0/50");
    EXPECT_EQ(refusal([] { writePs03FromTrades(ctx(), QDate(), "NFO"); }), "Invalid or Blank Date.");
}

TEST_F(PositionFiles, TheFtFileWritesTheExchangesRowsOfTheDateByClient) {
    // D1 comes out as the sixth field of the client's line. CL002 is given none and gets **DLR in
    // that place.
    party("CL001", {}, {}, {}, "D1");
    party("CL002");
    run(file("F_PS03_12345_16122026.csv"), "DEBT");
    // The same clients now have rows under NFO as well, so a writer that forgot the exchange would
    // give four lines and not two.
    run(file("F_PS03_12345_16122026.csv"), "NFO");
    // Turns CL001 into a short position whose value can be checked by hand: 50 x 100.5 = 5025.
    sql("UPDATE " + t("POSITION") + " SET POSTEXAS_SHORTQTY = 50, SETTPRICE = 100.5, POSTEXAS_LONGQTY = 0 "
        "WHERE CLIENTCD = 'CL001' AND EXCHANGE = 'DEBT'");
    const QString path = writeFtPositionFile(ctx(), kDay, "DEBT", false);
    EXPECT_EQ(path, QDir(folder()).filePath("FT_PS03_16-12-2026.CSV"));
    EXPECT_EQ(files::readAnsiLines(path),
              (QStringList{" ,2,A,CL001,HO,D1,FUTIDX,NIFTY,,28-DEC-2026,0.00,,0,0,50,5025,,",
                           " ,2,A,CL002,HO,**DLR,OPTSTK,RELIANCE,,28-DEC-2026,2500.00,CE,75,1,0,0,,"}));
    // A value below one as the database's default conversion writes it.
    sql("UPDATE " + t("POSITION") + " SET POSTEXAS_SHORTQTY = 1, SETTPRICE = 0.25 WHERE CLIENTCD = 'CL001' AND EXCHANGE = 'DEBT'");
    // The value is 1 x 0.25, written without a leading zero. Reading with value(0) gives an empty
    // string if the file has no line, so the check fails without indexing past the end.
    EXPECT_EQ(files::readAnsiLines(writeFtPositionFile(ctx(), kDay, "DEBT", false)).value(0),
              " ,2,A,CL001,HO,D1,FUTIDX,NIFTY,,28-DEC-2026,0.00,,0,0,1,.25,,");
}

}  // namespace
