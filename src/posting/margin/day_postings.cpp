#include "posting/margin/day_postings.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "platform/db/db.h"

#include <QStringList>

namespace posting::margin {

namespace {
// The MG13 posting's own rows on a ledger date (the F&O posting writes the same bill).
const QString kMg13Rows = QStringLiteral(
    "WDATE = ? AND BILLNO = 'F&OMarg' AND (NARR = 'Daily Margin(MG13)' OR NARR LIKE 'Margin For:%' OR NARR LIKE 'Rev Margin For:%')");

// The exchanges that have a letter (GetExchangeLetter): the MG13 posting takes each one's
// margins of the date apart.
const QStringList kLetteredExchanges{QStringLiteral("NFO"), QStringLiteral("BFO"), QStringLiteral("MFO"), QStringLiteral("SLB"),
                                     QStringLiteral("BSLB")};
}  // namespace

RunEnd postMg13Margin(const RunContext& c, const Mg13Request& r, QStringList* left, QString* note) {
    requireDate(r.current, QStringLiteral("Margin Date is Missing!"), r.currentBox);
    requireDate(r.reverseOf, QStringLiteral("Reverse Margin Date is Missing!"), r.reverseBox);
    requireAccount(c, r.control, r.controlBox);
    const QString ledger = c.table(QStringLiteral("PARTYTRN"));
    const QString tasks = c.table(QStringLiteral("DAYTASK"));
    // The date's margin rows of the clients of the master (binds the date).
    const QString dayMargins = QStringLiteral("%1 m JOIN %2 p ON p.PAR_CODE = m.CLIENTCD WHERE m.WDATE = ?")
                                   .arg(c.table(QStringLiteral("FOMARGIN")), c.table(QStringLiteral("PARTYMST")));
    // The entries of the reverse-of date that a posting takes back (binds the date twice): its own,
    // or the F&O posting's where that posted the exchange's date (each of its entries written for a
    // client carries the client's control number, its reversals none), never a reversal.
    const QString reversedRows = QStringLiteral("((%1) OR (%2 AND CONTROLNO IS NOT NULL)) AND NARR NOT LIKE 'Rev Margin For:%'")
                                     .arg(kMg13Rows, kFoMarginRows);
    const QVariantList reversedArgs{r.reverseOf, r.reverseOf};

    // Each exchange's margins go in under its own letter, so the F&O posting of one exchange
    // replaces only that exchange's and no exchange's are posted twice.
    db::Transaction tx(c.db);
    QList<ExchangeRows> exchanges;
    for (const QString& e : kLetteredExchanges) {
        common::lockDay(c.db, c.owner, e, r.current, kFoKind);
        exchanges.append(ExchangeRows(e));
    }
    if (r.deleteOnly) {
        // Its own entries of the date on every exchange; an F&O posting of the date stays.
        for (const ExchangeRows& e : exchanges)
            refuseLockedRows(c, e.exchange, kMg13Rows + QStringLiteral(" AND ") + e.sql, QVariantList{r.current} + e.args);
        db::execute(c.db, QStringLiteral("DELETE FROM %1 WHERE ").arg(ledger) + kMg13Rows, {r.current});
        db::execute(c.db, QStringLiteral("UPDATE %1 SET MARGPOST = NULL WHERE DDATE = ?").arg(tasks), {r.current});
        tx.commit();
        return RunEnd::Deleted;
    }
    const QString marginTable = c.table(QStringLiteral("FOMARGIN"));
    const QString day = r.current.toString(QStringLiteral("dd-MM-yyyy"));
    // Rows of an exchange without a letter could never be found again to replace or reverse.
    if (r.includeMtm) {
        db::Query q(c.db, QStringLiteral("SELECT DISTINCT coalesce(m.EXCHANGE, 'NFO') FROM ") + dayMargins, {r.current});
        while (q.next()) letterOf(q.text(0));
    }
    // One margin date, one margin posting per exchange, whichever posting came first: an exchange
    // whose posting of the date is there is left as it is, and named.
    QList<ExchangeRows> posting;
    QStringList posted;  // the exchanges whose posting of the date is there
    if (left) left->clear();
    for (const ExchangeRows& e : exchanges) {
        const bool margins = r.includeMtm && db::exists(c.db, QStringLiteral("SELECT 1 FROM ") + dayMargins +
                                                                  QStringLiteral(" AND coalesce(m.EXCHANGE, 'NFO') = ?"),
                                                        {r.current, e.exchange});
        const bool reversals = db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3").arg(ledger, reversedRows, e.sql),
                                          reversedArgs + e.args);
        const bool done = db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3").arg(ledger, kFoMarginRows, e.sql),
                                     QVariantList{r.current} + e.args);
        if (done) posted << e.exchange;
        if (!margins && !reversals) continue;
        if (!done) posting.append(e);
        else if (left) *left << e.exchange;
    }
    if (posting.isEmpty() && !posted.isEmpty())
        refuse(QStringLiteral("Margin Already Posted for this Date! (%1)").arg(posted.join(QStringLiteral(", "))));
    if (db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND CLIENTCD IS NULL").arg(marginTable), {r.current}))
        refuse(QStringLiteral("Blank Client Codes Exists!"));
    // The margin rows have no heading rows, so a date without rows may as well be a date on which
    // nobody owes margin: it is posted all the same, the reverse-of date taken back and the day
    // marked, and the run says the date had no rows.
    const bool hasRows = db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ?").arg(marginTable), {r.current});
    if (posting.isEmpty())
        refuseNothingPosted((!r.includeMtm ? QStringLiteral("\"Include MTM Value\" is not ticked")
                             : hasRows     ? QStringLiteral("no margin of %1 belongs to a client of the client master").arg(day)
                                           : QStringLiteral("no margin rows for %1").arg(day)) +
                                QStringLiteral(", and %1 has no margin to take back.").arg(r.reverseOf.toString(QStringLiteral("dd-MM-yyyy"))),
                            r.currentBox);
    if (note) note->clear();
    // Every exchange on the list has something to take back or to post; with no rows at all, the
    // run only takes back.
    if (note && r.includeMtm && !hasRows) *note = noMarginRowsNote(r.current, r.reverseOf, false, true);
    for (const ExchangeRows& e : posting) refuseLocked(r.current, c, e.exchange);

    for (const ExchangeRows& e : posting) {
        // The entries carry the margin date as value date, as every margin posting's do, so the
        // F&O posting of the date finds them.
        if (r.includeMtm)
            db::execute(c.db,
                        pairInsert(c,
                                   QList<LegColumn>{{QStringLiteral("PARTY_CD"), QStringLiteral("a.ACCOUNT"), QStringLiteral("?")},
                                                    {QStringLiteral("WDATE"), QStringLiteral("?::date")},
                                                    {QStringLiteral("TR_DATE"), QStringLiteral("?::date")},
                                                    {QStringLiteral("VALUE_DATE"), QStringLiteral("?::date")},
                                                    {QStringLiteral("CONTROLNO"), c.nextControl()},
                                                    {QStringLiteral("BILLNO"), QStringLiteral("'F&OMarg'")},
                                                    {QStringLiteral("SCRIPCD"), QStringLiteral("'F&OMAR'")},
                                                    {QStringLiteral("TRN_TYPE"), QStringLiteral("'M'")},
                                                    {QStringLiteral("DEBIT"), QStringLiteral("a.AMT"), QStringLiteral("0")},
                                                    {QStringLiteral("CREDIT"), QStringLiteral("0"), QStringLiteral("a.AMT")},
                                                    {QStringLiteral("NARR"), QStringLiteral("'Daily Margin(MG13)'"),
                                                     QStringLiteral("'Margin For:' || coalesce(a.PAR_NAME, '')")},
                                                    {QStringLiteral("ETAX_CLIENT"), QStringLiteral("NULL"), QStringLiteral("a.CLIENTCD")},
                                                    {QStringLiteral("SETTNO"), QStringLiteral("?")},
                                                    {QStringLiteral("SEGMENT"), QStringLiteral("?")}},
                                   QStringLiteral("(SELECT m.CLIENTCD, p.PAR_NAME, coalesce(m.INITMARGIN, 0) + coalesce(m.MTMVALUE, 0) AS AMT, "
                                                  "coalesce((SELECT f.DAILYMARGINACCOUNTCODE FROM %1 f WHERE f.PAR_CODE = m.CLIENTCD "
                                                  "AND coalesce(f.EXCHANGE, 'NFO') = 'NFO'), m.CLIENTCD) AS ACCOUNT "
                                                  "FROM %2 AND coalesce(m.EXCHANGE, 'NFO') = ?) a")
                                       .arg(c.table(QStringLiteral("PARTYMST_FIXES")), dayMargins)),
                        {r.control.trimmed(), r.current, r.reverseOf, r.current, e.letter, e.exchange, c.userId, c.machineIp, r.current,
                         e.exchange});

        // Every entry of the exchange's posting of the reverse-of date, client and control side,
        // offset by one entry.
        db::execute(c.db,
                    QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, VALUE_DATE, CONTROLNO, SETTNO, "
                                   "SEGMENT, %2) SELECT PARTY_CD, ?::date, ?, coalesce(CREDIT, 0), coalesce(DEBIT, 0), 'F&OMarg', 'F&OMAR', 'M', "
                                   "?::date, %3, ?, ?, %4 FROM %1 WHERE %5 AND %6")
                        .arg(ledger, kStampColumns, c.nextControl(), kStampValues, reversedRows, e.sql),
                    QVariantList{r.current, QStringLiteral("Rev Margin For:") + r.reverseOf.toString(QStringLiteral("dd-MM-yyyy")), r.current,
                                 e.letter, e.exchange, c.userId, c.machineIp} +
                        reversedArgs + e.args);
    }

    if (db::execute(c.db, QStringLiteral("UPDATE %1 SET MARGPOST = 'OK' WHERE DDATE = ?").arg(tasks), {r.current}) == 0)
        db::execute(c.db, QStringLiteral("INSERT INTO %1 (DDATE, MARGPOST) VALUES (?, 'OK')").arg(tasks), {r.current});
    tx.commit();
    return RunEnd::Posted;
}

