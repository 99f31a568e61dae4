/*
 * Moves the rows of one client code to another and can then delete the old code's master row. The
 * step table drives the work: the same condition builder serves the preview counts, the check for
 * rows left behind, the lock check and the updates, so they agree on which rows are meant. Callers
 * run checkMerge first, because runMerge does not repeat its tests of codes and dates. runMerge
 * then does everything in one transaction, and checks again for leftover rows just before the
 * delete.
 */
#include "masters/client_satellites/client_merge.h"

#include <algorithm>
#include <tuple>

#include "common/day_lock.h"
#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "masters/client_satellites/client_log.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

const common::Session& ses() { return common::session(); }
QString tbl(const QString& name) { return ses().table(name); }

const QString kDate = QStringLiteral("to_date(?, 'DD-MM-YYYY')");

// Tells which of the request's two date ranges limits a step. None means that the step moves all
// rows of the old code even when a date range is set.
enum class Range { None, Financial, Transaction };

// One step of the merge: the table, its code column, the old-code column and the date column;
// the column naming the exchange whose data lock covers a row (none: the company's), and what its
// rows are called.
struct Step {
    // Shown in the error text when the step fails, and also how runMerge recognises the step
    // before which the master row is deleted.
    int number;
    const char* table;
    const char* code;
    const char* oldCode;
    const char* date;
    Range range;
    const char* exchange;
    const char* rows;
};

// The array order is the order of execution. The step numbered 17 has to stay last: the delete
// runs just before it and refuses if a table of another step still carries the old code, which a
// step placed after it would not have cleared yet. PARTYTRN has two steps because two of its
// columns hold a client code.
const Step kSteps[] = {
    {1, "PARTYTRN", "PARTY_CD", "PARTYCD_OLD", "WDATE", Range::Financial, "SEGMENT", "ledger entries"},
    {2, "PARTYTRN", "ETAX_CLIENT", "PARTYCD_OLD", "WDATE", Range::Financial, "SEGMENT", "ledger entries"},
    {8, "VOUFILE", "CLIENTCODE", "CLIENTCODE_OLD", "VOUDATE", Range::Financial, nullptr, "vouchers"},
    {9, "SECURITYDEPOSIT", "CLIENTCD", "CLIENTCD_OLD", "TRXDATE", Range::Financial, nullptr, "deposits"},
    {11, "SLBTRNMAST", "CLIENTCODE", "CLIENTCODE_OLD", "TRADE_DATE", Range::Transaction, "EXCHANGE", "trades"},
    {13, "FOBILL", "CLIENTID", "CLIENTID_OLD", "BDATE", Range::Transaction, "EXCHANGE", "bills"},
    {17, "BANKDETAILS", "CLIENTCODE", "CLIENTCODE_OLD", nullptr, Range::None, nullptr, nullptr},
};
// The delete has no row in kSteps; this number only identifies it in error messages.
constexpr int kDeleteStep = 16;

// The master row's own rows, one per station and per exchange: they go with the old code's master
// row to the new code, which keeps its own where it has one for the key.
struct Satellite {
    const char* table;
    const char* code;
    const char* key;  // of the row alias %1
};
// A null EXCHANGE is the same key as 'NFO'. Both tables are also listed in
// otherClientCodeColumns(), where isSatellite keeps them from counting as rows left behind.
const Satellite kSatellites[] = {
    {"STAXFILE", "CLIENTCD", "%1.STATION"},
    {"PARTYMST_FIXES", "PAR_CODE", "coalesce(%1.EXCHANGE, 'NFO')"},
};

bool isSatellite(const char* table) {
    for (const Satellite& s : kSatellites)
        if (qstrcmp(s.table, table) == 0) return true;
    return false;
}

