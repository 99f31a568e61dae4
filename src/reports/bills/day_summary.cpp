/*
 * Builds the day summary from ledger entries and the one-day CSV from bill and margin rows. The
 * summary statement pivots entries into one amount column per bill type, then an outer selection
 * adds the branch name and the net and drops clients whose net is 0. FODAYSUMMRP() lays out those
 * columns by name, so a renamed alias must change in both places. The CSV path is separate: it
 * runs its own query on the session connection and returns finished text lines.
 */
#include "reports/bills/day_summary.h"

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"

namespace bills {

namespace {

// Schema that qualifies the table names, read from the session at each call.
QString owner() { return common::session().user; }

// The ledger amount of an entry: credit minus debit, empty values as 0.
const char* const kAmount = "(COALESCE(PT.CREDIT, 0) - COALESCE(PT.DEBIT, 0))";

}  // namespace

// Arguments are positional and must follow the question marks as they appear in the finished SQL:
// 2 outer dates, 4 for each of the 5 bill types, 4 for stamp and balance, then one per filter in
// use. That is 26 without filters and 29 with all three.
common::SqlStatement daySummaryStatement(const DaySummaryFilters& f) {
    const QString letter = common::GetExchangeLetter(f.exchange);
    const QString stampSett = f.exchange == QLatin1String("NFO") ? QStringLiteral("F&O") : letter;
    QVariantList args{f.from, f.to};  // the outer selection's two dates come first
    QString bills;
    // The order of the prefixes fixes the columns FUTDLY, FUTEXP, OPTDLY, OPTEXP and OPTEXAS,
    // which the outer selection names purely by position.
    for (const char* prefix : {"FDLY", "FEXP", "OPTDLY", "OPEXP", "OPTEX"}) {
        bills += QStringLiteral(",\n SUM(CASE WHEN PT.BILLNO LIKE ? AND NULLIF(PT.ETAX_CLIENT, '') IS NULL "
                                "AND PT.TR_DATE BETWEEN ? AND ? AND PT.SETTNO = ? THEN %1 ELSE 0 END)")
                     .arg(QLatin1String(kAmount));
        args << QString::fromLatin1(prefix) + QLatin1Char('%') << f.from << f.to << letter;
    }
    // The first three values limit the stamp column; the last one is the cut-off of the balance.
    args << stampSett << f.from << f.to << f.to;
    QString where;
    const struct {
        const char* column;
        QString value;
    } filters[] = {{"P.BRANCHIND", f.branch}, {"P.GROUPCLIENT", f.group}, {"P.PAR_CODE", f.client}};
    // Only client and branch filters go into WHERE. A date range there would also remove the
    // earlier entries that the balance column needs, which is why each SUM carries its own dates.
    for (const auto& fl : filters) {
        if (fl.value.isEmpty()) continue;
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QLatin1String(fl.column) +
                 QStringLiteral(" = ?");
        args << fl.value;
    }
    // The columns of the inner selection, named in order.
    QString inner = QStringLiteral("SELECT PT.PARTY_CD, P.PAR_NAME, P.BRANCHIND, P.GROUPCLIENT") + bills +
                    QStringLiteral(",\n SUM(CASE WHEN PT.BILLNO LIKE 'NSE/FO%' AND PT.SCRIPCD = 'F&OSTM' AND PT.SETTNO = ? "
                                   "AND PT.VALUE_DATE BETWEEN ? AND ? THEN %1 ELSE 0 END)"
                                   ",\n SUM(CASE WHEN P.PAR_NAME NOT LIKE 'DM-%' AND P.PAR_NAME NOT LIKE 'SM-%' "
                                   "AND P.GROUPCODE = 'Sundry Debtors/Creditors' AND PT.WDATE <= ? THEN %1 ELSE 0 END)")
                        .arg(QLatin1String(kAmount)) +
                    QStringLiteral(" FROM %1.PARTYTRN PT LEFT JOIN %1.PARTYMST P ON P.PAR_CODE = PT.PARTY_CD").arg(owner()) +
                    where + QStringLiteral(" GROUP BY PT.PARTY_CD, P.PAR_NAME, P.BRANCHIND, P.GROUPCLIENT");
    common::SqlStatement s;
    // The balance does not count towards NET. A client with 100 in one bill column and -100 in
    // another nets to 0 and is left out, whatever its balance.
    s.sql = QStringLiteral(
                "SELECT ?::date AS FDATE, ?::date AS TDATE, x.BRANCHIND, b.NAME AS BNAME, x.GROUPCLIENT, x.PARTY_CD, "
                "substr(x.PAR_NAME, 1, 35) AS PAR_NAME, x.FUTDLY, x.FUTEXP, x.OPTDLY, x.OPTEXP, x.OPTEXAS, x.STAMP, "
                "x.FINBAL, x.FUTDLY + x.FUTEXP + x.OPTDLY + x.OPTEXP + x.OPTEXAS + x.STAMP AS NET FROM (") +
            inner +
            QStringLiteral(") AS x (PARTY_CD, PAR_NAME, BRANCHIND, GROUPCLIENT, FUTDLY, FUTEXP, OPTDLY, OPTEXP, OPTEXAS, "
                           "STAMP, FINBAL) LEFT JOIN %1.BRANCHMST b ON b.CODE = x.BRANCHIND "
                           "WHERE x.FUTDLY + x.FUTEXP + x.OPTDLY + x.OPTEXP + x.OPTEXAS + x.STAMP <> 0")
                .arg(owner());
    s.args = args;
    return s;
}

report::Definition FODAYSUMMRP() {
    using report::Align;
    using report::Column;
    // The ten columns take 10 + 24 + 8 * 12 = 130 characters, not counting any gaps between them.
    auto amount = [](const char* field, const char* heading) {
        return Column{field, heading, 12, Align::Right, "0.00"};
    };
    report::Definition d;
    d.titleLines = QStringList{QStringLiteral("F&O Day Summary")};
    d.pageHeader = QStringList{QStringLiteral("Page {page}")};
    d.columns = {Column{"PARTY_CD", "Code", 10, Align::Left, {}}, Column{"PAR_NAME", "Name", 24, Align::Left, {}},
                 amount("FUTDLY", "Fut Daily"),   amount("FUTEXP", "Fut Expiry"), amount("OPTDLY", "Opt Premium"),
                 amount("OPTEXP", "Opt Expiry"),  amount("OPTEXAS", "Ex/Assign"), amount("STAMP", "Stamp"),
                 amount("NET", "Net"),            amount("FINBAL", "Balance")};
    report::Group branch;
    branch.field = QStringLiteral("BRANCHIND");
    branch.header = QStringLiteral("Branch {value}");
    branch.footer = QStringLiteral("Total {value}");
    branch.subtotals = QStringList{"FUTDLY", "FUTEXP", "OPTDLY", "OPTEXP", "OPTEXAS", "STAMP", "NET", "FINBAL"};
    d.groups = {branch};
    d.totals = branch.subtotals;
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    return d;
}

// Both placeholders take the same day, one for the bills and one for the margins. The margin
// belongs to the client, not the bill, so a client with two bills that day shows the same margin
// and mark-to-market on both lines. A client without margin rows gets 0 through the left join.
QStringList daySummaryCsvLines(const QDate& day) {
    // Margins are summed per client first, so a client with several margin rows of the day keeps
    // each bill line once; the clearing member's own bills never go out, also without a FOCMID.
    const QString sql =
        QStringLiteral(
            "SELECT a.CLIENTID, a.BDATE, a.BILLNO, a.PAY_RECV, a.FO_TRAN_COST, COALESCE(m.MARGIN, 0), "
            "COALESCE(m.MTM, 0) FROM ("
            "SELECT f.CLIENTID, f.BDATE, f.BILLNO, SUM(f.GROSSAMT) AS PAY_RECV, "
            "SUM(f.BROK + f.STAMP + f.NSETAX + f.STAX + f.STTAMT + COALESCE(f.TAX1, 0) + COALESCE(f.TAX2, 0)) AS FO_TRAN_COST "
            "FROM %1.FOBILL f WHERE f.BDATE = ? AND f.CLIENTID IS DISTINCT FROM (SELECT NULLIF(FOCMID, '') FROM %1.PARA LIMIT 1) "
            "GROUP BY f.CLIENTID, f.BDATE, f.BILLNO) a LEFT JOIN ("
            "SELECT CLIENTCD, SUM(COALESCE(MARGIN, 0)) AS MARGIN, SUM(COALESCE(MTMVALUE, 0)) AS MTM FROM %1.FOMARGIN "
            "WHERE WDATE = ? GROUP BY CLIENTCD) m ON m.CLIENTCD = a.CLIENTID")
            .arg(owner());
    const report::Data d = report::query(common::session().Con1, sql, {day, day});
    QStringList lines;
    for (const QVariantList& r : d.rows) {
        // The two amounts are added as decimals, which avoids binary rounding: 5000.00 and -120.50
        // give 4879.50.
        const db::Decimal margin = db::decimalFromText(r.value(5).toString());
        const db::Decimal mtm = db::decimalFromText(r.value(6).toString());
        lines << QStringList{r.value(0).toString(),   common::defaultDateText(r.value(1).toDate()), r.value(2).toString(),
                             common::defaultNumberText(r.value(3).toString()), common::defaultNumberText(r.value(4).toString()),
                             common::defaultNumberText(r.value(5).toString()),
                             common::defaultNumberText(r.value(6).toString()), common::defaultNumberText(margin + mtm)}
                     .join(QLatin1Char(','));
    }
    return lines;
}

}  // namespace bills
