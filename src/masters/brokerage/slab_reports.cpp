/*
 * Builds the SQL behind the slab grids and the printed slab reports, and runs it itself only for
 * the grids. A report function returns a request holding the statement, its arguments and a
 * layout, while the matching grid function executes a statement from the same builder, so both
 * share filters and order. Table names come from the session, and filter values are bound as
 * parameters rather than written into the text. Grid rows are read by column position and report
 * columns by field name, so a change to a select list has to be carried through to both readers.
 */
#include "masters/brokerage/slab_reports.h"

#include <QSqlRecord>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/report/report.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
QString t(const char* table) { return ses().table(QLatin1String(table)); }

// Column count comes from the result's record before the first next(), so it doesn't depend on
// there being a row. The positions in fourDecimals count from 0; a null in such a column bypasses
// formatValue and is read with q.text like the other columns.
QList<QStringList> textRows(const QString& sql, const QVariantList& args, const QList<int>& fourDecimals = {}) {
    QList<QStringList> rows;
    db::Query q(ses().Con1, sql, args);
    const int n = q.raw().record().count();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < n; ++c)
            row << (fourDecimals.contains(c) && !q.isNull(c) ? report::formatValue(q.value(c), QStringLiteral("0.0000"))
                                                             : q.text(c));
        rows << row;
    }
    return rows;
}

// Prefix match with LIKE's own characters taken as typed.
QString likePrefix(const QString& prefix) {
    QString p = prefix;
    // The backslash is doubled first; done last, it would double the ones just put before % and _.
    // "A_1" becomes "A\_1%", and an empty prefix becomes "%", which matches every client code that
    // isn't null.
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

// A statement with its bound values, kept together because the order of args must follow the order
// of the question marks in text.
struct Sql {
    QString text;
    QVariantList args;
};

// The slab report's record set: the slab, its client's name and the company's lines on every row.
Sql slabReportSql(const SlabReportFilter& f) {
    // The inner join drops a slab whose client has no PARTYMST row, and the cross join yields
    // nothing at all while PARA is empty. slabReportRows depends on the order of this list,
    // slabReportRequest on its names. SLB_BROKTYPE and BROKTYPE are two different columns, the
    // kind and the basis.
    Sql s{QStringLiteral(
              "SELECT S.SLB_CLIENTCD, P.PAR_NAME, S.SLBFROM, S.SLBTO, S.SLB_CONTRACT, S.SLB_BROKTYPE, "
              "coalesce(S.FIXEDBROK, 0) AS FIXEDBROK, coalesce(S.FIXMIN, 0) AS FIXMIN, coalesce(S.OPTIONEXPIRY, 0) AS OPTIONEXPIRY, "
              "S.SLB_SYMBOL, coalesce(S.FUTMIN, 0) AS FUTMIN, coalesce(S.FIXEDBROKSALE, 0) AS FIXEDBROKSALE, S.BROKTYPE, "
              "C.COMPANY, C.ADD1, C.ADD2, C.ADD3, C.ADD4, C.PHNOS "
              "FROM %1 S JOIN %2 P ON P.PAR_CODE = S.SLB_CLIENTCD "
              // The company row once, whatever else PARA holds.
              "CROSS JOIN (SELECT COMPANY, ADD1, ADD2, ADD3, ADD4, PHNOS FROM %3 LIMIT 1) C "
              "WHERE S.SLB_CLIENTCD LIKE ?")
              .arg(t("FOBROKSLAB"), t("PARTYMST"), t("PARA")),
          {likePrefix(f.clientPrefix)}};
    // Each optional condition adds its text and its argument in the same step, which keeps
    // placeholders and values in line.
    if (!f.kindCode.isEmpty()) {
        s.text += QStringLiteral(" AND S.SLB_BROKTYPE = ?");
        s.args << f.kindCode;
    }
    // Trimming only decides whether the filter applies; the branch is bound with the spaces it
    // came with.
    if (!f.branch.trimmed().isEmpty()) {
        s.text += QStringLiteral(" AND P.BRANCHIND = ?");
        s.args << f.branch;
    }
    // ROWID settles the order among slabs of one client.
    s.text += QStringLiteral(" ORDER BY S.SLB_CLIENTCD, S.ROWID");
    return s;
}

report::Column col(const char* field, const char* heading, int width, report::Align align = report::Align::Left,
                   const char* format = "") {
    return {QLatin1String(field), QLatin1String(heading), width, align, QLatin1String(format)};
}

// Heading lines for the printed reports: the name, then the address parts that aren't blank on one
// line, then the phone if there is one. With ADD1 "Main Road", ADD2 blank and ADD3 "Fort", the
// address line reads "Main Road, Fort". Without a PARA row the list is empty and the report title
// stands alone.
QStringList companyLines() {
    db::Query q(ses().Con1, QStringLiteral("SELECT COMPANY, ADD1, ADD2, ADD3, ADD4, PHNOS FROM %1 LIMIT 1").arg(t("PARA")));
    QStringList lines;
    if (q.next()) {
        lines << q.text(0);
        QStringList address;
        for (int c = 1; c <= 4; ++c)
            if (!q.text(c).trimmed().isEmpty()) address << q.text(c).trimmed();
        if (!address.isEmpty()) lines << address.join(QStringLiteral(", "));
        if (!q.text(5).trimmed().isEmpty()) lines << QStringLiteral("Phone : ") + q.text(5).trimmed();
    }
    return lines;
}

// A report of the company's lines and a title over the rows, paged for report.txt: 60 lines a
// page at 12 characters per inch.
common::ReportRequest textReport(const Sql& s, const QString& title, const QList<report::Column>& columns) {
    // The company lines are queried right here, while the slab statement is only stored in the
    // request.
    common::ReportRequest r;
    r.sql = s.text;
    r.args = s.args;
    report::Definition& d = r.layout;
    d.titleLines = companyLines() << title;
    d.pageHeader = {QStringLiteral("Page : {page}")};
    d.columns = columns;
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    d.landscape = true;
    return r;
}

// An alias can't be a bound parameter, so expiryName is written into the statement and must be a
// constant of the code, never typed input. The empty first column fills the place of the " " entry
// in kBrokListHeaders. Dates leave the database as text already, so the report gives them no date
// format.
Sql brokListSql(const QString& prefix, const QString& expiryName) {
    return {QStringLiteral("SELECT '' AS \" \", SLB_CLIENTCD AS CLIENT, to_char(SLBFROM, 'DD-MM-YYYY') AS DATEFROM, "
                           "to_char(SLBTO, 'DD-MM-YYYY') AS DATETO, SLB_BROKTYPE AS BROKTYPE, SLB_CONTRACT AS SYMBOL, "
                           "FIXEDBROK AS FIXED, FIXMIN AS MINIMUM, OPTIONEXPIRY AS \"%1\" FROM %2 "
                           "WHERE SLB_CLIENTCD <> 'ZZZZZZ' AND SLB_CLIENTCD LIKE ? ORDER BY ROWID")
                .arg(expiryName, t("FOBROKSLAB")),
            {likePrefix(prefix)}};
}

}  // namespace

