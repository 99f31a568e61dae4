#include "reports/registers/turnover_queries.h"

#include "reports/queries/query_clauses.h"

namespace reports {

namespace {

using Basis = TurnoverFilter::Basis;
using Grid = TurnoverFilter::GridOption;
using Type = TurnoverFilter::ReportType;

const QString kFut = QStringLiteral("left(t.INSTRUMENT_TYPE, 3) = 'FUT'");
const QString kOpt = QStringLiteral("left(t.INSTRUMENT_TYPE, 3) = 'OPT'");

// The price by which a trade's quantity is valued, by the basis.
QString priceOf(Basis basis, bool option) {
    switch (basis) {
    case Basis::Premium:
        return QStringLiteral("t.TRADEPRICE");
    case Basis::StrikePrice:
        return option ? QStringLiteral("t.STRIKEPRICE") : QStringLiteral("(t.STRIKEPRICE + t.TRADEPRICE)");
    case Basis::StrikePricePremium:
        return QStringLiteral("(t.STRIKEPRICE + t.TRADEPRICE)");
    case Basis::ExchangeBasis:
        break;
    }
    return QStringLiteral("CASE WHEN t.TRADESTATUS IN ('EX', 'AS') THEN t.STRIKEPRICE ELSE t.TRADEPRICE END");
}

QString tradeType() {
    return QStringLiteral("CASE WHEN %1 AND t.TRADESTATUS = '11' THEN 'FDLY' WHEN %1 AND t.TRADESTATUS = 'CL' THEN 'FUTEXP' "
                          "WHEN %2 AND t.TRADESTATUS = '11' THEN 'OPTDLY' WHEN %2 AND t.TRADESTATUS IN ('EX', 'AS', 'CL') "
                          "THEN 'OPEXP' END")
        .arg(kFut, kOpt);
}

// The rows the turnover member takes (status, EX/AS and price rules), and those of the closing
// member; both count in the turnover columns. Every row of the scan is the brokerage member's.
QString turnoverRows(const TurnoverFilter& f) {
    const bool price0 = f.excludePrice0 || f.basis == Basis::ExchangeBasis;
    QString t = f.includeExAs ? QStringLiteral("t.TRADESTATUS <> 'CL'") : QStringLiteral("t.TRADESTATUS NOT IN ('CL', 'EX', 'AS')");
    if (price0) t += QStringLiteral(" AND t.TRADEPRICE <> 0");
    if (!f.includeCl) return t;
    QString c = QStringLiteral("t.TRADESTATUS = 'CL'");
    if (price0) c += QStringLiteral(" AND t.TRADEPRICE <> 0");
    if (f.excludeAdjustmentCl) c += QStringLiteral(" AND t.TRADE_DATE = t.EXPIRYDATE");
    return QStringLiteral("((%1) OR (%2))").arg(t, c);
}

// A trade's turnover bucket: 1 futures bought, 2 futures sold, 3 futures of no quantity, 4 to 6
// the same of options; none when the trade counts no turnover (status and price rules of the
// members). Each trade is tested once, not once per sum.
QString bucketOf(const TurnoverFilter& f) {
    return QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN 0 WHEN %3 THEN 3 END + CASE WHEN t.TRN_QTY > 0 THEN 1 "
                          "WHEN t.TRN_QTY < 0 THEN 2 ELSE 3 END END")
        .arg(turnoverRows(f), kFut, kOpt);
}

// A trade's turnover by the basis: its quantity at the price of its kind.
QString valueOf(const TurnoverFilter& f) {
    const QString fut = priceOf(f.basis, false), opt = priceOf(f.basis, true);
    if (fut == opt) return QStringLiteral("abs(t.TRN_QTY) * ") + fut;
    return QStringLiteral("abs(t.TRN_QTY) * CASE WHEN %1 THEN %2 ELSE %3 END").arg(kOpt, opt, fut);
}

// The sum of a column of a union's rows m (members()), 0 for none. The FILTER keeps a sum from
// starting on a client's empty buckets: a numeric sum starts on its first row, NULL or not.
QString sumOf(const char* column) {
    return QStringLiteral("coalesce(sum(m.%1) FILTER (WHERE m.%1 IS NOT NULL), 0)").arg(QLatin1String(column));
}

const QString kBrokerage = sumOf("B");

// The six turnover sums (each divided by `divisor`, empty for none), the brokerage and the lots
// of a union's rows. A futures or options total is its three buckets' sums added: the same digits
// and scale as one sum over them.
QList<Column> sums(const QString& divisor = {}) {
    auto totalOf = [](const char* bought, const char* sold, const char* none) {
        return QStringLiteral("(%1 + %2 + %3)").arg(sumOf(bought), sumOf(sold), sumOf(none));
    };
    return {{"FUT_BUYTURN", sumOf("FB") + divisor},
            {"FUT_SALETURN", sumOf("FS") + divisor},
            {"FUT_TURN", totalOf("FB", "FS", "F0") + divisor},
            {"OPT_BUYTURN", sumOf("OB") + divisor},
            {"OPT_SALETURN", sumOf("OS") + divisor},
            {"OPT_TURN", totalOf("OB", "OS", "O0") + divisor},
            {"BROK", kBrokerage},
            {"FUT_LOT", sumOf("FL")},
            {"OPT_LOT", sumOf("OL")}};
}

// A member's sums per client and trade key over its trades m (bucket K, turnover V, TRN_BROK,
// FO_UNIT): each bucket's turnover, every trade's brokerage, and the lots of the futures' and of
// the options' buckets (NULL without lots, and for a sum of no lots, which the union's sums read
// as 0). Plain numeric sums: a client hands over one partial sum of each, which costs less than
// making every trade's amount a whole bigint.
QList<Column> bucketSums(bool lots) {
    QList<Column> out;
    const char* const buckets[] = {"FB", "FS", "F0", "OB", "OS", "O0"};
    for (int k = 0; k < 6; ++k) out << Column{buckets[k], QStringLiteral("sum(m.V) FILTER (WHERE m.K = %1)").arg(k + 1)};
    out << Column{"B", QStringLiteral("sum(m.TRN_BROK)")};
    auto lotsOf = [lots](const char* buckets) {
        return lots ? QStringLiteral("sum(abs(m.FO_UNIT)) FILTER (WHERE m.K BETWEEN %1)").arg(QLatin1String(buckets))
                    : QStringLiteral("CAST(NULL AS numeric)");
    };
    out << Column{"FL", lotsOf("1 AND 3")} << Column{"OL", lotsOf("4 AND 6")};
    return out;
}

// The filters of the trades themselves: period, exchange, type, client range and user.
void tradeFilters(Sql& s, const TurnoverFilter& f) {
    s.where(QStringLiteral("t.TRADE_DATE BETWEEN ? AND ?"), {f.dateFrom, f.dateTo});
    // The exchange, a missing one read as NFO, on the column itself: the planner then counts the
    // period's trades by the column's statistics rather than guessing a few for an expression,
    // and sums them in the parallel workers.
    s.where(QStringLiteral("(t.EXCHANGE = ? AND t.EXCHANGE <> '' OR coalesce(t.EXCHANGE, '') = '' AND CAST(? AS varchar) = 'NFO')"),
            {f.exchange, f.exchange});
    if (!f.index.isEmpty() && f.index != QLatin1String("All")) s.where(QStringLiteral("t.INSTRUMENT_TYPE = ?"), {f.index});
    s.rangeIfGiven(QStringLiteral("t.CLIENTCODE"), f.clientFrom, f.clientTo);
    s.equalIfGiven(QStringLiteral("t.USERID"), f.userId);
    if (f.originalClientCode) s.where(QStringLiteral("coalesce(t.ORGCLIENTID, '') <> ''"));
}

// The filters of a trade's client (g.PARTY, its master row p): the clearing member's own code,
// branch, sub-branch, group, client group and RM code. They hold for all of a client's trades
// alike, so they are applied to the client's sums.
void clientOnlyFilters(Sql& s, const TurnoverFilter& f) {
    if (!f.includeExchCode) {
        // The clearing member's own code of the exchange's parameter row.
        if (f.exchange == QLatin1String("NFO"))
            s.where(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.FOCMID = g.PARTY AND %2 = 'NFO')")
                        .arg(tab("PARA"), exchangeOf(QStringLiteral("x.EXCHANGE"))));
        else
            s.where(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.FOCMID = g.PARTY AND %2 = ?)")
                        .arg(tab("PARA_FIXES"), exchangeOf(QStringLiteral("x.EXCHANGE"))),
                    {f.exchange});
    }
    s.equalIfGiven(QStringLiteral("p.BRANCHIND"), f.branch);
    s.equalIfGiven(QStringLiteral("p.SUBBRANCHIND"), f.subBranch);
    s.equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
    if (!f.clientGroup.isEmpty())
        s.where(QStringLiteral("g.PARTY IN (SELECT CLIENTCD FROM %1 WHERE GROUPID = ?)").arg(tab("ACGROUP")), {f.clientGroup});
    s.equalIfGiven(QStringLiteral("p.RMCODE"), f.rmCode);
}

