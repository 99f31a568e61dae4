/*
 * Turns the recognised narration lines of a "~" separated file into rows of FONSDLTRX. The file is
 * first read completely into memory by Reader; only then does a transaction load the rows into a
 * temporary table, where settlements are looked up and lines already imported are marked. What
 * remains is inserted, and client codes are filled in from PARTYMST. A bad line therefore refuses
 * the file before anything is written, and a database error undoes the whole import. Failures
 * carry a step number, which has to be advanced along with the work.
 */
#include "holdings/depository/flt_import.h"

#include <vector>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "holdings/depository/depository_files.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace depository {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// One delivery line ready to store. One of debit and credit is "0", and settlementLookup asks the
// database step to find the settlement.
struct Row {
    qint64 line;
    QString date, isin, debit, credit, reference, dpId, clientId, settlement;
    bool settlementLookup = false;
};

[[noreturn]] void fail(const QString& text, int step) {
    throw common::Refusal(QString(), QStringLiteral("%1-> Line No: %2").arg(text).arg(step), ui::Icon::None);
}

class Reader {
public:
    // The options are held by reference and must outlive the reader.
    Reader(const FltOptions& o, QString nsePool, QString bsePool) : o_(o), nsePool_(std::move(nsePool)), bsePool_(std::move(bsePool)) {}

    void read(LineReader& lines, const std::function<void(qint64)>& progress) {
        lines_ = &lines;
        // Replaces the reader's standard message. It captures this, so it reads step_ at the
        // moment of the refusal, and lines must not be used for checks after this object is gone.
        lines.onRefuse = [this](qint64 line, const QString& why) { fail(QStringLiteral("Line %1: %2").arg(line).arg(why), step_); };
        // Starts again at the first line, so the header is read like any other line and also sets
        // date_ or isin_.
        for (lines.start(); lines.next();) {
            if (lines.blank()) continue;
            const QStringList f = lines.text().split(QLatin1Char('~'));
            lines.need(f, 3);
            // A "02" line sets the ISIN for the lines after it; any other line sets the date. The
            // date stays plain text here and is checked only when a row is stored, so lines that
            // store nothing may hold anything there.
            if (f.at(0).trimmed() != QLatin1String("02")) date_ = f.at(1);
            else isin_ = f.at(1).trimmed();
            const QString& n = f.at(2);
            if (n.startsWith(QLatin1String("INTDEP"))) {
                const QString pool = midText(n, 34, 8);
                // For the "Bene." type, a line whose characters 34 to 41 name one of the two pool
                // accounts is left out; the "Pool" type takes them all.
                if (o_.pool || (pool != nsePool_ && pool != bsePool_)) interDepository(f);
            }
            // Set inside the loop, so a refusal before this point on the first line that is not
            // blank still reports step 1.
            step_ = 2;
            if (n.startsWith(QLatin1String("NSCCL")) && !o_.ignoreNsccl) {
                const bool sett = midText(n, 35, 4) == QLatin1String("SETT") && midText(n, 40, 1) == QLatin1String("N") &&
                                  midText(n, 48, 1) == QLatin1String("N");
                // The settlement is taken only if all three markers stand in place: "4051" at
                // characters 44 to 47 then gives "NN4051". Otherwise the row is stored without
                // one.
                store(f, 7, QStringLiteral("C"), QStringLiteral("IN001002"), QStringLiteral("00000000"),
                      sett ? QStringLiteral("NN") + midText(n, 44, 4) : QString());
            }
            // A narration can begin with only one of the three prefixes, so a line stores one row
            // at most.
            if (n.startsWith(QLatin1String("OF-")))
                store(f, 4, QStringLiteral("C") + midText(n, 10, 6), midText(n, 27, 8), midText(n, 35, 8), {});
            if (progress && lines.number() % 1000 == 0) progress(lines.number());
        }
    }

    std::vector<Row> rows_;

private:
    void interDepository(const QStringList& f) {
        const QString& n = f.at(2);
        // Characters 43 and 44 are also the first two of the counter client id stored below. With
        // "NR" there and "4051" at 48 to 51, the settlement is "NN4051".
        const QString kind = midText(n, 43, 2);
        // The settlement of the market's own pair wins over the one paid out that day.
        const char* prefix = kind == QLatin1String("NR") ? "NN" : kind == QLatin1String("TT") ? "NW" : kind == QLatin1String("RM") ? "BR" : nullptr;
        // Must return when nothing was stored: rows_.back() would then be an earlier line's row,
        // or no row at all.
        if (!store(f, 8, QStringLiteral("C") + midText(n, 11, 8), midText(n, 34, 8), midText(n, 43, 8),
                   prefix ? QLatin1String(prefix) + midText(n, 48, 4) : QString()))
            return;
        // The lookup is asked for only where the narration gave no settlement, so it cannot
        // overwrite one.
        rows_.back().settlementLookup = o_.settlementUpdate && !prefix;
    }

