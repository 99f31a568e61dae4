/*
 * Moves the staged trades of a run into the trade books, writing a client leg as staged and an
 * exchange leg with quantity and side reversed. A transfer checks the clearing member, locks the
 * day and refuses ambiguous lookups before it inserts the legs; then it marks the copied staging
 * rows and deletes legs the exchange has since modified. The steps share ImportContext: while its
 * freshStage is set, IMP_FLAG is only a forecast and all staged rows count as waiting, and finish
 * or settleStagedMarks ends that state. The statements are text built from common fragments, so
 * the aliases s, p and v and the order of the placeholders must agree between them. The remaining
 * functions report on the staged day or on what would hinder a transfer.
 */
#include "trades/import/transfer.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "trades/import/staging.h"

namespace trades {

namespace {

// NULL and the empty text both mean waiting. Because of the coalesce the test is never NULL
// itself, so its negation selects exactly the other rows.
const QString kWaiting = QStringLiteral("coalesce(s.IMP_FLAG, '') = ''");
const QString kMark = QStringLiteral("'Y'");
// A row without an exchange belongs to NFO. The lookups apply the same default to their own
// EXCHANGE column, so a blank on either side still matches NFO.
const QString kExchangeOfRow = QStringLiteral("coalesce(nullif(s.EXCHANGE, ''), 'NFO')");
// The staged rows in the order of the file's lines; the two rows of one line (a trade's buy and
// sell side, a rollover's legs) the buy first.
const QString kLineOrder = QStringLiteral("s.") + kStageLine + QStringLiteral(", s.TRN_QTY DESC");

// Columns copied into the trade book, in the order of the insert.
const QStringList kSlbColumns = {
    "TRADENO", "TRADE_DATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "TRADEPRICE",
    "TRADE_TIME", "TRN_QTY", "BRANCHID", "USERID", "ORDERNO", "ORGCLIENTID", "CLIENTCODE", "SECURITYNAME", "BOOKTYPE",
    "BOOKTYPENAME", "MKT_TYPE", "OPENCLOSFLAG", "NETPRICE", "TRN_SLNO", "IMP_FLAG", "TRADESTATUS", "TRN_BROK",
    "BROKROUND", "TMID", "BUYSELLIND", "ORDER_TIME", "TRN_CTCLID", "REMARKPRO", "EXCHANGE", "APFLAG", "LOT",
    "SLBSETTNO", "FILETYPE", "REVSETTNO", "REVDATE"};
const QStringList kFoColumns = {
    "TRADENO", "TRADE_DATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "TRADEPRICE",
    "TRADE_TIME", "TRN_QTY", "BRANCHID", "USERID", "ORDERNO", "ORGCLIENTID", "CLIENTCODE", "SECURITYNAME", "BOOKTYPE",
    "BOOKTYPENAME", "MKT_TYPE", "OPENCLOSFLAG", "NETPRICE", "TRN_SLNO", "IMP_FLAG", "TRADESTATUS", "TRN_BROK",
    "BROKROUND", "TMID", "BUYSELLIND", "ORDER_TIME", "EXCHANGE"};

// The values of one run's statements: broker code, member id and the member id as a number (for
// CMID; empty when it is not one).
QString params() {
    // The placeholders stand once, at the head of the statement, so later fragments may name p.B,
    // p.M and p.MNUM as often as they like without binding again. p has a single row, so the CROSS
    // JOIN multiplies nothing.
    return QStringLiteral("WITH p AS (SELECT CAST(? AS varchar) AS B, CAST(? AS varchar) AS M, CAST(? AS numeric) AS MNUM) ");
}
// The values follow the order B, M, MNUM of params(). Member id " 07714 " gives M "07714" and MNUM
// 7714; "AB12" gives an empty MNUM, and a comparison of CMID with it then matches no row.
QVariantList paramValues(const ImportContext& ctx) {
    bool number = false;
    const qlonglong m = ctx.memberId.trimmed().toLongLong(&number);
    return {ctx.brokerCode, ctx.memberId.trimmed(), number ? QVariant(m) : QVariant()};
}

enum class Leg { Client, Exchange };

// One leg of every waiting staged row that `where` selects into `target`; `overrides` gives the
// exchange leg's own values, `join` the client-id rows where the exchange leg needs them.
int insertLegs(const ImportContext& ctx, const QString& stage, const QString& target, const QStringList& columns,
               const QString& where, const QHash<QString, QString>& overrides, const QString& join = {}) {
    // One expression for each column, in the order of `columns`, since the INSERT pairs them by
    // position. An override replaces the staged value, except for TRN_SLNO, which draws from the
    // sequence whatever the overrides hold.
    QStringList values;
    for (const QString& c : columns) {
        if (c == QLatin1String("TRN_SLNO")) values << QStringLiteral("nextval('%1')").arg(ctx.table(QStringLiteral("SYSDBSEQUENCE")));
        // A row written marked on staging goes into the book as the waiting row it stands for.
        else if (c == QLatin1String("IMP_FLAG") && ctx.freshStage) values << overrides.value(c, QStringLiteral("nullif(s.IMP_FLAG, %1)").arg(kMark));
        else if (c == QLatin1String("TRN_BROK")) values << overrides.value(c, QStringLiteral("coalesce(s.TRN_BROK, 0)"));
        else values << overrides.value(c, QStringLiteral("s.") + c);
    }
    // The serials (and the book's ROWID) are drawn in the order of the rows the statement writes,
    // after its sort: the file's lines, whatever order the staging table holds its rows in.
    const QString sql = params() + QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 s CROSS JOIN p %5 WHERE %6 AND (%7) ORDER BY %8")
                                       .arg(ctx.table(target), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                            stage, join, waitingRows(ctx), where, kLineOrder);
    // `where` stands in parentheses in the statement, so callers may pass a bare OR without
    // loosening the waiting condition beside it.
    return db::execute(ctx.db, sql, paramValues(ctx));
}

// A staged buy of 50 with BUYSELLIND "1" becomes an exchange leg of -50 with "2", so the two legs
// of a trade sum to zero. A side other than "1" or "2" becomes NULL. `clientCode` and `netPrice`
// are SQL expressions, not values.
QHash<QString, QString> exchangeLeg(const QString& clientCode, const QString& netPrice) {
    // The client leg is the staged row, brokerage priced before the transfer included; the
    // exchange leg carries none.
    return {{"TRN_QTY", "0 - s.TRN_QTY"},
            {"BUYSELLIND", "CASE s.BUYSELLIND WHEN '1' THEN '2' WHEN '2' THEN '1' END"},
            {"TRN_BROK", "0"},
            {"BROKROUND", "0"},
            {"NETPRICE", netPrice},
            {"CLIENTCODE", clientCode}};
}

// The client-id rows ("V") of FOBRANCHFILE that book a client id's exchange legs.
QString clientIdRows(const ImportContext& ctx) {
    // The LEFT JOIN keeps trades whose client id has no V row; their v columns are NULL and the
    // callers fall back to the broker code. Two matching V rows would write the exchange leg
    // twice, which is why refuseDoubleClientIdRows runs before any insert.
    return QStringLiteral("LEFT JOIN %1 v ON v.RECORDTYPE = 'V' AND v.BRANCHCODE = s.ORGCLIENTID "
                          "AND coalesce(nullif(v.EXCHANGE, ''), 'NFO') = %2")
        .arg(ctx.table(QStringLiteral("FOBRANCHFILE")), kExchangeOfRow);
}

// Refuses, naming them, client ids of waiting rows that find two rows in a single-row lookup.
void refuseDoubleLookups(const ImportContext& ctx, const QString& stage, const QString& table, const QString& codeColumn,
                         const QString& extra, const QString& what) {
    // The inner DISTINCT reduces the waiting trades to one row for each client id and exchange, so
    // the count after the join is the number of lookup rows. A client with 30 trades and one
    // lookup row counts 1 and passes; with two lookup rows it counts 2 and is refused. `extra`
    // sees the exchange as s.EXCH.
    const QString sql = QStringLiteral("SELECT s.ORGCLIENTID FROM (SELECT DISTINCT ORGCLIENTID, %1 AS EXCH FROM %2 s WHERE %3) s "
                                       "JOIN %4 r ON r.%5 = s.ORGCLIENTID AND %6 GROUP BY s.ORGCLIENTID, s.EXCH "
                                       "HAVING count(*) > 1 ORDER BY 1 LIMIT 11")
                            .arg(kExchangeOfRow, stage, waitingRows(ctx), ctx.table(table), codeColumn, extra);
    db::Query q(ctx.db, sql);
    QStringList ids;
    while (q.next()) ids << q.text(0);
    if (ids.isEmpty()) return;
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("%1 hold two or more rows for the client ids %2. Correct them and transfer again; "
                                         "nothing was changed.")
                              .arg(what, firstOf(ids)),
                          ui::Icon::Warning);
}

void refuseDoubleClientIdRows(const ImportContext& ctx, const QString& stage) {
    refuseDoubleLookups(ctx, stage, QStringLiteral("FOBRANCHFILE"), QStringLiteral("BRANCHCODE"),
                        QStringLiteral("r.RECORDTYPE = 'V' AND coalesce(nullif(r.EXCHANGE, ''), 'NFO') = s.EXCH"),
                        QStringLiteral("The client-id rows (V) of the terminal mapping"));
}

// Marks the rows copied; reports the others.
TransferResult finish(ImportContext& ctx, const QString& stagingTable, const QString& copied, const QString& why) {
    // `copied` must be the union of the conditions the legs were inserted with. If it were wider,
    // rows would be marked as transferred without standing in a book; if narrower, booked rows
    // would stay waiting and be copied again.
    const QString stage = ctx.table(stagingTable);
    TransferResult r;
    // Only a fresh stage can tell from its counts that nothing is left; otherwise the waiting rows
    // are always looked up.
    bool anyLeft = true;
    if (ctx.freshStage) {
        // Every row is this run's: the rows copied are marked, the marks written on staging that
        // the transfer did not follow are taken back, in one pass when the staging marks held.
        const QString wrong = QStringLiteral("CASE WHEN (%1) THEN s.IMP_FLAG IS DISTINCT FROM %2 ELSE s.IMP_FLAG = %2 END").arg(copied, kMark);
        // The three counts are the rows copied, the rows not copied and the rows whose mark is
        // wrong. IS NOT TRUE puts a condition that yields NULL, such as a missing TMID, among the
        // rows not copied.
        db::Query q(ctx.db, params() + QStringLiteral("SELECT count(*) FILTER (WHERE (%1)), count(*) FILTER (WHERE (%1) IS NOT TRUE), "
                                                      "count(*) FILTER (WHERE %2) FROM %3 s CROSS JOIN p")
                                           .arg(copied, wrong, stage),
                    paramValues(ctx));
        q.next();
        r.copied = q.value(0).toLongLong();
        anyLeft = q.value(1).toLongLong() > 0;
        // With every forecast mark right, no staging row is rewritten. Otherwise just the wrong
        // rows are: the CASE has no ELSE, so a row that was not copied gets NULL and is waiting
        // again.
        if (q.value(2).toLongLong() > 0)
            db::execute(ctx.db, params() + QStringLiteral("UPDATE %1 s SET IMP_FLAG = CASE WHEN (%2) THEN %3 END FROM p WHERE %4").arg(stage, copied, kMark, wrong),
                        paramValues(ctx));
        // The marks are now true, so from here on waitingRows must read IMP_FLAG instead of taking
        // every row.
        ctx.freshStage = false;
    } else {
        // Rows marked by an earlier transfer are left out, so the count is of this transfer alone.
        r.copied = db::execute(ctx.db, params() + QStringLiteral("UPDATE %1 s SET IMP_FLAG = %2 FROM p WHERE %3 AND (%4)").arg(stage, kMark, kWaiting, copied),
                               paramValues(ctx));
    }
    // Counts staged rows, not book rows: a trade written as several legs still adds one.
    ctx.booked += r.copied;
    if (anyLeft) {
        // A missing client id is listed as an empty text. The list is therefore not empty even
        // when the only rows left have no client id, and the message below still appears.
        db::Query q(ctx.db, QStringLiteral("SELECT DISTINCT coalesce(s.ORGCLIENTID, '') FROM %1 s WHERE %2 ORDER BY 1 LIMIT 11").arg(stage, kWaiting));
        while (q.next()) r.waitingIds << q.text(0);
    }
    if (!r.waitingIds.isEmpty()) {
        r.waiting = db::scalar(ctx.db, QStringLiteral("SELECT count(*) FROM %1 s WHERE %2").arg(stage, kWaiting)).toLongLong();
        // Rows left behind do not stop the transfer; the run notes them and goes on with those it
        // copied.
        ctx.note(QStringLiteral("Message"), QStringLiteral("%1 staged trade(s) were not transferred (%2) and stay waiting in %3. "
                                                          "Client ids: %4")
                                                .arg(r.waiting)
                                                .arg(why, stagingTable.toUpper(),
                                                     firstOf(r.waitingIds)),
                 true);
    }
    return r;
}

// Takes two values, the trade date and then the exchange code. The columns carry no alias, so the
// fragment fits a query over a single table.
const QString kDayOfRun = QStringLiteral("TRADE_DATE = ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ?");

// Whether `table` holds a modified trade ("12") of the run's day and exchange.
bool holdsModified(const ImportContext& ctx, const QString& table, const QString& more = {}, const QVariantList& moreValues = {}) {
    // `more` is appended after the day condition, so its values must be bound after the date and
    // the exchange.
    return db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 s WHERE %2 AND TRADESTATUS = '12'%3").arg(ctx.table(table), kDayOfRun, more),
                      QVariantList{ctx.tradeDate, ctx.exchangeCode()} + moreValues);
}

}  // namespace

