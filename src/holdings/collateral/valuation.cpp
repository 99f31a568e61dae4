/*
 * Values the quantities of the deposit ledger for two reports and posts the pledge charges worked
 * out from them. showval() and showstockval() run no query themselves; they return the SQL, its
 * arguments and the layout as one request. postPledgeCharges() and deletePledgeCharges() change
 * PARTYTRN, each in one transaction that passes the day lock first, and both find their rows by
 * the same filter. The placeholders are positional, so the arguments have to be gathered in the
 * order in which the markers stand in the finished SQL.
 */
#include "holdings/collateral/valuation.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }

// The format decides the alignment too: without one the column is text on the left, with one it is
// a number on the right.
report::Column col(const char* field, const char* heading, int width, const char* format = "") {
    return {QLatin1String(field), QLatin1String(heading), width,
            QByteArray(format).isEmpty() ? report::Align::Left : report::Align::Right, QLatin1String(format)};
}

// The result is bound as numeric, so text that does not read as a number in full is cut down to
// the number it begins with.
QString numberOrZero(const QString& typed) {
    QString n;
    return common::readNumber(typed, &n) ? n : common::leadingNumber(typed);
}

// Adds the condition and its argument together, or neither when the value is blank. Calls must
// follow the order of the SQL text, after the arguments of all earlier placeholders.
void addFilter(QString& sql, QVariantList& args, const QString& value, const QString& term) {
    if (value.trimmed().isEmpty()) return;
    sql += QStringLiteral(" AND ") + term;
    args << value.trimmed();
}

// The stock valuation's price table and settlement, shared with the pledge posting.
struct PriceSource {
    QString join;   // LEFT JOIN ... r
    QString price;  // P
    // These belong to the placeholder inside `join`. The join stands before the WHERE clause, so
    // callers put them ahead of their own filter arguments.
    QVariantList args;
};
// Both sources use the alias r, so the callers' SQL stays the same whichever table is joined.
// showstockval() also reads variance columns such as r.RATE_VAR and r.RATE_VAR_NEW through it,
// which either table must therefore have.
PriceSource priceSource(bool useSettRates, const QDate& closRateDate, bool missingRateIsZero) {
    if (useSettRates)
        // The first "NN" settlement by number that starts on the price date; none gives no rates.
        return {QStringLiteral("LEFT JOIN %1 r ON r.RATE_CODE = d.SCRIPCD AND r.RATE_SETTNO = (SELECT SETTNO FROM %2 "
                               "WHERE PERIODFROM = ?::date AND SETTNO LIKE 'NN%' ORDER BY SETTNO LIMIT 1)")
                    .arg(table("RATEFILE"), table("SETTFILE")),
                missingRateIsZero ? QStringLiteral("coalesce(r.CLOS, 0)") : QStringLiteral("r.CLOS"),
                {closRateDate}};
    // missingRateIsZero acts on RATEFILE prices alone. From this table a scrip without a price row
    // comes back with a null price.
    return {QStringLiteral("LEFT JOIN %1 r ON r.SCRIPCD = d.SCRIPCD").arg(table("SECURITYVALUEPRICE")), QStringLiteral("r.CLOSPRICE"), {}};
}
}  // namespace

