#include "holdings/depository/dpc9_import.h"

#include <QByteArray>
#include <QHash>
#include <initializer_list>
#include <QList>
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

struct Header {
    QString client;
    QDate from, to;
};

// A row with the header it came under, kept when no later header of its client replaces it; its
// fields already in COPY text form, so a large file stays small in memory.
struct Stored {
    int header;
    QDate date;  // the transaction's date; invalid for a balance
    QByteArray copyLine;
};

QByteArray copyLine(std::initializer_list<QString> fields) {
    QByteArray out;
    bool first = true;
    for (const QString& f : fields) {
        if (!first) out += '\t';
        first = false;
        db::appendCopyField(out, f);
    }
    out += '\n';
    return out;
}

const QStringList kTrxColumns = {"CLIENTID", "WDATE", "CATG", "ISIN", "AC_TYPE", "DEBIT", "CREDIT", "NARR_TYPE", "BOOK_TYPE",
                                 "TRX_CREATION", "MKT_TYPE", "CLGCORPID", "SETTNO", "DPID", "DPCLIENTID", "NSDL_REFNO",
                                 "DATESLNO", "CMBPID", "OTHERCLIENTID1", "NARR_DES"};
const QStringList kHoldingColumns = {"CLIENTID", "ISINCODE", "HOLDING", "HOLDINGDATE", "BFACTYPE",
                                     "BFCATG",   "BLOCKLOCKFLAG", "SETTNO", "MKT_TYPE"};

QString dbDate(const QDate& d) { return d.toString(Qt::ISODate); }

class Reader {
public:
    explicit Reader(const QString& path) : lines_(path) {}

    void read(const std::function<void(qint64)>& progress) {
        for (lines_.start(); lines_.next();) {
            if (lines_.blank()) continue;
            QString text = lines_.text();
            text.replace(QLatin1Char('\''), QLatin1Char(' '));
            f_ = text.split(QLatin1Char('~'));
            const QString& type = f_.at(0);
            if (type == QLatin1String("02")) {
                lines_.need(f_, 2);
                isin_ = f_.at(1);
            } else if (type == QLatin1String("01")) {
                header();
            } else if (type == QLatin1String("06")) {
                pendingDemat();
            } else if (type == QLatin1String("07")) {
                balance();
            } else if (type == QLatin1String("04")) {
                transaction();
            }
            if (progress && lines_.number() % 1000 == 0) progress(lines_.number());
        }
    }

    // The rows that stay, as the lines' order leaves them.
    std::vector<const Stored*> kept(const std::vector<Stored>& rows, bool transactions) const {
        std::vector<const Stored*> out;
        out.reserve(rows.size());
        for (const Stored& r : rows) {
            bool replaced = false;
            for (int j : byClient_.value(headers_.at(r.header).client)) {
                if (j <= r.header) continue;
                if (!transactions || (r.date >= headers_.at(j).from && r.date <= headers_.at(j).to)) replaced = true;
            }
            if (!replaced) out.push_back(&r);
        }
        return out;
    }

    QList<Header> headers_;
    std::vector<Stored> trx_, holdings_;

private:
    void header() {
        lines_.need(f_, 5);
        const QString account = f_.at(2).trimmed();
        if (account.isEmpty()) lines_.refuse(QStringLiteral("no account id"));
        Header h{account.right(8), lines_.date(f_.at(3), "first date"), lines_.date(f_.at(4), "last date")};
        account_ = account;
        byClient_[h.client].append(static_cast<int>(headers_.size()));
        headers_.append(h);
    }

    const Header& current(const char* what) {
        if (headers_.isEmpty()) lines_.refuse(QStringLiteral("%1 before the first account header (\"01\")").arg(QLatin1String(what)));
        return headers_.constLast();
    }

    void holding(const QString& isin, const QString& quantity, const char* kind, const QString& settno, const QString& mkt) {
        const Header& h = current("a balance");
        lines_.fit(isin, 12, "ISIN");
        lines_.fit(settno, 13, "settlement");
        holdings_.push_back({static_cast<int>(headers_.size() - 1), {},
                             copyLine({h.client, isin, lines_.quantity(quantity, 11, "quantity"), dbDate(h.to), QStringLiteral("11"),
                              QStringLiteral("02"), QLatin1String(kind), settno, mkt})});
    }

    void pendingDemat() {
        lines_.need(f_, 4);
        if (!f_.at(3).trimmed().endsWith(QLatin1String("Demat Pending"))) return;
        lines_.need(f_, 5);
        if (isin_.isEmpty()) lines_.refuse(QStringLiteral("a pending demat before the first ISIN (\"02\")"));
        holding(isin_, f_.at(4), "D", {}, {});
    }

    void balance() {
        lines_.need(f_, 4);
        if (db::decimalFromText(common::leadingNumber(f_.at(3))) == 0) return;
        lines_.need(f_, 14);
        const QString& id = f_.at(13);
        const QString settno = id.right(7);
        const QString mkt = id.size() < 5 ? QStringLiteral("00") : id.mid(4, 2);
        static const std::pair<int, const char*> kinds[] = {{6, "F"}, {5, "P"}, {7, "L"}, {8, "E"}};
        for (const auto& [field, kind] : kinds)
            if (db::decimalFromText(common::leadingNumber(f_.at(field))) > 0) holding(f_.at(1), f_.at(field), kind, settno, mkt);
    }

