/*
 * Keeps margin percentages and transaction fees in MARGINTABLE, as one chain of date ranges for
 * each exchange, client and symbol. chainRows and rangeRows build the conditions that the reads
 * and writes share, with null columns standing for common rows and for all symbols. marginRanges
 * and marginValues supply what is shown, and proposeMarginRange suggests the first day of a new
 * range. saveMargin and deleteMargin check their input, then lock the chain and write in one
 * transaction.
 */
#include "masters/brokerage/margin_fees.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/fixed_charges.h"
#include "platform/db/db.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
QString table() { return ses().table(QStringLiteral("MARGINTABLE")); }

common::Refusal validate(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); }
common::Refusal notLatest() { return validate(QStringLiteral("Latest Date Range Must Be selected!")); }

// The chain's rows: an empty client or symbol is a null column.
struct Where {
    // Each placeholder in sql has its value in args at the same position, so a condition and its
    // value must be added together.
    QString sql;
    QVariantList args;
};
// An empty value needs IS NULL, because a comparison with null by = matches no row in SQL.
// Exchange MCX with neither client nor symbol gives "EXCHANGE = ? AND CLIENTCODE IS NULL AND
// SYMBOL IS NULL" with one argument. Without withSymbol the symbol is not tested at all, which
// takes in the rows of every symbol.
Where chainRows(const MarginKey& k, bool withSymbol = true) {
    Where w{QStringLiteral("EXCHANGE = ?"), {k.exchange}};
    const auto column = [&w](const char* name, const QString& value) {
        if (value.isEmpty()) {
            w.sql += QStringLiteral(" AND %1 IS NULL").arg(QLatin1String(name));
        } else {
            w.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(name));
            w.args << value;
        }
    };
    column("CLIENTCODE", k.client.trimmed());
    if (withSymbol) column("SYMBOL", k.symbol.trimmed());
    return w;
}
Where rangeRows(const MarginKey& k, const Range& r, bool withSymbol = true) {
    Where w = chainRows(k, withSymbol);
    w.sql += QStringLiteral(" AND DATEFROM = ? AND DATETO = ?");
    w.args << r.from << r.to;
    return w;
}

// Null when the chain has no row.
QVariant latestEnd(const MarginKey& k) {
    const Where w = chainRows(k);
    return db::scalar(ses().Con1, QStringLiteral("SELECT max(DATETO) FROM %1 WHERE %2").arg(table(), w.sql), w.args);
}

// A box as a bound value: its number, or null when empty (checked before anything is written).
QVariant boxValue(const QString& text) {
    QString n;
    if (!common::readNumber(text, &n)) return QVariant(QMetaType(QMetaType::QString));
    return n;
}
// A null column becomes an empty box, which keeps a value that was not entered apart from a stored
// zero.
QString boxText(const db::Query& q, int column) {
    return q.isNull(column) ? QString() : db::decimalToText(db::decimalFromText(q.text(column)));
}

// One fee at a time: a per-lakh fee empties the per-unit one (as the window shows a row with both).
MarginValues oneFee(MarginValues v) {
    // With 2 per lakh and 5 per unit, the 5 is dropped. Reading and saving both pass through here,
    // so they settle such a pair the same way.
    if (!v.perLakh.trimmed().isEmpty()) v.perUnit.clear();
    return v;
}

// The flag only waives the need for a client; it does not clear one. The rows are still chosen by
// k.client, so a caller that means the common rows must leave it empty.
void checkKey(const MarginKey& k, bool common) {
    if (!common && k.client.trimmed().isEmpty()) throw validate(QStringLiteral("Client Code is Missing!"));
}
Range checkedRange(const QString& rangeText) {
    const Range r = parseRange(rangeText);
    if (!r.isValid()) throw validate(QStringLiteral("Date Range is Missing!"));
    return r;
}

// The words for empty parts serve the lock key and also the refusal of lockMasterKey, which then
// reads "saving all symbols of the common rows on MCX now". Save and delete must both lock through
// here to meet on the same key.
void lockChain(const MarginKey& k) {
    const QString client = k.client.trimmed().isEmpty() ? QStringLiteral("the common rows") : k.client.trimmed();
    const QString symbol = k.symbol.trimmed().isEmpty() ? QStringLiteral("all symbols") : k.symbol.trimmed();
    lockMasterKey(QStringLiteral("MARGINTABLE"), client + QStringLiteral(" on ") + k.exchange, symbol);
}

