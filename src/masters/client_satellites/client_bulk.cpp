/*
 * Lists accounts from PARTYMST under a filter, checks edited cells and writes changes back for
 * many accounts at once. Rows travel as string lists whose cells are addressed by the B column
 * indexes, and an attribute name is turned into such indexes by bulkColumns. There are two ways to
 * save: saveBulkRows compares an edited grid with the listed one, and saveBulkValue puts one value
 * into a list of accounts. Both write through writeAccount inside one transaction. The checks are
 * separate functions that the saves do not call, so the caller has to run them first.
 */
#include "masters/client_satellites/client_bulk.h"

#include "common/lookups.h"
#include "common/session.h"
#include "masters/client_satellites/client_log.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

const common::Session& ses() { return common::session(); }

// Indexed by the B constants, so the order here must follow them. The SELECT in listBulkRows has
// to keep the same order, since its results are read by position.
const char* const kColumnNames[BColumns] = {"PAR_CODE", "PAR_NAME",    "BRANCHIND",  "INTROBY",      "GROUPCLIENT",
                                            "DEALER",   "INTROBY2",    "DEMAPPLIED", "SUBBRANCHIND", "PENREQUIRED"};

// An empty cell is stored as NULL, which is what the "without" options of listBulkRows look for.
QVariant stored(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

bool yn(const QString& s) { return s == QLatin1String("Y") || s == QLatin1String("N"); }

// Writes the columns of one account when any differs; logs the change. True when written.
bool writeAccount(const QString& code, const QList<int>& columns, const QStringList& values) {
    // The arguments must follow the placeholders: the new values, the code, then the new values
    // again for the comparison. Three columns give 3 + 1 + 3 = 7 arguments.
    QStringList sets, differs;
    QVariantList args;
    for (int i = 0; i < columns.size(); ++i) sets << QStringLiteral("%1 = ?").arg(QLatin1String(kColumnNames[columns.at(i)]));
    for (const QString& v : values) args << stored(v);
    args << code;
    for (int i = 0; i < columns.size(); ++i) {
        // IS DISTINCT FROM treats NULL as a comparable value. With a plain <> a change from or to
        // NULL would give NULL, and the row would not be updated.
        differs << QStringLiteral("%1 IS DISTINCT FROM ?").arg(QLatin1String(kColumnNames[columns.at(i)]));
        args << stored(values.at(i));
    }
    const int n = db::execute(ses().Con1,
                              QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ? AND (%3)")
                                  .arg(ses().table(QStringLiteral("PARTYMST")), sets.join(QStringLiteral(", ")),
                                       differs.join(QStringLiteral(" OR "))),
                              args);
    // An account that already holds the values matches no row and gets no log entry.
    if (n > 0) logClientRow(code, QStringLiteral("CHANGE"));
    return n > 0;
}

}  // namespace

QList<QStringList> listBulkRows(const BulkFilter& f) {
    // This first condition keeps the WHERE clause from being empty when no filter is set.
    QStringList where{QStringLiteral("PAR_CODE IS NOT NULL")};
    QVariantList args;
    switch (f.option) {
    case BulkOption::WithoutBranch: where << QStringLiteral("BRANCHIND IS NULL"); break;
    case BulkOption::WithoutIntro: where << QStringLiteral("INTROBY IS NULL"); break;
    case BulkOption::WithoutGroup: where << QStringLiteral("GROUPCLIENT IS NULL"); break;
    case BulkOption::WithoutIntro2: where << QStringLiteral("INTROBY2 IS NULL"); break;
    case BulkOption::WithoutDealer: where << QStringLiteral("DEALER IS NULL"); break;
    case BulkOption::SelectiveBranch:
    // These two add no condition of their own; the branch test below applies under every option
    // once a branch is given.
    case BulkOption::AllClients: break;
    }
    if (!f.branch.isEmpty()) {
        where << QStringLiteral("BRANCHIND = ?");
        args << f.branch;
    }
    if (!f.search.isEmpty()) {
        where << (f.byName ? QStringLiteral("PAR_NAME LIKE ? || '%'") : QStringLiteral("PAR_CODE LIKE ? || '%'"));
        args << f.search;
    }
    if (!f.subBranch.isEmpty()) {
        where << QStringLiteral("SUBBRANCHIND = ?");
        args << f.subBranch;
    }
    // A NULL in the two Y/N columns is listed as N, so an untouched row passes the yn test in
    // checkBulkRows.
    db::Query q(ses().Con1,
                QStringLiteral("SELECT PAR_CODE, PAR_NAME, BRANCHIND, INTROBY, GROUPCLIENT, DEALER, INTROBY2, coalesce(DEMAPPLIED, 'N'), "
                               "SUBBRANCHIND, coalesce(PENREQUIRED, 'N') FROM %1 WHERE %2")
                    .arg(ses().table(QStringLiteral("PARTYMST")), where.join(QStringLiteral(" AND "))),
                args);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < BColumns; ++i) r << q.text(i);
        rows << r;
    }
    return rows;
}

