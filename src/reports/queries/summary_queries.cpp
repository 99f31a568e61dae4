// The bill summaries (per client, per client and day, per branch) and the capital-market bill.
#include "common/session.h"
#include "reports/queries/query_clauses.h"
#include "reports/queries/report_queries.h"

namespace reports {

namespace {

// The grouping of a bill summary. It picks the key columns in keys(), which groupBy() turns into
// the GROUP BY, and summaryRows() adds a bill number and a balance for Client alone.
// GetBillSummaryQuery uses Client; GetBillSummaryQueryDateWise chooses between Date and Branch.
// The capital-market bill does not use it.
enum class Shape { Client, Date, Branch };

// The bill types whose bills a summary can be limited to.
bool isSummaryBillType(const QString& t) {
    // The match is exact and case-sensitive. For any other value, the empty string included,
    // summaryRows() adds no bill-type condition, so bills of all types are counted.
    for (const char* k : {"FDLY", "FEXP", "OPTDLY", "OPEXP", "OPTEXAS"})
        if (t == QLatin1String(k)) return true;
    return false;
}

// Filled by position from the builders' arguments. All seven fields are QString, so a changed
// order here still compiles and binds values to the wrong conditions.
struct Filters {
    QString dateFrom, dateTo, branch, client, billType, groupClient, exchange;
};

// The row keys of a shape: PARTY_CD, PAR_NAME, branchind, brname, MOBILENOS, groupclient, BDATE
// for bill rows (dateColumn b.BDATE) or ledger rows (e.VALUE_DATE).
QStringList keys(Shape shape, bool billRow, const QString& dateColumn) {
    // The position in the list is the contract: summaryRows() reads entries 0 to 6 by index. A key
    // that a shape lacks is a typed NULL, which keeps the column count and types equal across the
    // parts of the UNION ALL.
    switch (shape) {
    case Shape::Client:
        return {"m.PAR_CODE", "m.PAR_NAME", "m.BRANCHIND", billRow ? "br.NAME" : "NULL::text", "m.MOBILENOS", "m.GROUPCLIENT",
                "NULL::date"};
    case Shape::Date:
        return {"m.PAR_CODE", "m.PAR_NAME", "NULL::text", "NULL::text", "m.MOBILENOS", "NULL::text", dateColumn};
    case Shape::Branch:
        // The branch stands in for the client in the first two keys, so PARTY_CD and PAR_NAME
        // carry the branch's code and name.
        return {"m.BRANCHIND", "br.NAME", "m.BRANCHIND", "br.NAME", "NULL::text", "NULL::text", "NULL::date"};
    }
    // Each Shape returns above; this only gives the function a value on every path.
    return {};
}

// GROUP BY over the keys that are columns.
QString groupBy(const QStringList& k, const QStringList& more = {}) {
    // Columns that are selected without being keys, such as the bill number, come in through
    // `more`.
    QStringList cols = more;
    for (const QString& e : k)
        if (!e.startsWith(QLatin1String("NULL"))) cols << e;
    // Branch keys name the same columns twice: m.BRANCHIND, br.NAME, m.BRANCHIND, br.NAME become
    // GROUP BY m.BRANCHIND, br.NAME.
    cols.removeDuplicates();
    return cols.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + cols.join(QLatin1String(", "));
}

void clientFilters(Sql& sql, const Filters& f) {
    // The conditions use the alias m, which both the bill rows and the ledger rows give to
    // PARTYMST, and they continue a WHERE that the caller has already opened.
    sql.equalIfGiven(QStringLiteral("m.BRANCHIND"), f.branch)
        .equalIfGiven(QStringLiteral("m.PAR_CODE"), f.client)
        .equalIfGiven(QStringLiteral("m.GROUPCLIENT"), f.groupClient);
}

// The 27 columns before the turnover, for bill rows and for the STT and stamp-duty rows of the
// ledger, unioned.
void summaryRows(Sql& sql, Shape shape, const Filters& f, bool separateStt, const QString& dateWise,
                 const QStringList& narrations, bool balanceOverAllSettlements) {
    // For a single day the bill number joins the select list and the GROUP BY, so a client with
    // three bills that day gets three rows. Over a longer period the client gets one row with a
    // NULL bill number. The two dates are compared as text.
    const bool oneDay = shape == Shape::Client && f.dateFrom == f.dateTo;
    const QString letter = exchangeLetter(f.exchange);
    const QStringList bk = keys(shape, true, QStringLiteral("b.BDATE"));
    const QString billNo = oneDay ? QStringLiteral("b.BILLNO") : QStringLiteral("NULL::text");
    const QString net = QStringLiteral("sum(b.NETAMT)");
    const QString finbal = shape == Shape::Client ? QStringLiteral("coalesce(f.FINBAL, 0)") : QStringLiteral("0");
    // head and tail write the columns shared by bill and ledger rows. Text and bound values are
    // appended together, so the values stay in the order of their placeholders.
    const auto head = [&](Sql& s) {
        s.add(QStringLiteral("SELECT %1 AS FDate, %1 AS TDate, ").arg(QLatin1String(kDate)), {f.dateFrom, f.dateTo});
    };
    const auto tail = [&](Sql& s, const QString& bdate) {
        // The narrations are bound as parameters, and 'Tax1' or 'Tax2' takes the place of a NULL
        // one. The list must hold at least two entries.
        s.add(QStringLiteral(", ?::text AS DATEWISE, %1 AS BDATE, coalesce(?::text, 'Tax1') AS Tax1narr, "
                             "coalesce(?::text, 'Tax2') AS Tax2narr")
                  .arg(bdate),
              {dateWise, narrations[0], narrations[1]});
    };
    head(sql);
    // The sign of the summed net amount picks the column: -1250.50 gives Debit 1250.50 and a NULL
    // Credit, 300 gives Credit 300 and a NULL Debit, and zero leaves both NULL.
    sql.add(QStringLiteral("pa.STAMPDUTYNARR AS stampdutynarr, %1 AS PARTY_CD, %2 AS PAR_NAME, %3 AS BILLNO, sum(b.BROK) AS bROK, "
                           "sum(b.STAX) AS STAX, sum(b.NSETAX) AS nsetax, sum(b.GROSSAMT) AS grossamt, sum(b.STAMP) AS stamp, "
                           "%4 AS branchind, %5 AS brname, %6 AS MOBILENOS, %7 AS groupclient, "
                           "CASE WHEN %8 < 0 THEN -%8 END AS Debit, CASE WHEN %8 > 0 THEN %8 END AS Credit, "
                           "sum(coalesce(b.STTAMT, 0)) AS sttamt, sum(coalesce(b.STAX_STAMP, 0)) AS stax_stamp, "
                           "sum(coalesce(b.TOTMINBROK, 0)) AS TOTMINBROK, sum(b.TAX1) AS TAX1, sum(b.TAX2) AS TAX2, %9 AS FINBAL")
                .arg(bk[0], bk[1], billNo, bk[2], bk[3], bk[4], bk[5], net, finbal));
    tail(sql, bk[6]);
    // LIMIT 1 keeps the cross join from multiplying the bills, which would inflate every sum; if
    // PARA has no row there are no bill rows. Bills whose client is not in PARTYMST drop out,
    // while a client without a known branch stays, with a NULL branch name.
    sql.add(QStringLiteral(" FROM %1 b JOIN %2 m ON m.PAR_CODE = b.CLIENTID LEFT JOIN %3 br ON br.CODE = m.BRANCHIND "
                           "CROSS JOIN (SELECT STAMPDUTYNARR FROM %4 LIMIT 1) pa")
                .arg(tab("FOBILL"), tab("PARTYMST"), tab("BRANCHMST"), tab("PARA")));
    if (shape == Shape::Client) {
        // The client's balance up to the last day, over the exchange's settlements.
        sql.add(QStringLiteral(" LEFT JOIN (SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS FINBAL FROM %1 "
                               "WHERE WDATE <= %2")
                    .arg(tab("PARTYTRN"), QLatin1String(kDate)),
                {f.dateTo});
        // Without the settlement letter the balance covers the client's entries of every exchange.
        if (!balanceOverAllSettlements) sql.where(letterCondition(QStringLiteral("SETTNO")), {letter});
        // Grouped per party before the join, so each bill meets at most one balance row and the
        // sums over b are not repeated.
        sql.add(QStringLiteral(" GROUP BY PARTY_CD) f ON f.PARTY_CD = m.PAR_CODE"));
    }
    sql.add(QStringLiteral(" WHERE b.BDATE BETWEEN %1 AND %1").arg(QLatin1String(kDate)), {f.dateFrom, f.dateTo});
    clientFilters(sql, f);
    if (isSummaryBillType(f.billType)) sql.where(QStringLiteral("starts_with(b.BILLNO, ?)"), {f.billType});
    // Applied whether or not an exchange is given, unlike the client filters.
    sql.where(exchangeOf(QStringLiteral("b.EXCHANGE")) + QStringLiteral(" = ?"), {f.exchange});
    QStringList more = {QStringLiteral("pa.STAMPDUTYNARR")};
    if (oneDay) more << QStringLiteral("b.BILLNO");
    // There is one balance per client, so grouping by it splits no row; it is needed because
    // FINBAL is selected outside an aggregate. On a single day each bill row of the client repeats
    // the same balance.
    if (shape == Shape::Client) more << QStringLiteral("f.FINBAL");
    sql.add(groupBy(bk, more));
    if (!separateStt) return;

    const QStringList lk = keys(shape, false, QStringLiteral("e.VALUE_DATE"));
    const QStringList branchKeys = keys(shape, true, QStringLiteral("e.VALUE_DATE"));
    const QStringList& k = shape == Shape::Branch ? branchKeys : lk;
    // One pass adds the STT rows, the other the stamp-duty rows. They come from the ledger and not
    // from bills, so the bill type does not limit them, and a client without a bill in the period
    // can still have one.
    for (const bool stt : {true, false}) {
        // Debits less credits, so a charge is positive and a reversal lowers it: debit 40 and
        // credit 15 give 25.
        const QString amount = QStringLiteral("sum(coalesce(e.DEBIT, 0) - coalesce(e.CREDIT, 0))");
        sql.add(QStringLiteral(" UNION ALL "));
        head(sql);
        // UNION ALL matches columns by position and takes the names from the bill rows, so this
        // list must follow their order. The amount lands in sttamt for STT and in stamp for stamp
        // duty; the other figures are 0, Debit and Credit included.
        sql.add(QStringLiteral("NULL::text, %1, %2, '%3', 0, 0, 0, 0, %4, %5, %6, %7, %8, 0, 0, %9, 0, 0, 0, 0, 0")
                    .arg(k[0], k[1], stt ? QStringLiteral("STT") : QStringLiteral("STAMP"),
                         stt ? QStringLiteral("0") : amount, k[2], k[3], k[4], k[5], stt ? amount : QStringLiteral("0")));
        tail(sql, k[6]);
        sql.add(QStringLiteral(" FROM %1 e JOIN %2 m ON m.PAR_CODE = e.PARTY_CD LEFT JOIN %3 br ON br.CODE = m.BRANCHIND "
                               "WHERE e.VALUE_DATE BETWEEN %4 AND %4")
                    .arg(tab("PARTYTRN"), tab("PARTYMST"), tab("BRANCHMST"), QLatin1String(kDate)),
                {f.dateFrom, f.dateTo});
        // Ledger rows are tied to the exchange by the letter in the settlement number, where the
        // bill rows use their EXCHANGE column.
        sql.where(letterCondition(QStringLiteral("e.SETTNO")), {letter});
        sql.where(stt ? QStringLiteral("starts_with(e.BILLNO, 'FSTT')") : QStringLiteral("e.SCRIPCD = 'F&OSTM'"));
        clientFilters(sql, f);
        sql.add(groupBy(k));
    }
}

// The quantities and values that the summed capital-market bill adds up.
bool summedColumn(const QString& name) {
    // Names are compared case-sensitively with the column list of GetCashCombinedBillQuery. A
    // quantity or value whose name does not match would go into the GROUP BY and split the rows.
    return name == QLatin1String("salevalue") || name == QLatin1String("SALEQTY") || name == QLatin1String("PURVALUE") ||
           name == QLatin1String("PURQTY");
}

}  // namespace

SqlStatement GetBillSummaryQuery(const QString& dateFrom, const QString& dateTo, const QString& branch, const QString& client,
                                 const QString& billType, const QString& groupClient, const QString& exchange,
                                 const QString& separateStt, const QString& turnover) {
    const QStringList narr = levyNarrations(exchange, {QStringLiteral("TAX1"), QStringLiteral("TAX2")});
    const QString company = common::session().CompanyName.toUpper();
    // Company names with one of these prefixes get the balance over all settlements; upper-casing
    // makes the test ignore case.
    const bool allSettlements = company.startsWith(QLatin1String("DUVEK")) || company.startsWith(QLatin1String("FXQE"));
    const bool withStt = separateStt == QLatin1String("Y");
    const Filters f{dateFrom, dateTo, branch, client, billType, groupClient, exchange};
    Sql sql;
    sql.add(QStringLiteral("SELECT r.*, "));
    if (turnover.trimmed() == QLatin1String("1")) {
        // Clients without a priced trade keep their rows, with no turnover.
        sql.add(QStringLiteral("coalesce(tv.FUTTURN, 0) AS FUTTURN, coalesce(tv.OPTTURN, 0) AS OPTTURN FROM ("));
        summaryRows(sql, Shape::Client, f, withStt, QStringLiteral("N"), narr, allSettlements);
        // Turnover adds quantity times price regardless of side: 50 bought at 200 and 50 sold at
        // 210 give 20500. The coalesce on TRADESTATUS keeps trades with a NULL status, which NOT
        // IN would drop. The join is by client alone, so each bill, STT and stamp row of a client
        // carries the client's whole turnover, whatever bill type was chosen.
        sql.add(QStringLiteral(") r LEFT JOIN (SELECT CLIENTCODE, sum(abs(TRN_QTY) * TRADEPRICE) FILTER (WHERE %1) AS FUTTURN, "
                               "sum(abs(TRN_QTY) * TRADEPRICE) FILTER (WHERE %2) AS OPTTURN FROM %3 "
                               "WHERE TRADE_DATE BETWEEN %4 AND %4 AND TRADEPRICE <> 0 "
                               "AND coalesce(TRADESTATUS, '') NOT IN ('BF', 'CF') AND %5 = ? GROUP BY CLIENTCODE) tv "
                               "ON tv.CLIENTCODE = r.PARTY_CD")
                    .arg(isFuture(QStringLiteral("INSTRUMENT_TYPE")), isOption(QStringLiteral("INSTRUMENT_TYPE")),
                         tab("SLBTRNMAST"), QLatin1String(kDate), exchangeOf(QStringLiteral("EXCHANGE"))),
                {dateFrom, dateTo, exchange});
    } else {
        // Constant zeros keep the same 29 columns when no turnover is asked for.
        sql.add(QStringLiteral("0 AS FUTTURN, 0 AS OPTTURN FROM ("));
        summaryRows(sql, Shape::Client, f, withStt, QStringLiteral("N"), narr, allSettlements);
        sql.add(QStringLiteral(") r"));
    }
    // Brings a client's levy rows next to its bills. On a single day bill numbers starting with F
    // or O come before STAMP and STT; over a period the bill row's NULL number sorts last.
    if (withStt) sql.add(QStringLiteral(" ORDER BY r.PARTY_CD, r.PAR_NAME, r.BILLNO"));
    return sql.statement();
}

SqlStatement GetBillSummaryQueryDateWise(const QString& dateFrom, const QString& dateTo, const QString& branch,
                                         const QString& client, const QString& billType, const QString& groupClient,
                                         const QString& exchange, const QString& dateWise, const QString& separateStt) {
    const QStringList narr = levyNarrations(exchange, {QStringLiteral("TAX1"), QStringLiteral("TAX2")});
    // Any value other than "Y" gives the branch summary; the argument itself is also returned in
    // the DATEWISE column.
    const bool byDate = dateWise == QLatin1String("Y");
    Sql sql;
    sql.add(QStringLiteral("SELECT r.*, 0 AS FUTTURN, 0 AS OPTTURN FROM ("));
    // The last argument has no effect here, as only the Client shape joins the balance; FINBAL is
    // 0 in these rows.
    summaryRows(sql, byDate ? Shape::Date : Shape::Branch,
                {dateFrom, dateTo, branch, client, billType, groupClient, exchange}, separateStt == QLatin1String("Y"),
                dateWise, narr, false);
    sql.add(byDate ? QStringLiteral(") r ORDER BY r.BDATE, r.PARTY_CD") : QStringLiteral(") r ORDER BY r.branchind, r.brname"));
    return sql.statement();
}

SqlStatement GetCashCombinedBillQuery(const QString& settlement, const QString& branch, const QString& subBranch,
                                      const QString& scrip, const QString& clientFrom, const QString& clientTo,
                                      const QString& billNo, const QString& tradeKind, bool summed,
                                      const QString& periodFrom, const QString& periodTo) {
    // 'D' if either type column is 'DL'. A NULL in one of them does not hide a match in the other,
    // and with no match the result is 'J'.
    const QString kind = QStringLiteral("CASE WHEN t.NEWBROKTYPE = 'DL' OR t.TRN_BROKTYPE = 'DL' THEN 'D' ELSE 'J' END");
    // Quantities are signed, negative for a sale. A trade of -100 at a net rate of 52.5 gives
    // SALEQTY 100 and salevalue 5250, with 0 in the purchase columns.
    const QString sale = QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN %1 ELSE 0 END");
    const QString buy = QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN %1 ELSE 0 END");
    // The order here is the order of the result's columns, in both the summed and the plain form.
    // The columns from d belong to the client's settlement and repeat on each of its trades, so
    // they are grouped by and not summed.
    const QList<Column> columns = {
        {"TRN_DELVSETTNO", "t.TRN_DELVSETTNO"},
        {"billno", "d.BILLNO"},
        {"par_code", "m.PAR_CODE"},
        {"par_name", "m.PAR_NAME"},
        {"par_add1", "m.PAR_ADD1"},
        {"par_add2", "m.PAR_ADD2"},
        {"par_add3", "m.PAR_ADD3"},
        {"par_add4", "m.PAR_ADD4"},
        {"salevalue", sale.arg(QStringLiteral("abs(t.TRN_QTY * t.TRN_NETRATE)"))},
        {"SALEQTY", sale.arg(QStringLiteral("abs(t.TRN_QTY)"))},
        {"SALE_MKT", sale.arg(QStringLiteral("t.TRN_MKTRATE"))},
        {"SALE_NET", sale.arg(QStringLiteral("t.TRN_NETRATE"))},
        {"flag", kind},
        {"SH_NAME", "s.SH_NAME"},
        {"PURVALUE", buy.arg(QStringLiteral("t.TRN_QTY * t.TRN_NETRATE"))},
        {"PURQTY", buy.arg(QStringLiteral("t.TRN_QTY"))},
        {"PUR_MKT", buy.arg(QStringLiteral("t.TRN_MKTRATE"))},
        {"PUR_NET", buy.arg(QStringLiteral("t.TRN_NETRATE"))},
        {"trn_scrip", "t.TRN_SCRIP"},
        {"STAX", "d.STAX"},
        {"NSETAX", "d.NSETAX"},
        {"balance", "d.BALANCE"},
        {"DELVDATE", "d.DELVDATE"},
        {"STTAMT", "d.STTAMT"},
        {"DEMATCHRG", "d.DEMATCHRG"},
        {"STAMPDUTY", "d.STAMPDUTY"},
        {"stax_brok", "d.STAX_BROK"},
        {"stax_nsetax", "d.STAX_NSETAX"},
        {"stax_stamp", "d.STAX_STAMP"},
        {"dbrok", "d.DBROK"},
    };
    Sql sql;
    // The plain statement becomes the inner select x, so the filters below act on single trades
    // before anything is added up.
    if (summed) {
        // Purchases, or sales, of one scrip at one pair of rates in one row.
        QStringList outer;
        for (const Column& c : columns)
            outer << (summedColumn(c.name) ? QStringLiteral("sum(x.%1) AS %1").arg(c.name) : QStringLiteral("x.") + c.name);
        sql.add(QStringLiteral("SELECT %1 FROM (SELECT ").arg(outer.join(QLatin1String(", "))));
    } else {
        sql.add(QStringLiteral("SELECT "));
    }
    selectList(sql, columns);
    // Leaving out trades with a zero market rate also keeps sides apart when summing: a sale then
    // has a non-zero SALE_MKT and a purchase a zero one, so the two cannot share a group.
    sql.add(QStringLiteral(" FROM %1 t JOIN %2 m ON m.PAR_CODE = t.TRN_CLIENTCD JOIN %3 s ON s.SH_CODE = t.TRN_SCRIP "
                           "JOIN %4 d ON d.CLIENTCD = t.TRN_CLIENTCD AND d.SETTNO = t.TRN_DELVSETTNO WHERE t.TRN_MKTRATE <> 0")
                .arg(tab("TRNMAST"), tab("PARTYMST"), tab("SHAREMST"), tab("DELV100")));
    // A given settlement wins and the period is ignored. Otherwise the settlements whose
    // PERIODFROM lies in the period are taken, the last day included; IN does not repeat a trade
    // if SETTFILE lists a settlement twice.
    if (!settlement.isEmpty())
        sql.where(QStringLiteral("t.TRN_DELVSETTNO = ?"), {settlement});
    else
        sql.where(QStringLiteral("t.TRN_DELVSETTNO IN (SELECT SETTNO FROM %1 WHERE PERIODFROM BETWEEN %2 AND %2)")
                      .arg(tab("SETTFILE"), QLatin1String(kDate)),
                  {periodFrom, periodTo});
    // The trade kind is filtered by the whole CASE expression because the alias flag cannot be
    // used in a WHERE.
    sql.equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .equalIfGiven(QStringLiteral("m.SUBBRANCHIND"), subBranch)
        .equalIfGiven(QStringLiteral("t.TRN_SCRIP"), scrip)
        .rangeIfGiven(QStringLiteral("m.PAR_CODE"), clientFrom, clientTo)
        .equalIfGiven(QStringLiteral("d.BILLNO"), billNo)
        .equalIfGiven(kind, tradeKind);
    if (summed) {
        // Built from the same list as the select, so each column is either summed or grouped. Two
        // purchases of 100 and 50 at net 52.5 that agree in the other columns become one row with
        // PURQTY 150 and PURVALUE 7875.
        QStringList group;
        for (const Column& c : columns)
            if (!summedColumn(c.name)) group << QStringLiteral("x.") + c.name;
        sql.add(QStringLiteral(") x GROUP BY %1").arg(group.join(QLatin1String(", "))));
    } else {
        // Puts the 'D' rows before the 'J' rows. The summed form sets no order.
        sql.add(QStringLiteral(" ORDER BY flag"));
    }
    return sql.statement();
}

}  // namespace reports
