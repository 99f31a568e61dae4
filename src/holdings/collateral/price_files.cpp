/*
 * Loads price files into SECURITYVALUEPRICE, in three ways. mdcashimport, pdimport and CM_Import
 * share replaceRun, which empties the table and fills it from the file; CPIMPORT adds its lines to
 * what is there; closingRateImport stores the rates in RATEFILE by settlement and then updates or
 * adds prices scrip by scrip. In all of them the file is parsed first, copied into a temporary
 * table inside one transaction and matched to scrip codes in SQL, so a refused file leaves the
 * tables as they were.
 */
#include "holdings/collateral/price_files.h"

#include <QFileInfo>

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }

// What the valuation price readers take of a line; positions count from 1, 0 for none.
struct Layout {
    QChar separator;
    int fields;  // a shorter line refuses the file
    int market, series, symbol, price;
    QString missingFile, missingTitle;
};

// In each layout the highest position equals the required number of fields, so a line that passes
// the length check has every field that is read. Here a line needs 8 fields: symbol from the 2nd,
// series from the 3rd, price from the 8th, and no market.
const Layout kMd{QLatin1Char(','), 8, 0, 3, 2, 8, QStringLiteral("Not a Valid File Name"), QStringLiteral("Validate")};
const Layout kPd{QLatin1Char(','), 9, 1, 2, 3, 9, QStringLiteral("Not A Valid File Name"), QStringLiteral("Error")};
const Layout kCm{QLatin1Char(','), 6, 0, 2, 1, 6, QStringLiteral("Not A Valid File Name"), QStringLiteral("Error")};
const Layout kCp{QLatin1Char('|'), 2, 0, 0, 1, 2, QStringLiteral("Not a Valid File Name"), QStringLiteral("Validate")};

[[noreturn]] void refuseLine(const QString& path, int line, const QString& why) {
    throw common::Refusal(QStringLiteral("Error"), QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(why),
                          ui::Icon::Critical);
}

[[noreturn]] void refuseEmpty(const QString& path) {
    throw common::Refusal(QStringLiteral("Error"), path + QStringLiteral(": the file has no lines"), ui::Icon::Critical);
}

// isFile is false for a folder too, so a folder is refused like a missing file.
void requireFile(const QString& path, const Layout& layout) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        throw common::Refusal(layout.missingTitle, layout.missingFile, ui::Icon::Warning);
}

// A layout with position 0 yields an empty text, so the condition given for that kind must not
// depend on the column.
QString field(const QStringList& f, int position) { return position > 0 ? f.at(position - 1).trimmed() : QString(); }

struct Lines {
    QList<QStringList> rows;  // LINENO, MARKET, SERIES, SYMBOL, PRICE
    int read = 0;             // non-blank lines
};

// Reads and checks the whole file before anything is written.
Lines readPriceFile(const QString& path, const Layout& layout) {
    const QStringList lines = files::readAnsiLines(path);
    Lines out;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty()) continue;
        const QStringList f = lines.at(i).split(layout.separator);
        // One short line refuses the whole file, and the length check is what keeps field() within
        // the list.
        if (f.size() < layout.fields) refuseLine(path, i + 1, QStringLiteral("fewer than %1 fields").arg(layout.fields));
        ++out.read;
        // The number counts blank lines too, so it agrees with a text editor; insertPrices later
        // orders by it.
        out.rows << QStringList{QString::number(i + 1), field(f, layout.market), field(f, layout.series), field(f, layout.symbol),
                                common::leadingNumber(field(f, layout.price))};
    }
    if (out.read == 0) refuseEmpty(path);
    return out;
}

// Needs an open transaction: otherwise ON COMMIT DROP would remove the table as soon as it was
// created, before the copy.
void loadLines(const QList<QStringList>& rows) {
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE price_lines (LINENO int, MARKET text, SERIES text, SYMBOL text, "
                                      "PRICE numeric) ON COMMIT DROP"));
    qsizetype next = 0;
    db::copyIn(con(), QStringLiteral("price_lines"), {"LINENO", "MARKET", "SERIES", "SYMBOL", "PRICE"}, [&](QStringList& row) {
        if (next >= rows.size()) return false;
        row = rows.at(next++);
        return true;
    });
}

