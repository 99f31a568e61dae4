/*
 * Builds the SQL, the layout choice and the headings of the client net position report from a
 * filter of text boxes and flags. A statement grows piece by piece: each piece of text is added
 * together with its bound values, so placeholders and values stay in step only while the pieces
 * keep their order. The range statements share one block builder whose blocks are joined by UNION
 * ALL and summed again per client and contract; the as-on statement nests one grouped query in
 * another. netPositionRequest ties query, layout, title and database settings together, and two
 * small lookups serve the closing prices. The session supplies the database connection and the
 * company name that switches a few installation-specific choices.
 */
#include "reports/positions/net_position.h"

#include <QRegularExpression>
#include <functional>
#include <stdexcept>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "reports/positions/position_layouts.h"
#include "reports/queries/query_clauses.h"
#include "reports/queries/report_queries.h"

namespace positions {

using reports::Sql;
using reports::tab;

namespace {

// A date box's text as a bound date; an empty box binds nothing (no price row matches).
QVariant dateValue(const QString& text) {
    // The null still has a date type, so it fits the ?::date casts. In a price join it leaves the
    // trade without a price, which is then read as 0; in a WHERE comparison it is never true, so
    // an empty trade date yields no rows.
    if (text.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    QDate d;
    // Unreadable text stops the report instead of passing as an empty box, which would give zero
    // prices or an empty result without a word.
    if (!common::readDateText(text.trimmed(), &d)) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"));
    return d;
}

QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// Per-trade expressions: the value with brokerage, the plain value, the brokerage by the client's flag.
const QString kQty = QStringLiteral("t.TRN_QTY");
// Quantities are signed: purchases positive, sales negative. Buying 100 at 50 with a stored
// brokerage of 20 gives 5020; selling 100 at 50 with the same 20 gives -4980, so brokerage raises
// the cost of a purchase and lowers the proceeds of a sale.
const QString kValue = QStringLiteral("(t.TRN_QTY * t.TRADEPRICE + coalesce(t.TRN_BROK, 0))");
const QString kPlain = QStringLiteral("(t.TRN_QTY * t.TRADEPRICE)");
// The sign comes from the client's flag, not from the stored amount: 20 or -20 counts as 20 under
// C and as -20 under P. A missing or other flag gives 0. The expression needs the trades under
// alias t and the clients under p.
const QString kBrok = QStringLiteral(
    "CASE p.FOBROKFLAG WHEN 'C' THEN abs(coalesce(t.TRN_BROK, 0)) WHEN 'P' THEN -abs(coalesce(t.TRN_BROK, 0)) ELSE 0 END");

// The price row of the trade's contract on a date: same contract, strike (missing read as 0),
// option type except for futures, exchange (missing read as NFO).
void joinPrice(Sql& sql, const QString& alias, const QVariant& date, bool sameExchange) {
    // A left join, so a trade without a price row stays in the report. Two matching price rows
    // would repeat the trade and double its sums, which is what doubledClosingRates looks for
    // beforehand. For futures the option type is left out of the match.
    sql.add(QStringLiteral(" LEFT JOIN %1 %2 ON %2.WDATE = ?::date AND %2.CONTNAME = t.SECURITYNAME "
                           "AND coalesce(%2.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) AND (%3 OR %2.OPTIONTYPE = t.OPTIONTYPE)")
                .arg(tab("FODAILYPRICE"), alias, reports::isFuture(QStringLiteral("t.INSTRUMENT_TYPE"))),
            {date});
    // This text continues the ON clause just written, so nothing may be added between the two
    // pieces.
    if (sameExchange)
        sql.add(QStringLiteral(" AND %1 = %2")
                    .arg(reports::exchangeOf(alias + QStringLiteral(".EXCHANGE")), reports::exchangeOf(QStringLiteral("t.EXCHANGE"))));
}

// SLB keeps futures, OPT keeps options, and another family value keeps both. With side C the exact
// form asks for option type CA, while the other form takes each type beginning with C, such as CA
// and CE. Once a side is chosen, rows without an option type drop out.
void familyAndSide(Sql& sql, const NetPositionFilter& f, bool exactSide) {
    if (f.family == QLatin1String("SLB")) sql.where(reports::isFuture(QStringLiteral("t.INSTRUMENT_TYPE")));
    else if (f.family == QLatin1String("OPT")) sql.where(reports::isOption(QStringLiteral("t.INSTRUMENT_TYPE")));
    if (f.optionSide.isEmpty()) return;
    if (exactSide) sql.where(QStringLiteral("t.OPTIONTYPE = ?"), {f.optionSide + QStringLiteral("A")});
    else sql.where(QStringLiteral("left(t.OPTIONTYPE, 1) = ?"), {f.optionSide});
}

// How a range statement reads the boxes that the two forms read differently.
struct BlockRules {
    bool oneUserId = false;          // the whole "User ID" box is one id, commas included
    bool openOptionsOnly = false;    // the option brought-forward block keeps open positions only
};

void userIds(Sql& sql, const NetPositionFilter& f, bool oneId = false) {
    // The text "A1,B2" is compared here as one id of five characters; on the other path it becomes
    // IN (?, ?) with two values. Text of blanks and commas leaves an empty list there, and so no
    // condition, since IN () is not valid SQL.
    if (oneId) {
        sql.equalIfGiven(QStringLiteral("t.USERID"), f.userIds.trimmed());
        return;
    }
    const QStringList ids = userIdList(f.userIds);
    if (ids.isEmpty()) return;
    QVariantList values;
    for (const QString& id : ids) values << id;
    sql.where(QStringLiteral("t.USERID IN (%1)").arg(QStringList(ids.size(), QStringLiteral("?")).join(QLatin1String(", "))),
              values);
}

// Writes a HAVING clause, so it must follow the GROUP BY. The sum tested is that of one group in
// one block, before blocks are added together. If both flags were set openOnly would win, but the
// statement builders refuse that pair first.
void positionFilter(Sql& sql, const NetPositionFilter& f) {
    if (f.openOnly) sql.add(QStringLiteral(" HAVING sum(t.TRN_QTY) <> 0"));
    else if (f.zeroOnly) sql.add(QStringLiteral(" HAVING sum(t.TRN_QTY) = 0"));
}

// The same text serves the select list and the GROUP BY of a query level, as PostgreSQL wants
// ungrouped columns aggregated; a column added here reaches both.
QString companyColumns(const QString& alias) {
    return QStringLiteral("%1.COMPANY, %1.ADD1, %1.ADD2, %1.ADD3, %1.ADD4, %1.PHNOS").arg(alias);
}

enum class Block { Main, BroughtForward, CarriedForward, OptionBroughtForward };

// One block of the range union: per head and contract, quantities, values, closing rate,
// mark-to-market, brokerage and turnover.
void rangeBlock(Sql& sql, const NetPositionFilter& f, Block kind, BlockRules rules = {}) {
    // The select list below has the same columns in the same order for each kind, because UNION
    // ALL matches them by position. Kinds differ in the head, the prices joined, the dates and the
    // filters that apply to the main block alone.
    const bool main = kind == Block::Main;
    // Head: per client, or a summary key (the sub-branch head only in the main block).
    QString code = QStringLiteral("t.CLIENTCODE"), name = QStringLiteral("p.PAR_NAME"), mobile = QStringLiteral("p.MOBILENOS"),
            branch = QStringLiteral("p.BRANCHIND"), group = QStringLiteral("p.GROUPCLIENT");
    QVariantList headArgs;
    // A summary replaces the client by one bound key, so the grouping folds the clients together.
    // Branch goes before group, and group before sub-branch. When a sub-branch is the only one
    // given, the other blocks keep their rows per client while still filtering by it.
    if (f.summarize && (!f.branch.isEmpty() || !f.group.isEmpty() || (main && !f.subBranch.isEmpty()))) {
        name = mobile = branch = group = QStringLiteral("NULL::text");
        if (!f.branch.isEmpty()) {
            code = QStringLiteral("?::text");
            headArgs << f.branch;
        } else if (!f.group.isEmpty()) {
            code = QStringLiteral("?::text");
            headArgs << f.group;
        } else {
            code = QStringLiteral("NULL::text");
            branch = QStringLiteral("?::text");
            headArgs << f.subBranch;
        }
    }
    // In the option block alias r is the price of the previous-close date, so this values the
    // brought-forward quantity at that close instead of at its trade prices.
    const bool previousClose = kind == Block::OptionBroughtForward && f.optionBfPreviousClose;
    // The market-rate basis leaves brokerage out of the main block alone; the brought-forward and
    // carried-forward blocks keep it in their values.
    const QString v = main && f.marketRate ? kPlain
                      : previousClose     ? QStringLiteral("(t.TRN_QTY * r.CLOSPRICE)")
                                          : kValue;
    // Each block reports the close of the price date: r1 in the option block, r elsewhere. The
    // outer query groups by this rate, so a different date here would split a contract into
    // several rows. A missing price counts as 0.
    const QString close = kind == Block::OptionBroughtForward ? QStringLiteral("coalesce(r1.CLOSPRICE, 0)")
                                                              : QStringLiteral("coalesce(r.CLOSPRICE, 0)");
    // The option block's mark-to-market is the move from the previous close to the current one.
    const QString cost = kind == Block::OptionBroughtForward ? QStringLiteral("(t.TRN_QTY * r.CLOSPRICE)") : v;
    // Outside the main block both stay 0, so brokerage and turnover after the union come from the
    // trades of the main block alone.
    QString brok = QStringLiteral("0"), turnover = QStringLiteral("0");
    if (main) {
        if (!f.marketRate) brok = QStringLiteral("sum(%1)").arg(kBrok);
        // For a quantity of 50 at price 10 and strike 100, S gives 5000, P gives 500 and SP gives
        // 5500. The quantity is taken without its sign, so purchases and sales both add to the
        // turnover.
        const QString rate = f.turnoverBasis == QLatin1String("S")   ? QStringLiteral("coalesce(t.STRIKEPRICE, 0)")
                             : f.turnoverBasis == QLatin1String("P") ? QStringLiteral("t.TRADEPRICE")
                                                                     : QStringLiteral("(t.TRADEPRICE + coalesce(t.STRIKEPRICE, 0))");
        turnover = QStringLiteral("coalesce(sum(abs(t.TRN_QTY) * %1), 0)").arg(rate);
    }
    sql.add(QStringLiteral("SELECT %1 AS CODE, %2 AS NAME, %3 AS MOBILENOS, %4 AS BRANCHIND, %5 AS GROUPCLIENT, "
                           "t.INSTRUMENT_TYPE AS INS, t.SYMBOL, t.EXPIRYDATE, t.OPTIONTYPE, t.STRIKEPRICE, ")
                .arg(code, name, mobile, branch, group),
            headArgs);
    // Buying 100 at 50 and selling 40 at 55, without brokerage, gives a purchase value of 5000, a
    // sale value of 2200, a net quantity of 60 and a net value of -2800, negative meaning money
    // paid out. With a close of 60 the mark-to-market is 60 * 60 - 2800 = 800.
    sql.add(QStringLiteral("coalesce(sum(t.TRN_QTY) FILTER (WHERE t.TRN_QTY > 0), 0) AS PURQTY, "
                           "coalesce(sum(%1) FILTER (WHERE t.TRN_QTY > 0), 0) AS PUR_VALUE, "
                           "coalesce(sum(abs(t.TRN_QTY)) FILTER (WHERE t.TRN_QTY < 0), 0) AS SALEQTY, "
                           "abs(coalesce(sum(%1) FILTER (WHERE t.TRN_QTY < 0), 0)) AS SALE_VALUE, "
                           "sum(t.TRN_QTY) AS NET_QTY, -coalesce(sum(%1), 0) AS NET_VALUE, %2 AS CLOSE_RATE, "
                           "sum(t.TRN_QTY) * %2 - coalesce(sum(%3), 0) AS MTM, %4 AS BROK, %5 AS TURNOVER, %6 "
                           "FROM %7 t JOIN %8 p ON p.PAR_CODE = t.CLIENTCODE")
                .arg(v, close, cost, brok, turnover, companyColumns(QStringLiteral("p2")), tab(f.tradeTable),
                     tab("PARTYMST")));
    // The order of dates matters: r is the previous close and r1 the price date, as the value,
    // cost and close expressions above assume.
    if (kind == Block::OptionBroughtForward) {
        joinPrice(sql, QStringLiteral("r"), dateValue(f.previousCloseDate), true);
        joinPrice(sql, QStringLiteral("r1"), dateValue(f.priceDate), true);
    } else {
        joinPrice(sql, QStringLiteral("r"), dateValue(f.priceDate), true);
    }
    // The company row is joined to each trade; if that table were empty the whole block would be
    // empty. WHERE true gives the optional conditions below something to continue with AND.
    sql.add(QStringLiteral(" CROSS JOIN (SELECT * FROM %1 LIMIT 1) p2 WHERE true").arg(tab("PARA")));
    if (main) sql.printFlag(QStringLiteral("p.PRINTTAGS"), 8);
    if (f.exchange != QLatin1String("All"))
        sql.where(reports::exchangeOf(QStringLiteral("t.EXCHANGE")) + QStringLiteral(" = ?"), {f.exchange});
    sql.equalIfGiven(QStringLiteral("p.BRANCHIND"), f.branch)
        .equalIfGiven(QStringLiteral("p.SUBBRANCHIND"), f.subBranch)
        .equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
    if (main) sql.equalIfGiven(QStringLiteral("t.ORGCLIENTID"), f.orgClient);
    sql.ownMemberUnless(f.showExchange, QStringLiteral("t.CLIENTCODE"));
    familyAndSide(sql, f, false);
    sql.equalIfGiven(QStringLiteral("t.SECURITYNAME"), f.contract).equalIfGiven(QStringLiteral("t.SYMBOL"), f.symbol);
    userIds(sql, f, rules.oneUserId);
    sql.equalIfGiven(QStringLiteral("t.TRN_CTCLID"), f.ctclId);
    const QVariant from = dateValue(f.dateFrom), to = dateValue(f.dateTo);
    // The brought-forward block reads rows marked BF on the first day, the carried-forward block
    // rows marked CF on the last. The option block rebuilds its position from earlier trades: with
    // a start on the 10th, a trade of the 2nd expiring on the 25th counts, one that expired on the
    // 9th does not.
    switch (kind) {
    case Block::Main:
        sql.where(QStringLiteral("t.TRADE_DATE BETWEEN ?::date AND ?::date"), {from, to});
        break;
    case Block::BroughtForward:
        sql.where(QStringLiteral("t.TRADESTATUS = 'BF' AND t.TRADE_DATE = ?::date"), {from});
        break;
    case Block::CarriedForward:
        sql.where(QStringLiteral("t.TRADESTATUS = 'CF' AND t.TRADE_DATE = ?::date"), {to});
        break;
    case Block::OptionBroughtForward:
        sql.where(QStringLiteral("t.TRADE_DATE < ?::date AND t.EXPIRYDATE >= ?::date AND ") +
                      reports::isOption(QStringLiteral("t.INSTRUMENT_TYPE")),
                  {from, from});
        break;
    }
    if (!f.expiry.isEmpty()) sql.where(QStringLiteral("t.EXPIRYDATE = ?::date"), {dateValue(f.expiry)});
    // The coalesce keeps trades without a status: NULL NOT IN (...) is null, and WHERE would drop
    // them.
    if (main && !f.includeBfCf) sql.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')"));
    if (main && !f.includeClosing) sql.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('CL', 'EX', 'AS')"));
    // EXISTS instead of a join, so that a client listed twice in the account group does not have
    // its trades counted twice.
    if (!f.accountGroup.isEmpty())
        sql.where(QStringLiteral("EXISTS (SELECT 1 FROM %1 ac WHERE ac.GROUPID = ? AND ac.CLIENTCD = t.CLIENTCODE)")
                      .arg(tab("ACGROUP")),
                  {f.accountGroup});
    sql.rangeIfGiven(QStringLiteral("t.CLIENTCODE"), f.clientFrom, f.clientTo);
    sql.pickedClients(QStringLiteral("t.CLIENTCODE"));
    // The first five columns are grouped by position because a summary head is a bound
    // placeholder: repeated here it would be another parameter, not the same expression. Anything
    // inserted at the front of the select list shifts these numbers. The closing prices are
    // grouped because rate and mark-to-market use them outside a sum.
    sql.add(QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.OPTIONTYPE, t.STRIKEPRICE, "
                           "r.CLOSPRICE%1, %2")
                .arg(kind == Block::OptionBroughtForward ? QStringLiteral(", r1.CLOSPRICE") : QString(),
                     companyColumns(QStringLiteral("p2"))));
    // This test takes the place of the filter's own choice, so under this rule the option block
    // keeps open positions even when zero positions are asked for.
    if (kind == Block::OptionBroughtForward && rules.openOptionsOnly) sql.add(QStringLiteral(" HAVING sum(t.TRN_QTY) <> 0"));
    else positionFilter(sql, f);
}

// The blocks the filter asks for, joined into one union in their order; `block` writes one.
void rangeUnion(Sql& sql, const NetPositionFilter& f, const std::function<void(Block)>& block) {
    // The main block is always written. Passing the writer in lets one caller emit the bare block
    // and another wrap each block in its own levy join.
    block(Block::Main);
    // The two arrays run in parallel: entry i says whether block i is wanted. Either option flag
    // asks for the option block, and rangeBlock then chooses its valuation. UNION ALL is needed
    // because plain UNION would drop equal rows.
    const bool wanted[] = {f.firstBf, f.optionBf || f.optionBfPreviousClose, f.lastCf};
    const Block kinds[] = {Block::BroughtForward, Block::OptionBroughtForward, Block::CarriedForward};
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i]) continue;
        sql.add(QStringLiteral(" UNION ALL "));
        block(kinds[i]);
    }
}

