/*
 * Loads, checks and saves the values of several small settings groups, each held as a list of
 * texts that runs parallel to a list of columns. Loads replace nulls by defaults, and saves
 * compare the loaded list with the current one position by position and write only the
 * differences. Groups kept in one table go through saveChanged, those split over PARA and
 * PARAMETERS through saveTwoRows, which puts both updates in one transaction. The writer passed in
 * decides which rows are hit: the first row of an exchange, one row of a company table, or all
 * rows. Its row count of 0 is what turns a save into a refusal.
 */
#include "params/small_params.h"

#include "common/lookups.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace params {

namespace {

const QString kError = QStringLiteral("Error");

// Texts of a read row in column order, each null replaced by its default.
Values textsOf(const QHash<QString, QVariant>& row, const QStringList& columns, const QStringList& nullAs = {}) {
    Values out;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = row.value(columns[i]);
        // nullAs may be shorter than the columns or left out: a position past its end gives an
        // empty text. With {"", "N"} a null in the second column reads "N", and a null in a third
        // would read empty.
        out << (v.isNull() ? nullAs.value(i) : shownText(v));
    }
    return out;
}

// Its text promises that nothing was saved, so call it only when the update hit no row or while
// the transaction around it is still uncommitted.
[[noreturn]] void missingRow(const QString& where) {
    throw kit::Refusal(kError, QStringLiteral("No parameter row in %1: nothing was saved").arg(where));
}

// The changed columns of one row, in column order.
ColumnValues changedColumns(const QStringList& columns, const Values& loaded, const Values& now, int from = 0, int count = -1) {
    ColumnValues changed;
    // from and count are positions in the full column list, and a negative count runs to its end.
    // Of four columns, from 0 with count 2 covers positions 0 and 1, and from 2 alone covers 2 and
    // 3.
    const int end = count < 0 ? columns.size() : from + count;
    for (int i = from; i < end; ++i)
        if (now.value(i) != loaded.value(i)) changed.append({columns[i], now.value(i)});
    return changed;
}

// The first row of a one-row table with no exchange (PARTYMANDATORY).
int updateCompanyRow(const QString& table, const ColumnValues& values) {
    // Needs at least one value, since an empty SET list is not valid SQL; saveChanged refuses an
    // empty change before it calls the writer.
    QStringList sets;
    QVariantList args;
    for (const auto& [column, value] : values) {
        sets << column + QStringLiteral(" = ?");
        args << value;
    }
    const QString t = common::session().table(table);
    // ctid is PostgreSQL's physical row address, used here because the statement has no key to go
    // by. The subquery holds the update to a single row, and an empty table gives 0.
    return db::execute(common::session().Con1,
                       QStringLiteral("UPDATE %1 SET %2 WHERE ctid = (SELECT ctid FROM %1 LIMIT 1)").arg(t, sets.join(", ")), args);
}

// Two rows of one exchange (or of the company) in one transaction; every changed row must exist.
void saveTwoRows(const ColumnValues& first, const std::function<int(const ColumnValues&)>& writeFirst, const QString& firstName,
                  const ColumnValues& second, const std::function<int(const ColumnValues&)>& writeSecond, const QString& secondName) {
    if (first.isEmpty() && second.isEmpty()) throw nothingChanged();
    db::Transaction tx(common::session().Con1);
    // A side without changes is not written, so its row need not exist. A missing second row
    // throws before the commit, which leaves the first update uncommitted too.
    if (!first.isEmpty() && writeFirst(first) == 0) missingRow(firstName);
    if (!second.isEmpty() && writeSecond(second) == 0) missingRow(secondName);
    tx.commit();
}

QString rowName(RowSet set, const QString& exchange) {
    return QStringLiteral("%1 for the exchange %2").arg(tableFor(set, exchange), exchangeKey(exchange));
}

std::function<int(const ColumnValues&)> exchangeWriter(RowSet set, const QString& exchange) {
    // The exchange is captured by copy, because the returned function is called after this one has
    // ended.
    return [set, exchange](const ColumnValues& v) { return updateFirstRow(set, exchange, v); };
}

void saveExchangeRow(RowSet set, const QString& exchange, const QStringList& columns, const Values& loaded, const Values& now) {
    saveChanged(columns, loaded, now, exchangeWriter(set, exchange), rowName(set, exchange));
}

}  // namespace

// Returns the refusal for the caller to throw; SaveParam1 uses it as well, so both kinds of save
// give the same message.
kit::Refusal nothingChanged() {
    return kit::Refusal(QStringLiteral("Message"), QStringLiteral("Nothing was changed, so nothing was saved."));
}

