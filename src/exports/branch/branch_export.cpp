/*
 * Checks a branch export request and copies the chosen data into the company's export schema,
 * ready for the dump. checkRequest works on the window's values alone; prepareExportSchema makes
 * the schema and its master table, which must exist before copyForExport does the copying in one
 * transaction under the caller's ExportLock. The export master links the steps: recordFromDate
 * stores each section's from-date and flag, copySection reads the date back in SQL, and
 * tablesLeftOut later reads the flags to tell the dump what to omit.
 */
#include "exports/branch/branch_export.h"

#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/export_schema.h"
#include "common/output/report_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"

namespace exports::branch {

namespace {

const QString kMaster = QStringLiteral("EXPORTMASTER");
const QString kValidate = QStringLiteral("Validate");

// Qt draws "&&" as a single "&" in a label or button, but a message needs the plain text: "F&&O
// BILLS" becomes "F&O BILLS", while "F&O MARGIN" passes unchanged.
QString shown(const QString& caption) { return QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")); }

QString exportTable(const QString& table) { return db::qualified(common::exportSchema(), table); }

// Asks the database each time, for copyFullFinancial, which has no ExportTables at hand.
void dropExportTable(const QSqlDatabase& con, const QString& table) {
    if (common::ExportTableExists(table, con)) db::execute(con, QStringLiteral("DROP TABLE %1").arg(exportTable(table)));
}

// The copy dropped when the export schema holds it (`known` says so, and follows).
void dropExportTable(const QSqlDatabase& con, const QString& table, common::ExportTables& known) {
    // The name leaves both sets, so later steps that consult `known` do not take the dropped table
    // for one that is there.
    known.reusable.remove(table);
    if (known.copies.remove(table)) db::execute(con, QStringLiteral("DROP TABLE %1").arg(exportTable(table)));
}

// The ? marks in `where` are bound from `args` in order of appearance, so the two must change
// together.
void copyRows(const QSqlDatabase& con, const QString& source, const QString& copy, const QString& where, const QVariantList& args,
              common::ExportTables& known) {
    common::FillExportCopy(con, source, copy, QStringLiteral(" WHERE ") + where, args, known);
}

// The export-master row of the table: updated, or inserted when there is none.
void recordFromDate(const QSqlDatabase& con, const QString& table, const QDate& from) {
    // An empty date box arrives as an invalid date and is stored as a typed null. A comparison
    // with null is never true, so copySection then selects no rows for the section, though its
    // flag still becomes 'Y'.
    const QVariant date = from.isValid() ? QVariant(from) : QVariant(QMetaType(QMetaType::QDate));
    // The update's row count decides: 0 means the table has no master row yet. The two statements
    // bind date and table in opposite orders.
    if (db::execute(con, QStringLiteral("UPDATE %1 SET FROMDATE = ?, IMP_FLAG = 'Y' WHERE TABLENAME = ?").arg(exportTable(kMaster)),
                    {date, table}) == 0)
        db::execute(con, QStringLiteral("INSERT INTO %1 (TABLENAME, FROMDATE, IMP_FLAG) VALUES (?, ?, 'Y')").arg(exportTable(kMaster)),
                    {table, date});
}

// Must follow recordFromDate for the same section, since the from-date is read from the row just
// written. In each rule the first ? is the table name for that look-up; the group follows once for
// each use of the client list.
void copySection(const QSqlDatabase& con, const Section& s, const QString& group, common::ExportTables& known) {
    const QString owner = common::session().user;
    // Each copy takes its from-date from the export master, the one record of it.
    const QString since = QStringLiteral("(SELECT max(FROMDATE) FROM %1 WHERE TABLENAME = ?)").arg(exportTable(kMaster));
    const QString clients = common::GroupClientsSql(owner);
    switch (s.rule) {
    case Section::Settlement:
        // Both copies look up the from-date under RATEFILEEXP, as recordFromDate writes no row for
        // CLGRATEEXP. With a from-date of 1 April, a settlement whose PERIODFROM is 31 March is
        // missing from both, and one of 1 April is in both.
        for (const auto& [source, column] : {std::pair{QStringLiteral("RATEFILE"), QStringLiteral("RATE_SETTNO")},
                                             std::pair{QStringLiteral("CLGRATE"), QStringLiteral("CLG_SETTNO")}})
            copyRows(con, source, source + QStringLiteral("EXP"),
                     QStringLiteral("%1 IN (SELECT SETTNO FROM %2 WHERE PERIODFROM >= %3)")
                         .arg(column, db::qualified(owner, QStringLiteral("SETTFILE")), since),
                     {s.exportTable()}, known);
        return;
    case Section::AllRows:
        copyRows(con, s.source, s.exportTable(), QStringLiteral("%1 >= %2").arg(s.dateColumn, since), {s.exportTable()}, known);
        return;
    case Section::Financial:
        // Most entries have no tax client: the guard spares them a second look-up of the group.
        copyRows(con, s.source, s.exportTable(),
                 QStringLiteral("%1 >= %2 AND (PARTY_CD IN (%3) OR (ETAX_CLIENT IS NOT NULL AND ETAX_CLIENT IN (%3)))")
                     .arg(s.dateColumn, since, clients),
                 {s.exportTable(), group, group}, known);
        return;
    // With NSETRDID empty, a trade whose TRN_ORGCLIENTID is 'CNSE' is left out. A null id is
    // turned into '' and so kept; left as null it would be dropped, because null <> 'CNSE' is not
    // true.
    case Section::OwnTrades:
        // The member's own trading id: NSETRDID of the company row, "CNSE" when it is empty.
        copyRows(con, s.source, s.exportTable(),
                 QStringLiteral("%1 >= %2 AND %3 IN (%4) AND coalesce(TRN_ORGCLIENTID, '') <> "
                                "coalesce((SELECT nullif(NSETRDID, '') FROM %5 LIMIT 1), 'CNSE')")
                     .arg(s.dateColumn, since, s.clientColumn, clients, db::qualified(owner, QStringLiteral("PARA"))),
                 {s.exportTable(), group}, known);
        return;
    case Section::ByClient:
        copyRows(con, s.source, s.exportTable(), QStringLiteral("%1 >= %2 AND %3 IN (%4)").arg(s.dateColumn, since, s.clientColumn, clients),
                 {s.exportTable(), group}, known);
        return;
    }
}

// Runs the steps in one transaction; a database error rolls them all back and names the step.
void inOneTransaction(const QSqlDatabase& con, const std::function<void(QString& step)>& steps) {
    // The callback writes the name of its current work here before doing it, so the catch can tell
    // where it stopped. Only DbError becomes a Refusal; any other exception passes through, also
    // without reaching commit().
    QString step;
    try {
        db::Transaction tx(con);
        steps(step);
        tx.commit();
    } catch (const db::DbError& e) {
        throw common::Refusal(QStringLiteral("Error"),
                              QStringLiteral("The export stopped at %1: %2\nNothing was changed.").arg(shown(step), e.serverText()),
                              ui::Icon::Critical);
    }
}

}  // namespace

const std::vector<Section>& sections() {
    using S = Section;
    // Checked holds pointers to these elements, so the list must outlive every request and never
    // change. A column the rule does not use is empty: RATEFILE has neither date nor client
    // column, FODAILYPRICE no client column. A source name plus "EXP" must fit the 30 characters
    // of the master's TABLENAME.
    static const std::vector<Section> all = {
        {"Check1", "Financial", "FINANCIAL", "Text1", "PARTYTRN", "WDATE", "PARTY_CD", S::Financial},
        {"Check2", "Demat", "DEMAT", "Text3", "DEMATLGR", "DDATE", "CLIENTCD", S::ByClient},
        {"Check3", "Trades(Capital)", "CAPITAL TRANSACTIONS", "Text5", "TRNMAST", "TRN_DATE", "TRN_CLIENTCD", S::OwnTrades},
        {"Check4", "Trades(F&&O)", "F&&O TRANSACTIONS", "Text7", "SLBTRNMAST", "TRADE_DATE", "CLIENTCODE", S::ByClient},
        {"Check10", "Closing Price(Cap)", "CAPITAL CLOSING RATES", "Text12", "RATEFILE", "", "", S::Settlement},
        {"Check12", "Closing Price(F&&O)", "FUTURE CLOSING RATES", "Text14", "FODAILYPRICE", "WDATE", "", S::AllRows},
        {"Check13", "Delivery Bills", "DELIVERY BILLS", "Text16", "DELV100", "DELVDATE", "CLIENTCD", S::ByClient},
        {"Check15", "Vouchers", "VOUCHERS", "Text19", "VOUFILE", "VOUDATE", "CLIENTCODE", S::ByClient},
        {"Check19", "F&&O Bills", "F&&O BILLS", "Text21", "FOBILL", "BDATE", "CLIENTID", S::ByClient},
        {"Check27", "STT File(NSE)", "STT:NSE", "Text22", "STTFILECAP", "STTDATE", "CLIENTCODE", S::ByClient},
        {"Check29", "STT File(BSE)", "STT:BSE", "Text24", "STTFILEBSE", "STTDATE", "CLIENTCODE", S::ByClient},
        {"Check31", "STT File(F&&O)", "STT:FO", "Text26", "STTFILEFO", "STTDATE", "CLIENTCODE", S::ByClient},
        {"Check17", "F&&O Margin", "F&O MARGIN", "Text29", "FOMARGIN", "WDATE", "CLIENTCD", S::ByClient},
        {"Check33", "Contract Notes(Cap.)", "CAPITAL CONTRACT NOTES", "Text31", "PARTYCONT", "PDATE", "PARTY_CD", S::ByClient},
        {"Check35", "Contract Notes(F&&O)", "F&&O CONTRACT NOTES", "Text33", "FOPARTYCONT", "PDATE", "PARTY_CD", S::ByClient},
        {"Check21", "Difference Bills", "Difference Bills", "Text4", "DIFFFILE", "BILLDATE", "CLIENTCD", S::ByClient},
    };
    return all;
}

const std::vector<Master>& masters() {
    // A client column makes copyForExport ask for the group's rows: BANKDETAILS is cut down by
    // CLIENTCODE, while PARTYMST is copied whole.
    static const std::vector<Master> all = {
        {"FOSYMBOLCLOSPRICE", ""}, {"SECURITYDEPOSIT", ""}, {"BRANCHMST", ""},   {"FOBROKSLAB", "SLB_CLIENTCD"},
        {"STNMAST", ""},           {"PARTYMST", ""},        {"BANKDETAILS", "CLIENTCODE"}, {"SLABMAST", "SLB_CLIENTCD"},
        {"SHAREMST", ""},          {"NODFILE", ""},         {"SETTLETYPE", ""},   {"SUBCLIENT", "CLIENTCD"},
        {"BALANCEFILE", "PARTY_CODE"}, {"STAXFILE", "CLIENTCD"}, {"GROUPMAST", ""}, {"INSTRUMENTS", ""},
        {"MKTTYPE", ""},           {"CONTRACTS", ""},       {"FOINSTRUMENTS", ""}, {"RELDATABASES", ""},
        {"SECURITYVALUEPRICE", ""}, {"DPMASTER", ""},       {"SETTFILE", ""},
    };
    return all;
}

Checked checkRequest(const Request& r) {
    if (r.group.isEmpty())
        throw common::Refusal(kValidate, QStringLiteral("Branch selection is Mandatory!"), ui::Icon::Information, r.branchBox);
    if (r.file.trimmed().isEmpty()) throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Export File Path Missing"));
    try {
        // Called for its exception alone; the returned value is dropped.
        common::CheckedFileName(r.group);
    } catch (const std::invalid_argument&) {
        throw common::Refusal(kValidate, QStringLiteral("The branch group \"%1\" cannot name a file.").arg(r.group), ui::Icon::Information,
                              r.branchBox);
    }
    Checked c{r.group, r.file.trimmed(), {}};
    // Walks sections() and not the ticked map, because QMap sorts its keys as text and would put
    // "Check10" before "Check2". With nothing ticked, `dated` stays empty and the run copies only
    // the masters.
    for (const Section& s : sections()) {
        if (!r.ticked.contains(s.box)) continue;
        // "Full" wins over the date box, whose text is not read at all, so a wrong date there
        // refuses nothing.
        if (s.box == QLatin1String("Check2") && r.full) {
            c.dated.push_back({&s, kFullDematFrom});
            continue;
        }
        const QString text = common::rewriteDateText(r.ticked.value(s.box).trimmed());
        const QDate from = common::dateOf(text);
        // Empty text is let through with an invalid date; any other text must parse.
        if (!text.isEmpty() && !from.isValid())
            throw common::Refusal(kValidate, QStringLiteral("The From Date of %1 is not a date: %2").arg(shown(s.caption), text));
        c.dated.push_back({&s, from});
    }
    return c;
}

void prepareExportSchema(const QSqlDatabase& con) {
    const QString owner = common::session().user;
    const QString schemaName = common::exportSchema();
    if (!common::DbUserExists(schemaName, con)) {
        // The company's set-up makes the schema: a workstation's login may not make schemas.
        if (!db::exists(con, QStringLiteral("SELECT 1 WHERE has_database_privilege(current_database(), 'CREATE')")))
            throw common::Refusal(kValidate, QStringLiteral("The export schema %1 is missing. Run the company's set-up "
                                                            "(scripts/new-company) again to make it.")
                                                 .arg(schemaName),
                                  ui::Icon::Warning);
        // IF NOT EXISTS covers a schema that another workstation made after the look-up above.
        db::execute(con, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(db::quoteIdent(schemaName)));
    }
    if (!common::ExportTableExists(kMaster, con))
        db::execute(con, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TABLENAME varchar(30), FROMDATE date, IMP_FLAG varchar(1))")
                             .arg(exportTable(kMaster)));
    // The look-up comes first because ALTER TABLE needs the table's owner and an exclusive lock
    // even when IF NOT EXISTS finds nothing to add. branchGroups reads BRGROUP, so the column must
    // be there before it is called.
    if (!db::columnExists(con, owner, QStringLiteral("BRANCHMST"), QStringLiteral("BRGROUP")))
        db::execute(con, QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS BRGROUP varchar(6)")
                             .arg(db::qualified(owner, QStringLiteral("BRANCHMST"))));
    if (!db::columnExists(con, owner, QStringLiteral("PARA"), QStringLiteral("SOFT_TYPE")))
        db::execute(con, QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS SOFT_TYPE varchar(5)")
                             .arg(db::qualified(owner, QStringLiteral("PARA"))));
}

namespace {
// The lock's key: the company's export schema, for every kind of dump.
const QString kLockKey = QStringLiteral("BRANCH EXPORT");
}  // namespace

ExportLock::ExportLock(const QSqlDatabase& con) : con_(con), owner_(common::session().user) {
    // A session hold outlasts the commit in copyForExport; one tied to the transaction would be
    // gone before the dump began. When this throws, the destructor does not run, so the other
    // holder's lock is left alone.
    if (!common::tryLockRun(con_, owner_, kLockKey, common::LockHold::Session))
        throw common::Refusal(kValidate, QStringLiteral("Another workstation is exporting the branch data. Try later."),
                              ui::Icon::Warning);
}

ExportLock::~ExportLock() {
    try {
        // Released on the connection that took it and under the owner stored then, whatever the
        // session says now. Exceptions are caught because one leaving a destructor ends the
        // program.
        if (con_.isOpen()) common::unlockRun(con_, owner_, kLockKey);
    } catch (const std::exception&) {
        // A connection that is gone has given the lock up with it.
    }
}

void copyForExport(const QSqlDatabase& con, const Checked& c, const std::function<void(const QString&)>& step) {
    inOneTransaction(con, [&](QString& current) {
        // Keeps the stored caption for the error message and gives the caller the readable one.
        // The callback runs inside the open transaction, so a slow one prolongs it.
        const auto show = [&](const QString& caption) {
            current = caption;
            if (step) step(shown(caption));
        };
        current = QStringLiteral("the reset of the export master");
        // Every flag goes to 'N', and recordFromDate sets 'Y' again for the ticked sections. A
        // section ticked last time but not now thus ends at 'N', and tablesLeftOut names it. A
        // rollback brings the old flags back.
        db::execute(con, QStringLiteral("UPDATE %1 SET IMP_FLAG = 'N'").arg(exportTable(kMaster)));
        // The dictionary read once for the whole run: the export lock, held by the caller, keeps
        // every other export away from the export schema meanwhile.
        common::ExportTables known = common::ExportTablesNow(con);
        dropExportTable(con, QStringLiteral("FULLFIN"), known);
        dropExportTable(con, QStringLiteral("FULLVOU"), known);
        for (const auto& [section, from] : c.dated) {
            show(section->step);
            recordFromDate(con, section->exportTable(), from);
            copySection(con, *section, c.group, known);
        }
        for (const Master& m : masters()) {
            show(m.table);
            common::CopyTableForExport(m.table, con, !m.clientColumn.isEmpty(), m.clientColumn, c.group, known);
        }
    });
}

void copyFullFinancial(const QSqlDatabase& con, const std::function<void(const QString&)>& step) {
    inOneTransaction(con, [&](QString& current) {
        for (const auto& [copy, source] : {std::pair{QStringLiteral("FULLFIN"), QStringLiteral("PARTYTRN")},
                                           std::pair{QStringLiteral("FULLVOU"), QStringLiteral("VOUFILE")}}) {
            current = copy;
            if (step) step(copy);
            // PostgreSQL can roll back DROP TABLE: if the FULLVOU copy fails, the former FULLFIN
            // is back as well.
            dropExportTable(con, copy);
            db::execute(con, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2")
                                 .arg(exportTable(copy), db::qualified(common::session().user, source)));
        }
    });
}

QStringList branchGroups(const QSqlDatabase& con) {
    QStringList out;
    // A branch without a BRGROUP stands for itself under its CODE. Rows (BRGROUP 'G1', CODE 'A'),
    // ('G1', 'B') and ('', 'C') give C and G1. A row with neither value is dropped.
    db::Query q(con, QStringLiteral("SELECT DISTINCT coalesce(nullif(BRGROUP, ''), CODE) AS G FROM %1 "
                                    "WHERE coalesce(nullif(BRGROUP, ''), CODE) <> '' ORDER BY 1")
                         .arg(db::qualified(common::session().user, QStringLiteral("BRANCHMST"))));
    while (q.next()) out << q.text(0);
    return out;
}

QStringList tablesLeftOut(const QSqlDatabase& con) {
    QStringList out;
    // A null flag counts as 'N'. Names are upper-cased to match the test for RATEFILEEXP below;
    // dumpArguments lowers them again for the server.
    db::Query q(con, QStringLiteral("SELECT DISTINCT upper(TABLENAME) FROM %1 WHERE coalesce(IMP_FLAG, 'N') <> 'Y' ORDER BY 1")
                         .arg(exportTable(kMaster)));
    while (q.next()) out << q.text(0);
    // The capital clearing rates travel with the capital closing rates.
    if (out.contains(QStringLiteral("RATEFILEEXP"))) out << QStringLiteral("CLGRATEEXP");
    // Added whether or not the copies exist, since pg_dump accepts an --exclude-table pattern that
    // matches nothing.
    out << QStringLiteral("FULLFIN") << QStringLiteral("FULLVOU");
    return out;
}

}  // namespace exports::branch
