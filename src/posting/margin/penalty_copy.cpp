#include "posting/margin/penalty_copy.h"

#include <QFileInfo>
#include <QStringList>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace posting::margin {

namespace {

[[noreturn]] void refuseWarning(const QString& text, QWidget* focus) {
    throw common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Warning, focus);
}

struct Record {
    QString ddmm, client, amount;
};

// The records of the file after its header line: a blank or short line, a date that is not one
// or an amount that is not wholly a number refuses the file, naming the line.
QList<Record> readPenaltyFile(const PenaltyRequest& r) {
    const QStringList lines = files::readAnsiLines(r.file);
    QList<Record> out;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (i == lines.size() - 1 && line.isEmpty()) break;  // the end of the last line
        const QStringList f = line.split(QLatin1Char(','));
        QDate day;
        QString amount;
        if (f.size() < 4) refuse(QStringLiteral("Line %1 has fewer than 4 fields.").arg(i + 1), r.fileBox);
        if (!common::readDateText(f[0], &day)) refuse(QStringLiteral("Line %1: the date \"%2\" is not a date.").arg(i + 1).arg(f[0]), r.fileBox);
        if (!common::readNumber(f[3], &amount))
            refuse(QStringLiteral("Line %1: the amount \"%2\" is not a number.").arg(i + 1).arg(f[3]), r.fileBox);
        if (out.isEmpty() && day != r.tradeDate) refuse(QStringLiteral("File Does not Belong to Give Date!"), r.fileBox);
        out.append(Record{day.toString(QStringLiteral("ddMM")), f[1], amount});
    }
    if (out.isEmpty()) refuse(QStringLiteral("The file holds no penalty record."), r.fileBox);
    return out;
}

}  // namespace

int postPenalties(const RunContext& c, const PenaltyRequest& r) {
    if (!r.tradeDate.isValid()) refuseWarning(QStringLiteral("Enter the Margin Date"), r.tradeBox);
    if (!r.postingDate.isValid()) refuseWarning(QStringLiteral("Enter the Posting Date"), r.postingBox);
    if (r.file.trimmed().isEmpty() || !QFileInfo(r.file).isFile())
        refuse(QStringLiteral("File doesn't exist"), r.fileBox, QStringLiteral("Information"));
    const QList<Record> records = readPenaltyFile(r);
    const QString control =
        db::scalar(c.db, QStringLiteral("SELECT SHORTCONTROLCD FROM %1 LIMIT 1").arg(c.table(QStringLiteral("PARA")))).toString().trimmed();
    if (!r.deleteOnly && control.isEmpty()) refuseWarning(QStringLiteral("Penality Control Code Not defined"), nullptr);
    const QString nfo = QStringLiteral("NFO");
    const QString own = QStringLiteral("SCRIPCD = 'PEN' AND TRN_TYPE = 'P' AND VALUE_DATE = ?");

    db::Transaction tx(c.db);
    common::lockDay(c.db, c.owner, nfo, r.tradeDate, kPenaltyKind);
    refuseLocked(r.postingDate, c, nfo);
    refuseLockedRows(c, nfo, own, {r.tradeDate});
    db::execute(c.db, QStringLiteral("DELETE FROM %1 WHERE ").arg(c.table(QStringLiteral("PARTYTRN"))) + own, {r.tradeDate});
    if (r.deleteOnly) {
        tx.commit();
        return 0;
    }
    db::execute(c.db, QStringLiteral("CREATE TEMP TABLE penalty_records (LINE integer, DDMM text, CLIENT text, AMOUNT numeric) ON COMMIT DROP"));
    int n = 0;
    db::copyIn(c.db, QStringLiteral("penalty_records"), {QStringLiteral("LINE"), QStringLiteral("DDMM"), QStringLiteral("CLIENT"), QStringLiteral("AMOUNT")},
               [&](QStringList& row) {
                   if (n == records.size()) return false;
                   const Record& rec = records[n++];
                   row = {QString::number(n), rec.ddmm, rec.client, rec.amount};
                   return true;
               });
    // One control number per record; a short name several clients share posts a pair for each.
    const int written = db::execute(c.db,
                pairInsert(c,
                           QList<LegColumn>{{QStringLiteral("PARTY_CD"), QStringLiteral("p.PAR_CODE"), QStringLiteral("?")},
                                            {QStringLiteral("WDATE"), QStringLiteral("?::date")},
                                            {QStringLiteral("NARR"), QStringLiteral("?"),
                                             QStringLiteral("'CLNT: ' || p.PAR_CODE || '-' || coalesce(p.PAR_NAME, '')")},
                                            {QStringLiteral("DEBIT"), QStringLiteral("abs(k.AMOUNT)"), QStringLiteral("0")},
                                            {QStringLiteral("CREDIT"), QStringLiteral("0"), QStringLiteral("abs(k.AMOUNT)")},
                                            {QStringLiteral("BILLNO"), QStringLiteral("'PEN/' || p.PAR_CODE || '-' || k.DDMM")},
                                            {QStringLiteral("SCRIPCD"), QStringLiteral("'PEN'")},
                                            {QStringLiteral("TRN_TYPE"), QStringLiteral("'P'")},
                                            {QStringLiteral("VALUE_DATE"), QStringLiteral("?::date")},
                                            {QStringLiteral("SETTNO"), QStringLiteral("'F'")},
                                            {QStringLiteral("ETAX_CLIENT"), QStringLiteral("NULL"), QStringLiteral("p.PAR_CODE")},
                                            {QStringLiteral("CONTROLNO"), QStringLiteral("k.CTL")}},
                           QStringLiteral("(WITH x AS MATERIALIZED (SELECT *, %1 AS CTL FROM penalty_records) SELECT * FROM x) k "
                                          "JOIN %2 p ON %3 = k.CLIENT")
                               .arg(c.nextControl(), c.table(QStringLiteral("PARTYMST")),
                                    r.shortName ? QStringLiteral("p.SHORTNM") : QStringLiteral("p.PAR_CODE"))),
                {control, r.postingDate,
                 QStringLiteral("PENALITY FOR F&O SHORTFALL(%1)").arg(r.tradeDate.toString(QStringLiteral("dd-MM-yyyy"))), r.tradeDate,
                 c.userId, c.machineIp});
    // Records of clients the master lacks are skipped; a file of nothing else posts nothing, and
    // says so instead of reporting a posting (the earlier entries of the date stay).
    if (written == 0)
        refuse(QStringLiteral("No record of the file names a client by its %1: nothing was posted.")
                   .arg(r.shortName ? QStringLiteral("short name") : QStringLiteral("code")),
               r.fileBox);
    tx.commit();
    return records.size();
}

