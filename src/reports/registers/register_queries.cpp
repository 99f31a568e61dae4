#include "reports/registers/register_queries.h"

#include <optional>

#include "common/session.h"
#include "platform/db/db.h"
#include "reports/queries/query_clauses.h"

namespace reports {

SqlStatement TradeDetailQuery(const TradeDetailFilter& f) {
    Sql s;
    // The series carries the strike as the database's plain number text (".5", "100", "0").
    s.add(QStringLiteral("SELECT t.ORDER_TIME, t.TRADE_TIME, t.TRADE_DATE, t.ORDERNO, t.TRADENO, c.CONTNO, p.PAR_CODE, p.PAR_NAME, "
                         "t.SECURITYNAME, CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END AS PURQTY, "
                         "CASE WHEN t.TRN_QTY < 0 THEN t.TRN_QTY ELSE 0 END AS SALEQTY, t.TRN_QTY, t.TRADEPRICE, t.NETPRICE, "
                         "t.TRN_BROK, coalesce(t.TRN_QTY * t.TRADEPRICE, 0) AS VALUE, "
                         "concat(regexp_replace(trim_scale(coalesce(t.STRIKEPRICE, 0))::text, '^(-*)0\\.', '\\1.'), '/', "
                         "t.OPTIONTYPE) AS SERIES_ID "
                         "FROM %1 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE "
                         "LEFT JOIN %3 c ON c.PARTY_CD = t.CLIENTCODE AND c.PDATE = t.TRADE_DATE AND %4 = %5 "
                         "WHERE t.TRADESTATUS = '11' AND %5 = ? AND t.TRADE_DATE BETWEEN ? AND ? "
                         "AND t.CLIENTCODE IS DISTINCT FROM (SELECT x.FOCMID FROM %6 x WHERE %7 = 'NFO' LIMIT 1) "
                         "ORDER BY p.PAR_CODE, t.SECURITYNAME, t.TRADE_TIME")
              .arg(tab("SLBTRNMAST"), tab("PARTYMST"), tab("FOPARTYCONT"), exchangeOf(QStringLiteral("c.EXCHANGE")),
                   exchangeOf(QStringLiteral("t.EXCHANGE")), tab("PARA"), exchangeOf(QStringLiteral("x.EXCHANGE"))),
          {f.exchange, f.dateFrom, f.dateTo});
    return s.statement();
}

SqlStatement SettlementPeriodQuery(const QString& settNo) {
    return {QStringLiteral("SELECT PERIODFROM, PERIODTO FROM %1 WHERE SETTNO = ? LIMIT 1").arg(tab("SETTFILE")), {settNo}};
}

namespace {

// The clients (master rows a) the commission counts: the introducer asked for, the user's branch.
void clientFilters(Sql& s, const IntroducerFilter& f) {
    if (!f.introducer.isEmpty()) s.where(f.secondOnly ? QStringLiteral("a.INTROBY2 = ?") : QStringLiteral("a.INTROBY = ?"), {f.introducer});
    const common::Session& se = common::session();
    if (se.USERFLAG == QLatin1String("BRANCH")) s.where(QStringLiteral("a.BRANCHIND = ?"), {se.BRANCHNAME});
    if (se.USERFLAG == QLatin1String("SUBBRANCH")) s.where(QStringLiteral("a.SUBBRANCHIND = ?"), {se.subbranchname});
}

// The trades the introducer commission counts, with their client (a: the master row, or rows
// carrying its columns, joined by `clientJoin`) and the contract's lot size (c: LOTSIZE, and LOT,
// empty where it is 0): the select list and the client filters are the caller's.
void countedTrades(Sql& s, const QString& columns, const QString& clientJoin, const IntroducerFilter& f) {
    s.add(QStringLiteral("SELECT %1 FROM %2 t %3 "
                         "LEFT JOIN (SELECT DISTINCT ON (CONTNAME) CONTNAME, LOTSIZE, nullif(LOTSIZE, 0) AS LOT FROM %4 "
                         "ORDER BY CONTNAME, LOTSIZE DESC NULLS LAST) c "
                         "ON c.CONTNAME = t.SECURITYNAME "
                         "WHERE t.TRADE_DATE BETWEEN ? AND ? AND t.TRADEPRICE <> 0 AND (t.TRADESTATUS IN ('11', 'AS', 'EX', '12') "
                         "OR (t.TRADESTATUS = 'CL' AND t.TRADE_DATE = t.EXPIRYDATE))")
              .arg(columns, tab("SLBTRNMAST"), clientJoin, tab("CONTRACTS")),
          {f.dateFrom, f.dateTo});
}

// The counted trades with their client's terms and lot size, under the report's client filters.
void commissionTrades(Sql& s, const IntroducerFilter& f) {
    s.add(QStringLiteral("tr AS ("));
    countedTrades(s,
                  QStringLiteral("t.TRADE_DATE, t.TRN_QTY, t.TRADEPRICE, t.STRIKEPRICE, t.TRN_BROK, t.SECURITYNAME, c.LOTSIZE, "
                                 "a.PAR_CODE, nullif(a.INTROBY, '') AS INTROBY, nullif(a.INTROBY2, '') AS INTROBY2, "
                                 "coalesce(a.FOINTROCOMM, 100) AS SHARING, a.SLABVSSHARING, coalesce(a.BROKUPTODEC, 2) AS DEC"),
                  QStringLiteral("JOIN %1 a ON a.PAR_CODE = t.CLIENTCODE").arg(tab("PARTYMST")), f);
    clientFilters(s, f);
    s.add(QStringLiteral(")"));
}

// The introducers' slabs over the period as spans of days on which the same slab rows are valid
// (si: per introducer with slabs, its spans B to E, which cover the period): the "All Type" rate
// as a fraction and its minimum, the option rate (the "All Type" rate where the option slab has
// none) and minimum, each of a kind the row with the latest SLBFROM (of those, the one stored
// last), so that no trade counts twice. A span starts at the period's first day and wherever one
// of the introducer's slabs starts or ends, so its rows are those of every day in it, and the work
// follows the slab rows, not the period's length. The fractions are taken by multiplying: the same
// values as dividing by 100, with fewer digits to carry into every trade's product.
// A span ends the day before the next one starts: at the earliest of the introducer's slabs'
// ends from its first day on and the days before their later starts, or at the period's end (a
// slab outside the period ends a span no earlier). The end and both kinds' rows come from one
// pass over the span's slab rows: of a kind's rows valid on the first day, the greatest array of
// its SLBFROM (as days from the span's start), ROWID and values. Each step is inlined where it is
// used and found by a join with the slab rows, not a window, so that the whole statement stays
// open to a parallel plan.
void introducerSlabs(Sql& s, const IntroducerFilter& f) {
    s.add(QStringLiteral("sb AS NOT MATERIALIZED (SELECT SLB_CLIENTCD AS INTRO, SLB_CONTRACT AS KIND, SLBFROM, SLBTO, FIXEDBROK, FIXMIN, "
                         "ROWID FROM %1 WHERE SLB_BROKTYPE = 'NN' AND SLB_CONTRACT IN ('All Type', 'OPTIDX') "
                         "AND SLBFROM <= CAST(? AS date) AND SLBTO >= CAST(? AS date)), ")
              .arg(tab("FOBROKSLAB")),
          {f.dateTo, f.dateFrom});
    s.add(QStringLiteral("bp AS NOT MATERIALIZED (SELECT DISTINCT sb.INTRO, v.B FROM sb "
                         "CROSS JOIN LATERAL (VALUES (CAST(? AS date)), (sb.SLBFROM), (sb.SLBTO + 1)) v(B) "
                         "WHERE v.B BETWEEN CAST(? AS date) AND CAST(? AS date)), "),
          {f.dateFrom, f.dateFrom, f.dateTo});
    // Elements 3 and 4 of a kind's array: its FIXEDBROK and FIXMIN.
    const QString latest = QStringLiteral("max(ARRAY[n.SLBFROM - b.B, n.ROWID, n.FIXEDBROK, n.FIXMIN]) "
                                          "FILTER (WHERE n.KIND = '%1' AND b.B BETWEEN n.SLBFROM AND n.SLBTO)");
    s.add(QStringLiteral("si AS NOT MATERIALIZED (SELECT g.INTRO, g.B, g.E, g.A[3] * 0.01 AS AR, g.A[4] AS AM, "
                         "coalesce(g.O[3], g.A[3]) * 0.01 AS OR_, g.O[4] AS OM FROM (SELECT b.INTRO, b.B, "
                         "least(CAST(? AS date), min(CASE WHEN n.SLBFROM > b.B THEN n.SLBFROM - 1 END), "
                         "min(CASE WHEN n.SLBTO >= b.B THEN n.SLBTO END)) AS E, %1 AS A, %2 AS O "
                         "FROM bp b JOIN sb n ON n.INTRO = b.INTRO GROUP BY b.INTRO, b.B) g)")
              .arg(latest.arg(QLatin1String("All Type")), latest.arg(QLatin1String("OPTIDX"))),
          {f.dateTo});
}

// A trade's amount on one introducer's slab (columns prefixed p: the rate as a fraction and the
// minimum of "All Type", and of the option slab with "All Type"'s rate where it has none), after
// the option cap; empty for contracts that earn nothing. The minima are 0 where the slab has none.
// The trade's columns: Q its absolute quantity, PR its price with the strike, KIND the first
// letters of the contract ("SLB" too for the futures of the SLB exchanges, see x), LOT, DEC (an
// int), CAP an option's cap (the same for both introducers).
QString slabAmount(const QString& p) {
    const QString rate = QStringLiteral("round(x.PR * x.%1, x.DEC)");
    // The unit amount is the rate when above the minimum, else the minimum; cut to 2 places.
    const QString amount = QStringLiteral("trunc(x.Q * greatest(%1, %2), 2)");
    const QString allMin = QStringLiteral("x.%1AM").arg(p);
    const QString optMin = QStringLiteral("coalesce(x.%1OM / x.LOT, %2)").arg(p, allMin);
    return QStringLiteral("CASE WHEN x.KIND = 'SLB' THEN %1 WHEN x.KIND = 'OPT' THEN least(%2, x.CAP) END")
        .arg(amount.arg(allMin, rate.arg(p + QStringLiteral("AR"))), amount.arg(optMin, rate.arg(p + QStringLiteral("OR"))));
}

}  // namespace

// Both introducers' amounts come from one pass over the trades: each trade is priced once per
// introducer and summed per client master row; the client's terms then apply to those sums (a
// client's terms are the same for all its trades, and the sums are exact), and the client's and
// introducers' names join the client's row.
SqlStatement IntroducerCommissionQuery(const IntroducerFilter& f) {
    Sql s;
    s.add(QStringLiteral("WITH "));
    introducerSlabs(s, f);
    // Per client master row (N) the report's client filters pass: the terms the trades need (DEC,
    // HAS2: a second introducer) and both introducers' slabs with their minima 0 where missing,
    // over spans B to E that cover the period, cut where either introducer's slabs change; each
    // trade joins the one span of its day. OFFSET '0' (see y) keeps cd apart, so that these values
    // are computed once per row while each process builds its hash, not at every trade joined.
    s.add(QStringLiteral(", cd AS NOT MATERIALIZED (SELECT a.ctid AS N, a.PAR_CODE, greatest(s1.B, s2.B, CAST(? AS date)) AS B, "
                         "least(s1.E, s2.E, CAST(? AS date)) AS E, coalesce(a.BROKUPTODEC, 2)::int AS DEC, "
                         "nullif(a.INTROBY2, '') IS NOT NULL AS HAS2, s1.AR AS P1AR, coalesce(s1.AM, 0) AS P1AM, s1.OR_ AS P1OR, "
                         "coalesce(s1.OM, 0) AS P1OM, s2.AR AS P2AR, coalesce(s2.AM, 0) AS P2AM, s2.OR_ AS P2OR, coalesce(s2.OM, 0) AS P2OM "
                         "FROM %1 a LEFT JOIN si s1 ON s1.INTRO = nullif(a.INTROBY, '') "
                         "LEFT JOIN si s2 ON s2.INTRO = nullif(a.INTROBY2, '') AND s2.B <= coalesce(s1.E, CAST(? AS date)) "
                         "AND s2.E >= coalesce(s1.B, CAST(? AS date)) WHERE TRUE")
              .arg(tab("PARTYMST")),
          {f.dateFrom, f.dateTo, f.dateTo, f.dateFrom});
    clientFilters(s, f);
    s.add(QStringLiteral(" OFFSET '0')"));
    // The trades with their client's master row, lot size and slabs; OFFSET '0' (see y) keeps x
    // apart too, so that its columns (the quantity, the price with the strike, the kind, an
    // option's cap) are computed once per trade, not at every mention in the amounts.
    // SLB trades are stored as FUTSTK contracts: on the SLB exchanges a futures contract is an SLB
    // one and earns on the "All Type" slab; the futures of the derivatives exchanges earn nothing.
    s.add(QStringLiteral(", x AS ("));
    countedTrades(s,
                  QStringLiteral("a.N, t.TRN_BROK, abs(t.TRN_QTY) AS Q, coalesce(t.STRIKEPRICE, 0) + t.TRADEPRICE AS PR, "
                                 "CASE WHEN left(t.SECURITYNAME, 3) = 'FUT' AND %1 IN ('SLB', 'BSLB') THEN 'SLB' "
                                 "ELSE left(t.SECURITYNAME, 3) END AS KIND, c.LOT, CASE WHEN left(t.SECURITYNAME, 3) = 'OPT' THEN "
                                 "greatest(round(t.TRADEPRICE * 0.025 * abs(t.TRN_QTY), 2), (abs(t.TRN_QTY) / c.LOT * 100)) END AS CAP, "
                                 "a.DEC, a.HAS2, a.P1AR, a.P1AM, a.P1OR, a.P1OM, a.P2AR, a.P2AM, a.P2OR, a.P2OM")
                      .arg(exchangeOf(QStringLiteral("t.EXCHANGE"))),
                  QStringLiteral("JOIN cd a ON a.PAR_CODE = t.CLIENTCODE AND t.TRADE_DATE BETWEEN a.B AND a.E"), f);
    s.add(QStringLiteral(" OFFSET '0')"));
    // Per trade: brokerage, turnover and each introducer's amount (P1, P2; the second only where the
    // client has one), computed once however often the sums below name them: OFFSET '0' keeps y
    // apart. Written as a constant of the clause's own type, it is dropped by the planner, which
    // leaves the sums to the parallel workers; OFFSET 0 (an integer cast) would bring every trade
    // to the session's process first.
    s.add(QStringLiteral(", y AS (SELECT x.N, x.TRN_BROK AS TB, x.Q * x.PR AS TURN, %1 AS P1, "
                         "CASE WHEN x.HAS2 THEN %2 END AS P2 FROM x OFFSET '0')")
              .arg(slabAmount(QStringLiteral("P1")), slabAmount(QStringLiteral("P2"))));
    // Per client master row: the sums: the brokerage (0 where every trade's is missing, as the sum
    // of their zeros), each introducer's amount floored at 0 (B1, B2; 0 where none is above it),
    // both introducers' amounts together (PP) and the turnover. The amounts at or above 0 and
    // those below (M1, M2) are summed apart and PP made of the four parts: the same value and
    // scale (the largest of the parts') as summing the amounts whole, with one sum of each amount
    // rather than two; a client with no amount has no PP. The brokerage's scale is fixed
    // (numeric(14,4) in SLBTRNMAST), so its numeric sum has it too; a sum of whole bigints (a
    // product and a cast at every trade) costs the workers more than it saves in handing it over.
    const QString parts = QStringLiteral("sum(y.P%1) FILTER (WHERE y.P%1 >= 0) AS B%1, sum(y.P%1) FILTER (WHERE y.P%1 < 0) AS M%1");
    s.add(QStringLiteral(", n AS (SELECT z.N, z.TB, coalesce(z.B1, 0) AS B1, coalesce(z.B2, 0) AS B2, "
                         "CASE WHEN coalesce(z.B1, z.M1, z.B2, z.M2) IS NOT NULL "
                         "THEN coalesce(z.B1, 0) + coalesce(z.M1, 0) + coalesce(z.B2, 0) + coalesce(z.M2, 0) END AS PP, z.TURN "
                         "FROM (SELECT y.N, coalesce(sum(y.TB), 0) AS TB, %1, %2, sum(y.TURN) AS TURN FROM y GROUP BY y.N) z)")
              .arg(parts.arg(1), parts.arg(2)));
    // The client's terms: the credit on the sharing basis of what the first introducer leaves;
    // beside them the master row's columns the report shows and whether another master row has
    // its code (SHARED). m is read twice below and made once.
    const QString shown =
        QStringLiteral("%1PAR_CODE, %1PAR_NAME, %1INTROBY, %1INTROBY2, %1SLABVSSHARING, %1FOINTROCOMM, %1BRANCHIND, %1FONSETAX");
    s.add(QStringLiteral(", m AS MATERIALIZED (SELECT %2, a.PAR_CODE IN (SELECT d.PAR_CODE FROM %1 d GROUP BY d.PAR_CODE "
                         "HAVING count(*) > 1) AS SHARED, n.TB, n.B1, CASE WHEN nullif(a.INTROBY, '') IS NULL THEN 0 "
                         "ELSE (n.TB - n.B1) * CASE WHEN coalesce(nullif(a.SLABVSSHARING, ''), 'N') = 'Y' THEN 1 "
                         "ELSE coalesce(a.FOINTROCOMM, 100) / 100 END END AS CREDIT, n.B2, n.PP, n.TURN "
                         "FROM n JOIN %1 a ON a.ctid = n.N)")
              .arg(tab("PARTYMST"), shown.arg(QLatin1String("a."))));
    // Per master row of each client code: the sums of the code's master rows, shown on each of its
    // master rows. A code of one master row takes its row's sums as they are, the same values and
    // scales as summing them: only a shared code's rows are summed again, not every client's.
    const QString totals = QStringLiteral(
        "%1TB AS TOTBROK, CASE WHEN %1B1 = 0 THEN %1TB - %1CREDIT ELSE %1B1 END AS PAIDBROK, "
        "CASE WHEN %1B1 = 0 THEN 0 ELSE %1TB - %1B1 END AS EARNBROK, %1CREDIT AS CREDIT_BROK, %1B2 AS INTRO2BROK, %1TURN AS TURN, "
        "%1PP AS PAIDBROK2");
    s.add(QStringLiteral(", c AS (SELECT %2, %3 FROM m WHERE NOT m.SHARED UNION ALL SELECT %4, %5 FROM (SELECT PAR_CODE, "
                         "sum(TB) AS TB, sum(B1) AS B1, sum(CREDIT) AS CREDIT, sum(B2) AS B2, sum(TURN) AS TURN, sum(PP) AS PP "
                         "FROM m WHERE SHARED GROUP BY PAR_CODE) s JOIN %1 a ON a.PAR_CODE = s.PAR_CODE)")
              .arg(tab("PARTYMST"), shown.arg(QLatin1String("m.")), totals.arg(QLatin1String("m.")), shown.arg(QLatin1String("a.")),
                   totals.arg(QLatin1String("s."))));
    s.add(QStringLiteral(" SELECT CAST(? AS date) AS DFR, CAST(? AS date) AS DTO, 'FO' AS EXCH, CAST(NULL AS varchar) AS TDATE, "
                         "coalesce(a.FOINTROCOMM, 100) AS SHR, a.BRANCHIND AS BRANCH, b.NAME AS BNAME, "
                         "coalesce(nullif(a.INTROBY, ''), '**EMPTY**') AS INTRO, i.PAR_NAME AS INAME, coalesce(i.INTROPER, 0) AS INTPER, "
                         "nullif(a.INTROBY2, '') AS INTRO2, a.PAR_CODE AS CODE, a.PAR_NAME AS NAME, a.TOTBROK AS BROKJ, 0 AS BROKD, a.TOTBROK, "
                         "a.TOTBROK * ((100 - coalesce(i.INTROPER, 0)) / 100) AS TOT_SHR, "
                         "a.TOTBROK - (a.TOTBROK * ((100 - coalesce(i.INTROPER, 0)) / 100)) AS TOT_INTRO, a.PAIDBROK, "
                         "CASE WHEN a.INTRO2BROK = 0 THEN a.EARNBROK ELSE a.INTRO2BROK - a.PAIDBROK END AS EARNBROK, "
                         "CASE WHEN a.INTRO2BROK = 0 THEN a.CREDIT_BROK ELSE a.INTRO2BROK - a.PAIDBROK END AS CREDIT_BROK, "
                         "CASE WHEN a.INTRO2BROK = 0 THEN 0 ELSE a.TOTBROK - a.INTRO2BROK END AS INTRO2BROK, 0 AS NTAX, 0 AS OTHCHRG, "
                         "a.TURN / 100000 AS TURNJ, a.TURN / 100000 AS TURN, 0 AS TURND, "
                         "a.TURN * coalesce((SELECT FONSETAX FROM %1 LIMIT 1), 0) AS NTAX_DUMMY, a.TURN * 0.00002 AS OTHCHRG_DUMMY, "
                         "a.SLABVSSHARING AS SLBVSSHR, a.FONSETAX AS TOC, 0 AS CL_SLAB, 0 AS PAIDBROK1, a.PAIDBROK2 "
                         "FROM c a %3 JOIN %2 i ON i.PAR_CODE = a.INTROBY LEFT JOIN %4 b ON b.CODE = a.BRANCHIND "
                         // The layouts group by introducer as the rows come: each introducer's clients together.
                         "ORDER BY INTRO, CODE")
              .arg(tab("PARA"), tab("PARTYMST"), f.ignoreUndefined ? QString() : QStringLiteral("LEFT"), tab("BRANCHMST")),
          {f.dateFrom, f.dateTo});
    return s.statement();
}

SqlStatement ZeroLotContractsQuery(const IntroducerFilter& f) {
    Sql s;
    s.add(QStringLiteral("WITH "));
    commissionTrades(s, f);
    s.add(QStringLiteral(" SELECT DISTINCT SECURITYNAME FROM tr WHERE LOTSIZE = 0 ORDER BY 1"));
    return s.statement();
}

SqlStatement ShowSTTRepQuery(const CustChargeFilter& f) {
    Sql s;
    s.add(QStringLiteral("SELECT a.trade_date, a.clientcode, a.par_name, a.brok, a.symbol, a.expirydate, a.instrument_type, "
                         "a.option_type, a.strikeprice, coalesce(st.totalstt, 0) AS totalstt FROM ("
                         "SELECT c.TRADE_DATE AS trade_date, c.CLIENTCD AS clientcode, substr(p.PAR_NAME, 1, 25) AS par_name, "
                         "c.DEBIT AS brok, substr(c.CONTNAME, 7, length(c.CONTNAME) - 15) AS symbol, "
                         "to_date(right(c.CONTNAME, 9), 'DDMONYYYY') AS expirydate, left(c.CONTNAME, 6) AS instrument_type, "
                         "c.OPTIONTYPE AS option_type, c.STRIKEPRICE AS strikeprice "
                         "FROM %1 c JOIN %2 p ON c.CLIENTCD = p.PAR_CODE WHERE c.TRADE_DATE = ?")
              .arg(tab("CUST_FOCHARGES"), tab("PARTYMST")),
          {f.tradeDate});
    s.equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
    s.equalIfGiven(QStringLiteral("p.PAR_CODE"), f.client);
    // A contract's statement rows are summed (each rounded up) first, so a charge row appears once.
    s.add(QStringLiteral(") a LEFT JOIN (SELECT STTDATE, CLIENTCODE, SYMBOL, EXPIRYDATE, OPTION_TYPE, STRIKEPRICE, "
                         "sum(ceil(TOTALSTT)) AS totalstt FROM %1 WHERE STTDATE = ? "
                         "GROUP BY STTDATE, CLIENTCODE, SYMBOL, EXPIRYDATE, OPTION_TYPE, STRIKEPRICE) st "
                         "ON st.STTDATE = a.trade_date AND st.CLIENTCODE = a.clientcode AND st.SYMBOL = a.symbol "
                         "AND st.EXPIRYDATE = a.expirydate AND st.OPTION_TYPE = a.option_type AND st.STRIKEPRICE = a.strikeprice")
              .arg(tab("STTFILEFO")),
          {f.tradeDate});
    return s.statement();
}

SqlStatement CustClientChargesQuery(const CustClientFilter& f) {
    const QString turnover = QStringLiteral("CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN abs(t.TRN_QTY) * CASE WHEN t.TRADESTATUS "
                                            "IN ('EX', 'AS') THEN t.STRIKEPRICE ELSE t.TRADEPRICE END ELSE abs(t.TRN_QTY) * t.TRADEPRICE END");
    // The service-tax rate of the trade date: the earlier rate before STAXFORCEDATE, else the current.
    const QString rate = QStringLiteral("coalesce((SELECT CASE WHEN r.STAXFORCEDATE - t.TRADE_DATE > 0 THEN r.STAXPER8 ELSE r.STAXPER END "
                                        "FROM %1 r LIMIT 1), 0) / 100")
                             .arg(tab("PARA"));
    auto part = [&](bool ordinary) {
        return QStringLiteral("SELECT t.TRADE_DATE AS trade_date, t.SYMBOL AS symbol, t.EXPIRYDATE AS expirydate, "
                              "t.STRIKEPRICE AS strikeprice, t.OPTIONTYPE AS optiontype, CASE WHEN t.TRN_QTY > 0 THEN 'BUY' "
                              "WHEN t.TRN_QTY < 0 THEN 'SALE' END AS bsind, abs(t.TRN_QTY) AS trn_qty, t.TRADEPRICE AS tradeprice, "
                              "%1 AS turnover, coalesce(t.TRN_BROK, 0) AS brok, %2 AS stt, coalesce(t.TRN_BROK, 0) * %3 AS stax "
                              "FROM %4 t WHERE t.TRADE_DATE BETWEEN ? AND ? AND t.CLIENTCODE = ? AND t.TRADEPRICE <> 0 AND %5")
            .arg(turnover,
                 ordinary ? QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN 0 ELSE round((%1) * 0.00017, 4) END").arg(turnover)
                          : QStringLiteral("0"),
                 rate, tab("FOCTRNMAST"),
                 ordinary ? QStringLiteral("t.TRADESTATUS NOT IN ('BF', 'CF', 'EX', 'AS', 'CL')")
                          : QStringLiteral("t.TRADESTATUS IN ('EX', 'AS', 'CL')"));
    };
    return {QStringLiteral("SELECT * FROM (%1 UNION ALL %2) u ORDER BY trade_date, symbol, expirydate, strikeprice, optiontype")
                .arg(part(true), part(false)),
            {f.dateFrom, f.dateTo, f.client, f.dateFrom, f.dateTo, f.client}};
}

SqlStatement ShowDayBookQuery(const TrxnRegFilter& f) {
    Sql s;
    s.add(QStringLiteral("SELECT CAST(? AS varchar) AS fdate, CAST(? AS varchar) AS tdate, t.TRADE_DATE, p.PAR_NAME AS CLIENTNAME, "
                         "t.TRN_QTY AS QTY, t.TRADEPRICE AS MKTRATE, t.NETPRICE AS NETRATE, t.SYMBOL, t.EXPIRYDATE, t.OPTIONTYPE, "
                         "t.STRIKEPRICE, t.TRN_QTY * (t.TRADEPRICE + coalesce(t.STRIKEPRICE, 0)) AS VALUE, t.USERID, t.TRADE_TIME "
                         "FROM %1 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE WHERE t.TRADE_DATE BETWEEN ? AND ? "
                         "AND t.TRADESTATUS NOT IN ('BF', 'CF') AND %3 = ?")
              .arg(tab("SLBTRNMAST"), tab("PARTYMST"), exchangeOf(QStringLiteral("t.EXCHANGE"))),
          {f.fromText, f.toText, f.dateFrom, f.dateTo, f.exchange});
    s.equalIfGiven(QStringLiteral("t.CLIENTCODE"), f.client);
    s.equalIfGiven(QStringLiteral("t.SYMBOL"), f.scrip);
    s.add(QStringLiteral(" ORDER BY t.CLIENTCODE, t.TRADE_DATE, t.TRADE_TIME"));
    return s.statement();
}

SqlStatement ActualNetPositionQuery(const ActualNetPositionFilter& f) {
    Sql s;
    s.add(QStringLiteral("SELECT CAST(? AS varchar) AS EXCHANGE, CAST(? AS date) AS ASON, q.*, "
                         "CASE WHEN q.BUYQTY <> 0 THEN round(q.BUYVALUE / q.BUYQTY, 4) ELSE 0 END AS BUYRATE, "
                         "CASE WHEN q.SALEQTY <> 0 THEN round(q.SALEVALUE / q.SALEQTY, 4) ELSE 0 END AS SALERATE FROM ("
                         "SELECT t.CLIENTCODE, p.PAR_NAME, t.SECURITYNAME, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, "
                         "t.OPTIONTYPE, sum(CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END) AS BUYQTY, "
                         "sum(CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY * t.TRADEPRICE ELSE 0 END) AS BUYVALUE, "
                         "sum(CASE WHEN t.TRN_QTY < 0 THEN -t.TRN_QTY ELSE 0 END) AS SALEQTY, "
                         "sum(CASE WHEN t.TRN_QTY < 0 THEN -t.TRN_QTY * t.TRADEPRICE ELSE 0 END) AS SALEVALUE, "
                         "sum(t.TRN_QTY) AS NETQTY FROM %1 t LEFT JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE "
                         "WHERE %3 = ? AND t.TRADE_DATE <= ? AND t.EXPIRYDATE >= ? AND t.TRADESTATUS NOT IN ('BF', 'CF')")
              .arg(tab("SLBTRNMAST"), tab("PARTYMST"), exchangeOf(QStringLiteral("t.EXCHANGE"))),
          {f.exchange, f.asOn, f.exchange, f.asOn, f.asOn});
    s.rangeIfGiven(QStringLiteral("t.CLIENTCODE"), f.clientFrom, f.clientTo);
    s.add(QStringLiteral(" GROUP BY t.CLIENTCODE, p.PAR_NAME, t.SECURITYNAME, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE, "
                         "t.OPTIONTYPE) q ORDER BY q.CLIENTCODE, q.SECURITYNAME, q.STRIKEPRICE, q.OPTIONTYPE"));
    return s.statement();
}

}  // namespace reports
