#include "posting/margin/slb_posting.h"

#include "common/day_lock.h"
#include "platform/db/db.h"

namespace posting::margin {

namespace {

// The exchange whose entries a run writes: SLB for the NSE file, BSLB for the BSE file.
QString exchangeOf(bool bse) { return bse ? QStringLiteral("BSLB") : QStringLiteral("SLB"); }

// The rows a run owns: its bill and letter, its file's mark and its exchange. The BSE file's
// entries written before they carried their exchange have none.
QString ownRows(bool bse) {
    return QStringLiteral("BILLNO = 'SLBMarg' AND coalesce(SETTNO, 'F') = ? AND %1")
        .arg(bse ? QStringLiteral("CHQNO IS NULL AND coalesce(SEGMENT, 'BSLB') = 'BSLB'")
                 : QStringLiteral("CHQNO = 'SLBMARGIN' AND coalesce(SEGMENT, 'SLB') = 'SLB'"));
}

// Narrows the own rows to one client: its entries and the control legs that name it.
QString clientRows(const SlbRequest& r) {
    return r.client.isEmpty() ? QString()
                              : QStringLiteral(" AND PARTY_CD IN (?, ?) AND coalesce(ETAX_CLIENT, ?) = ?");
}
QVariantList clientArgs(const SlbRequest& r) {
    return r.client.isEmpty() ? QVariantList{} : QVariantList{r.client, r.control, r.client, r.client};
}

}  // namespace

QDate previousSlbMarginDate(const RunContext& c, const QDate& marginDate) {
    return db::scalar(c.db, QStringLiteral("SELECT max(MARGIN_DATE) FROM %1 WHERE MARGIN_DATE < ?").arg(c.table(QStringLiteral("SLB_MG02"))),
                      {marginDate})
        .toDate();
}

RunEnd postSlbMargin(const RunContext& c, const SlbRequest& r, const Ask& ask) {
    QWidget* const boxes[4] = {r.marginBox, r.revBox, r.postingBox, r.controlBox};
    const QString exchange = r.exchange.trimmed().toUpper();
    const QString letter = checkPostingInputs(c, r.marginDate, r.revDate, r.postingDate, r.control, exchange, boxes);
    const QString control = r.control.trimmed();
    const QString file = c.table(r.bse ? QStringLiteral("SLB_BSE02") : QStringLiteral("SLB_MG02"));
    const QString ledger = c.table(QStringLiteral("PARTYTRN"));
    const QString mark = r.bse ? QStringLiteral("NULL") : QStringLiteral("'SLBMARGIN'");
    // Each file's entries carry their own exchange (SLB and BSLB share the letter).
    const QString rowsExchange = exchangeOf(r.bse);
    const QString segment = QLatin1Char('\'') + rowsExchange + QLatin1Char('\'');
    const QString own = ownRows(r.bse);

    const QString day = r.marginDate.toString(QStringLiteral("dd-MM-yyyy"));
    // The file as the margin import names it.
    const QString fileName = r.bse ? QStringLiteral("SLB_BSE") : QStringLiteral("SLB");

    db::Transaction tx(c.db);
    common::lockDay(c.db, c.owner, rowsExchange, r.marginDate, r.bse ? kSlbBseKind : kSlbNseKind);
    refuseLocked(r.postingDate, c, rowsExchange);
    refuseLockedRows(c, rowsExchange, QStringLiteral("VALUE_DATE = ? AND ") + own + clientRows(r),
                     QVariantList{r.marginDate, letter} + clientArgs(r));
    // A date without rows is posted all the same: the previous date's margin is taken back, and
    // the last question says the date had no rows.
    const bool hasRows = db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE MARGIN_DATE = ?").arg(file), {r.marginDate});
    if (db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE MARGIN_DATE = ? AND RECORD_TYPE = '20' AND CLIENTCD IS NULL").arg(file),
                   {r.marginDate}) &&
        !ask(kBlankCodesQuestion))
        return RunEnd::Declined;

    // The rows the run changes: none, and it says so instead of asking whether to keep them.
    const int removed = db::execute(c.db, QStringLiteral("DELETE FROM %1 WHERE VALUE_DATE = ? AND ").arg(ledger) + own + clientRows(r),
                                    QVariantList{r.marginDate, letter} + clientArgs(r));
    if (r.deleteOnly) {
        tx.commit();
        return RunEnd::Deleted;
    }

