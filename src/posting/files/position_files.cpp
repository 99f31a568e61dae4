/*
 * Imports exchange position files of five layouts into POSITION or POSITION_PS04, and writes two
 * files: a PS03 file from the trades and the trading terminal's upload file from stored positions.
 * importPositions picks the layout by exchange, replaces the rows of that day and exchange in one
 * transaction, and has the layout's reader fill a Row, one text per column, for each line. The Col
 * enum, columnNames and the copy loop depend on one shared column order. Stored rows with a blank
 * exchange count as NFO.
 */
#include "posting/files/position_files.h"

#include <QDir>
#include <array>
#include <utility>

#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "posting/files/ft_position_line.h"
#include "schema/installer/ddl.h"

namespace posting {

namespace {

// The columns of the position tables, in the order the rows are copied.
enum Col {
    // Each enumerator is an index into both Row and columnNames, so a new column must go into the
    // same place in both lists. kColumns has to stay last, as it sets the size of Row.
    EXCHANGE, PDATE, SEG_IND, SETT_TYPE, CMCODE, MEMTYPE, TMCODE, ACTYPE, CLIENTCD, INSTRUMENT_TYPE, SYMBOL, EXPIRY_DATE,
    CONTNAME, STRIKE_PRICE, OPTIONTYPE, CALEVEL, BFLONGQTY, BFLONGVAL, BFSHORTQTY, BFSHORTVAL, BOPEN_QTY, BOPEN_VAL,
    SOPEN_QTY, SOPEN_VAL, PREEXAS_LONGQTY, PREEXAS_LONGVAL, PREEXAS_SHORTQTY, PREEXAS_SHORTVAL, EXQTY, ASQTY,
    POSTEXAS_LONGQTY, POSTEXAS_LONGVAL, POSTEXAS_SHORTQTY, POSTEXAS_SHORTVAL, SETTPRICE, NETPREM, MTMSETT_VAL,
    FUTFINSETT_VAL, EXASVAL, kColumns
};

const QStringList& columnNames() {
    static const QStringList names = {
        "EXCHANGE", "PDATE", "SEG_IND", "SETT_TYPE", "CMCODE", "MEMTYPE", "TMCODE", "ACTYPE", "CLIENTCD",
        "INSTRUMENT_TYPE", "SYMBOL", "EXPIRY_DATE", "CONTNAME", "STRIKE_PRICE", "OPTIONTYPE", "CALEVEL", "BFLONGQTY",
        "BFLONGVAL", "BFSHORTQTY", "BFSHORTVAL", "BOPEN_QTY", "BOPEN_VAL", "SOPEN_QTY", "SOPEN_VAL", "PREEXAS_LONGQTY",
        "PREEXAS_LONGVAL", "PREEXAS_SHORTQTY", "PREEXAS_SHORTVAL", "EXQTY", "ASQTY", "POSTEXAS_LONGQTY",
        "POSTEXAS_LONGVAL", "POSTEXAS_SHORTQTY", "POSTEXAS_SHORTVAL", "SETTPRICE", "NETPREM", "MTMSETT_VAL",
        "FUTFINSETT_VAL", "EXASVAL"};
    return names;
}

// Digits before the point that a numeric column takes (quantities numeric(14), values
// numeric(16,2), the settlement price numeric(14,4)).
int digitsOf(int col) {
    // A numeric(p,s) column takes p minus s digits before the point: numeric(14,4) leaves 10 for
    // SETTPRICE, and numeric(16,2) leaves 14 for the values, the same as the whole quantities.
    switch (col) {
    case STRIKE_PRICE: return 12;
    case CALEVEL: return 6;
    case SETTPRICE: return 10;
    case BFLONGQTY: case BFSHORTQTY: case BOPEN_QTY: case SOPEN_QTY: case PREEXAS_LONGQTY: case PREEXAS_SHORTQTY:
    case EXQTY: case ASQTY: case POSTEXAS_LONGQTY: case POSTEXAS_SHORTQTY:
        return 14;
    default: return 14;
    }
}

using Row = std::array<QString, kColumns>;

// The PS03 field (15 to 37) that feeds each column from BFLONGQTY on.
constexpr int kPs03From = 15;
// Entry i is fed by field 15 + i, so SETTPRICE at index 18 comes from field 33. The BSE reader
// uses the same list with another starting field, which makes the order matter to both.
constexpr Col kPs03Numbers[] = {BFLONGQTY, BFLONGVAL, BFSHORTQTY, BFSHORTVAL, BOPEN_QTY, BOPEN_VAL, SOPEN_QTY,
                                SOPEN_VAL, PREEXAS_LONGQTY, PREEXAS_LONGVAL, PREEXAS_SHORTQTY, PREEXAS_SHORTVAL,
                                EXQTY, ASQTY, POSTEXAS_LONGQTY, POSTEXAS_LONGVAL, POSTEXAS_SHORTQTY,
                                POSTEXAS_SHORTVAL, SETTPRICE, NETPREM, MTMSETT_VAL, FUTFINSETT_VAL, EXASVAL};

// The column decides both the digit limit and the name shown in a refusal, so callers only choose
// the field and the rule.
void num(Row& row, Col col, const FileLine& l, int field, Num rule) {
    row[col] = number(l, field, rule, digitsOf(col), columnNames()[col]);
}

// By default the blanks around the text are kept and stored, and they count towards the width.
void text(Row& row, Col col, const FileLine& l, int field, int width, bool trim = false) {
    row[col] = (trim ? trimmedText(l, field, width, columnNames()[col]) : rawText(l, field, width, columnNames()[col])).toString();
}

// Turns 28-MAR-2024 into 28MAR2024, the way the date appears inside a contract name. Letter case
// is left as the file has it.
QString withoutDashes(QStringView v) {
    QString s = v.trimmed().toString();
    s.remove(QLatin1Char('-'));
    return s;
}

// The name is put together from several fields, so the refusal gives field 0 instead of blaming
// one of them.
void contractName(Row& row, const FileLine& l, const QString& name) {
    if (name.size() > 30) refuseLine(l, 0, QStringLiteral("contract name"), QStringLiteral("%1 is longer than 30 characters").arg(name));
    row[CONTNAME] = name;
}

// The reading of one layout: its field count, the field that holds the line's date and its form.
struct Layout {
    // The least number of fields a line must have; importPositions accepts longer lines and
    // ignores the rest.
    int fields;
    int dateField;
    DateForm dateForm;
};

// The date form here is only that of the line's position date. Each reader parses the expiry
// itself with DayMonYear, also for the two layouts whose position date may be any day-first form.
Layout layoutOf(PositionLayout k) {
    switch (k) {
    case PositionLayout::Ps03: return {37, 1, DateForm::DayMonYear};
    case PositionLayout::Bse: return {39, 1, DateForm::DayMonYear};
    case PositionLayout::Mfo: return {32, 1, DateForm::DayMonYear};
    case PositionLayout::Bcom: return {32, 1, DateForm::DayFirst};
    case PositionLayout::Ncom: return {37, 1, DateForm::DayFirst};
    }
    return {37, 1, DateForm::DayMonYear};
}

// PS03 fields 2 to 8, the same in the BSE layout: segment, settlement type, members, account, client.
void readMembers(Row& row, const FileLine& l) {
    // Entry i is read from field 2 + i, so the order of this list is the order of the file.
    static const Col cols[] = {SEG_IND, SETT_TYPE, CMCODE, MEMTYPE, TMCODE, ACTYPE, CLIENTCD};
    for (int i = 0; i < 7; ++i) text(row, cols[i], l, 2 + i, 15);
}

// Reads every field from 2 to 37. All numbers must be complete ones, so a blank number refuses the
// line.
void readPs03(Row& row, const FileLine& l) {
    readMembers(row, l);
    text(row, INSTRUMENT_TYPE, l, 9, 6);
    text(row, SYMBOL, l, 10, 20);
    // Dates go into the row as ISO text, whatever form the file writes them in.
    row[EXPIRY_DATE] = date(l, 11, DateForm::DayMonYear, QStringLiteral("expiry date")).toString(Qt::ISODate);
    // FUTIDX, NIFTY and 28-MAR-2024 give FUTIDXNIFTY28MAR2024. The parts are trimmed for the name,
    // while the instrument and symbol columns keep the file's blanks.
    contractName(row, l, l.trimmed(9).toString() + l.trimmed(10).toString() + withoutDashes(l.field(11)));
    num(row, STRIKE_PRICE, l, 12, Num::Plain);
    text(row, OPTIONTYPE, l, 13, 2);
    num(row, CALEVEL, l, 14, Num::Plain);
    for (int i = 0; i < int(std::size(kPs03Numbers)); ++i) num(row, kPs03Numbers[i], l, kPs03From + i, Num::Plain);
}

// Differs from PS03 in its own instrument codes, in two extra fields (10 and 15) that are not
// read, and in numbers that may be empty.
void readBse(Row& row, const FileLine& l) {
    readMembers(row, l);
    static const QHash<QString, QString> codes = {
        {"IF", "FUTIDX"}, {"IO", "OPTIDX"}, {"SF", "FUTSTK"}, {"SO", "OPTSTK"}};
    // Compared exactly as it stands, so a code with a blank beside it or in small letters is
    // refused.
    const QString code = l.field(9).toString();
    if (!codes.contains(code))
        refuseLine(l, 9, QStringLiteral("instrument code"), QStringLiteral("\"%1\" is none of IF, IO, SF, SO").arg(code));
    row[INSTRUMENT_TYPE] = codes.value(code);
    text(row, SYMBOL, l, 11, 20);
    const QDate expiry = date(l, 12, DateForm::DayMonYear, QStringLiteral("expiry date"));
    row[EXPIRY_DATE] = expiry.toString(Qt::ISODate);
    // Uses the translated instrument type, so a file code of IF starts the name with FUTIDX, as in
    // a PS03 import. The expiry is written anew by monText and does not depend on the letter case
    // of the file.
    contractName(row, l, row[INSTRUMENT_TYPE] + l.trimmed(11).toString() + monText(expiry));
    num(row, STRIKE_PRICE, l, 13, Num::PlainOrEmpty);
    text(row, OPTIONTYPE, l, 14, 2);
    num(row, CALEVEL, l, 16, Num::PlainOrEmpty);
    // The numbers start at field 17, so the last of the 23 is field 39. Only the first four, the
    // quantities and values brought forward, may be empty.
    for (int i = 0; i < int(std::size(kPs03Numbers)); ++i)
        num(row, kPs03Numbers[i], l, 17 + i, i < 4 ? Num::PlainOrEmpty : Num::Plain);
}

// The segment, settlement type and member type the commodity readers store.
void commodityConstants(Row& row, const char* settType, const char* memType) {
    // The segment is the same for the commodity layouts; the other two constants vary and are
    // passed in by the reader.
    row[SEG_IND] = QStringLiteral("F");
    row[SETT_TYPE] = QLatin1String(settType);
    row[MEMTYPE] = QLatin1String(memType);
}

// Fields 2 to 7 of the MCX and BSE commodity layouts: members, account, client, instrument, symbol.
void readCommodityHead(Row& row, const FileLine& l) {
    // Only four codes are read, because these layouts have no fields for segment, settlement type
    // and member type. Those come from commodityConstants.
    static const Col cols[] = {CMCODE, TMCODE, ACTYPE, CLIENTCD};
    for (int i = 0; i < 4; ++i) text(row, cols[i], l, 2 + i, 15);
    text(row, INSTRUMENT_TYPE, l, 6, 6);
    text(row, SYMBOL, l, 7, 20);
}

// Covers 32 fields: the common head in 2 to 7, the contract in 8 to 10 and the numbers from 11 on.
void readMfo(Row& row, const FileLine& l) {
    commodityConstants(row, "O", "T");
    readCommodityHead(row, l);
    row[EXPIRY_DATE] = date(l, 8, DateForm::DayMonYear, QStringLiteral("expiry date")).toString(Qt::ISODate);
    contractName(row, l, l.trimmed(6).toString() + l.trimmed(7).toString() + withoutDashes(l.field(8)));
    num(row, STRIKE_PRICE, l, 9, Num::Plain);
    text(row, OPTIONTYPE, l, 10, 2);
    // A contract without an option type is stored as FX here, whereas readBcom stores FF.
    if (row[OPTIONTYPE].isEmpty()) row[OPTIONTYPE] = QStringLiteral("FX");
    // The file has no field for this column or for the futures final settlement, so both are set
    // to 0 instead of staying empty.
    row[CALEVEL] = QStringLiteral("0");
    row[FUTFINSETT_VAL] = QStringLiteral("0");
    // Fields 11 to 32 in the PS03 order without the futures final settlement; the values that
    // the file may leave blank are read by their leading number.
    static const std::pair<Col, Num> fields[] = {
        {BFLONGQTY, Num::Plain}, {BFLONGVAL, Num::Plain}, {BFSHORTQTY, Num::Plain}, {BFSHORTVAL, Num::Plain},
        {BOPEN_QTY, Num::Plain}, {BOPEN_VAL, Num::Plain}, {SOPEN_QTY, Num::Plain}, {SOPEN_VAL, Num::Plain},
        {PREEXAS_LONGQTY, Num::Plain}, {PREEXAS_LONGVAL, Num::Leading}, {PREEXAS_SHORTQTY, Num::Leading},
        {PREEXAS_SHORTVAL, Num::Leading}, {EXQTY, Num::Plain}, {ASQTY, Num::Plain}, {POSTEXAS_LONGQTY, Num::Plain},
        {POSTEXAS_LONGVAL, Num::Leading}, {POSTEXAS_SHORTQTY, Num::Plain}, {POSTEXAS_SHORTVAL, Num::Leading},
        {SETTPRICE, Num::Plain}, {NETPREM, Num::Plain}, {MTMSETT_VAL, Num::Plain}, {EXASVAL, Num::Plain}};
    // The 22 pairs take fields 11 to 32. Leaving out FUTFINSETT_VAL moves EXASVAL to field 32, so
    // the list cannot be replaced by kPs03Numbers.
    for (int i = 0; i < int(std::size(fields)); ++i) num(row, fields[i].first, l, 11 + i, fields[i].second);
}

// Adds as decimals, not as floating-point numbers, so quantities of many digits keep their exact
// value.
QString sum(const QString& a, const QString& b) { return db::decimalToText(db::decimalFromText(a) + db::decimalFromText(b)); }

// Some columns are combined from two fields or chosen by contract kind, so the fields are named
// one by one after the opening block. Columns the reader does not set, such as the settlement
// price, stay empty.
void readBcom(Row& row, const FileLine& l) {
    commodityConstants(row, "C", "M");
    readCommodityHead(row, l);
    const QDate expiry = date(l, 8, DateForm::DayMonYear, QStringLiteral("expiry date"));
    row[EXPIRY_DATE] = expiry.toString(Qt::ISODate);
    // Capitals make the name independent of how the file writes the instrument and symbol.
    contractName(row, l, (l.trimmed(6).toString() + l.trimmed(7).toString() + monText(expiry)).toUpper());
    // The plain rule refuses an empty field, so a blank strike has to become 0 before that rule is
    // applied.
    if (l.trimmed(9).isEmpty()) row[STRIKE_PRICE] = QStringLiteral("0");
    else num(row, STRIKE_PRICE, l, 9, Num::Plain);
    // Decided on the trimmed field, so a field holding only blanks also means a future. The answer
    // is used again below to choose the mark-to-market field.
    const bool option = !l.trimmed(10).isEmpty();
    text(row, OPTIONTYPE, l, 10, 2);
    // Replaces whatever blanks the line above has stored.
    if (!option) row[OPTIONTYPE] = QStringLiteral("FF");
    static const Col opening[] = {BFLONGQTY, BFLONGVAL, BFSHORTQTY, BFSHORTVAL, BOPEN_QTY, BOPEN_VAL, SOPEN_QTY, SOPEN_VAL};
    for (int i = 0; i < 8; ++i) num(row, opening[i], l, 11 + i, Num::Leading);
    auto lead = [&](int field, Col col) { return number(l, field, Num::Leading, digitsOf(col), columnNames()[col]); };
    // The closing quantities are sums of two fields each: with 100 in field 24 and 50 in field 27
    // the long quantity is 150. The short one adds fields 25 and 23.
    row[POSTEXAS_SHORTQTY] = sum(lead(25, POSTEXAS_SHORTQTY), lead(23, POSTEXAS_SHORTQTY));
    row[POSTEXAS_LONGQTY] = sum(lead(24, POSTEXAS_LONGQTY), lead(27, POSTEXAS_LONGQTY));
    num(row, POSTEXAS_LONGVAL, l, 26, Num::Leading);
    num(row, POSTEXAS_SHORTVAL, l, 28, Num::Leading);
    // Options take the mark-to-market value from field 30 and futures from field 31.
    num(row, MTMSETT_VAL, l, option ? 30 : 31, Num::Leading);
    num(row, EXASVAL, l, 32, Num::Leading);
    // Each part was checked for 14 digits, but a sum may gain one more: 60000000000000 +
    // 50000000000000 has 15 digits. It is refused here, with its line number, before it reaches
    // the column.
    for (Col c : {POSTEXAS_SHORTQTY, POSTEXAS_LONGQTY})
        if (db::decimalFromText(row[c]) >= db::Decimal("1e14"))
            refuseLine(l, 0, columnNames()[c], QStringLiteral("%1 has more than 14 digits before the point").arg(row[c]));
}

// Follows the PS03 field positions but stores less: fields 2, 3 and 5 give way to the constants,
// and fields 14 and 23 to 28 are not read, so their columns stay empty.
void readNcom(Row& row, const FileLine& l) {
    commodityConstants(row, "C", "M");
    text(row, CMCODE, l, 4, 15);
    text(row, TMCODE, l, 6, 15);
    text(row, ACTYPE, l, 7, 15);
    text(row, CLIENTCD, l, 8, 15);
    // Only the first three letters are kept, so both FUTCOM and a longer FUT code become FUTCOM,
    // and a code beginning with OPT becomes OPTCOM.
    const QString prefix = l.trimmed(9).left(3).toString();
    row[INSTRUMENT_TYPE] = prefix + QStringLiteral("COM");
    text(row, SYMBOL, l, 10, 20);
    const QDate expiry = date(l, 11, DateForm::DayMonYear, QStringLiteral("expiry date"));
    row[EXPIRY_DATE] = expiry.toString(Qt::ISODate);
    contractName(row, l, (prefix + QStringLiteral("COM") + l.trimmed(10).toString() + monText(expiry)).toUpper());
    num(row, STRIKE_PRICE, l, 12, Num::PlainOrEmpty);
    text(row, OPTIONTYPE, l, 13, 2);
    static const Col opening[] = {BFLONGQTY, BFLONGVAL, BFSHORTQTY, BFSHORTVAL, BOPEN_QTY, BOPEN_VAL, SOPEN_QTY, SOPEN_VAL};
    // Fields 15 to 22. The leading-number rule stores 0 for a blank, here and in the closing
    // block.
    for (int i = 0; i < 8; ++i) num(row, opening[i], l, 15 + i, Num::Leading);
    static const Col closing[] = {POSTEXAS_LONGQTY, POSTEXAS_LONGVAL, POSTEXAS_SHORTQTY, POSTEXAS_SHORTVAL, SETTPRICE,
                                  NETPREM, MTMSETT_VAL, FUTFINSETT_VAL, EXASVAL};
    // Fields 29 to 37, the places these columns also have in PS03.
    for (int i = 0; i < 9; ++i) num(row, closing[i], l, 29 + i, Num::Leading);
}

// Holds exactly one placeholder, the exchange, which callers must bind last. Rows with a NULL or
// empty exchange answer to NFO.
QString exchangeCondition() { return QStringLiteral("coalesce(nullif(EXCHANGE, ''), 'NFO') = ?"); }

}  // namespace

// Everything not named here, including NFO and DEBT, is read as PS03. The comparison is exact.
PositionLayout positionLayout(const QString& exchange) {
    if (exchange == QLatin1String("BFO")) return PositionLayout::Bse;
    if (exchange == QLatin1String("MFO")) return PositionLayout::Mfo;
    if (exchange == QLatin1String("BCOM")) return PositionLayout::Bcom;
    if (exchange == QLatin1String("NCOM")) return PositionLayout::Ncom;
    return PositionLayout::Ps03;
}

QStringList positionExchanges() { return {"DEBT", "NFO", "BFO", "MFO", "BCOM", "NCOM"}; }

QString positionTable(bool ps04) { return ps04 ? QStringLiteral("POSITION_PS04") : QStringLiteral("POSITION"); }

void ensurePs04Table(const FileContext& ctx) {
    schema::Ddl ddl(ctx.db, ctx.owner);
    ddl.copyTableOnce(QStringLiteral("POSITION_PS04"), QStringLiteral("SELECT * FROM {o}.POSITION"), false);
}

// Replaces the rows of one day and exchange, or only deletes them. The checks and the question
// come first, outside the transaction; after that the work is committed as a whole or not at all.
FileOutcome importPositions(const FileContext& ctx, const PositionRequest& r) {
    if (!r.date.isValid()) refuse(QStringLiteral("Invalid or Blank Date."));
    const PositionLayout kind = positionLayout(r.exchange);
    const bool commodity = kind == PositionLayout::Bcom || kind == PositionLayout::Ncom;
    const QString exchange = kind == PositionLayout::Bcom ? QStringLiteral("BCOM")
                             : kind == PositionLayout::Ncom ? QStringLiteral("NCOM")
                                                            : r.exchange.trimmed();
    if (exchange.isEmpty()) refuse(QStringLiteral("Select the Exchange of the Position File!"));
    // Must come before the first query on the table, which would fail if it did not exist.
    if (r.ps04) ensurePs04Table(ctx);
    const QString table = positionTable(r.ps04);
    const QString where = QStringLiteral(" WHERE PDATE = ? AND ") + exchangeCondition();
    // Bound in the order of the placeholders in the condition: the date, then the exchange. Both
    // the existence test and the DELETE use it.
    const QVariantList key{r.date, exchange};

    if (!r.deleteOnly && !fileExists(r.file)) refuse(QStringLiteral("Invalid or Missing File!"));
    // Asked before the transaction starts, so no hold is kept while the operator decides. Without
    // an ask function the import goes on and replaces the rows.
    if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1").arg(ctx.table(table)) + where, key)) {
        const QString question = commodity ? table + QStringLiteral(" File Already Imported for this Date!")
                                           : QStringLiteral("Position File Already Imported for this Date!");
        // Answering No returns an empty outcome with nothing changed.
        if (r.ask && !r.ask(question)) return {};
    }

