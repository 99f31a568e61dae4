#include "reports/accounts/ageing.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "reports/queries/query_clauses.h"

namespace reports {

namespace {

const QString kClients = QStringLiteral("Sundry Debtors/Creditors");
const QString kNoMargin = QStringLiteral("(t.SCRIPCD IS NULL OR t.SCRIPCD NOT IN ('F&OMAR', 'F&OMT'))");

// The range widths in days, nearest the as-on date first (Range8 is open below).
constexpr std::array<int, 7> kWidths{3, 3, 3, 16, 16, 31, 91};

// The accounts of the list in PARTYMST p: the client accounts of the branch and sub-branch chosen.
// 'HO' selects the accounts that hold it, not those shown under it for want of a branch.
Sql& clientAccounts(Sql& s, const AgeingFilter& f) {
    return s.add(QStringLiteral(" WHERE p.GROUPCODE = ?"), {kClients})
        .equalIfGiven(QStringLiteral("p.BRANCHIND"), f.branch)
        .equalIfGiven(QStringLiteral("p.SUBBRANCHIND"), f.subBranch);
}

// The ledger entries up to the as-on date, margin entries left out when asked: account, date and
// one amount (credit less debit) each. With a branch or sub-branch chosen only its accounts'
// entries go on; without one, other accounts' sums are dropped by the join with the accounts,
// which costs less than testing every entry against them.
void ledgerEntries(Sql& s, const AgeingFilter& f, bool leaveOutMargin) {
    s.add(QStringLiteral("SELECT t.PARTY_CD, t.WDATE, coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0) AS amt FROM %1 t WHERE t.WDATE <= ?")
              .arg(tab("PARTYTRN")),
          {f.asOn});
    if (leaveOutMargin) s.add(QStringLiteral(" AND ") + kNoMargin);
    if (!f.branch.isEmpty() || !f.subBranch.isEmpty()) {
        s.add(QStringLiteral(" AND t.PARTY_CD IN (SELECT p.PAR_CODE FROM %1 p").arg(tab("PARTYMST")));
        clientAccounts(s, f).add(QStringLiteral(")"));
    }
}

// "<" for Debtors (a debit is negative), ">" for Creditors.
QString listSign(const AgeingFilter& f) { return f.debtors ? QStringLiteral("<") : QStringLiteral(">"); }

// HAVING of the closing balance: the list's sign and, when typed, the filter value (its leading number).
QString balanceTest(const AgeingFilter& f, const QString& sum, QVariantList& args) {
    QString sql = QStringLiteral(" HAVING %1 %2 0").arg(sum, listSign(f));
    if (!f.filterValue.isEmpty()) {
        sql += QStringLiteral(" AND abs(%1) > CAST(? AS numeric)").arg(sum);
        args << common::leadingNumber(f.filterValue);
    }
    return sql;
}

// Formats I and III: one pass over the entries (or day rows), each summed into the range its
// date falls in; `dayRows` (Format-III) keeps in the ranges only the days whose sum has the list's sign.
SqlStatement rangeList(const AgeingFilter& f, bool dayRows, bool leaveOutMargin, bool mobiles, bool holding) {
    const AgeRanges r = ageRanges(f.asOn);
    Sql s;
    s.add(QStringLiteral("SELECT r.branch AS brcode, CAST(? AS varchar) AS brname, "), {f.branchName});
    if (mobiles) s.add(QStringLiteral("r.MOBILENOS AS mobilenos, "));
    s.add(QStringLiteral("CAST(? AS date) AS asondate, r.PARTY_CD AS party_cd, substr(r.PAR_NAME, 1, 35) AS name, r.clos AS Clos_Bal"),
          {f.asOn});
    // A range whose net movement has the opposite sign shows 0.
    const QString opposite = f.debtors ? QStringLiteral(">") : QStringLiteral("<");
    for (int k = 1; k <= 8; ++k)
        s.add(QStringLiteral(", CASE WHEN coalesce(r.r%1, 0) %2 0 THEN 0 ELSE coalesce(r.r%1, 0) END AS Range%1").arg(k).arg(opposite));
    if (dayRows) s.add(holding ? QStringLiteral(", coalesce(h.holdval, 0) AS holdval") : QStringLiteral(", 0 AS holdval"));

    // The entries are summed per account first, by the one key the server can hash across its
    // parallel workers, then joined with the accounts and grouped by their details: an account
    // entered twice in the master counts its entries twice, as a join of the entries would.
    s.add(QStringLiteral(" FROM (SELECT coalesce(p.BRANCHIND, 'HO') AS branch, p.MOBILENOS, a.PARTY_CD, p.PAR_NAME, sum(a.clos) AS clos"));
    for (int k = 1; k <= 8; ++k) s.add(QStringLiteral(", sum(a.r%1) AS r%1").arg(k));
    s.add(QStringLiteral(" FROM (SELECT PARTY_CD, sum(amt) AS clos"));
    const QString sign = dayRows ? QStringLiteral(" AND amt %1 0").arg(listSign(f)) : QString();
    for (int k = 0; k < 8; ++k) {
        if (k < 7)
            s.add(QStringLiteral(", sum(amt) FILTER (WHERE WDATE BETWEEN ? AND ?%1) AS r%2").arg(sign).arg(k + 1), {r.lower[k], r.upper[k]});
        else
            s.add(QStringLiteral(", sum(amt) FILTER (WHERE WDATE <= ?%1) AS r8").arg(sign), {r.upper[k]});
    }
    // A day's entries of an account count together.
    s.add(dayRows ? QStringLiteral(" FROM (SELECT PARTY_CD, WDATE, sum(amt) AS amt FROM (") : QStringLiteral(" FROM ("));
    ledgerEntries(s, f, leaveOutMargin);
    s.add(dayRows ? QStringLiteral(") x GROUP BY PARTY_CD, WDATE) e") : QStringLiteral(") e"));
    s.add(QStringLiteral(" GROUP BY PARTY_CD) a JOIN %1 p ON p.PAR_CODE = a.PARTY_CD").arg(tab("PARTYMST")));
    clientAccounts(s, f).add(QStringLiteral(" GROUP BY coalesce(p.BRANCHIND, 'HO'), p.MOBILENOS, a.PARTY_CD, p.PAR_NAME"));
    QVariantList args;
    s.add(balanceTest(f, QStringLiteral("sum(a.clos)"), args) + QStringLiteral(") r"), args);

    if (holding) {
        // One rate per scrip and settlement, the NSE rate before the BSE one, 0 without either.
        s.add(QStringLiteral(" LEFT JOIN (SELECT g.CLIENTCD, sum(g.stock * coalesce(n.rate, b.rate, 0)) AS holdval FROM "
                             "(SELECT d.CLIENTCD, d.SCRIPCD, sum(coalesce(d.CREDIT, 0) - coalesce(d.DEBIT, 0)) AS stock FROM %1 d "
                             "WHERE d.TRXTYPE = 'C' AND d.DDATE <= ? AND EXISTS (SELECT 1 FROM %2 sh WHERE sh.SH_CODE = d.SCRIPCD) "
                             "GROUP BY d.CLIENTCD, d.SCRIPCD HAVING sum(coalesce(d.CREDIT, 0) - coalesce(d.DEBIT, 0)) <> 0) g "
                             "LEFT JOIN (SELECT RATE_CODE, max(CLOS) AS rate FROM %3 WHERE RATE_SETTNO = ? GROUP BY RATE_CODE) n "
                             "ON n.RATE_CODE = g.SCRIPCD "
                             "LEFT JOIN (SELECT CLG_SCRIPCD, max(CLG_RATE) AS rate FROM %4 WHERE CLG_SETTNO = ? GROUP BY CLG_SCRIPCD) b "
                             "ON b.CLG_SCRIPCD = g.SCRIPCD GROUP BY g.CLIENTCD) h ON h.CLIENTCD = r.PARTY_CD")
                  .arg(tab("DEMATLGR"), tab("SHAREMST"), tab("RATEFILE"), tab("CLGRATE")),
              {f.asOn, f.nseSettlement, f.bseSettlement});
    }
    s.add(f.orderByClient ? QStringLiteral(" ORDER BY r.PARTY_CD") : QStringLiteral(" ORDER BY r.clos"));
    return s.statement();
}

report::Column col(const QString& field, const QString& heading, int width, report::Align align = report::Align::Left,
                   const QString& format = {}) {
    return {field, heading, width, align, format};
}

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yy")); }

}  // namespace

AgeRanges ageRanges(const QDate& asOn) {
    AgeRanges r;
    QDate upper = asOn;
    for (int k = 0; k < 7; ++k) {
        r.upper[k] = upper;
        r.lower[k] = upper.addDays(-(kWidths[k] - 1));
        upper = r.lower[k].addDays(-1);
    }
    r.upper[7] = upper;
    return r;
}

SqlStatement AgeingFormatI(const AgeingFilter& f) { return rangeList(f, false, true, true, false); }

SqlStatement Get_Query_F3(const AgeingFilter& f) { return rangeList(f, true, f.excludeMargin, f.debtors, f.holdingValue); }

SqlStatement AgeingFormatII(const AgeingFilter& f) {
    Sql s;
    s.add(QStringLiteral("SELECT CAST(? AS date) AS ASONDATE, PARTY_CD, CASE WHEN DY < 30 THEN BAL END AS RNG30, "
                         "CASE WHEN DY >= 30 AND DY < 60 THEN BAL END AS RNG60, CASE WHEN DY >= 60 AND DY < 90 THEN BAL END AS RNG90, "
                         "CASE WHEN DY >= 90 AND DY < 180 THEN BAL END AS RNG180, "
                         "CASE WHEN DY >= 180 AND DY < 360 THEN BAL END AS RNG360, CASE WHEN DY >= 360 THEN BAL END AS ABOVE, DY, BAL "
                         "FROM (SELECT t.PARTY_CD, CAST(? AS date) - max(t.WDATE) AS DY, "
                         "sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0)) AS BAL FROM %1 t JOIN %2 p ON p.PAR_CODE = t.PARTY_CD "
                         "WHERE t.WDATE <= ? AND p.GROUPCODE = ? AND %3 GROUP BY t.PARTY_CD")
              .arg(tab("PARTYTRN"), tab("PARTYMST"), kNoMargin),
          {f.asOn, f.asOn, f.asOn, kClients});
    // Debit balances whatever the Selection says.
    AgeingFilter debit = f;
    debit.debtors = true;
    QVariantList args;
    s.add(balanceTest(debit, QStringLiteral("sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0))"), args) +
              QStringLiteral(") a ORDER BY PARTY_CD"),
          args);
    return s.statement();
}

SqlStatement AgeingQuery(const AgeingFilter& f) {
    switch (f.format) {
        case AgeFormat::II: return AgeingFormatII(f);
        case AgeFormat::III: return Get_Query_F3(f);
        case AgeFormat::I: break;
    }
    return AgeingFormatI(f);
}

QString branchName(const QString& branch) {
    if (branch.isEmpty()) return {};
    return db::scalar(common::session().Con1, QStringLiteral("SELECT NAME FROM %1 WHERE CODE = ? LIMIT 1").arg(tab("BRANCHMST")), {branch})
        .toString();
}

RateSettlements latestRateSettlements() {
    const auto latest = [](const char* prefix, const QString& rates, const char* settColumn) {
        return db::scalar(common::session().Con1,
                          QStringLiteral("SELECT s.SETTNO FROM %1 s WHERE starts_with(s.SETTNO, ?) AND s.PERIODFROM IS NOT NULL "
                                         "AND EXISTS (SELECT 1 FROM %2 r WHERE r.%3 = s.SETTNO) ORDER BY s.PERIODFROM DESC, s.SETTNO DESC LIMIT 1")
                              .arg(tab("SETTFILE"), rates, QLatin1String(settColumn)),
                          {QLatin1String(prefix)})
            .toString();
    };
    return {latest("NN", tab("RATEFILE"), "RATE_SETTNO"), latest("BR", tab("CLGRATE"), "CLG_SETTNO")};
}

report::Definition AgeDCListRP2(const AgeingFilter& f) {
    const AgeRanges r = ageRanges(f.asOn);
    report::Definition d;
    d.titleLines = {QStringLiteral("Agewise %1 List as on %2")
                        .arg(f.debtors ? QStringLiteral("Debtor") : QStringLiteral("Creditor"), common::dateText(f.asOn))};
    if (!f.branch.isEmpty()) d.titleLines << QStringLiteral("Branch : %1 %2").arg(f.branch, f.branchName).trimmed();
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col(QStringLiteral("brcode"), QStringLiteral("Branch"), 6), col(QStringLiteral("party_cd"), QStringLiteral("Code"), 10),
                 col(QStringLiteral("name"), QStringLiteral("Name"), 24),
                 col(QStringLiteral("Clos_Bal"), QStringLiteral("Closing\nBalance"), 14, report::Align::Right, QStringLiteral("0.00"))};
    for (int k = 0; k < 8; ++k) {
        const QString from = k < 7 ? shortDate(r.lower[k]) : QStringLiteral("Up to");
        d.columns << col(QStringLiteral("Range%1").arg(k + 1), from + QLatin1Char('\n') + shortDate(r.upper[k]), 12, report::Align::Right,
                         QStringLiteral("0.00"));
    }
    d.totals = {QStringLiteral("Clos_Bal")};
    for (int k = 1; k <= 8; ++k) d.totals << QStringLiteral("Range%1").arg(k);
    if (f.format == AgeFormat::III && f.holdingValue) {
        d.columns << col(QStringLiteral("holdval"), QStringLiteral("Holding\nValue"), 14, report::Align::Right, QStringLiteral("0.00"));
        d.totals << QStringLiteral("holdval");
    }
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    d.landscape = true;
    return d;
}

