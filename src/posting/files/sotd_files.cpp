/*
 * Stores the obligation file of one delivery date and compares it with the SLB trades and the
 * margin rows of the same date. importSotd replaces the date's rows and then fills CLIENTCODE from
 * PARTYMST. The tally joins on that code, so an obligation row left without a client does not
 * reach it. tallyStatement builds the comparison, tallyRows turns it into text, and exportTally
 * writes such text rows to a workbook.
 */
#include "posting/files/sotd_files.h"

#include <QDir>

#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"

namespace posting {

// Date, file and the repeat question are settled before the transaction opens, so a refusal or a
// No there changes nothing. The delete, the copy and the client mapping then share one
// transaction, committed only at the end.
SotdOutcome importSotd(const FileContext& ctx, const SotdRequest& r) {
    if (!r.date.isValid()) refuse(QStringLiteral("Invalid or Blank Date."));
    if (!fileExists(r.file)) refuse(QStringLiteral("File Name is Missing or Invalid!"), ui::Icon::Warning);
    const QString t = ctx.table("SOTD_POSITION");
    SotdOutcome out;
    // Without an ask callback the date's earlier rows are replaced with no question. A No returns
    // the outcome with its message empty, which the window takes as nothing done.
    if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE DELV_DATE = ?").arg(t), {r.date}) && r.ask &&
        !r.ask(QStringLiteral("SOTD File Already Imported for this Date! Import it Again?")))
        return out;

    db::Transaction tx(ctx.db);
    holdImport(ctx, QStringLiteral("SOTD_POSITION"), QString(), r.date);
    db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE DELV_DATE = ?").arg(t), {r.date});
    LineFile file(r.file.trimmed());
    out.rows = copyLines(
        ctx, QStringLiteral("SOTD_POSITION"),
        {"DELV_FLAG", "DELV_DATE", "ORGCLIENTID", "TRDNO", "SETT_TYPE", "SETTNO", "SYMBOL", "SERIES", "EXP_DATE", "QTY",
         "CPCODE", "PRICE", "AMOUNT"},
        file,
        [&](const FileLine& l, CopyRow& row) {
            // Tested before requireFields, so a heading line need not have 14 fields.
            if (l.trimmed(1).startsWith(QLatin1Char('S'))) return false;  // a heading: read, not stored
            requireFields(l, 14);
            // The values follow the column list given to copyLines, not the order of the file:
            // field 11 comes third. DELV_DATE is the requested date, so the later steps find
            // exactly these rows by it. CLIENTCODE is not in the list and is filled in below.
            row.add(trimmedText(l, 2, 1, QStringLiteral("delivery flag")))
                .add(r.date)
                .add(trimmedText(l, 11, 12, QStringLiteral("client id")))
                .add(trimmedText(l, 4, 16, QStringLiteral("trade number")))
                .add(trimmedText(l, 5, 1, QStringLiteral("settlement type")))
                .add(number(l, 6, Num::Plain, 0, QStringLiteral("settlement number")))
                .add(trimmedText(l, 7, 15, QStringLiteral("symbol")))
                .add(trimmedText(l, 8, 2, QStringLiteral("series")))
                .add(date(l, 9, DateForm::DayFirst, QStringLiteral("return date")))
                .add(number(l, 10, Num::Plain, 0, QStringLiteral("quantity")))
                .add(trimmedText(l, 12, 12, QStringLiteral("CP code")))
                .add(number(l, 13, Num::Plain, 0, QStringLiteral("price")))
                .add(number(l, 14, Num::Plain, 0, QStringLiteral("amount")));
            return true;
        },
        &out.lines);
    // Refused before the commit, so a file with headings alone does not wipe out the date's
    // earlier rows.
    if (out.rows == 0) refuseEmpty();