QList<QStringList> slabQueryRows(const QString& client, const QString& exchange) {
    // WHERE TRUE lets each filter below be appended with AND, whether or not another one precedes
    // it. The 'NFO' in the select list changes only what is displayed, not what the exchange
    // filter compares.
    QString sql = QStringLiteral(
                      "SELECT S.SLB_CLIENTCD, substr(P.PAR_NAME, 1, 35), S.SLB_CONTRACT, S.SLB_BROKTYPE, S.FIXEDBROK, S.FIXMIN, "
                      "S.OPTIONEXPIRY, S.BROKTYPE, S.SLB_SYMBOL, coalesce(S.EXCHANGE, 'NFO') "
                      "FROM %1 S JOIN %2 P ON P.PAR_CODE = S.SLB_CLIENTCD WHERE TRUE")
                      .arg(t("FOBROKSLAB"), t("PARTYMST"));
    QVariantList args;
    if (exchange != QLatin1String("All")) {
        // The stored exchange: a slab without one is listed only under "All".
        sql += QStringLiteral(" AND S.EXCHANGE = ?");
        args << exchange;
    }
    if (!client.isEmpty()) {
        sql += QStringLiteral(" AND S.SLB_CLIENTCD = ?");
        args << client;
    }
    // Positions 4, 5 and 6 are FIXEDBROK, FIXMIN and OPTIONEXPIRY; they move if a column is
    // inserted before them.
    return textRows(sql + QStringLiteral(" ORDER BY S.ROWID"), args, {4, 5, 6});
}