// A member's keys: those of the trade (t), then those of its client's master row (p).
struct MemberKeys {
    QList<Column> trade;
    QList<Column> client;
};

// The turnover, brokerage and closing members of a trade table in one scan: every row that is
// not brought or carried forward counts its brokerage, the members' own rows their turnover.
// Each trade's bucket is worked once, in the scan (OFFSET '0', a constant the planner knows skips
// nothing, keeps the trades' subquery whole and still lets the parallel workers run it), and the
// workers sum the trades per client and trade key into a column per bucket: one partial row per
// client rather than one per bucket, which is what the session then adds up. The client's master
// row and filters meet those sums, and the union's sums (sums()) add them: numeric sums are exact,
// so summing the member's sums changes no total.
void members(Sql& s, const TurnoverFilter& f, const QString& table, bool lots, const MemberKeys& keys) {
    QStringList out, grouped, trades;
    for (const Column& k : keys.trade) {
        out << QStringLiteral("g.") + k.name + QStringLiteral(", ");
        grouped << QStringLiteral("m.") + k.name + QStringLiteral(", ");
        trades << QStringLiteral("%1 AS %2, ").arg(k.expr, k.name);
    }
    s.add(QStringLiteral("SELECT ") + out.join(QString()));
    const QList<Column> bucket = bucketSums(lots);
    QList<Column> cols = keys.client;
    for (const Column& c : bucket) cols << Column{c.name, QStringLiteral("g.") + c.name};
    selectList(s, cols);
    QStringList positions;
    for (int i = 1; i <= grouped.size() + 1; ++i) positions << QString::number(i);
    s.add(QStringLiteral(" FROM (SELECT m.PARTY, ") + grouped.join(QString()));
    selectList(s, bucket);
    s.add(QStringLiteral(" FROM (SELECT t.CLIENTCODE AS PARTY, %1%2 AS K, %3 AS V, t.TRN_BROK%4 FROM %5 t "
                         "WHERE t.TRADESTATUS NOT IN ('BF', 'CF')")
              .arg(trades.join(QString()), bucketOf(f), valueOf(f), lots ? QStringLiteral(", t.FO_UNIT") : QString(), tab(table)));
    tradeFilters(s, f);
    s.add(QStringLiteral(" OFFSET '0') m GROUP BY ") + positions.join(QLatin1String(", ")) +
          QStringLiteral(") g LEFT JOIN %1 p ON p.PAR_CODE = g.PARTY WHERE TRUE").arg(tab("PARTYMST")));
    clientOnlyFilters(s, f);
}