int copyMarginRows(const RunContext& c, const CopyRequest& r) {
    if (!r.from.isValid()) refuse(QStringLiteral("Margin Date is Missing!"), r.fromBox, QStringLiteral("Message"));
    if (!r.to.isValid()) refuse(QStringLiteral("Copy Margin Date is Missing!"), r.toBox, QStringLiteral("Message"));
    const QString exchange = r.exchange.trimmed().toUpper();
    const QString rows = c.table(QStringLiteral("SLB_MG02"));
    db::Transaction tx(c.db);
    common::lockDay(c.db, c.owner, exchange, r.to, kCopyKind);
    if (!db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE HDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?").arg(c.table(QStringLiteral("HOLIDAY"))),
                    {r.to, exchange}))
        refuse(QStringLiteral("Copy Margin Date Not Found in Holiday Master!"), r.toBox);
    if (r.from.daysTo(r.to) <= 0) refuse(QStringLiteral("Copy Margin Date is less or equal to Margin Date!"), r.toBox);
    if (db::exists(c.db, QStringLiteral("SELECT 1 FROM %1 WHERE MARGIN_DATE = ?").arg(rows), {r.to}))
        refuse(QStringLiteral("Margin Entry Already Exists in Copy Margin Date !"), r.toBox);
    // Every column as it stands but the date.
    QStringList columns;
    db::Query q(c.db, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = lower(?) AND table_name = 'slb_mg02' "
                                     "AND upper(column_name) <> 'MARGIN_DATE' AND is_identity = 'NO' AND is_generated = 'NEVER' ORDER BY ordinal_position"),
                {c.owner});
    while (q.next()) columns << db::quoteIdent(q.text(0));
    const QString list = columns.join(QStringLiteral(", "));
    const int n = db::execute(c.db, QStringLiteral("INSERT INTO %1 (MARGIN_DATE, %2) SELECT ?::date, %2 FROM %1 WHERE MARGIN_DATE = ?").arg(rows, list),
                              {r.to, r.from});
    tx.commit();
    return n;
}

}  // namespace posting::margin