// The step's condition on the old code and, with a date range, on its date; `inside` false
// gives the rows of the old code outside the range.
QString condition(const Step& s, const MergeRequest& r, QVariantList& args, bool inside = true) {
    // Appends its arguments after those already in the list, so a caller whose statement has
    // earlier placeholders must put their values in first.
    QString where = QStringLiteral("%1 = ?").arg(QLatin1String(s.code));
    args << r.from;
    if (r.dateRange && s.range != Range::None) {
        const bool fin = s.range == Range::Financial;
        // Both ends are included, so equal dates select that one day. A null date makes the
        // comparison null; the coalesce in the negated form turns that into false, so an undated
        // row counts as outside the range and not as neither.
        const QString within = QStringLiteral("%1 >= %2 AND %1 <= %2").arg(QLatin1String(s.date), kDate);
        where += inside ? QStringLiteral(" AND %1").arg(within)
                        : QStringLiteral(" AND NOT coalesce(%1, false)").arg(within);
        args << (fin ? r.finFrom : r.trnFrom) << (fin ? r.finTo : r.trnTo);
    }
    return where;
}

int countWhere(const QString& table, const QString& where, const QVariantList& args) {
    return db::scalar(ses().Con1, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tbl(table), where), args).toInt();
}

// The listed code columns that exist in this company's schema.
QList<CodeColumn> presentColumns(const QList<CodeColumn>& columns) {
    // Counting on a column that the schema lacks would fail the whole check, so such entries are
    // dropped first.
    QList<CodeColumn> out;
    for (const CodeColumn& c : columns)
        if (common::ColumnExists(QLatin1String(c.table), QLatin1String(c.column))) out << c;
    return out;
}

}  // namespace

// Columns the steps do not rewrite. They serve to find rows that would lose their master row; a
// table that gains a client code column belongs here or in kSteps, otherwise a delete would not
// notice its rows.
const QList<CodeColumn>& otherClientCodeColumns() {
    static const QList<CodeColumn> c{
        {"ACGROUP", "CLIENTCD"}, {"BALANCEFILE", "PARTY_CODE"}, {"BRANCHFILE_GROUP", "CLIENTCODE"},
        {"CLIENT_SIGN", "CLIENTID"}, {"COSTOCKTRN", "CLIENTCODE"}, {"CUST_FOCHARGES", "CLIENTCD"},
        {"DELV100", "CLIENTCD"}, {"DEMATLGR", "CLIENTCD"}, {"DEMATLGR", "CLIENTTO"},
        {"DEMATLGR_PLG", "CLIENTCD"}, {"DEMATLGR_PLG", "CLIENTTO"},
        {"DIFFFILE", "CLIENTCD"}, {"FIXBROKMAST", "CLIENTCD"}, {"FOBRANCHFILE", "CLIENTID"},
        {"FOCBILL", "CLIENTID"}, {"FOCPARTYCONT", "PARTY_CD"}, {"FOCTRNMAST", "CLIENTCODE"},
        {"FOMARGIN", "CLIENTCD"}, {"FONSDLTRX", "CLIENTCODE"}, {"FONSDLTRX", "CLIENTID"},
        {"FOPARTYCONT", "PARTY_CD"}, {"FOSCRIPSUM", "CLIENTCD"}, {"FOTRNMAST", "CLIENTCODE"},
        {"FOZTRNMAST", "CLIENTCODE"}, {"FO_CLIENTJDP", "CLIENTCODE"}, {"HOLDINGMST", "CLIENTID"},
        {"HOLDINGMST_CDSL", "CLIENTID"}, {"MARGINTABLE", "CLIENTCODE"}, {"MARGIN_MG02", "CLIENTCD"},
        {"MARGIN_MG02_MCX", "CLIENTCD"}, {"NSDLTRX_CDSL", "CLIENTID"}, {"NSE_TR_FORMAT", "CLIENTCD"},
        {"PARTYCONT", "PARTY_CD"}, {"PARTYCONT_CUST", "PARTY_CD"}, {"PARTYCOUNT", "PARTYCODE"},
        {"PARTYMST_FIXES", "PAR_CODE"}, {"PARTYTRN", "CLIENTCODE"}, {"PARTYTRN", "CLIENTID"},
        {"POSITION", "CLIENTCD"}, {"POSITION_PS04", "CLIENTCD"}, {"RMKDETAIL", "CLIENTCD"},
        {"SCAN", "CLIENTCODE"}, {"SCHEMEMST", "CLIENTCD"}, {"SLBTRNMAST_SUMM", "CLIENTCODE"},
        {"SLB_BSE02", "CLIENTCD"}, {"SLB_MG02", "CLIENTCD"}, {"SOTD_POSITION", "CLIENTCODE"},
        {"SPAN_NEW", "CLIENTCODE"}, {"STAXFILE", "CLIENTCD"}, {"STTFILEBFO", "CLIENTCODE"},
        {"STTFILEBSE", "CLIENTCODE"}, {"STTFILECAP", "CLIENTCODE"}, {"STTFILEFO", "CLIENTCODE"},
        {"STTFILEFOC", "CLIENTCODE"}, {"SUBCLIENT", "CLIENTCD"}, {"SUBCLIENTFO", "CLIENTCD"},
        {"SYMBOLMARGIN", "CLIENTCD"}, {"TAXMASTER", "CLIENTCD"}, {"TRFO", "CLIENTCODE"},
        {"TRFOSLB", "CLIENTCODE"}, {"TRFO_CTON", "CLIENTCODE"},
    };
    return c;
}

