/*
 * Reads, saves and deletes the slabs in FOBROKSLAB and keeps a copy of each change in
 * FOBROKSLAB_LOG. A Family picks out the rows that belong together and a Range one slab among
 * them; familyRows and slabRows turn these into the condition shared by reading, updating, logging
 * and deleting. saveSlab checks the entry and the rights before it opens a transaction, then
 * changes a slab in place, adds a first one, or closes the latest range and opens a new one behind
 * it. Statements remembers the last statement run, so a failed save can record it.
 */
#include "masters/brokerage/brokerage_slabs.h"

#include "common/refusal.h"
#include "common/rights_flags.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "security/rights/menu_rights.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
QString t(const char* table) { return ses().table(QLatin1String(table)); }

common::Refusal validate(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); }
common::Refusal notLatest() {
    return common::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected"), ui::Icon::Critical);
}

// The rows of a family (and, with dates, of one slab) as a condition with its values.
struct Where {
    // Holds one placeholder for each value in args, in the same order; whatever adds to one must
    // add to the other.
    QString sql;
    QVariantList args;
};

// The older form is tied to kAllType and NFO and ignores the symbol. A row without an exchange
// counts as NFO. With everyKind the brokerage kind is left out, which isLatestRange needs to look
// across the whole family.
Where familyRows(const Family& f, bool everyKind = false) {
    Where w{QStringLiteral("SLB_CLIENTCD = ? AND SLB_CONTRACT = ? AND coalesce(EXCHANGE, 'NFO') = ?"),
            {f.client, f.olderForm ? kAllType : f.contract, f.olderForm ? QStringLiteral("NFO") : f.exchange}};
    if (!f.olderForm) {
        // An empty symbol is bound as null: the slab of every symbol.
        w.sql += QStringLiteral(" AND SLB_SYMBOL IS NOT DISTINCT FROM ?");
        // IS NOT DISTINCT FROM matches null with null; a plain = would never find the rows stored
        // without a symbol.
        w.args << f.symbol.trimmed();
    }
    if (!everyKind) {
        w.sql += QStringLiteral(" AND SLB_BROKTYPE = ?");
        w.args << f.kind;
    }
    return w;
}

Where slabRows(const Family& f, const Range& r) {
    Where w = familyRows(f);
    w.sql += QStringLiteral(" AND SLBFROM = ? AND SLBTO = ?");
    w.args << r.from << r.to;
    return w;
}

// Copies slab rows into the log as they stand (or with the to-date given), with the audit columns.
// Every slab column goes with them, so a deleted symbol slab still shows its symbol.
void logCopy(Statements& st, const Where& rows, const QString& status, const QDate& newTo = {}) {
    const QString slabColumns = QStringLiteral(
        "SLBFROM, SLBTO, SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, FIXEDBROK, FIXMIN, FUTMIN, LOTMIN, OPTIONEXPIRY, "
        "FIXEDBROKSALE, SLB_SYMBOL, SLB_SIDEFLAG, BROKTYPE, EXCHANGE");
    // The values follow the placeholders from left to right: to-date, status, user, address, then
    // those of the condition. Without a new to-date a null of date type is bound, and coalesce
    // keeps the row's own SLBTO.
    QVariantList args{newTo.isValid() ? QVariant(newTo) : QVariant(QMetaType(QMetaType::QDate)), status,
                      ses().LoginUserId.toUpper(), ses().MachineIp};
    args += rows.args;
    // The two column lists are paired by position, so a new slab column has to go into both at the
    // same place. The values are copied from the table itself, which means the rows must exist
    // when this runs.
    st.exec(QStringLiteral("INSERT INTO %1 (%2, STATUS, LOGIN_USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                           "SELECT SLBFROM, coalesce(CAST(? AS date), SLBTO), SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, "
                           "FIXEDBROK, FIXMIN, FUTMIN, LOTMIN, OPTIONEXPIRY, FIXEDBROKSALE, SLB_SYMBOL, SLB_SIDEFLAG, "
                           "coalesce(BROKTYPE, 'Value'), EXCHANGE, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ? "
                           "FROM %3 WHERE %4")
                .arg(t("FOBROKSLAB_LOG"), slabColumns, t("FOBROKSLAB"), rows.sql),
            args);
}

