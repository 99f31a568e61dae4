// A day whose contracts lack lot sizes, through the BSE SLB import and the SLB import: the
// lot-size entry that the run opens writes through the run's transaction, Yes books the day, No
// leaves it staged and waiting for "Reverse Sauda Generate"; and a run that fails midway leaves
// the day as it was, for a second run to book.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QSqlDriver>
#include <QTableWidget>
#include <QTimer>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/brokerage/LotSizeEntry.h"
#include "trades/brokerage/recalculation.h"
#include "trades/import/bse_trade_import.h"
#include "trades/import/reverse_trade.h"

namespace {

using namespace importtest;

// The server's warnings to a connection while alive: a BEGIN inside a transaction draws "there is
// already a transaction in progress", a COMMIT outside one "there is no transaction in progress".
class Notices {
public:
    explicit Notices(const QSqlDatabase& db) : conn_(handleOf(db)) {
        if (conn_) previous_ = PQsetNoticeReceiver(conn_, &Notices::receive, this);
    }
    ~Notices() {
        // The default receiver hands the notice to the connection's own processor; it takes no argument.
        if (conn_) PQsetNoticeReceiver(conn_, previous_, nullptr);
    }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;
    const QStringList& texts() const { return texts_; }

private:
    static PGconn* handleOf(const QSqlDatabase& db) {
        const QVariant v = db.driver()->handle();
        EXPECT_STREQ(v.typeName(), "pg_conn*");
        return qstrcmp(v.typeName(), "pg_conn*") == 0 ? *static_cast<PGconn* const*>(v.constData()) : nullptr;
    }
    static void receive(void* self, const PGresult* r) {
        // The notices of the run's own statements ("table ... does not exist, skipping") are no fault.
        if (qstrcmp(PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED), "WARNING") == 0)
            static_cast<Notices*>(self)->texts_ << QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PGconn* conn_ = nullptr;
    PQnoticeReceiver previous_ = nullptr;
    QStringList texts_;
};

class LotSizeRuns : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        bseSettlements();
        common::session().Con1 = db();
    }

    // The lot-size entry as the operator uses it: every contract it lists given `lot`, then Save.
    static void lotSizesTypedInTheWindow(const QString& lot) {
        kit::registerOpener(trades::kLotSizeEntry, [lot](QWidget* parent, const QVariantMap& in) {
            QTimer::singleShot(0, [lot] {
                auto* w = qobject_cast<LotSizeEntry*>(QApplication::activeModalWidget());
                ASSERT_NE(w, nullptr);
                auto* grid = w->findChild<QTableWidget*>(QStringLiteral("Grid1"));
                ASSERT_NE(grid, nullptr);
                for (int r = 0; r < grid->rowCount(); ++r) grid->item(r, 4)->setText(lot);
                w->Save();
                if (w->isVisible()) w->Exit();
            });
            return QVariant(LotSizeEntry::ask(parent, in.value(QStringLiteral("tradeDate")).toDate(), in.value(QStringLiteral("exchange")).toString()));
        });
    }

    struct Import {
        const char* what;
        bool bse;
        QString stage;     // the day's staging table
        QString exchange;
    };
    static std::vector<Import> imports() {
        return {{"BSE SLB", true, QStringLiteral("BSLB16122026"), QStringLiteral("BSLB")},
                {"SLB", false, QStringLiteral("SLBFO16122026"), QStringLiteral("SLB")}};
    }
    // The import's day of two trades of one contract without a lot size: for the BSE file a new
    // contract (made with lot size 0), for the SLB file a contract of lot size 0 already there.
    void arrange(const Import& i) {
        if (i.bse) return;
        transferAtOnce();
        sql("INSERT INTO " + t("CONTRACTS") + " (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE, EXCHANGE) "
                                              "VALUES ('FUTSTK', 'INFY', DATE '2026-12-30', 'FUTSTKINFY30DEC2026', 0, 'SLB')");
    }
    static QString twoLines(const Import& i) {
        return i.bse ? firstLines("bse_trades.txt", 2, "bse_two.txt") : firstLines("slb_trades.txt", 2, "16122026_12345.txt");
    }
    // Runs the import of the file as its window does; what the window's last box says, or the
    // question's first lines for the SLB import.
    static QString runImport(const Import& i, const QString& path, trades::ImportContext& c) {
        if (i.bse) return trades::bseImportMessage(trades::runBseTradeImport(c, bseFields(path)));
        const trades::TradeImportResult r = trades::runTradeImport(c, fields(path));
        return r.committed ? QStringLiteral("committed") : QStringLiteral("cancelled");
    }
    static trades::ImportContext reverseContext(const Import& i) {
        trades::ImportContext c = trades::ImportContext::fromSession();
        c.tradeDate = kDay;
        c.exchange = i.exchange;
        c.brokerCode = QStringLiteral("BRK");
        c.memberId = QStringLiteral("12345");
        return c;
    }
    static QString legsBySerial() {
        return value("SELECT string_agg(concat(TRADENO, ':', CLIENTCODE, ':', TRN_QTY), ' ' ORDER BY TRN_SLNO) FROM " + t("SLBTRNMAST")).toString();
    }
    static QString lotSize() { return value("SELECT string_agg(concat(CONTNAME, ':', LOTSIZE), ' ' ORDER BY CONTNAME) FROM " + t("CONTRACTS")).toString(); }
};