// Empty means no such description. In SlabReportFilter an empty kindCode stands for every kind, so
// a caller passing this on has to tell "not found" from "no kind chosen".
QString brokKindCode(const QString& description) {
    // The code is the table's first column, whatever its name.
    db::Query q(ses().Con1, QStringLiteral("SELECT * FROM %1 WHERE BROKDES = ? LIMIT 1").arg(t("BROKTYPE")), {description});
    return q.next() ? q.text(0) : QString();
}

QStringList brokKindDescriptions() {
    QStringList out;
    db::Query q(ses().Con1, QStringLiteral("SELECT BROKDES FROM %1").arg(t("BROKTYPE")));
    while (q.next()) out << q.text(0);
    return out;
}

// Each field must be a column name of slabReportSql. Rates are laid out with four decimals,
// minimum amounts with two.
common::ReportRequest slabReportRequest(const SlabReportFilter& f) {
    using report::Align;
    return textReport(slabReportSql(f), QStringLiteral("Client Brokerage Slab Report"), {col("SLB_CLIENTCD", "Client", 10),
                 col("PAR_NAME", "Name", 20),
                 col("SLBFROM", "Date From", 10, Align::Left, "dd-MM-yyyy"),
                 col("SLBTO", "Date To", 10, Align::Left, "dd-MM-yyyy"),
                 col("SLB_CONTRACT", "Contract", 8),
                 col("SLB_BROKTYPE", "Kind", 4),
                 col("SLB_SYMBOL", "Symbol", 10),
                 col("FIXEDBROK", "Fixed Brok", 10, Align::Right, "0.0000"),
                 col("FIXMIN", "Fixed Min.", 10, Align::Right, "0.00"),
                 col("OPTIONEXPIRY", "Opt.Expiry", 10, Align::Right, "0.0000"),
                 col("FUTMIN", "Fut. Min.", 10, Align::Right, "0.00"),
                 col("FIXEDBROKSALE", "Sale Brok", 10, Align::Right, "0.0000"),
                 col("BROKTYPE", "Basis", 6)});
}

QList<QStringList> slabReportRows(const SlabReportFilter& f) {
    const Sql s = slabReportSql(f);
    QList<QStringList> rows;
    db::Query q(ses().Con1, s.text, s.args);
    while (q.next()) {
        // Position 1, the client's name, and the company columns from 13 on are left out. Position
        // 9, the symbol, is moved ahead of the amounts at 6 to 8 to follow the order of
        // kSlabReportHeaders.
        rows << QStringList{q.text(0), q.date(2).toString(QStringLiteral("dd-MM-yyyy")), q.date(3).toString(QStringLiteral("dd-MM-yyyy")),
                            q.text(4), q.text(5), q.text(9), q.text(6), q.text(7), q.text(8), q.text(10), q.text(11), q.text(12)};
    }
    return rows;
}

QList<QStringList> brokListRows(const QString& clientPrefix) {
    // The alias has no effect on these rows, since textRows reads by position; no column is asked
    // for in four decimals here.
    const Sql s = brokListSql(clientPrefix, QStringLiteral("Expiry"));
    return textRows(s.text, s.args);
}

common::ReportRequest brokListReport() {
    using report::Align;
    // The alias has to be OPTIONEXPIRY here because the last column looks it up by that name. The
    // null prefix turns into "%", so only the ZZZZZZ rows are held back.
    return textReport(brokListSql(QString(), QStringLiteral("OPTIONEXPIRY")), QStringLiteral("Client Brokerage List"), {col("CLIENT", "Client", 10),
                 col("DATEFROM", "Date From", 10),
                 col("DATETO", "Date To", 10),
                 col("BROKTYPE", "Kind", 4),
                 col("SYMBOL", "Contract", 8),
                 col("FIXED", "Fixed", 12, Align::Right, "0.0000"),
                 col("MINIMUM", "Minimum", 10, Align::Right, "0.00"),
                 col("OPTIONEXPIRY", "Expiry", 12, Align::Right, "0.0000")});
}

}  // namespace brokerage