// Empty client and symbol are stored as null, the form chainRows searches for. The instrument type
// is filled only together with a symbol.
void insertRow(const MarginEntry& e, const MarginValues& v, const Range& r) {
    const QString client = e.key.client.trimmed(), symbol = e.key.symbol.trimmed();
    const QVariant none(QMetaType(QMetaType::QString));
    db::execute(ses().Con1,
                QStringLiteral("INSERT INTO %1 (EXCHANGE, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, REGULAR_MARGIN, SPECIAL_MARGIN, "
                               "DELIVERYPERIOD_MARGIN, TRANSACTION_FEE_PERLAKH, TRANSACTION_FEE_PERUNIT, DATEFROM, DATETO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(table()),
                {e.key.exchange, client.isEmpty() ? none : QVariant(client),
                 symbol.isEmpty() ? none : QVariant(QStringLiteral("FUTCOM")), symbol.isEmpty() ? none : QVariant(symbol),
                 boxValue(v.regular), boxValue(v.special), boxValue(v.delivery), boxValue(v.perLakh), boxValue(v.perUnit),
                 r.from, r.to});
}

// The stored row takes each filled box; a filled fee clears the other.
void updateRow(const Where& row, const MarginValues& v) {
    QStringList sets;
    QVariantList args;
    const auto set = [&](const char* column, const QString& box) {
        // An empty box adds nothing to the statement, so it cannot be used to clear a stored
        // margin.
        if (box.trimmed().isEmpty()) return;
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        args << boxValue(box);
    };
    set("REGULAR_MARGIN", v.regular);
    set("SPECIAL_MARGIN", v.special);
    set("DELIVERYPERIOD_MARGIN", v.delivery);
    set("TRANSACTION_FEE_PERLAKH", v.perLakh);
    set("TRANSACTION_FEE_PERUNIT", v.perUnit);
    // The NULL assignments have no placeholder and so add no argument. The values must have passed
    // through oneFee first: with both fees filled, each fee column would be assigned twice in one
    // UPDATE.
    if (!v.perLakh.trimmed().isEmpty()) sets << QStringLiteral("TRANSACTION_FEE_PERUNIT = NULL");
    if (!v.perUnit.trimmed().isEmpty()) sets << QStringLiteral("TRANSACTION_FEE_PERLAKH = NULL");
    // An UPDATE needs at least one assignment; with all boxes empty the row stays as it is.
    if (sets.isEmpty()) return;
    // The new values come before the row's arguments because SET stands before WHERE.
    db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table(), sets.join(QStringLiteral(", ")), row.sql),
                args + row.args);
}

}  // namespace

const QStringList& marginExchanges() {
    static const QStringList exchanges{QStringLiteral("NCDEX"), QStringLiteral("MCX")};
    return exchanges;
}

// saveMargin finds the caption of a faulty box by its index, so this order must match its boxes
// array.
const QStringList& marginCaptions() {
    static const QStringList captions{QStringLiteral("Regular (Gross Exp.) Margin (%)"), QStringLiteral("Additional/Special Margin"),
                                      QStringLiteral("Delivery Period Margin (%)"), QStringLiteral("Turnover Specific Commodity (%)"),
                                      QStringLiteral("Per Unit Based(Rs.):")};
    return captions;
}

QStringList marginRanges(const MarginKey& k) {
    const Where w = chainRows(k);
    QStringList entries;
    db::Query q(ses().Con1, QStringLiteral("SELECT DATEFROM, DATETO FROM %1 WHERE %2 ORDER BY DATEFROM, DATETO").arg(table(), w.sql),
                w.args);
    while (q.next()) entries << rangeEntry(q.date(0), q.date(1));
    // Rows with the same two days are offered as one range.
    entries.removeDuplicates();
    if (entries.isEmpty()) entries << kFirstRange;
    return entries;
}