// An empty box stores the given default; a box with text goes to the server as typed, which
// refuses a text that is no number.
QVariant boxValue(const QString& box, const QVariant& whenEmpty) {
    const QString v = box.trimmed();
    return v.isEmpty() ? whenEmpty : QVariant(v);
}
// Both defaults have the string type, like the typed text that boxValue returns, so a number
// reaches the server as text either way.
const QVariant kZero = QStringLiteral("0");
const QVariant kNullNumber = QVariant(QMetaType(QMetaType::QString));

// Inserts the slab of the entry on the range and logs it from the stored row.
void insertSlab(Statements& st, const SlabEntry& e, const Range& r, const QString& status) {
    const Family& f = e.family;
    // Only the kind "SD" stores a side; other kinds get null there.
    const QVariant side = f.kind == QLatin1String("SD") ? QVariant(e.sideCode) : kNullNumber;
    const QVariant none = kNullNumber;
    // Same order as the column list below. The one minimum box fills both FIXMIN and FUTMIN. The
    // older form leaves the lot minimum, the symbol and the basis null, and a null basis is read
    // back as "Value".
    const QVariantList args{f.client, r.from, r.to, f.kind, e.fixed.trimmed(), boxValue(e.min, kZero),
                            boxValue(e.min, kZero), f.olderForm ? none : boxValue(e.lotMin, kZero), side,
                            boxValue(e.optionExpiry, kNullNumber), f.olderForm ? kAllType : f.contract,
                            boxValue(e.sale, kZero), f.olderForm ? none : QVariant(f.symbol.trimmed()),
                            f.olderForm ? none : QVariant(e.basis), f.olderForm ? QStringLiteral("NFO") : f.exchange};
    // RETURNING ROWID identifies the new row, so the log copies exactly that row, with the numbers
    // as the server stored them.
    const QVariant id = st.scalar(
        QStringLiteral("INSERT INTO %1 (SLB_CLIENTCD, SLBFROM, SLBTO, SLB_BROKTYPE, FIXEDBROK, FIXMIN, FUTMIN, LOTMIN, "
                       "SLB_SIDEFLAG, OPTIONEXPIRY, SLB_CONTRACT, FIXEDBROKSALE, SLB_SYMBOL, BROKTYPE, EXCHANGE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ROWID")
            .arg(t("FOBROKSLAB")),
        args);
    logCopy(st, {QStringLiteral("ROWID = ?"), {id}}, status);
}

// Changes the rates of the slab's rows in place (every side), then logs a copy of each.
int updateSlab(Statements& st, const SlabEntry& e, const Where& rows) {
    QString set = QStringLiteral("FIXEDBROK = ?, FIXMIN = ?, FUTMIN = ?, FIXEDBROKSALE = ?, OPTIONEXPIRY = ?");
    QVariantList args{e.fixed.trimmed(), boxValue(e.min, kZero), boxValue(e.min, kZero), boxValue(e.sale, kZero),
                      boxValue(e.optionExpiry, kZero)};
    // The older form has no lot minimum or basis, so an update from it leaves those two columns of
    // the row alone.
    if (!e.family.olderForm) {
        set += QStringLiteral(", LOTMIN = ?, BROKTYPE = ?");
        args << boxValue(e.lotMin, kZero) << e.basis;
    }
    if (!e.sideCode.isEmpty()) {
        set += QStringLiteral(", SLB_SIDEFLAG = ?");
        args << e.sideCode;
    }
    // The SET values come before those of the condition, as their placeholders do in the
    // statement. A result of 0 tells saveSlab that the slab does not exist yet.
    const int n = st.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t("FOBROKSLAB"), set, rows.sql), args + rows.args);
    // Logged after the change, so the copy shows the new rates. The same condition still finds the
    // rows, because none of the updated columns is part of it.
    if (n > 0) logCopy(st, rows, QStringLiteral("UPDATE"));
    return n;
}

common::Refusal invalidDate() { return validate(QStringLiteral("Invalid Date Entered!")); }