// The writer must return the number of rows it updated: 0 is taken as a missing row. It is not
// called when no value differs.
void saveChanged(const QStringList& columns, const Values& loaded, const Values& now,
                 const std::function<int(const ColumnValues&)>& write, const QString& rowName) {
    const ColumnValues changed = changedColumns(columns, loaded, now);
    if (changed.isEmpty()) throw nothingChanged();
    if (write(changed) == 0) missingRow(rowName);
}

// Posting switches.

const QStringList& postingColumns() {
    // The order is a contract: the null defaults in the load and the loaded and current values in
    // the save are matched to these columns by position.
    static const QStringList c = {"BROKONINTEXAS", "NSETAXONINTEXAS", "STAMPONINTEXAS", "FOSTAMPINTAXMST"};
    return c;
}

std::optional<Values> LoadPostingSwitches(const QString& exchange) {
    auto row = readFirstRow(RowSet::Parameters, exchange, postingColumns());
    if (!row) return std::nullopt;
    // A null shown as "Y" and left alone equals the loaded text, so the save does not write it and
    // the column stays null.
    return textsOf(*row, postingColumns(), {"Y", "Y", "Y", "N"});
}

void SavePostingSwitches(const QString& exchange, const Values& loaded, const Values& now) {
    saveExchangeRow(RowSet::Parameters, exchange, postingColumns(), loaded, now);
}

// Margin switches.

void AddMarginColumns() {
    // The load reads these columns by name, so they have to exist by then. Taking the names from
    // marginColumns() keeps the added and the read columns the same.
    schema::Ddl ddl(common::session().Con1, common::session().user);
    for (const QString& column : marginColumns())
        for (const QString& table : {QStringLiteral("PARAMETERS"), QStringLiteral("PARAMETERS_FIXES")})
            ddl.ensureColumn(table, column, QStringLiteral("varchar(1)"), QStringLiteral("'N'"));
}

const QStringList& marginColumns() {
    static const QStringList c = {"ILQ_SCRIP", "EXCL_ELM"};
    return c;
}

std::optional<Values> LoadMarginSwitches(const QString& exchange) {
    auto row = readFirstRow(RowSet::Parameters, exchange, marginColumns());
    if (!row) return std::nullopt;
    return textsOf(*row, marginColumns(), {"N", "N"});
}

void SaveMarginSwitches(const QString& exchange, const Values& loaded, const Values& now) {
    saveExchangeRow(RowSet::Parameters, exchange, marginColumns(), loaded, now);
}

// Contract-note details.

void AddContractNoteColumns() {
    schema::Ddl ddl(common::session().Con1, common::session().user);
    ddl.ensureColumn("PARAMETERS", "CORPORATE_OFFICE", "varchar(150)");
    ddl.ensureColumn("PARAMETERS_FIXES", "CORPORATE_OFFICE", "varchar(150)");
    for (const char* column : {"COMP_OFF_NAME", "COMP_OFF_CONT_NO", "COMP_OFF_EMAIL"}) ddl.ensureColumn("PARAMETERS", column, "varchar(50)");
}

const QStringList& contractNoteParaColumns() {
    // These ten take positions 0 to 9 of the contract-note values; contractNoteParametersColumns()
    // follows with 10 to 13.
    static const QStringList c = {"AUTHSIGN1", "AUTHSIGN2", "AUTHSIGN3", "AUTHSIGN4", "PLACE",
                                  "CONTADD1",  "CONTADD2",  "CONTADD3",  "EMAIL",     "PANNO"};
    return c;
}

const QStringList& contractNoteParametersColumns() {
    static const QStringList c = {"COMP_OFF_NAME", "COMP_OFF_CONT_NO", "COMP_OFF_EMAIL", "CORPORATE_OFFICE"};
    return c;
}

Values LoadContractNoteDetails() {
    Values out;
    // The tables are read in the order in which the save joins the two column lists; swapping them
    // would pair texts with the wrong columns.
    for (const auto& [table, columns] : {std::pair{QStringLiteral("PARA"), contractNoteParaColumns()},
                                         std::pair{QStringLiteral("PARAMETERS"), contractNoteParametersColumns()}}) {
        auto row = readCompanyRow(table, columns);
        if (!row) throw kit::Refusal(kError, QStringLiteral("No parameter row in %1").arg(table));
        out << textsOf(*row, columns);
    }
    return out;
}

void SaveContractNoteDetails(const Values& loaded, const Values& now) {
    const QStringList all = contractNoteParaColumns() + contractNoteParametersColumns();
    // The first list's size is the dividing point: position 9, PANNO, goes to PARA and position
    // 10, COMP_OFF_NAME, to PARAMETERS.
    const int n = contractNoteParaColumns().size();
    saveTwoRows(
        changedColumns(all, loaded, now, 0, n), [](const ColumnValues& v) { return updateAllRows("PARA", v); }, "PARA",
        changedColumns(all, loaded, now, n), [](const ColumnValues& v) { return updateAllRows("PARAMETERS", v); }, "PARAMETERS");
}