// The position of a name matters: bulkColumns uses it as an index and checkBulkValue switches on
// it, so a reordering must be made in all three places.
const QStringList& bulkAttributes() {
    static const QStringList a{"Branch", "Group", "IntroCode", "Dealer", "IntroCode2", "DematChrg", "SubBranch", "Penality", "All"};
    return a;
}

QList<int> bulkColumns(const QString& attribute) {
    static const QList<QList<int>> columns{{BBranch}, {BGroup}, {BIntro}, {BDealer}, {BIntro2}, {BDemat}, {BSubBranch}, {BPenalty},
                                           {BBranch, BIntro, BGroup}};
    const int i = bulkAttributes().indexOf(attribute);
    // An unknown attribute gives no columns, so saveBulkRows finds no change and writes nothing.
    return i < 0 ? QList<int>{} : columns.at(i);
}

// Stops at the first fault and returns its row and column along with the text. Rows without a
// client code are passed over, as they are when saving.
std::optional<BulkFault> checkBulkRows(const QList<QStringList>& rows) {
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        const QString code = row.value(BCode);
        if (code.isEmpty()) continue;
        const QString intro = row.value(BIntro), branch = row.value(BBranch), group = row.value(BGroup), intro2 = row.value(BIntro2);
        if (!intro.isEmpty() && !common::PartyExists(intro)) return BulkFault{r, BIntro, QStringLiteral("Invalid Introducer Code for : ") + code};
        if (!branch.isEmpty() && !common::BranchExists(branch)) return BulkFault{r, BBranch, QStringLiteral("Invalid Branch Code for : ") + code};
        if (!group.isEmpty() && !common::GroupExists(group)) return BulkFault{r, BGroup, QStringLiteral("Invalid Group Code for : ") + code};
        if (!intro2.isEmpty() && !common::PartyExists(intro2))
            return BulkFault{r, BIntro2, QStringLiteral("Invalid 2ND Introducer Code for : ") + code};
        // Unlike the codes above, an empty cell is a fault here, because yn accepts only Y and N.
        if (!yn(row.value(BDemat))) return BulkFault{r, BDemat, QStringLiteral("Invalid Value for Demat Charges(Y/N)")};
        if (!yn(row.value(BPenalty))) return BulkFault{r, BPenalty, QStringLiteral("Invalid Value for Penality(Y/N)")};
    }
    return std::nullopt;
}

int saveBulkRows(const QString& attribute, const QList<QStringList>& listed, const QList<QStringList>& edited) {
    const QList<int> columns = bulkColumns(attribute);
    int written = 0;
    db::Transaction tx(ses().Con1);
    // Rows are paired by index, so edited must keep the order of listed; rows beyond the shorter
    // list are ignored.
    for (int r = 0; r < edited.size() && r < listed.size(); ++r) {
        const QStringList& row = edited.at(r);
        if (row.value(BCode).isEmpty()) continue;
        QStringList values;
        bool changed = false;
        for (int c : columns) {
            values << row.value(c);
            // One changed cell is enough to write all the columns of the attribute. Under "All" a
            // new branch sends the introducer and group cells along with it.
            changed = changed || row.value(c) != listed.at(r).value(c);
        }
        if (changed && writeAccount(row.value(BCode), columns, values)) ++written;
    }
    // Reached only after the last row, so the changes are committed together.
    tx.commit();
    return written;
}

std::optional<QString> checkBulkValue(const QString& attribute, const QString& value) {
    const int i = bulkAttributes().indexOf(attribute);
    // The cases are positions in bulkAttributes: 0 is Branch, 4 is IntroCode2, 7 is Penality.
    // Dealer (3), SubBranch (6) and an unknown name (-1) pass without a check.
    switch (i) {
    case 0: if (!common::BranchExists(value)) return QStringLiteral("Invalid Branch Code!"); break;
    case 1: if (!common::GroupExists(value)) return QStringLiteral("Invalid Group Code!"); break;
    case 2:
    case 4: if (!common::PartyExists(value)) return QStringLiteral("Invalid Client Code!"); break;
    case 5: if (!yn(value)) return QStringLiteral("Invalid Value for Demat Charge"); break;
    case 7: if (!yn(value)) return QStringLiteral("Invalid Value for Penality(Y/N)"); break;
    case 8: return QStringLiteral("Choose one attribute to save one value into.");
    default: break;
    }
    return std::nullopt;
}

// writeAccount needs one value per column, so the attribute must stand for exactly one. "All"
// covers three columns and is turned away by checkBulkValue, which therefore has to come first.
int saveBulkValue(const QString& attribute, const QString& value, const QStringList& codes) {
    const QList<int> columns = bulkColumns(attribute);
    int written = 0;
    db::Transaction tx(ses().Con1);
    for (const QString& code : codes)
        if (!code.isEmpty() && writeAccount(code, columns, QStringList{value})) ++written;
    tx.commit();
    return written;
}

}  // namespace satellites