// The order is relied on elsewhere: rangeSelect reads the levies by index, and Get_Query_Range
// splits the list after the fourth entry to keep TAX1 to TAX3.
const QStringList kLevies = {QStringLiteral("STAX"), QStringLiteral("NSETAX"), QStringLiteral("STAMP"), QStringLiteral("STT"),
                             QStringLiteral("TAX1"), QStringLiteral("TAX2"), QStringLiteral("TAX3")};

// " LEFT JOIN (...) l ON l.CLIENTID = <code>": per client, one total of the levies of its bills
// and, given the bill-number prefix of the stamp-duty entries, of its ledger entries (stamp duty
// and "FSTT"), over the same dates: the expiry date when one is given and `byExpiry`, else the range.
void joinLevyTotals(Sql& sql, const NetPositionFilter& f, const QString& codeColumn, const QString& stampPrefix, bool byExpiry) {
    byExpiry = byExpiry && !f.expiry.isEmpty();
    const QVariant from = dateValue(f.dateFrom), to = dateValue(f.dateTo), expiry = byExpiry ? dateValue(f.expiry) : QVariant();
    // Totals are summed to one row per client before the join, so the join cannot multiply
    // position rows. The client's total then stands on each of the client's contract rows; adding
    // it up over those rows would overstate it.
    sql.add(QStringLiteral(" LEFT JOIN (SELECT CLIENTID, sum(STAX) AS STAX, sum(NSETAX) AS NSETAX, sum(STAMP) AS STAMP, "
                           "sum(STT) AS STT, sum(TAX1) AS TAX1, sum(TAX2) AS TAX2, sum(TAX3) AS TAX3 FROM ("
                           "SELECT b.CLIENTID, coalesce(b.STAX, 0) AS STAX, coalesce(b.NSETAX, 0) AS NSETAX, "
                           "coalesce(b.STAMP, 0) AS STAMP, coalesce(b.STTAMT, 0) AS STT, coalesce(b.TAX1, 0) AS TAX1, "
                           "coalesce(b.TAX2, 0) AS TAX2, coalesce(b.TAX3, 0) AS TAX3 FROM %1 b WHERE b.CLIENTID IS NOT NULL")
                .arg(tab(f.custodian ? "FOCBILL" : "FOBILL")));
    // The date test continues the WHERE opened by the test on CLIENTID. Without an expiry to use,
    // the bills of the whole range count, both end days included.
    if (byExpiry) sql.where(QStringLiteral("b.BDATE = ?::date"), {expiry});
    else sql.where(QStringLiteral("b.BDATE BETWEEN ?::date AND ?::date"), {from, to});
    if (f.exchange != QLatin1String("All"))
        sql.where(reports::exchangeOf(QStringLiteral("b.EXCHANGE")) + QStringLiteral(" = ?"), {f.exchange});
    sql.rangeIfGiven(QStringLiteral("b.CLIENTID"), f.clientFrom, f.clientTo);
    // An empty prefix leaves the ledger out altogether, FSTT entries included.
    if (!stampPrefix.isEmpty()) {
        // Columns are matched by position with the bills above, so zeros fill the levies the
        // ledger does not supply. A debit of 12 under the prefix lands in STAMP, a debit of 30
        // under FSTT in STT. The brackets round the OR keep the later conditions applying to both
        // kinds of entry.
        sql.add(QStringLiteral(" UNION ALL SELECT a.PARTY_CD, 0, 0, "
                               "CASE WHEN a.BILLNO = 'FSTT' THEN 0 ELSE coalesce(a.DEBIT, 0) END, "
                               "CASE WHEN a.BILLNO = 'FSTT' THEN coalesce(a.DEBIT, 0) ELSE 0 END, 0, 0, 0 FROM %1 a "
                               "WHERE (a.BILLNO LIKE ? OR a.BILLNO = 'FSTT')")
                    .arg(tab("PARTYTRN")),
                {stampPrefix + QLatin1Char('%')});
        // The first of the three dates that is filled decides which day an entry belongs to.
        const QString day = QStringLiteral("coalesce(a.TR_DATE, a.VALUE_DATE, a.WDATE)");
        if (byExpiry) sql.where(day + QStringLiteral(" = ?::date"), {expiry});
        else sql.where(day + QStringLiteral(" BETWEEN ?::date AND ?::date"), {from, to});
        if (f.exchange != QLatin1String("All"))
            sql.where(reports::letterCondition(QStringLiteral("a.SETTNO")), {reports::exchangeLetter(f.exchange)});
        sql.rangeIfGiven(QStringLiteral("a.PARTY_CD"), f.clientFrom, f.clientTo);
    }
    // Clients without bills or entries get null levies from this left join, so callers wrap the
    // columns in coalesce.
    sql.add(QStringLiteral(") x GROUP BY CLIENTID) l ON l.CLIENTID = %1").arg(codeColumn));
}