// Answers false only while the rows are this run's own and were staged without a modification; in
// every other state the staging table has to be asked.
bool stagingMayHoldModified(const ImportContext& ctx) { return !(ctx.freshStage && ctx.stagedUnmodified); }

QString waitingRows(const ImportContext& ctx, const QString& alias) {
    // On a fresh stage some rows already carry the forecast mark. Testing IMP_FLAG there would
    // leave exactly those rows out of the transfer.
    return ctx.freshStage ? QStringLiteral("TRUE") : QStringLiteral("coalesce(%1.IMP_FLAG, '') = ''").arg(alias);
}

// Gives the expression for IMP_FLAG at staging, a forecast of what the transfer will copy, which
// saves a second write of those rows. It looks at the TMID alone: a row that TransferSlbTrades
// takes by its CMID is staged unmarked, and finish marks it.
QString markOnStaging(const ImportContext& ctx, bool transferFollows, const QString& tmId, QVariantList& values) {
    // The trade book of the firm's member id: TransferSlbTrades without the custodian split.
    if (!ctx.freshStage || !transferFollows || ctx.userIdWise || variantsOf(ctx.companyName, ctx.companyPrefix).custodianSplit)
        return QStringLiteral("NULL");
    // A value is added only when the expression holds a placeholder. The caller must call this at
    // the point where the expression stands in its statement, or the later values shift.
    values << ctx.memberId.trimmed();
    return QStringLiteral("CASE WHEN %1 = CAST(? AS varchar) THEN %2 END").arg(tmId, kMark);
}