MergeError::MergeError(const QString& text, int step) : std::runtime_error(text.toStdString()), step_(step) {}

// The step is appended to the text: a failure with the text "x" in step 11 reads "x: Line No->
// 11".
QString MergeError::message() const { return QString::fromStdString(what()) + QStringLiteral(": Line No-> ") + QString::number(step_); }

std::optional<MergeFault> checkMerge(const MergeRequest& r) {
    if (!common::PartyExists(r.from)) return MergeFault{QStringLiteral("Invalid Client Code!"), MergeBox::From};
    if (!common::PartyExists(r.to)) return MergeFault{QStringLiteral("Invalid Client Code!"), MergeBox::To};
    if (r.from == r.to) return MergeFault{QStringLiteral("Client From and Client To must differ!"), MergeBox::To};
    if (r.dateRange) {
        if (r.trnFrom.isEmpty() || r.trnTo.isEmpty())
            return MergeFault{QStringLiteral("Transaction Date is Missing!"), r.trnFrom.isEmpty() ? MergeBox::TrnFrom : MergeBox::TrnTo};
        // Compares converted dates, because the typed form starts with the day: as text, 05-02
        // would sort before 28-01 of the same year. Equal dates pass.
        if (common::ToDbDate(r.trnFrom) > common::ToDbDate(r.trnTo))
            return MergeFault{QStringLiteral("Invalid Transaction Date Range!"), MergeBox::TrnFrom};
        if (r.finFrom.isEmpty() || r.finTo.isEmpty())
            return MergeFault{QStringLiteral("Transaction Date is Missing!"), r.finTo.isEmpty() ? MergeBox::FinTo : MergeBox::FinFrom};
        if (common::ToDbDate(r.finFrom) > common::ToDbDate(r.finTo))
            return MergeFault{QStringLiteral("Invalid Financial Date Range!"), MergeBox::FinFrom};
    }
    // Comes last because it counts rows in many tables, and needs the dates already checked since
    // they decide which rows stay behind.
    if (r.deleteOld) {
        const QList<TableCount> left = rowsLeftBehind(r);
        if (!left.isEmpty()) {
            QStringList lines;
            for (const TableCount& t : left) lines << QStringLiteral("%1: %2").arg(t.table).arg(t.rows);
            return MergeFault{QStringLiteral("%1 cannot be deleted from the master: these rows would still carry it after the "
                                             "merge.\n%2\nUntick \"Delete Previous Client Code from Master\" or merge them first.")
                                  .arg(r.from, lines.join(QLatin1Char('\n'))),
                              MergeBox::DeleteOld};
        }
    }
    return std::nullopt;
}

QList<TableCount> mergeCounts(const MergeRequest& r) {
    QList<TableCount> out;
    for (const Step& s : kSteps) {
        QVariantList args;
        const QString where = condition(s, r, args);
        // One entry per step, not per table: PARTYTRN appears twice, and a row with the old code
        // in both columns is counted in both.
        out << TableCount{QLatin1String(s.table), countWhere(QLatin1String(s.table), where, args)};
    }
    return out;
}