// The members of the report and the main grid, keyed per client, and per date and trade type
// where the report groups by them. The branch reads "HO" when empty in every member, so that a
// client stays one row.
MemberKeys clientKeys(const TurnoverFilter& f) {
    MemberKeys k;
    if (f.dateWise) k.trade << Column{"TRADE_DATE", QStringLiteral("t.TRADE_DATE")};
    if (f.tradeTypeBreakUp) k.trade << Column{"TRADETYPE", tradeType()};
    if (f.originalClientCode)
        k.trade << Column{"CLIENT", QStringLiteral("t.ORGCLIENTID")};
    else
        k.client << Column{"CLIENT", QStringLiteral("g.PARTY")};
    k.client << Column{"NAME", QStringLiteral("p.PAR_NAME")} << Column{"BRANCH", QStringLiteral("coalesce(nullif(p.BRANCHIND, ''), 'HO')")}
             << Column{"GRP", QStringLiteral("p.GROUPCLIENT")} << Column{"SUBBRANCH", QStringLiteral("p.SUBBRANCHIND")};
    return k;
}

// The report's and the grid's union: own members, then the custodian members when asked for.
void turnoverUnion(Sql& s, const TurnoverFilter& f, bool forGrid) {
    members(s, f, turnoverSourceTable(f), forGrid, clientKeys(f));
    if (f.includeCustodian) {
        const SqlStatement cust = foturnbrok_CUST(f, forGrid);
        s.add(cust.sql, cust.args);
    }
}