// With a null out this only tells whether the range has a row. When the result is false, out is
// left untouched.
bool marginValues(const MarginKey& k, const QString& rangeText, MarginValues* out) {
    const Range r = parseRange(rangeText);
    if (!r.isValid()) return false;
    const Where w = rangeRows(k, r);
    db::Query q(ses().Con1,
                QStringLiteral("SELECT REGULAR_MARGIN, SPECIAL_MARGIN, DELIVERYPERIOD_MARGIN, TRANSACTION_FEE_PERLAKH, "
                               "TRANSACTION_FEE_PERUNIT FROM %1 WHERE %2 LIMIT 1")
                    .arg(table(), w.sql),
                w.args);
    if (!q.next()) return false;
    if (out) *out = oneFee({boxText(q, 0), boxText(q, 1), boxText(q, 2), boxText(q, 3), boxText(q, 4)});
    return true;
}

// The day proposed is the earliest that saveMargin accepts: a range from 01-04-2024 gives
// 02-04-2024, which would leave the old range that single day. The chain is read without a lock,
// so saveMargin tests its end again.
QString proposeMarginRange(const MarginKey& k, const QString& rangeText) {
    const Range selected = checkedRange(rangeText);
    const QVariant latest = latestEnd(k);
    if (latest.isNull()) return {};
    if (latest.toDate() != selected.to) throw notLatest();
    return common::dateText(selected.from.addDays(1));
}

// Input is checked before the transaction opens, so a refused entry takes no lock. The write is
// then a new range, an update in place or the first row of the range.
void saveMargin(const MarginEntry& e) {
    checkKey(e.key, e.common);
    const Range selected = checkedRange(e.rangeText);
    const QString newFrom = e.newFrom.trimmed(), newTo = e.newTo.trimmed();
    // One filled box already asks for a new range, so a missing second day is refused and not
    // ignored.
    const bool newRange = !newFrom.isEmpty() || !newTo.isEmpty();
    const Range fresh{common::dateOf(newFrom), common::dateOf(newTo)};
    // A new range needs both days, and starts after the range it ends, so neither starts empty.
    if (newRange && (!fresh.isValid() || fresh.from <= selected.from || fresh.to < fresh.from))
        throw validate(QStringLiteral("Invalid Date"));
    const QString boxes[] = {e.values.regular, e.values.special, e.values.delivery, e.values.perLakh, e.values.perUnit};
    for (int i = 0; i < 5; ++i)
        if (!boxes[i].trimmed().isEmpty() && !common::readNumber(boxes[i]))
            throw validate(QStringLiteral("%1 must be a number!").arg(marginCaptions().at(i)));
    // Reduced to one fee before any write, as updateRow relies on it.
    const MarginValues v = oneFee(e.values);

    db::Transaction tx(ses().Con1);
    // Taken before the chain's end and the row are looked up, so that both answers still hold when
    // the writes follow.
    lockChain(e.key);
    const Where row = rangeRows(e.key, selected);
    if (newRange) {
        // Under the lock the chain still ends where the window saw it, or the ranges would overlap.
        const QVariant latest = latestEnd(e.key);
        if (!latest.isNull() && latest.toDate() != selected.to) throw notLatest();
        // A new first day of 01-07-2024 ends the selected range on 30-06-2024. Its margins and
        // fees stay as stored.
        db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET DATETO = ? WHERE %2").arg(table(), row.sql),
                    QVariantList{fresh.from.addDays(-1)} + row.args);
        // The new row takes its values from the boxes alone: an empty box is stored as null, not
        // carried over from the range just ended.
        insertRow(e, v, fresh);
    } else if (db::exists(ses().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table(), row.sql), row.args)) {
        updateRow(row, v);
    } else {
        insertRow(e, v, selected);
    }
    tx.commit();
}

// A range without rows is no refusal here; the result is then 0. The ranges before and after keep
// their days.
int deleteMargin(const MarginKey& k, bool common, const QString& rangeText) {
    checkKey(k, common);
    const Range r = checkedRange(rangeText);
    db::Transaction tx(ses().Con1);
    lockChain(k);
    // Without a symbol the symbol condition is dropped, not turned into IS NULL, so the rows of
    // single symbols go together with the all-symbol row. The client condition stays: an empty
    // client still means the common rows.
    const Where w = rangeRows(k, r, !k.symbol.trimmed().isEmpty());
    const int n = db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table(), w.sql), w.args);
    tx.commit();
    return n;
}

}  // namespace brokerage
