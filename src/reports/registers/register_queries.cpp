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

// The trades the introducer commission counts, with their client's terms and lot size.
void commissionTrades(Sql& s, const IntroducerFilter& f) {
    s.add(QStringLiteral("tr AS (SELECT t.TRADE_DATE, t.TRN_QTY, t.TRADEPRICE, t.STRIKEPRICE, t.TRN_BROK, t.SECURITYNAME, c.LOTSIZE, "
                         "a.PAR_CODE, nullif(a.INTROBY, '') AS INTROBY, nullif(a.INTROBY2, '') AS INTROBY2, "
                         "coalesce(a.FOINTROCOMM, 100) AS SHARING, a.SLABVSSHARING, coalesce(a.BROKUPTODEC, 2) AS DEC "
                         "FROM %1 t JOIN %2 a ON a.PAR_CODE = t.CLIENTCODE "
                         "LEFT JOIN (SELECT DISTINCT ON (CONTNAME) CONTNAME, LOTSIZE FROM %3 ORDER BY CONTNAME, LOTSIZE DESC NULLS LAST) c "
                         "ON c.CONTNAME = t.SECURITYNAME "
                         "WHERE t.TRADE_DATE BETWEEN ? AND ? AND t.TRADEPRICE <> 0 AND (t.TRADESTATUS IN ('11', 'AS', 'EX', '12') "
                         "OR (t.TRADESTATUS = 'CL' AND t.TRADE_DATE = t.EXPIRYDATE))")
              .arg(tab("SLBTRNMAST"), tab("PARTYMST"), tab("CONTRACTS")),
          {f.dateFrom, f.dateTo});
    if (!f.introducer.isEmpty()) s.where(f.secondOnly ? QStringLiteral("a.INTROBY2 = ?") : QStringLiteral("a.INTROBY = ?"), {f.introducer});
    const common::Session& se = common::session();
    if (se.USERFLAG == QLatin1String("BRANCH")) s.where(QStringLiteral("a.BRANCHIND = ?"), {se.BRANCHNAME});
    if (se.USERFLAG == QLatin1String("SUBBRANCH")) s.where(QStringLiteral("a.SUBBRANCHIND = ?"), {se.subbranchname});
    s.add(QStringLiteral(")"));
}

// The introducer's slab of a kind valid on a day: one row per introducer and day, the latest
// SLBFROM, so that no trade counts twice.
QString slabs(const char* name, const char* contract) {
    return QStringLiteral("%1 AS (SELECT DISTINCT ON (d.INTRO, d.TRADE_DATE) d.INTRO, d.TRADE_DATE, s.FIXEDBROK, s.FIXMIN FROM days d "
                          "JOIN %2 s ON s.SLB_CLIENTCD = d.INTRO AND s.SLB_CONTRACT = '%3' AND s.SLB_BROKTYPE = 'NN' "
                          "AND d.TRADE_DATE BETWEEN s.SLBFROM AND s.SLBTO ORDER BY d.INTRO, d.TRADE_DATE, s.SLBFROM DESC)")
        .arg(QLatin1String(name), tab("FOBROKSLAB"), QLatin1String(contract));
}