void settleStagedMarks(ImportContext& ctx, const QString& stagingTable) {
    // For a run that staged rows but does not reach finish: forecast marks left in place would
    // pass for transferred trades. After finish the flag is already off and this does nothing, so
    // real marks survive.
    if (!ctx.freshStage) return;
    ctx.freshStage = false;
    db::execute(ctx.db, QStringLiteral("UPDATE %1 SET IMP_FLAG = NULL WHERE IMP_FLAG = %2").arg(ctx.table(stagingTable), kMark));
}

QString tradeKey(const Variants& v) {
    // Without USERID in the key, a modification that arrives under another user id still replaces
    // the first version; with it, the two count as different trades.
    return v.latestVersion ? QStringLiteral("TRADENO, ORDERNO") : QStringLiteral("TRADENO, ORDERNO, USERID");
}

// Folds the key into one text that can be compared with a plain equality even when a part is NULL:
// a NULL part leaves its place empty, as in "(501,)". The column names carry no alias, so only one
// table in scope may have them.
QString tradeKeyText(const Variants& v) { return QStringLiteral("CAST(ROW(%1) AS text)").arg(tradeKey(v)); }

// Deletes the "11" legs of a day for which a "12" with the same key stands in the same book. If
// trade 501 was booked as two legs with "11" and later as two legs with "12", the first two go and
// the result is 2, since legs are counted and not trades. The modified legs must already be
// inserted.
int removeSupersededLegs(const ImportContext& ctx, const QStringList& bookTables, const Variants* variants) {
    const Variants v = variants ? *variants : variantsOf(ctx.companyName, ctx.companyPrefix);
    if (v.noRemoval) return 0;
    int removed = 0;
    for (const QString& book : bookTables) {
        const QString day = kDayOfRun;
        const QVariantList args = {ctx.tradeDate, ctx.exchangeCode()};
        // Most days bring no modification: finding none costs less than a scan of the day.
        if (!holdsModified(ctx, book)) continue;
        // PARTITION BY groups equal keys null-safely, column by column, in one pass over the day
        // (a sort, whatever the planner believes of a day just written).
        const QString superseded =
            QStringLiteral("SELECT ctid AS id, TRADENO, POSTINGFLAG FROM (SELECT ctid, TRADENO, TRADESTATUS, POSTINGFLAG, "
                           "bool_or(TRADESTATUS = '12') OVER (PARTITION BY %1) AS MODIFIED FROM %2 WHERE %3) x "
                           "WHERE TRADESTATUS = '11' AND MODIFIED")
                .arg(tradeKey(v), ctx.table(book), day);
        // Posted legs are looked for before the DELETE, and a single one refuses the whole
        // removal.
        db::Query posted(ctx.db, QStringLiteral("SELECT DISTINCT TRADENO FROM (%1) l WHERE POSTINGFLAG = 'Y' ORDER BY 1 LIMIT 11").arg(superseded), args);
        QStringList trades;
        while (posted.next()) trades << posted.text(0);
        // By this time the transfer has inserted its legs, so the promise that nothing was changed
        // depends on the caller rolling its transaction back.
        if (!trades.isEmpty())
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("The exchange modified the trades %1 of %2 on %3, but their first versions "
                                                 "in %4 are already posted. Nothing was changed.")
                                      .arg(firstOf(trades), ctx.exchangeCode(), ctx.tradeDate.toString(QStringLiteral("dd-MM-yyyy")), book),
                                  ui::Icon::Warning);
        // The ctids are found and used within one statement, so no row can have moved to another
        // place in between.
        removed += db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE ctid IN (SELECT id FROM (%2) l)").arg(ctx.table(book), superseded), args);
    }
    return removed;
}