report::Definition AgeingRP2(const AgeingFilter& f) {
    report::Definition d;
    d.titleLines = {QStringLiteral("Ageing Debtor List as on %1").arg(common::dateText(f.asOn))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col(QStringLiteral("PARTY_CD"), QStringLiteral("Code"), 10)};
    const char* const buckets[][2] = {{"RNG30", "Below 30"}, {"RNG60", "30 - 59"},   {"RNG90", "60 - 89"},
                                      {"RNG180", "90 - 179"}, {"RNG360", "180 - 359"}, {"ABOVE", "360 & Above"}};
    for (const auto& b : buckets) {
        d.columns << col(QLatin1String(b[0]), QLatin1String(b[1]), 14, report::Align::Right, QStringLiteral("0.00"));
        d.totals << QLatin1String(b[0]);
    }
    d.columns << col(QStringLiteral("DY"), QStringLiteral("Days"), 6, report::Align::Right, QStringLiteral("0"))
              << col(QStringLiteral("BAL"), QStringLiteral("Balance"), 14, report::Align::Right, QStringLiteral("0.00"));
    d.totals << QStringLiteral("BAL");
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

AgeingReport ageingReport(const AgeingFilter& f) {
    if (f.format == AgeFormat::II) return {AgeingFormatII(f), AgeingRP2(f), QStringLiteral("AgeingRP2.json"), {}};
    AgeingReport r{AgeingQuery(f), AgeDCListRP2(f), QStringLiteral("AgeDCListRP2.json"), {}};
    // Format-III sums each account's days first: a year of a client book holds millions of them,
    // each of a few entries, which one process's hash table holds only by spilling them to disk
    // in batches. Sorted in parallel workers and merged in order, they cost about half as much.
    if (f.format == AgeFormat::III)
        r.settings = parallelSumSettings() + QList<std::pair<QString, QString>>{{QStringLiteral("enable_hashagg"), QStringLiteral("off")}};
    return r;
}

}  // namespace reports
