/*
 * Answers short questions about the master tables: whether a code exists, which name or attribute
 * belongs to it, which settlement is the latest, and which codes a combo box offers. Most lookups
 * pass through rowExists, firstValue or fill on the session's connection, which therefore has to
 * be open first. A code that is not found usually gives false or an empty text, while a missing
 * contract or a malformed link name throws. NextPartyCountNo is the exception among the readers,
 * because it changes a counter row each time it is called. Links to other databases are opened on
 * first use and then reused by name.
 */
#include "common/lookups.h"

#include <QComboBox>
#include <QMutex>
#include <QRegularExpression>
#include <stdexcept>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

namespace common {

namespace {

QSqlDatabase con() { return session().Con1; }
QString table(const char* name) { return session().table(QLatin1String(name)); }

// The condition becomes part of the SQL text, so it must be fixed text with a ? for each value;
// args are bound in the order of those marks.
bool rowExists(const char* tableName, const QString& condition, const QVariantList& args) {
    return db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table(tableName), condition), args);
}

// First column of the first row: noRow when there is none, whenNull when the value is empty.
QString firstValue(const char* column, const char* tableName, const char* keyColumn, const QString& key,
                   const QString& noRow = QString(), const QString& whenNull = QString()) {
    db::Query q(con(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                           .arg(QLatin1String(column), table(tableName), QLatin1String(keyColumn)),
                {key});
    // Keeps an unknown key apart from a known one with an empty column, which matters to callers
    // that pass a default for the second case only.
    if (!q.next()) return noRow;
    const QString v = q.text(0);
    return v.isEmpty() ? whenNull : v;
}

// Adds to what the combo already holds and does not clear it, so filling the same combo twice
// doubles its entries.
void fill(QComboBox* combo, const QString& sql) {
    db::Query q(con(), sql);
    while (q.next()) combo->addItem(q.text(0));
}

const QString kZero = QStringLiteral("0");

// The latest settlement of the exchange that has closing rates: number and start day, from one
// read so the two agree; of two on the same day the higher number.
struct Settlement {
    // Stays empty, with an invalid start day, when no settlement qualifies.
    QString no;
    QDate from;
};

Settlement latestSettlement(const QString& exchange) {
    const char* prefix;
    const char* rates;
    const char* rateColumn;
    if (exchange == QLatin1String("NSE")) {
        // The exchange decides both the number prefix and the table that proves closing rates
        // exist, so the three values must be changed together.
        prefix = "NN%";
        rates = "RATEFILE";
        rateColumn = "RATE_SETTNO";
    } else if (exchange == QLatin1String("BSE")) {
        prefix = "BR%";
        rates = "CLGRATE";
        rateColumn = "CLG_SETTNO";
    } else {
        // Any other exchange has no rate table here and gets the empty result without a query.
        return {};
    }
    // A settlement without rates is passed over: if one starts on the 20th with no rates and
    // another on the 13th with some, the one from the 13th is returned.
    db::Query q(con(), QStringLiteral("SELECT s.SETTNO, s.PERIODFROM FROM %1 s WHERE s.SETTNO LIKE ? "
                                      "AND s.PERIODFROM IS NOT NULL AND EXISTS (SELECT 1 FROM %2 r WHERE r.%3 = s.SETTNO) "
                                      "ORDER BY s.PERIODFROM DESC, s.SETTNO DESC LIMIT 1")
                           .arg(table("SETTFILE"), table(rates), QLatin1String(rateColumn)),
                {QString::fromLatin1(prefix)});
    if (!q.next()) return {};
    return {q.text(0), q.date(1)};
}

// Connections to other company databases, one per link name, kept for the session.
QSqlDatabase linkConnection(const QString& linkName) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#.]+$"));
    // Checked before the name is used as a connection name or a service. The exception is not a
    // db::DbError, so a handler for database errors alone does not catch it.
    if (!plain.match(linkName).hasMatch())
        throw std::invalid_argument("A database link name is letters, digits, '_', '$', '#' and '.' only");
    // The prefix keeps these names apart from other connections in Qt's program-wide list, where a
    // name identifies one connection.
    const QString name = QStringLiteral("link:") + linkName;
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase c = QSqlDatabase::database(name);
        // An open link is reused; a closed one is dropped, so that its name is free for the new
        // connection below.
        if (c.isOpen()) return c;
        db::closeConnection(name);
    }
    // The link name is the connection service (pg_service.conf) of the other database.
    db::ConnectParams params;
    params.service = linkName;
    return db::openConnection(name, params);
}

}  // namespace

// Takes the code by value, so removing quotes leaves the caller's text as typed: "AB'1" is looked
// up as "AB1". The value is bound anyway, so this affects matching only.
bool PartyExists(QString code) {
    // A quote typed into a code is no part of any code.
    code.remove(QLatin1Char('\''));
    return rowExists("PARTYMST", QStringLiteral("PAR_CODE = ?"), {code});
}