    // The PAN first, then the short name; an id that several clients answer to stays unmapped.
    const QString p = ctx.table("PARTYMST");
    // Empty on the PAN pass. The short name pass then skips every id that is a PAN of some client,
    // even a PAN shared by several. For example, an id that is the PAN of two clients and the
    // short name of a third stays unmapped instead of going to the third.
    QString tried;
    for (const char* column : {"ITAXNO", "SHORTNM"}) {
        // HAVING count(*) = 1 keeps only codes held by a single client, so min(PAR_CODE) is simply
        // that client's code, wrapped in an aggregate because of the GROUP BY.
        db::execute(ctx.db,
                    QStringLiteral("UPDATE %1 s SET CLIENTCODE = p.PAR_CODE FROM (SELECT %2 AS CODE, min(PAR_CODE) AS PAR_CODE "
                                   "FROM %3 WHERE coalesce(%2, '') <> '' GROUP BY %2 HAVING count(*) = 1) p "
                                   "WHERE p.CODE = s.ORGCLIENTID AND s.DELV_DATE = ? AND coalesce(s.CLIENTCODE, '') = ''")
                            .arg(t, QLatin1String(column), p) +
                        tried,
                    {r.date});
        tried += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 q WHERE q.%2 = s.ORGCLIENTID)").arg(p, QLatin1String(column));
    }
    // Uses the same precedence as the updates: several PAN matches give the first reason, and
    // short names count only when no PAN matches. An id that matches no client at all is not
    // listed.
    db::Query q(ctx.db,
                QStringLiteral("SELECT DISTINCT s.ORGCLIENTID, CASE WHEN (SELECT count(*) FROM %1 q WHERE q.ITAXNO = s.ORGCLIENTID) > 1 "
                               "THEN 'PAN of several clients' ELSE 'short name of several clients' END "
                               "FROM %2 s WHERE s.DELV_DATE = ? AND coalesce(s.CLIENTCODE, '') = '' "
                               "AND ((SELECT count(*) FROM %1 q WHERE q.ITAXNO = s.ORGCLIENTID) > 1 "
                               " OR (NOT EXISTS (SELECT 1 FROM %1 q WHERE q.ITAXNO = s.ORGCLIENTID) "
                               "     AND (SELECT count(*) FROM %1 q WHERE q.SHORTNM = s.ORGCLIENTID) > 1)) "
                               "ORDER BY 1")
                    .arg(p, t),
                {r.date});
    while (q.next()) out.missing.append({q.text(0), q.text(1)});
    tx.commit();
    out.message = QStringLiteral("SOTD File Imported Successfully");
    return out;
}

// Each of the three sources fills its own quantity and puts 0 in the others, so the outer GROUP BY
// brings them onto one line: trades of 500 against an obligation of 300 give a DIFF of 200. The
// side must come out alike in all three. Margin NET is sell minus buy, so a sell of 100 is B for
// SETT_TYPE P and S otherwise. Margin rows use a LEFT JOIN and appear without a name when the
// client is unknown; the other two need a PARTYMST row.
Statement tallyStatement(const FileContext& ctx, const QDate& date) {
    // Obligation lines carry the sum of their quantities' sizes, so that a group whose obligation
    // quantities cancel out is still listed.
    const QString sql = QStringLiteral(
        "WITH lines AS ("
        " SELECT s.CLIENTCODE AS CODE, p.PAR_NAME, CASE WHEN s.DELV_FLAG = 'D' THEN 'B' ELSE 'S' END AS BUYSELL, "
        "  s.SETTNO::text AS SETTNO, s.EXP_DATE, s.SYMBOL, 0::numeric AS RQTY, sum(s.QTY) AS EXQTY, "
        "  sum(abs(s.QTY)) AS EXSIZE, 0::numeric AS MGNQTY "
        " FROM %1 s JOIN %2 p ON p.PAR_CODE = s.CLIENTCODE WHERE s.DELV_DATE = ? "
        " GROUP BY s.CLIENTCODE, p.PAR_NAME, s.SYMBOL, s.DELV_FLAG, s.EXP_DATE, s.SETTNO "
        " UNION ALL "
        " SELECT m.CODE, p.PAR_NAME, "
        "  CASE WHEN m.SETT_TYPE = 'P' THEN CASE WHEN m.NET > 0 THEN 'B' ELSE 'S' END "
        "       ELSE CASE WHEN m.NET > 0 THEN 'S' ELSE 'B' END END, "
        "  m.SETTNO, m.EXPIRYDATE, m.SYMBOL, 0, 0, 0, m.NET "
        " FROM (SELECT CASE WHEN CLIENTCD = 'PSLBM' THEN ORGCLIENTCODE ELSE CLIENTCD END AS CODE, SETT_TYPE, SETTNO, "
        "        EXPIRYDATE, SYMBOL, coalesce(SELL_QTY, 0) - coalesce(BUY_QTY, 0) AS NET "
        "       FROM %3 WHERE RECORD_TYPE = '10' AND MARGIN_DATE = ?) m "
        " LEFT JOIN %2 p ON p.PAR_CODE = m.CODE "
        " UNION ALL "
        " SELECT t.CLIENTCODE, p.PAR_NAME, CASE WHEN sum(t.TRN_QTY) > 0 THEN 'B' ELSE 'S' END, t.REVSETTNO, t.EXPIRYDATE, "
        "  t.SYMBOL, abs(sum(t.TRN_QTY)), 0, 0, 0 "
        " FROM %4 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE "
        " WHERE t.EXPIRYDATE >= ? AND t.TRADE_DATE <= ? AND t.CLIENTCODE <> 'CNSE' "
        " GROUP BY t.CLIENTCODE, p.PAR_NAME, t.SYMBOL, t.EXPIRYDATE, t.REVSETTNO) "
        "SELECT CODE, PAR_NAME, BUYSELL, SETTNO, EXP_DATE, SYMBOL, sum(RQTY) AS RQTY, sum(EXQTY) AS EXQTY, "
        " sum(RQTY) - sum(EXQTY) AS DIFF, sum(abs(MGNQTY)) AS MGNQTY "
        "FROM lines GROUP BY CODE, PAR_NAME, BUYSELL, SETTNO, EXP_DATE, SYMBOL "
        "HAVING sum(RQTY + EXSIZE + abs(MGNQTY)) <> 0 "
        "ORDER BY CODE, SYMBOL, BUYSELL, SETTNO, EXP_DATE")
                            .arg(ctx.table("SOTD_POSITION"), ctx.table("PARTYMST"), ctx.table("SLB_MG02"),
                                 ctx.table("SLBTRNMAST"));
    // One date for each placeholder in the order of the text: DELV_DATE, MARGIN_DATE, the lower
    // limit of EXPIRYDATE and the upper limit of TRADE_DATE. A new placeholder needs its argument
    // at the same position.
    return {sql, {date, date, date, date}};
}