TEST_F(LotSizeRuns, YesAndLotSizesTypedInTheLotSizeEntryBookTheDayInOneTransaction) {
    for (const Import& i : imports()) {
        SCOPED_TRACE(i.what);
        SetUp();
        arrange(i);
        lotSizesTypedInTheWindow(QStringLiteral("1"));
        const Notices notices(db());
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Yes);
        trades::ImportContext c = trades::ImportContext::fromSession();
        const QString said = runImport(i, twoLines(i), c);
        EXPECT_EQ(boxes.texts().mid(0, 2),
                  QStringList({"Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?", "Lot Size Successfully Saved"}));
        if (i.bse) {
            EXPECT_EQ(said, QStringLiteral("Trade Imported Successfully\n2 trades imported, 2 transferred."));
        } else {
            EXPECT_EQ(said, QStringLiteral("committed"));
            EXPECT_EQ(boxes.texts().last(), trades::kImportedQuestion);
        }
        EXPECT_TRUE(c.notes.empty()) << c.notes.front().text.toStdString();
        // Both legs of both trades, the staged trades marked, the lot size kept.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 4);
        EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST")).toInt(), 0);
        EXPECT_EQ(column("SELECT coalesce(IMP_FLAG, '-') FROM " + t(i.stage)), QStringList({"Y", "Y"}));
        EXPECT_EQ(lotSize(), QStringLiteral("FUTSTKINFY30DEC2026:1"));
        // The entry wrote in the run's transaction: no second BEGIN, no COMMIT of its own.
        EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join('|').toStdString();
    }
}

// The BSE import's "Imported" box says what its closing message says, the trades the run staged:
// also when a second run of the day, answered Yes, books the trades the first left waiting, and
// when a third finds nothing new.
TEST_F(LotSizeRuns, TheBseImportedBoxSaysWhatItsMessageSays) {
    const Import bse = imports()[0];
    const QString path = twoLines(bse);
    lotSizesTypedInTheWindow(QStringLiteral("1"));
    const struct {
        const char* what;
        QMessageBox::StandardButton answer;
        qint64 box;
        QString said;
    } runs[] = {
        {"No", QMessageBox::No, 2, QStringLiteral("Trade Imported Successfully\n2 trades imported, 0 transferred.")},
        {"Yes, the same file", QMessageBox::Yes, 0, QStringLiteral("Trade Imported Successfully\n0 trades imported, 2 transferred.")},
        {"nothing new", QMessageBox::Yes, 0,
         trades::kNothingNew + "\nBSLB16122026 holds 2 staged trade(s): 2 transferred into the trade book, 0 waiting for the transfer."},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        ui::Recorder boxes;
        boxes.answer(r.answer);
        trades::ImportContext c = trades::ImportContext::fromSession();
        qint64 box = -1;
        c.imported = [&box](qint64 n) { box = n; };
        EXPECT_EQ(runImport(bse, path, c), r.said);
        EXPECT_EQ(box, r.box);
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 4);
}

