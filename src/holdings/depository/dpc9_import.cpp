/*
 * Imports a depository statement in one database transaction: it collects the account headers,
 * deletes what they replace, streams the transaction rows into NSDLTRX_CDSL and then stores the
 * balances gathered meanwhile. Reader keeps the state that links the lines: the current header,
 * ISIN, account and serial number all come from earlier lines, so the lines must be read in file
 * order. scanHeaders() has to run before readSome(), which depends on its list. An exception
 * before the commit undoes the deletes and the inserts together.
 */
#include "holdings/depository/dpc9_import.h"

#include <QByteArray>
#include <QHash>
#include <initializer_list>
#include <QList>
#include <algorithm>
#include <exception>
#include <vector>

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "holdings/depository/depository_files.h"
#include "holdings/depository/narration.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/installer/ddl.h"

namespace depository {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// One "01" line. nextSameClient chains the headers of a client by index: with the client at 0, 2
// and 5, entry 0 points to 2, 2 to 5, and 5 holds -1.
struct Header {
    QString client;
    QDate from, to;
    int nextSameClient = -1;  // the next header of the same client, -1 when none
};

// Appends one COPY text row of the fields.
void appendRow(QByteArray& out, std::initializer_list<QStringView> fields) {
    // The views may point at temporaries made in the caller's argument list, such as dbDate(h.to);
    // those live until the call ends, so nothing may keep a view longer.
    bool first = true;
    for (const QStringView f : fields) {
        if (!first) out += '\t';
        first = false;
        db::appendCopyField(out, f);
    }
    out += '\n';
}

// The order must match the values transaction() passes to appendRow(): COPY assigns fields by
// position, so a swap would store values under the wrong column.
const QStringList kTrxColumns = {"CLIENTID", "WDATE", "CATG", "ISIN", "AC_TYPE", "DEBIT", "CREDIT", "NARR_TYPE", "BOOK_TYPE",
                                 "TRX_CREATION", "MKT_TYPE", "CLGCORPID", "SETTNO", "DPID", "DPCLIENTID", "NSDL_REFNO",
                                 "DATESLNO", "CMBPID", "OTHERCLIENTID1", "NARR_DES"};
// Same rule as above, for the values in holding().
const QStringList kHoldingColumns = {"CLIENTID", "ISINCODE", "HOLDING", "HOLDINGDATE", "BFACTYPE",
                                     "BFCATG",   "BLOCKLOCKFLAG", "SETTNO", "MKT_TYPE"};

QString dbDate(const QDate& d) { return d.toString(Qt::ISODate); }

// The file is read in two passes over its lines: the account headers first, so that each row can
// be told at once whether a later header of its client replaces it, then every line in order,
// the transaction rows going straight into the COPY while the server stores the ones before.
class Reader {
public:
    explicit Reader(const QString& path) : lines_(path) {}

    // The account headers in file order. One that cannot be read keeps its place, empty: the
    // second pass refuses the file at its line.
    void scanHeaders() {
        QHash<QString, int> last;
        for (qsizetype i = 0; i < lines_.count(); ++i) {
            const QByteArrayView raw = lines_.bytes(i);
            // Tested on the raw bytes so that other lines are not decoded in this pass. The test
            // accepts the same lines as the "01" comparison in readSome(), which keeps both passes
            // counting alike.
            if (!raw.startsWith("01~") && raw != "01") continue;
            split(lines_.line(i));
            Header h;
            try {
                h = header();
            } catch (const common::Refusal&) {
                // Without this placeholder the later headers would move down one place and no
                // longer match header_.
                headers_.push_back({});
                continue;
            }
            const auto seen = last.constFind(h.client);
            // The new header is not in the list yet, so the present size is the index it is about
            // to get.
            if (seen != last.constEnd()) headers_[*seen].nextSameClient = static_cast<int>(headers_.size());
            last.insert(h.client, static_cast<int>(headers_.size()));
            headers_.push_back(h);
        }
    }

