/*
 * Builds a per-scrip table for one day from holdings, imported sheet quantities, open contracts,
 * settlements, option deltas and prices. spSetting first finds the expiries and settlements that
 * head the columns; spDetailQuery uses them to build one large statement, and spDetail reads its
 * result into SpRow objects. spCells lays a row out as text, and writeSpDetailSheet formats grid
 * rows of that layout. Column order is the contract between these steps: the query, the reader,
 * the cells and the sheet all rely on fixed positions.
 */
#include "holdings/depository/stock_position.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"
#include "schema/installer/ddl.h"
#include "holdings/depository/sheet_import.h"

namespace depository {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// The day's SLB contracts (stored as FUT by the trade import).
const QString kSlbType = QStringLiteral("(%1.INSTRUMENT_TYPE LIKE 'SLB%' OR %1.INSTRUMENT_TYPE LIKE 'FUT%')");

// An empty or unreadable date becomes a typed null. In SQL a comparison with null matches no row,
// so a missing expiry simply yields no quantities.
QVariant dateArg(const QString& dayMonthYear) {
    const QDate d = common::dateOf(dayMonthYear);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

}  // namespace

// Keeps the four characters after the two-letter prefix: "NN1234" becomes "NW1234". An empty input
// stays empty, so no bare "NW" can arise.
QString nwCounterpart(const QString& nn) { return nn.isEmpty() ? QString() : QStringLiteral("NW") + nn.mid(2, 4); }

SpHeadings spSetting(const QDate& day) {
    SpHeadings h;
    if (!day.isValid()) return h;
    db::Query e(con(), QStringLiteral("SELECT DISTINCT p.EXPIRY_DATE FROM %1 p WHERE p.PDATE = ? AND p.EXPIRY_DATE IS NOT NULL "
                                      "AND %2 ORDER BY p.EXPIRY_DATE LIMIT 4")
                           .arg(table("POSITION"), kSlbType.arg(QLatin1String("p"))),
                {day});
    // LIMIT 4 in the query keeps i within the expiries that spDetailQuery reads. With fewer
    // expiries the later entries stay empty.
    for (size_t i = 0; e.next(); ++i) h.expiries[i] = common::dateText(e.date(0));
    db::Query s(con(), QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE 'NN%' AND PERIODFROM <= ? "
                                      "ORDER BY PERIODFROM DESC LIMIT 2")
                           .arg(table("SETTFILE")),
                {day});
    // The query sorts newest first, so the first row is the newest settlement and the second the
    // one before. With a single settlement olderNN stays empty, and so does its NW counterpart.
    if (s.next()) h.newestNN = s.text(0);
    if (s.next()) h.olderNN = s.text(0);
    h.olderNW = nwCounterpart(h.olderNN);
    h.newestNW = nwCounterpart(h.newestNN);
    // An NW column is marked as shown only when MSTBSE has at least one row for that settlement.
    const QString any = QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = ?").arg(table("MSTBSE"));
    h.olderNWShown = !h.olderNW.isEmpty() && db::exists(con(), any, {h.olderNW});
    h.newestNWShown = !h.newestNW.isEmpty() && db::exists(con(), any, {h.newestNW});
    return h;
}