// Inserts the lines the kind takes, in the file's order (so a later line of a scrip gets the
// greater ROWID), each with the first scrip its look-up finds; returns the rows inserted.
int insertPrices(const QString& lookup, const QString& taken) {
    // LIMIT 1 is put behind the look-up, so the look-up must end with its ORDER BY, name its
    // column CODE and refer to the line as l. CROSS JOIN LATERAL drops a line whose symbol finds
    // no scrip; such a line is neither reported nor counted.
    return db::execute(con(), QStringLiteral("INSERT INTO %1 (SCRIPCD, CLOSPRICE) SELECT s.CODE, l.PRICE FROM price_lines l "
                                             "CROSS JOIN LATERAL (%2 LIMIT 1) s WHERE %3 ORDER BY l.LINENO")
                                  .arg(table("SECURITYVALUEPRICE"), lookup, taken));
}

// readFirst: the MD kind, which reads its file before anything else and counts the lines read.
int replaceRun(const QString& path, const Layout& layout, bool deleteForTheDay, bool readFirst, const QString& lookup,
               const QString& taken) {
    requireFile(path, layout);
    Lines lines;
    // The file is read in full before the transaction starts, so a malformed one is refused while
    // the old prices still stand.
    if (!deleteForTheDay) lines = readPriceFile(path, layout);
    else if (readFirst && files::readAnsiLines(path).isEmpty()) refuseEmpty(path);
    db::Transaction tx(con());
    // There is no condition: prices of scrips that the file does not name go as well.
    db::execute(con(), QStringLiteral("DELETE FROM %1").arg(table("SECURITYVALUEPRICE")));
    if (deleteForTheDay) {
        tx.commit();
        return 0;
    }
    loadLines(lines.rows);
    const int inserted = insertPrices(lookup, taken);
    // Several lines can lead to the same scrip code; the last of them in the file keeps its price.
    removeDuplicatePrices();
    tx.commit();
    // The two counts differ: with 10 non-blank lines of which 6 qualify and find a scrip,
    // readFirst gives 10 and the other kinds 6. Rows dropped as duplicates are still in the 6.
    return readFirst ? lines.read : inserted;
}

// When several scrips share the symbol, the ordering together with the LIMIT in insertPrices
// settles on the lowest SH_CODE.
QString shareLookup(const QString& seriesTerm) {
    return QStringLiteral("SELECT SH_CODE AS CODE FROM %1 m WHERE m.SH_SYMBOL = l.SYMBOL AND %2 ORDER BY SH_CODE")
        .arg(table("SHAREMST"), seriesTerm);
}
}  // namespace

// Takes EQ lines only, but gives the price to a scrip of any series that has the symbol.
int mdcashimport(const QString& path, bool deleteForTheDay) {
    // The file must be readable even when the day's prices are only removed.
    return replaceRun(path, kMd, deleteForTheDay, true, shareLookup(QStringLiteral("true")), QStringLiteral("l.SERIES = 'EQ'"));
}

// The scrip must have the line's own series, so a symbol listed under both EQ and BE prices two
// scrips separately. For a mere removal the file has to exist but is not read.
int pdimport(const QString& path, bool deleteForTheDay) {
    return replaceRun(path, kPd, deleteForTheDay, false, shareLookup(QStringLiteral("m.SH_SERIES = l.SERIES")),
                      QStringLiteral("l.MARKET = 'N' AND l.SERIES IN ('EQ', 'BE')"));
}

// EQ is required on both sides: of the line and of the scrip that gets its price.
int CM_Import(const QString& path, bool deleteForTheDay) {
    return replaceRun(path, kCm, deleteForTheDay, false, shareLookup(QStringLiteral("m.SH_SERIES = 'EQ'")),
                      QStringLiteral("l.SERIES = 'EQ'"));
}