// A trade's amount on the slabs of one introducer (slab aliases all and opt), after the option
// cap; empty for contracts that earn nothing.
QString slabAmount(const QString& all, const QString& opt) {
    const QString price = QStringLiteral("(coalesce(tr.STRIKEPRICE, 0) + tr.TRADEPRICE)");
    const QString lot = QStringLiteral("nullif(tr.LOTSIZE, 0)");
    const QString allMin = QStringLiteral("coalesce(%1.FIXMIN, 0)").arg(all);
    const QString optMin = QStringLiteral("coalesce(coalesce(%1.FIXMIN, 0) / %2, %3)").arg(opt, lot, allMin);
    const QString rate = QStringLiteral("round(%1 * (%2 / 100), tr.DEC::int)");
    const QString allRate = rate.arg(price, all + QStringLiteral(".FIXEDBROK"));
    const QString optRate = rate.arg(price, QStringLiteral("coalesce(%1.FIXEDBROK, %2.FIXEDBROK)").arg(opt, all));
    // The unit amount is the rate when above the minimum, else the minimum; cut to 2 places.
    const QString amount = QStringLiteral("trunc(abs(tr.TRN_QTY) * CASE WHEN %1 > %2 THEN %1 ELSE %2 END, 2)");
    const QString brok25 = QStringLiteral("round(tr.TRADEPRICE * 2.5 / 100 * abs(tr.TRN_QTY), 2)");
    const QString lotBrok = QStringLiteral("(abs(tr.TRN_QTY) / %1 * 100)").arg(lot);
    const QString higher = QStringLiteral("CASE WHEN %1 < %2 THEN %2 ELSE %1 END").arg(brok25, lotBrok);
    // Trades of the SLB segment are stored as futures: both are priced on the "All Type" slab.
    return QStringLiteral("CASE WHEN left(tr.SECURITYNAME, 3) IN ('SLB', 'FUT') THEN %1 "
                          "WHEN left(tr.SECURITYNAME, 3) = 'OPT' THEN CASE WHEN %2 > %3 THEN %3 ELSE %2 END END")
        .arg(amount.arg(allRate, allMin), amount.arg(optRate, optMin), higher);
}

}  // namespace