StagedDay stagedDay(const ImportContext& ctx, const QString& stagingTable) {
    StagedDay out;
    const QString stage = ctx.table(stagingTable);
    db::Query counts(ctx.db, QStringLiteral("SELECT count(*) FILTER (WHERE %1), count(*) FILTER (WHERE NOT (%1)) FROM %2 s").arg(kWaiting, stage));
    if (counts.next()) {
        out.waiting = counts.value(0).toLongLong();
        out.transferred = counts.value(1).toLongLong();
    }
    // Only rows marked as transferred can be missing from the books, so without any the costlier
    // search is skipped.
    if (out.transferred == 0) return out;
    // One anti-join a book over the context's day, by hashable equalities (a missing order number
    // as -1), not a probe of the day's rows for every staged row.
    QStringList notInBook;
    // The first date belongs to the staged rows' own condition; one more follows for each book
    // that exists, in the order the loop adds the subqueries.
    QVariantList days{ctx.tradeDate};
    for (const char* book : {"SLBTRNMAST", "SLBCTRNMAST", "FOTRNMAST", "FOCTRNMAST"}) {
        if (!db::tableExists(ctx.db, ctx.owner, QLatin1String(book))) continue;
        // Compares the signs of the quantities and not their size: a staged 50 is found by a
        // booked 50 or 25, but not by -50, the exchange leg of the same row.
        notInBook << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 b WHERE b.TRADE_DATE = ? AND b.TRADENO = s.TRADENO "
                                    "AND coalesce(b.ORDERNO, -1) = coalesce(s.ORDERNO, -1) AND sign(b.TRN_QTY) = sign(s.TRN_QTY))")
                         .arg(ctx.table(QLatin1String(book)));
        days << ctx.tradeDate;
    }
    // The window count is taken before LIMIT applies. With 40 stranded rows the query returns 11
    // trade numbers, and each carries the total 40.
    db::Query stranded(ctx.db, QStringLiteral("SELECT s.TRADENO, count(*) OVER () FROM %1 s WHERE s.TRADE_DATE = ? AND NOT (%2) AND %3 "
                                              "ORDER BY 1 LIMIT 11")
                                   .arg(stage, kWaiting, notInBook.join(QStringLiteral(" AND "))),
                       days);
    while (stranded.next()) {
        out.strandedTrades << stranded.text(0);
        out.stranded = stranded.value(1).toLongLong();
    }
    return out;
}

