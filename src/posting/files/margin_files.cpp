/*
 * Replaces or deletes one exchange's margin rows for one date. importMargins checks the date and
 * the file name, then in one transaction takes the hold, deletes the old rows, streams the lines
 * through nseLine or bseLine and lets mapMarginClients fill CLIENTCD. The line readers add their
 * values by position, so their order must stay that of the column lists in importMargins. A
 * refusal along the way leaves before the commit.
 */
#include "posting/files/margin_files.h"

#include <QDir>

#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace posting {

namespace {

// Each exchange has its own table, which is why the deletes and updates below can filter by date
// without naming an exchange.
QString tableOf(MarginFile kind) { return kind == MarginFile::Nse ? QStringLiteral("SLB_MG02") : QStringLiteral("SLB_BSE02"); }

// Digits before the point of the margin columns.
constexpr int kQty = 8, kValue = 12, kNetValue = 13, kPrice = 6;

// The name's date: the digits that open its field after the member id (S_MG02_<id>_ddmmyyyy at
// NSE, SLBS_MARGIN_<id>_yyyymmdd at BSE), the member id of any length. What follows the digits,
// as a second download's " (1)" or "_1", is no part of the date.
QDate nameDate(MarginFile kind, const QString& name) {
    // Both name forms put the date in the fourth part: S_MG02_123_05032024 (1).csv splits into S,
    // MG02, 123 and "05032024 (1).csv", whose leading eight digits are then read as 5 March 2024.
    const QList<QStringView> fields = QStringView(name).split(QLatin1Char('_'));
    // The invalid date returned here never equals the valid date of the request, so importMargins
    // refuses such a name as belonging to another day.
    if (fields.size() < 4) return {};
    const QStringView field = fields[3];
    qsizetype digits = 0;
    while (digits < field.size() && field[digits] >= QLatin1Char('0') && field[digits] <= QLatin1Char('9')) ++digits;
    return fileDate(field.left(digits), kind == MarginFile::Nse ? DateForm::DayMonthYear : DateForm::YearMonthDay);
}

// The first field says which record the line is, and each stored record fills all 18 columns, with
// null() where it has no value. Leaving one out would shift every later value into the wrong
// column.
bool nseLine(const FileLine& l, CopyRow& row, const QDate& day) {
    const QString type = l.trimmed(1).toString();
    auto text = [&](int f, int width, const char* what) { return trimmedText(l, f, width, QLatin1String(what)); };
    // Record 10 takes its amounts this way, so a blank one is stored as 0. The other records use
    // plain, which refuses a blank amount.
    auto lead = [&](int f, int digits, const char* what) { return number(l, f, Num::Leading, digits, QLatin1String(what)); };
    auto plain = [&](int f, int digits, const char* what) { return number(l, f, Num::Plain, digits, QLatin1String(what)); };
    // MARGIN_DATE, RECORD_TYPE, ORGCLIENTCODE, SYMBOL, SERIES, SETT_TYPE, SETTNO, BUY_QTY, BUY_VALUE, SELL_QTY,
    // SELL_VALUE, NET_QTY, NET_VALUE, MTM_PRICE, MTM_PL, MARGIN_AMT, MARGIN_TOTAL, EXPIRYDATE
    if (type == QLatin1String("10")) {
        // Needed before the reads: a missing field reads as empty, and the leading-number rule
        // would quietly turn it into 0.
        requireFields(l, 16);
        // From settlement type to margin amount the field number equals the column's place in the
        // list. The expiry is the exception: it is field 5 in the file but the last column. The
        // record has no total, so MARGIN_TOTAL stays NULL.
        row.add(day).add(type).add(text(2, 10, "client code")).add(text(3, 10, "symbol")).add("EQ")
            .add(text(6, 1, "settlement type")).add(text(7, 7, "settlement number"))
            .add(lead(8, kQty, "buy quantity")).add(lead(9, kValue, "buy value")).add(lead(10, kQty, "sell quantity"))
            .add(lead(11, kValue, "sell value")).add(lead(12, kQty, "net quantity")).add(lead(13, kNetValue, "net value"))
            .add(lead(14, kPrice, "mark-to-market price")).add(lead(15, kValue, "mark-to-market profit or loss"))
            .add(lead(16, kValue, "margin amount")).null()
            .add(date(l, 5, DateForm::DayFirst, QStringLiteral("expiry date")));
        return true;
    }
    if (type == QLatin1String("20")) {
        requireFields(l, 5);
        // The file gives the margin amount (field 3) before the mark-to-market result (field 4),
        // while the columns run the other way, so the two reads are crossed on purpose.
        row.add(day).add(type).add(text(2, 10, "client code")).null().null().add("L").null().null().null().null().null()
            .null().null().null().add(plain(4, kValue, "mark-to-market profit or loss"))
            .add(plain(3, kValue, "margin amount")).add(plain(5, kValue, "total margin")).null();
        return true;
    }
    if (type == QLatin1String("30")) {
        requireFields(l, 7);
        // This record is per symbol and expiry and carries no client code. ORGCLIENTCODE stays
        // NULL, so no lookup in mapMarginClients can match it.
        row.add(day).add(type).null().add(text(2, 10, "symbol")).add("EQ").null().null().null().null().null().null()
            .add(plain(5, kQty, "net quantity")).add(plain(6, kNetValue, "net value")).null().null().null()
            .add(plain(7, kValue, "total margin"))
            .add(date(l, 4, DateForm::DayMonYear, QStringLiteral("expiry date")));
        return true;
    }
    if (type == QLatin1String("40")) {
        requireFields(l, 4);
        // Only three amounts are stored, with neither client nor symbol. As in record 20 the
        // margin amount comes first in the file, so fields 2 and 3 are crossed.
        row.add(day).add(type).null().null().null().null().null().null().null().null().null().null().null().null()
            .add(plain(3, kValue, "mark-to-market profit or loss")).add(plain(2, kValue, "margin amount"))
            .add(plain(4, kValue, "total margin")).null();
        return true;
    }
    return false;  // a heading or another record: read, not stored
}

// These lines carry no record type, so the field count decides: exactly 5 fields become a record
// 20 with the client's margins, and everything else is read as a record 30 position.
bool bseLine(const FileLine& l, CopyRow& row, const QDate& day) {
    auto text = [&](int f, int width, const char* what) { return trimmedText(l, f, width, QLatin1String(what)); };
    auto plain = [&](int f, int digits, const char* what) { return number(l, f, Num::Plain, digits, QLatin1String(what)); };
    // MARGIN_DATE, RECORD_TYPE, ORGCLIENTCODE, SLBCODE, SYMBOL, EXPIRYDATE, SETTLEMENT, BORROWQTY, BORROWVALUE,
    // LENDQTY, LENDVALUE, NETOPENQTY, NETOPENVALUE, CLOSRATE, MTMMARGIN, VARMARGIN, LENDINGMARGIN, TOTALMARGINAMT
    if (l.size() == 5) {
        row.add(day).add("20").add(text(1, 10, "client code")).null().null().null().null().null().null().null().null()
            .null().null().null().add(plain(2, 13, "mark-to-market margin")).add(plain(3, 13, "VaR margin"))
            .add(plain(4, 13, "lending margin")).add(plain(5, 13, "total margin"));
        return true;
    }
    // A line of 6 to 15 fields, or of fewer than 5, fits neither form and is refused here.
    requireFields(l, 16);
    // The digit limits follow the columns of SLB_BSE02: numeric(11,2) leaves 9 digits before the
    // point for the values, numeric(18,2) leaves 16 for the closing rate and numeric(15,2) leaves
    // 13 for the margins.
    row.add(day).add("30").add(text(1, 10, "client code")).add(plain(2, 6, "SLB scrip code")).add(text(3, 10, "symbol"))
        .add(date(l, 4, DateForm::DayFirst, QStringLiteral("expiry date"))).add(text(5, 10, "settlement"))
        .add(plain(6, 9, "borrowed quantity")).add(plain(7, 9, "borrowed value")).add(plain(8, 9, "lent quantity"))
        .add(plain(9, 9, "lent value")).add(plain(10, 9, "net open quantity")).add(plain(11, 9, "net open value"))
        .add(plain(12, 16, "closing rate")).add(plain(13, 13, "mark-to-market margin")).add(plain(14, 13, "VaR margin"))
        .add(plain(15, 13, "lending margin")).add(plain(16, 13, "total margin"));
    return true;
}

// The client of a code looked up in one PARTYMST column: only a code that exactly one row answers to.
QString uniqueLookup(const FileContext& ctx, const QString& column) {
    // HAVING keeps only the codes with a single row, so min() merely satisfies the grouping and
    // returns that row's PAR_CODE. Blank codes are left out, otherwise a lone client without a
    // short name could answer to a blank file code.
    return QStringLiteral("(SELECT %1 AS CODE, min(PAR_CODE) AS PAR_CODE FROM %2 WHERE coalesce(%1, '') <> '' "
                          "GROUP BY %1 HAVING count(*) = 1)")
        .arg(column, ctx.table("PARTYMST"));
}

}  // namespace