// Turns on two things in the range statements: the brsumm column reads Y whatever the filter says,
// and the rows are ordered by code. The name is matched by its beginning and by case.
bool branchOrderInstallation() {
    return common::session().CompanyName.startsWith(QLatin1String("DAVOKIRA"));
}

}  // namespace

// Custodian goes before the summary table when both are asked for.
QString tradeTableOf(bool custodian, bool summaryTable) {
    if (custodian) return QStringLiteral("FOCTRNMAST");
    if (summaryTable) return QStringLiteral("SLBTRNMAST_SUMM");
    return QStringLiteral("SLBTRNMAST");
}

// " A1, ,B2 " gives A1 and B2: blanks are trimmed and empty pieces dropped, while a repeated id
// stays in the list twice.
QStringList userIdList(const QString& text) {
    QStringList out;
    for (const QString& id : text.split(QLatin1Char(',')))
        if (!id.trimmed().isEmpty()) out << id.trimmed();
    return out;
}

// The inner query groups the trades per client, contract, closing price and tax rate; the outer
// one merges symbols that differ in surrounding spaces and derives the average rate and the
// turnover tax.
SqlStatement Get_Query_ASON(const NetPositionFilter& f) {
    // A table name cannot be a bound value and goes into the SQL as text, so it passes the check
    // first.
    const QString table = reports::checkedTradeTable(f.tradeTable);
    if (f.openOnly && f.zeroOnly) throw std::invalid_argument("Open positions only and zero positions only exclude each other");
    // The basis changes the purchase, sale and net values. The mark-to-market below uses the value
    // with brokerage on either basis.
    const QString v = f.marketRate ? kPlain : kValue;
    // The client's turnover-tax rate, signed by who bears the brokerage; the default is the one the
    // exchange's bills charge.
    const SqlStatement defaultRate = reports::defaultTurnoverTaxRate(f.exchange, QStringLiteral("p2"));
    // A client with FONSETAX other than Y pays 0. Otherwise the client's own rate, or the default,
    // is taken as positive for C and negative for P. A missing or empty flag counts as C here,
    // whereas the brokerage expression gives 0 for it.
    const QString rate = QStringLiteral(
        "CASE WHEN p.FONSETAX = 'Y' THEN coalesce(p.TURNTAXPERFO, %1) * CASE coalesce(nullif(p.FOBROKFLAG, ''), 'C') "
        "WHEN 'C' THEN 1 WHEN 'P' THEN -1 ELSE 0 END ELSE 0 END").arg(defaultRate.sql);
    Sql sql;
    // The average rate is the net value over the net quantity, both without sign: -2800 over 60
    // gives 46.67. A squared position has quantity 0 and shows 0 instead of dividing by it.
    sql.add(QStringLiteral("SELECT ?::date AS ASONDATE, i.CODE, i.NAME, i.INS, CASE WHEN %1 THEN 'FUTURE' WHEN %2 THEN 'OPTION' "
                           "ELSE '' END AS FO, trim(i.SYMBOL) AS symbol, i.EXPIRYDATE, i.OPTIONTYPE AS optiontype, "
                           "i.STRIKEPRICE AS strikeprice, sum(i.PURQTY) AS purqty, sum(i.PUR_VALUE) AS pur_value, "
                           "sum(i.SALEQTY) AS saleqty, sum(i.SALE_VALUE) AS sale_value, sum(i.NET_QTY) AS net_qty, "
                           "CASE WHEN sum(i.NET_QTY) = 0 THEN 0 ELSE abs(sum(i.NET_VALUE)) / abs(sum(i.NET_QTY)) END AS avgrate, "
                           "sum(i.NET_VALUE) AS net_value, i.CLOSE_RATE AS close_rate, sum(i.MTM) AS mtm, "
                           "sum(i.BROK) AS brok, sum(i.STAX) AS stax, sum(i.TURNOVER) AS turnover, "
                           "sum(i.TURNOVER) * i.RATE AS turnper, %3 FROM (")
                .arg(reports::isFuture(QStringLiteral("i.INS")), reports::isOption(QStringLiteral("i.INS")),
                     companyColumns(QStringLiteral("i"))),
            {dateValue(f.dateFrom)});
    // STAX takes the brokerage of clients whose FOSTAX is Y, empty or missing: 200 at a STAXPER of
    // 10 gives 20. Turnover counts trades of status 11 and 12 alone. The default rate may hold
    // placeholders, so its values are bound with this piece, where its text stands.
    sql.add(QStringLiteral("SELECT t.CLIENTCODE AS CODE, p.PAR_NAME AS NAME, t.INSTRUMENT_TYPE AS INS, t.SYMBOL, t.EXPIRYDATE, "
                           "t.OPTIONTYPE, t.STRIKEPRICE, coalesce(r.CLOSPRICE, 0) AS CLOSE_RATE, %1 AS RATE, %2, "
                           "coalesce(sum(t.TRN_QTY) FILTER (WHERE t.TRN_QTY > 0), 0) AS PURQTY, "
                           "coalesce(sum(%3) FILTER (WHERE t.TRN_QTY > 0), 0) AS PUR_VALUE, "
                           "coalesce(sum(abs(t.TRN_QTY)) FILTER (WHERE t.TRN_QTY < 0), 0) AS SALEQTY, "
                           "abs(coalesce(sum(%3) FILTER (WHERE t.TRN_QTY < 0), 0)) AS SALE_VALUE, sum(t.TRN_QTY) AS NET_QTY, "
                           "-sum(%3) AS NET_VALUE, sum(t.TRN_QTY) * coalesce(r.CLOSPRICE, 0) - sum(%4) AS MTM, "
                           "sum(%5) AS BROK, coalesce(sum(coalesce(t.TRN_BROK, 0)) FILTER (WHERE coalesce(nullif(p.FOSTAX, ''), 'Y') = 'Y'), 0) "
                           "* p2.STAXPER / 100 AS STAX, "
                           "coalesce(sum(abs(t.TRN_QTY) * (t.TRADEPRICE + coalesce(t.STRIKEPRICE, 0))) "
                           "FILTER (WHERE t.TRADESTATUS IN ('11', '12')), 0) AS TURNOVER "
                           "FROM %6 t JOIN %7 p ON p.PAR_CODE = t.CLIENTCODE")
                .arg(rate, companyColumns(QStringLiteral("p2")), v, kValue, kBrok, tab(table), tab("PARTYMST")),
            defaultRate.args);
    joinPrice(sql, QStringLiteral("r"), dateValue(f.priceDate), false);
    sql.add(QStringLiteral(" CROSS JOIN (SELECT * FROM %1 LIMIT 1) p2 WHERE true").arg(tab("PARA")));
    sql.equalIfGiven(QStringLiteral("p.BRANCHIND"), f.branch).equalIfGiven(QStringLiteral("p.GROUPCLIENT"), f.group);
    familyAndSide(sql, f, true);
    sql.equalIfGiven(QStringLiteral("t.SECURITYNAME"), f.contract);
    userIds(sql, f);
    // A given expiry replaces the as-on test, so the trade date then sets no limit. Otherwise a
    // contract counts if it expires on the as-on date or later, with its trades up to and
    // including that day.
    if (!f.expiry.isEmpty()) {
        sql.where(QStringLiteral("t.EXPIRYDATE = ?::date"), {dateValue(f.expiry)});
    } else {
        const QVariant asOn = dateValue(f.dateFrom);
        sql.where(QStringLiteral("t.EXPIRYDATE >= ?::date AND t.TRADE_DATE <= ?::date"), {asOn, asOn});
    }
    if (!f.includeBfCf) sql.where(QStringLiteral("coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF')"));
    // Just CL is left out here, while the main block of a range also leaves out EX and AS.
    if (!f.includeClosing) sql.where(QStringLiteral("coalesce(t.TRADESTATUS, '') <> 'CL'"));
    sql.rangeIfGiven(QStringLiteral("t.CLIENTCODE"), f.clientFrom, f.clientTo);
    // The 9 is the RATE column of the inner select list, grouped by position because its text may
    // hold placeholders. It must change if a column is added before RATE.
    sql.add(QStringLiteral(" GROUP BY t.CLIENTCODE, p.PAR_NAME, p2.STAXPER, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, "
                           "r.CLOSPRICE, 9, %1, t.OPTIONTYPE, t.STRIKEPRICE")
                .arg(companyColumns(QStringLiteral("p2"))));
    positionFilter(sql, f);
    sql.add(QStringLiteral(") i GROUP BY i.CODE, i.NAME, i.INS, trim(i.SYMBOL), i.EXPIRYDATE, i.CLOSE_RATE, i.RATE, %1, "
                           "i.OPTIONTYPE, i.STRIKEPRICE")
                .arg(companyColumns(QStringLiteral("i"))));
    return sql.statement();
}