    // Reads lines in order until `trx` holds a chunk of transaction rows; false at the end of the
    // file. Balance rows gather in holdings_.
    bool readSome(QByteArray& trx, const std::function<void(qint64)>& progress) {
        // A line adds at most one row to trx, so a chunk overshoots by one row at most. The last
        // call can return false with rows still in trx.
        while (trx.size() < db::kCopyChunk) {
            if (!lines_.next()) return false;
            if (lines_.blank()) continue;
            split(lines_.text());
            const QString& type = f_.at(0);
            if (type == QLatin1String("02")) {
                lines_.need(f_, 2);
                isin_ = f_.at(1);
            } else if (type == QLatin1String("01")) {
                account_ = f_.at(2).trimmed();
                // The result is dropped, since headers_ already has it; the call is repeated for
                // its checks, whose refusal now carries the number of the line in hand.
                header();
                // Each "01" line got one entry in the first pass, so counting them again gives the
                // index of the current one.
                ++header_;
            } else if (type == QLatin1String("06")) {
                pendingDemat();
            } else if (type == QLatin1String("07")) {
                balance();
            } else if (type == QLatin1String("04")) {
                transaction(trx);
            }
            if (progress && lines_.number() % 1000 == 0) progress(lines_.number());
        }
        return true;
    }

    std::vector<Header> headers_;
    QByteArray holdings_;  // COPY text of the balance rows that stay

private:
    // Leaves its result in f_, which the row methods read, so a line must be split before one of
    // them is called. Apostrophes become blanks in every field, the narration included.
    void split(QString text) {
        text.replace(QLatin1Char('\''), QLatin1Char(' '));
        f_ = text.split(QLatin1Char('~'));
    }

    Header header() {
        lines_.need(f_, 5);
        const QString account = f_.at(2).trimmed();
        if (account.isEmpty()) lines_.refuse(QStringLiteral("no account id"));
        // The client is the last 8 characters of the account: "1234567800012345" gives "00012345".
        // account_ keeps the full id for transaction().
        return {account.right(8), lines_.date(f_.at(3), "first date"), lines_.date(f_.at(4), "last date")};
    }

    // The reference stays valid while rows are read, because headers_ no longer grows after
    // scanHeaders().
    const Header& current(const char* what) {
        if (header_ < 0) lines_.refuse(QStringLiteral("%1 before the first account header (\"01\")").arg(QLatin1String(what)));
        return headers_.at(header_);
    }

    // Whether a later header of the row's client replaces it: every balance, and transactions of
    // its range.
    bool replaced(const QDate* date) const {
        // The tables are cleared only once, before any row is stored, so replacement within the
        // file has to happen here. With a first header for 1 to 30 April and a later one for 15 to
        // 30 April, a row of 10 April under the first is stored and one of 20 April is left out.
        // Both end dates belong to the range.
        for (int j = headers_.at(header_).nextSameClient; j >= 0; j = headers_.at(j).nextSameClient)
            if (!date || (*date >= headers_.at(j).from && *date <= headers_.at(j).to)) return true;
        return false;
    }

    void holding(const QString& isin, const QString& quantity, QStringView kind, const QString& settno, const QString& mkt) {
        const Header& h = current("a balance");
        lines_.fit(isin, 12, "ISIN");
        lines_.fit(settno, 13, "settlement");
        const QString qty = lines_.quantity(quantity, 11, "quantity");
        // Comes after the checks, so a bad balance refuses the file even if a later header would
        // have replaced it.
        if (replaced(nullptr)) return;
        appendRow(holdings_, {h.client, isin, qty, dbDate(h.to), u"11", u"02", kind, settno, mkt});
    }

    void pendingDemat() {
        lines_.need(f_, 4);
        // Other "06" lines are skipped before the fifth field is demanded, so they may be shorter.
        if (!f_.at(3).trimmed().endsWith(QLatin1String("Demat Pending"))) return;
        lines_.need(f_, 5);
        if (isin_.isEmpty()) lines_.refuse(QStringLiteral("a pending demat before the first ISIN (\"02\")"));
        // The ISIN comes from the last "02" line, as this line type carries none that is read.
        holding(isin_, f_.at(4), u"D", {}, {});
    }

    void balance() {
        lines_.need(f_, 4);
        // A zero total ends the line here, before 14 fields are required, so short zero lines are
        // accepted.
        if (db::decimalFromText(common::leadingNumber(f_.at(3))) == 0) return;
        lines_.need(f_, 14);
        const QString& id = f_.at(13);
        const QString settno = id.right(7);
        // Example: the id "ABCD112024001" gives settlement "2024001" from its last 7 characters
        // and market "11" from its fifth and sixth. An id under 5 characters has nothing at that
        // place and gets "00".
        const QString mkt = id.size() < 5 ? QStringLiteral("00") : id.mid(4, 2);
        static const std::pair<int, const char16_t*> kinds[] = {{6, u"F"}, {5, u"P"}, {7, u"L"}, {8, u"E"}};
        // One line can yield up to four rows. With 10 in field 5, 90 in field 6 and zeros in 7 and
        // 8, it stores an "F" row of 90 and then a "P" row of 10.
        for (const auto& [field, kind] : kinds)
            if (db::decimalFromText(common::leadingNumber(f_.at(field))) > 0) holding(f_.at(1), f_.at(field), kind, settno, mkt);
    }

