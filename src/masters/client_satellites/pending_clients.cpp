/*
 * Works on the clients entered in PARTYMST_PENDING: lists them, reads and sets their approval
 * status, and copies chosen ones into PARTYMST. Status and release are separate: STATUS selects
 * the rows of the approval list, while an empty TRF_FLAG marks a row as still to be released,
 * whatever its status. releasePendingClients runs its checks over all codes before it writes, then
 * copies, logs and flags the clients one after another.
 */
#include "masters/client_satellites/pending_clients.h"

#include "common/client_email.h"
#include "common/refusal.h"
#include "common/session.h"
#include "masters/client_satellites/client_log.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

namespace satellites {

namespace {

const common::Session& ses() { return common::session(); }
QString tbl(const char* name) { return ses().table(QLatin1String(name)); }

QString orNa(const QString& s) { return s.isEmpty() ? QStringLiteral("NA") : s; }

}  // namespace

const QStringList& pendingStatusChoices() {
    static const QStringList c{"Pending", "Open", "Rejected", "Closed"};
    return c;
}

QList<QStringList> listPendingStatus(const QDate& upTo) {
    QList<QStringList> rows;
    // The cast drops the time of day, so an entry made at 23:50 on the chosen day is still listed.
    // A null and an empty status both become Pending before the comparison.
    db::Query q(ses().Con1,
                QStringLiteral("SELECT RECORD_FILENO, PAR_CODE, PAR_NAME, ITAXNO, to_char(DATETIME, 'dd-mm-yyyy hh24:mi:ss') "
                               "FROM %1 WHERE CAST(DATETIME AS date) <= ? AND coalesce(nullif(STATUS, ''), 'Pending') = 'Pending'")
                    .arg(tbl("PARTYMST_PENDING")),
                {upTo});
    while (q.next()) rows << QStringList{orNa(q.text(0)), orNa(q.text(1)), orNa(q.text(2)), orNa(q.text(3)), orNa(q.text(4))};
    return rows;
}

PendingStatus loadPendingStatus(const QString& code) {
    PendingStatus p;
    db::Query q(ses().Con1, QStringLiteral("SELECT STATUS, REMARK FROM %1 WHERE PAR_CODE = ? LIMIT 1").arg(tbl("PARTYMST_PENDING")),
                {code});
    // Without a row for the code, found stays false and both texts stay empty rather than reading
    // Pending and NA, so callers test found first.
    if (q.next()) {
        p.found = true;
        p.status = q.text(0).isEmpty() ? QStringLiteral("Pending") : q.text(0);
        p.remark = orNa(q.text(1));
    }
    return p;
}

bool updatePendingStatus(const QString& code, const QString& status, const QString& remark) {
    // The right is asked for before the arguments are looked at, so it applies even to a call with
    // an empty code. True means that the statement ran; the number of rows it changed is not
    // looked at.
    clients::requireRelatedChange(clients::RelatedChange::Client);
    if (code.isEmpty() || remark.isEmpty()) return false;
    db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET STATUS = ?, REMARK = ? WHERE PAR_CODE = ?").arg(tbl("PARTYMST_PENDING")),
                {status, remark, code});
    return true;
}

QList<QStringList> listPendingClients() {
    QList<QStringList> rows;
    // A release sets TRF_FLAG to Y; null and empty both count as not released.
    db::Query q(ses().Con1,
                QStringLiteral("SELECT PAR_CODE, PAR_NAME, to_char(INTRODATE, 'dd-mm-yyyy'), ITAXNO, BRANCHIND, LOGIN_USERID "
                               "FROM %1 WHERE nullif(TRF_FLAG, '') IS NULL")
                    .arg(tbl("PARTYMST_PENDING")));
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 6; ++i) r << q.text(i);
        rows << r;
    }
    return rows;
}

