// The financial ledger of a period: opening rows per account, then the period's entries.
#include <QHash>
#include <optional>

#include "common/session.h"
#include "platform/db/db.h"
#include "reports/queries/query_clauses.h"
#include "reports/queries/report_queries.h"

namespace reports {

namespace {

// The entry classes of the ledger windows and the entries each keeps (e is the entry). Codes
// not listed ("All", "CAPONLY", "FOBILL", ...) keep every entry. The margin entries are those of
// the F&O and the SLB margin postings.
QString classCondition(const QString& code) {
    static const QHash<QString, QString> conditions = {
        {"FOEXCL", "NOT (coalesce(e.TRN_FLAG, '') = 'S' AND coalesce(e.TRN_TYPE, '') = 'F') "
                   "AND coalesce(e.BILLNO, '') NOT IN ('F&OMarg', 'SLBMarg', 'FSTT')"},
        {"FOALL", "(e.TRN_FLAG = 'F' OR e.TRN_TYPE = 'F')"},
        {"VOUALL", "e.TRN_TYPE = 'V'"},
        {"BANKALL", "e.TRN_TYPE = 'V' AND (starts_with(e.BILLNO, 'BPV') OR starts_with(e.BILLNO, 'BRV'))"},
        {"BANKPAY", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BPV')"},
        {"BANKREC", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BRV')"},
        {"FUTALL", "(starts_with(e.BILLNO, 'FDLY') OR starts_with(e.BILLNO, 'FEXP'))"},
        {"OPTALL", "(starts_with(e.BILLNO, 'OPT') OR starts_with(e.BILLNO, 'OPEXP'))"},
        {"COMBILL", "starts_with(e.BILLNO, 'DLV')"},
        {"JV", "starts_with(e.BILLNO, 'JV')"},
        {"DEBIT", "coalesce(e.DEBIT, 0) <> 0"},
        {"CREDIT", "coalesce(e.CREDIT, 0) <> 0"},
        {"AUCT", "starts_with(e.BILLNO, 'AU')"},
        {"SQR", "starts_with(e.BILLNO, 'SQ')"},
        {"MTM", "starts_with(e.BILLNO, 'FDLY')"},
        {"EXP", "starts_with(e.BILLNO, 'FEXP')"},
        {"MGN", "(e.BILLNO IN ('F&OMarg', 'SLBMarg') OR e.BILLNO IS NULL)"},
        {"STTNSE", "e.BILLNO = 'STT'"},
        {"STTBSE", "e.BILLNO = 'STTBSE'"},
        {"STTFO", "e.BILLNO = 'FSTT'"},
        {"NFO", "left(coalesce(nullif(e.SETTNO, ''), 'F'), 1) = 'F'"},
        {"BFO", "left(coalesce(nullif(e.SETTNO, ''), 'F'), 1) = 'X'"},
        {"OTHCHRG", "starts_with(e.NARR, 'Other Charges')"},
        {"EXCL_BSE", "left(coalesce(e.SETTNO, ''), 1) <> 'B' AND coalesce(e.BILLNO, '') <> 'BSE-STT'"},
    };
    return conditions.value(code);
}

struct LedgerFilters {
    QString from, to, party, branch, subBranch, group, subGroup, groupClient;
    bool activeOnly, showMargin, includeOptionMtm;
};

void accountFilters(Sql& sql, const LedgerFilters& f) {
    sql.equalIfGiven(QStringLiteral("m.PAR_CODE"), f.party)
        .equalIfGiven(QStringLiteral("m.BRANCHIND"), f.branch)
        .equalIfGiven(QStringLiteral("m.SUBBRANCHIND"), f.subBranch)
        .equalIfGiven(QStringLiteral("m.GROUPCODE"), f.group)
        // An account holds its sub-group's description in GROUPLEVEL1 (GROUPMAST numbers it).
        .equalIfGiven(QStringLiteral("m.GROUPLEVEL1"), f.subGroup)
        .equalIfGiven(QStringLiteral("m.GROUPCLIENT"), f.groupClient)
        .pickedClients(QStringLiteral("m.PAR_CODE"));
}

void entryFilters(Sql& sql, const LedgerFilters& f) {
    if (!f.showMargin) sql.where(QStringLiteral("coalesce(e.SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT', 'SLBMAR')"));
    if (!f.includeOptionMtm) sql.where(QStringLiteral("NOT starts_with(coalesce(e.BILLNO, ''), 'OPTMTM')"));
    if (f.activeOnly)
        sql.where(QStringLiteral("EXISTS (SELECT 1 FROM %1 a WHERE a.PARTY_CODE = e.PARTY_CD AND a.BDATE BETWEEN %2 AND %2)")
                      .arg(tab("BALANCEFILE"), QLatin1String(kDate)),
                  {f.from, f.to});
}

// The account columns of a row, between the footer and the amounts.
const char* const kAddress =
    "concat(m.PAR_ADD1, ' ', m.PAR_ADD2) AS ADD1, concat(m.PAR_ADD3, ' ', m.PAR_ADD4) AS ADD2, m.PHNOS AS PHNOS";
const char* const kAccountGroup = " GROUP BY m.PAR_ADD1, m.PAR_ADD2, m.PAR_ADD3, m.PAR_ADD4, m.PHNOS, m.PAR_NAME, m.PAR_CODE, m.ITAXNO";

// How the statement is shaped: for the ledger windows, sorted in print order, or sorted in print
// order without the footer and the account's columns, which the reader adds per account (accounts
// are then known to have one PARTYMST row each).
enum class Shape { Plain, PrintOrder, AccountsApart };

// The footer and the account's columns of a row: those before the entry's columns (with the comma
// after them), those after them (with the comma before them), the grouping of an opening row and
// the values bound in them.
struct AccountColumns {
    QString head, tail, group;
    QVariantList args;
};
AccountColumns accountColumns(Shape shape, const QString& footer) {
    if (shape == Shape::AccountsApart)
        return {QString(), QString(), QStringLiteral(" GROUP BY m.PAR_CODE"), {}};
    return {QStringLiteral("?::text AS ReportMsg, ") + QLatin1String(kAddress) + QStringLiteral(", "),
            QStringLiteral(", m.PAR_NAME AS par_name, m.ITAXNO AS itaxno"), QLatin1String(kAccountGroup), {footer}};
}

// The columns of a row, each an expression.
struct RowColumns {
    QString wdate, narr, billNo, trnFlag, party, debit, credit, total, ord;
};

// A row's columns as the ledger windows read them, then `tail` and, in print order, ORD; or, for
// the reader that adds the account's columns itself, the sort keys first, in the order they
// sort: the server sorting millions of entries then finds the keys at the front of each row
// instead of stepping over the texts before them. That reader is sent TRN_FLAG and Total only
// where they are given (not empty).
QString rowColumns(const RowColumns& c, Shape shape, const QString& tail = QString()) {
    const auto as = [](const QString& expression, const char* name) { return expression + QStringLiteral(" AS ") + QLatin1String(name); };
    if (shape == Shape::AccountsApart) {
        QStringList columns{as(c.party, "party_cd"), as(c.wdate, "WDATE"), as(c.ord, "ORD"),  as(c.billNo, "BILLNO"),
                            as(c.debit, "debit"),    as(c.credit, "CREDIT"), as(c.narr, "NARR")};
        if (!c.trnFlag.isEmpty()) columns << as(c.trnFlag, "TRN_FLAG");
        if (!c.total.isEmpty()) columns << as(c.total, "Total");
        return columns.join(QStringLiteral(", "));
    }
    const QStringList columns{as(c.wdate, "WDATE"),   as(c.narr, "NARR"),   as(c.billNo, "BILLNO"), as(c.trnFlag, "TRN_FLAG"),
                              as(c.party, "party_cd"), as(c.debit, "debit"), as(c.credit, "CREDIT"), as(c.total, "Total")};
    return columns.join(QStringLiteral(", ")) + tail + (shape == Shape::Plain ? QString() : QStringLiteral(", ") + as(c.ord, "ORD"));
}

// Which of the columns TRN_FLAG and Total the reader that adds the account's columns is sent.
struct Sent {
    bool flag = true, total = true;
};
RowColumns sentOf(RowColumns c, const Sent& sent) {
    if (!sent.flag) c.trnFlag.clear();
    if (!sent.total) c.total.clear();
    return c;
}

// An opening row per account from the amount expression summed over the group. Its columns have
// the entries' types, so that the parts of the statement join as one list the server can merge.
void openingHead(Sql& sql, const AccountColumns& account, const QString& from, const QString& amount, Shape shape, const Sent& sent) {
    const RowColumns c = sentOf({QLatin1String(kDate),
                                 QStringLiteral("'***Opening Balance'::varchar"),
                                 QStringLiteral("NULL::text"),
                                 QStringLiteral("NULL::varchar"),
                                 QStringLiteral("m.PAR_CODE"),
                                 QStringLiteral("CASE WHEN %1 < 0 THEN -%1 ELSE 0 END").arg(amount),
                                 QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(amount),
                                 amount,
                                 QStringLiteral("0")},
                                sent);
    sql.add((shape != Shape::Plain ? QStringLiteral("(SELECT ") : QStringLiteral("SELECT ")) + account.head + rowColumns(c, shape, account.tail),
            account.args + QVariantList{from});
}

// Closes a part of the statement in print order: each part comes sorted, so the server merges
// the parts instead of sorting all the rows again.
void partInPrintOrder(Sql& sql, bool printOrder) {
    if (printOrder) sql.add(QStringLiteral(" ORDER BY %1)").arg(QLatin1String(kLedgerPrintOrder)));
}

QString ledgerFooter() {
    return db::scalar(common::session().Con1,
                      QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = 'Financial Ledger' LIMIT 1").arg(tab("REPORTMSGFO")))
        .toString();
}

SqlStatement ledgerQuery(const QString& settlement, const QString& entryClass, const LedgerFilters& f, const QString& openingBalance,
                         Shape shape, bool withFlag = true) {
    const QString& fromDate = f.from;
    const QString& toDate = f.to;
    const bool printOrder = shape != Shape::Plain;
    const QString footer = shape == Shape::AccountsApart ? QString() : ledgerFooter();
    const AccountColumns account = accountColumns(shape, footer);
    const bool opening = openingBalance.isEmpty() || openingBalance == QLatin1String("Y");
    const bool exchangeOpening = opening && (entryClass == QLatin1String("NFO") || entryClass == QLatin1String("BFO"));
    const bool generalOpening = opening && (entryClass.isEmpty() || entryClass == QLatin1String("All") ||
                                            entryClass == QLatin1String("All Entries") || entryClass == QLatin1String("FOEXCL"));
    const QString condition = classCondition(entryClass);
    // The reader that adds the account's columns works each row's Total out as its CREDIT less
    // its debit: the text the server gives every entry's Total and, where not zero, an opening
    // balance's. A zero opening balance (the exchanges' openings print one) keeps the places of
    // its sum, so that Total is sent there.
    const Sent sent = shape == Shape::AccountsApart ? Sent{withFlag, exchangeOpening} : Sent{};
    // In print order (a whole period's ledger), the entries' date filters compare days the server
    // worked out once from the texts, not to_date of the texts again for every entry.
    const QString day = printOrder ? QStringLiteral("?::date") : QLatin1String(kDate);
    const auto dayOf = [&](const QString& text) {
        return printOrder ? db::scalar(common::session().Con1, QStringLiteral("SELECT %1").arg(QLatin1String(kDate)), {text})
                          : QVariant(text);
    };
    const QVariant from = dayOf(fromDate), to = dayOf(toDate);
    Sql sql;
    if (exchangeOpening) {
        // The exchange's entries before the period (no stored opening entries) plus the stored
        // opening balance of the exchange; every account gets its row.
        const bool nfo = entryClass == QLatin1String("NFO");
        openingHead(sql, account, fromDate, QStringLiteral("sum(o.AMT)"), shape, sent);
        sql.add(QStringLiteral(" FROM (SELECT e.PARTY_CD, sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)) AS AMT "
                               "FROM %1 e JOIN %2 m ON m.PAR_CODE = e.PARTY_CD WHERE e.WDATE < %3 AND %4 "
                               "AND coalesce(left(e.NARR, 3), '') <> 'Op.' AND coalesce(m.FINLGR, 'Y') = 'Y'")
                    .arg(tab("PARTYTRN"), tab("PARTYMST"), day, condition),
                {from});
        accountFilters(sql, f);
        entryFilters(sql, f);
        sql.add(QStringLiteral(" GROUP BY e.PARTY_CD UNION ALL SELECT m.PAR_CODE, coalesce(m.%1, 0) FROM %2 m "
                               "WHERE m.PAR_CODE IS NOT NULL AND coalesce(m.FINLGR, 'Y') = 'Y'")
                    .arg(nfo ? QStringLiteral("DSEOPBAL") : QStringLiteral("BSEFOOPBAL"), tab("PARTYMST")));
        accountFilters(sql, f);
        sql.add(QStringLiteral(") o JOIN %1 m ON m.PAR_CODE = o.PARTY_CD").arg(tab("PARTYMST")));
        sql.add(account.group);
        partInPrintOrder(sql, printOrder);
        sql.add(QStringLiteral(" UNION ALL "));
    } else if (generalOpening) {
        const QString amount = QStringLiteral("sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0))");
        openingHead(sql, account, fromDate, amount, shape, sent);
        sql.add(QStringLiteral(" FROM %1 e JOIN %2 m ON m.PAR_CODE = e.PARTY_CD WHERE e.WDATE < %3 AND coalesce(m.FINLGR, 'Y') = 'Y'")
                    .arg(tab("PARTYTRN"), tab("PARTYMST"), day),
                {from});
        accountFilters(sql, f);
        entryFilters(sql, f);
        if (!condition.isEmpty()) sql.where(condition);
        sql.add(account.group + QStringLiteral(" HAVING %1 <> 0").arg(amount));
        partInPrintOrder(sql, printOrder);
        sql.add(QStringLiteral(" UNION ALL "));
    }
    const QString billNo = QStringLiteral("coalesce(nullif(nullif(btrim(e.CHQNO), ''), '0'), e.BILLNO)");
    const RowColumns entry{QStringLiteral("e.WDATE"), QStringLiteral("e.NARR"), billNo, QStringLiteral("e.TRN_FLAG"),
                           QStringLiteral("e.PARTY_CD"), QStringLiteral("coalesce(e.DEBIT, 0)"), QStringLiteral("coalesce(e.CREDIT, 0)"),
                           QStringLiteral("coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)"),
                           // An entry that reads as an opening row sorts as one, as it always did.
                           QStringLiteral("CASE WHEN e.NARR = '***Opening Balance' AND %1 IS NULL THEN 0 ELSE 1 END").arg(billNo)};
    const QString period = QStringLiteral(" WHERE e.WDATE BETWEEN %1 AND %1 AND coalesce(e.TRN_FLAG, '') <> 'X'").arg(day);
    if (shape == Shape::AccountsApart) {
        // The entries of the accounts the filters keep, without the account's columns, and
        // without their Total, which is their CREDIT less their debit: the reader works it out
        // from those (LedgerInParts), so that the server's one process sending millions of rows
        // neither carries it through the sort nor writes it out.
        RowColumns narrow = sentOf(entry, sent);
        if (sent.total) narrow.total = QStringLiteral("NULL::numeric");
        sql.add(QStringLiteral("(SELECT %1 FROM %2 e%3").arg(rowColumns(narrow, shape), tab("PARTYTRN"), period), {from, to});
        sql.equalIfGiven(QStringLiteral("e.SETTNO"), settlement);
        entryFilters(sql, f);
        if (!condition.isEmpty()) sql.where(condition);
        // Without account filters the reader's join with the accounts leaves out the entries of
        // codes no account has: the server then sorts the entries as they come, with no join.
        Sql filters;
        accountFilters(filters, f);
        if (!filters.text().isEmpty()) {
            sql.add(QStringLiteral(" AND e.PARTY_CD IN (SELECT m.PAR_CODE FROM %1 m WHERE m.PAR_CODE IS NOT NULL").arg(tab("PARTYMST")));
            accountFilters(sql, f);
            sql.add(QStringLiteral(")"));
        }
        partInPrintOrder(sql, printOrder);
        return sql.statement();
    }
    if (printOrder) {
        // The entries are sorted on their own, narrow, and joined with their accounts only then,
        // so that the wide rows are made once, in order, and not carried through the sort. The
        // account's columns are made once per account: OFFSET 0 keeps the planner from working
        // the address texts out again for every entry.
        sql.add(QStringLiteral("(SELECT ?::text AS ReportMsg, m.ADD1, m.ADD2, m.PHNOS, e.WDATE, e.NARR, e.BILLNO, e.TRN_FLAG, e.party_cd, "
                               "e.debit, e.CREDIT, e.Total, m.par_name, m.itaxno, e.ORD FROM (SELECT %1 FROM %2 e%3")
                    .arg(rowColumns(entry, shape), tab("PARTYTRN"), period),
                {footer, from, to});
        sql.equalIfGiven(QStringLiteral("e.SETTNO"), settlement);
        entryFilters(sql, f);
        if (!condition.isEmpty()) sql.where(condition);
        sql.add(QStringLiteral(" ORDER BY %1) e JOIN (SELECT m.PAR_CODE, m.PAR_NAME AS par_name, m.ITAXNO AS itaxno, %2 FROM %3 m "
                               "WHERE m.PAR_CODE IS NOT NULL")
                    .arg(QLatin1String(kLedgerPrintOrder), QLatin1String(kAddress), tab("PARTYMST")));
        accountFilters(sql, f);
        sql.add(QStringLiteral(" OFFSET 0) m ON m.PAR_CODE = e.party_cd"));
        partInPrintOrder(sql, printOrder);
        return sql.statement();
    }
    sql.add(QStringLiteral("SELECT ?::text AS ReportMsg, %1, %2, m.PAR_NAME AS par_name, m.ITAXNO AS itaxno FROM %3 e JOIN %4 m ON "
                           "m.PAR_CODE = e.PARTY_CD%5")
                .arg(QLatin1String(kAddress), rowColumns(entry, shape), tab("PARTYTRN"), tab("PARTYMST"), period),
            {footer, from, to});
    sql.equalIfGiven(QStringLiteral("e.SETTNO"), settlement);
    entryFilters(sql, f);
    if (!condition.isEmpty()) sql.where(condition);
    accountFilters(sql, f);
    return sql.statement();
}

}  // namespace

SqlStatement GetLedgerQuery(const QString& fromDate, const QString& toDate, const QString& settlement, const QString& branch,
                            const QString& subBranch, const QString& party, const QString& entryClass, const QString& group,
                            const QString& subGroup, const QString& groupClient, bool activeOnly, bool showMargin,
                            const QString& openingBalance, bool includeOptionMtm, bool printOrder) {
    const LedgerFilters f{fromDate, toDate, party, branch, subBranch, group, subGroup, groupClient,
                          activeOnly, showMargin, includeOptionMtm};
    return ledgerQuery(settlement, entryClass, f, openingBalance, printOrder ? Shape::PrintOrder : Shape::Plain);
}

std::optional<LedgerInParts> GetLedgerQueryInParts(const QString& fromDate, const QString& toDate, const QString& settlement,
                                                   const QString& branch, const QString& subBranch, const QString& party,
                                                   const QString& entryClass, const QString& group, const QString& subGroup,
                                                   const QString& groupClient, bool activeOnly, bool showMargin,
                                                   const QString& openingBalance, bool includeOptionMtm, bool withFlag) {
    const bool listedTwice =
        db::scalar(common::session().Con1, QStringLiteral("SELECT EXISTS (SELECT FROM %1 WHERE PAR_CODE IS NOT NULL GROUP BY PAR_CODE "
                                                          "HAVING count(*) > 1)")
                                               .arg(tab("PARTYMST")))
            .toBool();
    if (listedTwice) return std::nullopt;
    const LedgerFilters f{fromDate, toDate, party, branch, subBranch, group, subGroup, groupClient,
                          activeOnly, showMargin, includeOptionMtm};
    // The account's columns exactly as the whole statement makes them.
    const AccountColumns columns = accountColumns(Shape::PrintOrder, ledgerFooter());
    const SqlStatement accounts{QStringLiteral("SELECT m.PAR_CODE AS party_cd, %1%2 FROM %3 m WHERE m.PAR_CODE IS NOT NULL")
                                    .arg(columns.head.chopped(2), columns.tail, tab("PARTYMST")),
                                columns.args};
    return LedgerInParts{ledgerQuery(settlement, entryClass, f, openingBalance, Shape::AccountsApart, withFlag), accounts};
}

}  // namespace reports
