/*
 * Builds the SQL and bound values of the two log reports, wraps each in a report request with its
 * layout, and prints a request by way of a text export. A LogFilter goes into a statement
 * function, and the request function for the same log copies that statement and adds titles,
 * grouping and columns. Filter values reach the database through "?" marks, while table names and
 * fixed fragments are put into the text. The marks are positional, so args must grow in the same
 * order as the SQL.
 */
#include "mail/mail_log_queries.h"

#include "common/session.h"
#include "mail/mail_tables.h"
#include "platform/db/db.h"

namespace mailing {

const QStringList& logDocumentTypes() {
    static const QStringList types{"CONTRACT_NOTE", "BILL_FILE", "FIN_LEDGER", "MARGIN_FILE"};
    return types;
}

namespace {

// An empty date binds as null, so it selects nothing; a text that is no date fails the statement.
QVariant dateArg(const QString& text) {
    // A text of blanks counts as empty too, and blanks around a real date are cut off before it is
    // bound.
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text.trimmed());
}

// The subquery yields one row at most, so the CROSS JOIN adds the company columns to each log row
// without multiplying the rows. With PARA empty it yields none, and the report then has no rows
// either.
QString firstPara() { return QLatin1Char('(') + companyRowSql(QStringLiteral("COMPANY, ADD1, ADD2, ADD3, ADD4, PHNOS")) + QStringLiteral(") a"); }

}  // namespace

Statement digitalLogStatement(const LogFilter& f) {
    const auto& s = common::session();
    Statement st;
    // The upper bound is exclusive and one day past dateTo, so mails sent at any hour of the last
    // day count: 31-03-2024 becomes SENDDATE < 01-04-2024 00:00. The inner join leaves out log
    // rows whose code has no PARTYMST row.
    st.sql = QStringLiteral(
                 "SELECT a.COMPANY, a.ADD1, a.ADD2, a.ADD4, a.PHNOS, l.CODE, p.PAR_NAME, l.EMAILNO, l.SENDID, l.SENDDATE, l.FILENAME, "
                 "l.SIGN_ID, l.DOC_TYPE, l.STATUS, l.SEGMENT, l.DOC_DATE FROM %1 l JOIN %2 p ON p.PAR_CODE = l.CODE CROSS JOIN %3 "
                 "WHERE l.SENDDATE >= to_date(?, 'DD-MM-YYYY') AND l.SENDDATE < to_date(?, 'DD-MM-YYYY') + 1 "
                 "AND l.DOC_TYPE = ? AND l.SEGMENT = ?")
                 .arg(s.table("DIGITAL_LOGFILE"), s.table("PARTYMST"), firstPara());
    st.args = {dateArg(f.dateFrom), dateArg(f.dateTo), f.docType, f.segment};
    if (!f.client.isEmpty()) {
        st.sql += QStringLiteral(" AND l.CODE = ?");
        st.args << f.client;
    }
    return st;
}

Statement bounceLogStatement(const LogFilter& f) {
    const auto& s = common::session();
    Statement st;
    // The first two marks only carry the dates into the report; the casts give them a type, as no
    // column beside them does. The log's SENDDATE has a time and the bounce's has none, so a mail
    // logged 05-03-2024 14:20 pairs with a bounce of 05-03-2024. Two mails to one address on one
    // day both pair with that bounce. WHERE TRUE lets each later condition start with AND.
    st.sql = QStringLiteral(
                 "SELECT CAST(? AS text) AS DATEFROM, CAST(? AS text) AS DATETO, b.CODE, p.PAR_NAME, l.EMAILNO, l.SENDDATE, "
                 "b.BOUNCE_TYPE, a.COMPANY, a.ADD1, a.ADD2, a.ADD3, a.ADD4, l.DOC_TYPE, l.SEGMENT FROM %1 l JOIN %2 b ON b.CODE = l.CODE "
                 "AND upper(b.EMAILNO) = upper(l.EMAILNO) AND b.SENDDATE = CAST(l.SENDDATE AS date) JOIN %3 p ON p.PAR_CODE = b.CODE "
                 "CROSS JOIN %4 WHERE TRUE")
                 .arg(s.table("DIGITAL_LOGFILE"), s.table("BOUNCE_MAIL"), s.table("PARTYMST"), firstPara());
    // These two are the filter's texts as given, for display, so they do not go through dateArg as
    // the range below does.
    st.args = {f.dateFrom, f.dateTo};
    if (!f.allSegments) {
        st.sql += QStringLiteral(" AND l.SEGMENT = ?");
        st.args << db::bindValue(f.segment);
    }
    // The date range is appended after the segment and before the client, and its two values join
    // args at the same point.
    st.sql += QStringLiteral(" AND l.SENDDATE >= to_date(?, 'DD-MM-YYYY') AND l.SENDDATE < to_date(?, 'DD-MM-YYYY') + 1");
    st.args << dateArg(f.dateFrom) << dateArg(f.dateTo);
    if (!f.client.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" AND b.CODE = ?");
        st.args << f.client.trimmed();
    }
    if (!f.docType.isEmpty()) {
        st.sql += QStringLiteral(" AND l.DOC_TYPE = ?");
        st.args << f.docType;
    }
    return st;
}

