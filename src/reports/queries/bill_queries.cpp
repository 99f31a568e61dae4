// The bill record sets: bill lines of posted bills (one type or all five), bill lines rebuilt from
// the ledger, the SLB bills of the branch export and the option expiry lines.
#include <QHash>

#include "common/exchange_params.h"
#include "common/session.h"
#include "reports/queries/query_clauses.h"
#include "reports/queries/report_queries.h"

namespace reports {

namespace {

const QString kNfo = QStringLiteral("NFO");

// One bill type: its FLAG in the combined bill, the instrument family, whether the trade date is
// the expiry date, whether the status is EX/AS (NULL: either) and the print-flag position.
struct BillKind {
    // A statement for a single type writes 1 here instead of this number; see kindRows.
    int flag;
    // Both the start of the posted bill's number, by which bills are matched, and the first part
    // of the number shown on the lines.
    const char* type;
    const char* family;
    // SQL text, not a C++ flag: "true", "false" or "NULL" is written into the statement and cast
    // to boolean there, and NULL switches the condition off.
    const char* onExpiry;
    const char* exAs;
    int printPosition;
};
// The conditions don't overlap. A future is FEXP on its expiry day and FDLY on other days; an
// option with status EX or AS is OPEXP on its expiry day and OPTEXAS on other days; an option with
// another status is OPTDLY whatever the day. No type is the beginning of another, so a bill number
// can't match two kinds. A new kind must keep both rules, or the combined bill lists trades twice.
constexpr BillKind kKinds[] = {
    {1, "FDLY", "FUT", "false", "NULL", 3},  {2, "OPTDLY", "OPT", "NULL", "false", 4},
    {3, "FEXP", "FUT", "true", "NULL", 10},  {4, "OPEXP", "OPT", "true", "true", 9},
    {5, "OPTEXAS", "OPT", "false", "true", 5},
};

// The bill kinds as a row source k(FLAG, BILLTYPE, FAMILY, ONEXPIRY, EXAS, PRINTPOS); an unknown
// bill type keeps only its bill-number condition.
void kindRows(Sql& sql, const QString& onlyType) {
    QStringList rows;
    // A null type means all kinds, each with its own flag; a given type keeps its one row with
    // flag 1. So OPEXP asked for alone gives (1, 'OPEXP', 'OPT', true, true, 9), while in the
    // combined bill the same row starts with 4.
    for (const BillKind& k : kKinds)
        if (onlyType.isNull() || onlyType == QLatin1String(k.type))
            rows << QStringLiteral("(%1, '%2'::text, '%3'::text, %4::boolean, %5::boolean, %6)")
                        .arg(onlyType.isNull() ? k.flag : 1)
                        .arg(QLatin1String(k.type), QLatin1String(k.family), QLatin1String(k.onExpiry),
                             QLatin1String(k.exAs))
                        .arg(k.printPosition);
    // VALUES needs at least one row. The stand-alone row has NULL for family, expiry and status,
    // which the matching tests in kindConditions let pass, and the type itself is bound as an
    // argument since it comes from the caller.
    if (rows.isEmpty()) {
        sql.add(QStringLiteral("(VALUES (1, ?::text, NULL::text, NULL::boolean, NULL::boolean, NULL::int))"), {onlyType});
    } else {
        sql.add(QStringLiteral("(VALUES %1)").arg(rows.join(QLatin1String(", "))));
    }
    sql.add(QStringLiteral(" k(FLAG, BILLTYPE, FAMILY, ONEXPIRY, EXAS, PRINTPOS)"));
}

// The trade-leg conditions of the kind joined as k.
void kindConditions(Sql& sql) {
    // The aliases t, m and k must already be in the statement's FROM. A NULL family skips the
    // test; otherwise the CASE applies only the test of the row's own family.
    sql.where(QStringLiteral("(k.FAMILY IS NULL OR CASE k.FAMILY WHEN 'FUT' THEN %1 ELSE %2 END)")
                  .arg(isFuture(QStringLiteral("t.INSTRUMENT_TYPE")), isOption(QStringLiteral("t.INSTRUMENT_TYPE"))));
    // Compares two booleans: for FEXP the days must be equal, for FDLY they must differ. A trade
    // without an expiry date compares as NULL and is dropped, except where ONEXPIRY is NULL, as
    // for OPTDLY.
    sql.where(QStringLiteral("(k.ONEXPIRY IS NULL OR (t.TRADE_DATE = t.EXPIRYDATE) = k.ONEXPIRY)"));
    sql.where(QStringLiteral("(k.EXAS IS NULL OR (t.TRADESTATUS IN ('EX', 'AS')) = k.EXAS)"));
    // The position is read from the kind's row, so one combined statement tests a different
    // position for each kind.
    if (common::session().ConsiderPrintTag) sql.printFlag(QStringLiteral("m.PRINTTAGS"), QStringLiteral("k.PRINTPOS"));
}

// The parameter row of an exchange: PARA for NFO, else its PARA_FIXES row.
QString parameterRow(const QString& exchange) {
    // Holds one placeholder, so the caller must pass the exchange at this place among its
    // arguments. The row is cross joined: an exchange with no parameter row makes the whole bill
    // empty.
    return QStringLiteral("(SELECT * FROM %1 WHERE %2 = ? LIMIT 1)")
        .arg(tab(exchange == kNfo ? "PARA" : "PARA_FIXES"), exchangeOf(QStringLiteral("EXCHANGE")));
}

// The columns that every bill record set takes from the trade, its client and the parameter row
// pa (company columns), under their names.
QHash<QString, Column> tradeColumns() {
    // The map is a stock of expressions under case-sensitive names. A query replaces an entry by
    // putting the same name again, and only the names it then lists reach its SELECT. The
    // expressions need the aliases t, m, pa and, for BILLNO, k, so a query that lacks one of them
    // must not list the columns that use it.
    const QString q = QStringLiteral("t.TRN_QTY"), p = QStringLiteral("t.TRADEPRICE");
    // The signed value with brokerage added: a buy of 100 at 50 with TRN_BROK 20 gives a pvalue of
    // 5020, and a sale of -100 at the same price and brokerage gives an svalue of -4980. The sale
    // keeps its minus sign here; GetSlbBillQuery and GetOptionExpiryBillQuery put in expressions
    // of their own without it.
    const QString value = QStringLiteral("%1 * %2 + coalesce(t.TRN_BROK, 0)").arg(q, p);
    // For EX and AS the turnover is taken at the strike: 50 bought at a strike of 200 count as
    // 10000 in Buy_Turn, whatever the trade price. Lines with status BF or CF count as zero in
    // both turnovers.
    const QString turnRate = QStringLiteral("CASE WHEN t.TRADESTATUS IN ('EX', 'AS') THEN t.STRIKEPRICE ELSE t.TRADEPRICE END");
    QHash<QString, Column> c;
    const auto put = [&c](const char* name, const QString& expr) { c.insert(QLatin1String(name), {QLatin1String(name), expr}); };
    put("company", "pa.COMPANY");
    for (const char* a : {"ADD1", "ADD2", "ADD3", "ADD4"}) put(a, QStringLiteral("pa.") + QLatin1String(a));
    put("par_code", "m.PAR_CODE");
    put("par_name", "m.PAR_NAME");
    for (const char* a : {"par_add1", "par_add2", "par_add3", "par_add4"}) put(a, QStringLiteral("m.") + QLatin1String(a));
    put("ITAXNO", "m.ITAXNO");
    put("Contract", contractName(QStringLiteral("t")));
    put("trade_date", "t.TRADE_DATE");
    put("OPTIONTYPE", "t.OPTIONTYPE");
    put("trn_qty", q);
    put("tradeprice", p);
    put("netprice", "t.NETPRICE");
    put("tradestatus", "t.TRADESTATUS");
    put("diff", "coalesce(t.TRN_BROK, 0)");
    put("pvalue", QStringLiteral("CASE WHEN %1 > 0 THEN %2 ELSE 0 END").arg(q, value));
    put("svalue", QStringLiteral("CASE WHEN %1 < 0 THEN %2 ELSE 0 END").arg(q, value));
    put("staxcd", "pa.STAXCD");
    put("NSETAXCD", "pa.NSETAXCD");
    put("StampdutyControl", "pa.STAMPDUTYCONTROL");
    put("STTCONTROLACCOUNT", "pa.STTCONTROLACCOUNT");
    put("strikeprice", "t.STRIKEPRICE");
    // Put together from the kind, the client and the day, not read from the posted bill: client C1
    // on day 5 of month 3 shows FDLY/C1-0503.
    put("BILLNO", "concat(k.BILLTYPE, '/', t.CLIENTCODE, '-', to_char(t.TRADE_DATE, 'DDMM'))");
    put("Stampdutynarr", "coalesce(nullif(pa.STAMPDUTYNARR, ''), 'Stampduty')");
    // A sort number that puts the BF lines first and the CF lines last, with the other trades
    // between them.
    put("Slno", "CASE t.TRADESTATUS WHEN 'BF' THEN 1 WHEN 'CF' THEN 3 ELSE 2 END");
    put("Buy_Turn", QStringLiteral("CASE WHEN t.TRADESTATUS IN ('BF', 'CF') THEN 0 WHEN %1 > 0 THEN %1 * %2 ELSE 0 END").arg(q, turnRate));
    put("Sale_Turn",
        QStringLiteral("CASE WHEN t.TRADESTATUS IN ('BF', 'CF') THEN 0 WHEN %1 < 0 THEN abs(%1) * %2 ELSE 0 END").arg(q, turnRate));
    return c;
}

// The charge columns of the posted bill b, in the other-charges form or not, and the levy narrations.
void putBillCharges(QHash<QString, Column>& c, bool otherCharges, const QStringList& narrations) {
    // Needs the aliases b and k in the statement, and four narrations in the order TAX1, TAX2,
    // TAX3, TOTMINBROK, since they are picked by index below.
    const auto put = [&c](const char* name, const QString& expr, const QVariantList& args = {}) {
        c.insert(QLatin1String(name), {QLatin1String(name), expr, args});
    };
    put("FLAG", "k.FLAG");
    put("bdate", "b.BDATE");
    put("BILLDATE", "b.BILLDATE");
    for (const char* a : {"STAX_BROK", "STAX_STAMP", "BROK", "STTAMT", "TAX1", "STAX_TAX1", "TAX2", "STAX_TAX2", "TOTMINBROK",
                          "STAX_TOTMINBROK", "TAX3"})
        put(a, zero(QStringLiteral("b.") + QLatin1String(a)));
    put("stax_tAX3", "coalesce(b.STAX_TAX3, 0)");
    // In the other-charges form the transaction charge and its tax move into STAMP. With STAMP 5,
    // NSETAX 10 and STAX_NSETAX 2, that form gives 0, 0 and a STAMP of 17; the other form gives
    // the three amounts apart.
    put("NSETAX", otherCharges ? QStringLiteral("0") : zero(QStringLiteral("b.NSETAX")));
    put("STAX_NSETAX", otherCharges ? QStringLiteral("0") : zero(QStringLiteral("b.STAX_NSETAX")));
    put("STAMP", otherCharges ? QStringLiteral("coalesce(b.STAMP, 0) + coalesce(b.NSETAX, 0) + coalesce(b.STAX_NSETAX, 0)")
                              : zero(QStringLiteral("b.STAMP")));
    // STAX_NSETAX is left out of the sum when STAMP already holds it, or it would be counted
    // twice. The tax on TAX3 is not part of this total in either form; it has its own column,
    // stax_tAX3.
    put("STAX", QStringLiteral("coalesce(b.STAX_BROK, 0)%1 + coalesce(b.STAX_STAMP, 0) + coalesce(b.STAX_TAX1, 0) "
                               "+ coalesce(b.STAX_TAX2, 0) + coalesce(b.STAX_TOTMINBROK, 0)")
                    .arg(otherCharges ? QString() : QStringLiteral(" + coalesce(b.STAX_NSETAX, 0)")));
    put("Incl_Trn", otherCharges ? QStringLiteral("'Y'") : QStringLiteral("'N'"));
    // After the layouts' own columns: the GST of the bill and the net amount posted to the
    // client's ledger, so a printed bill ends on the amount the ledger holds.
    for (const char* a : {"CGST", "SGST", "IGST", "UTT", "NETAMT"}) put(a, zero(QStringLiteral("b.") + QLatin1String(a)));
    put("Tax1_Narr", "?::text", {narrations[0]});
    put("Tax2_Narr", "?::text", {narrations[1]});
    put("Tax3_Narr", "?::text", {narrations[2]});
    put("TOTMIN_NARR", "?::text", {narrations[3]});
}

// The names string decides which columns are selected and in what order. A name that isn't in the
// map gives an empty Column and no error, so spelling and case must match the put calls exactly,
// odd ones such as stax_tAX3 included.
QList<Column> ordered(const QHash<QString, Column>& c, const char* names) {
    QList<Column> out;
    for (const QString& n : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << c.value(n);
    return out;
}

// The trailing space matters: the lists are joined end to end, and without it "diff" and the next
// name would become one unknown name. The same holds for kTail.
const char* const kLead =
    "FLAG company ADD1 ADD2 ADD3 ADD4 par_code par_name par_add1 par_add2 par_add3 par_add4 ITAXNO bdate BILLDATE "
    "Contract trade_date OPTIONTYPE trn_qty tradeprice netprice tradestatus diff ";
const char* const kTail =
    "pvalue svalue staxcd NSETAXCD StampdutyControl STTCONTROLACCOUNT strikeprice BILLNO Stampdutynarr Tax1_Narr "
    "Tax2_Narr TOTMIN_NARR Slno Buy_Turn Sale_Turn MG13_Margin ";

// Bill lines of posted bills: one kind (GetBillQuery) or all five (the combined bill).
SqlStatement postedBillLines(bool combined, const QString& billType, const QString& dateFrom, const QString& dateTo,
                             const QString& branch, const QString& clientFrom, const QString& clientTo,
                             const QString& exchange, const QString& subBranch) {
    // The trade columns come first and the charges are put over them, so an expression put later
    // wins for a name used twice.
    QHash<QString, Column> c = tradeColumns();
    putBillCharges(c, common::IsTrnxTaxInOtherCharges(),
                   levyNarrations(exchange, {QStringLiteral("TAX1"), QStringLiteral("TAX2"), QStringLiteral("TAX3"),
                                             QStringLiteral("TOTMINBROK")}));
    c.insert(QStringLiteral("MG13_Margin"), {QStringLiteral("MG13_Margin"), QStringLiteral("coalesce(g.MG, 0)")});
    // Both lists hold the same charges and differ only in the place of BROK, which keeps the
    // column order of each record set.
    const QString charges = combined ? QStringLiteral(
                                           "STAX_BROK BROK NSETAX STAX_NSETAX STAMP STAX_STAMP STTAMT TAX1 STAX_TAX1 TAX2 "
                                           "STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK ")
                                     : QStringLiteral(
                                           "STAX_BROK NSETAX STAX_NSETAX STAMP STAX_STAMP BROK STTAMT TAX1 STAX_TAX1 TAX2 "
                                           "STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK ");
    const QString names = QLatin1String(kLead) + charges + QLatin1String(kTail) +
                          (combined ? QStringLiteral("TAX3 Tax3_Narr Incl_Trn") : QStringLiteral("TAX3 Tax3_Narr Incl_Trn stax_tAX3")) +
                          QStringLiteral(" CGST SGST IGST UTT NETAMT");
    Sql sql;
    sql.add(QStringLiteral("SELECT "));
    selectList(sql, ordered(c, names.toLatin1().constData()));
    sql.add(QStringLiteral(" FROM %1 t JOIN %2 m ON m.PAR_CODE = t.CLIENTCODE CROSS JOIN ").arg(tab("SLBTRNMAST"), tab("PARTYMST")));
    // A null type would make kindRows take all five kinds, which is meant for the combined bill
    // only, so a null is swapped for a non-null text first.
    kindRows(sql, combined ? QString() : billType.isNull() ? QStringLiteral("") : billType);
    // An inner join: a trade is listed only where a bill of its day, client, exchange and kind has
    // been posted. The exchange is compared in the form exchangeOf gives on both sides, and the
    // bill's charges repeat on each of its trade lines, so they must not be added up over the
    // lines.
    sql.add(QStringLiteral(" JOIN %1 b ON b.BDATE = t.TRADE_DATE AND b.CLIENTID = t.CLIENTCODE AND %2 = %3 "
                           "AND starts_with(b.BILLNO, k.BILLTYPE) CROSS JOIN ")
                .arg(tab("FOBILL"), exchangeOf(QStringLiteral("b.EXCHANGE")), exchangeOf(QStringLiteral("t.EXCHANGE"))));
    if (combined) {
        // The exchange is bound here, ahead of the dates, because its placeholder stands earlier
        // in the text. The joined margin is MARGIN plus MTMVALUE, summed per client, day and
        // exchange beforehand so that several margin rows don't multiply the trades. A client
        // without margin keeps its lines and shows 0.
        sql.add(parameterRow(exchange) + QStringLiteral(" pa"), {exchange});
        sql.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTCD, WDATE, %1 AS EXCH, sum(coalesce(MARGIN, 0) + coalesce(MTMVALUE, 0)) AS MG "
                               "FROM %2 WHERE FILETYPE = 'MG13' GROUP BY 1, 2, 3) g "
                               "ON g.CLIENTCD = t.CLIENTCODE AND g.WDATE = t.TRADE_DATE AND g.EXCH = %3")
                    .arg(exchangeOf(QStringLiteral("EXCHANGE")), tab("FOMARGIN"), exchangeOf(QStringLiteral("t.EXCHANGE"))));
    } else {
        // The single-type bill takes its company columns from the first PARA row whatever the
        // exchange, and its margin figure from the sum of MTM_PL per client and day, with no split
        // by exchange.
        sql.add(QStringLiteral("(SELECT * FROM %1 LIMIT 1) pa").arg(tab("PARA")));
        sql.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTCD, MARGIN_DATE, sum(MTM_PL) AS MG FROM %1 WHERE RECORD_TYPE = '20' "
                               "GROUP BY 1, 2) g ON g.CLIENTCD = t.CLIENTCODE AND g.MARGIN_DATE = t.TRADE_DATE")
                    .arg(tab("SLB_MG02")));
    }
    // The date placeholder is written twice and takes two arguments, so both end days are
    // included.
    sql.add(QStringLiteral(" WHERE t.TRADE_DATE BETWEEN %1 AND %1").arg(QLatin1String(kDate)), {dateFrom, dateTo});
    kindConditions(sql);
    sql.where(exchangeOf(QStringLiteral("t.EXCHANGE")) + QStringLiteral(" = ?"), {exchange});
    sql.equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .equalIfGiven(QStringLiteral("m.SUBBRANCHIND"), subBranch)
        .rangeIfGiven(QStringLiteral("m.PAR_CODE"), clientFrom, clientTo)
        .pickedClients(QStringLiteral("m.PAR_CODE"));
    return sql.statement();
}

}  // namespace