namespace {

// The filter a range statement reads, its names and choices checked before any SQL.
NetPositionFilter checkedRangeFilter(const NetPositionFilter& f) {
    // Works on a copy, so the caller's filter stays as it was and the builders read the checked
    // table name.
    NetPositionFilter g = f;
    g.tradeTable = reports::checkedTradeTable(f.tradeTable);
    // Among tables whose names begin with FO, the custodian trades are the one exception let
    // through.
    if (g.tradeTable.startsWith(QLatin1String("FO")) && g.tradeTable != QLatin1String("FOCTRNMAST"))
        throw std::invalid_argument("The net position reads the trade book, its summary or the custodian trades");
    if (f.openOnly && f.zeroOnly) throw std::invalid_argument("Open positions only and zero positions only exclude each other");
    // Without this check an unknown basis would pass quietly as SP, the last branch of the rate
    // choice in rangeBlock.
    if (f.turnoverBasis != QLatin1String("SP") && f.turnoverBasis != QLatin1String("S") && f.turnoverBasis != QLatin1String("P"))
        throw std::invalid_argument("The turnover basis is SP, S or P");
    return g;
}

// The output columns of a range statement over the union `u`, up to "FROM (": the brokerage and
// the seven levies (kLevies' order) as the caller computes them.
void rangeSelect(Sql& sql, const NetPositionFilter& f, const QString& brok, const QStringList& levies) {
    const QStringList narrations =
        reports::levyNarrations(f.exchange, {QStringLiteral("TAX1"), QStringLiteral("TAX2"), QStringLiteral("TAX3")});
    // The report's settings are selected as constant columns, so each row carries them for the
    // layout. The six values follow the order of the placeholders.
    sql.add(QStringLiteral("SELECT ?::text AS client_break, ?::text AS NOV, ?::text AS SummType, ?::date AS ClosDate, "
                           "?::date AS FDate, ?::date AS TDate, "),
            {yn(f.clientBreak), yn(f.optionNetValue), f.summaryType, dateValue(f.priceDate), dateValue(f.dateFrom),
             dateValue(f.dateTo)});
    // The levies stand outside any sum, so each must be a constant or built from columns that the
    // caller also hands to rangeGroupBy; otherwise PostgreSQL rejects the statement.
    sql.add(QStringLiteral("u.CODE, u.NAME, u.INS, CASE WHEN %1 THEN 'FUTURE' WHEN %2 THEN 'OPTION' ELSE '' END AS FO, "
                           "trim(u.SYMBOL) AS symbol, u.EXPIRYDATE, u.OPTIONTYPE AS optiontype, u.STRIKEPRICE AS strikeprice, "
                           "sum(u.PURQTY) AS purqty, sum(u.PUR_VALUE) AS pur_value, sum(u.SALEQTY) AS saleqty, "
                           "sum(u.SALE_VALUE) AS sale_value, sum(u.NET_QTY) AS net_qty, "
                           "CASE WHEN sum(u.NET_QTY) = 0 THEN 0 ELSE abs(sum(u.NET_VALUE)) / abs(sum(u.NET_QTY)) END AS avgrate, "
                           "sum(u.NET_VALUE) AS net_value, u.CLOSE_RATE AS close_rate, sum(u.MTM) AS mtm, %3 AS brok, "
                           "%4 AS stax, sum(u.TURNOVER) AS turnover, %5 AS nsetax, %6 AS stamp, %7 AS stt, %8, ")
                .arg(reports::isFuture(QStringLiteral("u.INS")), reports::isOption(QStringLiteral("u.INS")), brok, levies[0],
                     levies[1], levies[2], levies[3], companyColumns(QStringLiteral("u"))));
    // Six values again: the market-rate flag, the three tax captions, the brokerage flag and the
    // branch flag. The levy expressions between them are text and bind nothing.
    sql.add(QStringLiteral("?::text AS MktRateFlag, u.MOBILENOS AS mobilenos, %1 AS tax1, %2 AS TAX2, %3 AS TAX3, "
                           "?::text AS tax1_narr, ?::text AS tax2_narr, ?::text AS tax3_narr, ?::text AS BROKSHOW, "
                           "u.BRANCHIND AS branchind, u.GROUPCLIENT AS groupclient, ?::text AS brsumm FROM (")
                .arg(levies[4], levies[5], levies[6]),
            {yn(f.marketRate), narrations[0], narrations[1], narrations[2], yn(f.showBrokerage),
             yn(f.branchReport || branchOrderInstallation())});
}

// The output row key after the union, the levy columns given joining it, and the order.
void rangeGroupBy(Sql& sql, const QString& levyKey) {
    // Rows of several blocks become one when these columns agree, which adds a brought-forward
    // quantity to the trades of the range. The levy key is either empty or starts with its own
    // comma.
    sql.add(QStringLiteral(" GROUP BY u.CODE, u.NAME, u.INS, trim(u.SYMBOL), u.EXPIRYDATE, u.OPTIONTYPE, u.STRIKEPRICE, "
                           "u.CLOSE_RATE, %1, u.MOBILENOS, u.BRANCHIND, u.GROUPCLIENT%2")
                .arg(companyColumns(QStringLiteral("u")), levyKey));
    if (branchOrderInstallation()) sql.add(QStringLiteral(" ORDER BY u.CODE"));
}

// Each levy column by the pattern ("%1" the column's name).
QStringList leviesAs(const QString& pattern) {
    // "l.%1" gives l.STAX, l.NSETAX and so on in the fixed order. A pattern may use the name
    // twice, as in "coalesce(l.%1, 0) AS %1", since arg replaces each occurrence.
    QStringList out;
    for (const QString& levy : kLevies) out << pattern.arg(levy);
    return out;
}

}  // namespace