// Widening a numeric column here has no effect on the import until the digit limit in the line
// reader is raised as well, because the reader refuses the longer number first.
void ensureMarginTables(const FileContext& ctx) {
    schema::Ddl ddl(ctx.db, ctx.owner);
    ddl.ensureTable(QStringLiteral("SLB_BSE02"),
                    QStringLiteral("(MARGIN_DATE date, RECORD_TYPE varchar(10), ORGCLIENTCODE varchar(10), CLIENTCD varchar(10), "
                                   "SLBCODE numeric(6,0), SYMBOL varchar(10), EXPIRYDATE date, SETTLEMENT varchar(10), "
                                   "BORROWQTY numeric(9,0), BORROWVALUE numeric(11,2), LENDQTY numeric(9,0), LENDVALUE numeric(11,2), "
                                   "NETOPENQTY numeric(9,0), NETOPENVALUE numeric(11,2), CLOSRATE numeric(18,2), "
                                   "MTMMARGIN numeric(15,2), VARMARGIN numeric(15,2), LENDINGMARGIN numeric(15,2), "
                                   "TOTALMARGINAMT numeric(15,2))"));
    // The limits kQty, kValue, kNetValue and kPrice fit these widths: numeric(10,2) leaves 8
    // digits before the point, numeric(14,2) 12, numeric(15,2) 13 and numeric(8,2) 6.
    ddl.ensureTable(QStringLiteral("MARGIN_MG02_MCX"),
                    QStringLiteral("(MARGIN_DATE date NOT NULL, RECORD_TYPE varchar(2) NOT NULL, ORGCLIENTCODE varchar(10), "
                                   "CLIENTCD varchar(10), SYMBOL varchar(10), SERIES varchar(2), SETT_TYPE varchar(1), "
                                   "SETTNO varchar(7), BUY_QTY numeric(10,2), BUY_VALUE numeric(14,2), SELL_QTY numeric(10,2), "
                                   "SELL_VALUE numeric(14,2), NET_QTY numeric(10,2), NET_VALUE numeric(15,2), "
                                   "MTM_PRICE numeric(8,2), MTM_PL numeric(14,2), MARGIN_AMT numeric(14,2), "
                                   "MARGIN_TOTAL numeric(14,2), MARGIN_PER numeric(6,2))"));
}