    void transaction() {
        lines_.need(f_, 5);
        const Header& h = current("a transaction");
        if (isin_.isEmpty()) lines_.refuse(QStringLiteral("a transaction before the first ISIN (\"02\")"));
        lines_.fit(isin_, 12, "ISIN");
        const QDate date = lines_.date(f_.at(1), "transaction date");
        const bool debit = f_.at(3) == QLatin1String("D");
        const QString qty = lines_.amount(common::leadingNumber(f_.at(4)), 9, "quantity");
        const NarrationClass c = ClassifyNarration(f_.at(2), f_.at(3));
        const bool same = f_.at(1) == prevDate_ && h.client == prevClient_ && isin_ == prevIsin_;
        serial_ = same ? serial_ + 1 : 1;
        prevDate_ = f_.at(1);
        prevClient_ = h.client;
        prevIsin_ = isin_;
        if (serial_ > 99999) lines_.refuse(QStringLiteral("more than 99999 transactions of one date, client and ISIN"));
        const QString dpId = c.dpId.trimmed();
        const QString other = c.corporateAction.trimmed().isEmpty() ? QString() : account_;
        lines_.fit(c.settlementNo, 13, "settlement");
        lines_.fit(dpId, 8, "DP id");
        lines_.fit(c.clientId, 8, "client id");
        lines_.fit(c.reference, 16, "reference");
        lines_.fit(c.corporateAction, 8, "corporate action");
        lines_.fit(other, 16, "account id");
        lines_.fit(f_.at(2), 65, "narration");
        const QString zero = QStringLiteral("0");
        trx_.push_back({static_cast<int>(headers_.size() - 1), date,
                        copyLine({h.client, dbDate(date), QStringLiteral("02"), isin_, QStringLiteral("11"), debit ? qty : zero,
                         debit ? zero : qty, c.code.isEmpty() ? QStringLiteral("BLK") : c.code, QStringLiteral("11"),
                         dbDate(date), c.marketType, QStringLiteral("00000000"), c.settlementNo, dpId, c.clientId, c.reference,
                         QString::number(serial_), c.corporateAction, other, f_.at(2)})});
    }

    LineReader lines_;
    QStringList f_;
    QString account_, isin_;
    QString prevDate_, prevClient_, prevIsin_;
    int serial_ = 0;
    QHash<QString, QList<int>> byClient_;
};

qint64 copyRows(const QString& target, const QStringList& columns, const std::vector<const Stored*>& rows) {
    size_t next = 0;
    return db::copyInText(con(), target, columns, [&](QByteArray& out) {
        while (next < rows.size() && out.size() < db::kCopyChunk) out += rows[next++]->copyLine;
        return next < rows.size();
    });
}

}  // namespace

void ensureDpc9Tables() {
    schema::Ddl ddl(con(), common::session().user);
    ddl.copyTableOnce(QStringLiteral("HOLDINGMST_CDSL"), QStringLiteral("SELECT * FROM {o}.HOLDINGMST"), false);
    ddl.ensureTable(QStringLiteral("NSDLTRX_CDSL"), nsdlTrxCdslColumns());
    ddl.ensureColumnAtLeast(QStringLiteral("NSDLTRX_CDSL"), QStringLiteral("SETTNO"), QStringLiteral("varchar(13)"));
    ddl.ensureColumnAtLeast(QStringLiteral("NSDLTRX_CDSL"), QStringLiteral("NSDL_REFNO"), QStringLiteral("varchar(16)"));
}

QString historyTableName(const QDate& holdingDate) {
    return QStringLiteral("HLD") + holdingDate.toString(QStringLiteral("ddMMyyyy"));
}

Dpc9Result importDpc9(const QString& path, const QDate& holdingDate, bool keepHistory,
                      const std::function<void(qint64)>& progress) {
    if (!holdingDate.isValid()) throw common::Refusal(QString(), QStringLiteral("Invalid or blank date."), ui::Icon::None);
    ensureDpc9Tables();
    Reader reader(path);
    reader.read(progress);
    const auto trx = reader.kept(reader.trx_, true);
    const auto holdings = reader.kept(reader.holdings_, false);

    db::Transaction tx(con());
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE dpc9_headers (CLIENTID text, FROMDATE date, TODATE date) ON COMMIT DROP"));
    qsizetype next = 0;
    db::copyIn(con(), QStringLiteral("dpc9_headers"), {"CLIENTID", "FROMDATE", "TODATE"}, [&](QStringList& row) {
        if (next >= reader.headers_.size()) return false;
        const Header& h = reader.headers_.at(next++);
        row = {h.client, dbDate(h.from), dbDate(h.to)};
        return true;
    });
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE CLIENTID IN (SELECT CLIENTID FROM dpc9_headers)").arg(table("HOLDINGMST_CDSL")));
    db::execute(con(), QStringLiteral("DELETE FROM %1 n USING dpc9_headers h WHERE n.CLIENTID = h.CLIENTID "
                                      "AND n.WDATE BETWEEN h.FROMDATE AND h.TODATE")
                           .arg(table("NSDLTRX_CDSL")));
    Dpc9Result result;
    result.transactions = copyRows(table("NSDLTRX_CDSL"), kTrxColumns, trx);
    result.holdings = copyRows(table("HOLDINGMST_CDSL"), kHoldingColumns, holdings);
    if (keepHistory) {
        // The name is made of the checked date's digits only.
        const QString history = common::session().table(historyTableName(holdingDate));
        db::execute(con(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(history));
        db::execute(con(), QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(history, table("HOLDINGMST_CDSL")));
    }
    tx.commit();
    return result;
}

}  // namespace depository