    // One control number per client; a client whose amounts sum to 0 gets no entries.
    const QString amount = r.bse ? QStringLiteral("TOTALMARGINAMT") : QStringLiteral("MARGIN_AMT");
    const QString nonZero = r.bse ? QStringLiteral("TOTALMARGINAMT") : QStringLiteral("MARGIN_TOTAL");
    const QList<LegColumn> common{{QStringLiteral("BILLNO"), QStringLiteral("'SLBMarg'")},
                                  {QStringLiteral("SCRIPCD"), QStringLiteral("'SLBMAR'")},
                                  {QStringLiteral("TRN_TYPE"), QStringLiteral("'M'")},
                                  {QStringLiteral("SEGMENT"), segment},
                                  {QStringLiteral("CHQNO"), mark}};
    const int posted = db::execute(c.db,
                pairInsert(c,
                           QList<LegColumn>{{QStringLiteral("PARTY_CD"), QStringLiteral("a.ACCOUNT"), QStringLiteral("?")},
                                            {QStringLiteral("WDATE"), QStringLiteral("?::date")},
                                            {QStringLiteral("NARR"), QStringLiteral("?"), QStringLiteral("'CLNT:' || coalesce(a.PAR_NAME, '')")},
                                            {QStringLiteral("DEBIT"), QStringLiteral("a.AMT"), QStringLiteral("0")},
                                            {QStringLiteral("CREDIT"), QStringLiteral("0"), QStringLiteral("a.AMT")},
                                            {QStringLiteral("VALUE_DATE"), QStringLiteral("?::date")},
                                            {QStringLiteral("CONTROLNO"), QStringLiteral("a.CTL")},
                                            {QStringLiteral("ETAX_CLIENT"), QStringLiteral("NULL"), QStringLiteral("a.ACCOUNT")},
                                            {QStringLiteral("SETTNO"), QStringLiteral("?")},
                                            {QStringLiteral("TR_DATE"), QStringLiteral("?::date")}} +
                               common,
                           QStringLiteral("(WITH k AS MATERIALIZED (SELECT p.PAR_CODE, coalesce(p.FODAILYMARGINCODE, p.PAR_CODE) AS ACCOUNT, "
                                          "p.PAR_NAME, %1 AS CTL FROM %2 p WHERE p.FOMARGINAPPLIED = 'Y' AND p.PAR_CODE IN (SELECT CLIENTCD "
                                          "FROM %3 WHERE MARGIN_DATE = ? AND RECORD_TYPE = '20' AND CLIENTCD IS NOT NULL AND coalesce(%4, 0) <> 0) "
                                          "AND (coalesce(?, '') = '' OR p.PAR_CODE = ?)) SELECT k.*, s.AMT FROM k JOIN (SELECT CLIENTCD, sum(%5) AS AMT FROM %3 "
                                          "WHERE MARGIN_DATE = ? AND RECORD_TYPE = '20' GROUP BY CLIENTCD) s ON s.CLIENTCD = k.PAR_CODE "
                                          "WHERE s.AMT <> 0) a")
                               .arg(c.nextControl(), c.table(QStringLiteral("PARTYMST")), file, nonZero, amount)),
                {control, r.postingDate, QStringLiteral("SLB Daily Margin(%1)").arg(r.marginDate.toString(QStringLiteral("dd-MM-yyyy"))),
                 r.marginDate, letter, r.marginDate, c.userId, c.machineIp, r.marginDate, r.client, r.client, r.marginDate});

    // The client entries of the reverse date (never a control leg, never a reversal) taken back,
    // each once: an entry that the posting of another date took back already (that date's file
    // had no rows, so the next date proposes this one again) stays as it is.
    QVariantList revArgs{control, r.postingDate, r.marginDate, letter, c.userId, c.machineIp, r.revDate, letter};
    if (!r.client.isEmpty()) revArgs << r.client;
    revArgs << r.revDate << r.marginDate << letter;
    const int reversed = db::execute(
        c.db,
        pairInsert(c,
                   QList<LegColumn>{{QStringLiteral("PARTY_CD"), QStringLiteral("t.PARTY_CD"), QStringLiteral("?")},
                                    {QStringLiteral("WDATE"), QStringLiteral("?::date")},
                                    {QStringLiteral("NARR"), QStringLiteral("'SLB RevDlyMarg of ' || to_char(t.VALUE_DATE, 'DD-MM-YYYY')"),
                                     QStringLiteral("'CLNT:' || coalesce(p.PAR_NAME, '')")},
                                    {QStringLiteral("DEBIT"), QStringLiteral("0"), QStringLiteral("coalesce(t.DEBIT, 0)")},
                                    {QStringLiteral("CREDIT"), QStringLiteral("coalesce(t.DEBIT, 0)"), QStringLiteral("0")},
                                    {QStringLiteral("VALUE_DATE"), QStringLiteral("?::date")},
                                    {QStringLiteral("ETAX_CLIENT"), QStringLiteral("NULL"), QStringLiteral("t.PARTY_CD")},
                                    {QStringLiteral("SETTNO"), QStringLiteral("?")},
                                    {QStringLiteral("TR_DATE"), QStringLiteral("t.VALUE_DATE")}} +
                       common,
                   QStringLiteral("(SELECT * FROM %1 s WHERE VALUE_DATE = ? AND SCRIPCD = 'SLBMAR' AND %2 AND ETAX_CLIENT IS NULL "
                                  "AND NARR NOT LIKE 'SLB Rev%'%3 AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.PARTY_CD = s.PARTY_CD "
                                  "AND x.TR_DATE = ?::date AND x.VALUE_DATE <> ?::date AND x.SCRIPCD = 'SLBMAR' AND x.ETAX_CLIENT IS NULL "
                                  "AND x.NARR LIKE 'SLB Rev%' AND %2)) t LEFT JOIN %4 p ON p.PAR_CODE = t.PARTY_CD")
                       .arg(ledger, own, r.client.isEmpty() ? QString() : QStringLiteral(" AND PARTY_CD = ?"),
                            c.table(QStringLiteral("PARTYMST")))),
        revArgs);

    const QString rev = r.revDate.toString(QStringLiteral("dd-MM-yyyy"));
    if (removed + posted + reversed == 0)
        refuseNothingPosted(hasRows ? QStringLiteral("no client of the %1 margin file of %2 has \"Margin Posting\" Y in the client master and "
                                                     "a margin other than 0, and %3 has no margin to take back.")
                                          .arg(fileName, day, rev)
                                    : QStringLiteral("no %1 margin rows for %2 (\"Margin File Import(MG02)\", exchange %1), and %3 has no "
                                                     "margin to take back.")
                                          .arg(fileName, day, rev),
                            r.marginBox);
    if (!ask(completedQuestion(hasRows ? QString() : noMarginRowsNote(r.marginDate, r.revDate, removed > 0, reversed > 0))))
        return RunEnd::Declined;
    tx.commit();
    return RunEnd::Posted;
}

}  // namespace posting::margin
