/*
 * Turns per-user "T"/"F" flags in CLNTSEC into the set of client form controls and grid columns
 * that are locked, and maintains those flags. readFlags fetches a user's row and displayLocks maps
 * it through lockTable to control names; a user without a row falls under a rule based on the
 * company name. For editing, gridFlags turns the same flags into ticks and saveFlags writes ticks
 * back, matched purely by position in flagColumns(). The queries run on the session's connection,
 * and saving or copying flags happens in one transaction.
 */
#include "masters/clients/client_security.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace clients {

namespace {

QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }

// saveFlags binds its values in this same order, and copyFlags uses the list for both the SELECT
// and the INSERT side, so the columns line up.
QString flagList() {
    QStringList cols;
    for (const FlagColumn& f : flagColumns()) cols << f.column;
    return cols.join(QStringLiteral(", "));
}

// The guarded controls, flag by flag, in the order the display tests them.
const QList<QPair<QString, QStringList>>& lockTable() {
    // The first string must equal a column name in flagColumns(): displayLocks looks the flag up
    // by it, and a name that isn't found doesn't read as "F", so it would lock nothing.
    // ALL_EXCH_OPENBAL has no entry here because no control hangs on it.
    static const QList<QPair<QString, QStringList>> t{
        {"INTROBY", {"intrOBY", "Command13"}},
        {"DPCODE", {"dpcode", "Command6"}},
        {"DPACCOUNTNO", {"dpaccountno", "Command7"}},
        {"DPTYPE", {"dptype"}},
        {"ITAXNO", {"itaxno", "UCICATG"}},
        {"INTROCOMM", {"introcomm"}},
        {"FOINTROCOMM", {"FOINTROCOMM"}},
        {"BRANCHIND", {"branchIND", "Command4"}},
        {"SUBBRANCHIND", {"subbranchIND", "Command5"}},
        {"STATECODE", {"StateCode", "Command14"}},
        {"NSETAX", {"TURNTAXPER", "TURNTAXPER_BSE", "Grid1:4"}},
        {"FONSETAX", {"TURNTAXPERFO", "FONSETAX", "OPTION_TAX_PER"}},
        {"STAMP", {"StampApply", "StampDutyPer", "Stampdutyper_delv"}},
        {"FOSTAMP", {"FOStampDutyPer", "STAMPDUTYAPPLIED"}},
        {"OPENBAL", {"op_bal"}},
        {"TAX1", {"CAP_TAX1", "FO_TAX1"}},
        {"TAX2", {"CAP_TAX2", "FO_TAX2"}},
        {"TOTMINBROK", {"CAPTOTMINBROK", "FOtotminbrok"}},
        {"STT", {"STTCALCULATIONYN", "FOSTT"}},
        {"BROK", {"Grid1:2", "FOBROKFLAG"}},
        {"STAX", {"Grid1:3", "FOSTAX", "FOTAX2APPL", "FOTAX1APPL"}},
        {"STAX_TURN", {"Grid1:6", "STAX_FONSETAX"}},
        {"STAX_STAMP", {"Grid1:7", "RSTAX_FOSTAMP"}},
    };
    return t;
}

// Grid columns share the table with named controls through a prefix: "Grid1:4" puts 4 into
// gridColumns, while "dptype" goes into disabled as it stands.
void lock(Locks& l, const QString& control) {
    if (control.startsWith(QLatin1String("Grid1:")))
        l.gridColumns.insert(control.mid(6).toInt());
    else
        l.disabled.insert(control);
}

// What a member-station firm keeps from users other than the administrator.
void memberLock(Locks& l) {
    for (const char* c : {"FOBROKFLAG", "FOCONTGEN", "FOSTT", "contract", "STTCALCULATIONYN"}) l.disabled.insert(QLatin1String(c));
    l.gridColumns.insert(2);
}

}  // namespace

