/*
 * Reads, saves and deletes the fixed charges of a client and charge type, kept as a chain of date
 * ranges in FIXBROKMAST. chargeRanges lists the chain, chargeValues fills the cells for one range,
 * and the range's text comes back as part of the key for a save or delete. saveCharge and
 * deleteCharge check rights and input first, then open a transaction, take the key's lock and
 * write the table and its log together. The statements share one key condition and one column
 * list, so placeholders and arguments must stay in step.
 */
#include "masters/brokerage/fixed_charges.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "security/rights/client_rights.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
QString t(const char* table) { return ses().table(QLatin1String(table)); }

common::Refusal validate(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); }
common::Refusal invalidDate() { return validate(QStringLiteral("Invalid Date Entered!")); }
common::Refusal notLatest() { return common::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected")); }

// keyArgs fills these four placeholders in this order. Both days belong to the key, so an UPDATE
// of DATETO puts the row out of reach of the key that found it.
const QString kKeyRows = QStringLiteral("CLIENTCD = ? AND BROKTYPE = ? AND DATEFR = ? AND DATETO = ?");
// valueArgs must give its seven values in this order, and the UPDATE in saveCharge spells out the
// same order again. A column moved in one place alone would store values under the wrong name.
const QString kValueColumns =
    QStringLiteral("TURNOVERFROM, TURNOVERTO, FIXAMT, UNLIMITFLAG, FIXAMTSD, FIXPER, CATG");

QVariantList keyArgs(const QString& client, const QString& type, const Range& r) { return {client, type, r.from, r.to}; }

// A number cell: empty is null; otherwise the number as plain text (checked before the save).
QVariant numberCell(const QString& text) {
    QString n;
    if (text.trimmed().isEmpty() || !common::readNumber(text, &n)) return QVariant(QMetaType(QMetaType::QString));
    return n;
}
// Only a text without characters becomes null; blanks are kept as they are.
QVariant textCell(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The values of the entry in the order of kValueColumns.
QVariantList valueArgs(const ChargeEntry& e) {
    const ChargeValues& v = e.values;
    // The percentage is read by leadingNumber, not numberCell, and is not among the four cells
    // checkedEntry tests.
    return {numberCell(v.turnoverFrom), numberCell(v.turnoverTo), numberCell(v.fixed), textCell(e.unlimited),
            numberCell(v.sameDay), common::leadingNumber(v.percent), textCell(v.category)};
}

// The audit columns of a FIXBROKMAST row: user, workstation with its host name, server date and time.
QString auditSet() {
    // The two placeholders take auditArgs. Date and time come from the database, so the same-day
    // test in saveCharge compares two days of the server's clock, not a workstation's.
    return QStringLiteral("LOGIN_USERID = ?, MACHINEIP = ?, CHNGDATE = current_date, CHNGTIME = to_char(localtimestamp, 'HH24:MI:SS')");
}
QVariantList auditArgs() {
    return {ses().LoginUserId.toUpper(), QStringLiteral("%1(%2)").arg(ses().MachineIp, ses().MachineName)};
}

// Copies the key's rows into the log as they stand (or with the last day given).
void logCopy(Statements& st, const QVariantList& key, const QString& status, const QDate& newTo = {}) {
    // The arguments follow the placeholders of the SELECT: last day, user, status, workstation,
    // then the four key values. A null last day lets coalesce keep the stored DATETO; a valid one
    // replaces it in the log row only.
    const QVariantList args = QVariantList{newTo.isValid() ? QVariant(newTo) : QVariant(QMetaType(QMetaType::QDate)),
                                           ses().LoginUserId, status, ses().MachineIp} +
                              key;
    // The rows are read from the table itself, so the place of the call decides what is logged:
    // after an insert or update the new values, before a delete or a closing the rows that the key
    // would no longer find afterwards. A key without rows logs nothing.
    st.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, DATEFR, DATETO, BROKTYPE, %2, USERID, STATUS, CHNGDATE, CHNGTIME, MACHINEIP) "
                           "SELECT CLIENTCD, DATEFR, coalesce(CAST(? AS date), DATETO), BROKTYPE, %2, ?, ?, current_date, "
                           "to_char(localtimestamp, 'HH24:MI:SS'), ? FROM %3 WHERE %4")
                .arg(t("FIXBROKMAST_LOG"), kValueColumns, t("FIXBROKMAST"), kKeyRows),
            args);
}