// Must match the column order of the SELECT in tallyStatement, since rows and headings are paired
// by position alone.
QStringList tallyHeadings() {
    return {"Code", "Name", "BuySell", "Settno", "Delv Date", "Symbol", "RQTY", "EXQTY", "DIFF", "QTYFROMMG02"};
}

QList<QStringList> tallyRows(const FileContext& ctx, const QDate& date) {
    if (!date.isValid()) refuse(QStringLiteral("Invalid or Blank Date."));
    const Statement s = tallyStatement(ctx, date);
    db::Query q(ctx.db, s.sql, s.args);
    QList<QStringList> rows;
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. The result has no decimals, which
    // exportTally relies on when it reads the text back with toLongLong.
    auto whole = [](const db::Decimal& d) { return db::decimalToText(db::roundHalfAway(d, 0)); };
    while (q.next())
        rows.append({q.text(0), q.text(1), q.text(2), q.text(3), q.date(4).toString(QStringLiteral("dd-MM-yyyy")), q.text(5),
                     whole(q.dec(6)), whole(q.dec(7)), whole(q.dec(8)), whole(q.dec(9))});
    return rows;
}

// The date only names the file; the rows are written as they are given. A second export of the
// same date goes to the same path.
QString exportTally(const QDate& tallyDate, const QList<QStringList>& rows) {
    if (!tallyDate.isValid()) refuse(QStringLiteral("Show the tally of a date before exporting it."));
    const QString path = QDir(files::programFolder())
                             .filePath(tallyDate.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("_SLBM_OBL_TALLY_Report.xlsx"));
    QList<QList<report::Cell>> sheet;
    QList<report::Cell> heading;
    for (const QString& h : tallyHeadings()) heading.append(report::Cell{h, {}, true, report::Align::Left, 1});
    sheet.append(heading);
    QList<int> widths;
    // The width is the longest text plus 2, but at least 10: Code starts at 10, QTYFROMMG02 at 13,
    // and a name of 20 characters widens its column to 22. The list has one entry per heading, so
    // a row must not have more cells than there are headings.
    for (const QString& h : tallyHeadings()) widths.append(std::max<int>(10, h.size() + 2));
    for (const QStringList& r : rows) {
        QList<report::Cell> cells;
        for (int c = 0; c < r.size(); ++c) {
            // The quantities from column 6 on become numbers, so the sheet can add them up; the
            // columns before stay text, the settlement number and the date included.
            if (c >= 6) cells.append(report::Cell{r[c].toLongLong(), QStringLiteral("0"), false, report::Align::Right, 1});
            else cells.append(report::Cell{r[c], {}, false, report::Align::Left, 1});
            widths[c] = std::max<int>(widths[c], r[c].size() + 2);
        }
        sheet.append(cells);
    }
    report::writeSheet(path, sheet, widths);
    return path;
}

}  // namespace posting