// Trade-import settings.

std::optional<Values> LoadTradeImportSettings(const QString& exchange) {
    auto para = readFirstRow(RowSet::Para, exchange, {"FOCMID", "NSETRDID"});
    auto parameters = readFirstRow(RowSet::Parameters, exchange, {"FOPROCODE", "FOBROKONIMP"});
    // One missing row is enough for no result, since the four values are only usable together.
    if (!para || !parameters) return std::nullopt;
    return textsOf(*para, {"FOCMID", "NSETRDID"}) + textsOf(*parameters, {"FOPROCODE", "FOBROKONIMP"}, {"", "N"});
}

std::optional<Problem> CheckTradeImportSettings(const Values& now) {
    // Positions 0 and 2 are FOCMID and FOPROCODE, the two values looked up as party codes; the
    // other two are not checked here.
    if (!common::PartyExists(now.value(0))) return Problem{"Text1", QStringLiteral("Invalid Code")};
    if (!common::PartyExists(now.value(2))) return Problem{"Text2", QStringLiteral("Invalid Code")};
    return std::nullopt;
}

void SaveTradeImportSettings(const QString& exchange, const Values& loaded, const Values& now) {
    const QStringList all = {"FOCMID", "NSETRDID", "FOPROCODE", "FOBROKONIMP"};
    saveTwoRows(changedColumns(all, loaded, now, 0, 2), exchangeWriter(RowSet::Para, exchange), rowName(RowSet::Para, exchange),
                       changedColumns(all, loaded, now, 2), exchangeWriter(RowSet::Parameters, exchange),
                       rowName(RowSet::Parameters, exchange));
}

// Mandatory client fields.

const QStringList& mandatoryColumns() {
    static const QStringList c = {"NAME", "PANNO", "PHNOS", "OPENDATE", "DOB", "DPDETAIL", "CITY", "STATE", "PINCODE", "PAN_DUP"};
    return c;
}

Values LoadMandatoryFields() {
    auto row = readCompanyRow("PARTYMANDATORY", mandatoryColumns());
    if (!row) throw kit::Refusal(kError, QStringLiteral("No row in PARTYMANDATORY"));
    Values out;
    for (const QString& column : mandatoryColumns()) {
        // A null NAME gives "Y", a null PAN_DUP "N", and a stored "N" or "y" gives "N" in either
        // column. Unticking a box that was null is a change and stores "N".
        const QVariant v = row->value(column);
        // A null ticks the box, except the duplicate-PAN check, which only a stored "Y" turns on.
        const bool ticked = v.isNull() ? column != QLatin1String("PAN_DUP") : v.toString() == QLatin1String("Y");
        out << (ticked ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    return out;
}

void SaveMandatoryFields(const Values& loaded, const Values& now) {
    // The switches bind every user's client saves: only the administrator turns them.
    if (!common::session().IsAdminUser)
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Only the Administrator may change this setting"));
    saveChanged(mandatoryColumns(), loaded, now, [](const ColumnValues& v) { return updateCompanyRow("PARTYMANDATORY", v); },
                       "PARTYMANDATORY");
}

// Branch export.

namespace {
const QStringList kBranchColumns = {"BRANCHDBS", "BGLOBALFOLDER", "BDATAFOLDER"};
}

Values LoadBranchExport() {
    auto row = readCompanyRow("PARA", kBranchColumns);
    // A missing row shows three empty texts instead of a refusal; the gap comes to light in the
    // save, when the update hits no row.
    return row ? textsOf(*row, kBranchColumns) : Values{"", "", ""};
}

std::optional<Problem> CheckBranchExport(const Values& now) {
    // The values are tested in column order and the first empty one is reported, with the control
    // that takes the focus.
    if (now.value(0).isEmpty()) return Problem{"Text1", QStringLiteral("Please Specify the Global DataBase Path")};
    if (now.value(1).isEmpty()) return Problem{"Text2", QStringLiteral("Please Specify the Data Export Folder")};
    if (now.value(2).isEmpty()) return Problem{"Text3", QStringLiteral("Please Specify the Export DataBase Name")};
    return std::nullopt;
}

void SaveBranchExport(const Values& loaded, const Values& now) {
    Values trimmed;
    // Trimming comes before the comparison, so blanks typed around an unchanged value are no
    // change: " abc " against a loaded "abc" is refused as nothing changed. A loaded text with
    // outer blanks does differ and is written back trimmed.
    for (const QString& t : now) trimmed << t.trimmed();
    saveChanged(kBranchColumns, loaded, trimmed, [](const ColumnValues& v) { return updateAllRows("PARA", v); }, "PARA");
}

}  // namespace params