// Nets each client's holding of a scrip over the date range and prices it. With a demat net of
// 100, a PQTY net of 20 and a price of 50, DEM is 100 and VALUE is (20 + 100) x 50 = 6000; a scrip
// variance of 10 then gives SCRIPNET 5400. The price table is joined by scrip code alone, so the
// sums rely on one price row per scrip: two rows with the same price would count each movement
// twice.
common::ReportRequest showval(const ValRequest& r) {
    const QString scripVar = numberOrZero(r.scripVar), clientVar = numberOrZero(r.clientVar);
    // A null quantity counts as 0.
    const QString demat = QStringLiteral("sum(coalesce(d.DQTYCREDIT, 0) - coalesce(d.DQTYDEBIT, 0))");
    // The basis changes which rows appear, not only their order. Client-wise, the inner join drops
    // scrips without a price row; scrip-wise, the left join keeps them at price 0.
    QString sql = QStringLiteral(
        "SELECT ?::date AS FDATE, ?::date AS TDATE, d.CLIENTCD, p.PAR_NAME, d.SCRIPCD, s.SH_NAME, %1 AS DEM, "
        "coalesce(v.CLOSPRICE, 0) AS CLOSPRICE, "
        "(sum(coalesce(d.PQTYCREDIT, 0) - coalesce(d.PQTYDEBIT, 0)) + %1) * coalesce(v.CLOSPRICE, 0) AS VALUE, "
        "?::numeric AS SCRIPVAR, ?::numeric AS CLNTVAR "
        "FROM %2 d JOIN %3 s ON s.SH_CODE = d.SCRIPCD JOIN %4 p ON p.PAR_CODE = d.CLIENTCD %5 JOIN %6 v ON v.SCRIPCD = d.SCRIPCD "
        "WHERE d.TRXDATE >= ? AND d.TRXDATE <= ?")
                      .arg(demat, table("SECURITYDEPOSIT"), table("SHAREMST"), table("PARTYMST"),
                           r.clientBasis ? QStringLiteral("INNER") : QStringLiteral("LEFT"), table("SECURITYVALUEPRICE"));
    // The dates are bound twice: first for the FDATE and TDATE columns, then, after the two
    // percentages, for the WHERE clause.
    QVariantList args{r.from, r.to, scripVar, clientVar, r.from, r.to};
    addFilter(sql, args, r.client, QStringLiteral("d.CLIENTCD = ?"));
    addFilter(sql, args, r.scrip, QStringLiteral("d.SCRIPCD = ?"));
    addFilter(sql, args, r.groupClient, QStringLiteral("p.GROUPCLIENT = ?"));
    sql += r.clientBasis ? QStringLiteral(" GROUP BY d.CLIENTCD, d.SCRIPCD, s.SH_NAME, v.CLOSPRICE, p.PAR_NAME")
                         : QStringLiteral(" GROUP BY d.SCRIPCD, d.CLIENTCD, s.SH_NAME, v.CLOSPRICE, p.PAR_NAME");
    // The test is on the demat net alone, so a pair whose demat quantities cancel out is left out
    // whatever its PQTY net is.
    sql += QStringLiteral(" HAVING %1 <> 0").arg(demat);
    // The haircuts the layout prints: the value less each percentage.
    sql = QStringLiteral("SELECT q.*, q.VALUE * (100 - q.SCRIPVAR) / 100 AS SCRIPNET, q.VALUE * (100 - q.CLNTVAR) / 100 AS CLNTNET "
                         "FROM (%1) q ORDER BY %2")
              .arg(sql, r.clientBasis ? QStringLiteral("q.CLIENTCD, q.SCRIPCD") : QStringLiteral("q.SCRIPCD, q.CLIENTCD"));

    report::Definition def;
    def.titleLines = {QStringLiteral("SECURITY VALUATION REPORT ") + (r.clientBasis ? QStringLiteral("(CLIENT WISE)") : QStringLiteral("(SCRIP WISE)")),
                      QStringLiteral("From %1 To %2").arg(r.from.toString(QStringLiteral("dd-MM-yyyy")), r.to.toString(QStringLiteral("dd-MM-yyyy"))),
                      QStringLiteral("Scrip Var. % %1   Client Var. % %2").arg(scripVar, clientVar)};
    def.pageHeader = {QStringLiteral("Page {page}")};
    const QList<report::Column> amounts{col("DEM", "Demat Qty", 10, "0"), col("CLOSPRICE", "Price", 11, "0.00"),
                                        col("VALUE", "Value", 14, "0.00"), col("SCRIPNET", "After\nScrip Var", 14, "0.00"),
                                        col("CLNTNET", "After\nClient Var", 14, "0.00")};
    // In both forms the group field is the leading column of the ORDER BY, which keeps the rows of
    // one group together. The quantity is totalled only under a scrip, where it counts units of a
    // single security.
    if (r.clientBasis) {
        def.columns = {col("SCRIPCD", "Scrip", 6), col("SH_NAME", "Scrip Name", 26)};
        def.groups = {{QStringLiteral("CLIENTCD"), QStringLiteral("{value} {PAR_NAME}"), QStringLiteral("Total {value}"),
                       {QStringLiteral("VALUE"), QStringLiteral("SCRIPNET"), QStringLiteral("CLNTNET")}}};
    } else {
        def.columns = {col("CLIENTCD", "Client", 10), col("PAR_NAME", "Client Name", 26)};
        def.groups = {{QStringLiteral("SCRIPCD"), QStringLiteral("{value} {SH_NAME}"), QStringLiteral("Total {value}"),
                       {QStringLiteral("DEM"), QStringLiteral("VALUE"), QStringLiteral("SCRIPNET"), QStringLiteral("CLNTNET")}}};
    }
    def.columns += amounts;
    def.totals = {QStringLiteral("VALUE"), QStringLiteral("SCRIPNET"), QStringLiteral("CLNTNET")};
    def.linesPerPage = 60;
    def.charsPerInch = 12;

    common::ReportRequest req;
    req.sql = sql;
    req.args = args;
    req.layout = def;
    req.reportFile = r.clientBasis ? QStringLiteral("RPTCLNTSCRIPVALUE.rpt") : QStringLiteral("rptscripclntval.rpt");
    return req;
}