// The thirteen placeholders take four key values, seven cell values and two audit values. The log
// copy has to follow the insert, because it selects the row just written.
void insertRow(Statements& st, const ChargeEntry& e, const Range& r, const QString& status) {
    st.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, BROKTYPE, DATEFR, DATETO, %2, LOGIN_USERID, MACHINEIP, CHNGDATE, CHNGTIME) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'))")
                .arg(t("FIXBROKMAST"), kValueColumns),
            keyArgs(e.client, e.type, r) + valueArgs(e) + auditArgs());
    logCopy(st, keyArgs(e.client, e.type, r), status);
}

// The window's own checks, then the cells that must hold numbers.
Range checkedEntry(const ChargeEntry& e) {
    if (e.client.trimmed().isEmpty()) throw validate(QStringLiteral("Client Code is Missing!"));
    if (e.type.trimmed().isEmpty()) throw validate(QStringLiteral("Scheme/Adhoc is Missing!"));
    if (e.rangeText.trimmed().isEmpty()) throw validate(QStringLiteral("Date Range is Missing!"));
    const Range selected = parseRange(e.rangeText);
    if (!selected.isValid()) throw invalidDate();
    // One filled box is enough to count as a new range, so a half-filled pair is refused instead
    // of being saved in place. The last day must be the open end. With a selected range from
    // 01-04-2024 the earliest accepted first day is 02-04-2024, which leaves the old range one day
    // long.
    const QString newFrom = e.newFrom.trimmed(), newTo = e.newTo.trimmed();
    if (!newFrom.isEmpty() || !newTo.isEmpty()) {
        // Both boxes and a first day after the closed range's first day, so no range starts empty
        // or ends before it begins.
        const QDate from = common::dateOf(newFrom);
        if (newFrom.isEmpty() || newTo.isEmpty() || !from.isValid() || common::dateOf(newTo) != common::dateOf(kOpenEnd) ||
            from <= selected.from)
            throw invalidDate();
    }
    const ChargeValues& v = e.values;
    // The order matches the first four entries of chargeHeaders, which the refusal below looks up
    // by the same index.
    const QString cells[] = {v.turnoverFrom, v.turnoverTo, v.fixed, v.sameDay};
    for (int i = 0; i < 4; ++i)
        if (!cells[i].trimmed().isEmpty() && !common::readNumber(cells[i]))
            throw validate(QStringLiteral("%1 must be a number!").arg(chargeHeaders().at(i)));
    return selected;
}

// Null when client and type have no row yet; callers take that as nothing to compare with.
QVariant latestEnd(const QString& client, const QString& type) {
    return db::scalar(ses().Con1, QStringLiteral("SELECT max(DATETO) FROM %1 WHERE CLIENTCD = ? AND BROKTYPE = ?").arg(t("FIXBROKMAST")),
                      {client, type});
}

}  // namespace

