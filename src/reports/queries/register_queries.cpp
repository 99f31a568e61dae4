// The position statements: the trade register, the net position and the exposure.
#include <QDate>
#include <stdexcept>

#include "common/session.h"
#include "platform/db/db.h"
#include "reports/queries/query_clauses.h"
#include "reports/queries/report_queries.h"

namespace reports {

namespace {

QString yes(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// The net position's trades are grouped in this many slices: the leader and three workers, as for
// the other reports whose time goes to numeric sums over every trade (parallelSumSettings).
constexpr int kNetPositionSlices = 4;
QString numberText(double v) { return QString::number(v, 'g', 15); }

// The closing price of the trade t's contract on a price date: same contract name, strike (missing
// read as 0), exchange and option type, any option type for futures; one value.
QString closingPrice(Sql& sql, const QString& priceDate) {
    sql.add(QStringLiteral(" LEFT JOIN LATERAL (SELECT max(CLOSPRICE) AS CLOSPRICE FROM %1 p WHERE p.WDATE = %2 "
                           "AND p.CONTNAME = t.SECURITYNAME AND coalesce(p.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) "
                           "AND %3 = %4 AND (%5 OR p.OPTIONTYPE = t.OPTIONTYPE)) pr ON true")
                .arg(tab("FODAILYPRICE"), QLatin1String(kDate), exchangeOf(QStringLiteral("p.EXCHANGE")),
                     exchangeOf(QStringLiteral("t.EXCHANGE")), isFuture(QStringLiteral("t.INSTRUMENT_TYPE"))),
            {priceDate});
    return QStringLiteral("coalesce(pr.CLOSPRICE, 0)");
}

// A dd-mm-yyyy date argument: a plain date when it reads as one, so that the server does not
// convert the text again on every row; anything else goes to to_date as typed.
struct Bound {
    QString sql;
    QVariant value;
};
Bound dayOf(const QString& text) {
    const QDate d = QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
    if (d.isValid()) return {QStringLiteral("?::date"), d.toString(Qt::ISODate)};
    return {QLatin1String(kDate), text};
}

// An exchange column equal to a bound exchange. Only NFO (or nothing) needs the missing exchange
// read as NFO; other exchanges compare the column itself, which the server can estimate.
QString exchangeIs(const QString& column, const QString& exchange) {
    if (exchange.isEmpty() || exchange == QLatin1String("NFO")) return exchangeOf(column) + QStringLiteral(" = ?");
    return column + QStringLiteral(" = ?");
}

// closingPrice for the trade groups g (contract name, strike, exchange, type, option type): the
// day's prices are grouped once, with and without the option type, and joined by hash.
QString groupPrice(Sql& sql, const QString& priceDate) {
    const Bound day = dayOf(priceDate);
    for (const bool option : {false, true}) {
        const QString p = option ? QStringLiteral("po") : QStringLiteral("pf");
        const QString byOption = option ? QStringLiteral(", OPTIONTYPE") : QString();
        sql.add(QStringLiteral(" LEFT JOIN (SELECT CONTNAME, coalesce(STRIKEPRICE, 0) AS STRIKE, %1 AS EXCH%2, max(CLOSPRICE) AS CLOSPRICE "
                               "FROM %3 WHERE WDATE = %4 GROUP BY CONTNAME, 2, 3%2) %5 ON %5.CONTNAME = g.SECURITYNAME "
                               "AND %5.STRIKE = coalesce(g.STRIKEPRICE, 0) AND %5.EXCH = %6")
                    .arg(exchangeOf(QStringLiteral("EXCHANGE")), byOption, tab("FODAILYPRICE"), day.sql, p,
                         exchangeOf(QStringLiteral("g.EXCHANGE"))),
                {day.value});
        if (option) sql.add(QStringLiteral(" AND po.OPTIONTYPE = g.OPTIONTYPE"));
    }
    return QStringLiteral("coalesce(CASE WHEN %1 THEN pf.CLOSPRICE ELSE po.CLOSPRICE END, 0)")
        .arg(isFuture(QStringLiteral("g.INSTRUMENT_TYPE")));
}

// The instrument family of the net position and exposure: "SLB" futures, "OPT" options.
void familyCondition(Sql& sql, const QString& family) {
    if (family.isEmpty()) return;
    if (family == QLatin1String("SLB")) sql.where(isFuture(QStringLiteral("t.INSTRUMENT_TYPE")));
    else if (family == QLatin1String("OPT")) sql.where(isOption(QStringLiteral("t.INSTRUMENT_TYPE")));
    else sql.where(QStringLiteral("left(t.INSTRUMENT_TYPE, 3) = ?"), {family});
}

// The parameter row of the exchange (PARA for NFO): service-tax, transaction-tax and stamp-duty
// accounts; empty when the exchange has no row.
QStringList chargeAccounts(const QString& exchange) {
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT STAXCD, NSETAXCD, STAMPDUTYCONTROL FROM %1 WHERE %2 = ? LIMIT 1")
                    .arg(tab(exchange == QLatin1String("NFO") ? "PARA" : "PARA_FIXES"), exchangeOf(QStringLiteral("EXCHANGE"))),
                {exchange});
    if (!q.next()) return {QString(), QString(), QString()};
    return {q.text(0), q.text(1), q.text(2)};
}

}  // namespace

SqlStatement GetTradeRegisterQuery(const QString& tradeTable, const QString& fromDate, const QString& toDate,
                                   const QString& instrumentType, const QString& symbol, const QString& branch,
                                   const QString& client, bool includeBfCf, bool includeClosing, const QString& contract,
                                   const QString& groupClient, bool beforeTransferAll, bool beforeTransferPending,
                                   const QString& memberId, const QString& userId, const QString& expiryDate, bool showStt,
                                   bool exAsOnly, bool strikeForOptionTurnover, bool includeOwnMember,
                                   const QString& sortColumn1, const QString& sortColumn2, const QString& showUserIds,
                                   const QString& marketRateBasis, const QString& ignoreExAs, const QString& showBrokerage,
                                   const QString& exchange, const QString& ignoreTradeTime, const QString& ctclId,
                                   const QString& mergeSameRate, const QString& optionType, const QString& strikePrice) {
    const QString table = checkedTradeTable(tradeTable);
    const QString sort1 = checkedSortColumn(sortColumn1), sort2 = checkedSortColumn(sortColumn2);
    const bool book = table == QLatin1String("SLBTRNMAST");
    const bool netRate = marketRateBasis == QLatin1String("N");
    const bool users = showUserIds == QLatin1String("Y");

    // The trade selection.
    const QString rate = strikeForOptionTurnover
                             ? QStringLiteral("CASE WHEN %1 THEN coalesce(t.STRIKEPRICE, 0) + t.TRADEPRICE ELSE t.TRADEPRICE END")
                                   .arg(isOption(QStringLiteral("t.INSTRUMENT_TYPE")))
                             : QStringLiteral("t.TRADEPRICE");
    const QString value = QStringLiteral("abs(t.TRN_QTY * %1%2)").arg(rate, netRate ? QStringLiteral(" + coalesce(t.TRN_BROK, 0)") : QString());
    Sql inner;
    inner.add(QStringLiteral(
                  "SELECT t.CLIENTCODE AS clnt, left(m.PAR_NAME, 35) AS par_name, t.INSTRUMENT_TYPE AS ins_typ, t.SYMBOL AS symbol, "
                  "t.EXPIRYDATE AS expirydate, t.TRADE_DATE AS trade_date, t.TRADESTATUS AS tr_st, t.TRN_QTY AS trn_qty, "
                  "t.TRADEPRICE AS tradeprice, t.NETPRICE AS netprice, t.STRIKEPRICE AS strikeprice, t.OPTIONTYPE AS optiontype, "
                  "CASE WHEN t.TRN_QTY > 0 THEN %1 ELSE 0 END AS pvalue, CASE WHEN t.TRN_QTY < 0 THEN %1 ELSE 0 END AS svalue, "
                  "%2 AS stt, t.SECURITYNAME AS contract, m.GROUPCLIENT AS groupclient, m.BRANCHIND AS branchind, "
                  "coalesce(t.BROKFLAG, 'NN') AS brokflag, row_number() OVER () AS slno, coalesce(t.TRN_BROK, 0) AS tbrok, "
                  "%3 AS userid, %4 AS orgclientid, t.TRADE_TIME AS trade_time FROM %5 t JOIN %6 m ON m.PAR_CODE = t.CLIENTCODE")
                  .arg(value, showStt ? QStringLiteral("coalesce(st.STT, 0)") : QStringLiteral("0"),
                       users ? QStringLiteral("t.USERID") : QStringLiteral("NULL::text"),
                       users ? QStringLiteral("t.ORGCLIENTID") : QStringLiteral("NULL::text"), tab(table), tab("PARTYMST")));
    // With a period the trades are of its days, and so are the STT and charge rows they meet: only
    // those days are read, not the whole history of the file and the ledger.
    const bool periodApplies = book ? !fromDate.isEmpty() : expiryDate.isEmpty();
    const QString daysOf = QStringLiteral(" AND %2 BETWEEN %1 AND %1").arg(QLatin1String(kDate));
    const QVariantList periodArgs = periodApplies ? QVariantList{fromDate, toDate} : QVariantList{};
    if (showStt)
        inner.add(QStringLiteral(" LEFT JOIN (SELECT STTDATE, CLIENTCODE, %1 AS EXCH, sum(TOTALSTT) AS STT FROM %2 "
                                 "WHERE RECORDTYPE = '20'%4 GROUP BY 1, 2, 3) st ON st.STTDATE = t.TRADE_DATE "
                                 "AND st.CLIENTCODE = t.CLIENTCODE AND st.EXCH = %3")
                      .arg(exchangeOf(QStringLiteral("EXCHANGE")), tab("STTFILEFO"), exchangeOf(QStringLiteral("t.EXCHANGE")),
                           periodApplies ? daysOf.arg(QStringLiteral("STTDATE")) : QString()),
                  periodArgs);
    inner.add(QStringLiteral(" WHERE %1 = ?").arg(exchangeOf(QStringLiteral("t.EXCHANGE"))), {exchange});
    const QString period = QStringLiteral("t.TRADE_DATE BETWEEN %1 AND %1").arg(QLatin1String(kDate));
    const QString onExpiry = QStringLiteral("t.EXPIRYDATE = %1").arg(QLatin1String(kDate));
    if (book) {
        if (!fromDate.isEmpty()) inner.where(period, {fromDate, toDate});
        if (!expiryDate.isEmpty()) inner.where(onExpiry, {expiryDate});
    } else if (!expiryDate.isEmpty()) {
        inner.where(onExpiry, {expiryDate});
    } else {
        inner.where(period, {fromDate, toDate});
    }
    if (common::session().ConsiderPrintTag) inner.printFlag(QStringLiteral("m.PRINTTAGS"), 2);
    inner.equalIfGiven(QStringLiteral("t.INSTRUMENT_TYPE"), instrumentType)
        .equalIfGiven(QStringLiteral("t.SYMBOL"), symbol)
        .equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .equalIfGiven(QStringLiteral("t.CLIENTCODE"), client);
    if (!includeBfCf) inner.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')"));
    if (!includeClosing) inner.where(QStringLiteral("coalesce(t.TRADESTATUS, '') <> 'CL'"));
    inner.equalIfGiven(QStringLiteral("t.SECURITYNAME"), contract)
        .equalIfGiven(QStringLiteral("m.GROUPCLIENT"), groupClient)
        .equalIfGiven(QStringLiteral("t.USERID"), userId);
    if (exAsOnly) inner.where(QStringLiteral("t.TRADESTATUS IN ('EX', 'AS')"));
    if (book) inner.equalIfGiven(QStringLiteral("t.TRN_CTCLID"), ctclId);
    if (ignoreExAs == QLatin1String("Y")) inner.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('EX', 'AS')"));
    inner.equalIfGiven(QStringLiteral("t.OPTIONTYPE"), optionType);
    if (!strikePrice.isEmpty()) inner.where(QStringLiteral("t.STRIKEPRICE = ?::numeric"), {strikePrice});
    inner.ownMemberUnless(includeOwnMember, QStringLiteral("t.CLIENTCODE"));
    if (beforeTransferAll || beforeTransferPending) inner.where(QStringLiteral("t.TMID IS DISTINCT FROM ?"), {memberId});
    if (beforeTransferPending) inner.where(QStringLiteral("t.IMP_FLAG IS NULL"));

    // The charges: per client and trade date from the ledger rows of the exchange's charge
    // accounts (trade book), per client over the period from the custodian bills (other tables).
    // The ledger rows are the exchange's own by their segment: SLB and BSLB share a letter.
    Sql charges;
    if (netRate && book) {
        const QStringList acc = chargeAccounts(exchange);
        charges.add(QStringLiteral(" LEFT JOIN (SELECT ETAX_CLIENT, TR_DATE, NSETAX, STAX_NSETAX, STAMP, STAX_STAMP, "
                                   "coalesce(SXBROK, 0) - coalesce(NSETAX, 0) - coalesce(STAMP, 0) AS BROK, "
                                   "coalesce(SXSTAX, 0) - coalesce(STAX_NSETAX, 0) - coalesce(STAX_STAMP, 0) AS STAX_BROK "
                                   "FROM (SELECT ETAX_CLIENT, TR_DATE, "
                                   "sum(coalesce(BROK, 0)) FILTER (WHERE PARTY_CD = ?) AS NSETAX, "
                                   "sum(coalesce(STAX, 0)) FILTER (WHERE PARTY_CD = ?) AS STAX_NSETAX, "
                                   "sum(coalesce(BROK, 0)) FILTER (WHERE PARTY_CD = ?) AS STAMP, "
                                   "sum(coalesce(STAX, 0)) FILTER (WHERE PARTY_CD = ?) AS STAX_STAMP, "
                                   "sum(coalesce(BROK, 0)) FILTER (WHERE PARTY_CD = ?) AS SXBROK, "
                                   "sum(coalesce(STAX, 0)) FILTER (WHERE PARTY_CD = ?) AS SXSTAX FROM %1 WHERE %2 AND %3 = ? "
                                   "AND PARTY_CD IN (?, ?, ?)%4 GROUP BY 1, 2) a) c ON c.ETAX_CLIENT = s.clnt AND c.TR_DATE = s.trade_date")
                        .arg(tab("PARTYTRN"), letterCondition(QStringLiteral("SETTNO")), exchangeOf(QStringLiteral("SEGMENT")),
                             periodApplies ? daysOf.arg(QStringLiteral("TR_DATE")) : QString()),
                    QVariantList{acc[1], acc[1], acc[2], acc[2], acc[0], acc[0], exchangeLetter(exchange), exchange, acc[0], acc[1], acc[2]} +
                        periodArgs);
    } else if (netRate) {
        charges.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTID, sum(coalesce(STTAMT, 0)) AS STTAMT, sum(coalesce(NSETAX, 0)) AS NSETAX, "
                                   "sum(coalesce(STAX_NSETAX, 0)) AS STAX_NSETAX, sum(coalesce(STAMP, 0)) AS STAMP, "
                                   "sum(coalesce(STAX_STAMP, 0)) AS STAX_STAMP, sum(coalesce(BROK, 0)) AS BROK, "
                                   "sum(coalesce(STAX_BROK, 0)) AS STAX_BROK FROM %1 WHERE BDATE BETWEEN %2 AND %2 AND %3 = ? "
                                   "GROUP BY CLIENTID) c ON c.CLIENTID = s.clnt")
                        .arg(tab("FOCBILL"), QLatin1String(kDate), exchangeOf(QStringLiteral("EXCHANGE"))),
                    {fromDate, toDate, exchange});
    }
    // Both charge sources give the same column names; the market-rate basis has no charges. They
    // are amounts of two decimals, given with both to print as they stand.
    const auto charge = [netRate](const char* column) {
        return netRate ? QStringLiteral("round(coalesce(c.%1, 0), 2)").arg(QLatin1String(column)) : QStringLiteral("0.00");
    };
    const QString stt = !netRate ? QStringLiteral("0.00") : book ? QStringLiteral("round(s.stt, 2)") : charge("STTAMT");
    const QList<Column> columns = {
        {"RepOrder", QStringLiteral("s.") + sort1},
        {"RepOrder1", QStringLiteral("s.") + sort2},
        {"FDATE", QLatin1String(kDate), {fromDate}},
        {"TDATE", QLatin1String(kDate), {toDate}},
        {"CLNT", "s.clnt"},
        {"PAR_NAME", "s.par_name"},
        {"INS_TYP", "s.ins_typ"},
        {"SYMBOL", "s.symbol"},
        {"EXPIRYDATE", "s.expirydate"},
        {"TRADE_DATE", "s.trade_date"},
        {"TR_ST", "s.tr_st"},
        {"TRN_QTY", "s.trn_qty"},
        {"TRADEPRICE", "s.tradeprice"},
        {"NETPRICE", book && !netRate ? QStringLiteral("s.tradeprice") : QStringLiteral("s.netprice")},
        {"STRIKEPRICE", "s.strikeprice"},
        {"pvalue", "s.pvalue"},
        {"svalue", "s.svalue"},
        {"stt", stt},
        {"OptionType", "s.optiontype"},
        {"contract", book ? QStringLiteral("concat(left(s.contract, 6), '   ', s.symbol)") : QStringLiteral("s.contract")},
        {"groupclient", "s.groupclient"},
        {"branchIND", "s.branchind"},
        {"BrokFlag", "s.brokflag"},
        {"NSETAX", charge("NSETAX")},
        {"stax_nsetax", charge("STAX_NSETAX")},
        {"STAMP", charge("STAMP")},
        {"stax_stamp", charge("STAX_STAMP")},
        {"Brok", charge("BROK")},
        {"Stax_Brok", charge("STAX_BROK")},
        {"slno", "s.slno"},
        {"TBROK", netRate ? QStringLiteral("s.tbrok") : QStringLiteral("0")},
        {"userid", "s.userid"},
        {"trade_time", "s.trade_time"},
        {"ShowTrdTime", "?::text", {ignoreTradeTime}},
        {"ShowBrok", "?::text", {showBrokerage}},
        {"ORGCLIENTID", "s.orgclientid"},
    };
    const bool merge = book && mergeSameRate == QLatin1String("Y");
    Sql sql;
    QStringList group;
    if (merge) {
        // Trades of a client, contract, day and price in one row. The client's day charges
        // repeat on every trade, so they are kept, not added up.
        QStringList outer;
        for (const Column& c : columns) {
            const QString n = c.name;
            if (n == "TRN_QTY" || n == "pvalue" || n == "svalue" || n == "TBROK") outer << QStringLiteral("sum(x.%1) AS %1").arg(n);
            else if (n == "NETPRICE" || n == "slno" || n == "trade_time") outer << QStringLiteral("min(x.%1) AS %1").arg(n);
            else {
                outer << QStringLiteral("x.") + n;
                group << QStringLiteral("x.") + n;
            }
        }
        sql.add(QStringLiteral("SELECT %1 FROM (SELECT ").arg(outer.join(QLatin1String(", "))));
    } else {
        sql.add(QStringLiteral("SELECT "));
    }
    selectList(sql, columns);
    sql.add(QStringLiteral(" FROM ("));
    sql.add(inner.text(), inner.statement().args);
    sql.add(QStringLiteral(") s"));
    sql.add(charges.text(), charges.statement().args);
    if (merge) sql.add(QStringLiteral(") x GROUP BY ") + group.join(QLatin1String(", ")));
    return sql.statement();
}