const char* const kTurns[] = {"FUT_BUYTURN", "FUT_SALETURN", "FUT_TURN", "OPT_BUYTURN", "OPT_SALETURN", "OPT_TURN"};

// Per date, or per client (and branch, group, sub-branch but for the client-wise report), and
// per trade type under the break-up. The report shows some keys empty by its type.
SqlStatement aggregate(const TurnoverFilter& f, bool forGrid) {
    Sql s;
    const bool clientwise = f.reportType == Type::Clientwise;
    QList<Column> cols{{"FDATE", QStringLiteral("CAST(? AS date)"), {f.dateFrom}},
                       {"TDATE", QStringLiteral("CAST(? AS date)"), {f.dateTo}}};
    QStringList group;
    const QString none = QStringLiteral("CAST(NULL AS varchar)");
    if (f.dateWise) {
        cols << Column{"TRADE_DATE", QStringLiteral("m.TRADE_DATE")};
        for (const char* c : {"CLIENT", "NAME", "BRANCH", "GRP", "SUBBRANCH"}) cols << Column{c, none};
        group << QStringLiteral("m.TRADE_DATE");
    } else {
        cols << Column{"TRADE_DATE", QStringLiteral("CAST(NULL AS date)")} << Column{"CLIENT", QStringLiteral("m.CLIENT")}
             << Column{"NAME", QStringLiteral("m.NAME")};
        group << QStringLiteral("m.CLIENT") << QStringLiteral("m.NAME");
        if (forGrid || !clientwise) group << QStringLiteral("m.BRANCH") << QStringLiteral("m.GRP") << QStringLiteral("m.SUBBRANCH");
        const bool noBranch = !forGrid && (clientwise || f.reportType == Type::GroupwiseSummary || f.reportType == Type::SubBranchSummary);
        const bool noGroup = !forGrid && (clientwise || f.reportType == Type::SubBranchSummary);
        const bool noSub = !forGrid && (clientwise || f.reportType == Type::GroupwiseSummary);
        const QString notDefined = QStringLiteral("coalesce(nullif(%1, ''), 'Not Defined')");
        cols << Column{"BRANCH", noBranch ? none : QStringLiteral("m.BRANCH")};
        cols << Column{"GRP", noGroup ? none
                                      : (!forGrid && f.reportType == Type::GroupwiseSummary ? notDefined.arg(QStringLiteral("m.GRP"))
                                                                                            : QStringLiteral("m.GRP"))};
        cols << Column{"SUBBRANCH", noSub ? none
                                          : (!forGrid && f.reportType == Type::SubBranchSummary
                                                 ? notDefined.arg(QStringLiteral("m.SUBBRANCH"))
                                                 : QStringLiteral("m.SUBBRANCH"))};
    }
    if (f.tradeTypeBreakUp) {
        cols << Column{"TRADETYPE", QStringLiteral("m.TRADETYPE")};
        group << QStringLiteral("m.TRADETYPE");
    } else {
        cols << Column{"TRADETYPE", none};
    }
    // The report divides the turnover by the unit; the grid divides it on display.
    const QString divisor = forGrid ? QString() : QStringLiteral(" / %1").arg(unitDivisor(f.unit));
    const QList<Column> turnover = sums(divisor);
    cols << turnover.mid(0, forGrid ? 9 : 7);
    s.add(QStringLiteral("SELECT "));
    selectList(s, cols);
    s.add(QStringLiteral(" FROM ("));
    turnoverUnion(s, f, forGrid);
    s.add(QStringLiteral(") m GROUP BY ") + group.join(QLatin1String(", ")));
    if (f.withoutBrokerage) s.add(QStringLiteral(" HAVING ") + kBrokerage + QStringLiteral(" = 0"));
    if (!f.consolidated) return s.statement();

    // One row per trade type over the range; the turnover is in its unit already.
    Sql c;
    QList<Column> out{{"FDATE", QStringLiteral("a.FDATE")},
                      {"TDATE", QStringLiteral("a.TDATE")},
                      {"TRADE_DATE", QStringLiteral("CAST(NULL AS date)")}};
    for (const char* e : {"CLIENT", "NAME", "BRANCH", "SUBBRANCH", "GRP"}) out << Column{e, none};
    out << Column{"TRADETYPE", QStringLiteral("a.TRADETYPE")};
    for (const char* t : kTurns) out << Column{t, QStringLiteral("sum(a.%1)").arg(QLatin1String(t))};
    out << Column{"BROK", QStringLiteral("sum(a.BROK)")};
    if (forGrid) out << Column{"FUT_LOT", QStringLiteral("sum(a.FUT_LOT)")} << Column{"OPT_LOT", QStringLiteral("sum(a.OPT_LOT)")};
    c.add(QStringLiteral("SELECT "));
    selectList(c, out);
    const SqlStatement inner = s.statement();
    c.add(QStringLiteral(" FROM (") + inner.sql + QStringLiteral(") a GROUP BY a.FDATE, a.TDATE, a.TRADETYPE"), inner.args);
    return c.statement();
}

