/*
 * Reads, checks and saves the capital-market slabs as a grid of six cells, where a cell number
 * stands for one pair of SLB_STN and SLB_BROKTYPE. A range text such as capitalRanges returns
 * selects the rows that capitalRange loads into the grid. saveCapital runs checkCapital first,
 * loads the stored cells again to tell additions, changes and removals apart, and only then opens
 * its transaction. No slab data is kept here between calls, so the caller passes the range text
 * and the boxes each time.
 */
#include "masters/brokerage/capital_slabs.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "platform/db/db.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }
QString slabmast() { return ses().table(QStringLiteral("SLABMAST")); }

// Rows of the client and station (first character of SLB_STN) on one range.
const QString kRangeRows =
    QStringLiteral("SLB_CLIENTCD = ? AND substr(SLB_STN, 1, 1) = ? AND DATEFR = ? AND DATETO = ?");

common::Refusal refused(const QString& text) { return common::Refusal(QStringLiteral("Validate"), text); }

bool isZero(const QString& box) { return common::leadingNumber(box).toDouble() == 0; }

// A blank box is stored as "0"; other text is passed on trimmed, without being converted to a
// number here.
QVariant boxValue(const QString& box) {
    const QString v = box.trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

QString dateMessage(const Range& selected) {
    return QStringLiteral("Date Must be greater than ") + common::dateText(selected.from);
}

// Also true when the client has no rows for the station, because max then gives null. That lets a
// new range be proposed from kCapitalFirstRange.
bool latest(const QString& client, const QString& station, const QDate& to) {
    const QVariant last = db::scalar(
        ses().Con1, QStringLiteral("SELECT max(DATETO) FROM %1 WHERE SLB_CLIENTCD = ? AND substr(SLB_STN, 1, 1) = ?").arg(slabmast()),
        {client.trimmed(), station});
    return last.isNull() || last.toDate() == to;
}

}  // namespace

bool hasCapitalSlabs(const QString& station) { return station == QLatin1String("N") || station == QLatin1String("B"); }

// Two neighbouring cells share a station code, so integer division picks the pair: for "N", cell 4
// gives (4 - 1) / 2 = 1, which is "NW", and cellKind(4) gives "DL". The index is not checked, so
// the cell must be 1 to 6.
QString cellStation(const QString& station, int cell) {
    if (!hasCapitalSlabs(station)) throw refused(kNoCapitalSlabs);
    static const char* const n[] = {"NN", "NW", "NA"};
    static const char* const b[] = {"BR", "BO", "BA"};
    return QLatin1String((station == QLatin1String("N") ? n : b)[(cell - 1) / 2]);
}

QString cellKind(int cell) { return cell % 2 == 1 ? QStringLiteral("NN") : QStringLiteral("DL"); }

QStringList capitalRanges(const QString& client, const QString& station) {
    QStringList entries;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT DISTINCT DATEFR, DATETO FROM %1 WHERE SLB_CLIENTCD = ? AND substr(SLB_STN, 1, 1) = ? "
                               "ORDER BY DATEFR, DATETO")
                    .arg(slabmast()),
                {client.trimmed(), station});
    while (q.next()) entries << rangeEntry(q.date(0), q.date(1));
    if (entries.isEmpty()) entries << kCapitalFirstRange;
    return entries;
}

CapitalRange capitalRange(const QString& client, const QString& station, const QString& rangeText) {
    CapitalRange shown;
    const Range r = parseRange(rangeText);
    // An unreadable range or a station without slabs gives an empty grid, not a refusal; it also
    // keeps cellStation below from throwing.
    if (!r.isValid() || !hasCapitalSlabs(station)) return shown;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT SLB_STN, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK FROM %1 WHERE %2 ORDER BY SLB_STN, SLB_BROKTYPE")
                    .arg(slabmast(), kRangeRows),
                {client.trimmed(), station, r.from, r.to});
    // Rows are matched to cells by station code and kind. The found test keeps the first row if
    // two fit the same cell.
    while (q.next())
        for (int c = 1; c <= kCells; ++c)
            if (!shown.found[c - 1] && q.text(0) == cellStation(station, c) && q.text(1) == cellKind(c)) {
                shown.found[c - 1] = true;
                shown.cells[c - 1] = {q.text(2), q.text(3)};
            }
    return shown;
}