// Builds the name so that importMargins accepts it for the same date: the prefix it tests, then
// the member id, then the date in the form nameDate reads for that exchange.
QString defaultMarginFile(const FileContext& ctx, MarginFile kind, const QDate& date) {
    const QString folder = db::scalar(ctx.db, QStringLiteral("SELECT FOLDERS_FO FROM %1 LIMIT 1").arg(ctx.table("PARA"))).toString();
    QString name;
    if (kind == MarginFile::Nse) {
        const QString member =
            db::scalar(ctx.db, QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = 'S' LIMIT 1").arg(ctx.table("STNMAST")))
                .toString()
                .trimmed();
        // In Qt's format the capital MM is the month; small mm would mean minutes. 5 March 2024
        // gives 05032024.
        name = QStringLiteral("S_MG02_%1_%2.csv").arg(member, date.toString(QStringLiteral("ddMMyyyy")));
    } else {
        // A row with a blank EXCHANGE counts as BFO here.
        const QString member =
            db::scalar(ctx.db, QStringLiteral("SELECT NSETRDID FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'BFO') = 'BFO' LIMIT 1")
                                   .arg(ctx.table("PARA_FIXES")))
                .toString()
                .trimmed();
        name = QStringLiteral("SLBS_MARGIN_%1_%2.csv").arg(member, date.toString(QStringLiteral("yyyyMMdd")));
    }
    // Without a folder in the parameters the bare name is returned.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString marginFileHelp(MarginFile kind) {
    return kind == MarginFile::Nse ? QStringLiteral("File Name : S_MG02_MemberID_DDMMYYYY.csv")
                                   : QStringLiteral("File Name : SLBS_MARGIN_MemberID_YYYYMMDD.csv");
}

// Fills CLIENTCD in three steps: the broker's own code first, then the short name, then for NSE
// the PAN. Each step touches only rows still without a client, so an earlier match is never
// overwritten. The actual basis replaces all of this with one plain copy. The closing query lists
// what remained unmapped.
QList<MissingCode> mapMarginClients(const FileContext& ctx, MarginFile kind, const QDate& date, const QString& basis,
                                    const QString& proCode) {
    const QString t = ctx.table(tableOf(kind));
    const QString unmapped = QStringLiteral(" AND coalesce(CLIENTCD, '') = ''");
    const QString stations = QStringLiteral("(SELECT MEMBERID FROM %1 WHERE STN_CODE = 'S')").arg(ctx.table("STNMAST"));
    // Also true when there is no station row at all; the subquery is then empty and matches
    // nothing. With several rows the pro code cannot be given with certainty, so those codes are
    // kept out of the lookups and reported instead.
    const bool oneStation =
        db::scalar(ctx.db, QStringLiteral("SELECT count(*) FROM %1 WHERE STN_CODE = 'S'").arg(ctx.table("STNMAST"))).toInt() <= 1;
    // No filter on unmapped rows here: every row of the date takes the file's code, and a row
    // without a code stays without a client.
    if (basis == kActualBasis) {
        db::execute(ctx.db, QStringLiteral("UPDATE %1 SET CLIENTCD = ORGCLIENTCODE WHERE MARGIN_DATE = ?").arg(t), {date});
    } else {
        // The broker's own positions: the SLB station's member code at NSE, "OWN" at BSE.
        if (kind == MarginFile::Bse)
            db::execute(ctx.db, QStringLiteral("UPDATE %1 SET CLIENTCD = ? WHERE MARGIN_DATE = ? AND ORGCLIENTCODE = 'OWN'").arg(t) +
                                    unmapped,
                        {proCode, date});
        else if (oneStation)
            db::execute(ctx.db, QStringLiteral("UPDATE %1 SET CLIENTCD = ? WHERE MARGIN_DATE = ? AND ORGCLIENTCODE IN %2").arg(t, stations) +
                                    unmapped,
                        {proCode, date});
        // The order matters: the short name is tried before the PAN, and a code known as a short
        // name never reaches the PAN lookup. BSE codes are looked up by short name only.
        QStringList lookups{QStringLiteral("SHORTNM")};
        if (kind == MarginFile::Nse) lookups << QStringLiteral("ITAXNO");
        QString tried;  // a code that an earlier column knows (once or several times) is not looked up again
        for (const QString& column : lookups) {
            // The pieces appended to the statement hold no placeholder, so the date remains its
            // single bound value however many conditions are added.
            db::execute(ctx.db,
                        QStringLiteral("UPDATE %1 m SET CLIENTCD = p.PAR_CODE FROM %2 p WHERE p.CODE = m.ORGCLIENTCODE "
                                       "AND m.MARGIN_DATE = ? AND coalesce(m.CLIENTCD, '') = ''")
                                .arg(t, uniqueLookup(ctx, column)) +
                            tried + (oneStation || kind == MarginFile::Bse ? QString() : QStringLiteral(" AND m.ORGCLIENTCODE NOT IN %1").arg(stations)),
                        {date});
            // Suppose ABC is the short name of two clients and the PAN of a third. The first pass
            // maps nothing because the short name is not unique, and this condition stops the
            // second pass from giving the rows to the third client.
            tried += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 q WHERE q.%2 = m.ORGCLIENTCODE)").arg(ctx.table("PARTYMST"), column);
        }
    }

    // Why a code stayed without a client.
    const QString p = ctx.table("PARTYMST");
    // A template still to be filled with the table and the column. It counts every row with the
    // code, where uniqueLookup hides the codes that occur more than once.
    const QString several = QStringLiteral("(SELECT count(*) FROM %1 q WHERE q.%2 = m.ORGCLIENTCODE) > 1");
    // CASE takes the first branch that holds, so the reasons stand in the same order as the
    // mapping steps above: station, short name, PAN.
    QString reason = QStringLiteral("CASE ");
    if (kind == MarginFile::Nse && !oneStation)
        reason += QStringLiteral("WHEN m.ORGCLIENTCODE IN %1 THEN 'several SLB station rows (STNMAST S)' ").arg(stations);
    reason += QStringLiteral("WHEN %1 THEN 'short name of several clients' ").arg(several.arg(p, QStringLiteral("SHORTNM")));
    if (kind == MarginFile::Nse) {
        // The PAN is blamed only for a code that is nobody's short name, which mirrors the rule of
        // the second lookup.
        reason += QStringLiteral("WHEN NOT EXISTS (SELECT 1 FROM %1 q WHERE q.SHORTNM = m.ORGCLIENTCODE) AND %2 "
                                 "THEN 'PAN of several clients' ")
                      .arg(p, several.arg(p, QStringLiteral("ITAXNO")));
    }
    // With no ELSE the expression is NULL for a code that is not ambiguous. The query relies on
    // that twice: to choose the rows and to fall back to the general reason.
    const QString ambiguous = reason + QStringLiteral("END");
    // For BSE the fallback can be NULL because only rows with an ambiguous code are selected, and
    // those already have a reason.
    const QString fallback = kind == MarginFile::Nse ? (basis == kActualBasis ? QStringLiteral("'no client code in the file'")
                                                                               : QStringLiteral("'no client with this short name or PAN'"))
                                                     : QStringLiteral("NULL");
    // Record 10 rows are listed whenever they have no client. Other records appear only through an
    // ambiguous code, so the symbol rows and totals, which have no code, do not fill the list.
    const QString listed = kind == MarginFile::Nse ? QStringLiteral("m.RECORD_TYPE = '10' OR ") : QString();
    db::Query q(ctx.db,
                QStringLiteral("SELECT coalesce(m.ORGCLIENTCODE, ''), coalesce(%1, %2) FROM %3 m WHERE m.MARGIN_DATE = ? "
                               "AND coalesce(m.CLIENTCD, '') = '' AND (%4(%1) IS NOT NULL) ORDER BY m.ORGCLIENTCODE, m.RECORD_TYPE")
                    .arg(ambiguous, fallback, t, listed),
                {date});
    // A code repeats here once for each of its unmapped records, as the query does not group them.
    QList<MissingCode> missing;
    while (q.next()) missing.append({q.text(0), q.text(1)});
    return missing;
}