// The trade book argument is not used: the lines come from SLBTRNMAST whichever book the caller
// names.
SqlStatement GetBillQuery(const QString& billType, const QString& dateFrom, const QString& dateTo, const QString& branch,
                          const QString& clientFrom, const QString& clientTo, const QString& /*tradeBook*/,
                          const QString& exchange, const QString& subBranch) {
    return postedBillLines(false, billType, dateFrom, dateTo, branch, clientFrom, clientTo, exchange, subBranch);
}

// Bill type and trade book are not used. The null type passed on selects all five kinds, which
// FLAG tells apart in the result.
SqlStatement GetCombinedBillQuery(const QString& /*billType*/, const QString& dateFrom, const QString& dateTo,
                                  const QString& branch, const QString& clientFrom, const QString& clientTo,
                                  const QString& /*tradeBook*/, const QString& exchange, const QString& subBranch) {
    return postedBillLines(true, QString(), dateFrom, dateTo, branch, clientFrom, clientTo, exchange, subBranch);
}

// Works from the ledger entries in PARTYTRN instead of posted bills. No kind row is joined, so
// FLAG is a constant and BILLNO is replaced by the entry's number; left as it was, BILLNO would
// refer to an alias k that this statement doesn't have. Bill type and trade book are not used.
SqlStatement GetLedgerBillQuery(const QString& /*billType*/, const QString& dateFrom, const QString& dateTo,
                                const QString& branch, const QString& clientFrom, const QString& clientTo,
                                const QString& /*tradeBook*/, const QString& exchange, const QString& subBranch) {
    QHash<QString, Column> c = tradeColumns();
    const auto put = [&c](const char* name, const QString& expr) { c.insert(QLatin1String(name), {QLatin1String(name), expr}); };
    put("FLAG", "1");
    put("bdate", "e.VALUE_DATE");
    put("BILLDATE", "e.WDATE");
    put("NSETAX", "coalesce(e.WNSETAX, 0)");
    put("BROK", "coalesce(e.BROK, 0)");
    put("STAMP", "coalesce(e.STAMP, 0)");
    put("BILLNO", "e.BILLNO");
    // Credit less debit over the day's entries: credits of 500 and debits of 1200 give -700. The
    // figure repeats on each trade line of that client, day and exchange letter.
    put("NETAMT", "e.NETAMT");
    // The ledger sums below don't supply these charges, so they are fixed at zero, and the
    // narrations at NULL, to let the lists kLead and kTail be used here too.
    for (const char* a : {"STAX_BROK", "STAX_NSETAX", "STAX_STAMP", "STTAMT", "TAX1", "STAX_TAX1", "TAX2", "STAX_TAX2", "STAX",
                          "TOTMINBROK", "STAX_TOTMINBROK", "MG13_Margin", "TAX3", "stax_tAX3"})
        put(a, "0");
    for (const char* a : {"Tax1_Narr", "Tax2_Narr", "TOTMIN_NARR", "Tax3_Narr"}) put(a, "NULL::text");
    put("Incl_Trn", "'N'");
    const QString names = QLatin1String(kLead) +
                          QStringLiteral("STAX_BROK NSETAX STAX_NSETAX BROK STAMP STAX_STAMP STTAMT TAX1 STAX_TAX1 TAX2 "
                                         "STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK ") +
                          QLatin1String(kTail) + QStringLiteral("NETAMT TAX3 Tax3_Narr Incl_Trn stax_tAX3");
    Sql sql;
    sql.add(QStringLiteral("SELECT "));
    // An entry's letter is the first character of SETTNO, with F for an empty one, and must equal
    // the letter of the trade's exchange. The join is an inner one, so a trade with no matching
    // "NFO" entry is left out. Of several entries the lowest bill number and the latest WDATE are
    // shown.
    selectList(sql, ordered(c, names.toLatin1().constData()));
    // The day's "NFO" entries of a client are summed first, per exchange letter, so each trade is
    // listed once, beside the entries of its own exchange.
    sql.add(QStringLiteral(" FROM %1 t JOIN %2 m ON m.PAR_CODE = t.CLIENTCODE CROSS JOIN %3 pa "
                           "JOIN (SELECT PARTY_CD, VALUE_DATE, left(coalesce(nullif(SETTNO, ''), 'F'), 1) AS LETTER, "
                           "min(BILLNO) AS BILLNO, max(WDATE) AS WDATE, sum(WNSETAX) AS WNSETAX, sum(BROK) AS BROK, "
                           "sum(STAMP) AS STAMP, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS NETAMT FROM %4 "
                           "WHERE left(BILLNO, 3) = 'NFO' AND VALUE_DATE BETWEEN %5 AND %5 GROUP BY 1, 2, 3) e "
                           "ON e.PARTY_CD = t.CLIENTCODE AND e.VALUE_DATE = t.TRADE_DATE AND e.LETTER = %6")
                .arg(tab("SLBTRNMAST"), tab("PARTYMST"), parameterRow(exchange), tab("PARTYTRN"), QLatin1String(kDate),
                     letterOfExchange(QStringLiteral("t.EXCHANGE"))),
            {exchange, dateFrom, dateTo});
    // An empty instrument type counts as FUTIDX and is kept. The dates are bound a second time
    // because the ledger subquery has its own pair, which comes earlier in the text.
    sql.add(QStringLiteral(" WHERE coalesce(nullif(t.INSTRUMENT_TYPE, ''), 'FUTIDX') IN ('FUTIDX', 'OPTIDX', 'FUTSTK', 'OPTSTK') "
                           "AND t.TRADE_DATE BETWEEN %1 AND %1")
                .arg(QLatin1String(kDate)),
            {dateFrom, dateTo});
    sql.equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .equalIfGiven(QStringLiteral("m.SUBBRANCHIND"), subBranch)
        .rangeIfGiven(QStringLiteral("m.PAR_CODE"), clientFrom, clientTo)
        .pickedClients(QStringLiteral("m.PAR_CODE"));
    return sql.statement();
}