// The new from-date of a save that opens a new range, checked; invalid when the range is saved in place.
QDate checkedNewFrom(const SlabEntry& e, const Range& selected) {
    // Both boxes empty means saving in place, reported as an invalid date. Otherwise the end must
    // be kOpenEnd and the start must lie after the selected start: for a range from 01-04-2023 the
    // first accepted day is 02-04-2023.
    const QString from = e.newFrom.trimmed(), to = e.newTo.trimmed();
    if (from.isEmpty() && to.isEmpty()) return {};
    // One box alone, a text that is no date, or a day not after the selected range's start would
    // write an empty date or break the chain of ranges.
    const QDate newFrom = common::dateOf(from);
    if (from.isEmpty() || to.isEmpty() || !newFrom.isValid() || common::dateOf(to) != common::dateOf(kOpenEnd) ||
        newFrom <= selected.from)
        throw invalidDate();
    // The new range is opened only behind the latest one, whatever was chosen since the button.
    if (!isLatestRange(e.family, selected.to)) throw notLatest();
    return newFrom;
}

}  // namespace

QString basisMeaningText(const QString& basis) {
    // An empty basis is stored as none, which the calculation reads as "Value".
    return basis.isEmpty() || basis == QLatin1String("Value") ? QStringLiteral("Fixed Brok: % of the price; Fix Min: Rs. per unit")
                                           : QStringLiteral("Fixed Brok: % of the price; Fix Min: Rs. per lot");
}

// The text form of a range, used as the list entry and handed back to parseRange; the two must
// keep the same layout.
QString rangeEntry(const QDate& from, const QDate& to) {
    return common::dateText(from) + QLatin1Char('-') + common::dateText(to);
}

// Expects two dates of 10 characters around a dash, 21 in all: in "01-04-2023-31-03-2024" the
// separator is at index 10 and the second date starts at 11. Other layouts give an empty range,
// and a day that does not exist gives an invalid date, so callers test isValid().
Range parseRange(const QString& entry) {
    const QString e = entry.trimmed();
    if (e.size() != 21 || e.at(10) != QLatin1Char('-')) return {};
    const auto day = [](const QString& text) { return QDate::fromString(text, QStringLiteral("dd-MM-yyyy")); };
    return {day(e.left(10)), day(e.mid(11, 10))};
}

// Oldest range first, so the last entry is the newest. A family without slabs gets kFirstRange,
// which gives saveSlab a range to put the first slab on.
QStringList rangeEntries(const Family& f) {
    const Where w = familyRows(f);
    QStringList entries;
    db::Query q(ses().Con1, QStringLiteral("SELECT SLBFROM, SLBTO FROM %1 WHERE %2 ORDER BY SLBFROM, SLBTO").arg(t("FOBROKSLAB"), w.sql),
                w.args);
    while (q.next()) entries << rangeEntry(q.date(0), q.date(1));
    if (entries.isEmpty()) entries << kFirstRange;
    return entries;
}

// Compares with the highest end date over all kinds of the family, so a range that is the last of
// its own kind is still refused when another kind runs longer. A family with no slabs counts as
// latest.
bool isLatestRange(const Family& f, const QDate& to) {
    const Where w = familyRows(f, true);
    const QVariant latest =
        db::scalar(ses().Con1, QStringLiteral("SELECT max(SLBTO) FROM %1 WHERE %2").arg(t("FOBROKSLAB"), w.sql), w.args);
    return latest.isNull() || !latest.toDate().isValid() || latest.toDate() == to;
}

// For the kind "SD" the rates are taken from the row of side 'B'. If several rows match, the
// lowest ROWID wins; if none does, found is left as Rates sets it by default.
Rates slabRates(const Family& f, const Range& r) {
    Where w = slabRows(f, r);
    if (f.kind == QLatin1String("SD")) w.sql += QStringLiteral(" AND SLB_SIDEFLAG = 'B'");
    db::Query q(ses().Con1,
                QStringLiteral("SELECT FIXEDBROK, FIXEDBROKSALE, FIXMIN, LOTMIN, OPTIONEXPIRY, coalesce(BROKTYPE, 'Value') "
                               "FROM %1 WHERE %2 ORDER BY ROWID LIMIT 1")
                    .arg(t("FOBROKSLAB"), w.sql),
                w.args);
    Rates rates;
    if (!q.next()) return rates;
    rates.found = true;
    rates.fixed = q.text(0);
    rates.sale = q.text(1);
    rates.min = q.text(2);
    rates.lotMin = q.text(3);
    rates.optionExpiry = q.text(4);
    rates.basis = q.text(5);
    return rates;
}