// The member's rows of the clients of the range, group, branch and client group: the common
// filters of the custodian grid on the member's own client column.
void clientFilters(Sql& s, const TurnoverFilter& f, const QString& clientColumn) {
    s.rangeIfGiven(clientColumn, f.clientFrom, f.clientTo);
    s.equalIfGiven(QStringLiteral("p.BRANCHIND"), f.branch);
    s.equalIfGiven(QStringLiteral("p.SUBBRANCHIND"), f.subBranch);
    s.equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
    if (!f.clientGroup.isEmpty())
        s.where(QStringLiteral("%1 IN (SELECT CLIENTCD FROM %2 WHERE GROUPID = ?)").arg(clientColumn, tab("ACGROUP")), {f.clientGroup});
}

}  // namespace

qint64 unitDivisor(TurnoverFilter::Unit unit) {
    switch (unit) {
    case TurnoverFilter::Unit::Normal:
        return 1;
    case TurnoverFilter::Unit::Lakh:
        return 100000;
    case TurnoverFilter::Unit::Crore:
        break;
    }
    return 10000000;
}

QString turnoverSourceTable(const TurnoverFilter& f) {
    if (f.custodianTrades) return QStringLiteral("FOCTRNMAST");
    return f.summaryTable ? QStringLiteral("SLBTRNMAST_SUMM") : QStringLiteral("SLBTRNMAST");
}

SqlStatement foturnbrok_CUST(const TurnoverFilter& f, bool /*forGrid*/) {
    Sql s;
    s.add(QStringLiteral(" UNION ALL "));
    members(s, f, QStringLiteral("FOCTRNMAST"), true, clientKeys(f));
    return s.statement();
}

SqlStatement showfoturnbrokQuery(const TurnoverFilter& f) { return aggregate(f, false); }

SqlStatement foturnbrokQuery(const TurnoverFilter& f) { return aggregate(f, true); }