// Each source becomes one SELECT with its quantity in its own column and 0 in the others; UNION
// ALL stacks them and the outer query sums by name. A scrip with HOLD 500 and POS1 -200 arrives as
// two rows and leaves as one holding both figures. This avoids outer joins between sources that
// may each lack the scrip.
BuiltQuery spDetailQuery(const QDate& day, const SpHeadings& headings) {
    // The order here decides the result columns, which spDetail reads by number from 1 to 13. A
    // change in one place needs the same change in the other.
    static const char* const kColumns[] = {"HOLD",    "MF",    "PAYOUT", "POS1",  "POS2",      "POS3",     "POS4",
                                           "CAPPOS1", "CAPPOS2", "delta", "PRICE", "CAPNWPOS1", "CAPNWPOS2"};
    BuiltQuery q;
    QStringList branches;
    // One branch: its name and quantity in their place, 0 for the other quantities.
    auto branch = [&](const QString& name, const char* column, const QString& quantity, const QString& from,
                      const QVariantList& args) {
        QStringList cols{name + QStringLiteral(" AS SHNAME")};
        for (const char* c : kColumns)
            cols << (qstrcmp(c, column) == 0 ? quantity : QStringLiteral("0")) + QStringLiteral(" AS ") + QLatin1String(c);
        branches << QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
        // Arguments are added together with their branch, so they stay in the order of the
        // placeholders in the joined text.
        q.args << args;
    };
    const QVariant date(day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate)));
    branch(QStringLiteral("s.SH_NAME"), "HOLD", QStringLiteral("h.HOLDING"),
           QStringLiteral("%1 h JOIN %2 s ON s.ISINCODE = h.ISINCODE WHERE h.HOLDINGDATE = ?").arg(table("HOLDINGMST_CDSL"), table("SHAREMST")),
           {date});
    static const char* const kPos[] = {"POS1", "POS2", "POS3", "POS4"};
    for (size_t i = 0; i < 4; ++i)
        branch(QStringLiteral("p.SYMBOL"), kPos[i], QStringLiteral("sum(p.POSTEXAS_LONGQTY - p.POSTEXAS_SHORTQTY)"),
               QStringLiteral("%1 p WHERE p.PDATE = ? AND %2 AND p.EXPIRY_DATE = ? GROUP BY p.SYMBOL")
                   .arg(table("POSITION"), kSlbType.arg(QLatin1String("p"))),
               {date, dateArg(headings.expiries[i])});
    // Adds the net quantities of the settlement to the NSDLTRX credits whose settlement number
    // ends in the same four characters. It therefore takes two arguments: "NN1234" for the first
    // part and "1234" for the second.
    const QString settlement = QStringLiteral(
        "(SELECT m.SCRIPCD, m.NETQTY FROM %1 m WHERE m.SETTNO = ? UNION ALL "
        "SELECT n2.SH_CODE, n.CREDIT FROM %2 n JOIN %3 n2 ON n.ISIN = n2.ISINCODE WHERE right(n.SETTNO, 4) = ?) x "
        "JOIN %3 s ON s.SH_CODE = x.SCRIPCD GROUP BY s.SH_NAME")
                                   .arg(table("MSTBSE"), table("NSDLTRX"), table("SHAREMST"));
    branch(QStringLiteral("s.SH_NAME"), "CAPPOS1", QStringLiteral("sum(x.NETQTY)"), settlement,
           {db::bindValue(headings.olderNN), db::bindValue(headings.olderNN.mid(2, 4))});
    branch(QStringLiteral("s.SH_NAME"), "CAPPOS2", QStringLiteral("sum(x.NETQTY)"), settlement,
           {db::bindValue(headings.newestNN), db::bindValue(headings.newestNN.mid(2, 4))});
    // The NW columns come from MSTBSE alone, without the NSDLTRX credits, and so need one
    // argument.
    const QString nw = QStringLiteral("%1 m JOIN %2 s ON s.SH_CODE = m.SCRIPCD WHERE m.SETTNO = ? GROUP BY s.SH_NAME")
                           .arg(table("MSTBSE"), table("SHAREMST"));
    branch(QStringLiteral("s.SH_NAME"), "CAPNWPOS1", QStringLiteral("sum(m.NETQTY)"), nw, {db::bindValue(nwCounterpart(headings.olderNN))});
    branch(QStringLiteral("s.SH_NAME"), "CAPNWPOS2", QStringLiteral("sum(m.NETQTY)"), nw, {db::bindValue(nwCounterpart(headings.newestNN))});
    // Only option positions find a parameter row; the mini contract takes the index's delta.
    branch(QStringLiteral("p.SYMBOL"), "delta", QStringLiteral("sum((p.POSTEXAS_LONGQTY - p.POSTEXAS_SHORTQTY) * r.DELTA)"),
           QStringLiteral("%1 p JOIN %2 r ON substr(p.INSTRUMENT_TYPE, 1, 3) = r.INDEXTYPE AND r.INDEXTYPE = 'OPT' "
                          "AND coalesce(substr(p.OPTIONTYPE, 1, 1), 'F') = coalesce(r.CALLPUTFLAG, 'F') "
                          "AND CASE WHEN p.SYMBOL = 'MINIFTY' THEN 'NIFTY' ELSE p.SYMBOL END = r.SYMBOL "
                          "AND r.INSTRUMENT_TYPE IS NULL AND r.STRIKEPRICE = p.STRIKE_PRICE AND r.EXPDATE = p.EXPIRY_DATE "
                          "WHERE p.PDATE = ? GROUP BY p.SYMBOL")
               .arg(table("POSITION"), table("REPCAT$_PARAM_FILE")),
           {date});
    // Grouping gives one price row per symbol and the other branches add 0, so the outer sum
    // leaves the price unchanged.
    branch(QStringLiteral("p.SYMBOL"), "PRICE", QStringLiteral("max(r.PRICE)"),
           QStringLiteral("(SELECT DISTINCT SYMBOL FROM %1 WHERE PDATE = ?) p JOIN %2 r ON r.SYMBOL = p.SYMBOL "
                          "AND r.EXPDATE IS NULL AND r.PRICE <> 0 GROUP BY p.SYMBOL")
               .arg(table("POSITION"), table("REPCAT$_PARAM_FILE")),
           {date});
    branch(QStringLiteral("SCRIP"), "MF", QStringLiteral("QTY"), QStringLiteral("%1 WHERE TYPE = 'MF'").arg(table("MF_PAYOUT_TEMP")), {});
    branch(QStringLiteral("SCRIP"), "PAYOUT", QStringLiteral("QTY"), QStringLiteral("%1 WHERE TYPE = 'PAYOUT'").arg(table("MF_PAYOUT_TEMP")), {});

    QStringList sums;
    for (const char* c : kColumns) sums << QStringLiteral("sum(%1) AS %1").arg(QLatin1String(c));
    q.sql = QStringLiteral("SELECT SHNAME, %1 FROM (%2) u GROUP BY SHNAME ORDER BY SHNAME")
                .arg(sums.join(QStringLiteral(", ")), branches.join(QStringLiteral(" UNION ALL ")));
    return q;
}