    void transaction(QByteArray& out) {
        lines_.need(f_, 5);
        const Header& h = current("a transaction");
        if (isin_.isEmpty()) lines_.refuse(QStringLiteral("a transaction before the first ISIN (\"02\")"));
        lines_.fit(isin_, 12, "ISIN");
        const QString& dateText = f_.at(1);
        // A statement has few dates: each text is read and written out once.
        auto known = dates_.constFind(dateText);
        if (known == dates_.constEnd()) {
            const QDate d = lines_.date(dateText, "transaction date");
            known = dates_.insert(dateText, {d, dbDate(d)});
        }
        // These references point into dates_, and stay good because nothing more is inserted until
        // the next call.
        const QDate& date = known->first;
        const QString& dateIso = known->second;
        // Anything but "D" counts as a credit; the other amount column gets "0".
        const bool debit = f_.at(3) == QLatin1String("D");
        const QString qty = lines_.amount(common::leadingNumber(f_.at(4)), 9, "quantity");
        const NarrationClass c = ClassifyNarration(f_.at(2), f_.at(3));
        // Only the row just before is compared. Three neighbouring rows alike in date, client and
        // ISIN get 1, 2 and 3; a row that differs starts again at 1.
        const bool same = dateText == prevDate_ && h.client == prevClient_ && isin_ == prevIsin_;
        serial_ = same ? serial_ + 1 : 1;
        prevDate_ = dateText;
        prevClient_ = h.client;
        prevIsin_ = isin_;
        if (serial_ > 99999) lines_.refuse(QStringLiteral("more than 99999 transactions of one date, client and ISIN"));
        const QString dpId = c.dpId.trimmed();
        // The full account id is stored only with a corporate action; otherwise the field stays
        // empty.
        const QString other = c.corporateAction.trimmed().isEmpty() ? QString() : account_;
        lines_.fit(c.settlementNo, 13, "settlement");
        lines_.fit(dpId, 8, "DP id");
        lines_.fit(c.clientId, 8, "client id");
        lines_.fit(c.reference, 16, "reference");
        lines_.fit(c.corporateAction, 8, "corporate action");
        lines_.fit(other, 16, "account id");
        lines_.fit(f_.at(2), 65, "narration");
        // Placed after the checks and the numbering: a replaced row is still validated and still
        // uses up a serial, so the stored serials of a run may start above 1.
        if (replaced(&date)) return;
        const QStringView zero = u"0";
        appendRow(out, {h.client, dateIso, u"02", isin_, u"11", debit ? QStringView(qty) : zero, debit ? zero : QStringView(qty),
                        c.code.isEmpty() ? QStringView(u"BLK") : QStringView(c.code), u"11", dateIso, c.marketType, u"00000000",
                        c.settlementNo, dpId, c.clientId, c.reference, QString::number(serial_), c.corporateAction, other,
                        f_.at(2)});
    }

    LineReader lines_;
    QStringList f_;
    int header_ = -1;  // the header the lines come under
    QString account_, isin_;
    QString prevDate_, prevClient_, prevIsin_;
    QHash<QString, std::pair<QDate, QString>> dates_;  // a date's text: the date and its ISO text
    int serial_ = 0;
};

// A buffer's COPY text sent in chunks.
qint64 copyText(const QString& target, const QStringList& columns, const QByteArray& text) {
    // Chunks are cut by size and may split a row in the middle, which COPY allows because it reads
    // one continuous stream. An empty text sends one empty chunk and ends.
    qsizetype next = 0;
    return db::copyInText(con(), target, columns, [&](QByteArray& out) {
        const qsizetype n = std::min<qsizetype>(text.size() - next, db::kCopyChunk);
        out.append(text.constData() + next, n);
        next += n;
        return next < text.size();
    });
}

}  // namespace