const QStringList& releasedColumns() {
    // The same list names the target columns and, position by position, the source columns of the
    // copy, so a name added here has to exist in both tables.
    static const QStringList c{
        "PAR_CODE", "PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4", "GURANTOR", "CONTGENREQ", "MEMBER", "SHORTNM",
        "GROUPCODE", "ITAXNO", "GROUPCLIENT", "DPACCOUNTNO", "DPCODE", "DPTYPE", "ORDERCONF", "MOBILENOS", "MARGIN",
        "GROUPLEVEL1", "MARGINACCOUNT", "INTRODATE", "EMAILNO", "CONFIRMATIONMODE", "BANKACNO1", "BANKNAME1", "BANKADD11",
        "BANKADD12", "INTROBY", "PHNOS", "REMARKS", "EXPFLAG", "EXPFLAGBSE", "OPERATOR", "DEALER", "PINCODE", "CITY", "STATE",
        "COUNTRY", "ACSTATUS", "FOSTAX", "FODAILYDIFFCODE", "FODAILYMARGINCODE", "FOMARGINAPPLIED", "ACSTATUSDATE",
        "BROKUPTODEC", "BRANCHIND", "PENALITY", "FOSLABID", "FONSETAX", "MARGINTYPE", "BROKSLABID", "FDMARGINCODE", "STKVAR",
        "FOACTIVEFLAG", "CATG", "STAMPDUTYAPPLIED", "FOMARGIN", "FOLINKCODE", "FOCONTGEN", "PENREQUIRED", "PENMIN", "PENPER",
        "PENLATEMIN", "TURNBROKMIN", "TURNBROKPER", "WEBEXPORTCLIENT", "TURNTAXPER", "TURNTAXPER_BSE", "TURNTAXPERFO",
        "FOINTROCOMM", "INTROCOMM", "PAYOUTPREF", "BSELINKCODE", "BENFCODE", "CONTRACT_TYPE", "DEMINPCR", "SEBI_REGNO", "CPCODE",
        "STPDECIMAL", "STPEXPORTREQ", "MAPIN", "CUST_STTYN", "COMLINKCODE", "INTROBY2", "INTROPER", "INTRODL",
        "STTCALCULATIONYN", "OPTION_TAX_PER", "BROK_STRIKEPREM", "SUBBRANCHIND", "POAFLAG", "DEMCHARGES", "DEMCHRGBUY",
        "DEMAPPLIED", "STAMPDUTYPER", "STAMPDUTYPER_DELV", "FOSTAMPDUTYPER", "DOB", "CAPBROKUPTODEC", "FOBROKFLAG",
        "MOVETOFOLDERS", "BROKERNAME", "CONFIRMATION", "DELVBILLPRINT", "DIFFBILL", "NETPOS", "FINLGR", "OP_BAL", "FOSTT"};
    return c;
}

void releasePendingClients(const QStringList& codes) {
    // A release opens clients in the master: the right to add them, as the Client Master asks it.
    if (!clients::loadClientRights().mayAdd())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("You are Not Allowed to Open New Clients"));
    const auto& con = ses().Con1;
    // Clashes are collected over all codes first, so one refusal names them all instead of
    // stopping at the first.
    QStringList clashes;
    for (const QString& code : codes)
        if (db::exists(con, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(tbl("PARTYMST")), {code})) clashes << code;
    if (!clashes.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Already in the Client Master: %1. Untick them, then release.").arg(clashes.join(QStringLiteral(", "))));
    // The pending entry was never checked as the Client Master checks a save.
    for (const QString& code : codes)
        common::checkClientEmail(
            code, db::scalar(con, QStringLiteral("SELECT EMAILNO FROM %1 WHERE PAR_CODE = ? AND nullif(TRF_FLAG, '') IS NULL LIMIT 1")
                                      .arg(tbl("PARTYMST_PENDING")),
                             {code}));
    QStringList selected;
    // Two positions take the constant 'Y' in place of the column, which keeps the select list in
    // step with the insert list.
    for (const QString& c : releasedColumns())
        selected << (c == QLatin1String("STTCALCULATIONYN") || c == QLatin1String("FOSTT") ? QStringLiteral("'Y'") : c);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE PAR_CODE = ? AND nullif(TRF_FLAG, '') IS NULL")
                               .arg(tbl("PARTYMST"), releasedColumns().join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")),
                                    tbl("PARTYMST_PENDING"));
    db::Transaction tx(con);
    for (const QString& code : codes) {
        // A code with no unreleased row copies nothing and gets no log entry. This also covers a
        // code given twice: for A1, A1 the first pass inserts the row and sets its flag, and the
        // second finds no unreleased row and inserts none.
        if (db::execute(con, insert, {code}) > 0) logClientRow(code, QStringLiteral("ADD"));
        // The flag is set after the copy, because the copy selects only rows where it is still
        // empty.
        db::execute(con, QStringLiteral("UPDATE %1 SET TRF_FLAG = 'Y' WHERE PAR_CODE = ?").arg(tbl("PARTYMST_PENDING")), {code});
    }
    tx.commit();
}

}  // namespace satellites