QString stockLayoutName(StockKind kind) {
    switch (kind) {
    case StockKind::ClientScrip: return QStringLiteral("stkval");
    case StockKind::ScripClient: return QStringLiteral("StkVal_Scrip");
    case StockKind::ScripSummarized: return QStringLiteral("stkval_scrpsm");
    case StockKind::ClientSummarized: return QStringLiteral("stkval_clientsm");
    }
    return {};
}

// Builds the SQL in layers: an inner query nets each client and scrip, `detail` multiplies the net
// by price and percentages, and the summarized kinds wrap that once more. With N = 100, P = 50, V
// = 20 and M = 5, STOCKVALUE is 5000, VALUATION2 is 5000 x 20 / 100 = 1000 and MEM_VALUATION is
// 250.
common::ReportRequest showstockval(const StockValRequest& r) {
    const PriceSource source = priceSource(r.useSettRates, r.closRateDate, true);
    // The first value that is not null wins: the rate row's percentage, then the scrip master's,
    // then 100. A scrip with no percentage anywhere is thus taken at its full stock value.
    const QString v = r.excludeElm ? QStringLiteral("coalesce(r.RATE_VAR_NOELM, s.VARIANCE_NOELM, s.VARIANCE, 100)")
                                   : QStringLiteral("coalesce(r.RATE_VAR, s.VARIANCE, 100)");
    const QString shown = r.excludeElm ? v : QStringLiteral("coalesce(s.VARIANCE, 100)");
    // VARCOL is only printed, while V does the arithmetic. With a percentage of 20, show100LessVar
    // prints 80 and leaves VALUATION2 as it was.
    const QString varColumn = r.show100LessVar ? QStringLiteral("100 - ") + shown : shown;
    QString sql = QStringLiteral(
        "SELECT d.CLIENTCD, p.PAR_NAME, d.SCRIPCD, s.SH_NAME, s.ISINCODE, %1 AS P, %2 AS V, %3 AS VARCOL, "
        "coalesce(r.RATE_VAR_NEW, 0) AS M, sum(coalesce(d.DQTYDEBIT, 0)) AS DR, sum(coalesce(d.DQTYCREDIT, 0)) AS CR, "
        "sum(coalesce(d.DQTYCREDIT, 0) - coalesce(d.DQTYDEBIT, 0)) AS N "
        "FROM %4 d JOIN %5 s ON s.SH_CODE = d.SCRIPCD JOIN %6 p ON p.PAR_CODE = d.CLIENTCD %7 "
        "WHERE d.CLIENTCD <> 'CNSE'")
                      .arg(source.price, v, varColumn, table("SECURITYDEPOSIT"), table("SHAREMST"), table("PARTYMST"), source.join);
    // The price join's date comes first, because its placeholder stands before the WHERE clause.
    QVariantList args = source.args;
    // As-on sums all movements up to the date and so gives a balance. The range form leaves out
    // what came before `from` and gives the net movement of the period.
    if (r.asOn) {
        sql += QStringLiteral(" AND d.TRXDATE <= ?");
        args << r.asOnDate;
    } else {
        sql += QStringLiteral(" AND d.TRXDATE >= ? AND d.TRXDATE <= ?");
        args << r.from << r.to;
    }
    // The first box alone switches the range on. With it empty, the second box is ignored and
    // clients of any code are listed.
    if (!r.clientFrom.trimmed().isEmpty()) {
        // An empty second box selects nobody.
        sql += QStringLiteral(" AND d.CLIENTCD >= ? AND d.CLIENTCD <= ?");
        args << r.clientFrom.trimmed() << db::bindValue(r.clientTo.trimmed());
    }
    addFilter(sql, args, r.scrip, QStringLiteral("d.SCRIPCD = ?"));
    // A party whose branch is null or empty counts as 'HO', so asking for HO finds those parties
    // too.
    addFilter(sql, args, r.branch, QStringLiteral("coalesce(nullif(p.BRANCHIND, ''), 'HO') = ?"));
    addFilter(sql, args, r.group, QStringLiteral("p.GROUPCLIENT = ?"));
    // The numbers are positions in the SELECT list: the nine columns from CLIENTCD to M, followed
    // by the three sums. A column added before the sums needs its position added here.
    sql += QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 HAVING sum(coalesce(d.DQTYCREDIT, 0) - coalesce(d.DQTYDEBIT, 0)) ");
    sql += r.sign == StockSign::Positive ? QStringLiteral("> 0") : r.sign == StockSign::Negative ? QStringLiteral("< 0") : QStringLiteral("<> 0");
    // Keeps scrips whose RATE_VAR_NEW is 0 or null, which includes those that have no rate row at
    // all.
    if (r.memVarZero) sql += QStringLiteral(" AND coalesce(r.RATE_VAR_NEW, 0) = 0");

    const QString detail = QStringLiteral(
        "SELECT ?::text AS REPTYPE, ?::text AS FDATE, ?::text AS TDATE, ?::text AS CLOSDATE, g.CLIENTCD, g.PAR_NAME, g.SCRIPCD, "
        "g.SH_NAME AS NAME, g.DR AS DRQTY, g.CR AS CRQTY, g.N AS STOCK, g.P AS CLOSPRICE, g.N * g.P AS STOCKVALUE, "
        "g.VARCOL AS VAR, g.N * g.P * (g.V / 100) AS VALUATION2, g.ISINCODE, %1 AS BAL, g.M AS VAR_MEM, "
        "g.N * g.P * (g.M / 100) AS MEM_VALUATION FROM (%2) g %3");
    // The balance belongs to a client as a whole, so only the client-wise detail joins it; the
    // other kinds carry a constant 0 in BAL.
    const bool finBal = r.includeFinBal && r.kind == StockKind::ClientScrip;
    // The balance summed per client first, so a client without ledger entries keeps its rows.
    const QString balanceJoin = QStringLiteral("LEFT JOIN (SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS BAL "
                                               "FROM %1 GROUP BY PARTY_CD) b ON b.PARTY_CD = g.CLIENTCD")
                                    .arg(table("PARTYTRN"));
    // One arg() call fills the three markers in a single pass. The inserted SQL is not scanned
    // again, so a percent sign in it, as in LIKE 'NN%', stays as it is.
    QString full = detail.arg(finBal ? QStringLiteral("coalesce(b.BAL, 0)") : QStringLiteral("0"), sql, finBal ? balanceJoin : QString());
    // The four texts fill the leading columns of `detail`, which stand before the inner query, so
    // they go ahead of its arguments. They are only printed; the filtering uses the date fields.
    QVariantList all{r.asOn ? QStringLiteral("ASON") : QStringLiteral("RANGE"), r.fromText, r.toText, r.closRateText};
    all += args;

    const QString sums = QStringLiteral("sum(DRQTY) AS DRQTY, sum(CRQTY) AS CRQTY, sum(STOCK) AS STOCK, sum(STOCKVALUE) AS STOCKVALUE, "
                                        "sum(VALUATION2) AS VALUATION2, sum(MEM_VALUATION) AS MEM_VALUATION");
    switch (r.kind) {
    case StockKind::ClientScrip: full += QStringLiteral(" ORDER BY CLIENTCD, NAME"); break;
    case StockKind::ScripClient: full += QStringLiteral(" ORDER BY NAME, CLIENTCD"); break;
    // Adds up rows that have already passed the sign test per client. With StockSign::Positive,
    // one client at 100 and another at -30 give a stock of 100, not 70. Price and percentages can
    // stay in the GROUP BY because they depend on the scrip and not on the client.
    case StockKind::ScripSummarized:
        full = QStringLiteral("SELECT FDATE, TDATE, CLOSDATE, SCRIPCD, NAME, CLOSPRICE, VAR, VAR_MEM, %1, 0 AS BAL FROM (%2) x "
                              "GROUP BY FDATE, TDATE, CLOSDATE, SCRIPCD, NAME, CLOSPRICE, VAR, VAR_MEM ORDER BY NAME")
                   .arg(sums, full);
        break;
    // Price and percentage differ from scrip to scrip, so one client row cannot show them and they
    // are fixed at 0. The valuations are still exact, since each scrip was multiplied by its own
    // figures before the sum.
    case StockKind::ClientSummarized:
        full = QStringLiteral("SELECT FDATE, TDATE, CLOSDATE, CLIENTCD, PAR_NAME AS NAME, %1, 0 AS CLOSPRICE, 0 AS VAR, 0 AS BAL, "
                              "0 AS VAR_MEM FROM (%2) x GROUP BY FDATE, TDATE, CLOSDATE, CLIENTCD, PAR_NAME ORDER BY PAR_NAME")
                   .arg(sums, full);
        break;
    }

    report::Definition def;
    const QString period = r.asOn ? QStringLiteral("As On ") + r.fromText
                                  : QStringLiteral("From %1 To %2").arg(r.fromText, r.toText);
    def.titleLines = {QStringLiteral("STOCK VALUATION REPORT"), period + QStringLiteral("   Closing Rate Date ") + r.closRateText};
    def.pageHeader = {QStringLiteral("Page {page}")};
    const QList<report::Column> quantities{col("DRQTY", "Debit Qty", 10, "0"), col("CRQTY", "Credit Qty", 10, "0"),
                                           col("STOCK", "Stock", 10, "0")};
    const QList<report::Column> values{col("STOCKVALUE", "Stock Value", 14, "0.00"), col("VALUATION2", "Valuation", 14, "0.00"),
                                       col("MEM_VALUATION", "Mem.\nValuation", 14, "0.00")};
    const report::Column price = col("CLOSPRICE", "Rate", 10, "0.00"), var = col("VAR", "Var%", 6, "0.00"),
                         memVar = col("VAR_MEM", "Mem\nVar%", 6, "0.00");
    const QStringList totals{QStringLiteral("STOCKVALUE"), QStringLiteral("VALUATION2"), QStringLiteral("MEM_VALUATION")};
    switch (r.kind) {
    case StockKind::ClientScrip:
        def.columns = QList<report::Column>{col("SCRIPCD", "Scrip", 6), col("NAME", "Scrip Name", 24)} + quantities +
                      QList<report::Column>{price} + QList<report::Column>{values.at(0), var, values.at(1), memVar, values.at(2)};
        def.groups = {{QStringLiteral("CLIENTCD"), finBal ? QStringLiteral("{value} {PAR_NAME}  Fin. Bal. {BAL}") : QStringLiteral("{value} {PAR_NAME}"),
                       QStringLiteral("Total {value}"), totals}};
        // The balance repeats on each scrip row of the client, so it is kept out of the totals,
        // where it would be counted once per scrip.
        if (finBal) def.columns.append(col("BAL", "Fin. Bal.", 14, "0.00"));
        break;
    case StockKind::ScripClient:
        def.columns = QList<report::Column>{col("CLIENTCD", "Client", 10), col("PAR_NAME", "Client Name", 24)} + quantities +
                      QList<report::Column>{price, values.at(0), var, values.at(1), memVar, values.at(2)};
        // Stock joins the group totals only here, because the rows under one scrip are quantities
        // of the same security.
        def.groups = {{QStringLiteral("SCRIPCD"), QStringLiteral("{value} {NAME}"), QStringLiteral("Total {value}"),
                       QStringList{QStringLiteral("STOCK")} + totals}};
        break;
    case StockKind::ScripSummarized:
        def.columns = QList<report::Column>{col("SCRIPCD", "Scrip", 6), col("NAME", "Scrip Name", 24)} + quantities +
                      QList<report::Column>{price, values.at(0), var, values.at(1), memVar, values.at(2)};
        break;
    case StockKind::ClientSummarized:
        def.columns = QList<report::Column>{col("CLIENTCD", "Client", 10), col("NAME", "Client Name", 24)} + quantities + values;
        break;
    }
    def.totals = totals;
    def.linesPerPage = 60;
    def.charsPerInch = 12;
    def.landscape = true;

    common::ReportRequest req;
    req.sql = full;
    req.args = all;
    req.layout = def;
    req.reportFile = stockLayoutName(r.kind) + QStringLiteral(".rpt");
    return req;
}

