#include "posting/margin/fo_posting.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/db/db.h"

namespace posting::margin {

namespace {

QString basisOf(const FoRequest& r) {
    const QString margin = r.column == MarginColumn::Span ? QStringLiteral("coalesce(MARGIN, 0)") : QStringLiteral("coalesce(INITMARGIN, 0)");
    switch (r.basis) {
        case Basis::OnlyMtm: return QStringLiteral("coalesce(MTMVALUE, 0)");
        case Basis::OnlySpan: return margin;
        case Basis::MtmAndSpan: break;
    }
    return margin + QStringLiteral(" + coalesce(MTMVALUE, 0)");
}

// The additional-margin rates valid on the margin date, one per client code (ZZZZZZ for every
// other client): the row inserted last wins, a null rate counts as 0.
QString ratesOf(const RunContext& c) {
    return QStringLiteral("(SELECT DISTINCT ON (CLIENTCD) CLIENTCD, coalesce(TAXPER, 0) AS RATE FROM %1 WHERE TAXTYPE = 'ADDMARGIN' "
                          "AND DATEFROM <= ?::date AND DATETO >= ?::date ORDER BY CLIENTCD, ROWKEY DESC)")
        .arg(c.table(QStringLiteral("TAXMASTER")));
}

LegColumn col(const char* name, const QString& first, const QString& second = {}) {
    return LegColumn{QString::fromLatin1(name), first, second};
}

}  // namespace

QDate previousFoMarginDate(const RunContext& c, const QDate& marginDate, const QString& exchange) {
    return db::scalar(c.db, QStringLiteral("SELECT max(WDATE) FROM %1 WHERE WDATE < ? AND coalesce(EXCHANGE, 'NFO') = ?").arg(c.table(QStringLiteral("FOMARGIN"))),
                      {marginDate, exchange.trimmed().toUpper()})
        .toDate();
}

RunEnd postFoMargin(const RunContext& c, const FoRequest& r, const Ask& ask, int* clients) {
    QWidget* const boxes[4] = {r.marginBox, r.revBox, r.postingBox, r.controlBox};
    const QString exchange = r.exchange.trimmed().toUpper();
    const QString letter = checkPostingInputs(c, r.marginDate, r.revDate, r.postingDate, r.control, exchange, boxes);
    // The margin date's posting of the exchange, whoever wrote it.
    const ExchangeRows own(exchange);
    const QString dateRows = kFoMarginRows + QStringLiteral(" AND ") + own.sql;
    const QVariantList dateArgs = QVariantList{r.marginDate} + own.args;
    const QString control = r.control.trimmed();
    const QString ledger = c.table(QStringLiteral("PARTYTRN"));
    const QString margins = c.table(QStringLiteral("FOMARGIN"));
    const QString parties = c.table(QStringLiteral("PARTYMST"));
    const QString marginText = r.marginDate.toString(QStringLiteral("dd-MM-yyyy"));

    db::Transaction tx(c.db);
    common::lockDay(c.db, c.owner, exchange, r.marginDate, kFoKind);
    // Each statement reads a date's or an account's entries by an index; on a ledger of years the
    // planner's cost of them passes JIT's threshold, and compiling would take longer than they do.
    db::LocalSettings::untilTransactionEnds(c.db, {{QStringLiteral("jit"), QStringLiteral("off")}});
    refuseLocked(r.postingDate, c, exchange);
    refuseLockedRows(c, exchange, dateRows, dateArgs);
    // The margin rows have no heading rows, so a date without rows may as well be a date on which
    // nobody owes margin: it is posted all the same, the previous date taken back, and the last
    // question says the date had no rows.
    const bool hasRows = db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND FILETYPE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                                              .arg(margins),
                                    {r.marginDate, r.fileType, exchange});
    if (db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = ? AND FILETYPE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                                        "AND CLIENTCD IS NULL AND ACTUALCODE IS NOT NULL AND ACTUALCODE NOT LIKE 'PRO%'")
                                 .arg(margins),
                   {r.marginDate, r.fileType, exchange}) &&
        !ask(QStringLiteral("Blank Codes Exist. Do You Want to Continue?")))
        return RunEnd::Declined;
    // A daily-margin account is needed by the security value and transfer entries, and by the
    // reversal of the transfers of the previous date.
    const bool needCode = r.dematValue || r.transfer;
    if (db::exists(c.db,
                   QStringLiteral("SELECT 1 FROM %1 p WHERE p.FODAILYMARGINCODE IS NULL AND ((? AND p.PAR_CODE IN (SELECT CLIENTCD FROM %2 "
                                  "WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?)) OR p.PAR_CODE IN (SELECT PARTY_CD FROM %3 WHERE "
                                  "VALUE_DATE = ? AND SCRIPCD = 'F&OMT' AND TRN_TYPE = 'V' AND ETAX_CLIENT IS NULL "
                                  "AND NARR = 'Trf. To Margin A/c' AND %4))")
                       .arg(parties, margins, ledger, own.sql),
                   QVariantList{needCode, r.marginDate, exchange, r.revDate} + own.args))
        throw common::Refusal(QStringLiteral("Message"), kNoDailyMarginCode, ui::Icon::Critical);

    // The exchange's earlier posting of the margin date goes whoever wrote it, the MG13 posting's
    // entries of the exchange too: one margin date, one margin posting per exchange.
    // The rows the run changes: none, and it says so instead of asking whether to keep them.
    const int removed = db::execute(c.db, QStringLiteral("DELETE FROM %1 WHERE ").arg(ledger) + dateRows, dateArgs);
    if (r.deleteOnly) {
        tx.commit();
        return RunEnd::Deleted;
    }

    // Reversals of the previous date: the client legs of its margin (the MG13 posting's too, when
    // that posted the exchange's date), security value and transfer entries, each with a leg of its
    // own on the other side.
    // Each row once: a row that the posting of another date took back already (that date had no
    // margin rows, so the next date proposes this one again) stays as it is.
    const QString reversed = QStringLiteral("(SELECT * FROM %1 s WHERE VALUE_DATE = ? AND %2 AND ETAX_CLIENT IS NULL AND %3 "
                                            "AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.PARTY_CD = s.PARTY_CD AND x.TR_DATE = ?::date "
                                            "AND x.VALUE_DATE <> ?::date AND x.ETAX_CLIENT IS NULL AND x.NARR LIKE %4 || '%' AND %2)) t "
                                            "JOIN %5 p ON p.PAR_CODE = t.PARTY_CD")
                                 .arg(ledger, own.sql, QStringLiteral("%1"), QStringLiteral("%2"), parties);
    // Per kind: the rows reversed, the reversal's narration, the amount moved (the reversed
    // row's debit goes to credit unless `fromCredit`), the other leg's account, bill, kind, type
    // and flag, and whether the other leg names the reversed account.
    struct Reversal {
        const char *rows, *narr;
        bool fromCredit;
        const char *otherAccount, *bill, *scripcd, *type, *flag;
        bool nameOther;
    };
    const Reversal reversals[] = {
        {"SCRIPCD = 'F&OMAR' AND (NARR LIKE 'F&O Daily Margin(%' OR NARR = 'Daily Margin(MG13)')", "'F&O RevDlyMarg of '", false, "?",
         "'F&OMarg'", "'F&OMAR'", "'M'", "NULL", true},
        {"SCRIPCD = 'F&OMT' AND TRN_TYPE = 'M' AND NARR LIKE 'Security Margin Value(%'", "'Rev: SecMarg of '", true, "?", "'F&OSEC'",
         "'F&OMT'", "'M'", "'F'", true},
        {"SCRIPCD = 'F&OMT' AND TRN_TYPE = 'V' AND NARR = 'Trf. To Margin A/c'", "'Rev: Trf. of Margin A/c '", false,
         "p.FODAILYMARGINCODE", "t.BILLNO", "'F&OMT'", "'V'", "'F'", false},
    };
    int reversedRows = 0;
    for (const Reversal& k : reversals) {
        // The previous date's rows of the kind are found by their date; the planner, which cannot
        // tell how many of the date's rows the kind keeps, may guess one and read the accounts once
        // per row it finds: the rows join the accounts by hash instead.
        const db::LocalSettings hashed(c.db, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}});
        const QString amount = k.fromCredit ? QStringLiteral("coalesce(t.CREDIT, 0)") : QStringLiteral("coalesce(t.DEBIT, 0)");
        const QString narr = QLatin1String(k.narr) + QStringLiteral(" || to_char(t.VALUE_DATE, 'DD-MM-YYYY')");
        const bool toControl = QLatin1String(k.otherAccount) == QLatin1String("?");
        reversedRows += db::execute(c.db,
                    pairInsert(c,
                               {col("PARTY_CD", QStringLiteral("t.PARTY_CD"), QLatin1String(k.otherAccount)),
                                col("NARR", narr, k.nameOther && !k.fromCredit ? QStringLiteral("'CLNT:' || coalesce(p.PAR_NAME, '')") : narr),
                                col("DEBIT", k.fromCredit ? amount : QStringLiteral("0"), k.fromCredit ? QStringLiteral("0") : amount),
                                col("CREDIT", k.fromCredit ? QStringLiteral("0") : amount, k.fromCredit ? amount : QStringLiteral("0")),
                                col("BILLNO", QLatin1String(k.bill)), col("SCRIPCD", QLatin1String(k.scripcd)),
                                col("TRN_TYPE", QLatin1String(k.type)), col("TRN_FLAG", QLatin1String(k.flag)),
                                col("ETAX_CLIENT", QStringLiteral("NULL"), k.nameOther ? QStringLiteral("t.PARTY_CD") : QStringLiteral("NULL")),
                                col("WDATE", QStringLiteral("?::date")), col("VALUE_DATE", QStringLiteral("?::date")),
                                col("SETTNO", QStringLiteral("?")), col("SEGMENT", QStringLiteral("?")),
                                col("TR_DATE", QStringLiteral("t.VALUE_DATE"))},
                               reversed.arg(QLatin1String(k.rows), QLatin1String(k.narr))),
                    (toControl ? QVariantList{control} : QVariantList{}) +
                        QVariantList{r.postingDate, r.marginDate, letter, exchange, c.userId, c.machineIp, r.revDate} + own.args +
                        QVariantList{r.revDate, r.marginDate} + own.args);
    }

    // The clients of the date: one control number each, "JV" numbers by place in the list ordered
    // by client code, the amount on the chosen basis raised by the rate, the security value, and
    // for transfers the balance of the daily-margin account up to the margin date before this
    // posting's client entries (the reversals just written are part of it when they are dated on or
    // before the margin date).
    db::execute(c.db, QStringLiteral("CREATE TEMP TABLE fo_margin_clients (PAR_CODE text, ACCOUNT text, PAR_NAME text, AMT numeric, "
                                     "DEMVAL numeric, CTL bigint, N bigint, BASE numeric) ON COMMIT DROP"));
    db::execute(c.db,
                QStringLiteral("INSERT INTO fo_margin_clients SELECT q.*, %2 AS CTL, row_number() OVER (ORDER BY q.PAR_CODE) AS N, 0 AS BASE "
                               "FROM (SELECT p.PAR_CODE, coalesce(p.FODAILYMARGINCODE, p.PAR_CODE) AS ACCOUNT, p.PAR_NAME, "
                               "  s.BASIS + s.BASIS * coalesce(own.RATE, (SELECT RATE FROM %1 z WHERE z.CLIENTCD = 'ZZZZZZ'), 0) / 100 AS AMT, s.DEMVAL "
                               "  FROM %3 p JOIN (SELECT CLIENTCD, sum(%4) AS BASIS, sum(coalesce(DEMVAL, 0)) AS DEMVAL FROM %5 WHERE WDATE = ? "
                               "  AND FILETYPE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND CLIENTCD IS NOT NULL GROUP BY CLIENTCD) s "
                               "  ON s.CLIENTCD = p.PAR_CODE LEFT JOIN %1 own ON own.CLIENTCD = p.PAR_CODE WHERE p.FOMARGINAPPLIED = 'Y') q "
                               "ORDER BY q.PAR_CODE")
                    .arg(ratesOf(c), c.nextControl(), parties, basisOf(r), margins),
                {r.marginDate, r.marginDate, r.marginDate, r.fileType, exchange, r.marginDate, r.marginDate});
    if (r.transfer) {
        // The balances go through a table of their own with its statistics, so the planner joins
        // them to the clients by hash whatever it guesses of the ledger's filters. Each account's
        // entries are summed as its index gives them, one account after the other: a year of
        // entries is neither sorted nor hashed by account to be summed.
        db::execute(c.db, QStringLiteral("CREATE TEMP TABLE fo_margin_balances (PARTY_CD text, BALANCE numeric) ON COMMIT DROP"));
        db::execute(c.db,
                    QStringLiteral("INSERT INTO fo_margin_balances SELECT a.ACCOUNT, (SELECT coalesce(sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)), 0) "
                                   "FROM %1 WHERE PARTY_CD = a.ACCOUNT AND WDATE <= ?::date AND %2) "
                                   "FROM (SELECT DISTINCT ACCOUNT FROM fo_margin_clients) a")
                        .arg(ledger, own.sql),
                    QVariantList{r.marginDate} + own.args);
        db::execute(c.db, QStringLiteral("ANALYZE fo_margin_clients"));
        db::execute(c.db, QStringLiteral("ANALYZE fo_margin_balances"));
        db::execute(c.db, QStringLiteral("UPDATE fo_margin_clients a SET BASE = b.BALANCE FROM fo_margin_balances b WHERE b.PARTY_CD = a.ACCOUNT"));
    }
    if (clients) *clients = db::scalar(c.db, QStringLiteral("SELECT count(*) FROM fo_margin_clients")).toInt();

    const QList<LegColumn> stamp{col("WDATE", QStringLiteral("?::date")), col("VALUE_DATE", QStringLiteral("?::date")),
                                 col("SETTNO", QStringLiteral("?")), col("SEGMENT", QStringLiteral("?")), col("TR_DATE", QStringLiteral("?::date")),
                                 col("CONTROLNO", QStringLiteral("a.CTL"))};
    const QVariantList stampArgs{r.postingDate, r.marginDate, letter, exchange, r.marginDate, c.userId, c.machineIp};
    int changed = removed + reversedRows;
    changed += db::execute(c.db,
                pairInsert(c,
                           QList<LegColumn>{col("PARTY_CD", QStringLiteral("a.ACCOUNT"), QStringLiteral("?")),
                                            col("NARR", QStringLiteral("?"), QStringLiteral("'CLNT:' || coalesce(a.PAR_NAME, '')")),
                                            col("DEBIT", QStringLiteral("a.AMT"), QStringLiteral("0")),
                                            col("CREDIT", QStringLiteral("0"), QStringLiteral("a.AMT")),
                                            col("BILLNO", QStringLiteral("'F&OMarg'")), col("SCRIPCD", QStringLiteral("'F&OMAR'")),
                                            col("TRN_TYPE", QStringLiteral("'M'")),
                                            col("ETAX_CLIENT", QStringLiteral("NULL"), QStringLiteral("a.ACCOUNT"))} +
                               stamp,
                           QStringLiteral("fo_margin_clients a"), QStringLiteral("a.AMT > 0")),
                QVariantList{control, QStringLiteral("F&O Daily Margin(%1)").arg(marginText)} + stampArgs);
    if (r.dematValue)
        changed += db::execute(c.db,
                    pairInsert(c,
                               QList<LegColumn>{col("PARTY_CD", QStringLiteral("a.ACCOUNT"), QStringLiteral("?")),
                                                col("NARR", QStringLiteral("?"), QStringLiteral("'CLNT:' || coalesce(a.PAR_NAME, '')")),
                                                col("DEBIT", QStringLiteral("0"), QStringLiteral("a.DEMVAL")),
                                                col("CREDIT", QStringLiteral("a.DEMVAL"), QStringLiteral("0")),
                                                col("BILLNO", QStringLiteral("'F&OSEC'")), col("SCRIPCD", QStringLiteral("'F&OMT'")),
                                                col("TRN_TYPE", QStringLiteral("'M'")), col("TRN_FLAG", QStringLiteral("'F'")),
                                                col("ETAX_CLIENT", QStringLiteral("NULL"), QStringLiteral("a.ACCOUNT"))} +
                                   stamp,
                               QStringLiteral("fo_margin_clients a"), QStringLiteral("a.DEMVAL <> 0")),
                    QVariantList{control, QStringLiteral("Security Margin Value(%1)").arg(marginText)} + stampArgs);
    if (r.transfer) {
        // Clients in code order on one account: each one's entries move the balance, and a debit
        // balance reached after a client's entries goes to that client. The running balance
        // floored at zero by the transfers gives client k the transfer T(k) - T(k-1), where
        // T(k) = max(0, -(lowest running balance so far)). The balance is the account's up to the
        // margin date: a posting dated later leaves its margin and security value entries out of
        // it, and its transfers still move it, so one debit balance goes to one client.
        const QString delta = r.postingDate > r.marginDate ? QStringLiteral("0")
                              : r.dematValue               ? QStringLiteral("(CASE WHEN AMT > 0 THEN -AMT ELSE 0 END + DEMVAL)")
                                                           : QStringLiteral("(CASE WHEN AMT > 0 THEN -AMT ELSE 0 END)");
        changed += db::execute(c.db,
                    pairInsert(c,
                               QList<LegColumn>{col("PARTY_CD", QStringLiteral("a.PAR_CODE"), QStringLiteral("a.ACCOUNT")),
                                                col("NARR", QStringLiteral("'Trf. To Margin A/c'"), QStringLiteral("'Trf. From Client A/c'")),
                                                col("DEBIT", QStringLiteral("a.TRF"), QStringLiteral("0")),
                                                col("CREDIT", QStringLiteral("0"), QStringLiteral("a.TRF")),
                                                col("BILLNO", QStringLiteral("'JV' || a.N")), col("SCRIPCD", QStringLiteral("'F&OMT'")),
                                                col("TRN_TYPE", QStringLiteral("'V'")), col("TRN_FLAG", QStringLiteral("'F'")),
                                                col("ETAX_CLIENT", QStringLiteral("NULL"), QStringLiteral("a.PAR_CODE"))} +
                                   stamp,
                               QStringLiteral("(SELECT *, TOTAL - coalesce(lag(TOTAL) OVER (PARTITION BY ACCOUNT ORDER BY PAR_CODE), 0) AS TRF FROM "
                                              "(SELECT *, greatest(0, -min(RUNNING) OVER (PARTITION BY ACCOUNT ORDER BY PAR_CODE)) AS TOTAL FROM "
                                              "(SELECT *, BASE + sum(%1) OVER (PARTITION BY ACCOUNT ORDER BY PAR_CODE) AS RUNNING "
                                              "FROM fo_margin_clients) x) y) a")
                                   .arg(delta),
                               QStringLiteral("a.TRF > 0")),
                    stampArgs);
    }

    const QString revText = r.revDate.toString(QStringLiteral("dd-MM-yyyy"));
    if (changed == 0)
        refuseNothingPosted(hasRows ? QStringLiteral("no client of the %1 margin file of %2 of %3 has \"Margin Posting\" Y in the client "
                                                     "master and a margin above 0, and %4 has no margin to take back.")
                                          .arg(r.fileType, exchange, marginText, revText)
                                    : QStringLiteral("no %1 margin rows of %2 for %3, and %4 has no margin to take back.")
                                          .arg(r.fileType, exchange, marginText, revText),
                            r.marginBox);
    if (!ask(completedQuestion(hasRows ? QString() : noMarginRowsNote(r.marginDate, r.revDate, removed > 0, reversedRows > 0))))
        return RunEnd::Declined;
    tx.commit();
    return RunEnd::Posted;
}

}  // namespace posting::margin