int postExposureMargin(const RunContext& c, const ExposureRequest& r) {
    if (!r.asOn.isValid()) refuse(QStringLiteral("Trade Date is Missing!"), r.dateBox);
    const QString exchange = r.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : r.exchange.trimmed().toUpper();
    const QString client = r.client.trimmed().toUpper();
    const QString margins = c.table(QStringLiteral("FOMARGIN"));

    db::Transaction tx(c.db);
    common::lockDay(c.db, c.owner, exchange, r.asOn, kExposureKind);
    // Every RS13 row of the date and exchange (and client) goes, so clients without open
    // positions any more keep no stale exposure.
    db::execute(c.db, QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND FILETYPE = 'RS13' "
                                     "AND (coalesce(?, '') = '' OR CLIENTCD = ?)")
                          .arg(margins),
                {r.asOn, exchange, client, client});
    // Futures (SLB trades are futures too) count long or short, options only short; each
    // contract is a group of its own, valued at its closing price plus its strike.
    const int rows = db::execute(
        c.db,
        QStringLiteral(
            "INSERT INTO %1 (WDATE, CLIENTCD, ACTUALCODE, MARGIN, MTMVALUE, INITMARGIN, FILETYPE, EXCHANGE) "
            "SELECT ?::date, e.CLIENTCODE, e.CLIENTCODE, e.EXPOSURE * p.FOMARGIN / 100, 0, e.EXPOSURE * p.FOMARGIN / 100, 'RS13', ? "
            "FROM (SELECT CLIENTCODE, sum(abs(QTY) * (PRICE + STRIKE)) AS EXPOSURE FROM ("
            "  SELECT t.CLIENTCODE, t.FUT, sum(t.TRN_QTY) AS QTY, coalesce(d.CLOSPRICE, 0) AS PRICE, coalesce(t.STRIKEPRICE, 0) AS STRIKE "
            "  FROM (SELECT *, (INSTRUMENT_TYPE LIKE 'FUT%' OR INSTRUMENT_TYPE LIKE 'SLB%') AS FUT FROM %2 WHERE EXPIRYDATE >= ? "
            "    AND TRADE_DATE <= ? AND coalesce(EXCHANGE, 'NFO') = ? AND coalesce(TRADESTATUS, '') NOT IN ('BF', 'CF') "
            "    AND (coalesce(?, '') = '' OR CLIENTCODE = ?) AND (INSTRUMENT_TYPE LIKE 'FUT%' OR INSTRUMENT_TYPE LIKE 'SLB%' OR INSTRUMENT_TYPE LIKE 'OPT%')) t "
            "  LEFT JOIN %3 d ON d.CONTNAME = t.SECURITYNAME AND coalesce(d.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) "
            "    AND CASE WHEN t.FUT THEN 'FX' ELSE d.OPTIONTYPE END = CASE WHEN t.FUT THEN 'FX' ELSE t.OPTIONTYPE END "
            "    AND d.WDATE = ? AND coalesce(d.EXCHANGE, 'NFO') = coalesce(t.EXCHANGE, 'NFO') "
            "  GROUP BY t.CLIENTCODE, t.SECURITYNAME, t.FUT, d.CLOSPRICE, t.STRIKEPRICE "
            "  HAVING CASE WHEN t.FUT THEN sum(t.TRN_QTY) <> 0 ELSE sum(t.TRN_QTY) < 0 END) g GROUP BY CLIENTCODE) e "
            "JOIN %4 p ON p.PAR_CODE = e.CLIENTCODE WHERE coalesce(p.FOMARGIN, 0) <> 0")
            .arg(margins, c.table(QStringLiteral("SLBTRNMAST")), c.table(QStringLiteral("FODAILYPRICE")), c.table(QStringLiteral("PARTYMST"))),
        {r.asOn, exchange, r.asOn, r.asOn, exchange, client, client, r.asOn});
    tx.commit();
    return rows;
}

