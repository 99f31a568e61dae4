/*
 * Reads, rewrites, closes and deletes the scheme rows a client holds for a period, and logs the
 * changes. A grid runs parallel to schemes(), so the index alone ties a flag to its scheme code,
 * both when SHOWDATA fills the grid and when saveSchemes stores it. Periods come in as text and
 * are parsed by each call that takes one. Refusals are thrown; the two writing functions check the
 * right first, then open a transaction, take the client's lock and commit as their last database
 * step, so a refusal on the way skips the commit.
 */
#include "masters/brokerage/scheme_master.h"

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/fixed_charges.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

#include <optional>

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
// Turns a bare table name into the one the current session uses, so it is called afresh for each
// statement and not kept.
QString t(const char* table) { return ses().table(QLatin1String(table)); }

common::Refusal validate(const QString& text, ui::Icon icon = ui::Icon::Information) {
    return common::Refusal(QStringLiteral("Validate"), text, icon);
}
common::Refusal invalidDate() { return validate(QStringLiteral("Invalid Date Entered!")); }
common::Refusal notLatest() { return common::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected")); }
common::Refusal bothSchemes(bool nfo) {
    return validate(nfo ? QStringLiteral("Both OB and LOT are Selected for NFO! Select Any One For Given Client")
                        : QStringLiteral("Both OB and LOT are Selected for BFO:! Select Any One For Given Client"),
                    ui::Icon::Critical);
}

// Shared by the read, the update and the deletes. Its three values are bound in the order client,
// first day, last day, after any placeholders that stand earlier in the statement.
const QString kPeriodRows = QStringLiteral("CLIENTCD = ? AND DATEFR = ? AND DATETO = ?");

// A grid shorter than schemes() is allowed: the schemes past its end count as not ticked, as does
// a code that is not in the list.
bool flagged(const SchemeEntry& e, const QString& code) {
    const auto& all = schemes();
    for (size_t i = 0; i < all.size() && i < e.grid.size(); ++i)
        if (all[i].code == code) return e.grid[i].on;
    return false;
}

// The pair in the client's stored rows whose periods overlap, if any: true for the NFO pair.
std::optional<bool> storedPair(const QString& client) {
    // The self-join finds two rows of the client that share at least one day: each must begin no
    // later than the other ends. 01-04 to 30-06 and 30-06 to 31-12 of one year overlap on 30-06,
    // while a second period from 01-07 would not. In descending order LOT sorts before BFOLOT, so
    // the NFO pair is reported first when both pairs clash.
    const QVariant lot = db::scalar(
        ses().Con1,
        QStringLiteral("SELECT a.SCHEME FROM %1 a JOIN %1 b ON b.CLIENTCD = a.CLIENTCD AND a.DATEFR <= b.DATETO AND b.DATEFR <= a.DATETO "
                       "WHERE a.CLIENTCD = ? AND ((a.SCHEME = 'LOT' AND b.SCHEME = 'NFOOB') OR (a.SCHEME = 'BFOLOT' AND b.SCHEME = 'BFOOB')) "
                       "ORDER BY a.SCHEME DESC LIMIT 1")
            .arg(t("SCHEMEMST")),
        {client});
    if (lot.isNull()) return std::nullopt;
    return lot.toString() == QLatin1String("LOT");
}

// max() over no rows gives NULL, which comes back as an empty text. Callers take that as a client
// with nothing stored and skip the latest-period test.
QString latestEnd(const QString& client) {
    const QVariant v = db::scalar(ses().Con1, QStringLiteral("SELECT max(DATETO) FROM %1 WHERE CLIENTCD = ?").arg(t("SCHEMEMST")), {client});
    return v.isNull() ? QString() : common::dateText(v.toDate());
}

}  // namespace

// The order is part of the contract with the grid: a scheme put in the middle moves the index of
// those after it, so grids must be built from this same list.
const std::vector<Scheme>& schemes() {
    static const std::vector<Scheme> all{
        {"MMC", "Monthly Maintenance Charges"},      {"TC", "Technology Charges"},
        {"OB", "Order-wise Brokerage"},              {"LOT", "F & O Lot-wise Brokerage"},
        {"BFOLOT", "BSE F & O Lot-wise Brokerage"},  {"EQDMC", "Daily Maintenance Charges-NSE"},
        {"FODMC", "Daily Maintenance Charges-FO"},   {"EQTBC", "Turnover Wise Brokerage-NSE"},
        {"FOTBC", "Turnover Wise Brokerage-FO"},     {"EQMMC", "Monthly Maintenance Charges-Equity"},
        {"FOMMC", "Monthly Maintenance Charges-FO"}, {"BFOMMC", "Monthly Maintenance Charges-BSEFO"},
        {"BMMC", "BSE Monthly Maintenance Charges"}, {"BOB", "BSE Order-wise Brokerage"},
        {"BTC", "BSE Technology Charges"},           {"BDMC", "Daily Maintenance Charges-BSE"},
        {"BTBC", "Turnover Wise Brokerage-BSE"},     {"NFOOB", "Order-wise Brokerage-NSEFO"},
        {"BFOOB", "Order-wise Brokerage-BSEFO"}};
    return all;
}