SqlStatement Get_Query_Range_New(const NetPositionFilter& f) {
    const NetPositionFilter g = checkedRangeFilter(f);
    const bool levies = f.withTaxes;
    Sql sql;
    // The levies are amounts of two decimals; rounding gives each the same two to print.
    rangeSelect(sql, g, levies && f.marketRate ? QStringLiteral("0") : QStringLiteral("sum(u.BROK)"),
                leviesAs(levies ? QStringLiteral("round(coalesce(l.%1, 0), 2)") : QStringLiteral("0")));
    // The blocks run under the default rules: user ids are split at commas and the option block
    // follows the filter's open or zero choice.
    rangeUnion(sql, g, [&](Block kind) { rangeBlock(sql, g, kind); });
    sql.add(QStringLiteral(") u"));
    // Joined once, after the union, so the blocks of a client share the same levies and can still
    // merge into one row. A given expiry replaces the range as the date of the levies.
    if (levies) joinLevyTotals(sql, g, QStringLiteral("u.CODE"), QStringLiteral("NSE/FO/"), true);
    // Groups by the raw joined columns; the rounded expressions selected above are built from
    // them, which PostgreSQL accepts.
    rangeGroupBy(sql, levies ? QStringLiteral(", ") + leviesAs(QStringLiteral("l.%1")).join(QLatin1String(", ")) : QString());
    return sql.statement();
}

