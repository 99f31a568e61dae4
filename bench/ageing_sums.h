#pragma once
// The age-wise list's own sums, written plainly by the benchmarks with their data in mind: per
// account of a debit balance, the balance and each range's sum of the entries up to the as-on date
// without margin entries (a range of the other sign shows 0). Format-III sums the days of a debit
// in its ranges, each account's day first, and may add each account's holding at its closing
// rates (one closing rate per scrip and settlement).
#include <QDate>
#include <QString>
#include <QVariantList>

#include "platform/db/db.h"

namespace bench {

// The list's ranges by the age of an entry in days on the as-on date, nearest first; the last is
// open (-1).
constexpr int kAges[8][2] = {{0, 2}, {3, 5}, {6, 8}, {9, 24}, {25, 40}, {41, 71}, {72, 162}, {163, -1}};

struct AgeSums {
    QString owner;
    QDate asOn;
    bool dayRows = false;  // Format-III
    bool holding = false;  // with the holding value (Format-III)
    QString nseSettlement, bseSettlement;
    // When given, only the accounts of this group (after their sums, as a book whose ledger holds
    // other accounts needs); else every account of the ledger is a client account.
    QString clientGroup;
};

inline QString ageSumsSql(const AgeSums& s, QVariantList& args) {
    const auto t = [&](const char* table) { return db::qualified(s.owner, QLatin1String(table)); };
    QString ranges;
    for (int k = 0; k < 8; ++k) {
        const bool open = kAges[k][1] < 0;
        ranges += QStringLiteral(", least(coalesce(sum(a) FILTER (WHERE WDATE %1%2), 0), 0) AS r%3")
                      .arg(open ? QStringLiteral("<= ?") : QStringLiteral("BETWEEN ? AND ?"), s.dayRows ? QStringLiteral(" AND a < 0") : QString())
                      .arg(k + 1);
        if (!open) args << s.asOn.addDays(-kAges[k][1]);
        args << s.asOn.addDays(-kAges[k][0]);
    }
    const QString amount = QStringLiteral("coalesce(CREDIT, 0) - coalesce(DEBIT, 0)");
    const QString entries = s.dayRows ? QStringLiteral("SELECT PARTY_CD, WDATE, sum(%1) AS a FROM %2 WHERE WDATE <= ? AND "
                                                       "coalesce(SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT') GROUP BY PARTY_CD, WDATE")
                                      : QStringLiteral("SELECT PARTY_CD, WDATE, %1 AS a FROM %2 WHERE WDATE <= ? AND "
                                                       "coalesce(SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT')");
    args << s.asOn;
    QString group;
    if (!s.clientGroup.isEmpty()) {
        group = QStringLiteral(" AND PARTY_CD IN (SELECT PAR_CODE FROM %1 WHERE GROUPCODE = ?)").arg(t("PARTYMST"));
        args << s.clientGroup;
    }
    const QString sums = QStringLiteral("SELECT PARTY_CD, sum(a) AS clos%1 FROM (%2) e GROUP BY PARTY_CD HAVING sum(a) < 0%3")
                             .arg(ranges, entries.arg(amount, t("PARTYTRN")), group);
    if (!s.holding) return sums;
    args << s.asOn << s.nseSettlement << s.bseSettlement;
    return QStringLiteral("SELECT s.*, coalesce(h.v, 0) AS holdval FROM (%1) s LEFT JOIN (SELECT d.CLIENTCD, "
                          "sum(d.q * coalesce(n.CLOS, b.CLG_RATE, 0)) AS v FROM (SELECT CLIENTCD, SCRIPCD, sum(%2) AS q FROM %3 "
                          "WHERE TRXTYPE = 'C' AND DDATE <= ? GROUP BY CLIENTCD, SCRIPCD) d LEFT JOIN %4 n ON n.RATE_SETTNO = ? AND "
                          "n.RATE_CODE = d.SCRIPCD LEFT JOIN %5 b ON b.CLG_SETTNO = ? AND b.CLG_SCRIPCD = d.SCRIPCD GROUP BY d.CLIENTCD) h "
                          "ON h.CLIENTCD = s.PARTY_CD")
        .arg(sums, amount, t("DEMATLGR"), t("RATEFILE"), t("CLGRATE"));
}

}  // namespace bench