// The lot size typed during a run is the run's: Cancel at the run's question takes it back too.
TEST_F(LotSizeRuns, CancelTakesBackTheLotSizesEnteredDuringTheRun) {
    const Import slb = imports()[1];
    arrange(slb);
    lotSizesTypedInTheWindow(QStringLiteral("1"));
    ui::Recorder boxes;
    boxes.answer(QMessageBox::Yes);
    boxes.answer(QMessageBox::Cancel);
    trades::ImportContext c = trades::ImportContext::fromSession();
    EXPECT_EQ(runImport(slb, twoLines(slb), c), QStringLiteral("cancelled"));
    EXPECT_EQ(lotSize(), QStringLiteral("FUTSTKINFY30DEC2026:0"));
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
    EXPECT_EQ(rows("SLBFO16122026"), 0);
}

TEST_F(LotSizeRuns, NoLeavesTheTradesWaitingUntilReverseSaudaGenerateBooksThemInTheirLinesOrder) {
    for (const Import& i : imports()) {
        SCOPED_TRACE(i.what);
        SetUp();
        arrange(i);
        const QString waits = "Lot Size not Defined for the Contracts FUTSTKINFY30DEC2026. The trades were not transferred: they wait in " + i.stage +
                              " for \"Reverse Sauda Generate\" once the lot sizes are entered.";
        {
            ui::Recorder boxes;
            boxes.answer(QMessageBox::No);
            trades::ImportContext c = trades::ImportContext::fromSession();
            const QString said = runImport(i, twoLines(i), c);
            if (i.bse) {
                EXPECT_EQ(said, QStringLiteral("Trade Imported Successfully\n2 trades imported, 0 transferred."));
                ASSERT_EQ(c.notes.size(), 1u);
                EXPECT_EQ(c.notes[0].text, waits);
            } else {
                // Said in the question, before OK keeps the staged trades.
                EXPECT_EQ(boxes.texts().last(), "Trade Imported Successfully\n" + waits + trades::kImportedQuestion.mid(trades::kImportedQuestion.indexOf('\n')));
            }
        }
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
        EXPECT_EQ(column("SELECT coalesce(IMP_FLAG, '-') FROM " + t(i.stage)), QStringList({"-", "-"}));

        // Not booked while the contract has no lot size.
        {
            ui::Recorder boxes;
            trades::ImportContext c = reverseContext(i);
            EXPECT_THROW(trades::ReverseTradeGenerate(c, false), common::Refusal);
            EXPECT_EQ(rows("SLBTRNMAST"), 0);
        }
        // The lot size entered, the waiting trades are booked, their serials in the file's order
        // although an update has moved the first line's row behind the second's.
        QList<brokerage::LotSizeRow> listed = brokerage::contractsWithoutLotSize(i.exchange, kDay);
        ASSERT_EQ(listed.size(), 1);
        listed[0].lotSize = QStringLiteral("1");
        brokerage::saveLotSizes(i.exchange, listed);
        const QString first = value("SELECT TRADENO FROM " + t(i.stage) + " ORDER BY STAGE_LINE LIMIT 1").toString();
        sql("UPDATE " + t(i.stage) + " SET NETPRICE = NETPRICE WHERE TRADENO = ?", {first});
        ui::Recorder boxes;
        trades::ImportContext c = reverseContext(i);
        EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
        EXPECT_EQ(column("SELECT coalesce(IMP_FLAG, '-') FROM " + t(i.stage)), QStringList({"Y", "Y"}));
        EXPECT_EQ(legsBySerial(), i.bse ? QStringLiteral("2001:CL1:100 2002:CL2:-50 2001:BRK:-100 2002:BRK:50")
                                        : QStringLiteral("1001:CL1:100 1002:CL2:-50 1001:BRK:-100 1002:BRK:50"));
    }
}