SqlStatement Get_Query_Range(const NetPositionFilter& f) {
    const NetPositionFilter g = checkedRangeFilter(f);
    const bool levies = f.withTaxes;
    // With levies on the market-rate basis only the three configurable levies are shown.
    QStringList shown = leviesAs(QStringLiteral("u.%1"));
    // Without levies seven zeros are shown. On the market-rate basis four zeros come first and
    // mid(4) keeps TAX1, TAX2 and TAX3.
    if (!levies) shown = leviesAs(QStringLiteral("0"));
    else if (f.marketRate) shown = QStringList(4, QStringLiteral("0")) + shown.mid(4);
    Sql sql;
    rangeSelect(sql, g, levies && f.marketRate ? QStringLiteral("0") : QStringLiteral("sum(u.BROK)"), shown);
    const BlockRules rules{.oneUserId = true, .openOptionsOnly = true};
    rangeUnion(sql, g, [&](Block kind) {
        // The main block takes the levies of bills and ledger when asked; the others always the
        // client's bills of the range.
        const bool main = kind == Block::Main;
        const bool joined = !main || levies;
        // Adds the seven levies behind the block's own columns, in the same order for each block,
        // as the union needs. The zeros are cast to numeric to agree with the amounts of the
        // joined blocks.
        sql.add(QStringLiteral("SELECT x.*, %1 FROM (")
                    .arg(leviesAs(joined ? QStringLiteral("coalesce(l.%1, 0) AS %1") : QStringLiteral("0::numeric AS %1"))
                             .join(QLatin1String(", "))));
        rangeBlock(sql, g, kind, rules);
        sql.add(QStringLiteral(") x"));
        // The main block also reads the ledger and goes by the expiry when one is given. The
        // others pass an empty prefix and false, which leaves bills over the date range.
        if (joined) joinLevyTotals(sql, g, QStringLiteral("x.CODE"), main ? QStringLiteral("NSE/FO/S") : QString(), main);
    });
    sql.add(QStringLiteral(") u"));
    // The levies are part of the row key even when zeros are shown, so rows of two blocks merge
    // only if all seven agree; a client whose main block has other levies than its brought-forward
    // block gets two rows per contract.
    rangeGroupBy(sql, QStringLiteral(", ") + leviesAs(QStringLiteral("u.%1")).join(QLatin1String(", ")));
    return sql.statement();
}