// An item holds both the code and its wording. chargeCode and isOrderWise work on this text, so
// editing an item can change the stored code or the cells that are shown.
const QStringList& chargeTypeItems() {
    static const QStringList items{
        QStringLiteral("MMC - Monthly Maintenance Charges"),      QStringLiteral("TC - Technology Charges"),
        QStringLiteral("OB - Order-wise Brokerage"),              QStringLiteral("LOT - F & O Lot-wise Brokerage"),
        QStringLiteral("EQDMC - Daily Maintenance Charges-NSE"),  QStringLiteral("FODMC - Daily Maintenance Charges-FO"),
        QStringLiteral("EQTBC - Turnover Wise Brokerage-NSE"),    QStringLiteral("FOTBC - Turnover Wise Brokerage-FO"),
        QStringLiteral("EQMMC - Monthly Maintenance Charges-Equity"), QStringLiteral("FOMMC - Monthly Maintenance Charges-FO"),
        QStringLiteral("BMMC - BSE Monthly Maintenance Charges"), QStringLiteral("BOB - BSE Order-wise Brokerage"),
        QStringLiteral("BTC - BSE Technology Charges"),           QStringLiteral("BDMC - Daily Maintenance Charges-BSE"),
        QStringLiteral("BTBC - Turnover Wise Brokerage-BSE"),     QStringLiteral("QMC - Quarterly Maintenance Charges"),
        QStringLiteral("QFOMC - Quarterly Maintenance Charges-FO"), QStringLiteral("QTC - Quarterly Technology Charges"),
        QStringLiteral("NFOOB - Order-wise Brokerage-NSEFO"),     QStringLiteral("BFOOB - Order-wise Brokerage-BSEFO")};
    return items;
}

// "MMC - Monthly Maintenance Charges" gives "MMC"; an item without a blank comes back whole.
QString chargeCode(const QString& item) { return item.section(QLatin1Char(' '), 0, 0); }

// The search is case-sensitive and finds "OB" anywhere, so OB, BOB, NFOOB and BFOOB match, as
// items or as bare codes. A new type with these letters in capitals would count as order-wise too.
bool isOrderWise(const QString& item) { return item.contains(QLatin1String("OB")); }

const QStringList& chargeHeaders() {
    static const QStringList headers{QStringLiteral("Turnover From"),          QStringLiteral("Turnover to"),
                                     QStringLiteral("Fixed Amt / Percentage"), QStringLiteral("Fixed Amt (Same Day)"),
                                     QStringLiteral("% on Turnover"),          QStringLiteral("Select")};
    return headers;
}

// The client is trimmed here but the type is compared as given. saveCharge calls this again under
// its lock, so the entry texts must be built the same way in both places.
QStringList chargeRanges(const QString& client, const QString& type) {
    QStringList entries;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT DATEFR, DATETO FROM %1 WHERE CLIENTCD = ? AND BROKTYPE = ? ORDER BY DATEFR, DATETO")
                    .arg(t("FIXBROKMAST")),
                {client.trimmed(), type});
    while (q.next()) entries << rangeEntry(q.date(0), q.date(1));
    // Rows that share both days become one entry, as the key does not tell them apart.
    entries.removeDuplicates();
    if (entries.isEmpty()) entries << kFirstRange;
    return entries;
}

