/*
 * Builds the rows of the look-up pickers and hands the chosen clients back. Each list function
 * assembles a SELECT on the session's connection, adds a prefix condition when there is something
 * to search for, and returns headers with the rows as text. Typed text and codes are bound as
 * arguments, while table and column names come from constants in the code. The arguments are
 * positional, so they must be appended in the order in which their conditions join the statement.
 */
#include "masters/client_satellites/client_lists.h"

#include <QSqlRecord>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

const common::Session& ses() { return common::session(); }
QString tbl(const char* name) { return ses().table(QLatin1String(name)); }

// The rows of a statement, every column as text.
QList<QStringList> textRows(const QString& sql, const QVariantList& args = {}) {
    // The column count comes from the result's record and not from a row, so a statement that
    // finds nothing gives an empty list without special handling.
    db::Query q(ses().Con1, sql, args);
    const int columns = q.raw().record().count();
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c) row << q.text(c);
        rows << row;
    }
    return rows;
}

// A prefix pattern: what was typed, "%" and "_" included, then anything.
QString prefix(const QString& text) { return text + QLatin1Char('%'); }

}  // namespace

// The position of a choice matters as well as its text: accountList uses the index to pick the
// database column.
const QStringList& searchOnChoices() {
    static const QStringList choices{"Code", "Name", "GroupClient", "Group", "ShortName", "DPID", "PanNo"};
    return choices;
}

kit::PickList accountList(const AccountFilter& f) {
    // Parallel to searchOnChoices(): "Group" is index 3 there and searches GROUPLEVEL1 here. A
    // choice added to one list needs its column at the same index in the other.
    static const QStringList columns{"PAR_CODE", "upper(PAR_NAME)", "GROUPCLIENT", "GROUPLEVEL1", "SHORTNM", "DPACCOUNTNO", "ITAXNO"};
    // An account with a null GROUPCODE satisfies neither LIKE nor NOT LIKE, so it appears in
    // neither kind of list. A null MEMBER counts as 'N' and stays listed.
    QString where = QStringLiteral("PAR_CODE IS NOT NULL AND coalesce(MEMBER, 'N') = 'N' AND GROUPCODE %1 'Sun%'")
                        .arg(f.clients ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE"));
    QVariantList args;
    if (!f.branch.isEmpty()) {
        where += QStringLiteral(" AND BRANCHIND = ?");
        args << f.branch;
    }
    // An unknown choice gives -1, and the search text is then ignored instead of failing; the
    // group and branch conditions still apply.
    const qsizetype on = searchOnChoices().indexOf(f.searchOn);
    if (!f.search.isEmpty() && on >= 0) {
        where += QStringLiteral(" AND %1 LIKE ?").arg(columns.at(on));
        args << prefix(f.search);
    }
    kit::PickList l;
    l.headers = {"Client A/c Code", "Client A/c Description ", "Group", "Branch", "Under Group", "DP ID", "Short Name"};
    l.rows = textRows(QStringLiteral("SELECT PAR_CODE, PAR_NAME, GROUPCLIENT, BRANCHIND, GROUPLEVEL1, "
                                     "concat(DPCODE, '-', DPACCOUNTNO), SHORTNM FROM %1 WHERE %2 ORDER BY PAR_CODE LIMIT %3")
                          .arg(tbl("PARTYMST"), where)
                          .arg(kAccountRows),
                      args);
    return l;
}

QStringList branchCodes() {
    QStringList codes;
    for (const QStringList& r : textRows(QStringLiteral("SELECT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY CODE").arg(tbl("BRANCHMST"))))
        codes << r.at(0);
    return codes;
}

// A null pointer and an empty text both list every group here, unlike bankList, where an empty
// text still adds the condition.
kit::PickList groupClientList(const QString* search) {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(tbl("GROUPCLNTMST"));
    QVariantList args;
    if (search && !search->isEmpty()) {
        sql += QStringLiteral(" WHERE GROUPNM LIKE ?");
        args << prefix(*search);
    }
    db::Query q(ses().Con1, sql + QStringLiteral(" ORDER BY 1"), args);
    const QSqlRecord record = q.raw().record();
    kit::PickList l;
    // The columns follow the table because of SELECT *, so only the first two get fixed captions
    // and the others show their field name in upper case. The headers are there even when no group
    // matches.
    for (int c = 0; c < record.count(); ++c)
        l.headers << (c == 0 ? QStringLiteral("Group code") : c == 1 ? QStringLiteral("Group Name") : record.fieldName(c).toUpper());
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < record.count(); ++c) row << q.text(c);
        l.rows << row;
    }
    return l;
}

kit::PickList stateList(const QString& name) {
    QString sql = QStringLiteral("SELECT CODE, NAME FROM %1 WHERE CODE IS NOT NULL").arg(tbl("STATEMST"));
    QVariantList args;
    if (!name.isEmpty()) {
        sql += QStringLiteral(" AND NAME LIKE ?");
        args << prefix(name.toUpper());
    }
    return {{"State Code", "State Name"}, textRows(sql + QStringLiteral(" ORDER BY CODE"), args)};
}

kit::PickList bankList(const QString* search, bool byMicr) {
    QString sql = QStringLiteral("SELECT BANKCODE, BANKNAME, MICR FROM %1").arg(tbl("BANKMASTER"));
    QVariantList args;
    // Once something was typed the condition stays, so an emptied box leaves out the banks
    // without a value in the searched column.
    if (search) {
        sql += QStringLiteral(" WHERE %1 LIKE ?").arg(byMicr ? QStringLiteral("MICR") : QStringLiteral("BANKNAME"));
        args << prefix(*search);
    }
    return {{"Code", "Name", "Micr No."}, textRows(sql + QStringLiteral(" ORDER BY BANKCODE"), args)};
}

kit::PickList participantList(const QString* search) {
    QString sql = QStringLiteral("SELECT DPCODE, DPNAME FROM %1").arg(tbl("DPMASTER"));
    QVariantList args;
    // Only a null pointer leaves the condition out. An empty text becomes the pattern "%", which
    // drops participants whose DPNAME is null.
    if (search) {
        sql += QStringLiteral(" WHERE DPNAME LIKE ?");
        args << prefix(*search);
    }
    return {{"DP ID", "DP Name"}, textRows(sql + QStringLiteral(" ORDER BY DPCODE"), args)};
}

kit::PickList subClientList(const QString& client) {
    return {{"DP ID", "Client ID", "Name"},
            textRows(QStringLiteral("SELECT DPCODE, DPACNO, SUBNAME FROM %1 WHERE CLIENTCD = ? ORDER BY DPCODE, DPACNO")
                         .arg(tbl("SUBCLIENTFO")),
                     {client})};
}

void handBackChosen(const QStringList& codes, std::array<QString, 16>& parties) {
    // Callers read slots 0 to 14; the slot after the last code marks the end.
    if (codes.size() > 15)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("At most 15 clients can be chosen."));
    // The size check comes first, so a refusal leaves the slots untouched. Three codes fill slots
    // 0 to 2 and leave 3 to 14 empty; fifteen codes fill 0 to 14, and the last line then clears
    // slot 15, which this loop does not reach.
    for (int i = 0; i < 15; ++i) parties[i].clear();
    for (int i = 0; i < codes.size(); ++i) parties[i] = codes.at(i);
    parties[codes.size()].clear();
}

}  // namespace satellites