QList<TableCount> rowsLeftBehind(const MergeRequest& r) {
    QList<TableCount> out;
    // Sums the counts under one entry per table and leaves out zeros. Three DEMATLGR rows found by
    // CLIENTCD and two by CLIENTTO show as 5; a row that matches in both columns counts twice.
    const auto add = [&](const QString& table, int rows) {
        if (rows == 0) return;
        for (TableCount& t : out)
            if (t.table == table) {
                t.rows += rows;
                return;
            }
        out << TableCount{table, rows};
    };
    // Without a date range the steps move every row of the old code, so only a range can leave
    // some of theirs behind.
    if (r.dateRange)
        for (const Step& s : kSteps) {
            if (s.range == Range::None) continue;
            QVariantList args;
            const QString where = condition(s, r, args, false);
            add(QLatin1String(s.table), countWhere(QLatin1String(s.table), where, args));
        }
    // The cast to text lets a code column of another type be compared with the bound code.
    for (const CodeColumn& c : presentColumns(otherClientCodeColumns()))
        if (!isSatellite(c.table))
            add(QLatin1String(c.table), countWhere(QLatin1String(c.table), QStringLiteral("CAST(%1 AS text) = ?").arg(QLatin1String(c.column)), {r.from}));
    return out;
}

namespace {

// The master row's station and exchange rows move to the new code; where the new code has a row
// of that station or exchange, the old code's row goes.
void moveSatellites(const MergeRequest& r) {
    const auto& con = ses().Con1;
    for (const Satellite& s : kSatellites) {
        if (!common::TableExists(QLatin1String(s.table))) continue;
        const QString table = tbl(QLatin1String(s.table));
        const QString code = QLatin1String(s.code), key = QLatin1String(s.key);
        // The delete must precede the update, or the new code would end up with two rows for one
        // key. Say the old code has a row with a null exchange and one for another exchange, and
        // the new code has only 'NFO': the null row matches 'NFO' and goes, the other one moves.
        // IS NOT DISTINCT FROM also matches two null stations.
        db::execute(con,
                    QStringLiteral("DELETE FROM %1 o WHERE o.%2 = ? AND EXISTS (SELECT 1 FROM %1 n WHERE n.%2 = ? AND %3 IS NOT DISTINCT FROM %4)")
                        .arg(table, code, key.arg(QLatin1Char('n')), key.arg(QLatin1Char('o'))),
                    {r.from, r.to});
        db::execute(con, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, code), {r.to, r.from});
    }
}

}  // namespace

namespace {

// Every dated row the merge rewrites must be free of the data lock of its exchange (the company's
// for vouchers and deposits): the earliest day of each step and exchange decides, and the refusal
// names it. The days of the trades and bills are then held under the day lock until the merge
// commits.
void lockRewrittenDays(const MergeRequest& r) {
    const auto& con = ses().Con1;
    const QString userId = ses().LoginUserId;
    for (const Step& s : kSteps) {
        if (!s.date) continue;
        QVariantList args;
        const QString where = condition(s, r, args);
        // A row without an exchange, and a step without an exchange column, are both tested
        // against the lock of 'NFO'.
        const QString exchange = s.exchange ? QStringLiteral("coalesce(nullif(%1, ''), 'NFO')").arg(QLatin1String(s.exchange))
                                            : QStringLiteral("'NFO'");
        db::Query q(con,
                    QStringLiteral("SELECT %1, min(%2) FROM %3 WHERE %4 AND %2 IS NOT NULL GROUP BY 1 ORDER BY 2, 1")
                        .arg(exchange, QLatin1String(s.date), tbl(QLatin1String(s.table)), where),
                    args);
        // The rows come earliest day first, so the refusal names the earliest locked day of the
        // first step that has one.
        while (q.next()) {
            const QDate first = q.date(1);
            if (!common::IsDateLocked(first, userId, q.text(0))) continue;
            const QString rows = s.exchange ? QStringLiteral("%1 %2").arg(q.text(0), QLatin1String(s.rows)) : QLatin1String(s.rows);
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("%1\nThe merge rewrites the %2 of %3.")
                                      .arg(common::kDateLockedText, rows, first.toString(QStringLiteral("dd-MM-yyyy"))),
                                  ui::Icon::Critical);
        }
    }
    // Collected over both transaction steps before any day is locked, so that a day found in
    // trades and in bills is taken once and the order below covers them all.
    QList<std::pair<QString, QDate>> days;
    for (const Step& s : kSteps) {
        if (s.range != Range::Transaction) continue;
        QVariantList args;
        const QString where = condition(s, r, args);
        db::Query q(con,
                    QStringLiteral("SELECT DISTINCT coalesce(nullif(EXCHANGE, ''), 'NFO'), %1 FROM %2 WHERE %3 AND %1 IS NOT NULL")
                        .arg(QLatin1String(s.date), tbl(QLatin1String(s.table)), where),
                    args);
        while (q.next())
            if (const std::pair<QString, QDate> day{q.text(0), q.value(1).toDate()}; !days.contains(day)) days << day;
    }
    // One fixed order, by day and then by exchange, keeps two merges that need the same days from
    // each holding one and waiting for the other.
    std::sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    for (const auto& [exchange, day] : std::as_const(days)) common::lockDay(con, ses().user, exchange, day);
}

}  // namespace