ChargeValues chargeValues(const QString& client, const QString& type, const QString& rangeText) {
    // These defaults stand when the range text cannot be read or the range has no row.
    ChargeValues v{QStringLiteral("1"), QStringLiteral("99999999999.99"), {}, {}, {}, kLower};
    const Range r = parseRange(rangeText);
    if (!r.isValid()) return v;
    // The columns are selected in the order of ChargeValues, which differs from kValueColumns:
    // UNLIMITFLAG is left out. Of several rows under one key a single one is shown.
    db::Query q(ses().Con1,
                QStringLiteral("SELECT TURNOVERFROM, TURNOVERTO, FIXAMT, FIXAMTSD, FIXPER, coalesce(CATG, 'Lower') FROM %1 "
                               "WHERE %2 LIMIT 1")
                    .arg(t("FIXBROKMAST"), kKeyRows),
                keyArgs(client.trimmed(), type, r));
    if (q.next()) v = {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
    return v;
}

// Only reads, without a lock, so saveCharge repeats the latest-range test before it writes.
// Whether the proposed day lies after the range's first day is decided in checkedEntry.
QString proposeChargeRange(const QString& client, const QString& type, const QString& rangeText) {
    if (type.trimmed().isEmpty()) throw validate(QStringLiteral("Scheme/Adhoc is Missing!"));
    const Range selected = parseRange(rangeText);
    if (!selected.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    const QVariant latest = latestEnd(client.trimmed(), type);
    // An empty chain has no latest day and passes.
    if (!latest.isNull() && latest.toDate() != selected.to) throw notLatest();
    return db::scalar(ses().Con1, QStringLiteral("SELECT to_char(current_date, 'DD-MM-YYYY')")).toString();
}

QString chargeOutcomeText(ChargeOutcome o) {
    return o == ChargeOutcome::Added     ? QStringLiteral("Brokerage Successfully Added")
           : o == ChargeOutcome::Updated ? QStringLiteral("Brokerage Successfully Updated")
                                         : QString();
}

// The rights and the entry are checked before the transaction opens. One of three writes follows:
// a new range that closes the selected one, an update in place, or the first row of the key.
ChargeOutcome saveCharge(const ChargeEntry& entry) {
    clients::requireRelatedChange(clients::RelatedChange::Brokerage);
    ChargeEntry e = entry;
    e.client = e.client.trimmed();
    const Range selected = checkedEntry(e);
    // This comes after checkedEntry, so a faulty entry is refused even when there is no fixed
    // amount to save.
    if (e.values.fixed.trimmed().isEmpty()) return ChargeOutcome::Nothing;
    const QDate newFrom = common::dateOf(e.newFrom.trimmed());
    const QVariantList key = keyArgs(e.client, e.type, selected);

    // Declared outside the try block so that the handler can still ask for the last statement.
    Statements st;
    ChargeOutcome outcome = ChargeOutcome::Added;
    try {
        // The lock comes before the chain is read again, so another save or delete of the same key
        // cannot change the ranges between the check and the writes. A Refusal thrown below leaves
        // the block before the commit.
        db::Transaction tx(ses().Con1);
        lockMasterKey(QStringLiteral("FIXBROKMAST"), e.client, e.type);
        // Under the lock the chain is as the window listed it, or the save is refused.
        if (!chargeRanges(e.client, e.type).contains(rangeEntry(selected.from, selected.to))) throw invalidDate();
        if (newFrom.isValid()) {
            // Only the latest range may be closed, otherwise the new open range would overlap a
            // later one. Without rows the closing touches nothing and just the new row is stored.
            const QVariant latest = latestEnd(e.client, e.type);
            if (!latest.isNull() && latest.toDate() != selected.to) throw notLatest();
            // The old range ends on the day before the new one: a first day of 01-07-2024 closes
            // it on 30-06-2024, without gap or overlap.
            const QDate closeOn = newFrom.addDays(-1);
            // Logged before the UPDATE, while the key still finds the row; closeOn gives the log
            // the last day the row is about to get. The UPDATE also stamps today's date, so the
            // closed range can still be changed in place today.
            logCopy(st, key, QStringLiteral("ADD"), closeOn);
            st.exec(QStringLiteral("UPDATE %1 SET DATETO = ?, %2 WHERE %3").arg(t("FIXBROKMAST"), auditSet(), kKeyRows),
                    QVariantList{closeOn} + auditArgs() + key);
            insertRow(st, e, {newFrom, common::dateOf(kOpenEnd)}, QStringLiteral("ADD"));
        } else if (db::exists(ses().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND CHNGDATE = current_date").arg(t("FIXBROKMAST"), kKeyRows),
                              key)) {
            // Seven cell values, two audit values and four key values fill the placeholders in
            // that order. An empty cell overwrites the stored value with null.
            st.exec(QStringLiteral("UPDATE %1 SET TURNOVERFROM = ?, TURNOVERTO = ?, FIXAMT = ?, UNLIMITFLAG = ?, FIXAMTSD = ?, "
                                   "FIXPER = ?, CATG = ?, %2 WHERE %3")
                        .arg(t("FIXBROKMAST"), auditSet(), kKeyRows),
                    valueArgs(e) + auditArgs() + key);
            logCopy(st, key, QStringLiteral("UPDATE"));
            outcome = ChargeOutcome::Updated;
        } else if (db::exists(ses().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t("FIXBROKMAST"), kKeyRows), key)) {
            // A range is frozen after the day of its last change: new values need a new range.
            throw validate(QStringLiteral("Add the New Slab for Updating Brokerage "));
        } else {
            // Reached when the key has no row. As the range was found in the list above, it is
            // then kFirstRange, the entry offered for an empty chain.
            insertRow(st, e, selected, QStringLiteral("INSERT"));
        }
        st.commitNote();
        tx.commit();
    } catch (const db::DbError&) {
        // tx was destroyed on leaving the try block, so the error row is not part of the abandoned
        // transaction.
        writeErrorLog(st.last());
        throw;
    }
    return outcome;
}

// Neighbouring ranges are left alone: after the latest range is deleted, the one before it keeps
// the last day it was closed with, and that day becomes the chain's latest.
int deleteCharge(const QString& client, const QString& type, const QString& rangeText) {
    clients::requireRelatedChange(clients::RelatedChange::Brokerage);
    const QString c = client.trimmed();
    if (c.isEmpty()) throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Client Code is Missing"), ui::Icon::Critical);
    if (type.trimmed().isEmpty()) throw validate(QStringLiteral("Scheme/Adhoc is Missing!"));
    const Range r = parseRange(rangeText);
    if (!r.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    const QVariantList key = keyArgs(c, type, r);
    db::Transaction tx(ses().Con1);
    lockMasterKey(QStringLiteral("FIXBROKMAST"), c, type);
    Statements st;
    // The log copies from the table, so it must run before the rows are gone.
    logCopy(st, key, QStringLiteral("DELETE"));
    const int n = st.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t("FIXBROKMAST"), kKeyRows), key);
    // Thrown before the commit, so a range without rows ends in a refusal and not in a result of
    // 0.
    if (n == 0) throw common::Refusal(QStringLiteral("Message"), kNothingDeleted);
    tx.commit();
    return n;
}