QString proposeCapitalRange(const QString& client, const QString& station, const QString& rangeText) {
    const Range r = parseRange(rangeText);
    if (!r.isValid() || !latest(client, station, r.to))
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected"), ui::Icon::Critical);
    return common::dateText(r.from.addDays(1));
}

// nullopt means the date passes. It must be strictly later: with 01-04-2000 selected, 01-04-2000
// fails and 02-04-2000 passes. An unreadable date fails as well.
std::optional<QString> newFromFault(const QString& rangeText, const QString& newFrom) {
    if (newFrom.trimmed().isEmpty()) return std::nullopt;
    const Range r = parseRange(rangeText);
    const QDate d = common::dateOf(newFrom.trimmed());
    if (r.isValid() && d.isValid() && d > r.from) return std::nullopt;
    return r.isValid() ? dateMessage(r) : QStringLiteral("Date Must be greater than ");
}

std::optional<CapitalFault> checkCapital(const CapitalEntry& e) {
    if (e.stationName.isEmpty()) return CapitalFault{CapitalFault::Exchange, 0, QStringLiteral("Exchange Is Missing!")};
    if (!hasCapitalSlabs(e.station)) return CapitalFault{CapitalFault::Exchange, 0, kNoCapitalSlabs};
    if (e.client.trimmed().isEmpty()) return CapitalFault{CapitalFault::Client, 0, QStringLiteral("Client Code is Missing!")};
    if (e.rangeText.trimmed().isEmpty()) return CapitalFault{CapitalFault::Range, 0, QStringLiteral("Date Range Can't be Blank!")};
    for (int c = 1; c <= kCells; ++c) {
        const Cell& cell = e.cells[c - 1];
        // A fixed rate other than zero needs a minimum other than zero, so fixed 5 with an empty
        // or 0 minimum fails. A cell whose fixed rate reads as zero is not tested.
        if (!isZero(cell.fixed) && (cell.min.trimmed().isEmpty() || isZero(cell.min)))
            return CapitalFault{CapitalFault::CellMin, c, QStringLiteral("Minimum Brokerage Can't be Zero!")};
    }
    // A new range needs both boxes and a first day after the selected one.
    const bool from = !e.newFrom.trimmed().isEmpty(), to = !e.newTo.trimmed().isEmpty();
    // newFromFault accepts an empty box, so it is the from != to test that catches a half-filled
    // pair. Both boxes empty means a save in place.
    if (from != to || (from && newFromFault(e.rangeText, e.newFrom)))
        return CapitalFault{CapitalFault::NewFrom, 0, dateMessage(parseRange(e.rangeText))};
    return std::nullopt;
}