// Does not empty the table, so it can follow one of the other imports. A scrip that already has a
// price ends up with the new one, because removeDuplicatePrices keeps the later row.
int CPIMPORT(const QString& path, const QDate& tradeDate) {
    requireFile(path, kCp);
    // Two digits each for day, month and year follow CP. fileName includes the extension, so a
    // name that has one is refused, while lower case is accepted.
    const QString expected = QStringLiteral("CP") + tradeDate.toString(QStringLiteral("ddMMyy"));
    if (QFileInfo(path).fileName().toUpper() != expected)
        throw common::Refusal(QString(), QStringLiteral("Invalid File Name. file name should be ") + expected, ui::Icon::None);
    const Lines lines = readPriceFile(path, kCp);
    db::Transaction tx(con());
    loadLines(lines.rows);
    // Every line is taken, but the scrip code comes from NODFILE instead of SHAREMST; a symbol
    // unknown there is left out.
    const int inserted = insertPrices(
        QStringLiteral("SELECT SCRIPCD AS CODE FROM %1 n WHERE n.SYMBOL = l.SYMBOL ORDER BY SCRIPCD").arg(table("NODFILE")),
        QStringLiteral("true"));
    removeDuplicatePrices();
    tx.commit();
    return inserted;
}

// Keeps the row with the greatest ROWID of each scrip: of 10, 12 and 15 only 15 remains. That is
// the latest price only because insertPrices adds rows in file order.
void removeDuplicatePrices() {
    db::execute(con(), QStringLiteral("DELETE FROM %1 a WHERE EXISTS (SELECT 1 FROM %1 b WHERE b.SCRIPCD = a.SCRIPCD "
                                      "AND b.ROWID > a.ROWID)")
                           .arg(table("SECURITYVALUEPRICE")));
}