SqlStatement GetNetPositionQuery(const QString& tradeTable, const QString& asOnDate, const QString& priceDate,
                                 const QString& branch, const QString& groupClient, const QString& family,
                                 const QString& optionType, const QString& contract, const QString& userIds,
                                 const QString& expiryDate, bool includeBfCf, bool excludeClosingExAs,
                                 const QString& clientFrom, const QString& clientTo, bool openOnly, bool zeroOnly,
                                 bool marketRateBasis, const QString& orgClientId, const QString& symbol,
                                 const QString& subBranch, const QString& summaryType, const QString& turnoverBasis,
                                 bool includeOwnMember, bool showFinancialBalance, const QString& accountGroup,
                                 const QString& clientBreak, const QString& showMargin, const QString& marginDate,
                                 const QString& ctclId, const QString& branchColumns, const QString& exchange,
                                 const QString& optionNetValue, const QString& balanceWithMargin, const QString& summarize,
                                 NetPositionSlices* slices) {
    const QString table = checkedTradeTable(tradeTable);
    if (table.startsWith(QLatin1String("FO")) && table != QLatin1String("FOCTRNMAST"))
        throw std::invalid_argument("The net position reads the trade book, its summary or the custodian trades");
    QString turnoverRate;
    if (turnoverBasis == QLatin1String("SP")) turnoverRate = QStringLiteral("(t.TRADEPRICE + coalesce(t.STRIKEPRICE, 0))");
    else if (turnoverBasis == QLatin1String("P")) turnoverRate = QStringLiteral("t.TRADEPRICE");
    else if (turnoverBasis == QLatin1String("S")) turnoverRate = QStringLiteral("coalesce(t.STRIKEPRICE, 0)");
    else throw std::invalid_argument("The turnover basis is SP, P or S");
    if (openOnly && zeroOnly) throw std::invalid_argument("Open positions only and zero positions only exclude each other");

    // Row keys: per client, or per branch, group client or sub-branch when summarized.
    const bool summed = summarize == QLatin1String("Y");
    QString code = "m.PAR_CODE", name = "m.PAR_NAME", mobile = "m.MOBILENOS", br = "NULL::text", gc = "NULL::text";
    QVariantList keyArgs;
    bool perClient = true;
    if (summed && !branch.isEmpty()) {
        code = "?::text";
        keyArgs << branch;
    } else if (summed && !groupClient.isEmpty()) {
        code = "?::text";
        keyArgs << groupClient;
    } else if (summed && !subBranch.isEmpty()) {
        code = "NULL::text";
        br = "?::text";
        keyArgs << subBranch;
    }
    if (!keyArgs.isEmpty()) {
        perClient = false;
        name = mobile = "NULL::text";
    } else if (summed || branchColumns == QLatin1String("Y")) {
        br = "m.BRANCHIND";
        gc = "m.GROUPCLIENT";
    }
    // The default rate (%1 of `rate`) is the one the exchange's bills charge.
    const SqlStatement defaultRate = defaultTurnoverTaxRate(exchange, QStringLiteral("pa"));
    const QString rate =
        perClient ? QStringLiteral("CASE WHEN m.FONSETAX = 'Y' THEN coalesce(m.TURNTAXPERFO, %1) * CASE "
                                   "WHEN coalesce(m.FOBROKFLAG, 'C') = 'C' THEN 1 WHEN m.FOBROKFLAG = 'P' THEN -1 ELSE 0 END ELSE 0 END")
                  : QStringLiteral("%1");
    const QString b = marketRateBasis ? QStringLiteral("0") : QStringLiteral("coalesce(t.TRN_BROK, 0)");
    const QString v = QStringLiteral("(t.TRN_QTY * t.TRADEPRICE + %1)").arg(b);
    // Plain numeric sums (a sum's scale is the largest of its values', its columns'): each slice's
    // groups are summed whole in one process, so no partial sums pass between processes, where
    // whole-number sums were cheaper; casting every trade's values to them only costs time.
    const QString qty = QStringLiteral("sum(t.TRN_QTY)");
    const auto amount = [](const QString& value, const QString& filter) { return QStringLiteral("sum(%1)%2").arg(value, filter); };
    const auto side = [](const char* condition) { return QStringLiteral(" FILTER (WHERE %1)").arg(QLatin1String(condition)); };

    // The trades alone per client and contract as traded: quantities and values by side, brokerage
    // and turnover. Clients, prices and parameters join these groups, far fewer than the trades,
    // afterwards; the sums add up again exactly.
    Sql trades;
    trades.add(QStringLiteral("SELECT t.CLIENTCODE, t.SECURITYNAME, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.OPTIONTYPE, "
                              "t.STRIKEPRICE, t.EXCHANGE, %1%2 AS PQ, %1%3 AS SQ, %1%4 AS ZQ, %5 AS PV, %6 AS SV, %7 AS ZV, ")
                   .arg(qty, side("t.TRN_QTY > 0"), side("t.TRN_QTY < 0"), side("t.TRN_QTY = 0"),
                        amount(v, side("t.TRN_QTY > 0")), amount(v, side("t.TRN_QTY < 0")), amount(v, side("t.TRN_QTY = 0"))));
    // The brokerage's absolute sum is its sum less twice its negative part; a group's sum of
    // missing brokerage is 0.
    if (!marketRateBasis)
        trades.add(QStringLiteral("coalesce(%1, 0) AS SB, %2 AS NB, ")
                       .arg(amount(QStringLiteral("t.TRN_BROK"), {}), amount(QStringLiteral("t.TRN_BROK"), side("t.TRN_BROK < 0"))));
    const Bound asOn = dayOf(asOnDate), expiry = dayOf(expiryDate.isEmpty() ? asOnDate : expiryDate);
    trades.add(QStringLiteral("%1 AS TV FROM %2 t WHERE t.TRADE_DATE <= %3")
                   .arg(amount(QStringLiteral("abs(t.TRN_QTY) * ") + turnoverRate, side("t.TRADESTATUS IN ('11', '12')")),
                        tab(table), asOn.sql),
               {asOn.value});
    if (exchange != QLatin1String("All")) trades.where(exchangeIs(QStringLiteral("t.EXCHANGE"), exchange), {exchange});
    const QString onExpiry = expiryDate.isEmpty() ? QStringLiteral(">=") : QStringLiteral("=");
    trades.where(QStringLiteral("t.EXPIRYDATE %1 %2").arg(onExpiry, expiry.sql), {expiry.value});
    familyCondition(trades, family);
    if (!optionType.isEmpty()) trades.where(QStringLiteral("left(t.OPTIONTYPE, 1) = ?"), {optionType});
    trades.equalIfGiven(QStringLiteral("t.ORGCLIENTID"), orgClientId);
    trades.equalIfGiven(QStringLiteral("t.SECURITYNAME"), contract).equalIfGiven(QStringLiteral("t.SYMBOL"), symbol);
    QStringList marks;
    QVariantList ids;
    for (const QString& id : userIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty()) {
            marks << QStringLiteral("?");
            ids << id.trimmed();
        }
    if (!marks.isEmpty()) trades.where(QStringLiteral("t.USERID IN (%1)").arg(marks.join(QLatin1String(", "))), ids);
    trades.equalIfGiven(QStringLiteral("t.TRN_CTCLID"), ctclId);
    if (!includeBfCf) trades.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')"));
    if (excludeClosingExAs) trades.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('CL', 'EX', 'AS')"));
    trades.rangeIfGiven(QStringLiteral("t.CLIENTCODE"), clientFrom, clientTo).pickedClients(QStringLiteral("t.CLIENTCODE"));

    // Per contract and key: quantities, values, brokerage, service tax and turnover. A sum over all
    // the trades is the sum of its sides, missing when every trade's is.
    const auto sides = [](const char* up, const char* down, const char* none) {
        return QStringLiteral("sum(CASE WHEN num_nonnulls(g.%1, g.%2, g.%3) > 0 THEN coalesce(g.%1, 0) + coalesce(g.%2, 0) + "
                              "coalesce(g.%3, 0) END)")
            .arg(QLatin1String(up), QLatin1String(down), QLatin1String(none));
    };
    const QString netQty = sides("PQ", "SQ", "ZQ");
    // Per client, every grouping keeps a client's rows together: each slice of clients then runs the
    // whole statement in one process of a parallel plan and the leader only merges the slices'
    // ordered rows. Grouped by branch, group or sub-branch the slices share keys, so only the trades
    // are sliced and the leader groups the rest. A worker reads no sub-query with a LIMIT, so there
    // the parameter rows join as their first rows (firstRowOf) and the own member as a joined row.
    const bool wholeSlices = perClient;
    // The company row's columns read: the heading, the service-tax rate and the default turnover-tax rate.
    const QStringList companyColumns = {QStringLiteral("COMPANY"), QStringLiteral("ADD1"),    QStringLiteral("ADD2"),
                                        QStringLiteral("ADD3"),    QStringLiteral("ADD4"),    QStringLiteral("PHNOS"),
                                        QStringLiteral("STAXPER"), QStringLiteral("FONSETAX")};
    const QString companyRow = wholeSlices ? firstRowOf(tab("PARA"), companyColumns)
                                           : QStringLiteral("(SELECT * FROM %1 LIMIT 1)").arg(tab("PARA"));
    const JoinedRate joinedRate = joinedTurnoverTaxRate(exchange, QStringLiteral("pa"), QStringLiteral("dr"));
    const QString keyRate = wholeSlices ? rate.arg(joinedRate.rate) : rate.arg(defaultRate.sql);
    const QVariantList keyRateArgs = wholeSlices ? QVariantList() : defaultRate.args;
    Sql prices;
    const QString close = groupPrice(prices, priceDate);
    Sql clients;
    clients.printFlag(QStringLiteral("m.PRINTTAGS"), 8)
        .equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .equalIfGiven(QStringLiteral("m.SUBBRANCHIND"), subBranch)
        .equalIfGiven(QStringLiteral("m.GROUPCLIENT"), groupClient);
    if (!accountGroup.isEmpty())
        clients.where(QStringLiteral("EXISTS (SELECT 1 FROM %1 a WHERE a.GROUPID = ? AND a.CLIENTCD = g.CLIENTCODE)").arg(tab("ACGROUP")),
                      {accountGroup});
    // The groups per contract and key of the trades of the slices given.
    const auto positions = [&](Sql& sql, int firstSlice, int lastSlice) {
        sql.add(QStringLiteral("SELECT %1 AS CODE, %2 AS NAME, %3 AS MOBILENOS, %4 AS BR, %5 AS GC, g.INSTRUMENT_TYPE AS INS, "
                               "g.SYMBOL, g.EXPIRYDATE, g.OPTIONTYPE, g.STRIKEPRICE, ")
                    .arg(code, name, mobile, br, gc),
                keyArgs);
        sql.add(QStringLiteral("g.CLOSE, %1 AS RATE, coalesce(sum(g.PQ), 0) AS PURQTY, coalesce(sum(g.PV), 0) AS PURVALUE, "
                               "coalesce(-sum(g.SQ), 0) AS SALEQTY, coalesce(abs(sum(g.SV)), 0) AS SALEVALUE, %2 AS NETQTY, "
                               "%3 AS VALUE, ")
                    .arg(keyRate, netQty, sides("PV", "SV", "ZV")),
                keyRateArgs);
        if (marketRateBasis) {
            sql.add(QStringLiteral("0 AS BROK, 0 AS STAX, "));
        } else {
            sql.add(QStringLiteral("sum(CASE m.FOBROKFLAG WHEN 'C' THEN g.SB - 2 * coalesce(g.NB, 0) WHEN 'P' THEN 2 * coalesce(g.NB, 0) - g.SB "
                                   "ELSE 0 END) AS BROK, CASE WHEN coalesce(m.FOSTAX, 'Y') = 'Y' THEN sum(g.SB) * pa.STAXPER / 100 "
                                   "ELSE 0 END AS STAX, "));
        }
        // Apart (OFFSET 0) where the leader joins all the slices' groups, so that the prices are
        // hashed once whatever the server guesses of the clients' print flags; not within a slice,
        // which OFFSET would keep from the workers.
        sql.add(QStringLiteral("sum(g.TV) AS TURNOVER FROM (SELECT g.*, %1 AS CLOSE FROM (").arg(close));
        // The trades in slices of whole clients, each grouped by one process of a parallel plan (the
        // report's settings): the workers' partial groups of one statement would hardly shrink, as
        // every worker meets nearly every client, and the leader alone would finish them all.
        for (int slice = firstSlice; slice <= lastSlice; ++slice) {
            sql.add(slice > firstSlice ? QStringLiteral(" UNION ALL ") : QString());
            sql.add(trades.text(), trades.statement().args);
            sql.add(QStringLiteral(" AND %1 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8")
                        .arg(db::sliceOf(QStringLiteral("coalesce(t.CLIENTCODE, '')"), kNetPositionSlices, slice)));
        }
        sql.add(QStringLiteral(") g"));
        sql.add(prices.text(), prices.statement().args);
        // The own member's groups left out here, as a whole client: a sub-query in the slices would
        // keep them from the workers.
        if (wholeSlices && !includeOwnMember) {
            sql.add(QStringLiteral(" LEFT JOIN %1 om ON true WHERE g.CLIENTCODE IS DISTINCT FROM om.FOCMID")
                        .arg(firstRowOf(tab("PARA"), {QStringLiteral("FOCMID")})));
        } else {
            Sql own;
            own.ownMemberUnless(includeOwnMember, QStringLiteral("g.CLIENTCODE"));
            if (!own.text().isEmpty()) sql.add(QStringLiteral(" WHERE") + own.text().mid(4), own.statement().args);
        }
        sql.add(QStringLiteral("%1) g JOIN %2 m ON m.PAR_CODE = g.CLIENTCODE CROSS JOIN %3 pa")
                    .arg(wholeSlices ? QString() : QStringLiteral(" OFFSET 0"), tab("PARTYMST"), companyRow));
        if (wholeSlices) sql.add(joinedRate.join.sql, joinedRate.join.args);
        sql.add(QStringLiteral(" WHERE") + clients.text().mid(4), clients.statement().args);
        sql.add(QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, m.FOSTAX, pa.STAXPER"));
        if (openOnly) sql.add(QStringLiteral(" HAVING %1 <> 0").arg(netQty));
        if (zeroOnly) sql.add(QStringLiteral(" HAVING %1 = 0").arg(netQty));
    };

    // Per key and contract with the symbol trimmed: the report's columns, named as the server names them.
    const bool stt = !expiryDate.isEmpty(), margin = showMargin == QLatin1String("Y");
    QList<Column> columns = {
        {"showmargin", "?::text", {showMargin}},
        {"client_break", "?::text", {clientBreak}},
        {"asondate", QLatin1String(kDate), {asOnDate}},
        {"code", "f.CODE"},
        {"name", "f.NAME"},
        {"ins", "f.INS"},
        {"fo", QStringLiteral("CASE WHEN %1 THEN 'FUTURE' WHEN %2 THEN 'OPTION' END")
                   .arg(isFuture(QStringLiteral("f.INS")), isOption(QStringLiteral("f.INS")))},
        {"symbol", "trim(f.SYMBOL)"},
        {"expirydate", "f.EXPIRYDATE"},
        {"optiontype", "f.OPTIONTYPE"},
        {"strikeprice", "f.STRIKEPRICE"},
        {"purqty", "sum(f.PURQTY)"},
        {"pur_value", "sum(f.PURVALUE)"},
        {"saleqty", "sum(f.SALEQTY)"},
        {"sale_value", "sum(f.SALEVALUE)"},
        {"net_qty", "sum(f.NETQTY)"},
        {"avgrate", "CASE WHEN sum(f.NETQTY) = 0 THEN 0 WHEN sum(f.NETQTY) > 0 THEN sum(f.VALUE) / sum(f.NETQTY) "
                    "ELSE abs(sum(f.VALUE)) / abs(sum(f.NETQTY)) END"},
        {"net_value", "-sum(f.VALUE)"},
        {"close_rate", "f.CLOSE"},
        {"mtm", "sum(f.NETQTY * f.CLOSE - f.VALUE)"},
        {"brok", "sum(f.BROK)"},
        {"stax", "sum(f.STAX)"},
        {"turnover", "coalesce(sum(f.TURNOVER), 0)"},
        {"turnper", "coalesce(sum(f.TURNOVER), 0) * f.RATE"},
    };
    for (const char* c : {"company", "add1", "add2", "add3", "add4", "phnos"})
        columns.append(Column{QLatin1String(c), QStringLiteral("pa.") + QLatin1String(c)});
    if (stt) columns.append(Column{"stt", "coalesce(max(st.STT), 0)"});
    columns.append(Column{"summtype", "?::text", {summaryType}});
    columns.append(Column{"mobilenos", "f.MOBILENOS"});
    columns.append(Column{"finbalreq", "?::text", {yes(showFinancialBalance)}});
    columns.append(Column{"finbal", showFinancialBalance && perClient ? QStringLiteral("coalesce(max(fb.FINBAL), 0)") : QStringLiteral("0")});
    if (margin) columns.append(Column{"margin", "coalesce(max(mg.MARGIN), 0)"});
    columns.append(Column{"branchind", "f.BR"});
    columns.append(Column{"groupclient", "f.GC"});
    columns.append(Column{"brsumm", "?::text", {branchColumns}});
    columns.append(Column{"nov", "?::text", {optionNetValue}});
    // In the order of the keys, which the report's client groups and pages follow; the rate, no
    // column of the report, as one more where the slices' rows are merged.
    const QString keys = QStringLiteral("f.CODE, f.NAME, f.INS, trim(f.SYMBOL), f.EXPIRYDATE, f.CLOSE, f.RATE, pa.COMPANY, pa.ADD1, "
                                        "pa.ADD2, pa.ADD3, pa.ADD4, pa.PHNOS, f.OPTIONTYPE, f.STRIKEPRICE, f.MOBILENOS, f.BR, f.GC");
    const QString mergedKeys = QStringLiteral("x.code, x.name, x.ins, x.symbol, x.expirydate, x.close_rate, x.order_rate, x.company, "
                                              "x.add1, x.add2, x.add3, x.add4, x.phnos, x.optiontype, x.strikeprice, x.mobilenos, "
                                              "x.branchind, x.groupclient");
    // The report's rows of the slices given, grouped.
    const auto report = [&](Sql& out, int firstSlice, int lastSlice) {
        out.add(QStringLiteral("SELECT "));
        for (int i = 0; i < columns.size(); ++i)
            out.add(QStringLiteral("%1%2 AS %3").arg(i ? QStringLiteral(", ") : QString(), columns[i].expr, columns[i].name),
                    columns[i].args);
        out.add(QStringLiteral("%1 FROM (").arg(wholeSlices ? QStringLiteral(", f.RATE AS order_rate") : QString()));
        positions(out, firstSlice, lastSlice);
        out.add(QStringLiteral(") f CROSS JOIN %1 pa").arg(companyRow));
        if (showFinancialBalance && perClient) {
            // The client's balance as on the date.
            out.add(QStringLiteral(" LEFT JOIN (SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS FINBAL FROM %1 "
                                   "WHERE WDATE <= %2%3 GROUP BY PARTY_CD) fb ON fb.PARTY_CD = f.CODE")
                        .arg(tab("PARTYTRN"), QLatin1String(kDate),
                             balanceWithMargin == QLatin1String("N")
                                 ? QStringLiteral(" AND coalesce(SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT', 'SLBMAR')")
                                 : QString()),
                    {asOnDate});
        }
        if (stt)
            out.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTCODE, sum(TOTALSTT) AS STT FROM %1 WHERE EXPIRYDATE = %2 GROUP BY CLIENTCODE) st "
                                   "ON st.CLIENTCODE = f.CODE")
                        .arg(tab("STTFILEFO"), QLatin1String(kDate)),
                    {expiryDate});
        if (margin)
            out.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTCD, sum(coalesce(MARGIN, 0) + coalesce(MTMVALUE, 0)) AS MARGIN FROM %1 "
                                   "WHERE WDATE = %2 GROUP BY CLIENTCD) mg ON mg.CLIENTCD = f.CODE")
                        .arg(tab("FOMARGIN"), QLatin1String(kDate)),
                    {marginDate});
        out.add(QStringLiteral(" GROUP BY ") + keys);
    };
    Sql out;
    if (!wholeSlices) {
        report(out, 0, kNetPositionSlices - 1);
        out.add(QStringLiteral(" ORDER BY ") + keys);
        return out.statement();
    }
    QStringList names;
    for (const Column& c : columns) names << QStringLiteral("x.") + c.name;
    // The slices given, in the order of the keys.
    const auto ordered = [&](Sql& sql, int firstSlice, int lastSlice) {
        sql.add(QStringLiteral("SELECT %1 FROM (").arg(names.join(QLatin1String(", "))));
        for (int slice = firstSlice; slice <= lastSlice; ++slice) {
            if (slice > firstSlice) sql.add(QStringLiteral(" UNION ALL "));
            report(sql, slice, slice);
        }
        sql.add(QStringLiteral(") x ORDER BY ") + mergedKeys);
    };
    if (slices) {
        for (int slice = 0; slice < kNetPositionSlices; ++slice) {
            Sql one;
            ordered(one, slice, slice);
            slices->slices << one.statement();
        }
        // The rows' codes are the clients' (code), ordered as the column orders them.
        slices->codes = {QStringLiteral("SELECT PAR_CODE FROM %1 ORDER BY PAR_CODE").arg(tab("PARTYMST")), {}};
    }
    ordered(out, 0, kNetPositionSlices - 1);
    return out.statement();
}