void saveCapital(const CapitalEntry& e) {
    if (const auto fault = checkCapital(e)) throw refused(fault->text);
    const Range selected = parseRange(e.rangeText);
    // With both new-range boxes empty, checkCapital only asks that the range text is not blank, so
    // an unreadable one is stopped here.
    if (!selected.isValid()) throw refused(dateMessage(selected));
    const bool newRange = !e.newFrom.trimmed().isEmpty();
    Range written = selected;
    if (newRange) {
        proposeCapitalRange(e.client, e.station, e.rangeText);  // the latest range only, also at Save
        // checkCapital has already proved newFrom to be a valid date after the selected first day.
        written = {common::dateOf(e.newFrom.trimmed()), common::dateOf(kOpenEnd)};
    }
    const QString client = e.client.trimmed();
    // Read before anything is written: found decides the rights needed, the cells logged as
    // removed, and "ADD" or "CHANGE" for the others.
    const CapitalRange before = capitalRange(client, e.station, e.rangeText);
    bool anyFound = false, anyTyped = false;
    for (int c = 0; c < kCells; ++c) {
        anyFound = anyFound || before.found[c];
        anyTyped = anyTyped || !e.cells[c].fixed.isEmpty() || !e.cells[c].min.isEmpty();
    }
    // Typing values over a range that has rows needs both rights, while emptying all its cells
    // needs only Change.
    if (anyFound || newRange) requireRight(Right::Change);
    if (anyTyped) requireRight(Right::Add);

    const QVariantList rangeArgs{client, e.station, selected.from, selected.to};
    const QString logColumns = QStringLiteral(
        "SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK, DATEFR, DATETO, STATUS, CHNGDATE, CHNGTIME, USERID, MACHINEIP");
    // This text holds two placeholders, so auditArgs must be bound where it stands in the
    // statement: before rangeArgs in the "DELETE" log, last in the log of a written row.
    const QString audit = QStringLiteral("current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ?");
    const QVariantList auditArgs{ses().LoginUserId, ses().MachineIp};
    db::Transaction tx(ses().Con1);
    if (newRange) {
        // With 01-04-2000-31-12-2050 selected and 01-04-2024 as the new first day, the stored rows
        // now end on 31-03-2024. The new DATETO is bound first; rangeArgs still finds the rows by
        // their old one.
        db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET DATETO = ? WHERE %2").arg(slabmast(), kRangeRows),
                    QVariantList{written.from.addDays(-1)} + rangeArgs);
    } else {
        // Cells emptied on screen lose their row; the log keeps what they held.
        for (int c = 1; c <= kCells; ++c) {
            if (!before.found[c - 1] || !e.cells[c - 1].fixed.isEmpty() || !e.cells[c - 1].min.isEmpty()) continue;
            // The log row is copied from the slab table itself, so this has to run before the
            // DELETE below.
            db::execute(ses().Con1,
                        QStringLiteral("INSERT INTO %1 (%2) SELECT SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK, "
                                       "DATEFR, DATETO, 'DELETE', %3 FROM %4 WHERE %5 AND SLB_STN = ? AND SLB_BROKTYPE = ?")
                            .arg(ses().table(QStringLiteral("SLABMAST_LOG")), logColumns, audit, slabmast(), kRangeRows),
                        auditArgs + rangeArgs + QVariantList{cellStation(e.station, c), cellKind(c)});
        }
        // The whole range goes and the next loop writes the typed cells back, so a cell left
        // unchanged on screen is also inserted again and logged "CHANGE".
        db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE %2").arg(slabmast(), kRangeRows), rangeArgs);
    }
    // SaveBrok: the typed cells, each row followed by its log row.
    for (int c = 1; c <= kCells; ++c) {
        const Cell& cell = e.cells[c - 1];
        // The same emptiness test as for removal, untrimmed: a box holding only spaces counts as
        // typed and is stored as "0". In a new range an empty cell gets no row, while its old row
        // stays in the closed range.
        if (cell.fixed.isEmpty() && cell.min.isEmpty()) continue;
        const QVariantList row{cellStation(e.station, c), client, cellKind(c), boxValue(cell.fixed), boxValue(cell.min),
                               written.from, written.to};
        db::execute(ses().Con1,
                    QStringLiteral("INSERT INTO %1 (SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK, DATEFR, DATETO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(slabmast()),
                    row);
        // found describes the selected range, so a cell carried over into a new range is logged
        // "CHANGE" although its row there is new.
        db::execute(ses().Con1,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, %3)")
                        .arg(ses().table(QStringLiteral("SLABMAST_LOG")), logColumns, audit),
                    row + QVariantList{before.found[c - 1] ? QStringLiteral("CHANGE") : QStringLiteral("ADD")} + auditArgs);
    }
    // The closed or emptied range, the new rows and their log entries become permanent together.
    tx.commit();
}

}  // namespace brokerage