SqlStatement foturnbrok_expiryQuery(const TurnoverFilter& f) {
    TurnoverFilter g = f;
    g.includeCustodian = false;
    const QString table = f.custodianTrades ? QStringLiteral("FOCTRNMAST") : QStringLiteral("SLBTRNMAST");
    MemberKeys keys;
    QList<Column> display;
    QString order;
    const QString none = QStringLiteral("CAST(NULL AS varchar)");
    const QList<Column> client{{"CLIENT", QStringLiteral("g.PARTY")}, {"NAME", QStringLiteral("p.PAR_NAME")}};
    switch (f.gridOption) {
    case Grid::None:
    case Grid::ExpiryDate:
        keys.trade = {{"EXPIRYDATE", QStringLiteral("t.EXPIRYDATE")}};
        display = {{"KEY1", QStringLiteral("m.EXPIRYDATE")}, {"KEY2", none}, {"KEY3", none}};
        break;
    case Grid::ClientSymbol:
        keys = {{{"SYMBOL", QStringLiteral("t.SYMBOL")}}, client};
        display = {{"KEY1", QStringLiteral("m.CLIENT")}, {"KEY2", QStringLiteral("m.NAME")}, {"KEY3", QStringLiteral("m.SYMBOL")}};
        break;
    case Grid::ClientInstrument:
        keys = {{{"INSTRUMENT_TYPE", QStringLiteral("t.INSTRUMENT_TYPE")}}, client};
        display = {{"KEY1", QStringLiteral("m.CLIENT")}, {"KEY2", QStringLiteral("m.NAME")},
                   {"KEY3", QStringLiteral("m.INSTRUMENT_TYPE")}};
        break;
    case Grid::ClientDate:
        keys = {{{"INSTRUMENT_TYPE", QStringLiteral("t.INSTRUMENT_TYPE")}, {"TRADE_DATE", QStringLiteral("t.TRADE_DATE")}}, client};
        display = {{"KEY1", QStringLiteral("m.CLIENT")}, {"KEY2", QStringLiteral("m.NAME")}, {"KEY3", QStringLiteral("m.TRADE_DATE")}};
        order = QStringLiteral(" ORDER BY m.CLIENT, m.NAME, m.TRADE_DATE");
        break;
    }
    QStringList group;
    for (const Column& k : keys.trade + keys.client) group << QStringLiteral("m.") + k.name;
    QList<Column> cols = display;
    cols << sums();
    Sql s;
    s.add(QStringLiteral("SELECT "));
    selectList(s, cols);
    s.add(QStringLiteral(" FROM ("));
    members(s, g, table, true, keys);
    s.add(QStringLiteral(") m GROUP BY ") + group.join(QLatin1String(", ")) + order);
    return s.statement();
}