// The sum is rounded once at the end, not term by term: positions of 100, an adjusted quantity of
// 50 and a delta of -20.5 give 129.5, which becomes 130.
db::Decimal SpRow::openQty() const {
    return db::roundHalfAway(pos[0] + adjusted() + pos[1] + pos[2] + pos[3] + delta, 0);
}

// Uses the rounded quantity without its sign, so a short position counts as a positive amount:
// -130 at 12.50 gives 1625.
db::Decimal SpRow::value() const { return price * boost::multiprecision::abs(openQty()); }

QList<SpRow> spDetail(const QDate& day, const SpHeadings& headings) {
    const BuiltQuery b = spDetailQuery(day, headings);
    db::Query q(con(), b.sql, b.args);
    QList<SpRow> rows;
    while (q.next()) {
        SpRow r;
        // Entries whose name is null are grouped into a single row by the query, and that row is
        // shown as "0".
        r.name = q.isNull(0) ? QStringLiteral("0") : q.text(0);
        r.hold = q.dec(1);
        r.mf = q.dec(2);
        r.payout = q.dec(3);
        for (int i = 0; i < 4; ++i) r.pos[size_t(i)] = q.dec(4 + i);
        r.cap1 = q.dec(8);
        r.cap2 = q.dec(9);
        r.delta = q.dec(10);
        r.price = q.dec(11);
        r.capNw1 = q.dec(12);
        r.capNw2 = q.dec(13);
        rows << r;
    }
    return rows;
}