    // A line without a "DR" or "CR" marker stores nothing.
    bool store(const QStringList& f, int marker, const QString& reference, const QString& dpId, const QString& clientId,
               const QString& settlement) {
        const QString m = midText(f.at(2), marker, 2);
        const bool debit = m == QLatin1String("DR");
        if (!debit && m != QLatin1String("CR")) return false;
        // The fifth field is demanded only now, as lines without a marker may be shorter.
        lines_->need(f, 5);
        const QString date = lines_->date(date_, "date").toString(Qt::ISODate);
        // The quantity whole: grouping commas and blanks dropped, halves to the even neighbour.
        QString text = f.at(4);
        text.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        const QString exact = lines_->quantity(text, 12, "quantity");
        // "1,250.5" becomes 1250 and "1,251.5" becomes 1252.
        const QString qty = db::decimalToText(db::roundHalfEven(db::decimalFromText(exact), 0));
        // Checked again because rounding can add a digit: 999999999999.5 passes the first check
        // but becomes 1000000000000, which has 13 digits.
        lines_->amount(qty, 12, "quantity");
        const QString zero = QStringLiteral("0");
        lines_->fit(isin_, 12, "ISIN");
        rows_.push_back({lines_->number(), date, isin_, debit ? qty : zero, debit ? zero : qty, reference, dpId, clientId, settlement});
        return true;
    }

    const FltOptions& o_;
    QString nsePool_, bsePool_;
    LineReader* lines_ = nullptr;
    QString date_, isin_;
    int step_ = 1;
};

}  // namespace