SqlStatement foturn_custQuery(const TurnoverFilter& f) {
    const QString zero = QStringLiteral("0");
    const QString prefixes = QStringLiteral("left(t.PARTY_CD, 3) IN ('CGS', 'SGS', 'IGS', 'UTT')");
    // Each member fills its own amounts; the others are 0.
    auto amounts = [&](const QString& which, const QString& value) {
        QList<Column> out;
        for (const char* c : {"TURNOVER", "TRADES", "BUYTURN", "SALETURN", "BROK", "GST", "TRXNTAX", "FSTAMP", "FSTTZ"})
            out << Column{c, which == QLatin1String(c) ? value : zero};
        return out;
    };
    Sql s;
    s.add(QStringLiteral("SELECT m.TRADE_DATE, m.CLIENT, m.NAME, sum(m.TRADES) AS TRADES, sum(m.TURNOVER) AS TURNOVER, "
                         "sum(m.BUYTURN) AS BUYTURN, sum(m.SALETURN) AS SALETURN, sum(m.BROK) AS BROK, sum(m.TRXNTAX) AS TRXNTAX, "
                         "sum(m.FSTAMP) AS FSTAMP, sum(m.FSTTZ) AS FSTTZ, sum(m.GST) AS GST, "
                         "sum(m.BROK + m.TRXNTAX + m.FSTAMP + m.FSTTZ + m.GST) AS TOTALEXP FROM ("));
    // Trades.
    s.add(QStringLiteral("SELECT t.TRADE_DATE, t.CLIENTCODE AS CLIENT, p.PAR_NAME AS NAME, "
                         "sum(abs(t.TRN_QTY) * t.TRADEPRICE) AS TURNOVER, count(*) AS TRADES, "
                         "coalesce(sum(CASE WHEN t.TRN_QTY > 0 THEN abs(t.TRN_QTY) * t.TRADEPRICE END), 0) AS BUYTURN, "
                         "coalesce(sum(CASE WHEN t.TRN_QTY < 0 THEN abs(t.TRN_QTY) * t.TRADEPRICE END), 0) AS SALETURN, "
                         "0 AS BROK, 0 AS GST, 0 AS TRXNTAX, 0 AS FSTAMP, 0 AS FSTTZ "
                         "FROM %1 t LEFT JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE WHERE t.TRADE_DATE BETWEEN ? AND ? "
                         "AND t.TRADESTATUS NOT IN ('BF', 'CF', 'CL') AND %3 = ? AND t.TRADEPRICE <> 0 "
                         "AND NOT EXISTS (SELECT 1 FROM %4 x WHERE x.FOCMID = t.CLIENTCODE AND %5 = 'NFO')")
              .arg(tab("FOCTRNMAST"), tab("PARTYMST"), exchangeOf(QStringLiteral("t.EXCHANGE")), tab("PARA"),
                   exchangeOf(QStringLiteral("x.EXCHANGE"))),
          {f.dateFrom, f.dateTo, f.exchange});
    clientFilters(s, f, QStringLiteral("t.CLIENTCODE"));
    s.add(QStringLiteral(" GROUP BY t.TRADE_DATE, t.CLIENTCODE, p.PAR_NAME"));
    // The ledger's charge rows: (kind, rows taken, amount, client column).
    struct Charge {
        const char* column;
        QString condition;
        const char* amount;
        const char* client;
    };
    const Charge charges[] = {
        {"BROK", QStringLiteral("t.TRN_TYPE = 'C' AND t.PARTY_CD IN (SELECT BROKACCOUNT FROM %1)").arg(tab("PARA")), "CREDIT",
         "ETAX_CLIENT"},
        {"GST",
         QStringLiteral("t.TRN_TYPE IN ('C', 'F') AND %1 AND EXISTS (SELECT 1 FROM %2 x WHERE x.PAR_CODE = t.ETAX_CLIENT "
                        "AND %3 = 'NFO' AND coalesce(nullif(x.CUSTODIAN, ''), 'N') = 'Y')")
             .arg(prefixes, tab("PARTYMST_FIXES"), exchangeOf(QStringLiteral("x.EXCHANGE"))),
         "CREDIT", "ETAX_CLIENT"},
        {"TRXNTAX", QStringLiteral("t.TRN_TYPE = 'F' AND t.SCRIPCD = 'FTRNX' AND NOT ") + prefixes, "CREDIT", "ETAX_CLIENT"},
        {"FSTAMP", QStringLiteral("t.TRN_TYPE = 'F' AND t.SCRIPCD = 'FSTAMP' AND NOT ") + prefixes, "CREDIT", "ETAX_CLIENT"},
        {"FSTTZ", QStringLiteral("t.TRN_TYPE = 'F' AND t.BILLNO = 'FSTTZ' AND NOT ") + prefixes, "DEBIT", "PARTY_CD"},
    };
    for (const Charge& c : charges) {
        const QString client = QStringLiteral("t.") + QLatin1String(c.client);
        s.add(QStringLiteral(" UNION ALL SELECT t.VALUE_DATE, %1, p.PAR_NAME, ").arg(client));
        const QList<Column> cols = amounts(QLatin1String(c.column), QStringLiteral("coalesce(t.%1, 0)").arg(QLatin1String(c.amount)));
        selectList(s, cols);
        s.add(QStringLiteral(" FROM %1 t JOIN %2 p ON p.PAR_CODE = %3 WHERE t.VALUE_DATE BETWEEN ? AND ? AND ")
                  .arg(tab("PARTYTRN"), tab("PARTYMST"), client) +
                  c.condition,
              {f.dateFrom, f.dateTo});
        clientFilters(s, f, client);
    }
    s.add(QStringLiteral(") m GROUP BY m.TRADE_DATE, m.CLIENT, m.NAME"));
    return s.statement();
}