// No to the lot-size question holds back only a day whose own trades trade a contract without a
// lot size. A contract of the exchange that nobody trades that day (an earlier BSE day's, made at
// lot size 0) is still asked about, and leaves the day to be booked.
TEST_F(LotSizeRuns, NoHoldsBackOnlyADayThatTradesAContractWithoutALotSize) {
    const struct {
        const char* what;
        int tradedLot;  // the lot size of the day's contract
    } cases[] = {{"a contract nobody trades", 1}, {"the day's own contract", 0}};
    for (const Import& i : imports())
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(i.what) + ", " + k.what);
            SetUp();
            if (!i.bse) transferAtOnce();
            sql("INSERT INTO " + t("CONTRACTS") + " (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE, EXCHANGE) VALUES "
                "('FUTSTK', 'INFY', DATE '2026-12-30', 'FUTSTKINFY30DEC2026', ?, ?), ('FUTSTK', 'WIPRO', DATE '2027-01-27', 'FUTSTKWIPRO27JAN2027', 0, ?)",
                {k.tradedLot, i.exchange, i.exchange});
            ui::Recorder boxes;
            boxes.answer(QMessageBox::No);
            trades::ImportContext c = trades::ImportContext::fromSession();
            runImport(i, twoLines(i), c);
            ASSERT_FALSE(boxes.texts().isEmpty());
            EXPECT_EQ(boxes.texts().first(), QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?"));
            const bool booked = k.tradedLot > 0;
            EXPECT_EQ(rows("SLBTRNMAST"), booked ? 4 : 0);
            EXPECT_EQ(column("SELECT coalesce(IMP_FLAG, '-') FROM " + t(i.stage)), booked ? QStringList({"Y", "Y"}) : QStringList({"-", "-"}));
            // Held back, the day names its own contract, never the one nobody trades.
            QStringList said = boxes.texts();
            for (const trades::Note& n : c.notes) said << n.text;
            const QString waits = QStringLiteral("Lot Size not Defined for the Contracts FUTSTKINFY30DEC2026. The trades were not transferred");
            EXPECT_EQ(said.filter(waits).size(), booked ? 0 : 1) << said.join('|').toStdString();
            EXPECT_TRUE(said.filter(QStringLiteral("WIPRO")).isEmpty()) << said.join('|').toStdString();
        }
}

// A BSE run that fails after its lot-size entry (the book refusing its rows, the run's server
// process ended at the lot-size entry or at the transfer) leaves the staging table, the contracts
// and the book as they were before it; a second run books the day.
TEST_F(LotSizeRuns, AFailedRunLeavesTheDayAsItWasAndASecondRunBooksIt) {
    struct Case {
        const char* what;
        bool earlierImport;  // the day's staging table holds an earlier import's booked trade
        const char* bookTrigger;  // the body of a trigger on the book's inserts
        bool endAtLotSizeEntry;
    };
    const Case cases[] = {
        {"the book refuses the rows, the day's first run", false, "RAISE EXCEPTION 'the book refuses the row'", false},
        {"the book refuses the rows, after an earlier import", true, "RAISE EXCEPTION 'the book refuses the row'", false},
        {"the server process ended at the lot-size entry", true, nullptr, true},
        {"the server process ended at the transfer", true, "PERFORM pg_terminate_backend(pg_backend_pid())", false},
    };
    const auto day = [&] {
        const QString stage = db::tableExists(db(), owner(), "BSLB16122026")
                                  ? value("SELECT string_agg(concat(TRADENO, ':', CLIENTCODE, ':', coalesce(IMP_FLAG, '-')), ' ' ORDER BY TRADENO) FROM " +
                                          t("BSLB16122026"))
                                        .toString()
                                  : QStringLiteral("no staging table");
        const QString book = value("SELECT string_agg(concat(TRADENO, ':', CLIENTCODE, ':', TRN_QTY), ' ' ORDER BY TRADENO, TRN_QTY) FROM " +
                                   t("SLBTRNMAST"))
                                 .toString();
        return stage + " / " + lotSize() + " / " + book;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        ui::Recorder boxes;
        if (k.earlierImport) {
            boxes.answer(QMessageBox::Yes);
            lotSizesEntered();
            trades::ImportContext c = trades::ImportContext::fromSession();
            trades::runBseTradeImport(c, bseFields(firstLines("bse_trades.txt", 1, "bse_one.txt")));
            ASSERT_EQ(rows("SLBTRNMAST"), 2);
        }
        const QString before = day();

        // The run on a workstation's own connection, which the failure may end.
        QSqlDatabase workstation = secondConnection(QStringLiteral("lot_size_run"));
        const QString pid = db::scalar(workstation, QStringLiteral("SELECT pg_backend_pid()")).toString();
        if (k.bookTrigger) {
            sql(QStringLiteral("CREATE FUNCTION public.vt_book_fails() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN %1; RETURN NULL; END$$")
                    .arg(QLatin1String(k.bookTrigger)));
            sql("CREATE TRIGGER vt_book_fails BEFORE INSERT ON " + t("SLBTRNMAST") + " FOR EACH STATEMENT EXECUTE FUNCTION public.vt_book_fails()");
        }
        if (k.endAtLotSizeEntry)
            kit::registerOpener(trades::kLotSizeEntry, [&](QWidget*, const QVariantMap& in) {
                EXPECT_TRUE(value("SELECT pg_terminate_backend(CAST(? AS integer), 10000)", {pid}).toBool());
                QList<brokerage::LotSizeRow> listed = brokerage::contractsWithoutLotSize(in.value("exchange").toString(), kDay);
                for (brokerage::LotSizeRow& r : listed) r.lotSize = QStringLiteral("1");
                brokerage::saveLotSizes(in.value("exchange").toString(), listed);
                return QVariant(true);
            });
        else
            lotSizesEntered();
        common::session().Con1 = workstation;
        boxes.answer(QMessageBox::Yes);
        {
            trades::ImportContext c = trades::ImportContext::fromSession();
            EXPECT_THROW(trades::runBseTradeImport(c, bseFields(file("bse_trades.txt"))), std::exception);
        }
        common::session().Con1 = db();
        workstation = QSqlDatabase();
        db::closeConnection(QStringLiteral("lot_size_run"));
        if (k.bookTrigger) {
            sql("DROP TRIGGER vt_book_fails ON " + t("SLBTRNMAST"));
            sql("DROP FUNCTION public.vt_book_fails()");
        }
        EXPECT_EQ(day(), before);

        lotSizesEntered();
        boxes.answer(QMessageBox::Yes);
        trades::ImportContext c = trades::ImportContext::fromSession();
        const trades::BseImportResult again = trades::runBseTradeImport(c, bseFields(file("bse_trades.txt")));
        EXPECT_EQ(again.transfer.copied, k.earlierImport ? 2 : 3);
        EXPECT_EQ(rows("SLBTRNMAST"), 6);
        EXPECT_EQ(lotSize(), QStringLiteral("FUTSTKINFY30DEC2026:1 FUTSTKTCS30DEC2026:1"));
    }
}