// Returns one text per doubled contract, such as "NAME|100|CE". concat_ws skips nulls, so a row
// without strike and option type gives the bare contract name. Without a price date there is
// nothing to check and no query is run.
QStringList doubledClosingRates(const QString& priceDate, const QString& exchange) {
    if (priceDate.trimmed().isEmpty()) return {};
    Sql sql;
    sql.add(QStringLiteral("SELECT concat_ws('|', CONTNAME, STRIKEPRICE, OPTIONTYPE) FROM %1 WHERE WDATE = ?::date")
                .arg(tab("FODAILYPRICE")),
            {dateValue(priceDate)});
    if (exchange != QLatin1String("All"))
        sql.where(reports::exchangeOf(QStringLiteral("EXCHANGE")) + QStringLiteral(" = ?"), {exchange});
    // The exchange is part of the key, so a contract priced once on each of two exchanges is not
    // reported, while two rows on the same exchange are.
    sql.add(QStringLiteral(" GROUP BY %1, CONTNAME, STRIKEPRICE, OPTIONTYPE HAVING count(*) > 1 ORDER BY 1")
                .arg(reports::exchangeOf(QStringLiteral("EXCHANGE"))));
    db::Query q(common::session().Con1, sql.text(), sql.statement().args);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Finds the latest day before the start that has prices, not the calendar day before: a start on
// Monday after prices on Friday gives Friday. For all exchanges the result is empty, as no one
// exchange is given to search.
QString previousCloseDate(const QString& dateFrom, const QString& exchange) {
    if (exchange == QLatin1String("All")) return {};
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT max(WDATE) FROM %1 WHERE WDATE < ?::date AND %2 = ?")
                    .arg(tab("FODAILYPRICE"), reports::exchangeOf(QStringLiteral("EXCHANGE"))),
                {dateValue(dateFrom), exchange});
    // max without GROUP BY returns a row even when no earlier price exists; the value is then
    // null.
    return q.next() ? common::dateText(q.value(0).toDate()) : QString();
}