const QStringList& scheduleTexts() {
    static const QStringList texts{QStringLiteral("MONTHLY"), QStringLiteral("QUARTERLY"), QStringLiteral("HALF-YEARLY"),
                                   QStringLiteral("YEARLY"), QStringLiteral("FORTNIGHTLY")};
    return texts;
}

// The five texts start with different letters, so one letter is enough to store: "QUARTERLY" is
// saved as "Q" and reads back as "QUARTERLY". The empty case must be handled first because at(0)
// needs at least one character.
QString scheduleText(const QString& letter) {
    if (letter.isEmpty()) return scheduleTexts().first();
    for (const QString& text : scheduleTexts())
        if (text.at(0) == letter.at(0) && letter.size() == 1) return text;
    return {};
}

QStringList schemePeriods(const QString& client) {
    QStringList periods;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT DISTINCT DATEFR, DATETO FROM %1 WHERE CLIENTCD = ? ORDER BY DATEFR, DATETO").arg(t("SCHEMEMST")),
                {client.trimmed()});
    while (q.next()) periods << rangeEntry(q.date(0), q.date(1));
    if (periods.isEmpty()) periods << kFirstRange;
    return periods;
}

std::vector<SchemeFlag> SHOWDATA(const QString& client, const QString& periodText) {
    // Starts with every scheme off and on the default schedule, which is also the answer for a
    // period that cannot be parsed. Stored codes that schemes() does not hold are passed over.
    std::vector<SchemeFlag> grid(schemes().size());
    const Range r = parseRange(periodText);
    if (!r.isValid()) return grid;
    db::Query q(ses().Con1, QStringLiteral("SELECT SCHEME, SCHEDULE FROM %1 WHERE %2").arg(t("SCHEMEMST"), kPeriodRows),
                {client.trimmed(), r.from, r.to});
    while (q.next())
        for (size_t i = 0; i < schemes().size(); ++i)
            if (schemes()[i].code == q.text(0)) {
                grid[i] = {true, scheduleText(q.text(1))};
                break;
            }
    return grid;
}