namespace {
const QString kValidation = QStringLiteral("Validation");
// The entries this posting writes, and only those.
const QString kOwnEntries = QStringLiteral("WDATE = ? AND TRN_TYPE = 'S' AND BILLNO LIKE 'SEC-%' AND strpos(NARR, 'Pledge Charges for ') > 0");
const QString kPledgeLock = QStringLiteral("PLEDGE");

// Both callers come here after opening their transaction and before touching PARTYTRN, so a locked
// date ends the run with no entry removed or written.
void lockPostingDate(const QDate& day, const QString& userId) {
    if (common::IsDateLocked(day, userId)) throw common::Refusal(kValidation, common::kDateLockedText, ui::Icon::Information);
    common::lockDay(con(), common::session().user, QString(), day, kPledgeLock);
}

// Returns the number as text, ready to be bound as numeric. A blank gives an empty string where it
// is allowed; other text that is not a number throws.
QString checkedNumber(const QString& typed, const QString& name, bool allowEmpty) {
    QString n;
    if (typed.trimmed().isEmpty() && allowEmpty) return QString();
    if (!common::readNumber(typed, &n))
        throw common::Refusal(kValidation, QStringLiteral("\"%1\" should be a number").arg(name), ui::Icon::Information);
    return n;
}
}  // namespace