QString checkControlAccount(const RunContext& c, const QString& exchange, const QString& current) {
    const QString e = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
    const QString table = c.table(e == QLatin1String("NFO") ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES"));
    db::Query q(c.db, QStringLiteral("SELECT SECMARGINCONTROLFO FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1").arg(table), {e});
    if (!q.next()) return current;
    const QString code = q.text(0).trimmed();
    return code.isEmpty() ? QStringLiteral("EMARG") : code;
}

QList<CheckRow> marginCheck(const RunContext& c, MarginKind kind, const QString& exchange, const QString& control, const QDate& upTo) {
    const QString e = exchange.trimmed().toUpper();
    const QString letter = e == QLatin1String("NFO") ? QStringLiteral("F") : common::GetExchangeLetter(e);
    QList<CheckRow> out;
    if (letter.isEmpty()) return out;
    // The bill number of the posting that writes the kind on the exchange: the SLB posting's for
    // the SLB letter.
    const QString bill = kind == MarginKind::Additional ? QStringLiteral("F&OADMG")
                         : letter == QLatin1String("T") ? QStringLiteral("SLBMarg")
                                                        : QStringLiteral("F&OMarg");
    db::Query q(c.db,
                QStringLiteral("SELECT TR_DATE, PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FROM %1 WHERE TR_DATE <= ? AND PARTY_CD = ? "
                               "AND SETTNO LIKE ? AND BILLNO = ? GROUP BY TR_DATE, PARTY_CD "
                               "HAVING sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) <> 0 ORDER BY TR_DATE")
                    .arg(c.table(QStringLiteral("PARTYTRN"))),
                {upTo, control.trimmed(), letter + QLatin1Char('%'), bill});
    while (q.next()) out.append(CheckRow{q.date(0), q.text(1), q.text(2)});
    return out;
}

}  // namespace posting::margin