// Unlike the other imports, a bad line here is logged and passed over while the rest is loaded.
// Scrips that the file does not name keep their prices.
int closingRateImport(const QString& path, const QString& settNo, const QString& logPath) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Missing or Invalid File!"), ui::Icon::Information);
    const QString sett = settNo.trimmed();
    if (sett.size() > 10)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Sett. No. is longer than 10 characters"), ui::Icon::Information);
    const QStringList lines = files::readAnsiLines(path);
    QStringList log;
    QList<QStringList> rows;
    // 14 digits with 4 after the point leave 10 before it, so an absolute value of 10 to the power
    // 10 no longer fits. Catching it here costs one line; in the database it would fail the whole
    // import.
    const db::Decimal limit = db::decimalFromText(QStringLiteral("10000000000"));  // numeric(14,4)
    for (int i = 1; i < lines.size(); ++i) {  // the first line holds the headings
        QString text = lines.at(i);
        // Removes spaces inside a field too, so a symbol written "A B" is matched as "AB".
        text.remove(QLatin1Char(' '));
        if (text.trimmed().isEmpty()) continue;
        const QStringList f = text.split(QLatin1Char(','));
        // Gives one of three answers: empty to accept the line, "-" to drop it silently, any other
        // text as the reason for the log. The length tests must stay ahead of the fields they
        // guard: 3 before f.at(2), 9 before f.at(8).
        const QString why = [&]() -> QString {
            if (f.size() < 3) return QStringLiteral("fewer than 3 fields");
            if (f.at(1).isEmpty() || f.at(2).isEmpty()) return QStringLiteral("-");  // passed over without a trace
            if (f.size() < 9) return QStringLiteral("fewer than 9 fields");
            if (f.at(0).size() > 10) return QStringLiteral("market code longer than 10 characters");
            if (f.at(1).size() > 2) return QStringLiteral("series longer than 2 characters");
            if (f.at(2).size() > 20) return QStringLiteral("symbol longer than 20 characters");
            // Positions count from 0 here but from 1 in the log: index 5 is reported as field 6.
            for (int p = 5; p <= 8; ++p)
                if (boost::multiprecision::abs(db::decimalFromText(common::leadingNumber(f.at(p)))) >= limit)
                    return QStringLiteral("price out of range in field %1").arg(p + 1);
            return QString();
        }();
        if (why == QLatin1String("-")) continue;
        if (!why.isEmpty()) {
            log << QString::number(i + 1) + why;
            continue;
        }
        rows << QStringList{QString::number(i + 1), f.at(0), f.at(1), f.at(2), common::leadingNumber(f.at(5)),
                            common::leadingNumber(f.at(6)), common::leadingNumber(f.at(7)), common::leadingNumber(f.at(8))};
    }
    // Written before the database work, so the log of rejected lines exists even if a later
    // statement fails.
    files::writeAnsiLines(logPath, log);

    db::Transaction tx(con());
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE rate_lines (LINENO int, TRN_CODE text, SERIES text, RATE_SYMBOL text, "
                                      "OPRATE numeric, HIGH numeric, LOW numeric, CLOS numeric) ON COMMIT DROP"));
    qsizetype next = 0;
    db::copyIn(con(), QStringLiteral("rate_lines"), {"LINENO", "TRN_CODE", "SERIES", "RATE_SYMBOL", "OPRATE", "HIGH", "LOW", "CLOS"},
               [&](QStringList& row) {
                   if (next >= rows.size()) return false;
                   row = rows.at(next++);
                   return true;
               });
    // A line repeated in the file: the later one stands, as each line replaced the one before.
    db::execute(con(), QStringLiteral("DELETE FROM rate_lines a WHERE EXISTS (SELECT 1 FROM rate_lines b WHERE "
                                      "b.TRN_CODE IS NOT DISTINCT FROM a.TRN_CODE AND b.SERIES = a.SERIES AND "
                                      "b.RATE_SYMBOL = a.RATE_SYMBOL AND b.LINENO > a.LINENO)"));
    const QString rates = table("RATEFILE");
    // Removing the same market code, symbol and series of this settlement first makes a repeated
    // import replace its rates instead of doubling them. Other settlements are not touched. The
    // market code may be missing from a line, hence IS NOT DISTINCT FROM, while series and symbol
    // were checked to be filled.
    db::execute(con(), QStringLiteral("DELETE FROM %1 r USING rate_lines n WHERE r.TRN_CODE IS NOT DISTINCT FROM n.TRN_CODE "
                                      "AND r.RATE_SYMBOL = n.RATE_SYMBOL AND r.SERIES = n.SERIES "
                                      "AND r.RATE_SETTNO IS NOT DISTINCT FROM ?::varchar")
                           .arg(rates),
                {db::bindValue(sett)});
    db::execute(con(), QStringLiteral("INSERT INTO %1 (TRN_CODE, RATE_SYMBOL, SERIES, OPRATE, HIGH, LOW, CLOS, RATE_SETTNO) "
                                      "SELECT TRN_CODE, RATE_SYMBOL, SERIES, OPRATE, HIGH, LOW, CLOS, ?::varchar FROM rate_lines "
                                      "ORDER BY LINENO")
                           .arg(rates),
                {db::bindValue(sett)});
    // One rate per scrip from this import: the scrip's own series, then the market code.
    db::execute(con(), QStringLiteral("CREATE TEMP TABLE rate_prices ON COMMIT DROP AS SELECT DISTINCT ON (s.SH_CODE) "
                                      "s.SH_CODE, n.CLOS FROM rate_lines n JOIN %1 s ON s.SH_SYMBOL = n.RATE_SYMBOL "
                                      "ORDER BY s.SH_CODE, (coalesce(nullif(n.SERIES, ''), 'EQ') = "
                                      "coalesce(nullif(s.SH_SERIES, ''), 'EQ')) DESC, n.TRN_CODE, n.LINENO")
                           .arg(table("SHAREMST")));
    // rate_prices now holds at most one rate per scrip. A blank series counts as EQ: a scrip
    // without one, offered both an EQ and a BE line, takes the EQ rate. If no line has its series,
    // it still takes one, the lowest market code first.
    const QString prices = table("SECURITYVALUEPRICE");
    db::execute(con(), QStringLiteral("UPDATE %1 p SET CLOSPRICE = r.CLOS FROM rate_prices r WHERE p.SCRIPCD = r.SH_CODE "
                                      "AND p.CLOSPRICE IS NOT NULL")
                           .arg(prices));
    // The complement of the UPDATE: it adds scrips that have no row with a price. A row whose
    // CLOSPRICE is null does not count as one, so its scrip gets a new row beside it.
    db::execute(con(), QStringLiteral("INSERT INTO %1 (SCRIPCD, CLOSPRICE) SELECT r.SH_CODE, r.CLOS FROM rate_prices r "
                                      "WHERE NOT EXISTS (SELECT 1 FROM %1 p WHERE p.SCRIPCD = r.SH_CODE AND p.CLOSPRICE IS NOT NULL) "
                                      "ORDER BY r.SH_CODE")
                           .arg(prices));
    tx.commit();
    // Counts the accepted lines, including repeated ones and those whose symbol matched no scrip.
    return static_cast<int>(rows.size());
}

}  // namespace collateral