common::ReportRequest netPositionRequest(const NetPositionFilter& f) {
    common::ReportRequest r;
    if (f.asOn) {
        const QString family = f.family;
        reports::NetPositionSlices slices;
        // The arguments go by position and many share a type, so a swapped pair would still
        // compile. Two flags are passed reversed, includeClosing and
        // financialBalanceWithoutMargin. The user ids are cleaned first: "A1, ,B2" goes in as
        // "A1,B2".
        const SqlStatement s = reports::GetNetPositionQuery(
            f.tradeTable, f.dateFrom, f.priceDate, f.branch, f.group, family, f.optionSide, f.contract,
            userIdList(f.userIds).join(QLatin1Char(',')), f.expiry, f.includeBfCf, !f.includeClosing, f.clientFrom,
            f.clientTo, f.openOnly, f.zeroOnly, f.marketRate, f.orgClient, f.symbol, f.subBranch, f.summaryType,
            f.turnoverBasis, f.showExchange, f.showFinancialBalance, f.accountGroup, yn(f.clientBreak), yn(f.showMargin),
            f.marginDate, f.ctclId, yn(f.branchReport), f.exchange, yn(f.optionNetValue),
            yn(!f.financialBalanceWithoutMargin), yn(f.summarize), &slices);
        r.sql = s.sql;
        r.args = s.args;
        // Per client the slices of clients run in sessions of their own: the server's leader then
        // neither gathers nor orders nor writes out every row alone.
        for (const SqlStatement& slice : slices.slices) r.slices.emplace_back(slice.sql, slice.args);
        r.sliceKey = QStringLiteral("code");
        r.sliceKeysSql = slices.codes.sql;
        r.layout = f.averageFormat ? COMNETPOS_AVG() : COMNETPOS();
        // The report file belongs to the standard layout; the average format leaves the name
        // empty. The range branch below does the same.
        if (!f.averageFormat) r.reportFile = QStringLiteral("comnetpos.rpt");
    } else {
        const SqlStatement s = Get_Query_Range_New(f);
        r.sql = s.sql;
        r.args = s.args;
        r.layout = f.averageFormat ? ComNetPos_DT_Avg() : ComNetPos_DT();
        // Needs the layout already chosen, since it is handed that layout. The captions come from
        // the same call as in rangeSelect, so headings and data columns agree.
        if (f.withTaxes)
            clientLevies(r.layout, reports::levyNarrations(f.exchange, {QStringLiteral("TAX1"), QStringLiteral("TAX2"),
                                                                       QStringLiteral("TAX3")}));
        if (!f.averageFormat) r.reportFile = QStringLiteral("comnetpos_dt.rpt");
    }
    // Replaces whatever layout was chosen above, and clears the report file because that file
    // belongs to the replaced layout.
    if (f.symbolWise) {
        r.layout = COMNETPOS_SYMBOL(!f.asOn);
        r.reportFile.clear();
    }
    // Set after the last change of layout; earlier, the symbol-wise layout would overwrite the
    // title lines.
    r.layout.titleLines = {QStringLiteral("Clientwise Net Position"), netPositionHeading(f)};
    r.readThroughCopy = true;  // a grown book's position runs to a hundred thousand rows and more
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 4000;
    // The planner cannot estimate the print-tag and exchange filters (expressions of columns) and,
    // expecting a few clients and trades, would read the day's trades once per client in nested
    // loops: minutes instead of seconds once the book holds a few weeks. It joins by hash or merge.
    r.settings = {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}};
    // Appended, so the nested-loop setting above stays in force for the as-on report too.
    if (f.asOn) r.settings += reports::netPositionSettings();
    return r;
}

// One installation, known by the beginning of its company name, gets half the usual lines on a
// page.
int netPositionLinesPerPage() {
    return common::session().CompanyName.startsWith(QLatin1String("FXQEMA")) ? 30 : 60;
}

QString netPositionHeading(const NetPositionFilter& f) {
    // With exchange All the as-on heading begins "Net Position of All Segments(As On Date : ";
    // otherwise the segment's name is followed by the word Segment. Dates appear as typed in the
    // boxes.
    const QString segment = f.exchange.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("All Segments")
                                : common::SegmentName(f.exchange) + QStringLiteral(" Segment");
    if (f.asOn) return QStringLiteral("Net Position of %1(As On Date : %2)").arg(segment, f.dateFrom);
    return QStringLiteral("Net Position of %1(From : %2 To %3)").arg(segment, f.dateFrom, f.dateTo);
}

// Unlike the heading, this title names the F&O segment whatever exchange the filter holds.
QString netPositionTitle(const NetPositionFilter& f) {
    if (f.asOn) return QStringLiteral("Net Position of F&O Segment(As On Date : %1)").arg(f.dateFrom);
    return QStringLiteral("Net Position of F&O Segment(From : %1 To %2)").arg(f.dateFrom, f.dateTo);
}

}  // namespace positions
