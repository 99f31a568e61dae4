/*
 * Builds the statement, bound values and page layout of two client reports, and reads the rows of
 * the client check. The two request functions run no query themselves: they return a ReportRequest
 * that carries everything needed to print, while clientCheckRows queries the session's connection
 * at once. Placeholders are positional, so each argument list must follow the order of the
 * question marks in the finished text, including those brought in by the shared date expression.
 */
#include "masters/client_satellites/client_print.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

// A table name cannot be bound as a value, so the names this returns are formatted into the SQL
// text.
QString tbl(const char* name) { return common::session().table(QLatin1String(name)); }

// A typed dd-mm-yyyy read by the server; an empty box is no date.
const QString kDate = QStringLiteral("to_date(nullif(CAST(? AS varchar), ''), 'DD-MM-YYYY')");

report::Column col(const char* field, const char* heading, int width, const char* format = "") {
    return {QLatin1String(field), QString::fromUtf8(heading), width, report::Align::Left, QLatin1String(format), false};
}

report::Definition detailLayout(const ClientPrintFilter& f) {
    report::Definition def;
    def.titleLines = {QStringLiteral("CLIENT DETAIL")};
    def.pageHeader = {QStringLiteral("A/c Opening Date From %1 To %2").arg(f.dateFrom, f.dateTo), QStringLiteral("Page {page}")};
    // Each first name must match a column or alias of the detail SELECT in clientPrintRequest;
    // STN_BROK, STN_STAX and STN_TTAX exist only as aliases there.
    def.columns = {col("PAR_CODE", "Code", 10),         col("PAR_NAME", "Name", 30),       col("STN_NAME", "Station", 12),
                   col("BRANCHIND", "Branch", 6),       col("ITAXNO", "PAN", 10),          col("INTRODATE", "Open Date", 10, "dd-MM-yyyy"),
                   col("STN_BROK", "Brok", 4),         col("STN_STAX", "Stax", 4),        col("STN_TTAX", "T.Tax", 5)};
    def.totalLabel.clear();
    // The company's logo in the page header; a missing or unreadable file prints without one.
    const QString logo = common::FindProgramFile(QStringLiteral("logo.bmp"));
    if (!logo.isEmpty()) def.headerPicture = QImage(logo);
    return def;
}

report::Definition simpleLayout(const ClientPrintFilter& f) {
    report::Definition def;
    def.titleLines = {QStringLiteral("CLIENT LIST")};
    def.pageHeader = {QStringLiteral("A/c Opening Date From %1 To %2").arg(f.dateFrom, f.dateTo), QStringLiteral("Page {page}")};
    def.columns = {col("PAR_CODE", "Code", 10), col("NAME", "Name", 35),         col("ITAXNO", "PAN", 10),
                   col("DPCODE", "DP Id", 8),   col("DPACCOUNTNO", "DP A/c", 16), col("SHORTNM", "Short Name", 10)};
    def.totalLabel.clear();
    return def;
}

}  // namespace

