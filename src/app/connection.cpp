/*
 * Turns a line of the pipe-separated list file into the one named database connection of the
 * session, and reads the company data shown from it. openSessionConnection fills the shared
 * session and opens Con1; readCompanyRow and lastBillDeletionText query through that Con1, so they
 * need it open first. When opening throws, isRejectedLogin and connectionFailureText both work on
 * the DbError, the first to tell refused credentials from other causes.
 */
#include "app/connection.h"

#include <QRegularExpression>

#include "common/session.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"

namespace app {

namespace {
// An invalid date gives an empty string, so a year panel lacking only its first date reads "F Year
// :  To 31-03-2025".
QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}  // namespace

std::vector<DbListRow> readDbList(const QString& path) {
    std::vector<DbListRow> rows;
    for (const QString& line : files::readAnsiLines(path)) {
        // value() gives an empty string past the end, so a short line is kept: "ABC|svc" leaves
        // the owner empty, which sessionOwner later turns into SYSADM. Fields after the third are
        // ignored.
        const QStringList f = line.split(QLatin1Char('|'));
        DbListRow r;
        r.company = f.value(0);
        r.dataSource = f.value(1);
        r.owner = f.value(2);
        rows.push_back(r);
    }
    return rows;
}

QString sessionOwner(const QString& ownerField) {
    return ownerField.isEmpty() ? QStringLiteral("SYSADM") : ownerField.toUpper();
}

bool isPlainOwner(const QString& owner) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return owner.size() <= 63 && re.match(owner).hasMatch();
}

bool isRejectedLogin(const db::DbError& e) {
    // PostgreSQL's codes for a wrong password and for a refused authorization.
    if (e.sqlState() == QLatin1String("28P01") || e.sqlState() == QLatin1String("28000")) return true;
    // Without the server's SQLSTATE (libpq's own refusal, "no password supplied", has none) only
    // the words tell a refused login apart.
    if (!e.sqlState().isEmpty() && !e.isConnectionFailure()) return false;
    static const QRegularExpression re(
        QStringLiteral("password authentication failed|no password supplied|role \"[^\"]*\" does not exist"));
    return re.match(e.serverText()).hasMatch();
}

QString connectionFailureText(const db::DbError& e) {
    const QString cause = e.serverText().trimmed();
    const QString head = QStringLiteral("Database Service Not Started!");
    return cause.isEmpty() ? head : head + QLatin1Char('\n') + cause;
}

void closeSessionConnection() {
    common::Session& s = common::session();
    // The session's handle goes first, because Qt wants no live copy of a connection when its name
    // is removed.
    s.Con1 = QSqlDatabase();
    if (QSqlDatabase::contains(kSessionConnection)) db::closeConnection(kSessionConnection);
}

void openSessionConnection(const DbListRow& row, const credentials::CredentialSet& set) {
    common::Session& s = common::session();
    s.dbuser = set.user;
    s.user = sessionOwner(row.owner);
    s.COMDB = row.dataSource;
    // The new connection takes the same name, so the old one has to be gone before it opens. If
    // opening then throws, Con1 stays a default, invalid handle.
    closeSessionConnection();
    db::ConnectParams p;
    p.service = row.dataSource;
    p.user = set.user;
    p.password = set.password;
    s.Con1 = db::openConnection(kSessionConnection, p);
    // A workstation's login role works as the company's owner role, so what it makes at run time
    // belongs to the company, not to the workstation.
    if (isPlainOwner(s.user)) schema::takeOwnerRole(s.Con1, s.user);
}

QString CompanyRow::address() const {
    return add1 + QStringLiteral("  ") + add2 + QLatin1Char(' ') + add3 + QStringLiteral("  ") + add4;
}

QString CompanyRow::yearPanel() const {
    return QStringLiteral("F Year : ") + dmy(finYearFrom) + QStringLiteral(" To ") + dmy(finYearTo);
}

CompanyRow readCompanyRow() {
    const common::Session& s = common::session();
    CompanyRow r;
    db::Query q(s.Con1, QStringLiteral("SELECT COMPANY, ADD1, ADD2, ADD3, ADD4, FINYRFROM, FINYRTO, BSEFO FROM %1 LIMIT 1")
                            .arg(s.table(QStringLiteral("PARA"))));
    // Without a row, found stays false and the other fields stay empty.
    if (!q.next()) return r;
    r.found = true;
    r.company = q.text(0);
    r.add1 = q.text(1);
    r.add2 = q.text(2);
    r.add3 = q.text(3);
    r.add4 = q.text(4);
    r.finYearFrom = q.date(5);
    r.finYearTo = q.date(6);
    r.bsefo = q.text(7);
    return r;
}

void applyCompanyRow(const CompanyRow& row) {
    common::Session& s = common::session();
    s.FinYearFrom = row.finYearFrom;
    s.FinYearTo = row.finYearTo;
    // "Velmora" gives "Vel"; a name shorter than three letters is taken whole.
    s.CompanyPrefix = row.company.left(3);
    s.CompanyName = row.company;
}

// NULLS LAST matters because PostgreSQL puts nulls first in a descending sort: an undated row
// would otherwise win the LIMIT 1.
QString lastBillDeletionText() {
    const common::Session& s = common::session();
    // Newest day first, and within a day the latest time (kept as HH24:MI:SS text).
    db::Query q(s.Con1,
                QStringLiteral("SELECT REMARK, SETTNO, USERID, CHNGDATE, CHNGTIME FROM %1 "
                               "WHERE EXCHANGE = 'FO' AND REMARK LIKE '%BILL' "
                               "ORDER BY CHNGDATE DESC NULLS LAST, CHNGTIME DESC NULLS LAST LIMIT 1")
                    .arg(s.table(QStringLiteral("CURRENT_STATUS"))));
    if (!q.next()) return QString();
    // The first three letters of REMARK name the kind of bill: "MTM BILL" with settlement 2024012
    // gives "MTM Bill Deleted of: 2024012 by ADMIN on 05-04-2024(14:30:00)".
    return q.text(0).left(3) + QStringLiteral(" Bill Deleted of: ") + q.text(1) + QStringLiteral(" by ") + q.text(2) +
           QStringLiteral(" on ") + dmy(q.date(3)) + QLatin1Char('(') + q.text(4) + QLatin1Char(')');
}

}  // namespace app