void runMerge(const MergeRequest& r) {
    const auto& con = ses().Con1;
    // Follows the work so that the handlers below can name the failing step; 0 means that the
    // failure came before the first update.
    int step = 0;
    try {
        db::Transaction tx(con);
        // Must run before the updates: it finds the days through the old code, which the steps
        // replace.
        lockRewrittenDays(r);
        for (const Step& s : kSteps) {
            if (s.number == 17 && r.deleteOld) {
                step = kDeleteStep;
                moveSatellites(r);
                // Nothing may still carry the old code once its master row goes.
                MergeRequest after = r;
                // The steps' tables are checked in full by the loop below, so rowsLeftBehind needs
                // to look only at the other columns.
                after.dateRange = false;
                // Ignores the date range on purpose: rows outside it were not moved and would lose
                // their master row. Step 17 is exempt because its update comes right after the
                // delete and takes all its rows.
                for (const Step& moved : kSteps)
                    if (countWhere(QLatin1String(moved.table), QStringLiteral("%1 = ?").arg(QLatin1String(moved.code)), {r.from}) > 0 &&
                        moved.number != 17)
                        throw MergeError(QStringLiteral("Rows of %1 still carry %2").arg(QLatin1String(moved.table), r.from), step);
                if (!rowsLeftBehind(after).isEmpty())
                    throw MergeError(QStringLiteral("Rows of other tables still carry %1").arg(r.from), step);
                // Has to come before the DELETE, since the log row is copied from the master row.
                logClientRow(r.from, QStringLiteral("DELETED"));
                db::execute(con, QStringLiteral("DELETE FROM %1 WHERE PAR_CODE = ?").arg(tbl(QStringLiteral("PARTYMST"))), {r.from});
            }
            step = s.number;
            // The values follow the placeholders: new code, old code for the old-code column, then
            // what condition() adds. With a date range that makes five: to, from, from, first day,
            // last day.
            QVariantList args{r.to, r.from};
            const QString where = condition(s, r, args);
            db::execute(con,
                        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4")
                            .arg(tbl(QLatin1String(s.table)), QLatin1String(s.code), QLatin1String(s.oldCode), where),
                        args);
        }
        tx.commit();
    } catch (const MergeError&) {
        throw;
    } catch (const common::Refusal&) {
        // A refusal, such as the one for a locked day, reaches the caller as it is and is not
        // turned into a merge error with a step number.
        throw;
    } catch (const db::DbError& e) {
        // Prefers the server's own message and falls back on what() when there is none.
        throw MergeError(e.serverText().isEmpty() ? QString::fromUtf8(e.what()) : e.serverText(), step);
    } catch (const std::exception& e) {
        throw MergeError(QString::fromUtf8(e.what()), step);
    }
}

}  // namespace satellites