// Both tables need the columns, since logCopy names the same value columns in the table it reads
// and the log it fills.
void ensureChargeColumns() {
    schema::Ddl ddl(ses().Con1, ses().user);
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST"), QStringLiteral("FIXPER"), QStringLiteral("numeric(14,9)"));
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST"), QStringLiteral("CATG"), QStringLiteral("varchar(10)"));
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST_LOG"), QStringLiteral("FIXPER"), QStringLiteral("numeric(14,9)"));
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST_LOG"), QStringLiteral("CATG"), QStringLiteral("varchar(10)"));
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST_LOG"), QStringLiteral("FIXAMTSD"), QStringLiteral("numeric(14,2)"));
    ddl.ensureColumn(QStringLiteral("FIXBROKMAST"), QStringLiteral("FIXAMTSD"), QStringLiteral("numeric(14,2)"));
}

// FIXBROKMAST, ZZZZZZ and MMC give "MASTER|FIXBROKMAST|ZZZZZZ|MMC". Only the table name is put in
// capitals; client and type must be passed in the same spelling to meet the same lock.
QString masterLockKey(const QString& table, const QString& client, const QString& type) {
    return QStringLiteral("MASTER|") + table.toUpper() + QLatin1Char('|') + client + QLatin1Char('|') + type;
}

// Client and type also appear in the refusal, so callers should pass texts that read well there.
void lockMasterKey(const QString& table, const QString& client, const QString& type) {
    if (!common::tryLockRun(ses().Con1, ses().user, masterLockKey(table, client, type)))
        throw validate(QStringLiteral("Another workstation is saving %1 of %2 now. Try again in a moment.").arg(type, client));
}

}  // namespace brokerage