    db::Transaction tx(ctx.db);
    holdImport(ctx, table, exchange, r.date);
    // Runs even when the test above found no rows, so rows stored by another workstation in the
    // meantime are replaced too, not doubled.
    const int deleted = db::execute(ctx.db, QStringLiteral("DELETE FROM %1").arg(ctx.table(table)) + where, key);
    if (r.deleteOnly) {
        tx.commit();
        return {deleted, QStringLiteral("Import Cancelled Successfully")};
    }

    const Layout layout = layoutOf(kind);
    LineFile file(r.file.trimmed());
    const QString day = r.date.toString(Qt::ISODate);
    Row row;
    // Lets the row maker tell the first line from later ones, as it is called once for each line.
    bool first = true;
    const qint64 stored = copyLines(ctx, table, columnNames(), file, [&](const FileLine& l, CopyRow& out) {
        // Comes before any field is read, since a missing field would otherwise look like an empty
        // one.
        requireFields(l, layout.fields);
        const QDate d = date(l, layout.dateField, layout.dateForm, QStringLiteral("position date"));
        const bool firstLine = std::exchange(first, false);
        if (d != r.date) {
            // The first line tells the file's day; a later one of another day is a fault of the file.
            if (firstLine) refuse(QStringLiteral("File Doesn't Belong to given Date"));
            // The dates are already known to differ, so this call refuses the line and names its
            // number and field. The first line gets the plainer message above, because there the
            // whole file is most likely the wrong one.
            requireDay(l, layout.dateField, layout.dateForm, r.date, QStringLiteral("position date"));
        }
        // The row is reused for every line. Without clearing it, a column that the layout does not
        // fill would carry the value of the line before.
        row.fill(QString());
        row[EXCHANGE] = exchange;
        row[PDATE] = day;
        switch (kind) {
        case PositionLayout::Ps03: readPs03(row, l); break;
        case PositionLayout::Bse: readBse(row, l); break;
        case PositionLayout::Mfo: readMfo(row, l); break;
        case PositionLayout::Bcom: readBcom(row, l); break;
        case PositionLayout::Ncom: readNcom(row, l); break;
        }
        // Copies in enum order, which has to be the order of columnNames.
        for (const QString& v : row) out.add(v);
        return true;
    });
    // Thrown before the commit, so the earlier rows of the day are not lost to an empty file.
    if (stored == 0) refuseEmpty();
    tx.commit();
    return {stored, commodity ? table + QStringLiteral(" File Imported") : QStringLiteral("Position File Imported")};
}