SqlStatement Get_Query(const TurnoverFilter& f) {
    // The branch code and dealing state of a client's day come from its bills of that day.
    const QString bills =
        QStringLiteral("(SELECT CLIENTID, BILLDATE, %2 AS EXCHANGE, max(BRCODE) AS BRCODE, max(DEALING_STATECD) AS DEALING_STATECD "
                       "FROM %1 GROUP BY CLIENTID, BILLDATE, %2)")
            .arg(tab("FOBILL"), exchangeOf(QStringLiteral("EXCHANGE")));
    auto one = [&](Sql& s, bool closing) {
        const QString buy = QStringLiteral("coalesce(sum(CASE WHEN c.TRN_QTY > 0 THEN c.TRN_QTY * c.TRADEPRICE END), 0)");
        const QString sell = QStringLiteral("coalesce(sum(CASE WHEN c.TRN_QTY < 0 THEN abs(c.TRN_QTY) * c.TRADEPRICE END), 0)");
        s.add(QStringLiteral("SELECT c.TRADE_DATE, c.CLIENTCODE, p.PAR_NAME, c.SYMBOL, c.SECURITYNAME, "
                             "CASE WHEN coalesce(nullif(ct.AGREED, ''), 'N') = 'Y' THEN 'Agri' ELSE 'NonAgri' END AS STATUS, "
                             "c.EXCHANGE, b.BRCODE, b.DEALING_STATECD, %1 AS BUYTURN, %2 AS SELLTURN, %3 AS BUYEXPTURN, "
                             "%4 AS SELLEXPTURN FROM %5 c JOIN %6 p ON p.PAR_CODE = c.CLIENTCODE "
                             "LEFT JOIN %7 ct ON ct.EXCHANGE = c.EXCHANGE AND ct.SYMBOL = c.SYMBOL "
                             "LEFT JOIN %8 b ON b.CLIENTID = c.CLIENTCODE AND b.BILLDATE = c.TRADE_DATE AND b.EXCHANGE = %9 "
                             "WHERE c.TRADESTATUS = '%10' AND c.TRADE_DATE BETWEEN ? AND ? "
                             "AND NOT EXISTS (SELECT 1 FROM %11 x WHERE x.FOCMID = c.CLIENTCODE)")
                  .arg(closing ? QStringLiteral("0") : buy, closing ? QStringLiteral("0") : sell, closing ? buy : QStringLiteral("0"),
                       closing ? sell : QStringLiteral("0"), tab("SLBTRNMAST"), tab("PARTYMST"), tab("CONT_CTT"), bills,
                       exchangeOf(QStringLiteral("c.EXCHANGE")))
                  .arg(closing ? QStringLiteral("CL") : QStringLiteral("11"), tab("PARA_FIXES")),
              {f.dateFrom, f.dateTo});
        if (f.exchange != QLatin1String("All")) s.where(QStringLiteral("c.EXCHANGE = ?"), {f.exchange});
        s.equalIfGiven(QStringLiteral("c.CLIENTCODE"), f.clientFrom);
        s.equalIfGiven(QStringLiteral("coalesce(nullif(p.BRANCHIND, ''), 'HO')"), f.branch);
        s.equalIfGiven(QStringLiteral("coalesce(nullif(p.SUBBRANCHIND, ''), 'HO')"), f.subBranch);
        s.equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
        s.add(QStringLiteral(" GROUP BY c.TRADE_DATE, c.CLIENTCODE, p.PAR_NAME, c.SYMBOL, c.SECURITYNAME, 6, c.EXCHANGE, b.BRCODE, "
                             "b.DEALING_STATECD"));
    };
    const QString divisor = QStringLiteral(" / %1").arg(unitDivisor(f.unit));
    Sql s;
    s.add(QStringLiteral("SELECT m.TRADE_DATE, m.CLIENTCODE, m.PAR_NAME, m.SYMBOL, m.SECURITYNAME, m.STATUS, m.EXCHANGE, m.BRCODE, "
                         "m.DEALING_STATECD, sum(m.BUYTURN%1) AS BUYTURN, sum(m.SELLTURN%1) AS SELLTURN, "
                         "sum((m.BUYTURN + m.SELLTURN)%1) AS TOTALTURN, sum(m.BUYEXPTURN%1) AS BUYEXPTURN, "
                         "sum(m.SELLEXPTURN%1) AS SELLEXPTURN FROM (")
              .arg(divisor));
    one(s, false);
    s.add(QStringLiteral(" UNION ALL "));
    one(s, true);
    s.add(QStringLiteral(") m GROUP BY m.TRADE_DATE, m.CLIENTCODE, m.PAR_NAME, m.SYMBOL, m.SECURITYNAME, m.STATUS, m.EXCHANGE, "
                         "m.BRCODE, m.DEALING_STATECD ORDER BY m.TRADE_DATE, m.CLIENTCODE"));
    return s.statement();
}

}  // namespace reports
