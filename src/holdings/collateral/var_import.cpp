/*
 * Loads two kinds of comma-separated files: margin records that set VARIANCE in SHAREMST, and a
 * scrip list that replaces VARSCRIP. Both imports parse and check the whole file in memory, make
 * sure the tables exist, then bulk-copy and apply the rows in one transaction on the session's
 * connection, so a badly formed line throws before any table is touched. The two meet in VARSCRIP,
 * whose rows narrow the ISIN update.
 */
#include "holdings/collateral/var_import.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/installer/ddl.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }

[[noreturn]] void refuseLine(const QString& path, int line, const QString& why) {
    throw common::Refusal(QStringLiteral("Error"), QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(why),
                          ui::Icon::Critical);
}

// Empty fields are kept, so positions stay fixed. Quotes have no meaning here: a comma inside them
// still splits.
QStringList fieldsOf(const QString& line) {
    QStringList f = line.split(QLatin1Char(','));
    for (QString& s : f) s = s.trimmed();
    return f;
}

struct Record {
    int line;
    QString symbol, series, isin, variance;
};
}  // namespace

void ensureVarTables() {
    schema::Ddl ddl(con(), common::session().user);
    ddl.ensureTable(QStringLiteral("VARDATE"), QStringLiteral("(VARDATE date)"));
    ddl.ensureTable(QStringLiteral("VARSCRIP"), QStringLiteral("(SLNO numeric(4), SYMBOL varchar(10), SCRIPNAME varchar(60))"));
}

int importVarFile(const QString& path, VarBasis basis, bool mergeBeIntoEq) {
    const QStringList lines = files::readAnsiLines(path);
    const QStringList header = lines.isEmpty() ? QStringList() : fieldsOf(lines.first());
    QDate fileDate;
    if (header.size() < 2 || !common::readDateText(header.at(1), &fileDate)) refuseLine(path, 1, QStringLiteral("no file date"));
    QList<Record> records;
    for (int i = 1; i < lines.size(); ++i) {
        const QString text = lines.at(i).trimmed();
        if (text.isEmpty()) continue;
        const QStringList f = fieldsOf(text);
        // Three fields are enough to tell whether a record is wanted; ten are demanded only of
        // those that are, so other record types may be shorter.
        if (f.size() < 3) refuseLine(path, i + 1, QStringLiteral("fewer than 3 fields"));
        if (f.at(0) != QLatin1String("20") || (f.at(2) != QLatin1String("EQ") && f.at(2) != QLatin1String("BE"))) continue;
        if (f.size() < 10) refuseLine(path, i + 1, QStringLiteral("fewer than 10 fields"));
        // A margin of 12.5 in the tenth field is stored as 87.5.
        const db::Decimal v = 100 - db::decimalFromText(common::leadingNumber(f.at(9)));
        records << Record{i + 1, f.at(1), f.at(2), f.at(3), db::decimalToText(v)};
    }

    ensureVarTables();
    db::Transaction tx(con());
    // ON COMMIT DROP ties the table to this transaction, so a later import on the same connection
    // can create it again.
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE var_records (LINENO int, SYMBOL text, SERIES text, ISIN text, "
                                      "VARIANCE numeric) ON COMMIT DROP"));
    qsizetype next = 0;
    db::copyIn(con(), QStringLiteral("var_records"), {"LINENO", "SYMBOL", "SERIES", "ISIN", "VARIANCE"}, [&](QStringList& row) {
        if (next >= records.size()) return false;
        const Record& r = records.at(next++);
        row = {QString::number(r.line), r.symbol, r.series, r.isin, r.variance};
        return true;
    });
    const QString shares = table("SHAREMST");
    // Scrips that the file does not mention end at 0, since the updates below touch just the
    // matched ones.
    db::execute(con(), QStringLiteral("UPDATE %1 SET VARIANCE = 0").arg(shares));
    // The later line wins where several records reach one scrip.
    if (basis == VarBasis::Isin) {
        // DISTINCT ON keeps the highest LINENO per ISIN; without it, an UPDATE joined to several
        // rows would take an unpredictable one. An empty VARSCRIP restricts nothing; otherwise
        // scrips whose symbol is not listed stay at 0.
        db::execute(con(), QStringLiteral("UPDATE %1 s SET VARIANCE = r.VARIANCE FROM (SELECT DISTINCT ON (ISIN) ISIN, VARIANCE "
                                          "FROM var_records ORDER BY ISIN, LINENO DESC) r WHERE s.ISINCODE = r.ISIN "
                                          "AND (NOT EXISTS (SELECT 1 FROM %2) OR s.SH_SYMBOL IN (SELECT SYMBOL FROM %2))")
                                .arg(shares, table("VARSCRIP")));
    } else if (mergeBeIntoEq) {
        db::execute(con(), QStringLiteral("UPDATE %1 s SET VARIANCE = r.VARIANCE FROM (SELECT DISTINCT ON (SYMBOL) SYMBOL, VARIANCE "
                                          "FROM var_records ORDER BY SYMBOL, LINENO DESC) r "
                                          "WHERE s.SH_SYMBOL = r.SYMBOL AND s.SH_SERIES = 'EQ'")
                                .arg(shares));
    } else {
        db::execute(con(), QStringLiteral("UPDATE %1 s SET VARIANCE = r.VARIANCE FROM (SELECT DISTINCT ON (SYMBOL, SERIES) SYMBOL, "
                                          "SERIES, VARIANCE FROM var_records ORDER BY SYMBOL, SERIES, LINENO DESC) r "
                                          "WHERE s.SH_SYMBOL = r.SYMBOL AND s.SH_SERIES = r.SERIES")
                                .arg(shares));
    }
    db::execute(con(), QStringLiteral("INSERT INTO %1 (VARDATE) SELECT ?::date WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE VARDATE = ?::date)")
                           .arg(table("VARDATE")),
                {fileDate, fileDate});
    tx.commit();
    // Counts the records taken from the file, including those overridden by a later line or
    // matching no scrip.
    return static_cast<int>(records.size());
}