SqlStatement GetSlbBillQuery(const QString& billMode, const QString& tradeDate, const QString& branch,
                             const QString& clientFrom, const QString& clientTo, const QString& tradeBook) {
    const bool headOffice = common::session().SoftType == QLatin1String("MAIN");
    // The book's name becomes part of the SQL text and can't be bound, so the caller's choice goes
    // through checkedTradeTable first. Outside the head office the caller's choice is ignored.
    const QString book = headOffice ? checkedTradeTable(tradeBook) : QStringLiteral("SLBTRNMAST");
    const bool daily = billMode == QLatin1String("DAILY"), expiry = billMode == QLatin1String("EXPIRY");
    // DAILY and EXPIRY look for the same bill number beginnings as the kinds FDLY and FEXP;
    // another mode leaves the prefix null.
    const QString prefix = daily ? QStringLiteral("FDLY") : expiry ? QStringLiteral("FEXP") : QString();

    QHash<QString, Column> c = tradeColumns();
    const auto put = [&c](const char* name, const QString& expr) { c.insert(QLatin1String(name), {QLatin1String(name), expr}); };
    // Unsigned, unlike the shared expression: a sale of -100 at 50 with TRN_BROK 20 gives 4980, a
    // buy of 100 gives 5020. The pvalue and svalue entries below replace those of tradeColumns.
    const QString value = QStringLiteral("abs(t.TRN_QTY * t.TRADEPRICE + t.TRN_BROK)");
    // Names are case-sensitive, so these are new entries beside ADD1 to ADD4, and the list must
    // use the lower-case spelling to reach them.
    put("add1", "pa.ADD1");
    put("add2", "pa.ADD2");
    put("add3", "pa.ADD3");
    put("add4", "pa.ADD4");
    put("diff", "abs(t.TRN_BROK)");
    put("pvalue", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN %1 ELSE 0 END").arg(value));
    put("svalue", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN %1 ELSE 0 END").arg(value));
    const char* lead = "company add1 add2 add3 add4 par_code par_name par_add1 par_add2 par_add3 par_add4 ";
    const char* trade = "Contract trade_date OPTIONTYPE trn_qty tradeprice netprice tradestatus diff pvalue svalue ";
    QString names;
    if (headOffice) {
        // At the head office the charges come from the posted bill b; in the other branch they
        // come from the ledger sums e. The alias must fit the join added further down under the
        // same condition.
        put("billno", "b.BILLNO");
        put("bdate", "b.BDATE");
        put("billdate", "b.BILLDATE");
        put("stax", "coalesce(b.STAX, 0)");
        put("NSETAX", "coalesce(b.NSETAX, 0)");
        put("stax_nsetax", "coalesce(b.STAX_NSETAX, 0)");
        put("stax_brok", "coalesce(b.STAX_BROK, 0)");
        put("Brok", "coalesce(b.BROK, 0)");
        put("sttamt", "coalesce(b.STTAMT, 0)");
        put("stamp", "coalesce(b.STAMP, 0)");
        put("stax_stamp", "coalesce(b.STAX_STAMP, 0)");
        names = QLatin1String(lead) + QStringLiteral("billno bdate ") + QLatin1String(trade) +
                QStringLiteral("stax NSETAX stax_nsetax stax_brok Brok sttamt stamp stax_stamp billdate");
    } else {
        put("billno", "e.BILLNO");
        put("bdate", "t.TRADE_DATE");
        put("billdate", "e.WDATE");
        put("stax", "coalesce(e.SXSTAX, 0)");
        put("NSETAX", "coalesce(e.WNSETAX, 0)");
        // The service-tax account's net on the bill less the client's own STAX: a net of 30 with a
        // STAX of 18 leaves 12.
        put("stax_nsetax", "coalesce(e.SXNET, 0) - coalesce(e.STAX, 0)");
        put("stax_brok", "coalesce(e.STAX, 0)");
        put("Brok", "coalesce(e.BROK, 0)");
        put("sttamt", "0");
        put("stamp", "0");
        put("stax_stamp", "0");
        // The same columns as at the head office but in another order, so a reader that goes by
        // position has to know which form it got.
        names = QLatin1String(lead) + QStringLiteral("bdate ") + QLatin1String(trade) +
                QStringLiteral("billno NSETAX stax_brok Brok sttamt stamp stax_stamp billdate stax_nsetax stax");
    }
    Sql sql;
    sql.add(QStringLiteral("SELECT "));
    selectList(sql, ordered(c, names.toLatin1().constData()));
    sql.add(QStringLiteral(" FROM %1 t JOIN %2 m ON m.PAR_CODE = t.CLIENTCODE CROSS JOIN (SELECT * FROM %3 LIMIT 1) pa")
                .arg(tab(book), tab("PARTYMST"), tab("PARA")));
    if (headOffice) {
        // The bill of the trade's own exchange, so a client billed on two exchanges that day is
        // not listed twice.
        sql.add(QStringLiteral(" JOIN %1 b ON b.CLIENTID = t.CLIENTCODE AND b.BDATE = t.TRADE_DATE AND %2 = %3")
                    .arg(tab("FOBILL"), exchangeOf(QStringLiteral("b.EXCHANGE")), exchangeOf(QStringLiteral("t.EXCHANGE"))));
        // Without a prefix the condition is left off, and the client's bills of that day and
        // exchange join whatever their type.
        if (!prefix.isEmpty()) sql.add(QStringLiteral(" AND starts_with(b.BILLNO, ?)"), {prefix});
    } else {
        // The client's entries of the bill and the service-tax account's entries of the same
        // bill, summed first: one line per trade. The SLB and BSLB bills of a client and day
        // share their number, so the entries are told apart by their segment, the trade's exchange.
        const QString segment = exchangeOf(QStringLiteral("SEGMENT"));
        // The client's entries and the tax account's are matched by bill number first, and only
        // then are the numbers folded into one row per client, day and exchange; folding earlier
        // would lose the link between the two. The left joins keep a trade that has no entries,
        // with its charges at 0. The arguments follow the text: the prefix, the client entries'
        // day, the tax entries' day.
        sql.add(QStringLiteral(" LEFT JOIN (SELECT c.PARTY_CD, c.VALUE_DATE, c.EXCH, min(c.BILLNO) AS BILLNO, max(c.WDATE) AS WDATE, "
                               "sum(c.WNSETAX) AS WNSETAX, sum(c.STAX) AS STAX, sum(c.BROK) AS BROK, sum(x.STAX) AS SXSTAX, "
                               "sum(x.NET) AS SXNET FROM (SELECT PARTY_CD, VALUE_DATE, BILLNO, %4 AS EXCH, max(WDATE) AS WDATE, "
                               "sum(WNSETAX) AS WNSETAX, sum(STAX) AS STAX, sum(BROK) AS BROK FROM %1 "
                               "WHERE starts_with(BILLNO, ?) AND VALUE_DATE = %2 GROUP BY 1, 2, 3, 4) c "
                               "LEFT JOIN (SELECT VALUE_DATE, BILLNO, %4 AS EXCH, sum(STAX) AS STAX, "
                               "sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS NET FROM %1 "
                               "WHERE PARTY_CD = (SELECT STAXCD FROM %3 LIMIT 1) AND VALUE_DATE = %2 GROUP BY 1, 2, 3) x "
                               "ON x.VALUE_DATE = c.VALUE_DATE AND x.BILLNO = c.BILLNO AND x.EXCH = c.EXCH GROUP BY 1, 2, 3) e "
                               "ON e.PARTY_CD = t.CLIENTCODE AND e.VALUE_DATE = t.TRADE_DATE AND e.EXCH = %5")
                    .arg(tab("PARTYTRN"), QLatin1String(kDate), tab("PARA"), segment, exchangeOf(QStringLiteral("t.EXCHANGE"))),
                {prefix, tradeDate, tradeDate});
    }
    sql.add(QStringLiteral(" WHERE t.TRADE_DATE = %1").arg(QLatin1String(kDate)), {tradeDate});
    sql.where(isFuture(QStringLiteral("t.INSTRUMENT_TYPE")));
    // The same split and print positions as FDLY and FEXP in kKinds: 3 for days before expiry, 10
    // for the expiry day. In another mode neither line applies, and futures of both sorts are
    // listed without a print-flag test.
    if (daily) sql.where(QStringLiteral("t.TRADE_DATE <> t.EXPIRYDATE")).printFlag(QStringLiteral("m.PRINTTAGS"), 3);
    if (expiry) sql.where(QStringLiteral("t.TRADE_DATE = t.EXPIRYDATE")).printFlag(QStringLiteral("m.PRINTTAGS"), 10);
    sql.equalIfGiven(QStringLiteral("m.BRANCHIND"), branch).rangeIfGiven(QStringLiteral("m.PAR_CODE"), clientFrom, clientTo);
    return sql.statement();
}

// Lists the options with status EX or AS that expire on the given day, one line per trade, with
// the charges taken from the ledger entries whose bill number starts with OPEXP.
SqlStatement GetOptionExpiryBillQuery(const QString& expiryDay, const QString& branch, const QString& clientFrom,
                                      const QString& clientTo) {
    QHash<QString, Column> c = tradeColumns();
    const auto put = [&c](const char* name, const QString& expr) { c.insert(QLatin1String(name), {QLatin1String(name), expr}); };
    put("billno", "e.BILLNO");
    put("bdate", "e.TR_DATE");
    put("diff", "t.TRN_BROK");
    put("PVALUE", "CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY * t.TRADEPRICE + t.TRN_BROK ELSE 0 END");
    // The sale value is turned positive: -50 at 30 with TRN_BROK 10 gives 1490, while a buy of 50
    // gives a PVALUE of 1510.
    put("SVALUE", "CASE WHEN t.TRN_QTY < 0 THEN abs(t.TRN_QTY * t.TRADEPRICE + t.TRN_BROK) ELSE 0 END");
    put("stax", "coalesce(e.STAX, 0)");
    put("NSETAX", "coalesce(e.WNSETAX, 0)");
    put("STAMP", "coalesce(e.STAMP, 0)");
    Sql sql;
    sql.add(QStringLiteral("SELECT "));
    // No parameter row and no kind row are joined here, so no company column may be added to this
    // list without adding its join too. A trade without a ledger entry stays in, with an empty
    // bill number and zero charges. The day is bound twice, first for the ledger subquery and then
    // for the trades.
    selectList(sql, ordered(c, "par_code par_name par_add1 par_add2 par_add3 par_add4 billno bdate Contract trade_date "
                               "OPTIONTYPE strikeprice trn_qty tradeprice netprice diff PVALUE SVALUE stax NSETAX STAMP"));
    // The client's option expiry entries of the day, summed first: one line per trade.
    sql.add(QStringLiteral(" FROM %1 t JOIN %2 m ON m.PAR_CODE = t.CLIENTCODE "
                           "LEFT JOIN (SELECT PARTY_CD, TR_DATE, min(BILLNO) AS BILLNO, sum(STAX) AS STAX, sum(WNSETAX) AS WNSETAX, "
                           "sum(STAMP) AS STAMP FROM %3 WHERE starts_with(BILLNO, 'OPEXP') AND TR_DATE = %4 GROUP BY 1, 2) e "
                           "ON e.PARTY_CD = t.CLIENTCODE AND e.TR_DATE = t.TRADE_DATE "
                           "WHERE t.TRADE_DATE = %4 AND t.TRADE_DATE = t.EXPIRYDATE AND t.TRADESTATUS IN ('EX', 'AS') "
                           "AND left(t.INSTRUMENT_TYPE, 1) = 'O'")
                .arg(tab("SLBTRNMAST"), tab("PARTYMST"), tab("PARTYTRN"), QLatin1String(kDate)),
            {expiryDay, expiryDay});
    // 9 is the print position that kKinds gives OPEXP; the two must change together.
    sql.printFlag(QStringLiteral("m.PRINTTAGS"), 9)
        .equalIfGiven(QStringLiteral("m.BRANCHIND"), branch)
        .rangeIfGiven(QStringLiteral("m.PAR_CODE"), clientFrom, clientTo);
    return sql.statement();
}

}  // namespace reports