// Both introducers' amounts come from one pass over the trades, summed per client; the client's
// and introducers' names join the sums, so that each trade is read and grouped once.
SqlStatement IntroducerCommissionQuery(const IntroducerFilter& f) {
    Sql s;
    s.add(QStringLiteral("WITH "));
    commissionTrades(s, f);
    s.add(QStringLiteral(", days AS (SELECT INTROBY AS INTRO, TRADE_DATE FROM tr WHERE INTROBY IS NOT NULL "
                         "UNION SELECT INTROBY2, TRADE_DATE FROM tr WHERE INTROBY2 IS NOT NULL), ") +
          slabs("alls", "All Type") + QStringLiteral(", ") + slabs("opts", "OPTIDX"));
    // Per trade: turnover, brokerage, each introducer's amount (P1, P2), the first's floor at 0
    // (B1), the margin and the credit on the sharing basis.
    s.add(QStringLiteral(", x AS MATERIALIZED (SELECT tr.PAR_CODE, tr.INTROBY, tr.INTROBY2, tr.SHARING, tr.SLABVSSHARING, "
                         "abs(tr.TRN_QTY) * (tr.TRADEPRICE + coalesce(tr.STRIKEPRICE, 0)) AS TURN, coalesce(tr.TRN_BROK, 0) AS TOTALBROK, "
                         "%1 AS P1, %2 AS P2 FROM tr "
                         "LEFT JOIN alls a1 ON a1.INTRO = tr.INTROBY AND a1.TRADE_DATE = tr.TRADE_DATE "
                         "LEFT JOIN opts o1 ON o1.INTRO = tr.INTROBY AND o1.TRADE_DATE = tr.TRADE_DATE "
                         "LEFT JOIN alls a2 ON a2.INTRO = tr.INTROBY2 AND a2.TRADE_DATE = tr.TRADE_DATE "
                         "LEFT JOIN opts o2 ON o2.INTRO = tr.INTROBY2 AND o2.TRADE_DATE = tr.TRADE_DATE), "
                         "y AS (SELECT x.*, CASE WHEN x.P1 > 0 THEN x.P1 ELSE 0 END AS B1, CASE WHEN x.P2 > 0 THEN x.P2 ELSE 0 END AS B2 "
                         "FROM x), "
                         "z AS (SELECT y.*, y.TOTALBROK - y.B1 AS EARN, CASE WHEN y.INTROBY IS NULL THEN 0 ELSE (y.TOTALBROK - y.B1) * "
                         "CASE WHEN coalesce(nullif(y.SLABVSSHARING, ''), 'N') = 'Y' THEN 1 ELSE y.SHARING / 100 END END AS CREDIT FROM y), "
                         "c AS (SELECT PAR_CODE, sum(TOTALBROK) AS TOTBROK, "
                         "CASE WHEN sum(B1) = 0 THEN sum(TOTALBROK - CREDIT) ELSE sum(B1) END AS PAIDBROK, "
                         "CASE WHEN sum(EARN - TOTALBROK) = 0 THEN 0 ELSE sum(EARN) END AS EARNBROK, sum(CREDIT) AS CREDIT_BROK, "
                         "coalesce(sum(B2) FILTER (WHERE INTROBY2 IS NOT NULL), 0) AS INTRO2BROK, sum(TURN) AS TURN, "
                         "CASE WHEN count(P1) + count(P2) FILTER (WHERE INTROBY2 IS NOT NULL) > 0 THEN coalesce(sum(P1), 0) + "
                         "coalesce(sum(P2) FILTER (WHERE INTROBY2 IS NOT NULL), 0) END AS PAIDBROK2 FROM z GROUP BY PAR_CODE)")
              .arg(slabAmount(QStringLiteral("a1"), QStringLiteral("o1")), slabAmount(QStringLiteral("a2"), QStringLiteral("o2"))));
    s.add(QStringLiteral(" SELECT CAST(? AS date) AS DFR, CAST(? AS date) AS DTO, 'FO' AS EXCH, CAST(NULL AS varchar) AS TDATE, "
                         "coalesce(a.FOINTROCOMM, 100) AS SHR, a.BRANCHIND AS BRANCH, b.NAME AS BNAME, "
                         "coalesce(nullif(a.INTROBY, ''), '**EMPTY**') AS INTRO, i.PAR_NAME AS INAME, coalesce(i.INTROPER, 0) AS INTPER, "
                         "nullif(a.INTROBY2, '') AS INTRO2, a.PAR_CODE AS CODE, a.PAR_NAME AS NAME, c.TOTBROK AS BROKJ, 0 AS BROKD, c.TOTBROK, "
                         "c.TOTBROK * ((100 - coalesce(i.INTROPER, 0)) / 100) AS TOT_SHR, "
                         "c.TOTBROK - (c.TOTBROK * ((100 - coalesce(i.INTROPER, 0)) / 100)) AS TOT_INTRO, c.PAIDBROK, "
                         "CASE WHEN c.INTRO2BROK = 0 THEN c.EARNBROK ELSE c.INTRO2BROK - c.PAIDBROK END AS EARNBROK, "
                         "CASE WHEN c.INTRO2BROK = 0 THEN c.CREDIT_BROK ELSE c.INTRO2BROK - c.PAIDBROK END AS CREDIT_BROK, "
                         "CASE WHEN c.INTRO2BROK = 0 THEN 0 ELSE c.TOTBROK - c.INTRO2BROK END AS INTRO2BROK, 0 AS NTAX, 0 AS OTHCHRG, "
                         "c.TURN / 100000 AS TURNJ, c.TURN / 100000 AS TURN, 0 AS TURND, "
                         "c.TURN * coalesce((SELECT FONSETAX FROM %1 LIMIT 1), 0) AS NTAX_DUMMY, c.TURN * 0.00002 AS OTHCHRG_DUMMY, "
                         "a.SLABVSSHARING AS SLBVSSHR, a.FONSETAX AS TOC, 0 AS CL_SLAB, 0 AS PAIDBROK1, c.PAIDBROK2 "
                         "FROM c JOIN %2 a ON a.PAR_CODE = c.PAR_CODE %3 JOIN %2 i ON i.PAR_CODE = a.INTROBY LEFT JOIN %4 b ON b.CODE = a.BRANCHIND")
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