// TRUNCATE is transactional in PostgreSQL, so it belongs to whatever transaction the caller has
// open on this connection.
void CreateVarScrip() {
    ensureVarTables();
    db::execute(con(), QStringLiteral("TRUNCATE %1").arg(table("VARSCRIP")));
}

int importVarScrips(const QString& path) {
    const QStringList lines = files::readAnsiLines(path);
    QList<QStringList> taken;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty()) continue;
        const QStringList f = fieldsOf(lines.at(i));
        if (f.size() < 3) refuseLine(path, i + 1, QStringLiteral("fewer than 3 fields"));
        QString serial;
        // Lines without a numeric serial, such as headings, are passed over, though they too need
        // three fields.
        if (!common::readNumber(f.at(0), &serial) || f.at(1).isEmpty() || f.at(2).isEmpty()) continue;
        // The apostrophes of a symbol and a name become blanks, as the list has always been kept.
        QString symbol = f.at(1), name = f.at(2);
        symbol.replace(QLatin1Char('\''), QLatin1Char(' '));
        name.replace(QLatin1Char('\''), QLatin1Char(' '));
        // These limits follow the VARSCRIP columns, so an oversized value is reported with its
        // line: 9999 passes, 10000 is refused.
        if (db::decimalFromText(serial) >= 10000 || db::decimalFromText(serial) <= -10000)
            refuseLine(path, i + 1, QStringLiteral("serial over 4 digits"));
        if (symbol.size() > 10) refuseLine(path, i + 1, QStringLiteral("symbol over 10 characters"));
        if (name.size() > 60) refuseLine(path, i + 1, QStringLiteral("name over 60 characters"));
        taken << QStringList{serial, symbol, name};
    }
    ensureVarTables();
    db::Transaction tx(con());
    CreateVarScrip();
    qsizetype next = 0;
    db::copyIn(con(), table("VARSCRIP"), {"SLNO", "SYMBOL", "SCRIPNAME"}, [&](QStringList& row) {
        if (next >= taken.size()) return false;
        row = taken.at(next++);
        return true;
    });
    // A file with no usable line commits an empty list, which lifts the restriction on the ISIN
    // update.
    tx.commit();
    return static_cast<int>(taken.size());
}

}  // namespace collateral
