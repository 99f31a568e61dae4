/*
 * Opens the segment databases that the registry names and copies one client into each ticked one.
 * loadSegments fills the ticks and connections; runTransfer later takes both, makes the checks
 * that concern the whole transfer and calls the five copies in a fixed order. Each copy reads the
 * client from the session database, turns the column tables into a ClientCopy and leaves the
 * writing to clients::copyClient. The FO and BSE copies have their own functions, while the other
 * three share segmentCopy, which also writes settings rows. Connections, ticks and segments() are
 * all indexed by Segment.
 */
#include "exports/transfer/client_transfer.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <stdexcept>
#include <vector>

#include "common/client_email.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "exports/transfer/copy_columns.h"
#include "masters/clients/client_copy.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

namespace transfer {

namespace {

common::Session& ses() { return common::session(); }
// A null that still carries the text type, so a bound value becomes SQL NULL and not an empty
// string.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
bool blank(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }
bool open(const QSqlDatabase& c) { return c.isValid() && c.isOpen(); }
const QString kValidate = QStringLiteral("Validate");

// A plain result box: OK only, no icon, the program's title.
Message plain(const QString& text) { return {QString(), text, ui::Icon::None}; }

// A missing column throws, while a column that is present but null comes back as null. Reading the
// map directly would give an invalid value for both, and a misspelt column name would be written
// as null unnoticed.
QVariant sourceValue(const QVariantMap& row, const QString& column) {
    if (!row.contains(column))
        throw std::runtime_error(QStringLiteral("The client master of the current database has no column %1.").arg(column).toStdString());
    return row.value(column);
}

// The value of one target column of the client row.
QVariant clientValue(const ClientColumn& c, const QVariantMap& source, const QString& newCode, const QString& prefix) {
    // A column without a source name is read under its target name.
    const QString from = QLatin1String(c.source ? c.source : c.target);
    switch (c.value) {
    case Value::Copied:
        return sourceValue(source, from);
    case Value::NewCode:
        return newCode;
    case Value::Disabled:
        return QStringLiteral("Disabled");
    case Value::Prefixed: {
        const QVariant v = sourceValue(source, from);
        // A blank source stays null; otherwise the prefix alone would be stored as if it were a
        // code. With prefix "B", "A12" becomes "BA12".
        return blank(v) ? nullText() : QVariant(prefix + v.toString());
    }
    case Value::MarginAccount: {
        const QVariant v = sourceValue(source, from);
        // Drops the first character, keeps at most the ten after it and appends S: "M12345"
        // becomes "12345S", and a value of one character becomes just "S".
        return blank(v) ? nullText() : QVariant(v.toString().mid(1, 10) + QLatin1Char('S'));
    }
    }
    // Reached for a Value that has no case above; such a column would be written with an invalid,
    // null variant.
    return {};
}

// Appends name and value together, so position i in columns belongs to position i in values.
// Existing entries are kept, so a ClientCopy should be filled once.
void fillClientRow(clients::ClientCopy& copy, const std::vector<ClientColumn>& columns, const QVariantMap& source, const QString& newCode,
                   const QString& prefix) {
    for (const ClientColumn& c : columns) {
        copy.columns << QLatin1String(c.target);
        copy.values << clientValue(c, source, newCode, prefix);
    }
}

// The client's rows of a satellite table, for the target under `targetCode`; `station` (when set)
// replaces a STATION that is not null.
clients::CopiedRows satellite(const SatelliteTable& table, const QString& nseCode, const QString& targetCode,
                              const QString& station = {}) {
    clients::CopiedRows out;
    out.table = QLatin1String(table.table);
    out.keyColumn = QLatin1String(table.keyColumn);
    out.key = targetCode;
    for (const char* c : table.columns) out.columns << QLatin1String(c);
    // Rows are looked up under the source code but carry targetCode in their key column. A client
    // without rows gives an empty list, with table and key still set.
    for (const QVariantMap& row : clients::sourceRows(out.table, out.keyColumn, nseCode)) {
        QVariantList values;
        for (const QString& c : out.columns) {
            // The key is tested first, so the station rule cannot touch it. A null STATION falls
            // through to the plain copy and stays null even when a station is given.
            if (c == out.keyColumn)
                values << targetCode;
            else if (c == QLatin1String("STATION") && !station.isEmpty() && !row.value(c).isNull())
                values << station;
            else
                values << sourceValue(row, c);
        }
        out.rows << values;
    }
    return out;
}

// Turns an empty result into a refusal, so the copies can rely on having a row.
QVariantMap clientRowOf(const QString& nseCode) {
    const QVariantMap row = clients::sourceClientRow(nseCode);
    if (row.isEmpty()) throw common::Refusal(QString(), QStringLiteral("INVALID CLIENTCODE"), ui::Icon::None);
    return row;
}

// The settings rows of the commodity-like copies: one per exchange row of the target, from the
// target's new-client defaults. Refuses (rolling the copy back) when there are exchanges to set
// but no defaults.
void writeSettings(const QSqlDatabase& target, const SettingsTable& table, const QString& segmentLabel, const QString& nseCode,
                   const QString& newCode, const QVariant& shortName) {
    QStringList exchanges;
    {
        db::Query q(target, QStringLiteral("SELECT EXCHANGE FROM %1").arg(ses().table(QLatin1String(table.exchangesTable))));
        while (q.next()) exchanges << q.text(0);
    }
    // Leaves before the defaults are read, so a target without exchanges needs no ACFIXES row.
    if (exchanges.isEmpty()) return;
    QVariantMap defaults;
    {
        db::Query q(target, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(ses().table(QStringLiteral("ACFIXES"))));
        if (!q.next())
            throw common::Refusal(kValidate,
                                  QStringLiteral("No new-client defaults in the %1 database. Nothing was copied there.").arg(segmentLabel),
                                  ui::Icon::Warning);
        const QSqlRecord rec = q.raw().record();
        // Keys are put in upper case because the map lookup is case-sensitive and the setting
        // tables name their columns in upper case.
        for (int i = 0; i < rec.count(); ++i) defaults.insert(rec.fieldName(i).toUpper(), q.raw().value(i));
    }
    // Names and placeholders are built once from table.columns; the values below walk the same
    // list, which keeps the three aligned for every exchange.
    QStringList names, marks;
    for (const SettingColumn& c : table.columns) {
        names << QLatin1String(c.column);
        marks << QStringLiteral("?");
    }
    for (const QString& exchange : exchanges) {
        QVariantList values;
        for (const SettingColumn& c : table.columns) {
            QVariant v;
            switch (c.kind) {
            case Setting::Exchange: v = exchange; break;
            case Setting::Code: v = newCode; break;
            // Throws when ACFIXES has no such column, which ends the copy instead of writing a
            // null setting.
            case Setting::Default: v = sourceValue(defaults, QLatin1String(c.from)); break;
            case Setting::ShortName: v = shortName; break;
            case Setting::Fixed: v = c.from ? QVariant(QLatin1String(c.from)) : nullText(); break;
            case Setting::DailyMargin:
                // Built from the source code, not from newCode: with DMACCOUNT "Y", client "A100"
                // gets "DA100". Any other value gives null, as does a missing DMACCOUNT column,
                // since this lookup does not go through sourceValue.
                v = defaults.value(QStringLiteral("DMACCOUNT")).toString() == QLatin1String("Y") ? QVariant(QLatin1Char('D') + nseCode)
                                                                                                  : nullText();
                break;
            }
            // Runs after the switch, so it covers values of every kind, fixed ones included.
            if (table.emptyAsNull && blank(v)) v = nullText();
            values << v;
        }
        db::execute(target,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(ses().table(QLatin1String(table.settingsTable)), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
    }
}

// The commodity, currency and spot copies: one shape, their tables as data.
bool segmentCopy(const SegmentCopy& s, const TransferInput& in, const QSqlDatabase& con, const Say& say) {
    // False means that nothing was attempted. Once past this line the function returns true even
    // if the copy is refused, because the refusal has already been shown.
    if (!in.ticked[s.segment] || !open(con) || !open(ses().Con1)) return false;
    const QString label = QLatin1String(segments()[s.segment].label);
    const QString newCode = in.newCode.trimmed();
    try {
        // Thrown inside the try so that it ends as a message for this segment and the next one
        // still gets its turn. Exceptions that are not a Refusal, such as database errors, pass
        // through and stop the transfer.
        if (newCode.isEmpty()) throw common::Refusal(QString(), QStringLiteral("Invalid or blank %1 Client code.").arg(label), ui::Icon::None);
        const QVariantMap source = clientRowOf(in.nseCode);
        const QVariant branch = source.value(QStringLiteral("BRANCHIND"));
        // The branch is looked up in the target database, before any row is prepared, since the
        // copied client row will carry this BRANCHIND there.
        if (!db::exists(con, QStringLiteral("SELECT 1 FROM %1 WHERE CODE = ?").arg(ses().table(QStringLiteral("BRANCHMST"))), {branch}))
            throw common::Refusal(kValidate,
                                  QStringLiteral("Branch Code - ") + branch.toString() + QStringLiteral(" Not Exist in %1 Database!").arg(QLatin1String(s.databaseWord)),
                                  ui::Icon::Warning);
        clients::ClientCopy copy;
        copy.table = QLatin1String(s.clientTable);
        copy.code = newCode;
        fillClientRow(copy, s.clientColumns, source, newCode, in.prefix.trimmed());
        for (const SatelliteTable* t : s.satellites) copy.satellites << satellite(*t, in.nseCode, newCode);
        const QVariant shortName = source.value(QStringLiteral("SHORTNM"));
        // Captures locals by reference, so it may be called only while this function is running.
        // The settings go to the connection that copyClient hands over, together with the rest of
        // the copy.
        copy.alsoWrite = [&](const QSqlDatabase& target) { writeSettings(target, s.settings, label, in.nseCode, newCode, shortName); };
        if (clients::copyClient(con, copy) == clients::CopyOutcome::AlreadyOpen)
            say(plain(QStringLiteral("Account Already Open in %1.").arg(label)));
        else
            say(plain(QStringLiteral("Account Transfer from NSE to %1.").arg(label)));
    } catch (const common::Refusal& r) {
        say({r.title(), r.text(), r.icon()});
    }
    return true;
}

}  // namespace

const std::array<SegmentInfo, kSegments>& segments() {
    // Rows must stand in the order of the Segment enum, because callers index with it. The
    // registry name can differ from the label, as with NCUR for CURR, and "&&" is how Qt captions
    // write one ampersand.
    static const std::array<SegmentInfo, kSegments> all{{{"BSE", "BSE", "Check1", "BSE", true},
                                                         {"FO", "FO", "Check2", "F&&O", true},
                                                         {"COM", "COM", "Check3", "COM", false},
                                                         {"CURR", "NCUR", "Check4", "CURR", false},
                                                         {"SPOT", "SPOT", "Check5", "SPOT", false}}};
    return all;
}

// upper() is applied to the catalogue side only, so table, column and owner match only when they
// are passed in upper case.
bool iSColumnExist(const QString& table, const QString& column, const QString& owner, const QSqlDatabase& connection) {
    return db::exists(connection,
                      QStringLiteral("SELECT 1 FROM information_schema.columns WHERE upper(table_name) = ? AND upper(column_name) = ? "
                                     "AND upper(table_schema) = ?"),
                      {table, column, owner});
}

void AddPartyColumns(const QSqlDatabase& connection) {
    QList<clients::ColumnType> columns;
    for (const PartyColumn& c : partyColumns()) columns << clients::ColumnType{QLatin1String(c.column), QLatin1String(c.type)};
    // The session's user is taken as the schema on whichever connection is passed, segment
    // databases included.
    const QString owner = ses().user;
    clients::syncClientColumns(connection, columns,
                               [&](const QString& c) { return iSColumnExist(QStringLiteral("PARTYMST"), c, owner, connection); });
}

Connections loadSegments(std::array<bool, kSegments>& ticked, const Say& say) {
    Connections cons;
    ticked.fill(false);
    const auto failed = [&](const std::exception& e, const QString& label) {
        say(plain(QString::fromUtf8(e.what()) + QStringLiteral("->") + label));
    };
    // A failure here is reported and the segments are still loaded. The label is empty, so the
    // message ends in "->".
    try {
        AddPartyColumns(ses().Con1);
    } catch (const std::exception& e) {
        failed(e, QString());
    }
    for (int s = 0; s < kSegments; ++s) {
        const SegmentInfo& info = segments()[s];
        QString service;
        try {
            service = db::scalar(ses().Con1,
                                 QStringLiteral("SELECT DBNAME FROM %1 WHERE EXCHANGE = ? AND SEP_DB = 'Y' LIMIT 1").arg(ses().table(QStringLiteral("DBMAST"))),
                                 {QLatin1String(info.registry)})
                          .toString();
        } catch (const std::exception& e) {
            failed(e, QLatin1String(info.label));
            // The box stays unticked when the registry cannot be read for this segment; the others
            // go on.
            continue;
        }
        // Empty when there is no row for this exchange or none marked SEP_DB = 'Y'.
        if (service.isEmpty()) continue;
        // Ticked before connecting on purpose of order: if the connection fails, the tick remains
        // beside an invalid connection, and runTransfer can then report the segment as not
        // connected.
        ticked[s] = true;
        try {
            // The service's own role: the session's login never travels to another database.
            cons[s] = common::LinkConnection(service);
        } catch (const std::exception& e) {
            failed(e, QLatin1String(info.label));
            continue;
        }
        // Only BSE and FO carry the upgrade flag. If adding columns fails below, the connection is
        // kept and the tick stays.
        if (!info.upgrade) continue;
        try {
            AddPartyColumns(cons[s]);
        } catch (const std::exception& e) {
            failed(e, QLatin1String(info.label));
        }
    }
    // A registry the upgrade left empty ticks nothing: say why.
    const QString gap = common::unsharedRegistryNotice();
    if (!gap.isEmpty())
        say({QStringLiteral("Message"), gap + QStringLiteral(". Until then no segment database is ticked here."), ui::Icon::Warning});
    return cons;
}

bool foCopy(const TransferInput& in, const QSqlDatabase& con, const Say& say) {
    if (!in.ticked[FO] || !open(con) || !open(ses().Con1)) return false;
    // A refusal is not caught here or in bseCopy, so it leaves runTransfer and ends the whole
    // transfer, unlike in segmentCopy.
    const QVariantMap source = clientRowOf(in.nseCode);
    // FO keeps the client's own code as stored in PAR_CODE; newCode and prefix from the input play
    // no part.
    const QString code = source.value(QStringLiteral("PAR_CODE")).toString();
    clients::ClientCopy copy;
    copy.code = code;
    fillClientRow(copy, foClientColumns(), source, code, QString());
    for (const SatelliteTable* t : foSatellites()) copy.satellites << satellite(*t, in.nseCode, code);
    if (clients::copyClient(con, copy) == clients::CopyOutcome::AlreadyOpen)
        say(plain(QStringLiteral("Account Already Open in FO.")));
    else
        say(plain(QStringLiteral("Account Transfer from NSE to FO.")));
    return true;
}

bool bseCopy(const TransferInput& in, const QSqlDatabase& con, const Say& say) {
    if (!in.ticked[BSE] || !open(con) || !open(ses().Con1)) return false;
    const QVariantMap source = clientRowOf(in.nseCode);
    // Cannot be blank when called from runTransfer, which refuses a blank new code whenever the
    // BSE connection is open.
    const QString code = in.newCode.trimmed();
    clients::ClientCopy copy;
    copy.code = code;
    fillClientRow(copy, bseClientColumns(), source, code, in.prefix.trimmed());
    // Of these tables only STAXFILE has a STATION column, so "B" takes effect there alone.
    for (const SatelliteTable* t : foSatellites()) copy.satellites << satellite(*t, in.nseCode, code, QStringLiteral("B"));
    if (clients::copyClient(con, copy) == clients::CopyOutcome::AlreadyOpen)
        say(plain(QStringLiteral("Account Already Open in BSE.!")));
    else
        say(plain(QStringLiteral("Account Transfer from NSE to BSE.")));
    return true;
}

bool nsetocom(const TransferInput& in, const QSqlDatabase& con, const Say& say) { return segmentCopy(comCopy(), in, con, say); }
bool NSETOCURR(const TransferInput& in, const QSqlDatabase& con, const Say& say) { return segmentCopy(currCopy(), in, con, say); }
bool nsetoSPOT(const TransferInput& in, const QSqlDatabase& con, const Say& say) { return segmentCopy(spotCopy(), in, con, say); }

void runTransfer(const TransferInput& in, const Connections& cons, const Say& say) {
    // Stands ahead of every read and write, so an exception from it leaves all segments untouched.
    clients::requireRelatedChange(clients::RelatedChange::Client);
    if (in.nseCode.isEmpty()) throw common::Refusal(QString(), QStringLiteral("Invalid or blank NSE Client code."), ui::Icon::None);
    const bool bseOpen = open(cons[BSE]);
    const bool newBlank = in.newCode.trimmed().isEmpty();
    // Applies whenever BSE is connected, even with its box unticked. With BSE closed a blank code
    // passes, which still lets FO be copied; the commodity, currency and spot copies refuse it for
    // themselves.
    if (newBlank && bseOpen) throw common::Refusal(QString(), QStringLiteral("Invalid or blank BSE Client code."), ui::Icon::None);
    if (!newBlank && !bseOpen && in.ticked[BSE])
        throw common::Refusal(kValidate, QStringLiteral("BSE Database not connected."), ui::Icon::Information);
    // F9 can run the Transfer before the code box was left: a code without a client copies nothing.
    const QVariantMap source = clients::sourceClientRow(in.nseCode);
    if (source.isEmpty()) throw common::Refusal(QString(), QStringLiteral("INVALID CLIENTCODE"), ui::Icon::None);
    // Refused before the first segment is written, not half-way through the copies.
    common::checkClientEmail(in.nseCode, source.value(QStringLiteral("EMAILNO")));
    using Copy = bool (*)(const TransferInput&, const QSqlDatabase&, const Say&);
    // FO comes first here although BSE is first in the enum, so each function is paired with its
    // Segment instead of relying on position. An exception from one copy leaves the later ones
    // unrun and the earlier ones in place.
    const std::pair<Segment, Copy> order[] = {{FO, &foCopy}, {BSE, &bseCopy}, {COM, &nsetocom}, {CURR, &NSETOCURR}, {SPOT, &nsetoSPOT}};
    QStringList skipped;
    for (const auto& [segment, copy] : order) {
        // A copy also returns false for an unticked box or a closed session connection; the extra
        // tests keep the list to ticked segments whose own connection is closed.
        if (!copy(in, cons[segment], say) && in.ticked[segment] && !open(cons[segment]))
            skipped << QLatin1String(segments()[segment].label);
    }
    // A ticked segment that could not be reached is never taken for copied.
    if (!skipped.isEmpty())
        say({QString(), QStringLiteral("Not copied, database not connected: ") + skipped.join(QStringLiteral(", ")), ui::Icon::Warning});
}

}  // namespace transfer