QString proposeSchemePeriod(const QString& client, const QString& periodText) {
    const Range r = parseRange(periodText);
    if (!r.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    const QString latest = latestEnd(client.trimmed());
    // Days are compared as text because latestEnd returns text. With a latest end of 31-03-2025, a
    // chosen period that ends on 31-12-2024 is refused.
    if (!latest.isEmpty() && latest != common::dateText(r.to)) throw notLatest();
    // The day is taken from the database server, so the clock of the user's machine has no say in
    // it.
    return db::scalar(ses().Con1, QStringLiteral("SELECT to_char(current_date, 'DD-MM-YYYY')")).toString();
}

void saveSchemes(const SchemeEntry& entry) {
    clients::requireRelatedChange(clients::RelatedChange::Brokerage);
    const QString client = entry.client.trimmed();
    // A blank client returns without an error and without saving, so the caller must check for it
    // if the user is to be told.
    if (client.isEmpty()) return;
    if (!common::PartyExists(client)) throw validate(QStringLiteral("Invalid Client Code!"));
    // Looks at the submitted grid alone and refuses before the database is changed. Clashes with
    // other stored periods are found later by storedPair.
    if (flagged(entry, QStringLiteral("LOT")) && flagged(entry, QStringLiteral("NFOOB"))) throw bothSchemes(true);
    if (flagged(entry, QStringLiteral("BFOLOT")) && flagged(entry, QStringLiteral("BFOOB"))) throw bothSchemes(false);
    const Range chosen = parseRange(entry.periodText);
    if (!chosen.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    const QString newFromText = entry.newFrom.trimmed(), newToText = entry.newTo.trimmed();
    // One filled box is enough to ask for a new period, so a half-filled pair is refused below and
    // not mistaken for a rewrite.
    const bool newPeriod = !newFromText.isEmpty() || !newToText.isEmpty();
    Range period = chosen;
    if (newPeriod) {
        // Both days, and a first day after the chosen period's: no row without a start, none
        // ending before it begins.
        period = {common::dateOf(newFromText), common::dateOf(newToText)};
        if (!period.isValid() || period.from <= chosen.from || period.to < period.from) throw invalidDate();
    }

    db::Transaction tx(ses().Con1);
    lockMasterKey(QStringLiteral("SCHEMEMST"), client, QStringLiteral("*"));
    // Tested under the lock, as the period may have been changed or deleted since the window read
    // it.
    if (!schemePeriods(client).contains(rangeEntry(chosen.from, chosen.to))) throw invalidDate();
    const QVariantList chosenArgs{client, chosen.from, chosen.to};
    if (newPeriod) {
        // Only the latest period may be followed by a new one. The test is repeated here because
        // proposeSchemePeriod ran earlier and outside this transaction.
        const QString latest = latestEnd(client);
        if (!latest.isEmpty() && latest != common::dateText(chosen.to)) throw notLatest();
        // Every scheme of the chosen period ends the day before: one left unticked no longer runs on.
        db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET DATETO = ? WHERE %2").arg(t("SCHEMEMST"), kPeriodRows),
                    QVariantList{period.from.addDays(-1)} + chosenArgs);
    } else {
        // A rewrite removes the old rows first and inserts the ticked ones again, so unticked
        // schemes vanish from the period.
        db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE %2").arg(t("SCHEMEMST"), kPeriodRows), chosenArgs);
    }
    QStringList rowValues, logValues;
    QVariantList rowArgs, logArgs;
    // Each grid row gives a log row, "ADD" when ticked and "DEL" when not, but only ticked ones
    // give a stored row. The values appended must match the question marks in number and order:
    // five for a stored row, seven for a log row.
    for (size_t i = 0; i < schemes().size() && i < entry.grid.size(); ++i) {
        const SchemeFlag& f = entry.grid[i];
        const QString letter = f.schedule.left(1);
        if (f.on) {
            rowValues << QStringLiteral("(?, ?, CAST(? AS date), CAST(? AS date), ?)");
            rowArgs << client << schemes()[i].code << period.from << period.to << letter;
        }
        logValues << QStringLiteral("(?, ?, CAST(? AS date), CAST(? AS date), ?, ?, ?)");
        logArgs << client << schemes()[i].code << period.from << period.to
                << (f.on ? QStringLiteral("ADD") : QStringLiteral("DEL")) << letter << ses().LoginUserId;
    }
    // VALUES needs at least one row, so with nothing ticked the insert is left out. The chosen
    // period is then just emptied, or closed when a new one was asked for.
    if (!rowValues.isEmpty())
        db::execute(ses().Con1,
                    QStringLiteral("INSERT INTO %1 (CLIENTCD, SCHEME, DATEFR, DATETO, SCHEDULE) VALUES %2").arg(t("SCHEMEMST"), rowValues.join(", ")),
                    rowArgs);
    // Another period of the client's may hold the other member of a pair over the same days.
    if (const auto pair = storedPair(client)) throw bothSchemes(*pair);
    // The machine address is bound first because its question mark stands before the VALUES list
    // in the finished statement. The dates are cast in that list, since parameters in a bare
    // VALUES would otherwise be taken as text.
    db::execute(ses().Con1,
                QStringLiteral("INSERT INTO %1 (CLIENTCD, SCHEME, DATEFR, DATETO, STATUS, SCHEDULE, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                               "SELECT v.*, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ? FROM (VALUES %2) v")
                    .arg(t("SCHEMEMST_LOG"), logValues.join(", ")),
                QVariantList{ses().MachineIp} + logArgs);
    tx.commit();
}

int deleteSchemePeriod(const QString& client, const QString& periodText) {
    clients::requireRelatedChange(clients::RelatedChange::Brokerage);
    const QString c = client.trimmed();
    if (c.isEmpty()) return 0;
    const Range r = parseRange(periodText);
    if (!r.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    db::Transaction tx(ses().Con1);
    lockMasterKey(QStringLiteral("SCHEMEMST"), c, QStringLiteral("*"));
    const QVariantList args{c, r.from, r.to};
    // Logged before the delete, because the log rows are selected from the rows about to go.
    db::execute(ses().Con1,
                QStringLiteral("INSERT INTO %1 (CLIENTCD, SCHEME, DATEFR, DATETO, STATUS, SCHEDULE, USERID, CHNGDATE, CHNGTIME, MACHINEIP) "
                               "SELECT CLIENTCD, SCHEME, DATEFR, DATETO, 'DELETE', SCHEDULE, ?, current_date, "
                               "to_char(localtimestamp, 'HH24:MI:SS'), ? FROM %2 WHERE %3")
                    .arg(t("SCHEMEMST_LOG"), t("SCHEMEMST"), kPeriodRows),
                QVariantList{ses().LoginUserId, ses().MachineIp} + args);
    const int n = db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE %2").arg(t("SCHEMEMST"), kPeriodRows), args);
    // Thrown before the commit, so a period without rows ends in a refusal and not in a result of
    // 0. Only a blank client returns 0.
    if (n == 0) throw common::Refusal(QStringLiteral("Message"), kNothingDeleted);
    tx.commit();
    return n;
}

}  // namespace brokerage