// Replaces one day's pledge entries: the day's earlier entries are deleted, its net movements are
// priced into pledge_moves, the charges go into pledge_pairs, and each charge becomes a debit and
// a credit in PARTYTRN. The input checks run before the transaction opens. A failure in a later
// step also brings the deleted entries back.
PledgeResult postPledgeCharges(const PledgeRequest& r) {
    if (r.from != r.to) throw common::Refusal(kValidation, QStringLiteral("Only Single Date Posting Possible"), ui::Icon::Information);
    if (r.rate.trimmed().isEmpty()) throw common::Refusal(kValidation, QStringLiteral(" % Should not be Blank "), ui::Icon::Information);
    const QString rate = checkedNumber(r.rate, QStringLiteral("%"), false);
    const QString mini = checkedNumber(r.mini, QStringLiteral("Mini"), true);
    const QString maxi = checkedNumber(r.maxi, QStringLiteral("Max"), true);
    const QString control = r.controlCode.trimmed();
    if (control.isEmpty()) throw common::Refusal(kValidation, QStringLiteral("Control Code not Defined in Parameter"), ui::Icon::Information);
    if (!db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(table("PARTYMST")), {control}))
        throw common::Refusal(kValidation, QStringLiteral("Control Code %1 is not in the Client Master").arg(control), ui::Icon::Information);
    // Bounds only when both are typed and neither is the text "0".
    const bool bounded = !r.mini.trimmed().isEmpty() && !r.maxi.trimmed().isEmpty() && r.mini.trimmed() != QLatin1String("0") &&
                         r.maxi.trimmed() != QLatin1String("0");
    const QDate day = r.from;

    db::Transaction tx(con());
    lockPostingDate(day, r.userId);
    // Clearing the day first lets a posting be repeated without doubling it. The filter also finds
    // "UnPledge Charges for ", which contains the text it looks for. The BILLNO and NARR built
    // below have to keep matching it, or a rerun would leave old entries standing.
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(table("PARTYTRN"), kOwnEntries), {day});
    // With false a missing RATEFILE price stays null instead of becoming 0. That is how a movement
    // is later told apart as unpriced rather than charged on a value of 0.
    const PriceSource source = priceSource(r.useSettRates, r.closRateDate, false);
    QVariantList args = source.args;
    args << day;
    // ON COMMIT DROP removes the table at the end of the transaction, so the next posting on the
    // same connection can create it again under the same name.
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE pledge_moves (CLIENTCD text, SCRIPCD text, SH_NAME text, P numeric, "
                                      "N numeric) ON COMMIT DROP"));
    // Takes the movement of the single day, not the balance held, and drops pairs that net to
    // zero. CNSE and the accounts that PARA names as FOCLGBANK or MARGINACCOUNT are not charged.
    // The 4 in the GROUP BY is the position of P.
    db::execute(con(), QStringLiteral(
                           "INSERT INTO pledge_moves SELECT d.CLIENTCD, d.SCRIPCD, s.SH_NAME, %1 AS P, "
                           "sum(coalesce(d.DQTYCREDIT, 0) - coalesce(d.DQTYDEBIT, 0)) AS N "
                           "FROM %2 d JOIN %3 s ON s.SH_CODE = d.SCRIPCD JOIN %4 p ON p.PAR_CODE = d.CLIENTCD %5 "
                           "WHERE d.TRXDATE = ? AND d.CLIENTCD <> 'CNSE' AND NOT EXISTS (SELECT 1 FROM %6 x "
                           "WHERE x.FOCLGBANK = d.CLIENTCD OR x.MARGINACCOUNT = d.CLIENTCD) "
                           "GROUP BY d.CLIENTCD, p.PAR_NAME, d.SCRIPCD, s.SH_NAME, 4, s.VARIANCE, s.ISINCODE "
                           "HAVING sum(coalesce(d.DQTYCREDIT, 0) - coalesce(d.DQTYDEBIT, 0)) <> 0")
                           .arg(source.price, table("SECURITYDEPOSIT"), table("SHAREMST"), table("PARTYMST"), source.join, table("PARA")),
                args);
    // The charge C = |N| x P x rate / 100, bounded by Mini and Max, rounded to the paisa.
    QVariantList pairArgs;
    // The CASE stands first in the SELECT list and uses each bound twice, once to compare and once
    // as the result, so these four come before the sequence name and the rate.
    if (bounded) pairArgs << mini << mini << maxi << maxi;
    pairArgs << table("SYSDBSEQUENCE") << rate;
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE pledge_pairs (CLIENTCD text, NARR text, CHARGE numeric, CTRL bigint) ON COMMIT DROP"));
    // A net of -200 at a price of 150 has a value of 30000; at a rate of 0.05 the charge is 15.00,
    // and a Mini of 20 with a Max of 500 raises it to 20.00. The narration starts with "Un"
    // because N is negative and ends in "(30000)". The control number is drawn once per row and
    // stored, so both entries of the pair can share it. Numbers drawn by a run that rolls back are
    // not given out again.
    db::execute(con(), QStringLiteral("INSERT INTO pledge_pairs SELECT CLIENTCD, NARR, round(%1, 2), nextval(?::regclass) "
                                      "FROM (SELECT CLIENTCD, SCRIPCD, concat(CASE WHEN N < 0 THEN 'Un' END, 'Pledge Charges for ', "
                                      "SH_NAME, ' (', trim_scale(abs(N) * P)::text, ')') AS NARR, abs(N) * P * (?::numeric / 100) AS c "
                                      "FROM pledge_moves WHERE P IS NOT NULL ORDER BY CLIENTCD, SCRIPCD) m")
                           .arg(bounded ? QStringLiteral("CASE WHEN c < ?::numeric THEN ?::numeric WHEN c > ?::numeric THEN ?::numeric ELSE c END")
                                        : QStringLiteral("c")),
                pairArgs);
    // Each pair row gives two entries of the same amount: a debit to the client and a credit to
    // the control code, which names the client in ETAX_CLIENT. Sorting by CTRL and SIDE writes the
    // debit directly before its credit. The inserted rows are halved to count pairs. The two dates
    // bind in the outer SELECT, before the control code inside the UNION.
    const int pairs = db::execute(con(), QStringLiteral(
                                             "INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, "
                                             "CONTROLNO, ETAX_CLIENT, SETTNO) SELECT PARTY_CD, ?, ?, NARR, DEBIT, CREDIT, BILLNO, 'S', CTRL, "
                                             "ETAX, 'F' FROM (SELECT CLIENTCD AS PARTY_CD, NARR, CHARGE AS DEBIT, 0 AS CREDIT, "
                                             "concat('SEC-', CLIENTCD, ' ') AS BILLNO, CTRL, NULL AS ETAX, 1 AS SIDE FROM pledge_pairs "
                                             "UNION ALL SELECT ?, NARR, 0, CHARGE, concat('SEC-', CLIENTCD), CTRL, CLIENTCD, 2 "
                                             "FROM pledge_pairs) e ORDER BY CTRL, SIDE")
                                             .arg(table("PARTYTRN")),
                                  {day, day, control}) /
                      2;
    PledgeResult result;
    result.pairs = pairs;
    // Has to run before the commit, which drops pledge_moves. These movements were left out of the
    // charges for want of a price and are returned as "client scrip" texts.
    db::Query q(con(), QStringLiteral("SELECT CLIENTCD, SCRIPCD FROM pledge_moves WHERE P IS NULL ORDER BY CLIENTCD, SCRIPCD"));
    while (q.next()) result.unpriced << q.text(0) + QLatin1Char(' ') + q.text(1);
    tx.commit();
    return result;
}

// Takes back a day's posting without writing a new one. The count is of ledger rows, so three
// posted pairs give 6.
int deletePledgeCharges(const QDate& from, const QDate& to, const QString& userId) {
    // -1 marks a range that was turned down with nothing touched, while 0 means that the day held
    // no entries to remove.
    if (from != to) return -1;
    db::Transaction tx(con());
    lockPostingDate(from, userId);
    const int removed = db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(table("PARTYTRN"), kOwnEntries), {from});
    tx.commit();
    return removed;
}

}  // namespace collateral