// With 3 waiting, 97 transferred and 2 of those stranded, the text says 100 staged, 95 transferred
// and 3 waiting, and a second line names the 2.
QString stagedDayText(const StagedDay& rows, const QString& stagingTable) {
    QString text = QStringLiteral("%1 holds %2 staged trade(s): %3 transferred into the trade book, %4 waiting for the transfer.")
                       .arg(stagingTable.toUpper())
                       .arg(rows.waiting + rows.transferred)
                       .arg(rows.transferred - rows.stranded)
                       .arg(rows.waiting);
    if (rows.stranded > 0)
        text += QStringLiteral("\n%1 staged trade(s) are marked transferred but are in no trade book: trade numbers %2.")
                    .arg(rows.stranded)
                    .arg(firstOf(rows.strandedTrades));
    return text;
}

QStringList waitingContractsWithoutLotSize(const ImportContext& ctx, const QString& stagingTable) {
    // A lot size of NULL counts as 0. A staged contract that has no row in CONTRACTS is not
    // listed, because the names come from that table.
    db::Query q(ctx.db, QStringLiteral("SELECT DISTINCT c.CONTNAME FROM %1 c WHERE coalesce(nullif(c.EXCHANGE, ''), 'NFO') = ? "
                                       "AND coalesce(c.LOTSIZE, 0) = 0 AND c.CONTNAME IN (SELECT s.SECURITYNAME FROM %2 s WHERE %3) "
                                       "ORDER BY 1 LIMIT 11")
                            .arg(ctx.table(QStringLiteral("CONTRACTS")), ctx.table(stagingTable), waitingRows(ctx)),
                {ctx.exchangeCode()});
    QStringList names;
    while (q.next()) names << q.text(0);
    return names;
}