FltResult importFlt(const FltOptions& o, const std::function<void(qint64)>& progress) {
    QString exchange;
    common::LoadExchangeParameters(exchange);
    QString nsePool, bsePool;
    for (db::Query q(con(), QStringLiteral("SELECT STN_CODE, CMBPID FROM %1").arg(table("STNMAST"))); q.next();) {
        if (q.text(0) == QLatin1String("N")) nsePool = q.text(1);
        if (q.text(0) == QLatin1String("B")) bsePool = q.text(1);
    }

    QString clientId;
    // Declared outside the block because rows_ is needed later. Its pointer to lines is good only
    // inside the block, so read() must not be called after it.
    Reader reader(o, nsePool, bsePool);
    try {
        LineReader lines(o.path);
        if (lines.count() == 0) fail(QStringLiteral("Line 1: the file is empty"), 1);
        const QStringList header = lines.line(0).split(QLatin1Char('~'));
        if (header.size() < 3) fail(QStringLiteral("Line 1: no account in the first line"), 1);
        // The third field of the first line must equal DPCODE and DPACNO joined, for an account
        // whose type contains "Ben".
        if (!db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE concat(DPCODE, DPACNO) = ? AND ACCOUNT_TYPE LIKE '%Ben%'")
                                   .arg(table("SUBCLIENTFO")),
                        {header.at(2)}))
            throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Wrong FLT"), ui::Icon::Information, o.fileBox);
        // Drops the first 8 characters: "1234567800012345" leaves "00012345", the CLIENTID of
        // every row inserted below.
        clientId = header.at(2).mid(8);
        if (clientId.size() > 8) fail(QStringLiteral("Line 1: account client id \"%1\" longer than 8 characters").arg(clientId), 1);
        reader.read(lines, progress);
    } catch (const files::FileError& e) {
        // A file that cannot be read is reported like a bad header, as step 1. Refusals thrown in
        // the block pass through untouched.
        fail(QString::fromStdString(e.what()), 1);
    }

    FltResult result;
    int step = 2;
    try {
        db::Transaction tx(con());
        db::execute(con(), QStringLiteral("CREATE TEMP TABLE flt_rows (LINENO bigint, WDATE date, ISIN text, DEBIT numeric, CREDIT numeric, "
                                          "NSDL_REFNO text, DPID text, DPCLIENTID text, SETTNO text, LOOKUP boolean, "
                                          "DUP boolean DEFAULT false) ON COMMIT DROP"));
        size_t next = 0;
        // The values below follow this column list by position. DUP is left out and starts as
        // false.
        db::copyIn(con(), QStringLiteral("flt_rows"),
                   {"LINENO", "WDATE", "ISIN", "DEBIT", "CREDIT", "NSDL_REFNO", "DPID", "DPCLIENTID", "SETTNO", "LOOKUP"},
                   [&](QStringList& row) {
                       if (next >= reader.rows_.size()) return false;
                       const Row& r = reader.rows_[next++];
                       row = {QString::number(r.line), r.date, r.isin, r.debit, r.credit, r.reference, r.dpId, r.clientId,
                              r.settlement, r.settlementLookup ? QStringLiteral("t") : QStringLiteral("f")};
                       return true;
                   });
        // Takes the lowest "NN" settlement paid out on the row's date; where there is none, SETTNO
        // becomes NULL.
        db::execute(con(), QStringLiteral("UPDATE flt_rows r SET SETTNO = (SELECT min(s.SETTNO) FROM %1 s WHERE s.PAYOUTDATE = r.WDATE "
                                          "AND s.SETTNO LIKE 'NN%') WHERE LOOKUP")
                               .arg(table("SETTFILE")));
        // A line is already imported while the table holds as many rows like it as the file has
        // shown so far: two equal lines of one file are two transactions.
        db::execute(con(), QStringLiteral("UPDATE flt_rows SET DUP = true WHERE LINENO IN (SELECT f.LINENO FROM (SELECT r.*, "
                                          "row_number() OVER (PARTITION BY WDATE, ISIN, DEBIT, CREDIT, NSDL_REFNO ORDER BY LINENO) AS k "
                                          "FROM flt_rows r) f WHERE f.k <= (SELECT count(*) FROM %1 x WHERE x.WDATE = f.WDATE "
                                          "AND x.ISIN IS NOT DISTINCT FROM f.ISIN AND x.DEBIT = f.DEBIT AND x.CREDIT = f.CREDIT "
                                          "AND x.NSDL_REFNO IS NOT DISTINCT FROM f.NSDL_REFNO))")
                               .arg(table("FONSDLTRX")));
        result.alreadyImported = db::scalar(con(), QStringLiteral("SELECT count(*) FROM flt_rows WHERE DUP")).toLongLong();
        // Counter accounts listed in DPC9_SKIPID for this client are left out. They appear in
        // neither count of the result, so the two need not add up to the rows read.
        result.imported = db::execute(
            con(), QStringLiteral("INSERT INTO %1 (CLIENTID, WDATE, ISIN, CREDIT, SETTNO, DPID, DPCLIENTID, NSDL_REFNO, MKT_TYPE, "
                                  "MKTCODE, DEBIT, DPFLAG) SELECT ?, WDATE, ISIN, CREDIT, SETTNO, DPID, DPCLIENTID, NSDL_REFNO, '12', "
                                  "'BO', DEBIT, 'C' FROM flt_rows r WHERE NOT DUP AND NOT EXISTS (SELECT 1 FROM %2 s WHERE s.ACNO = ? "
                                  "AND s.DPTYPE = 'CDSL' AND s.DPID = r.DPID AND s.DPCLIENTID = r.DPCLIENTID) ORDER BY LINENO")
                       .arg(table("FONSDLTRX"), table("DPC9_SKIPID")),
            {clientId, clientId});
        step = 4;
        // A code only where exactly one enabled client has the counter account.
        const QString enabled = QStringLiteral("SELECT DPCODE, DPACCOUNTNO, min(PAR_CODE) AS PAR_CODE, count(*) AS N FROM %1 "
                                               "WHERE coalesce(ACSTATUS, '') <> 'Disabled' GROUP BY DPCODE, DPACCOUNTNO")
                                    .arg(table("PARTYMST"));
        // With N = 1, min(PAR_CODE) is simply that client's code. The update covers the whole
        // table, so rows of earlier imports still without a code are filled too.
        db::execute(con(), QStringLiteral("UPDATE %1 f SET CLIENTCODE = p.PAR_CODE FROM (%2) p WHERE f.CLIENTCODE IS NULL "
                                          "AND p.N = 1 AND p.DPCODE = f.DPID AND p.DPACCOUNTNO = f.DPCLIENTID")
                               .arg(table("FONSDLTRX"), enabled));
        // Reports accounts shared by several enabled clients, each once as "DPID/DPCLIENTID". Rows
        // from earlier files count as well; accounts no enabled client has are not listed.
        for (db::Query q(con(), QStringLiteral("SELECT DISTINCT f.DPID, f.DPCLIENTID FROM %1 f JOIN (%2) p ON p.DPCODE = f.DPID "
                                               "AND p.DPACCOUNTNO = f.DPCLIENTID WHERE f.CLIENTCODE IS NULL AND p.N > 1 ORDER BY 1, 2")
                                    .arg(table("FONSDLTRX"), enabled));
             q.next();)
            result.unmapped << q.text(0) + QLatin1Char('/') + q.text(1);
        tx.commit();
    } catch (const db::DbError& e) {
        // A lost connection goes to the caller as it is, so that it can be told from a failed
        // statement. Other errors become a refusal with the server's text and the step reached.
        if (e.connectionLost()) throw;
        fail(e.serverText(), step);
    }
    return result;
}

}  // namespace depository
