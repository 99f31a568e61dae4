#include "reports/ledgers/client_ledger.h"

#include <QHash>

#include "common/session.h"
#include "platform/db/db.h"
#include "reports/ledgers/financial_ledger.h"
#include "reports/queries/query_clauses.h"

namespace ledgers {

namespace {

using reports::Sql;
using reports::tab;

// The client ledger's Selection list: the financial ledger report's types without "Exclude BSE",
// with "FO Bill Only" last.
const QList<ReportType>& selections() {
    static const QList<ReportType> list = [] {
        QList<ReportType> l;
        for (const ReportType& t : reportTypes())
            if (QLatin1String(t.code) != QLatin1String("EXCL_BSE")) l << t;
        l << ReportType{"FO Bill Only", "FOBILL"};
        return l;
    }();
    return list;
}

// The settlement's first letter, a missing settlement read as NFO's 'F' (as the print reads it).
QString settlementLetterIs(char letter) {
    return QStringLiteral("left(coalesce(nullif(e.SETTNO, ''), 'F'), 1) = '%1'").arg(QLatin1Char(letter));
}

// The entries each class keeps (e is the entry); "All", "CAPONLY" and unknown codes keep all.
// The SLB margin posting's entries count as margin entries wherever the F&O ones do.
QString classCondition(const QString& code) {
    static const QHash<QString, QString> conditions = {
        {"FOEXCL", "NOT (coalesce(e.TRN_FLAG, '') = 'S' AND coalesce(e.TRN_TYPE, '') = 'F') "
                   "AND coalesce(e.BILLNO, '') NOT IN ('F&OMarg', 'SLBMarg', 'FSTT')"},
        {"FOALL", "(e.TRN_FLAG = 'F' OR e.TRN_TYPE = 'F' OR e.BILLNO = 'F&OMarg' OR e.SCRIPCD = 'F&OVOU' "
                  "OR starts_with(e.SETTNO, 'F'))"},
        {"VOUALL", "e.TRN_TYPE = 'V'"},
        {"BANKALL", "e.TRN_TYPE = 'V' AND (starts_with(e.BILLNO, 'BPV') OR starts_with(e.BILLNO, 'BRV'))"},
        {"BANKPAY", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BPV')"},
        {"BANKREC", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BRV')"},
        {"FUTALL", "(starts_with(e.BILLNO, 'FDLY') OR starts_with(e.BILLNO, 'FEXP'))"},
        {"OPTALL", "(starts_with(e.BILLNO, 'OPT') OR starts_with(e.BILLNO, 'OPEXP'))"},
        {"COMBILL", "starts_with(e.BILLNO, 'DLV')"},
        {"JV", "starts_with(e.BILLNO, 'JV')"},
        {"DEBIT", "e.DEBIT <> 0"},
        {"CREDIT", "e.CREDIT <> 0"},
        {"AUCT", "starts_with(e.BILLNO, 'AU')"},
        {"SQR", "starts_with(e.BILLNO, 'SQ')"},
        {"MTM", "starts_with(e.BILLNO, 'FDLY')"},
        {"EXP", "starts_with(e.BILLNO, 'FEXP')"},
        {"MGN", "(e.BILLNO IN ('F&OMarg', 'SLBMarg') OR e.BILLNO IS NULL)"},
        {"STTNSE", "e.BILLNO = 'STT'"},
        {"STTFO", "(e.BILLNO = 'FSTT' OR e.NARR LIKE '%FOSTT%')"},
        {"STTBSE", "e.BILLNO = 'STTBSE'"},
        {"OTHCHRG", "e.SCRIPCD = 'F&OSTM'"},
        {"FOBILL", "(e.TRN_FLAG = 'F' OR e.TRN_TYPE = 'F' OR e.BILLNO = 'F&OMarg' OR starts_with(e.BILLNO, 'FDLY') "
                   "OR starts_with(e.BILLNO, 'FEXP') OR starts_with(e.BILLNO, 'OPTDLY') OR starts_with(e.BILLNO, 'OPEXP')) "
                   "AND e.NARR NOT LIKE '%FOSTT%'"},
        {"NFO", settlementLetterIs('F')},
        {"BFO", settlementLetterIs('X')},
    };
    return conditions.value(code);
}

// The margin entries left out: by the "Exclude F&OMT Entry" switch only the F&OMT vouchers,
// whatever Show Margin says; else, with Show Margin clear, every margin entry (and in the full
// opening the MG13 bills too).
void marginFilter(Sql& sql, const ClientLedgerChoice& c, bool fullOpening) {
    if (c.excludeMtmEntry) {
        sql.where(QStringLiteral("coalesce(e.SCRIPCD, 'A') || coalesce(e.TRN_TYPE, 'A') <> 'F&OMTV'"));
    } else if (!c.showMargin) {
        sql.where(QStringLiteral("coalesce(e.SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT', 'SLBMAR')"));
        if (fullOpening) sql.where(QStringLiteral("coalesce(e.BILLNO, '') <> 'MG13'"));
    }
}

void optionMtmFilter(Sql& sql, const ClientLedgerChoice& c) {
    if (c.ignoreOptionMtm) sql.where(QStringLiteral("coalesce(left(e.BILLNO, 6), '') <> 'OPTMTM'"));
}

// The cheque number when the entry has one (empty and '0' are none), else the bill number.
const char* const kBillNo = "coalesce(nullif(nullif(btrim(e.CHQNO), ''), '0'), e.BILLNO)";

QString orderClause(const ClientLedgerChoice& c) {
    const QString dir = c.direction == QLatin1String("Asc") ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    if (c.orderBy == QLatin1String("Date")) return QStringLiteral(" ORDER BY e.WDATE, e.TR_DATE, e.ROWID");
    if (c.orderBy == QLatin1String("Narration")) return QStringLiteral(" ORDER BY e.NARR COLLATE \"C\", e.ROWID");
    if (c.orderBy == QLatin1String("Bill No"))
        return QStringLiteral(" ORDER BY %1 COLLATE \"C\", e.ROWID").arg(QLatin1String(kBillNo));
    if (c.orderBy == QLatin1String("Value Date")) return QStringLiteral(" ORDER BY e.VALUE_DATE, e.ROWID");
    if (c.orderBy == QLatin1String("Debit")) return QStringLiteral(" ORDER BY coalesce(e.DEBIT, 0)%1, e.ROWID").arg(dir);
    if (c.orderBy == QLatin1String("Credit")) return QStringLiteral(" ORDER BY coalesce(e.CREDIT, 0)%1, e.ROWID").arg(dir);
    return QStringLiteral(" ORDER BY e.ROWID");
}

db::Decimal decimalOf(const QVariant& v) { return db::decimalFromText(v.toString()); }

}  // namespace

const QStringList& clientSelections() {
    static const QStringList captions = captionsOf(selections());
    return captions;
}

QString clientSelectionCode(const QString& caption) { return codeOf(selections(), caption); }

std::optional<common::SqlStatement> clientOpeningStatement(const ClientLedgerChoice& c) {
    if (c.ignoreOpening) return std::nullopt;
    const QString& code = c.selection;
    Sql sql;
    if (code == QLatin1String("NFO") || code == QLatin1String("BFO")) {
        // The segment's entries before the period (the stored opening entries left out) plus the
        // segment's opening balance kept on the account.
        sql.add(QStringLiteral("SELECT coalesce((SELECT sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)) FROM %1 e "
                               "WHERE e.PARTY_CD = ? AND e.WDATE < ?::date AND coalesce(left(e.NARR, 3), '') <> 'Op.'")
                    .arg(tab("PARTYTRN")),
                {c.client, c.from});
        sql.where(classCondition(code));
        marginFilter(sql, c, false);
        optionMtmFilter(sql, c);
        sql.add(QStringLiteral("), 0) + coalesce((SELECT %1 FROM %2 WHERE PAR_CODE = ?), 0)")
                    .arg(code == QLatin1String("NFO") ? QStringLiteral("DSEOPBAL") : QStringLiteral("BSEFOOPBAL"),
                         tab("PARTYMST")),
                {c.client});
        return sql.statement();
    }
    const bool full = code.isEmpty() || code == QLatin1String("All");
    if (!full && code != QLatin1String("FOEXCL")) return std::nullopt;
    // Every entry before the period, opening entries included; Exclude F&O narrows it by its class.
    sql.add(QStringLiteral("SELECT sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)) FROM %1 e "
                           "WHERE e.PARTY_CD = ? AND e.WDATE < ?::date")
                .arg(tab("PARTYTRN")),
            {c.client, c.from});
    if (!full) sql.where(classCondition(code));
    marginFilter(sql, c, true);
    optionMtmFilter(sql, c);
    return sql.statement();
}

common::SqlStatement clientEntriesStatement(const ClientLedgerChoice& c) {
    Sql sql;
    const QString dateColumn = c.realDateBasis ? QStringLiteral("e.REALDATE") : QStringLiteral("e.WDATE");
    sql.add(QStringLiteral("SELECT e.WDATE, e.NARR, %1 AS BILLNO, e.VALUE_DATE, coalesce(e.DEBIT, 0) AS DEBIT, "
                           "coalesce(e.CREDIT, 0) AS CREDIT, e.REALDATE, e.TRN_TYPE, e.ROWID, e.SETTNO, e.SEGMENT "
                           "FROM %2 e WHERE e.PARTY_CD = ? AND %3 BETWEEN ?::date AND ?::date "
                           "AND coalesce(e.NARR, '') NOT LIKE 'Op.Bal%'")
                .arg(QLatin1String(kBillNo), tab("PARTYTRN"), dateColumn),
            {c.client, c.from, c.to});
    if (!c.includeZero) sql.where(QStringLiteral("coalesce(e.DEBIT, 0) + coalesce(e.CREDIT, 0) <> 0"));
    sql.equalIfGiven(QStringLiteral("e.SETTNO"), c.settlement);
    const QString condition = classCondition(c.selection);
    if (!condition.isEmpty()) sql.where(condition);
    marginFilter(sql, c, false);
    optionMtmFilter(sql, c);
    sql.add(orderClause(c));
    return sql.statement();
}

bool openableEntry(const QString& trnType, const QString& billNo) {
    if (trnType == QLatin1String("V")) return true;
    for (const char* prefix : {"FDLY", "FEXP", "OPTDLY", "OPEXP", "OPTEXAS", "DLV", "FSTT", "NFO"})
        if (billNo.startsWith(QLatin1String(prefix))) return true;
    return false;
}

ClientLedger buildClientLedger(const ClientLedgerChoice& c) {
    const QSqlDatabase& con = common::session().Con1;
    ClientLedger l;
    if (const auto opening = clientOpeningStatement(c)) l.opening = decimalOf(db::scalar(con, opening->sql, opening->args));
    db::Decimal balance = l.opening;
    const common::SqlStatement entries = clientEntriesStatement(c);
    db::Query q(con, entries.sql, entries.args);
    while (q.next()) {
        ClientLedgerRow r;
        r.date = q.date("WDATE");
        r.narration = q.text("NARR");
        r.statementBillNo = q.text("BILLNO");
        r.billNo = r.statementBillNo;
        if (c.penaltyPosting && r.billNo.startsWith(QLatin1String("PEN"))) {
            r.narration = QStringLiteral("Settlement Posting-Auction-") + r.date.toString(QStringLiteral("dd-MM-yyyy"));
            r.billNo = QStringLiteral("DLV1-") + r.date.toString(QStringLiteral("ddMM"));
        }
        r.valueDate = q.date("VALUE_DATE");
        r.debit = q.dec("DEBIT");
        r.credit = q.dec("CREDIT");
        balance += r.credit - r.debit;
        l.totalCredit += r.credit;
        l.totalDebit += r.debit;
        r.net = db::roundHalfEven(balance, 2);
        r.realised = !q.isNull("REALDATE");
        r.trnType = q.text("TRN_TYPE");
        r.openable = openableEntry(r.trnType, r.statementBillNo);
        r.settlement = q.text("SETTNO");
        r.segment = q.text("SEGMENT");
        r.rowId = q.integer("ROWID");
        l.rows << r;
    }
    l.netBalance = db::roundHalfEven(balance, 2);
    // The MTM and daily-margin accounts' balances up to the period's end.
    db::Query acc(con, QStringLiteral("SELECT FODAILYDIFFCODE, FODAILYMARGINCODE FROM %1 WHERE PAR_CODE = ?").arg(tab("PARTYMST")),
                  {c.client});
    db::Decimal mtm, margin;
    if (acc.next()) {
        const QString from = c.from.toString(QStringLiteral("dd-MM-yyyy"));
        const QString to = c.to.toString(QStringLiteral("dd-MM-yyyy"));
        if (!acc.isNull(0)) {
            mtm = common::GetLedgerBalance(acc.text(0), from, to);
            l.mtmBalance = db::decimalToText(mtm, 2);
        }
        if (!acc.isNull(1)) {
            margin = common::GetLedgerBalance(acc.text(1), from, to);
            l.marginBalance = db::decimalToText(margin, 2);
        }
    }
    l.closing = db::roundHalfEven(margin + balance + mtm, 2);
    return l;
}

DrillKind drillKind(const QString& billNo) {
    for (const char* prefix : {"BRV", "BPV", "CPV", "CRV", "JV"})
        if (billNo.startsWith(QLatin1String(prefix))) return DrillKind::Voucher;
    for (const char* prefix : {"FEXP", "FDLY", "OPTDLY", "OPEXP", "OPTEXAS"})
        if (billNo.startsWith(QLatin1String(prefix))) return DrillKind::Bill;
    if (billNo.startsWith(QLatin1String("DLV"))) return DrillKind::CombinedBill;
    if (billNo == QLatin1String("FSTT")) return DrillKind::Stt;
    if (billNo.startsWith(QLatin1String("NFO"))) return DrillKind::NfoBill;
    return DrillKind::None;
}

QString entryExchange(const QString& segment, const QString& settlement) {
    static const QStringList exchanges = {"NFO", "BFO", "MFO", "SLB", "BSLB", "DEBT"};
    if (exchanges.contains(segment)) return segment;
    const QString letter = settlement.left(1);
    if (letter == QLatin1String("X")) return QStringLiteral("BFO");
    if (letter == QLatin1String("Y")) return QStringLiteral("MFO");
    if (letter == QLatin1String("T")) return QStringLiteral("SLB");
    return QStringLiteral("NFO");
}

DrillEntry drillEntry(const QString& rowKey) {
    DrillEntry d;
    bool ok = false;
    const qint64 key = rowKey.toLongLong(&ok);
    if (!ok) return d;
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT BILLNO, SETTNO, CONTROLNO, SEGMENT FROM %1 WHERE ROWID = ?").arg(tab("PARTYTRN")), {key});
    if (!q.next()) return d;
    d.billNo = q.text(0);
    d.settlement = q.text(1);
    d.controlNo = q.integer(2);
    d.exchange = entryExchange(q.text(3), d.settlement);
    d.kind = drillKind(d.billNo);
    return d;
}

bool inspSwitch(const QString& name) {
    return db::exists(common::session().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE COLUMNLIST = ? AND HIDE = 'Y'").arg(tab("INSP_PARA")),
                      {name});
}

ClientLedgerSetup clientLedgerSetup() {
    const QSqlDatabase& con = common::session().Con1;
    ClientLedgerSetup s;
    db::Query q(con, QStringLiteral("SELECT p1.FINYRFROM, p1.FINYRTO, coalesce(p2.VALDATEINFIN, 'Y') FROM %1 p1, %2 p2 LIMIT 1")
                         .arg(tab("PARA"), tab("PARAMETERS")));
    if (q.next()) {
        s.from = q.date(0);
        s.to = q.date(1);
        s.showValueDate = q.text(2) != QLatin1String("N");
    }
    db::Query settlements(con, QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO IS NOT NULL").arg(tab("SETTFILE")));
    while (settlements.next()) s.settlements << settlements.text(0);
    s.voucherListOff = inspSwitch(QStringLiteral("Financial Voucher List"));
    s.penaltyPosting = inspSwitch(QStringLiteral("Penality Posting"));
    s.excludeMtmEntry = inspSwitch(QStringLiteral("Exclude F&OMT Entry"));
    return s;
}

QString accountPhone(const QString& client) {
    return db::scalar(common::session().Con1,
                      QStringLiteral("SELECT coalesce(MOBILENOS, PHNOS) FROM %1 WHERE PAR_CODE = ?").arg(tab("PARTYMST")), {client})
        .toString();
}

QString lastMargin(const QString& client) {
    const QVariant v = db::scalar(common::session().Con1,
                                  QStringLiteral("SELECT MARGIN + MTMVALUE FROM %1 WHERE CLIENTCD = ? "
                                                 "AND WDATE = (SELECT max(WDATE) FROM %1)")
                                      .arg(tab("FOMARGIN")),
                                  {client});
    return !v.isValid() || v.isNull() ? QStringLiteral("0.00") : v.toString();
}

}  // namespace ledgers