// The order is a contract: ticks carry no names, so tick 0 is INTROBY and tick 20 is BROK in both
// gridFlags and saveFlags. Code that holds a tick list must follow any insertion or reordering
// here.
const std::vector<FlagColumn>& flagColumns() {
    static const std::vector<FlagColumn> cols{
        {"INTROBY", "INTROBY"},       {"DPCODE", "DPCODE"},         {"DPACCOUNTNO", "DPACCOUNTNO"},
        {"DPTYPE", "DPTYPE"},         {"ITAXNO", "ITAXNO"},         {"INTROCOMM", "INTROCOMM"},
        {"FOINTROCOMM", "FOINTROCOMM"}, {"BRANCHIND", "BRANCHIND"}, {"SUBBRANCHIND", "SUBBRANCHIND"},
        {"STATECODE", "STATECODE"},   {"NSETAX", "NSETAX"},         {"FONSETAX", "FONSETAX"},
        {"STAMP", "STAMPDUTY"},       {"FOSTAMP", "FOSTAMPDUTY"},   {"OPENBAL", "OPENBAL"},
        {"ALL_EXCH_OPENBAL", "ALL_EXCHANGE_OPENBAL"}, {"TAX1", "TAX1"}, {"TAX2", "TAX2"},
        {"TOTMINBROK", "TOTMINBROK"}, {"STT", "STT"},               {"BROK", "BROK"},
        {"STAX", "STAX"},             {"STAX_TURN", "STAX_TURN"},   {"STAX_STAMP", "STAX_STAMP"},
    };
    return cols;
}

// The prefix test is case-sensitive. It decides only for users without a CLNTSEC row: for these
// companies a missing row means locked, for others it means open.
bool locksWithoutRow(const QString& companyName) {
    return companyName.startsWith(QLatin1String("ORLE")) || companyName.startsWith(QLatin1String("PRAQ"));
}

// An empty result differs from a row full of nulls: the first falls to the company rule, the
// second locks nothing.
std::optional<Flags> readFlags(const QString& user) {
    db::Query q(con(), QStringLiteral("SELECT %1 FROM %2 WHERE upper(USERID) = ? LIMIT 1").arg(flagList(), table("CLNTSEC")),
                {user.toUpper()});
    if (!q.next()) return std::nullopt;
    Flags f;
    for (const FlagColumn& c : flagColumns()) f.insert(c.column, q.text(c.column.toLower()));
    return f;
}

QStringList controlsOfFlag(const QString& flag) {
    for (const auto& [f, controls] : lockTable())
        if (f == flag) return controls;
    return {};
}

// Locks are gathered first and lifted last, so the reopening steps override the flags, the company
// rule and the missing opening balance right alike. Moving them earlier would let a later step
// lock an empty field again.
Locks displayLocks(const Form& shown, bool openingBalanceRight, const std::optional<Flags>& flags,
                   const QString& companyName, bool memberStationLock) {
    Locks l;
    if (memberStationLock) memberLock(l);
    if (!openingBalanceRight) l.disabled << QStringLiteral("op_bal") << QStringLiteral("Frame2");
    if (flags) {
        // Only an upper-case "F" locks; a null flag counts as "T".
        for (const auto& [flag, controls] : lockTable())
            if (flags->value(flag) == QLatin1String("F"))
                for (const QString& c : controls) lock(l, c);
    } else if (locksWithoutRow(companyName)) {
        // FOtotminbrok stays open under the company rule, although a stored "F" in TOTMINBROK does
        // lock it.
        for (const auto& [flag, controls] : lockTable())
            for (const QString& c : controls)
                if (c != QLatin1String("FOtotminbrok")) lock(l, c);
        // lockTable names grid columns 2, 3, 4, 6 and 7 only, so this loop is what adds 1 and 5.
        for (int col = 1; col <= 7; ++col) l.gridColumns.insert(col);
    }
    // An empty guarded field may always be filled in.
    static const QList<QPair<QString, QString>> reopen{
        {"intrOBY", "Command13"}, {"dpcode", "Command6"},     {"dpaccountno", "Command7"}, {"dptype", ""},
        {"itaxno", "UCICATG"},    {"introcomm", ""},          {"FOINTROCOMM", ""},         {"branchIND", "Command4"},
        {"subbranchIND", "Command5"}, {"StateCode", "Command14"}, {"TURNTAXPER", ""},      {"TURNTAXPERFO", ""},
        {"StampDutyPer", ""},     {"Stampdutyper_delv", ""},  {"FOStampDutyPer", ""},      {"op_bal", ""}};
    // The second name is the button that belongs to the field and reopens with it. Grid columns
    // and controls not listed, such as Frame2, keep their locks.
    for (const auto& [control, button] : reopen) {
        if (!shown.value(control).isEmpty()) continue;
        l.disabled.remove(control);
        if (!button.isEmpty()) l.disabled.remove(button);
    }
    bool isNumber = false;
    if (shown.value(QStringLiteral("op_bal")).toDouble(&isNumber) == 0 && isNumber) l.disabled.remove(QStringLiteral("op_bal"));
    return l;
}