void ensureDpc9Tables() {
    schema::Ddl ddl(con(), common::session().user);
    ddl.copyTableOnce(QStringLiteral("HOLDINGMST_CDSL"), QStringLiteral("SELECT * FROM {o}.HOLDINGMST"), false);
    ddl.ensureTable(QStringLiteral("NSDLTRX_CDSL"), nsdlTrxCdslColumns());
    // Widens a table that already existed with narrower columns. 13 and 16 are the widths
    // transaction() checks for, so these must change together.
    ddl.ensureColumnAtLeast(QStringLiteral("NSDLTRX_CDSL"), QStringLiteral("SETTNO"), QStringLiteral("varchar(13)"));
    ddl.ensureColumnAtLeast(QStringLiteral("NSDLTRX_CDSL"), QStringLiteral("NSDL_REFNO"), QStringLiteral("varchar(16)"));
}

QString historyTableName(const QDate& holdingDate) {
    return QStringLiteral("HLD") + holdingDate.toString(QStringLiteral("ddMMyyyy"));
}

Dpc9Result importDpc9(const QString& path, const QDate& holdingDate, bool keepHistory,
                      const std::function<void(qint64)>& progress) {
    // Required even when keepHistory is false and the date goes unused.
    if (!holdingDate.isValid()) throw common::Refusal(QString(), QStringLiteral("Invalid or blank date."), ui::Icon::None);
    ensureDpc9Tables();
    Reader reader(path);
    reader.scanHeaders();

    db::Transaction tx(con());
    // Lives only inside this transaction, so nothing is left to clean up and the next import can
    // create it again.
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE dpc9_headers (CLIENTID text, FROMDATE date, TODATE date) ON COMMIT DROP"));
    // The copy passes over headers with an empty client, the ones that could not be read. The
    // second pass refuses the file when it reaches them.
    size_t next = 0;
    db::copyIn(con(), QStringLiteral("dpc9_headers"), {"CLIENTID", "FROMDATE", "TODATE"}, [&](QStringList& row) {
        while (next < reader.headers_.size() && reader.headers_[next].client.isEmpty()) ++next;
        if (next >= reader.headers_.size()) return false;
        const Header& h = reader.headers_[next++];
        row = {h.client, dbDate(h.from), dbDate(h.to)};
        return true;
    });
    // Balances go whatever their date, so the client is the only condition, as in
    // replaced(nullptr).
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE CLIENTID IN (SELECT CLIENTID FROM dpc9_headers)").arg(table("HOLDINGMST_CDSL")));
    // BETWEEN includes both ends, as replaced() does; if the two differed, rows on an end date
    // could be doubled or lost.
    db::execute(con(), QStringLiteral("DELETE FROM %1 n USING dpc9_headers h WHERE n.CLIENTID = h.CLIENTID "
                                      "AND n.WDATE BETWEEN h.FROMDATE AND h.TODATE")
                           .arg(table("NSDLTRX_CDSL")));
    Dpc9Result result;
    // A line refused while the rows stream ends the COPY; the refusal is what the caller sees,
    // and the transaction is rolled back.
    std::exception_ptr refusal;
    // The refusal is thrown inside the callback and may come out of copyInText() as a DbError. The
    // kept exception restores the line number and reason; a true database error has no kept
    // refusal and passes on unchanged.
    try {
        result.transactions = db::copyInText(con(), table("NSDLTRX_CDSL"), kTrxColumns, [&](QByteArray& out) {
            try {
                return reader.readSome(out, progress);
            } catch (const common::Refusal&) {
                refusal = std::current_exception();
                throw;
            }
        });
    } catch (const db::DbError&) {
        if (refusal) std::rethrow_exception(refusal);
        throw;
    }
    // Must follow the first COPY: holdings_ is complete only once readSome() has reached the end
    // of the file, and a connection runs one COPY at a time.
    result.holdings = copyText(table("HOLDINGMST_CDSL"), kHoldingColumns, reader.holdings_);
    if (keepHistory) {
        // The name is made of the checked date's digits only.
        const QString history = common::session().table(historyTableName(holdingDate));
        db::execute(con(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(history));
        // Copies the whole table, including clients this file does not mention. It runs before the
        // commit, so a failure also brings back the history table just dropped.
        db::execute(con(), QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(history, table("HOLDINGMST_CDSL")));
    }
    tx.commit();
    return result;
}

}  // namespace depository