QString outcomeText(SaveOutcome o) {
    return o == SaveOutcome::Added ? QStringLiteral("Brokerage Successfully Added")
                                   : QStringLiteral("Brokerage Successfully Updated");
}

// The checks run from the missing fields through the dates to the rights, and the first failure is
// thrown before anything is written. The result says whether a slab was added or updated.
SaveOutcome saveSlab(const SlabEntry& e) {
    if (e.family.client.trimmed().isEmpty()) throw validate(QStringLiteral("Client Code is Missing!"));
    if (e.rangeText.trimmed().isEmpty()) throw validate(QStringLiteral("Date Range is Missing!"));
    if (e.fixed.trimmed().isEmpty()) throw validate(QStringLiteral("Fixed Brokerage is Missing!"));
    const Range selected = parseRange(e.rangeText);
    if (!selected.isValid()) throw invalidDate();
    const QDate newFrom = checkedNewFrom(e, selected);

    const Where rows = slabRows(e.family, selected);
    // A new range counts as existing without a query, so it needs the right to change and the
    // right to add. Saving in place needs only one: change for a stored slab, add for the first
    // one.
    const bool exists = newFrom.isValid() ||
                        db::exists(ses().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t("FOBROKSLAB"), rows.sql), rows.args);
    // A new range changes the latest slab and adds one.
    if (exists) requireRight(Right::Change);
    if (newFrom.isValid() || !exists) requireRight(Right::Add);

    // Declared outside the try block so the handler can still ask for the last statement. The
    // transaction lives inside it and is destroyed before the handler runs, so the error row is
    // not written as part of it.
    Statements st;
    SaveOutcome outcome = SaveOutcome::Added;
    try {
        db::Transaction tx(ses().Con1);
        if (newFrom.isValid()) {
            // The old range ends the day before the new one starts: with a new start of 15-06-2023
            // it is closed on 14-06-2023 and the new slab runs from 15-06-2023 to kOpenEnd,
            // without gap or overlap.
            const QDate closeOn = newFrom.addDays(-1);
            // The copy must come before the update here: the update changes SLBTO, which is part
            // of the condition, and afterwards the rows would no longer be found. That is why the
            // closing date is passed in. If the selected range holds no slab, both statements
            // touch no row and only the new slab is added.
            logCopy(st, rows, QStringLiteral("UPDATE"), closeOn);
            st.exec(QStringLiteral("UPDATE %1 SET SLBTO = ? WHERE %2").arg(t("FOBROKSLAB"), rows.sql), QVariantList{closeOn} + rows.args);
            insertSlab(st, e, {newFrom, common::dateOf(kOpenEnd)}, QStringLiteral("ADD"));
        } else if (updateSlab(st, e, rows) > 0) {
            outcome = SaveOutcome::Updated;
        } else {
            // The first slab on a range the list offered is logged as a change of that range.
            insertSlab(st, e, selected, QStringLiteral("UPDATE"));
        }
        st.commitNote();
        tx.commit();
    } catch (const db::DbError&) {
        // Records the statement and passes the error on unchanged, so the caller still sees the
        // save fail.
        writeErrorLog(st.last());
        throw;
    }
    return outcome;
}

// Offers a start only behind the latest range. The older form gets the earliest day that saveSlab
// accepts, the day after the selected start (01-04-2023 gives 02-04-2023); otherwise it is the
// database server's current date, not that of this machine.
QString proposeNewRange(const Family& f, const QString& rangeText) {
    const Range selected = parseRange(rangeText);
    if (!selected.isValid()) throw notLatest();
    if (!isLatestRange(f, selected.to)) throw notLatest();
    return f.olderForm ? common::dateText(selected.from.addDays(1))
                       : db::scalar(ses().Con1, QStringLiteral("SELECT to_char(current_date, 'DD-MM-YYYY')")).toString();
}