// The day's brokerage that a BSE run with "Calculate Brokerage" ticked opens writes in the run's
// transaction: a book that refuses the brokerage's update fails the whole run, trades included.
TEST_F(LotSizeRuns, TheDaysBrokerageWritesInTheImportsTransaction) {
    kit::registerOpener(trades::kDayBrokerage, [](QWidget*, const QVariantMap& in) {
        return QVariant(brokerage::brokerageOfDay(in.value("exchange").toString(), in.value("tradeDate").toDate()));
    });
    trades::BseImportFields f = bseFields(file("bse_trades.txt"));
    f.brokerage = true;
    sql("CREATE FUNCTION public.vt_no_brokerage() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'no brokerage here'; END$$");
    sql("CREATE TRIGGER vt_no_brokerage BEFORE UPDATE ON " + t("SLBTRNMAST") + " FOR EACH STATEMENT EXECUTE FUNCTION public.vt_no_brokerage()");
    {
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Yes);
        lotSizesEntered();
        trades::ImportContext c = trades::ImportContext::fromSession();
        EXPECT_THROW(trades::runBseTradeImport(c, f), db::DbError);
    }
    sql("DROP TRIGGER vt_no_brokerage ON " + t("SLBTRNMAST"));
    sql("DROP FUNCTION public.vt_no_brokerage()");
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
    EXPECT_EQ(rows("BSLB16122026"), 0);
    EXPECT_EQ(rows("CONTRACTS"), 0);

    const Notices notices(db());
    ui::Recorder boxes;
    boxes.answer(QMessageBox::Yes);
    lotSizesEntered();
    trades::ImportContext c = trades::ImportContext::fromSession();
    EXPECT_EQ(trades::runBseTradeImport(c, f).transfer.copied, 3);
    EXPECT_EQ(rows("SLBTRNMAST"), 6);
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join('|').toStdString();
    kit::registerOpener(trades::kDayBrokerage, [](QWidget*, const QVariantMap&) { return QVariant(); });
}

}  // namespace