QList<std::pair<QString, QString>> netPositionSettings() {
    // The clients join the groups by hash: a merge would sort the groups by client first, only for
    // the groupings to sort them again. The open contracts' trades are found by their expiry
    // through a bitmap, each page of the book read once in its order: an index scan in expiry
    // order would go back to a page for each of its trades.
    return db::sliceSettings(kNetPositionSlices) + QList<std::pair<QString, QString>>{{QStringLiteral("enable_mergejoin"), QStringLiteral("off")},
                                                                                     {QStringLiteral("enable_indexscan"), QStringLiteral("off")}};
}

SqlStatement GetExposureQuery(const QString& asOnDate, const QString& priceDate, const QString& branch,
                              const QString& clientFrom, const QString& clientTo, const QString& family,
                              const QString& groupClient, bool includeOwnMember, bool excludeBranch,
                              const QString& contract, double strike, const QString& optionType, const QString& rateBasis,
                              const QString& exchange) {
    const QString company = common::session().CompanyName.toUpper();
    const bool shortSideStrike = company.startsWith(QLatin1String("ORLE")) || company.startsWith(QLatin1String("FXQE"));
    Sql from;
    const QString c = closingPrice(from, priceDate);
    const QString n = QStringLiteral("sum(t.TRN_QTY)"), k = QStringLiteral("coalesce(t.STRIKEPRICE, 0)");
    QString exposure = QStringLiteral("abs(%1 * %2)").arg(n, c);
    if (rateBasis == QLatin1String("SP"))
        exposure = shortSideStrike ? QStringLiteral("CASE WHEN %1 < 0 THEN abs(%1 * (%2 + %3)) ELSE abs(%1 * %2) END").arg(n, c, k)
                                   : QStringLiteral("abs(%1 * (%2 + %3))").arg(n, c, k);
    Sql sql;
    sql.add(QStringLiteral("SELECT m.BRANCHIND AS branchind, br.NAME, %1 AS ondate, t.CLIENTCODE AS CODE, m.PAR_NAME AS NAME, "
                           "t.INSTRUMENT_TYPE AS instrument_type, t.SYMBOL AS symbol, t.EXPIRYDATE AS expirydate, "
                           "t.OPTIONTYPE AS optiontype, t.STRIKEPRICE AS strikeprice, %2 AS \"SUM(TRN_QTY)\", %3 AS CLOSE_RATE, "
                           "%4 AS Exposure, coalesce(pm.GEMARGINPER, m.FOGEMARGIN, 0) AS fogemargin "
                           "FROM %5 t LEFT JOIN %6 m ON m.PAR_CODE = t.CLIENTCODE")
                .arg(QLatin1String(kDate), n, c, exposure, tab("SLBTRNMAST"), tab("PARTYMST")),
            {asOnDate});
    sql.add(from.text(), from.statement().args);
    sql.add(QStringLiteral(" LEFT JOIN %1 br ON br.CODE = m.BRANCHIND CROSS JOIN (SELECT GEMARGINPER FROM %2 LIMIT 1) pm "
                           "WHERE t.EXPIRYDATE >= %3 AND t.TRADE_DATE <= %3 AND %4 = ? "
                           "AND coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')")
                .arg(tab("BRANCHMST"), tab("PARAMETERS"), QLatin1String(kDate), exchangeOf(QStringLiteral("t.EXCHANGE"))),
            {asOnDate, asOnDate, exchange});
    sql.printFlag(QStringLiteral("m.PRINTTAGS"), 7);
    sql.equalIfGiven(QStringLiteral("t.SECURITYNAME"), contract);
    if (strike != 0) sql.where(QStringLiteral("t.STRIKEPRICE = ?::numeric"), {numberText(strike)});
    if (optionType != QLatin1String("ALL")) sql.where(QStringLiteral("t.OPTIONTYPE = ?"), {optionType});
    if (!branch.isEmpty())
        sql.where(excludeBranch ? QStringLiteral("m.BRANCHIND IS DISTINCT FROM ?") : QStringLiteral("m.BRANCHIND = ?"), {branch});
    sql.equalIfGiven(QStringLiteral("m.GROUPCLIENT"), groupClient).rangeIfGiven(QStringLiteral("t.CLIENTCODE"), clientFrom, clientTo);
    familyCondition(sql, family);
    sql.ownMemberUnless(includeOwnMember, QStringLiteral("t.CLIENTCODE"));
    sql.add(QStringLiteral(" GROUP BY t.CLIENTCODE, m.PAR_NAME, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, %1, t.OPTIONTYPE, "
                           "t.STRIKEPRICE, pm.GEMARGINPER, m.FOGEMARGIN, m.BRANCHIND, br.NAME HAVING %2 <> 0 "
                           "ORDER BY t.CLIENTCODE, m.PAR_NAME, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.STRIKEPRICE")
                .arg(c, n));
    return sql.statement();
}

}  // namespace reports
