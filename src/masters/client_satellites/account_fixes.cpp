/*
 * Reads and writes the single ACCOUNTFIX row of defaults, with fixFlags as the one table that
 * names its flag columns. The read and the save both build their SQL from that table, so a new
 * flag needs an entry there and a column in the schema. ensureAccountFixColumns has to run before
 * readAccountFix on an older schema, since the SELECT names the columns it adds.
 */
#include "masters/client_satellites/account_fixes.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace satellites {

namespace {
const common::Session& ses() { return common::session(); }
QString table() { return ses().table(QStringLiteral("ACCOUNTFIX")); }
}  // namespace

const QList<FixFlag>& fixFlags() {
    static const QList<FixFlag> flags{
        {"CAPBROK", "Combo1", "CPN"},          {"FOBROK", "Combo2", "CPN"},
        {"CAPBROKUPTODEC", "Combo3", "23456789"}, {"FOBROKUPTODEC", "Combo4", "23456789"},
        {"CAPSTAX", "Combo6", "YN"},           {"FOSTAX", "Combo5", "YN"},
        {"CAPSTT", "Combo8", "YN"},            {"FOSTT", "Combo7", "YN"},
        {"CAPCONT", "Combo10", "YN"},          {"FOCONT", "Combo9", "YN"},
        {"CAPSTAMP", "Combo12", "YN"},         {"FOSTAMP", "Combo11", "YN"},
        {"CAPDEMAT", "Combo14", "YN"},         {"CAPTURNTAX", "Combo13", "YN"},
        {"FOTURNTAX", "Combo15", "YN"},        {"RSTAX_CAPNSETAX", "Combo22", "YN"},
        {"RSTAX_FONSETAX", "Combo23", "YN"},   {"STAX_CAPSTAMP", "Combo29", "YN"},
        {"STAX_FOSTAMP", "Combo28", "YN"},     {"CAP_TAX1", "Combo18", "YN"},
        {"FO_TAX1", "Combo19", "YN"},          {"CAP_TAX2", "Combo21", "YN"},
        {"FO_TAX2", "Combo20", "YN"},          {"MARGINAPPLIED", "Combo16", "YN"},
        {"POAFLAG", "Combo17", "YN"},          {"MINDELVBROK", "Combo25", "YN"},
        {"CAPTOTMINBROK", "Combo26", "YN"},    {"FOTOTMINBROK", "Combo27", "YN"},
        {"FO_STAX_TAX1", "Combo24", "YN"},     {"FO_STAX_TAX2", "Combo30", "YN"},
    };
    return flags;
}

QStringList ensureAccountFixColumns() {
    schema::Ddl ddl(ses().Con1, ses().user);
    const struct {
        const char* column;
        const char* type;
        const char* defaultSql;
        const char* copyOf;
    } steps[] = {
        {"MINDELVBROK", "varchar(1)", "'N'", nullptr},   {"CAPTOTMINBROK", "varchar(1)", "'N'", nullptr},
        {"FOTOTMINBROK", "varchar(1)", "'N'", nullptr},  {"STAX_FOSTAMP", "varchar(1)", nullptr, "FOSTAX"},
        {"STAX_CAPSTAMP", "varchar(1)", nullptr, "CAPSTAX"}, {"ACTIVEFLAG", "varchar(3)", "'111'", nullptr},
        {"FO_STAX_TAX1", "varchar(1)", "'N'", nullptr},  {"FO_STAX_TAX2", "varchar(1)", "'N'", nullptr},
    };
    QStringList added;
    for (const auto& s : steps) {
        const QString column = QLatin1String(s.column);
        // A column that is already there skips the copy below as well, so values chosen since it
        // was added are not overwritten at a later opening.
        if (!ddl.ensureColumn(QStringLiteral("ACCOUNTFIX"), column, QLatin1String(s.type),
                              s.defaultSql ? QLatin1String(s.defaultSql) : QString()))
            continue;
        // A copied flag starts with the value of its source: where FOSTAX is Y, the new
        // STAX_FOSTAMP becomes Y too.
        if (s.copyOf) ddl.exec(QStringLiteral("UPDATE {o}.ACCOUNTFIX SET %1 = %2").arg(column, QLatin1String(s.copyOf)));
        added << column;
    }
    return added;
}

AccountFix readAccountFix() {
    QStringList columns;
    for (const FixFlag& f : fixFlags()) columns << QLatin1String(f.column);
    // ACTIVEFLAG is selected after the flags, so with 30 flags these are read at 0 to 29 and
    // ACTIVEFLAG at 30, which is columns.size().
    db::Query q(ses().Con1, QStringLiteral("SELECT %1, ACTIVEFLAG FROM %2 LIMIT 1").arg(columns.join(", "), table()));
    if (!q.next())
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("The account fixes row is missing."), ui::Icon::Critical);
    AccountFix fix;
    for (int i = 0; i < columns.size(); ++i) fix.flags.insert(columns.at(i), q.text(i));
    fix.activeFlag = q.text(columns.size());
    return fix;
}

void saveAccountFix(const AccountFix& fix) {
    QStringList sets;
    QVariantList args;
    for (const FixFlag& f : fixFlags()) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(f.column));
        // Every flag column is written, even one that fix.flags lacks, so the caller must fill in
        // the whole map.
        args << fix.flags.value(QLatin1String(f.column));
    }
    sets << QStringLiteral("ACTIVEFLAG = ?");
    args << fix.activeFlag;
    // The UPDATE has no WHERE because the table is meant to hold one row; a count of 0 therefore
    // means that the row is missing.
    if (db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET %2").arg(table(), sets.join(", ")), args) == 0)
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("The account fixes row is missing."), ui::Icon::Critical);
}

// The order of the characters is fixed as nse, bse, fo: true, false, true gives "101". activeAt
// reads the same positions from 0.
QString activeFlagOf(bool nse, bool bse, bool fo) {
    QString flag;
    for (bool on : {nse, bse, fo}) flag += on ? QLatin1Char('1') : QLatin1Char('0');
    return flag;
}

// A position past the end yields an empty text, so an empty or short flag reads as off.
bool activeAt(const QString& flag, int position) { return flag.mid(position, 1) == QLatin1String("1"); }

}  // namespace satellites