// Collects the conditions both forms share, then puts them into the statement of the chosen form.
// The detail form uses inner joins, so a client with two station rows gives two records and one
// without a station row gives none. The simple form reads PARTYMST alone and gives one record per
// master row.
common::ReportRequest clientPrintRequest(const ClientPrintFilter& f) {
    common::ReportRequest r;
    // Each kDate brings one question mark, so these two conditions take the first two arguments. A
    // client whose INTRODATE is null passes neither comparison and is left out.
    QStringList where{QStringLiteral("P.INTRODATE >= %1").arg(kDate), QStringLiteral("P.INTRODATE <= %1").arg(kDate)};
    QVariantList args{f.dateFrom, f.dateTo};
    // Adds a condition and its value together, which keeps the two lists in step; a condition
    // passed here must hold exactly one question mark.
    const auto add = [&](const QString& condition, const QVariant& value) {
        where << condition;
        args << value;
    };
    if (!f.branch.isEmpty()) add(QStringLiteral("P.BRANCHIND = ?"), f.branch);
    if (!f.subBranch.isEmpty()) add(QStringLiteral("P.SUBBRANCHIND = ?"), f.subBranch);
    if (!f.group.isEmpty()) add(QStringLiteral("P.GROUPCLIENT = ?"), f.group);
    // Both limits are bound as soon as codeFrom is set, and codeTo alone has no effect. Codes
    // compare as text, not as numbers: a range from A1 to A2 also takes in A10.
    if (!f.codeFrom.isEmpty()) {
        add(QStringLiteral("P.PAR_CODE >= ?"), f.codeFrom);
        add(QStringLiteral("P.PAR_CODE <= ?"), f.codeTo);
    }
    if (f.detail) {
        // This narrows the joined station rows and not just the clients: a client with two
        // stations prints only the record of the chosen one.
        if (!f.station.isEmpty()) add(QStringLiteral("N.STN_NAME = ?"), f.station);
        // The client master has columns of the same names as the station switches: the layout
        // reads the switches under names of their own.
        r.sql = QStringLiteral("SELECT S.BROKERAGE AS STN_BROK, S.STAX AS STN_STAX, S.NSETAX AS STN_TTAX, P.*, S.*, N.* FROM %1 P JOIN %2 S ON S.CLIENTCD = P.PAR_CODE JOIN %3 N ON N.STN_CODE = S.STATION "
                               "WHERE %4 ORDER BY P.PAR_NAME, P.PAR_CODE, S.STATION")
                    .arg(tbl("PARTYMST"), tbl("STAXFILE"), tbl("STNMAST"), where.join(QStringLiteral(" AND ")));
        r.layout = detailLayout(f);
    } else {
        // EXISTS tests for the station without joining it, so a client with several matching
        // station rows is still listed once.
        if (!f.station.isEmpty())
            add(QStringLiteral("EXISTS (SELECT 1 FROM %1 S JOIN %2 N ON N.STN_CODE = S.STATION WHERE S.CLIENTCD = P.PAR_CODE "
                               "AND N.STN_NAME = ?)")
                    .arg(tbl("STAXFILE"), tbl("STNMAST")),
                f.station);
        r.sql = QStringLiteral("SELECT %1 AS FDATE, %1 AS TDATE, P.PAR_CODE, P.PAR_NAME AS NAME, P.ITAXNO, P.DPCODE, P.DPACCOUNTNO, "
                               "P.SHORTNM FROM %2 P WHERE %3 ORDER BY P.PAR_NAME, P.PAR_CODE")
                    .arg(kDate, tbl("PARTYMST"), where.join(QStringLiteral(" AND ")));
        // The SELECT list has two date placeholders of its own ahead of the WHERE clause, so the
        // dates go in front a second time. With only a branch set, the values are from, to, from,
        // to, branch.
        args = QVariantList{f.dateFrom, f.dateTo} + args;
        r.layout = simpleLayout(f);
    }
    r.args = args;
    return r;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& clientListPrinters() {
    static const QStringList p{"EPSON LQ-2090 ESC/P 2 Ver 2.0", "Epson LQ-2070 ESC/P 2", "Epson LQ-1070 ESC/P 2"};
    return p;
}

// The periods and both switches are also selected as columns, so every record carries them whether
// or not they restrict the rows. The two restrictions are independent: with both on, a client must
// meet both, and with neither only the fixed group and name conditions apply.
common::ReportRequest clientListRequest(const ClientListFilter& f) {
    common::ReportRequest r;
    QString sql = QStringLiteral(
                      "SELECT %1 AS opendate1, %1 AS opendate2, %1 AS ACTDATE1, %1 AS ACTDATE2, CAST(? AS varchar(1)) AS opendateflag, "
                      "CAST(? AS varchar(1)) AS activeflag, PAR_CODE AS par_code, substr(PAR_NAME, 1, 50) AS Name, "
                      "coalesce(PAR_ADD1, '') || ' ' || coalesce(PAR_ADD2, '') || ' ' || coalesce(PAR_ADD3, '') || ' ' || "
                      "coalesce(PAR_ADD4, '') AS Address, BANKNAME1 AS bankname1, BANKACNO1 AS bankacno1, ITAXNO AS itaxno "
                      "FROM %2 WHERE GROUPCODE LIKE 'Sun%' AND PAR_NAME NOT LIKE 'SM-%' AND PAR_NAME NOT LIKE 'DM-%'")
                      .arg(kDate, tbl("PARTYMST"));
    // These six values fill the placeholders of the SELECT list in text order: four dates, then
    // the two flags. Values for the optional conditions must be appended after them, in the order
    // the conditions are added.
    QVariantList args{f.openFrom, f.openTo, f.activeFrom, f.activeTo, f.byOpenDate ? "Y" : "N", f.activeOnly ? "Y" : "N"};
    if (f.byOpenDate) {
        sql += QStringLiteral(" AND INTRODATE >= %1 AND INTRODATE <= %1").arg(kDate);
        args << f.openFrom << f.openTo;
    }
    if (f.activeOnly) {
        // One BALANCEFILE row dated within the period is enough to count as active; IN keeps a
        // client with many such rows to a single line.
        sql += QStringLiteral(" AND PAR_CODE IN (SELECT PARTY_CODE FROM %1 WHERE BDATE >= %2 AND BDATE <= %2)").arg(tbl("BALANCEFILE"), kDate);
        args << f.activeFrom << f.activeTo;
    }
    r.sql = sql + QStringLiteral(" ORDER BY PAR_CODE");
    r.args = args;
    r.layout.titleLines = {QStringLiteral("CLIENT DETAIL LIST")};
    QStringList header;
    if (f.byOpenDate) header << QStringLiteral("A/c Opened From %1 To %2").arg(f.openFrom, f.openTo);
    if (f.activeOnly) header << QStringLiteral("Active From %1 To %2").arg(f.activeFrom, f.activeTo);
    // The page line comes last, after zero, one or two period lines depending on the switches.
    r.layout.pageHeader = header << QStringLiteral("Page {page}");
    r.layout.columns = {col("PAR_CODE", "Code", 10),    col("NAME", "Name", 30),           col("ADDRESS", "Address", 40),
                        col("BANKNAME1", "Bank", 20),   col("BANKACNO1", "Bank A/c No", 16), col("ITAXNO", "PAN", 10)};
    r.layout.totalLabel.clear();
    r.pickPrinter = true;
    r.printers = clientListPrinters();
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    return r;
}

// The N and B rows of STAXFILE are joined separately to place both stations side by side in one
// row. Their station tests sit in the ON clauses; moved to WHERE, they would drop clients who lack
// either row, where now the three values of that station are just null.
QList<QStringList> clientCheckRows(const QString& dateFrom, const QString& dateTo, const QString& branch) {
    // The first value pads the code to ten characters before the name, so a four-character code
    // gets six blanks and the brackets line up. Where nullif and coalesce are combined, an empty
    // flag and a null one both become the default: FOSTT reads Y, FONSETAX reads N.
    QString sql = QStringLiteral(
                      "SELECT rpad(P.PAR_CODE, 10) || ' (' || coalesce(P.PAR_NAME, '') || ')', P.BRANCHIND, N.BROKERAGE, N.STAX, N.NSETAX, "
                      "B.BROKERAGE, B.STAX, B.NSETAX, coalesce(nullif(P.FOBROKFLAG, ''), 'Y'), coalesce(nullif(P.FOSTAX, ''), 'Y'), "
                      "coalesce(nullif(P.FONSETAX, ''), 'N'), P.CONTGENREQ, P.FOCONTGEN, P.STAMPAPPLY, P.STAMPDUTYAPPLIED, "
                      "P.STTCALCULATIONYN, coalesce(nullif(P.FOSTT, ''), 'Y'), P.DEMAPPLIED, P.FODAILYMARGINCODE, "
                      "to_char(P.INTRODATE, 'DD-MM-YYYY') FROM %1 P "
                      "LEFT JOIN %2 N ON N.CLIENTCD = P.PAR_CODE AND N.STATION = 'N' "
                      "LEFT JOIN %2 B ON B.CLIENTCD = P.PAR_CODE AND B.STATION = 'B' "
                      "WHERE P.INTRODATE >= %3 AND P.INTRODATE <= %3")
                      .arg(tbl("PARTYMST"), tbl("STAXFILE"), kDate);
    QVariantList args{dateFrom, dateTo};
    if (!branch.isEmpty()) {
        sql += QStringLiteral(" AND P.BRANCHIND = ?");
        args << branch;
    }
    QList<QStringList> rows;
    db::Query q(common::session().Con1, sql, args);
    while (q.next()) {
        QStringList r;
        // The limit equals the number of selected expressions, and callers get the values by
        // position; a column added to the SELECT needs a higher limit here.
        for (int i = 0; i < 20; ++i) r << q.text(i);
        rows << r;
    }
    return rows;
}

}  // namespace satellites