// Returns 19 cells, the first one blank. writeSpDetailSheet skips that cell and picks its formats
// by these indexes, for example 15 for the delta and 16 for the open quantity.
QStringList spCells(const SpRow& r) {
    auto plain = [](const db::Decimal& d) { return db::decimalToText(d); };
    return {QString(),
            r.name,
            plain(r.hold),
            plain(r.mf),
            plain(r.holding()),
            plain(r.cap1),
            plain(r.cap2),
            plain(r.capNw1),
            plain(r.capNw2),
            plain(r.payout),
            plain(r.adjusted()),
            plain(r.pos[0]),
            plain(r.pos[1]),
            plain(r.pos[2]),
            plain(r.pos[3]),
            db::decimalToText(r.delta, 2),
            db::decimalToText(r.openQty(), 0),
            db::decimalToText(r.price, 2),
            db::decimalToText(r.value(), 2)};
}

QString spTitle(const QString& dayText, const QString& companyName) {
    return QStringLiteral(" Date Of : ") + dayText + QStringLiteral(" ( ") + companyName + QStringLiteral(" ) ");
}

QString writeSpDetailSheet(const QString& dayText, const QList<QStringList>& gridRows) {
    // The dashes are taken out of the date for the file name: 05-03-2024 gives
    // SPDetail05032024.xls.
    const QString path = files::programFile(QStringLiteral("SPDetail") + QString(dayText).remove(QLatin1Char('-')) + QStringLiteral(".xls"));
    QList<QList<report::Cell>> rows;
    for (int r = 0; r < gridRows.size(); ++r) {
        const QStringList& g = gridRows.at(r);
        QList<report::Cell> row;
        for (int c = 1; c < g.size(); ++c) {
            report::Cell cell;
            cell.value = g.at(c);
            // The first three grid rows are the title, the bands and the column headings; data
            // starts at index 3.
            if (r < 3) {
                cell.bold = true;
                cell.align = report::Align::Center;
                // The title over every column; the bands of row 1.
                if (r == 0 && c == 1) cell.span = 18;
                // The first band covers columns 11 to 15, the four positions and the delta. The
                // second covers 16 to 18, the open quantity, price and value.
                if (r == 1 && c == 11) cell.span = 5;
                if (r == 1 && c == 16) cell.span = 3;
            } else if (c > 1) {
                cell.format = c == 15 || c >= 17 ? QStringLiteral("0.00") : QStringLiteral("0");
                // The two computed quantities, holding() and adjusted(), override the whole-number
                // format so that decimals are not hidden.
                if (c == 4 || c == 10) cell.format = QStringLiteral("General");
            }
            row << cell;
            // Passes over the grid cells a span covers. The title at column 1 with span 18 moves c
            // to 18, which ends the row; the band at 11 moves it to 15, so the next cell is 16.
            c += cell.span - 1;
        }
        rows << row;
    }
    // One width for the name and 17 more for columns 2 to 18, which matches the 18 columns left
    // after the blank one.
    QList<int> widths{24};
    for (int c = 2; c < 19; ++c) widths << 12;
    report::writeSheet(path, rows, widths, QStringLiteral("SPDetail"));
    return path;
}

// spDetailQuery reads both of these tables and creates neither, so they have to exist before it
// runs.
void ensureStockPositionTables() {
    ensurePayoutTable();
    schema::Ddl ddl(con(), common::session().user);
    ddl.copyTableOnce(QStringLiteral("HOLDINGMST_CDSL"), QStringLiteral("SELECT * FROM {o}.HOLDINGMST"), false);
}

// With no positions stored the maximum is null and the date invalid, for which spSetting returns
// empty headings.
QDate latestPositionDate() { return db::scalar(con(), QStringLiteral("SELECT max(PDATE) FROM %1").arg(table("POSITION"))).toDate(); }

}  // namespace depository
