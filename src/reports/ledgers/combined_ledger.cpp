/*
 * Composes the combined ledger's SQL as text with bound values, runs it and shapes the result. A
 * selection code picks both the entries' condition and the form of the opening.
 * buildCombinedLedger adds up the openings, appends the company's rows and then each linked
 * database's rows, sorts them in C++ by the SQL's own rules and only then runs the balance.
 * Amounts count as credit less debit, so a positive balance is a credit. The lookups that take a
 * grid row's key tell a company row from a linked one by whether the key is a plain number.
 */
#include "reports/ledgers/combined_ledger.h"

#include <QHash>
#include <algorithm>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/client_runs.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/ledgers/client_ledger.h"
#include "reports/ledgers/financial_ledger.h"
#include "reports/ledgers/finled.h"
#include "reports/queries/query_clauses.h"

namespace ledgers {

namespace {

using reports::Sql;
using reports::tab;

// The codes here are matched as literal text in segmentTest, classCondition and
// combinedOpeningStatement. A code changed only here raises no error: its condition comes back
// empty and the selection widens to every entry.
const QList<ReportType>& selections() {
    static const QList<ReportType> list = {
        {"NSE Only", "NSEONLY"}, {"BSE Only", "BSEONLY"}, {"F&O Entries (All)", "FOALL"},
        {"Exclude F&O Entries", "FOEXCL"}, {"Vouchers (All)", "VOUALL"}, {"Bank Vouchers (All)", "BANKALL"},
        {"Bank Receipt Vouchers", "BANKREC"}, {"Bank Payment Vouchers", "BANKPAY"}, {"Future Entries", "FUTALL"},
        {"Option Entries", "OPTALL"}, {"Combine Bills", "COMBILL"}, {"Cash Bills", "CASHBILL"},
        {"Journal Vouchers", "JV"}, {"Debit Entries", "DEBIT"}, {"Credit Entries", "CREDIT"},
        {"Auction Entries", "AUCT"}, {"Squaring Entries", "SQR"}, {"Daily MTM Bills", "MTM"},
        {"Expiry Bills", "EXP"}, {"F&O Bills", "FOBILL"}, {"Margin", "MGN"}, {"STT Entries(NSE)", "STTNSE"},
        {"STT Entries(F&O)", "STTFO"}, {"STT Entries(BSE)", "STTBSE"}, {"Cash Segment", "CAPONLY"},
        {"Other Charges", "OTHCHRG"}, {"All Entries", "All"},
    };
    return list;
}

// A missing settlement reads 'N' (the NSE cash segment), as the segment tests take it.
const char* const kSettlement = "coalesce(nullif(e.SETTNO, ''), 'N')";

// Gives the SQL condition of the four segment selections and empty text for any other code.
// Callers rely on that emptiness to tell a segment selection from the rest, so a new segment code
// added here also changes how its opening is built.
QString segmentTest(const QString& code) {
    const QString nse = QStringLiteral("starts_with(%1, 'N')").arg(QLatin1String(kSettlement));
    const QString bse = QStringLiteral("(starts_with(%1, 'B') OR e.BILLNO = 'BSE-STT')").arg(QLatin1String(kSettlement));
    if (code == QLatin1String("NSEONLY")) return nse;
    if (code == QLatin1String("BSEONLY")) return bse;
    if (code == QLatin1String("FOEXCL")) return QStringLiteral("(%1 OR %2)").arg(nse, bse);
    // The tests are joined with OR, so a null in one column does not hide a row that another test
    // matches. An entry with no TRN_FLAG but settlement 'F12' still counts as F&O.
    if (code == QLatin1String("FOALL"))
        return QStringLiteral("(e.TRN_FLAG = 'F' OR e.TRN_TYPE IN ('F', 'M') OR e.SCRIPCD = 'F&OVOU' OR e.BILLNO = 'F&OMarg' "
                              "OR starts_with(%1, 'F'))")
            .arg(QLatin1String(kSettlement));
    return {};
}

// The entries each class keeps (e is the entry); "Margin", "Cash Segment", "All" and unknown
// codes keep all.
QString classCondition(const QString& code) {
    // The tests read the stored BILLNO, not the cheque number the grid may show in its place: a
    // receipt stored as 'BRV7' with cheque 123456 is shown as 123456 and still found under
    // BANKREC. A null BILLNO makes starts_with null and so fails the test. Conditions that are a
    // bare OR list carry their own parentheses, so that they stay one condition when others are
    // joined to them.
    static const QHash<QString, QString> conditions = {
        {"VOUALL", "e.TRN_TYPE = 'V'"},
        {"BANKALL", "e.TRN_TYPE = 'V' AND (starts_with(e.BILLNO, 'BPV') OR starts_with(e.BILLNO, 'BRV'))"},
        {"BANKREC", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BRV')"},
        {"BANKPAY", "e.TRN_TYPE = 'V' AND starts_with(e.BILLNO, 'BPV')"},
        {"FUTALL", "(starts_with(e.BILLNO, 'FDLY') OR starts_with(e.BILLNO, 'FEXP'))"},
        {"OPTALL", "(starts_with(e.BILLNO, 'OPT') OR starts_with(e.BILLNO, 'OPEXP'))"},
        {"COMBILL", "starts_with(e.BILLNO, 'DLV')"},
        {"CASHBILL", "starts_with(e.BILLNO, 'DLV')"},
        {"JV", "starts_with(e.BILLNO, 'JV')"},
        {"DEBIT", "e.DEBIT <> 0"},
        {"CREDIT", "e.CREDIT <> 0"},
        {"AUCT", "(starts_with(e.BILLNO, 'AU') OR starts_with(e.SETTNO, 'NA') OR starts_with(e.SETTNO, 'BA'))"},
        {"SQR", "starts_with(e.BILLNO, 'SQ')"},
        {"MTM", "starts_with(e.BILLNO, 'FDLY')"},
        {"EXP", "starts_with(e.BILLNO, 'FEXP')"},
        {"FOBILL", "(starts_with(e.BILLNO, 'FDLY') OR starts_with(e.BILLNO, 'FEXP') OR starts_with(e.BILLNO, 'OP'))"},
        {"STTNSE", "e.BILLNO = 'STT'"},
        {"STTFO", "e.BILLNO = 'FSTT'"},
        {"STTBSE", "e.BILLNO = 'BSE-STT'"},
        {"OTHCHRG", "e.SCRIPCD = 'F&OSTM'"},
    };
    // Segment codes are answered first. For the rest, a code absent from the hash yields an empty
    // string, which the caller takes as no condition at all.
    const QString segment = segmentTest(code);
    return segment.isEmpty() ? conditions.value(code) : segment;
}

// The company's margin entries (the SLB margin posting's too), left out when Show Margin is clear.
const char* const kNoMargin = "coalesce(e.SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT', 'SLBMAR') AND coalesce(e.BILLNO, '') <> 'MG13'";

// The cheque number when the entry has one (empty and '0' are none), else the bill number.
const char* const kBillNo = "coalesce(nullif(nullif(btrim(e.CHQNO), ''), '0'), e.BILLNO)";

// Each side is defaulted on its own, because a null operand would make the whole difference null
// and sum() would skip the row. With CREDIT 500 and DEBIT null the entry counts as 500.
const char* const kCreditLessDebit = "coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)";

bool isSegmentSelection(const QString& code) { return !segmentTest(code).isEmpty(); }

// One term of the opening: the sum of the client's entries under the conditions.
void entriesTerm(Sql& sql, const CombinedLedgerChoice& c, const QString& dateBound, const QVariantList& dateArgs,
                 const QStringList& conditions) {
    // dateBound is SQL text, either a placeholder or a subselect, and dateArgs must hold exactly
    // the values its placeholders need. They follow the client because the PARTY_CD placeholder
    // comes first in the text. The bound is strict, since an entry dated on the period's first day
    // belongs to the period and would otherwise be counted twice.
    sql.add(QStringLiteral("SELECT sum(%1) FROM %2 e WHERE e.PARTY_CD = ? AND e.WDATE < %3")
                .arg(QLatin1String(kCreditLessDebit), tab("PARTYTRN"), dateBound),
            QVariantList{c.client} + dateArgs);
    for (const QString& condition : conditions) sql.where(condition);
    // Margin entries leave the opening as they leave the entries.
    if (!c.showMargin) sql.where(QLatin1String(kNoMargin));
}

void entriesSelect(Sql& sql, const CombinedLedgerChoice& c) {
    // On the real-date basis an entry whose REALDATE is null fails BETWEEN, so unrealised entries
    // drop out of the list.
    const QString dateColumn = c.realDateBasis ? QStringLiteral("e.REALDATE") : QStringLiteral("e.WDATE");
    // The column aliases are the names readEntries asks for, and both entries statements start
    // from this select, so a column added or renamed here must be changed there too. Both ends of
    // the period are included. Rows whose debit and credit add up to zero are left out, with nulls
    // counted as zero.
    sql.add(QStringLiteral("SELECT e.WDATE, e.NARR, %1 AS BILLNO, e.VALUE_DATE, coalesce(e.DEBIT, 0) AS DEBIT, "
                           "coalesce(e.CREDIT, 0) AS CREDIT, e.REALDATE, e.TRN_TYPE, e.ROWID::text AS RWID, e.SETTNO, "
                           "coalesce(e.QTY, 0) AS QTY, coalesce(e.RATE, 0) AS RATE "
                           "FROM %2 e WHERE e.PARTY_CD = ? AND %3 BETWEEN ?::date AND ?::date "
                           "AND coalesce(e.DEBIT, 0) + coalesce(e.CREDIT, 0) <> 0")
                .arg(QLatin1String(kBillNo), tab("PARTYTRN"), dateColumn),
            {c.client, c.from, c.to});
    if (c.excludeZero) sql.where(QStringLiteral("coalesce(e.DEBIT, 0) <> 0 AND coalesce(e.CREDIT, 0) <> 0"));
}

// mergeInOrder repeats these rules in C++, and the two must be changed together, or the merged
// rows will not follow the order each database used. ROWID closes every clause so that ties come
// out the same way on each run. The direction affects Debit and Credit only.
QString orderClause(const CombinedLedgerChoice& c) {
    const QString dir = c.direction == QLatin1String("Asc") ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    if (c.orderBy == QLatin1String("Date")) return QStringLiteral(" ORDER BY e.WDATE, e.VALUE_DATE, e.ROWID");
    if (c.orderBy == QLatin1String("Narration")) return QStringLiteral(" ORDER BY e.NARR COLLATE \"C\", e.ROWID");
    // Sorts by the same expression the select shows, so an entry with a cheque number is placed by
    // that number. COLLATE "C" compares bytes, which matches the UTF-8 keys used in the merge
    // whatever the server's locale.
    if (c.orderBy == QLatin1String("Bill No"))
        return QStringLiteral(" ORDER BY %1 COLLATE \"C\", e.ROWID").arg(QLatin1String(kBillNo));
    if (c.orderBy == QLatin1String("Value Date")) return QStringLiteral(" ORDER BY e.VALUE_DATE, e.ROWID");
    if (c.orderBy == QLatin1String("Debit")) return QStringLiteral(" ORDER BY coalesce(e.DEBIT, 0)%1, e.ROWID").arg(dir);
    if (c.orderBy == QLatin1String("Credit")) return QStringLiteral(" ORDER BY coalesce(e.CREDIT, 0)%1, e.ROWID").arg(dir);
    // An unknown order name falls back to entry order. The merge then treats all rows as equal,
    // which leaves the company's rows first and each linked database's rows after them.
    return QStringLiteral(" ORDER BY e.ROWID");
}

// The server's order for one key: nulls after every value going up, before them going down;
// texts in byte order.
template <class T>
int compareNullable(const std::optional<T>& a, const std::optional<T>& b) {
    // Returns a negative, zero or positive number like a three-way comparison. Two missing values
    // tie, so that the next key can decide, and a missing value against 1 April gives 1, which
    // puts the undated row last.
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}
// An invalid QDate stands for null. Compared directly it would sort before every valid date, the
// opposite of the server's ascending order.
std::optional<QDate> dateKey(const QDate& d) { return d.isValid() ? std::optional<QDate>(d) : std::nullopt; }
// An empty text is stored as null, so it sorts as one.
std::optional<QByteArray> textKey(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QByteArray>(s.toUtf8()); }

// Orders the merged rows as the statement orders each part; rows that tie keep their place, the
// company's rows before the other segments'.
void mergeInOrder(QList<CombinedLedgerRow>& rows, const CombinedLedgerChoice& c) {
    const QString& by = c.orderBy;
    const bool asc = c.direction == QLatin1String("Asc");
    // Both directions use a strict comparison, as the sort requires: equal amounts must give false
    // either way. Descending is therefore the swapped test and not the negated one. With 80 and
    // 50, b < a holds for 80 first, so 80 leads.
    auto amount = [&](const db::Decimal& a, const db::Decimal& b) { return asc ? a < b : b < a; };
    auto before = [&](const CombinedLedgerRow& a, const CombinedLedgerRow& b) {
        if (by == QLatin1String("Date")) {
            // A non-zero result settles the order at once. Only rows with equal dates go on to the
            // value date.
            if (const int d = compareNullable(dateKey(a.date), dateKey(b.date))) return d < 0;
            return compareNullable(dateKey(a.valueDate), dateKey(b.valueDate)) < 0;
        }
        if (by == QLatin1String("Narration")) return compareNullable(textKey(a.narration), textKey(b.narration)) < 0;
        if (by == QLatin1String("Bill No")) return compareNullable(textKey(a.billNo), textKey(b.billNo)) < 0;
        if (by == QLatin1String("Value Date")) return compareNullable(dateKey(a.valueDate), dateKey(b.valueDate)) < 0;
        if (by == QLatin1String("Debit")) return amount(a.debit, b.debit);
        if (by == QLatin1String("Credit")) return amount(a.credit, b.credit);
        return false;
    };
    // The sort has to be stable. ROWID is not compared here because row ids of different databases
    // say nothing about each other, so the order within each part survives only because ties stay
    // where they were.
    std::stable_sort(rows.begin(), rows.end(), before);
}

// Appends to the rows already there, so the order of the calls decides which source wins a tie in
// the merge. The query must supply all the columns read below under these names.
void readEntries(db::Query& q, const QString& keyPrefix, QList<CombinedLedgerRow>& rows) {
    while (q.next()) {
        CombinedLedgerRow r;
        r.date = q.date("WDATE");
        r.narration = q.text("NARR");
        r.billNo = q.text("BILLNO");
        r.valueDate = q.date("VALUE_DATE");
        r.debit = q.dec("DEBIT");
        r.credit = q.dec("CREDIT");
        r.qty = q.dec("QTY");
        r.rate = q.dec("RATE");
        r.realised = !q.isNull("REALDATE");
        r.trnType = q.text("TRN_TYPE");
        r.settlement = q.text("SETTNO");
        // A company row 4711 keeps the key 4711, while the same row id from a link named X becomes
        // X:4711. The prefix stops the number conversion in entryUser and interestPosting, so a
        // linked row is not mistaken for a company row with the same id.
        r.key = keyPrefix + q.text("RWID");
        rows << r;
    }
}

// Vouchers qualify by type, because their shown number may be a cheque number without any known
// prefix. Other rows are judged by the start of the shown number: 'FSTT' passes, 'STT' and
// 'BSE-STT' do not.
bool combinedOpenable(const CombinedLedgerRow& r) {
    if (r.trnType == QLatin1String("V")) return true;
    for (const char* prefix : {"FDLY", "FEXP", "DLV", "FSTT"})
        if (r.billNo.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// A segment database's connection; one that cannot be opened refuses with its service's name.
QSqlDatabase segmentConnection(const QString& link) {
    try {
        return common::LinkConnection(link);
    } catch (const std::exception& e) {
        // Both texts are filled in by one arg call, so a percent sign followed by a digit in the
        // driver's message is not taken for a placeholder.
        throw common::Refusal(QStringLiteral("Message"),
                              QStringLiteral("The segment database %1 cannot be reached: %2").arg(link, QString::fromUtf8(e.what())),
                              ui::Icon::Critical);
    }
}

// With needLink, rows that have no link are passed over before LIMIT 1 takes its pick. Without it,
// the row taken may have a null link, which comes back as empty text and reads as no such
// database.
QString registryLink(const QString& exchange, bool needLink) {
    return db::scalar(common::session().Con1,
                      QStringLiteral("SELECT LINKNAME FROM %1 WHERE EXCHANGE = ? AND SEP_DB = 'Y'%2 LIMIT 1")
                          .arg(tab("DBMAST"), needLink ? QStringLiteral(" AND LINKNAME IS NOT NULL") : QString()),
                      {exchange})
        .toString();
}

}  // namespace

const QStringList& combinedSelections() {
    static const QStringList captions = captionsOf(selections());
    return captions;
}

QString combinedSelectionCode(const QString& caption) { return codeOf(selections(), caption); }

SegmentLinks segmentLinks() {
    SegmentLinks l;
    // Tested first because the queries below would fail where the registry table does not exist.
    // In that case every link stays empty, and so does registryGap.
    if (!db::tableExists(common::session().Con1, common::session().user, QStringLiteral("DBMAST"))) return l;
    l.currency = registryLink(QStringLiteral("NCUR"), true);
    l.commodity = registryLink(QStringLiteral("COM"), true);
    l.bseFo = registryLink(QStringLiteral("BSEFO"), false);
    l.registryGap = common::unsharedRegistryNotice();
    return l;
}

// Builds one union of partial sums and adds them up outside. sum() skips null terms, so 100, null
// and -30 give 70, and the result is null only when every term is.
common::SqlStatement combinedOpeningStatement(const CombinedLedgerChoice& c) {
    const QString& code = c.selection;
    Sql sql;
    sql.add(QStringLiteral("SELECT sum(opbal) FROM ("));
    if (!isSegmentSelection(code)) {
        // The general opening: every entry before the period, opening entries included, of a
        // client the master knows.
        Sql term;
        entriesTerm(term, c, QStringLiteral("?::date"), {c.from},
                    {QStringLiteral("EXISTS (SELECT 1 FROM %1 m WHERE m.PAR_CODE = e.PARTY_CD)").arg(tab("PARTYMST"))});
        // The text and its arguments are added together, so the placeholders and the values keep
        // the same order.
        sql.add(term.text(), term.statement().args);
    } else {
        const QString yearStart = QStringLiteral("(SELECT FINYRFROM FROM %1 LIMIT 1)").arg(tab("PARA"));
        // A segment: its opening entries before the year, its movements before the period.
        auto segment = [&](const char* opening, const QString& test, bool typeTested) {
            // Splits a segment's opening in two. With a year from 1 April and a period from 1
            // June, a type 'O' row under the segment's opening number dated 31 March falls in the
            // first term, a bill of 10 May in the second and one of 5 June in neither. A missing
            // bill number is read as 'OPN-NSE'.
            Sql t1, t2;
            entriesTerm(t1, c, yearStart, {},
                        {QStringLiteral("coalesce(e.BILLNO, 'OPN-NSE') = '%1' AND e.TRN_TYPE = 'O'").arg(QLatin1String(opening))});
            QStringList movement{test, QStringLiteral("coalesce(e.BILLNO, 'OPN-NSE') <> '%1'").arg(QLatin1String(opening))};
            // The coalesce keeps entries without a type, which a bare <> would drop as null. Where
            // this test is not asked for, as with BSE, a type 'O' row under another bill number
            // counts as a movement.
            if (typeTested) movement << QStringLiteral("coalesce(e.TRN_TYPE, '') <> 'O'");
            entriesTerm(t2, c, QStringLiteral("?::date"), {c.from}, movement);
            // The first term follows the opening bracket directly; a second segment, as in FOEXCL,
            // needs the joining words. UNION ALL is essential, since plain UNION would merge two
            // terms that happen to be equal and lose one of them.
            if (!sql.text().endsWith(QLatin1Char('('))) sql.add(QStringLiteral(" UNION ALL "));
            sql.add(t1.text(), t1.statement().args);
            sql.add(QStringLiteral(" UNION ALL ") + t2.text(), t2.statement().args);
        };
        // The derivatives opening kept on the account belongs to F&O, not to the NSE opening.
        auto derivativesOpening = [&](const char* sign) {
            // Begins with UNION ALL, so it may only be called after a segment term. The sign goes
            // before the amount: a DSEOPBAL of 250 adds -250 to the NSE opening and 250 to the F&O
            // one. A client without a master row adds no term.
            sql.add(QStringLiteral(" UNION ALL SELECT %1coalesce(DSEOPBAL, 0) FROM %2 WHERE PAR_CODE = ?")
                        .arg(QLatin1String(sign), tab("PARTYMST")),
                    {c.client});
        };
        if (code == QLatin1String("NSEONLY") || code == QLatin1String("FOEXCL")) {
            segment("OPN-NSE", segmentTest(QStringLiteral("NSEONLY")), true);
            derivativesOpening("-");
        }
        if (code == QLatin1String("BSEONLY") || code == QLatin1String("FOEXCL")) segment("OPN-BSE", segmentTest(QStringLiteral("BSEONLY")), false);
        if (code == QLatin1String("FOALL")) {
            segment("OPN-FO", segmentTest(code), true);
            derivativesOpening("");
        }
    }
    sql.add(QStringLiteral(") terms(opbal)"));
    return sql.statement();
}

common::SqlStatement otherOpeningStatement(Segment s, const CombinedLedgerChoice& c) {
    Sql sql;
    // The outer row comes from the master, and the inner sum has its own coalesce because OP_BAL
    // plus a null sum would be null: 1000 with no earlier entries stays 1000. The date is bound
    // before the client because its placeholder stands earlier in the text.
    if (s == Segment::BseFo) {
        // The account's opening kept there plus its entries before the period (opening rows and
        // rows without narration left out); nothing for a client that database does not know.
        sql.add(QStringLiteral("SELECT coalesce(m.OP_BAL, 0) + coalesce((SELECT sum(%1) FROM %2 e WHERE e.PARTY_CD = m.PAR_CODE "
                               "AND e.WDATE < ?::date AND e.NARR NOT LIKE 'Op.Bal%'), 0) FROM %3 m WHERE m.PAR_CODE = ?")
                    .arg(QLatin1String(kCreditLessDebit), tab("PARTYTRN"), tab("PARTYMST")),
                {c.from, c.client});
        return sql.statement();
    }
    // Currency and commodity have no separate master balance here. Their opening is the plain sum
    // of earlier entries, with rows narrated 'Op.Bal' included.
    sql.add(QStringLiteral("SELECT sum(%1) FROM %2 e WHERE e.PARTY_CD = ? AND e.WDATE < ?::date")
                .arg(QLatin1String(kCreditLessDebit), tab("PARTYTRN")),
            {c.client, c.from});
    // That database's margin entries follow Show Margin only beside the general opening.
    if (!c.showMargin && !isSegmentSelection(c.selection)) {
        sql.where(QStringLiteral("coalesce(e.SCRIPCD, '') <> 'CDSMAR'"));
        if (s == Segment::Currency) sql.where(QStringLiteral("coalesce(e.BILLNO, '') <> 'CDSMarg'"));
    }
    return sql.statement();
}

common::SqlStatement combinedEntriesStatement(const CombinedLedgerChoice& c) {
    Sql sql;
    entriesSelect(sql, c);
    // Opening rows are kept out of the period's list. The coalesce lets entries without narration
    // through, as NOT LIKE on a null would drop them.
    sql.where(QStringLiteral("coalesce(e.NARR, '') NOT LIKE 'Op.Bal%'"));
    sql.equalIfGiven(QStringLiteral("e.SETTNO"), c.settlement);
    // The search is a plain prefix: what is typed is text, never a pattern.
    if (!c.search.isEmpty()) sql.where(QStringLiteral("starts_with(upper(e.NARR), ?)"), {c.search.toUpper()});
    const QString condition = classCondition(c.selection);
    if (!condition.isEmpty()) sql.where(condition);
    if (!c.showMargin) sql.where(QLatin1String(kNoMargin));
    // Must come last, because conditions added after ORDER BY would make the statement invalid.
    sql.add(orderClause(c));
    return sql.statement();
}

common::SqlStatement otherEntriesStatement(const CombinedLedgerChoice& c) {
    Sql sql;
    entriesSelect(sql, c);
    // There an entry without narration stays out too.
    sql.where(QStringLiteral("e.NARR NOT LIKE 'Op.Bal%'"));
    sql.equalIfGiven(QStringLiteral("e.SETTNO"), c.settlement);
    sql.add(orderClause(c));
    return sql.statement();
}

CombinedLedger buildCombinedLedger(const CombinedLedgerChoice& c) {
    QList<QSqlDatabase> links;
    // links runs parallel to c.others: the same index is used for both in the two loops below, so
    // neither list may be filtered or reordered on its own.
    for (const OtherSegment& o : c.others) links << segmentConnection(o.link);
    const QSqlDatabase& con = common::session().Con1;
    CombinedLedger l;
    const common::SqlStatement opening = combinedOpeningStatement(c);
    l.opening = db::decimalFromText(db::scalar(con, opening.sql, opening.args).toString());
    for (int i = 0; i < c.others.size(); ++i) {
        const common::SqlStatement s = otherOpeningStatement(c.others[i].segment, c);
        l.opening += db::decimalFromText(db::scalar(links[i], s.sql, s.args).toString());
    }
    const common::SqlStatement local = combinedEntriesStatement(c);
    db::Query q(con, local.sql, local.args);
    readEntries(q, QString(), l.rows);
    for (int i = 0; i < c.others.size(); ++i) {
        const common::SqlStatement s = otherEntriesStatement(c);
        db::Query other(links[i], s.sql, s.args);
        readEntries(other, c.others[i].link + QLatin1Char(':'), l.rows);
    }
    // The merge must come before the loop below, since each row's net depends on all the rows
    // above it.
    mergeInOrder(l.rows, c);
    db::Decimal balance = l.opening;
    for (CombinedLedgerRow& r : l.rows) {
        balance += r.credit - r.debit;
        l.totalCredit += r.credit;
        l.totalDebit += r.debit;
        // Only the shown figure is rounded; balance keeps its full digits, so rounding errors do
        // not build up. Two credits of 0.004 from zero show 0.00 and then 0.01, where adding up
        // rounded figures would stay at 0.00. Half-even rounding turns 10.125 into 10.12 and
        // 10.135 into 10.14.
        r.net = db::roundHalfEven(balance, 2);
        r.openable = combinedOpenable(r);
    }
    l.netBalance = db::roundHalfEven(balance, 2);
    l.closing = l.netBalance;
    // The sign is tested after rounding, so a remainder of 0.004 closes at zero and gets no word.
    // The leading space lets the word be joined straight to the amount.
    l.closingWord = l.closing > 0 ? QStringLiteral(" Credit") : l.closing < 0 ? QStringLiteral(" Debit") : QString();
    // The MTM and margin accounts' balances up to the period's end.
    db::Query acc(con, QStringLiteral("SELECT FODAILYDIFFCODE, MARGINACCOUNT FROM %1 WHERE PAR_CODE = ?").arg(tab("PARTYMST")),
                  {c.client});
    if (acc.next()) {
        const QString from = c.from.toString(QStringLiteral("dd-MM-yyyy"));
        const QString to = c.to.toString(QStringLiteral("dd-MM-yyyy"));
        // The column numbers follow the select above: 0 is the MTM account, 1 the margin account.
        // An empty account code gives "0.00" without a balance lookup.
        auto balanceOf = [&](int column) {
            const QString account = acc.text(column);
            return account.isEmpty() ? QStringLiteral("0.00") : db::decimalToText(common::GetLedgerBalance(account, from, to), 2);
        };
        l.mtmBalance = balanceOf(0);
        l.marginBalance = balanceOf(1);
    }
    return l;
}

std::optional<AccountContact> accountContact(const QString& client) {
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT coalesce(MOBILENOS, PHNOS), coalesce(ACSTATUS, 'Enabled') FROM %1 WHERE PAR_CODE = ?")
                    .arg(tab("PARTYMST")),
                {client});
    // A missing master row and a disabled account are different answers. A null ACSTATUS is read
    // as 'Enabled', so only the exact text 'Disabled' sets the flag.
    if (!q.next()) return std::nullopt;
    return AccountContact{q.text(0), q.text(1) == QLatin1String("Disabled")};
}

QString entryUser(const QString& rowKey) {
    bool local = false;
    // The conversion's success flag is the test for a company row: "4711" converts, while "X:4711"
    // and an empty key do not and end the lookup before any query runs.
    const qint64 key = rowKey.toLongLong(&local);
    if (!local) return {};
    return db::scalar(common::session().Con1, QStringLiteral("SELECT USERID FROM %1 WHERE ROWID = ?").arg(tab("PARTYTRN")), {key})
        .toString();
}

std::optional<QString> depositoryBalance(const QString& client) {
    const QSqlDatabase& con = common::session().Con1;
    db::Query row(con, QStringLiteral("SELECT LINKNAME FROM %1 WHERE EXCHANGE = 'DP' AND SEP_DB = 'Y' LIMIT 1").arg(tab("DBMAST")));
    // No registry row means the installation has no depository, which is kept apart from a balance
    // of zero.
    if (!row.next()) return std::nullopt;
    const QString link = row.text(0);
    if (link.isEmpty()) return QStringLiteral("0.00");
    const QString account =
        db::scalar(con, QStringLiteral("SELECT DPACCOUNTNO FROM %1 WHERE PAR_CODE = ?").arg(tab("PARTYMST")), {client}).toString();
    if (account.isEmpty()) return QStringLiteral("0.00");
    // The depository's connection is opened only once both a link and an account are known, so
    // clients without an account never meet its refusal. The entries there are found by the
    // depository account number, not by the client code.
    const QVariant sum = db::scalar(segmentConnection(link),
                                    QStringLiteral("SELECT sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FROM %1 WHERE CLIENTID = ?")
                                        .arg(tab("PARTYTRN")),
                                    {account});
    return db::decimalToText(db::decimalFromText(sum.toString()), 2);
}

report::Data combinedReportData(const CombinedLedgerChoice& c, const CombinedLedger& l) {
    const QSqlDatabase& con = common::session().Con1;
    report::Data d;
    // The values in the row lambda below are matched to these fields by position alone. A field
    // added, removed or moved here needs the same change there.
    d.fields = {"REPORTMSG", "ADD1", "ADD2", "PHNOS", "WDATE", "NARR", "BILLNO", "TRN_FLAG", "PARTY_CD",
                "DEBIT", "CREDIT", "TOTAL", "PAR_NAME", "ITAXNO", QLatin1String(kPeriodField)};
    const QString footer = db::scalar(con, QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = 'Financial Ledger' LIMIT 1")
                                                .arg(tab("REPORTMSGFO")))
                               .toString();
    db::Query m(con,
                QStringLiteral("SELECT concat(PAR_ADD1, ' ', PAR_ADD2), concat(PAR_ADD3, ' ', PAR_ADD4), PHNOS, PAR_NAME, ITAXNO "
                               "FROM %1 WHERE PAR_CODE = ?")
                    .arg(tab("PARTYMST")),
                {c.client});
    // Five empty values are set up beforehand, so a client without a master row gets a blank
    // heading instead of an index past the end of the list.
    QVariantList account(5);
    if (m.next())
        for (int i = 0; i < 5; ++i) account[i] = m.value(i);
    const QString period = QStringLiteral("From ") + c.from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To ") +
                           c.to.toString(QStringLiteral("dd-MM-yyyy"));
    auto row = [&](const QDate& date, const QVariant& narr, const QVariant& billNo, const db::Decimal& debit,
                   const db::Decimal& credit) {
        // The column after the credit is the row's own credit less debit, not the running balance:
        // a debit of 30 gives -30 whatever came before.
        d.rows << QVariantList{footer, account[0], account[1], account[2], date, narr, billNo, QVariant(), c.client,
                               db::decimalToText(debit), db::decimalToText(credit), db::decimalToText(credit - debit),
                               account[3], account[4], period};
    };
    // The opening is shown unsigned on its own side: -250 becomes a debit of 250 with credit 0,
    // and 250 becomes a credit. It is dated on the period's first day.
    row(c.from, QStringLiteral("***Opening Balance"), QVariant(), l.opening < 0 ? db::Decimal(-l.opening) : db::Decimal(0),
        l.opening > 0 ? l.opening : db::Decimal(0));
    for (const CombinedLedgerRow& r : l.rows) row(r.date, r.narration, r.billNo, r.debit, r.credit);
    return d;
}

QString writeCombinedText(const CombinedLedgerChoice& c, const CombinedLedger& l, const QString& fileName, int charsPerInch) {
    // The page settings are changed on a local copy of the layout, so they apply to this output
    // only.
    report::Definition def = finled(false);
    def.linesPerPage = 60;
    def.charsPerInch = charsPerInch;
    return common::writeReportFile(def, combinedReportData(c, l), common::FileKind::Text, files::programFile(fileName));
}

std::optional<InterestPosting> interestPosting(const QString& rowKey) {
    bool local = false;
    const qint64 key = rowKey.toLongLong(&local);
    if (!local) return std::nullopt;
    // The prefix is tested on the stored bill number, so the posting is recognised even where the
    // grid shows a cheque number. A row that exists but has another prefix gives no posting.
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT CONTROLNO, SEGMENT FROM %1 WHERE ROWID = ? AND starts_with(BILLNO, 'PEN')").arg(tab("PARTYTRN")),
                {key});
    if (!q.next()) return std::nullopt;
    // A null control number is passed on as an empty QVariant and not as 0, because
    // deleteInterestPosting tells an entry without a posting by exactly that.
    return InterestPosting{q.isNull(0) ? QVariant() : QVariant(q.integer(0)), q.text(1)};
}

int deleteInterestPosting(const InterestPosting& p) {
    // Leaves before a transaction is opened. An entry without a control number has no group that
    // could be deleted.
    if (p.controlNo.isNull()) return 0;
    const common::Session& s = common::session();
    db::Transaction t(s.Con1);
    // A posting may span several dates, so its distinct days are collected first, oldest first,
    // and the query is finished before the day checks start.
    const QVariantList days = [&] {
        QVariantList out;
        db::Query q(s.Con1, QStringLiteral("SELECT DISTINCT WDATE FROM %1 WHERE CONTROLNO = ? ORDER BY WDATE").arg(tab("PARTYTRN")),
                    {p.controlNo});
        while (q.next()) out << q.date(0);
        return out;
    }();
    // Every day is checked and locked before the delete below runs. A refusal on the last of three
    // days therefore leaves the entries of the first two in place as well.
    for (const QVariant& day : days) {
        if (common::IsDateLocked(day.toDate(), s.LoginUserId, p.exchange))
            throw common::Refusal(QStringLiteral("Message"), common::kDateLockedText, ui::Icon::Critical);
        common::lockDay(s.Con1, s.user, p.exchange, day.toDate());
    }
    // Deletes by control number alone, so entries of the posting go even if their own bill number
    // lacks the 'PEN' prefix that led here.
    const int deleted = db::execute(s.Con1, QStringLiteral("DELETE FROM %1 WHERE CONTROLNO = ?").arg(tab("PARTYTRN")), {p.controlNo});
    t.commit();
    return deleted;
}

}  // namespace ledgers