bool IsSundryParty(const QString& code) {
    // LIKE is case-sensitive in PostgreSQL: "Sundry Debtors" matches, "SUNDRY DEBTORS" does not.
    return rowExists("PARTYMST", QStringLiteral("PAR_CODE = ? AND GROUPCODE LIKE 'Sundry%'"), {code});
}

bool IsPendingParty(const QString& code) { return rowExists("PARTYMST_PENDING", QStringLiteral("PAR_CODE = ?"), {code}); }

// Qt allows a connection to be used only in the thread that opened it, and that holds for the
// handle returned here.
QSqlDatabase LinkConnection(const QString& linkName) { return linkConnection(linkName); }

QString unsharedRegistryNotice() {
    const Session& s = session();
    // Both tables must exist before the count below names them, as a query on an absent table
    // fails. If either is absent there is nothing to report.
    for (const char* name : {"DBMAST", "DBMAST_SHARED"})
        if (!db::tableExists(con(), s.user, QLatin1String(name))) return {};
    // The subquery is not tied to the counted rows, so it works as a switch: 7 shared rows count
    // as 7 while DBMAST is empty, and as 0 once it has a single row.
    const int left = db::scalar(con(), QStringLiteral("SELECT count(*) FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2)")
                                           .arg(table("DBMAST_SHARED"), table("DBMAST")))
                         .toInt();
    if (left == 0) return {};
    return QStringLiteral("The company's \"Database Master\" is empty: the upgrade found %1 row(s) in the registry of segment "
                          "databases that earlier editions shared among the companies of the database (system.DBMAST) and "
                          "could not tell which were this company's (the set-up lists them). Enter this company's rows in "
                          "\"Database Master\" (Client Master, menu \"Related Options\")")
        .arg(left);
}

bool PartyExistsAtLink(const QString& code, const QString& linkName) {
    // The table name is built from this session, not from the linked database, so PARTYMST must be
    // reachable there under the same qualified name.
    return db::exists(linkConnection(linkName),
                      QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(table("PARTYMST")), {code});
}

bool HasOpBalGroupRight(const QString& groupDescription, const QString& userId) {
    // The values are bound in the order of the SQL, user first, which is the reverse of the
    // function's parameters.
    return rowExists("OPBALUSERFILE", QStringLiteral("USERID = ? AND GROUPDES = ?"), {userId, groupDescription});
}

bool ScripExists(const QString& scripCode, const QString& series) {
    // An empty series means any series, not a scrip whose series is blank.
    if (series.isEmpty()) return rowExists("SHAREMST", QStringLiteral("SH_CODE = ?"), {scripCode});
    return rowExists("SHAREMST", QStringLiteral("SH_CODE = ? AND SH_SERIES = ?"), {scripCode, series});
}

bool GroupExists(const QString& groupCode) { return rowExists("GROUPCLNTMST", QStringLiteral("GROUPCODE = ?"), {groupCode}); }

bool BranchExists(const QString& branchCode) { return rowExists("BRANCHMST", QStringLiteral("CODE = ?"), {branchCode}); }

// An empty result means either an unknown code or a party without a name; PartyExists tells the
// two apart.
QString GetPartyName(const QString& code) { return firstValue("PAR_NAME", "PARTYMST", "PAR_CODE", code); }

QString GetScripName(const QString& scripCode) { return firstValue("SH_NAME", "SHAREMST", "SH_CODE", scripCode); }

QString GetGroupName(const QString& groupCode) { return firstValue("GROUPNM", "GROUPCLNTMST", "GROUPCODE", groupCode); }

QString GetBranchIntroducer(const QString& branchCode) {
    return firstValue("BRINTROCODE", "BRANCHMST", "CODE", branchCode);
}

double GetBranchIntroPercent(const QString& branchCode) {
    // An empty text converts to 0, so an unknown branch and one without a percentage look the
    // same.
    return firstValue("BRINTROPER", "BRANCHMST", "CODE", branchCode).toDouble();
}

QString GetBranchCtclTermId(const QString& branchCode) {
    // A known branch with no value gives "0", an unknown branch an empty text. GetBranchDealer
    // does likewise.
    return firstValue("CTCLTERMID", "BRANCHMST", "CODE", branchCode, QString(), kZero);
}

QString GetBranchDealer(const QString& branchCode) {
    return firstValue("BRDEALER", "BRANCHMST", "CODE", branchCode, QString(), kZero);
}

QString GetSubBranchIntroducer(const QString& subBranchCode) {
    return firstValue("INTRODUCERCODE", "BRANCHMST_SUB", "SUBCODE", subBranchCode);
}