namespace {

report::Column col(const char* field, const char* heading, int width, const char* format = "") {
    report::Column c;
    c.field = QLatin1String(field);
    c.heading = QLatin1String(heading);
    c.width = width;
    c.format = QLatin1String(format);
    return c;
}

// The company's name heads the rows (the statement carries it on each).
report::Group companyGroup() {
    report::Group g;
    g.field = QStringLiteral("COMPANY");
    g.header = QStringLiteral("{value}");
    return g;
}

}  // namespace

common::ReportRequest digitalLogRequest(const LogFilter& f) {
    const Statement st = digitalLogStatement(f);
    common::ReportRequest r;
    r.sql = st.sql;
    r.args = st.args;
    r.reportFile = QStringLiteral("rptdigitallog.rpt");
    r.pickPrinter = true;
    r.printers = {QStringLiteral("Hewlett-Packard HP-GL/2 Plotter"), QStringLiteral("Epson LQ-1070 ESC/P 2")};
    report::Definition& d = r.layout;
    d.titleLines = {QStringLiteral("Digital Mail Sending Log ") + f.dateFrom + QStringLiteral(" To ") + f.dateTo};
    d.groups = {companyGroup()};
    // Each field must name a column of digitalLogStatement's select list; SIGN_ID and SEGMENT are
    // selected there but not shown here.
    d.columns = {col("CODE", "Code", 10),       col("PAR_NAME", "Name", 30),         col("EMAILNO", "E-Mail", 30),
                 col("DOC_TYPE", "Doc. Type", 14), col("DOC_DATE", "Doc. Date", 10, "dd-MM-yyyy"),
                 col("SENDDATE", "Sent On", 19, "dd-MM-yyyy hh:mm:ss"), col("SENDID", "User", 10), col("STATUS", "Status", 40),
                 col("FILENAME", "File", 60)};
    d.charsPerInch = 0;
    d.landscape = true;
    return r;
}

common::ReportRequest bounceLogRequest(const LogFilter& f) {
    const Statement st = bounceLogStatement(f);
    common::ReportRequest r;
    r.sql = st.sql;
    r.args = st.args;
    r.reportFile = QStringLiteral("RptBounceLog.rpt");
    report::Definition& d = r.layout;
    d.titleLines = {QStringLiteral("Bounce Mail Log"), QStringLiteral("From : ") + f.dateFrom + QStringLiteral(" To :") + f.dateTo};
    d.groups = {companyGroup()};
    d.columns = {col("CODE", "Code", 10), col("PAR_NAME", "Name", 30), col("EMAILNO", "E-Mail", 30),
                 col("SENDDATE", "Sent On", 19, "dd-MM-yyyy hh:mm:ss"), col("DOC_TYPE", "Doc. Type", 14), col("SEGMENT", "Segment", 8),
                 col("BOUNCE_TYPE", "Bounce Type", 60)};
    d.charsPerInch = 0;
    return r;
}

QString printLog(const common::ReportRequest& request) {
    // The export comes first because the script gets no path from here. If the export throws, the
    // script is not started.
    const QString path = common::ExportReport(request, common::ExportFormat::PlainText, 0, 0, true);
    common::StartPrintScript(QStringLiteral("print"));
    return path;
}

}  // namespace mailing