int deleteSlabs(const Family& f, const QString& rangeText, bool allOfClient) {
    if (f.client.trimmed().isEmpty())
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Client Code is Missing"), ui::Icon::Critical);
    Where rows;
    if (allOfClient) {
        // Covers the client's slabs of every contract, kind, symbol and range; rangeText is not
        // read. From the older form only the NFO rows are taken, including those without an
        // exchange.
        rows = {QStringLiteral("SLB_CLIENTCD = ?"), {f.client}};
        if (f.olderForm) rows.sql += QStringLiteral(" AND coalesce(EXCHANGE, 'NFO') = 'NFO'");
    } else {
        const Range r = parseRange(rangeText);
        if (!r.isValid()) throw common::Refusal(QStringLiteral("Message"), kNothingDeleted);
        rows = slabRows(f, r);
    }
    requireRight(Right::Delete);
    db::Transaction tx(ses().Con1);
    Statements st;
    // Copied first, as the rows are gone after the delete. Both statements belong to one
    // transaction, and the refusal for zero rows is thrown before the commit.
    logCopy(st, rows, QStringLiteral("DELETE"));
    const int n = st.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t("FOBROKSLAB"), rows.sql), rows.args);
    if (n == 0) throw common::Refusal(QStringLiteral("Message"), kNothingDeleted);
    tx.commit();
    return n;
}

// Returns quietly when the right is held and throws otherwise, so it is called before the writing
// starts. Administrators pass without a look at the table.
void requireRight(Right r) {
    const common::Session& s = ses();
    if (s.IsAdminUser) return;
    // Any setting other than "N", an empty one included, uses the table with separate flags.
    const bool fiveFlags = s.FoNewSecurity != QLatin1String("N");
    const QString flags =
        db::scalar(s.Con1,
                   QStringLiteral("SELECT SECTYPE FROM %1 WHERE upper(USERID) = ? AND MNUNAME = 'Brokerage Structure' LIMIT 1")
                       .arg(t(fiveFlags ? "FOMNUFILENEW" : "FOMNUFILE")),
                   {security::rightsUser()})
            .toString();
    // With separate flags, position 1 must be open and the action has its own position: 3 for add,
    // 4 for change, 5 for delete. The other table has one flag for all three, so there r makes no
    // difference.
    const bool allowed = fiveFlags ? common::rightsFlagOpen(flags, 1) &&
                                         common::rightsFlagGrants(flags, r == Right::Add ? 3 : r == Right::Change ? 4 : 5)
                                   : common::rightsFlagGrants(flags, 1);
    if (!allowed) throw validate(QStringLiteral("You are not Allowed to change Brokerage Slabs"));
}

int Statements::exec(const QString& sql, const QVariantList& args) {
    // Noted before the call, so when the statement fails, last() already holds it.
    last_ = statementText(sql, args);
    return db::execute(ses().Con1, sql, args);
}

QVariant Statements::scalar(const QString& sql, const QVariantList& args) {
    last_ = statementText(sql, args);
    return db::scalar(ses().Con1, sql, args);
}

// Keeps the placeholders and appends the values in order: "A = ? AND B = ?" with 5 and a null
// becomes "A = ? AND B = ? [5, NULL]". The values go through db::bindValue first. The result is
// meant for reading, not for running.
QString statementText(const QString& sql, const QVariantList& args) {
    QStringList values;
    for (const QVariant& a : args) {
        const QVariant v = db::bindValue(a);
        if (v.isNull()) values << QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QDate) values << common::dateText(v.toDate());
        else values << v.toString();
    }
    return values.isEmpty() ? sql : sql + QStringLiteral(" [") + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void writeErrorLog(const QString& statement) {
    try {
        // The statement is cut to 4000 characters and the user to 10. A database error while
        // logging is swallowed, so it cannot replace the one that saveSlab rethrows.
        db::execute(ses().Con1,
                    QStringLiteral("INSERT INTO %1 (ERRORDATE, ERRORSTRING, OPTION1, LOGINUSER) VALUES (localtimestamp(0), ?, ?, ?)")
                        .arg(t("ERROR_LOG")),
                    {statement.left(4000), QStringLiteral("Brokerage Master"), ses().LoginUserId.toUpper().left(10)});
    } catch (const db::DbError&) {
        // The save's own error is the one the operator must see.
    }
}

}  // namespace brokerage