// NFO has its member id in PARA; the other exchanges have theirs in PARA_FIXES, one row for each
// exchange. A blank exchange means NFO.
QString memberIdOf(const FileContext& ctx, const QString& exchange) {
    const QString e = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed();
    if (e == QLatin1String("NFO"))
        return db::scalar(ctx.db, QStringLiteral("SELECT NSETRDID FROM %1 LIMIT 1").arg(ctx.table("PARA"))).toString();
    return db::scalar(ctx.db, QStringLiteral("SELECT NSETRDID FROM %1 WHERE ").arg(ctx.table("PARA_FIXES")) + exchangeCondition() +
                                  QStringLiteral(" LIMIT 1"),
                      {e})
        .toString();
}

// The name is only a proposal: importPositions tests that the file exists and checks the dates in
// its lines, not the name.
QString defaultPositionFile(const FileContext& ctx, const QString& exchange, const QDate& date) {
    const QString folder = db::scalar(ctx.db, QStringLiteral("SELECT FOLDERS_FO FROM %1 LIMIT 1").arg(ctx.table("PARA"))).toString();
    const QString name = QStringLiteral("F_PS03_%1_%2.Csv").arg(memberIdOf(ctx, exchange), date.toString(QStringLiteral("ddMMyyyy")));
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

namespace {

QString outputPath(const QString& name) { return QDir(files::programFolder()).filePath(name); }

// Unlike the date refusal of importPositions, this one shows no icon.
void requireDate(const QDate& date) {
    if (!date.isValid()) refuse(QStringLiteral("Invalid or Blank Date."), ui::Icon::None);
}

QString plain(const db::Decimal& d) { return db::decimalToText(d); }

}  // namespace

// Nets the trades into one signed quantity for each contract and client, and writes each as a
// 37-field PS03 line. Both joins are inner ones, so a position without a client row or without a
// closing price for the day is left out.
QString writePs03FromTrades(const FileContext& ctx, const QDate& date, const QString& exchange) {
    requireDate(date);
    const QString e = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed();
    // Open positions of the day: trades up to the day of contracts not yet expired, valued at the
    // day's closing price of the same contract, strike and (for options) option type.
    const QString sql = QStringLiteral(
        "SELECT coalesce(nullif(p.SHORTNM, ''), t.CLIENTCODE) AS CLIENT, t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, "
        "coalesce(t.STRIKEPRICE, 0) AS STRIKE, t.OPTIONTYPE, coalesce(d.CLOSPRICE, 0) AS CLOSPRICE, t.TMID, "
        "sum(t.TRN_QTY) AS QTY "
        "FROM %1 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE "
        "JOIN %3 d ON d.WDATE = ? AND d.CONTNAME = t.SECURITYNAME "
        " AND coalesce(d.STRIKEPRICE, 0) = coalesce(t.STRIKEPRICE, 0) "
        " AND (t.INSTRUMENT_TYPE LIKE 'FUT%' OR d.OPTIONTYPE = t.OPTIONTYPE) "
        " AND coalesce(nullif(d.EXCHANGE, ''), 'NFO') = ? "
        "WHERE coalesce(t.TRADESTATUS, '') NOT IN ('BF', 'CF') AND t.TRADE_DATE <= ? AND t.EXPIRYDATE >= ? "
        " AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ? "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 HAVING sum(t.TRN_QTY) <> 0 "
        "ORDER BY 1, 2, 3, 4, 5, 6, 8")
                            .arg(ctx.table("FOTRNMAST"), ctx.table("PARTYMST"), ctx.table("FODAILYPRICE"));
    const QString member = QStringLiteral("M") + memberIdOf(ctx, e);
    // Writes the month in small letters, as in 28-mar-2024. The import reads it back, since month
    // names are accepted in any letter case.
    const QString day = date.toString(QStringLiteral("dd-")) + common::dayMonYearText(date).mid(3, 3).toLower() +
                        date.toString(QStringLiteral("-yyyy"));
    QStringList lines;
    // The values follow the placeholders from top to bottom: price date, price exchange, latest
    // trade date, earliest expiry, trade exchange.
    db::Query q(ctx.db, sql, {date, e, date, date, e});
    while (q.next()) {
        const db::Decimal qty = q.dec("QTY");
        // These are fields 1 to 13. The loops and fixed values below count on that, so adding one
        // here would shift all the rest.
        QStringList f{day, "F", "F", member, "M", " ", "C", q.text("CLIENT"), q.text("INSTRUMENT_TYPE"), q.text("SYMBOL"),
                      common::dayMonYearText(q.date("EXPIRYDATE")), plain(q.dec("STRIKE")), q.text("OPTIONTYPE")};
        for (int i = 14; i <= 28; ++i) f << QStringLiteral("0");
        // Fields 29 to 33: a net of 75 goes into field 29 as long, and a net of -75 goes into
        // field 31 as 75. The values beside them are written as 0, and the closing price is field
        // 33.
        f << (qty > 0 ? plain(qty) : QStringLiteral("0")) << QStringLiteral("0")
          << (qty < 0 ? plain(-qty) : QStringLiteral("0")) << QStringLiteral("0") << plain(q.dec("CLOSPRICE"));
        // Fills the line up to the 37 fields that layoutOf requires of a PS03 line.
        for (int i = 34; i <= 37; ++i) f << QStringLiteral("0");
        lines << f.join(QLatin1Char(','));
    }
    const QString path = outputPath(QStringLiteral("PS03_%1.csv").arg(date.toString(QStringLiteral("dd-MM-yyyy"))));
    files::writeAnsiLines(path, lines, false, files::Access::Group);
    return path;
}

// Writes the strike with two decimals and drops a leading zero, so 0.5 becomes .50 and 1250
// becomes 1250.00.
QString ftStrike(const QString& plainText) {
    return common::withoutLeadingZero(db::decimalToText(db::decimalFromText(plainText), 2));
}

// Writes one terminal line for each stored position of the day, from the closing quantities after
// exercise and assignment. The inner join leaves out positions whose client code is not in
// PARTYMST, so unmapped clients do not reach the file.
QString writeFtPositionFile(const FileContext& ctx, const QDate& date, const QString& exchange, bool ps04) {
    requireDate(date);
    const QString e = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed();
    if (ps04) ensurePs04Table(ctx);
    const QString sql =
        QStringLiteral("SELECT s.CLIENTCD, coalesce(nullif(p.DEALER, ''), '**DLR') AS DEALER, s.INSTRUMENT_TYPE, s.SYMBOL, "
                       "s.EXPIRY_DATE, coalesce(s.STRIKE_PRICE, 0) AS STRIKE, s.OPTIONTYPE, "
                       "coalesce(s.POSTEXAS_LONGQTY, 0) AS LONGQTY, coalesce(s.POSTEXAS_SHORTQTY, 0) AS SHORTQTY, "
                       "coalesce(s.SETTPRICE, 0) AS SETTPRICE "
                       "FROM %1 s JOIN %2 p ON p.PAR_CODE = s.CLIENTCD "
                       "WHERE s.PDATE = ? AND coalesce(nullif(s.EXCHANGE, ''), 'NFO') = ? ORDER BY s.CLIENTCD")
            .arg(ctx.table(positionTable(ps04)), ctx.table("PARTYMST"));
    QStringList lines;
    db::Query q(ctx.db, sql, {date, e});
    while (q.next()) {
        const bool option = q.text("INSTRUMENT_TYPE").startsWith(QLatin1String("OPT"));
        const db::Decimal longQty = q.dec("LONGQTY"), shortQty = q.dec("SHORTQTY"), price = q.dec("SETTPRICE");
        // The quantities and values as the database's default conversion writes them.
        auto value = [&](const db::Decimal& qty) {
            // Options carry no real value: 1 stands for any open quantity and 0 for none. Only
            // futures are valued, so 50 at 22000.5 gives 1100025.
            if (option) return QString::fromLatin1(qty != 0 ? "1" : "0");
            return common::defaultNumberText(qty * price);
        };
        // A new struct for each row, so the lead and branch fields keep their defaults.
        FtPositionLine l;
        l.client = q.text("CLIENTCD");
        l.dealer = q.text("DEALER");
        l.instrument = q.text("INSTRUMENT_TYPE");
        l.symbol = q.text("SYMBOL");
        l.expiry = common::dayMonYearText(q.date("EXPIRY_DATE"));
        // Futures take the fixed text, which keeps its leading zero; ftStrike is for options only.
        l.strike = option ? ftStrike(plain(q.dec("STRIKE"))) : QStringLiteral("0.00");
        // Tested by instrument type, not by the stored option type, so futures get an empty field
        // whether FF, FX or something else was stored.
        l.optionType = option ? q.text("OPTIONTYPE") : QString();
        l.longQty = common::defaultNumberText(longQty);
        l.longValue = value(longQty);
        l.shortQty = common::defaultNumberText(shortQty);
        l.shortValue = value(shortQty);
        lines << l.text();
    }
    const QString path = outputPath(QStringLiteral("FT_PS03_%1.CSV").arg(date.toString(QStringLiteral("dd-MM-yyyy"))));
    files::writeAnsiLines(path, lines, false, files::Access::Group);
    return path;
}

}  // namespace posting