qint32 GetLotSize(const QString& contractName) {
    const QString sql = QStringLiteral("SELECT LOTSIZE FROM %1 WHERE CONTNAME = ? LIMIT 1").arg(table("CONTRACTS"));
    db::Query q(con(), sql, {contractName});
    // Never a made-up lot size for a contract that is not there.
    if (!q.next())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No contract %1 in the contract master").arg(contractName),
                          sql);
    return static_cast<qint32>(q.number(0));
}

QString GetVoucherEntrySecType() {
    const Session& s = session();
    // A user with a security group is looked up under the group's name, so rights stored under the
    // user's own name are not consulted.
    const QString rightsUser = s.GroupSecurity.isEmpty() ? s.LoginUserId : s.GroupSecurity;
    return db::scalar(con(),
                      QStringLiteral("SELECT SECTYPE FROM %1 WHERE upper(USERID) = upper(?) AND MNUNAME = 'Voucher Entry' LIMIT 1")
                          .arg(table("FOMNUFILENEW")),
                      {rightsUser})
        .toString();
}

// Draws over the session's connection. The other overload lets the caller choose the connection,
// and so the transaction the serial belongs to.
qint32 NextPartyCountNo() { return NextPartyCountNo(con()); }

qint32 NextPartyCountNo(const QSqlDatabase& connection) {
    // The client serial is drawn from a counter row, under its lock, so two workstations saving
    // new clients at once never get the same serial. The row lives in the day-wise counter table
    // under the kind PARTYCOUNT and a fixed day. It starts at the highest serial given plus one
    // (or the parameter's first serial when none is given yet) and never falls behind the
    // serials the table holds.
    const QString nextFromTable =
        QStringLiteral("(SELECT max(SLNO) + 1 FROM %1)").arg(table("PARTYCOUNT"));
    // With 41 as the highest SLNO and no counter row, 42 is inserted; the next call gives 43. If
    // SLNO has meanwhile reached 60, greatest(43, 61) jumps to 61. With PARTYCOUNT empty, max is
    // null and the parameter's number itself is the first serial. ON CONFLICT needs a unique index
    // on BILLDATE and BILLTYPE. The row stays locked until the transaction ends, and a rollback
    // takes the increase back.
    const QVariant n = db::scalar(
        connection,
        QStringLiteral("INSERT INTO %1 AS b (BILLDATE, BILLTYPE, LASTNO) "
                       "SELECT DATE '1900-01-01', 'PARTYCOUNT', coalesce(%2, (SELECT coalesce(max(PARTYCOUNT), 0) FROM %3 "
                       "WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO')) "
                       "ON CONFLICT (BILLDATE, BILLTYPE) DO UPDATE SET LASTNO = greatest(b.LASTNO + 1, EXCLUDED.LASTNO) "
                       "RETURNING LASTNO")
            .arg(table("BILLNOFILE"), nextFromTable, table("PARAMETERS")));
    return static_cast<qint32>(n.toLongLong());
}

QString GetLatestSettlementNo(const QString& exchange) { return latestSettlement(exchange).no; }

// Runs its own query, so a number fetched by GetLatestSettlementNo can belong to another
// settlement if rates arrive between the two calls.
QString GetLatestSettlementDate(const QString& exchange) {
    const QDate d = latestSettlement(exchange).from;
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

bool CheckScripCode(const QString& scripCode, QWidget* parent) {
    // A blank code passes without a query, so an optional field can be left empty.
    if (scripCode.isEmpty()) return true;
    if (db::exists(con(), QStringLiteral("SELECT SH_NAME, SH_SYMBOL, SH_SERIES FROM %1 WHERE SH_CODE = ?").arg(table("SHAREMST")),
                   {scripCode}))
        return true;
    // The user has already been told when this returns false, so the caller need not show a second
    // message. ScripExists makes a silent test.
    ui::message(parent, QStringLiteral("Message"), QStringLiteral("Scrip Code  Doesn't Exist"), ui::Icon::Warning,
                QMessageBox::Ok);
    return false;
}

void FillBranchCombo(QComboBox* combo) {
    fill(combo, QStringLiteral("SELECT CODE FROM %1 ORDER BY CODE").arg(table("BRANCHMST")));
}

void FillGroupClientCombo(QComboBox* combo) {
    // The coalesce drops null and blank groups alike, and DISTINCT is needed because many parties
    // can share one group.
    fill(combo, QStringLiteral("SELECT DISTINCT GROUPCLIENT FROM %1 WHERE coalesce(GROUPCLIENT, '') <> '' ORDER BY GROUPCLIENT")
                    .arg(table("PARTYMST")));
}

void FillSubBranchCombo(QComboBox* combo) {
    fill(combo, QStringLiteral("SELECT SUBCODE FROM %1 WHERE coalesce(SUBCODE, '') <> '' ORDER BY SUBCODE")
                    .arg(table("BRANCHMST_SUB")));
}

}  // namespace common