QStringList blankCodeIds(const ImportContext& ctx, const QString& stagingTable, bool memberIdToo) {
    // A row without a client id yields an empty text, so the result still shows that something is
    // blank. `memberIdToo` also catches rows whose TMID is missing.
    db::Query q(ctx.db, QStringLiteral("SELECT DISTINCT coalesce(s.ORGCLIENTID, '') FROM %1 s WHERE %2 "
                                       "AND (coalesce(s.CLIENTCODE, '') = ''%3) ORDER BY 1 LIMIT 11")
                            .arg(ctx.table(stagingTable), waitingRows(ctx), memberIdToo ? QStringLiteral(" OR coalesce(s.TMID, '') = ''") : QString()));
    QStringList ids;
    while (q.next()) ids << q.text(0);
    return ids;
}

void refuseUnlessClearingMember(const ImportContext& ctx) {
    const QString x = ctx.exchangeCode();
    // The clearing member of NFO stands in PARA, that of the other exchanges in PARA_FIXES.
    // Without a row the member is an empty text, and clearingMemberFault judges that too.
    const QString member =
        db::scalar(ctx.db, QStringLiteral("SELECT FOCMID FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
                               .arg(ctx.table(x == QLatin1String("NFO") ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES"))),
                   {x})
            .toString();
    const QString why = common::clearingMemberFault(x, member, ctx.brokerCode, true);
    if (!why.isEmpty()) throw common::Refusal(QStringLiteral("Validate"), why, ui::Icon::Warning);
}

TransferResult TransferSlbTrades(ImportContext& ctx, const QString& stagingTable) {
    const QString stage = ctx.table(stagingTable);
    const Variants v = variantsOf(ctx.companyName, ctx.companyPrefix);
    refuseUnlessClearingMember(ctx);
    // The lock comes before the lookups and the search for modified trades, so that another run
    // taking the same lock cannot change the day between these readings and the inserts.
    common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
    // With two reverse codes for one client, the UPDATE below would take either of them, so the
    // transfer refuses first.
    if (v.reverseCodes)
        refuseDoubleLookups(ctx, stage, QStringLiteral("FOREVERSE_CODE"), QStringLiteral("CODE"), QStringLiteral("r.EXCHANGE = s.EXCH"),
                            QStringLiteral("The reverse codes (FOREVERSE_CODE)"));
    if (v.brokerByClientId) refuseDoubleClientIdRows(ctx, stage);

    // The LEFT JOIN also returns clients without a reverse code, which clears a REMARKPRO left
    // from before. IS DISTINCT FROM compares NULLs as values and spares the rows that already hold
    // the right code.
    if (v.reverseCodes)
        db::execute(ctx.db, QStringLiteral("UPDATE %1 s SET REMARKPRO = m.REVERSE FROM (SELECT w.ctid AS id, r.REVERSE FROM %1 w "
                                           "LEFT JOIN %2 r ON r.CODE = w.ORGCLIENTID AND r.EXCHANGE = coalesce(nullif(w.EXCHANGE, ''), 'NFO') "
                                           "WHERE %3) m "
                                           "WHERE s.ctid = m.id AND s.REMARKPRO IS DISTINCT FROM m.REVERSE")
                                .arg(stage, ctx.table(QStringLiteral("FOREVERSE_CODE")), waitingRows(ctx, QStringLiteral("w"))));

    // CMID is compared as a number and TMID as text. When neither matches, or both are NULL, the
    // row is not copied and stays waiting.
    const QString member = QStringLiteral("s.TMID = p.M OR s.CMID = p.MNUM");
    // A blank CUSTODIAN counts as "N". A client with no SLB row in PARTYMST_FIXES satisfies
    // neither flag, so its trades go into neither book.
    auto custodian = [&](const char* flag) {
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 f WHERE f.PAR_CODE = s.CLIENTCODE AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = 'SLB' "
                              "AND coalesce(nullif(f.CUSTODIAN, ''), 'N') = '%2')")
            .arg(ctx.table(QStringLiteral("PARTYMST_FIXES")), QLatin1String(flag));
    };
    // With the split, "N" clients go to SLBTRNMAST and "Y" clients to SLBCTRNMAST. Without it both
    // conditions are the same, and each of the member's trades is written to both books.
    const QString main = v.custodianSplit ? custodian("N") : member;
    const QString copy = v.custodianSplit ? custodian("Y") : member;
    const QString toAccount = QStringLiteral("coalesce(nullif(s.REMARKPRO, ''), p.B)");

    // A book can hold a superseded leg of the day afterwards only when it held a modified trade of
    // the day before or the transfer copies one into it: only such a book is read through after.
    QStringList modifiedBooks;
    if (!v.noRemoval) {
        // Must be worked out before the inserts and finish, which change the marks and end the
        // fresh stage. The small subquery p stands in for params() so that `main` and `copy` can
        // be reused; it has no broker code, hence mid(1).
        const bool copiesModified = stagingMayHoldModified(ctx) &&
                                    holdsModified(ctx, stagingTable,
                                                  QStringLiteral(" AND %1 AND EXISTS (SELECT 1 FROM (SELECT CAST(? AS varchar) AS M, "
                                                                 "CAST(? AS numeric) AS MNUM) p WHERE (%2) OR (%3))")
                                                      .arg(waitingRows(ctx), main, copy),
                                                  paramValues(ctx).mid(1));
        for (const QString& book : {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")})
            if (copiesModified || holdsModified(ctx, book)) modifiedBooks << book;
    }

    // Client legs are inserted before the exchange legs, so within the run they draw the lower
    // serials.
    insertLegs(ctx, stage, QStringLiteral("SLBTRNMAST"), kSlbColumns, main, {});
    ctx.setStatus(QStringLiteral("Importing Exchange Trades"));
    if (v.brokerByClientId) {
        // Here the exchange leg is booked to the broker code of the client id's V row, or to the
        // firm's when that is blank, and it carries no SLBSETTNO. The reverse code plays no part
        // in this book then, though it still does in SLBCTRNMAST.
        auto legs = exchangeLeg(QStringLiteral("coalesce(nullif(v.BROKERCODE, ''), p.B)"), QStringLiteral("s.TRADEPRICE"));
        legs.insert(QStringLiteral("SLBSETTNO"), QStringLiteral("NULL"));
        insertLegs(ctx, stage, QStringLiteral("SLBTRNMAST"), kSlbColumns, main, legs, clientIdRows(ctx));
    } else {
        insertLegs(ctx, stage, QStringLiteral("SLBTRNMAST"), kSlbColumns, main, exchangeLeg(toAccount, QStringLiteral("s.TRADEPRICE")));
    }
    ctx.setStatus(QStringLiteral("Importing custodian Trades"));
    insertLegs(ctx, stage, QStringLiteral("SLBCTRNMAST"), kSlbColumns, copy, {});
    ctx.setStatus(QStringLiteral("Importing custodian Exchange Trades"));
    insertLegs(ctx, stage, QStringLiteral("SLBCTRNMAST"), kSlbColumns, copy, exchangeLeg(toAccount, QStringLiteral("s.TRADEPRICE")));

    // A row that meets both conditions is one staged row and is counted and marked once.
    TransferResult r = finish(ctx, stagingTable, main + QStringLiteral(" OR ") + copy,
                              v.custodianSplit ? QStringLiteral("their clients have no SLB custodian flag row")
                                               : ctx.memberId.trimmed().isEmpty()
                                                     ? QStringLiteral("neither their TMID nor their CMID is the member id: \"Member ID\" is empty")
                                                     : QStringLiteral("neither their TMID nor their CMID is the member id ") + ctx.memberId);
    // Reports all rows of the staging table, those left waiting and those of earlier transfers
    // included.
    if (ctx.imported) ctx.imported(db::scalar(ctx.db, QStringLiteral("SELECT count(*) FROM %1").arg(stage)).toLongLong());
    removeSupersededLegs(ctx, modifiedBooks, &v);
    return r;
}

TransferResult TransferFoTrades(ImportContext& ctx, const QString& stagingTable) {
    const QString stage = ctx.table(stagingTable);
    refuseUnlessClearingMember(ctx);
    common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
    // Unconditional here, unlike in TransferSlbTrades, because the own trades' exchange legs
    // always join the V rows.
    refuseDoubleClientIdRows(ctx, stage);
    const QString own = QStringLiteral("s.TMID = p.M");
    // A NULL TMID makes this condition and the one above NULL, so such a row is copied to neither
    // book and finish reports it.
    const QString other = QStringLiteral("s.TMID <> p.M");
    insertLegs(ctx, stage, QStringLiteral("FOTRNMAST"), kFoColumns, own, {});
    ctx.setStatus(QStringLiteral("Importing Exchange Trades"));
    insertLegs(ctx, stage, QStringLiteral("FOTRNMAST"), kFoColumns, own,
               exchangeLeg(QStringLiteral("coalesce(nullif(v.BROKERCODE, ''), p.B)"), QStringLiteral("s.NETPRICE")), clientIdRows(ctx));
    ctx.setStatus(QStringLiteral("Importing Custodian Trades"));
    QStringList custodianColumns = kFoColumns;
    // insertLegs builds names and values from this one list, so removing the column here drops
    // both together and FOCTRNMAST is written without an order time.
    custodianColumns.removeAll(QStringLiteral("ORDER_TIME"));
    insertLegs(ctx, stage, QStringLiteral("FOCTRNMAST"), custodianColumns, other, {});
    // Custodian trades use no client-id row: their exchange legs all go to the firm's broker code,
    // with the staged net price.
    insertLegs(ctx, stage, QStringLiteral("FOCTRNMAST"), custodianColumns, other, exchangeLeg(QStringLiteral("p.B"), QStringLiteral("s.NETPRICE")));
    TransferResult r = finish(ctx, stagingTable, own + QStringLiteral(" OR ") + other, QStringLiteral("they have no member id"));
    // Both books are named without a check beforehand, since removeSupersededLegs passes over a
    // book that holds no modified trade of the day.
    removeSupersededLegs(ctx, {QStringLiteral("FOTRNMAST"), QStringLiteral("FOCTRNMAST")});
    return r;
}

}  // namespace trades