MarginOutcome importMargins(const FileContext& ctx, const MarginRequest& r) {
    if (!r.date.isValid()) refuse(QStringLiteral("Trade Date is Missing!"));
    const QString table = tableOf(r.kind);
    // Runs before the transaction below is opened, and also for a deletion, whose DELETE needs the
    // table.
    ensureMarginTables(ctx);
    MarginOutcome out;
    if (!r.deleteOnly) {
        // A deletion reads no file, so the name, existence and date checks apply to an import
        // only. They come before the transaction, so these refusals happen with no stored row
        // touched.
        const QString name = fileNameOf(r.file);
        const QString prefix = r.kind == MarginFile::Nse ? QStringLiteral("S_MG02") : QStringLiteral("SLBS_MARGIN");
        if (r.file.trimmed().isEmpty() || !name.startsWith(prefix) || !fileExists(r.file))
            throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("File Name is  Missing or Invalid!"),
                                  ui::Icon::Information, r.fileBox);
        if (nameDate(r.kind, name) != r.date)
            throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("File Does not Belong to Given Date!"),
                                  ui::Icon::Information, r.dateBox);
    }

    db::Transaction tx(ctx.db);
    // The hold lasts for the transaction, so it must be taken inside it and before the DELETE.
    // Otherwise two workstations could each clear the day and then both store its rows.
    holdImport(ctx, table, QString(), r.date);
    // Re-importing a date replaces its rows instead of adding to them.
    const int deleted = db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE MARGIN_DATE = ?").arg(ctx.table(table)), {r.date});
    if (r.deleteOnly) {
        // A deletion of zero rows still commits and reports a count of 0.
        tx.commit();
        out.rows = deleted;
        out.message = QStringLiteral("Margin Rows of the Date Deleted");
        return out;
    }
    LineFile file(r.file.trimmed());
    // bseLine has no record type by which to recognise a heading and would read it as data, so it
    // is skipped here. The NSE file needs no such step, as nseLine passes over unknown records. On
    // an empty file nothing is left to copy and the import is refused below.
    if (r.kind == MarginFile::Bse) file.next();  // the heading
    // This order is the contract with nseLine and bseLine: the n-th value a reader adds goes into
    // the n-th column named here. CLIENTCD is absent because the mapping fills it afterwards.
    const QStringList columns =
        r.kind == MarginFile::Nse
            ? QStringList{"MARGIN_DATE", "RECORD_TYPE", "ORGCLIENTCODE", "SYMBOL", "SERIES", "SETT_TYPE", "SETTNO",
                          "BUY_QTY", "BUY_VALUE", "SELL_QTY", "SELL_VALUE", "NET_QTY", "NET_VALUE", "MTM_PRICE", "MTM_PL",
                          "MARGIN_AMT", "MARGIN_TOTAL", "EXPIRYDATE"}
            : QStringList{"MARGIN_DATE", "RECORD_TYPE", "ORGCLIENTCODE", "SLBCODE", "SYMBOL", "EXPIRYDATE", "SETTLEMENT",
                          "BORROWQTY", "BORROWVALUE", "LENDQTY", "LENDVALUE", "NETOPENQTY", "NETOPENVALUE", "CLOSRATE",
                          "MTMMARGIN", "VARMARGIN", "LENDINGMARGIN", "TOTALMARGINAMT"};
    out.rows = copyLines(ctx, table, columns, file,
                         [&](const FileLine& l, CopyRow& row) {
                             return r.kind == MarginFile::Nse ? nseLine(l, row, r.date) : bseLine(l, row, r.date);
                         },
                         &out.lines);
    // Thrown before the commit, so the DELETE above is not committed and the date keeps its
    // earlier rows. This also covers an NSE file that has lines but no record 10, 20, 30 or 40.
    if (out.rows == 0) refuseEmpty();
    // Works on the rows just copied, so it must follow the copy. Codes left without a client do
    // not stop the import; they are returned for the window to list.
    out.missing = mapMarginClients(ctx, r.kind, r.date, r.basis, r.proCode);
    tx.commit();
    out.message = QStringLiteral("File imported Successfully");
    return out;
}

}  // namespace posting