// No user flags apply here; the opening balance is locked whatever the user's rights.
Locks newClientLocks(bool memberStationLock, bool stateMasterExists) {
    Locks l;
    l.disabled << QStringLiteral("op_bal") << QStringLiteral("Frame2");
    if (memberStationLock) memberLock(l);
    if (!stateMasterExists) l.disabled << QStringLiteral("Command14");
    return l;
}

// A tick means allowed, so a null flag shows ticked, in line with displayLocks. Without a row,
// ALL_EXCH_OPENBAL is unticked for every company.
QList<bool> gridFlags(const std::optional<Flags>& flags, const QString& companyName) {
    QList<bool> ticks;
    for (const FlagColumn& c : flagColumns()) {
        if (flags)
            ticks << (flags->value(c.column) != QLatin1String("F"));
        else
            ticks << (!locksWithoutRow(companyName) && c.column != QLatin1String("ALL_EXCH_OPENBAL"));
    }
    return ticks;
}

QStringList securityUsers() {
    QStringList users;
    db::Query q(con(), QStringLiteral("SELECT USERID FROM %1 WHERE USERID IS NOT NULL ORDER BY USERID").arg(table("USERFILE")));
    while (q.next()) users << q.text(0);
    return users;
}

void saveFlags(const QString& user, const QList<bool>& ticked) {
    db::Transaction tx(con());
    // Deleting first leaves one row per user, stored in upper case, and also clears rows whose
    // USERID differs only in case.
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE upper(USERID) = ?").arg(table("CLNTSEC")), {user.toUpper()});
    QVariantList args{user.toUpper()};
    QStringList marks{QStringLiteral("?")};
    for (int i = 0; i < int(flagColumns().size()); ++i) {
        // A tick list that is too short is filled up with "F", so missing entries deny rather than
        // allow.
        args << (i < ticked.size() && ticked.at(i) ? "T" : "F");
        marks << QStringLiteral("?");
    }
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (USERID, %2) VALUES (%3)").arg(table("CLNTSEC"), flagList(), marks.join(", ")),
                args);
    tx.commit();
}

bool copyFlags(const QString& from, const QString& to) {
    db::Transaction tx(con());
    const QString source = QStringLiteral("(SELECT %1 FROM %2 WHERE upper(USERID) = ? LIMIT 1)").arg(flagList(), table("CLNTSEC"));
    // This test has to precede the deletes: with no source row the inserts would add nothing and
    // the targets would just lose their flags.
    if (!db::exists(con(), source, {from.toUpper()})) return false;
    if (to != QLatin1String("ALL")) {
        db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE upper(USERID) = ?").arg(table("CLNTSEC")), {to.toUpper()});
        // Values bind in textual order: the target fills the SELECT's first mark, the source the
        // one inside the subquery.
        db::execute(con(), QStringLiteral("INSERT INTO %1 (USERID, %2) SELECT ?, %2 FROM %3 s").arg(table("CLNTSEC"), flagList(), source),
                    {to.toUpper(), from.toUpper()});
    } else {
        // Every other user gets the source's flags; rows of users no longer in USERFILE go.
        db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE upper(USERID) IS DISTINCT FROM ?").arg(table("CLNTSEC")),
                    {from.toUpper()});
        // DISTINCT works on the upper-cased name, so "Ann" and "ANN" in USERFILE give one row. The
        // source is excluded because its row was kept.
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (USERID, %2) SELECT DISTINCT upper(u.USERID), s.* FROM %3 u CROSS JOIN %4 s "
                                   "WHERE u.USERID IS NOT NULL AND upper(u.USERID) <> ?")
                        .arg(table("CLNTSEC"), flagList(), table("USERFILE"), source),
                    {from.toUpper(), from.toUpper()});
    }
    tx.commit();
    return true;
}

// The queries above name every flag column, so a single one absent from CLNTSEC makes them fail; a
// flag added to flagColumns() needs this run before it is read or saved.
void ensureFlagColumns() {
    schema::Ddl ddl(con(), common::session().user);
    for (const FlagColumn& c : flagColumns()) ddl.ensureColumn(QStringLiteral("CLNTSEC"), c.column, QStringLiteral("varchar(1)"));
}

}  // namespace clients
